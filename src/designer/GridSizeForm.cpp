/*
 * A small dialog that edits the design grid's two spacings in spin boxes held to GridSizeTexts'
 * range, and hands them back only when OK was pressed and at least one value differs from the one
 * it opened with. EditGridSize builds the form over the active window, runs it and then calls
 * Result, so Result must come after the dialog has finished.
 */
#include "designer/GridSizeForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"

TGridSizeForm::TGridSizeForm(int gridX, int gridY, QWidget* parent) : QDialog(parent), FX(gridX), FY(gridY) {
  setObjectName(QStringLiteral("GridSizeForm"));
  setWindowTitle(GridSizeTexts::Caption);
  auto* grid = new QGridLayout(this);
  // Builds one labelled row. The label's buddy is the box, so the label's mnemonic (&X, &Y) moves
  // focus to it. The object name lets the box be found by name.
  const auto spin = [&](int row, const QString& label, int value, const char* name) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(GridSizeTexts::Minimum, GridSizeTexts::Maximum);
    box->setValue(value);
    auto* text = new QLabel(label, this);
    text->setBuddy(box);
    grid->addWidget(text, row, 0);
    grid->addWidget(box, row, 1);
    return box;
  };
  XEdit = spin(0, GridSizeTexts::GridX, gridX, "XEdit");
  YEdit = spin(1, GridSizeTexts::GridY, gridY, "YEdit");
  // Enter in either box is OK (the spin box passes it on to the default button), Escape Cancel.
  const TOkCancel okCancel = MakeOkCancel(this);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  grid->addWidget(okCancel.Box, 2, 0, 1, 2);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

bool TGridSizeForm::Result(int& gridX, int& gridY) const {
  if (result() != QDialog::Accepted) return false;
  // Unchanged values count as no edit: with the grid at 8 × 8, OK on 8 and 8 returns false and
  // leaves gridX and gridY untouched.
  if (XEdit->value() == FX && YEdit->value() == FY) return false;
  gridX = XEdit->value();
  gridY = YEdit->value();
  return true;
}

bool EditGridSize(int& gridX, int& gridY) {
  TGridSizeForm form(gridX, gridY, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(gridX, gridY);
}
