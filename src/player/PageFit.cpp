/*
 * Plain size arithmetic for fitting page windows to a screen.
 */
#include "player/PageFit.h"

#include <algorithm>
#include <cmath>

namespace {
// Nothing to fit (need 0) yields 1e9, meaning no limit. Negative room counts as 0, so the ratio is
// never negative.
double Ratio(int room, int need) { return need <= 0 ? 1e9 : double(std::max(room, 0)) / need; }
}  // namespace

double FillScale(QSize content, QSize fixed, QSize area) {
  // Example: content 1000x800, fixed 0x40 and area 800x600 give min(0.8, 560/800 = 0.7) = 0.7.
  const double s = std::min(Ratio(area.width() - fixed.width(), content.width()),
                            Ratio(area.height() - fixed.height(), content.height()));
  // 1e9 is left only when both sides need nothing; the scale then stays 1.
  return s >= 1e9 ? 1.0 : std::max(s, MinFitScale);
}

double FitScale(QSize content, QSize fixed, QSize area) {
  if (area.isEmpty()) return 1.0;  // no screen to fit
  return std::min(1.0, FillScale(content, fixed, area));
}

QSize ScaledSize(QSize content, double scale) {
  // A hair below the exact product: 1000 × 0.6 stays 600 even when 0.6 is 0.59999....
  const auto side = [scale](int v) { return std::max(1, int(std::floor(v * scale + 1e-6))); };
  return {side(content.width()), side(content.height())};
}

QRect KeepInside(const QRect& frame, const QRect& area) {
  QRect r = frame;
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  // Left and top are applied last, so a frame larger than area ends flush with area's top-left
  // corner.
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

int PlacementMargin(TFormPosition at, int margin) {
  const bool centred =
      at == fpCenter || at == fpLeftCenter || at == fpTopCenter || at == fpRightCenter || at == fpBottomCenter;
  return centred ? 0 : std::clamp(margin, 0, 100);
}

bool FitsArea(QSize outer, int margin, QSize area) {
  // Widened to 64 bits so adding twice the margin to a large size cannot overflow int.
  return qint64(outer.width()) + 2 * margin <= area.width() && qint64(outer.height()) + 2 * margin <= area.height();
}
