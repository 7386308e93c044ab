// Pages meeting the viewer's screen: a page larger than the screen's free area shrinks to fit it
// (everything together, events still in design pixels), a page that fits shows as designed, and a
// full-screen menu fills the screen with its main page.
#include <QGraphicsView>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"
#include "model/Project.h"
#include "model/ProjectExtras.h"
#include "model/ScreenSettings.h"
#include "player/PageFit.h"
#include "render/Colors.h"

TEST(PageFit, Scales) {
  struct Case {
    const char* name;
    QSize content, fixed, area;
    double fit, fill;
  };
  const Case cases[] = {
      {"fits as it is", {400, 300}, {0, 20}, {1024, 600}, 1.0, 580.0 / 300},
      {"exactly the area", {1024, 580}, {0, 20}, {1024, 600}, 1.0, 1.0},
      {"too tall", {1000, 700}, {0, 0}, {1024, 600}, 600.0 / 700, 600.0 / 700},
      {"too wide", {2048, 500}, {0, 0}, {1024, 600}, 0.5, 0.5},
      {"the bars do not shrink", {1000, 680}, {0, 40}, {1024, 600}, 560.0 / 680, 560.0 / 680},
      {"no room at all", {1000, 700}, {0, 900}, {1024, 600}, MinFitScale, MinFitScale},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FitScale(c.content, c.fixed, c.area), c.fit) << c.name;
    EXPECT_DOUBLE_EQ(FillScale(c.content, c.fixed, c.area), c.fill) << c.name;
  }
  EXPECT_EQ(ScaledSize({1000, 700}, 0.6), QSize(600, 420));
  EXPECT_EQ(KeepInside({-24, -24, 100, 100}, {0, 0, 1024, 600}), QRect(0, 0, 100, 100));
  EXPECT_EQ(KeepInside({1000, 550, 100, 100}, {0, 0, 1024, 600}), QRect(924, 500, 100, 100));
}

TEST(ScreenSettings, StoredOnlyWhenNotTheDefaults) {
  TMenuProject project;
  EXPECT_EQ(ScreenSettingsOf(project), TScreenSettings{});
  EXPECT_FALSE(SetScreenSettings(project, TScreenSettings{}));
  EXPECT_TRUE(project.Extras.isEmpty());  // a project that does not use them keeps its bytes

  TScreenSettings kiosk;
  kiosk.FullScreen = true;
  kiosk.Fit = false;
  EXPECT_TRUE(SetScreenSettings(project, kiosk));
  EXPECT_EQ(ScreenSettingsOf(project), kiosk);
  EXPECT_FALSE(SetScreenSettings(project, kiosk));
  EXPECT_TRUE(SetScreenSettings(project, TScreenSettings{}));
  EXPECT_FALSE(project.Extras.contains(ScreenSettingsKey));

  // Damaged or foreign values give the defaults for what they lack; other keys stay.
  project.Extras.insert(QStringLiteral("languages"), QJsonObject{{"x", 1}});
  project.Extras.insert(ScreenSettingsKey, QJsonObject{{"fit", "yes"}, {"allowEscape", true}});
  const TScreenSettings read = ScreenSettingsOf(project);
  EXPECT_TRUE(read.Fit);
  EXPECT_FALSE(read.FullScreen);
  EXPECT_TRUE(read.AllowEscape);
  EXPECT_TRUE(SetScreenSettings(project, TScreenSettings{}));
  EXPECT_TRUE(project.Extras.contains(QStringLiteral("languages")));
}

namespace {
QRect FreeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A page of the given outer size with a button near each corner, each saying its name when clicked.
TPageData CornerPage(QSize size) {
  TPageData page = MakePage("Big");
  page.BorderStyle = TFormBorderStyle::bsNone;  // no frame: the stored size is all page
  page.Width = size.width();
  page.Height = size.height();
  page.FormPosition = fpCenter;
  const int w = 90, h = 30;
  const QPoint corners[] = {{10, 10},
                            {size.width() - w - 10, 10},
                            {10, size.height() - h - 10},
                            {size.width() - w - 10, size.height() - h - 10}};
  for (int i = 0; i < 4; ++i) {
    const QString name = QStringLiteral("Corner%1").arg(i);
    TAuObject& b = AddObject(*page.PanelObject, otStandardButton, name, QRect(corners[i], QSize(w, h)));
    b.OnClickActions = List({Say(name)});
  }
  return page;
}

// Clicks the window where the viewer sees design point p.
void ClickShown(TAutoRunForm& form, QPoint p) {
  if (auto* view = qobject_cast<QGraphicsView*>(form.PageArea())) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(p)));
  } else {
    QWidget* at = form.ScrollBox()->widget()->childAt(p);
    ASSERT_NE(at, nullptr);
    QTest::mouseClick(at, Qt::LeftButton, {}, at->mapFrom(form.ScrollBox()->widget(), p));
  }
}
}  // namespace

using PageFitWindow = PageTestBase;

