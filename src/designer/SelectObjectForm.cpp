/*
 * Shows the given names in a list and reports which row the user picked. SelectObjectFrom builds
 * the form with the caller's index as the starting row and runs it through RunDialog. It then
 * reads the answer with Result, which writes index only when the dialog was accepted with a row
 * selected.
 */
#include "designer/SelectObjectForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"

TSelectObjectForm::TSelectObjectForm(const QStringList& names, int index, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectObjectForm"));
  setWindowTitle(SelectObjectTexts::Caption);
  auto* layout = new QVBoxLayout(this);
  ObjectList = new QListWidget(this);
  ObjectList->setObjectName(QStringLiteral("ObjectList"));
  ObjectList->setAccessibleName(SelectObjectTexts::ListName);
  ObjectList->addItems(names);
  // An index outside 0..size-1, such as -1, leaves no row current, so pressing OK without picking
  // a row makes Result return false.
  if (index >= 0 && index < names.size()) ObjectList->setCurrentRow(index);
  layout->addWidget(ObjectList);
  const TOkCancel okCancel = MakeOkCancel(this);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  layout->addWidget(okCancel.Box);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Double-clicking a row accepts at once, just like pressing OK with that row selected.
  connect(ObjectList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(300, 360);
}

bool TSelectObjectForm::Result(int& index) const {
  if (result() != QDialog::Accepted) return false;
  const QList<QListWidgetItem*> selected = ObjectList->selectedItems();
  if (selected.isEmpty()) return false;
  // The first selected item's row; in the list's default single selection mode there is at most
  // one.
  index = ObjectList->row(selected.first());
  return true;
}

bool SelectObjectFrom(const QStringList& names, int& index) {
  TSelectObjectForm form(names, index, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(index);
}
