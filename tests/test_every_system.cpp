// A medium for every system: the player, the web menu, START HERE.html and an autorun.inf that
// never points Windows at a program it cannot run, in a folder and in a disc image alike; and the
// check's notes on what each system does with it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/IniFile.h"
#include "model/PlayerSignature.h"

namespace {
const QString Autorun = QStringLiteral("autorun");

// A project with a document, a disc icon and the author's own autorun.inf: a label, an icon, a key
// of their own and the "open" entry an earlier build wrote.
QString MediumProject(const QString& folder, const QString& output = Autorun,
                      std::vector<TAuAction> clicked = {Act(ctOpenRunFile, QStringLiteral("\\docs\\manual.txt"))}) {
  TPageData page = MakePage(QStringLiteral("Menu"));
  AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Manual")).OnClickActions = List(std::move(clicked));
  const QString file = SaveTestProject(folder, {{QStringLiteral("Main"), &page}}, output);
  WriteAll(QDir(folder).filePath(QStringLiteral("docs/manual.txt")), "the manual");
  WriteAll(QDir(folder).filePath(QStringLiteral("autorun.ico")), IconFile({16}));
  TIniFile inf;
  inf.WriteString(Autorun, QStringLiteral("open"), Autorun);
  inf.WriteString(Autorun, QStringLiteral("label"), QStringLiteral("MY DISC"));
  inf.WriteString(Autorun, QStringLiteral("icon"), QStringLiteral("autorun.ico"));
  inf.WriteString(Autorun, QStringLiteral("action"), QStringLiteral("Open the Northwind menu"));
  inf.Save(QDir(folder).filePath(QStringLiteral("autorun.inf")));
  return file;
}

// A Windows program that carries the player's signature: what a Windows build of Menuvia copies.
QString PeProgram(const QString& folder) {
  QString source = QStringLiteral("__attribute__((used)) static const unsigned char signature[] = {");
  for (const char c : PlayerSignature()) source += QString::number(uint8_t(c)) + u',';
  source += QStringLiteral("0};\nint main(void) { return signature[1] == 0; }\n");
  WriteAll(QDir(folder).filePath(QStringLiteral("menu.c")), source.toUtf8());
  const TProgramRun cc =
      RunProgram(QStringLiteral("x86_64-w64-mingw32-gcc"),
                 {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("Menuvia.exe"), QStringLiteral("menu.c")},
                 120000, QProcessEnvironment::systemEnvironment(), folder);
  EXPECT_EQ(cc.Exit, 0) << cc.Err.toStdString();
  return QDir(folder).filePath(QStringLiteral("Menuvia.exe"));
}

QString Text(const QString& file) { return QString::fromUtf8(ReadAll(file)); }
}  // namespace

