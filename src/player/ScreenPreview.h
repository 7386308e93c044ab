// A page as a viewer sees it on a chosen screen: the screen's frame, its desktop and taskbar, and
// the page window where the player puts it, fitted, cut off, or filling the screen with bars. The
// designer's "Preview on Screen" and menuvia-cli render --screen draw the same picture.
#pragma once

#include <QImage>
#include <QString>

#include "objects/PageRender.h"
#include "player/ScreenPlan.h"

struct TScreenPreview {
  // At the screen's own pixels (its ratio), bezel included, within PageRenderLimits::MaxPixels;
  // null when it failed.
  QImage Picture;
  TScreenPlan Plan;  // where the window went
  QString Summary;   // "Laptop 1366 × 768: shown at 80 %: 1400 × 900 on 1366 × 728"
};

// Draws page (the project's pageIndex-th, which decides whether it fills a full-screen menu's
// screen) on screen. A page RenderPage cannot draw gives a null picture and its reason in error.
TScreenPreview PreviewOnScreen(TPageData& page, int pageIndex, const TScreenSettings& settings,
                               const TScreenProfile& screen, const TRenderOptions& options, QString* error = nullptr);

// The screens' keys for the command line's help: "laptop, full-hd-150, ..., or WIDTHxHEIGHT[@RATIO]".
QString ScreenKeysText();
