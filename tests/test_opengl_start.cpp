// OpenGL at a menu's start: only a menu whose pages hold an object the web engine draws (a web
// browser or a Flash player) prepares it, since loading the display's OpenGL (the driver and its
// compiler) costs more than the rest of a plain menu's start. The pages are skimmed for their kinds
// before the menu's user interface exists, and programs the menu starts keep the user's setting.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "MediaTestSupport.h"
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "model/SourceFile.h"

namespace {

// A file standing in for a player program with the project of pages appended; empty on failure.
QString AppendedProject(const QTemporaryDir& dir, const std::vector<std::pair<QString, const TPageData*>>& pages) {
  const QString project = SaveTestProject(dir.path(), pages);
  const QString exe = dir.filePath(QStringLiteral("player"));
  if (!WriteAll(exe, QByteArray(4096, '\x7f'))) return {};
  TError error;
  const bool appended = LoadProjectFromFile(project, error) && AppendProjectToExe(exe, project, error);
  ResetProject(false);
  SourceFile().Close();
  SourceFileName.clear();
  if (!appended) {
    ADD_FAILURE() << error.Message().toStdString();
    return {};
  }
  return exe;
}

const std::vector<TObjectType> WebKinds = {otWebBrowser, otFlashPlayer};

}  // namespace

TEST(KindSkim, FindsAKindOnAnyPageAtAnyDepthPastPictures) {
  TPageData plain = MakePage(QStringLiteral("Plain"));
  AddObject(*plain.PanelObject, otStandardButton, QStringLiteral("Button"));
  TPageData pdf = MakePage(QStringLiteral("Pdf"));
  AddObject(*pdf.PanelObject, otPDFReader, QStringLiteral("Manual"));
  AddObject(*pdf.PanelObject, otMediaPlayer, QStringLiteral("Video"));
  // A web browser deep in containers, after a picture the skim steps over.
  TPageData nested = MakePage(QStringLiteral("Nested"));
  TAuObject& image = AddObject(*nested.PanelObject, otImage, QStringLiteral("Photo"));
  static_cast<TImagePayload&>(*image.Payload).Picture = {TGraphicKind::Png, PngPicture(200, 3)};
  TAuObject& tabs = AddObject(*nested.PanelObject, otTabNotebook, QStringLiteral("Tabs"), {0, 0, 300, 200});
  TAuObject& sheet = AddObject(tabs, otTabSheet, QStringLiteral("Sheet"));
  TAuObject& panel = AddObject(sheet, otPanel, QStringLiteral("Panel"));
  AddObject(panel, otWebBrowser, QStringLiteral("Browser"));
  TPageData flash = MakePage(QStringLiteral("Flash"));
  AddObject(*flash.PanelObject, otFlashPlayer, QStringLiteral("Movie"));

  const struct {
    const char* Name;
    std::vector<std::pair<QString, const TPageData*>> Pages;
    bool Holds;
  } cases[] = {
      {"a plain page", {{QStringLiteral("A"), &plain}}, false},
      {"PDF and video only", {{QStringLiteral("A"), &plain}, {QStringLiteral("B"), &pdf}}, false},
      {"a browser nested on the third page",
       {{QStringLiteral("A"), &plain}, {QStringLiteral("B"), &pdf}, {QStringLiteral("C"), &nested}},
       true},
      {"a Flash player on the first page", {{QStringLiteral("A"), &flash}, {QStringLiteral("B"), &plain}}, true},
      {"no pages", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    const QString exe = AppendedProject(dir, c.Pages);
    ASSERT_FALSE(exe.isEmpty());
    bool holds = !c.Holds;
    TError error;
    EXPECT_TRUE(ExeHoldsObjectKind(exe, WebKinds, holds, error)) << error.Message().toStdString();
    EXPECT_EQ(holds, c.Holds);
    // Nothing of the process changed: no project, no source file.
    EXPECT_TRUE(Project.Forms.empty());
    EXPECT_TRUE(SourceFileName.isEmpty());
  }
}

TEST(KindSkim, AFileThatCannotBeReadIsAnError) {
  TPageData page = MakePage(QStringLiteral("Page"));
  AddObject(*page.PanelObject, otPanel, QStringLiteral("Panel"));
  QTemporaryDir dir;
  const QString exe = AppendedProject(dir, {{QStringLiteral("A"), &page}});
  ASSERT_FALSE(exe.isEmpty());
  const QByteArray whole = ReadAll(exe);
  TProjectFileSummary summary;
  TError inspected;
  ASSERT_TRUE(InspectProjectFile(exe, summary, inspected)) << inspected.Message().toStdString();
  const qint64 page0 = summary.Project.Forms.at(0)->Position;
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"a program without a project", QByteArray(4096, '\x7f')},
      // The page's version word is one no program wrote.
      {"a damaged page", QByteArray(whole).replace(page0, 4, "\xFF\xFF\xFF\xFF")},
      {"an empty file", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(WriteAll(exe, c.Bytes));
    bool holds = true;
    TError error;
    EXPECT_FALSE(ExeHoldsObjectKind(exe, WebKinds, holds, error));
    EXPECT_TRUE(error.IsSet());
  }
  bool holds = true;
  TError error;
  EXPECT_FALSE(ExeHoldsObjectKind(dir.filePath(QStringLiteral("missing")), WebKinds, holds, error));
  EXPECT_TRUE(error.IsSet());
}

