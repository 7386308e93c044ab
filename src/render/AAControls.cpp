/*
 * Renders the effect label and effect text and keeps their parameters. Each setter stores a
 * changed value and calls Changed, which marks the look dirty and notifies the owner once, or once
 * at the end of an update bracket, and stays silent while auto size runs inside a render.
 * Picture() renders only when dirty: auto size first, then the background fill or a transparent
 * clear, then each text place from the subclass's TextPlaces, drawn by FRenderer at scale 1 or by
 * FDeviceRenderer at the device scale. PaintTo copies the opaque picture, or for a transparent
 * control draws the text straight through a view of a 32-bit canvas. Word wrap measures how many
 * characters fit and then cuts at break characters outside quoted passages.
 */
#include "render/AAControls.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "render/Colors.h"
#include "render/DeviceScale.h"
#include "render/PictureDecode.h"

namespace {
// Largest side in design pixels for which Render makes a picture; a larger control gets a null
// picture.
constexpr int MaxControlSide = 16384;
// The most pixels a picture takes at a device scale above 1 (at 1 only the side is limited).
constexpr int64_t MaxScaledPixels = int64_t(1) << 26;
// Upper bound applied by SetBorder.
constexpr int MaxBorder = 65535;
}  // namespace

bool IsWrapBreakChar(QChar c) {
  switch (c.unicode()) {
    case ' ':
    case '\t':
    case '!':
    case ',':
    case '-':
    case '.':
    case ':':
    case ';':
    case '?':
      return true;
    default:
      return false;
  }
}

namespace {
bool IsQuoteChar(QChar c) { return c == u'\'' || c == u'"'; }

// An apostrophe inside a word ("don't") is not a quote; treating it as one would make the rest of
// the line unbreakable.
bool IsQuoteAt(const QString& line, int i) {
  if (!IsQuoteChar(line[i])) return false;
  const bool letterBefore = i > 0 && line[i - 1].isLetterOrNumber();
  const bool letterAfter = i + 1 < line.size() && line[i + 1].isLetterOrNumber();
  // A quote counts unless a letter or digit stands on both sides: in "don't" the apostrophe is
  // skipped, while in "'hi'" both quotes count.
  return !(letterBefore && letterAfter);
}

// For each position, whether it lies inside a quoted passage; a quote opens a passage only when
// the same quote closes it later on the line.
std::vector<bool> QuotedPositions(const QString& line) {
  std::vector<bool> quoted(line.size(), false);
  int i = 0;
  while (i < line.size()) {
    if (IsQuoteAt(line, i)) {
      int close = i + 1;
      while (close < line.size() && !(line[close] == line[i] && IsQuoteAt(line, close))) ++close;
      if (close < line.size()) {
        // Marks from the opening quote through the closing one, so neither quote can be a cut
        // point either.
        std::fill(quoted.begin() + i, quoted.begin() + close + 1, true);
        i = close + 1;
        continue;
      }
    }
    ++i;
  }
  return quoted;
}

// round(num / 100) with halves to even; num >= 0.
int RoundPercent(int64_t num) {
  int64_t q = num / 100;
  const int64_t r = num % 100;
  // Halves go to the even neighbour: 250 gives 2, 350 gives 4, 251 gives 3.
  if (r > 50 || (r == 50 && (q & 1))) ++q;
  return static_cast<int>(q);
}

// Where a picture goes on a client area of the given size.
void DrawPlaced(QPainter& p, const QImage& picture, QSize area, TBackGroundMode mode) {
  const int w = picture.width();
  const int h = picture.height();
  // An empty picture draws nothing, which also keeps the tiling loops from stepping by zero.
  if (w <= 0 || h <= 0) return;
  switch (mode) {
    case bmTiled:
      for (int y = 0; y < area.height(); y += h)
        for (int x = 0; x < area.width(); x += w) p.drawImage(x, y, picture);
      break;
    case bmStretched:
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRect(QPoint(0, 0), area), picture);
      break;
    case bmCenter:
      // With a picture larger than the area the offset goes negative, cropping both sides equally.
      p.drawImage((area.width() - w) / 2, (area.height() - h) / 2, picture);
      break;
    case bmNormal:
      p.drawImage(0, 0, picture);
      break;
  }
}
}  // namespace

QStringList WrapLinePieces(const QString& line, int limit) {
  limit = std::max(limit, 2);
  QStringList pieces;
  const std::vector<bool> quoted = QuotedPositions(line);
  const int n = line.size();
  int start = 0;
  while (n - start > limit) {
    int cut = -1;
    for (int i = start; i < n; ++i) {
      if (quoted[i] || !IsWrapBreakChar(line[i])) continue;
      // Keeps the last break character inside the first limit characters; if there is none, the
      // first one beyond is taken, so the piece may be longer than limit.
      if (i < start + limit || cut < 0) cut = i;
      // Trace "ab cd ef" with limit 4: the first pass cuts at 2 ("ab "), the second at 5 ("cd "),
      // and "ef" is what remains.
      if (i >= start + limit - 1) break;
    }
    // No break character left, or only the last one: the rest stays one piece.
    if (cut < 0 || cut >= n - 1) break;
    pieces << line.mid(start, cut - start + 1);
    start = cut + 1;
  }
  pieces << line.mid(start);
  return pieces;
}

