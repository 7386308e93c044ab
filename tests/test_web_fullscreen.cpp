// A full-screen web menu in Chromium: the bars beside the scaled main page take the page's colour,
// and the browser's full screen comes back after the viewer leaves it unless Escape is allowed.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <iostream>

#include "BundleTestSupport.h"
#include "TestPaths.h"
#include "model/PayloadsStandard.h"
#include "model/ScreenSettings.h"

// The whole export and browser check runs twice, once with Escape not allowed and once with it
// allowed. Each run has its own temporary folder, so the second export never sees the first one's
// files.
TEST(WebFullScreen, BarsTakeThePagesColourAndFullScreenReturnsUnlessEscapeIsAllowed) {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (node.isEmpty() || !QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable())
    GTEST_SKIP() << "browser tests skipped: node or chromium is not installed (scripts/setup.sh installs them)";
  for (const bool allowEscape : {false, true}) {
    SCOPED_TRACE(allowEscape ? "Escape allowed" : "Escape not allowed");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The page setup runs inside MakeProject, which decides when the page and the screen settings
    // are stored in the project it writes.
    const QString project = BundleTest::MakeProject(folder, [&](TPageData& page) {
      page.Width = 400;
      page.Height = 300;
      // The stored colour keeps red in its lowest byte, so 0x0030C060 has red 0x60, green 0xC0 and
      // blue 0x30. That is the "#60c030" the script is told to expect in the bars.
      static_cast<TPanelPayload&>(*page.PanelObject->Payload).Color = 0x0030C060;  // #60c030
      TScreenSettings screen;
      screen.FullScreen = true;
      screen.AllowEscape = allowEscape;
      SetScreenSettings(Project, screen);
    });
    const QString menu = dir.filePath(QStringLiteral("menu"));
    BundleTest::TRun run = BundleTest::RunProgram(TestPaths::CliBinary(),
                                                  {QStringLiteral("export-web"), project, QStringLiteral("-o"), menu});
    ASSERT_EQ(run.ExitCode, 0) << run.Out.toStdString() << run.Err.toStdString();
    const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", dir.filePath(QStringLiteral("shots")));
    // The script receives the menu, a screenshot prefix, whether Escape is allowed as the text
    // "true" or "false", and the colour the bars must show.
    run = BundleTest::RunProgram(
        node, {TestPaths::SourceDir() + QStringLiteral("/tests/web/fullscreen.js"), menu,
               shots + QStringLiteral("/fullscreen"), allowEscape ? QStringLiteral("true") : QStringLiteral("false"),
               QStringLiteral("#60c030")});
    std::cout << run.Out.toStdString();
    // EXPECT rather than ASSERT lets the second setting still run after the first one fails.
    EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString() << run.Err.toStdString();
  }
}
