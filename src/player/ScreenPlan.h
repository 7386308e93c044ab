// Where a page lands on a viewer's screen: a few common screens (and any other the author names),
// and the window's place, size and scale there by the player's own fitting and placing rules
// (PageFit.h, FormPosition.h). The designer's preview, menuvia-cli render --screen and the check's
// screen warnings all measure with it, so they say what the player will do.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "model/PageStream.h"
#include "model/ScreenSettings.h"

struct TScreenProfile {
  QString Name;        // for people: "Laptop 1366 × 768"
  QString Key;         // for the command line: "laptop"
  QSize Pixels;        // the panel's own pixels
  double Ratio = 1.0;  // device pixels per logical pixel (the desktop's scaling)
  int Taskbar = 0;     // logical pixels kept at the bottom by the taskbar
  bool Web = false;    // the page is seen in the web menu, in a browser's window

  // The screen in logical pixels, where windows are placed and sized.
  QSize Logical() const;
  // What windows may use: the screen less its taskbar.
  QRect Available() const;
};

// The screens a preview offers, most common desktop first; the phone last.
const std::vector<TScreenProfile>& CommonScreens();
// The screens the check measures pages against: common small ones.
std::vector<TScreenProfile> SmallScreens();
// A screen named by its key or its name (case ignored), or the author's own "WIDTHxHEIGHT" in
// logical pixels with an optional "@RATIO" ("1600x900@1.5"); none for anything else.
std::optional<TScreenProfile> FindScreen(const QString& text);
// The author's own screen: logical size, ratio and a taskbar like the desktops'.
TScreenProfile CustomScreen(QSize logical, double ratio);
constexpr int DesktopTaskbar = 40;

// The client area's offset inside a window whose frame takes frame (PageFrameAllowance): side
// borders alike, the title bar on top.
QPoint FrameClientOffset(QSize frame);

struct TScreenPlan {
  QRect Window;         // the window's frame on the screen, logical pixels
  QRect Content;        // where the page's client area is shown, logical pixels
  double Scale = 1.0;   // of the page's client area
  bool Fits = true;     // the window fits the available area as designed (no scale, nothing hidden)
  bool Filled = false;  // a full-screen page: the whole screen, bars in the page's colour
  bool CutOff = false;  // part of the window lies beyond the available area
  int Percent() const;  // the scale as a whole percentage
};

// The page's window on screen. fillsScreen: the page is the main page of a full-screen menu.
TScreenPlan PlanPageOnScreen(const TPageProps& page, const TScreenSettings& settings, bool fillsScreen,
                             const TScreenProfile& screen);

// "shown at 83 %", "cut off: 1400 × 900 on 1366 × 728", ... one line for people.
QString DescribeScreenPlan(const TPageProps& page, const TScreenPlan& plan, const TScreenProfile& screen);
