/*
 * Edits how the menu meets the viewer's screen through three check boxes that map one to one onto
 * TScreenSettings. Escape is enabled only while full screen is checked. The dialog wraps the box
 * with OK and Cancel. EditScreenSettings compares the result with the project's settings and turns
 * a real change into one undoable project-settings command.
 */
#include "designer/ScreenSettingsBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerState.h"
#include "designer/MainForm.h"
#include "designer/UndoCommands.h"
#include "model/Globals.h"

TScreenSettingsBox::TScreenSettingsBox(QWidget* parent) : QGroupBox(ScreenSettingsTexts::Caption, parent) {
  setObjectName(QStringLiteral("ScreenBox"));
  FitCheck = new QCheckBox(ScreenSettingsTexts::FitScreen, this);
  FitCheck->setObjectName(QStringLiteral("FitCheck"));
  FullScreenCheck = new QCheckBox(ScreenSettingsTexts::FullScreen, this);
  FullScreenCheck->setObjectName(QStringLiteral("FullScreenCheck"));
  EscapeCheck = new QCheckBox(ScreenSettingsTexts::AllowEscape, this);
  EscapeCheck->setObjectName(QStringLiteral("EscapeCheck"));
  // Keeps Escape enabled only while full screen is checked whenever the user toggles it.
  connect(FullScreenCheck, &QCheckBox::toggled, EscapeCheck, &QWidget::setEnabled);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FitCheck);
  layout->addWidget(FullScreenCheck);
  layout->addWidget(EscapeCheck);
  // Starts from default settings, so the boxes and Escape's enabled state hold defined values
  // before any caller sets them.
  SetSettings(TScreenSettings{});
}

TScreenSettings TScreenSettingsBox::Settings() const {
  TScreenSettings s;
  s.Fit = FitCheck->isChecked();
  s.FullScreen = FullScreenCheck->isChecked();
  // Escape means something only for a full-screen menu.
  s.AllowEscape = s.FullScreen && EscapeCheck->isChecked();
  return s;
}

void TScreenSettingsBox::SetSettings(const TScreenSettings& settings) {
  FitCheck->setChecked(settings.Fit);
  FullScreenCheck->setChecked(settings.FullScreen);
  EscapeCheck->setChecked(settings.AllowEscape);
  // Set here too, because setChecked emits toggled only when the checked state actually changes.
  EscapeCheck->setEnabled(settings.FullScreen);
}

TScreenSettingsDialog::TScreenSettingsDialog(const TScreenSettings& settings, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ScreenSettingsDialog"));
  setWindowTitle(ScreenSettingsTexts::Caption);
  setAccessibleName(ScreenSettingsTexts::Caption);
  Box = new TScreenSettingsBox(this);
  Box->SetSettings(settings);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OKButton = buttons->button(QDialogButtonBox::Ok);
  CancelButton = buttons->button(QDialogButtonBox::Cancel);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Box);
  layout->addWidget(buttons);
  Box->FitCheck->setFocus();
}

bool EditScreenSettings(TMainForm& form) {
  const TScreenSettings before = ScreenSettingsOf(Project);
  TScreenSettingsDialog dialog(before, &form);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  const TScreenSettings after = dialog.Box->Settings();
  // An unchanged result pushes nothing, so the undo stack and the project's changed state stay as
  // they were.
  if (after == before) return false;
  TDesignerState& state = form.State();
  // The command carries a full copy of the project settings with only the screen part replaced, so
  // undo can restore the earlier copy.
  TMenuProject settings = TDesignerState::CopyProjectSettings();
  SetScreenSettings(settings, after);
  state.Push(new TProjectSettingsCommand(state, ScreenSettingsTexts::UndoText, std::move(settings)));
  return true;
}

void InstallScreenSettingsCommand(TMainForm& form) {
  auto* action = form.Actions().ProjectMenu->addAction(ScreenSettingsTexts::Command);
  action->setObjectName(QStringLiteral("ScreenSettingsAction"));
  form.Actions().OnTrigger(action, [&form] { EditScreenSettings(form); });
}
