/*
 * Builds the fade button's face picture and lays out and paints its picture and caption on top of
 * it. The face is filled with the back colour and gets a one-pixel border one pixel in from each
 * edge. Its corners get mid-colour dots and a hand-set alpha ramp, and the outermost ring is made
 * translucent. PlaceFadeButton turns a layout into the picture's and caption's rectangles.
 * PaintFadeButtonContent draws into those rectangles. The overloads taking TFadeButtonFields only
 * unpack the fields and pass them on.
 */
#include "render/FadeButton.h"

#include "render/Caption.h"
#include "render/Colors.h"
#include "render/DeviceScale.h"
#include "render/Outline.h"
#include "render/PaintedSupport.h"

QImage BuildFadeButtonImage(QSize size, TColor color, TColor borderColor) {
  const int w = size.width(), h = size.height();
  if (w <= 0 || h <= 0) return {};
  const QRgb face = ColorToRGB(color), border = ColorToRGB(borderColor);
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(face);
  {
    // The outline of the rectangle (1, 1)-(W - 1, H - 1): the pixels one in from every edge.
    QPainter p(&image);
    // The frame needs at least a 3 × 3 image to have an inside row and column. Below that the face
    // is plain fill.
    if (w >= 3 && h >= 3) {
      const QColor b = QColor::fromRgb(border);
      p.fillRect(QRect(1, 1, w - 2, 1), b);
      p.fillRect(QRect(1, h - 2, w - 2, 1), b);
      p.fillRect(QRect(1, 1, 1, h - 2), b);
      p.fillRect(QRect(w - 2, 1, 1, h - 2), b);
    }
  }
  // The mid-colour dots sit diagonally inside the frame's corners. They need a width and height of
  // at least 5, so they never land on the frame or the edge.
  if (w > 4 && h > 4) {
    const QRgb mid = MidColor(face, border);
    image.setPixel(2, 2, mid);
    image.setPixel(2, h - 3, mid);
    image.setPixel(w - 3, 2, mid);
    image.setPixel(w - 3, h - 3, mid);
  }

  // Bounds-checked, so the corner loops below can run on images smaller than 3 × 3. The RGB stays
  // and only alpha changes.
  auto setAlpha = [&](int x, int y, int a) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const QRgb p = image.pixel(x, y);
    image.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), a));
  };
  // The outer ring at alpha 100 of 255. The corner table then overwrites its ends.
  for (int x = 0; x < w; ++x) {
    setAlpha(x, 0, 100);
    setAlpha(x, h - 1, 100);
  }
  for (int y = 0; y < h; ++y) {
    setAlpha(0, y, 100);
    setAlpha(w - 1, y, 100);
  }
  // Rows and columns counted from the corner inwards; mirrored for the other three corners.
  static constexpr int Corner[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};
  // Writes at each corner with (0, 0) fully transparent. On images narrower or shorter than 6 the
  // mirrored cells overlap, and the last write of a cell wins.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      setAlpha(c, r, Corner[r][c]);
      setAlpha(w - 1 - c, r, Corner[r][c]);
      setAlpha(c, h - 1 - r, Corner[r][c]);
      setAlpha(w - 1 - c, h - 1 - r, Corner[r][c]);
    }
  return image;
}

TFadeButtonPlacement PlaceFadeButton(TImageLayout layout, QSize client, QSize picture, int margin, int space) {
  const int w = client.width(), h = client.height(), m = margin, s = space;
  // An empty picture size gives a caption that uses the whole inner area, and Picture stays
  // default.
  const bool has = !picture.isEmpty();
  const int pw = has ? picture.width() : 0, ph = has ? picture.height() : 0;
  // Caption rectangles are given by their edges (right and bottom exclusive).
  auto edges = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
  TFadeButtonPlacement p;
  switch (layout) {
    case ilLeft:
    // Any layout value not listed is laid out like ilLeft.
    default:
      // Centring truncates. For a client of 100 × 40, a 16 × 16 picture, margin 4 and space 2, the
      // picture is at (4, 12) and the caption spans x 22..96, y 4..36 (74 × 32).
      if (has) p.Picture = QRect(m, (h - ph) / 2, pw, ph);
      p.Caption = edges(has ? m + pw + s : m, m, w - m, h - m);
      p.CaptionAlignment = Qt::AlignLeft | Qt::AlignVCenter;
      break;
    case ilTop:
      if (has) p.Picture = QRect((w - pw) / 2, m, pw, ph);
      p.Caption = edges(m, has ? m + ph + s : m, w - m, h - m);
      p.CaptionAlignment = Qt::AlignHCenter | Qt::AlignTop;
      break;
    case ilRight:
      if (has) p.Picture = QRect(w - m - pw, (h - ph) / 2, pw, ph);
      p.Caption = edges(m, m, has ? w - m - pw - s : w - m, h - m);
      p.CaptionAlignment = Qt::AlignRight | Qt::AlignVCenter;
      break;
    case ilBottom:
      if (has) p.Picture = QRect((w - pw) / 2, h - m - ph, pw, ph);
      p.Caption = edges(m, m, w - m, has ? h - m - ph - s : h - m);
      p.CaptionAlignment = Qt::AlignHCenter | Qt::AlignBottom;
      break;
    case ilCenter:
      if (has) p.Picture = QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
      p.Caption = edges(m, m, w - m, h - m);
      p.CaptionAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
      break;
    // Stretched, the picture fills the inner area and the caption is centred over it.
    case ilCenterStretch:
      if (has) p.Picture = edges(m, m, w - m, h - m);
      p.Caption = edges(m, m, w - m, h - m);
      p.CaptionAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
      break;
  }
  return p;
}

void PaintFadeButtonContent(QPainter& painter, QSize client, TImageLayout layout, int margin, int space,
                            const QImage& picture, const QString& caption, const TFont& font) {
  // The caption rectangle can come out with zero or negative width on a small client.
  // DrawCaptionText then draws nothing.
  const TFadeButtonPlacement place =
      PlaceFadeButton(layout, client, picture.isNull() ? QSize() : picture.size(), margin, space);
  if (!picture.isNull() && place.Picture.width() > 0 && place.Picture.height() > 0) {
    painter.save();
    // A stretched picture, or a painter that scales, is sampled smoothly. Nearest-neighbour is
    // kept only one to one.
    SmoothUnlessOneToOne(painter, layout == ilCenterStretch);
    painter.drawImage(place.Picture, picture);
    painter.restore();
  }
  // The caption is always word-wrapped.
  if (!caption.isEmpty()) DrawCaptionText(painter, caption, place.Caption, true, place.CaptionAlignment, font);
}

QImage BuildFadeButtonImage(QSize size, const TFadeButtonFields& button, qreal scale) {
  // The face is pixel art (a one-pixel frame, softened corners): each pixel becomes a block.
  const QImage face = BuildFadeButtonImage(size, button.BackColor, button.BorderColor);
  // The face is built at design size, then enlarged to the device scale that BuiltDeviceScale
  // gives for that size.
  return PixelArtAtScale(face, BuiltDeviceScale(size, scale));
}

void PaintFadeButtonContent(QPainter& painter, QSize client, const TFadeButtonFields& button, const QImage& picture) {
  PaintFadeButtonContent(painter, client, button.Layout, button.Margin, button.Space, picture, button.Caption,
                         button.Font);
}
