// How a menu meets the viewer's screen: pages larger than the screen shrink to fit it, and a kiosk
// or a presentation fills the whole screen with its main page. Kept under Extras["screen"]; a
// project that keeps the defaults stores nothing there.
#pragma once

#include <QJsonObject>
#include <QString>

struct TMenuProject;

struct TScreenSettings {
  bool Fit = true;           // a page larger than the screen is scaled down to fit it
  bool FullScreen = false;   // the main page fills the screen, scaled, with bars in its colour
  bool AllowEscape = false;  // Escape ends a full-screen menu

  bool operator==(const TScreenSettings&) const = default;
};

inline const QString ScreenSettingsKey = QStringLiteral("screen");

// The settings of project; a missing or damaged value gives the defaults for what it lacks.
TScreenSettings ScreenSettingsOf(const TMenuProject& project);
// Stores settings (nothing at all when they are the defaults). True when something changed.
bool SetScreenSettings(TMenuProject& project, const TScreenSettings& settings);
// The same on the open project, marking it changed when something did.
bool SetScreenSettings(const TScreenSettings& settings);

// One line for people: "fit to the screen", "full screen (Escape ends it)", ...
QString DescribeScreenSettings(const TScreenSettings& settings);

// The settings as the web menu reads them: {"fit", "fullScreen", "allowEscape"}.
QJsonObject ScreenSettingsJson(const TScreenSettings& settings);
