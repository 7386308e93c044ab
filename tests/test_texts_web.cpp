// The web menu in several languages: the export writes each language's pages and texts, and the
// runtime shows the browser's language (tests/web/languages.js in headless Chromium).
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectFile.h"
#include "texts/LanguageSettings.h"

namespace {
// Builds the body of a PO catalogue: an empty-msgid header entry first, then one entry for each of
// the app title, the page caption and the button caption. Each entry is keyed by msgctxt and
// carries the source text as msgid. The three arguments are pasted between quotes as they are,
// without escaping.
QByteArray Catalogue(const char* title, const char* caption, const char* install) {
  // Following gettext convention, the header's Content-Type declares UTF-8, so the Arabic bytes
  // below are read as UTF-8.
  return QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") +
         "msgctxt \"Project/AppTitle\"\nmsgid \"Northwind\"\nmsgstr \"" + title + "\"\n\n" +
         "msgctxt \"Main/Caption\"\nmsgid \"Welcome\"\nmsgstr \"" + caption + "\"\n\n" +
         "msgctxt \"Main/InstallButton/Caption\"\nmsgid \"Install\"\nmsgstr \"" + install + "\"\n";
}

// Exports the menu of the browser tests (a page "Main" titled "Welcome" with an Install button,
// translated into German, Portuguese and Arabic) into menu; settings changes the project.
void ExportTranslatedMenu(const QTemporaryDir& dir, const QString& menu, const std::function<void()>& settings = {}) {
  // The project goes into a "project" subfolder of dir, so the exported menu folder, also under
  // dir, sits beside it rather than inside it.
  const QString folder = dir.filePath(QStringLiteral("project"));
  TPageData page = MakePage(QStringLiteral("Welcome"));
  TAuObject& button =
      AddObject(*page.PanelObject, otStandardButton, QStringLiteral("InstallButton"), {20, 20, 120, 30});
  static_cast<TStandardButtonPayload&>(*button.Payload).Caption = QStringLiteral("Install");
  // AppTitle must equal the msgid "Northwind" of Catalogue's Project/AppTitle entry, or no title
  // translation would match. settings runs after it, so a test's own project changes are applied
  // last.
  const QString project = SaveTestProject(folder, {{QStringLiteral("Main"), &page}}, QStringLiteral("autorun"), [&] {
    Project.AppTitle = QStringLiteral("Northwind");
    if (settings) settings();
  });
  // The catalogues live in languages/ beside the project, one per language code; mkpath also
  // succeeds when the folder already exists.
  ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("languages")));
  // A failed ASSERT here ends this helper only, not the calling test.
  ASSERT_TRUE(
      WriteAll(folder + QStringLiteral("/languages/de.po"), Catalogue("Nordwind", "Willkommen", "Installieren")));
  ASSERT_TRUE(WriteAll(folder + QStringLiteral("/languages/pt.po"), Catalogue("Vento Norte", "Bem-vindo", "Instalar")));
  ASSERT_TRUE(WriteAll(folder + QStringLiteral("/languages/ar.po"), Catalogue("الرياح الشمالية", "أهلا", "تثبيت")));
  const TProgramRun run =
      RunCliTool({QStringLiteral("export-web"), project, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
  // Both output streams go into the failure message, since the tool may report on either.
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
}

// Node is looked up on the PATH, but Chromium only at the fixed /usr/bin/chromium; any other
// install counts as missing and the browser tests skip.
bool HaveBrowser() {
  return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
         QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable();
}

// Runs the source tree's languages.js under node with the exported menu folder as its first
// argument and any extra flags after it; the script's exit code decides the test.
TProgramRun RunLanguagesScript(const QString& menu, const QStringList& more = {}) {
  return RunProgram(QStandardPaths::findExecutable(QStringLiteral("node")),
                    QStringList{TestPaths::SourceDir() + QStringLiteral("/tests/web/languages.js"), menu} + more);
}
}  // namespace

