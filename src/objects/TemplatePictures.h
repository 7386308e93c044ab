// The pictures stored in template files: a page template's thumbnail and an object template's
// icon, both painted from the live objects (fades at rest, as the player shows them) and fitted
// into their fixed sizes the same way the template library has always fitted them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "model/PageStream.h"
#include "model/Project.h"

namespace TemplatePictures {
constexpr QSize PageThumbnailSize{144, 96};
constexpr QSize ObjectIconSize{64, 48};
// The thumbnail keeps this much of its width and height free around the page.
constexpr int PageThumbnailMargin = 5;
// The thumbnail's frame.
constexpr QRgb PageThumbnailFrame = 0xFFE6E6E6;
}  // namespace TemplatePictures

// Where a picture of size image goes in a box: the area is the box less margin each way (at least
// 1 × 1). A picture that fits keeps its size; a larger one is scaled down keeping its proportions,
// first to the area's height and then, when still too wide, to its width (rounded). The result is
// centred in the box, offsets halved toward zero.
QRect FitTemplatePicture(QSize image, QSize box, int margin);

// A borderless white page exactly the object's size holding a copy of the object at (0, 0): what
// an object template's icon is painted from.
TPageData ObjectTemplatePage(const TAuObject& object);

// The page as the player shows it at rest, fitted into a white 144 × 96 thumbnail with a light
// grey frame. Null with a message for a page that cannot be drawn.
QImage PageTemplateThumbnail(const TPageData& page, QString* error = nullptr);
// The object alone on a white page of its own size at (0, 0), drawn as the player shows it at
// rest and fitted into a white 64 × 48 icon without a frame.
QImage ObjectTemplateIcon(const TAuObject& object, QString* error = nullptr);

// A picture as a Windows bitmap file, the form template files store it in.
QByteArray TemplateBitmapBytes(const QImage& image);
// The stored picture decoded; null when it is not a bitmap that decodes.
QImage TemplateBitmapImage(const QByteArray& bytes);
