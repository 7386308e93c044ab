// What a build copies and how it replaces a menu: the program is checked to be Menuvia's, the
// player carries no debug information, a PE player gets the project's icon, a failed build leaves
// the previous menu whole, and names written in another letter case still find their files.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "BuildTestSupport.h"
#include "DisplayTestSupport.h"
#include "PageTestSupport.h"
#include "TestSupport.h"
#include "model/IniFile.h"
#include "model/PlayerSignature.h"
#include "model/SourceFile.h"
#include "plugins/PluginPaths.h"
#include "publish/BuildPlayer.h"
#include "publish/ElfFile.h"
#include "publish/PeIcon.h"
#include "publish/PlayerProgram.h"

namespace {
// A one-page project whose page runs actions when shown.
QString ShownProject(const QString& folder, std::vector<TAuAction> actions,
                     const QString& caption = QStringLiteral("Menu"),
                     const QString& output = QStringLiteral("autorun")) {
  TPageData page = MakePage(caption);
  page.OnShowActions.Actions = std::move(actions);
  return SaveTestProject(folder, {{QStringLiteral("Main"), &page}}, output);
}

TAuAction Record(const QString& script, const QString& word) {
  TAuAction a = Act(ctOpenRunFile, script, word);
  return a;
}

QProcessEnvironment PlayerEnvironment(const QString& log) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("MENUVIA_MESSAGE_LOG"), log);
  return env;
}

QString ReadText(const QString& file) { return QString::fromUtf8(ReadAll(file)); }

bool HaveMinGW() { return HaveTool("x86_64-w64-mingw32-gcc") && HaveTool("x86_64-w64-mingw32-windres"); }
}  // namespace

