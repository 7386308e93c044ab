// The picture builders at a device scale: captions and effect texts break into the same lines at
// every scale, hard edges stay hard, absurd boxes stay within the builders' bounds, and
// menuvia-cli render --scale draws a page at a device pixel ratio.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "TestPaths.h"
#include "model/PayloadsFading.h"
#include "render/AAControls.h"
#include "render/BalloonImage.h"
#include "render/Caption.h"
#include "render/DeviceScale.h"
#include "render/NoteImage.h"
#include "render/PaintedSupport.h"
#include "render/ShapeBuilder.h"
#include "render/ShapeGeometry.h"
#include "render/SlideShow.h"

namespace {

constexpr qreal Scales[] = {1.0, 1.25, 1.5, 2.0, 2.5};

// No descenders and no dotted letters, so that each line's ink is one band of rows.
const QString Words = QStringLiteral("one two three four seven ten eleven twelve zero hundred thousand");

TFont TextFont() {
  TFont f;
  f.Name = QStringLiteral("DejaVu Sans");
  f.Size = 10;
  f.Color = clBlack;
  return f;
}

// The runs of rows holding dark ink inside area (design pixels; the frame left out): one per line
// of text. A gap of less than two design pixels (a glyph's hook hinted apart at 1) joins two runs.
int InkBands(const QImage& picture, QRect area) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const qreal s = picture.devicePixelRatio();
  const int left = int(std::ceil(area.left() * s)), right = int(area.right() * s);
  const int top = int(std::ceil(area.top() * s)), bottom = int(area.bottom() * s);
  const int joinGap = int(std::ceil(2 * s));
  int bands = 0;
  int gap = joinGap;  // rows since the last ink
  for (int y = top; y < bottom; ++y) {
    bool ink = false;
    for (int x = left; x < right && !ink; ++x) {
      const QRgb p = image.pixel(x, y);
      ink = qAlpha(p) > 200 && qGray(p) < 90;
    }
    if (ink && gap >= joinGap) ++bands;
    gap = ink ? 0 : gap + 1;
  }
  return bands;
}

}  // namespace

TEST(DeviceScaleBuilders, TextsBreakIntoTheSameLinesAtEveryScale) {
  struct TBuilder {
    const char* Name;
    std::function<QImage(int width, qreal scale)> Build;
    std::function<QRect(int width)> TextArea;  // where only the text is dark
  };
  auto inset = [](int width) { return QRect(8, 8, width - 16, 300 - 16); };
  const TBuilder builders[] = {
      {"balloon",
       [](int width, qreal scale) {
         TBalloonFields b;
         b.Caption = Words;
         b.Font = TextFont();
         b.Color = clWhite;
         b.Margin = 14;
         return BuildBalloonImage(b, {width, 300}, scale);
       },
       [](int width) {
         return BalloonCaptionRect({width, 300}, TBalloonFields().Arrow, 14);
       }},
      {"note",
       [](int width, qreal scale) {
         TNoteFields n;
         n.Caption = Words;
         n.Font = TextFont();
         n.BackColor = clWhite;
         n.Shadow = false;
         n.Graphic = ngNone;
         n.Margin = 8;
         return BuildNoteImage(n, {width, 300}, scale);
       },
       inset},
      {"shape",
       [](int width, qreal scale) {
         TShapeFields s;
         s.Shape = shRectangle;
         s.BorderWidth = 0;
         s.Color = clWhite;
         s.Caption = Words;
         s.Font = TextFont();
         return BuildShapeImage(s, width, 300, {}, scale);
       },
       inset},
      {"caption",
       [](int width, qreal scale) {
         QImage image = DeviceImage({width, 300}, scale, QImage::Format_ARGB32);
         image.fill(Qt::white);
         QPainter p(&image);
         DrawCaptionText(p, Words, QRect(0, 0, width, 300), true, Qt::AlignLeft | Qt::AlignTop, TextFont());
         return image;
       },
       inset},
      {"effect text",
       [](int width, qreal scale) {
         TAAText text;
         text.SetFont(TextFont());
         text.SetAutoSize(false);
         text.SetWordWrap(true);
         text.SetLines({Words});
         text.SetBackColor(clWhite);
         text.SetSize({width, 300});
         text.SetDeviceScale(scale);
         return text.Picture();
       },
       inset},
  };
  for (const TBuilder& b : builders) {
    const char* name = b.Name;
    for (const int width : {70, 110, 170}) {
      const QRect area = b.TextArea(width);
      const int lines = InkBands(b.Build(width, 1.0), area);
      EXPECT_GE(lines, 2) << name << " " << width << ": the text must wrap";
      for (const qreal scale : Scales) {
        const QImage picture = b.Build(width, scale);
        // MENUVIA_CONTROL_SHOTS keeps the pictures, for looking at them.
        if (const QString folder = qEnvironmentVariable("MENUVIA_CONTROL_SHOTS"); !folder.isEmpty())
          picture.save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, QLatin1String(name)).arg(width).arg(scale));
        EXPECT_EQ(picture.size(), DeviceSize({width, 300}, scale)) << name;
        EXPECT_EQ(InkBands(picture, area), lines) << name << " " << width << " at " << scale;
      }
    }
  }
}

