/*
 * Keeps a project's language files in step with its texts. CurrentTemplate builds the template
 * from the loaded project, MergeLanguages reads each PO file in the languages folder and merges it
 * with that template, and AddLanguage writes a fresh translation for a new code. CompareMerge
 * counts what a merge changed, and the common-language table gives names for the language list.
 */
#include "texts/LanguageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "model/Globals.h"

// Reads the global Project's texts and title, so a project must be loaded; on failure templ is
// left untouched and error holds the collection's message.
bool CurrentTemplate(TPoFile& templ, QString& error) {
  std::vector<TMenuText> texts;
  if (!CollectProjectTexts(texts, error)) return false;
  templ = MakeTemplate(texts, Project.AppTitle);
  return true;
}

std::vector<TLanguageFile> MergeLanguages(const QString& projectFolder, const TPoFile& templ) {
  std::vector<TLanguageFile> files;
  for (const QString& code : AvailableLanguages(projectFolder)) {
    TLanguageFile f;
    f.Code = code;
    f.FileName = LanguageFile(projectFolder, code);
    // A file that fails to read stays in the list with its error and an empty merge and status, so
    // the list has one entry per file found.
    if (ReadPoFile(f.FileName, f.Original, f.Error)) {
      f.Merged = MergeCatalogue(f.Original, templ);
      f.Status = CatalogueStatus(f.Merged);
    } else if (f.Error.isEmpty()) {
      f.Error = QStringLiteral("the file cannot be read");
    }
    files.push_back(std::move(f));
  }
  return files;
}

int PercentTranslated(const TCatalogueStatus& status) {
  // An empty catalogue counts as complete; the product is taken in 64 bits and truncated, so 2 of
  // 3 gives 66.
  return status.Total() == 0 ? 100 : int(qint64(status.Translated) * 100 / status.Total());
}

bool IsLanguageCode(const QString& code) {
  // Accepts "de", "pt_BR", "sr_Latn" and "sr@latin"; rejects "DE" and "pt-BR".
  static const QRegularExpression valid(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2}|_[A-Za-z0-9]{4})?(@[a-z]+)?$"));
  return valid.match(code).hasMatch();
}

TAddLanguageResult AddLanguage(const QString& projectFolder, const QString& code, const TPoFile& templ,
                               QString& error) {
  if (!IsLanguageCode(code)) return TAddLanguageResult::NotACode;
  const QString file = LanguageFile(projectFolder, code);
  // An existing file is never overwritten.
  if (QFileInfo::exists(file)) return TAddLanguageResult::Exists;
  // mkpath resolves the folder name against the project folder and succeeds when the folder
  // already exists.
  if (!QDir(projectFolder).mkpath(LanguagesFolderName)) {
    error = QStringLiteral("the folder \"%1\" cannot be made").arg(LanguagesFolder(projectFolder));
    return TAddLanguageResult::WriteFailed;
  }
  if (!WritePoFile(file, NewTranslation(templ, code), error)) return TAddLanguageResult::WriteFailed;
  return TAddLanguageResult::Added;
}

TMergeChanges CompareMerge(const TPoFile& before, const TPoFile& after) {
  QHash<QString, const TPoEntry*> old;
  for (const TPoEntry& e : before.Entries)
    if (!e.IsHeader()) old.insert(e.Context + u'\x04' + (e.Obsolete ? QStringLiteral("-") : QString()), &e);
  TMergeChanges changes;
  for (const TPoEntry& e : after.Entries) {
    if (e.IsHeader()) continue;
    const TPoEntry* was = old.value(e.Context + u'\x04');
    // An entry counts as newly obsolete only when it was live before; one that was obsolete on
    // both sides is not counted.
    if (e.Obsolete) {
      if (was) ++changes.NowObsolete;
    } else if (!was) {
      ++changes.New;
    } else if (e.IsFuzzy() && !was->IsFuzzy() && !was->Translation().isEmpty()) {
      ++changes.NowFuzzy;
    }
  }
  return changes;
}

const std::vector<TCommonLanguage>& CommonLanguages() {
  static const std::vector<TCommonLanguage> languages{
      {"ar", "Arabic", "العربية"},
      {"bg", "Bulgarian", "Български"},
      {"ca", "Catalan", "Català"},
      {"cs", "Czech", "Čeština"},
      {"da", "Danish", "Dansk"},
      {"de", "German", "Deutsch"},
      {"el", "Greek", "Ελληνικά"},
      {"en", "English", "English"},
      {"es", "Spanish", "Español"},
      {"et", "Estonian", "Eesti"},
      {"fa", "Persian", "فارسی"},
      {"fi", "Finnish", "Suomi"},
      {"fr", "French", "Français"},
      {"he", "Hebrew", "עברית"},
      {"hi", "Hindi", "हिन्दी"},
      {"hr", "Croatian", "Hrvatski"},
      {"hu", "Hungarian", "Magyar"},
      {"id", "Indonesian", "Bahasa Indonesia"},
      {"it", "Italian", "Italiano"},
      {"ja", "Japanese", "日本語"},
      {"ko", "Korean", "한국어"},
      {"lt", "Lithuanian", "Lietuvių"},
      {"lv", "Latvian", "Latviešu"},
      {"nb", "Norwegian Bokmål", "Norsk bokmål"},
      {"nl", "Dutch", "Nederlands"},
      {"pl", "Polish", "Polski"},
      {"pt", "Portuguese", "Português"},
      {"pt_BR", "Portuguese (Brazil)", "Português (Brasil)"},
      {"ro", "Romanian", "Română"},
      {"ru", "Russian", "Русский"},
      {"sk", "Slovak", "Slovenčina"},
      {"sl", "Slovenian", "Slovenščina"},
      {"sr", "Serbian", "Српски"},
      {"sv", "Swedish", "Svenska"},
      {"th", "Thai", "ไทย"},
      {"tr", "Turkish", "Türkçe"},
      {"uk", "Ukrainian", "Українська"},
      {"vi", "Vietnamese", "Tiếng Việt"},
      {"zh_CN", "Chinese (Simplified)", "简体中文"},
      {"zh_TW", "Chinese (Traditional)", "繁體中文"},
  };
  return languages;
}

QString LanguageListName(const QString& code) {
  for (const TCommonLanguage& l : CommonLanguages())
    if (code == QLatin1String(l.Code)) {
      const QString name = QString::fromUtf8(l.Name), own = QString::fromUtf8(l.OwnName);
      // Example: "de" gives "German (Deutsch)", while "en", named the same both ways, gives
      // "English".
      return name == own ? name : QStringLiteral("%1 (%2)").arg(name, own);
    }
  return code;
}
