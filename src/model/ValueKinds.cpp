/*
 * Supplies the value names, and where needed the value codes, of the 32-bit enumerations of
 * ValueKinds.h. The shape figure, the shape brush and the note graphic are listed in an order that
 * differs from their codes. Each of these comes from a TNamedCode table, which NamesOf and CodesOf
 * split into two parallel lists that EnumToName and EnumFromName index together. The other
 * enumerations list only names, in code order 0..n-1, and use the default EnumValueCodes from
 * Types.h. Each list is built once, on first call, as a function-local static.
 */
#include "model/ValueKinds.h"

#include <span>

namespace {

// One entry pairs a code with its name, so a table's order can differ from the codes' order.
struct TNamedCode {
  int32_t Code;
  const char* Name;
};

QStringList NamesOf(std::span<const TNamedCode> table) {
  QStringList names;
  // Names in table order, from Latin-1 literals.
  for (const TNamedCode& entry : table) names << QString::fromLatin1(entry.Name);
  return names;
}

std::vector<int32_t> CodesOf(std::span<const TNamedCode> table) {
  // Codes in the same order as NamesOf, so index i of both lists always describes the same table
  // entry.
  std::vector<int32_t> codes;
  for (const TNamedCode& entry : table) codes.push_back(entry.Code);
  return codes;
}

// In the grid's order: the figures 23 to 33 are not offered there.
constexpr TNamedCode ShapeTypes[] = {
    {shNone, "shNone"},
    {shRectangle, "shRectangle"},
    {shRoundRect, "shRoundRect"},
    {shEllipse, "shEllipse"},
    {shTriangle1, "shTriangle1"},
    {shTriangle2, "shTriangle2"},
    {shTriangle3, "shTriangle3"},
    {shTriangle4, "shTriangle4"},
    {shRightTriangle1, "shRightTriangle1"},
    {shRightTriangle2, "shRightTriangle2"},
    {shRightTriangle3, "shRightTriangle3"},
    {shRightTriangle4, "shRightTriangle4"},
    {shDiamond, "shDiamond"},
    {shPentagon, "shPentagon"},
    {shHexagon, "shHexagon"},
    {shRightArrow, "shRightArrow"},
    {shLeftArrow, "shLeftArrow"},
    {shUpArrow, "shUpArrow"},
    {shDownArrow, "shDownArrow"},
    {shFourPointStar, "shFourPointStar"},
    {shFivePointStar, "shFivePointStar"},
    {shSixPointStar, "shSixPointStar"},
    {shLeftLightningBolt, "shLeftLightningBolt"},
    {shRightLightningBolt, "shRightLightningBolt"},
    {shHorizontalLine, "shHorizontalLine"},
    {shVerticalLine, "shVerticalLine"},
    {shLeftTopRightBottomLine, "shLeftTopRightBottomLine"},
    {shRightTopLeftBottomLine, "shRightTopLeftBottomLine"},
    {shPolygon12, "shPolygon12"},
    {shPolygon13, "shPolygon13"},
    {shPolygon14, "shPolygon14"},
    {sh3DFrameLowered, "sh3DFrameLowered"},
    {sh3DFrameRaised, "sh3DFrameRaised"},
    {sh3DBorderLowered, "sh3DBorderLowered"},
    {sh3DBorderRaised, "sh3DBorderRaised"},
    {sh3DBoxLowered, "sh3DBoxLowered"},
    {sh3DBoxRaised, "sh3DBoxRaised"},
    {sh3DRoundBoxLowered, "sh3DRoundBoxLowered"},
    {sh3DRoundBoxRaised, "sh3DRoundBoxRaised"},
};

// In the grid's order: the hatches are not offered there.
constexpr TNamedCode ShapeBrushes[] = {
    {brSolid, "brSolid"},
    {brClear, "brClear"},
    {brGradientTopBottom, "brGradientTopBottom"},
    {brGradientBottomTop, "brGradientBottomTop"},
    {brGradientLeftRight, "brGradientLeftRight"},
    {brGradientRightLeft, "brGradientRightLeft"},
    {brGradientMiddleTopBottom, "brGradientMiddleTopBottom"},
    {brGradientTopBottomMiddle, "brGradientTopBottomMiddle"},
    {brGradientMiddleLeftRight, "brGradientMiddleLeftRight"},
    {brGradientLeftRightMiddle, "brGradientLeftRightMiddle"},
    {brHorizontal, "brHorizontal"},
    {brVertical, "brVertical"},
    {brFDiagonal, "brFDiagonal"},
    {brBDiagonal, "brBDiagonal"},
    {brCross, "brCross"},
    {brDiagCross, "brDiagCross"},
};

// In the grid's order: nothing and the decorations before the pointers.
constexpr TNamedCode NoteGraphics[] = {
    {ngNone, "ngNone"},
    {ngBind, "ngBind"},
    {ngPad, "ngPad"},
    {ngArrowLeftBottomCorner, "ngArrowLeftBottomCorner"},
    {ngArrowLeftBottom, "ngArrowLeftBottom"},
    {ngArrowLeftTop, "ngArrowLeftTop"},
    {ngArrowLeftTopCorner, "ngArrowLeftTopCorner"},
    {ngArrowTopLeft, "ngArrowTopLeft"},
    {ngArrowTopRight, "ngArrowTopRight"},
    {ngArrowTopRightCorner, "ngArrowTopRightCorner"},
    {ngArrowRightTop, "ngArrowRightTop"},
    {ngArrowRightBottom, "ngArrowRightBottom"},
    {ngArrowRightBottmCorner, "ngArrowRightBottmCorner"},
    {ngArrowBottomRight, "ngArrowBottomRight"},
    {ngArrowBottomLeft, "ngArrowBottomLeft"},
};

}  // namespace

