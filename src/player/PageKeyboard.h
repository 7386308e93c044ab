// The keyboard's way through a live page: Tab and Shift+Tab visit every object with click actions
// and every control that takes the focus, in reading order (top to bottom, then left to right,
// within each container; a control's own parts in their own order).
#pragma once

#include <QWidget>
#include <vector>

#include "model/Project.h"

class TGraphicControl;

// One place the keyboard stops at: a control that takes the focus itself, or a windowless object
// that has it through the widget that paints it.
struct TTabStop {
  QWidget* Widget = nullptr;
  TGraphicControl* Painted = nullptr;
  TAuObject* Object = nullptr;
};

// The stops of the page whose panel is root, shown in window, in order.
std::vector<TTabStop> PageTabStops(TAuObject& root, QWidget& window);
// The stop that holds focus (the window's focus widget), or -1.
int FocusedStop(const std::vector<TTabStop>& stops, QWidget* focus);
// Gives the stop the focus.
void FocusStop(const TTabStop& stop, Qt::FocusReason reason);
// Whether the widget belongs to an object whose engine keeps the Tab key for itself (web, PDF and
// Flash objects): Ctrl+Tab moves on from those.
bool InEngineObject(QWidget* w);
