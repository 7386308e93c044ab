// Balloon and note pictures: palette, stamps, pointer geometry, layers, alpha and captions.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "model/PayloadsFading.h"
#include "render/BalloonImage.h"
#include "render/NoteImage.h"

namespace {

// Collects the alpha of `count` pixels on row `y`, left to right from `x0`, so a result can be
// compared entry by entry with an expected row such as the corner tables below.
std::vector<int> AlphaRow(const QImage& image, int y, int x0, int count) {
  std::vector<int> v;
  for (int x = x0; x < x0 + count; ++x) v.push_back(qAlpha(image.pixel(x, y)));
  return v;
}

// Alpha of every pixel, for comparing pictures that must differ only in colour.
std::vector<int> Alphas(const QImage& image) {
  // Row-major order means two same-sized images compare position by position, and pictures of
  // different sizes give vectors of different lengths that never compare equal.
  std::vector<int> v;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) v.push_back(qAlpha(image.pixel(x, y)));
  return v;
}

// The 0xFFFFFF mask drops the alpha byte so only red, green and blue are compared. The loops run
// over `a`'s size, so `b` must be at least as large.
bool SameColours(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

constexpr QRgb Yellow = qRgb(0xFD, 0xC5, 0x02);
// Border colour, so outline cells of the shapes read back as opaque qRgba(0, 0, 0, 255).
constexpr QRgb Black = qRgb(0, 0, 0);

}  // namespace

// ---- balloon ----

TEST(RenderBalloon, PaletteStepsFollowTheRedChannel) {
  struct Case {
    QRgb fill;
    int entry;
    QRgb expected;
  };
  // A border unlike any derived shade makes entries 128 and above recognisable as the border
  // colour.
  const QRgb border = qRgb(1, 2, 3);
  // Entries 0..63 darken each channel by 2 per entry, stopping at 0, for example 255 − 2 × 63 =
  // 129. From 64, with k = entry − 64, each channel gains k/2, k or 2k, depending on whether red
  // is at least 192, 64..191 or below 64. For (192, 10, 250) at entry 100: k = 36, the half step
  // is 18, giving 210, 28 and 268 capped to 255.
  const Case cases[] = {
      {qRgb(255, 0, 0), 0, qRgb(255, 0, 0)},
      {qRgb(255, 0, 0), 10, qRgb(235, 0, 0)},         // darker by 2 per entry
      {qRgb(255, 0, 0), 63, qRgb(129, 0, 0)},         // others stop at 0
      {qRgb(255, 0, 0), 64, qRgb(255, 0, 0)},         // no step yet
      {qRgb(255, 0, 0), 127, qRgb(255, 31, 31)},      // red 192 and up: half steps, capped at 255
      {qRgb(255, 0, 0), 126, qRgb(255, 31, 31)},      // 62 div 2
      {qRgb(192, 10, 250), 100, qRgb(210, 28, 255)},  // k = 36, half step 18
      {qRgb(191, 10, 20), 100, qRgb(227, 46, 56)},    // red 64..191: whole steps
      {qRgb(64, 0, 0), 127, qRgb(127, 63, 63)},
      {qRgb(63, 0, 0), 127, qRgb(189, 126, 126)},  // red below 64: double steps
      {qRgb(0, 200, 100), 80, qRgb(32, 232, 132)},
      {qRgb(255, 0, 0), 128, border},
      {qRgb(255, 0, 0), 143, border},
      {qRgb(255, 0, 0), 255, border},
  };
  for (const auto& c : cases) {
    const TBalloonPalette p = BalloonPalette(c.fill, border);
    EXPECT_EQ(p[static_cast<size_t>(c.entry)], c.expected) << "entry " << c.entry << " fill " << std::hex << c.fill;
  }
}

