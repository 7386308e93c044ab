// Exporting the demo as a web menu against drawing every page of it as `menuvia-cli render --all`
// does (each page built offscreen, drawn and written as a PNG). The export draws the same pages plus
// every painted object's states and the looks actions give them, writes the page data and copies
// the project's files; the target is at most twice the render. Reported as export / render, both
// measured in turn within one run, with the export's size against the project folder's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/PageStream.h"
#include "objects/PageRender.h"
#include "publish/WebExport.h"
#include "render/StockFonts.h"

#ifndef MENUVIA_SOURCE_DIR
#error "MENUVIA_SOURCE_DIR names the source tree"
#endif

namespace {

qint64 FolderBytes(const QString& folder) {
  qint64 bytes = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    bytes += it.fileInfo().size();
  }
  return bytes;
}

struct Fixture {
  QTemporaryDir Dir;
  QString Demo = QStringLiteral(MENUVIA_SOURCE_DIR "/examples/demo/demo.json");

  Fixture() {
    QFile file(Demo);
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !ProjectFromJson(QJsonDocument::fromJson(file.readAll()).object(), error)) {
      std::fprintf(stderr, "bench_web_export: the demo cannot be read: %s\n", qPrintable(error));
      std::exit(1);
    }
    // As menuvia-cli takes a project: pages read from the file, live controls.
    IsDesigner = true;
    IsDesignPreview = true;
    SourceFileName = QFileInfo(Demo).absoluteFilePath();
    ExeFolder = QFileInfo(Demo).absolutePath() + u'/';
    RegisterStockFonts();
  }

  // What render --all does for every page.
  void RenderAll() {
    const QString folder = Dir.filePath(QStringLiteral("render"));
    QDir().mkpath(folder);
    for (size_t i = 0; i < Project.Forms.size(); ++i) {
      TPageData page;
      if (!LoadFormData(*Project.Forms[i], page)) std::abort();
      TRenderOptions options;
      options.ProjectFolder = QFileInfo(Demo).absolutePath();
      const QImage image = RenderPage(page, options);
      QSaveFile out(QDir(folder).filePath(QStringLiteral("%1.png").arg(i)));
      if (image.isNull() || !out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) std::abort();
    }
  }

  void Export() {
    TWebExportOptions options;
    options.OutputFolder = Dir.filePath(QStringLiteral("web"));
    TWebExportReport report;
    QString message;
    if (!ExportWebMenu(options, report, message)) {
      std::fprintf(stderr, "bench_web_export: %s\n", qPrintable(message));
      std::abort();
    }
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_RenderAllPages(benchmark::State& state) {
  for (auto _ : state) TheFixture().RenderAll();
}
BENCHMARK(BM_RenderAllPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportWebMenu(benchmark::State& state) {
  for (auto _ : state) TheFixture().Export();
}
BENCHMARK(BM_ExportWebMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn within one run, so the ratio compares like with like.
void BM_ExportToRenderRatio(benchmark::State& state) {
  Fixture& f = TheFixture();
  using Clock = std::chrono::steady_clock;
  double exportSeconds = 0, renderSeconds = 0;
  std::clock_t exportCpu = 0, renderCpu = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    f.RenderAll();
    const auto t1 = Clock::now();
    const std::clock_t c1 = std::clock();
    f.Export();
    const auto t2 = Clock::now();
    const std::clock_t c2 = std::clock();
    renderSeconds += std::chrono::duration<double>(t1 - t0).count();
    exportSeconds += std::chrono::duration<double>(t2 - t1).count();
    renderCpu += c1 - c0;
    exportCpu += c2 - c1;
  }
  state.counters["export_over_render"] = renderSeconds > 0 ? exportSeconds / renderSeconds : 0;
  // The processor time of the same two, which a busy machine disturbs less than the wall clock.
  state.counters["cpu_export_over_render"] = renderCpu > 0 ? double(exportCpu) / double(renderCpu) : 0;
  const qint64 project = FolderBytes(QFileInfo(f.Demo).absolutePath()) - QFileInfo(f.Demo).size();
  const qint64 web = FolderBytes(f.Dir.filePath(QStringLiteral("web")));
  state.counters["export_kB"] = double(web) / 1024;
  state.counters["project_kB"] = double(project) / 1024;
  state.counters["export_over_project"] = project > 0 ? double(web) / double(project) : 0;
}
BENCHMARK(BM_ExportToRenderRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
