// menuvia-cli build and publish killed (SIGKILL) at random moments: the menu in the target is
// always the previous one or the new one, whole, never a mixture, and it starts and shows its first
// page; the project file is never touched. MENUVIA_KILL_TRIALS sets the number of trials (200);
// each test also stops after a time budget, so a slow (sanitizer) build still finishes.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"

namespace {
int Trials() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("MENUVIA_KILL_TRIALS", &ok);
  return ok && n > 0 ? n : 200;
}
constexpr qint64 BudgetMs = 240000;

// A small project whose first page records a word and ends the menu, and a document.
void SaveVersion(const QString& folder, const QString& word) {
  TPageData page = MakePage(QStringLiteral("Trial"));
  page.OnShowActions.Actions = {Act(ctOpenRunFile, QStringLiteral("\\record.sh"), word), Act(ctExit)};
  AddObject(*page.PanelObject, otImage, QStringLiteral("Picture"));
  TPageData second = MakePage(QStringLiteral("Second ") + word);
  SaveTestProject(folder, {{QStringLiteral("Main"), &page}, {QStringLiteral("Second"), &second}});
  WriteAll(QDir(folder).filePath(QStringLiteral("docs/readme.txt")),
           (word + QStringLiteral(" readme\n")).toUtf8().repeated(20000));
}

// Starts the player in folder and waits until its first page has recorded its word.
QString StartedWord(const QString& folder) {
  QFile::remove(QDir(folder).filePath(QStringLiteral("ran.txt")));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const TProgramRun r = RunProgram(QDir(folder).filePath(QStringLiteral("autorun")), {}, 60000, env);
  if (r.Exit != 0) return QStringLiteral("<exit %1>").arg(r.Exit);
  const QString ran = QDir(folder).filePath(QStringLiteral("ran.txt"));
  (void)QTest::qWaitFor([&] { return ReadAll(ran).endsWith('\n'); }, 20000);
  const QString word = QString::fromUtf8(ReadAll(ran)).trimmed();
  QFile::remove(ran);
  return word;
}

// Starts args, kills it after delayMs (or lets it end first), and waits for it.
void KillAfter(const QStringList& args, int delayMs) {
  QProcess p;
  p.start(TestPaths::CliBinary(), args);
  p.waitForStarted(30000);
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  p.kill();
  p.waitForFinished(30000);
}

qint64 DurationMs(const QStringList& args) {
  QElapsedTimer clock;
  clock.start();
  const TProgramRun r = RunCliTool(args);
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  return clock.elapsed();
}

struct TOutcome {
  int Old = 0, New = 0, Started = 0;
};
}  // namespace

