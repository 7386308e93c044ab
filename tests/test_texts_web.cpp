// The web menu in several languages: the export writes each language's pages and texts, and the
// runtime shows the browser's language (tests/web/languages.js in headless Chromium).
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <iostream>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"

namespace {
QByteArray Catalogue(const char* title, const char* caption, const char* install) {
  return QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") +
         "msgctxt \"Project/AppTitle\"\nmsgid \"Northwind\"\nmsgstr \"" + title + "\"\n\n" +
         "msgctxt \"Main/Caption\"\nmsgid \"Welcome\"\nmsgstr \"" + caption + "\"\n\n" +
         "msgctxt \"Main/InstallButton/Caption\"\nmsgid \"Install\"\nmsgstr \"" + install + "\"\n";
}
}  // namespace

TEST(TextsWeb, MenuShowsTheBrowsersLanguage) {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (node.isEmpty() || !QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable())
    GTEST_SKIP() << "node or chromium is not installed (scripts/setup.sh installs them)";
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("project"));
  TPageData page = MakePage(QStringLiteral("Welcome"));
  TAuObject& button =
      AddObject(*page.PanelObject, otStandardButton, QStringLiteral("InstallButton"), {20, 20, 120, 30});
  static_cast<TStandardButtonPayload&>(*button.Payload).Caption = QStringLiteral("Install");
  const QString project = SaveTestProject(folder, {{QStringLiteral("Main"), &page}}, QStringLiteral("autorun"),
                                          [] { Project.AppTitle = QStringLiteral("Northwind"); });
  ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("languages")));
  ASSERT_TRUE(
      WriteAll(folder + QStringLiteral("/languages/de.po"), Catalogue("Nordwind", "Willkommen", "Installieren")));
  ASSERT_TRUE(WriteAll(folder + QStringLiteral("/languages/pt.po"), Catalogue("Vento Norte", "Bem-vindo", "Instalar")));
  ASSERT_TRUE(WriteAll(folder + QStringLiteral("/languages/ar.po"), Catalogue("الرياح الشمالية", "أهلا", "تثبيت")));

  const QString menu = dir.filePath(QStringLiteral("menu"));
  TProgramRun run =
      RunCliTool({QStringLiteral("export-web"), project, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
  for (const char* code : {"de", "pt", "ar"})
    EXPECT_TRUE(QFileInfo(menu + QStringLiteral("/menu/data/%1/page-0.js").arg(QLatin1String(code))).isFile()) << code;
  run = RunProgram(node, {TestPaths::SourceDir() + QStringLiteral("/tests/web/languages.js"), menu});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
}
