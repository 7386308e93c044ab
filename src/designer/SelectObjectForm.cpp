#include "designer/SelectObjectForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/EditorTexts.h"

TSelectObjectForm::TSelectObjectForm(const QStringList& names, int index, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectObjectForm"));
  setWindowTitle(SelectObjectTexts::Caption);
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setAccessibleName(SelectObjectTexts::ListName);
  ListBox1->addItems(names);
  if (index >= 0 && index < names.size()) ListBox1->setCurrentRow(index);
  layout->addWidget(ListBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Button1 = new QPushButton(EditorTexts::Ok, this);
  Button2 = new QPushButton(EditorTexts::Cancel, this);
  Button1->setDefault(true);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(300, 360);
}

bool TSelectObjectForm::Result(int& index) const {
  if (result() != QDialog::Accepted) return false;
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  if (selected.isEmpty()) return false;
  index = ListBox1->row(selected.first());
  return true;
}

bool SelectObjectFrom(const QStringList& names, int& index) {
  TSelectObjectForm form(names, index, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(index);
}
