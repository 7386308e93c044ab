// The page window at run time: loading and the initial opacity, fades, the close countdown, the
// close handler, go to page, splash, exit and full-screen pages, the editing canvas, and the events
// of its objects (clicks, presses, dragging the window, mouse opacities, menu items).
#include <QMenuBar>
#include <QMouseEvent>

#include "ControlTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/FadingKinds.h"
#include "objects/PageRender.h"
#include "player/Startup.h"
#include "render/PictureDecode.h"

namespace {

// qobject_cast gives null when the object's control is not a QWidget.
QWidget* WidgetOf(const TAuObject& object) { return qobject_cast<QWidget*>(object.Control.data()); }

// A mouse event at a point of an object, sent to the widget that takes it there.
void SendMouse(const TAuObject* o, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers, QPoint pos) {
  static quint64 timestamp = 1;
  // MouseTargetOf gives the widget that takes events at pos inside the object and the point in
  // that widget's coordinates, so the event goes where a real pointer event would land.
  const TMouseTarget t = MouseTargetOf(*o, pos);
  QMouseEvent e(type, QPointF(t.Pos), QPointF(t.Widget->mapToGlobal(t.Pos)), button, buttons, modifiers);
  e.setTimestamp(++timestamp);  // each event its own, as the platform sends them
  QApplication::sendEvent(t.Widget, &e);
}

// Percentages become 0 to 255 through *255/100 with truncation. Alpha 60 gives the target 153 and
// step 10 gives 25, so 0, 25 up to 150, then the target itself. Step 50 gives 127, so 0, 127, 254
// and the final 255. A step that comes out as 0 moves by 1, so the list still ends, after 256
// values.
TEST(PageFades, Values) {
  const struct {
    int alpha, step;
    std::vector<int> in;
  } fadeIn[] = {
      {60, 10, {0, 25, 50, 75, 100, 125, 150, 153}},
      {100, 100, {0, 255}},  // one step, then the target
      {100, 50, {0, 127, 254, 255}},
      {0, 10, {0}},
      {100, 0, {}},  // a step of 0 still moves (checked by size below)
  };
  for (const auto& c : fadeIn) {
    const auto values = FadeInValues(c.alpha, c.step);
    if (c.in.empty()) {
      EXPECT_EQ(values.size(), 256u) << "step 0 moves one value at a time";
      EXPECT_EQ(values.back(), 255);
      continue;
    }
    EXPECT_EQ(values, c.in) << c.alpha << " " << c.step;
  }
  const struct {
    int alpha, step;
    std::vector<int> out;
  } fadeOut[] = {
      {153, 50, {153, 26, 0}},
      {255, 100, {255, 0}},
      {0, 10, {0}},
  };
  // Fade-out starts from a 0 to 255 alpha, not a percentage, and steps down by step*255/100 to
  // exactly 0: 153, then 153 minus 127 is 26, then 0.
  for (const auto& c : fadeOut) EXPECT_EQ(FadeOutValues(c.alpha, c.step), c.out) << c.alpha << " " << c.step;
  // A damaged step of 0 ends all the same.
  EXPECT_EQ(FadeOutValues(3, 0), (std::vector<int>{3, 2, 1, 0}));
}

// Clears the media-start hook, because the tests' hooks capture local vectors by reference and
// must not be called once the test has ended.
class PageWindow : public PageTestBase {
 protected:
  void TearDown() override {
    SetMediaStarter({});
    PageTestBase::TearDown();
  }
};

// Right after LoadFormData the alpha is alpha*255/100 when there is no fade (60 gives 153, 50
// gives 127) and 0 when fading, so the fade-in starts from transparent. After show, both reach the
// same target and stop fading.
TEST_F(PageWindow, InitialOpacityAndFadeIn) {
  const struct {
    int alpha;
    bool fade;
    int loaded;  // alpha value right after loading
  } cases[] = {
      {60, false, 153},
      {50, false, 127},
      {100, false, 255},
      {60, true, 0},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty page table so that Forms[0] is the page just added.
    Project.Forms.clear();
    TPageData page = MakePage("Alpha");
    page.FormAlpha = c.alpha;
    page.FormFade = c.fade;
    page.FormFadeInStep = 50;
    AddPage("Alpha", page);
    TAutoRunForm form;
    ASSERT_TRUE(form.LoadFormData(*Project.Forms[0]));
    EXPECT_EQ(form.AlphaValue(), c.loaded) << c.alpha << " " << c.fade;
    form.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.AlphaValue() == c.alpha * 255 / 100 && !form.Fading(); }, 5000))
        << c.alpha << " " << c.fade;
  }
}

