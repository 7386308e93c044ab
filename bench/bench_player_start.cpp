// Start of a built player until its first page is shown, and its peak memory, against the smallest
// Qt Widgets program showing one window, each measured as a whole process (wall time from start to
// exit; peak resident size of that process, its helper processes not counted):
//  - a plain menu of 1 page and of 2000 pages (pages are read only when shown; the start skims
//    them for objects drawn with OpenGL, which should cost little next to the start);
//  - the demo's first page (every engine: PDF, web, Flash, media), from examples/demo/demo.json.
// The player's first page ends it from its show actions (the close is deferred by 10 ms, as the
// baseline's is). BM_StartAndMemory reports medians and ratios against the minimal window measured
// in the same run, on the offscreen platform and, when DISPLAY is set, on that X server, which is
// where a real display's OpenGL is loaded or not. To run it on a virtual X server:
//
//   Xvfb :92 -screen 0 1280x1024x24 & DISPLAY=:92 build/bench/bench_player_start
//
// Targets: on X, a plain menu starts in at most 1.1 times and peaks at most 1.25 times the
// minimal window. MENUVIA_BENCH_PLAYER=PROGRAM measures the menus as copies of another build's
// player program.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"

extern char** environ;

namespace {

[[noreturn]] void Fail(const QString& what) {
  std::fprintf(stderr, "bench_player_start: %s\n", qPrintable(what));
  std::exit(1);
}

// The player program menus are copies of: this build's, or another build's named by
// MENUVIA_BENCH_PLAYER (to compare two builds on the same machine).
QString PlayerProgram() {
  const QString other = qEnvironmentVariable("MENUVIA_BENCH_PLAYER");
  return other.isEmpty() ? QStringLiteral(MENUVIA_PLAYER) : other;
}

struct Fixture {
  QTemporaryDir Dir;
  QString OnePage, ManyPages, Demo, DemoWithoutLanguages;

  Fixture() {
    OnePage = MakePlayer(QStringLiteral("one"), 1);
    ManyPages = MakePlayer(QStringLiteral("many"), 2000);
    Demo = MakeDemoPlayer(QStringLiteral("demo"), true);
    DemoWithoutLanguages = MakeDemoPlayer(QStringLiteral("demo-plain"), false);
  }

  // A player whose first page ends it once shown.
  QString Append(const QString& folder, const QString& name) {
    TPageData page;
    TError error;
    if (!LoadFormData(*Project.Forms[0], page, &error)) Fail(error.Message());
    page.FormFade = false;
    TAuAction exit;
    exit.Command = ctExit;
    page.OnShowActions.Actions.push_back(exit);
    if (!StoreFormData(page, *Project.Forms[0], &error)) Fail(error.Message());
    const QString player = QDir(folder).filePath(name);
    QFile::remove(player);
    if (!QFile::copy(PlayerProgram(), player)) Fail(QStringLiteral("cannot copy the player"));
    QFile::setPermissions(player, QFile::permissions(player) | QFile::WriteOwner | QFile::ExeOwner);
    if (!AppendProjectToExe(player, QString(), error)) Fail(error.Message());
    ResetProject(false);
    return player;
  }

  QString MakePlayer(const QString& name, int pages) {
    ResetProject(true);
    for (int i = 1; i < pages; ++i) {
      auto form = std::make_unique<TFormData>();
      form->FormName = QStringLiteral("Page%1").arg(i + 1);
      form->ObjectInfo = std::make_unique<TObjectInfo>();
      form->FormInfoData = Project.Forms[0]->FormInfoData;
      Project.Forms.push_back(std::move(form));
    }
    return Append(Dir.path(), name);
  }

