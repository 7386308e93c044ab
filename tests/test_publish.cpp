// Publishing to a folder: the freshly built menu and everything in the project folder but the
// project file, copied over an older copy while keeping what only the target has; targets in the
// project folder refused; progress and Cancel; a full file system reported with the system's error
// and the project folder untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <optional>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/IniFile.h"
#include "plugins/BundleLayout.h"
#include "publish/BuildPlayer.h"
#include "publish/Publish.h"

namespace {
// A project folder with a document, an icon, an empty sub-folder and a nested one.
QString PublishableProject(const QString& folder) {
  TPageData page = MakePage(QStringLiteral("Menu"));
  page.OnShowActions.Actions = {Act(ctExit)};
  const QString file = SaveTestProject(folder, {{QStringLiteral("Main"), &page}}, QStringLiteral("My Menu.exe"));
  WriteAll(QDir(folder).filePath(QStringLiteral("docs/manual.txt")), "the new manual");
  WriteAll(QDir(folder).filePath(QStringLiteral("docs/deep/notes.txt")), "notes");
  WriteAll(QDir(folder).filePath(QStringLiteral("autorun.ico")), IconFile({16}));
  QDir().mkpath(QDir(folder).filePath(QStringLiteral("empty")));
  TIniFile inf;
  inf.WriteString(QStringLiteral("autorun"), QStringLiteral("label"), QStringLiteral("MY DISC"));
  inf.WriteString(QStringLiteral("autorun"), QStringLiteral("icon"), QStringLiteral("autorun.ico"));
  inf.Save(QDir(folder).filePath(QStringLiteral("autorun.inf")));
  return file;
}

QStringList Partials(const QString& folder) {
  QStringList found;
  for (const auto& [name, digest] : FolderDigest(folder))
    if (name.endsWith(QLatin1String(".partial"))) found << name;
  return found;
}
}  // namespace

TEST(Publish, InsideTheProjectFolder) {
  const struct {
    const char* Folder;
    const char* Target;
    bool Inside;
  } cases[] = {
      {"/data/Menu", "/data/Menu", true},      {"/data/Menu", "/data/menu", true},
      {"/data/Menu", "/data/MENU/docs", true}, {"/data/Menu/", "/data/Menu/x/y", true},
      {"/data/Menu", "/data/Menu2", false},    {"/data/Menu", "/data/Men", false},
      {"/data/Menu", "/data", false},          {"/data/Menu", "/other/Menu", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInsideFolder(QLatin1String(c.Folder), QLatin1String(c.Target)), c.Inside)
        << c.Folder << " " << c.Target;
}

TEST(Publish, CopiesTheFolderButNotTheProjectFile) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Menu"));
  const QString project = PublishableProject(folder);
  // A sibling whose name begins with the project folder's, holding an older copy and a file of its own.
  const QString target = dir.filePath(QStringLiteral("Menu2"));
  WriteAll(QDir(target).filePath(QStringLiteral("docs/manual.txt")), "the old manual, longer than the new one");
  WriteAll(QDir(target).filePath(QStringLiteral("mine.txt")), "only here");

  const TProgramRun r = RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), target,
                                    QStringLiteral("--player"), TestPaths::PlayerBinary()});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Err, QString());
  EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Published "))) << r.Out.toStdString();
  // The build ran first, into the project folder.
  EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("My Menu"))).isExecutable());

  // With the medium's own files, made in the target: the runtime, its qt.conf and the disc label.
  std::map<QString, QByteArray> expected = FolderDigest(folder);
  expected.erase(QStringLiteral("autorun.mvdsk"));
  std::map<QString, QByteArray> published = FolderDigest(target);
  EXPECT_EQ(published[QStringLiteral("mine.txt")],
            QCryptographicHash::hash("only here", QCryptographicHash::Sha1).toHex());
  for (const QString& medium : {QStringLiteral("mine.txt"), BundleLayout::QtConf, QStringLiteral(".xdg-volume-info")})
    published.erase(medium);
  std::erase_if(published, [](const auto& entry) { return entry.first.startsWith(BundleLayout::FolderName()); });
  EXPECT_EQ(published, expected);
  EXPECT_TRUE(QFileInfo(QDir(target).filePath(QStringLiteral("empty"))).isDir());
  EXPECT_EQ(ReadAll(QDir(target).filePath(QStringLiteral("docs/manual.txt"))), QByteArray("the new manual"));
  EXPECT_TRUE(QFileInfo(QDir(target).filePath(QStringLiteral("My Menu"))).isExecutable());
  // The Linux player is not named for Windows; the label is kept.
  const TIniFile inf(QDir(target).filePath(QStringLiteral("autorun.inf")));
  EXPECT_FALSE(inf.ValueExists(QStringLiteral("autorun"), QStringLiteral("open")));
  EXPECT_EQ(inf.ReadString(QStringLiteral("autorun"), QStringLiteral("label")), QStringLiteral("MY DISC"));
  // The published menu runs from there.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  EXPECT_EQ(RunProgram(QDir(target).filePath(QStringLiteral("My Menu")), {}, 60000, env).Exit, 0);

  // The project folder and a folder in it are refused; nothing is built or copied.
  for (const QString& inside : {folder, QDir(folder).filePath(QStringLiteral("docs"))}) {
    const TProgramRun refused = RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), inside,
                                            QStringLiteral("--player"), TestPaths::PlayerBinary()});
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_EQ(refused.Err, QStringLiteral("menuvia-cli: ") + PublishTexts::InsideProject + u'\n');
  }
}

