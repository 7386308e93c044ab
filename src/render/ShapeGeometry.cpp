/*
 * Turns a shape code, its box, pen width and corner rounding into integer corner points for the
 * drawing code to stroke and fill. Each incoming coordinate passes through ClampShapeCoord, and
 * the arithmetic in between runs in 64 bits, so extreme box values cannot overflow before the
 * final clamp back to int. ShapeFigure picks the figure kind for each code and insets the outline
 * by half the pen. Codes it does not map get TFigureKind::None. Regular polygons of 12 to 14
 * corners come from a helper that mirrors its left half onto its right.
 */
#include "render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Saturates instead of wrapping: 3,000,000 becomes 1,048,576 (1 << 20), and -3,000,000 becomes
// -1,048,576.
int ClampShapeCoord(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, -ShapeCoordLimit, ShapeCoordLimit));
}

// The pen is capped before halving, so the band never exceeds half the coordinate range. A pen of
// 5 gives 2. Pens of 1, 0 or any negative width give 0 or less, which is raised to 1.
int Shape3DBand(int borderWidth) { return std::max(1, std::min(borderWidth, ShapeCoordLimit) / 2); }

namespace {

// A regular polygon of n corners inscribed in the ellipse of the pen-inset box, first corner at the
// top centre and going round to the left first, like the pentagon.
std::vector<QPoint> RegularPolygon(int n, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  // Kept in double so an odd extent keeps its half pixel: left 0 and right 9 give cx 4.5 and rx
  // 4.5.
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  std::vector<QPoint> points;
  points.reserve(n);
  for (int k = 0; k < n; ++k) {
    // Only corners past the halfway index are mirrored, and their partner n - k is at most n / 2,
    // so it is already built. For n = 12, k = 7 copies k = 5 and k = 6 is the bottom corner,
    // computed directly.
    if (k > n / 2) {
      // The right half mirrors the left exactly, so rounding cannot make the figure lopsided.
      const QPoint& m = points[n - k];
      points.emplace_back(ClampShapeCoord(left + right - m.x()), m.y());
      continue;
    }
    // Angle π/2 is the top centre, and y is flipped by cy - ry·sin, so increasing angles move left
    // first. For n = 12, k = 3 gives angle π, which is the left middle (cx - rx, cy).
    const double angle = std::numbers::pi / 2 + 2 * std::numbers::pi * k / n;
    points.emplace_back(ClampShapeCoord(std::llround(cx + rx * std::cos(angle))),
                        ClampShapeCoord(std::llround(cy - ry * std::sin(angle))));
  }
  return points;
}

}  // namespace

