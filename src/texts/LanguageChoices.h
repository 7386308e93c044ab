// What a menu's language switch lists, for the player's switch and menuvia-cli: the menu's own
// texts, then each language with a file in languages/, each by its name in its own language.
#pragma once

#include <QString>
#include <vector>

struct TLanguageSettings;

struct TLanguageChoice {
  QString Code;  // empty: the menu's own texts
  QString Name;  // in its own language ("Deutsch"); for the own texts the project language's name
};

inline const QString OwnTextsName = QStringLiteral("Original texts");

// What the switch of the menu in menuFolder offers under its settings: its own texts first (by the
// name of the project's language when it has one), then each other language with a file, sorted by
// code; nothing when the settings ask for no switch or the menu has no translation.
std::vector<TLanguageChoice> SwitchChoices(const QString& menuFolder, const TLanguageSettings& settings);
// A language's name in that language, with its region when the code names one ("português (Brasil)").
QString LanguageDisplayName(const QString& code);
