/*
 * Computes contrast figures for text against its background. Luminance is built from sRGB
 * channels, and the required ratio comes from the font's size in points. The result is told as
 * text that never rounds a failing ratio up to a passing one.
 */
#include "render/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(int channel) {
  const double c = channel / 255.0;
  // The sRGB transfer curve: a straight segment near black, a 2.4 power above it.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double RelativeLuminance(QRgb color) {
  return 0.2126 * Linear(qRed(color)) + 0.7152 * Linear(qGreen(color)) + 0.0722 * Linear(qBlue(color));
}

double ContrastRatio(QRgb a, QRgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double FontPoints(const TFont& font) {
  if (font.Size == 0) return 8;
  // Pixels at 96 per inch: a stored -16 is 16 × 72 / 96 = 12 points.
  if (font.Size < 0) return -double(font.Size) * 72.0 / 96.0;
  return font.Size;
}

bool IsLargeText(const TFont& font) {
  const double points = FontPoints(font);
  return points >= 18 || (points >= 14 && (font.Style & fsBold));
}

double RequiredContrast(const TFont& font) { return IsLargeText(font) ? 3.0 : 4.5; }

QRgb BlendOver(QRgb top, QRgb bottom, int percent) {
  percent = std::clamp(percent, 0, 100);
  // The +50 rounds to nearest: top 255 over bottom 0 at 50 % gives (12750 + 50) / 100 = 128.
  auto mix = [percent](int t, int b) { return (t * percent + b * (100 - percent) + 50) / 100; };
  return qRgb(mix(qRed(top), qRed(bottom)), mix(qGreen(top), qGreen(bottom)), mix(qBlue(top), qBlue(bottom)));
}

QString ContrastText(double ratio, double needed) {
  const QString rounded = QString::number(ratio, 'f', 1);
  // The two-decimal form is used only for a ratio that fails but shows as passing. For 4.47
  // against 4.5, "4.5" reads as 4.5, so floor(447) / 100 gives "4.47". Flooring keeps a 4.499 at
  // "4.49".
  if (ratio >= needed || rounded.toDouble() < needed) return rounded;
  return QString::number(std::floor(ratio * 100) / 100, 'f', 2);
}
