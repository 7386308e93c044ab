#include "render/DeviceScale.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

qreal SnapDeviceScale(qreal scale) {
  if (!std::isfinite(scale)) return 1.0;
  scale = std::clamp(scale, DeviceScale::Min, DeviceScale::Max);
  return std::round(scale * 256.0) / 256.0;
}

qreal PaintDeviceScale(const QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  // The larger of the two axes' scales: a picture stretched one way still needs the detail there.
  // Never below 1: a page shrunk to fit shows its pictures built at design size, shrunk smoothly by
  // the painter. Qt's painter does not scale text onto a picture whose pixel ratio is below 1, so a
  // caption drawn there came out at design size on a shrunk picture, cut off.
  return std::max<qreal>(1.0, SnapDeviceScale(std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()))));
}

QSize DeviceSize(QSize logical, qreal scale) {
  if (scale == 1.0) return logical;
  // A side that lands within rounding dust of a whole pixel is that pixel.
  auto side = [scale](int v) { return std::max(1, static_cast<int>(std::ceil(v * scale - 1e-6))); };
  return QSize(side(logical.width()), side(logical.height()));
}

qreal BoundedDeviceScale(QSize logical, qreal scale, int maxSide, int64_t maxPixels) {
  scale = SnapDeviceScale(scale);
  if (scale <= 1.0 || logical.isEmpty()) return scale;
  const qreal w = logical.width(), h = logical.height();
  qreal fit = std::min({scale, maxSide / w, maxSide / h, std::sqrt(static_cast<qreal>(maxPixels) / (w * h))});
  // Rounded down to the snap, so that the device size computed from it stays inside the bounds.
  fit = std::floor(fit * 256.0) / 256.0;
  while (fit > 1.0) {
    const QSize d = DeviceSize(logical, fit);
    if (d.width() <= maxSide && d.height() <= maxSide && int64_t(d.width()) * d.height() <= maxPixels) break;
    fit -= 1.0 / 256.0;
  }
  return std::max(fit, 1.0);
}

QImage DeviceImage(QSize logical, qreal scale, QImage::Format format) {
  QImage image(DeviceSize(logical, scale), format);
  if (!image.isNull() && scale != 1.0) image.setDevicePixelRatio(scale);
  return image;
}

QImage PixelArtAtScale(const QImage& picture, qreal scale) {
  if (scale == 1.0 || picture.isNull()) return picture;
  // Shrunk (a fitted page), blocks would drop whole lines: it is averaged instead.
  QImage out = picture.scaled(DeviceSize(picture.size(), scale), Qt::IgnoreAspectRatio,
                              scale > 1.0 ? Qt::FastTransformation : Qt::SmoothTransformation);
  out.setDevicePixelRatio(scale);
  return out;
}

void SmoothUnlessOneToOne(QPainter& painter, bool stretched) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform, stretched || PaintDeviceScale(painter) != 1.0);
}
