// The containers: docking of their children (exact rectangles over a table of layouts, nested
// containers, hidden objects), the splitter's drag, the tab notebook's pages and icons, the panel's
// background, the group box and scroll box, the standard controls and the media shells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <map>

#include "ControlTestSupport.h"
#include "model/Paths.h"
#include "objects/Containers.h"
#include "objects/MediaShells.h"
#include "objects/StandardControls.h"
#include "render/PaintedControls.h"
#include "render/PanelBack.h"
#include "render/PictureDecode.h"

namespace {
// Short name for BoundsOf. The docking tests compare it with each child's expected rectangle,
// given in the coordinates of its container's child area.
QRect Bounds(const TAuObject& o) { return BoundsOf(o); }

// One docked child. Stored is written into its record before the build. Expected is checked
// against its bounds afterwards, unless Visible is false, which only checks that it is not shown,
// or FillsClient is set, which takes the container's ChildClientRect instead.
struct TChild {
  const char* Name;
  TAlign Align;
  QRect Stored;
  QRect Expected;  // in the container's child area
  bool Visible = true;
  bool FillsClient = false;  // expected: the container's whole child area
};

// One layout: a container of the given type and size, holding the children in list order. List
// order decides the order within a side.
struct TDockCase {
  const char* What;
  TObjectType Container;
  QSize Size;
  std::vector<TChild> Children;
};
}  // namespace

// Worked example from the first case, a 400 × 300 box. Top takes rows 0–30 and bottom rows
// 280–300. Left and right then share the 250 rows between them: left is 50 wide, and right is 60
// wide at x 340. The client gets the rest, 50, 30, 290, 250. The alNone child keeps its stored
// rectangle.
TEST(ControlsDocking, LayoutsGiveExactRectangles) {
  const TDockCase cases[] = {
      {"one of each side",
       otPanel,
       {400, 300},
       {{"T", alTop, {9, 9, 10, 30}, {0, 0, 400, 30}},
        {"B", alBottom, {9, 9, 10, 20}, {0, 280, 400, 20}},
        {"L", alLeft, {9, 9, 50, 10}, {0, 30, 50, 250}},
        {"R", alRight, {9, 9, 60, 10}, {340, 30, 60, 250}},
        {"C", alClient, {9, 9, 10, 10}, {50, 30, 290, 250}},
        {"Free", alNone, {7, 8, 20, 21}, {7, 8, 20, 21}}}},
      {"list order within a side, client listed first",
       otPanel,
       {200, 100},
       {{"C", alClient, {0, 0, 1, 1}, {20, 10, 170, 90}},
        {"T1", alTop, {0, 0, 1, 5}, {0, 0, 200, 5}},
        {"L1", alLeft, {0, 0, 15, 1}, {0, 10, 15, 90}},
        {"T2", alTop, {0, 0, 1, 5}, {0, 5, 200, 5}},
        {"R1", alRight, {0, 0, 10, 1}, {190, 10, 10, 90}},
        {"L2", alLeft, {0, 0, 5, 1}, {15, 10, 5, 90}}}},
      {"sizes larger than the room are cut to it",
       otPanel,
       {100, 80},
       {{"T", alTop, {0, 0, 1, 50}, {0, 0, 100, 50}},
        {"B", alBottom, {0, 0, 1, 50}, {0, 50, 100, 30}},
        {"L", alLeft, {0, 0, 500, 1}, {0, 50, 100, 0}},
        {"C", alClient, {0, 0, 1, 1}, {100, 50, 0, 0}}}},
      {"hidden objects take no room live",
       otPanel,
       {200, 100},
       {{"Hidden", alTop, {0, 0, 1, 40}, {0, 0, 200, 40}, false},
        {"T", alTop, {0, 0, 1, 10}, {0, 0, 200, 10}},
        {"C", alClient, {0, 0, 1, 1}, {0, 10, 200, 90}}}},
      {"inside a group box, below its caption",
       otGroupBox,
       {200, 100},
       {{"C", alClient, {0, 0, 1, 1}, {}, true, true}, {"Free", alNone, {3, 4, 5, 6}, {3, 4, 5, 6}}}},
      {"inside a scroll box, in its visible area",
       otScrollBox,
       {204, 104},
       {{"T", alTop, {0, 0, 1, 30}, {0, 0, 200, 30}}, {"C", alClient, {0, 0, 1, 1}, {0, 30, 200, 70}}}},
  };
  // Each case is built from fresh records and a fresh host, so nothing carries over between
  // layouts.
  for (const TDockCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The box sits at (5, 6) on the page, so the expected rectangles are relative to the box and
    // not to the page.
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 500, 400}, alClient);
    TAuObject& box = AddChild(*root, MakeObject(c.Container, QStringLiteral("Box"), QRect(QPoint(5, 6), c.Size)));
    // Without a border the panel's child area is the whole box; the 400 × 300 case relies on this.
    // The group box and scroll box keep their frames.
    if (c.Container == otPanel) static_cast<TPanelPayload&>(*box.Payload).BorderStyle = TBorderStyle::bsNone;
    for (const TChild& child : c.Children) {
      // Every child is a panel. Only its alignment and stored rectangle matter for docking.
      TAuObject& o = AddChild(box, MakeObject(otPanel, QString::fromLatin1(child.Name), child.Stored, child.Align));
      o.Visible = child.Visible;
    }
    // Built in the default mode, in which the hidden case expects hidden children to take no room,
    // as in the live build of the next test.
    TControlHost host(QSize(500, 400));
    ASSERT_TRUE(host.Build(*root));
    // Docking moves the box's children only; the box keeps its own stored rectangle.
    EXPECT_EQ(Bounds(box), QRect(QPoint(5, 6), c.Size));
    QRect client = ControlOf(box)->ChildClientRect();
    // Example: with a caption 16 pixels high, the child area is 2, 18, 196, 80. That leaves 2
    // pixels of frame on each side and the caption above.
    if (c.Container == otGroupBox) {
      // The caption's line and the frame stay free.
      const int caption = QFontMetrics(ToQFont(static_cast<TGroupBoxPayload&>(*box.Payload).Font)).height();
      EXPECT_EQ(client, QRect(2, caption + 2, 196, 100 - caption - 4));
    }
    for (size_t i = 0; i < c.Children.size(); ++i) {
      const TChild& child = c.Children[i];
      // A hidden child's Expected is not compared; only its absence from the screen is.
      if (!child.Visible) {
        EXPECT_FALSE(IsShownOnScreen(*box.Objects[i])) << child.Name;
        continue;
      }
      // FillsClient cases cannot list a fixed rectangle, because the group box's caption height
      // depends on its font.
      const QRect expected = child.FillsClient ? client : child.Expected;
      EXPECT_EQ(Bounds(*box.Objects[i]), expected) << child.Name;
      // Docking moves the widgets only: the records keep what was stored.
      EXPECT_EQ(QRect(box.Objects[i]->Left, box.Objects[i]->Top, box.Objects[i]->Width, box.Objects[i]->Height),
                child.Stored)
          << child.Name;
    }
  }
}

// The same records are built twice. Live, the hidden memo takes no room and the client fills all
// 200 × 100. On the editing canvas, the hidden memo still holds its 40 rows and the client starts
// below them.
TEST(ControlsDocking, HiddenObjectsTakeRoomOnTheEditingCanvas) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 200, 100}, alClient);
  TAuObject& hidden = AddChild(*root, MakeObject(otMemo, QStringLiteral("Hidden"), {0, 0, 1, 40}, alTop));
  hidden.Visible = false;
  TAuObject& client = AddChild(*root, MakeObject(otMemo, QStringLiteral("C"), {0, 0, 1, 1}, alClient));
  for (bool live : {true, false}) {
    TControlHost host(QSize(200, 100));
    ASSERT_TRUE(host.Build(*root, live));
    // The second argument chooses between a live page and the editing canvas.
    EXPECT_EQ(Bounds(client), live ? QRect(0, 0, 200, 100) : QRect(0, 40, 200, 60));
    // Shown again live: it takes its room back.
    if (live) {
      // RecordChanged with Common is what makes the live layout notice the visibility change.
      // Setting the field alone would not be seen by the host.
      hidden.Visible = true;
      ControlOf(hidden)->RecordChanged(TRecordChange::Common);
      EXPECT_EQ(Bounds(client), QRect(0, 40, 200, 60));
      // Reset because the editing-canvas pass reuses these records and must start with the memo
      // hidden again.
      hidden.Visible = false;
    }
  }
}

