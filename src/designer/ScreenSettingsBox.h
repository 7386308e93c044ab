// The "Screen" box of New Project and of Project ▸ Screen...: how the menu meets the viewer's
// screen (shrink large pages, full screen, Escape ends it).
#pragma once

#include <QDialog>
#include <QGroupBox>

#include "model/ScreenSettings.h"

class QCheckBox;
class QPushButton;
class TMainForm;

namespace ScreenSettingsTexts {
inline const QString Caption = QStringLiteral("Screen");  // the dialog's and the box's
inline const QString FitScreen = QStringLiteral("Shrink pages &larger than the screen to fit it");
inline const QString FullScreen = QStringLiteral("F&ull screen: the main page fills the screen (kiosk, presentation)");
inline const QString AllowEscape = QStringLiteral("&Escape ends the full-screen menu");
inline const QString Command = QStringLiteral("&Screen...");
inline const QString UndoText = QStringLiteral("Screen");
}  // namespace ScreenSettingsTexts

class TScreenSettingsBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit TScreenSettingsBox(QWidget* parent = nullptr);

  TScreenSettings Settings() const;
  void SetSettings(const TScreenSettings& settings);

  QCheckBox* FitCheck = nullptr;
  QCheckBox* FullScreenCheck = nullptr;
  QCheckBox* EscapeCheck = nullptr;  // only with full screen
};

// Project ▸ Screen...: the box alone, with OK and Cancel.
class TScreenSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TScreenSettingsDialog(const TScreenSettings& settings, QWidget* parent = nullptr);

  TScreenSettingsBox* Box = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

// Asks for the open project's screen settings (through RunDialog) and applies a change as one step
// of undo, marking the project changed. False when cancelled or nothing changed.
bool EditScreenSettings(TMainForm& form);

// Adds "Screen..." to the Project menu.
void InstallScreenSettingsCommand(TMainForm& form);
