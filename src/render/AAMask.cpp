/*
 * Holds the grey-level mask operations. DownsampleMask averages the supersampled white-on-black
 * work picture into a mask that is already sized. Outline, spray, mirrors and blur then change
 * that mask in place, using integer arithmetic with fixed weights.
 */
#include "render/AAMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Negative sizes become 0. The data is zeroed and Above is reset, so callers set Above after
// resizing.
void TAAMask::Resize(int width, int height) {
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  Above = 0;
  Data.assign(static_cast<size_t>(Width) * Height, 0);
}

// nearbyint follows the current rounding mode, which by default gives 2.5 → 2 and 3.5 → 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

namespace {
// Ink of a work pixel: the low byte (blue) of white-on-black drawing.
inline int Ink(const QRgb* line, int x) { return static_cast<int>(line[x] & 0xFF); }
}  // namespace

void DownsampleMask(const QImage& work, int s, TAAMask& mask) {
  if (mask.IsEmpty()) return;
  s = std::clamp(s, 1, 4);
  for (int y = 0; y < mask.Height; ++y) {
    uint8_t* out = mask.Line(y);
    // Mask row y starts at work row y × s. The other s − 1 rows follow it.
    const QRgb* r0 = reinterpret_cast<const QRgb*>(work.constScanLine(y * s));
    switch (s) {
      case 4: {
        const QRgb* r1 = reinterpret_cast<const QRgb*>(work.constScanLine(y * 4 + 1));
        const QRgb* r2 = reinterpret_cast<const QRgb*>(work.constScanLine(y * 4 + 2));
        const QRgb* r3 = reinterpret_cast<const QRgb*>(work.constScanLine(y * 4 + 3));
        for (int x = 0; x < mask.Width; ++x) {
          const int c = x * 4;
          int sum = 0;
          for (int i = 0; i < 4; ++i) sum += Ink(r0, c + i) + Ink(r1, c + i) + Ink(r2, c + i) + Ink(r3, c + i);
          // Sixteen samples of at most 255 sum to at most 4080, and 4080 >> 4 gives 255.
          out[x] = static_cast<uint8_t>(sum >> 4);
        }
        break;
      }
      case 3: {
        const QRgb* r1 = reinterpret_cast<const QRgb*>(work.constScanLine(y * 3 + 1));
        const QRgb* r2 = reinterpret_cast<const QRgb*>(work.constScanLine(y * 3 + 2));
        for (int x = 0; x < mask.Width; ++x) {
          const int c = x * 3;
          const int sum = Ink(r0, c) + Ink(r0, c + 1) + (Ink(r0, c + 2) >> 1) + Ink(r1, c) + Ink(r1, c + 1) +
                          Ink(r1, c + 2) + (Ink(r2, c) >> 1) + Ink(r2, c + 1) + Ink(r2, c + 2);
          // With full ink, the sum is 7 × 255 + 2 × 127 = 2039, and 2039 >> 3 gives 254.
          out[x] = static_cast<uint8_t>(sum >> 3);
        }
        break;
      }
      case 2: {
        const QRgb* r1 = reinterpret_cast<const QRgb*>(work.constScanLine(y * 2 + 1));
        for (int x = 0; x < mask.Width; ++x) {
          const int c = x * 2;
          out[x] = static_cast<uint8_t>((Ink(r0, c) + Ink(r0, c + 1) + Ink(r1, c) + Ink(r1, c + 1)) >> 2);
        }
        break;
      }
      default:
        for (int x = 0; x < mask.Width; ++x) out[x] = static_cast<uint8_t>(Ink(r0, x));
        break;
    }
  }
}

