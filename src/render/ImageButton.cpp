/*
 * Paints an image button: a face chosen by style and state, then a picture and a one-line caption
 * placed by layout. PaintImageButton reduces the button's status to a single state, draws the face
 * with DrawButtonFace, and picks the hover picture and font. It then measures the caption, gets
 * positions from PlaceImageButton and draws picture and caption shifted by the pressed offset. The
 * face helpers take their colours from system colour indices, and every drawing step saves and
 * restores the painter, so no pen, brush or clip leaks between steps.
 */
#include "render/ImageButton.h"

#include <QFontMetrics>
#include <algorithm>

#include "render/Caption.h"
#include "render/Colors.h"
#include "render/DeviceScale.h"
#include "render/Outline.h"

// Being disabled outranks any stored state. A stored Disabled state on an enabled button becomes
// Exclusive when the button both has the down property and is grouped, and Up otherwise.
TButtonState NormaliseButtonState(const TImageButtonStatus& status) {
  if (!status.Enabled) return TButtonState::Disabled;
  if (status.State == TButtonState::Disabled)
    return status.DownProperty && status.Grouped ? TButtonState::Exclusive : TButtonState::Up;
  return status.State;
}

// bsTransparent counts as flat here, so it also gets the design outline while designing.
bool IsFlatButtonStyle(TButtonStyle style) {
  return style == TButtonStyle::bsNormalFlat || style == TButtonStyle::bsThemesFlat ||
         style == TButtonStyle::bsTransparent;
}

namespace {
QColor Sys(int index) { return QColor::fromRgb(SystemColorRGB(index)); }
// Blends system colour `from` toward `to` at step `tenths` of 10 steps.
QColor Tint(int from, int to, int tenths) {
  return QColor::fromRgb(InterpolateColor(SystemColorRGB(from), SystemColorRGB(to), tenths, 10));
}

// A one-pixel edge: `light` on the top and left lines, `dark` on the bottom and right ones.
void Edge(QPainter& p, const QRect& r, const QColor& light, const QColor& dark) {
  // The dark lines are drawn after the light ones, so the top-right and bottom-left corner pixels
  // end up dark.
  if (r.width() <= 0 || r.height() <= 0) return;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

void RoundedFace(QPainter& p, const QRect& r, const QColor& border, const QColor& fill) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  // The half-pixel inset centres the one-pixel pen on pixel rows, which keeps the outline inside
  // `r`.
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
  p.restore();
}

void CheckedPattern(QPainter& p, const QRect& r) {
  p.fillRect(r, Sys(SysColor::BtnFace));
  // A Dense4Pattern of highlight over the button face gives the dithered look of a latched button.
  p.fillRect(r, QBrush(Sys(SysColor::BtnHighlight), Qt::Dense4Pattern));
}
}  // namespace

