// What a person sees in the terminal: a built menu whose pages use every engine, and the designer,
// print nothing on a machine without a session or a sound server; Qt's, Chromium's and GStreamer's
// own reports come through only with --verbose or MENUVIA_VERBOSE=1. The programs run as users run
// them (real processes), offscreen.
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "MediaTestSupport.h"
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "model/Diagnostics.h"
#include "model/PayloadsFading.h"
#include "player/PluginLoader.h"
#include "player/Startup.h"

namespace {

struct TRun {
  int Exit = -1;
  QString Out, Err;
};

TRun RunProgram(const QString& program, const QStringList& args, QProcessEnvironment env, const QString& folder) {
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  p.start(program, args);
  TRun r;
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  r.Err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

TEST(Diagnostics, VerboseArgumentIsTakenOutWherever) {
  const struct {
    std::vector<const char*> Args;
    bool Verbose;
    std::vector<const char*> Left;
  } cases[] = {
      {{"autorun"}, false, {"autorun"}},
      {{"autorun", "--verbose"}, true, {"autorun"}},
      {{"Menuvia", "--verbose", "p.mvdsk", "--verbose"}, true, {"Menuvia", "p.mvdsk"}},
      {{"autorun", "1", "4711"}, false, {"autorun", "1", "4711"}},
      {{"autorun", "--verbosely", "-verbose"}, false, {"autorun", "--verbosely", "-verbose"}},
  };
  for (const auto& c : cases) {
    std::vector<QByteArray> storage(c.Args.begin(), c.Args.end());
    std::vector<char*> argv;
    for (QByteArray& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = int(c.Args.size());
    EXPECT_EQ(TakeVerboseArgument(argc, argv.data()), c.Verbose) << c.Args.size();
    ASSERT_EQ(argc, int(c.Left.size()));
    for (int i = 0; i < argc; ++i) EXPECT_STREQ(argv[size_t(i)], c.Left[size_t(i)]);
    EXPECT_EQ(argv[size_t(argc)], nullptr);
  }
}

// A session without XDG_RUNTIME_DIR gets a folder of the user's own, closed to others; one that
// is not (another's, opened up, a link) is never taken.
TEST(Diagnostics, PrivateRuntimeFolderIsTheUsersOwn) {
  QTemporaryDir temp;
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  const QString folder = PrivateRuntimeFolder();
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_TRUE(folder.startsWith(temp.path()));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(PrivateRuntimeFolder(), folder) << "found again";

  ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
  EXPECT_EQ(PrivateRuntimeFolder(), QString()) << "open to others";
  ASSERT_TRUE(QDir(folder).removeRecursively());
  const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_EQ(chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
  ASSERT_TRUE(QFile::link(elsewhere, folder));
  EXPECT_EQ(PrivateRuntimeFolder(), QString()) << "a link";
  qputenv("TMPDIR", oldTemp);
  if (oldTemp.isEmpty()) qunsetenv("TMPDIR");
}

// A session through a built menu: a sound at the start, then the main page asks to end, and the
// exit page shows a web page, a PDF document, a video and (with the runtime) a Flash movie for a
// few seconds before the player ends by itself.
class QuietOutput : public MediaTestBase {
 protected:
  QString BuildEngineMenu() {
    QDir(Folder.path()).mkpath(QStringLiteral("web"));
    Write(QStringLiteral("web/index.htm"), "<html><body style='background:#00c000'>News</body></html>");
    EXPECT_TRUE(
        QFile::copy(TestPaths::DataDir() + QStringLiteral("/pdf/handwritten.pdf"), File(QStringLiteral("doc.pdf"))));
    Write(QStringLiteral("movie.avi"), MediaBytes::Avi(QColor(200, 40, 40), 40));
    Write(QStringLiteral("movie.swf"), MediaBytes::Swf(QColor(0x20, 0x80, 0xF0)));
    Write(QStringLiteral("tone.wav"), MediaBytes::Wav(300));

    TPageData main = MakePage(QStringLiteral("Main"));
    main.OnShowActions = List({Act(ctExit)});
    TPageData engines = MakePage(QStringLiteral("Engines"));
    engines.Width = 640;
    engines.Height = 480;
    TAuObject& panel = *engines.PanelObject;
    auto& web = static_cast<TWebBrowserPayload&>(
        *AddObject(panel, otWebBrowser, QStringLiteral("Web"), {0, 0, 300, 200}).Payload);
    web.BrowserType = btFile;
    web.URL = QStringLiteral("\\web\\index.htm");
    static_cast<TPDFReaderPayload&>(*AddObject(panel, otPDFReader, QStringLiteral("Pdf"), {310, 0, 300, 200}).Payload)
        .FileName = QStringLiteral("\\doc.pdf");
    static_cast<TMediaPlayerPayload&>(
        *AddObject(panel, otMediaPlayer, QStringLiteral("Video"), {0, 210, 300, 200}).Payload)
        .MediaFile = QStringLiteral("\\movie.avi");
    static_cast<TFlashPlayerPayload&>(
        *AddObject(panel, otFlashPlayer, QStringLiteral("Flash"), {310, 210, 300, 200}).Payload)
        .MovieFile = QStringLiteral("\\movie.swf");
    QString error;
    const QString player = BuildMenu(
        Folder.path(), {{QStringLiteral("Main"), &main}, {QStringLiteral("Engines"), &engines}},
        [] {
          Project.OnStartActions = List({Act(ctPlaySound, QStringLiteral("\\tone.wav"))});
          Project.ExitFormName = QStringLiteral("Engines");
          Project.ExitFormTime = 4000;
        },
        &error);
    EXPECT_FALSE(player.isEmpty()) << error.toStdString();
    return player;
  }
};

TEST_F(QuietOutput, AMenuWithEveryEngineSaysNothingUnlessAsked) {
  const QString player = BuildEngineMenu();
  ASSERT_FALSE(player.isEmpty());
  const TRun quiet = RunProgram(player, {}, BareSessionEnvironment(), Folder.path());
  EXPECT_EQ(quiet.Exit, 0) << quiet.Err.toStdString();
  EXPECT_EQ(quiet.Out, QString());
  EXPECT_EQ(quiet.Err, QString()) << quiet.Err.toStdString();

  // Asked for, by argument or by the environment: the engines' own reports come through (the web
  // engine always describes the graphics it starts with).
  QProcessEnvironment verboseEnv = BareSessionEnvironment();
  verboseEnv.insert(QStringLiteral("MENUVIA_VERBOSE"), QStringLiteral("1"));
  const TRun byArgument = RunProgram(player, {QStringLiteral("--verbose")}, BareSessionEnvironment(), Folder.path());
  const TRun byEnvironment = RunProgram(player, {}, verboseEnv, Folder.path());
  for (const TRun* verbose : {&byArgument, &byEnvironment}) {
    EXPECT_EQ(verbose->Exit, 0) << verbose->Err.toStdString();
    EXPECT_EQ(verbose->Out, QString());
    EXPECT_TRUE(verbose->Err.contains(QStringLiteral("qt.webenginecontext"))) << verbose->Err.toStdString();
    // What the program itself sets up no longer gives the engine reason to complain.
    EXPECT_FALSE(verbose->Err.contains(QStringLiteral("initialized from a plugin"))) << verbose->Err.toStdString();
    EXPECT_FALSE(verbose->Err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << verbose->Err.toStdString();
  }
}

TEST(QuietOutputDesigner, TheDesignerSaysNothing) {
  QTemporaryDir home;
  QProcessEnvironment env = BareSessionEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  const QString project = home.filePath(QStringLiteral("autorun.mvdsk"));
  ResetProject(true);
  TError error;
  ASSERT_TRUE(SaveProjectToFile(project, QString(), error)) << error.Message().toStdString();
  ResetProject(false);
  const QString shot = home.filePath(QStringLiteral("designer.png"));
  const TRun r =
      RunProgram(TestPaths::MenuviaBinary(), {project, QStringLiteral("--screenshot"), shot}, env, home.path());
  EXPECT_EQ(r.Exit, 0);
  EXPECT_TRUE(QFile::exists(shot));
  EXPECT_EQ(r.Out, QString());
  EXPECT_EQ(r.Err, QString()) << r.Err.toStdString();
}

}  // namespace
