// menuvia-cli iso and burn on a real project: the menu is built, the project folder's content goes
// onto the image without the project file, independent readers list and extract it, and the menu
// starts from what they extracted.
#include <signal.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include "DiscTestSupport.h"
#include "TestPaths.h"
#include "model/Globals.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"
#include "plugins/BundleLayout.h"
#include "publish/DiscTexts.h"

using namespace DiscTest;

namespace {
// The project's files besides the project file: those of a published folder, with a script the
// menu runs when its page shows (the build writes the player itself).
void MakeProject(const QString& folder) {
  MakeProjectFolder(folder);
  QFile::remove(folder + u'/' + PlayerName);
  WriteFile(folder + QStringLiteral("/record.sh"), QByteArray("#!/bin/sh\necho \"$1\" >> \"$DISC_TEST_RAN\"\n"), true);
  ResetProject(true);
  IsDesigner = true;
  TPageData page;
  TError error;
  ASSERT_TRUE(LoadFormData(*Project.Forms[0], page, &error));
  page.FormFade = false;
  TAuAction run;
  run.Command = ctOpenRunFile;
  run.Param1 = QStringLiteral("\\record.sh");
  run.Param2 = QStringLiteral("shown");
  page.OnShowActions.Actions.push_back(run);
  TAuAction exit;
  exit.Command = ctExit;
  page.OnShowActions.Actions.push_back(exit);
  ASSERT_TRUE(StoreFormData(page, *Project.Forms[0], &error));
  ASSERT_TRUE(SaveProjectToFile(folder + QStringLiteral("/autorun.mvdsk"), QString(), error))
      << error.Message().toStdString();
  ResetProject(false);
  IsDesigner = false;
}

struct TCliRun {
  int Exit = -1;
  QString Out, Err;
};

TCliRun Cli(const QStringList& args) {
  QProcess cli;
  cli.setProcessEnvironment(Utf8Environment());
  cli.start(TestPaths::CliBinary(), args);
  TCliRun run;
  if (!cli.waitForFinished(300000)) {
    cli.kill();
    cli.waitForFinished();
  }
  run.Exit = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  run.Out = QString::fromUtf8(cli.readAllStandardOutput());
  run.Err = QString::fromUtf8(cli.readAllStandardError());
  return run;
}

// Every file below folder with its size and modification time, to see that nothing changed.
std::map<QString, std::pair<qint64, qint64>> Snapshot(const QString& folder) {
  std::map<QString, std::pair<qint64, qint64>> files;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    files[QDir(folder).relativeFilePath(info.filePath())] = {info.isDir() ? -1 : info.size(),
                                                             info.lastModified().toMSecsSinceEpoch()};
  }
  return files;
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A Joliet name as isoinfo shows it: at most 64 UTF-16 units, each outside Latin-1 as "_"; a file
// name has a dot and the version ";1".
QString IsoinfoName(const QString& name, bool file) {
  QString shown = name.left(64);
  for (QChar& c : shown)
    if (c.unicode() > 0xFF) c = u'_';
  if (file && !shown.contains(u'.')) shown += u'.';
  return file ? shown + QStringLiteral(";1") : shown;
}
}  // namespace

class CliDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = Dir.filePath(QStringLiteral("project"));
    MakeProject(Folder);
  }
  QString ProjectFile() const { return Folder + QStringLiteral("/autorun.mvdsk"); }
  QStringList Player() const { return {QStringLiteral("--player"), TestPaths::PlayerBinary()}; }

  QTemporaryDir Dir;
  QString Folder;
};