// Only Menuvia's program becomes a menu: anything else is refused with its reason and a non-zero
// status, and nothing is written.
TEST(BuildMenu, OnlyMenuviasProgramIsCopied) {
  QTemporaryDir dir;
  const QString project = ShownProject(dir.filePath(QStringLiteral("project")), {Act(ctExit)});
  const QString text = dir.filePath(QStringLiteral("player.txt"));
  WriteAll(text, "this is a text file\n");
  const QString plugin = QDir(QFileInfo(TestPaths::MenuviaBinary()).absolutePath() + QStringLiteral("/../../plugins"))
                             .filePath(EnginePluginFileName(EnginePlugins::Pdf));
  const struct {
    const char* Name;
    QString Program;
    QString Error;  // empty: accepted
  } cases[] = {
      {"a text file", text, PlayerProgramTexts::NotAProgram.arg(text)},
      {"the command-line tool", TestPaths::CliBinary(), PlayerProgramTexts::NotMenuvia.arg(TestPaths::CliBinary())},
      {"another program", QStringLiteral("/bin/sh"), PlayerProgramTexts::NotMenuvia.arg(QStringLiteral("/bin/sh"))},
      {"a plugin library", plugin, PlayerProgramTexts::NotAProgram.arg(plugin)},
      {"the player program", TestPaths::PlayerBinary(), QString()},
      {"the designer's program, which plays as well", TestPaths::MenuviaBinary(), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString out = dir.filePath(QStringLiteral("out-") + QString::number(&c - cases));
    const TProgramRun r = RunCliTool(
        {QStringLiteral("build"), project, QStringLiteral("-o"), out, QStringLiteral("--player"), c.Program});
    if (c.Error.isEmpty()) {
      EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
      EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Built ")));
      EXPECT_TRUE(QFileInfo(QDir(out).filePath(QStringLiteral("autorun"))).isExecutable());
    } else {
      EXPECT_EQ(r.Exit, 1);
      EXPECT_EQ(r.Err, QStringLiteral("menuvia-cli: ") + c.Error + u'\n');
      EXPECT_EQ(r.Out, QString());
      EXPECT_FALSE(QFileInfo::exists(out));
    }
  }
  // The signature is the program's own: the tools that build menus do not carry it.
  EXPECT_GE(ReadAll(TestPaths::PlayerBinary()).indexOf(PlayerSignature()), 0);
  EXPECT_GE(ReadAll(TestPaths::MenuviaBinary()).indexOf(PlayerSignature()), 0);
  EXPECT_EQ(ReadAll(TestPaths::CliBinary()).indexOf(PlayerSignature()), -1);
}

// A menu built from a program with debug information carries none: a few MB, no unloaded
// sections, and its plugins likewise; it still runs (the other build tests start such players).
TEST(BuildMenu, AMenuCarriesNoDebugInformation) {
  QTemporaryDir dir;
  const QString project = [&] {
    TPageData page = MakePage(QStringLiteral("Menu"));
    AddObject(*page.PanelObject, otPDFReader, QStringLiteral("Reader"));
    return SaveTestProject(dir.filePath(QStringLiteral("project")), {{QStringLiteral("Main"), &page}});
  }();
  const QString out = dir.filePath(QStringLiteral("out"));
  // Without --player the tool copies the player program beside it, which holds neither the designer
  // nor the disc libraries.
  const TProgramRun r = RunCliTool({QStringLiteral("build"), project, QStringLiteral("-o"), out});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  const QString player = QDir(out).filePath(QStringLiteral("autorun"));
  if (MenuPlayerSizeChecked) {
    EXPECT_LE(QFileInfo(player).size(), MaxMenuPlayerBytes);
  }
  TElfInfo elf;
  QString elfError;
  ASSERT_TRUE(ReadElfInfo(player, elf, elfError)) << elfError.toStdString();
  EXPECT_TRUE(elf.Needed.contains(QStringLiteral("libQt6Widgets.so.6")));
  for (const char* library : {"libburn.so.4", "libisofs.so.6"})
    EXPECT_FALSE(elf.Needed.contains(QLatin1String(library))) << library;
  const QString plugin =
      QDir(out).filePath(EnginePlugins::FolderName + u'/' + EnginePluginFileName(EnginePlugins::Pdf));
  ASSERT_TRUE(QFileInfo::exists(plugin));
  for (const QString& file : {player, plugin}) {
    SCOPED_TRACE(file.toStdString());
    if (HaveTool("readelf")) {
      const TProgramRun sections =
          RunProgram(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), file});
      ASSERT_EQ(sections.Exit, 0) << sections.Err.toStdString();
      EXPECT_FALSE(sections.Out.contains(QLatin1String(".debug_"))) << sections.Out.toStdString();
      EXPECT_FALSE(sections.Out.contains(QLatin1String(".symtab"))) << sections.Out.toStdString();
      EXPECT_TRUE(sections.Out.contains(QLatin1String(".text"))) << sections.Out.toStdString();
    }
  }
  // Leaving out what is not loaded twice changes nothing more: the copy is already minimal.
  QByteArray loaded = ReadAll(player);
  const qint64 marker = qFromLittleEndian<int32_t>(loaded.constData() + loaded.size() - 4);
  loaded.truncate(marker);
  const auto again = ElfWithoutUnloadedSections(loaded);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, loaded);
  EXPECT_EQ(ExecutableFormatOf(loaded), TExecutableFormat::Elf);
  EXPECT_EQ(ExecutableFormatOf(ReadAll(plugin)), TExecutableFormat::Unknown);
}

// A program compiled with debug information and copied without what is never loaded still runs,
// and the copy is what the build would copy again.
TEST(BuildMenu, LeavingOutDebugInformationKeepsAProgramRunning) {
  if (!HaveTool("cc") || !HaveTool("readelf")) GTEST_SKIP() << "needs a C compiler and readelf";
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("hello.c"));
  WriteAll(source,
           "#include <stdio.h>\nstatic int table[64] = {1, 2, 3};\n"
           "int main(void) { printf(\"hello %d\\n\", table[2]); return 7; }\n");
  const QString program = dir.filePath(QStringLiteral("hello"));
  ASSERT_EQ(RunProgram(QStringLiteral("cc"),
                       {QStringLiteral("-g"), QStringLiteral("-O1"), QStringLiteral("-o"), program, source})
                .Exit,
            0);
  const QByteArray original = ReadAll(program);
  const auto loaded = ElfWithoutUnloadedSections(original);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_LT(loaded->size(), original.size());
  EXPECT_EQ(ElfWithoutUnloadedSections(*loaded), loaded);
  const QString copy = dir.filePath(QStringLiteral("copy"));
  ASSERT_TRUE(WriteAll(copy, *loaded));
  QFile::setPermissions(copy, QFile::permissions(program));
  const TProgramRun run = RunProgram(copy, {});
  EXPECT_EQ(run.Exit, 7);
  EXPECT_EQ(run.Out, QStringLiteral("hello 3\n"));
  const TProgramRun sections =
      RunProgram(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), copy});
  EXPECT_EQ(sections.Exit, 0);
  EXPECT_FALSE(sections.Out.contains(QLatin1String(".debug_")));
  EXPECT_TRUE(sections.Err.isEmpty()) << sections.Err.toStdString();
  // What the fuzz target starts from: a small program for the ELF reader.
  SaveFuzzSeed("pe_icon", QStringLiteral("elf"), QByteArray(2, '\0') + original);
}

