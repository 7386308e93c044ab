/*
 * Edits a list of status bar panels in a table whose cells hold each panel's caption, alignment
 * name and width as text; the Name column is only a label rebuilt from row order. The caption,
 * alignment and width boxes mirror the current row when it is selected. ShowSelected fills them
 * with FShowing set, so their change signals do not write back; editing them writes into that row
 * and sets Changed. Panels turns the rows back into values, and Result hands them out only after
 * OK with a change.
 */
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
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"

namespace {
// Column indexes of PanelList, in the order of the header labels set in the constructor.
enum { NameColumn, CaptionColumn, AlignmentColumn, WidthColumn };

// Every alignment other than right and centre, left included, shows as Left.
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

// The reverse of AlignmentName; any unknown text falls back to left justify.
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
  PanelList = new QTreeWidget(this);
  PanelList->setObjectName(QStringLiteral("PanelList"));
  PanelList->setAccessibleName(StatusBarTexts::ListName);
  PanelList->setRootIsDecorated(false);
  PanelList->setUniformRowHeights(true);
  PanelList->setHeaderLabels(
      {StatusBarTexts::Name, StatusBarTexts::PanelCaption, StatusBarTexts::Alignment, StatusBarTexts::Width});
  PanelList->header()->setSectionsMovable(false);
  PanelList->setColumnWidth(NameColumn, 80);
  PanelList->setColumnWidth(CaptionColumn, 160);
  PanelList->setColumnWidth(AlignmentColumn, 80);
  top->addWidget(PanelList, 1);

  auto* side = new QVBoxLayout;
  AddButton = new QPushButton(StatusBarTexts::Add, this);
  DeleteButton = new QPushButton(StatusBarTexts::Delete, this);
  ClearButton = new QPushButton(StatusBarTexts::Clear, this);
  for (QPushButton* b : {AddButton, DeleteButton, ClearButton}) side->addWidget(b);
  side->addStretch();
  top->addLayout(side);
  layout->addLayout(top, 1);

  auto* fields = new QFormLayout;
  CaptionEdit = new QLineEdit(this);
  CaptionEdit->setObjectName(QStringLiteral("CaptionEdit"));
  AlignmentBox = new QComboBox(this);
  AlignmentBox->setObjectName(QStringLiteral("AlignmentBox"));
  AlignmentBox->addItems({StatusBarTexts::Left, StatusBarTexts::Center, StatusBarTexts::Right});
  WidthEdit = new QSpinBox(this);
  WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
  WidthEdit->setRange(StatusBarTexts::MinWidth, StatusBarTexts::MaxWidth);
  fields->addRow(StatusBarTexts::CaptionLabel, CaptionEdit);
  fields->addRow(StatusBarTexts::AlignmentLabel, AlignmentBox);
  fields->addRow(StatusBarTexts::WidthLabel, WidthEdit);
  layout->addLayout(fields);

  const TOkCancel okCancel = MakeOkCancel(this);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  layout->addWidget(okCancel.Box);

  // Rows are created in panel order; Renumber then names them Panel0, Panel1 and so on.
  for (const TStatusPanel& panel : panels) {
    auto* row = new QTreeWidgetItem(PanelList);
    row->setText(CaptionColumn, panel.Text);
    row->setText(AlignmentColumn, AlignmentName(panel.Alignment));
    row->setText(WidthColumn, QString::number(panel.Width));
  }
  Renumber();

  // Both signals are needed: the current row can stay the same while its selection changes, and
  // ShowSelected treats an unselected current row as none.
  connect(PanelList, &QTreeWidget::currentItemChanged, this, &TStatusBarForm::ShowSelected);
  connect(PanelList, &QTreeWidget::itemSelectionChanged, this, &TStatusBarForm::ShowSelected);
  // Typing writes into the row at once; Enter in the box commits and keeps the editor open.
  CaptionEdit->installEventFilter(this);
  connect(CaptionEdit, &QLineEdit::textEdited, this, &TStatusBarForm::CommitCaption);
  connect(CaptionEdit, &QLineEdit::editingFinished, this, &TStatusBarForm::CommitCaption);
  // The FShowing check keeps ShowSelected's own setCurrentIndex from counting as a user change.
  connect(AlignmentBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (FShowing || !PanelList->currentItem()) return;
    PanelList->currentItem()->setText(AlignmentColumn, text);
    Changed = true;
  });
  // ShowSelected's setValue also fires valueChanged, and FShowing stops it from marking the dialog
  // changed.
  connect(WidthEdit, &QSpinBox::valueChanged, this, [this](int value) {
    if (FShowing || !PanelList->currentItem()) return;
    PanelList->currentItem()->setText(WidthColumn, QString::number(value));
    Changed = true;
  });
  connect(AddButton, &QPushButton::clicked, this, &TStatusBarForm::AddClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TStatusBarForm::DeleteClick);
  connect(ClearButton, &QPushButton::clicked, this, &TStatusBarForm::ClearClick);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Fills or disables the boxes to match whatever row is current and selected before the dialog is
  // shown.
  ShowSelected();
  resize(520, 400);
}

