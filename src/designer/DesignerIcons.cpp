/*
 * Draws every picture the designer shows with QPainter calls and hands each back as a QIcon.
 * Painted runs a drawing callback on a grid of units (16 by default, 32 for the program's icon)
 * and stores one pixmap per scale in the icon. The small helpers (frames, ruled lines, a
 * landscape, lettering, the page window, the disc and the changed mark) are shared by DrawKind for
 * object kinds, DrawGroup for property groups and the toolbar pictures. TreeImage chooses a
 * drawing by slot and caches it per slot, while AppIcon is built once and ToolIcon paints again on
 * every call.
 */
#include "designer/DesignerIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Every picture is drawn on a 16 × 16 grid at twice the pixels, so it stays crisp when scaled.
QIcon Painted(const std::function<void(QPainter&)>& draw, int grid = 16) {
  QIcon icon;
  // One pixmap per scale: for the default grid these are 16, 32 and 64 pixels square, and QIcon
  // picks whichever fits the size asked of it.
  for (int scale : {1, 2, 4}) {
    QPixmap pixmap(grid * scale, grid * scale);
    // A new QPixmap's contents are not initialised, so without this fill every spot the drawing
    // leaves untouched would show stray pixels instead of transparency.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter lets each drawing use grid units alone, so the same callback serves
    // every pixmap size.
    p.scale(scale, scale);
    draw(p);
    // Painting is finished before the pixmap goes into the icon, so the icon gets the completed
    // picture.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The shared palette. Pens and brushes in the drawings below take their colours from here, apart
// from a few one-off tints.
const QColor Ink(0x30, 0x30, 0x38);
const QColor Face(0xE4, 0xE4, 0xE0);
const QColor Blue(0x2F, 0x6F, 0xC8);
const QColor LightBlue(0xA8, 0xC8, 0xF0);
const QColor Green(0x3A, 0x9A, 0x4A);
const QColor Orange(0xF0, 0x8C, 0x20);
const QColor Red(0xD0, 0x30, 0x30);
const QColor Yellow(0xF8, 0xE0, 0x60);

// Outlines a rectangle with a one-unit pen over a fill. Callers pass edges on half units so the
// pen covers whole pixels at scale 1: at x = 1.5 it spans 1.0 to 2.0.
void Frame(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line = Ink) {
  p.setPen(QPen(line, 1));
  p.setBrush(fill);
  p.drawRect(r);
}

// Draws count horizontal lines from left to right, step apart, starting at top. Callers draw a
// single line with count 1 and step 0. For example, (3.5, 12.5, 4.5, 4, 2.5) rules lines at y 4.5,
// 7, 9.5 and 12.
void Lines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step, const QColor& color = Ink) {
  p.setPen(QPen(color, 1));
  for (int i = 0; i < count; ++i) p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// A landscape fitted to r: a sun three units in from the top right corner and a green hill along
// the bottom. With r = (2, 3, 12, 10) the sun sits at (11, 6), the main peak at (6.8, 6.5) and the
// hill's base at y 12.5.
void Mountain(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(Orange);
  p.drawEllipse(QPointF(r.right() - 3, r.top() + 3), 1.6, 1.6);
  p.setBrush(Green);
  QPainterPath hill;
  hill.moveTo(r.left() + 0.5, r.bottom() - 0.5);
  hill.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.35);
  hill.lineTo(r.left() + r.width() * 0.65, r.top() + r.height() * 0.7);
  hill.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.55);
  hill.lineTo(r.right() - 0.5, r.bottom() - 0.5);
  hill.closeSubpath();
  p.drawPath(hill);
}

