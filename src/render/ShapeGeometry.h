// Figures of the shape object: the corner points of every figure (TShapeType) inside its box. Pure
// integer geometry; drawing is ShapeBuilder's.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

#include "model/ValueKinds.h"

// A box with exclusive right and bottom edges, as the figure table measures it.
struct TShapeBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  TShapeBox Translated(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  bool operator==(const TShapeBox&) const = default;
};

// Every coordinate and width that enters the geometry is held within this range, so a damaged
// file's extreme margins or pen widths cannot overflow the integer arithmetic.
constexpr int ShapeCoordLimit = 1 << 20;
int ClampShapeCoord(int64_t value);

enum class TFigureKind : uint8_t {
  None,        // nothing is drawn
  Rectangle,   // Points: the two corners, right and bottom exclusive
  RoundRect,   // Points: the two corners; Round: corner ellipse width and height
  Ellipse,     // Points: the two corners of the bounding box
  Polygon,     // Points: the closed polygon's corners in order
  Line,        // Points: start and end of the stroke
  Frame3D,     // Points: the box corners; an etched groove (lowered) or ridge (raised) along the edge
  Border3D,    // Points: the box corners; a one-level bevel along the edge
  Box3D,       // Points: the box corners; a two-level bevel like a push button or a sunken field
  RoundBox3D,  // Points: the box corners; Round: corners; a shaded rim
};

struct TShapeFigure {
  TFigureKind Kind = TFigureKind::None;
  std::vector<QPoint> Points;
  bool Raised = false;  // 3D figures only
  int Round = 0;        // rounded figures only
};

// The figure `shape` in `box` for a pen `borderWidth` wide (p = borderWidth div 2 keeps a wide pen
// inside the box). Unknown codes give TFigureKind::None.
TShapeFigure ShapeFigure(TShapeType shape, const TShapeBox& box, int borderWidth, int round);

// Width of one band of a 3D figure's edge for a pen width: half of it, at least one pixel.
int Shape3DBand(int borderWidth);