namespace {

// The display's OpenGL implementation mapped into process pid. The small dispatch libraries
// (libGLX.so.0, libEGL.so.1, libOpenGL.so.0, linked into every Qt program, and libGL.so.1, which
// the media libraries link) load nothing until OpenGL is used; what counts is what they load then:
// the vendor's libraries, the driver and its compiler.
QStringList OpenGLMappings(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(maps unreadable)")};
  static const QRegularExpression implementation(
      QStringLiteral(R"((libGLX_|libEGL_|libglapi|libgallium|/dri/|_dri\.so|libLLVM))"));
  QStringList found;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QString path = QString::fromLocal8Bit(line).section(u' ', -1);
    if (implementation.match(path).hasMatch() && !found.contains(path)) found << path;
  }
  return found;
}

class OpenGLAtStart : public MediaTestBase {
 protected:
  // The player's environment on display, with OpenGL left to the player.
  static QProcessEnvironment Environment(const TVirtualDisplay& display) {
    QProcessEnvironment env = display.On(BareSessionEnvironment());
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    return env;
  }
  static void End(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(20000)) {
      process.kill();
      process.waitForFinished();
    }
  }
};

}  // namespace

// A plain menu, one with a video and one with a PDF document leave the display's OpenGL unloaded
// (the video shows all the same); a menu with a web browser on any page, even one not yet shown,
// loads it at start, as the web engine needs.
TEST_F(OpenGLAtStart, OnlyAMenuWithAWebObjectLoadsTheDisplaysOpenGL) {
  TVirtualDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup.sh installs them)";
  Write(QStringLiteral("movie.avi"), MediaBytes::Avi(QColor(230, 200, 20), 100));
  ASSERT_TRUE(
      QFile::copy(TestPaths::DataDir() + QStringLiteral("/pdf/handwritten.pdf"), File(QStringLiteral("doc.pdf"))));
  QDir(Folder.path()).mkpath(QStringLiteral("web"));
  Write(QStringLiteral("web/index.htm"), "<html><body style='margin:0;background:#00c000'></body></html>");

  const QRect videoBounds(10, 10, 200, 172);
  const struct {
    const char* Name;
    std::function<void(TPageData& first, TPageData& second)> Fill;
    bool LoadsOpenGL;
    std::optional<QColor> VideoShows;
  } cases[] = {
      {"a plain menu",
       [](TPageData& first, TPageData&) { AddObject(*first.PanelObject, otStandardButton, QStringLiteral("Button")); },
       false,
       {}},
      {"a video",
       [&](TPageData& first, TPageData&) {
         TAuObject& o = AddObject(*first.PanelObject, otMediaPlayer, QStringLiteral("Video"), videoBounds);
         static_cast<TMediaPlayerPayload&>(*o.Payload).MediaFile = QStringLiteral("\\movie.avi");
       },
       false, QColor(230, 200, 20)},
      {"a PDF document",
       [](TPageData& first, TPageData&) {
         TAuObject& o = AddObject(*first.PanelObject, otPDFReader, QStringLiteral("Pdf"), {10, 10, 200, 150});
         static_cast<TPDFReaderPayload&>(*o.Payload).FileName = QStringLiteral("\\doc.pdf");
       },
       false,
       {}},
      {"a web browser in a panel of the second page",
       [](TPageData&, TPageData& second) {
         TAuObject& panel = AddObject(*second.PanelObject, otPanel, QStringLiteral("Panel"), {0, 0, 300, 200});
         TAuObject& o = AddObject(panel, otWebBrowser, QStringLiteral("Web"), {10, 10, 200, 150});
         auto& p = static_cast<TWebBrowserPayload&>(*o.Payload);
         p.BrowserType = btFile;
         p.URL = QStringLiteral("\\web\\index.htm");
       },
       true,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPageData first = MakePage(QStringLiteral("OpenGL check"));
    TPageData second = MakePage(QStringLiteral("Second"));
    c.Fill(first, second);
    QString error;
    const QString player =
        BuildMenu(Folder.path(), {{QStringLiteral("First"), &first}, {QStringLiteral("Second"), &second}}, {}, &error);
    ASSERT_FALSE(player.isEmpty()) << error.toStdString();

    QProcess process;
    process.setProcessEnvironment(Environment(display));
    process.setWorkingDirectory(Folder.path());
    process.start(player, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    const std::optional<QPoint> origin = display.WindowOrigin(QStringLiteral("OpenGL check"));
    ASSERT_TRUE(origin) << "the page did not show; the menu said: " << process.readAllStandardError().toStdString();
    if (c.VideoShows) {
      const QPoint centre = *origin + videoBounds.adjusted(0, 0, 0, -22).center();
      QColor shown;
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            const QImage screen = display.Grab();
            shown = screen.isNull() ? QColor() : screen.pixelColor(centre);
            return Near(shown, *c.VideoShows, 16);
          },
          90000))
          << "the video shows " << shown.name().toStdString();
    }
    const QStringList mapped = OpenGLMappings(process.processId());
    EXPECT_EQ(!mapped.isEmpty(), c.LoadsOpenGL) << mapped.join(u'\n').toStdString();
    End(process);
  }
}