// With a one-step fade-in, the media start waits until the window is fully opaque. A CloseAfterMs
// of 100 or less, 0 included, starts no countdown; 101 does, and the window then closes by itself.
TEST_F(PageWindow, CloseCountdownStartsAfterTheFadeInAboveOneHundred) {
  for (int ms : {100, 101, 0}) {
    Project.Forms.clear();
    TPageData page = MakePage("Timed");
    page.FormFade = true;
    page.FormFadeInStep = 100;
    AddObject(*page.PanelObject, otMediaPlayer, "Media1");
    AddPage("Timed", page);
    // The media start comes right after the countdown is set.
    std::vector<QString> started;
    SetMediaStarter([&](TAuObject& o) { started.push_back(o.ObjectName); });
    TAutoRunForm form;
    ASSERT_TRUE(form.LoadFormData(*Project.Forms[0]));
    form.CloseAfterMs = ms;
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.empty(); }, 5000)) << ms;
    EXPECT_EQ(form.AlphaValue(), 255);
    EXPECT_EQ(started, std::vector<QString>{"Media1"});
    // Exactly 100 is the limit: only values above it start the close timer, which then uses that
    // value as its interval.
    EXPECT_EQ(form.CloseTimer.isActive(), ms > 100) << ms;
    if (ms > 100) {
      EXPECT_EQ(form.CloseTimer.interval(), ms);
      EXPECT_TRUE(QTest::qWaitFor([&] { return form.CloseEvented && !form.isVisible(); }, 5000));
    }
  }
}

// Going to page B keeps the window but starts B's media after A's, including a player nested in a
// panel. The wait on FormIndex lets the switch finish in the event loop.
TEST_F(PageWindow, GoToPageStartsTheMediaOfTheNewPage) {
  TPageData a = MakePage("Start");
  a.FormFade = false;
  AddObject(*a.PanelObject, otMediaPlayer, "MediaA");
  TPageData b = MakePage("Target");
  b.OnShowActions = List({Say("B shown")});
  TAuObject& panel = AddObject(*b.PanelObject, otPanel, "Panel1");
  AddObject(panel, otMediaPlayer, "MediaB");
  AddPage("A", a);
  AddPage("B", b);
  std::vector<QString> started;
  SetMediaStarter([&](TAuObject& o) { started.push_back(o.ObjectName); });
  auto form = ShowPage(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() == 1; }, 5000));
  form->GoToPage(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->FormIndex == 1; }, 5000));
  EXPECT_EQ(started, (std::vector<QString>{"MediaA", "MediaB"}));
  // Still no show actions for a page reached this way.
  EXPECT_FALSE(ShownTexts().contains(QStringLiteral("B shown")));
}

// Several close requests arrive: a close-page action, repeated close() calls while the window
// fades out, and CloseSoon. PageClosed must still fire once and the close actions run once.
// Afterwards the window is transparent and hidden, its panel is released and its close actions are
// cleared.
TEST_F(PageWindow, TheCloseHandlerRunsOnce) {
  TPageData page = MakePage("Once");
  page.FormFade = true;
  page.FormFadeInStep = 100;
  page.FormFadeOutStep = 10;  // several steps: the later requests arrive while it fades out
  page.OnCloseActions = List({Say("closing")});
  AddPage("Once", page);
  auto form = ShowPage(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->AlphaValue() == 255 && !form->Fading(); }, 5000));
  int closed = 0;
  QObject::connect(form.get(), &TAutoRunForm::PageClosed, [&] { ++closed; });
  RunActions(List({Act(ctClosePage)}), form.get());
  form->close();
  // The first close starts a fade-out instead of hiding at once, so the later requests meet a
  // window that is still fading.
  EXPECT_TRUE(form->Fading());
  form->close();
  form->CloseSoon();
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed > 0 && !form->CloseTimer.isActive(); }, 5000));
  form->close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ShownTexts(), QStringList{"closing"});
  EXPECT_EQ(form->AlphaValue(), 0);
  EXPECT_EQ(form->PanelObject(), nullptr);
  EXPECT_TRUE(form->Page.OnCloseActions.IsEmpty());
  EXPECT_FALSE(form->isVisible());
}