// Nested docking: Side is 150 wide at the left, Inner fills it, and Leaf takes its bottom 100 rows
// (y 380). The borderless scroll box Fill takes the other 490 columns, and Deep fills it.
TEST(ControlsDocking, NestedContainersAreLaidOutOnceAtTheirFinalSize) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 640, 480}, alClient);
  TAuObject& side = AddChild(*root, MakeObject(otPanel, QStringLiteral("Side"), {0, 0, 150, 1}, alLeft));
  TAuObject& inner = AddChild(side, MakeObject(otPanel, QStringLiteral("Inner"), {0, 0, 1, 1}, alClient));
  TAuObject& leaf = AddChild(inner, MakeObject(otPanel, QStringLiteral("Leaf"), {0, 0, 1, 100}, alBottom));
  TAuObject& fill = AddChild(*root, MakeObject(otScrollBox, QStringLiteral("Fill"), {0, 0, 1, 1}, alClient));
  static_cast<TScrollBoxPayload&>(*fill.Payload).BorderStyle = TBorderStyle::bsNone;
  TAuObject& deep = AddChild(fill, MakeObject(otPanel, QStringLiteral("Deep"), {0, 0, 1, 1}, alClient));
  TControlHost host(QSize(640, 480));
  // The third argument is not explained here; this test only checks the layout and background
  // counts it leads to.
  ASSERT_TRUE(host.Build(*root, true, false));
  EXPECT_EQ(Bounds(*root), QRect(0, 0, 640, 480));
  EXPECT_EQ(Bounds(side), QRect(0, 0, 150, 480));
  EXPECT_EQ(Bounds(inner), QRect(0, 0, 150, 480));
  EXPECT_EQ(Bounds(leaf), QRect(0, 380, 150, 100));
  EXPECT_EQ(Bounds(fill), QRect(150, 0, 490, 480));
  EXPECT_EQ(Bounds(deep), QRect(0, 0, 490, 480));
  // Each background is built once, at its final size, when the page is first drawn.
  for (TAuObject* o : {root.get(), &side, &inner, &leaf, &deep})
    EXPECT_EQ(ControlOf(*o)->RebuildCount(), 0) << o->ObjectName.toStdString();
  (void)host.Window->grab();
  // The first grab paints every panel once. Each count of 1 shows that no background was built at
  // an intermediate size.
  for (TAuObject* o : {root.get(), &side, &inner, &leaf, &deep})
    EXPECT_EQ(ControlOf(*o)->RebuildCount(), 1) << o->ObjectName.toStdString();
  EXPECT_EQ(static_cast<TAuPanel*>(ControlOf(deep))->BackImage().size(), QSize(490, 480));

  // The host grows: the page follows, and only what changed size is rebuilt.
  host.Window->resize(700, 480);
  host.Window->show();
  // The layout may follow the resize only once events are processed, so the test waits for 700 −
  // 150 = 550 before grabbing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Bounds(fill).width() == 550; }));
  (void)host.Window->grab();
  EXPECT_EQ(Bounds(side), QRect(0, 0, 150, 480));
  EXPECT_EQ(ControlOf(side)->RebuildCount(), 1);
  EXPECT_EQ(ControlOf(leaf)->RebuildCount(), 1);
  EXPECT_EQ(ControlOf(deep)->RebuildCount(), 2);
}

namespace {
// Page 400 × 300: a left panel (width 100), a splitter docked left beside it, a client memo.
struct TSplitterPage {
  // Members are initialised in declaration order, so Root exists before the children are added to
  // it. Left is added before Split, which makes it the splitter's neighbour on the left side.
  std::unique_ptr<TAuObject> Root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& Left = AddChild(*Root, MakeObject(otPanel, QStringLiteral("Left"), {0, 0, 100, 1}, alLeft));
  TAuObject& Split = AddChild(*Root, MakeObject(otSplitter, QStringLiteral("Split"), {0, 0, 5, 1}, alLeft));
  TAuObject& Rest = AddChild(*Root, MakeObject(otMemo, QStringLiteral("Rest"), {0, 0, 1, 1}, alClient));
  // The host is declared last; each test builds it from Root itself, which lets settings on the
  // splitter's payload take effect first.
  TControlHost Host{QSize(400, 300)};

  TSplitterPayload& Payload() { return static_cast<TSplitterPayload&>(*Split.Payload); }
  // Presses 2 pixels into the 5-wide bar and at height 50, then moves by dx. The target is fixed
  // in global coordinates because the bar moves while it is dragged: each later point is mapped
  // back from the global target into the bar's current position.
  void Drag(int dx) {
    QWidget* bar = TControlHost::WidgetOf(Split);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 50));
    // Two steps: the bar moves under the mouse while it is dragged.
    const QPoint target = bar->mapToGlobal(QPoint(2 + dx, 50));
    QTest::mouseMove(bar, bar->mapFromGlobal(target - QPoint(dx / 2, 0)));
    QTest::mouseMove(bar, bar->mapFromGlobal(target));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(target));
  }
};
}  // namespace

TEST(ControlsSplitter, DragResizesTheNeighbourWithinItsLimits) {
  struct Case {
    const char* What;
    int MinSize;
    bool AutoSnap;
    TResizeStyle Style;
    int Dx;
    int Expected;
  };
  // From a left panel 100 wide: +50 gives 150, and −40 gives 60. −90 would give 10, so it is held
  // at MinSize 30, or snapped to 0 with AutoSnap. +500 is held at 400 − 30 − 5 = 365. With rsLine
  // the width is applied on release, 100 + 20 = 120.
  const Case cases[] = {
      {"wider", 30, false, rsUpdate, 50, 150},
      {"narrower", 30, false, rsUpdate, -40, 60},
      {"held at the minimum", 30, false, rsUpdate, -90, 30},
      {"snapped closed at the minimum", 30, true, rsUpdate, -90, 0},
      // 400 less the minimum less the others on this axis (the bar's 5) is the most it can take.
      {"held at the most the room allows", 30, false, rsUpdate, 500, 365},
      {"resized when let go", 30, false, rsLine, 20, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TSplitterPage page;
    page.Payload().MinSize = c.MinSize;
    page.Payload().AutoSnap = c.AutoSnap;
    page.Payload().ResizeStyle = c.Style;
    ASSERT_TRUE(page.Host.Build(*page.Root));
    // The neighbour is the panel docked on the splitter's side ahead of it in the list; the drag
    // resizes this panel.
    ASSERT_EQ(static_cast<TAuSplitter*>(ControlOf(page.Split))->Neighbour(), &page.Left);
    page.Drag(c.Dx);
    // Unlike docking, which leaves records untouched, a splitter drag writes the new width back
    // into the neighbour's record.
    EXPECT_EQ(page.Left.Width, c.Expected);
    EXPECT_EQ(Bounds(page.Left), QRect(0, 0, c.Expected, 300));
    EXPECT_EQ(Bounds(page.Split), QRect(c.Expected, 0, 5, 300));
    // The memo takes what the panel and the 5-wide bar leave: 400 − w − 5 columns from x w + 5.
    EXPECT_EQ(Bounds(page.Rest), QRect(c.Expected + 5, 0, 395 - c.Expected, 300));
  }
}

// On the editing canvas the same drag changes neither the record nor the shown width, which both
// stay at 100.
TEST(ControlsSplitter, EditingCanvasDoesNotResize) {
  TSplitterPage page;
  ASSERT_TRUE(page.Host.Build(*page.Root, false));
  page.Drag(50);
  EXPECT_EQ(page.Left.Width, 100);
  EXPECT_EQ(Bounds(page.Left).width(), 100);
}

// For alTop and alBottom the neighbour's height is checked, and for alRight its width. Either way
// an 80-pixel neighbour dragged 20 towards itself ends at 60.
TEST(ControlsSplitter, FindsTheNeighbourOnEachSide) {
  struct Case {
    TAlign Align;
    bool Horizontal;
  };
  for (const Case c : {Case{alTop, false}, Case{alBottom, false}, Case{alRight, true}}) {
    SCOPED_TRACE(int(c.Align));
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& other = AddChild(*root, MakeObject(otPanel, QStringLiteral("Other"), {0, 0, 80, 80}, c.Align));
    TAuObject& split = AddChild(*root, MakeObject(otSplitter, QStringLiteral("Split"), {0, 0, 5, 5}, c.Align));
    static_cast<TSplitterPayload&>(*split.Payload).AutoSnap = false;
    TControlHost host(QSize(400, 300));
    ASSERT_TRUE(host.Build(*root));
    EXPECT_EQ(static_cast<TAuSplitter*>(ControlOf(split))->Neighbour(), &other);
    // Dragging towards the neighbour makes it smaller.
    QWidget* bar = TControlHost::WidgetOf(split);
    // A top splitter lies below its neighbour, so moving up shrinks it. A bottom one lies above,
    // so moving down shrinks it. A right one lies left of its neighbour, so moving right shrinks
    // it.
    const QPoint towards = c.Align == alTop ? QPoint(0, -20) : c.Align == alBottom ? QPoint(0, 20) : QPoint(20, 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(bar, QPoint(2, 2) + towards);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(bar->mapToGlobal(QPoint(2, 2))));
    EXPECT_EQ(c.Horizontal ? other.Width : other.Height, 60);
  }
}

namespace {
// An 8 × 8 image of one colour, encoded as PNG so it can stand in a tab sheet's Icon field.
TPicture SolidPicture(QColor color) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(color);
  return EncodePicture(image, TGraphicKind::Png);
}
}  // namespace

