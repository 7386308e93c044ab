// A live page shrunk to fit the screen shows its pictures built at design size, shrunk smoothly by
// the view (text drawn on a picture whose pixel ratio is below 1 would not shrink with it).
#include <QGuiApplication>
#include <QScreen>

#include "PageTestSupport.h"
#include "objects/FadingKinds.h"

using DeviceScalePlayer = PageTestBase;

TEST_F(DeviceScalePlayer, ShrunkPageBuildsItsPicturesAtDesignSize) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TPageData page = MakePage("Big");
  page.BorderStyle = TFormBorderStyle::bsNone;
  page.Width = area.width() * 2;
  page.Height = area.height() * 2;
  page.FormPosition = fpCenter;
  AddObject(*page.PanelObject, otShape, QStringLiteral("Shape1"), {40, 40, 200, 120});
  AddObject(*page.PanelObject, otBalloon, QStringLiteral("Balloon1"), {300, 40, 200, 120});
  AddPage("Big", page);
  auto form = ShowPage(0);
  ASSERT_NEAR(form->ContentScale(), 0.5, 0.01);
  form->PageArea()->grab();  // painted through the view that shrinks it
  for (const char* name : {"Shape1", "Balloon1"}) {
    const TAuObject* o = form->GetAuObjectFromName(QLatin1String(name));
    ASSERT_NE(o, nullptr);
    auto* control = dynamic_cast<TFadePngControl*>(FadingControlOf(*o));
    ASSERT_NE(control, nullptr);
    const QSize built = control->Image().Picture().size();
    EXPECT_EQ(built, QSize(200, 120)) << name;
  }
}