// Page A is shown; page B takes its place. Each value differs between the two.
TEST_F(PageWindow, GoToPageKeepsTheWindowAndTakesTheContent) {
  // Icons of different colours so the two encoded icons compare unequal, as the field table needs.
  QImage iconA(16, 16, QImage::Format_ARGB32), iconB(16, 16, QImage::Format_ARGB32);
  iconA.fill(Qt::red);
  iconB.fill(Qt::green);
  TPageData a = MakePage("Page A");
  a.BorderIcons = biSystemMenu;
  a.BorderStyle = TFormBorderStyle::bsSizeable;
  a.FormPositionType = fptScreen;
  a.FormPositionMargin = 3;
  a.FormPosition = fpDesigned;
  a.FormStyle = TFormStyle::fsStayOnTop;
  a.TransparentColor = true;
  a.TransparentColorValue = 0x00FF00FF;
  a.FormAlpha = 90;
  a.FormFade = false;
  a.FormFadeInStep = 20;
  a.FormFadeOutStep = 30;
  a.Image_Icon = EncodePicture(iconA, TGraphicKind::Png);
  a.OnShowActions = List({Say("A shown")});
  a.OnCloseActions = List({Say("A closed")});
  TAuActions menuActions = List({Say("menu of A")});
  TMenuItem item;
  item.Caption = "Menu A";
  ASSERT_TRUE(ActionsToHint("Menu A", menuActions, item.Hint));
  a.MainMenu = {item};
  a.StatusBar.Height = 21;
  a.StatusBar.Panels = {{taLeftJustify, "status A", 60}};
  a.FormPositionX = 40;
  a.FormPositionY = 30;
  a.Width = 420;
  a.Height = 310;
  AddObject(*a.PanelObject, otSimpleText, "TextA");

  TPageData b = MakePage("Page B");
  b.BorderIcons = biSystemMenu | biMinimize;
  b.BorderStyle = TFormBorderStyle::bsNone;
  b.FormPositionType = fptWorkArea;
  b.FormPositionMargin = 9;
  b.FormPosition = fpCenter;
  b.FormWindowState = TWindowState::wsNormal;
  b.FormStyle = TFormStyle::fsNormal;
  b.TransparentColor = false;
  b.TransparentColorValue = 0x000000FF;
  b.FormAlpha = 70;
  b.FormFade = true;
  b.FormFadeInStep = 40;
  b.FormFadeOutStep = 50;
  b.Image_Icon = EncodePicture(iconB, TGraphicKind::Png);
  b.OnShowActions = List({Say("B shown")});
  b.OnCloseActions = List({Say("B closed")});
  TMenuItem itemB;
  itemB.Caption = "Menu B";
  b.MainMenu = {itemB};
  b.StatusBar.Height = 25;
  b.StatusBar.Panels = {{taLeftJustify, "status B", 60}, {taCenter, "second B", 50}};
  b.FormPositionX = 90;
  b.FormPositionY = 80;
  b.Width = 500;
  b.Height = 200;
  TAuObject& textB = AddObject(*b.PanelObject, otSimpleText, "TextB");
  textB.OnClickActions = List({Say("clicked B")});

  AddPage("A", a);
  AddPage("B", b);
  auto form = ShowPage(0);
  // Waits for the after-show timer and the fade-in to end, so the geometry and alpha kept as A's
  // are final.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->AfterShowTimer.isActive() && !form->Fading(); }, 5000));
  const QRect geometry = form->geometry();
  const int alpha = form->AlphaValue();
  EXPECT_EQ(alpha, 90 * 255 / 100);
  EXPECT_EQ(ShownTexts(), QStringList{"A shown"});

  form->GoToPage(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->FormIndex == 1; }, 5000));

  // Each field names the page whose value the window's Page has after GoToPage. B gives the
  // caption, icon, show actions, status bar and the placement type, margin and position. A keeps
  // the frame, style, transparency, opacity, fades, close actions, main menu, coordinates and
  // size.
  struct TField {
    const char* name;
    std::function<bool(const TPageProps&, const TPageProps&)> same;
    char from;  // the page whose value the window has now
  };
  const TField fields[] = {
      {"Caption", [](auto& x, auto& y) { return x.Caption == y.Caption; }, 'B'},
      {"BorderIcons", [](auto& x, auto& y) { return x.BorderIcons == y.BorderIcons; }, 'A'},
      {"BorderStyle", [](auto& x, auto& y) { return x.BorderStyle == y.BorderStyle; }, 'A'},
      {"FormPositionType", [](auto& x, auto& y) { return x.FormPositionType == y.FormPositionType; }, 'B'},
      {"FormPositionMargin", [](auto& x, auto& y) { return x.FormPositionMargin == y.FormPositionMargin; }, 'B'},
      {"FormPosition", [](auto& x, auto& y) { return x.FormPosition == y.FormPosition; }, 'B'},
      {"FormStyle", [](auto& x, auto& y) { return x.FormStyle == y.FormStyle; }, 'A'},
      {"TransparentColor", [](auto& x, auto& y) { return x.TransparentColor == y.TransparentColor; }, 'A'},
      {"TransparentColorValue", [](auto& x, auto& y) { return x.TransparentColorValue == y.TransparentColorValue; },
       'A'},
      {"FormAlpha", [](auto& x, auto& y) { return x.FormAlpha == y.FormAlpha; }, 'A'},
      {"FormFade", [](auto& x, auto& y) { return x.FormFade == y.FormFade; }, 'A'},
      {"FormFadeInStep", [](auto& x, auto& y) { return x.FormFadeInStep == y.FormFadeInStep; }, 'A'},
      {"FormFadeOutStep", [](auto& x, auto& y) { return x.FormFadeOutStep == y.FormFadeOutStep; }, 'A'},
      {"Image_Icon", [](auto& x, auto& y) { return x.Image_Icon == y.Image_Icon; }, 'B'},
      {"OnShowActions", [](auto& x, auto& y) { return x.OnShowActions == y.OnShowActions; }, 'B'},
      {"OnCloseActions", [](auto& x, auto& y) { return x.OnCloseActions == y.OnCloseActions; }, 'A'},
      {"MainMenu", [](auto& x, auto& y) { return x.MainMenu == y.MainMenu; }, 'A'},
      {"StatusBar", [](auto& x, auto& y) { return x.StatusBar == y.StatusBar; }, 'B'},
      {"FormPositionX", [](auto& x, auto& y) { return x.FormPositionX == y.FormPositionX; }, 'A'},
      {"FormPositionY", [](auto& x, auto& y) { return x.FormPositionY == y.FormPositionY; }, 'A'},
      {"Width", [](auto& x, auto& y) { return x.Width == y.Width; }, 'A'},
      {"Height", [](auto& x, auto& y) { return x.Height == y.Height; }, 'A'},
  };
  for (const TField& f : fields) {
    const TPageProps& expected = f.from == 'A' ? a.Props() : b.Props();
    const TPageProps& other = f.from == 'A' ? b.Props() : a.Props();
    EXPECT_TRUE(f.same(form->Page.Props(), expected)) << f.name;
    // Checks the fixture itself: if a field had the same value in both pages, the first check
    // would pass whichever page the window took it from.
    EXPECT_FALSE(f.same(expected, other)) << f.name << ": the fixture must tell the pages apart";
  }
  // The window itself: same place, size, opacity and frame; new caption and status bar.
  EXPECT_EQ(form->geometry(), geometry);
  EXPECT_EQ(form->AlphaValue(), alpha);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form->windowTitle(), "Page B");
  EXPECT_TRUE(form->StatusBarWidget()->isVisible());
  EXPECT_EQ(form->StatusBarWidget()->height(), 25);
  EXPECT_FALSE(form->Fading());
  // A's objects are gone; only B's content can be found by name.
  EXPECT_EQ(form->GetAuObjectFromName("TextA"), nullptr);

  // B's show actions never run; a click reaches B's objects; A's menu still works.
  TAuObject* text = form->GetAuObjectFromName("TextB");
  ASSERT_NE(text, nullptr);
  // Waits until the text is on screen so the click lands on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return IsShownOnScreen(*text); }, 5000));
  ClickObject(*text, QPoint(5, 5));
  // The menu bar still holds A's single item, and triggering it runs A's menu actions after B's
  // click actions.
  auto* bar = qobject_cast<QMenuBar*>(form->menuWidget());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->text(), "Menu A");
  bar->actions()[0]->trigger();
  EXPECT_EQ(ShownTexts(), QStringList({"A shown", "clicked B", "menu of A"}));

  // A's close actions run when the window closes.
  form->close();
  // The close is awaited through the released panel; by then A's close actions, still held in the
  // window's page, have run last.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->PanelObject() == nullptr; }, 5000));
  EXPECT_EQ(ShownTexts().back(), "A closed");
}