// Three sheets, the middle one without an icon; the invalid QColor marks the missing icon.
TEST(ControlsTabNotebook, ShowsItsDefaultPageAndIconsAfterLoading) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& book = AddChild(*root, MakeObject(otTabNotebook, QStringLiteral("Book"), {10, 10, 300, 200}));
  auto& payload = static_cast<TTabNotebookPayload&>(*book.Payload);
  payload.DefaultActivePageIndex = 2;
  payload.IconWidth = 12;
  payload.IconHeight = 10;
  const QColor colors[] = {Qt::red, QColor(), Qt::blue};
  for (int i = 0; i < 3; ++i) {
    TAuObject& sheet = AddChild(book, MakeObject(otTabSheet, QStringLiteral("Sheet%1").arg(i)));
    auto& p = static_cast<TTabSheetPayload&>(*sheet.Payload);
    p.Caption = QStringLiteral("Tab %1").arg(i);
    if (colors[i].isValid()) p.Icon = SolidPicture(colors[i]);
  }
  TControlHost host(QSize(400, 300));
  ASSERT_TRUE(host.Build(*root));
  auto* notebook = static_cast<TAuTabNotebook*>(ControlOf(book));
  ASSERT_EQ(notebook->PageCount(), 3);
  EXPECT_EQ(notebook->ActivePageIndex(), 2);
  EXPECT_TRUE(IsShownOnScreen(*book.Objects[2]));
  EXPECT_FALSE(IsShownOnScreen(*book.Objects[0]));
  // Tab captions and pages follow the order of the sheets in the record's Objects.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notebook->Tabs()->tabText(i), QStringLiteral("Tab %1").arg(i));
    EXPECT_EQ(notebook->Page(i)->AuObject, book.Objects[size_t(i)].get());
  }
  // A page's image index is its own index when it has an icon, and −1 when it has none. So the
  // icon list keeps one slot per page and does not shift the indexes.
  EXPECT_EQ(notebook->ImageIndex(0), 0);
  EXPECT_EQ(notebook->ImageIndex(1), -1);
  EXPECT_EQ(notebook->ImageIndex(2), 2);
  EXPECT_TRUE(notebook->Tabs()->tabIcon(1).isNull());
  EXPECT_FALSE(notebook->Tabs()->tabIcon(2).isNull());
  // One white picture of the icon size per page, the icon stretched over it where there is one.
  ASSERT_EQ(notebook->IconImages().size(), 3u);
  // (6, 5) is the middle of a 12 × 10 picture. It shows the icon's colour, or white where the page
  // has no icon.
  for (int i = 0; i < 3; ++i) {
    const QImage& image = notebook->IconImages()[size_t(i)];
    EXPECT_EQ(image.size(), QSize(12, 10));
    EXPECT_EQ(image.pixelColor(6, 5), colors[i].isValid() ? colors[i] : QColor(Qt::white)) << i;
  }

  // A stored page outside the pages shows the page activated last.
  payload.DefaultActivePageIndex = 7;
  TControlHost again(QSize(400, 300));
  ASSERT_TRUE(again.Build(*root));
  EXPECT_EQ(static_cast<TAuTabNotebook*>(ControlOf(book))->ActivePageIndex(), 1);

  // A sheet added later joins as the last page and gets its icon at once.
  auto added = MakeObject(otTabSheet, QStringLiteral("Added"));
  static_cast<TTabSheetPayload&>(*added->Payload).Icon = SolidPicture(Qt::green);
  TAuObject& sheet = AddChild(book, std::move(added));
  // Adding a control after the build goes through the notebook's ChildHost and Context, as the
  // build itself would.
  ASSERT_TRUE(CreateObjectControl(sheet, ControlOf(book)->ChildHost(), ControlOf(book)->Context()));
  auto* grown = static_cast<TAuTabNotebook*>(ControlOf(book));
  ASSERT_EQ(grown->PageCount(), 4);
  EXPECT_EQ(grown->ImageIndex(3), 3);
  // The picture is built at once from the sheet's icon, so green shows at its middle without a
  // rebuild.
  EXPECT_EQ(grown->IconImages()[3].pixelColor(6, 5), QColor(Qt::green));
}

// A click on a tab counts as the notebook's, and a click inside a sheet as the sheet's. Neither
// click counts for the other object.
TEST(ControlsTabNotebook, TabBarClicksAreTheNotebooksAndSheetClicksTheSheets) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& book = AddChild(*root, MakeObject(otTabNotebook, QStringLiteral("Book"), {10, 10, 300, 200}));
  TAuObject& sheet = AddChild(book, MakeObject(otTabSheet, QStringLiteral("Sheet")));
  static_cast<TTabSheetPayload&>(*sheet.Payload).Caption = QStringLiteral("First");
  TControlHost host(QSize(400, 300));
  ASSERT_TRUE(host.Build(*root));
  auto* notebook = static_cast<TAuTabNotebook*>(ControlOf(book));
  QTabBar* bar = notebook->Tabs()->tabBar();
  const QPoint onTab = bar->tabRect(0).center();
  QTest::mouseClick(bar, Qt::LeftButton, {}, onTab);
  const auto& e = host.Events;
  EXPECT_EQ(e.Count(TRecordedEvent::Click, &book), 1);
  ASSERT_TRUE(e.Last(TRecordedEvent::Down));
  // The press position is reported in the notebook's widget coordinates, mapped from the tab bar's
  // own coordinates.
  EXPECT_EQ(e.Last(TRecordedEvent::Down)->Pos, bar->mapTo(notebook->Widget(), onTab));
  EXPECT_EQ(e.Count(TRecordedEvent::Click, &sheet), 0);

  host.Events.Clear();
  QTest::mouseClick(TControlHost::WidgetOf(sheet), Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(e.Count(TRecordedEvent::Click, &sheet), 1);
  EXPECT_EQ(e.Count(TRecordedEvent::Click, &book), 0);
  // Inside the sheet, the position stays in the sheet's own coordinates, as clicked.
  EXPECT_EQ(e.Last(TRecordedEvent::Down)->Pos, QPoint(30, 30));
}