QRect DrawButtonFace(QPainter& painter, const QRect& rect, TButtonStyle style, TButtonState state, bool hot,
                     bool designing, TColor color) {
  // A transparent or empty rectangle draws nothing and returns the whole rectangle as the content
  // area.
  if (style == TButtonStyle::bsTransparent || rect.width() <= 0 || rect.height() <= 0) return rect;
  const bool pressed = state == TButtonState::Down || state == TButtonState::Exclusive;
  const bool enabled = state != TButtonState::Disabled;
  painter.save();
  QRect content = rect;
  switch (style) {
    case TButtonStyle::bsNormal:
      painter.fillRect(rect, ToQColor(color));
      // The checked pattern is laid down before the edges so the two-pixel bevel stays on top of
      // it.
      if (state == TButtonState::Exclusive) CheckedPattern(painter, rect.adjusted(2, 2, -2, -2));
      if (pressed) {
        // When pressed, the bevel colours are swapped: the outer edge is drawn first, then the
        // inner one a pixel inside it.
        Edge(painter, rect, Sys(SysColor::DkShadow3D), Sys(SysColor::BtnHighlight));
        Edge(painter, rect.adjusted(1, 1, -1, -1), Sys(SysColor::BtnShadow), Sys(SysColor::Light3D));
      } else {
        Edge(painter, rect, Sys(SysColor::BtnHighlight), Sys(SysColor::DkShadow3D));
        Edge(painter, rect.adjusted(1, 1, -1, -1), Sys(SysColor::Light3D), Sys(SysColor::BtnShadow));
      }
      content = rect.adjusted(2, 2, -2, -2);
      break;
    case TButtonStyle::bsNormalFlat:
      // Flat buttons let the page show through; the edge appears under the pointer and when held.
      if (state == TButtonState::Exclusive && !hot) CheckedPattern(painter, rect);
      if (pressed)
        Edge(painter, rect, Sys(SysColor::BtnShadow), Sys(SysColor::BtnHighlight));
      else if ((hot && enabled) || designing)
        Edge(painter, rect, Sys(SysColor::BtnHighlight), Sys(SysColor::BtnShadow));
      content = rect.adjusted(1, 1, -1, -1);
      break;
    case TButtonStyle::bsThemes:
      // Checked in order: disabled, then pressed, then hot, then rest. The first match decides the
      // face.
      if (!enabled)
        RoundedFace(painter, rect, Tint(SysColor::BtnShadow, SysColor::BtnFace, 5), Sys(SysColor::BtnFace));
      else if (pressed)
        RoundedFace(painter, rect, Tint(SysColor::Highlight, SysColor::Background, 3),
                    Tint(SysColor::Window, SysColor::Highlight, 2));
      else if (hot)
        RoundedFace(painter, rect, Sys(SysColor::Highlight), Tint(SysColor::Window, SysColor::Highlight, 1));
      else
        RoundedFace(painter, rect, Sys(SysColor::BtnShadow), Sys(SysColor::Light3D));
      if (state == TButtonState::Exclusive) CheckedPattern(painter, rect.adjusted(2, 2, -2, -2));
      content = rect.adjusted(3, 3, -3, -3);
      break;
    case TButtonStyle::bsThemesFlat:
      // A toolbar button: nothing at rest, a tinted box under the pointer, a deeper one when held.
      if (enabled && pressed)
        RoundedFace(painter, rect, Tint(SysColor::Window, SysColor::Highlight, 4),
                    Tint(SysColor::Window, SysColor::Highlight, 2));
      else if (enabled && hot)
        RoundedFace(painter, rect, Tint(SysColor::Window, SysColor::Highlight, 2),
                    Tint(SysColor::Window, SysColor::Highlight, 1));
      // Skipped under the pointer, as for bsNormalFlat.
      if (state == TButtonState::Exclusive && !hot) CheckedPattern(painter, rect.adjusted(1, 1, -1, -1));
      content = rect.adjusted(2, 2, -2, -2);
      break;
    case TButtonStyle::bsTransparent:
      break;
  }
  painter.restore();
  return content;
}