// Each trigger decodes the item's hint again, so the same item runs twice, and a hint that holds
// no valid list runs nothing.
TEST_F(PageWindow, MenuItemsDecodeTheirActionsAtEveryClick) {
  TPageData page = MakePage("Menu");
  TMenuItem file;
  file.Caption = "File";
  TMenuItem open, broken, hidden;
  open.Caption = "Open";
  ASSERT_TRUE(ActionsToHint("Open", List({Say("opened")}), open.Hint));
  broken.Caption = "Broken";
  // The caption, the separator, then text that decodes to no action list.
  broken.Hint = QStringLiteral("Broken") + QChar(HintSeparator) + QStringLiteral("xx");
  hidden.Caption = "Hidden";
  hidden.Visible = false;
  file.Items = {open, broken, hidden};
  page.MainMenu = {file};
  AddPage("Menu", page);
  auto form = ShowPage(0);
  auto* bar = qobject_cast<QMenuBar*>(form->menuWidget());
  ASSERT_NE(bar, nullptr);
  QMenu* menu = bar->actions()[0]->menu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 3);
  // An item with Visible false still gets an action, only hidden, so the actions keep the items'
  // order and count.
  EXPECT_FALSE(items[2]->isVisible());
  items[0]->trigger();
  items[0]->trigger();
  EXPECT_EQ(ShownTexts(), QStringList({"opened", "opened"}));
  Recorded().Shown.clear();
  items[1]->trigger();  // holds no valid list: runs nothing
  EXPECT_TRUE(Recorded().Shown.empty());
  form->Page.MainMenu.clear();  // the click works from its own copy of the item
  items[0]->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{"opened"});
}

