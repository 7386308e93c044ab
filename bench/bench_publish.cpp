// Publishing a project folder of 500 MB in 2000 files to a folder, against cp -r of the same folder
// in the same run: the copy alone (the publish's own, in this process), and menuvia-cli publish as
// a user runs it (which builds the menu first). Target: at most 1.2x.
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
#include "model/ProjectFile.h"
#include "publish/Publish.h"

namespace {
// 2000 files of 250 KiB each, 512,000,000 bytes in all.
constexpr int Files = 2000;
constexpr qint64 FileBytes = 250 * 1024;  // 2000 of them: about 500 MB

// Prints the reason to stderr and ends the process with status 1; it never returns.
[[noreturn]] void Fail(const QString& what) {
  std::fprintf(stderr, "bench_publish: %s\n", qPrintable(what));
  std::exit(1);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds the source folder once, then owns three target folders, one for each way of copying it.
struct Fixture {
  QTemporaryDir Dir;
  QString Source, ProjectFile, CpTarget, CopyTarget, PublishTarget;
  qint64 Bytes = 0;

  Fixture() {
    Source = Dir.filePath(QStringLiteral("project"));
    for (int i = 0; i < Files; ++i) {
      // Files are spread over twenty folders by i % 20. For example, i = 45 gives
      // media5/file45.bin.
      const QString file = QStringLiteral("%1/media%2/file%3.bin").arg(Source).arg(i % 20).arg(i);
      QDir().mkpath(QFileInfo(file).path());
      QFile f(file);
      // Each file is filled with byte char(i).
      QByteArray bytes(FileBytes, char(i));
      for (qint64 at = 0; at < FileBytes; at += 4096) bytes[at] = char(at ^ i);
      if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) Fail(QStringLiteral("cannot write ") + file);
      // Sums to 2000 × 256000 bytes. The benchmarks report throughput and the MB counter from this
      // total.
      Bytes += FileBytes;
    }
    ResetProject(true);
    // The project file is saved into the source folder, so both the copy and the publish have a
    // project to work from.
    ProjectFile = QDir(Source).filePath(QStringLiteral("autorun.mvdsk"));
    TError error;
    if (!SaveProjectToFile(ProjectFile, QString(), error)) Fail(error.Message());
    ResetProject(false);
    CpTarget = Dir.filePath(QStringLiteral("cp"));
    CopyTarget = Dir.filePath(QStringLiteral("copy"));
    PublishTarget = Dir.filePath(QStringLiteral("publish"));
  }

  // Each run writes into an empty folder, as the first publish to a stick does.
  static void Empty(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
  }
  double Cp() {
    // The cp target is removed but not recreated: with the target missing, cp -r makes it a copy
    // of Source, rather than nesting Source inside an existing folder.
    QDir(CpTarget).removeRecursively();
    const auto start = std::chrono::steady_clock::now();
    QProcess p;
    p.start(QStringLiteral("cp"), {QStringLiteral("-r"), Source, CpTarget});
    // Gives cp up to 600000 ms (ten minutes). A timeout or a nonzero exit stops the whole run.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) Fail(QStringLiteral("cp -r failed"));
    return Seconds(start);
  }
  double Copy() {
    Empty(CopyTarget);
    const auto start = std::chrono::steady_clock::now();
    // Uses the in-process copy of the project folder alone, so no menu build is counted.
    const TCopyResult r = CopyProjectFolder(Source, CopyTarget, ProjectFile);
    if (!r.Ok) Fail(r.Error);
    return Seconds(start);
  }
  double Publish() {
    Empty(PublishTarget);
    const auto start = std::chrono::steady_clock::now();
    QProcess p;
    // The command and player paths come from string-literal macros supplied at build time. Failure
    // messages include the command's stderr.
    p.start(QStringLiteral(MENUVIA_CLI), {QStringLiteral("publish"), ProjectFile, QStringLiteral("-o"), PublishTarget,
                                          QStringLiteral("--player"), QStringLiteral(MENUVIA_PLAYER)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
      Fail(QStringLiteral("publish failed: ") + QString::fromUtf8(p.readAllStandardError()));
    return Seconds(start);
  }
};

Fixture& TheFixture() {
  // Built on first use by whichever benchmark runs first; later benchmarks reuse the same source
  // files.
  static Fixture f;
  return f;
}

void BM_CpR(benchmark::State& state) {
  Fixture& f = TheFixture();
  // With manual time, only the span each call measures counts, not clearing its target beforehand.
  for (auto _ : state) state.SetIterationTime(f.Cp());
  // Bytes processed lets the report show throughput per run.
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PublishCopy(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) state.SetIterationTime(f.Copy());
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_PublishCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PublishCommand(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) state.SetIterationTime(f.Publish());
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_PublishCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// All three in turn within one run, so the ratios compare like with like.
void BM_PublishToCpRatio(benchmark::State& state) {
  Fixture& f = TheFixture();
  double cp = 0, copy = 0, publish = 0;
  for (auto _ : state) {
    // The same order in every iteration. Each ratio divides summed times, and a zero cp time
    // reports 0.
    cp += f.Cp();
    copy += f.Copy();
    publish += f.Publish();
  }
  state.counters["copy_over_cp"] = cp > 0 ? copy / cp : 0;
  state.counters["publish_over_cp"] = cp > 0 ? publish / cp : 0;
  state.counters["MB"] = double(f.Bytes) / (1024 * 1024);
  state.counters["files"] = Files;
}
BENCHMARK(BM_PublishToCpRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