// Published for every system, a folder holds the player, the web menu, START HERE.html and an
// autorun.inf that keeps the author's keys: beside a Linux player it asks Windows to open the web
// menu and names no program; a Windows (PE) player stays the program Windows starts.
TEST(EverySystem, AFolderHoldsThePlayerTheWebMenuAndAnAutorunWindowsCanFollow) {
  const bool pe = HaveTool("x86_64-w64-mingw32-gcc");
  QTemporaryDir dir;
  const struct {
    const char* Name;
    bool Pe;
  } cases[] = {{"a Linux player", false}, {"a Windows player", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Pe && !pe) {
      ADD_FAILURE() << "needs x86_64-w64-mingw32-gcc (scripts/setup.sh test installs it)";
      continue;
    }
    const QDir base(dir.filePath(QLatin1String(c.Name)));
    const QString project = MediumProject(base.filePath(QStringLiteral("project")));
    const QString program = c.Pe ? PeProgram(base.path()) : TestPaths::PlayerBinary();
    const QString target = base.filePath(QStringLiteral("stick"));
    const TProgramRun r =
        RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), target, QStringLiteral("--every-system"),
                    QStringLiteral("--system-libraries"), QStringLiteral("--player"), program});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("Published "))) << r.Out.toStdString();

    // The player, the web menu with its runtime, the page that says where to start, the project's files.
    const QByteArray player = ReadAll(QDir(target).filePath(Autorun));
    EXPECT_TRUE(player.startsWith(c.Pe ? QByteArray("MZ")
                                       : QByteArray("\x7f"
                                                    "ELF")));
    for (const char* name :
         {"index.html", "menu/menuvia.js", "menu/data/project.js", "START HERE.html", "docs/manual.txt", "autorun.ico"})
      EXPECT_TRUE(QFileInfo(QDir(target).filePath(QLatin1String(name))).isFile()) << name;

    const TIniFile inf(QDir(target).filePath(QStringLiteral("autorun.inf")));
    EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("label")), QStringLiteral("MY DISC"));
    EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("icon")), QStringLiteral("autorun.ico"));
    EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("action")), QStringLiteral("Open the Northwind menu"));
    if (c.Pe) {
      EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("open")), Autorun);
      EXPECT_FALSE(inf.ValueExists(Autorun, QStringLiteral("shellexecute")));
    } else {
      EXPECT_FALSE(inf.ValueExists(Autorun, QStringLiteral("open"))) << inf.ToText().toStdString();
      EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("shellexecute")), QStringLiteral("index.html"));
    }
    // The build's own autorun.inf in the project folder follows the same rule.
    EXPECT_EQ(TIniFile(QFileInfo(project).absolutePath() + QStringLiteral("/autorun.inf"))
                  .ReadString(Autorun, QStringLiteral("open")),
              c.Pe ? Autorun : QString());

    // START HERE.html: a page a screen reader can read, which opens the menu and says what to run where.
    const QString start = Text(QDir(target).filePath(QStringLiteral("START HERE.html")));
    EXPECT_TRUE(start.contains(QLatin1String("<html lang=\"en\">"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QLatin1String("<h1>"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QLatin1String("<a href=\"index.html\">Open the menu</a>"))) << start.toStdString();
    QStringList systems;
    for (const QString& line : start.split(u'\n'))
      if (line.startsWith(QLatin1String("<li>"))) systems << line.mid(4).section(u':', 0, 0);
    EXPECT_EQ(systems, (QStringList{QStringLiteral("Windows"), QStringLiteral("Linux"), QStringLiteral("macOS"),
                                    QStringLiteral("Tablets and phones")}));
    // The player is named on the line of the system that runs it.
    const QString runs =
        c.Pe ? QStringLiteral("<li>Windows: run <b>autorun</b>") : QStringLiteral("<li>Linux: run <b>autorun</b>");
    EXPECT_TRUE(start.contains(runs)) << start.toStdString();
  }
}

// Publishing the player alone stays as it was: no web menu, and the build's autorun.inf still names
// no Linux program, while the author's keys stay.
TEST(EverySystem, ThePlayerAloneNamesNoLinuxProgramInAutorun) {
  QTemporaryDir dir;
  const QString project = MediumProject(dir.filePath(QStringLiteral("project")), QStringLiteral("Menu"));
  const QString target = dir.filePath(QStringLiteral("stick"));
  const TProgramRun r =
      RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), target,
                  QStringLiteral("--system-libraries"), QStringLiteral("--player"), TestPaths::PlayerBinary()});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  EXPECT_TRUE(QFileInfo(QDir(target).filePath(QStringLiteral("Menu"))).isExecutable());
  EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("index.html"))));
  EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("START HERE.html"))));
  const TIniFile inf(QDir(target).filePath(QStringLiteral("autorun.inf")));
  // Neither the new player nor the one an earlier build left under the old name.
  EXPECT_FALSE(inf.ValueExists(Autorun, QStringLiteral("open"))) << inf.ToText().toStdString();
  EXPECT_FALSE(inf.ValueExists(Autorun, QStringLiteral("shellexecute")));
  EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("label")), QStringLiteral("MY DISC"));
  EXPECT_EQ(inf.ReadString(Autorun, QStringLiteral("action")), QStringLiteral("Open the Northwind menu"));
}