// Checked with and without a border. bsSingle takes 2 pixels on each side, so the 120 × 90 panel
// has a 116 × 86 client, and the child host sits at (2, 2).
TEST(ControlsPanel, BackgroundFillsTheClientAndIsRebuiltOnlyForANewSizeOrLook) {
  for (TBorderStyle border : {TBorderStyle::bsNone, TBorderStyle::bsSingle}) {
    SCOPED_TRACE(int(border));
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& panel = AddChild(*root, MakeObject(otPanel, QStringLiteral("P"), {10, 20, 120, 90}));
    auto& p = static_cast<TPanelPayload&>(*panel.Payload);
    p.BorderStyle = border;
    p.Color = 0x00336699;
    p.PanelBack.GradientStyle = gsTopBottom;
    p.PanelBack.GradientColor = 0x00FFFFFF;
    TControlHost host(QSize(400, 300));
    ASSERT_TRUE(host.Build(*root));
    auto* control = static_cast<TAuPanel*>(ControlOf(panel));
    const int edge = border == TBorderStyle::bsSingle ? 2 : 0;
    const QSize client(120 - 2 * edge, 90 - 2 * edge);
    EXPECT_EQ(control->ChildHost()->geometry(), QRect(QPoint(edge, edge), client));
    // Built when first painted, at the client's size.
    auto paint = [&] { (void)host.Window->grab(); };
    paint();
    TPanelBackContext context;
    context.PanelColor = p.Color;
    context.Font = p.Font;
    // The panel's picture must equal a fresh build for the client size, with the panel's colour
    // and font as context.
    EXPECT_EQ(control->BackImage(), BuildPanelBackImage(client, p.PanelBack, context));
    EXPECT_EQ(control->RebuildCount(), 1);
    paint();
    EXPECT_EQ(control->RebuildCount(), 1);

    // A move keeps the size, so no rebuild. A new width does rebuild: 150 − 2·edge wide. So does a
    // payload change to the look, which makes a third build.
    panel.Left = 50;
    control->RecordChanged(TRecordChange::Bounds);
    paint();
    EXPECT_EQ(control->RebuildCount(), 1);
    panel.Width = 150;
    control->RecordChanged(TRecordChange::Bounds);
    paint();
    EXPECT_EQ(control->RebuildCount(), 2);
    EXPECT_EQ(control->BackImage().width(), 150 - 2 * edge);
    p.PanelBack.GradientColor = 0;
    control->RecordChanged(TRecordChange::Payload);
    paint();
    EXPECT_EQ(control->RebuildCount(), 3);
  }
}

// Stored values near the int range cannot be shown as they are. The control is bounded to
// MaxControlExtent on both axes and no background picture is made, yet the page still paints.
TEST(ControlsPanel, HugeStoredSizesAreBoundedAndPaintedWithoutAPicture) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 300, 200}, alClient);
  TAuObject& huge =
      AddChild(*root, MakeObject(otPanel, QStringLiteral("Huge"), {-2000000000, 5, 2000000000, 2000000000}));
  TControlHost host(QSize(300, 200));
  ASSERT_TRUE(host.Build(*root));
  const QRect g = Bounds(huge);
  EXPECT_EQ(g.size(), QSize(MaxControlExtent, MaxControlExtent));
  EXPECT_TRUE(static_cast<TAuPanel*>(ControlOf(huge))->BackImage().isNull());
  EXPECT_FALSE(host.Window->grab().isNull());
  // Shown bounded, stored as read.
  StoreControlsToRecords(*root);
  EXPECT_EQ(huge.Left, -2000000000);
  EXPECT_EQ(huge.Width, 2000000000);
}

// On the editing canvas the group box must match PaintGroupBoxClassic pixel for pixel, painted on
// a transparent premultiplied image of the same 150 × 100 size.
TEST(ControlsGroupBox, ClassicLookOnTheEditingCanvas) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 300, 200}, alClient);
  TAuObject& box = AddChild(*root, MakeObject(otGroupBox, QStringLiteral("G"), {10, 10, 150, 100}));
  auto& p = static_cast<TGroupBoxPayload&>(*box.Payload);
  p.Caption = QStringLiteral("Options");
  p.Color = 0x0080C0E0;
  TControlHost host(QSize(300, 200));
  ASSERT_TRUE(host.Build(*root, false));
  QImage expected(150, 100, QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::transparent);
  {
    QPainter painter(&expected);
    PaintGroupBoxClassic(painter, expected.size(), p);
  }
  const QImage shown = TControlHost::WidgetOf(box)->grab().toImage().convertToFormat(expected.format());
  EXPECT_EQ(shown, expected);

  // Live it is the platform's box on its own colour.
  TControlHost live(QSize(300, 200));
  ASSERT_TRUE(live.Build(*root));
  QWidget* liveBox = TControlHost::WidgetOf(box);
  const QImage liveShown = liveBox->grab().toImage().convertToFormat(expected.format());
  // (2, 2) lies above the platform frame, where the box's own colour shows. The image as a whole
  // differs from the classic one.
  EXPECT_EQ(liveShown.pixelColor(2, 2), ToQColor(p.Color)) << "above the frame, the box's colour";
  EXPECT_NE(liveShown, expected);
  EXPECT_EQ(static_cast<QGroupBox*>(TControlHost::WidgetOf(box))->title(), QStringLiteral("Options"));
}

// The scroll box's child area grows to hold every child. A 97 × 25 button at (500, 400) makes it
// 597 × 425. Scroll bars appear only live; on the editing canvas they are always off.
TEST(ControlsScrollBox, ScrollBarsOnlyLiveAndTheAreaHoldsEveryChild) {
  for (bool live : {true, false}) {
    SCOPED_TRACE(live ? "live" : "editing");
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& box = AddChild(*root, MakeObject(otScrollBox, QStringLiteral("S"), {0, 0, 200, 150}));
    TAuObject& far = AddChild(box, MakeObject(otStandardButton, QStringLiteral("Far"), {500, 400, 97, 25}));
    TControlHost host(QSize(400, 300));
    ASSERT_TRUE(host.Build(*root, live));
    auto* area = static_cast<QScrollArea*>(TControlHost::WidgetOf(box));
    const Qt::ScrollBarPolicy policy = live ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    EXPECT_EQ(area->horizontalScrollBarPolicy(), policy);
    EXPECT_EQ(area->verticalScrollBarPolicy(), policy);
    EXPECT_EQ(ControlOf(box)->ChildHost()->size(), QSize(597, 425));
    EXPECT_EQ(area->horizontalScrollBar()->isVisible(), live);
    // Moved closer, the area shrinks back to the visible part.
    far.Left = 10;
    far.Top = 10;
    // After the move, the children fit in the viewport, so the child area falls back to exactly
    // the viewport's size.
    ControlOf(far)->RecordChanged(TRecordChange::Bounds);
    EXPECT_EQ(ControlOf(box)->ChildHost()->size(), area->viewport()->size());
  }
}