TEST(KillTrials, BuildLeavesTheOldMenuOrTheNewOneWhole) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("project"));
  const QString project = QDir(folder).filePath(QStringLiteral("autorun.mvdsk"));
  const QString player = QDir(folder).filePath(QStringLiteral("autorun"));
  const QStringList build{QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary()};
  ASSERT_TRUE(WriteRecorder(QDir(folder).filePath(QStringLiteral("record.sh"))));
  SaveVersion(folder, QStringLiteral("old"));
  ASSERT_EQ(RunCliTool(build).Exit, 0);
  const QByteArray oldMenu = ReadAll(player);
  SaveVersion(folder, QStringLiteral("new"));
  const qint64 duration = DurationMs(build);
  const QByteArray newMenu = ReadAll(player);
  ASSERT_NE(oldMenu, newMenu);
  const QByteArray projectBytes = ReadAll(project);
  const QDateTime projectTime = QFileInfo(project).lastModified();
  ASSERT_EQ(StartedWord(folder), QStringLiteral("new"));

  std::mt19937 random(unsigned(std::random_device{}()));
  std::uniform_int_distribution<int> moment(0, int(duration * 11 / 10));
  TOutcome outcome;
  QElapsedTimer budget;
  budget.start();
  int trial = 0;
  for (; trial < Trials() && budget.elapsed() < BudgetMs; ++trial) {
    ASSERT_TRUE(WriteAll(player, oldMenu));
    KillAfter(build, moment(random));
    const QByteArray now = ReadAll(player);
    ASSERT_TRUE(now == oldMenu || now == newMenu) << "trial " << trial << ": a mixture of " << now.size() << " bytes";
    (now == oldMenu ? outcome.Old : outcome.New)++;
    ASSERT_EQ(ReadAll(project), projectBytes) << "trial " << trial;
    // Each kind of outcome is seen to start and show its first page, and a few more besides.
    if ((now == oldMenu && outcome.Old == 1) || (now == newMenu && outcome.New == 1) || trial % 50 == 0) {
      ASSERT_EQ(StartedWord(folder), now == oldMenu ? QStringLiteral("old") : QStringLiteral("new"))
          << "trial " << trial;
      ++outcome.Started;
    }
  }
  EXPECT_EQ(QFileInfo(project).lastModified(), projectTime);
  EXPECT_GE(trial, std::min(Trials(), 20)) << "the time budget ran out after " << trial << " trials";
  std::printf("kill trials (build, %lld ms uninterrupted): %d trials, %d old menus, %d new, %d started\n",
              static_cast<long long>(duration), trial, outcome.Old, outcome.New, outcome.Started);
  // The next build after any kill succeeds and cleans up what a killed one left half-written.
  ASSERT_EQ(RunCliTool(build).Exit, 0);
  EXPECT_EQ(ReadAll(player), newMenu);
  EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST(KillTrials, PublishLeavesTheOldMenuOrTheNewOneWhole) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("project"));
  const QString target = dir.filePath(QStringLiteral("stick"));
  const QString project = QDir(folder).filePath(QStringLiteral("autorun.mvdsk"));
  const QStringList publish{QStringLiteral("publish"),  project,
                            QStringLiteral("-o"),       target,
                            QStringLiteral("--player"), TestPaths::PlayerBinary()};
  ASSERT_TRUE(WriteRecorder(QDir(folder).filePath(QStringLiteral("record.sh"))));
  QDir().mkpath(target);
  SaveVersion(folder, QStringLiteral("old"));
  ASSERT_EQ(RunCliTool(publish).Exit, 0);
  const std::map<QString, QByteArray> oldTarget = FolderDigest(target);
  std::map<QString, QByteArray> oldFiles;
  for (const auto& [name, digest] : oldTarget) oldFiles[name] = ReadAll(QDir(target).filePath(name));
  SaveVersion(folder, QStringLiteral("new"));
  const qint64 duration = DurationMs(publish);
  const std::map<QString, QByteArray> newTarget = FolderDigest(target);
  ASSERT_NE(oldTarget, newTarget);
  const QByteArray projectBytes = ReadAll(project);
  const QDateTime projectTime = QFileInfo(project).lastModified();
  ASSERT_EQ(StartedWord(target), QStringLiteral("new"));

  std::mt19937 random(unsigned(std::random_device{}()));
  std::uniform_int_distribution<int> moment(0, int(duration * 11 / 10));
  TOutcome outcome;
  int mixed = 0;
  QElapsedTimer budget;
  budget.start();
  int trial = 0;
  for (; trial < Trials() && budget.elapsed() < BudgetMs; ++trial) {
    for (const auto& [name, bytes] : oldFiles) {
      if (oldTarget.at(name) == "dir") continue;
      ASSERT_TRUE(WriteAll(QDir(target).filePath(name), bytes));
    }
    KillAfter(publish, moment(random));
    // Every file is the old or the new one whole; the menu's own file decides which menu it is.
    const std::map<QString, QByteArray> now = FolderDigest(target);
    for (const auto& [name, digest] : now) {
      if (name.endsWith(QLatin1String(".partial"))) continue;  // a half-written copy under its own name
      const auto o = oldTarget.find(name), n = newTarget.find(name);
      ASSERT_TRUE((o != oldTarget.end() && o->second == digest) || (n != newTarget.end() && n->second == digest))
          << "trial " << trial << ": " << name.toStdString() << " is neither the old nor the new file";
    }
    const bool isNew = now.at(QStringLiteral("autorun")) == newTarget.at(QStringLiteral("autorun"));
    (isNew ? outcome.New : outcome.Old)++;
    if (now.at(QStringLiteral("docs/readme.txt")) !=
        (isNew ? newTarget : oldTarget).at(QStringLiteral("docs/readme.txt")))
      ++mixed;  // the copy was killed between the two files: each is whole
    ASSERT_EQ(ReadAll(project), projectBytes) << "trial " << trial;
    if ((!isNew && outcome.Old == 1) || (isNew && outcome.New == 1) || trial % 50 == 0) {
      ASSERT_EQ(StartedWord(target), isNew ? QStringLiteral("new") : QStringLiteral("old")) << "trial " << trial;
      ++outcome.Started;
    }
  }
  EXPECT_EQ(QFileInfo(project).lastModified(), projectTime);
  EXPECT_GE(trial, std::min(Trials(), 20)) << "the time budget ran out after " << trial << " trials";
  std::printf(
      "kill trials (publish, %lld ms uninterrupted): %d trials, %d old menus, %d new, %d with files of both, "
      "%d started\n",
      static_cast<long long>(duration), trial, outcome.Old, outcome.New, mixed, outcome.Started);
  // The next publish after any kill leaves the new menu and nothing half-written.
  ASSERT_EQ(RunCliTool(publish).Exit, 0);
  EXPECT_EQ(FolderDigest(target), newTarget);
}
