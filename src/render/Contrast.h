// How well text stands out from what is behind it, measured the way the web's accessibility
// guidelines measure it: the relative luminance of sRGB colours and the ratio
// (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, from 1 (the same) to 21 (black on white).
#pragma once

#include <QRgb>
#include <QString>

#include "model/Stream.h"

// 0 for black up to 1 for white; alpha is ignored.
double RelativeLuminance(QRgb color);
// The ratio of the lighter colour to the darker, 1 … 21, whichever comes first.
double ContrastRatio(QRgb a, QRgb b);

// The font's size in points: a negative stored size counts pixels at 96 per inch, 0 is the default
// 8 points, as the painters take it.
double FontPoints(const TFont& font);
// Large text is read more easily: 18 points, or 14 points when bold.
bool IsLargeText(const TFont& font);
// What the text needs: 3:1 for large text, 4.5:1 for the rest.
double RequiredContrast(const TFont& font);

// `top` laid over `bottom` at `percent` opacity (0 … 100), per channel, as the fades blend.
QRgb BlendOver(QRgb top, QRgb bottom, int percent);

// The ratio as it is told to an author, against the one needed: one decimal, or two where one would
// round up to what is needed ("4.47", not "4.5", for a ratio that fails 4.5).
QString ContrastText(double ratio, double needed);