TEST(ControlsStandard, TextViewsShowTheirRecords) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& memo = AddChild(*root, MakeObject(otMemo, QStringLiteral("M"), {0, 0, 150, 100}));
  auto& m = static_cast<TMemoPayload&>(*memo.Payload);
  // The record's line breaks are \r\n. The view shows them as \n.
  m.Lines = QStringLiteral("first\r\nsecond");
  m.Alignment = taCenter;
  m.ScrollBars = ssBoth;
  m.WordWrap = false;
  // The low byte is red, so this value gives the yellow base colour checked below.
  m.Color = 0x0000FFFF;
  m.BorderStyle = TBorderStyle::bsNone;
  m.TabStop = true;
  memo.Cursor = -21;
  TAuObject& rich = AddChild(*root, MakeObject(otRichText, QStringLiteral("R"), {200, 0, 150, 100}));
  auto& r = static_cast<TRichTextPayload&>(*rich.Payload);
  // Real RTF: the view must parse it, and its plain text is "bold plain".
  r.Document = QByteArray("{\\rtf1\\ansi {\\b bold} plain\\par}");
  r.ScrollBars = ssNone;
  r.TabStop = false;
  TAuObject& plain = AddChild(*root, MakeObject(otRichText, QStringLiteral("P"), {0, 150, 150, 100}));
  auto& pl = static_cast<TRichTextPayload&>(*plain.Payload);
  // With PlainText the same kind of record shows its document as raw characters, braces and all.
  pl.Document = QByteArray("{\\rtf1 not read as rich text}");
  pl.PlainText = true;
  TControlHost host(QSize(400, 300));
  ASSERT_TRUE(host.Build(*root));

  auto* mv = dynamic_cast<TAuTextView&>(*ControlOf(memo)).View();
  EXPECT_EQ(mv->toPlainText(), QStringLiteral("first\nsecond"));
  EXPECT_TRUE(mv->isReadOnly());
  EXPECT_EQ(mv->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
  EXPECT_EQ(mv->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(mv->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(mv->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(mv->frameShape(), QFrame::NoFrame);
  // Tab stops on the memo, whose record asks for it, and not on the rich text (nor on any view of
  // a record that does not).
  EXPECT_EQ(mv->focusPolicy(), Qt::StrongFocus);
  // The record's colour becomes the view's Base palette colour, behind the text.
  EXPECT_EQ(mv->palette().color(QPalette::Base), QColor(255, 255, 0));
  // The record's cursor shows over the text, not the text cursor.
  EXPECT_EQ(mv->viewport()->cursor().shape(), Qt::PointingHandCursor);

  auto* rv = dynamic_cast<TAuTextView&>(*ControlOf(rich)).View();
  EXPECT_EQ(rv->toPlainText().trimmed(), QStringLiteral("bold plain"));
  EXPECT_EQ(rv->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // TabStop false leaves the rich text with click focus only.
  EXPECT_EQ(rv->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(dynamic_cast<TAuTextView&>(*ControlOf(plain)).View()->toPlainText(),
            QStringLiteral("{\\rtf1 not read as rich text}"));

  // An edit of the record shows at once.
  m.Lines = QStringLiteral("changed");
  // RecordChanged with no argument is enough to reload the text into a view that already exists.
  ControlOf(memo)->RecordChanged();
  EXPECT_EQ(mv->toPlainText(), QStringLiteral("changed"));
}

// A text view shows a picture of its view until the user reaches for it; the picture must be what
// the view then shows, whatever the record and the surroundings say.
TEST(ControlsStandard, TextViewsLookTheSameBeforeAndAfterMakingTheirView) {
  // One look to compare. Set fills in the text object's record; PanelColor and Enabled go on the
  // page panel around it.
  struct TCase {
    const char* Name;
    TObjectType Kind;
    std::function<void(TAuObject&)> Set;
    TColor PanelColor;
    bool Enabled;
  };
  const QByteArray rtf(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
      "\\qc{\\b bold}\\par\\cf1 red {\\i italic}\\par\\pard\\li200 indented line that is long "
      "enough to wrap at this width\\par}");
  // Scroll bars, alignment, borders, colours, disabled states (the object's own or inherited) and
  // formatted, wrapping RTF. All of them must look alike in the picture and in the view.
  const std::vector<TCase> cases = {
      {"memo with both scroll bars, unwrapped, coloured", otMemo,
       [](TAuObject& o) {
         auto& m = static_cast<TMemoPayload&>(*o.Payload);
         m.Lines = QStringLiteral("first line that is rather long\r\nsecond\r\nthird\r\nfourth\r\nfifth\r\nsixth");
         m.ScrollBars = ssBoth;
         m.WordWrap = false;
         m.Color = 0x00C0FFFF;
         m.Font.Size = 12;
         m.Font.Style = {fsBold};
         m.Font.Color = 0x00800000;
       },
       clBtnFace, true},
      {"memo centred, no border, on a coloured panel", otMemo,
       [](TAuObject& o) {
         auto& m = static_cast<TMemoPayload&>(*o.Payload);
         m.Lines = QStringLiteral("centred\r\ntext");
         m.Alignment = taCenter;
         m.BorderStyle = TBorderStyle::bsNone;
         m.ScrollBars = ssVertical;
       },
       0x0000A000, true},
      {"disabled memo", otMemo,
       [](TAuObject& o) {
         static_cast<TMemoPayload&>(*o.Payload).Lines = QStringLiteral("greyed");
         o.Enable = false;
       },
       clBtnFace, true},
      {"memo on a disabled panel", otMemo,
       [](TAuObject& o) { static_cast<TMemoPayload&>(*o.Payload).Lines = QStringLiteral("inherits"); }, clBtnFace,
       false},
      {"rich text with formatting and a scroll bar", otRichText,
       [&](TAuObject& o) {
         auto& r = static_cast<TRichTextPayload&>(*o.Payload);
         r.Document = rtf;
         r.ScrollBars = ssVertical;
       },
       clBtnFace, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 300, 200}, alClient);
    static_cast<TPanelPayload&>(*root->Payload).Color = c.PanelColor;
    root->Enable = c.Enabled;
    TAuObject& text = AddChild(*root, MakeObject(c.Kind, QStringLiteral("T"), {20, 20, 180, 90}));
    c.Set(text);
    TControlHost host(QSize(300, 200));
    ASSERT_TRUE(host.Build(*root));
    auto& view = dynamic_cast<TAuTextView&>(*ControlOf(text));
    // Right after the build only the picture exists. Calling View() makes the real view, and
    // processEvents lets it lay out and paint before the second grab.
    ASSERT_FALSE(view.HasView());
    const QImage before = host.Host()->grab().toImage();
    view.View();
    QApplication::processEvents();
    EXPECT_TRUE(view.HasView());
    const QImage after = host.Host()->grab().toImage();
    EXPECT_TRUE(before == after);
    // Both images are saved only when they differ and MENUVIA_TEST_DUMP is set, one pair per case
    // index.
    if (before != after && qEnvironmentVariableIsSet("MENUVIA_TEST_DUMP")) {
      before.save(QStringLiteral("/tmp/tv_before_%1.png").arg(&c - cases.data()));
      after.save(QStringLiteral("/tmp/tv_after_%1.png").arg(&c - cases.data()));
    }
    // Nothing was left empty: the view drew something other than the panel behind it.
    EXPECT_NE(after.pixel(25, 25), after.pixel(10, 10));
  }
}

// The picture follows the record and the area's size while there is no view yet.
TEST(ControlsStandard, TextViewPicturesFollowTheRecord) {
  // While there is no view, a record change with new text, colour and width must change the
  // picture. The view made afterwards shows the new text and looks the same as that picture.
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 300, 200}, alClient);
  TAuObject& memo = AddChild(*root, MakeObject(otMemo, QStringLiteral("M"), {20, 20, 150, 80}));
  auto& m = static_cast<TMemoPayload&>(*memo.Payload);
  m.Lines = QStringLiteral("before");
  TControlHost host(QSize(300, 200));
  ASSERT_TRUE(host.Build(*root));
  auto& view = dynamic_cast<TAuTextView&>(*ControlOf(memo));
  const QImage first = host.Host()->grab().toImage();
  m.Lines = QStringLiteral("after, and longer");
  m.Color = 0x0080FFFF;
  memo.Width = 200;
  view.RecordChanged();
  const QImage changed = host.Host()->grab().toImage();
  EXPECT_FALSE(changed == first);
  ASSERT_FALSE(view.HasView());
  EXPECT_EQ(view.View()->toPlainText(), QStringLiteral("after, and longer"));
  QApplication::processEvents();
  EXPECT_TRUE(host.Host()->grab().toImage() == changed);
}

// Live, the pointer entering a text view or the keyboard reaching it makes its view; on the editing
// canvas the designer has the mouse and no view is made.
TEST(ControlsStandard, TextViewsMakeTheirViewWhenReached) {
  // In each mode, moving the pointer over A decides whether A makes a view, and B must stay
  // without one. The later checks run live only.
  for (const bool live : {true, false}) {
    SCOPED_TRACE(live ? "live" : "editing");
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 300, 200}, alClient);
    TAuObject& first = AddChild(*root, MakeObject(otMemo, QStringLiteral("A"), {10, 10, 120, 80}));
    TAuObject& second = AddChild(*root, MakeObject(otRichText, QStringLiteral("B"), {150, 10, 120, 80}));
    TControlHost host(QSize(300, 200));
    ASSERT_TRUE(host.Build(*root, live));
    auto& a = dynamic_cast<TAuTextView&>(*ControlOf(first));
    auto& b = dynamic_cast<TAuTextView&>(*ControlOf(second));
    host.Move(a.Widget(), {40, 40});
    EXPECT_EQ(a.HasView(), live);
    EXPECT_FALSE(b.HasView());
    if (!live) continue;
    // The press that follows reaches the page as the object's, through the view.
    host.Events.Clear();
    // With the view in place, the press still arrives as an event of the memo's record, at the
    // position the pointer has in the object.
    host.Click(a.Widget(), {40, 40});
    EXPECT_EQ(host.Events.Count(TRecordedEvent::Click, &first), 1);
    const TRecordedEvent* down = host.Events.Last(TRecordedEvent::Down);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Object, &first);
    EXPECT_EQ(down->Pos, QPoint(40, 40));
    // Focus given by the keyboard goes on to the view of the second one.
    b.Widget()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(b.HasView());
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.View()->hasFocus(); }));
  }
}

