/*
 * Builds and drives a slide show. A folder's picture files are listed, one file at a time is
 * loaded and decoded, and it is drawn into a framed image whose alpha comes from a separate mask.
 * BuildSlideShowImage paints the figure and slide onto a colour image and a white-on-black mask,
 * copies the mask's red channel into the colour alpha, then draws the caption. TSlideShow keeps
 * FileList, Index and FolderPath in step: DoFileListIn resets all three, and navigation moves
 * Index only through SetIndex. A change requested while the image is visible during fading is
 * parked in Fader.Swap and applied by ApplyPendingSwap once the fade is over.
 */
#include "render/SlideShow.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPolygon>

#include "model/Paths.h"
#include "render/Caption.h"
#include "render/Colors.h"
#include "render/DeviceScale.h"
#include "render/Gradient.h"
#include "render/PictureDecode.h"

bool IsSlidePictureName(const QString& fileName) {
  static const QStringList extensions{QStringLiteral("gif"),  QStringLiteral("png"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("tif"),
                                      QStringLiteral("tiff"), QStringLiteral("ico"), QStringLiteral("emf"),
                                      QStringLiteral("wmf")};
  // Matching is case-insensitive on the text after the last dot. A name with no dot, or one ending
  // in a dot, is rejected.
  const int dot = fileName.lastIndexOf(u'.');
  if (dot < 0) return false;
  return extensions.contains(fileName.mid(dot + 1).toLower());
}

namespace {
// Unlisted suffixes fall to the WIC kind. LoadPictureFile still rejects the file if decoding with
// the chosen kind fails.
TGraphicKind KindOfFile(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == u"png") return TGraphicKind::Png;
  if (ext == u"jpg" || ext == u"jpeg") return TGraphicKind::JPEG;
  if (ext == u"gif") return TGraphicKind::GIF;
  if (ext == u"bmp") return TGraphicKind::Bitmap;
  if (ext == u"ico") return TGraphicKind::Icon;
  if (ext == u"emf" || ext == u"wmf") return TGraphicKind::Metafile;
  return TGraphicKind::WIC;
}

// The bounds of a slide picture at a device scale.
constexpr int MaxSlideSide = 16384;
constexpr int64_t MaxSlidePixels = int64_t(1) << 25;

// Draws the frame figure with the painter's current pen and brush.

void DrawFigure(QPainter& p, QSize size, const TSlideFrame& frame) {
  const int w = size.width(), h = size.height(), q = frame.BorderWidth / 2;
  // Corners as the figure's edges (right and bottom exclusive), as the outline is laid out.
  const QRect box(q + 1, q + 1, w - 2 * q - 2 - 1, h - 2 * q - 2 - 1);
  switch (frame.Shape) {
    case shRectangle:
      p.drawRect(box);
      break;
    case shRoundRect:
      p.drawRoundedRect(box, frame.Round / 2.0, frame.Round / 2.0);
      break;
    case shEllipse:
      p.drawEllipse(box);
      break;
    case shDiamond:
      // The diamond uses the q-inset edges directly instead of the box above.
      p.drawPolygon(QPolygon({QPoint(q, h / 2), QPoint(w / 2, q), QPoint(w - q - 1, h / 2), QPoint(w / 2, h - q - 1)}));
      break;
    case shHorizontalLine:
      p.drawLine(q, h / 2, w - q, h / 2);
      break;
    case shVerticalLine:
      p.drawLine(w / 2, q, w / 2, h - q);
      break;
    default:
      break;
  }
}
}  // namespace