void TStatusBarForm::CommitCaption() {
  QTreeWidgetItem* row = PanelList->currentItem();
  // Returns when the text already matches. This way leaving the box after typing, which textEdited
  // has already written, does not count twice, and an unselected current row is never written.
  if (FShowing || !row || !row->isSelected() || row->text(CaptionColumn) == CaptionEdit->text()) return;
  row->setText(CaptionColumn, CaptionEdit->text());
  Changed = true;
}

bool TStatusBarForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CaptionEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter is consumed here, so it commits the caption and selects its text instead of reaching
    // the line edit or the dialog.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CommitCaption();
      CaptionEdit->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Names follow position, so after a delete the rows below take the freed numbers: deleting Panel1
// of three turns the old Panel2 into Panel1.
void TStatusBarForm::Renumber() {
  for (int i = 0; i < PanelList->topLevelItemCount(); ++i)
    PanelList->topLevelItem(i)->setText(NameColumn, StatusBarTexts::PanelPrefix + QString::number(i));
  UpdateButtons();
}

// Delete's enabled state follows the selection in ShowSelected instead of the row count.
void TStatusBarForm::UpdateButtons() { ClearButton->setEnabled(PanelList->topLevelItemCount() > 0); }

void TStatusBarForm::ShowSelected() {
  QTreeWidgetItem* row = PanelList->currentItem();
  // A current row that is not selected counts as no row, so the boxes are cleared and disabled.
  if (row && !row->isSelected()) row = nullptr;
  FShowing = true;
  for (QWidget* w : {static_cast<QWidget*>(CaptionEdit), static_cast<QWidget*>(AlignmentBox),
                     static_cast<QWidget*>(WidthEdit), static_cast<QWidget*>(DeleteButton)})
    w->setEnabled(row != nullptr);
  if (row) {
    CaptionEdit->setText(row->text(CaptionColumn));
    AlignmentBox->setCurrentIndex(AlignmentBox->findText(row->text(AlignmentColumn)));
    WidthEdit->setValue(row->text(WidthColumn).toInt());
  } else {
    CaptionEdit->clear();
    // A spin box always holds a value, so it is set to the minimum and only its shown text is
    // cleared; FShowing stays set so these changes write nothing.
    AlignmentBox->setCurrentIndex(-1);
    WidthEdit->setValue(WidthEdit->minimum());
    WidthEdit->clear();
  }
  FShowing = false;
}

void TStatusBarForm::AddClick() {
  auto* row = new QTreeWidgetItem(PanelList);
  // The new row is appended, so its index is the old row count: with three rows it becomes Panel3,
  // used as both its name and its caption.
  const QString name = StatusBarTexts::PanelPrefix + QString::number(PanelList->indexOfTopLevelItem(row));
  row->setText(NameColumn, name);
  row->setText(CaptionColumn, name);
  row->setText(AlignmentColumn, StatusBarTexts::Left);
  row->setText(WidthColumn, QString::number(StatusBarTexts::NewWidth));
  // Clearing first, then making the row current and selecting it, leaves only the new row
  // selected, so the signals' ShowSelected fills the boxes from it.
  PanelList->clearSelection();
  PanelList->setCurrentItem(row);
  row->setSelected(true);
  Changed = true;
  UpdateButtons();
}

void TStatusBarForm::DeleteClick() {
  QTreeWidgetItem* row = PanelList->currentItem();
  if (!row || !row->isSelected()) return;
  // Deleting the item removes it from the tree, and the later rows move up, which is why Renumber
  // follows.
  delete row;
  Changed = true;
  Renumber();
  // The tree's new current row may be unselected or missing, so the boxes are refreshed.
  ShowSelected();
}

void TStatusBarForm::ClearClick() {
  PanelList->clear();
  Changed = true;
  Renumber();
  ShowSelected();
}

// Width is parsed back from the cell text, which is written from an int each time a cell is set.
std::vector<TStatusPanel> TStatusBarForm::Panels() const {
  std::vector<TStatusPanel> panels;
  for (int i = 0; i < PanelList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = PanelList->topLevelItem(i);
    TStatusPanel panel;
    panel.Text = row->text(CaptionColumn);
    panel.Alignment = AlignmentOf(row->text(AlignmentColumn));
    panel.Width = row->text(WidthColumn).toInt();
    panels.push_back(panel);
  }
  return panels;
}

bool TStatusBarForm::Result(std::vector<TStatusPanel>& panels) const {
  // Cancel, or OK with no edit, returns false and leaves the caller's panels as they were.
  if (result() != QDialog::Accepted || !Changed) return false;
  panels = Panels();
  return true;
}

// panels is both the starting list and the output; it is overwritten only when Result returns
// true.
bool EditStatusBarPanels(std::vector<TStatusPanel>& panels) {
  TStatusBarForm form(panels, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(panels);
}