  // The demo in a copy of its folder (the files its pages name), straight to its first page: no
  // splash page before it, no exit page after it.
  // withLanguages: with its translations in languages/ beside it.
  QString MakeDemoPlayer(const QString& name, bool withLanguages) {
    const QString source = QStringLiteral(MENUVIA_SOURCE_DIR "/examples/demo");
    const QString folder = Dir.filePath(name);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString relative = QDir(source).relativeFilePath(file);
      if (!withLanguages && relative.startsWith(QStringLiteral("languages/"))) continue;
      const QString target = QDir(folder).filePath(relative);
      QDir().mkpath(QFileInfo(target).absolutePath());
      QFile::copy(file, target);
    }
    QFile json(QDir(source).filePath(QStringLiteral("demo.json")));
    if (!json.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read demo.json"));
    QString error;
    if (!ProjectFromJson(QJsonDocument::fromJson(json.readAll()).object(), error)) Fail(error);
    Project.SplashScreenName.clear();
    Project.ExitFormName.clear();
    return Append(folder, QStringLiteral("autorun"));
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

// The display a run is shown on: Qt's offscreen platform, or the X server DISPLAY names.
enum class TPlatform { Offscreen, X11 };

struct TRun {
  double Seconds = 0;
  double PeakMiB = 0;
};

// One run of program, timed from start to exit, with its own peak resident size. language, when
// given, is the session's only language setting (LANGUAGE).
TRun RunOnce(const QString& program, TPlatform platform, const char* language = nullptr) {
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
    if (language)
      if (v.rfind("LANGUAGE=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0 || v.rfind("LC_MESSAGES=", 0) == 0 ||
          v.rfind("LANG=", 0) == 0)
        continue;
    variables.push_back(v);
  }
  if (language) variables.push_back(std::string("LANGUAGE=") + language);
  variables.push_back(platform == TPlatform::X11 ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  const QByteArray path = QFile::encodeName(program);
  char* argv[] = {const_cast<char*>(path.constData()), nullptr};

  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, envp.data()) != 0)
    Fail(QStringLiteral("cannot start %1").arg(program));
  int status = 0;
  rusage usage{};
  const auto deadline = t0 + std::chrono::seconds(60);
  // Polled, so that a run that hangs ends the benchmark instead of blocking it.
  while (true) {
    const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
    if (ended == pid) break;
    if (ended < 0) Fail(QStringLiteral("lost %1").arg(program));
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      Fail(QStringLiteral("%1 did not end").arg(program));
    }
    QThread::usleep(200);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(QStringLiteral("%1 did not end cleanly").arg(program));
  return {seconds, double(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Run(benchmark::State& state, const QString& program) {
  for (auto _ : state) state.SetIterationTime(RunOnce(program, TPlatform::Offscreen).Seconds);
}

void BM_MinimalWindow(benchmark::State& state) { Run(state, QStringLiteral(MINIMAL_WINDOW_BINARY)); }
BENCHMARK(BM_MinimalWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_Player1Page(benchmark::State& state) { Run(state, TheFixture().OnePage); }
BENCHMARK(BM_Player1Page)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_Player2000Pages(benchmark::State& state) { Run(state, TheFixture().ManyPages); }
BENCHMARK(BM_Player2000Pages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// What the player reads at start: the settings block and the page table.
void BM_ReadPageTable2000(benchmark::State& state) {
  const QString player = TheFixture().ManyPages;
  for (auto _ : state) {
    TError error;
    if (!LoadProjectFromExe(player, error)) std::abort();
  }
  ResetProject(false);
}
BENCHMARK(BM_ReadPageTable2000)->Unit(benchmark::kMillisecond);

// What the player skims before its user interface starts: every page of a plain menu, for objects
// drawn with OpenGL (found none, so all 2000 are read).
void BM_SkimPages2000(benchmark::State& state) {
  const QString player = TheFixture().ManyPages;
  for (auto _ : state) {
    bool holds = true;
    TError error;
    if (!ExeHoldsObjectKind(player, {otWebBrowser, otFlashPlayer}, holds, error) || holds) std::abort();
  }
}
BENCHMARK(BM_SkimPages2000)->Unit(benchmark::kMillisecond);

// The three in turn within each iteration, so the ratios compare like with like.
void BM_StartRatios(benchmark::State& state) {
  Fixture& f = TheFixture();
  double minimal = 0, one = 0, many = 0;
  for (auto _ : state) {
    minimal += RunOnce(QStringLiteral(MINIMAL_WINDOW_BINARY), TPlatform::Offscreen).Seconds;
    one += RunOnce(f.OnePage, TPlatform::Offscreen).Seconds;
    many += RunOnce(f.ManyPages, TPlatform::Offscreen).Seconds;
  }
  state.counters["player1_over_minimal"] = one / minimal;
  state.counters["player2000_over_player1"] = many / one;
  state.counters["minimal_ms"] = 1000 * minimal / double(state.iterations());
}
BENCHMARK(BM_StartRatios)->Unit(benchmark::kMillisecond)->Iterations(20);

// The demo's first page in its own texts (a session whose language it has no file for) and in
// German (languages/de.po read at start and applied to the page as it is read), in turn within each
// iteration. Target: German starts in at most 1.1 times the own texts' time.
void BM_DemoLanguage(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<double> own, german;
  for (auto _ : state) {
    own.push_back(RunOnce(f.Demo, TPlatform::Offscreen, "fr").Seconds * 1000);
    german.push_back(RunOnce(f.Demo, TPlatform::Offscreen, "de").Seconds * 1000);
  }
  state.counters["own_ms"] = Median(own);
  state.counters["german_ms"] = Median(german);
  state.counters["german_over_own"] = Median(own) > 0 ? Median(german) / Median(own) : 0;
}
BENCHMARK(BM_DemoLanguage)->Unit(benchmark::kMillisecond)->Iterations(20);

// What languages/ beside a menu costs its start: the demo without the folder against the demo with
// it and German chosen (read at start, its pages translated as they are read), in turn within each
// iteration, on the offscreen platform and on the X server DISPLAY names. Target: at most 1.1.
void BM_LanguagesCost(benchmark::State& state, TPlatform platform) {
  if (platform == TPlatform::X11 && qEnvironmentVariableIsEmpty("DISPLAY")) {
    state.SkipWithError("DISPLAY is not set: no X server to start on");
    for (auto _ : state) {
    }
    return;
  }
  Fixture& f = TheFixture();
  std::vector<double> without, german;
  for (auto _ : state) {
    without.push_back(RunOnce(f.DemoWithoutLanguages, platform, "de").Seconds * 1000);
    german.push_back(RunOnce(f.Demo, platform, "de").Seconds * 1000);
  }
  state.counters["without_ms"] = Median(without);
  state.counters["german_ms"] = Median(german);
  state.counters["german_over_without"] = Median(without) > 0 ? Median(german) / Median(without) : 0;
}
BENCHMARK_CAPTURE(BM_LanguagesCost, offscreen, TPlatform::Offscreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_LanguagesCost, x11, TPlatform::X11)->Unit(benchmark::kMillisecond)->Iterations(20);

// Start and peak memory of the minimal window, a plain menu and the demo's first page, in turn
// within each iteration; medians, and the medians' ratios against the minimal window's.
void BM_StartAndMemory(benchmark::State& state, TPlatform platform) {
  if (platform == TPlatform::X11 && qEnvironmentVariableIsEmpty("DISPLAY")) {
    state.SkipWithError("DISPLAY is not set: no X server to start on");
    for (auto _ : state) {
    }
    return;
  }
  Fixture& f = TheFixture();
  const QString programs[] = {QStringLiteral(MINIMAL_WINDOW_BINARY), f.OnePage, f.Demo};
  const char* names[] = {"minimal", "plain", "demo"};
  std::vector<double> ms[3], mib[3];
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      const TRun run = RunOnce(programs[i], platform);
      ms[i].push_back(run.Seconds * 1000);
      mib[i].push_back(run.PeakMiB);
    }
  }
  const double minimalMs = Median(ms[0]), minimalMiB = Median(mib[0]);
  for (int i = 0; i < 3; ++i) {
    const std::string name = names[i];
    state.counters[name + "_ms"] = Median(ms[i]);
    state.counters[name + "_MiB"] = Median(mib[i]);
    if (i == 0) continue;
    state.counters[name + "_start_ratio"] = minimalMs > 0 ? Median(ms[i]) / minimalMs : 0;
    state.counters[name + "_memory_ratio"] = minimalMiB > 0 ? Median(mib[i]) / minimalMiB : 0;
  }
}
BENCHMARK_CAPTURE(BM_StartAndMemory, offscreen, TPlatform::Offscreen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_StartAndMemory, x11, TPlatform::X11)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