TEST(TextsWeb, MenuShowsTheBrowsersLanguage) {
  if (!HaveBrowser()) GTEST_SKIP() << "node or chromium is not installed (scripts/setup.sh installs them)";
  QTemporaryDir dir;
  const QString menu = dir.filePath(QStringLiteral("menu"));
  ExportTranslatedMenu(dir, menu);
  // Each translated language gets its own data folder holding page-0.js.
  for (const char* code : {"de", "pt", "ar"})
    EXPECT_TRUE(QFileInfo(menu + QStringLiteral("/menu/data/%1/page-0.js").arg(QLatin1String(code))).isFile()) << code;
  // Without the project's switch the menu offers none.
  EXPECT_FALSE(QString::fromUtf8(ReadAll(menu + QStringLiteral("/menu/data/project.js")))
                   .contains(QStringLiteral("languageSwitch")));
  // The script's output is printed even when it passes, so its browser checks show up in the test
  // log.
  const TProgramRun run = RunLanguagesScript(menu);
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
}

TEST(TextsWeb, LanguageSwitchReloadsTheMenuInTheChosenLanguage) {
  if (!HaveBrowser()) GTEST_SKIP() << "node or chromium is not installed (scripts/setup.sh installs them)";
  QTemporaryDir dir;
  const QString menu = dir.filePath(QStringLiteral("menu"));
  // The project's own texts are marked "en" and the switch is turned on, unlike the export in the
  // test above.
  ExportTranslatedMenu(dir, menu, [] { SetLanguageSettings(Project, {QStringLiteral("en"), true}); });
  const TProgramRun run = RunLanguagesScript(menu, {QStringLiteral("--switch")});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
}

// The project's language settings live under Extras["languages"], survive the project file, and
// leave what they do not know (a later version's keys) as it was.
TEST(TextsSettings, LanguageSettingsTravelInTheProjectFile) {
  QTemporaryDir dir;
  // Starts from an empty project, so its settings must read back as the defaults.
  ResetProject(false);
  EXPECT_EQ(LanguageSettingsOf(Project), TLanguageSettings{});
  // A key the settings do not know is planted under "languages" before anything is set, so the
  // save and load below can show that it is kept.
  Project.Extras.insert(QStringLiteral("languages"), QJsonObject{{QStringLiteral("later"), 3}});
  // SetLanguageSettings reports whether it changed anything: the first call changes the settings,
  // and the identical second call reports false.
  EXPECT_TRUE(SetLanguageSettings(Project, {QStringLiteral("en"), true}));
  EXPECT_FALSE(SetLanguageSettings(Project, {QStringLiteral("en"), true}));
  TPageData page = MakePage(QStringLiteral("Welcome"));
  // One form made from the page is added, so the saved file holds a page as well as the settings.
  auto entry = std::make_unique<TFormData>();
  entry->FormName = QStringLiteral("Main");
  ASSERT_TRUE(StoreFormData(page, *entry));
  Project.Forms.push_back(std::move(entry));
  const QString file = dir.filePath(QStringLiteral("autorun.mvdsk"));
  TError error;
  ASSERT_TRUE(SaveProjectToFile(file, QString(), error)) << error.Message().toStdString();
  // Reset between save and load, so the values checked next can only have come from the file.
  ResetProject(false);
  ASSERT_TRUE(LoadProjectFromFile(file, error)) << error.Message().toStdString();
  EXPECT_EQ(LanguageSettingsOf(Project), (TLanguageSettings{QStringLiteral("en"), true}));
  EXPECT_EQ(Project.Extras.value(QStringLiteral("languages")).toObject().value(QStringLiteral("later")).toInt(), 3);
  // Back to the defaults: the key goes when nothing else is under it.
  ResetProject(false);
  // Set first, so the call back to the defaults has something to change and reports true.
  EXPECT_TRUE(SetLanguageSettings(Project, {QStringLiteral("en"), true}));
  EXPECT_TRUE(SetLanguageSettings(Project, {}));
  EXPECT_FALSE(Project.Extras.contains(QStringLiteral("languages")));
}
