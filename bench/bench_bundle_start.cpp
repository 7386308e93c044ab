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
#include <chrono>
#include <cstdio>
#include <cstdlib>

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
               QStringLiteral(MENUVIA_BINARY), how});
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
  double system = 0, selfContained = 0;
  for (auto _ : state) {
    system += RunOnce(f.System);
    selfContained += RunOnce(f.SelfContained);
  }
  state.counters["self_contained_over_system"] = selfContained / system;
  state.counters["system_ms"] = 1000 * system / double(state.iterations());
  state.counters["self_contained_ms"] = 1000 * selfContained / double(state.iterations());
}
BENCHMARK(BM_StartRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