// Without AnyKeyClose a click only runs the object's actions. With it, the click also starts the
// close timer, and the close actions run after the click's.
TEST_F(PageWindow, ClicksAndAnyKeyClose) {
  TPageData page = MakePage("Splash");
  TAuObject& text = AddObject(*page.PanelObject, otSimpleText, "Text1");
  text.OnClickActions = List({Say("clicked")});
  page.OnCloseActions = List({Say("closed")});
  AddPage("Splash", page);
  for (bool anyKey : {false, true}) {
    Recorded().Shown.clear();
    auto form = ShowPage(0);
    form->AnyKeyClose = anyKey;
    TAuObject* o = form->GetAuObjectFromName("Text1");
    ClickObject(*o, QPoint(5, 5));
    EXPECT_EQ(form->CloseTimer.isActive(), anyKey);
    if (anyKey) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return form->CloseEvented; }, 5000));
      EXPECT_EQ(ShownTexts(), QStringList({"clicked", "closed"}));
    } else {
      EXPECT_EQ(ShownTexts(), QStringList{"clicked"});
    }
  }
  // A key release anywhere in an any-key page closes it.
  auto form = ShowPage(0);
  // With AnyKeyClose off, a key release starts no countdown; once it is on, a release sent to an
  // object's widget rather than the window closes the page.
  QTest::keyRelease(form.get(), Qt::Key_A);
  EXPECT_FALSE(form->CloseTimer.isActive());
  form->AnyKeyClose = true;
  QTest::keyRelease(MouseTargetOf(*form->GetAuObjectFromName("Text1"), {}).Widget, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->CloseEvented; }, 5000));
}

TEST_F(PageWindow, PressesDragsAndOpacities) {
  TPageData page = MakePage("Mouse");
  TAuObject& handle = AddObject(*page.PanelObject, otSimpleText, "Handle", {10, 10, 100, 50});
  handle.MoveHandle = true;
  handle.OnMouseDownActions = List({Say("down")});
  handle.OnMouseUpActions = List({Say("up")});
  TAuObject& fixed = AddObject(*page.PanelObject, otSimpleText, "Fixed", {10, 80, 100, 50});
  fixed.OnMouseDownActions = List({Say("fixed down")});
  AddPage("Mouse", page);
  auto form = ShowPage(0);
  const TAuObject* w = form->GetAuObjectFromName("Handle");
  const TAuObject* f = form->GetAuObjectFromName("Fixed");

  // Only the left button presses.
  form->MoveX = form->MoveY = -1;
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SendMouse(w, QEvent::MouseButtonPress, button, button, {}, QPoint(7, 9));
    SendMouse(w, QEvent::MouseButtonRelease, button, {}, {}, QPoint(7, 9));
  }
  EXPECT_EQ(form->MoveX, -1);
  EXPECT_EQ(form->MoveY, -1);
  EXPECT_TRUE(Recorded().Shown.empty());

  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, QPoint(7, 9));
  // The left press records the press point (7, 9) inside the object and runs its mouse-down
  // actions.
  EXPECT_EQ(form->MoveX, 7);
  EXPECT_EQ(form->MoveY, 9);
  EXPECT_EQ(ShownTexts(), QStringList{"down"});

  // Dragging moves the window only with the left button alone and by a move handle.
  const QPoint start = form->pos();
  const struct {
    const TAuObject* widget;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPoint shift;
  } drags[] = {
      {w, Qt::LeftButton, Qt::ShiftModifier, {0, 0}},
      {w, Qt::LeftButton, Qt::ControlModifier, {0, 0}},
      {w, Qt::LeftButton | Qt::RightButton, {}, {0, 0}},
      {w, Qt::NoButton, {}, {0, 0}},
      {w, Qt::LeftButton, {}, {13, -4}},
  };
  // Each row sends one move to the press point plus its shift; only the last row, the left button
  // alone with no modifier, moves the window, by exactly (13, -4).
  for (const auto& d : drags) {
    const QPoint before = form->pos();
    SendMouse(d.widget, QEvent::MouseMove, Qt::NoButton, d.buttons, d.modifiers, QPoint(7, 9) + d.shift);
    // A null shift marks a row that must not move the window; a second move to (20, 30) would move
    // it by (13, 21) if such a drag were taken.
    if (d.shift.isNull()) {
      SendMouse(d.widget, QEvent::MouseMove, Qt::NoButton, d.buttons, d.modifiers, QPoint(20, 30));
      EXPECT_EQ(form->pos(), before) << int(d.modifiers) << " " << int(d.buttons);
    } else {
      EXPECT_EQ(form->pos(), start + d.shift);
    }
  }
  SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}, QPoint(7, 9));
  EXPECT_EQ(ShownTexts(), QStringList({"down", "up"}));

  // Dragged by an object that is not a move handle, the window stays.
  const QPoint before = form->pos();
  // Press, move and release on an object without MoveHandle: its mouse-down actions run, but the
  // window keeps its place.
  SendMouse(f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, QPoint(7, 9));
  SendMouse(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, QPoint(20, 30));
  SendMouse(f, QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}, QPoint(20, 30));
  EXPECT_EQ(form->pos(), before);
  EXPECT_EQ(ShownTexts(), QStringList({"down", "up", "fixed down"}));
}

