// Fitting a page window to the viewer's screen: the scale of a page's content that lets the window
// fit the screen's free area, or fill the whole screen for a full-screen menu.
#pragma once

#include <QRect>
#include <QSize>

#include "model/Types.h"

// The scale at which content (the page, in design pixels) fits area when fixed pixels around it
// (frame, menu and status bar, margins) do not scale: 1 when it fits as it is, never above 1.
// A page that would shrink below MinFitScale is not shrunk further.
constexpr double MinFitScale = 0.1;
double FitScale(QSize content, QSize fixed, QSize area);
// The scale at which content fills area, up or down, keeping its aspect ratio.
double FillScale(QSize content, QSize fixed, QSize area);
// content at scale, in whole pixels, never beyond what the scale allows.
QSize ScaledSize(QSize content, double scale);
// The margin a page window keeps from the screen's edges: its own (0 to 100) for placements that
// stick to edges, none for the centred ones.
int PlacementMargin(TFormPosition at, int margin);
// Whether a window of outer size fits area as designed, margin kept on every side.
bool FitsArea(QSize outer, int margin, QSize area);
// frame moved (not resized) to lie inside area as far as it can: a shrunk page is all on screen.
QRect KeepInside(const QRect& frame, const QRect& area);
