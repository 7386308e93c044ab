/*
 * Makes the canvases that painted objects are drawn on and decides whether a drawing at
 * WebSharp::Ratio is worth a second file. AddsDetail blows the ratio 1 drawing up to the larger
 * size twice, once smoothly and once by repeating pixels, on canvases from SharpCanvas. The larger
 * drawing counts as adding detail only when it differs from both by more than a rounding step in
 * some channel of some pixel.
 */
#include "publish/WebExportSharp.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "render/DeviceScale.h"

QImage SharpCanvas(QSize size, qreal ratio) {
  // The size is raised to at least 1 by 1, so an object of zero width or height still gets a
  // canvas with pixels to paint.
  QImage image = DeviceImage(size.expandedTo(QSize(1, 1)), ratio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

namespace {

// one drawn at ratio 2 the way a painter draws a picture it holds at ratio 1.
QImage BlownUp(const QImage& one, bool smooth) {
  QImage image = SharpCanvas(one.size(), WebSharp::Ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  QImage source = one;
  // The copy's ratio is set to 1 so that its one.size() pixels fill the rectangle, which is given
  // in the canvas's object pixels, each source pixel covering ratio × ratio canvas pixels.
  source.setDevicePixelRatio(1);
  p.drawImage(QRect(QPoint(0, 0), one.size()), source);
  return image;
}

// Whether every channel of every pixel is within a rounding step of the other's.
bool Near(const QImage& a, const QImage& b) {
  constexpr int Tolerance = 3;
  for (int y = 0; y < a.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = la[x], pb = lb[x];
      if (std::abs(qRed(pa) - qRed(pb)) > Tolerance || std::abs(qGreen(pa) - qGreen(pb)) > Tolerance ||
          std::abs(qBlue(pa) - qBlue(pb)) > Tolerance || std::abs(qAlpha(pa) - qAlpha(pb)) > Tolerance)
        return false;
    }
  }
  return true;
}

}  // namespace

bool AddsDetail(const QImage& one, const QImage& two) {
  if (one.isNull() || two.isNull()) return false;
  if (two.size() != (QSizeF(one.size()) * WebSharp::Ratio).toSize()) return false;
  const QImage sharp = two.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage flat = one.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return !Near(sharp, BlownUp(flat, false)) && !Near(sharp, BlownUp(flat, true));
}