// A PE player (what a Windows build of the program copies) gets the icon autorun.inf names, found
// whatever its letter case; --icon names another; a broken or missing icon leaves the program's
// own icon and still gives a menu.
TEST(BuildMenu, APePlayerGetsTheProjectsIcon) {
  if (!HaveMinGW()) GTEST_SKIP() << "needs x86_64-w64-mingw32-gcc and -windres (scripts/setup.sh installs them)";
  QTemporaryDir dir;
  const QDir d(dir.path());
  // A Windows program that carries the player's signature, with a two-image main icon.
  QString source = QStringLiteral("__attribute__((used)) static const unsigned char signature[] = {");
  for (const char c : PlayerSignature()) source += QString::number(uint8_t(c)) + u',';
  source += QStringLiteral("0};\nint main(void) { return signature[1] == 0; }\n");
  WriteAll(d.filePath(QStringLiteral("menu.c")), source.toUtf8());
  WriteAll(d.filePath(QStringLiteral("two.ico")), IconFile({16, 32}, 2));
  WriteAll(d.filePath(QStringLiteral("menu.rc")), "MAINICON ICON \"two.ico\"\n");
  ASSERT_EQ(RunProgram(QStringLiteral("x86_64-w64-mingw32-windres"),
                       {QStringLiteral("menu.rc"), QStringLiteral("-O"), QStringLiteral("coff"), QStringLiteral("-o"),
                        QStringLiteral("menu.res.o")},
                       120000, QProcessEnvironment::systemEnvironment(), d.path())
                .Exit,
            0);
  ASSERT_EQ(RunProgram(QStringLiteral("x86_64-w64-mingw32-gcc"),
                       {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("Menuvia.exe"),
                        QStringLiteral("menu.c"), QStringLiteral("menu.res.o")},
                       120000, QProcessEnvironment::systemEnvironment(), d.path())
                .Exit,
            0);
  const QString program = d.filePath(QStringLiteral("Menuvia.exe"));
  const QString folder = d.filePath(QStringLiteral("project"));
  const QString project = ShownProject(folder, {Act(ctExit)});
  const QByteArray three = IconFile({16, 24, 48}, 7);
  WriteAll(QDir(folder).filePath(QStringLiteral("icons/disc.ico")), three);
  WriteAll(d.filePath(QStringLiteral("broken.ico")), "MZ not an icon");

  const auto groupSize = [](const QString& exe) {
    const TProgramRun r = RunProgram(QStringLiteral("wrestool"), {QStringLiteral("-l"), exe});
    for (const QString& line : r.Out.split(u'\n'))
      if (line.contains(QLatin1String("'MAINICON'")))
        return line.section(QStringLiteral("size="), 1).chopped(1).toInt();
    return -1;
  };
  const struct {
    const char* Name;
    QString InfIcon;
    QString Option;
    int GroupSize;  // 6 + 14 per image
    QString Warning;
  } cases[] = {
      {"autorun.inf names it in another case", QStringLiteral("\\Icons\\Disc.ICO"), {}, 48, {}},
      {"autorun.inf names a missing file", QStringLiteral("missing.ico"), {}, 34, {}},
      {"--icon names a broken file", QStringLiteral("\\icons\\disc.ico"), d.filePath(QStringLiteral("broken.ico")), 34,
       IconTexts::ErrorPrefix + IconTexts::Invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIniFile inf;
    inf.WriteString(QStringLiteral("autorun"), QStringLiteral("icon"), c.InfIcon);
    ASSERT_TRUE(inf.Save(QDir(folder).filePath(QStringLiteral("AUTORUN.INF"))));
    QStringList args{QStringLiteral("build"), project, QStringLiteral("--player"), program};
    if (!c.Option.isEmpty()) args << QStringLiteral("--icon") << c.Option;
    const TProgramRun r = RunCliTool(args);
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err, c.Warning.isEmpty() ? QString() : QStringLiteral("menuvia-cli: warning: ") + c.Warning + u'\n');
    const QString player = QDir(folder).filePath(QStringLiteral("autorun"));
    EXPECT_EQ(groupSize(player), c.GroupSize);
    // The project still follows the program: the container is whole.
    const TProgramRun info = RunCliTool({QStringLiteral("info"), player});
    EXPECT_EQ(info.Exit, 0) << info.Err.toStdString();
    // The autorun.inf written in another case is the one that gets the "open" entry.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("autorun.inf"))));
    EXPECT_EQ(TIniFile(QDir(folder).filePath(QStringLiteral("AUTORUN.INF")))
                  .ReadString(QStringLiteral("autorun"), QStringLiteral("open")),
              QStringLiteral("autorun"));
  }
}

