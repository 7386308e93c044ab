/*
 * Paints the pictures that template files keep. A page is drawn through RenderPage as the player
 * shows it at rest. An object is first put alone on a borderless page of its own size by
 * ObjectTemplatePage and then drawn the same way. Both pictures go through Fitted, which centres
 * them on a white box at the rectangle FitTemplatePicture works out. TemplateBitmapBytes and
 * TemplateBitmapImage turn such a picture into BMP bytes and back.
 */
#include "objects/TemplatePictures.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

#include "model/PayloadsStandard.h"
#include "objects/PageRender.h"

QRect FitTemplatePicture(QSize image, QSize box, int margin) {
  // The margin comes off each side length once. A margin as large as the box still leaves an area
  // of 1 pixel.
  const int areaW = std::max(1, box.width() - margin);
  const int areaH = std::max(1, box.height() - margin);
  // An empty image counts as 1 × 1, so the divisions below never divide by zero.
  int w = std::max(1, image.width());
  int h = std::max(1, image.height());
  if (w > areaW || h > areaH) {
    // From the original proportions each time, so the two steps never compound their rounding.
    const double iw = w, ih = h;
    h = areaH;
    w = qRound(iw * areaH / ih);
    // Example: a 200 × 100 picture in a 144 × 96 box with margin 5 gives an area of 139 × 91. At
    // height 91 the width is 182, which is too wide, so the width becomes 139 and the height
    // qRound(69.5) = 70.
    if (w > areaW) {
      w = areaW;
      h = qRound(ih * areaW / iw);
    }
    // A very thin picture can round to 0 on its short side; it is kept at least 1 pixel.
    w = std::max(1, w);
    h = std::max(1, h);
  }
  // Integer halving puts an odd leftover pixel on the right and bottom. The example above lands at
  // (2, 13).
  return {(box.width() - w) / 2, (box.height() - h) / 2, w, h};
}

namespace {

// Always returns a box-sized RGB32 image with a white background. A null picture leaves it blank,
// though the callers here return before reaching this.
QImage Fitted(const QImage& picture, QSize box, int margin, bool frame) {
  QImage out(box, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  if (frame) {
    p.setPen(QColor::fromRgb(TemplatePictures::PageThumbnailFrame));
    p.setBrush(Qt::white);
    // The outline is shrunk by one pixel so that its right and bottom lines fall inside the image.
    p.drawRect(QRect(QPoint(0, 0), box).adjusted(0, 0, -1, -1));
  }
  if (!picture.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(FitTemplatePicture(picture.size(), box, margin), picture);
  }
  p.end();
  return out;
}

}  // namespace

QImage PageTemplateThumbnail(const TPageData& page, QString* error) {
  // Drawn from a copy: the page given may be the one a window is showing.
  auto copy = page.Clone();
  // The scale stays at 1, so the page is drawn at design pixels and only then fitted.
  TRenderOptions options;
  options.Live = true;
  const QImage picture = RenderPage(*copy, options, error);
  if (picture.isNull()) return {};
  return Fitted(picture, TemplatePictures::PageThumbnailSize, TemplatePictures::PageThumbnailMargin, true);
}

TPageData ObjectTemplatePage(const TAuObject& object) {
  TPageData page;
  InitForm(page, QString());
  page.BorderStyle = TFormBorderStyle::bsNone;
  page.FormFade = false;
  // Clamping keeps a zero-sized or huge object drawable, since RenderPage refuses pages that are
  // too large. With no border the drawn size equals this size.
  page.Width = std::clamp(object.Width, 1, PageRenderLimits::MaxSide);
  page.Height = std::clamp(object.Height, 1, PageRenderLimits::MaxSide);
  // The background is reset only when the page panel carries a panel payload.
  if (auto* panel = dynamic_cast<TPanelPayload*>(page.PanelObject->Payload.get())) {
    panel->Color = clWhite;
    panel->PanelBack.Border = pbbNone;
    panel->PanelBack.GradientStyle = gsNone;
    panel->PanelBack.Caption.clear();
  }
  auto copy = object.Clone();
  copy->Left = 0;
  copy->Top = 0;
  page.PanelObject->Objects.push_back(std::move(copy));
  return page;
}

QImage ObjectTemplateIcon(const TAuObject& object, QString* error) {
  TPageData page = ObjectTemplatePage(object);
  TRenderOptions options;
  options.Live = true;
  const QImage picture = RenderPage(page, options, error);
  if (picture.isNull()) return {};
  // No margin and no frame: the object fills as much of the icon as its proportions allow.
  return Fitted(picture, TemplatePictures::ObjectIconSize, 0, false);
}

QByteArray TemplateBitmapBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The image is made opaque RGB32 first. If the save fails, empty bytes are returned instead of a
  // partial file.
  if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) return {};
  return bytes;
}

QImage TemplateBitmapImage(const QByteArray& bytes) {
  // Empty bytes give a null image without any attempt to decode them.
  if (bytes.isEmpty()) return {};
  return QImage::fromData(bytes, "BMP");
}