// ---- TAAControl ----

TAAControl::TAAControl() {
  // Passes the default parameters to the renderer so that measuring before any setter runs matches
  // the fields.
  FRenderer.SetFont(FFont);
  FRenderer.SetEffect(FEffect);
  FRenderer.SetQuality(FQuality);
}

void TAAControl::Changed() {
  FDirty = true;
  // Auto size settles the size while rendering; the owner reads Size() after the render.
  if (FRendering) return;
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (OnChanged) OnChanged();
}

void TAAControl::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (FUpdateCount == 0) return;
  // Only the outermost EndUpdate notifies, and only if something changed inside the bracket.
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    if (OnChanged) OnChanged();
  }
}

void TAAControl::SetFont(const TFont& font) {
  if (FFont == font) return;
  FFont = font;
  FRenderer.SetFont(font);
  Changed();
}

void TAAControl::SetFontEffect(const TAAEffect& effect) {
  if (FEffect == effect) return;
  FEffect = effect;
  FRenderer.SetEffect(effect);
  Changed();
}

void TAAControl::SetQuality(TAAQuality quality) {
  if (FQuality == quality) return;
  FQuality = quality;
  FRenderer.SetQuality(quality);
  Changed();
}

// Each generated setter follows the same pattern: it ignores an equal value and calls Changed
// otherwise.
#define AA_SETTER(Name, Type, Field)   \
  void TAAControl::Set##Name(Type v) { \
    if (Field == v) return;            \
    Field = v;                         \
    Changed();                         \
  }
AA_SETTER(Alignment, TAlignment, FAlignment)
AA_SETTER(Layout, TTextLayout, FLayout)
AA_SETTER(Transparent, bool, FTransparent)
AA_SETTER(BackColor, TColor, FBackColor)
AA_SETTER(BackGroundMode, TBackGroundMode, FBackGroundMode)
AA_SETTER(AutoSize, bool, FAutoSize)
AA_SETTER(Align, TAlign, FAlign)
#undef AA_SETTER

void TAAControl::SetBorder(int border) {
  // Far beyond any screen, and small enough that sizes built from it cannot overflow.
  border = std::clamp(border, 0, MaxBorder);
  if (FBorder == border) return;
  FBorder = border;
  Changed();
}

void TAAControl::SetBackGround(const TPicture& picture) {
  if (FBackGround == picture) return;
  FBackGround = picture;
  // Decoded once here so that each render only places the stored image.
  FBackGroundImage = picture.IsEmpty() ? QImage() : DecodePicture(picture);
  Changed();
}

void TAAControl::SetSize(QSize size) {
  // Negative sides become 0, which Render treats as an empty control.
  size = size.expandedTo(QSize(0, 0));
  if (FSize == size) return;
  FSize = size;
  Changed();
}

QSize TAAControl::TextExtent(const QString& text) { return FRenderer.TextExtent(text); }

void TAAControl::FillBackground(QImage& target) {
  // The top byte is forced to full opacity before the picture is placed.
  target.fill(ColorToRGB(FBackColor) | 0xFF000000);
  if (FBackGroundImage.isNull()) return;
  QPainter p(&target);
  // A target at a device scale is painted in design pixels; a stretched picture comes from its own
  // pixels, smoothly.
  SmoothUnlessOneToOne(p, false);
  // Placement uses FSize, the design size, because the painter works in design pixels.
  DrawPlaced(p, FBackGroundImage, FSize, FBackGroundMode);
}

void TAAControl::SetDeviceScale(qreal scale) {
  scale = SnapDeviceScale(scale);
  if (scale == FDeviceScale) return;
  FDeviceScale = scale;
  // Only marks the look dirty, so the next Picture() renders again.
  FDirty = true;
}

void TAAControl::DrawText(QImage& target, QPoint origin) {
  for (const TTextPlace& place : TextPlaces())
    FRenderer.TextOut(target, origin.x() + place.At.x(), origin.y() + place.At.y(), place.Text);
}

void TAAControl::DrawTextScaled(QImage& target, qreal scale) {
  // The device renderer is refreshed on every draw because the setters update only FRenderer.
  FDeviceRenderer.SetFont(FFont);
  FDeviceRenderer.SetQuality(FQuality);
  FDeviceRenderer.SetEffect(FEffect);
  FDeviceRenderer.SetDeviceScale(scale);
  for (const TTextPlace& place : TextPlaces())
    FDeviceRenderer.TextOut(target, static_cast<int>(std::lround(place.At.x() * scale)),
                            static_cast<int>(std::lround(place.At.y() * scale)), place.Text);
}

