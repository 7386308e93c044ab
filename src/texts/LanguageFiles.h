// The work on a project's language files that menuvia-cli texts and the designer's Languages window
// share: the template of the project's current texts, every language merged with it and how
// complete it is, a new language, and what an update changed.
#pragma once

#include <QString>
#include <vector>

#include "texts/Catalogue.h"

// The template of the texts of Project as they stand (pages read from memory or the project file).
// False with error when a page cannot be read.
bool CurrentTemplate(TPoFile& templ, QString& error);

// One language of the project folder, merged with the template.
struct TLanguageFile {
  QString Code, FileName;
  QString Error;  // the file cannot be read: why (the other members are empty then)
  TPoFile Original;
  TPoFile Merged;
  TCatalogueStatus Status;  // of Merged
  bool Readable() const { return Error.isEmpty(); }
};
// Every language with a file in the project folder's languages, sorted by code; a damaged file is
// listed with its error and does not stop the others.
std::vector<TLanguageFile> MergeLanguages(const QString& projectFolder, const TPoFile& templ);

// Percentage of the texts translated, rounded down (so 100 means every one); 100 without texts.
int PercentTranslated(const TCatalogueStatus& status);

// A code as a language file's name takes it: de, pt_BR, sr_Latn, ca@valencia.
bool IsLanguageCode(const QString& code);

enum class TAddLanguageResult { Added, NotACode, Exists, WriteFailed };
// Writes languages/code.po as a new translation of templ; error says why writing failed.
TAddLanguageResult AddLanguage(const QString& projectFolder, const QString& code, const TPoFile& templ, QString& error);

// What bringing a translation up to date changed, entry by entry.
struct TMergeChanges {
  int New = 0;          // texts the translation did not have
  int NowFuzzy = 0;     // translated texts whose source changed, kept for review
  int NowObsolete = 0;  // translated texts whose object or field went away
  bool Any() const { return New + NowFuzzy + NowObsolete > 0; }
};
TMergeChanges CompareMerge(const TPoFile& before, const TPoFile& after);

// A common language: its code and its name in English and in itself.
struct TCommonLanguage {
  const char* Code;
  const char* Name;
  const char* OwnName;
};
const std::vector<TCommonLanguage>& CommonLanguages();
// "German (Deutsch)", as the designer lists a language for its author; the code itself when not
// listed. (The viewer's switch names each language in its own tongue: LanguageDisplayName.)
QString LanguageListName(const QString& code);
