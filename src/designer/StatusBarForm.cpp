#include "designer/StatusBarForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/EditorTexts.h"

namespace {
enum { NameColumn, CaptionColumn, AlignmentColumn, WidthColumn };

QString AlignmentName(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return StatusBarTexts::Right;
    case taCenter:
      return StatusBarTexts::Center;
    default:
      return StatusBarTexts::Left;
  }
}

TAlignment AlignmentOf(const QString& name) {
  if (name == StatusBarTexts::Right) return taRightJustify;
  if (name == StatusBarTexts::Center) return taCenter;
  return taLeftJustify;
}
}  // namespace

TStatusBarForm::TStatusBarForm(const std::vector<TStatusPanel>& panels, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("StatusBarForm"));
  setWindowTitle(StatusBarTexts::Caption);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setAccessibleName(StatusBarTexts::ListName);
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setHeaderLabels(
      {StatusBarTexts::Name, StatusBarTexts::PanelCaption, StatusBarTexts::Alignment, StatusBarTexts::Width});
  ListView1->header()->setSectionsMovable(false);
  ListView1->setColumnWidth(NameColumn, 80);
  ListView1->setColumnWidth(CaptionColumn, 160);
  ListView1->setColumnWidth(AlignmentColumn, 80);
  top->addWidget(ListView1, 1);

  auto* side = new QVBoxLayout;
  Button3 = new QPushButton(StatusBarTexts::Add, this);
  Button4 = new QPushButton(StatusBarTexts::Delete, this);
  Button5 = new QPushButton(StatusBarTexts::Clear, this);
  for (QPushButton* b : {Button3, Button4, Button5}) side->addWidget(b);
  side->addStretch();
  top->addLayout(side);
  layout->addLayout(top, 1);

  auto* fields = new QFormLayout;
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({StatusBarTexts::Left, StatusBarTexts::Center, StatusBarTexts::Right});
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(StatusBarTexts::MinWidth, StatusBarTexts::MaxWidth);
  fields->addRow(StatusBarTexts::CaptionLabel, Edit1);
  fields->addRow(StatusBarTexts::AlignmentLabel, ComboBox1);
  fields->addRow(StatusBarTexts::WidthLabel, SpinEdit1);
  layout->addLayout(fields);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Button1 = new QPushButton(EditorTexts::Ok, this);
  Button2 = new QPushButton(EditorTexts::Cancel, this);
  Button1->setDefault(true);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);

  for (const TStatusPanel& panel : panels) {
    auto* row = new QTreeWidgetItem(ListView1);
    row->setText(CaptionColumn, panel.Text);
    row->setText(AlignmentColumn, AlignmentName(panel.Alignment));
    row->setText(WidthColumn, QString::number(panel.Width));
  }
  Renumber();

  connect(ListView1, &QTreeWidget::currentItemChanged, this, &TStatusBarForm::ShowSelected);
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TStatusBarForm::ShowSelected);
  // Typing writes into the row at once; Enter in the box commits and keeps the editor open.
  Edit1->installEventFilter(this);
  connect(Edit1, &QLineEdit::textEdited, this, &TStatusBarForm::CommitCaption);
  connect(Edit1, &QLineEdit::editingFinished, this, &TStatusBarForm::CommitCaption);
  connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (FShowing || !ListView1->currentItem()) return;
    ListView1->currentItem()->setText(AlignmentColumn, text);
    Changed = true;
  });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
    if (FShowing || !ListView1->currentItem()) return;
    ListView1->currentItem()->setText(WidthColumn, QString::number(value));
    Changed = true;
  });
  connect(Button3, &QPushButton::clicked, this, &TStatusBarForm::AddClick);
  connect(Button4, &QPushButton::clicked, this, &TStatusBarForm::DeleteClick);
  connect(Button5, &QPushButton::clicked, this, &TStatusBarForm::ClearClick);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  ShowSelected();
  resize(520, 400);
}

void TStatusBarForm::CommitCaption() {
  QTreeWidgetItem* row = ListView1->currentItem();
  if (FShowing || !row || !row->isSelected() || row->text(CaptionColumn) == Edit1->text()) return;
  row->setText(CaptionColumn, Edit1->text());
  Changed = true;
}

bool TStatusBarForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CommitCaption();
      Edit1->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TStatusBarForm::Renumber() {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    ListView1->topLevelItem(i)->setText(NameColumn, StatusBarTexts::PanelPrefix + QString::number(i));
  UpdateButtons();
}

void TStatusBarForm::UpdateButtons() { Button5->setEnabled(ListView1->topLevelItemCount() > 0); }

void TStatusBarForm::ShowSelected() {
  QTreeWidgetItem* row = ListView1->currentItem();
  if (row && !row->isSelected()) row = nullptr;
  FShowing = true;
  for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(SpinEdit1),
                     static_cast<QWidget*>(Button4)})
    w->setEnabled(row != nullptr);
  if (row) {
    Edit1->setText(row->text(CaptionColumn));
    ComboBox1->setCurrentIndex(ComboBox1->findText(row->text(AlignmentColumn)));
    SpinEdit1->setValue(row->text(WidthColumn).toInt());
  } else {
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    SpinEdit1->setValue(SpinEdit1->minimum());
    SpinEdit1->clear();
  }
  FShowing = false;
}

void TStatusBarForm::AddClick() {
  auto* row = new QTreeWidgetItem(ListView1);
  const QString name = StatusBarTexts::PanelPrefix + QString::number(ListView1->indexOfTopLevelItem(row));
  row->setText(NameColumn, name);
  row->setText(CaptionColumn, name);
  row->setText(AlignmentColumn, StatusBarTexts::Left);
  row->setText(WidthColumn, QString::number(StatusBarTexts::NewWidth));
  ListView1->clearSelection();
  ListView1->setCurrentItem(row);
  row->setSelected(true);
  Changed = true;
  UpdateButtons();
}

void TStatusBarForm::DeleteClick() {
  QTreeWidgetItem* row = ListView1->currentItem();
  if (!row || !row->isSelected()) return;
  delete row;
  Changed = true;
  Renumber();
  ShowSelected();
}

void TStatusBarForm::ClearClick() {
  ListView1->clear();
  Changed = true;
  Renumber();
  ShowSelected();
}

std::vector<TStatusPanel> TStatusBarForm::Panels() const {
  std::vector<TStatusPanel> panels;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ListView1->topLevelItem(i);
    TStatusPanel panel;
    panel.Text = row->text(CaptionColumn);
    panel.Alignment = AlignmentOf(row->text(AlignmentColumn));
    panel.Width = row->text(WidthColumn).toInt();
    panels.push_back(panel);
  }
  return panels;
}

bool TStatusBarForm::Result(std::vector<TStatusPanel>& panels) const {
  if (result() != QDialog::Accepted || !Changed) return false;
  panels = Panels();
  return true;
}

bool EditStatusBarPanels(std::vector<TStatusPanel>& panels) {
  TStatusBarForm form(panels, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(panels);
}
