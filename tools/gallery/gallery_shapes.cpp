// Shape pictures: every figure, every fill, pictures and captions, the 3D figures and animation
// frames, as single pictures and as labelled sheets.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Gallery.h"
#include "render/Fade.h"
#include "render/PictureDecode.h"
#include "render/ShapeBuilder.h"

namespace {

// Side in pixels of each figure image and of each sheet cell.
constexpr int Cell = 150;

// A value's name as the property grid shows it: without its lower-case prefix.
template <class E>
QString ShownName(E value) {
  // Drops the leading lower-case letters, so a name such as shEllipse shows as Ellipse.
  const QString name = EnumToName(value);
  qsizetype i = 0;
  while (i < name.size() && name[i].isLower()) ++i;
  return name.mid(i);
}

// Every named value of an enumeration with its shown name, by code.
template <class E>
std::vector<std::pair<int, QString>> NamedCodes() {
  std::vector<std::pair<int, QString>> named;
  // Sorting the pairs orders them by numeric code, so files and sheets follow code order rather
  // than declaration order.
  for (const int32_t code : EnumValueCodes<E>()) named.emplace_back(code, ShownName(static_cast<E>(code)));
  std::sort(named.begin(), named.end());
  return named;
}
// Height in pixels of the caption band under each sheet cell.
constexpr int Label = 18;

// A picture with colour detail and a soft, round alpha edge, stored as the given kind.
TShapePicture SamplePicture(TGraphicKind kind) {
  QImage image(120, 90, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double dx = (x - 60) / 60.0, dy = (y - 45) / 45.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      // r is the distance from the centre scaled so the ellipse touching the edges has r = 1; PNG
      // alpha is full up to r = 0.75 and falls to 0 at r = 1, e.g. r = 0.875 gives 127.
      const int alpha = kind == TGraphicKind::Png ? std::clamp(int((1.0 - r) * 4 * 255), 0, 255) : 255;
      // Red and green rise across the picture and blue falls from 200 to 81, so colour loss in
      // encoding is visible.
      image.setPixel(x, y, qRgba(40 + x * 180 / 120, 60 + y * 160 / 90, 200 - x, alpha));
    }
  QPainter p(&image);
  p.setPen(Qt::white);
  // A white cross through the centre shows cuts and misplacement.
  p.drawLine(0, 45, 119, 45);
  p.drawLine(60, 0, 60, 89);
  p.end();
  // The picture goes through encoding and decoding, so the result holds only what that kind's
  // encoded bytes keep.
  return DecodeShapePicture(EncodePicture(image, kind));
}

// Lays figure images out row-major in a fixed grid of cells, each with a caption band beneath.
struct TSheet {
  QImage Image;
  int Columns;
  int Count = 0;

  TSheet(int columns, int rows)
      : Image(columns * Cell, rows * (Cell + Label), QImage::Format_ARGB32), Columns(columns) {
    Image.fill(Qt::transparent);
  }

  void Add(const QImage& shape, const QString& label) {
    // Position comes from the running count: with 8 columns the tenth image, count 9, goes to x
    // 150, y 168.
    const int cx = (Count % Columns) * Cell, cy = (Count / Columns) * (Cell + Label);
    ++Count;
    QPainter p(&Image);
    p.drawImage(cx, cy, shape);
    // The label band is filled white so captions stay readable over the transparent sheet.
    p.fillRect(cx, cy + Cell, Cell, Label, Qt::white);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(QRect(cx, cy + Cell, Cell, Label), Qt::AlignCenter, label);
    p.setPen(QColor(255, 0, 255));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cx, cy, Cell - 1, Cell - 1);  // the control's bounds
  }
};

QString FileName(int code, const QString& name) {
  // Negative codes get an m instead of a minus sign, so code -1 with name X becomes m1_X.
  return QStringLiteral("%1_%2").arg(code < 0 ? QStringLiteral("m%1").arg(-code) : QString::number(code), name);
}

TShapeFields Base() {
  TShapeFields s;  // yellow fill, orange pen 4, bold caption font
  // Each shape starts with margins of 4 on every side.
  s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = 4;
  return s;
}