// A solid figure with a one-pixel border, no anti-aliasing: at any scale its pixels are the fill,
// the border or nothing, never a blend of two of them.
TEST(DeviceScaleBuilders, HardEdgesStayHard) {
  TShapeFields s;
  s.Shape = shRoundRect;
  s.Round = 20;
  s.BorderWidth = 1;
  s.Color = 0x0000FF;        // red
  s.BorderColor = 0xFF0000;  // blue
  for (const qreal scale : {1.25, 1.5, 2.0, 2.5}) {
    const QImage picture = BuildShapeImage(s, 60, 40, {}, scale);
    ASSERT_EQ(picture.size(), DeviceSize({60, 40}, scale));
    EXPECT_EQ(picture.devicePixelRatio(), scale);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) colours.insert(qAlpha(picture.pixel(x, y)) ? picture.pixel(x, y) : 0);
    EXPECT_EQ(colours, (QSet<QRgb>{0, qRgb(255, 0, 0), qRgb(0, 0, 255)})) << scale;
  }
}

TEST(DeviceScaleBuilders, AbsurdBoxesStayWithinTheBounds) {
  TShapeFields shape;
  const QImage big = BuildShapeImage(shape, MaxShapeImageSide, 2000, {}, 2.5);
  ASSERT_FALSE(big.isNull());
  EXPECT_LE(big.width(), MaxShapeImageSide);
  EXPECT_LE(qint64(big.width()) * big.height(), MaxShapeImagePixels);
  TBalloonFields balloon;
  const QImage wide = BuildBalloonImage(balloon, {7680, 4320}, 2.5);
  ASSERT_FALSE(wide.isNull());
  EXPECT_LE(qint64(wide.width()) * wide.height(), MaxBuiltPixels);
  TNoteFields note;
  const QImage tall = BuildNoteImage(note, {4000, 4000}, 2.5);
  EXPECT_LE(qint64(tall.width()) * tall.height(), MaxBuiltPixels);
  TSlideFrame frame;
  const QImage slide = BuildSlideShowImage({16000, 16000}, frame, {}, false, 4.0);
  EXPECT_LE(std::max(slide.width(), slide.height()), 16384);
  // Nothing that was refused at design size is built at a scale.
  EXPECT_TRUE(BuildShapeImage(shape, MaxShapeImageSide + 1, 10, {}, 0.5).isNull());
  EXPECT_TRUE(BuildBalloonImage(balloon, {100000, 100000}, 0.25).isNull());
}

TEST(DeviceScaleCli, RenderDrawsThePageAtTheScaleAskedFor) {
  QTemporaryDir dir;
  const QString demo = TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json");
  auto render = [&](const QStringList& extra, const QString& out) {
    QProcess p;
    p.start(TestPaths::CliBinary(), QStringList{QStringLiteral("render"), demo, QStringLiteral("--page"),
                                                QStringLiteral("0"), QStringLiteral("-o"), out} +
                                        extra);
    EXPECT_TRUE(p.waitForFinished(120000));
    return p.exitCode();
  };
  const QString one = dir.filePath(QStringLiteral("one.png")), two = dir.filePath(QStringLiteral("two.png"));
  ASSERT_EQ(render({}, one), 0);
  ASSERT_EQ(render({QStringLiteral("--scale"), QStringLiteral("2")}, two), 0);
  const QImage a(one), b(two);
  ASSERT_EQ(b.size(), a.size() * 2);
  // Drawn at twice the detail, not the page enlarged: it differs from both enlargements.
  for (const auto mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
    const QImage enlarged = a.scaled(b.size(), Qt::IgnoreAspectRatio, mode).convertToFormat(b.format());
    int different = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) different += qGray(b.pixel(x, y)) != qGray(enlarged.pixel(x, y));
    EXPECT_GT(different, b.width() * b.height() / 50);
  }
  // A scale outside 0.25..4, or not a number, is a usage error and writes nothing.
  for (const char* bad : {"0.1", "5", "two", "nan"}) {
    const QString out = dir.filePath(QStringLiteral("bad.png"));
    EXPECT_EQ(render({QStringLiteral("--scale"), QLatin1String(bad)}, out), 2) << bad;
    EXPECT_FALSE(QFile::exists(out)) << bad;
  }
}