TEST(ControlsStandard, ButtonShowsCaptionFontAndDefault) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& button = AddChild(*root, MakeObject(otStandardButton, QStringLiteral("B"), {0, 0, 97, 25}));
  auto& p = static_cast<TStandardButtonPayload&>(*button.Payload);
  // The & is kept in the text as a mnemonic marker. Font style bold and colour red (low byte) must
  // show in the drawing.
  p.Caption = QStringLiteral("&Go");
  p.Default = true;
  p.Font.Style = fsBold;
  p.Font.Color = 0x000000FF;
  TControlHost host(QSize(400, 300));
  ASSERT_TRUE(host.Build(*root));
  auto* b = static_cast<QPushButton*>(TControlHost::WidgetOf(button));
  EXPECT_EQ(b->text(), QStringLiteral("&Go"));
  EXPECT_TRUE(b->isDefault());
  // It looks like the platform's button given that font and colour.
  QWidget plain;
  QPushButton same(QStringLiteral("&Go"), &plain);
  same.setGeometry(b->geometry());
  same.setDefault(true);
  same.setFont(ToQFont(p.Font));
  QPalette pal = same.palette();
  pal.setColor(QPalette::ButtonText, QColor(255, 0, 0));
  same.setPalette(pal);
  const QImage shown = b->grab().toImage();
  EXPECT_EQ(shown, same.grab().toImage());
  // And not like one in the default font.
  same.setFont(QFont());
  EXPECT_NE(shown, same.grab().toImage());
}

TEST(ControlsStandard, ButtonClickedFromTheKeyboardReportsOneClick) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& ok = AddChild(*root, MakeObject(otStandardButton, QStringLiteral("Ok"), {0, 0, 97, 25}));
  TAuObject& cancel = AddChild(*root, MakeObject(otStandardButton, QStringLiteral("Cancel"), {0, 40, 97, 25}));
  TAuObject& plain = AddChild(*root, MakeObject(otStandardButton, QStringLiteral("Plain"), {0, 80, 97, 25}));
  static_cast<TStandardButtonPayload&>(*ok.Payload).Default = true;
  static_cast<TStandardButtonPayload&>(*cancel.Payload).Cancel = true;
  TControlHost host(QSize(400, 300));
  ASSERT_TRUE(host.Build(*root));
  // The keys are sent to the window itself, so it must be active before Escape and Enter can reach
  // the page.
  host.Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.Window.get()));
  auto& e = host.Events;
  auto clicks = [&](const TAuObject& o) { return e.Count(TRecordedEvent::Click, &o); };

  // The mouse: one click, not one from the mouse and one from the button.
  host.Click(TControlHost::WidgetOf(plain), QPoint(10, 10));
  EXPECT_EQ(clicks(plain), 1);

  QWidget* focused = TControlHost::WidgetOf(plain);
  focused->setFocus();
  // Space on the focused button is the keyboard click. It must add exactly one Click, for a total
  // of 2.
  QTest::keyClick(focused, Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks(plain) == 2; }));
  // Enter and Escape anywhere on the page click the default and the cancel button.
  QTest::keyClick(host.Window.get(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks(cancel) == 1; }));
  QTest::keyClick(host.Window.get(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks(ok) == 1; }));
  // Neither Escape nor Enter clicked the plain button, and only the mouse produced a Down:
  // keyboard clicks report Click without a press.
  EXPECT_EQ(clicks(plain), 2);
  EXPECT_EQ(e.Count(TRecordedEvent::Down), 1);
}

namespace {
// An engine that counts its Apply calls and makes its label view on the first call only.
class TViewEngine : public TShellEngine {
 public:
  void Apply(TAuMediaShell& shell) override {
    ++Applied;
    if (!shell.EngineView()) shell.SetEngineView(new QLabel(QStringLiteral("content")));
  }
  int Applied = 0;
};

// The bounding rectangle of the pure blue pixels of image (the message's colour).
QRect BlueBounds(const QImage& image) {
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(0, 0, 255)) r |= QRect(x, y, 1, 1);
  return r;
}

// text as the message is to look on shell: blue, centred and wrapped in the client rectangle, in
// the shell's font, bold or not.
QImage MessagePicture(QWidget& shell, const QString& text, bool bold) {
  QImage image(shell.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font = shell.font();
  font.setBold(bold);
  p.setFont(font);
  p.setPen(QColor(0, 0, 255));
  p.drawText(shell.contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, text);
  return image;
}
}  // namespace

// 16 combinations: with or without an engine, live or editing, for each of the four shell kinds.
TEST(ControlsMediaShells, ShellsWithAndWithoutTheirEngine) {
  const TObjectType kinds[] = {otWebBrowser, otMediaPlayer, otFlashPlayer, otPDFReader};
  for (bool engine : {false, true})
    for (bool live : {true, false})
      for (TObjectType kind : kinds) {
        SCOPED_TRACE(GetObjectTypeName(kind).toStdString() + (engine ? " engine" : "") + (live ? " live" : ""));
        // A factory is registered for this kind only. It is cleared at the end of the pass, so
        // later passes and tests build without it.
        if (engine) SetShellEngineFactory(kind, [](TAuMediaShell&) { return std::make_unique<TViewEngine>(); });
        auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
        TAuObject& o = AddChild(*root, MakeObject(kind, QStringLiteral("S"), {0, 0, 289, 193}));
        TControlHost host(QSize(400, 300));
        // Nothing under the pointer: entering the media player makes its bar.
        QCursor::setPos(-5000, -5000);
        ASSERT_TRUE(host.Build(*root, live));
        auto* shell = static_cast<TAuMediaShell*>(ControlOf(o));
        // Only the Flash and PDF shells have a message. It is shown live when no engine is there.
        const bool hasMessage = kind == otFlashPlayer || kind == otPDFReader;
        // Engines run live only; a missing one is told by the message.
        EXPECT_EQ(shell->Engine() != nullptr, engine && live);
        const bool shown = hasMessage && live && !engine;
        EXPECT_EQ(shell->MessageShown(), shown);
        const QImage image = TControlHost::WidgetOf(o)->grab().toImage();
        EXPECT_EQ(BlueBounds(image).isEmpty(), !shown);
        if (shown) {
          const QString text = kind == otFlashPlayer ? FlashNotInstalledText : PDFNotInstalledText;
          EXPECT_EQ(shell->MessageText(), text);
          // Bold, centred and wrapped over the whole client rectangle.
          EXPECT_EQ(BlueBounds(image), BlueBounds(MessagePicture(*shell, text, true)));
          EXPECT_NE(BlueBounds(image), BlueBounds(MessagePicture(*shell, text, false)));
        } else {
          EXPECT_TRUE(shell->MessageText().isEmpty());
        }
        // The web browser and media player ignore ShowMessage.
        if (!hasMessage) {
          shell->ShowMessage(QStringLiteral("not for this kind"));
          EXPECT_FALSE(shell->MessageShown());
        }
        // Until an engine needs more, a shell is one widget.
        if (!(engine && live)) {
          EXPECT_TRUE(shell->findChildren<QWidget*>().isEmpty());
        }
        if (engine && live) {
          ASSERT_TRUE(shell->EngineView());
          // The engine's view fills the content area. Apply runs once at build and again on each
          // record change.
          EXPECT_EQ(shell->EngineView()->geometry(), shell->ContentArea()->rect());
          EXPECT_EQ(static_cast<TViewEngine*>(shell->Engine())->Applied, 1);
          ControlOf(o)->RecordChanged();
          EXPECT_EQ(static_cast<TViewEngine*>(shell->Engine())->Applied, 2);
        }
        // (100, 50) is inside the content. The media player's display is black there unless an
        // engine runs live, and the PDF shell is white on the editing canvas.
        const QColor inside = image.pixelColor(100, 50);
        if (kind == otMediaPlayer && !(engine && live)) {
          EXPECT_EQ(inside, QColor(Qt::black));
        }
        if (kind == otPDFReader && !live) {
          EXPECT_EQ(inside, QColor(Qt::white));
        }
        SetShellEngineFactory(kind, {});
      }
}