// The label moves between NormalAlpha 60, MouseOverAlpha 90 and MouseDownAlpha 30. After a release
// the alpha returns to 90 while the pointer is over the label and to 60 after it leaves. With Fade
// off, each change shows at once in Alpha().
TEST_F(PageWindow, DisabledObjectsAndMouseOpacities) {
  TPageData page = MakePage("Opacity");
  TAuObject& label = AddObject(*page.PanelObject, otLabel, "Label1", {10, 10, 150, 40});
  auto& lp = dynamic_cast<TFadeLabelPayload&>(*label.Payload);
  lp.FadeParam.Fade = false;
  lp.FadeParam.MouseAlphaEnabled = true;
  lp.FadeParam.NormalAlpha = 60;
  lp.FadeParam.MouseOverAlpha = 90;
  lp.FadeParam.MouseDownAlpha = 30;
  label.OnEnterActions = List({Say("enter")});
  label.OnLeaveActions = List({Say("leave")});
  label.OnMouseDownActions = List({Say("down")});
  label.OnMouseUpActions = List({Say("up")});
  AddPage("Opacity", page);
  auto form = ShowPage(0);
  TAuObject& o = *form->GetAuObjectFromName("Label1");
  TFadingControl* f = FadingControlOf(o);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Alpha(), 60);

  // Calls the window's handlers directly instead of sending events, so the test fixes the exact
  // order of enter, press, release and leave.
  const auto step = [&](const char* what) {
    const QString s = QString::fromUtf8(what);
    if (s == "enter") form->ObjectMouseEnter(o);
    if (s == "leave") form->ObjectMouseLeave(o);
    if (s == "down") form->ObjectMouseDown(o, Qt::LeftButton, Qt::LeftButton, {}, QPoint(1, 1));
    if (s == "up") form->ObjectMouseUp(o, Qt::LeftButton, {}, {}, QPoint(1, 1));
  };
  const struct {
    const char* event;
    int alpha;
    bool over;
  } enabled[] = {{"enter", 90, true}, {"down", 30, true}, {"up", 90, true}, {"leave", 60, false}, {"up", 60, false}};
  for (const auto& e : enabled) {
    step(e.event);
    EXPECT_EQ(f->Alpha(), e.alpha) << e.event;
    EXPECT_EQ(f->IsMouseOver, e.over) << e.event;
  }
  EXPECT_EQ(ShownTexts(), QStringList({"enter", "down", "up", "leave", "up"}));

  // Disabled: entering and pressing do nothing; leaving still clears the pointer flag; releasing
  // still runs the mouse-up actions.
  Recorded().Shown.clear();
  // Set by hand so the disabled leave step has a flag to clear.
  f->IsMouseOver = true;
  o.Enable = false;
  const struct {
    const char* event;
    int alpha;
    bool over;
  } disabled[] = {{"enter", 60, true}, {"down", 60, true}, {"leave", 60, false}, {"up", 60, false}};
  for (const auto& e : disabled) {
    step(e.event);
    EXPECT_EQ(f->Alpha(), e.alpha) << e.event;
    EXPECT_EQ(f->IsMouseOver, e.over) << e.event;
  }
  EXPECT_EQ(ShownTexts(), QStringList{"up"});
}

// In designer mode the window is not live: no after-show timer, no fade, and no actions from a
// click, a key or a close; closing still sets CloseEvented.
TEST_F(PageWindow, EditingCanvasRunsNothing) {
  IsDesigner = true;
  TPageData page = MakePage("Canvas");
  page.FormFade = true;
  page.OnShowActions = List({Say("shown")});
  page.OnCloseActions = List({Say("closed")});
  TAuObject& text = AddObject(*page.PanelObject, otSimpleText, "Text1");
  text.OnClickActions = List({Say("clicked")});
  AddPage("Canvas", page);
  auto form = ShowPage(0);
  EXPECT_FALSE(form->Live());
  EXPECT_FALSE(form->AfterShowTimer.isActive());
  EXPECT_FALSE(form->Fading());
  form->AnyKeyClose = true;
  ClickObject(*form->GetAuObjectFromName("Text1"), QPoint(5, 5));
  QTest::keyRelease(form.get(), Qt::Key_A);
  EXPECT_FALSE(form->CloseTimer.isActive());
  form->close();
  EXPECT_TRUE(form->CloseEvented);
  // The canvas keeps its objects: the designer still edits them.
  EXPECT_NE(form->PanelObject(), nullptr);
  EXPECT_TRUE(Recorded().Shown.empty());
}

// Loads a page into a window and stores it back; the stored entry must read as the page that was
// added, the shape's box included.
TEST_F(PageWindow, DesignerKeepsThePageItStores) {
  IsDesigner = true;
  TPageData page = MakePage("Stored");
  AddObject(*page.PanelObject, otShape, "Shape1", {20, 30, 60, 70});
  AddPage("Stored", page);
  TAutoRunForm form;
  ASSERT_TRUE(form.LoadFormData(*Project.Forms[0]));
  TFormData entry;
  ASSERT_TRUE(form.StoreFormData(entry));
  TPageData back;
  ASSERT_TRUE(LoadFormData(entry, back));
  EXPECT_TRUE(back.SameAs(page));
}