TEST(RenderBalloon, BodyAndCaptionRectanglesMakeRoomForThePointer) {
  // Arrows 1 and 2 push the body's left side 18 in, 3 and 4 its top, 5 and 6 its right, 7 and 8
  // its bottom, leaving an 18-pixel band for the pointer.
  struct Case {
    int arrow;
    QRect body;     // inclusive corners
    QRect caption;  // margin 12
  };
  const QSize size(193, 65);
  // With margin 12 the caption sits 12 inside the inclusive body. For arrow 1 it starts at 18 + 12
  // = 30 and ends at 192 − 12 = 180, a width of 151. The height is 64 − 12 − 12 + 1 = 41.
  const Case cases[] = {
      {0, QRect(QPoint(0, 0), QPoint(192, 64)), QRect(12, 12, 169, 41)},
      {1, QRect(QPoint(18, 0), QPoint(192, 64)), QRect(30, 12, 151, 41)},
      {2, QRect(QPoint(18, 0), QPoint(192, 64)), QRect(30, 12, 151, 41)},
      {3, QRect(QPoint(0, 18), QPoint(192, 64)), QRect(12, 30, 169, 23)},
      {4, QRect(QPoint(0, 18), QPoint(192, 64)), QRect(12, 30, 169, 23)},
      {5, QRect(QPoint(0, 0), QPoint(174, 64)), QRect(12, 12, 151, 41)},
      {6, QRect(QPoint(0, 0), QPoint(174, 64)), QRect(12, 12, 151, 41)},
      {7, QRect(QPoint(0, 0), QPoint(192, 46)), QRect(12, 12, 169, 23)},
      {8, QRect(QPoint(0, 0), QPoint(192, 46)), QRect(12, 12, 169, 23)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BalloonBodyRect(size, c.arrow), c.body) << "arrow " << c.arrow;
    EXPECT_EQ(BalloonCaptionRect(size, c.arrow, 12), c.caption) << "arrow " << c.arrow;
  }
}