// What is published carries its libraries unless --system-libraries is given, and runs from there.
// The runtime, its qt.conf and the disc label are made in the target: the project folder gains the
// built player and its autorun.inf only. A second publish into the same folder reuses the runtime.
TEST(Publish, SelfContainedUnlessToldOtherwise) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Menu"));
  const QString project = PublishableProject(folder);
  const QString runtime = u'/' + BundleLayout::FolderName() + QStringLiteral("/lib/libQt6Core.so.6");
  std::map<QString, QByteArray> before = FolderDigest(folder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const bool selfContained : {true, false}) {
    SCOPED_TRACE(selfContained ? "by default" : "--system-libraries");
    const QString target = dir.filePath(selfContained ? QStringLiteral("Out1") : QStringLiteral("Out2"));
    QDir().mkpath(target);
    QStringList args{QStringLiteral("publish"), project, QStringLiteral("-o"), target, QStringLiteral("--player"),
                     TestPaths::PlayerBinary()};
    if (!selfContained) args << QStringLiteral("--system-libraries");
    const TProgramRun r = RunCliTool(args);
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err, QString());
    EXPECT_EQ(QFileInfo(target + runtime).isFile(), selfContained);
    EXPECT_EQ(QFileInfo(target + u'/' + BundleLayout::QtConf).isFile(), selfContained);
    EXPECT_EQ(RunProgram(QDir(target).filePath(QStringLiteral("My Menu")), {}, 60000, env).Exit, 0);
    // The disc label for Linux desktops, from autorun.inf, in the target.
    EXPECT_EQ(ReadAll(target + QStringLiteral("/.xdg-volume-info")),
              QByteArray("[Volume Info]\nName=MY DISC\nIconFile=autorun.ico\n"));

    std::map<QString, QByteArray> after = FolderDigest(folder);
    for (const QString& built : {QStringLiteral("My Menu"), QStringLiteral("autorun.inf")}) {
      EXPECT_TRUE(after.count(built)) << built.toStdString();
      after.erase(built);
      before.erase(built);
    }
    EXPECT_EQ(after, before) << "the project folder gained or lost more than the player and autorun.inf";
    before = FolderDigest(folder);
  }

  // Again into the first target: every file of its runtime is reused, none written anew (a file
  // written anew is a new file under the old name).
  const QString target = dir.filePath(QStringLiteral("Out1"));
  const auto fileId = [](const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  std::map<QString, ino_t> runtimeFiles;
  QDirIterator it(target + u'/' + BundleLayout::FolderName(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    runtimeFiles[file] = fileId(file);
  }
  ASSERT_GT(runtimeFiles.size(), 10u);
  const TProgramRun again = RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), target,
                                        QStringLiteral("--player"), TestPaths::PlayerBinary()});
  ASSERT_EQ(again.Exit, 0) << again.Err.toStdString();
  for (const auto& [file, id] : runtimeFiles) {
    if (file.endsWith(BundleLayout::ManifestName)) continue;  // rewritten to say it is complete
    EXPECT_EQ(fileId(file), id) << file.toStdString();
  }
  EXPECT_EQ(RunProgram(QDir(target).filePath(QStringLiteral("My Menu")), {}, 60000, env).Exit, 0);
}