void TAAControl::Render() {
  FRendering = true;
  ApplyAutoSize();
  FRendering = false;
  // Cleared after auto size, because the SetSize inside it sets FDirty again.
  FDirty = false;
  ++FRenderCount;
  // A control far larger than any screen gets no picture rather than gigabytes of one.
  if (FSize.isEmpty() || FSize.width() > MaxControlSide || FSize.height() > MaxControlSide) {
    FPicture = QImage();
    return;
  }
  const qreal scale = BoundedDeviceScale(FSize, FDeviceScale, MaxControlSide, MaxScaledPixels);
  const QImage::Format format = FTransparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  FPicture = DeviceImage(FSize, scale, format);
  // A failed allocation leaves a null picture; PaintTo then draws nothing.
  if (FPicture.isNull()) return;
  // The transparent look starts fully clear, with the text alone as its content.
  if (FTransparent)
    FPicture.fill(0);
  else
    FillBackground(FPicture);
  if (scale == 1.0)
    DrawText(FPicture, QPoint(0, 0));
  else
    DrawTextScaled(FPicture, scale);
}

const QImage& TAAControl::Picture() {
  if (FDirty) Render();
  return FPicture;
}

void TAAControl::PaintTo(QImage& canvas, QPoint origin) {
  if (!FTransparent) {
    const QImage& picture = Picture();
    if (picture.isNull()) return;
    QPainter p(&canvas);
    p.drawImage(origin, picture);
    return;
  }
  // The transparent path keeps no cached picture: auto size and the text drawing run on every
  // call, and each call counts as a render.
  FRendering = true;
  ApplyAutoSize();
  FRendering = false;
  // A view of the canvas limited to the control, so nothing lands outside it.
  const QRect area = QRect(origin, FSize).intersected(canvas.rect());
  // A canvas that is not 32-bit is skipped, because the view below assumes 4 bytes per pixel.
  if (area.isEmpty() || canvas.depth() != 32) return;
  // The view shares the canvas's memory, so text drawn into it lands on the canvas. For a control
  // at origin (-10, 5), the area starts at x 0 and the text is drawn at offset (-10, 0).
  QImage view(canvas.scanLine(area.top()) + area.left() * 4, area.width(), area.height(), canvas.bytesPerLine(),
              canvas.format());
  ++FRenderCount;
  DrawText(view, origin - area.topLeft());
}

// Unknown styles read as 0.
int TAAControl::AnimValue(int style) const {
  switch (style) {
    case tasFontSize:
      return FFont.Size;
    case tasAngle:
      return FEffect.Angle;
    case tasSpray:
      return FEffect.Spray;
    case tasBlur:
      return FEffect.Blur;
    case tasAlpha:
      return FEffect.Alpha;
    default:
      return 0;
  }
}

void TAAControl::SetAnimValue(int style, int value) {
  // The font size is passed on without clamping.
  if (style == tasFontSize) {
    TFont font = FFont;
    font.Size = value;
    SetFont(font);
    return;
  }
  ChangeFontEffect([&](TAAEffect& e) {
    switch (style) {
      case tasAngle:
        // Clamped to the field's range; ChangeFontEffect notifies only when the edited effect
        // differs.
        e.Angle = static_cast<int16_t>(
            std::clamp(value, int(std::numeric_limits<int16_t>::min()), int(std::numeric_limits<int16_t>::max())));
        break;
      case tasSpray:
        e.Spray = static_cast<uint8_t>(std::clamp(value, 0, 100));
        break;
      case tasBlur:
        e.Blur = static_cast<uint8_t>(std::clamp(value, 0, 100));
        break;
      case tasAlpha:
        e.Alpha = static_cast<uint8_t>(std::clamp(value, 0, 100));
        break;
      default:
        break;
    }
  });
}

// ---- TAALabel ----

void TAALabel::SetCaption(const QString& caption) {
  if (FCaption == caption) return;
  FCaption = caption;
  Changed();
}

void TAALabel::ApplyAutoSize() {
  if (!AutoSize()) return;
  const QSize ext = TextExtent(FCaption);
  QSize size = Size();
  const TAlign align = Align();
  // Auto size leaves the docked side alone: alTop changes only the height. Example: an extent of
  // 40 × 12 with border 2 gives 44 × 16.
  if (align == alNone || align == alLeft || align == alRight) size.setWidth(ext.width() + 2 * Border());
  if (align == alNone || align == alTop || align == alBottom) size.setHeight(ext.height() + 2 * Border());
  SetSize(size);
}

