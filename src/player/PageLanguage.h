// The language a menu speaks: chosen once at start from the session (or --language and
// MENUVIA_LANGUAGE), read from the PO file of that language in languages/ beside the menu, and
// applied to the project's settings at once and to each page as it is read. A menu without a
// file for the session's languages shows its own texts.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "texts/Catalogue.h"

namespace LanguageTexts {
inline const QString Caption = QStringLiteral("Language");
inline const QString Unreadable =
    QStringLiteral("The translation \"%1\" cannot be read:\n%2\n\nThe menu shows its own texts.");
inline const QString OptionName = QStringLiteral("--language");
}  // namespace LanguageTexts

// The explicit choice on the command line (--language CODE or --language=CODE), or empty.
QString LanguageArgument(const QStringList& arguments);

// Chooses the language for the menu in menuFolder and translates Project's settings: the one asked
// for by --language or MENUVIA_LANGUAGE, else the one the viewer chose last time with the menu's
// switch (when it still offers one), else the session's. A file that cannot be read is reported
// through the messages service and the menu keeps its own texts. Returns the chosen code, or empty.
QString ChoosePlayerLanguage(const QString& menuFolder, const QStringList& arguments);
// Puts the language code in force (empty: the menu's own texts): reads languages/CODE.po beside
// the menu in menuFolder and translates the project's settings from their own texts. A file that
// cannot be read is reported and the menu shows its own texts; false then.
bool UsePlayerLanguage(const QString& menuFolder, const QString& code);

// The language the viewer last chose with the switch for the menu in menuFile (empty: its own
// texts), kept in the user's configuration; nullopt when none was chosen.
std::optional<QString> RememberedLanguage(const QString& menuFile);
void RememberLanguage(const QString& menuFile, const QString& code);

// Puts a translation in force (null: none) and sets the program's layout direction to match.
void SetPlayerTranslation(std::unique_ptr<TTranslation> translation);
const TTranslation* PlayerTranslation();

// Translates a page just read, when a language is in force.
void TranslateLoadedPage(const QString& pageName, TPageData& page);
