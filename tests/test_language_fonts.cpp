// Fonts carried for translated texts: a translation whose characters the objects' own font lacks
// takes a font file that has them (the author's fonts/ folder first, then this computer's fonts)
// into the published menu and the web menu, within the project's limit; past it the check warns.
// The player registers the carried files at start, the web menu links them for that language.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <iostream>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"
#include "player/MenuFonts.h"
#include "texts/LanguageSettings.h"

namespace {

// The stock Tahoma has no Greek letters; the fonts of this computer that have them stand in.
const QString Tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
// A font file with Greek letters, copied in as the author's own font in one case and registered
// directly in the player test.
const QString GreekFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// A .po catalogue with a UTF-8 header entry and one entry, context "Main/Button/Caption",
// translating "Welcome" to caption. The caption is pasted in unescaped, so it must hold no quote
// or backslash.
QByteArray Catalogue(const char* caption) {
  return QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") +
         "msgctxt \"Main/Button/Caption\"\nmsgid \"Welcome\"\nmsgstr \"" + caption + "\"\n";
}

// QRawFont loads the file at pixel size 12; a file that is not a font gives an invalid QRawFont
// and so false.
bool HasGlyph(const QString& file, char32_t c) {
  const QRawFont font(file, 12);
  return font.isValid() && font.supportsCharacter(c);
}

// A page "Main" with a standard button "Welcome" in Tahoma, translated into language as caption.
QString MakeTranslatedProject(const QString& folder, const char* language, const char* caption, int limitMB,
                              bool authorsFont) {
  TPageData page = MakePage(QStringLiteral("Welcome"));
  TAuObject& button = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button"), {20, 20, 200, 40});
  static_cast<TStandardButtonPayload&>(*button.Payload).Caption = QStringLiteral("Welcome");
  // The lambda puts the limit, in MB, into the language settings of the global Project. A limit of
  // 0 is the case where a needed font must stay behind.
  const QString project = SaveTestProject(folder, {{QStringLiteral("Main"), &page}}, QStringLiteral("autorun"), [&] {
    TLanguageSettings settings;
    settings.FontLimitMB = limitMB;
    SetLanguageSettings(Project, settings);
  });
  // For language "el" the catalogue becomes languages/el.po in the project folder.
  EXPECT_TRUE(WriteAll(QStringLiteral("%1/languages/%2.po").arg(folder, QLatin1String(language)), Catalogue(caption)));
  // The Greek-capable file becomes fonts/Fallback.ttf in the project; the case table expects
  // exactly that name to be carried when this is set.
  if (authorsFont) {
    QDir().mkpath(folder + QStringLiteral("/fonts"));
    EXPECT_TRUE(QFile::copy(GreekFont, folder + QStringLiteral("/fonts/Fallback.ttf")));
  }
  return project;
}

// Only .ttf and .otf files, sorted by name; a folder that does not exist gives an empty list.
QStringList FontFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
}

}  // namespace