QPoint TAALabel::TextPosition() {
  const QSize ext = TextExtent(FCaption);
  const QSize client = Size();
  int x = Border();
  // A left alignment is the reading side's start: the right in a right-to-left text.
  TAlignment alignment = Alignment();
  // Left and right swap for right-to-left text; centre is kept as it is.
  if (FCaption.isRightToLeft() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  if (alignment == taRightJustify)
    x = client.width() - Border() - ext.width();
  else if (alignment == taCenter)
    x = (client.width() - ext.width()) / 2;
  int y = Border();
  if (Layout() == tlCenter)
    y = (client.height() - ext.height()) / 2;
  else if (Layout() == tlBottom)
    y = client.height() - Border() - ext.height();
  return {x, y};
}

std::vector<TAAControl::TTextPlace> TAALabel::TextPlaces() { return {{FCaption, TextPosition()}}; }

// ---- TAAText ----

void TAAText::SetLines(const QStringList& lines) {
  if (FLines == lines) return;
  FLines = lines;
  Changed();
}

void TAAText::SetWordWrap(bool wordWrap) {
  if (FWordWrap == wordWrap) return;
  FWordWrap = wordWrap;
  Changed();
}

void TAAText::SetRowPitch(int rowPitch) {
  rowPitch = std::clamp(rowPitch, -100, 150);
  if (FRowPitch == rowPitch) return;
  FRowPitch = rowPitch;
  Changed();
}

// With row pitch 20 and h 13: 120 × 13 = 1560, which rounds to an advance of 16.
int TAAText::Advance(int h) const { return RoundPercent(int64_t(100 + FRowPitch) * std::max(h, 0)); }

QStringList TAAText::WrapLine(const QString& source) {
  // An empty line is measured as one space, so it still takes a line's height.
  const QString line = source.isEmpty() ? QStringLiteral(" ") : source;
  if (!FWordWrap) return {line};
  const int available = Size().width() - 2 * Border();
  const int width = FRenderer.TextWidth(line);
  if (width <= available) return {line};
  // A proportional first guess: 40 characters 200 wide with 150 available gives 30; the loop then
  // shrinks it until the measured prefix fits.
  int breakAt = static_cast<int>(int64_t(line.size()) * std::max(available, 0) / width);
  breakAt = std::clamp(breakAt, 1, static_cast<int>(line.size()));
  while (breakAt > 1 && FRenderer.TextWidth(line.left(breakAt)) > available) --breakAt;
  // The fitted character count becomes the piece limit, so the cuts follow break characters rather
  // than pixels.
  return WrapLinePieces(line, breakAt);
}

QStringList TAAText::WrappedLines() {
  QStringList all;
  for (const QString& line : FLines) all << WrapLine(line);
  return all;
}

void TAAText::ApplyAutoSize() {
  if (!AutoSize()) return;
  QSize size = Size();
  const TAlign align = Align();
  // Width is set only without word wrap, since wrapping depends on the width, and only when
  // docking leaves the width free.
  if (!FWordWrap && (align == alNone || align == alLeft || align == alRight)) {
    int widest = 0;
    for (const QString& line : FLines)
      widest = std::max(widest, FRenderer.TextWidth(line.isEmpty() ? QStringLiteral(" ") : line));
    size.setWidth(widest + 2 * Border());
    SetSize(size);
  }
  if (align == alNone || align == alTop || align == alBottom) {
    // Summed in 64 bits and clamped to 1 << 20 so that many lines cannot overflow the height.
    int64_t height = 2 * Border();
    const QStringList pieces = WrappedLines();
    for (int i = 0; i < pieces.size(); ++i) {
      // Measured with a trailing space, as LayoutPieces does, so the auto height matches the
      // layout.
      const int h = FRenderer.TextHeight(pieces[i] + u' ');
      height += h;
      // Each piece but the last adds its advance; the last adds only its own height.
      if (i + 1 < pieces.size()) height += Advance(h) - h;
    }
    size.setHeight(static_cast<int>(std::clamp<int64_t>(height, 0, 1 << 20)));
    SetSize(size);
  }
}

std::vector<TAAControl::TTextPlace> TAAText::LayoutPieces() {
  std::vector<TTextPlace> out;
  const QSize client = Size();
  int y = Border();
  for (const QString& line : FLines) {
    // The bottom check is made per source line, so a line whose top fits is laid out in all its
    // pieces, even past the border.
    if (y > client.height() - Border()) break;
    for (const QString& piece : WrapLine(line)) {
      const int w = FRenderer.TextWidth(piece);
      int x = Border();
      if (Alignment() == taRightJustify)
        x = client.width() - Border() - w;
      else if (Alignment() == taCenter)
        x = (client.width() - w) / 2;
      out.push_back({piece, QPoint(x, y)});
      y += Advance(FRenderer.TextHeight(piece + u' '));
    }
  }
  return out;
}
