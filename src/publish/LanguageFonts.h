// The font files a menu's translations need. A menu in several languages may use a script the
// viewer's computer has no font for (Chinese where no Chinese font is installed): the menu then
// carries font files for the characters its translations use that the objects' own fonts cannot
// show, and the player and the web menu use them after the objects' own fonts.
//
// For each language of the project's languages/ folder: the characters of its translated texts that
// the font of the object showing them lacks. Font files that cover them are looked for first in the
// project's own fonts/ folder (fall-back fonts the author put there), then among the fonts of this
// computer; only files that cover a needed character are taken, up to the project's limit
// (TLanguageSettings::FontLimitMB).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "publish/Preflight.h"
#include "publish/PreflightLanguages.h"
#include "texts/LanguageSettings.h"

struct TCarriedFont {
  QString Source;  // the font file found
  QString Name;    // its file name in the fonts folder
  qint64 Bytes = 0;
  QStringList Languages;  // the languages whose texts need it
};

struct TLanguageFonts {
  std::vector<TCarriedFont> Fonts;    // carried, within the limit, in the order found
  std::vector<TCarriedFont> LeftOut;  // needed, past the limit
  QStringList Uncovered;              // per language, characters no font found covers ("el: ⱥ ⱦ")
  qint64 LimitBytes = 0;

  qint64 Bytes() const;
  // "Fonts carried for the translations: DejaVuSans.ttf (el, 741 KB); 741 KB of at most 20 MB", or
  // "" when nothing is carried.
  QString Summary() const;
};

// What Project's translations in projectFolder/languages need: the characters lacking, as the
// translations check gathered them, or (null) from a walk of the translations here. Needs a program
// with a user interface (fonts); without one, or without translations, nothing is needed.
TLanguageFonts FindLanguageFonts(const QString& projectFolder, const TLackingCharacters* lacking = nullptr);

// Copies the fonts into folder/fonts (made when missing; a file already there with the same size is
// kept). False with message naming the file that could not be copied.
bool CarryLanguageFonts(const TLanguageFonts& fonts, const QString& folder, QString& message);

// The fonts each language needs, by file name ("el" → DejaVuSans.ttf), as the web menu names them.
QStringList LanguageFontNames(const TLanguageFonts& fonts, const QString& language);

// The check's findings: needed fonts past the limit, characters no font here covers (lacking as for
// FindLanguageFonts).
void CheckLanguageFonts(const TCheckInput& input, const TLackingCharacters* lacking,
                        std::vector<TCheckProblem>& problems);
