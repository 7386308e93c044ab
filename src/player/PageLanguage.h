// The language a menu speaks: chosen once at start from the session (or --language and
// MENUVIA_LANGUAGE), read from the PO file of that language in languages/ beside the menu, and
// applied to the project's settings at once and to each page as it is read. A menu without a
// file for the session's languages shows its own texts.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "texts/Catalogue.h"

namespace LanguageTexts {
inline const QString Caption = QStringLiteral("Language");
inline const QString Unreadable =
    QStringLiteral("The translation \"%1\" cannot be read:\n%2\n\nThe menu shows its own texts.");
inline const QString OptionName = QStringLiteral("--language");
inline const QString OwnTexts = QStringLiteral("Original texts");
}  // namespace LanguageTexts

// The explicit choice on the command line (--language CODE or --language=CODE), or empty.
QString LanguageArgument(const QStringList& arguments);

// Chooses the language for the menu in menuFolder and translates Project's settings. A file that
// cannot be read is reported through the messages service and the menu keeps its own texts.
// Returns the chosen code, or empty.
QString ChoosePlayerLanguage(const QString& menuFolder, const QStringList& arguments);
// Puts a translation in force (null: none) and sets the program's layout direction to match.
void SetPlayerTranslation(std::unique_ptr<TTranslation> translation);
const TTranslation* PlayerTranslation();

// Translates a page just read, when a language is in force.
void TranslateLoadedPage(const QString& pageName, TPageData& page);
