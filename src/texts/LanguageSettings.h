// The project's own language settings (Extras["languages"]): the language its texts are written in
// and whether the menu offers the viewer a switch among its languages.
#pragma once

#include <QString>
#include <QStringList>

#include "model/Project.h"

// The folder beside a built menu (and in a web menu's menu/ folder) with the font files the menu
// carries for the scripts of its translations; in a project folder, the author's own fall-back fonts.
inline const QString MenuFontsFolderName = QStringLiteral("fonts");
// The font files a menu carries there and registers at start.
inline const QStringList MenuFontFilePatterns = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                                                 QStringLiteral("*.ttc")};

struct TLanguageSettings {
  QString Code;              // the project's own language ("en"); empty: not said
  bool OfferSwitch = false;  // the player and the web menu show a language switch
  // At most this many megabytes of font files go with the menu for scripts its translations need.
  int FontLimitMB = DefaultFontLimitMB;
  static constexpr int DefaultFontLimitMB = 20;

  bool operator==(const TLanguageSettings&) const = default;
};

TLanguageSettings LanguageSettingsOf(const TMenuProject& project);
// Writes the settings (removing the key when they are the defaults); true when something changed.
bool SetLanguageSettings(TMenuProject& project, const TLanguageSettings& settings);