// The setting that keeps a plain menu's OpenGL unloaded is the menu's own: a program it starts gets
// the user's environment, with the user's own setting when there was one.
TEST_F(OpenGLAtStart, ProgramsAPlainMenuStartsGetTheUsersSetting) {
  const QString script = File(QStringLiteral("env.sh"));
  ASSERT_TRUE(WriteAll(script, "#!/bin/sh\nenv > \"$1.part\" && mv \"$1.part\" \"$1\"\n"));
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString seen = File(QStringLiteral("env.txt"));
  TPageData page = MakePage(QStringLiteral("Plain"));
  page.OnShowActions.Actions.push_back(Act(ctOpenRunFile, QStringLiteral("\\env.sh"), seen));
  QString error;
  const QString player = BuildMenu(Folder.path(), {{QStringLiteral("Plain"), &page}}, {}, &error);
  ASSERT_FALSE(player.isEmpty()) << error.toStdString();

  const struct {
    const char* Name;
    std::optional<QString> UsersSetting;
  } cases[] = {{"none set", std::nullopt}, {"the user's own", QStringLiteral("xcb_egl")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(seen);
    QProcessEnvironment env = BareSessionEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    if (c.UsersSetting) env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), *c.UsersSetting);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(Folder.path());
    process.start(player, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(seen); }, 60000));
    End(process);
    const QString environment = QString::fromLocal8Bit(ReadAll(seen));
    const QString line = QStringLiteral("\nQT_XCB_GL_INTEGRATION=");
    if (c.UsersSetting)
      EXPECT_TRUE(environment.contains(line + *c.UsersSetting + u'\n')) << environment.toStdString();
    else
      EXPECT_FALSE(environment.contains(line)) << environment.toStdString();
  }
}
