/*
 * Turns a menu's texts into gettext catalogues and reads them back. MakeTemplate builds a
 * template, NewTranslation starts a language from it, MergeCatalogue brings a translation up to a
 * newer template, and CatalogueStatus counts the result. Entries are matched by context, with the
 * source compared alongside it. RequestedLanguages and ChooseLanguage pick the PO file a session
 * uses, and TTranslation holds its translated texts by context to rewrite settings and page texts
 * as they are read.
 */
#include "texts/Catalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>

QString LanguagesFolder(const QString& projectFolder) { return QDir(projectFolder).filePath(LanguagesFolderName); }

QStringList AvailableLanguages(const QString& projectFolder) {
  QStringList codes;
  const QDir dir(LanguagesFolder(projectFolder));
  // The name before the last dot, so "pt_BR.po" gives "pt_BR"; QDir::Name sorts the codes.
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.po")}, QDir::Files, QDir::Name))
    codes.append(info.completeBaseName());
  return codes;
}

QString LanguageFile(const QString& projectFolder, const QString& code) {
  return QDir(LanguagesFolder(projectFolder)).filePath(code + QStringLiteral(".po"));
}

namespace {
// UTC time in the PO header date format, with the zone written as a fixed +0000.
QString Now() {
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("+0000");
}

// Context and source joined by \x04, as gettext joins msgctxt and msgid, so an entry is found only
// where both match.
QString Key(const TPoEntry& e) { return e.Context + u'\x04' + e.MsgId; }
}  // namespace

TPoFile MakeTemplate(const std::vector<TMenuText>& texts, const QString& title) {
  TPoFile po;
  TPoEntry header;
  header.TranslatorComments = {QStringLiteral("Texts of the menu \"%1\".").arg(title),
                               QStringLiteral("Translate each text; keep an \"&\" in captions for the access key.")};
  // The template's header is marked fuzzy; NewTranslation clears the mark when a language is
  // started from it.
  header.Flags = {QStringLiteral("fuzzy")};
  header.MsgStr = {QStringLiteral("Project-Id-Version: %1\n"
                                  "POT-Creation-Date: %2\n"
                                  "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                                  "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
                                  "Language-Team: LANGUAGE <LL@li.org>\n"
                                  "Language: \n"
                                  "MIME-Version: 1.0\n"
                                  "Content-Type: text/plain; charset=UTF-8\n"
                                  "Content-Transfer-Encoding: 8bit\n")
                       .arg(title, Now())};
  po.Entries.push_back(header);
  QHash<QString, size_t> seen;
  for (const TMenuText& t : texts) {
    // Two objects can share a path only in a damaged page; the first one speaks for both.
    if (seen.contains(t.Place.Context)) continue;
    seen.insert(t.Place.Context, po.Entries.size());
    TPoEntry e;
    e.HasContext = true;
    e.Context = t.Place.Context;
    e.MsgId = t.Text;
    e.MsgStr = {QString()};
    e.ExtractedComments = {t.Place.Comment};
    // PO references are separated by spaces, so spaces inside one become underscores to keep it a
    // single reference.
    e.References = {QString(t.Place.Reference).replace(u' ', u'_')};
    po.Entries.push_back(std::move(e));
  }
  return po;
}

TPoFile NewTranslation(const TPoFile& templ, const QString& language) {
  TPoFile po = templ;
  if (TPoEntry* header = po.Header()) {
    header->SetFuzzy(false);
    header->TranslatorComments = {QStringLiteral("Translation of the menu's texts into %1.").arg(language)};
  }
  po.SetHeaderField(QStringLiteral("Language"), language);
  po.SetHeaderField(QStringLiteral("PO-Revision-Date"), Now());
  po.SetHeaderField(QStringLiteral("Plural-Forms"), QStringLiteral("nplurals=2; plural=(n != 1);"));
  return po;
}

