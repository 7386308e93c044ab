/*
 * Helpers for building pictures in memory: the device scale within the built-picture limits, a
 * blank transparent ARGB image that is refused for sizes too big to build, and drawing that
 * changes only the colour channels.
 */
#include "render/PaintedSupport.h"

#include "render/DeviceScale.h"

qreal BuiltDeviceScale(QSize size, qreal scale) {
  return BoundedDeviceScale(size, scale, MaxBuiltSide, MaxBuiltPixels);
}

QImage BlankArgbImage(QSize size) {
  if (!BuildableSize(size)) return {};
  QImage image(size, QImage::Format_ARGB32);
  if (!image.isNull()) image.fill(0);
  return image;
}

void DrawOnColourOnly(QImage& image, const std::function<void(QPainter&)>& draw) {
  if (image.isNull()) return;
  // The drawing goes onto an RGB32 copy, so nothing it does can reach the alpha. Each pixel then
  // takes the copy's RGB under its own original alpha.
  QImage colour = image.convertToFormat(QImage::Format_RGB32);
  {
    QPainter p(&colour);
    draw(p);
  }
  for (int y = 0; y < image.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    const auto* in = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) out[x] = (out[x] & 0xFF000000u) | (in[x] & 0x00FFFFFFu);
  }
}
