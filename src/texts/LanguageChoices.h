// What a menu's language switch lists, for the player's switch and menuvia-cli: the menu's own
// texts, then each language with a file in languages/, each by its name in its own language.
#pragma once

#include <QString>
#include <vector>

struct TLanguageChoice {
  QString Code;  // empty: the menu's own texts
  QString Name;  // in its own language ("Deutsch"); for the own texts the project language's name
};

inline const QString OwnTextsName = QStringLiteral("Original texts");

// The entries for the menu in menuFolder: its own texts first, then each language with a file,
// sorted by code. ownCode is the project's language ("en") or empty.
std::vector<TLanguageChoice> LanguageChoices(const QString& menuFolder, const QString& ownCode);
// A language's name in that language, with its region when the code names one ("português (Brasil)").
QString LanguageDisplayName(const QString& code);
