// Pictures for high-density screens. The web menu draws every painted object twice: at its own size
// (what the player shows, pixel for pixel) and at twice that, which a browser picks through srcset on
// a screen of device pixel ratio 2 or when it zooms in. The larger one is kept only where it holds
// detail the smaller lacks (text, vector drawing, a picture given larger than its box); a picture
// that is only the smaller one blown up would double the download for nothing.
#pragma once

#include <QImage>
#include <QSize>

namespace WebSharp {
// The ratio of the larger pictures.
constexpr qreal Ratio = 2;
}  // namespace WebSharp

// A transparent canvas for an object of size (in its own pixels) drawn at ratio: its pixels are
// size × ratio, its painter works in the object's pixels.
QImage SharpCanvas(QSize size, qreal ratio);

// Whether two, drawn at ratio 2, holds detail that one (the same drawing at ratio 1) lacks: false when
// two is no more than one scaled up, smoothly or by repeating pixels, as a painter does with a
// picture it has only at ratio 1.
bool AddsDetail(const QImage& one, const QImage& two);