// shNone (code -1) sits at index 0 and shDiamond (code 3) at index 12, so
// EnumFromName("shDiamond") returns codes[12], which is 3.
template <>
const QStringList& EnumValueNames<TShapeType>() {
  static const QStringList names = NamesOf(ShapeTypes);
  return names;
}
// This must go with the names above: without it, the default codes 0..n-1 would give "shDiamond"
// the code 12.
template <>
const std::vector<int32_t>& EnumValueCodes<TShapeType>() {
  static const std::vector<int32_t> codes = CodesOf(ShapeTypes);
  return codes;
}

// The brushes are sparse: brClear is 1001 at index 1. EnumToName(1003) gives "brVertical", while a
// code such as 2000 is written as the text "2000".
template <>
const QStringList& EnumValueNames<TShapeBrush>() {
  static const QStringList names = NamesOf(ShapeBrushes);
  return names;
}
// Paired with the brush names above; the default 0..n-1 codes would lose the 1001..1007 hatch and
// clear codes.
template <>
const std::vector<int32_t>& EnumValueCodes<TShapeBrush>() {
  static const std::vector<int32_t> codes = CodesOf(ShapeBrushes);
  return codes;
}

// No codes table is given, so the position in this list is the code: aiFade, at index 6, is 6, as
// in the enum.
template <>
const QStringList& EnumValueNames<TShapeAnimIn>() {
  static const QStringList names{
      QStringLiteral("aiNone"),        QStringLiteral("aiMoveFromLeft"),   QStringLiteral("aiMoveFromRight"),
      QStringLiteral("aiMoveFromTop"), QStringLiteral("aiMoveFromBottom"), QStringLiteral("aiZoom"),
      QStringLiteral("aiFade")};
  return names;
}

template <>
const QStringList& EnumValueNames<TShapeAnimOut>() {
  // Same codes as the entrance styles, named with the ao prefix.
  static const QStringList names{QStringLiteral("aoNone"),         QStringLiteral("aoMoveToLeft"),
                                 QStringLiteral("aoMoveToRight"),  QStringLiteral("aoMoveToTop"),
                                 QStringLiteral("aoMoveToBottom"), QStringLiteral("aoZoom"),
                                 QStringLiteral("aoFade")};
  return names;
}

template <>
const QStringList& EnumValueNames<TBalloonArrow>() {
  // Listed in code order 0..8, as the default codes require.
  static const QStringList names{
      QStringLiteral("baNone"),      QStringLiteral("baLeftDown"),    QStringLiteral("baLeftUp"),
      QStringLiteral("baTopLeft"),   QStringLiteral("baTopRight"),    QStringLiteral("baRightUp"),
      QStringLiteral("baRightDown"), QStringLiteral("baBottomRight"), QStringLiteral("baBottomLeft")};
  return names;
}

template <>
const QStringList& EnumValueNames<TNoteGraphic>() {
  // ngNone (code 12) comes first and ngArrowLeftBottomCorner (code 0) sits at index 3.
  static const QStringList names = NamesOf(NoteGraphics);
  return names;
}
template <>
const std::vector<int32_t>& EnumValueCodes<TNoteGraphic>() {
  // Paired with the note names, because their order differs from the codes 0..14.
  static const std::vector<int32_t> codes = CodesOf(NoteGraphics);
  return codes;
}

template <>
const QStringList& EnumValueNames<TTextAnimStyle>() {
  // Code order tasNone 0 through tasAlpha 5.
  static const QStringList names{QStringLiteral("tasNone"),  QStringLiteral("tasFontSize"), QStringLiteral("tasAngle"),
                                 QStringLiteral("tasSpray"), QStringLiteral("tasBlur"),     QStringLiteral("tasAlpha")};
  return names;
}

template <>
const QStringList& EnumValueNames<TMultilineAnimStyle>() {
  // masInput is 0 and masScroll is 1.
  static const QStringList names{QStringLiteral("masInput"), QStringLiteral("masScroll")};
  return names;
}

template <>
const QStringList& EnumValueNames<TBrowserType>() {
  // btWebsite 0, btFile 1, btFolder 2, the order NamesProjectFile depends on through the enum.
  static const QStringList names{QStringLiteral("btWebsite"), QStringLiteral("btFile"), QStringLiteral("btFolder")};
  return names;
}