// Centres text in r. The pixel size is rounded from size and counts in grid units because the
// painter is already scaled. The PDF label's 4.5 becomes 5.
void Letter(QPainter& p, const QRectF& r, const QString& text, const QColor& color, qreal size, bool bold = true) {
  QFont font(QStringLiteral("Sans"));
  font.setPixelSize(qRound(size));
  font.setBold(bold);
  p.setFont(font);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

// The page window: title bar and client area.
void PageWindow(QPainter& p) {
  // The blue title strip is inset half a unit from the frame's outline so that it fills the
  // frame's inside edge.
  Frame(p, QRectF(1.5, 2.5, 13, 11), Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(Blue);
  p.drawRect(QRectF(2, 3, 12, 2.5));
}

// The disc of the project.
void Disc(QPainter& p) {
  // The gradient is centred up and left of the disc's centre (8, 8), which puts the light spot
  // toward the top left.
  QRadialGradient g(QPointF(6, 6), 9);
  g.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
  g.setColorAt(0.6, LightBlue);
  g.setColorAt(1, QColor(0xC8, 0xA8, 0xE8));
  p.setPen(QPen(Ink, 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
}

// The changed mark: a small red star at the bottom right.
void ChangedMark(QPainter& p) {
  // The mark draws over the picture already painted, so callers call it last. Its white rim
  // separates it from the picture beneath.
  p.setPen(QPen(Qt::white, 0.8));
  p.setBrush(Red);
  p.drawEllipse(QPointF(12.5, 12.5), 3, 3);
  p.setPen(QPen(Qt::white, 1.2));
  p.drawLine(QPointF(12.5, 10.8), QPointF(12.5, 14.2));
  p.drawLine(QPointF(10.8, 12.5), QPointF(14.2, 12.5));
}

// One picture per object kind. A kind without a case here draws nothing and leaves a transparent
// icon.
void DrawKind(QPainter& p, TObjectType kind) {
  switch (kind) {
    case otPanel:
      Frame(p, QRectF(1.5, 3.5, 13, 9), Face);
      p.setPen(QPen(Qt::white, 1));
      p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
      break;
    case otTabNotebook:
      Frame(p, QRectF(1.5, 5.5, 13, 8), Face);
      Frame(p, QRectF(1.5, 2.5, 5, 3), Face);
      Frame(p, QRectF(6.5, 3.5, 4, 2), QColor(0xC8, 0xC8, 0xC4));
      break;
    case otTabSheet:
      Frame(p, QRectF(1.5, 5.5, 13, 8), Qt::white);
      Frame(p, QRectF(1.5, 2.5, 5, 3), Qt::white);
      Lines(p, 4, 12, 8.5, 3, 2, LightBlue);
      break;
    case otGroupBox:
      p.setPen(QPen(Ink, 1));
      p.setBrush(Qt::NoBrush);
      // The polyline leaves the top edge open between 4.5 and 10.5. The blue stroke drawn next
      // sits in that gap, as a caption would.
      p.drawPolyline(QPolygonF({{4.5, 4.5}, {1.5, 4.5}, {1.5, 13.5}, {14.5, 13.5}, {14.5, 4.5}, {10.5, 4.5}}));
      Lines(p, 5.5, 9.5, 4.5, 1, 0, Blue);
      break;
    case otScrollBox:
      Frame(p, QRectF(1.5, 1.5, 13, 13), Qt::white);
      Frame(p, QRectF(10.5, 1.5, 4, 13), Face);
      Frame(p, QRectF(10.5, 5.5, 4, 4), QColor(0x90, 0x90, 0x98));
      break;
    case otSplitter:
      Frame(p, QRectF(1.5, 2.5, 5, 11), Face);
      Frame(p, QRectF(9.5, 2.5, 5, 11), Face);
      p.setPen(QPen(Blue, 1));
      p.drawLine(QPointF(7.5, 2), QPointF(7.5, 14));
      p.drawLine(QPointF(8.5, 2), QPointF(8.5, 14));
      break;
    case otStandardButton:
      p.setPen(QPen(Ink, 1));
      p.setBrush(Face);
      // The rounded button is drawn before its "OK" lettering, which then lies on top.
      p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 1.5, 1.5);
      Letter(p, QRectF(1, 4, 14, 8), QStringLiteral("OK"), Ink, 6);
      break;
    case otImageButton:
      p.setPen(QPen(Ink, 1));
      p.setBrush(Face);
      p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
      Mountain(p, QRectF(3, 4, 10, 8));
      break;
    case otSimpleText:
      Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("A"), Ink, 13);
      break;
    case otImage:
      Frame(p, QRectF(1.5, 2.5, 13, 11), QColor(0xD8, 0xEC, 0xFF));
      Mountain(p, QRectF(2, 3, 12, 10));
      break;
    case otBevel:
      p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 3.5, 12, 9));
      p.setPen(QPen(Qt::white, 1));
      p.drawRect(QRectF(2.5, 4.5, 12, 9));
      break;
    case otFadeButton: {
      // The gradient runs from y 4 to 12, about the button's own height, so the whole range from
      // light to dark blue shows on the button.
      QLinearGradient g(0, 4, 0, 12);
      g.setColorAt(0, LightBlue);
      g.setColorAt(1, Blue);
      p.setPen(QPen(Blue.darker(), 1));
      p.setBrush(g);
      p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 3.5, 3.5);
      p.setPen(QPen(QColor(255, 255, 255, 160), 1));
      p.drawLine(QPointF(4, 6), QPointF(12, 6));
      break;
    }
    case otLabel:
      // The translucent copy, one unit down and right, is drawn first so the coloured text covers
      // it and it reads as a shadow. The same order is used for otText.
      Letter(p, QRectF(1, 1, 16, 16), QStringLiteral("Ab"), QColor(0, 0, 0, 90), 10);
      Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("Ab"), Blue, 10);
      break;
    case otText:
      Letter(p, QRectF(1, 1, 16, 16), QStringLiteral("T"), QColor(0, 0, 0, 90), 14);
      Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("T"), Orange, 14);
      break;
    case otShape:
      p.setPen(QPen(Ink, 1));
      p.setBrush(Green);
      p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
      p.setBrush(Orange);
      p.drawPolygon(QPolygonF({{9, 6}, {14.5, 14.5}, {3.5, 14.5}}));
      break;
    case otBalloon: {
      QPainterPath path;
      // The body and the tail are merged with united so there is one outline, and no line crosses
      // where the tail meets the body.
      path.addRoundedRect(QRectF(1.5, 1.5, 13, 9), 3, 3);
      QPainterPath tail;
      tail.moveTo(4, 9);
      tail.lineTo(3, 14.5);
      tail.lineTo(8, 9.5);
      tail.closeSubpath();
      p.setPen(QPen(Ink, 1));
      p.setBrush(QColor(0xFF, 0xFF, 0xE0));
      p.drawPath(path.united(tail));
      Lines(p, 4, 12, 4.5, 2, 2.5, QColor(0x80, 0x80, 0x80));
      break;
    }
    case otNote:
      p.setPen(QPen(Ink, 1));
      p.setBrush(Yellow);
      p.drawPolygon(QPolygonF({{2.5, 1.5}, {13.5, 1.5}, {13.5, 10.5}, {9.5, 14.5}, {2.5, 14.5}}));
      // A darker yellow triangle over the cut corner makes the fold.
      p.setBrush(Yellow.darker(120));
      p.drawPolygon(QPolygonF({{13.5, 10.5}, {9.5, 10.5}, {9.5, 14.5}}));
      Lines(p, 4.5, 11.5, 4.5, 2, 2.5, QColor(0x90, 0x80, 0x30));
      break;
    case otSlideShow:
      Frame(p, QRectF(4.5, 1.5, 10, 8), Face);
      // The front picture frame overlaps the grey one behind it, and its landscape is drawn last
      // so it lies on top.
      Frame(p, QRectF(1.5, 5.5, 11, 9), QColor(0xD8, 0xEC, 0xFF));
      Mountain(p, QRectF(2, 6, 10, 8));
      break;
    case otMemo:
      Frame(p, QRectF(1.5, 1.5, 13, 13), Qt::white);
      Lines(p, 3.5, 12.5, 4.5, 4, 2.5);
      break;
    case otRichText:
      Frame(p, QRectF(1.5, 1.5, 13, 13), Qt::white);
      Lines(p, 3.5, 12.5, 4.5, 1, 0, Red);
      Lines(p, 3.5, 9.5, 7, 1, 0, Blue);
      Lines(p, 3.5, 12.5, 9.5, 1, 0, Green);
      Lines(p, 3.5, 10.5, 12, 1, 0, Ink);
      break;
    case otWebBrowser:
      p.setPen(QPen(Blue, 1));
      p.setBrush(QColor(0xD8, 0xEC, 0xFF));
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::NoBrush);
      // A narrow ellipse and the two axis lines inside the circle form a globe.
      p.drawEllipse(QRectF(5, 1.5, 6, 13));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      break;
    case otMediaPlayer:
      Frame(p, QRectF(1.5, 2.5, 13, 11), Ink);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      // A white play triangle on the dark screen.
      p.drawPolygon(QPolygonF({{6, 5}, {11.5, 8}, {6, 11}}));
      break;
    case otFlashPlayer:
      p.setPen(QPen(Red.darker(), 1));
      p.setBrush(Red);
      p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
      Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("f"), Qt::white, 12);
      break;
    case otPDFReader:
      p.setPen(QPen(Ink, 1));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}));
      p.setPen(Qt::NoPen);
      p.setBrush(Red);
      // A red band across the page carries the "PDF" lettering at pixel size 5.
      p.drawRect(QRectF(1, 7, 12, 5));
      Letter(p, QRectF(1, 7, 12, 5), QStringLiteral("PDF"), Qt::white, 4.5);
      break;
    case otMultilineText:
      // Four ruled lines of differing lengths stand for wrapped text.
      Lines(p, 1.5, 14.5, 3.5, 1, 0, Ink);
      Lines(p, 1.5, 11.5, 6.5, 1, 0, Ink);
      Lines(p, 1.5, 14.5, 9.5, 1, 0, Ink);
      Lines(p, 1.5, 8.5, 12.5, 1, 0, Ink);
      break;
  }
}

}  // namespace