QImage BuildSlideShowImage(QSize size, const TSlideFrame& frame, const QImage& slide, bool slideIsPng, qreal scale) {
  if (size.isEmpty()) return {};
  // Device-sized pictures carrying the scale: the figure and caption are drawn in design
  // coordinates at device detail, and the slide is fitted to the device size from its own pixels.
  scale = BoundedDeviceScale(size, scale, MaxSlideSide, MaxSlidePixels);
  // The mask starts black, meaning transparent everywhere. White painted onto it marks the pixels
  // that become opaque.
  QImage colour = DeviceImage(size, scale, QImage::Format_ARGB32);
  colour.fill(Qt::transparent);
  QImage mask = DeviceImage(size, scale, QImage::Format_ARGB32);
  mask.fill(Qt::black);
  const QRect all(QPoint(0, 0), size);
  const QSize device = colour.size();
  {
    QPainter pc(&colour);
    QPainter pm(&mask);
    const bool solid = frame.Gradient == brSolid, clear = frame.Gradient == brClear;
    // The gradient covers the whole area, and the colour figure gets no brush so the gradient
    // stays visible. The white mask brush then limits what shows to the figure's inside.
    if (!solid && !clear) DrawGradient(pc, frame.Gradient, frame.Color, frame.GradientColor, all);
    pc.setBrush(solid ? QBrush(ToQColor(frame.Color)) : QBrush(Qt::NoBrush));
    pm.setBrush(clear ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    // With a pen width of zero or less, neither image gets an outline.
    if (frame.BorderWidth > 0) {
      pc.setPen(QPen(ToQColor(frame.BorderColor), frame.BorderWidth));
      pm.setPen(QPen(Qt::white, frame.BorderWidth));
    } else {
      pc.setPen(Qt::NoPen);
      pm.setPen(Qt::NoPen);
    }
    DrawFigure(pc, size, frame);
    DrawFigure(pm, size, frame);

    if (!slide.isNull()) {
      // The slide is stretched to the device size without keeping its aspect ratio; scaling is
      // skipped when the sizes already match.
      QImage stretched =
          (slide.size() == device ? slide : slide.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
              .convertToFormat(QImage::Format_ARGB32);
      // Carrying the scale lets drawImage at (0, 0) cover the design area with one slide pixel per
      // device pixel.
      stretched.setDevicePixelRatio(scale);
      if (frame.Shape == shNone && slideIsPng) {
        // The slide's own alpha is the opacity, and its colours are taken as they are.
        pc.end();
        pm.end();
        for (int y = 0; y < device.height(); ++y) {
          const auto* in = reinterpret_cast<const uint32_t*>(stretched.constScanLine(y));
          auto* c = reinterpret_cast<uint32_t*>(colour.scanLine(y));
          auto* m = reinterpret_cast<uint32_t*>(mask.scanLine(y));
          for (int x = 0; x < device.width(); ++x) {
            c[x] = in[x];
            // The slide's alpha byte moves into the mask's red byte: an input of 0x80FF0000 gives
            // a mask pixel of 0xFF800000, whose red is 0x80.
            m[x] = 0xFF000000u | ((in[x] >> 8) & 0x00FF0000u);
          }
        }
      } else {
        if (frame.Shape == shNone) {
          // Any other slide is opaque over the whole area.
          pc.fillRect(all, ToQColor(frame.Color));
          pm.fillRect(all, Qt::white);
        }
        pc.drawImage(0, 0, stretched);
      }
    }
  }
  // The mask's red byte, shifted up by 8, replaces the colour alpha, and the RGB is kept. This is
  // valid because colour is non-premultiplied ARGB32.
  for (int y = 0; y < device.height(); ++y) {
    auto* c = reinterpret_cast<uint32_t*>(colour.scanLine(y));
    const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
    for (int x = 0; x < device.width(); ++x) c[x] = (c[x] & 0x00FFFFFFu) | ((m[x] & 0x00FF0000u) << 8);
  }
  if (!frame.Caption.isEmpty()) {
    QPainter pc(&colour);
    // The caption colours what is opaque and leaves the transparency as built.
    pc.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // The text rectangle shrinks by Margin on every side: 100 wide with margin 10 gives 80.
    const int m = frame.Margin;
    DrawCaptionText(pc, frame.Caption, QRect(m, m, size.width() - 2 * m, size.height() - 2 * m), true,
                    CaptionAlignment(frame.Alignment, frame.Layout), frame.Font);
  }
  return colour;
}

bool LoadPictureFile(const QString& fileName, TPicture& picture) {
  QFile file(fileName);
  // Far beyond any slide; keeps a stray huge file from filling memory.
  constexpr qint64 MaxBytes = 256ll * 1024 * 1024;
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBytes) return false;
  // The result is built in a local and moved into picture only after the file opened, fit the size
  // limit, read non-empty and decoded. On any failure the caller's picture is untouched.
  TPicture loaded;
  loaded.Kind = KindOfFile(fileName);
  loaded.Data = file.readAll();
  if (loaded.Data.isEmpty() || DecodePicture(loaded).isNull()) return false;
  picture = std::move(loaded);
  return true;
}

TSlideShow::TSlideShow() {
  // Each fade step sets the displayed image's blend to that percentage.
  Fader.OnApply = [this](int percent) { Image.SetAlphaBlend(percent); };
  Fader.OnFadeOver = [this] {
    // The pending swap is applied before the owner's callback, so the callback sees the new slide.
    ApplyPendingSwap();
    if (OnFadeOver) OnFadeOver();
  };
}

void TSlideShow::SetSize(QSize size, bool build) {
  // An unchanged size never rebuilds, even when build is true. With build false, the size is only
  // stored.
  if (size == FSize) return;
  FSize = size;
  if (build) BuildImage();
}

void TSlideShow::BuildImage() {
  // The PNG flag comes from the stored picture's kind and decides whether the slide's own alpha is
  // used when the shape is shNone.
  Image.SetPicture(BuildSlideShowImage(FSize, Frame, DecodedSlide, Picture.Kind == TGraphicKind::Png, Scale));
  Image.ResetImage();
}

// Order matters here: fade settings, then the image, then the file list. When live with Play set,
// DoNext moves Index from -1 to 0 before the timer is enabled; otherwise the timer stays off.
void TSlideShow::Loaded(bool live) {
  ApplyFadeParam(Fader, Settings.FadeParam);
  BuildImage();
  DoFileList();
  FTimerEnabled = false;
  if (live) {
    if (Settings.Play) DoNext();
    FTimerEnabled = Settings.Play;
  }
}

void TSlideShow::DoFileList() {
  FileList.clear();
  Index = -1;
  FolderPath.clear();
  if (Settings.Folder.isEmpty()) return;
  DoFileListIn(GetProjectFolder());
}

void TSlideShow::DoFileListIn(const QString& baseFolder) {
  FileList.clear();
  Index = -1;
  FolderPath.clear();
  if (Settings.Folder.isEmpty()) return;
  // The trailing delimiter is dropped so that SetIndex can join the folder and the name with a
  // single '/'.
  FolderPath = ExcludeTrailingDelimiter(MakeAbsolutePathIn(baseFolder, Settings.Folder));
  if (FolderPath.isEmpty()) return;
  QStringList names;
  // If listing fails, FileList stays empty and navigation does nothing.
  if (!ListFolderEntries(FolderPath, false, true, names)) return;
  for (const QString& name : names)
    if (IsSlidePictureName(name)) FileList.append(name);
}

bool TSlideShow::LoadSlide(const QString& file) {
  TPicture picture;
  // On failure only OnLoadError runs. Picture and DecodedSlide keep the previous slide.
  if (!LoadPictureFile(file, picture)) {
    if (OnLoadError) OnLoadError(file);
    return false;
  }
  Picture = std::move(picture);
  DecodedSlide = DecodePicture(Picture);
  return true;
}

void TSlideShow::SetIndex(int index) {
  // Index is updated before loading, so it names the new file even if that file then fails to
  // load.
  if (index == Index || index < 0 || index >= FileList.size()) return;
  Index = index;
  const QString file = FolderPath + u'/' + FileList[index];
  // While fading is on and the image is visible, the file name is parked. ApplyPendingSwap loads
  // it once the fader reports the fade over.
  if (Fader.Fade() && Image.AlphaBlend() != 0) {
    // Swapped while invisible; a newer request before the turn replaces this one.
    Fader.Swap.LoadFile = true;
    Fader.Swap.LoadFileName = file;
    Fader.DoFadeCirculate(false);
    return;
  }
  // A file that does not load leaves the slide as it was (the control reports it).
  if (!LoadSlide(file)) return;
  BuildImage();
  if (OnChange) OnChange();
}

void TSlideShow::ApplyPendingSwap() {
  // The swap is taken out and cleared before it is acted on, so Fader.Swap is empty while the
  // changes are applied.
  TFadeSwap swap = std::move(Fader.Swap);
  Fader.Swap.Clear();
  if (swap.LoadFile) LoadSlide(swap.LoadFileName);
  if (swap.ChangePicture) {
    Picture = swap.PictureForChange;
    DecodedSlide = DecodePicture(Picture);
  }
  if (swap.ShowText) Frame.Caption = swap.ShowTextString;
  // The image is rebuilt only when the taken swap had something pending.
  if (swap.Pending()) BuildImage();
}

void TSlideShow::DoNext() {
  if (FileList.isEmpty() || FolderPath.isEmpty()) return;
  const int last = static_cast<int>(FileList.size()) - 1;
  // At the last file, the show wraps to the first only with Loop set. With 3 files, Index 2 and
  // Loop off, nothing changes.
  if (Index == last) {
    if (Settings.Loop) SetIndex(0);
  } else if (Index == -1) {
    SetIndex(0);
  } else {
    SetIndex(Index + 1);
  }
}

void TSlideShow::DoPrior() {
  if (FileList.isEmpty() || FolderPath.isEmpty()) return;
  const int last = static_cast<int>(FileList.size()) - 1;
  // From Index -1, Prior jumps to the last file. From 0 it wraps to the last only with Loop set.
  if (Index > 0)
    SetIndex(Index - 1);
  else if (Index == 0) {
    if (Settings.Loop) SetIndex(last);
  } else {
    SetIndex(last);
  }
}

void TSlideShow::DoFirst() {
  if (FileList.isEmpty() || FolderPath.isEmpty() || Index == 0) return;
  SetIndex(0);
}

void TSlideShow::DoLast() {
  // last is computed before the emptiness check, but an empty list returns before last is used.
  const int last = static_cast<int>(FileList.size()) - 1;
  if (FileList.isEmpty() || FolderPath.isEmpty() || Index == last) return;
  SetIndex(last);
}