// The disc image of an every-system publish holds the same files as the folder, byte for byte.
TEST(EverySystem, TheImageHoldsWhatTheFolderHolds) {
  if (!HaveTool("xorriso")) GTEST_SKIP() << "xorriso (scripts/setup.sh test) needed";
  QTemporaryDir dir;
  const QString project = MediumProject(dir.filePath(QStringLiteral("project")));
  const QStringList common{QStringLiteral("--every-system"), QStringLiteral("--system-libraries"),
                           QStringLiteral("--player"), TestPaths::PlayerBinary()};
  const QString folder = dir.filePath(QStringLiteral("stick"));
  const TProgramRun published =
      RunCliTool(QStringList{QStringLiteral("publish"), project, QStringLiteral("-o"), folder} + common);
  ASSERT_EQ(published.Exit, 0) << published.Err.toStdString();
  const QString iso = dir.filePath(QStringLiteral("menu.iso"));
  const TProgramRun imaged =
      RunCliTool(QStringList{QStringLiteral("iso"), project, QStringLiteral("-o"), iso} + common);
  ASSERT_EQ(imaged.Exit, 0) << imaged.Err.toStdString();
  const QString extracted = dir.filePath(QStringLiteral("extracted"));
  const TProgramRun x =
      RunProgram(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"),
                                             iso, QStringLiteral("-extract"), QStringLiteral("/"), extracted});
  ASSERT_EQ(x.Exit, 0) << x.Err.toStdString();
  // The image's folders are read-only; the temporary folder must be removable afterwards.
  RunProgram(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), extracted});
  const std::map<QString, QByteArray> onDisc = FolderDigest(extracted), inFolder = FolderDigest(folder);
  EXPECT_EQ(onDisc, inFolder);
  for (const char* name : {"autorun", "index.html", "START HERE.html", "autorun.inf", "menu/menuvia.js"})
    EXPECT_EQ(onDisc.count(QLatin1String(name)), 1u) << name;
  EXPECT_FALSE(Text(QDir(extracted).filePath(QStringLiteral("autorun.inf"))).contains(QLatin1String("open=")));
}

// The check says, for a medium made for every system, what each system does when it is inserted
// (notes, which fail nothing) and what the web menu does differently; without the option it says
// none of it.
TEST(EverySystem, TheCheckSaysWhatEachSystemDoes) {
  QTemporaryDir dir;
  const struct {
    const char* Output;
    QString Linux;
  } cases[] = {
      {"autorun", QStringLiteral("note: Linux desktops: offer to run the player \"autorun\" when the medium is "
                                 "inserted")},
      {"My Menu", QStringLiteral("note: Linux desktops: offer to run only a program named \"autorun\": the player "
                                 "\"My Menu\" is started by opening it, or the viewer opens index.html or START "
                                 "HERE.html")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Output);
    const QString folder = dir.filePath(QLatin1String(c.Output));
    const QString project =
        MediumProject(folder, QLatin1String(c.Output), {Act(ctOpenRunFile, QStringLiteral("\\setup.exe"))});
    WriteAll(QDir(folder).filePath(QStringLiteral("setup.exe")), "MZ");
    const TProgramRun plain =
        RunCliTool({QStringLiteral("check"), project, QStringLiteral("--player"), TestPaths::PlayerBinary()});
    EXPECT_EQ(plain.Exit, 0) << plain.Out.toStdString() << plain.Err.toStdString();
    EXPECT_FALSE(plain.Out.contains(QLatin1String("note:"))) << plain.Out.toStdString();
    const TProgramRun r = RunCliTool({QStringLiteral("check"), project, QStringLiteral("--every-system"),
                                      QStringLiteral("--player"), TestPaths::PlayerBinary()});
    EXPECT_EQ(r.Exit, 0) << r.Out.toStdString() << r.Err.toStdString();
    const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    const QString player = u'"' + QLatin1String(c.Output) + u'"';
    const QStringList notes{
        QStringLiteral("note: Windows: offers to open the web menu (index.html) in the browser when the disc is "
                       "inserted (from a USB stick the viewer opens index.html or START HERE.html); the player ") +
            player + QStringLiteral(" does not run there"),
        c.Linux,
        QStringLiteral("note: macOS: starts nothing by itself: the viewer opens index.html or START HERE.html"),
        QStringLiteral("note: tablets and phones: the viewer opens index.html or START HERE.html in the browser"),
    };
    for (const QString& note : notes)
      EXPECT_TRUE(lines.contains(note)) << note.toStdString() << '\n' << r.Out.toStdString();
    // What the web menu will not do there, from the report export-web prints.
    const QStringList web = lines.filter(QStringLiteral("warning: web menu"));
    EXPECT_EQ(web.filter(QStringLiteral("A browser cannot start the program \"setup.exe\"")).size(), 1)
        << r.Out.toStdString();
  }
}
