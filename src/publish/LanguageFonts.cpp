#include "publish/LanguageFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QSet>
#include <map>
#include <set>

#include "model/Globals.h"
#include "publish/BuildPlayer.h"
#include "publish/PreflightLanguages.h"
#include "publish/Publish.h"
#include "render/StockFonts.h"
#include "texts/Catalogue.h"
#include "texts/LanguageSettings.h"

#ifdef MENUVIA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

using TChars = std::set<char32_t>;

struct TCandidate {
  QString File;
  TChars Covers;  // of the characters asked for
};

// Which of chars the font file's first face covers.
TChars Covered(const QString& fileName, const TChars& chars) {
  TChars covered;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return covered;
  // Read whole: QRawFont takes the bytes; a face too large for that is no fall-back font anyway.
  if (file.size() > (qint64(64) << 20)) return covered;
  const QRawFont font(file.readAll(), 12);
  if (!font.isValid()) return covered;
  for (const char32_t c : chars)
    if (font.supportsCharacter(c)) covered.insert(c);
  return covered;
}

// Font files of the project's fonts/ folder that cover some of chars, by name.
std::vector<TCandidate> ProjectFonts(const QString& projectFolder, const TChars& chars) {
  std::vector<TCandidate> files;
  const QDir folder(QDir(projectFolder).filePath(MenuFontsFolderName));
  for (const QString& name : folder.entryList(MenuFontFilePatterns, QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (TChars covers = Covered(folder.filePath(name), chars); !covers.empty())
      files.push_back({folder.filePath(name), std::move(covers)});
  return files;
}

// This computer's font files that cover some of chars, the best match first (fontconfig's order).
std::vector<TCandidate> SystemFonts(const TChars& chars) {
  std::vector<TCandidate> files;
#ifdef MENUVIA_FONTCONFIG
  FcConfig* config = FcConfigGetCurrent();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcCharSet* set = FcCharSetCreate();
  for (const char32_t c : chars) FcCharSetAddChar(set, FcChar32(c));
  FcPatternAddCharSet(pattern, FC_CHARSET, set);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  if (sorted) {
    for (int i = 0; i < sorted->nfont; ++i) {
      FcChar8* file = nullptr;
      FcCharSet* has = nullptr;
      int index = 0;
      if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
          FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch)
        continue;
      // A face inside a collection cannot be carried alone.
      if (FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
      TChars covers;
      for (const char32_t c : chars)
        if (FcCharSetHasChar(has, FcChar32(c))) covers.insert(c);
      if (!covers.empty()) files.push_back({QString::fromUtf8(reinterpret_cast<const char*>(file)), std::move(covers)});
    }
    FcFontSetDestroy(sorted);
  }
  FcCharSetDestroy(set);
  FcPatternDestroy(pattern);
#else
  (void)chars;
#endif
  return files;
}

QString CharList(const TChars& chars) {
  QStringList shown;
  for (const char32_t c : chars) {
    if (shown.size() == 12) {
      shown << QStringLiteral("…");
      break;
    }
    shown << QString::fromUcs4(&c, 1);
  }
  return shown.join(u' ');
}

}  // namespace

qint64 TLanguageFonts::Bytes() const {
  qint64 bytes = 0;
  for (const TCarriedFont& font : Fonts) bytes += font.Bytes;
  return bytes;
}

QString TLanguageFonts::Summary() const {
  if (Fonts.empty()) return {};
  QStringList names;
  for (const TCarriedFont& font : Fonts)
    names << QStringLiteral("%1 (%2, %3)")
                 .arg(font.Name, font.Languages.join(QStringLiteral(", ")), FormatSize(font.Bytes));
  return QStringLiteral("Fonts carried for the translations: %1; %2 of at most %3")
      .arg(names.join(QStringLiteral(", ")), FormatSize(Bytes()), FormatSize(LimitBytes));
}

TLanguageFonts FindLanguageFonts(const QString& projectFolder, const TLackingCharacters* lacking) {
  TLanguageFonts result;
  result.LimitBytes = qint64(LanguageSettingsOf(Project).FontLimitMB) << 20;
  // Coverage needs the font database, which only a program with a user interface has.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || projectFolder.isEmpty()) return result;
  // The objects' fonts as the player has them: Tahoma and MS Sans Serif are its own.
  RegisterStockFonts();
  TLackingCharacters walked;
  if (!lacking) {
    walked = TranslationsLackingCharacters(projectFolder);
    lacking = &walked;
  }
  // The project's own fonts are read once, for what any language needs.
  TChars needed;
  for (const auto& entry : *lacking) needed.insert(entry.second.begin(), entry.second.end());
  const std::vector<TCandidate> own = needed.empty() ? std::vector<TCandidate>() : ProjectFonts(projectFolder, needed);
  std::map<QString, size_t> taken;  // source file → its place in the list of all needed
  std::vector<TCarriedFont> all;
  for (const auto& entry : *lacking) {
    // A named reference, not a structured binding: clang 14 (the fuzzers' compiler) cannot capture a
    // structured binding in a lambda.
    const QString& code = entry.first;
    TChars remaining = entry.second;
    const auto take = [&](const std::vector<TCandidate>& candidates) {
      for (const TCandidate& candidate : candidates) {
        if (remaining.empty()) return;
        size_t erased = 0;
        for (const char32_t c : candidate.Covers) erased += remaining.erase(c);
        if (erased == 0) continue;
        auto it = taken.find(candidate.File);
        if (it == taken.end()) {
          it = taken.emplace(candidate.File, all.size()).first;
          all.push_back({candidate.File, QFileInfo(candidate.File).fileName(), QFileInfo(candidate.File).size(), {}});
        }
        if (!all[it->second].Languages.contains(code)) all[it->second].Languages << code;
      }
    };
    take(own);  // what they cover of other languages' characters is passed over
    if (!remaining.empty()) take(SystemFonts(remaining));
    if (!remaining.empty()) result.Uncovered << code + QStringLiteral(": ") + CharList(remaining);
  }
  // Two files of one name from different folders: the later one gets a number.
  QSet<QString> names;
  for (TCarriedFont& font : all) {
    const QFileInfo info(font.Name);
    for (int n = 2; names.contains(font.Name.toLower()); ++n)
      font.Name = QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    names.insert(font.Name.toLower());
  }
  qint64 bytes = 0;
  for (TCarriedFont& font : all) {
    if (bytes + font.Bytes <= result.LimitBytes) {
      bytes += font.Bytes;
      result.Fonts.push_back(std::move(font));
    } else {
      result.LeftOut.push_back(std::move(font));
    }
  }
  return result;
}

bool CarryLanguageFonts(const TLanguageFonts& fonts, const QString& folder, QString& message) {
  if (fonts.Fonts.empty()) return true;
  const QDir target(QDir(folder).filePath(MenuFontsFolderName));
  if (!QDir().mkpath(target.path())) {
    message = QStringLiteral("Unable to create the folder \"%1\".").arg(QDir::toNativeSeparators(target.path()));
    return false;
  }
  for (const TCarriedFont& font : fonts.Fonts) {
    const QString to = target.filePath(font.Name);
    const QFileInfo there(to);
    if (there.isFile() && there.size() == font.Bytes) continue;  // the author's own fonts/ folder, or an earlier copy
    if (!CopyFileReplacing(font.Source, to, false, message)) return false;
  }
  return true;
}

QStringList LanguageFontNames(const TLanguageFonts& fonts, const QString& language) {
  QStringList names;
  for (const TCarriedFont& font : fonts.Fonts)
    if (font.Languages.contains(language)) names << font.Name;
  return names;
}

void CheckLanguageFonts(const TCheckInput& input, const TLackingCharacters* lacking,
                        std::vector<TCheckProblem>& problems) {
  const TLanguageFonts fonts = FindLanguageFonts(input.ProjectFolder, lacking);
  for (const TCarriedFont& font : fonts.LeftOut)
    problems.push_back({TCheckSeverity::Warning,
                        {},
                        {},
                        LanguagesFolderName,
                        {},
                        QStringLiteral("the font \"%1\" (%2) that the %3 translation needs is left out of the menu: "
                                       "the fonts would pass the limit of %4; viewers without such a font may not "
                                       "see these texts")
                            .arg(font.Name, FormatSize(font.Bytes), font.Languages.join(QStringLiteral(", ")),
                                 FormatSize(fonts.LimitBytes))});
  for (const QString& line : fonts.Uncovered)
    problems.push_back({TCheckSeverity::Warning,
                        {},
                        {},
                        LanguagesFolderName,
                        {},
                        QStringLiteral("no font on this computer or in the project's fonts folder has these characters "
                                       "of the translation %1; put a font that has them in the fonts folder")
                            .arg(line)});
}