TEST(LanguageFonts, PublishAndWebMenuCarryTheFontsATranslationNeedsWithinTheLimit) {
  if (!QFileInfo(Tahoma).isFile() || !QFileInfo(GreekFont).isFile())
    GTEST_SKIP() << "needs the stock Tahoma and DejaVu Sans (fonts-wine, fonts-dejavu-core)";
  struct TCase {
    const char* Name;
    const char* Language;
    const char* Caption;
    int LimitMB;
    bool AuthorsFont;
    const char* Carried;  // "" none, "system" one of this computer's, else that file of the author's
  };
  const TCase cases[] = {
      {"Latin letters need no font", "de", "Willkommen", 20, false, ""},
      {"Greek takes a font of this computer", "el", "Καλώς ήρθατε", 20, false, "system"},
      {"the author's fonts folder comes first", "el", "Καλώς ήρθατε", 20, true, "Fallback.ttf"},
      {"past the limit the font stays behind and the check says so", "el", "Καλώς ήρθατε", 0, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("project"));
    const QString project = MakeTranslatedProject(folder, c.Language, c.Caption, c.LimitMB, c.AuthorsFont);
    // Only the limit-0 case expects the "left out" warnings from export-web and check.
    const bool leftOut = c.LimitMB == 0;

    const QString medium = dir.filePath(QStringLiteral("medium"));
    const TProgramRun published = RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), medium});
    ASSERT_EQ(published.Exit, 0) << published.Out.toStdString() << published.Err.toStdString();
    const QStringList carried = FontFiles(medium + QStringLiteral("/fonts"));
    const QString summary = QStringLiteral("Fonts carried for the translations: ");
    // An empty Carried means nothing in medium/fonts and no summary line in the publish output.
    if (QByteArray(c.Carried).isEmpty()) {
      EXPECT_TRUE(carried.isEmpty()) << carried.join(u' ').toStdString();
      EXPECT_FALSE(published.Out.contains(summary)) << published.Out.toStdString();
    } else {
      // Exactly one font is carried. For "system" its file name depends on this computer's fonts,
      // so only the Greek capital kappa glyph is checked.
      ASSERT_EQ(carried.size(), 1) << carried.join(u' ').toStdString();
      if (QByteArray(c.Carried) != "system") {
        EXPECT_EQ(carried[0], QLatin1String(c.Carried));
      }
      EXPECT_TRUE(HasGlyph(medium + QStringLiteral("/fonts/") + carried[0], U'Κ'));
      // The summary names the file followed by " (el, ", and reports the limit of 20 as "20.0 MB".
      EXPECT_TRUE(published.Out.contains(summary + carried[0] + QStringLiteral(" (el, ")))
          << published.Out.toStdString();
      EXPECT_TRUE(published.Out.contains(QStringLiteral("of at most 20.0 MB"))) << published.Out.toStdString();
    }

    const QString web = dir.filePath(QStringLiteral("web"));
    const TProgramRun exported = RunCliTool({QStringLiteral("export-web"), project, QStringLiteral("-o"), web});
    ASSERT_EQ(exported.Exit, 0) << exported.Out.toStdString() << exported.Err.toStdString();
    const QString css = web + QStringLiteral("/menu/data/%1/fonts.css").arg(QLatin1String(c.Language));
    if (carried.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(css));
    } else {
      EXPECT_TRUE(QFileInfo(web + QStringLiteral("/menu/fonts/") + carried[0]).isFile());
      EXPECT_TRUE(ReadAll(css).contains(QStringLiteral("url(\"../../fonts/%1\")").arg(carried[0]).toUtf8()));
      EXPECT_TRUE(exported.Out.contains(summary + carried[0])) << exported.Out.toStdString();
    }
    // Both the export and the check must mention the left-out font exactly when the limit is 0,
    // and be silent otherwise.
    EXPECT_EQ(exported.Out.contains(QStringLiteral("that the el translation needs is left out")), leftOut)
        << exported.Out.toStdString();

    const TProgramRun checked = RunCliTool({QStringLiteral("check"), project});
    EXPECT_EQ(checked.Out.contains(QStringLiteral("translation needs is left out of the menu")), leftOut)
        << checked.Out.toStdString() << checked.Err.toStdString();
  }
}

// RegisterMenuFonts looks in the menu folder's fonts/. With no such folder it returns no ids. With
// one real font and one file of plain text it returns one id, whose families include the copied
// font's. The ids are removed afterwards so the application's font database is as before for later
// tests.
TEST(LanguageFonts, ThePlayerRegistersTheFontsBesideTheMenu) {
  if (!QFileInfo(GreekFont).isFile()) GTEST_SKIP() << "needs DejaVu Sans (fonts-dejavu-core)";
  QTemporaryDir dir;
  EXPECT_TRUE(RegisterMenuFonts(dir.path()).empty()) << "a menu without a fonts folder registers nothing";
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fonts")));
  ASSERT_TRUE(QFile::copy(GreekFont, dir.filePath(QStringLiteral("fonts/Fallback.ttf"))));
  ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("fonts/broken.ttf")), "not a font"));
  const std::vector<int> ids = RegisterMenuFonts(dir.path());
  ASSERT_EQ(ids.size(), 1u) << "the font registers, the broken file is passed over";
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(ids[0]).contains(QStringLiteral("DejaVu Sans")));
  for (const int id : ids) QFontDatabase::removeApplicationFont(id);
}

// Exports the Greek project and hands the web folder and the language "el" to tests/web/fonts.js.
// The script's exit code decides the test, and its output is echoed for diagnosis.
TEST(LanguageFonts, TheWebMenuUsesTheCarriedFontForItsLanguage) {
  if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
      !QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable())
    GTEST_SKIP() << "node or chromium is not installed (scripts/setup.sh installs them)";
  if (!QFileInfo(Tahoma).isFile() || !QFileInfo(GreekFont).isFile())
    GTEST_SKIP() << "needs the stock Tahoma and DejaVu Sans (fonts-wine, fonts-dejavu-core)";
  QTemporaryDir dir;
  const QString project =
      MakeTranslatedProject(dir.filePath(QStringLiteral("project")), "el", "Καλώς ήρθατε", 20, false);
  const QString web = dir.filePath(QStringLiteral("web"));
  TProgramRun run = RunCliTool({QStringLiteral("export-web"), project, QStringLiteral("-o"), web});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
  run = RunProgram(QStandardPaths::findExecutable(QStringLiteral("node")),
                   {TestPaths::SourceDir() + QStringLiteral("/tests/web/fonts.js"), web, QStringLiteral("el")});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
}