// A runtime the author's own self-contained build left in the project folder stays there, and a
// publish never copies it: the target gets its own, or none with --system-libraries.
TEST(Publish, ARuntimeInTheProjectFolderIsNotCopied) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Menu"));
  const QString project = PublishableProject(folder);
  ASSERT_EQ(RunCliTool({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary(),
                        QStringLiteral("--self-contained")})
                .Exit,
            0);
  ASSERT_TRUE(QFileInfo(folder + u'/' + BundleLayout::QtConf).isFile());
  const auto before = FolderDigest(folder);
  const QString target = dir.filePath(QStringLiteral("Stick"));
  const TProgramRun r =
      RunCliTool({QStringLiteral("publish"), project, QStringLiteral("-o"), target, QStringLiteral("--player"),
                  TestPaths::PlayerBinary(), QStringLiteral("--system-libraries")});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(target + u'/' + BundleLayout::FolderName()));
  EXPECT_FALSE(QFileInfo::exists(target + u'/' + BundleLayout::QtConf));
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/My Menu")).isExecutable());
  EXPECT_EQ(FolderDigest(folder), before);
}

// build, publish and export-web make their -o folder when it is missing, but not its missing
// parents: a mistyped path is named, and nothing is written anywhere.
TEST(Publish, OutputFoldersAreMadeButNotTheirParents) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Menu"));
  const QString project = PublishableProject(folder);
  const QString player = TestPaths::PlayerBinary();
  const struct {
    const char* Command;
    QStringList Extra;
    const char* Prefix;
    QString Written;  // a file the command writes into its folder
  } commands[] = {
      {"build", {QStringLiteral("--player"), player}, "menuvia-cli: ", QStringLiteral("My Menu")},
      {"publish",
       {QStringLiteral("--player"), player, QStringLiteral("--system-libraries")},
       "menuvia-cli: ",
       QStringLiteral("docs/manual.txt")},
      {"export-web", {}, "menuvia-cli export-web: ", QStringLiteral("index.html")},
  };
  const struct {
    const char* Name;
    const char* Path;  // below the temporary folder
    bool Made;
  } cases[] = {
      {"the folder exists", "exists", true},
      {"the folder is missing, its parent is there", "new", true},
      {"its parent is missing too", "no such parent/new", false},
  };
  QDir().mkpath(dir.filePath(QStringLiteral("build/exists")));
  QDir().mkpath(dir.filePath(QStringLiteral("publish/exists")));
  QDir().mkpath(dir.filePath(QStringLiteral("export-web/exists")));
  for (const auto& command : commands) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(command.Command) + ": " + c.Name);
      QFile::remove(QDir(folder).filePath(QStringLiteral("My Menu")));
      const QString out = dir.filePath(QLatin1String(command.Command) + u'/' + QLatin1String(c.Path));
      const TProgramRun r =
          RunCliTool(QStringList{QLatin1String(command.Command), project, QStringLiteral("-o"), out} + command.Extra);
      if (c.Made) {
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_TRUE(QFileInfo(QDir(out).filePath(command.Written)).isFile()) << command.Written.toStdString();
        continue;
      }
      const QString parent = QFileInfo(out).absolutePath();
      EXPECT_EQ(r.Exit, 1);
      EXPECT_EQ(r.Err, QLatin1String(command.Prefix) + QStringLiteral("cannot make the folder \"%1\": the folder "
                                                                      "\"%2\" does not exist\n")
                                                           .arg(out, parent));
      EXPECT_FALSE(QFileInfo::exists(parent));
      EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("My Menu")))) << "built all the same";
    }
  }
}

