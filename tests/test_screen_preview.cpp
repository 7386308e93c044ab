// A page on a chosen screen: the screens offered and named, where the player's rules put the
// window and at what scale (fitted, cut off, filling, placed, in the web menu), and the picture
// menuvia-cli render --screen draws of it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"
#include "player/ScreenPlan.h"
#include "player/ScreenPreview.h"

namespace {
// Only the page's size is changed; its other window properties keep MakePage's values, which give
// the frame seen in the plans below.
TPageData Page(int width, int height) {
  TPageData page = MakePage(QStringLiteral("Main"));
  page.Width = width;
  page.Height = height;
  return page;
}

// A failed lookup is recorded as a test failure, but a default profile is returned so the test
// goes on to its other checks.
TScreenProfile Screen(const char* key) {
  const std::optional<TScreenProfile> s = FindScreen(QLatin1String(key));
  EXPECT_TRUE(s) << key;
  return s.value_or(TScreenProfile{});
}
}  // namespace

TEST(ScreenPlan, ScreensAreFoundByKeyNameOrSize) {
  struct TCase {
    const char* Text;
    bool Found;
    QSize Logical, Pixels;
  };
  // Keys match in any letter case and by display name. A WxH@ratio text gives logical WxH with
  // pixels multiplied by the ratio: 1600 × 1.5 = 2400 and 900 × 1.5 = 1350. Without a ratio the
  // two sizes are equal. "0x5", "99999x1", "@9" and an unknown word each find nothing.
  const TCase cases[] = {
      {"laptop", true, {1366, 768}, {1366, 768}},
      {"LAPTOP", true, {1366, 768}, {1366, 768}},
      {"Full HD at 150 %", true, {1280, 720}, {1920, 1080}},
      {"4k-200", true, {1920, 1080}, {3840, 2160}},
      {"small-laptop-125", true, {1024, 640}, {1280, 800}},
      {"phone", true, {390, 844}, {1170, 2532}},
      {"1600x900@1.5", true, {1600, 900}, {2400, 1350}},
      {"1600x900", true, {1600, 900}, {1600, 900}},
      {"0x5", false, {}, {}},
      {"99999x1", false, {}, {}},
      {"1600x900@9", false, {}, {}},
      {"big", false, {}, {}},
  };
  for (const TCase& c : cases) {
    const std::optional<TScreenProfile> s = FindScreen(QLatin1String(c.Text));
    ASSERT_EQ(s.has_value(), c.Found) << c.Text;
    if (!s) continue;
    EXPECT_EQ(s->Logical(), c.Logical) << c.Text;
    EXPECT_EQ(s->Pixels, c.Pixels) << c.Text;
  }
  // The desktops keep a taskbar; the phone's browser window is all the page has.
  EXPECT_EQ(Screen("laptop").Available(), QRect(0, 0, 1366, 728));
  // The laptop's taskbar takes 768 − 728 = 40 rows.
  EXPECT_EQ(Screen("phone").Available(), QRect(0, 0, 390, 844));
}

