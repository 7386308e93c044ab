// Start of the designer (main window built and shown, its start-up project open) with a palette
// group of 300 object templates, against the same start with no Templates folder at all, in the
// same run and in turn within each iteration. The palette reads only the templates' pictures, and
// in the background, so the group should cost the start next to nothing: target at most 1.1×.
// The time until the palette is complete is reported beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "designer/DesignerSettings.h"
#include "designer/MainForm.h"
#include "designer/TemplateLibrary.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PageStream.h"
#include "model/PayloadsFading.h"
#include "model/ProjectFile.h"
#include "objects/TemplatePictures.h"
#include "player/Startup.h"
#include "render/PictureDecode.h"
#include "render/StockFonts.h"

namespace {

constexpr int TemplateCount = 300;

[[noreturn]] void Fail(const QString& what) {
  std::fprintf(stderr, "bench_designer_templates: %s\n", qPrintable(what));
  std::exit(1);
}

struct Fixture {
  QTemporaryDir Dir;
  QString ProjectFile, Empty, Library;

  Fixture() {
    if (!Dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    // A one-page project to open at start, with a few objects on its page.
    ResetProject(true);
    TPageData page;
    TError error;
    if (!LoadFormData(*Project.Forms[0], page, &error)) Fail(error.Message());
    page.FormFade = false;
    for (int i = 0; i < 8; ++i) AddNewObject(*page.PanelObject, i % 2 ? otShape : otFadeButton, 20 + 90 * i, 40);
    if (!StoreFormData(page, *Project.Forms[0], &error)) Fail(error.Message());
    QDir().mkpath(Dir.filePath(QStringLiteral("project")));
    ProjectFile = Dir.filePath(QStringLiteral("project/autorun.mvdsk"));
    if (!SaveProjectToFile(ProjectFile, QString(), error)) Fail(error.Message());
    ResetProject(false);

    // No library at all, and a library with one group of 300 templates of five looks.
    Empty = Dir.filePath(QStringLiteral("none/Templates"));
    Library = Dir.filePath(QStringLiteral("library/Templates"));
    const QString group = Library + QStringLiteral("/Objects/Buttons");
    QDir().mkpath(group);
    for (int look = 0; look < 5; ++look) {
      auto o = NewAuObject(look % 2 ? otShape : otFadeButton, QStringLiteral("Look%1").arg(look));
      o->Width = 120 + 20 * look;
      o->Height = 40 + 8 * look;
      const QImage icon = ObjectTemplateIcon(*o);
      const QString file = group + QStringLiteral("/Look%1").arg(look);
      if (icon.isNull() || !SaveObjectTemplate(file, *o, TemplateBitmapBytes(icon), error)) Fail(error.Message());
    }
    for (int i = 5; i < TemplateCount; ++i)
      if (!QFile::copy(group + QStringLiteral("/Look%1").arg(i % 5),
                       group + QStringLiteral("/%1%2")
                                   .arg(GetObjectTypeName(i % 2 ? otShape : otFadeButton))
                                   .arg(i, 3, 10, QLatin1Char('0'))))
        Fail(QStringLiteral("cannot copy a template"));
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

struct TStart {
  double Started = 0;  // seconds until the start-up project is open
  double Cpu = 0;      // processor seconds until then
  double Filled = 0;   // seconds until the palette has looked at every template
  int Items = 0;
};

TStart StartOnce(const QString& templates) {
  SetTemplatesFolders({templates});
  TStart result;
  const auto t0 = std::chrono::steady_clock::now();
  const std::clock_t c0 = std::clock();
  {
    auto form = std::make_unique<TMainForm>();
    form->Session().SetStartupProject(TheFixture().ProjectFile);
    QEventLoop started;
    QObject::connect(form.get(), &TMainForm::StartupDone, &started, &QEventLoop::quit);
    QTimer::singleShot(30000, &started, [] { Fail(QStringLiteral("the designer did not start")); });
    form->show();
    started.exec();
    result.Started = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    result.Cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    if (form->PaletteFiller->Filling()) {
      QEventLoop filled;
      QObject::connect(form->PaletteFiller, &TTemplateListFiller::Filled, &filled, &QEventLoop::quit);
      filled.exec();
    }
    result.Filled = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    result.Items = form->ObjectTemplateList->count();
    form->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ResetProject(false);
  return result;
}

void BM_StartWithoutTemplates(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(StartOnce(TheFixture().Empty).Started);
}
BENCHMARK(BM_StartWithoutTemplates)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_StartWith300Templates(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(StartOnce(TheFixture().Library).Started);
}
BENCHMARK(BM_StartWith300Templates)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// The two in turn within each iteration, so the ratio compares like with like.
void BM_StartRatio(benchmark::State& state) {
  double none = 0, many = 0, filled = 0, noneCpu = 0, manyCpu = 0;
  int items = 0;
  for (auto _ : state) {
    const TStart without = StartOnce(TheFixture().Empty);
    none += without.Started;
    noneCpu += without.Cpu;
    const TStart s = StartOnce(TheFixture().Library);
    many += s.Started;
    manyCpu += s.Cpu;
    filled += s.Filled;
    items = s.Items;
  }
  const double n = double(state.iterations());
  state.counters["with300_over_without"] = many / none;
  // The processor's share: the start waits for its project on a timer, which the wall clock counts.
  state.counters["cpu_with300_over_without"] = manyCpu / noneCpu;
  state.counters["without_ms"] = 1000 * none / n;
  state.counters["with300_ms"] = 1000 * many / n;
  state.counters["palette_complete_ms"] = 1000 * filled / n;
  state.counters["palette_items"] = items;
}
BENCHMARK(BM_StartRatio)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
  // A home of its own: the designer reads and writes its settings there.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InitProcessState(home.path() + QStringLiteral("/bin/Menuvia"));
  InitPictureDecoding();
  RegisterStockFonts();
  IsDesigner = true;
  TheFixture();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
