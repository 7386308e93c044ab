// A built menu on a small screen: its page, larger than the screen, is shrunk to fit, all of it on
// the screen, and a click where the viewer sees a button runs that button's actions.
#include <QTemporaryDir>

#include "PageTestSupport.h"
#include "PlayerTestSupport.h"

TEST(PageFitPlayer, APageLargerThanASmallScreenFitsAndAClickAtTheShownButtonRunsIt) {
  TVirtualDisplay display(QSize(1024, 600));
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup.sh installs them)";
  QTemporaryDir folder;
  TPageData page = MakePage(QStringLiteral("Fit test"));
  page.BorderStyle = TFormBorderStyle::bsNone;
  page.Width = 1000;
  page.Height = 700;
  page.FormPosition = fpCenter;
  // At the bottom right: below the screen's edge when the page is not shrunk.
  TAuObject& leave = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Leave"), {880, 620, 100, 60});
  leave.OnClickActions = List({Act(ctExit)});
  QString error;
  const QString player = BuildMenu(folder.path(), {{QStringLiteral("Main"), &page}}, {}, &error);
  ASSERT_FALSE(player.isEmpty()) << error.toStdString();

  QProcess run;
  run.setProcessEnvironment(display.On(BareSessionEnvironment()));
  run.start(player, {});
  ASSERT_TRUE(run.waitForStarted(30000));
  const std::optional<QPoint> origin = display.WindowOrigin(QStringLiteral("Fit test"));
  ASSERT_TRUE(origin.has_value());
  const double scale = 600.0 / 700.0;
  // The whole page is on the screen: its top left corner too.
  EXPECT_GE(origin->x(), 0);
  EXPECT_GE(origin->y(), 0);
  EXPECT_LE(origin->x() + int(1000 * scale), 1024);
  const QPoint at = *origin + QPoint(int((880 + 50) * scale), int((620 + 30) * scale));
  EXPECT_LT(at.y(), 600);
  display.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                          QStringLiteral("click"), QStringLiteral("1")});
  const bool ended = run.waitForFinished(30000);
  if (!ended) {
    run.kill();
    run.waitForFinished();
  }
  EXPECT_TRUE(ended) << "the click at the shown button did not run its exit action";
}
