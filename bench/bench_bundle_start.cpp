// Start of a self-contained menu (its libraries in the runtime beside the player) against the same
// menu built with the system's libraries, until its first page is shown: the page's show actions
// end the player (the close is deferred by 10 ms in both). Each run is a real process; the two are
// measured in turn within each iteration so that the ratio compares like with like.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/Globals.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"

namespace {

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "bench_bundle_start: %s\n", qPrintable(why));
  std::exit(1);
}

struct Fixture {
  QTemporaryDir Dir;
  QString SelfContained, System;

  Fixture() {
    ResetProject(true);
    TPageData page;
    TError error;
    if (!LoadFormData(*Project.Forms[0], page, &error)) Fail(error.Message());
    page.FormFade = false;
    TAuAction exit;
    exit.Command = ctExit;
    page.OnShowActions.Actions.push_back(exit);
    if (!StoreFormData(page, *Project.Forms[0], &error)) Fail(error.Message());
    Project.AppOutputFileName = QStringLiteral("autorun");
    const QString project = Dir.filePath(QStringLiteral("autorun.mvdsk"));
    if (!SaveProjectToFile(project, QString(), error)) Fail(error.Message());
    ResetProject(false);
    SelfContained = Build(project, QStringLiteral("self-contained"), QStringLiteral("--self-contained"));
    System = Build(project, QStringLiteral("system"), QStringLiteral("--system-libraries"));
  }

  QString Build(const QString& project, const QString& folder, const QString& how) {
    QProcess cli;
    cli.start(QStringLiteral(MENUVIA_CLI_BINARY),
              {QStringLiteral("build"), project, QStringLiteral("-o"), Dir.filePath(folder), QStringLiteral("--player"),
               QStringLiteral(MENUVIA_PLAYER), how});
    if (!cli.waitForFinished(300000) || cli.exitCode() != 0) Fail(QString::fromLocal8Bit(cli.readAllStandardError()));
    return Dir.filePath(folder + QStringLiteral("/autorun"));
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

// Seconds from start to exit of one run of program.
double RunOnce(const QString& program) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  const auto t0 = std::chrono::steady_clock::now();
  process.start(program, {});
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    Fail(program + QStringLiteral(" did not end cleanly"));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Run(benchmark::State& state, const QString& program) {
  RunOnce(program);  // the first start reads the files from disk; every later one from memory
  for (auto _ : state) state.SetIterationTime(RunOnce(program));
}

void BM_SystemLibraries(benchmark::State& state) { Run(state, TheFixture().System); }
BENCHMARK(BM_SystemLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_SelfContained(benchmark::State& state) { Run(state, TheFixture().SelfContained); }
BENCHMARK(BM_SelfContained)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StartRatio(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<double> system, selfContained, ratios;
  for (auto _ : state) {
    system.push_back(RunOnce(f.System));
    selfContained.push_back(RunOnce(f.SelfContained));
    ratios.push_back(selfContained.back() / system.back());
  }
  // On a busy machine single starts vary by half; the median of the pairs' ratios and the ratio of
  // the fastest starts are what other work disturbs least.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double fastestSystem = *std::min_element(system.begin(), system.end()),
               fastestSelfContained = *std::min_element(selfContained.begin(), selfContained.end());
  state.counters["self_contained_over_system"] = median(ratios);
  state.counters["fastest_self_contained_over_system"] = fastestSelfContained / fastestSystem;
  state.counters["system_ms"] = 1000 * median(system);
  state.counters["self_contained_ms"] = 1000 * median(selfContained);
}
BENCHMARK(BM_StartRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
