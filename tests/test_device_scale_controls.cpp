// The painted kinds drawn at device pixel ratios and in pages scaled to fit: every picture a control
// builds has device-size detail (it is neither a blocky nor a smoothed enlargement of the picture at
// design size), a page shrunk to fit builds its pictures at the shrunk size, and a picture the
// author gave at twice its box's size keeps its own pixels at 2 and is sampled smoothly elsewhere.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "WindowlessTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/FadingKinds.h"
#include "render/ShapeGeometry.h"

namespace {

constexpr qreal Ratios[] = {1.25, 1.5, 2.0, 2.5};

// The page drawn into a picture at a device pixel ratio, as a screen at that ratio shows it.
QImage RenderAt(QWidget& window, qreal ratio) {
  QImage image(int(std::lround(window.width() * ratio)), int(std::lround(window.height() * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(PageColour);
  window.render(&image);
  image.setDevicePixelRatio(1.0);
  return image;
}

QRect DeviceRect(QRect r, qreal ratio) {
  return QRect(int(std::lround(r.x() * ratio)), int(std::lround(r.y() * ratio)), int(std::lround(r.width() * ratio)),
               int(std::lround(r.height() * ratio)));
}

// Pixels of a and b (same size) whose colours differ clearly in some channel.
int DifferentPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      n += std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
           std::abs(qBlue(p) - qBlue(q)) > 40;
    }
  return n;
}

TFont BigFont(TColor colour = clBlack) {
  TFont f;
  f.Name = QStringLiteral("DejaVu Sans");
  f.Size = 14;
  f.Color = colour;
  return f;
}

struct TKindCase {
  const char* Name;
  TObjectType Kind;
  std::function<void(TAuObject&)> Setup;
};

// A caption or a curve on every kind: what a design-size picture cannot hold at device detail.
const std::vector<TKindCase>& KindCases() {
  static const std::vector<TKindCase> cases = {
      {"shape", otShape,
       [](TAuObject& o) {
         auto& s = PayloadAs<TShapePayload>(o);
         s.Shape = shEllipse;
         s.BorderWidth = 1;
         s.Caption = QStringLiteral("Ellipse Wg");
         s.Font = BigFont();
       }},
      {"balloon", otBalloon,
       [](TAuObject& o) {
         auto& b = PayloadAs<TBalloonPayload>(o);
         b.Caption = QStringLiteral("Balloon Wg");
         b.Font = BigFont();
       }},
      {"note", otNote,
       [](TAuObject& o) {
         auto& n = PayloadAs<TNotePayload>(o);
         n.Caption = QStringLiteral("Note Wg");
         n.Font = BigFont();
       }},
      {"effect label", otLabel,
       [](TAuObject& o) {
         auto& l = PayloadAs<TFadeLabelPayload>(o);
         l.Caption = QStringLiteral("Label Wg");
         l.Font = BigFont();
         l.AutoSize = false;
       }},
      {"effect text", otText,
       [](TAuObject& o) {
         auto& t = PayloadAs<TFadeTextPayload>(o);
         t.Lines = QStringLiteral("Effect Wg\r\nsecond line");
         t.Font = BigFont();
         t.AutoSize = false;
       }},
      {"fade button", otFadeButton,
       [](TAuObject& o) {
         auto& b = PayloadAs<TFadeButtonPayload>(o);
         b.Caption = QStringLiteral("Button Wg");
         b.Font = BigFont();
       }},
      {"panel", otPanel,
       [](TAuObject& o) {
         auto& p = PayloadAs<TPanelPayload>(o);
         p.PanelBack.Caption = QStringLiteral("Panel Wg");
         p.Font = BigFont();
       }},
      {"image button", otImageButton,
       [](TAuObject& o) {
         auto& b = PayloadAs<TImageButtonPayload>(o);
         b.Caption = QStringLiteral("Image Wg");
         b.Font = BigFont();
       }},
      {"simple text", otSimpleText,
       [](TAuObject& o) {
         auto& t = PayloadAs<TSimpleTextPayload>(o);
         t.Caption = QStringLiteral("Simple Wg");
         t.Font = BigFont();
       }},
      {"multi-line text", otMultilineText,
       [](TAuObject& o) {
         auto& t = PayloadAs<TMultilineTextPayload>(o);
         t.Caption = QStringLiteral("Multi Wg");
         t.Font = BigFont();
       }},
  };
  return cases;
}

// A 1-pixel black and white checkerboard of the size given.
QImage Checker(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  return image;
}

// Of the pixels inside r, the share that is the checkerboard's own pixel (origin at r's corner)...
double CheckerMatch(const QImage& image, QRect r) {
  int match = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const bool white = (x - r.left() + y - r.top()) % 2;
      match += qGray(image.pixel(x, y)) == (white ? 255 : 0);
    }
  return double(match) / (r.width() * r.height());
}

// ...and the share that is pure black or pure white: near all for a picture sampled nearest-
// neighbour, few for one sampled smoothly.
double PureShare(const QImage& image, QRect r) {
  int pure = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const int g = qGray(image.pixel(x, y));
      pure += g == 0 || g == 255;
    }
  return double(pure) / (r.width() * r.height());
}

}  // namespace