void OutlineMask(TAAMask& mask) {
  if (mask.Height < 3 || mask.Width < 3) return;
  // The copy lets every gradient read the original values rather than ones already rewritten in
  // this pass.
  const TAAMask src = mask;
  for (int y = 1; y < mask.Height - 1; ++y) {
    const uint8_t* u = src.Line(y - 1);
    const uint8_t* c = src.Line(y);
    const uint8_t* d = src.Line(y + 1);
    uint8_t* out = mask.Line(y);
    for (int x = 1; x < mask.Width - 1; ++x) {
      const int g = std::abs(d[x + 1] - u[x - 1]) + std::abs(d[x] - u[x]) + std::abs(c[x + 1] - c[x - 1]) +
                    std::abs(d[x - 1] - u[x + 1]);
      // The four differences sum to at most 1020, so g / 4 is used. Example: a row below all 255,
      // a row above all 0 and equal left and right neighbours give g = 765, so out = 191.
      out[x] = static_cast<uint8_t>(g < 1024 ? g / 4 : 255);
    }
  }
}

void SprayMask(TAAMask& mask, int n, TAARandom& random) {
  if (n <= 0 || mask.IsEmpty()) return;
  for (int y = 0; y < mask.Height; ++y) {
    for (int x = 0; x < mask.Width; ++x) {
      // The offset a − random(2a) lies in 1 − a … a. When a is 0, random(0) returns 0 and the
      // pixel stays put.
      const int a = random(n + 1);
      const int sx = std::clamp(x + a - random(2 * a), 0, mask.Width - 1);
      const int sy = std::clamp(y + a - random(2 * a), 0, mask.Height - 1);
      // Since the copy is in place, a source above or to the left may already hold a value moved
      // there earlier in the pass.
      mask.Pixel(x, y) = mask.Pixel(sx, sy);
    }
  }
}

void HorzMirrorMask(TAAMask& mask) {
  for (int y = 0; y < mask.Height; ++y) std::reverse(mask.Line(y), mask.Line(y) + mask.Width);
}

void VertMirrorMask(TAAMask& mask) {
  // With an odd height the middle row stays where it is.
  for (int y = 0; y < mask.Height / 2; ++y)
    std::swap_ranges(mask.Line(y), mask.Line(y) + mask.Width, mask.Line(mask.Height - 1 - y));
}

void BlurMask(TAAMask& mask, int strength, int radius) {
  if (strength <= 0 || mask.IsEmpty()) return;
  strength = std::min(strength, 100);
  // Strength 50 gives 127.5, which rounds to 128. Strength 100 gives 255, and then the average
  // replaces the pixel outright.
  const int k = RoundHalfEven(strength * 255 / 100.0);
  const int w = mask.Width;
  const int h = mask.Height;
  const int r = std::clamp(radius, 1, 64);
  // With r = 2, n = 25.
  const int n = (2 * r + 1) * (2 * r + 1);
  // Sums of five clamped rows per column, then five clamped columns of those: the same 5 × 5 sum
  // at a fraction of the reads.
  std::vector<int> columnSums(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    int* out = columnSums.data() + static_cast<size_t>(y) * w;
    for (int dy = -r; dy <= r; ++dy) {
      const uint8_t* src = mask.Line(std::clamp(y + dy, 0, h - 1));
      // Rows past an edge repeat it: with r = 2, the top output row counts row 0 three times.
      for (int x = 0; x < w; ++x) out[x] += src[x];
    }
  }
  for (int y = 0; y < h; ++y) {
    const int* sums = columnSums.data() + static_cast<size_t>(y) * w;
    uint8_t* line = mask.Line(y);
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int dx = -r; dx <= r; ++dx) sum += sums[std::clamp(x + dx, 0, w - 1)];
      // sum / n (n odd) never ends in exactly .5, so adding n / 2 rounds it to nearest.
      const int t = (sum + n / 2) / n;
      const int v = line[x];
      // Example: v = 0, t = 100, k = 128 gives 0 + (100 × 128 >> 8) = 50.
      line[x] = static_cast<uint8_t>(k == 255 ? t : v + (((t - v) * k) >> 8));
    }
  }
}