TShapeFigure ShapeFigure(TShapeType shape, const TShapeBox& box, int borderWidth, int round) {
  // 64-bit throughout: the inputs are clamped, the products of the fractions are not.
  const int64_t L = ClampShapeCoord(box.Left), T = ClampShapeCoord(box.Top);
  // Right - Left is taken in 64 bits, so the subtraction cannot overflow int when both edges are
  // extreme.
  const int64_t W = ClampShapeCoord(int64_t(box.Right) - box.Left);
  const int64_t H = ClampShapeCoord(int64_t(box.Bottom) - box.Top);
  // Worked example with L 10, W 100 and pen 4: p = 2, lp = 12, and xr = 10 + 100 - 2 - 1 = 107.
  // The -1 turns the exclusive right edge into the last pixel inside.
  const int64_t p = ClampShapeCoord(borderWidth) / 2;
  const int64_t xr = L + W - p - 1, yb = T + H - p - 1;
  // The centre uses integer halves: W 101 gives cx = L + 50.
  const int64_t cx = L + W / 2, cy = T + H / 2;
  const int64_t lp = L + p, tp = T + p;

  TShapeFigure figure;
  // Every point is clamped back into the int coordinate range after the 64-bit arithmetic.
  auto pt = [](int64_t x, int64_t y) { return QPoint(ClampShapeCoord(x), ClampShapeCoord(y)); };
  auto poly = [&](std::initializer_list<QPoint> points) {
    figure.Kind = TFigureKind::Polygon;
    figure.Points = points;
  };
  auto line = [&](QPoint a, QPoint b) {
    figure.Kind = TFigureKind::Line;
    figure.Points = {a, b};
  };
  // k/d of the width or height, measured from the box's left or top.
  auto fx = [&](int64_t k, int64_t d) { return L + k * W / d; };
  auto fy = [&](int64_t k, int64_t d) { return T + k * H / d; };
  // The same fraction measured back from the right or bottom edge.
  auto rx = [&](int64_t k, int64_t d) { return L + W - k * W / d; };
  auto by = [&](int64_t k, int64_t d) { return T + H - k * H / d; };

  switch (shape) {
    case shRectangle: {
      // An even pen (and no pen at all) would leave the last column and row uncovered.
      const int64_t extra = (borderWidth % 2 == 0) ? 1 : 0;
      figure.Kind = TFigureKind::Rectangle;
      // Worked example with L 0 and W 10. Pen 2 gives p 1 and extra 1, so x runs from 1 to 10. Pen
      // 3 gives p 1 and extra 0, so x runs from 1 to 9.
      figure.Points = {pt(lp, tp), pt(L + W - p + extra, T + H - p + extra)};
      break;
    }
    case shRoundRect:
      figure.Kind = TFigureKind::RoundRect;
      figure.Points = {pt(lp, tp), pt(L + W - p, T + H - p)};
      // A negative rounding is clamped to 0, which gives square corners.
      figure.Round = std::clamp(round, 0, ShapeCoordLimit);
      break;
    case shEllipse:
      figure.Kind = TFigureKind::Ellipse;
      // The ellipse sits one pixel further in on every side than the rectangle's corners.
      figure.Points = {pt(lp + 1, tp + 1), pt(L + W - p - 1, T + H - p - 1)};
      break;
    case shDiamond:
      poly({pt(lp, cy), pt(cx, tp), pt(xr, cy), pt(cx, yb)});
      break;
    case shTriangle1:
      poly({pt(lp, yb), pt(cx, tp), pt(xr, yb)});
      break;
    case shTriangle2:
      poly({pt(xr, yb), pt(lp, cy), pt(xr, tp)});
      break;
    case shTriangle3:
      poly({pt(lp, tp), pt(cx, yb), pt(xr, tp)});
      break;
    case shTriangle4:
      poly({pt(lp, yb), pt(xr, cy), pt(lp, tp)});
      break;
    case shRightTriangle1:
      poly({pt(lp, yb), pt(xr, yb), pt(lp, tp)});
      break;
    case shRightTriangle2:
      poly({pt(lp, yb), pt(xr, yb), pt(xr, tp)});
      break;
    case shRightTriangle3:
      poly({pt(xr, yb), pt(xr, tp), pt(lp, tp)});
      break;
    case shRightTriangle4:
      poly({pt(lp, yb), pt(xr, tp), pt(lp, tp)});
      break;
    case shPentagon:
      poly({pt(cx, tp), pt(lp, fy(230, 600)), pt(fx(115, 600), yb), pt(rx(115, 600), yb), pt(xr, fy(230, 600))});
      break;
    case shHexagon:
      poly(
          {pt(cx, tp), pt(lp, T + H / 4), pt(lp, T + 3 * H / 4), pt(cx, yb), pt(xr, T + 3 * H / 4), pt(xr, T + H / 4)});
      break;
    case shRightArrow:
      poly({pt(lp, T + H / 4), pt(lp, T + 3 * H / 4), pt(cx, T + 3 * H / 4), pt(cx, yb), pt(xr, cy), pt(cx, tp),
            pt(cx, T + H / 4)});
      break;
    case shLeftArrow:
      poly({pt(xr, T + H / 4), pt(xr, T + 3 * H / 4), pt(cx, T + 3 * H / 4), pt(cx, yb), pt(lp, cy), pt(cx, tp),
            pt(cx, T + H / 4)});
      break;
    case shUpArrow:
      poly({pt(cx, tp), pt(lp, cy), pt(L + W / 4, cy), pt(L + W / 4, yb), pt(L + 3 * W / 4, yb), pt(L + 3 * W / 4, cy),
            pt(xr, cy)});
      break;
    case shDownArrow:
      poly({pt(cx, yb), pt(lp, cy), pt(L + W / 4, cy), pt(L + W / 4, tp), pt(L + 3 * W / 4, tp), pt(L + 3 * W / 4, cy),
            pt(xr, cy)});
      break;
    case shFourPointStar: {
      // The four inner corners lie a and b in from each edge, and the four outer points sit at the
      // edge centres.
      const int64_t a = 380 * W / 1000, b = 380 * H / 1000;
      poly({pt(cx, tp), pt(L + a, T + b), pt(lp, cy), pt(L + a, T + H - b), pt(cx, yb), pt(L + W - a, T + H - b),
            pt(xr, cy), pt(L + W - a, T + b)});
      break;
    }
    case shFivePointStar:
      poly({pt(cx, tp), pt(fx(190, 500), fy(190, 500)), pt(lp, fy(195, 500)), pt(fx(150, 500), fy(310, 500)),
            pt(fx(95, 500), yb), pt(cx, fy(388, 500)), pt(rx(95, 500), yb), pt(rx(150, 500), fy(310, 500)),
            pt(xr, fy(195, 500)), pt(rx(190, 500), fy(190, 500))});
      break;
    case shSixPointStar: {
      // u and d are the same fraction of the height measured from the top and from the bottom, so
      // the star is symmetric top to bottom.
      const int64_t a = 160 * W / 500, u = fy(125, 500), d = by(125, 500);
      poly({pt(cx, tp), pt(L + a, u), pt(lp, u), pt(fx(80, 500), cy), pt(lp, d), pt(L + a, d), pt(cx, yb),
            pt(L + W - a, d), pt(xr, d), pt(rx(80, 500), cy), pt(xr, u), pt(L + W - a, u)});
      break;
    }
    case shLeftLightningBolt:
      poly({pt(fx(195, 500), tp), pt(lp, fy(95, 500)), pt(fx(175, 500), fy(195, 500)), pt(fx(120, 500), fy(225, 500)),
            pt(fx(280, 500), fy(320, 500)), pt(fx(235, 500), fy(345, 500)), pt(xr, yb), pt(fx(340, 500), fy(295, 500)),
            pt(fx(380, 500), fy(275, 500)), pt(fx(260, 500), fy(160, 500)), pt(fx(295, 500), fy(140, 500))});
      break;
    case shRightLightningBolt:
      poly({pt(rx(195, 500), tp), pt(xr, fy(95, 500)), pt(rx(175, 500), fy(195, 500)), pt(rx(120, 500), fy(225, 500)),
            pt(rx(280, 500), fy(320, 500)), pt(rx(235, 500), fy(345, 500)), pt(lp, yb), pt(rx(340, 500), fy(295, 500)),
            pt(rx(380, 500), fy(275, 500)), pt(rx(260, 500), fy(160, 500)), pt(rx(295, 500), fy(140, 500))});
      break;
    case shPolygon12:
    case shPolygon13:
    case shPolygon14:
      figure.Kind = TFigureKind::Polygon;
      // The corner count is 12 plus the code's distance from shPolygon12, and the polygon is
      // inscribed in the pen-inset box.
      figure.Points = RegularPolygon(12 + (shape - shPolygon12), lp, tp, xr, yb);
      break;
    case sh3DFrameLowered:
    case sh3DFrameRaised:
    case sh3DBorderLowered:
    case sh3DBorderRaised:
    case sh3DBoxLowered:
    case sh3DBoxRaised:
    case sh3DRoundBoxLowered:
    case sh3DRoundBoxRaised: {
      static constexpr TFigureKind kinds[] = {TFigureKind::Frame3D, TFigureKind::Border3D, TFigureKind::Box3D,
                                              TFigureKind::RoundBox3D};
      // The eight codes are taken in pairs, lowered then raised. index / 2 picks the kind and an
      // odd index means raised, so index 5 gives kinds[2], Box3D, with Raised true.
      const int index = shape - sh3DFrameLowered;
      figure.Kind = kinds[index / 2];
      figure.Raised = index % 2 == 1;
      // 3D figures use the whole box with no pen inset; the pen width only sets their band width
      // when drawn.
      figure.Points = {pt(L, T), pt(L + W, T + H)};
      figure.Round = std::clamp(round, 0, ShapeCoordLimit);
      break;
    }
    case shHorizontalLine:
      // Lines end at the exclusive edge minus p, one pixel further out than xr.
      line(pt(lp, cy), pt(L + W - p, cy));
      break;
    case shVerticalLine:
      line(pt(cx, tp), pt(cx, T + H - p));
      break;
    case shLeftTopRightBottomLine:
      line(pt(lp, tp), pt(L + W - p, T + H - p));
      break;
    case shRightTopLeftBottomLine:
      line(pt(L + W - p, tp), pt(lp, T + H - p));
      break;
    // No points are set here, so the figure stays TFigureKind::None.
    default:
      break;  // shNone and codes without a figure
  }
  return figure;
}