// The copy reports its progress from the thread it runs in and stops at Cancel: what was copied
// stays, nothing half-written is left.
TEST(Publish, ProgressAndCancel) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("source"));
  for (int i = 0; i < 6; ++i)
    WriteAll(QDir(source).filePath(QStringLiteral("file%1.bin").arg(i)), QByteArray(3 * 1024 * 1024, char('a' + i)));
  WriteAll(QDir(source).filePath(QStringLiteral("autorun.mvdsk")), "project");

  // Whole, on a worker thread, with the signals arriving on this one.
  const QString whole = dir.filePath(QStringLiteral("whole"));
  QDir().mkpath(whole);
  {
    TFolderCopy copy(source, whole, QDir(source).filePath(QStringLiteral("AUTORUN.MVDSK")));
    QThread worker;
    copy.moveToThread(&worker);
    std::vector<TCopyProgress> seen;
    QObject::connect(&copy, &TFolderCopy::Progress, qApp, [&](const TCopyProgress& p) { seen.push_back(p); });
    std::optional<TCopyResult> done;
    QObject::connect(&copy, &TFolderCopy::Finished, qApp, [&](const TCopyResult& r) { done = r; });
    QObject::connect(&worker, &QThread::started, &copy, [&] { copy.Run(); });
    worker.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 60000));
    worker.quit();
    worker.wait();
    ASSERT_TRUE(done && done->Ok) << (done ? done->Error.toStdString() : "");
    EXPECT_EQ(done->Files, 6);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().BytesDone, 18 * 1024 * 1024);
    EXPECT_EQ(seen.back().BytesTotal, 18 * 1024 * 1024);
    EXPECT_EQ(seen.back().FilesTotal, 6);
    EXPECT_FALSE(QFileInfo::exists(QDir(whole).filePath(QStringLiteral("autorun.mvdsk"))));
  }
  // Cancelled once the second file has started.
  const QString cut = dir.filePath(QStringLiteral("cut"));
  QDir().mkpath(cut);
  TFolderCopy copy(source, cut, QDir(source).filePath(QStringLiteral("autorun.mvdsk")));
  copy.OnProgress = [&](const TCopyProgress& p) {
    if (p.FilesDone >= 1 && !p.File.isEmpty()) copy.Cancel();
  };
  const TCopyResult result = copy.Run();
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(result.Files, 1);
  EXPECT_EQ(QDir(cut).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_EQ(Partials(cut), QStringList());
}

namespace {
// Runs script (with $T the mount point) in a private mount namespace on a small file system of its
// own: a size-limited tmpfs, else a loop-mounted ext2 image. Empty when neither can be made here.
std::optional<TProgramRun> RunOnSmallFileSystem(const QString& mountPoint, const QString& script, QString& why) {
  if (!HaveTool("unshare")) {
    why = QStringLiteral("unshare (util-linux) is missing");
    return std::nullopt;
  }
  QDir().mkpath(mountPoint);
  const QString image = mountPoint + QStringLiteral(".img");
  const QStringList mounts = {
      QStringLiteral("mount -t tmpfs -o size=1m tmpfs \"$T\""),
      QStringLiteral("truncate -s 1M \"%1\" && mkfs.ext2 -q -F \"%1\" && mount -o loop \"%1\" \"$T\"").arg(image),
  };
  const QStringList namespaces =
      geteuid() == 0 ? QStringList{QStringLiteral("-m")} : QStringList{QStringLiteral("-rm")};
  for (const QString& mount : mounts) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("T"), mountPoint);
    const TProgramRun probe = RunProgram(QStringLiteral("unshare"),
                                         namespaces + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                                  mount + QStringLiteral(" || exit 97; ") + script},
                                         180000, env);
    if (probe.Exit != 97) return probe;
    why += mount.section(u' ', 0, 2) + QStringLiteral(": ") + probe.Err.trimmed() + u' ';
  }
  return std::nullopt;
}
}  // namespace

// Publishing onto a full file system reports the system's error; the project folder is as it was
// and the target holds no half-written file.
TEST(Publish, AFullFileSystem) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Menu"));
  const QString project = PublishableProject(folder);
  WriteAll(QDir(folder).filePath(QStringLiteral("media/big.bin")), QByteArray(2 * 1024 * 1024, 'm'));
  // Built once already (self-contained, as a publish builds), so the publish's own build writes the
  // same bytes again.
  ASSERT_EQ(RunCliTool({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary(),
                        QStringLiteral("--self-contained")})
                .Exit,
            0);
  const auto before = FolderDigest(folder);
  const QString script =
      QStringLiteral(
          "\"%1\" publish \"%2\" -o \"$T\" --player \"%3\"; echo \"status=$?\"; find \"$T\" -name '*.partial'")
          .arg(TestPaths::CliBinary(), project, TestPaths::PlayerBinary());
  QString why;
  const auto run = RunOnSmallFileSystem(dir.filePath(QStringLiteral("small")), script, why);
  if (!run)
    GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces): " << why.toStdString();
  EXPECT_TRUE(run->Out.contains(QLatin1String("status=1"))) << run->Out.toStdString() << run->Err.toStdString();
  EXPECT_TRUE(run->Err.contains(QStringLiteral("menuvia-cli: No space left on device"))) << run->Err.toStdString();
  EXPECT_FALSE(run->Out.contains(QLatin1String(".partial"))) << run->Out.toStdString();
  EXPECT_EQ(FolderDigest(folder), before);
}