TEST_F(PageFitWindow, APageLargerThanTheScreenShrinksToFitAndStillClicks) {
  const QRect area = FreeArea();
  const QSize big(area.width() + 200, area.height() + 300);
  AddPage("Big", CornerPage(big));
  auto form = ShowPage(0);
  const double scale = form->ContentScale();
  EXPECT_LT(scale, 1.0);
  EXPECT_NEAR(scale, std::min(double(area.width()) / big.width(), double(area.height()) / big.height()), 0.01);
  // The window and the page's four corners are on the screen.
  EXPECT_TRUE(area.contains(form->frameGeometry())) << form->frameGeometry().x() << "," << form->frameGeometry().y();
  auto* view = qobject_cast<QGraphicsView*>(form->PageArea());
  ASSERT_NE(view, nullptr);
  for (const QPointF corner : {QPointF(0, 0), QPointF(big.width() - 1, 0), QPointF(0, big.height() - 1),
                               QPointF(big.width() - 1, big.height() - 1)}) {
    const QPoint global = view->viewport()->mapToGlobal(view->mapFromScene(corner));
    EXPECT_TRUE(area.contains(global)) << corner.x() << "," << corner.y();
  }
  // A click where a button is seen runs its actions; the objects keep their design places.
  for (int i = 0; i < 4; ++i) {
    Recorded().Shown.clear();
    const TAuObject* b = form->GetAuObjectFromName(QStringLiteral("Corner%1").arg(i));
    ASSERT_NE(b, nullptr);
    ClickShown(*form, QPoint(b->Left + 45, b->Top + 15));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ShownTexts().isEmpty(); }, 5000)) << i;
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Corner%1").arg(i)});
    EXPECT_EQ(b->Left, i % 2 ? big.width() - 100 : 10);
  }
  // Tab still walks the page's objects in their order.
  form->activateWindow();
  ASSERT_TRUE(form->MoveFocus(true));
  auto* first = qobject_cast<QPushButton*>(form->ScrollBox()->focusWidget());
  ASSERT_NE(first, nullptr);
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_NE(form->ScrollBox()->focusWidget(), first);
}

TEST_F(PageFitWindow, AShrunkPageIsPaintedAtItsShownSize) {
  const QRect area = FreeArea();
  AddPage("Big", CornerPage({area.width() * 2, area.height() * 2}));
  auto form = ShowPage(0);
  ASSERT_NEAR(form->ContentScale(), 0.5, 0.01);
  // The picture is the page drawn at half size, not cut: the bottom right button is in it.
  const QImage shown = form->PageArea()->grab().toImage();
  EXPECT_LE(shown.width(), area.width());
  EXPECT_LE(shown.height(), area.height());
  const TAuObject* b = form->GetAuObjectFromName("Corner3");
  const QPoint inButton(int((b->Left + 2) * 0.5), int((b->Top + 15) * 0.5));
  const QColor page = shown.pixelColor(inButton.x() - 10, inButton.y());
  const QColor button = shown.pixelColor(inButton);
  EXPECT_NE(page, button) << "no button edge where the shrunk button should be";
}

TEST_F(PageFitWindow, APageThatFitsIsShownExactlyAsDesigned) {
  TPageData page = CornerPage({300, 200});
  AddPage("Small", page);
  auto fitted = ShowPage(0);
  EXPECT_EQ(fitted->ContentScale(), 1.0);
  EXPECT_EQ(fitted->PageArea(), fitted->ScrollBox());
  const QImage withFit = fitted->grab().toImage();
  TScreenSettings off;
  off.Fit = false;
  SetScreenSettings(Project, off);
  auto plain = ShowPage(0);
  EXPECT_EQ(withFit, plain->grab().toImage());
}

TEST_F(PageFitWindow, FitCanBeSwitchedOff) {
  const QRect area = FreeArea();
  AddPage("Big", CornerPage({area.width() + 100, area.height() + 100}));
  TScreenSettings off;
  off.Fit = false;
  SetScreenSettings(Project, off);
  auto form = ShowPage(0);
  EXPECT_EQ(form->ContentScale(), 1.0);
  EXPECT_EQ(form->size(), QSize(area.width() + 100, area.height() + 100));
}

TEST_F(PageFitWindow, GoToPageKeepsTheScale) {
  const QRect area = FreeArea();
  AddPage("Big", CornerPage({area.width() * 2, area.height() * 2}));
  AddPage("Other", CornerPage({320, 240}));
  auto form = ShowPage(0);
  const QSize shown = form->size();
  form->GoToPage(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->FormIndex == 1; }, 5000));
  EXPECT_NEAR(form->ContentScale(), 0.5, 0.01);
  EXPECT_EQ(form->size(), shown);
  Recorded().Shown.clear();
  ClickShown(*form, QPoint(10 + 45, 10 + 15));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ShownTexts().isEmpty(); }, 5000));
  EXPECT_EQ(ShownTexts(), QStringList{"Corner0"});
}

TEST_F(PageFitWindow, AFullScreenMenuFillsTheScreenAndKeepsEscapeUnlessAllowed) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  TPageData page = CornerPage({400, 200});  // wider than the screen's shape: bars above and below
  static_cast<TPanelPayload&>(*page.PanelObject->Payload).Color = 0x00336699;
  page.BorderStyle = TFormBorderStyle::bsSingle;  // a frame that fixes the window's size
  AddPage("Main", page);
  for (bool allowEscape : {false, true}) {
    TScreenSettings kiosk;
    kiosk.FullScreen = true;
    kiosk.AllowEscape = allowEscape;
    SetScreenSettings(Project, kiosk);
    auto form = CreateMainPage();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->geometry() == screen; }, 5000));
    // The page within its frame allowance fills the screen's width.
    const QSize page = form->ScrollBox()->size();
    EXPECT_NEAR(form->ContentScale(), double(screen.width()) / page.width(), 0.01);
    EXPECT_LE(page.height() * form->ContentScale(), screen.height());
    const QImage shot = form->PageArea()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 1), ToQColor(0x00336699)) << "the bar takes the page's colour";
    // Escape ends the menu only when allowed.
    QTest::keyClick(form->PageArea(), Qt::Key_Escape);
    EXPECT_EQ(form->CloseTimer.isActive(), allowEscape);
    form->CloseTimer.stop();
    SetMainPageWindow(nullptr);
  }
}