TEST(ControlsMediaShells, MessageReadsOnAnyContentColour) {
  // Contrast as the accessibility guidelines measure it; 4.5 is their minimum for text.
  const auto contrast = [](const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
      const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const TColor colours[] = {clWhite,  clBlack,  0x800000 /* navy */,   0xFF0000 /* blue */,
                            0x808080, 0x404040, 0x00FFFF /* yellow */, clBtnFace};
  for (const TColor colour : colours)
    for (const TObjectType kind : {otFlashPlayer, otPDFReader}) {
      SCOPED_TRACE(GetObjectTypeName(kind).toStdString() + " on " + QString::number(colour, 16).toStdString());
      auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
      TAuObject& o = AddChild(*root, MakeObject(kind, QStringLiteral("S"), {0, 0, 289, 193}));
      if (kind == otFlashPlayer)
        static_cast<TFlashPlayerPayload&>(*o.Payload).Color = colour;
      else
        static_cast<TPDFReaderPayload&>(*o.Payload).Color = colour;
      TControlHost host(QSize(400, 300));
      ASSERT_TRUE(host.Build(*root, true));
      auto* shell = static_cast<TAuMediaShell*>(ControlOf(o));
      ASSERT_TRUE(shell->MessageShown());
      const QImage image = TControlHost::WidgetOf(o)->grab().toImage();
      const QColor back = ToQColor(colour);
      // Inside the border, every pixel is the content colour or the text; the text's own pixels
      // must stand out from the colour under them.
      int readable = 0;
      // Each distinct colour's contrast is worked out once and cached, because most pixels repeat
      // a few colours.
      std::map<QRgb, bool> stands;  // by colour: the picture has few
      // Shrunk by 2 on each side, so the frame's pixels are not counted.
      const QRect inside = shell->contentsRect().adjusted(2, 2, -2, -2);
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
          const QRgb rgb = image.pixel(x, y);
          auto it = stands.find(rgb);
          if (it == stands.end()) it = stands.emplace(rgb, contrast(QColor(rgb), back) >= 4.5).first;
          readable += it->second;
        }
      // At least 150 pixels inside must stand out from the content colour by 4.5 or more, whatever
      // that colour is.
      EXPECT_GT(readable, 150);
    }
}

namespace {
// Takes the links the program opens, instead of the desktop, while it lives.
class TLinkCatcher : public QObject {
  Q_OBJECT
 public:
  TLinkCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  ~TLinkCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QList<QUrl> Opened;

 public Q_SLOTS:
  void Open(const QUrl& url) { Opened << url; }
};

// The cursor shown over p in w: that of the deepest widget there that sets one.
Qt::CursorShape CursorAt(QWidget* w, QPoint p) {
  // Walks from the deepest child at p, or w itself, up through the parents. The first widget with
  // its own cursor set wins, and with none it is the arrow.
  for (QWidget* c = w->childAt(p) ? w->childAt(p) : w; c; c = c->parentWidget())
    if (c->testAttribute(Qt::WA_SetCursor)) return c->cursor().shape();
  return Qt::ArrowCursor;
}
}  // namespace

