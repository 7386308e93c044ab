/*
 * Builds the dialogs' button rows. MakeOkCancel fills a new box with OK (accept role, the default
 * button) and Cancel (reject role). MakeEditorButtons lines up Load, Save As and Clear, then adds
 * such a box, and stores every button through the caller's references.
 */
#include "designer/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

TOkCancel MakeOkCancel(QWidget* parent, Qt::Orientation orientation, const QString& okText, const QString& cancelText) {
  TOkCancel row;
  row.Box = new QDialogButtonBox(orientation, parent);
  row.Ok = row.Box->addButton(okText, QDialogButtonBox::AcceptRole);
  row.Cancel = row.Box->addButton(cancelText, QDialogButtonBox::RejectRole);
  row.Ok->setDefault(true);
  return row;
}

QHBoxLayout* MakeEditorButtons(QWidget* parent, const TEditorButtons& buttons, const QString& clearText,
                               const QString& cancelText) {
  auto* row = new QHBoxLayout;
  buttons.Load = new QPushButton(EditorTexts::Load, parent);
  buttons.SaveAs = new QPushButton(EditorTexts::SaveAs, parent);
  buttons.Clear = new QPushButton(clearText, parent);
  for (QPushButton* b : {buttons.Load, buttons.SaveAs, buttons.Clear}) row->addWidget(b);
  const TOkCancel okCancel = MakeOkCancel(parent, Qt::Horizontal, EditorTexts::Ok, cancelText);
  buttons.Ok = okCancel.Ok;
  buttons.Cancel = okCancel.Cancel;
  // Stretch 1 gives the box the row's spare width, so the three editing buttons stay packed at the
  // left.
  row->addWidget(okCancel.Box, 1);
  return row;
}