TEST(RenderBalloon, NoPointerLeavesTheOuterRowsAndColumnsTransparent) {
  // Arrow 0 means no pointer, so the body fills the whole 193 × 65 image.
  const QImage img = BuildBalloonShape({193, 65}, 0, Yellow, Black);
  ASSERT_EQ(img.size(), QSize(193, 65));
  // Format_ARGB32 is not premultiplied, so pixel() returns the stored colour and alpha and can be
  // compared with qRgba values directly.
  ASSERT_EQ(img.format(), QImage::Format_ARGB32);
  // One transparent row and column lie above and to the left of the shape, and two lie below and
  // to its right, so the drawn outline runs from 1 to 190 across and from 1 to 62 down.
  for (int x = 0; x < 193; ++x)
    for (int y : {0, 63, 64}) EXPECT_EQ(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
  for (int y = 0; y < 65; ++y)
    for (int x : {0, 191, 192}) EXPECT_EQ(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
  // Inside: the outline, the bevel and the fill.
  const TBalloonPalette p = BalloonPalette(Yellow, Black);
  EXPECT_EQ(img.pixel(1, 30), qRgba(0, 0, 0, 255));
  EXPECT_EQ(img.pixel(96, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(img.pixel(96, 62), qRgba(0, 0, 0, 255));
  EXPECT_EQ(img.pixel(190, 30), qRgba(0, 0, 0, 255));
  // Along the top and left sides the bevel uses entries from 64 upward (lighter, by the palette
  // rules above). Along the bottom and right sides it uses entries below 64 (darker). The middle
  // uses entry 0.
  EXPECT_EQ(img.pixel(96, 2), p[125]);
  EXPECT_EQ(img.pixel(96, 5), p[70]);
  EXPECT_EQ(img.pixel(96, 61), p[38]);
  EXPECT_EQ(img.pixel(96, 58), p[2]);
  EXPECT_EQ(img.pixel(3, 30), p[112]);
  EXPECT_EQ(img.pixel(188, 30), p[19]);
  EXPECT_EQ(img.pixel(187, 30), p[6]);
  EXPECT_EQ(img.pixel(96, 30), p[0]);
  EXPECT_EQ(p[0], Yellow);
}

TEST(RenderBalloon, CornersCarryTheRoundedAlpha) {
  // Expected alpha of the top-left 12 × 12 block: 0 outside, 255 inside, 79 on partly covered
  // outline steps.
  const std::vector<std::vector<int>> topLeft = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 79, 255, 255, 255},
      {0, 0, 0, 0, 0, 0, 79, 255, 255, 255, 255, 255},
      {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255},
      {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 0, 79, 255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 79, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
  };
  const int w = 60, h = 50;
  const QImage img = BuildBalloonShape({w, h}, 0, Yellow, Black);
  for (int r = 0; r < 12; ++r) {
    // The right corner ends one column earlier than the left one begins, because the last column
    // stays transparent. Its block therefore runs from w − 13 to w − 2.
    std::vector<int> mirrored(topLeft[r].rbegin(), topLeft[r].rend());
    EXPECT_EQ(AlphaRow(img, r, 0, 12), topLeft[r]) << "top-left row " << r;
    EXPECT_EQ(AlphaRow(img, r, w - 1 - 12, 12), mirrored) << "top-right row " << r;
    // The lower corners are the upper ones turned upside down, with softer outline steps.
    std::vector<int> lower = topLeft[r], lowerMirrored = mirrored;
    // Only the partial steps change below: 79 becomes 127, while 0 and 255 cells are unchanged.
    for (int& a : lower) a = a == 79 ? 127 : a;
    for (int& a : lowerMirrored) a = a == 79 ? 127 : a;
    // Row h − 2 − r mirrors row r, because the bottom shape edge lies one row further in than the
    // top one.
    EXPECT_EQ(AlphaRow(img, h - 2 - r, 0, 12), lower) << "bottom-left row " << r;
    EXPECT_EQ(AlphaRow(img, h - 2 - r, w - 1 - 12, 12), lowerMirrored) << "bottom-right row " << r;
  }
  // Outline cells take the border colour; the softened steps mix it with the first bevel entry.
  const TBalloonPalette p = BalloonPalette(Yellow, Black);
  EXPECT_EQ(img.pixel(10, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(img.pixel(1, 10), qRgba(0, 0, 0, 255));
  EXPECT_EQ(img.pixel(10, 2) & 0xFFFFFF, p[125] & 0xFFFFFF);
  // A softened step blends the black outline half and half with bevel entry 125, so each channel
  // of p[125] is halved and the alpha is 79.
  EXPECT_EQ(img.pixel(8, 1), qRgba(qRed(p[125]) / 2, qGreen(p[125]) / 2, qBlue(p[125]) / 2, 79));
}

TEST(RenderBalloon, BottomLeftPointerBitmapShape) {
  // The stamp for arrow 8 is 18 wide and 22 tall. Rows 0..4 are fully opaque; below them a
  // triangle narrows to a single cell.
  const TBalloonStamp& s = *BalloonPointerStamp(8);
  ASSERT_EQ(s.Width, 18);
  ASSERT_EQ(s.Height, 22);
  for (int r = 0; r < 22; ++r)
    for (int c = 0; c < 18; ++c) {
      // Below row 5, column 0 stays clear and row r is opaque from column 1 to 22 − r. Row 8
      // therefore spans columns 1..14, and row 21 holds only column 1, the tip.
      const bool opaque = r < 5 || (c >= 1 && c <= 22 - r);
      EXPECT_EQ(s.At(r, c).Alpha, opaque ? 255 : 0) << r << "," << c;
    }
  // Row 8: straight side in column 1, slanted side in column 14, shaded inwards from both.
  const std::vector<uint16_t> row8 = {143, 125, 112, 92, 0, 0, 0, 0, 3, 5, 10, 19, 38, 143};
  for (int c = 1; c <= 14; ++c) EXPECT_EQ(s.At(8, c).Shade, row8[static_cast<size_t>(c - 1)]) << "column " << c;
  EXPECT_EQ(s.At(21, 1).Shade, BalloonShade::Border);  // the tip
}

// Stamp 7 is 8 flipped left to right, 3 is 8 flipped top to bottom, and 4 is 8 flipped both ways;
// these checks compare alpha only.
TEST(RenderBalloon, PointerBitmapsAreMirrorsAndTransposes) {
  const TBalloonStamp& bl = *BalloonPointerStamp(8);
  const TBalloonStamp& br = *BalloonPointerStamp(7);
  const TBalloonStamp& tl = *BalloonPointerStamp(3);
  const TBalloonStamp& tr = *BalloonPointerStamp(4);
  for (int r = 0; r < 22; ++r)
    for (int c = 0; c < 18; ++c) {
      EXPECT_EQ(br.At(r, c).Alpha, bl.At(r, 17 - c).Alpha);
      EXPECT_EQ(tl.At(r, c).Alpha, bl.At(21 - r, c).Alpha);
      EXPECT_EQ(tr.At(r, c).Alpha, bl.At(21 - r, 17 - c).Alpha);
    }
  // Side pointers 2, 1, 5 and 6 are the transposes of 3, 4, 8 and 7, 22 wide by 18 tall. Their
  // whole cells are compared, shade included.
  const std::pair<int, const TBalloonStamp*> sides[] = {{2, &tl}, {1, &tr}, {5, &bl}, {6, &br}};
  for (auto [arrow, upright] : sides) {
    const TBalloonStamp& s = *BalloonPointerStamp(arrow);
    ASSERT_EQ(s.Width, 22);
    ASSERT_EQ(s.Height, 18);
    for (int r = 0; r < 18; ++r)
      for (int c = 0; c < 22; ++c) EXPECT_EQ(s.At(r, c), upright->At(c, r)) << "arrow " << arrow;
  }
  // Arrows outside 1..8 have no stamp, so a caller must test for nullptr before dereferencing.
  EXPECT_EQ(BalloonPointerStamp(0), nullptr);
  EXPECT_EQ(BalloonPointerStamp(9), nullptr);
}

TEST(RenderBalloon, PointerTipsSitAtTheEndOfTheBand) {
  struct Case {
    int arrow;
    QPoint tip;
    QPoint beside1, beside2;  // transparent neighbours of the tip
  };
  // 193 x 65: bodies per arrow as in the rectangle test; the tip is the last opaque cell.
  const Case cases[] = {
      {8, {13, 61}, {12, 61}, {14, 61}},                                     // left + 13, bottom + 15
      {7, {178, 61}, {177, 61}, {179, 61}},                                  // right - 14
      {3, {13, 2}, {12, 2}, {14, 2}},                                        // top - 16
      {4, {178, 2}, {177, 2}, {179, 2}},    {2, {2, 13}, {2, 12}, {2, 14}},  // left - 16, top + 13
      {1, {2, 50}, {2, 49}, {2, 51}},                                        // bottom - 14
      {5, {189, 13}, {189, 12}, {189, 14}},                                  // right + 15
      {6, {189, 50}, {189, 49}, {189, 51}},
  };
  // Each tip is a single opaque border-coloured cell whose neighbours along the band edge are
  // transparent.
  for (const auto& c : cases) {
    const QImage img = BuildBalloonShape({193, 65}, c.arrow, Yellow, Black);
    EXPECT_EQ(img.pixel(c.tip), qRgba(0, 0, 0, 255)) << "arrow " << c.arrow;
    EXPECT_EQ(qAlpha(img.pixel(c.beside1)), 0) << "arrow " << c.arrow;
    EXPECT_EQ(qAlpha(img.pixel(c.beside2)), 0) << "arrow " << c.arrow;
  }
}

TEST(RenderBalloon, CaptionChangesColoursOnly) {
  TBalloonFields b;
  b.Caption = QStringLiteral("Hello balloon, a caption long enough to wrap onto a second line");
  // Margin 0 lets the caption reach the transparent edge, which tests that text drawing never adds
  // alpha there.
  b.Margin = 0;  // text reaches the transparent edge
  b.Font.Color = 0x0000FF;
  const QSize size(193, 65);
  // The test compares against a shape built from the literal fill and black border, so the default
  // fields must produce exactly these colours.
  const QImage shape = BuildBalloonShape(size, b.Arrow, qRgb(0xFD, 0xC5, 0x02), Black);
  const QImage full = BuildBalloonImage(b, size);
  EXPECT_EQ(Alphas(full), Alphas(shape));
  EXPECT_FALSE(SameColours(full, shape));

  // With no caption, the image equals the bare shape pixel for pixel.
  b.Caption.clear();
  const QImage empty = BuildBalloonImage(b, size);
  EXPECT_EQ(empty, shape);
}

TEST(RenderBalloon, AnySizeBuildsWithoutHarm) {
  // Arrows −1 and 9 fall outside the stamp range, and sizes down to 1 × 1 are smaller than a
  // corner or pointer. Every case still yields an image of the requested size.
  for (int arrow = -1; arrow <= 9; ++arrow)
    for (QSize size : {QSize(1, 1), QSize(5, 40), QSize(40, 5), QSize(19, 19), QSize(40, 40), QSize(41, 300)}) {
      const QImage img = BuildBalloonShape(size, arrow, Yellow, Black);
      EXPECT_EQ(img.size(), size);
    }
  TBalloonFields b;
  // Extreme margins still produce the full picture, not a failure.
  b.Margin = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(BuildBalloonImage(b, {193, 65}).size(), QSize(193, 65));
  b.Margin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(BuildBalloonImage(b, {193, 65}).size(), QSize(193, 65));
  // A zero, negative or huge size yields a null image instead of an allocation.
  EXPECT_TRUE(BuildBalloonImage(b, {0, 65}).isNull());
  EXPECT_TRUE(BuildBalloonImage(b, {-3, 65}).isNull());
  EXPECT_TRUE(BuildBalloonImage(b, {100000, 100000}).isNull());
}

// ---- note ----

TEST(RenderNote, SidesOfEachGraphic) {
  struct Case {
    int graphic;
    TNoteSides sides;
  };
  // Graphics 0..11 go round the note: 0, 3, 6 and 9 set two side flags, each shared with a
  // neighbour, and the others set one. Graphic 12 sets none, and 13 and 14 repeat the second flag.
  const Case cases[] = {
      {0, {true, false, false, true}},    {1, {true, false, false, false}},  {2, {true, false, false, false}},
      {3, {true, true, false, false}},    {4, {false, true, false, false}},  {5, {false, true, false, false}},
      {6, {false, true, true, false}},    {7, {false, false, true, false}},  {8, {false, false, true, false}},
      {9, {false, false, true, true}},    {10, {false, false, false, true}}, {11, {false, false, false, true}},
      {12, {false, false, false, false}}, {13, {false, true, false, false}}, {14, {false, true, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(NoteSides(c.graphic), c.sides) << "graphic " << c.graphic;
}

TEST(RenderNote, ShadeMovesTowardsWhiteOrBlack) {
  // Each channel moves by percent × (255 − channel) / 100, truncated and kept within 0..255. For
  // red 100 at −10 that is −15.5, truncated to −15, giving 85. For blue 0 at 50 it gives 127. A
  // channel at 255 never moves.
  EXPECT_EQ(NoteShade(qRgb(100, 255, 0), -10), qRgb(85, 255, 0));  // -15.5 truncates to -15; 0 - 25.5 stops at 0
  EXPECT_EQ(NoteShade(qRgb(100, 255, 0), 50), qRgb(177, 255, 127));
  EXPECT_EQ(NoteShade(qRgb(100, 255, 0), 25), qRgb(138, 255, 63));
  EXPECT_EQ(NoteShade(qRgb(10, 20, 30), 0), qRgb(10, 20, 30));
}

TEST(RenderNote, FlatWithoutShadowIsOneOpaqueRoundedRectangle) {
  const QRgb n = qRgb(0x00, 0x3E, 0xFF);
  const int w = 60, h = 40;
  // Rounding 3 with flat on and shadow off gives hard edges: every pixel is fully opaque or fully
  // clear.
  const QImage img = BuildNoteShape({w, h}, ngNone, 3, n, true, false);
  std::set<QRgb> opaqueColours;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb px = img.pixel(x, y);
      const bool inside = x >= 5 && x < w - 5 && y >= 5 && y < h - 5;
      if (!inside) {
        EXPECT_EQ(qAlpha(px), 0) << x << "," << y;
      }
      if (qAlpha(px) == 255) opaqueColours.insert(px);
      EXPECT_TRUE(qAlpha(px) == 0 || qAlpha(px) == 255) << x << "," << y;
    }
  EXPECT_EQ(opaqueColours, std::set<QRgb>{n});
  // The edges are 5 in from every side; only the corners are rounded off.
  for (QPoint p : {QPoint(5, 20), QPoint(54, 20), QPoint(30, 5), QPoint(30, 34), QPoint(6, 6), QPoint(53, 33)})
    EXPECT_EQ(img.pixel(p), n) << p.x() << "," << p.y();
}

TEST(RenderNote, PointerOfGraphicOne) {
  // For graphic 1 the triangle's base is vertical at x = 34, running 29 pixels up from the tip row
  // 45, and its tip is at x = 5. Each layer moves all three points by (+2, −1), and an offset
  // shifts them all by its own amount.
  const QSize size(100, 60);  // P = 30, Q = 29
  EXPECT_EQ(NotePointer(1, 0, size), QPolygon({{5, 45}, {34, 45}, {34, 16}}));
  EXPECT_EQ(NotePointer(1, 1, size), QPolygon({{7, 44}, {36, 44}, {36, 15}}));
  EXPECT_EQ(NotePointer(1, 2, size), QPolygon({{9, 43}, {38, 43}, {38, 14}}));
  EXPECT_EQ(NotePointer(1, 3, size), QPolygon({{11, 42}, {40, 42}, {40, 13}}));
  EXPECT_EQ(NotePointer(1, 0, size, {4, 4}), QPolygon({{9, 49}, {38, 49}, {38, 20}}));
  // The body's left side moves to 22 to make room for the triangle, while the other sides stay 5
  // in from the edge.
  EXPECT_EQ(NoteBodyRect(size, 1, 0), QRect(QPoint(22, 5), QPoint(95, 55)));

  const QRgb n = qRgb(200, 40, 40);
  const QImage img = BuildNoteShape(size, 1, 3, n, true, false);
  struct Case {
    QPoint p;
    bool opaque;
  };
  const Case cases[] = {
      {{6, 44}, true},    // just inside the tip
      {{21, 40}, true},   // triangle, left of the body
      {{33, 17}, true},   // along the base, near its top end
      {{4, 44}, false},   // left of the tip
      {{21, 20}, false},  // above the slanted side
      {{20, 45}, false},  // below the base
      {{21, 46}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(qAlpha(img.pixel(c.p)), c.opaque ? 255 : 0) << c.p.x() << "," << c.p.y();
}

TEST(RenderNote, PointerPointsOfTheCornerAndSideGraphics) {
  const QSize size(193, 193);  // P = 96, Q = 95, A = 104, R = 59
  struct Case {
    int graphic;
    QPolygon points;
  };
  // In the corner graphics 0, 3, 6 and 9 the tip points into the corner. The side graphics have a
  // right-angled triangle whose legs run along the edge.
  const Case cases[] = {
      {0, QPolygon({{15, 178}, {59, 89}, {104, 134}})},  {2, QPolygon({{5, 15}, {100, 15}, {100, 110}})},
      {3, QPolygon({{15, 15}, {104, 59}, {59, 104}})},   {4, QPolygon({{15, 5}, {15, 100}, {110, 100}})},
      {5, QPolygon({{178, 5}, {178, 100}, {83, 100}})},  {6, QPolygon({{178, 15}, {89, 59}, {134, 104}})},
      {7, QPolygon({{188, 15}, {93, 15}, {93, 110}})},   {8, QPolygon({{188, 178}, {93, 178}, {93, 83}})},
      {9, QPolygon({{178, 178}, {134, 89}, {89, 134}})}, {10, QPolygon({{178, 188}, {178, 93}, {83, 93}})},
      {11, QPolygon({{15, 188}, {15, 93}, {110, 93}})},
  };
  for (const auto& c : cases) EXPECT_EQ(NotePointer(c.graphic, 0, size), c.points) << "graphic " << c.graphic;
  // Layer 3 moves by three layer steps.
  EXPECT_EQ(NotePointer(9, 3, size), QPolygon({{172, 172}, {128, 83}, {83, 128}}));
  EXPECT_EQ(NotePointer(4, 3, size), QPolygon({{18, 11}, {18, 106}, {113, 106}}));
  // Graphics 12 and 13 have no pointer.
  EXPECT_TRUE(NotePointer(12, 0, size).isEmpty());
  EXPECT_TRUE(NotePointer(13, 0, size).isEmpty());
}

TEST(RenderNote, LayersAndShadowAcrossTheRightEdge) {
  const QRgb n = qRgb(0, 0x3E, 0xFF);
  const int w = 60, h = 40, y = 20;
  // Shadow layers at offset 4: [9, 59), [10, 58), [11, 57), [12, 56); body [5, 55).
  const QImage shadowed = BuildNoteShape({w, h}, ngNone, 3, n, true, true);
  EXPECT_EQ(AlphaRow(shadowed, y, 53, 7), (std::vector<int>{255, 255, 0x80, 0x60, 0x40, 0x20, 0}));
  for (int x = 55; x < 59; ++x) EXPECT_EQ(shadowed.pixel(x, y) & 0xFFFFFF, 0u) << "shadow is black at " << x;

  // Not flat: an outline darker than N, two lighter lines, then N.
  const QImage layered = BuildNoteShape({w, h}, ngNone, 3, n, false, false);
  EXPECT_EQ(layered.pixel(5, y), NoteShade(n, -10));
  EXPECT_EQ(layered.pixel(6, y), NoteShade(n, 50));
  EXPECT_EQ(layered.pixel(7, y), NoteShade(n, 25));
  EXPECT_EQ(layered.pixel(8, y), n);
  EXPECT_EQ(layered.pixel(30, y), n);
  EXPECT_EQ(layered.pixel(54, y), NoteShade(n, -10));
}

TEST(RenderNote, CaptionKeepsTheAlpha) {
  TNoteFields note;
  note.Graphic = ngNone;
  note.Caption = QStringLiteral("Remember the milk");
  const QSize size(120, 80);
  // Built with the note's own defaults and the literal colour, so the default fill must match it
  // for the comparison with no caption to hold.
  const QImage shape = BuildNoteShape(size, note.Graphic, note.Round, qRgb(0, 0x3E, 0xFF), note.Flat, note.Shadow);
  const QImage full = BuildNoteImage(note, size);
  EXPECT_EQ(Alphas(full), Alphas(shape));
  EXPECT_FALSE(SameColours(full, shape));
  note.Caption.clear();
  EXPECT_EQ(BuildNoteImage(note, size), shape);
}

TEST(RenderNote, DecorationsStandAboveTheBody) {
  struct Case {
    TNoteGraphic graphic;
    const QImage* picture;
    QSize size;
  };
  // The bind picture is 60 × 37 and the pad 70 × 33; both rise above a body whose top is 22.
  const Case cases[] = {{ngBind, &NoteBindPicture(), {60, 37}}, {ngPad, &NotePadPicture(), {70, 33}}};
  for (const auto& c : cases) {
    ASSERT_EQ(c.picture->size(), c.size);
    ASSERT_TRUE(c.picture->hasAlphaChannel());
    TNoteFields note;
    note.Graphic = c.graphic;
    const int w = 193;
    const QImage img = BuildNoteImage(note, {w, 193});
    EXPECT_EQ(NoteBodyRect({w, 193}, c.graphic, 0).top(), 22);
    // Centred: (193 − 60) / 2 = 66 for the bind picture and (193 − 70) / 2 = 61 for the pad.
    const int x0 = (w - c.size.width()) / 2;
    // Above the body only the decoration shows, centred.
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < w; ++x) {
        const bool onPicture = x >= x0 && x < x0 + c.size.width() && y < c.size.height();
        const int expected = onPicture ? qAlpha(c.picture->pixel(x - x0, y)) : 0;
        ASSERT_EQ(qAlpha(img.pixel(x, y)), expected) << "graphic " << c.graphic << " at " << x << "," << y;
      }
    // It does stick out: some of it is visible above the body.
    int visible = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < w; ++x) visible += qAlpha(img.pixel(x, y)) > 0;
    EXPECT_GT(visible, 50);
  }
}

TEST(RenderNote, DecorationBlendsOverTheNote) {
  QImage note(4, 1, QImage::Format_ARGB32);
  note.setPixel(0, 0, qRgba(0, 0, 255, 255));
  note.setPixel(1, 0, qRgba(0, 0, 255, 255));
  note.setPixel(2, 0, qRgba(0, 0, 0, 0));
  note.setPixel(3, 0, qRgba(0, 0, 255, 255));
  QImage deco(4, 1, QImage::Format_ARGB32);
  deco.setPixel(0, 0, qRgba(255, 0, 0, 255));
  deco.setPixel(1, 0, qRgba(255, 0, 0, 51));
  deco.setPixel(2, 0, qRgba(255, 0, 0, 51));
  deco.setPixel(3, 0, qRgba(255, 0, 0, 0));
  // Blends the decoration over the note in place. An opaque decoration pixel replaces the note's,
  // and a fully clear one leaves it unchanged.
  DrawNoteDecoration(note, deco);
  EXPECT_EQ(note.pixel(0, 0), qRgba(255, 0, 0, 255));
  // At alpha 51 (20 %): red 255 × 0.2 = 51, blue 255 × 0.8 = 204, and the alpha stays 255.
  EXPECT_EQ(note.pixel(1, 0), qRgba(51, 0, 204, 255));  // 20 % red over blue
  EXPECT_EQ(note.pixel(2, 0), qRgba(255, 0, 0, 51));    // over nothing: its own colour and alpha
  EXPECT_EQ(note.pixel(3, 0), qRgba(0, 0, 255, 255));
}

TEST(RenderNote, AnySizeBuildsWithoutHarm) {
  // Covers graphics outside 0..14, sizes narrower than the body inset, and negative or huge
  // roundings; each returns the requested size.
  for (int graphic = -1; graphic <= 15; ++graphic)
    for (QSize size : {QSize(1, 1), QSize(10, 10), QSize(30, 200), QSize(200, 30)})
      for (int round : {-5, 0, 3, 1000000})
        EXPECT_EQ(BuildNoteShape(size, graphic, round, qRgb(1, 2, 3), false, true).size(), size);
  TNoteFields note;
  note.Caption = QStringLiteral("x");
  note.Margin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(BuildNoteImage(note, {50, 50}).size(), QSize(50, 50));
  // A zero or very large size returns a null image instead of an allocation.
  EXPECT_TRUE(BuildNoteImage(note, {0, 0}).isNull());
  EXPECT_TRUE(BuildNoteImage(note, {70000, 70000}).isNull());
}