TEST(ScreenPlan, WhereThePlayerPutsTheWindow) {
  // Fields in the order fit, full screen, Escape: keep turns fitting off, and kiosk is full screen
  // with fitting but no Escape.
  const TScreenSettings fit, keep{false, false, false}, kiosk{true, true, false};
  struct TCase {
    const char* What;
    TPageProps Page;
    TScreenSettings Settings;
    bool Fills;
    const char* Screen;
    QRect Window, Content;
    int Percent;
    bool CutOff, Filled;
  };
  // The window's settings of a page: its objects play no part.
  const auto props = [](int width, int height) -> TPageProps { return Page(width, height); };
  // In the small laptop's 1024 × 600 work area the corner window sits at 1024 − 10 − 320 = 694 and
  // 600 − 10 − 240 = 350. Its content, 8 right and 43 down, is 304 × 189 inside a 16 × 51 frame.
  TPageProps corner = props(320, 240);
  corner.FormPosition = fpRightBottomCorner;
  corner.FormPositionType = fptWorkArea;
  corner.FormPositionMargin = 10;
  // The maximised window takes the 1366 × 728 work area, while its content stays at 100 %, 800 −
  // 16 by 600 − 51 = 784 × 549.
  TPageProps maximised = props(800, 600);
  maximised.FormWindowState = TWindowState::wsMaximized;
  // Fitted, 1103 is 1384 at about 80 %, and with the frame the window is 1119 wide, at (1366 −
  // 1119)/2 = 123. Cut off, 1400 × 900 centred on the whole 1366 × 768 sits at −17, −66. On 4K,
  // 900 × 1.2 = 1080 fills the height, so 1400 × 1.2 = 1680 is centred at 120. On the phone there
  // is no frame: 1000 at 39 % is 390 wide and 273 tall, at (844 − 273)/2 = 285.
  const TCase cases[] = {
      // 1384 × 849 inside the frame shrinks to the 677 rows left under the title bar, and the
      // shrunk window is moved up off the taskbar.
      {"fitted on the laptop",
       props(1400, 900),
       fit,
       false,
       "laptop",
       {123, 0, 1119, 728},
       {131, 43, 1103, 677},
       80,
       false,
       false},
      {"cut off without fitting",
       props(1400, 900),
       keep,
       false,
       "laptop",
       {-17, -66, 1400, 900},
       {-9, -23, 1384, 849},
       100,
       true,
       false},
      {"a full-screen menu's main page fills a 4K screen at 200 %",
       props(1400, 900),
       kiosk,
       true,
       "4k-200",
       {0, 0, 1920, 1080},
       {120, 0, 1680, 1080},
       120,
       false,
       true},
      {"a corner of the small laptop's work area",
       corner,
       fit,
       false,
       "small-laptop-125",
       {694, 350, 320, 240},
       {702, 393, 304, 189},
       100,
       false,
       false},
      {"the phone's browser scales the whole window",
       props(1000, 700),
       fit,
       false,
       "phone",
       {0, 285, 390, 273},
       {0, 285, 390, 273},
       39,
       false,
       false},
      {"a maximised window takes the work area",
       maximised,
       fit,
       false,
       "laptop",
       {0, 0, 1366, 728},
       {8, 43, 784, 549},
       100,
       false,
       false},
  };
  // Centred on the whole laptop screen, a page that fits its free area still reaches under the taskbar.
  const TScreenPlan under = PlanPageOnScreen(props(1024, 720), fit, false, Screen("laptop"));
  // (1366 − 1024)/2 = 171 and (768 − 720)/2 = 24, so the bottom at 744 passes the work area's 728
  // by the 16 rows the description names.
  EXPECT_EQ(under.Window, QRect(171, 24, 1024, 720));
  EXPECT_EQ(
      DescribeScreenPlan(props(1024, 720), under, Screen("laptop")),
      QStringLiteral("shown as designed at 100 %, its lowest 16 rows behind the taskbar: 1024 × 720 on 1366 × 728"));
  // Without fitting, the description says only that the page is cut off, with both sizes.
  EXPECT_EQ(DescribeScreenPlan(props(1400, 900), PlanPageOnScreen(props(1400, 900), keep, false, Screen("laptop")),
                               Screen("laptop")),
            QStringLiteral("cut off: 1400 × 900 on 1366 × 728"));
  for (const TCase& c : cases) {
    const TScreenPlan plan = PlanPageOnScreen(c.Page, c.Settings, c.Fills, Screen(c.Screen));
    EXPECT_EQ(plan.Window, c.Window) << c.What;
    EXPECT_EQ(plan.Content, c.Content) << c.What;
    EXPECT_EQ(plan.Percent(), c.Percent) << c.What;
    EXPECT_EQ(plan.CutOff, c.CutOff) << c.What;
    EXPECT_EQ(plan.Filled, c.Filled) << c.What;
  }
}