// A build that fails while appending the project leaves the previous menu byte for byte, no
// partial file, and the project model as it was; a target that cannot be replaced gives the
// "Build Application" box.
TEST(BuildMenu, AFailedBuildLeavesThePreviousMenu) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("project"));
  const QString project = ShownProject(folder, {Act(ctExit)});
  ASSERT_EQ(RunCliTool({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary()}).Exit,
            0);
  const QString player = QDir(folder).filePath(QStringLiteral("autorun"));
  const QByteArray previous = ReadAll(player);

  TError error;
  ASSERT_TRUE(LoadProjectFromFile(project, error));
  IsDesigner = true;
  SourceFileName = project;
  ProjectChanged = true;
  const int32_t position = Project.Forms[0]->Position;
  // The page's bytes are gone from the file the build copies them from: cut short in place, which
  // the held project file notices before it trusts a range.
  QFile file(project);
  ASSERT_TRUE(file.resize(position + 2));
  TBuildRequest request{TestPaths::PlayerBinary(), player, folder, folder, {}};
  EXPECT_FALSE(BuildExecutable(request, error));
  EXPECT_EQ(error.Kind, TErrorKind::Plain);
  EXPECT_EQ(error.Text, SourceFileTexts::Changed);
  EXPECT_EQ(ReadAll(player), previous);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral("partial")),
            QStringList());
  EXPECT_EQ(Project.Forms[0]->Position, position);
  EXPECT_TRUE(ProjectChanged);

  // A folder where the menu should go cannot be replaced by it.
  const QString blocked = QDir(folder).filePath(QStringLiteral("blocked"));
  QDir().mkpath(blocked + QStringLiteral("/inside"));
  ASSERT_TRUE(LoadProjectFromFile(ShownProject(folder, {Act(ctExit)}), error));
  SourceFileName = project;
  request.OutputFile = blocked;
  EXPECT_FALSE(BuildExecutable(request, error));
  EXPECT_EQ(error.Caption(), BuildTexts::Caption);
  EXPECT_EQ(error.Icon(), TMsgIcon::Information);
  EXPECT_TRUE(error.Message().startsWith(BuildTexts::CopyFailed + QStringLiteral("\r\nFile name: \"") + blocked +
                                         QStringLiteral("\".\r\nMessage: ")))
      << error.Message().toStdString();
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  ResetProject(false);
  IsDesigner = false;
  SourceFileName.clear();
  ProjectChanged = false;
}

// Building while the previous menu of the same name runs works here: the new file takes the name
// in one step and the running menu keeps its own. Then the new menu runs.
TEST(BuildMenu, BuildingWhileTheMenuRuns) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("project"));
  const QString project = ShownProject(folder, {Record(QStringLiteral("\\record.sh"), QStringLiteral("old"))});
  ASSERT_TRUE(WriteRecorder(QDir(folder).filePath(QStringLiteral("record.sh"))));
  ASSERT_EQ(RunCliTool({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary()}).Exit,
            0);
  const QString player = QDir(folder).filePath(QStringLiteral("autorun"));
  const QString ran = QDir(folder).filePath(QStringLiteral("ran.txt"));
  QProcess running;
  running.setProcessEnvironment(PlayerEnvironment(dir.filePath(QStringLiteral("messages.log"))));
  running.start(player, {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadText(ran).contains(QLatin1String("old")); }, 30000));

  ShownProject(folder, {Record(QStringLiteral("\\record.sh"), QStringLiteral("new")), Act(ctExit)});
  const TProgramRun rebuilt =
      RunCliTool({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary()});
  EXPECT_EQ(rebuilt.Exit, 0) << rebuilt.Err.toStdString();
  EXPECT_EQ(running.state(), QProcess::Running);
  const TProgramRun second =
      RunProgram(player, {}, 60000, PlayerEnvironment(dir.filePath(QStringLiteral("messages.log"))), QDir::tempPath());
  EXPECT_EQ(second.Exit, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadText(ran).contains(QLatin1String("new")); }, 30000))
      << ReadText(ran).toStdString();
  running.kill();
  running.waitForFinished();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("messages.log"))));
}

