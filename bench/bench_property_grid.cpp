// The property grid in the designer on a page of 200 objects and a fade text (the kind with the
// most rows), in the same run:
//  - filling the grid for the fade text and painting it, against filling a plain QTableWidget with
//    the same number of name/value rows and painting it (target: at most 3 times the plain table);
//  - one character typed into a button's caption: applied to the record as one merged undo step,
//    the grid, the tree and the design surface following, the surface painted (target: 16 ms, a
//    60 fps frame), against drawing the page's whole picture once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <chrono>

#include "AppFixture.h"
#include "designer/EditForm.h"
#include "designer/MainForm.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyGrid.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/ObjectStream.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"
#include "player/AutoRunForm.h"
#include "player/Startup.h"
#include "render/PictureDecode.h"

namespace {

constexpr int ObjectCount = 200;
const TObjectType Kinds[] = {otStandardButton, otSimpleText, otShape, otLabel, otBevel, otPanel, otMemo, otNote};

// Fixture shared by both benchmarks. It holds the designer window, the two objects they measure,
// the caption editor once it is open, and a plain table to compare against.
struct TDesigner {
  // Used as HOME and as the config home below, so the run reads and writes its settings only
  // inside this folder. QTemporaryDir deletes the folder when the fixture dies.
  QTemporaryDir Home;
  std::unique_ptr<TMainForm> Form;
  TAuObject* Button = nullptr;
  TAuObject* Text = nullptr;
  // Stays null until OpenCaption runs, and Key sends its events here, so OpenCaption must come
  // first.
  QLineEdit* Caption = nullptr;
  QTableWidget Plain;

  TDesigner() {
    // The environment is set before InitProcessState so that anything it reads from the home
    // folders sees the temporary ones.
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home.path() + QStringLiteral("/.config")).toUtf8());
    InitProcessState(Home.path() + QStringLiteral("/bin/Menuvia"));
    TPageData page;
    InitForm(page, QStringLiteral("Bench"));
    page.FormFade = false;
    page.Width = 1040;
    page.Height = 820;
    // Objects are placed 20 to a row, 50 apart, with rows 76 apart. For example, i = 27 gives Left
    // 358 and Top 84. The last object, i = 199, sits at Left 958 and Top 692, so its far corner
    // (1002, 752) still lies inside the 1040 × 820 page.
    for (int i = 0; i < ObjectCount; ++i) {
      // Object 0 is the text object. The rest cycle through the eight Kinds by i % 8, so i = 8
      // gives Kinds[0], the standard button that Button points at below.
      const TObjectType kind = i == 0 ? otText : Kinds[i % std::size(Kinds)];
      auto o = NewAuObject(kind, QStringLiteral("O%1").arg(i + 1));
      o->Align = alNone;
      o->Left = 8 + (i % 20) * 50;
      o->Top = 8 + (i / 20) * 76;
      o->Width = 44;
      o->Height = 60;
      o->Payload->SetFirstText(o->ObjectName);
      page.PanelObject->Objects.push_back(std::move(o));
    }
    // The page is stored as a form, saved to Disc/autorun.mvdsk and the project cleared, so the
    // window below opens it from the file at startup.
    ResetProject(false);
    auto entry = std::make_unique<TFormData>();
    entry->FormName = QStringLiteral("Bench");
    StoreFormData(page, *entry);
    Project.Forms.push_back(std::move(entry));
    const QString file = Home.path() + QStringLiteral("/Disc/autorun.mvdsk");
    // The Disc folder has to exist before SaveProjectToFile writes into it.
    QDir().mkpath(Home.path() + QStringLiteral("/Disc"));
    TError error;
    SaveProjectToFile(file, {}, error);
    ResetProject(true);

    Form = std::make_unique<TMainForm>();
    Form->resize(1280, 800);
    Form->Session().SetStartupProject(file);
    // The spy exists before show() so a StartupDone emitted during startup is still caught. wait
    // gives up after 20 s.
    QSignalSpy started(Form.get(), &TMainForm::StartupDone);
    Form->show();
    started.wait(20000);
    TAuObject* root = Form->AutoRunForm->PanelObject();
    // The indexes follow the construction loop: 0 is the text object and 8 is the standard button.
    Text = root->Objects[0].get();
    Button = root->Objects[8].get();
    QCoreApplication::processEvents();

