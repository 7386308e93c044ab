// The scale a picture is built at so that one of its pixels lands on one device pixel: the device
// pixel ratio of what is painted to times the painter's own scale (a page shrunk to fit a small
// screen, a page drawn into a picture at a ratio). Builders take it as a plain number; at 1 they
// build exactly what they always built.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <cstdint>

namespace DeviceScale {
// Scales beyond these are held at them: below a quarter there is nothing left to see, above four
// the pictures only cost memory.
constexpr qreal Min = 0.25;
constexpr qreal Max = 4.0;
}  // namespace DeviceScale

// Limited to Min..Max and snapped to 1/256, so that a scale that comes out of a transform as
// 1.0000001 counts as 1 and a cache keyed by it does not rebuild on rounding dust.
qreal SnapDeviceScale(qreal scale);

// The scale a painter draws at now, from its device transform (which holds the device pixel ratio
// as well as the painter's own transform), snapped.
qreal PaintDeviceScale(const QPainter& painter);

// The size in device pixels of a logical size at a scale, each side rounded up and at least 1.
QSize DeviceSize(QSize logical, qreal scale);

// The scale a picture of the logical size is built at so that it stays within the bounds the
// builder keeps for pictures (side and pixel count at device size): the scale itself when it fits,
// else the largest that fits, but never below 1 (at 1 the builder's own check decides).
qreal BoundedDeviceScale(QSize logical, qreal scale, int maxSide, int64_t maxPixels);

// A picture of the logical size at the scale: device-sized, carrying the scale as its device pixel
// ratio, so that a painter on it draws in logical coordinates and drawImage shows it at the
// logical size. Uninitialised, like a plain QImage.
QImage DeviceImage(QSize logical, qreal scale, QImage::Format format);

// A picture drawn pixel by pixel at design size (stamped corners, one-pixel frames) at a device
// scale: each design pixel becomes the block of device pixels it covers, so hard edges stay hard
// rather than smeared (below 1 it is averaged), and the result carries the scale. The picture
// itself at 1.
QImage PixelArtAtScale(const QImage& picture, qreal scale);

// Pictures drawn with this painter are sampled smoothly when they are stretched or when the
// painter itself scales (a device pixel ratio, a page shrunk to fit): never nearest-neighbour
// unless a picture pixel lands on exactly one device pixel.
void SmoothUnlessOneToOne(QPainter& painter, bool stretched);
