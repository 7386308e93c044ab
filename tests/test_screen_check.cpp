// The check's screen findings: pages larger than a common small screen's free area, shrunk to a
// percentage or cut off, and pictures stretched beyond their own pixels; menuvia-cli check prints
// them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "model/ScreenSettings.h"
#include "publish/Preflight.h"

namespace {
// Casts the object's payload to the type the case knows it has; dynamic_cast on a reference throws
// std::bad_cast, rather than giving null, if the payload is of another kind.
template <class P>
P& PayloadOf(TAuObject& o) {
  return dynamic_cast<P&>(*o.Payload);
}

// Encodes a real PNG of the given size, so the check takes each picture's own pixel size from its
// bytes, just as it does for the slide files written below.
QByteArray Png(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TPicture Picture(QSize size) { return {TGraphicKind::Png, Png(size)}; }

// Only the size of the named page is changed; every other window property keeps MakePage's values.
TPageData Page(int width, int height) {
  TPageData page = MakePage(QStringLiteral("Main"));
  page.Width = width;
  page.Height = height;
  return page;
}

// The check's lines for a project of the one page, in memory, with folder as its project folder.
QStringList CheckLines(const TPageData& page, const TScreenSettings& settings, const QString& folder) {
  // The global Project is cleared before and after, so one case's page never turns up among the
  // next case's findings.
  ResetProject(false);
  auto entry = std::make_unique<TFormData>();
  entry->FormName = QStringLiteral("Main");
  TError error;
  // A page that fails to store is reported with its error message, and the check then runs on
  // whatever was stored.
  EXPECT_TRUE(StoreFormData(page, *entry, &error)) << error.Message().toStdString();
  Project.Forms.push_back(std::move(entry));
  SetScreenSettings(Project, settings);
  QStringList lines;
  // The check is given folder as the project folder, so the slide show's relative "slides"
  // resolves inside the temporary directory; each problem's Line() is the text the last test sees
  // menuvia-cli print.
  for (const TCheckProblem& p : CheckProject({folder, QString(), QString(), {QDir(folder).filePath("none")}}))
    lines << p.Line();
  ResetProject(false);
  return lines;
}
}  // namespace

TEST(ScreenCheck, PagesAndPicturesOnSmallScreens) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("slides")));
  ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("slides/a.png")), Png({400, 300})));
  ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("slides/b.png")), Png({50, 50})));
  // The fields read in the order fit, full screen, Escape: fit is the default with fitting on,
  // keep turns all three off, and kiosk is full screen with fitting but no Escape.
  const TScreenSettings fit, keep{false, false, false}, kiosk{true, true, false};
  const QString page = QStringLiteral("warning: page \"Main\": the page ");
  const QString object = QStringLiteral("page \"Main\", object ");
  struct TCase {
    const char* What;
    std::function<TPageData()> Make;
    TScreenSettings Settings;
    QStringList Expected;
  };
  // Each case builds its page afresh through Make, and Expected holds every line the check should
  // print, so an empty list means no findings at all.
  const TCase cases[] = {
      {"a page that fits both screens", [] { return Page(1000, 600); }, fit, {}},
      {"too tall for the small laptop only (its free area is 1024 × 600)",
       [] { return Page(1000, 700); },
       fit,
       {page + "(1000 × 700) is larger than a 1280 × 800 screen at 125 % with its taskbar: it will be shown at 85 %"}},
      {"too large for both",
       [] { return Page(1400, 900); },
       fit,
       {page + "(1400 × 900) is larger than a 1366 × 768 screen with its taskbar: it will be shown at 80 %, at 65 % on "
               "a 1280 × 800 screen at 125 %"}},
      {"too large with fitting off",
       [] { return Page(1400, 900); },
       keep,
       {page + "(1400 × 900) is larger than a 1366 × 768 screen with its taskbar and the project does not fit pages "
               "to the screen: it will be cut off"}},
      {"the main page of a full-screen menu fills any screen", [] { return Page(1400, 900); }, kiosk, {}},
      {"a corner placement keeps its margin from the edges",
       [] {
         // With no border the page is all content, and the margin of 20 on each side leaves 1326 ×
         // 688 of the laptop's 1366 × 728: 688/700 gives 98 %. On the small laptop's 1024 × 600
         // the area is 984 × 560, and 984/1300 gives 76 %. Without the margin, 1300 × 700 would
         // fit the laptop.
         TPageData p = Page(1300, 700);
         p.BorderStyle = TFormBorderStyle::bsNone;
         p.FormPosition = fpLeftTopCorner;
         p.FormPositionMargin = 20;
         return p;
       },
       fit,
       {page + "(1300 × 700) is larger than a 1366 × 768 screen with its taskbar: it will be shown at 98 %, at 76 % on "
               "a 1280 × 800 screen at 125 %"}},
      {"a stretched image four times its pixels",
       [] {
         // The factor reported is the larger of the two stretches: 400/100 = 4.0 against 300/100 =
         // 3.0.
         TPageData p = Page(600, 400);
         auto& image = PayloadOf<TImagePayload>(AddObject(*p.PanelObject, otImage, "Logo", {0, 0, 400, 300}));
         image.Picture = Picture({100, 100});
         image.Stretch = true;
         return p;
       },
       fit,
       {"warning: " + object +
        "\"Logo\": the picture (100 × 100) is stretched to 400 × 300, 4.0 times its size: it "
        "will look blurred"}},
      {"an image at its own size is not stretched",
       [] {
         // Without Stretch, the same 100 × 100 picture in a 400 × 300 image stays at its own size,
         // so nothing is reported.
         TPageData p = Page(600, 400);
         PayloadOf<TImagePayload>(AddObject(*p.PanelObject, otImage, "Logo", {0, 0, 400, 300})).Picture =
             Picture({100, 100});
         return p;
       },
       fit,
       {}},
      {"an image button's stretched picture a little enlarged",
       [] {
         // ilCenterStretch enlarges it 1.5 times (150/100 against 120/100), which comes out as a
         // note that it will look soft rather than a warning.
         TPageData p = Page(600, 400);
         auto& b = PayloadOf<TImageButtonPayload>(AddObject(*p.PanelObject, otImageButton, "Go", {0, 0, 150, 120}));
         b.Image = Picture({100, 100});
         b.Layout = ilCenterStretch;
         return p;
       },
       fit,
       {"note: " + object +
        "\"Go\": the picture (100 × 100) is stretched to 150 × 120, 1.5 times its size: it will "
        "look soft"}},
      {"a shape's picture at its own size",
       [] {
         // A picture exactly the shape's 200 × 100 is stretched 1.0 times and gives no line.
         TPageData p = Page(600, 400);
         PayloadOf<TShapePayload>(AddObject(*p.PanelObject, otShape, "Badge", {0, 0, 200, 100})).Picture =
             Picture({200, 100});
         return p;
       },
       fit,
       {}},
      {"a panel's stretched background inside a panel, and a tiled one",
       [] {
         // Only Card is reported, named by its path through Panel1; the 10 × 10 background of
         // Tiles repeats rather than stretches and gives no line.
         TPageData p = Page(600, 400);
         TAuObject& outer = AddObject(*p.PanelObject, otPanel, "Panel1", {0, 0, 500, 350});
         auto& card = PayloadOf<TPanelPayload>(AddObject(outer, otPanel, "Card", {0, 0, 300, 300}));
         card.PanelBack.Picture = Picture({100, 100});
         card.PanelBack.BackImageStyle = psStretch;
         auto& tiled = PayloadOf<TPanelPayload>(AddObject(outer, otPanel, "Tiles", {300, 0, 200, 200}));
         tiled.PanelBack.Picture = Picture({10, 10});
         tiled.PanelBack.BackImageStyle = psTile;
         return p;
       },
       fit,
       {"warning: " + object +
        "\"Panel1 - Card\": the background picture (100 × 100) is stretched to 300 × 300, 3.0 "
        "times its size: it will look blurred"}},
      {"the page's own background over its client area (the frame left out)",
       [] {
         // The frame is left out: the 320 × 240 window's client area is 304 × 189, which gives
         // 3.04 and 1.89, reported as 3.0.
         TPageData p = Page(320, 240);
         auto& back = PayloadOf<TPanelPayload>(*p.PanelObject);
         back.PanelBack.Picture = Picture({100, 100});
         back.PanelBack.BackImageStyle = psStretch;
         return p;
       },
       fit,
       {"warning: page \"Main\": the background picture (100 × 100) is stretched to 304 × 189, 3.0 times its size: "
        "it will look blurred"}},
      {"a slide show names its smallest slide",
       [] {
         // Of the folder's two slides, a.png (400 × 300) and b.png (50 × 50), the smaller is
         // named: 200/50 = 4.0.
         TPageData p = Page(600, 400);
         PayloadOf<TSlideShowPayload>(AddObject(*p.PanelObject, otSlideShow, "Slides", {0, 0, 200, 150})).Folder =
             QStringLiteral("slides");
         return p;
       },
       fit,
       {"warning: " + object +
        "\"Slides\": the slide \"b.png\" (50 × 50) is stretched to 200 × 150, 4.0 times its "
        "size: it will look blurred"}},
  };
  // Lines are joined and compared as std::string so a mismatch prints both whole lists; c.What
  // names the failing case.
  for (const TCase& c : cases)
    EXPECT_EQ(CheckLines(c.Make(), c.Settings, dir.path()).join(u'\n').toStdString(),
              c.Expected.join(u'\n').toStdString())
        << c.What;
}

// A warning leaves the exit code at 0: the 1400 × 900 page saved to a file prints the same line as
// the "too large for both" case.
TEST(ScreenCheck, MenuviaCliCheckPrintsThem) {
  QTemporaryDir dir;
  TPageData main = Page(1400, 900);
  const QString file = SaveTestProject(dir.path(), {{QStringLiteral("Main"), &main}});
  const TProgramRun run = RunCliTool({QStringLiteral("check"), file});
  EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out.toStdString(),
            QStringLiteral("warning: page \"Main\": the page (1400 × 900) is larger than a 1366 × 768 screen "
                           "with its taskbar: it will be shown at 80 %, at 65 % on a 1280 × 800 screen at "
                           "125 %\n")
                .toStdString());
}
