// The object chooser: a list of names, one of them chosen.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace SelectObjectTexts {
inline const QString Caption = QStringLiteral("Select Object");
inline const QString ListName = QStringLiteral("Objects");
}  // namespace SelectObjectTexts

class TSelectObjectForm : public QDialog {
  Q_OBJECT

 public:
  TSelectObjectForm(const QStringList& names, int index, QWidget* parent = nullptr);

  QListWidget* ObjectList = nullptr;
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel

  // On OK with an entry selected: its index and true.
  bool Result(int& index) const;
};

bool SelectObjectFrom(const QStringList& names, int& index);