// An action naming "\DOCS\Readme.TXT" opens docs/readme.txt in a built menu, seen from outside:
// the file is a script that records that it ran. The menu's autorun.inf names an invalid icon.
TEST(BuildMenu, NamesInAnotherCaseFindTheirFiles) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("project"));
  const QString project =
      ShownProject(folder, {Record(QStringLiteral("\\DOCS\\Readme.TXT"), QStringLiteral("opened")), Act(ctExit)});
  ASSERT_TRUE(WriteRecorder(QDir(folder).filePath(QStringLiteral("docs/readme.txt"))));
  // An icon that is not one changes nothing for a menu: its windows show the project's icons.
  WriteAll(QDir(folder).filePath(QStringLiteral("broken.ico")), "MZ, not an icon");
  TIniFile inf;
  inf.WriteString(QStringLiteral("autorun"), QStringLiteral("icon"), QStringLiteral("broken.ico"));
  ASSERT_TRUE(inf.Save(QDir(folder).filePath(QStringLiteral("autorun.inf"))));
  const TProgramRun built =
      RunCliTool({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary()});
  ASSERT_EQ(built.Exit, 0);
  EXPECT_EQ(built.Err, QString());
  const QString log = dir.filePath(QStringLiteral("messages.log"));
  const TProgramRun r =
      RunProgram(QDir(folder).filePath(QStringLiteral("autorun")), {}, 60000, PlayerEnvironment(log), QDir::tempPath());
  EXPECT_EQ(r.Exit, 0);
  const QString ran = QDir(folder).filePath(QStringLiteral("docs/ran.txt"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadText(ran).contains(QLatin1String("opened")); }, 30000));
  EXPECT_FALSE(QFileInfo::exists(log)) << ReadText(log).toStdString();
}

// A menu started by Run gets the designer's window as its second argument and gives that window
// the focus back when it ends (on a display without a window manager, so nothing else would).
TEST(BuildMenu, AnEndingMenuGivesTheFocusBack) {
  VirtualDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh installs both)";
  QTemporaryDir dir;
  // The window that waits (standing in for the designer's), and the menu with an exit button.
  const QString waiting = dir.filePath(QStringLiteral("waiting"));
  ShownProject(waiting, {}, QStringLiteral("E2E Waiting"));
  const QString menu = dir.filePath(QStringLiteral("menu"));
  {
    TPageData page = MakePage(QStringLiteral("E2E Menu"));
    TAuObject& button = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Exit"), {20, 20, 120, 40});
    button.OnClickActions.Actions = {Act(ctExit)};
    SaveTestProject(menu, {{QStringLiteral("Main"), &page}});
  }
  for (const QString& folder : {waiting, menu})
    ASSERT_EQ(RunCliTool({QStringLiteral("build"), QDir(folder).filePath(QStringLiteral("autorun.mvdsk")),
                          QStringLiteral("--player"), TestPaths::PlayerBinary()})
                  .Exit,
              0);
  QProcess first, second;
  for (QProcess* p : {&first, &second}) p->setProcessEnvironment(display.Environment());
  first.start(QDir(waiting).filePath(QStringLiteral("autorun")), {});
  QString waitingId, menuId, focus;
  ASSERT_TRUE(display.Tool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("^E2E Waiting$")},
                           &waitingId));
  waitingId = waitingId.section(u'\n', 0, 0);
  second.start(QDir(menu).filePath(QStringLiteral("autorun")), {QStringLiteral("--run"), waitingId});
  ASSERT_TRUE(display.Tool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("^E2E Menu$")},
                           &menuId));
  menuId = menuId.section(u'\n', 0, 0);
  // The menu has the focus, as when the user works in it.
  ASSERT_TRUE(display.Tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), menuId}));
  ASSERT_TRUE(display.Tool({QStringLiteral("getwindowfocus")}, &focus));
  ASSERT_EQ(focus, menuId);
  ASSERT_TRUE(display.ClickIn(QStringLiteral("E2E Menu"), 60, 40));
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return display.Tool({QStringLiteral("getwindowfocus")}, &focus) && focus == waitingId; }, 10000))
      << focus.toStdString() << " is focused, not " << waitingId.toStdString();
  first.kill();
  first.waitForFinished();
}
