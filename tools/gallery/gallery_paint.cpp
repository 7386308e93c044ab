// Balloons, notes, bevels, group boxes, image placement and the multi-line text's animation frames.
#include <QPainter>

#include "Gallery.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "render/BalloonImage.h"
#include "render/Colors.h"
#include "render/NoteImage.h"
#include "render/PaintedControls.h"
#include "render/PaintedImage.h"
#include "render/PaintedMultiline.h"

namespace {

// Scales a small picture up without smoothing, so single pixels can be inspected.
QImage Zoom(const QImage& image, int factor) {
  // Both sides are multiplied by the factor, so a 193 x 65 balloon at factor 5 becomes 965 x 325,
  // with each source pixel an exact 5 x 5 block.
  return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Gives a fresh opaque ARGB32 picture filled with one colour, light grey unless a fill is passed,
// for the paint routines to draw onto.
QImage Canvas(QSize size, QRgb fill = qRgb(0xF0, 0xF0, 0xF0)) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(fill);
  return image;
}

// Indexed by the arrow value, so its nine names must stay in step with the 0 to 8 loop in the
// balloon writer.
const char* const ArrowNames[] = {"None",    "LeftDown",  "LeftUp",      "TopLeft",   "TopRight",
                                  "RightUp", "RightDown", "BottomRight", "BottomLeft"};
// Fifteen names indexed by the note graphic value; the note loop runs 0 to 14, so each index has
// an entry.
const char* const GraphicNames[] = {"ArrowLeftBottomCorner",
                                    "ArrowLeftBottom",
                                    "ArrowLeftTop",
                                    "ArrowLeftTopCorner",
                                    "ArrowTopLeft",
                                    "ArrowTopRight",
                                    "ArrowTopRightCorner",
                                    "ArrowRightTop",
                                    "ArrowRightBottom",
                                    "ArrowRightBottmCorner",
                                    "ArrowBottomRight",
                                    "ArrowBottomLeft",
                                    "None",
                                    "Bind",
                                    "Pad"};

// Each of the nine arrows is drawn at 193 x 65 and saved twice, plain and enlarged five times,
// with the arrow number and name in both the caption and the file name.
const TGalleryRegistrar balloons(QStringLiteral("balloon"), [](const QString& folder) {
  TBalloonFields b;
  for (int arrow = 0; arrow <= 8; ++arrow) {
    b.Arrow = static_cast<TBalloonArrow>(arrow);
    b.Caption = QStringLiteral("Balloon %1: %2").arg(arrow).arg(QLatin1String(ArrowNames[arrow]));
    const QImage img = BuildBalloonImage(b, {193, 65});
    const QString name = QStringLiteral("arrow%1-%2").arg(arrow).arg(QLatin1String(ArrowNames[arrow]));
    SaveGalleryImage(img, folder, name);
    SaveGalleryImage(Zoom(img, 5), folder, name + QStringLiteral("-x5"));
  }
  // Other colours: a dark fill (double highlight steps), a red one (half steps), a light border.
  const std::pair<TColor, TColor> colours[] = {{0x400000, 0x000000}, {0x0000FF, 0x000080}, {0x606060, 0xFFFFFF}};
  // The caption reads i before the file name's i++ advances it, so caption and file share one
  // number: colours0, colours1, colours2.
  int i = 0;
  // b still carries the last arrow caption and arrow from the loop above; only the fields set here
  // change per colour pair.
  for (auto [fill, border] : colours) {
    b.Arrow = baBottomLeft;
    b.Color = fill;
    b.BorderColor = border;
    b.Font.Color = clWhite;
    b.Caption = QStringLiteral("Colours %1").arg(i);
    SaveGalleryImage(BuildBalloonImage(b, {160, 90}), folder, QStringLiteral("colours%1").arg(i++));
  }
  // Resetting to defaults drops the white font and colours from the previous loop, so the 40 x 40
  // case shows the plain look.
  b = TBalloonFields();
  b.Arrow = baRightUp;
  SaveGalleryImage(BuildBalloonImage(b, {40, 40}), folder, QStringLiteral("smallest-40x40"));
});

// One TNoteFields is reused throughout, so each later case inherits every field an earlier case
// set unless it resets it.
const TGalleryRegistrar notes(QStringLiteral("note"), [](const QString& folder) {
  TNoteFields n;
  for (int g = 0; g <= 14; ++g) {
    n.Graphic = static_cast<TNoteGraphic>(g);
    n.Caption = QStringLiteral("Note %1\n%2").arg(g).arg(QLatin1String(GraphicNames[g]));
    SaveGalleryImage(BuildNoteImage(n, {193, 193}), folder,
                     QStringLiteral("graphic%1-%2").arg(g).arg(QLatin1String(GraphicNames[g])));
  }
  n.Graphic = ngArrowLeftBottom;
  // With the caption cleared, the six-times enlargement shows only the note shape and its graphic.
  n.Caption.clear();
  SaveGalleryImage(Zoom(BuildNoteImage(n, {100, 60}), 6), folder, QStringLiteral("graphic1-100x60-x6"));
  n.Graphic = ngNone;
  n.Flat = true;
  n.Shadow = false;
  SaveGalleryImage(Zoom(BuildNoteImage(n, {60, 40}), 8), folder, QStringLiteral("flat-noshadow-x8"));
  // Flat and Shadow are put back before the round case, since n still holds the flat, shadowless
  // settings.
  n.Flat = false;
  n.Shadow = true;
  n.Round = 40;
  n.BackColor = 0x30A030;
  n.Caption = QStringLiteral("Round 40, green");
  SaveGalleryImage(BuildNoteImage(n, {160, 120}), folder, QStringLiteral("round40"));
  // The bind and pad pictures are saved on their own, enlarged six times, apart from any note.
  SaveGalleryImage(Zoom(NoteBindPicture(), 6), folder, QStringLiteral("bind-x6"));
  SaveGalleryImage(Zoom(NotePadPicture(), 6), folder, QStringLiteral("pad-x6"));
});

// Two styles times seven shapes gives fourteen images; style 0 is named lowered and style 1
// raised.
const TGalleryRegistrar bevels(QStringLiteral("bevel"), [](const QString& folder) {
  const char* const shapes[] = {"Box", "Frame", "TopLine", "BottomLine", "LeftLine", "RightLine", "Spacer"};
  for (int style = 0; style < 2; ++style)
    for (int shape = 0; shape < 7; ++shape) {
      TBevelPayload bevel;
      bevel.Style = static_cast<TBevelStyle>(style);
      bevel.Shape = static_cast<TBevelShape>(shape);
      QImage img = Canvas({60, 40});
      {
        // The painter lives in its own block so it has finished drawing before the image is
        // enlarged and saved.
        QPainter p(&img);
        // The last argument is true only for the spacer shape.
        PaintBevel(p, img.size(), bevel, bevel.Shape == TBevelShape::bsSpacer);
      }
      SaveGalleryImage(Zoom(img, 4), folder,
                       QStringLiteral("%1-%2").arg(QLatin1String(shapes[shape]),
                                                   style ? QStringLiteral("raised") : QStringLiteral("lowered")));
    }
  TGroupBoxPayload box;
  box.Caption = QStringLiteral("GroupBox1");
  // The same group box is painted left-to-right and then right-to-left into separate canvases.
  for (bool rtl : {false, true}) {
    QImage img = Canvas({193, 120});
    {
      QPainter p(&img);
      PaintGroupBoxClassic(p, img.size(), box, true, rtl);
    }
    SaveGalleryImage(Zoom(img, 3), folder, rtl ? QStringLiteral("groupbox-rtl") : QStringLiteral("groupbox"));
  }
});

const TGalleryRegistrar images(QStringLiteral("image-placement"), [](const QString& folder) {
  // A 400 x 100 picture with a frame and a diagonal, so cuts and distortion show.
  QImage picture(400, 100, QImage::Format_ARGB32);
  // The source is 400 x 100 against a 200 x 200 canvas, so placements that keep its size must cut
  // it and stretching must distort it.
  picture.fill(qRgb(70, 130, 220));
  {
    QPainter p(&picture);
    p.setPen(QPen(Qt::white, 4));
    p.drawRect(2, 2, 396, 96);
    p.drawLine(0, 0, 400, 100);
    p.setBrush(Qt::yellow);
    p.drawEllipse(QPoint(200, 50), 40, 40);
  }
  struct Case {
    const char* name;
    TImagePlacement placement;
  };
  // Read against the names, the first flag is set in every stretch case, the second in every
  // proportional case and the third in every center case; normal has all three false.
  const Case cases[] = {{"normal", {false, false, false}},
                        {"center", {false, false, true}},
                        {"stretch", {true, false, false}},
                        {"proportional", {false, true, false}},
                        {"proportional-center", {false, true, true}},
                        {"stretch-proportional-center", {true, true, true}}};
  for (const auto& c : cases) {
    QImage img = Canvas({200, 200});
    {
      QPainter p(&img);
      PaintImageObject(p, img.size(), picture, c.placement, true);
    }
    SaveGalleryImage(img, folder, QLatin1String(c.name));
  }
});

const TGalleryRegistrar multiline(QStringLiteral("multiline"), [](const QString& folder) {
  TMultilineTextPayload text;
  text.Caption = QStringLiteral("Typing one character after another, word-wrapped.");
  text.AnimStep = 8;
  text.Font.Size = 10;
  text.Transparent = false;
  text.Color = 0xFFFFFF;
  // Two styles times two directions gives four strips; style 0 is saved as input with step 8 and
  // style 1 as scroll with step 12.
  for (int style = 0; style < 2; ++style)
    for (bool fromBottom : {true, false}) {
      text.AnimStyle = static_cast<TMultilineAnimStyle>(style);
      text.AnimFromBottom = fromBottom;
      text.AnimStep = style == 0 ? 8 : 12;
      // The animation is built only after style, direction and step are set on text, so it starts
      // from this strip's settings.
      TMultilineAnimation anim(MultilineAnimParams(text));
      // A strip of successive frames, one tick apart.
      const QSize frame(120, 80);
      // Ten 120-pixel frames with nine 4-pixel gaps make the strip 1236 wide; the magenta fill
      // shows in the gaps between frames.
      QImage strip = Canvas({frame.width() * 10 + 9 * 4, frame.height()}, qRgb(255, 0, 255));
      QPainter sp(&strip);
      for (int i = 0; i < 10; ++i) {
        // Tick runs before painting, so the first frame already shows the state after one tick.
        anim.Tick();
        QImage img = Canvas(frame);
        {
          QPainter p(&img);
          PaintMultilineText(p, frame, text, &anim, true, false);
        }
        // Frame i starts at i x 124, e.g. the last frame at 1116, ending at 1236.
        sp.drawImage(i * (frame.width() + 4), 0, img);
      }
      // The strip painter is ended explicitly because it is still in scope when the strip is
      // saved.
      sp.end();
      SaveGalleryImage(
          strip, folder,
          QStringLiteral("%1-%2").arg(style ? QStringLiteral("scroll") : QStringLiteral("input"),
                                      fromBottom ? QStringLiteral("frombottom") : QStringLiteral("fromtop")));
    }
  // text keeps the last strip's settings, scroll from the top with step 12, and is painted with no
  // animation object and the other flags swapped.
  QImage disabled = Canvas({193, 60});
  {
    QPainter p(&disabled);
    text.Caption = QStringLiteral("A disabled multi-line text is embossed.");
    PaintMultilineText(p, disabled.size(), text, nullptr, false, true);
  }
  SaveGalleryImage(Zoom(disabled, 2), folder, QStringLiteral("disabled-editing"));
});

}  // namespace