// The image of a project read by xorriso (Rock Ridge and Joliet) and isoinfo (Joliet), extracted
// byte for byte, and the menu started from the extracted files.
TEST_F(CliDisc, IsoReadByIndependentReadersAndTheMenuStartsFromIt) {
  if (!HaveTool("xorriso") || !HaveTool("isoinfo")) GTEST_SKIP() << "xorriso and isoinfo (scripts/setup.sh) needed";
  const auto before = Snapshot(Folder);
  const QString iso = Dir.filePath(QStringLiteral("out/disc.iso"));
  QDir().mkpath(QFileInfo(iso).absolutePath());
  // With the system's libraries: the disc holds the project and the menu only (the runtime a
  // self-contained image carries has a test of its own).
  const TCliRun run = Cli(QStringList{QStringLiteral("iso"), ProjectFile(), QStringLiteral("-o"), iso,
                                      QStringLiteral("--system-libraries")} +
                          Player());
  ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, QStringLiteral("Wrote ") + iso + QStringLiteral(" (") + QString::number(QFileInfo(iso).size()) +
                         QStringLiteral(" bytes)\n"));
  // Only the long name is reported: Windows shows it shortened.
  EXPECT_EQ(run.Err, QStringLiteral("menuvia-cli: warning: ") + Folder + u'/' + LongFolderName + QStringLiteral(": ") +
                         DiscTexts::LongJolietName + u'\n');
  EXPECT_EQ(Snapshot(Folder), before) << "the project folder was changed";

  // What the disc should hold: the project's files, the built player and autorun.inf (its "open"
  // entry never names the Linux player), the disc label file, never the project file.
  const QString built = Dir.filePath(QStringLiteral("built"));
  QDir().mkpath(built);
  ASSERT_TRUE(QFile::copy(Folder + QStringLiteral("/autorun.inf"), built + QStringLiteral("/autorun.inf")));
  ASSERT_EQ(Cli(QStringList{QStringLiteral("build"), ProjectFile(), QStringLiteral("-o"), built} + Player()).Exit, 0);
  std::map<QString, QByteArray> files = ProjectFiles();
  files[PlayerName] = Bytes(built + u'/' + PlayerName);
  files[QStringLiteral("autorun.inf")] = Bytes(built + QStringLiteral("/autorun.inf"));
  files[QStringLiteral("record.sh")] = Bytes(Folder + QStringLiteral("/record.sh"));
  // The label and icon of autorun.inf for Linux desktops, made for the disc.
  files[QStringLiteral(".xdg-volume-info")] = "[Volume Info]\nName=My Disc\nIconFile=autorun.ico\n";
  ASSERT_FALSE(files[QStringLiteral("autorun.inf")].contains("open="));
  ASSERT_TRUE(files[QStringLiteral("autorun.inf")].contains("label=My Disc"));
  const QStringList folders = ProjectFolders();

  // Rock Ridge, as xorriso reads it: names whole, sizes, and the execute bits.
  std::map<QString, TListed> expected{{QStringLiteral("/"), {QStringLiteral("dr-xr-xr-x"), 0}}};
  for (const QString& folder : folders) expected[u'/' + folder] = {QStringLiteral("dr-xr-xr-x"), 0};
  for (const auto& [name, bytes] : files) {
    const bool executable = name == PlayerName || name == QLatin1String("record.sh");
    expected[u'/' + name] = {executable ? QStringLiteral("-r-xr-xr-x") : QStringLiteral("-r--r--r--"), bytes.size()};
  }
  const auto rockRidge = XorrisoListing(iso);
  std::map<QString, TListed> listed;
  for (const auto& [path, entry] : rockRidge) listed[path] = {entry.Mode, entry.Mode.startsWith(u'd') ? 0 : entry.Size};
  ASSERT_EQ(listed.size(), expected.size());
  for (const auto& [path, entry] : expected) {
    ASSERT_EQ(listed.count(path), 1u) << path.toStdString();
    EXPECT_EQ(listed[path].Mode, entry.Mode) << path.toStdString();
    EXPECT_EQ(listed[path].Size, entry.Size) << path.toStdString();
  }

  // Joliet, as xorriso reads it: Unicode names (emoji too), cut at 64 characters.
  std::map<QString, qint64> joliet;
  const QString jolietOut = RunTool(
      QStringLiteral("xorriso"), {QStringLiteral("-read_fs"), QStringLiteral("norock"), QStringLiteral("-indev"), iso,
                                  QStringLiteral("-find"), QStringLiteral("/"), QStringLiteral("-type"),
                                  QStringLiteral("f"), QStringLiteral("-exec"), QStringLiteral("lsdl")});
  for (const QString& line : jolietOut.split(u'\n', Qt::SkipEmptyParts)) {
    const int quote = line.indexOf(u'\'');
    if (quote < 0) continue;
    joliet[line.mid(quote + 1, line.size() - quote - 2)] =
        line.left(quote).split(u' ', Qt::SkipEmptyParts).value(4).toLongLong();
  }
  std::map<QString, qint64> jolietExpected;
  for (const auto& [name, bytes] : files) {
    QStringList parts = name.split(u'/');
    for (QString& part : parts) part = part.left(64);
    jolietExpected[u'/' + parts.join(u'/')] = bytes.size();
  }
  EXPECT_EQ(joliet, jolietExpected);

  // Joliet, as isoinfo lists it (it shows characters beyond Latin-1 as "_" and files with ";1").
  std::map<QString, qint64> isoinfo;
  for (const auto& [path, entry] : IsoinfoListing(iso, QStringLiteral("-J")))
    if (!entry.Mode.startsWith(u'd')) isoinfo[path] = entry.Size;
  std::map<QString, qint64> isoinfoExpected;
  for (const auto& [name, bytes] : files) {
    QStringList parts = name.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) parts[i] = IsoinfoName(parts[i], i == parts.size() - 1);
    isoinfoExpected[u'/' + parts.join(u'/')] = bytes.size();
  }
  EXPECT_EQ(isoinfo, isoinfoExpected);

  // Extracted, every file equals its original and the player can still be run.
  const QString out = Dir.filePath(QStringLiteral("extracted"));
  int exitCode = -1;
  QString errors;
  RunTool(QStringLiteral("xorriso"),
          {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), iso, QStringLiteral("-extract"),
           QStringLiteral("/"), out},
          &exitCode, &errors);
  ASSERT_EQ(exitCode, 0) << errors.toStdString();
  for (const auto& [name, bytes] : files) EXPECT_EQ(Bytes(out + u'/' + name), bytes) << name.toStdString();
  for (const QString& folder : folders) EXPECT_TRUE(QFileInfo(out + u'/' + folder).isDir()) << folder.toStdString();
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("/autorun.mvdsk")));
  EXPECT_TRUE(QFileInfo(out + u'/' + PlayerName).isExecutable());
  EXPECT_TRUE(QFileInfo(out + QStringLiteral("/record.sh")).isExecutable());
  EXPECT_FALSE(QFileInfo(out + QStringLiteral("/autorun.inf")).isExecutable());

  // The menu starts from the extracted disc, as a user starts it from a medium: its page shows and
  // runs the script beside it, then ends the menu.
  const QString ran = Dir.filePath(QStringLiteral("ran.txt"));
  QProcess player;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("DISC_TEST_RAN"), ran);
  env.insert(QStringLiteral("MENUVIA_MESSAGE_LOG"), Dir.filePath(QStringLiteral("messages.log")));
  player.setProcessEnvironment(env);
  player.setWorkingDirectory(QDir::tempPath());
  player.start(out + u'/' + PlayerName, {});
  ASSERT_TRUE(player.waitForFinished(60000));
  EXPECT_EQ(player.exitCode(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Bytes(ran) == "shown\n"; }, 20000)) << Bytes(ran).constData();
  EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("messages.log"))))
      << Bytes(Dir.filePath(QStringLiteral("messages.log"))).constData();
}

