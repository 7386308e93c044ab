// A menu's texts as gettext catalogues: the template made from the project, the merge of a
// translation with a newer template, how complete a translation is, and the translation a player
// applies to the records as it reads them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "texts/MenuTexts.h"
#include "texts/Po.h"

// The folder beside a project file (or a built menu) that holds one PO file per language.
inline const QString LanguagesFolderName = QStringLiteral("languages");
QString LanguagesFolder(const QString& projectFolder);
// The languages with a file there ("de", "pt_BR"), sorted.
QStringList AvailableLanguages(const QString& projectFolder);
QString LanguageFile(const QString& projectFolder, const QString& code);

// The template: one entry per text, with its context, reference and a note on what it is.
TPoFile MakeTemplate(const std::vector<TMenuText>& texts, const QString& title);
// A new translation of the template into language (the header names it; every entry empty).
TPoFile NewTranslation(const TPoFile& templ, const QString& language);

// translation brought up to the template, as msgmerge does: a text whose context and source are
// unchanged keeps its translation; a changed source keeps the old translation marked fuzzy (with
// the previous source); a new text comes empty (or fuzzy from a text with the same source
// elsewhere); a text that went away stays as an obsolete entry. The header is kept.
TPoFile MergeCatalogue(const TPoFile& translation, const TPoFile& templ);

struct TCatalogueStatus {
  int Translated = 0, Fuzzy = 0, Missing = 0;
  int Total() const { return Translated + Fuzzy + Missing; }
};
TCatalogueStatus CatalogueStatus(const TPoFile& merged);

// Languages written right to left.
bool IsRightToLeftLanguage(const QString& code);

// The codes the session asks for, most wanted first, from an explicit choice (--language,
// MENUVIA_LANGUAGE) or the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), each followed by its
// fall-backs (pt_BR.UTF-8 → pt_BR, pt). Empty when the session asks for the program's own texts.
QStringList RequestedLanguages(const QString& explicitChoice, const QHash<QString, QString>& environment);
// The same from this process's environment.
QStringList RequestedLanguages(const QString& explicitChoice);
// The first requested language that has a file in the project folder's languages, or empty.
QString ChooseLanguage(const QString& projectFolder, const QStringList& requested);

// The translated texts of one language, applied to records as they are read.
class TTranslation {
 public:
  bool Load(const QString& fileName, const QString& language, QString& error);
  void Set(const TPoFile& po, const QString& language);
  const QString& Language() const { return FLanguage; }
  bool RightToLeft() const { return IsRightToLeftLanguage(FLanguage); }
  bool IsEmpty() const { return FTexts.isEmpty(); }

  // The translation of the text at place, when the catalogue has one for exactly this source.
  bool Translate(const TTextPlace& place, QString& text) const;
  // Returns how many texts were translated.
  int TranslateSettings(TMenuProject& project) const;
  int TranslatePage(const QString& pageName, TPageData& page) const;

 private:
  QString FLanguage;
  QHash<QString, std::pair<QString, QString>> FTexts;  // context → source, translation
};