TEST(ScreenPreview, MenuviaCliRenderDrawsThePageOnAScreen) {
  QTemporaryDir dir;
  TPageData main = Page(1400, 900);
  auto& panel = dynamic_cast<TPanelPayload&>(*main.PanelObject->Payload);
  panel.Color = 0x0000FF;  // red ($00BBGGRR)
  panel.PanelBack.Caption.clear();
  const QString file = SaveTestProject(dir.path(), {{QStringLiteral("Main"), &main}});
  const QString out = dir.filePath(QStringLiteral("laptop.png"));
  // The printed summary adds the page's index and name and the screen's name before the plan's
  // description, and the output path after it.
  const TProgramRun run = RunCliTool({QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("0"),
                                      QStringLiteral("-o"), out, QStringLiteral("--screen"), QStringLiteral("laptop")});
  ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out.toStdString(), QStringLiteral("Page 0 \"Main\" on Laptop 1366 × 768: shown at 80 %: 1400 × 900 on "
                                                  "1366 × 728 -> %1\n")
                                       .arg(out)
                                       .toStdString());
  const QImage shot(out);
  // The screen with its bezel of 14 on every side.
  ASSERT_EQ(shot.size(), QSize(1366 + 28, 768 + 28));
  // (683, 360) is the middle of 1366 × 768. x = 60 lies left of the fitted window, which starts at
  // 123. y = 760 lies in the last 40 rows, the taskbar. (5, 5) lies inside the 14-pixel bezel.
  const QPoint origin(14, 14);
  EXPECT_EQ(shot.pixelColor(origin + QPoint(683, 360)), QColor(Qt::red)) << "the middle of the page";
  EXPECT_EQ(shot.pixelColor(origin + QPoint(60, 360)), QColor(58, 110, 165)) << "the desktop beside the window";
  EXPECT_EQ(shot.pixelColor(origin + QPoint(683, 760)), QColor(32, 32, 36)) << "the taskbar";
  EXPECT_EQ(shot.pixelColor(QPoint(5, 5)), QColor(24, 24, 28)) << "the bezel";

  // At a ratio of 2 the picture has the panel's own pixels.
  const QString big = dir.filePath(QStringLiteral("4k.png"));
  ASSERT_EQ(RunCliTool({QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("0"),
                        QStringLiteral("-o"), big, QStringLiteral("--screen"), QStringLiteral("4k-200")})
                .Exit,
            0);
  // At ratio 2 both the screen and its 14-pixel bezel are doubled: (1920 + 28) × 2 by (1080 + 28)
  // × 2.
  EXPECT_EQ(QImage(big).size(), QSize((1920 + 28) * 2, (1080 + 28) * 2));

  const TProgramRun unknown = RunCliTool({QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("0"),
                                          QStringLiteral("-o"), out, QStringLiteral("--screen"), QStringLiteral("tv")});
  // An unknown screen name ends with exit 1, and the error lists the known keys.
  EXPECT_EQ(unknown.Exit, 1);
  EXPECT_TRUE(unknown.Err.contains(QLatin1String("no screen \"tv\"; name one of laptop, full-hd-150")))
      << unknown.Err.toStdString();
}

// A screen of the author's own as large as can be named still makes a picture of bounded size.
TEST(ScreenPreview, AHugeScreenIsDrawnWithinThePictureLimit) {
  // The test needs a QApplication instance, not only a core application.
  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_TRUE(app);
  TPageData page = Page(320, 240);
  // 16384 × 16384 at ratio 4 would be 65536 × 65536 pixels, yet the picture must still come out
  // within PageRenderLimits::MaxPixels.
  const TScreenPreview preview = PreviewOnScreen(page, 0, TScreenSettings{}, Screen("16384x16384@4"), TRenderOptions{});
  ASSERT_FALSE(preview.Picture.isNull());
  // Width and height are multiplied as qint64 because their int product can overflow.
  EXPECT_LE(qint64(preview.Picture.width()) * preview.Picture.height(), PageRenderLimits::MaxPixels);
  // The summary still names the own screen at 400 %, with a work area of 16384 − 40 = 16344 rows.
  EXPECT_EQ(preview.Summary.toStdString(),
            "Own screen 16384 × 16384 at 400 %: shown as designed at 100 %: 320 × 240 on 16384 × 16344");
}