TImageButtonPlacement PlaceImageButton(TImageLayout layout, QSize client, QSize picture, QSize text, int margin,
                                       int space, bool pressedSlide) {
  const int w = client.width(), h = client.height(), m = margin, s = space;
  const int tw = text.width(), th = text.height();
  const bool has = !picture.isEmpty();
  const int pw = has ? picture.width() : 0, ph = has ? picture.height() : 0;
  TImageButtonPlacement p;
  // A pressed button with Slide moves picture and caption two pixels right and down.
  p.Offset = pressedSlide ? 2 : 0;
  int x = 0, y = 0, px = 0, py = 0;
  switch (layout) {
    case ilLeft:
    default:
      // The caption is vertically centred. With a picture it starts after the picture and the
      // space.
      y = (h - th) / 2;
      if (has) {
        px = m;
        py = (h - ph) / 2;
        x = px + pw + s;
        // If the caption would run past `w - m`, it is pulled left to end there. Example: w 100, m
        // 4, s 2, picture 16 wide, caption 80 wide gives x = 22, then 96 < 102, so x = 16.
        if (w - m < x + tw) x = w - m - tw;
      } else {
        // Without a picture, the caption starts at m + s and is clamped at the right margin the
        // same way.
        x = m + s;
        if (w - m < tw + m + s) x = w - m - tw;
      }
      break;
    case ilTop:
      x = (w - tw) / 2;
      if (has) {
        px = (w - pw) / 2;
        py = m;
        y = py + ph + s;
        if (h - m < y + th) y = h - m - th;
      } else {
        y = m + s;
        if (h - m < m + s + th) y = h - m - th;
      }
      break;
    case ilRight:
      y = (h - th) / 2;
      if (has) {
        px = w - m - pw;
        py = (h - ph) / 2;
        // The caption sits left of the picture but is never placed left of the margin.
        x = std::max(px - tw - s, m);
      } else {
        x = std::max(w - m - s - tw, m);
      }
      break;
    case ilBottom:
      x = (w - tw) / 2;
      if (has) {
        px = (w - pw) / 2;
        py = h - m - ph;
        y = std::max(py - s - th, m);
      } else {
        y = std::max(h - m - s - th, m);
      }
      break;
    case ilCenter:
    case ilCenterStretch:
      x = (w - tw) / 2;
      // Both are centred, so they overlap. The caption is pushed down by the space.
      y = (h - th) / 2 + s;
      px = (w - pw) / 2;
      py = (h - ph) / 2;
      break;
  }
  p.Text = QPoint(x, y);
  if (has) {
    // The stretch target is the client area less the margin on all sides, whatever the picture's
    // size. Picture stays empty when there is no picture.
    p.Picture = layout == ilCenterStretch ? QRect(m, m, w - 2 * m, h - 2 * m) : QRect(px, py, pw, ph);
  }
  return p;
}

void PaintImageButton(QPainter& painter, QSize client, const TImageButtonPayload& button,
                      const TImageButtonStatus& status, const QImage& image, const QImage& imageOver, TColor color) {
  const QRect all(QPoint(0, 0), client);
  const TButtonState state = NormaliseButtonState(status);
  const bool up = state == TButtonState::Up;
  const bool pressed = state == TButtonState::Down || state == TButtonState::Exclusive;
  const bool hot = status.MouseInControl;
  DrawButtonFace(painter, all, button.ButtonStyle, state, hot, status.Designing, color);
  if (status.Designing && IsFlatButtonStyle(button.ButtonStyle)) DrawDesignOutline(painter, all);

  // The hover picture is used only on an Up button under the pointer, and only when it exists.
  const QImage& picture = up && hot && !imageOver.isNull() ? imageOver : image;
  const TFont& font = status.Enabled && up && hot ? button.FontOver : button.Font;
  const QFont qfont = ToQFont(font);
  // Measured against the painter's device so the widths match what will be drawn.
  const QFontMetrics metrics(qfont, painter.device());
  const QSize text =
      button.Caption.isEmpty() ? QSize(0, 0) : QSize(metrics.horizontalAdvance(button.Caption), metrics.height());
  const TImageButtonPlacement place =
      PlaceImageButton(button.Layout, client, picture.isNull() ? QSize() : picture.size(), text, button.Margin,
                       button.Space, pressed && button.Slide);
  const int d = place.Offset;
  if (!picture.isNull() && !place.Picture.isEmpty()) {
    painter.save();
    SmoothUnlessOneToOne(painter, button.Layout == ilCenterStretch);
    painter.drawImage(place.Picture.translated(d, d), picture);
    painter.restore();
  }
  if (!button.Caption.isEmpty()) {
    const int m = button.Margin;
    painter.save();
    // Clipped to the client area less the margin, so a long caption is cut at the margin instead
    // of reaching the face's edge.
    painter.setClipRect(all.adjusted(m, m, -m, -m), Qt::IntersectClip);
    painter.setFont(qfont);
    // A disabled button greys its caption, as the platform's buttons do.
    painter.setPen(status.Enabled ? ToQColor(font.Color) : QColor::fromRgb(SystemColorRGB(SysColor::GrayText)));
    painter.setBrush(Qt::NoBrush);
    // drawText places its point on the baseline, so the ascent is added to the top-left position
    // from the placement.
    painter.drawText(QPoint(place.Text.x() + d, place.Text.y() + d + metrics.ascent()), button.Caption);
    painter.restore();
  }
}