TPoFile MergeCatalogue(const TPoFile& translation, const TPoFile& templ) {
  QHash<QString, const TPoEntry*> byContext, byKey;
  QHash<QString, const TPoEntry*> bySource;  // a translated source, for texts that moved
  for (const TPoEntry& e : translation.Entries) {
    if (e.IsHeader()) continue;
    // Obsolete entries stay out of byContext so a changed source never revives them, but byKey
    // keeps them so an exact match brings one back; on duplicate keys the later entry wins.
    if (!e.Obsolete) byContext.insert(e.Context, &e);
    byKey.insert(Key(e), &e);
    // Only the first translated entry for each source is kept, as the fallback for texts that
    // moved.
    if (e.IsTranslated() && !bySource.contains(e.MsgId)) bySource.insert(e.MsgId, &e);
  }
  TPoFile merged;
  QSet<const TPoEntry*> used;
  if (const TPoEntry* header = translation.Header())
    merged.Entries.push_back(*header);
  else if (const TPoEntry* header = templ.Header())
    merged.Entries.push_back(*header);
  for (const TPoEntry& t : templ.Entries) {
    if (t.IsHeader()) continue;
    TPoEntry e = t;
    // The template copy starts without review marks; the branches below add them back where
    // needed.
    e.Flags.removeAll(QStringLiteral("fuzzy"));
    e.PreviousLines.clear();
    const TPoEntry* old = byKey.value(Key(t));
    if (old) {
      // Same context and source: the translation and the translator's notes stay as they were.
      e.MsgStr = old->MsgStr;
      e.Flags = old->Flags;
      e.TranslatorComments = old->TranslatorComments;
      e.PreviousLines = old->PreviousLines;
      if (old->Obsolete) e.SetFuzzy(true);  // brought back from the obsolete ones: to be looked at
      used.insert(old);
    } else if ((old = byContext.value(t.Context)) != nullptr) {
      // The source changed: the old translation is a starting point, marked for review.
      e.MsgStr = old->MsgStr;
      e.TranslatorComments = old->TranslatorComments;
      // An empty old translation carries nothing to review, so it gets no fuzzy mark and no
      // previous lines.
      if (!old->Translation().isEmpty()) {
        e.SetFuzzy(true);
        e.PreviousLines = {QStringLiteral("#| msgctxt ") + PoQuote(old->Context),
                           QStringLiteral("#| msgid ") + PoQuote(old->MsgId)};
      }
      used.insert(old);
    } else if (const TPoEntry* same = bySource.value(t.MsgId)) {
      // A new place for a text translated elsewhere (an object renamed or copied).
      e.MsgStr = same->MsgStr;
      // The source entry is not recorded as used: it still belongs to its own context and, if
      // nothing claims it there, is kept below as obsolete.
      e.SetFuzzy(true);
    } else {
      e.MsgStr = QStringList{QString()};
    }
    merged.Entries.push_back(std::move(e));
  }
  // Texts that went away stay, obsolete, so a translation comes back with its text.
  for (const TPoEntry& e : translation.Entries) {
    // Every unmatched entry with a translation is kept as obsolete, including ones already
    // obsolete; untranslated leftovers are dropped.
    if (e.IsHeader() || used.contains(&e) || e.Translation().isEmpty()) continue;
    TPoEntry gone = e;
    gone.Obsolete = true;
    merged.Entries.push_back(std::move(gone));
  }
  // The template's creation date replaces the translation's, so the header tells which template it
  // was merged with.
  if (const QString created = templ.HeaderField(QStringLiteral("POT-Creation-Date")); !created.isEmpty())
    merged.SetHeaderField(QStringLiteral("POT-Creation-Date"), created);
  return merged;
}

TCatalogueStatus CatalogueStatus(const TPoFile& merged) {
  TCatalogueStatus status;
  for (const TPoEntry& e : merged.Entries) {
    // Header and obsolete entries are not counted; an empty translation counts as missing even
    // when marked fuzzy, so Total is the number of live texts.
    if (e.IsHeader() || e.Obsolete) continue;
    if (e.Translation().isEmpty())
      ++status.Missing;
    else if (e.IsFuzzy())
      ++status.Fuzzy;
    else
      ++status.Translated;
  }
  return status;
}

bool IsRightToLeftLanguage(const QString& code) {
  static const QStringList rtl{QStringLiteral("ar"), QStringLiteral("he"), QStringLiteral("iw"), QStringLiteral("fa"),
                               QStringLiteral("ur"), QStringLiteral("yi"), QStringLiteral("ps"), QStringLiteral("sd"),
                               QStringLiteral("ug"), QStringLiteral("dv"), QStringLiteral("ckb")};
  // Only the language part is compared, case-folded: "pt_BR", "ckb-IQ" and "AR" give "pt", "ckb"
  // and "ar".
  return rtl.contains(code.section(u'_', 0, 0).section(u'-', 0, 0).toLower());
}

