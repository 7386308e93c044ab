/*
 * Draws text with its effects through a coverage mask. PrepareFont hands the font, quality,
 * clamped angle and device scale to the mask builder, and both TextExtent and TextOut call it
 * first. TextOut builds the mask, then applies outline, spray and the mirrors in that order. With
 * the shadow on, it blends a separately blurred copy at the offset, then blurs the text's own mask
 * and blends it over a foreground from EffectForeground. The mask, shadow mask and random source
 * are members, reused across calls.
 */
#include "render/AAFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/Colors.h"
#include "render/PictureDecode.h"

int QualityScale(TAAQuality quality) {
  switch (quality) {
    case aqHigh:
      return 4;
    case aqNormal:
      return 3;
    case aqLow:
      return 2;
    default:
      // Any quality other than the three named ones supersamples at 1, so no supersampling.
      return 1;
  }
}

namespace {
// The opaque background of a text's cell, clipped to the canvas, as a solid brush fills it.
void FillOpaqueCell(QImage& canvas, const QRect& cell, QRgb color) {
  const QRect r = cell.intersected(canvas.rect());
  for (int cy = r.top(); cy <= r.bottom(); ++cy) {
    QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
    std::fill(line + r.left(), line + r.right() + 1, color | 0xFF000000);
  }
}

// Stored values beyond the effect's own ranges are kept in the record; drawing limits them.
int Percent(int v) { return std::clamp(v, 0, 100); }
int Offset(int v) { return std::clamp(v, -20, 20); }
int Angle(int v) { return std::clamp(v, -360, 360); }

TTexturePlacement PlacementOf(TTextureMode mode) {
  switch (mode) {
    case tmStretched:
      return TTexturePlacement::Stretched;
    case tmCenter:
      return TTexturePlacement::Center;
    case tmNormal:
      return TTexturePlacement::Normal;
    default:
      return TTexturePlacement::Tiled;
  }
}
}  // namespace

// A scale of exactly 1 skips rounding. Otherwise lround rounds halves away from zero: 3 pixels at
// 1.5 gives 4.5, which becomes 5.
int TAAFontEx::Scaled(int pixels) const {
  return FDeviceScale == 1.0 ? pixels : static_cast<int>(std::lround(pixels * FDeviceScale));
}

// At scale 1 this is 2, the 5 × 5 box. At 0.2, Scaled(2) is 0, and the floor keeps the radius at
// 1.
int TAAFontEx::BlurRadius() const { return std::max(1, Scaled(2)); }