// Watches the page windows that show while a modal page runs its nested loop.
class TShownPages {
 public:
  // Polls every 2 ms from a timer, because while a modal page runs its nested event loop the test
  // body cannot run, but timers still fire there. Titles collects each visible page title once;
  // Step, if set, lets a test act from inside that loop.
  TShownPages() {
    FTimer.setInterval(2);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TAutoRunForm*>(w); p && p->isVisible() && !Titles.contains(p->windowTitle()))
          Titles << p->windowTitle();
      if (Step) Step();
    });
    FTimer.start();
  }
  QStringList Titles;
  std::function<void()> Step;

 private:
  QTimer FTimer;
};

// ctExit as the second action stops the list: "third" never runs, yet the exit page is still shown
// before the main page closes. In this path the main close actions, the project exit actions and
// the exit page's show actions are not recorded either.
TEST_F(PageWindow, ExitAsSecondActionStillShowsTheExitPage) {
  TPageData main = MakePage("Main");
  TAuObject& button = AddObject(*main.PanelObject, otSimpleText, "Quit");
  button.OnClickActions = List({Say("first"), Act(ctExit), Say("third")});
  main.OnCloseActions = List({Say("main close actions")});
  AddPage("Main", main);
  TPageData goodbye = MakePage("Goodbye");
  goodbye.OnShowActions = List({Say("goodbye shown")});
  AddPage("Goodbye", goodbye);
  Project.ExitFormName = "Goodbye";
  Project.ExitFormTime = 150;
  Project.OnExitActions = List({Say("project exit actions")});

  auto form = ShowPage(0);
  // Marks the window as the main page; closing the main page starts the exit sequence, as the next
  // test shows.
  SetMainPageWindow(form.get());
  bool closed = false;
  QObject::connect(form.get(), &TAutoRunForm::PageClosed, [&] { closed = true; });
  TShownPages shown;
  ClickObject(*form->GetAuObjectFromName("Quit"), QPoint(5, 5));
  EXPECT_EQ(ShownTexts(), QStringList{"first"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
  EXPECT_TRUE(shown.Titles.contains("Goodbye"));
  EXPECT_EQ(ShownTexts(), QStringList{"first"});
  EXPECT_EQ(form->PanelObject(), nullptr);
}

TEST_F(PageWindow, MainPageCloseRunsExitActionsAndExitPage) {
  TPageData main = MakePage("Main");
  main.OnCloseActions = List({Say("main close actions")});
  AddPage("Main", main);
  TPageData goodbye = MakePage("Goodbye");
  goodbye.OnShowActions = List({Say("goodbye shown")});
  AddPage("Goodbye", goodbye);
  Project.ExitFormName = "Goodbye";
  Project.ExitFormTime = 150;
  Project.OnExitActions = List({Say("project exit actions")});
  auto form = ShowPage(0);
  SetMainPageWindow(form.get());
  form->close();
  // On closing the main page the order is its own close actions, then the project exit actions,
  // then the exit page's show actions, all recorded before close() returns.
  EXPECT_EQ(ShownTexts(), QStringList({"main close actions", "project exit actions", "goodbye shown"}));
  EXPECT_FALSE(form->isVisible());
}

TEST_F(PageWindow, SplashClosesOnAKeyOrAClickAfterItsActions) {
  TPageData splash = MakePage("Splash");
  TAuObject& logo = AddObject(*splash.PanelObject, otSimpleText, "Logo");
  logo.OnClickActions = List({Say("logo clicked")});
  AddPage("Splash", splash);
  Project.SplashScreenName = "Splash";
  Project.SplashScreenTime = 600000;  // only the key or the click closes it here
  for (bool click : {false, true}) {
    Recorded().Shown.clear();
    TShownPages shown;
    bool sent = false;
    // ShowSplashPage waits in a nested loop, so the key or the click is sent from Step once the
    // splash is visible and its after-show timer is over; sent keeps it to one.
    shown.Step = [&] {
      if (sent) return;
      for (TAutoRunForm* page : OpenPages()) {
        if (page->windowTitle() != "Splash" || page->AfterShowTimer.isActive()) continue;
        sent = true;
        if (click)
          ClickObject(*page->GetAuObjectFromName("Logo"), QPoint(3, 3));
        else
          QTest::keyRelease(page, Qt::Key_Escape);
      }
    };
    ShowSplashPage();  // returns once the splash page has closed
    EXPECT_TRUE(sent);
    EXPECT_TRUE(shown.Titles.contains("Splash"));
    // Escape closes the splash without running anything; the click runs the logo's actions and
    // also closes it. In both cases no page stays open.
    EXPECT_EQ(ShownTexts(), click ? QStringList{"logo clicked"} : QStringList()) << click;
    EXPECT_TRUE(OpenPages().empty());
  }
  // A name that differs in letter case names no page.
  Project.SplashScreenName = "splash";
  ShowSplashPage();
  // Page names are matched with letter case, so no splash opens.
  EXPECT_TRUE(OpenPages().empty());
}

// The full-screen page is a frameless, maximised and disabled window with CloseFree set. Closing
// it deletes the window, which the QPointer then sees as null.
TEST_F(PageWindow, FullScreenPageIsFramelessMaximisedAndDisabled) {
  AddPage("Back", MakePage("Back"));
  Project.FullScreenName = "Back";
  ShowFullScreenPage();
  const auto pages = OpenPages();
  ASSERT_EQ(pages.size(), 1u);
  TAutoRunForm* back = pages[0];
  EXPECT_TRUE(back->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(back->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(back->isEnabled());
  EXPECT_TRUE(back->CloseFree);
  QPointer<TAutoRunForm> guard(back);
  back->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
}

TEST_F(PageWindow, PagesLeftOpenAreFreedAtTheEnd) {
  // The main page closes and the loop ends with a full-screen page and a page shown by an action
  // still open, and another page closed but not yet freed (the loop that would free it is over).
  const auto windows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<TAutoRunForm*>(w) != nullptr;
    return n;
  };
  const int before = windows();
  AddPage("Main", MakePage("Main"));
  AddPage("Back", MakePage("Back"));
  AddPage("Other", MakePage("Other"));
  Project.FullScreenName = "Back";
  ShowFullScreenPage();
  // Both calls return null while the page they show stays open; with the full-screen page that
  // makes three open pages.
  EXPECT_EQ(ShowPageWindow(2, TShowPageMode::Normal, false, 0), nullptr);
  EXPECT_EQ(ShowPageWindow(2, TShowPageMode::Normal, false, 0), nullptr);
  ASSERT_EQ(OpenPages().size(), 3u);
  // Closing one leaves its window allocated, so the count stays at three above the start.
  OpenPages().back()->close();
  EXPECT_EQ(windows(), before + 3);

  // FinishRun deletes every page window that is left, open or closed, and empties the page table.
  FinishRun({});
  EXPECT_EQ(windows(), before);
  EXPECT_TRUE(Project.Forms.empty());
}

// MovePage takes the entry at from and puts it at index to, shifting those in between: 0 to 2
// turns A, B, C into B, C, A. A move to the same index, or from or to an index outside 0 to 2,
// returns false and keeps the order. FindPageIndex matches with letter case and gives -1 for an
// empty name.
TEST_F(PageWindow, PageTable) {
  const auto names = [] {
    QStringList n;
    for (const auto& f : Project.Forms) n << f->FormName;
    return n;
  };
  const struct {
    int from, to;
    bool moved;
    QStringList order;
  } cases[] = {
      {0, 2, true, {"B", "C", "A"}},  {2, 0, true, {"C", "A", "B"}},   {1, 1, false, {"A", "B", "C"}},
      {3, 0, false, {"A", "B", "C"}}, {0, -1, false, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    Project.Forms.clear();
    for (const char* n : {"A", "B", "C"}) AddPage(n, MakePage(n));
    EXPECT_EQ(MovePage(c.from, c.to), c.moved) << c.from << "->" << c.to;
    EXPECT_EQ(names(), c.order) << c.from << "->" << c.to;
  }
  EXPECT_EQ(FindPageIndex("C"), 2);
  EXPECT_EQ(FindPageIndex("c"), -1);
  EXPECT_EQ(FindPageIndex(""), -1);
}

TEST_F(PageWindow, PicturesOfAPage) {
  TPageData page = MakePage("Picture");
  page.Width = 360;
  page.Height = 260;
  TMenuItem file;
  file.Caption = "File";
  page.MainMenu = {file};
  page.StatusBar.Panels = {{taLeftJustify, "Ready", 120}, {taCenter, "Panel 2", 80}};
  TAuObject& shape = AddObject(*page.PanelObject, otShape, "Shape1", {20, 20, 140, 100});
  dynamic_cast<TShapePayload&>(*shape.Payload).Caption = "Shape";
  AddObject(*page.PanelObject, otStandardButton, "Button1", {190, 40, 100, 30});
  AddPage("Picture", page);
  auto form = ShowPage(0);
  // Waits for the fade-in and for the shape's fader to rest, so the grabbed picture is final.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->AfterShowTimer.isActive() && !form->Fading(); }, 5000));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return FadingControlOf(*form->GetAuObjectFromName("Shape1"))->Fader().Resting(); }, 5000));
  const QImage image = form->grab().toImage();
  // grab() gives an image at the screen's device pixel ratio, so the expected size is scaled by
  // the same ratio.
  EXPECT_EQ(image.size(), RenderedPageSize(form->Page) * image.devicePixelRatio());
  // The page panel fills the space between the menu bar and the status bar.
  QWidget* panel = WidgetOf(*form->PanelObject());
  EXPECT_EQ(panel->size(), form->ClientHost()->size());
  // Menu bar, client host and status bar stack to exactly the window's height, with no gap or
  // overlap.
  EXPECT_EQ(form->menuWidget()->height() + form->ClientHost()->height() + form->StatusBarWidget()->height(),
            form->height());
  // When the environment variable read here names a file, the picture is saved there for
  // inspection.
  if (const QByteArray out = qgetenv("MENUVIA_PAGE_PNG"); !out.isEmpty()) image.save(QString::fromLocal8Bit(out));
}

}  // namespace