namespace {
// "pt_BR.UTF-8@euro" → "pt_BR", "pt"; empty for C and POSIX.
QStringList WithFallBacks(QString code) {
  // Example: "de-AT.UTF-8" loses its encoding and modifier and gets an underscore, giving "de_AT",
  // then the list "de_AT", "de".
  code = code.section(u'.', 0, 0).section(u'@', 0, 0).trimmed().replace(u'-', u'_');
  if (code.isEmpty() || code == QStringLiteral("C") || code == QStringLiteral("POSIX")) return {};
  QStringList codes{code};
  if (code.contains(u'_')) codes.append(code.section(u'_', 0, 0));
  return codes;
}

void Add(QStringList& list, const QStringList& more) {
  for (const QString& code : more)
    if (!list.contains(code)) list.append(code);
}
}  // namespace

QStringList RequestedLanguages(const QString& explicitChoice, const QHash<QString, QString>& environment) {
  QStringList codes;
  // An explicit choice, or else MENUVIA_LANGUAGE, decides alone, with none of the system's
  // languages behind it.
  if (!explicitChoice.isEmpty()) return WithFallBacks(explicitChoice);
  if (const QString chosen = environment.value(QStringLiteral("MENUVIA_LANGUAGE")); !chosen.isEmpty())
    return WithFallBacks(chosen);
  // The locale in force: the first of these that is set.
  QString locale;
  // LC_ALL takes precedence, then LC_MESSAGES, then LANG; an unset or empty variable is skipped.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = environment.value(QLatin1String(name));
    if (!locale.isEmpty()) break;
  }
  // LANGUAGE lists the wanted languages in order and comes before the locale.
  const QStringList localeCodes = WithFallBacks(locale);
  for (const QString& part : environment.value(QStringLiteral("LANGUAGE")).split(u':', Qt::SkipEmptyParts))
    Add(codes, WithFallBacks(part));
  // Duplicates keep their first place: LANGUAGE "fr:de" with LANG "de_DE.UTF-8" gives "fr", "de",
  // "de_DE".
  Add(codes, localeCodes);
  return codes;
}

QStringList RequestedLanguages(const QString& explicitChoice) {
  QHash<QString, QString> environment;
  const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
  // The process environment copied into a hash, so the other overload can be fed any environment.
  for (const QString& key : system.keys()) environment.insert(key, system.value(key));
  return RequestedLanguages(explicitChoice, environment);
}

QString ChooseLanguage(const QString& projectFolder, const QStringList& requested) {
  for (const QString& code : requested)
    if (QFileInfo(LanguageFile(projectFolder, code)).isFile()) return code;
  return {};
}

bool TTranslation::Load(const QString& fileName, const QString& language, QString& error) {
  TPoFile po;
  if (!ReadPoFile(fileName, po, error)) return false;
  Set(po, language);
  return true;
}

void TTranslation::Set(const TPoFile& po, const QString& language) {
  FLanguage = language;
  FTexts.clear();
  for (const TPoEntry& e : po.Entries)
    if (!e.IsHeader() && !e.Obsolete && e.IsTranslated()) FTexts.insert(e.Context, {e.MsgId, e.Translation()});
}

bool TTranslation::Translate(const TTextPlace& place, QString& text) const {
  const auto found = FTexts.constFind(place.Context);
  // A text changed since it was translated keeps its own words until the translation follows.
  if (found == FTexts.constEnd() || found->first != text) return false;
  text = found->second;
  return true;
}

int TTranslation::TranslateSettings(TMenuProject& project) const {
  int n = 0;
  if (FTexts.isEmpty()) return 0;
  WalkSettingsTexts(project, [&](const TTextPlace& place, QString& text) { n += Translate(place, text); });
  return n;
}

int TTranslation::TranslatePage(const QString& pageName, TPageData& page) const {
  int n = 0;
  if (FTexts.isEmpty()) return 0;
  WalkPageTexts(pageName, page, [&](const TTextPlace& place, QString& text) { n += Translate(place, text); });
  return n;
}
