/*
 * Works out where a decoded picture lands inside an image object's client area, then paints it
 * there. ImageDestRect sizes the picture by the stretch, proportional and centre settings.
 * ImageCoversClient uses that rectangle to tell whether an opaque picture hides the whole client.
 * ImageForDrawing gives a transparent bitmap without alpha an alpha channel by keying out one
 * colour. PaintImageObject draws the result and, while editing, the design outline.
 */
#include "render/PaintedImage.h"

#include "model/PayloadsStandard.h"
#include "render/DeviceScale.h"
#include "render/Outline.h"
#include "render/PaintedSupport.h"

QRect ImageDestRect(QSize picture, QSize client, const TImagePlacement& placement) {
  const int pw = picture.width(), ph = picture.height();
  const int W = client.width(), H = client.height();
  int width = pw, height = ph;
  // A proportional picture that already fits keeps its natural size; it is scaled only when it is
  // larger than the client in either direction, or when stretching is on.
  if (placement.Stretch || (placement.Proportional && (pw > W || ph > H))) {
    if (placement.Proportional && pw > 0 && ph > 0) {
      const double r = double(pw) / double(ph);
      // A wide picture is fitted to the width first and to the height only if it comes out too
      // tall. For example, 200 x 100 into 100 x 100 gives r = 2 and 100 x 50.
      if (pw > ph) {
        width = W;
        height = int(W / r);
        if (height > H) {
          height = H;
          width = int(H * r);
        }
      } else {
        height = H;
        width = int(H * r);
        if (width > W) {
          width = W;
          height = int(W / r);
        }
      }
    } else {
      width = W;
      height = H;
    }
  }
  QRect dest(0, 0, width, height);
  if (placement.Center) dest.translate((W - width) / 2, (H - height) / 2);
  return dest;
}

bool ImageCoversClient(QSize picture, QSize client, const TImagePlacement& placement, bool pictureTransparent) {
  if (pictureTransparent || picture.isEmpty()) return false;
  return ImageDestRect(picture, client, placement).contains(QRect(QPoint(0, 0), client));
}

QImage ImageForDrawing(const QImage& decoded, TGraphicKind kind, bool transparent) {
  if (decoded.isNull() || !transparent || kind != TGraphicKind::Bitmap || decoded.hasAlphaChannel()) return decoded;
  QImage out = decoded.convertToFormat(QImage::Format_ARGB32);
  // The bottom-left pixel's RGB is the see-through colour. Alpha is masked off on both sides of
  // the comparison, and every pixel of that RGB becomes fully transparent (0).
  const QRgb key = out.pixel(0, out.height() - 1) & 0x00FFFFFFu;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0x00FFFFFFu) == key) line[x] = 0;
  }
  return out;
}

void PaintImageObject(QPainter& painter, QSize client, const QImage& picture, const TImagePlacement& placement,
                      bool editing) {
  if (!picture.isNull()) {
    const QRect dest = ImageDestRect(picture.size(), client, placement);
    painter.save();
    // Smoothing depends on whether the picture is scaled to a different size than its own.
    SmoothUnlessOneToOne(painter, dest.size() != picture.size());
    painter.drawImage(dest, picture);
    painter.restore();
  }
  if (editing) DrawDesignOutline(painter, QRect(QPoint(0, 0), client));
}

TImagePlacement ImagePlacementOf(const TImagePayload& image) {
  // Proportional comes from the payload type itself, not from this image's fields.
  return {image.Stretch, TImagePayload::Proportional, image.Center};
}