// A file standing in for a disc: written, read back and verified; the label can be given.
TEST_F(CliDisc, BurnToFileDrive) {
  const QString drive = Dir.filePath(QStringLiteral("disc.img"));
  const TCliRun run =
      Cli(QStringList{QStringLiteral("burn"), ProjectFile(), QStringLiteral("--drive"),
                      QStringLiteral("stdio:") + drive, QStringLiteral("--label"), QStringLiteral("Other Label")} +
          Player());
  ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, QStringLiteral("Write and verify complete!\n"));
  if (HaveTool("isoinfo")) {
    const QString volume = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"), drive});
    EXPECT_TRUE(volume.contains(QStringLiteral("Volume id: OTHER_LABEL"))) << volume.toStdString();
  }
  if (HaveTool("xorriso")) {
    const auto listed = XorrisoListing(drive);
    EXPECT_EQ(listed.count(QStringLiteral("/autorun.mvdsk")), 0u);
    EXPECT_EQ(listed.count(QStringLiteral("/autorun")), 1u);
    EXPECT_EQ(listed.count(QStringLiteral("/docs/") + GreekName), 1u);
  }
  // A simulated write leaves the medium as it was.
  const QString dummy = Dir.filePath(QStringLiteral("dummy.img"));
  const TCliRun simulated = Cli(QStringList{QStringLiteral("burn"), ProjectFile(), QStringLiteral("--drive"),
                                            QStringLiteral("stdio:") + dummy, QStringLiteral("--dummy")} +
                                Player());
  ASSERT_EQ(simulated.Exit, 0) << simulated.Err.toStdString();
  EXPECT_EQ(simulated.Out, QStringLiteral("Write complete!\n"));
  EXPECT_TRUE(!QFile::exists(dummy) || QFileInfo(dummy).size() == 0);
}

// Too little room on the medium: both sizes, and nothing written.
TEST_F(CliDisc, BurnToTooSmallDisc) {
  TSmallFileSystem small(256 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const TCliRun run = Cli(QStringList{QStringLiteral("burn"), ProjectFile(), QStringLiteral("--drive"),
                                      QStringLiteral("stdio:") + small.FilePath(QStringLiteral("disc.img"))} +
                          Player());
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(run.Err.contains(QStringLiteral("Free space on the loaded disc is 0.25 MB\nThis data image requires ")))
      << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains(QStringLiteral(" MB of free space!"))) << run.Err.toStdString();
  EXPECT_TRUE(QDir(small.Path()).isEmpty());
}

