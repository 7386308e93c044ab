// The project's own language settings (Extras["languages"]): the language its texts are written in
// and whether the menu offers the viewer a switch among its languages.
#pragma once

#include <QString>

#include "model/Project.h"

struct TLanguageSettings {
  QString Code;              // the project's own language ("en"); empty: not said
  bool OfferSwitch = false;  // the player and the web menu show a language switch

  bool operator==(const TLanguageSettings&) const = default;
};

TLanguageSettings LanguageSettingsOf(const TMenuProject& project);
// Writes the settings (removing the key when they are the defaults); true when something changed.
bool SetLanguageSettings(TMenuProject& project, const TLanguageSettings& settings);