void WriteShapes(const QString& folder) {
  const TShapePicture png = SamplePicture(TGraphicKind::Png);
  const TShapePicture jpeg = SamplePicture(TGraphicKind::JPEG);

  // Every named figure code, sorted by code, drives both figure sheets.
  const std::vector<std::pair<int, QString>> figures = NamedCodes<TShapeType>();

  // Every figure in the default look, then with a gradient, a picture and a caption.
  TSheet plain(8, 5), dressed(8, 5);
  // Each figure is drawn once in the default look, then the same fields gain a gradient, a caption
  // and the PNG picture.
  for (const auto& [code, name] : figures) {
    TShapeFields s = Base();
    s.Shape = static_cast<TShapeType>(code);
    const QImage a = BuildShapeImage(s, Cell, Cell, {});
    SaveGalleryImage(a, folder, QStringLiteral("figure_") + FileName(code, name));
    plain.Add(a, QStringLiteral("%1 %2").arg(code).arg(name));

    s.Gradient = brGradientTopBottom;
    s.GradientColor = 0xFF8000;
    s.Caption = QStringLiteral("Caption text");
    const QImage b = BuildShapeImage(s, Cell, Cell, png);
    SaveGalleryImage(b, folder, QStringLiteral("dressed_") + FileName(code, name));
    dressed.Add(b, QStringLiteral("%1 %2").arg(code).arg(name));
  }
  SaveGalleryImage(plain.Image, folder, QStringLiteral("sheet_figures"));
  SaveGalleryImage(dressed.Image, folder, QStringLiteral("sheet_figures_gradient_png_caption"));

  // Every fill on three figures.
  std::vector<std::pair<int, QString>> fills = NamedCodes<TShapeBrush>();
  // Code 9 is appended after the named codes so a value without a name is drawn too.
  fills.emplace_back(9, QStringLiteral("Unknown9"));
  // Three shapes per fill makes two fills per row in the six-column sheet.
  TSheet fillSheet(6, 9);
  for (const auto& [code, name] : fills)
    for (int shape : {shRectangle, shEllipse, shFivePointStar}) {
      TShapeFields s = Base();
      s.Shape = static_cast<TShapeType>(shape);
      s.Gradient = static_cast<TShapeBrush>(code);
      s.Color = 0x3060FF;
      s.GradientColor = 0xFFE0A0;
      s.BorderColor = 0x404040;
      s.BorderWidth = 3;
      const QImage image = BuildShapeImage(s, Cell, Cell, {});
      // The shape's numeric code ends the file name, keeping the three files per fill apart.
      SaveGalleryImage(image, folder, QStringLiteral("fill_%1_%2_%3").arg(code).arg(name).arg(shape));
      fillSheet.Add(image, QStringLiteral("%1 %2").arg(name).arg(shape));
    }
  SaveGalleryImage(fillSheet.Image, folder, QStringLiteral("sheet_fills"));

  // Pictures and captions.
  TSheet pictures(6, 4);
  struct TCase {
    QString Label;
    int Shape, Gradient, Border;
    const TShapePicture* Picture;
    QString Caption;
    TAlignment Alignment;
    TTextLayout Layout;
  };
  const QString longText = QStringLiteral("A longer caption that wraps at words inside the figure");
  // Shape and Gradient are raw codes, so values outside the named ones, such as -1 and 1001, can
  // be drawn.
  const TCase cases[] = {
      {"-1 PNG", -1, 0, 4, &png, {}, taCenter, tlCenter},
      {"-1 PNG gradient", -1, 3, 4, &png, {}, taCenter, tlCenter},
      {"-1 JPEG", -1, 0, 4, &jpeg, {}, taCenter, tlCenter},
      {"-1 none", -1, 0, 4, nullptr, QStringLiteral("invisible"), taCenter, tlCenter},
      {"ellipse PNG", 2, 0, 4, &png, {}, taCenter, tlCenter},
      {"star JPEG", 19, 0, 2, &jpeg, {}, taCenter, tlCenter},
      {"clear + picture", 0, 1001, 8, &jpeg, {}, taCenter, tlCenter},
      {"clear ellipse", 2, 1001, 6, &jpeg, QStringLiteral("Clear"), taCenter, tlCenter},
      {"top left", 0, 0, 1, nullptr, longText, taLeftJustify, tlTop},
      {"bottom right", 0, 0, 1, nullptr, longText, taRightJustify, tlBottom},
      {"centre", 1, 5, 2, nullptr, longText, taCenter, tlCenter},
      {"caption clipped", 4, 0, 2, nullptr, longText + longText, taLeftJustify, tlTop},
      {"hexagon PNG+text", 13, 7, 4, &png, QStringLiteral("Text over picture"), taCenter, tlBottom},
      {"lines + picture", 36, 0, 12, &jpeg, {}, taCenter, tlCenter},
      {"3D box + picture", 31, 0, 4, &jpeg, QStringLiteral("Button"), taCenter, tlCenter},
      {"roundbox clear", 33, 1001, 6, &png, QStringLiteral("Rim"), taCenter, tlCenter},
  };
  for (const TCase& c : cases) {
    TShapeFields s = Base();
    s.Shape = static_cast<TShapeType>(c.Shape);
    s.Gradient = static_cast<TShapeBrush>(c.Gradient);
    s.GradientColor = 0x0000A0;
    s.BorderWidth = c.Border;
    s.Caption = c.Caption;
    s.Alignment = c.Alignment;
    s.Layout = c.Layout;
    // A case without a picture passes a default TShapePicture.
    const QImage image = BuildShapeImage(s, Cell, Cell, c.Picture ? *c.Picture : TShapePicture{});
    // Spaces become underscores, e.g. the label -1 PNG gives the file picture_-1_PNG.
    SaveGalleryImage(image, folder, QStringLiteral("picture_") + QString(c.Label).replace(u' ', u'_'));
    pictures.Add(image, c.Label);
  }
  SaveGalleryImage(pictures.Image, folder, QStringLiteral("sheet_pictures_captions"));

  // The 3D figures with each kind of fill and two pen widths.
  TSheet threeD(8, 4);
  for (int fill : {0, 1, 1001, 1006})
    for (int code = sh3DFrameLowered; code <= sh3DRoundBoxRaised; ++code) {
      TShapeFields s = Base();
      s.Shape = static_cast<TShapeType>(code);
      s.Gradient = static_cast<TShapeBrush>(fill);
      s.Color = 0xC0C0C0;
      s.GradientColor = 0x808080;
      // Fill 1 is drawn with pen 8 and the other fills with pen 4, giving the two pen widths.
      s.BorderWidth = fill == 1 ? 8 : 4;
      threeD.Add(BuildShapeImage(s, Cell, Cell, {}),
                 QStringLiteral("%1 fill %2").arg(ShownName(static_cast<TShapeType>(code))).arg(fill));
    }
  SaveGalleryImage(threeD.Image, folder, QStringLiteral("sheet_3d"));

  // Animation frames: every entrance style with margins, then the exits.
  TSheet anim(8, 14);
  // Each style from aiNone to aiFade is used for both entrance and exit, with the same number cast
  // to both enum types.
  for (int style = aiNone; style <= aiFade; ++style)
    for (bool exit : {false, true}) {
      TShapeFields s = Base();
      s.Shape = shEllipse;
      s.Caption = QStringLiteral("Anim");
      s.AnimActive = true;
      s.AnimInStyle = static_cast<TShapeAnimIn>(style);
      s.AnimOutStyle = static_cast<TShapeAnimOut>(style);
      // Unequal margins make any off-centre movement of the animated figure visible.
      s.LeftMargin = 30;
      s.RightMargin = 20;
      s.TopMargin = 15;
      s.BottomMargin = 25;
      s.AnimInStep = s.AnimOutStep = 20;
      TShapeAnimation a;
      a.Start(s);
      // For an exit the state is set to Shown after Start, so the ticks that follow play the exit
      // instead of the entrance.
      if (exit) a.SetAnimState(s, ShapeAnimState::Shown);
      // The blend value carries over between ticks: it starts at 100 and changes only when a tick
      // or a frame supplies one.
      int blend = 100;
      for (int i = 0; i < 8; ++i) {
        const auto tick = a.Tick(s);
        if (tick.AlphaBlend) blend = *tick.AlphaBlend;
        // When a tick does not ask for a rebuild, the figure is drawn at its resting box instead
        // of a fresh frame.
        TShapeFrame f = tick.Rebuild ? a.Frame(s, Cell, Cell) : TShapeFrame{true, RestingShapeBox(s, Cell, Cell)};
        if (f.AlphaBlend) blend = *f.AlphaBlend;
        QImage image = BuildShapeImage(s, Cell, Cell, {}, f);
        QImage shown(image.size(), QImage::Format_ARGB32);
        // The frame's alpha is scaled by the current blend into a separate image, which is what
        // goes on the sheet.
        ScaleAlpha(image, shown, blend);
        // Each label holds the style name, in or out, the tick number, and the animation state and
        // position after that tick.
        anim.Add(shown, QStringLiteral("%1 %2 t%3 s%4 p%5")
                            .arg(exit ? ShownName(s.AnimOutStyle) : ShownName(s.AnimInStyle))
                            .arg(exit ? "out" : "in")
                            .arg(i + 1)
                            .arg(a.AnimState)
                            .arg(a.AnimPosition));
      }
    }
  SaveGalleryImage(anim.Image, folder, QStringLiteral("sheet_animation"));
}

static const TGalleryRegistrar registrar(QStringLiteral("shapes"), WriteShapes);

}  // namespace