TEST_F(CliDisc, IsoOnFullFileSystem) {
  TSmallFileSystem small(1024 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const TCliRun run = Cli(QStringList{QStringLiteral("iso"), ProjectFile(), QStringLiteral("-o"),
                                      small.FilePath(QStringLiteral("disc.iso"))} +
                          Player());
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(run.Err.contains(QStringLiteral("Output File Error: ") + small.FilePath(QStringLiteral("disc.iso")) +
                               QStringLiteral(": No space left on device")))
      << run.Err.toStdString();
  EXPECT_TRUE(QDir(small.Path()).isEmpty());
}

// Interrupted (Ctrl+C), the tool cancels the image and leaves nothing behind.
TEST_F(CliDisc, InterruptedIsoLeavesNothing) {
  {
    QFile big(Folder + QStringLiteral("/video.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(8) * 1024 * 1024 * 1024));
  }
  const QString out = Dir.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  QProcess cli;
  cli.start(TestPaths::CliBinary(),
            QStringList{QStringLiteral("iso"), ProjectFile(), QStringLiteral("-o"), out + QStringLiteral("/disc.iso")} +
                Player());
  // Once the image is being written (its file is there under a temporary name), interrupt.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, 120000));
  ::kill(pid_t(cli.processId()), SIGINT);
  ASSERT_TRUE(cli.waitForFinished(120000));
  EXPECT_EQ(cli.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("Write cancelled!")));
  EXPECT_TRUE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// An image is self-contained unless told otherwise: the runtime and qt.conf are on it, built in
// the staging folder (the project folder stays as it was); with the system's libraries they are
// not, even when an earlier publish left a runtime in the project folder.
TEST_F(CliDisc, IsoCarriesTheRuntimeUnlessToldOtherwise) {
  if (!HaveTool("xorriso")) GTEST_SKIP() << "xorriso (scripts/setup.sh) needed";
  const QString runtime = u'/' + BundleLayout::FolderName() + QStringLiteral("/lib/libQt6Core.so.6");
  const auto before = Snapshot(Folder);
  for (const bool selfContained : {true, false}) {
    SCOPED_TRACE(selfContained ? "by default" : "--system-libraries");
    if (!selfContained) {
      // What an earlier self-contained publish leaves in the project folder.
      ASSERT_TRUE(QDir().mkpath(Folder + u'/' + BundleLayout::FolderName() + QStringLiteral("/lib")));
      ASSERT_TRUE(QFile::copy(TestPaths::MenuviaBinary(), Folder + runtime));
    }
    const QString iso = Dir.filePath(selfContained ? QStringLiteral("self.iso") : QStringLiteral("system.iso"));
    QStringList args{QStringLiteral("iso"), ProjectFile(), QStringLiteral("-o"), iso};
    if (!selfContained) args << QStringLiteral("--system-libraries");
    const TCliRun run = Cli(args + Player());
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const auto listed = XorrisoListing(iso);
    EXPECT_EQ(listed.count(runtime), selfContained ? 1u : 0u);
    EXPECT_EQ(listed.count(u'/' + BundleLayout::QtConf), selfContained ? 1u : 0u);
    if (selfContained) {
      EXPECT_EQ(Snapshot(Folder), before) << "the project folder was changed";
    }
  }
}

TEST_F(CliDisc, Usage) {
  const struct {
    QStringList Args;
    int Exit;
  } cases[] = {
      {{QStringLiteral("iso"), ProjectFile()}, 2},
      {{QStringLiteral("iso"), QStringLiteral("-o"), Dir.filePath(QStringLiteral("x.iso"))}, 2},
      {{QStringLiteral("burn"), ProjectFile()}, 2},
      {{QStringLiteral("burn"), ProjectFile(), QStringLiteral("--drive"), QStringLiteral("/dev/x"),
        QStringLiteral("--speed"), QStringLiteral("fast")},
       2},
      {{QStringLiteral("iso"), Dir.filePath(QStringLiteral("none.mvdsk")), QStringLiteral("-o"),
        Dir.filePath(QStringLiteral("x.iso"))},
       1},
  };
  for (const auto& c : cases) {
    const TCliRun run = Cli(c.Args + Player());
    EXPECT_EQ(run.Exit, c.Exit) << c.Args.join(u' ').toStdString();
    EXPECT_FALSE(run.Err.isEmpty());
    EXPECT_TRUE(run.Out.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("x.iso"))));
}
