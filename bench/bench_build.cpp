// menuvia-cli build of a project holding 100 MB of pictures, against cp of the project file (the
// same picture bytes) in the same run. Both are real processes, as a user or a pipeline runs them;
// the build also writes the player program (about 1.7 MB) and autorun.inf. Target: at most 1.2x.
// A build replaces the previous menu in one step (written beside it, then given its name); a second
// baseline, cp to a temporary name and mv over the old copy, shows what that step costs by itself.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PageStream.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectFile.h"

namespace {
constexpr int Pictures = 20;  // of about 5 MB each

[[noreturn]] void Fail(const QString& what) {
  std::fprintf(stderr, "bench_build: %s\n", qPrintable(what));
  std::exit(1);
}

struct Fixture {
  QTemporaryDir Dir;
  QString ProjectFile, Output, Copy;
  qint64 Bytes = 0;

  Fixture() {
    // MENUVIA_BENCH_KEEP keeps the generated project for a closer look.
    if (qEnvironmentVariableIsSet("MENUVIA_BENCH_KEEP")) {
      Dir.setAutoRemove(false);
      std::fprintf(stderr, "bench_build: data in %s\n", qPrintable(Dir.path()));
    }
    // A few noise pictures (they do not compress), each stored by several image objects.
    std::vector<QByteArray> pngs;
    for (int i = 0; i < 4; ++i) {
      QImage noise(1150, 1150, QImage::Format_ARGB32);
      auto* random = QRandomGenerator::global();
      for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) line[x] = random->generate();
      }
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      noise.save(&buffer, "PNG", 100);
      pngs.push_back(bytes);
    }
    ResetProject(false);
    IsDesigner = true;
    for (int p = 0; p < Pictures / 4; ++p) {
      TPageData page;
      InitForm(page, QStringLiteral("Pictures %1").arg(p + 1));
      for (int i = 0; i < 4; ++i) {
        auto image = NewAuObject(otImage, QStringLiteral("Image%1").arg(i + 1));
        auto& payload = static_cast<TImagePayload&>(*image->Payload);
        payload.Picture.Kind = TGraphicKind::Png;
        payload.Picture.Data = pngs[size_t(i)];
        page.PanelObject->Objects.push_back(std::move(image));
      }
      auto entry = std::make_unique<TFormData>();
      entry->FormName = QStringLiteral("Page%1").arg(p + 1);
      TError error;
      if (!StoreFormData(page, *entry, &error)) Fail(error.Message());
      Project.Forms.push_back(std::move(entry));
    }
    Project.AppOutputFileName = QStringLiteral("autorun");
    QDir().mkpath(Dir.filePath(QStringLiteral("project")));
    ProjectFile = Dir.filePath(QStringLiteral("project/autorun.mvdsk"));
    TError error;
    if (!SaveProjectToFile(ProjectFile, QString(), error)) Fail(error.Message());
    ResetProject(false);
    Output = Dir.filePath(QStringLiteral("menu"));
    Copy = Dir.filePath(QStringLiteral("copy.mvdsk"));
    Bytes = QFile(ProjectFile).size();
  }

  static double Run(const QString& program, const QStringList& args) {
    const auto start = std::chrono::steady_clock::now();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
      Fail(program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double Build() {
    return Run(QStringLiteral(MENUVIA_CLI), {QStringLiteral("build"), ProjectFile, QStringLiteral("-o"), Output,
                                             QStringLiteral("--player"), QStringLiteral(MENUVIA_PLAYER)});
  }
  double CopyFile() { return Run(QStringLiteral("cp"), {ProjectFile, Copy}); }
  double CopyThenRename() {
    const QString partial = Copy + QStringLiteral(".partial");
    return Run(QStringLiteral("cp"), {ProjectFile, partial}) + Run(QStringLiteral("mv"), {partial, Copy});
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_CpProjectFile(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) state.SetIterationTime(f.CopyFile());
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_CpProjectFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_CpThenMvOver(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) state.SetIterationTime(f.CopyThenRename());
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_CpThenMvOver)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_BuildMenu(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) state.SetIterationTime(f.Build());
  state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_BuildMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Both in turn within one run, so the ratio compares like with like. The kernel writes the earlier
// runs' hundreds of megabytes out while later ones run, and whichever process it throttles then
// pays for them: the ratio of the sums swings with that, the ratio of the medians much less.
void BM_BuildToCpRatio(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<double> build, copy, replace;
  for (auto _ : state) {
    copy.push_back(f.CopyFile());
    replace.push_back(f.CopyThenRename());
    build.push_back(f.Build());
  }
  const auto sum = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); };
  state.counters["build_over_cp"] = sum(copy) > 0 ? sum(build) / sum(copy) : 0;
  state.counters["build_over_cp_mv"] = sum(replace) > 0 ? sum(build) / sum(replace) : 0;
  state.counters["median_build_over_cp"] = Median(copy) > 0 ? Median(build) / Median(copy) : 0;
  state.counters["median_build_over_cp_mv"] = Median(replace) > 0 ? Median(build) / Median(replace) : 0;
  state.counters["MB"] = double(f.Bytes) / (1024 * 1024);
}
BENCHMARK(BM_BuildToCpRatio)->Unit(benchmark::kMillisecond)->Iterations(15);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