// Fixed tree slots per kind: 10 to 21, 28 to 39 and 41. They interleave with the group and action
// slots declared in the header (22, 23, 24, 26, 40, 42). TreeImage tests its named slots before
// falling back to this table, so a kind given one of those numbers would never get its own
// picture.
int GetObjectImageIndex(TObjectType kind) {
  switch (kind) {
    case otPanel:
      return 10;
    case otTabNotebook:
      return 11;
    case otTabSheet:
      return 12;
    case otGroupBox:
      return 13;
    case otSplitter:
      return 14;
    case otStandardButton:
      return 15;
    case otImageButton:
      return 16;
    case otImage:
      return 17;
    case otSimpleText:
      return 18;
    case otScrollBox:
      return 19;
    case otMemo:
      return 20;
    case otRichText:
      return 21;
    case otBevel:
      return 28;
    case otFadeButton:
      return 29;
    case otLabel:
      return 30;
    case otText:
      return 31;
    case otShape:
      return 32;
    case otBalloon:
      return 33;
    case otNote:
      return 34;
    case otSlideShow:
      return 35;
    case otWebBrowser:
      return 36;
    case otMediaPlayer:
      return 37;
    case otFlashPlayer:
      return 38;
    case otPDFReader:
      return 39;
    case otMultilineText:
      return 41;
  }
  return -1;
}

