// The check's problems before a build: one row each, errors first in the program's own order,
// with "Build anyway" and "Cancel" (the default, since errors break the menu).
#pragma once

#include <QDialog>
#include <vector>

#include "publish/Preflight.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TCheckReportDialog : public QDialog {
  Q_OBJECT

 public:
  TCheckReportDialog(const std::vector<TCheckProblem>& problems, QWidget* parent = nullptr);

  QTreeWidget* List = nullptr;
  QLabel* Detail = nullptr;  // the current problem as one line, whatever the columns show
  QPushButton* BuildAnyway = nullptr;
  QPushButton* Cancel = nullptr;
};
