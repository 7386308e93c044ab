// The OK and Cancel row of the designer's dialogs: one QDialogButtonBox with the program's captions,
// laid out as the platform lays such rows out, OK the default button. The box's accepted and
// rejected signals are left unconnected: each dialog wires its buttons' clicks as it needs (some
// check the values before they accept).
#pragma once

#include <QDialogButtonBox>

#include "designer/EditorTexts.h"

class QHBoxLayout;
class QPushButton;

struct TOkCancel {
  QDialogButtonBox* Box = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Cancel = nullptr;
};

TOkCancel MakeOkCancel(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal,
                       const QString& okText = EditorTexts::Ok, const QString& cancelText = EditorTexts::Cancel);

// The value editors' row (text, rich text, picture): Load, Save As and Clear at the left, then OK and
// Cancel. Sets the five buttons and returns the row to lay out.
struct TEditorButtons {
  QPushButton*& Load;
  QPushButton*& SaveAs;
  QPushButton*& Clear;
  QPushButton*& Ok;
  QPushButton*& Cancel;
};
QHBoxLayout* MakeEditorButtons(QWidget* parent, const TEditorButtons& buttons,
                               const QString& clearText = EditorTexts::Clear,
                               const QString& cancelText = EditorTexts::Cancel);