namespace DesignerIcons {

QIcon AppIcon() {
  // A function-local static: the picture is painted on the first call only, and C++ makes that
  // initialisation happen once even with concurrent callers.
  static const QIcon icon = Painted(
      [](QPainter& p) {
        // A disc with a menu page in front of it.
        QRadialGradient g(QPointF(11, 11), 16);
        g.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
        g.setColorAt(0.55, LightBlue);
        g.setColorAt(1, QColor(0xB8, 0x98, 0xE0));
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(g);
        // The disc is centred at (13, 13) on the 32-unit grid with a radius of 11.5, so it fills
        // the top left. The page drawn next overlaps its bottom right quarter.
        p.drawEllipse(QPointF(13, 13), 11.5, 11.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(13, 13), 3, 3);
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(14.5, 14.5, 16, 15), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        // The title strip is inset 0.6 units, half the 1.2-unit pen, so it stays inside the page's
        // outline.
        p.drawRect(QRectF(15.1, 15.1, 14.8, 3.4));
        p.setBrush(Orange);
        // Two coloured bars on the page stand for menu buttons.
        p.drawRoundedRect(QRectF(17, 20.5, 11, 2.6), 1.3, 1.3);
        p.setBrush(Green);
        p.drawRoundedRect(QRectF(17, 24.5, 11, 2.6), 1.3, 1.3);
      },
      32);
  return icon;
}

namespace {
// The property grid's group images.
void DrawGroup(QPainter& p, int slot) {
  // Draws the property-group pictures by slot. A slot without a case draws nothing.
  switch (slot) {
    case AlphaImage: {
      // Two overlapping squares, the front one half transparent.
      Frame(p, QRectF(1.5, 1.5, 9, 9), Blue);
      QColor veil = Orange;
      veil.setAlpha(150);
      // The front square's fill has alpha 150, so the blue square behind shows through the
      // overlap.
      Frame(p, QRectF(5.5, 5.5, 9, 9), veil);
      break;
    }
    case LocationImage:
      // A frame with its size arrows.
      p.setPen(QPen(Ink, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3.5, 3.5, 9, 9));
      p.setPen(QPen(Blue, 1.4));
      p.drawLine(QPointF(1, 1), QPointF(5, 5));
      p.drawLine(QPointF(1, 1), QPointF(4, 1));
      p.drawLine(QPointF(1, 1), QPointF(1, 4));
      p.drawLine(QPointF(15, 15), QPointF(11, 11));
      p.drawLine(QPointF(15, 15), QPointF(12, 15));
      p.drawLine(QPointF(15, 15), QPointF(15, 12));
      break;
    case MenuBarImage:
      // A window with a menu strip and a status bar.
      Frame(p, QRectF(1.5, 2.5, 13, 11), Qt::white);
      p.setPen(Qt::NoPen);
      p.setBrush(Face);
      p.drawRect(QRectF(2, 3, 12, 3));
      p.drawRect(QRectF(2, 11, 12, 2));
      Lines(p, 3, 6, 4.5, 1, 0);
      Lines(p, 8, 11, 4.5, 1, 0);
      break;
    case CursorImage: {
      QPainterPath arrow;
      arrow.moveTo(3.5, 1.5);
      arrow.lineTo(3.5, 13);
      arrow.lineTo(6.3, 10.3);
      arrow.lineTo(8.5, 14.5);
      arrow.lineTo(10.3, 13.6);
      arrow.lineTo(8.2, 9.5);
      arrow.lineTo(12, 9.5);
      arrow.closeSubpath();
      p.setPen(QPen(Ink, 1));
      p.setBrush(Qt::white);
      p.drawPath(arrow);
      break;
    }
    case AlignImage:
      // Bars lined up on the left edge.
      p.setPen(QPen(Ink, 1));
      p.drawLine(QPointF(2.5, 1), QPointF(2.5, 15));
      p.setPen(Qt::NoPen);
      p.setBrush(Blue);
      p.drawRect(QRectF(3.5, 3, 10, 3));
      p.setBrush(LightBlue);
      p.drawRect(QRectF(3.5, 10, 6, 3));
      break;
    case BackgroundImage: {
      QLinearGradient g(QPointF(0, 2), QPointF(0, 14));
      g.setColorAt(0, Qt::white);
      g.setColorAt(1, LightBlue);
      p.setPen(QPen(Ink, 1));
      p.setBrush(g);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      Mountain(p, QRectF(2, 6, 12, 7.5));
      break;
    }
    case SecurityImage:
      // A padlock.
      p.setPen(QPen(Ink, 1.6));
      p.setBrush(Qt::NoBrush);
      // Arc angles are in sixteenths of a degree: 0 to 180 × 16 traces the upper half of the
      // ellipse, the padlock's shackle. The two short lines carry it down to the body.
      p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
      p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
      p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
      Frame(p, QRectF(2.5, 7.5, 11, 7.5), Yellow);
      p.setPen(Qt::NoPen);
      p.setBrush(Ink);
      p.drawEllipse(QPointF(8, 11), 1.2, 1.2);
      break;
    case FontEffectImage: {
      // A letter with its shadow.
      Letter(p, QRectF(2, 2, 14, 14), QStringLiteral("A"), QColor(0x80, 0x80, 0x80), 13);
      Letter(p, QRectF(0, 0, 14, 14), QStringLiteral("A"), Red, 13);
      break;
    }
    case AnimationImage:
      // A ball moving, with its trail.
      p.setPen(Qt::NoPen);
      // The trail runs from old to new. Step i = 0, 1, 2 places circles at (3, 11), (6.5, 8.5) and
      // (10, 6), with radii 1.6, 2.1 and 2.6 and alpha 60, 120 and 180. This leads up to the solid
      // ball at (12.5, 3.5).
      for (int i = 0; i < 3; ++i) {
        QColor c = Blue;
        c.setAlpha(60 + i * 60);
        p.setBrush(c);
        p.drawEllipse(QPointF(3 + i * 3.5, 11 - i * 2.5), 1.6 + i * 0.5, 1.6 + i * 0.5);
      }
      p.setBrush(Orange);
      p.setPen(QPen(Ink, 0.8));
      p.drawEllipse(QPointF(12.5, 3.5), 2.5, 2.5);
      break;
    default:
      break;
  }
}
}  // namespace

QIcon TreeImage(int slot) {
  // Each slot is painted once. Every result is stored, including the null icon of a slot without a
  // picture, so later calls return the stored copy.
  static QHash<int, QIcon> cache;
  if (auto it = cache.constFind(slot); it != cache.constEnd()) return *it;
  QIcon icon;
  switch (slot) {
    case RootImage:
    case RootChangedImage:
      // The unchanged and changed slots share one drawing, and only the changed slot adds the red
      // mark over it. The lambda copies slot because Painted runs the lambda within this call.
      icon = Painted([slot](QPainter& p) {
        Disc(p);
        if (slot == RootChangedImage) ChangedMark(p);
      });
      break;
    case PageImage:
    case PageChangedImage:
      icon = Painted([slot](QPainter& p) {
        PageWindow(p);
        if (slot == PageChangedImage) ChangedMark(p);
      });
      break;
    case AlphaImage:
    case LocationImage:
    case MenuBarImage:
    case CursorImage:
    case AlignImage:
    case BackgroundImage:
    case SecurityImage:
    case FontEffectImage:
    case AnimationImage:
      icon = Painted([slot](QPainter& p) { DrawGroup(p, slot); });
      break;
    case ShellActionImage:
      // A document with an arrow: something the shell opens.
      icon = Painted([](QPainter& p) {
        Frame(p, QRectF(2.5, 1.5, 9, 12), Qt::white);
        Lines(p, 4.5, 9.5, 4.5, 3, 2.5);
        p.setPen(QPen(Green.darker(), 1.6));
        // A diagonal with two strokes meeting at (14, 6) forms an arrowhead pointing up and right,
        // out of the document.
        p.drawLine(QPointF(8, 12), QPointF(14, 6));
        p.drawLine(QPointF(10.5, 6), QPointF(14, 6));
        p.drawLine(QPointF(14, 6), QPointF(14, 9.5));
      });
      break;
    case SoundActionImage:
      // A loudspeaker with its waves.
      icon = Painted([](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Face);
        QPainterPath speaker;
        speaker.moveTo(1.5, 5.5);
        speaker.lineTo(4.5, 5.5);
        speaker.lineTo(8.5, 2);
        speaker.lineTo(8.5, 14);
        speaker.lineTo(4.5, 10.5);
        speaker.lineTo(1.5, 10.5);
        speaker.closeSubpath();
        p.drawPath(speaker);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Blue, 1.2));
        // Both arcs run from -60 to +60 degrees, the right-hand side of their ellipses. They open
        // away from the speaker as sound waves.
        p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
        p.drawArc(QRectF(7, 2.5, 8, 11), -60 * 16, 120 * 16);
      });
      break;
    case ObjectActionImage:
      // An object with a pencil: a change made to another object.
      icon = Painted([](QPainter& p) {
        Frame(p, QRectF(1.5, 3.5, 10, 8), LightBlue);
        p.setPen(QPen(Ink, 1));
        p.setBrush(Yellow);
        QPainterPath pencil;
        // The pencil is one closed outline from its point at the bottom left up to its end at the
        // top right, laid over the object frame.
        pencil.moveTo(8, 14.5);
        pencil.lineTo(8.5, 11.5);
        pencil.lineTo(14, 6);
        pencil.lineTo(15.5, 7.5);
        pencil.lineTo(10, 13);
        pencil.closeSubpath();
        p.drawPath(pencil);
      });
      break;
    default:
      // Any other slot is matched against every kind from 0 to ObjectTypeCount - 1 through
      // GetObjectImageIndex. For example, slot 17 paints otImage. When no kind matches, icon stays
      // null and that null is cached.
      for (int kind = 0; kind < ObjectTypeCount; ++kind)
        if (GetObjectImageIndex(static_cast<TObjectType>(kind)) == slot)
          icon = Painted([kind](QPainter& p) { DrawKind(p, static_cast<TObjectType>(kind)); });
      break;
  }
  // The insertion happens after the switch, so a slot is stored whether or not a picture was
  // found.
  cache.insert(slot, icon);
  return icon;
}