// Each kind at each ratio against its design-size picture enlarged both ways a screen may enlarge
// it: blocks (nearest-neighbour) and smoothed. Drawn at device detail it differs from both.
TEST(DeviceScaleControls, EveryPaintedKindHasDeviceDetailAtEveryRatio) {
  const QRect bounds(8, 8, 160, 96);
  for (const TKindCase& c : KindCases()) {
    auto object = NewObjectAt(c.Kind, QStringLiteral("Object1"), bounds);
    c.Setup(*object);
    TTestPage page(true, nullptr, {}, {176, 112});
    page.Add(*object);
    page.Show();
    const QImage design = RenderAt(*page.Window, 1.0).copy(bounds);
    for (const qreal ratio : Ratios) {
      SCOPED_TRACE(testing::Message() << c.Name << " at " << ratio);
      const QRect device = DeviceRect(bounds, ratio);
      const QImage shown = RenderAt(*page.Window, ratio).copy(device);
      const QImage blocks = design.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const QImage smooth = design.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const int area = device.width() * device.height();
      const int fromBlocks = DifferentPixels(shown, blocks), fromSmooth = DifferentPixels(shown, smooth);
      EXPECT_GT(fromBlocks, area / 100) << "an enlarged copy of the design-size picture";
      EXPECT_GT(fromSmooth, area / 100) << "a smoothed copy of the design-size picture";
      SaveShot(shown, QStringLiteral("%1-%2").arg(QString::fromLatin1(c.Name)).arg(ratio));
    }
  }
}

// A page shrunk to fit a small screen: the pictures are built at the shrunk size, not built at
// design size and thinned out on the way to the screen.
// A page shrunk to fit shows its pictures built at design size and shrunk smoothly: what the viewer
// sees is the design made smaller, captions and all (pictures built at the shrunk size had their
// captions drawn at design size on them, cut off).
TEST(DeviceScaleControls, AShrunkPageShowsItsDesignMadeSmaller) {
  // The mean difference of two pictures of one size, per channel, 0..255.
  const auto meanDifference = [](const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      }
    return sum / (3.0 * a.width() * a.height());
  };
  for (const TKindCase& c : KindCases()) {
    SCOPED_TRACE(c.Name);
    auto object = NewObjectAt(c.Kind, QStringLiteral("Object1"), {8, 8, 160, 96});
    c.Setup(*object);
    TTestPage page(true, nullptr, {}, {176, 112});
    page.Add(*object);
    page.Show();
    QImage design(176, 112, QImage::Format_RGB32);
    design.fill(PageColour);
    page.Window->render(&design);
    QImage shrunk(88, 56, QImage::Format_RGB32);
    shrunk.fill(PageColour);
    {
      QPainter painter(&shrunk);
      painter.scale(0.5, 0.5);
      page.Window->render(&painter);
    }
    const QImage expected = design.scaled(88, 56, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(shrunk, expected), 6.0);
  }
}