// The message has the mouse over it, as a part of the object that is not the object: what is done
// there is no event of the object's, and a left click there opens the download page. The border
// around it stays the object's.
TEST(ControlsMediaShells, TheMessageHasTheMouseAndOpensTheDownloadPage) {
  using K = TRecordedEvent;
  // (1, 1) lies on the shell's border; (100, 100) is over the message.
  const QPoint border(1, 1), message(100, 100);
  struct TStep {
    enum { Move, Press, Release, Click, DoubleClick } What;
    QPoint At;
    Qt::MouseButton Button = Qt::LeftButton;
  };
  const struct {
    const char* Name;
    bool Enabled;
    std::vector<TStep> Steps;
    int Opened;
    // Expected kinds for the object. Per the rows below, a press on the border keeps the mouse
    // with the object until release, even over the message, while a press on the message keeps it
    // away from the object.
    std::vector<K::TKind> Events;  // the object's, but for entering and leaving
  } cases[] = {
      {"a click on the message", true, {{TStep::Click, message}}, 1, {}},
      {"a double click on the message", true, {{TStep::DoubleClick, message}}, 2, {}},
      {"a right click on the message", true, {{TStep::Click, message, Qt::RightButton}}, 0, {}},
      {"moves over the message", true, {{TStep::Move, message}, {TStep::Move, message + QPoint(10, 5)}}, 0, {}},
      {"a move onto the border", true, {{TStep::Move, message}, {TStep::Move, border}}, 0, {K::Move}},
      {"a click on the border", true, {{TStep::Click, border}}, 0, {K::Down, K::Click, K::Up}},
      {"pressed on the border, released on the message",
       true,
       {{TStep::Press, border}, {TStep::Release, message}},
       0,
       {K::Down, K::Move, K::Click, K::Up}},
      {"pressed on the message, released on the border",
       true,
       {{TStep::Press, message}, {TStep::Release, border}},
       0,
       {}},
      {"pressed on the message, a right button pressed and released on the border",
       true,
       {{TStep::Press, message},
        {TStep::Press, border, Qt::RightButton},
        {TStep::Release, border, Qt::RightButton},
        {TStep::Release, message}},
       1,
       {}},
      {"pressed on the border, a right button pressed and released on the message",
       true,
       {{TStep::Press, border},
        {TStep::Press, message, Qt::RightButton},
        {TStep::Release, message, Qt::RightButton},
        {TStep::Release, message}},
       0,
       {K::Down, K::Move, K::Down, K::Up, K::Up}},
      {"a click on the message of a disabled object", false, {{TStep::Click, message}}, 0, {}},
      {"a click on the border of a disabled object", false, {{TStep::Click, border}}, 0, {K::Down, K::Up}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& o = AddChild(*root, MakeObject(otFlashPlayer, QStringLiteral("S"), {10, 10, 289, 193}));
    o.Enable = c.Enabled;
    TControlHost host(QSize(400, 300));
    ASSERT_TRUE(host.Build(*root));
    auto* shell = static_cast<TAuMediaShell*>(ControlOf(o));
    ASSERT_TRUE(shell->MessageShown());
    // Made after the build, and destroyed at the end of each case, so Opened holds only this
    // case's links.
    TLinkCatcher links;
    // The pointer enters and reaches the first step's point before the events are cleared. The
    // count then holds only what the steps do.
    host.PointerEntersWindow(host.At(shell, c.Steps.front().At));
    host.Move(shell, c.Steps.front().At);
    host.Events.Clear();
    for (const TStep& step : c.Steps) {
      switch (step.What) {
        case TStep::Move:
          host.Move(shell, step.At);
          break;
        case TStep::Press:
          host.Press(shell, step.At, step.Button);
          break;
        case TStep::Release:
          host.Release(shell, step.At, step.Button);
          break;
        case TStep::Click:
          host.Click(shell, step.At, step.Button);
          break;
        case TStep::DoubleClick:
          host.DoubleClick(shell, step.At);
          break;
      }
    }
    std::vector<K::TKind> events;
    for (K::TKind k : host.Events.Kinds(&o))
      if (k != K::Enter && k != K::Leave) events.push_back(k);
    EXPECT_EQ(events, c.Events);
    // Asserted first, so the address check runs over the expected number of links. Each must be
    // the shell's DownloadAddress.
    ASSERT_EQ(links.Opened.size(), c.Opened);
    for (const QUrl& url : links.Opened) EXPECT_EQ(url, QUrl(shell->DownloadAddress()));
  }
}

// The pointing hand over the message, the object's own cursor elsewhere; without the message the
// middle is the object's again.
TEST(ControlsMediaShells, TheMessageShowsThePointingHand) {
  // 0 means no own cursor, which shows as the arrow. −3 shows as the cross, as the checks after
  // the record change expect.
  for (TCursor cursor : {TCursor(0), TCursor(-3)}) {
    SCOPED_TRACE(cursor);
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& o = AddChild(*root, MakeObject(otPDFReader, QStringLiteral("S"), {10, 10, 289, 193}));
    o.Cursor = cursor;
    TControlHost host(QSize(400, 300));
    ASSERT_TRUE(host.Build(*root));
    auto* shell = static_cast<TAuMediaShell*>(ControlOf(o));
    const Qt::CursorShape own = cursor ? CursorShapeOf(cursor) : Qt::ArrowCursor;
    const QPoint border(1, 1), message(100, 100);
    host.PointerEntersWindow(host.At(shell, border));
    // Two rounds, so neither the hand nor the object's cursor sticks after the pointer has left
    // its part.
    for (int round = 0; round < 2; ++round) {
      host.Move(shell, border);
      EXPECT_EQ(CursorAt(shell, border), own);
      host.Move(shell, message);
      EXPECT_EQ(CursorAt(shell, message), Qt::PointingHandCursor);
    }
    // The record's cursor applied again keeps the hand over the message.
    o.Cursor = -3;
    ControlOf(o)->RecordChanged(TRecordChange::Common);
    EXPECT_EQ(CursorAt(shell, message), Qt::PointingHandCursor);
    host.Move(shell, border);
    EXPECT_EQ(CursorAt(shell, border), Qt::CrossCursor);

    // Hidden, the message leaves the mouse and the cursor to the object.
    host.Move(shell, message);
    // Once hidden, the middle is the object's again: its cursor shows there, nothing blue is
    // drawn, and a click counts as the object's.
    shell->HideMessage();
    EXPECT_EQ(CursorAt(shell, message), Qt::CrossCursor);
    EXPECT_TRUE(BlueBounds(shell->grab().toImage()).isEmpty());
    host.Events.Clear();
    host.Click(shell, message);
    EXPECT_EQ(host.Events.Count(TRecordedEvent::Click, &o), 1);
  }
}

// The player is 289 × 193 with a 2-pixel frame, so the client is 285 × 189. With the bar, the
// display is ControlBarHeight shorter and the bar starts just below it.
TEST(ControlsMediaShells, MediaPlayerControlBarAndBorder) {
  for (bool bar : {true, false}) {
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& o = AddChild(*root, MakeObject(otMediaPlayer, QStringLiteral("M"), {0, 0, 289, 193}));
    static_cast<TMediaPlayerPayload&>(*o.Payload).ControlBar = bar;
    TControlHost host(QSize(400, 300));
    // Nothing under the pointer: entering the player makes its bar.
    QCursor::setPos(-5000, -5000);
    ASSERT_TRUE(host.Build(*root));
    auto* player = static_cast<TAuMediaPlayer*>(ControlOf(o));
    // Before a medium opens the bar is a picture of itself; its widgets, once made, look the same.
    EXPECT_FALSE(player->HasBarWidgets());
    // Before a medium opens, the bar is a picture. Making its widgets through ControlBar() must
    // not change a pixel.
    const QImage before = host.Host()->grab().toImage();
    (void)player->ControlBar();
    QApplication::processEvents();
    EXPECT_TRUE(host.Host()->grab().toImage() == before);
    const QRect client = player->contentsRect();
    EXPECT_EQ(client, QRect(2, 2, 285, 189));
    EXPECT_EQ(player->ControlBar()->isVisible(), bar);
    // The display area is black to its edges, with the bar below it.
    const QRect display = bar ? QRect(2, 2, 285, 189 - TAuMediaPlayer::ControlBarHeight) : client;
    const QImage shown = player->grab().toImage();
    for (QPoint corner : {display.topLeft(), display.topRight(), display.bottomLeft(), display.bottomRight()})
      EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
    if (bar) {
      // The first row below the display belongs to the bar, which is not black.
      EXPECT_NE(shown.pixelColor(display.bottomLeft() + QPoint(0, 1)), QColor(Qt::black));
    }
    EXPECT_EQ(player->ContentArea()->geometry(), display);
    EXPECT_FALSE(player->PlayButton()->isEnabled());
    EXPECT_FALSE(player->TrackBar()->isEnabled());
    if (bar) {
      // The track bar starts at x 86 and ends 1 pixel before the bar's right edge: 285 − 86 − 1 =
      // 198 wide, 20 high.
      EXPECT_EQ(player->TrackBar()->geometry(), QRect(86, 1, 285 - 86 - 1, 20));
    }
  }
}

// The bar's mouse is its own, picture or not: a click on it is not the object's.
TEST(ControlsMediaShells, MediaPlayerBarKeepsItsMouse) {
  auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
  TAuObject& o = AddChild(*root, MakeObject(otMediaPlayer, QStringLiteral("M"), {10, 10, 289, 193}));
  TControlHost host(QSize(400, 300));
  ASSERT_TRUE(host.Build(*root));
  auto* player = static_cast<TAuMediaPlayer*>(ControlOf(o));
  ASSERT_FALSE(player->HasBarWidgets());
  // Halfway down the bar: the player's height, less the 2-pixel frame, less half the bar.
  const QPoint onBar(150, 193 - 2 - TAuMediaPlayer::ControlBarHeight / 2);
  // The pointer comes in over the display area.
  QCursor::setPos(player->mapToGlobal(QPoint(150, 40)));
  // Moving the pointer in over the display makes the bar's widgets, so the click below lands on
  // real widgets.
  EXPECT_TRUE(QTest::qWaitFor([&] { return player->HasBarWidgets(); }));
  host.Events.Clear();
  host.Click(player, onBar);
  EXPECT_EQ(host.Events.Count(TRecordedEvent::Click, &o), 0);
  EXPECT_EQ(host.Events.Count(TRecordedEvent::Down, &o), 0);
  // The display area is the object's.
  host.Click(player, {150, 40});
  EXPECT_EQ(host.Events.Count(TRecordedEvent::Click, &o), 1);
}

TEST(ControlsMediaShells, WebBrowserAddress) {
  struct Case {
    int Type;
    const char* Url;
    bool Live;
    QString Expected;
  };
  const QString folder = QStringLiteral("/media/disc");
  // Type 0 takes the URL as it is. Types 1 and 2 make the path absolute in the project folder.
  // Type 7 leaves it as written. An empty URL, or any URL off the live page, gives no address.
  const Case cases[] = {
      {0, "https://example.org/a?b", true, QStringLiteral("https://example.org/a?b")},
      {1, "\\doc\\index.htm", true, MakeAbsolutePathIn(folder, QStringLiteral("\\doc\\index.htm"))},
      {2, "\\pictures", true, MakeAbsolutePathIn(folder, QStringLiteral("\\pictures"))},
      {7, "\\not\\a\\file", true, QStringLiteral("\\not\\a\\file")},
      {0, "", true, QString()},
      {0, "https://example.org/", false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Url);
    auto root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 400, 300}, alClient);
    TAuObject& o = AddChild(*root, MakeObject(otWebBrowser, QStringLiteral("W"), {0, 0, 289, 193}));
    auto& p = static_cast<TWebBrowserPayload&>(*o.Payload);
    p.BrowserType = static_cast<TBrowserType>(c.Type);
    p.URL = QString::fromLatin1(c.Url);
    // No host here: a bare window and a context carry the live flag and the project folder into
    // the build.
    QWidget window;
    TControlContext context;
    context.Live = c.Live;
    context.ProjectFolder = folder;
    ASSERT_TRUE(CreateObjectControl(*root, &window, context));
    EXPECT_EQ(static_cast<TAuWebBrowser*>(ControlOf(o))->NavigationAddress(), c.Expected);
    // The control made for this case is deleted before the next case builds on new records.
    delete root->Control.data();
  }
  // Backslashes become slashes under the folder: "/media/disc" and "\doc\index.htm" give
  // "/media/disc/doc/index.htm".
  EXPECT_EQ(MakeAbsolutePathIn(folder, QStringLiteral("\\doc\\index.htm")),
            QStringLiteral("/media/disc/doc/index.htm"));
}

#include "test_controls_containers.moc"