QIcon ToolIcon(TTool tool) {
  // Tool pictures are not cached: each call paints all three pixmaps again.
  return Painted([tool](QPainter& p) {
    switch (tool) {
      case TTool::NewProject:
        Disc(p);
        p.setPen(QPen(Green.darker(), 1));
        p.setBrush(Green);
        p.drawEllipse(QPointF(12.5, 3.5), 3, 3);
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(12.5, 1.8), QPointF(12.5, 5.2));
        p.drawLine(QPointF(10.8, 3.5), QPointF(14.2, 3.5));
        break;
      case TTool::Open:
        p.setPen(QPen(Orange.darker(), 1));
        p.setBrush(Yellow);
        p.drawPolygon(QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
        p.setBrush(Orange);
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        break;
      case TTool::Save:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(Face);
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
        break;
      case TTool::Build:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Face);
        p.drawRect(QRectF(2.5, 8.5, 11, 6));
        p.setBrush(Orange);
        p.drawPolygon(QPolygonF({{8, 1.5}, {12.5, 6}, {10, 6}, {10, 8.5}, {6, 8.5}, {6, 6}, {3.5, 6}}));
        break;
      case TTool::Run:
        p.setPen(QPen(Green.darker(), 1));
        p.setBrush(Green);
        p.drawPolygon(QPolygonF({{4, 2}, {14, 8}, {4, 14}}));
        break;
      case TTool::Publish:
        Disc(p);
        p.setPen(QPen(Blue.darker(), 1));
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({{12.5, 1}, {15.5, 5}, {13.5, 5}, {13.5, 8}, {11.5, 8}, {11.5, 5}, {9.5, 5}}));
        break;
      case TTool::Copy:
        Frame(p, QRectF(1.5, 1.5, 8, 10), Qt::white);
        Frame(p, QRectF(6.5, 4.5, 8, 10), Qt::white);
        Lines(p, 8.5, 12.5, 7.5, 3, 2, LightBlue);
        break;
      case TTool::Paste:
        Frame(p, QRectF(2.5, 2.5, 10, 12), QColor(0xC8, 0x9C, 0x60));
        Frame(p, QRectF(5.5, 1.5, 4, 2.5), Face);
        Frame(p, QRectF(7.5, 6.5, 7, 8), Qt::white);
        break;
      case TTool::AddForm:
        PageWindow(p);
        p.setPen(QPen(Green.darker(), 1));
        p.setBrush(Green);
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        p.setPen(QPen(Qt::white, 1.3));
        p.drawLine(QPointF(12, 10), QPointF(12, 14));
        p.drawLine(QPointF(10, 12), QPointF(14, 12));
        break;
      case TTool::LoadTemplate:
        PageWindow(p);
        Mountain(p, QRectF(3, 7, 10, 6));
        break;
      case TTool::PreviewForm:
        PageWindow(p);
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(8, 9.5), 3, 3);
        p.drawLine(QPointF(10.2, 11.7), QPointF(14, 15));
        break;
      case TTool::Select:
        // The mouse pointer.
        p.setPen(QPen(Ink, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{4, 1.5}, {4, 13}, {6.8, 10.4}, {8.8, 14.6}, {10.6, 13.8}, {8.6, 9.6}, {12.2, 9.4}}));
        break;
      case TTool::Undo:
      case TTool::Redo: {
        // Redo is the Undo picture mirrored. Translating by 16 and then scaling x by -1 maps x to
        // 16 - x, so the arrowhead at (1, 6.5) lands at (15, 6.5). The save and restore keep the
        // flip within this case.
        p.save();
        if (tool == TTool::Redo) {
          p.translate(16, 0);
          p.scale(-1, 1);
        }
        QPainterPath arc;
        arc.moveTo(4, 6);
        // A curve from (4, 6) bending right and down to (10, 13.5) forms the arrow's body. Its
        // arrowhead is drawn at the start of the curve.
        arc.cubicTo(10, 2, 16, 8, 10, 13.5);
        p.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({{1, 6.5}, {6.5, 2}, {7, 9.5}}));
        p.restore();
        break;
      }
    }
  });
}

}  // namespace DesignerIcons
