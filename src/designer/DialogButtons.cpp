#include "designer/DialogButtons.h"

#include <QPushButton>

TOkCancel MakeOkCancel(QWidget* parent, Qt::Orientation orientation, const QString& okText, const QString& cancelText) {
  TOkCancel row;
  row.Box = new QDialogButtonBox(orientation, parent);
  row.Ok = row.Box->addButton(okText, QDialogButtonBox::AcceptRole);
  row.Cancel = row.Box->addButton(cancelText, QDialogButtonBox::RejectRole);
  row.Ok->setDefault(true);
  return row;
}