void TAAFontEx::SetEffect(const TAAEffect& effect) {
  FEffect = effect;
  // Decoding happens only when the picture changes. An empty picture leaves a null texture, and
  // the conversion is skipped for any null result.
  if (!(FTexturePicture == effect.Texture.Picture)) {
    FTexturePicture = effect.Texture.Picture;
    FTexture = FTexturePicture.IsEmpty() ? QImage() : DecodePicture(FTexturePicture);
    if (!FTexture.isNull()) FTexture = FTexture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
}

void TAAFontEx::PrepareFont() { FBuilder.SetFont(FFont, QualityScale(FQuality), Angle(FEffect.Angle), FDeviceScale); }

QSize TAAFontEx::TextExtent(const QString& text) {
  PrepareFont();
  QSize size = FBuilder.MaskSize(text);
  if (FEffect.Shadow.Enabled)
    size += QSize(std::abs(Scaled(Offset(FEffect.Shadow.OffsetX))), std::abs(Scaled(Offset(FEffect.Shadow.OffsetY))));
  return size;
}

QImage EffectForeground(const TAAEffect& effect, const QImage& texture, QRgb fontColor, int width, int height,
                        TAARandom& random) {
  const int noise = effect.Noise;
  QImage fg;
  if (effect.Texture.Enabled && !effect.Texture.Picture.IsEmpty()) {
    fg = TextureForeground(width, height, texture, PlacementOf(effect.Texture.Mode), fontColor);
  } else if (effect.Gradual.Enabled) {
    const TGradualStyle style = effect.Gradual.Style;
    const bool horizontal = style == gsLeftToRight || style == gsRightToLeft || style == gsCenterToLR;
    const bool centred = style == gsCenterToLR || style == gsCenterToTB;
    // Right-to-left, bottom-to-top and both centred styles are not forward, so their start and end
    // colours are swapped before the entries are built.
    const bool forward = style == gsLeftToRight || style == gsTopToBottom;
    const QRgb start = ColorToRGB(effect.Gradual.StartColor);
    const QRgb end = ColorToRGB(effect.Gradual.EndColor);
    fg = GradientForeground(
        width, height,
        GradientEntries(horizontal ? width : height, centred, forward ? start : end, forward ? end : start),
        horizontal);
  } else if (noise > 0) {
    // A plain font-colour image is made only so that the noise has pixels to alter.
    fg = ColorForeground(width, height, fontColor);
  } else {
    return QImage();
  }
  AddNoise(fg, noise, random);
  return fg;
}

void TAAFontEx::TextOut(QImage& canvas, int x, int y, const QString& text, const TAABrush& brush) {
  PrepareFont();
  const bool shadow = FEffect.Shadow.Enabled;
  const int ox = Scaled(Offset(FEffect.Shadow.OffsetX));
  const int oy = Scaled(Offset(FEffect.Shadow.OffsetY));
  // The text moves away from a negative offset so that the shadow stays inside the extent.
  const int tx = shadow ? x + std::max(-ox, 0) : x;
  const int ty = shadow ? y + std::max(-oy, 0) : y;

  FBuilder.DrawMask(text, FMask);
  if (FMask.IsEmpty()) return;
  // Rows above the cell sit over it; mirrored upside down they come below it.
  const int cellTop = FEffect.VertMirror ? 0 : FMask.Above;
  const int cellHeight = FMask.Height - FMask.Above;
  if (FEffect.Outline) OutlineMask(FMask);
  if (FEffect.Spray) SprayMask(FMask, Scaled(Percent(FEffect.Spray)), FRandom);
  if (FEffect.HorzMirror) HorzMirrorMask(FMask);
  if (FEffect.VertMirror) VertMirrorMask(FMask);

  const int alpha = Percent(FEffect.Alpha);
  TAABrush textBrush = brush;
  TAABrush shadowBrush = brush;
  // When the mask has no rows above, the brush stays solid and BlendMask does the filling. Here
  // both brushes become clear so that the rows above are not filled.
  if (brush.Solid && FMask.Above > 0) {
    // An opaque background covers the text's cell only, not the rows above it.
    const QPoint at = shadow ? QPoint(x + std::max(ox, 0), y + std::max(oy, 0)) : QPoint(tx, ty);
    FillOpaqueCell(canvas, QRect(at, QSize(FMask.Width, cellHeight)), brush.Color);
    textBrush.Solid = shadowBrush.Solid = false;
  }
  if (shadow) {
    // The shadow copies the mask before the text's blur, so the two blur independently.
    FShadowMask = FMask;
    BlurMask(FShadowMask, Percent(FEffect.Shadow.Blur), BlurRadius());
    BlendMask(canvas, x + std::max(ox, 0), y + std::max(oy, 0) - cellTop, FShadowMask, nullptr,
              ColorToRGB(FEffect.Shadow.Color), alpha * Percent(FEffect.Shadow.Alpha) / 100, shadowBrush);
    textBrush.Solid = false;  // the text blends over its shadow
  }
  BlurMask(FMask, Percent(FEffect.Blur), BlurRadius());
  const QImage fg = EffectForeground(FEffect, FTexture, ColorToRGB(FFont.Color), FMask.Width, FMask.Height, FRandom);
  // A null foreground is passed as nullptr, and the font colour is used instead.
  BlendMask(canvas, tx, ty - cellTop, FMask, fg.isNull() ? nullptr : &fg, ColorToRGB(FFont.Color), alpha, textBrush);
}
