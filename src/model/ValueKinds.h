// The 32-bit value codes that some kinds store for a choice (a shape's figure and brush, a balloon's
// arrow, a note's graphic, animation styles, a web browser's target), as enumerations with their
// value names. The names are listed in the order the property grid offers them; values a kind
// accepts but the grid does not offer come last. Codes outside a table are kept as they are.
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "model/Types.h"

// The figure of a shape (`Shape`).
enum TShapeType : int32_t {
  shNone = -1,
  shRectangle = 0,
  shRoundRect = 1,
  shEllipse = 2,
  shDiamond = 3,
  shTriangle1 = 4,
  shTriangle2 = 5,
  shTriangle3 = 6,
  shTriangle4 = 7,
  shRightTriangle1 = 8,
  shRightTriangle2 = 9,
  shRightTriangle3 = 10,
  shRightTriangle4 = 11,
  shPentagon = 12,
  shHexagon = 13,
  shRightArrow = 14,
  shLeftArrow = 15,
  shUpArrow = 16,
  shDownArrow = 17,
  shFourPointStar = 18,
  shFivePointStar = 19,
  shSixPointStar = 20,
  shLeftLightningBolt = 21,
  shRightLightningBolt = 22,
  shPolygon12 = 23,
  shPolygon13 = 24,
  shPolygon14 = 25,
  sh3DFrameLowered = 26,
  sh3DFrameRaised = 27,
  sh3DBorderLowered = 28,
  sh3DBorderRaised = 29,
  sh3DBoxLowered = 30,
  sh3DBoxRaised = 31,
  sh3DRoundBoxLowered = 32,
  sh3DRoundBoxRaised = 33,
  shHorizontalLine = 34,
  shVerticalLine = 35,
  shLeftTopRightBottomLine = 36,
  shRightTopLeftBottomLine = 37,
};

// The fill of a shape (`Gradient`): solid, one of the eight gradient styles of DrawGradient (1 to 8,
// from the shape's colour to its gradient colour), clear, or a hatch pattern.
enum TShapeBrush : int32_t {
  brSolid = 0,
  brGradientTopBottom = 1,
  brGradientBottomTop = 2,
  brGradientLeftRight = 3,
  brGradientRightLeft = 4,
  brGradientMiddleTopBottom = 5,
  brGradientTopBottomMiddle = 6,
  brGradientMiddleLeftRight = 7,
  brGradientLeftRightMiddle = 8,
  brClear = 1001,
  brHorizontal = 1002,
  brVertical = 1003,
  brFDiagonal = 1004,
  brBDiagonal = 1005,
  brCross = 1006,
  brDiagCross = 1007,
};

// How a shape enters (`AnimInStyle`) and leaves (`AnimOutStyle`); the two share their codes.
enum TShapeAnimIn : int32_t {
  aiNone,
  aiMoveFromLeft,
  aiMoveFromRight,
  aiMoveFromTop,
  aiMoveFromBottom,
  aiZoom,
  aiFade,
};
enum TShapeAnimOut : int32_t {
  aoNone,
  aoMoveToLeft,
  aoMoveToRight,
  aoMoveToTop,
  aoMoveToBottom,
  aoZoom,
  aoFade,
};

// Where a balloon's arrow points from (`Arrow`).
enum TBalloonArrow : int32_t {
  baNone,
  baLeftDown,
  baLeftUp,
  baTopLeft,
  baTopRight,
  baRightUp,
  baRightDown,
  baBottomRight,
  baBottomLeft,
};

// A note's graphic (`Graphic`): a pointer on one of twelve positions (0 to 11, clockwise from the
// bottom left corner), nothing, a binder ring or a pin pad at the top.
enum TNoteGraphic : int32_t {
  ngArrowLeftBottomCorner,
  ngArrowLeftBottom,
  ngArrowLeftTop,
  ngArrowLeftTopCorner,
  ngArrowTopLeft,
  ngArrowTopRight,
  ngArrowTopRightCorner,
  ngArrowRightTop,
  ngArrowRightBottom,
  ngArrowRightBottmCorner,
  ngArrowBottomRight,
  ngArrowBottomLeft,
  ngNone,
  ngBind,
  ngPad,
};

// The property an effect label's or text's entrance and exit animate (`AnimInStyle`,
// `AnimOutStyle`).
enum TTextAnimStyle : int32_t {
  tasNone,
  tasFontSize,
  tasAngle,
  tasSpray,
  tasBlur,
  tasAlpha,
};

// How a multiline text runs (`AnimStyle`): typed out or scrolled.
enum TMultilineAnimStyle : int32_t { masInput, masScroll };

// What a web browser's URL names (`BrowserType`): a web address, or a file or folder relative to
// the project folder.
enum TBrowserType : int32_t { btWebsite, btFile, btFolder };

template <>
const QStringList& EnumValueNames<TShapeType>();
template <>
const std::vector<int32_t>& EnumValueCodes<TShapeType>();
template <>
const QStringList& EnumValueNames<TShapeBrush>();
template <>
const std::vector<int32_t>& EnumValueCodes<TShapeBrush>();
template <>
const QStringList& EnumValueNames<TShapeAnimIn>();
template <>
const QStringList& EnumValueNames<TShapeAnimOut>();
template <>
const QStringList& EnumValueNames<TBalloonArrow>();
template <>
const QStringList& EnumValueNames<TNoteGraphic>();
template <>
const std::vector<int32_t>& EnumValueCodes<TNoteGraphic>();
template <>
const QStringList& EnumValueNames<TTextAnimStyle>();
template <>
const QStringList& EnumValueNames<TMultilineAnimStyle>();
template <>
const QStringList& EnumValueNames<TBrowserType>();

// Whether a browser type names a file or folder of the project rather than a web address.
constexpr bool NamesProjectFile(TBrowserType type) { return type == btFile || type == btFolder; }