// A picture given at twice its box's size: at 2 every device pixel is one of its own pixels; at
// 1.5 it is sampled smoothly, not nearest-neighbour.
TEST(DeviceScaleControls, TwiceSizedAuthorPictureKeepsItsPixels) {
  QTemporaryDir dir;
  const QSize box(40, 40);
  const QImage checker = Checker(box * 2);
  const TPicture picture = EncodePicture(checker, TGraphicKind::Png);
  const QString slideFile = dir.filePath(QStringLiteral("checker.png"));
  ASSERT_TRUE(checker.save(slideFile));
  struct TCase {
    const char* Name;
    TObjectType Kind;
    std::function<void(TAuObject&)> Setup;
    std::function<void(TAuControl&)> AfterShow;
  };
  const TCase cases[] = {
      {"image", otImage, [&](TAuObject& o) { PayloadAs<TImagePayload>(o).Picture = picture; }, [](TAuControl&) {}},
      {"image stretched", otImage,
       [&](TAuObject& o) {
         PayloadAs<TImagePayload>(o).Picture = picture;
         PayloadAs<TImagePayload>(o).Stretch = true;
       },
       [](TAuControl&) {}},
      {"shape", otShape,
       [&](TAuObject& o) {
         auto& s = PayloadAs<TShapePayload>(o);
         s.Shape = shNone;
         s.Picture = picture;
       },
       [](TAuControl&) {}},
      {"slide show", otSlideShow, [](TAuObject& o) { PayloadAs<TSlideShowPayload>(o).Play = false; },
       [&](TAuControl& c) { ASSERT_TRUE(static_cast<TAuSlideShow&>(c).LoadPictureFile(slideFile)); }},
      {"panel back", otPanel,
       [&](TAuObject& o) {
         auto& p = PayloadAs<TPanelPayload>(o);
         p.PanelBack.Picture = picture;
         p.PanelBack.Caption.clear();
         p.PanelBack.Border = pbbNone;
         p.BorderStyle = TBorderStyle::bsNone;
       },
       [](TAuControl&) {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool stretchedInBox = std::string(c.Name) != "image";
    auto object = NewObjectAt(c.Kind, QStringLiteral("Object1"), QRect(QPoint(8, 8), stretchedInBox ? box : box * 2));
    c.Setup(*object);
    TTestPage page(true, nullptr, {}, {96, 96});
    TAuControl* control = page.Add(*object);
    page.Show();
    c.AfterShow(*control);
    if (!stretchedInBox) continue;  // drawn at its own size: the next test
    const QRect inner = DeviceRect(QRect(QPoint(12, 12), box - QSize(8, 8)), 2.0);
    EXPECT_GT(CheckerMatch(RenderAt(*page.Window, 2.0), inner), 0.95) << "its own pixels at 2";
    const QRect inner15 = DeviceRect(QRect(QPoint(12, 12), box - QSize(8, 8)), 1.5);
    EXPECT_LT(PureShare(RenderAt(*page.Window, 1.5), inner15), 0.5) << "smooth at 1.5";
  }
}

// A picture drawn at its own size in a ratio that is not whole is sampled smoothly, not by
// picking every other pixel twice.
TEST(DeviceScaleControls, PictureAtItsOwnSizeIsSmoothAtFractionalRatios) {
  const TPicture picture = EncodePicture(Checker({40, 40}), TGraphicKind::Png);
  struct TCase {
    const char* Name;
    TObjectType Kind;
    std::function<void(TAuObject&)> Setup;
  };
  const TCase cases[] = {
      {"image", otImage, [&](TAuObject& o) { PayloadAs<TImagePayload>(o).Picture = picture; }},
      {"image button", otImageButton,
       [&](TAuObject& o) {
         auto& b = PayloadAs<TImageButtonPayload>(o);
         b.Image = picture;
         b.Caption.clear();
         b.Layout = ilCenter;
       }},
      {"panel back", otPanel,
       [&](TAuObject& o) {
         auto& p = PayloadAs<TPanelPayload>(o);
         p.PanelBack.Picture = picture;
         p.PanelBack.Caption.clear();
         p.PanelBack.BackImageStyle = psCenter;
         p.PanelBack.Border = pbbNone;
         p.BorderStyle = TBorderStyle::bsNone;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto object = NewObjectAt(c.Kind, QStringLiteral("Object1"), {8, 8, 40, 40});
    c.Setup(*object);
    TTestPage page(true, nullptr, {}, {56, 56});
    page.Add(*object);
    page.Show();
    for (const qreal ratio : {1.25, 1.5, 2.5}) {
      SCOPED_TRACE(ratio);
      EXPECT_LT(PureShare(RenderAt(*page.Window, ratio), DeviceRect({12, 12, 32, 32}, ratio)), 0.5);
    }
  }
}