    Plain.setColumnCount(2);
    Plain.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    // Sized like the grid's view, so both tables paint the same area.
    Plain.resize(Form->PropertyGridView->View()->size());
    // Lets the table be shown and painted without a window appearing.
    Plain.setAttribute(Qt::WA_DontShowOnScreen);
    Plain.show();
  }

  // Selects through the project tree's current item, so the property grid follows that selection.
  void Select(TAuObject* object) { Form->ProjectTreeView->setCurrentItem(Form->ProjectTreeView->ObjectItem(object)); }

  // The fade text's rows, from nothing, painted.
  void FillGrid() {
    TPropertyGrid& grid = *Form->PropertyGridView;
    // Emptied first so each fill builds the text object's rows from nothing rather than keeping
    // the rows it already shows.
    grid.ShowNothing();
    grid.ShowObjects({Text});
    // Layout and repaint run synchronously, so their cost falls inside the timed span instead of a
    // later event-loop pass.
    grid.View()->doItemsLayout();
    grid.View()->viewport()->repaint();
  }

  // The same number of rows into a plain table, painted.
  void FillPlain(int rows) {
    // Setting zero rows drops the previous pass's items, so this table also starts from nothing.
    Plain.setRowCount(0);
    Plain.setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
      Plain.setItem(i, 0, new QTableWidgetItem(QStringLiteral("Row %1").arg(i)));
      Plain.setItem(i, 1, new QTableWidgetItem(QStringLiteral("Value %1").arg(i)));
    }
    Plain.doItemsLayout();
    Plain.viewport()->repaint();
  }

  // One key into the open caption editor, the surface painted afterwards.
  void Key(int step) {
    // Even steps type "x" and odd steps send Backspace, so the caption swings between its text and
    // its text plus one x instead of growing.
    const bool back = step % 2 == 1;
    QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backspace : Qt::Key_X, Qt::NoModifier,
                    back ? QString() : QStringLiteral("x"));
    QApplication::sendEvent(Caption, &press);
    // Rebuilds the surface picture and paints it synchronously, so the timing covers the whole
    // chain after the key.
    Form->EditForm->Picture();
    Form->EditForm->repaint();
  }

  void OpenCaption() {
    Select(Button);
    TPropertyGrid& grid = *Form->PropertyGridView;
    // Column 1 of the Caption row is its value cell.
    const QModelIndex index = grid.Model()->index(grid.FindRow(QStringLiteral("Caption")), 1);
    grid.View()->setCurrentIndex(index);
    grid.View()->edit(index);
    // qobject_cast yields null if the open editor is not a QLineEdit.
    Caption = qobject_cast<QLineEdit*>(grid.View()->OpenEditor());
    // Moves the cursor to the end without selecting, so "x" is appended and Backspace removes
    // exactly that character.
    Caption->end(false);
  }

  void WholePicture() {
    // DoRefresh, then a picture and a synchronous paint: the full redraw the single keystroke is
    // measured against.
    Form->EditForm->DoRefresh();
    Form->EditForm->Picture();
    Form->EditForm->repaint();
  }
};

// Returns the one TDesigner held by the application fixture, shared by both benchmarks.
TDesigner& Designer() { return TAppFixture<TDesigner>::Get(); }

using Clock = std::chrono::steady_clock;
// Time from a to b in seconds, as a double.
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_FillGridAgainstPlainTable(benchmark::State& state) {
  TDesigner& d = Designer();
  d.Select(d.Text);
  // Read after selecting the text object, so the plain table gets the same row count that FillGrid
  // produces.
  const int rows = d.Form->PropertyGridView->RowCount();
  double grid = 0, plain = 0;
  int n = 0;
  // Grid and plain table are timed back to back in each iteration, so both see the same machine
  // load. The sums are averaged over n at the end.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    d.FillGrid();
    const auto t1 = Clock::now();
    d.FillPlain(rows);
    const auto t2 = Clock::now();
    grid += Seconds(t0, t1);
    plain += Seconds(t1, t2);
    ++n;
  }
  state.counters["rows"] = rows;
  state.counters["grid_ms"] = n ? grid * 1000 / n : 0;
  state.counters["plain_table_ms"] = n ? plain * 1000 / n : 0;
  // For example, a grid fill of 6 ms against 2 ms for the plain table gives 3.0, which is the
  // limit. A zero plain time reports 0 instead of dividing.
  state.counters["grid_over_plain"] = plain > 0 ? grid / plain : 0;
}
BENCHMARK(BM_FillGridAgainstPlainTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_TypedCaptionAgainstWholePicture(benchmark::State& state) {
  TDesigner& d = Designer();
  // Opened once; the same editor stays open across every iteration.
  d.OpenCaption();
  double key = 0, whole = 0;
  int step = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    d.Key(step++);
    const auto t1 = Clock::now();
    d.WholePicture();
    const auto t2 = Clock::now();
    key += Seconds(t0, t1);
    whole += Seconds(t1, t2);
  }
  state.counters["objects"] = ObjectCount;
  state.counters["key_applied_and_painted_ms"] = step ? key * 1000 / step : 0;
  state.counters["whole_picture_ms"] = step ? whole * 1000 / step : 0;
  // The divisor guards against a zero whole-picture time, as in the grid benchmark.
  state.counters["key_over_whole"] = whole > 0 ? key / whole : 0;
}
// 200 iterations is an even count: 100 x keys and 100 Backspaces, so the caption ends as it began.
BENCHMARK(BM_TypedCaptionAgainstWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  // Falls back to offscreen only when the caller has not already picked a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Created after the QApplication, which every widget needs, and kept until main returns, across
  // both benchmarks.
  const TAppFixture<TDesigner>::TScope designer;
  InitPictureDecoding();
  benchmark::Initialize(&argc, argv);
  // Unknown command-line arguments end the run with exit code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
