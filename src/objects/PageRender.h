// Still pictures of a page, drawn offscreen: the page as the player shows it at rest, or as the
// designer's canvas shows it (menuvia-cli render, screenshots of the test fixtures).
//
// The picture is the page window's client area: the menu bar strip (the page's top-level menu
// captions) at the top, the page panel with every object below it and the status bar at the bottom
// when it has panels. The stored Width and Height are the window's outer size; a framed window
// keeps PageFrameAllowance of it for its borders and title bar, which are not drawn.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "model/PageStream.h"

struct TRenderOptions {
  bool Live = true;       // the player at rest; false: the designer's editing canvas
  QString ProjectFolder;  // relative file names resolve against it
  // Device pixels per design pixel of the picture (a screen at 200 % is 2): the page keeps its
  // design layout and every object draws at that detail. Limited to 0.25..4.
  qreal Scale = 1.0;
};

namespace PageRenderLimits {
constexpr int MaxSide = 16384;
constexpr qint64 MaxPixels = qint64(64) * 1024 * 1024;
}  // namespace PageRenderLimits

// Borders and title bar of the page window: none without a border, else a fixed 16 × 51 (the page
// window's frame at its design size: 696 × 480 outside, 680 × 429 inside).
QSize PageFrameAllowance(const TPageProps& page);
// The size of the picture RenderPage draws: the outer size less the frame, at least 1 × 1.
QSize RenderedPageSize(const TPageProps& page);

// Builds the page's controls under a host widget that is never put on screen, lays the page out
// once, brings every fade and entrance animation to rest when live, grabs the picture and releases
// the controls again (the records' Control pointers are null afterwards). The page's records keep
// the bounds docking gave them. A page whose records already have controls (shown elsewhere) is
// drawn from a copy, so those controls are left alone.
// Returns a null image and a message in error for a page too large to draw or one that cannot be
// built (no page panel, an unknown object kind).
QImage RenderPage(TPageData& page, const TRenderOptions& options, QString* error = nullptr);

class QWidget;

// A page built offscreen as RenderPage builds it, kept until the snapshot goes, so that its objects
// can also be drawn one by one (the web menu draws each painted object as a picture of its own).
class TPageSnapshot {
 public:
  TPageSnapshot();
  ~TPageSnapshot();  // releases every control; the records' Control pointers clear themselves
  TPageSnapshot(const TPageSnapshot&) = delete;
  TPageSnapshot& operator=(const TPageSnapshot&) = delete;

  // Builds the page's controls (from a copy when its records already have controls), lays the page
  // out and brings it to rest when live. False with a message for what RenderPage refuses.
  bool Build(TPageData& page, const TRenderOptions& options, QString* error = nullptr);
  // The page built: the one given, or the copy.
  TPageData* Page() const { return FPage; }
  // The whole client area as it stands now, at the scale the options asked for (the picture
  // carries it as its device pixel ratio).
  QImage Grab() const;
  // The widget the page panel was built on, and where menu bar and status bar sit in the client
  // area (empty rectangles without them).
  QWidget* Client() const { return FClient; }
  QRect MenuBarRect() const { return FMenuBar; }
  QRect StatusBarRect() const { return FStatusBar; }

 private:
  std::unique_ptr<TPageData> FCopy;
  TPageData* FPage = nullptr;
  std::unique_ptr<QWidget> FHost;
  QWidget* FClient = nullptr;
  QRect FMenuBar, FStatusBar;
  qreal FScale = 1.0;
};
