// The check's problems before a build: one row each, errors first in the program's own order,
// with "Build anyway" and "Cancel" (the default, since errors break the menu).
#pragma once

#include <QDialog>
#include <vector>

#include "build/Preflight.h"

class QPushButton;
class QTreeWidget;

class TCheckReportDialog : public QDialog {
  Q_OBJECT

 public:
  TCheckReportDialog(const std::vector<TCheckProblem>& problems, QWidget* parent = nullptr);

  QTreeWidget* List = nullptr;
  QPushButton* BuildAnyway = nullptr;
  QPushButton* Cancel = nullptr;
};
