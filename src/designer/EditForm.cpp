/*
 * Shows the hidden page window as a picture inside an imitated window frame and turns mouse and
 * drag input on it into design actions; TDesignArea is the scroll area that centres it. Picture
 * renders the page window into FPicture, either whole or only the dirty part of the surface, and
 * paintEvent draws the frame, that picture, and then the selection marks, rubber band and drop
 * target in surface coordinates. Mouse positions in this widget are turned into surface
 * coordinates by subtracting SurfaceOrigin and handed to one TGesture per root. Finished drags
 * become commands on the owner's TDesignerState. A press near the right or bottom border resizes
 * the page instead, and a press on the menu strip or status bar opens its editor. SetPage and
 * SetOwner replace the gesture, because it holds the root and the selection it was made with.
 */
#include "designer/EditForm.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "designer/DesignerSettings.h"
#include "designer/EditorCommands.h"
#include "designer/MainForm.h"
#include "designer/SurfaceCommands.h"
#include "designer/TemplateLists.h"
#include "designer/UndoCommands.h"
#include "model/Messages.h"
#include "objects/ObjectControl.h"
#include "objects/PageRender.h"
#include "player/AutoRunForm.h"
#include "render/Colors.h"

namespace {
// How far the marks reach outside an object: the handles by 5, the primary frame by 3.
constexpr int MarkReach = 6;

// The widget that hosts the root's child controls; surface coordinates are this widget's own. Null
// when there is no root or the root has no control.
QWidget* SurfaceWidget(const TAuObject* root) {
  TAuControl* control = root ? ControlOf(*root) : nullptr;
  return control ? control->ChildHost() : nullptr;
}
}  // namespace

// Opaque painting fits because paintEvent covers every pixel: the plain fill, or the frame and the
// picture. Mouse tracking lets the cursor follow the gesture's hit areas without a button held.
// FOwnSelection is the selection used until an owner is set.
TEditForm::TEditForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EditForm"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setAcceptDrops(true);
  connect(&FOwnSelection, &TSelection::Changed, this, qOverload<>(&QWidget::update));
}

// The gesture is dropped because it was made with the selection of the previous owner (or the own
// one). From then on the owner's selection repaints the marks, and ObjectValuesFollow brings
// controls in step.
void TEditForm::SetOwner(TMainForm* owner) {
  FOwner = owner;
  FGesture.reset();
  FGestureRoot = nullptr;
  if (!FOwner) return;
  connect(&Selection(), &TSelection::Changed, this, qOverload<>(&QWidget::update));
  connect(&FOwner->State(), &TDesignerState::ObjectValuesFollow, this, &TEditForm::FollowValues);
}

// Maps each TObjectChange to the TRecordChange of the same name. An object with no control is
// ignored.
void TEditForm::FollowValues(TAuObject* object, TObjectChange what) {
  TAuControl* control = object ? ControlOf(*object) : nullptr;
  if (!control) return;
  control->RecordChanged(what == TObjectChange::Payload  ? TRecordChange::Payload
                         : what == TObjectChange::Common ? TRecordChange::Common
                                                         : TRecordChange::Bounds);
}

TSelection& TEditForm::Selection() { return FOwner ? FOwner->State().Selection() : FOwnSelection; }

TEditForm::~TEditForm() = default;

// A new page window brings new records, so the old gesture must not survive; UpdateForm then sizes
// and refreshes the widget.
void TEditForm::SetPage(TAutoRunForm* page) {
  FPage = page;
  FGesture.reset();
  FGestureRoot = nullptr;
  UpdateForm();
}

TAuObject* TEditForm::Root() const { return FPage ? FPage->PanelObject() : nullptr; }

TAuObject* TEditForm::PrimaryObject() const { return FOwner ? FOwner->PrimaryObject() : nullptr; }

// Read from DesignSettings on every call, so changes in the grid dialog apply to the next move at
// once.
Surface::TGrid TEditForm::Grid() const {
  return {DesignSettings.GridSizeX, DesignSettings.GridSizeY, DesignSettings.SnapToGrid};
}

// The surface's (0,0) in this widget's coordinates: its place inside the page window, plus the
// frame. For example, a surface at (0,20) under a menu strip with a bsSizeable frame (offset 4,26)
// gives (4,46). Without a surface inside the page window, only the frame offset is returned.
QPoint TEditForm::SurfaceOrigin() const {
  QWidget* surface = SurfaceWidget(Root());
  if (!surface || !FPage || !FPage->isAncestorOf(surface)) return FrameOffset();
  return surface->mapTo(FPage, QPoint(0, 0)) + FrameOffset();
}

namespace {
// The imitated frame: border width and caption height by border style.
struct TFrameLook {
  int Border = 0;
  int Caption = 0;
};

// Border width and caption height in pixels. Any style not listed gets a 3-pixel border and a
// 22-pixel caption.
TFrameLook FrameLook(TFormBorderStyle style) {
  switch (style) {
    case TFormBorderStyle::bsNone:
      return {0, 0};
    case TFormBorderStyle::bsSizeable:
      return {4, 22};
    case TFormBorderStyle::bsToolWindow:
      return {3, 18};
    case TFormBorderStyle::bsSizeToolWin:
      return {4, 18};
    default:
      return {3, 22};
  }
}
}  // namespace

// Where the page window's top-left lies in this widget: the border on the left, the border plus
// the caption on top, which is (4,26) for bsSizeable.
QPoint TEditForm::FrameOffset() const {
  if (!FPage) return {};
  const TFrameLook look = FrameLook(FPage->Page.BorderStyle);
  return {look.Border, look.Border + look.Caption};
}

// Both borders across, both borders plus the caption down, which is (8,30) for bsSizeable;
// UpdateForm adds this to the page window's size.
QSize TEditForm::FrameExtra() const {
  if (!FPage) return {};
  const TFrameLook look = FrameLook(FPage->Page.BorderStyle);
  return {2 * look.Border, 2 * look.Border + look.Caption};
}

// A window frame in the classic look: raised border, a caption bar in the active colours with
// the page's icon and caption, and the buttons its border icons ask for.
void TEditForm::PaintFrame(QPainter& p) {
  // Requires FPage, which paintEvent checks first. A style with no border, such as bsNone, paints
  // no frame at all.
  const TFrameLook look = FrameLook(FPage->Page.BorderStyle);
  if (look.Border == 0) return;
  const QRect outer = rect();
  // The whole widget is filled grey here; paintEvent then draws the picture over the interior.
  p.fillRect(outer, QColor(212, 208, 200));
  p.setPen(QColor(255, 255, 255));
  p.drawLine(outer.left() + 1, outer.top() + 1, outer.right() - 1, outer.top() + 1);
  p.drawLine(outer.left() + 1, outer.top() + 1, outer.left() + 1, outer.bottom() - 1);
  p.setPen(QColor(64, 64, 64));
  p.drawLine(outer.left(), outer.bottom(), outer.right(), outer.bottom());
  p.drawLine(outer.right(), outer.top(), outer.right(), outer.bottom());
  p.setPen(QColor(128, 128, 128));
  p.drawLine(outer.left() + 1, outer.bottom() - 1, outer.right() - 1, outer.bottom() - 1);
  p.drawLine(outer.right() - 1, outer.top() + 1, outer.right() - 1, outer.bottom() - 1);

  // The caption bar is one pixel shorter than the caption, which leaves a grey line between the
  // bar and the page.
  const QRect bar(look.Border, look.Border, width() - 2 * look.Border, look.Caption - 1);
  QLinearGradient gradient(bar.topLeft(), bar.topRight());
  gradient.setColorAt(0, QColor(10, 36, 106));
  gradient.setColorAt(1, QColor(166, 202, 240));
  p.fillRect(bar, gradient);
  int x = bar.left() + 2;
  // Only the tool-window styles have a caption under 22 pixels. They get no icon and a smaller
  // bold font.
  const bool tool = look.Caption < 22;
  const TPageData& page = FPage->Page;
  if (!tool && (page.BorderIcons & biSystemMenu) && page.BorderStyle != TFormBorderStyle::bsDialog) {
    const QIcon icon = FPage->windowIcon();
    if (!icon.isNull()) icon.paint(&p, QRect(x, bar.top() + (bar.height() - 16) / 2, 16, 16));
    x += 18;
  }
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(tool ? 10 : 11);
  p.setFont(font);
  p.setPen(Qt::white);
  // Buttons from the right: close, then maximise and minimise when asked for.
  const int side = bar.height() - 4;
  int right = bar.right() - 2;
  const auto button = [&](const QString& glyph) {
    const QRect r(right - side - 1, bar.top() + 2, side + 2, side);
    qDrawShadePanel(&p, r, palette(), false, 1, &palette().brush(QPalette::Button));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, glyph);
    right = r.left() - 2;
  };
  // The close button needs the system menu. Minimise and maximise are both drawn when either flag
  // is set on a bsSingle or bsSizeable border; otherwise the help flag adds a help button.
  if (page.BorderIcons & biSystemMenu) {
    button(QStringLiteral("\u00D7"));
    const bool sizes =
        page.BorderStyle == TFormBorderStyle::bsSingle || page.BorderStyle == TFormBorderStyle::bsSizeable;
    if (sizes && (page.BorderIcons & (biMinimize | biMaximize))) {
      button(QStringLiteral("\u25A1"));
      button(QStringLiteral("_"));
    } else if (page.BorderIcons & biHelp) {
      button(QStringLiteral("?"));
    }
  }
  p.setPen(Qt::white);
  // The caption fills the space between the icon and the leftmost button, and is cut with an
  // ellipsis when it does not fit.
  const QRect text(x, bar.top(), right - x - 2, bar.height());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
             p.fontMetrics().elidedText(FPage->windowTitle(), Qt::ElideRight, text.width()));
}

Surface::TGesture& TEditForm::GestureFor(TAuObject& root) {
  // A page loaded again has new records: a gesture never outlives its root.
  if (!FGesture || FGestureRoot != &root) {
    // Created lazily on first use and bound to the current Selection().
    FGesture = std::make_unique<Surface::TGesture>(root, Selection());
    FGestureRoot = &root;
  }
  return *FGesture;
}

// ---- painting ----

void TEditForm::UpdateForm() {
  // The flag is true only while setFixedSize runs, so a handler that reads it can tell this resize
  // apart from others.
  CancelEditFormResizeEvent = true;
  // The page window's size plus the imitated frame, at least 1 by 1 so the widget never collapses
  // when there is no page.
  const QSize size = FPage ? FPage->size() + FrameExtra() : QSize(1, 1);
  setFixedSize(size.expandedTo(QSize(1, 1)));
  CancelEditFormResizeEvent = false;
  // The gesture's layout is out of date once the size has changed.
  if (FGesture) FGesture->Reset();
  DoRefresh();
}

// The next Picture renders the whole page window again. A pending partial region and the rubber
// band are dropped with it.
void TEditForm::DoRefresh() {
  FFullDirty = true;
  FDirty = QRegion();
  FBand = QRect();
  update();
}

// The region is in surface coordinates. It is kept in FDirty for Picture's partial render and
// repainted after being moved into widget coordinates.
void TEditForm::RepaintSurface(const QRegion& region) {
  if (region.isEmpty()) return;
  FDirty += region;
  update(region.translated(SurfaceOrigin()));
}

// The picture holds the page window without the frame. A full render happens after DoRefresh or
// when the page window's size changed; otherwise only FDirty, clipped to the surface, is drawn
// again. FFullPaints and FPartPaints count the two kinds.
const QImage& TEditForm::Picture() {
  if (!FPage) return FPicture;
  // Docking the page asked for is done before anything is drawn.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (FFullDirty || FPicture.size() != FPage->size()) {
    // Format_RGB32 has no alpha, and the fill gives any area the page window leaves unpainted the
    // window colour.
    FPicture = QImage(FPage->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    FPicture.fill(palette().color(QPalette::Window));
    FPage->render(&FPicture);
    FFullDirty = false;
    FDirty = QRegion();
    ++FFullPaints;
  } else if (!FDirty.isEmpty()) {
    if (QWidget* surface = SurfaceWidget(Root())) {
      const QRegion part = FDirty & QRegion(surface->rect());
      if (!part.isEmpty()) {
        // SurfaceOrigin minus FrameOffset is the surface's place inside the page window, and so
        // inside the picture.
        const QPoint origin = SurfaceOrigin() - FrameOffset();  // in the picture
        QPainter p(&FPicture);
        p.setClipRegion(part.translated(origin));
        // Clearing first keeps old pixels from showing through where the surface paints nothing.
        p.fillRect(part.boundingRect().translated(origin), palette().color(QPalette::Window));
        p.end();
        // render puts the top-left of the source region's bounding box at the target offset, so
        // that corner is added to the origin.
        surface->render(&FPicture, origin + part.boundingRect().topLeft(), part);
        ++FPartPaints;
      }
    }
    // The dirty region is cleared even when there is no surface to draw it into.
    FDirty = QRegion();
  }
  return FPicture;
}

// Draws in this order: the plain fill when there is no page or root; otherwise the frame, the
// picture, and then the marks, translated to surface coordinates and clipped both to the surface
// and to the event region.
void TEditForm::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (!FPage || !Root()) {
    p.fillRect(rect(), palette().window());
    return;
  }
  const QImage& picture = Picture();
  p.setClipRegion(event->region());
  const QPoint frame = FrameOffset();
  // The frame is painted only when the event reaches outside the picture. A repaint inside the
  // surface skips it, and the picture then covers the frame's interior.
  if (!QRect(frame, picture.size()).contains(event->rect())) PaintFrame(p);
  const QRect target = event->rect() & QRect(frame, picture.size());
  // The source rectangle is shifted by the frame, because picture coordinates start at the page
  // window's top-left.
  p.drawImage(target.topLeft(), picture, target.translated(-frame));
  p.translate(SurfaceOrigin());
  QWidget* surface = SurfaceWidget(Root());
  // Clipping to the surface keeps handles of objects near an edge from drawing over the menu strip
  // or the frame.
  p.setClipRect(surface ? surface->rect() : rect());
  p.setClipRegion(event->region().translated(-SurfaceOrigin()), Qt::IntersectClip);
  PaintSelectFocus(p, event->rect().translated(-SurfaceOrigin()));
  if (!FBand.isNull()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the dotted outline inside FBand, which is the area SurfaceMove
    // repaints.
    p.drawRect(FBand.adjusted(0, 0, -1, -1));
  }
  PaintDropTarget(p);
}

// Objects whose marks, grown by MarkReach, miss the clip are skipped. The primary object gets four
// dotted outlines, 3 pixels out down to the rectangle itself, and then every selected object gets
// its handles.
void TEditForm::PaintSelectFocus(QPainter& p, const QRect& clip) {
  TAuObject* root = Root();
  if (!root) return;
  const TAuObject* primary = PrimaryObject();
  for (TAuObject* selected : Selection().ObjectsUnder(*root)) {
    const TAuObject& object = *selected;
    const QRect r = Surface::ObjectRect(*root, object);
    if (!r.adjusted(-MarkReach, -MarkReach, MarkReach, MarkReach).intersects(clip)) continue;
    p.setBrush(Qt::NoBrush);
    if (&object == primary) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      // drawRect draws one pixel wider and higher than its rectangle, hence inflate - 1 on the
      // right and bottom.
      for (int inflate = 3; inflate >= 0; --inflate)
        p.drawRect(r.adjusted(-inflate, -inflate, inflate - 1, inflate - 1));
    }
    // Locked: white; docked: silver; free: grey with a black outline.
    QColor fill(0x80, 0x80, 0x80), outline(Qt::black);
    if (object.Locked) {
      fill = Qt::white;
      outline = QColor(0x80, 0x80, 0x80);
    } else if (object.Align != alNone) {
      fill = QColor(0xC0, 0xC0, 0xC0);
      outline = QColor(0x80, 0x80, 0x80);
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    for (const QRect& handle : Surface::HandleRects(r)) p.drawRect(handle.adjusted(0, 0, -1, -1));
  }
}

// Locked objects are left out: they do not move while dragging, so their marks need no repaint.
QRegion TEditForm::DragMarks(TAuObject& root) {
  QRegion region;
  for (TAuObject* object : Selection().ObjectsUnder(root)) {
    if (object->Locked) continue;
    region += Surface::ObjectRect(root, *object).adjusted(-MarkReach, -MarkReach, MarkReach, MarkReach);
  }
  return region;
}

// ---- mouse ----

void TEditForm::SurfacePress(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  TAuObject* root = Root();
  if (!root) return;
  if (FOwner) {
    // A pending property edit that cannot be committed cancels the press.
    if (!FOwner->Actions().CommitPendingEdit()) return;
    // Keyboard input after a press goes to the owner's key sink, since this widget takes no focus.
    FOwner->KeySink->setFocus();
  }
  CancelLeftMouseUp = false;
  // With a palette kind armed, the left press inserts an object; CancelLeftMouseUp then swallows
  // the matching release so it does not reach the gesture.
  if (button == Qt::LeftButton && DoAddAuObject(point)) {
    CancelLeftMouseUp = true;
    return;
  }
  GestureFor(*root).Press(point, modifiers.testFlag(Qt::ControlModifier));
  // A press may also have turned a notebook's page.
  DoRefresh();
}

void TEditForm::SurfaceMove(QPoint point, Qt::MouseButtons buttons) {
  TAuObject* root = Root();
  if (!root) return;
  Surface::TGesture& gesture = GestureFor(*root);
  // With no gesture running, or no button held, the only thing done is to set the hover cursor,
  // and only while the gesture is idle.
  if (gesture.Mode() == Surface::TGesture::Idle || buttons == Qt::NoButton) {
    if (gesture.Mode() == Surface::TGesture::Idle) setCursor(gesture.CursorAt(point));
    return;
  }
  if (gesture.Mode() == Surface::TGesture::Dragging) {
    const QRegion before = DragMarks(*root);
    if (!gesture.Move(point, Grid())) return;
    // Docked children of a moved or sized container follow before anything is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The marks' old and new places together cover both what was uncovered and what is now drawn.
    RepaintSurface(before + DragMarks(*root));
    return;
  }
  const QRect old = FBand;
  if (!gesture.Move(point, Grid())) return;
  FBand = gesture.BandRect();
  // The band is drawn over the picture; only its old and new outlines are painted.
  const QPoint origin = SurfaceOrigin();
  for (const QRect& r : {old, FBand})
    if (!r.isNull()) update(QRegion(r.translated(origin)) - QRegion(r.adjusted(1, 1, -1, -1).translated(origin)));
}

void TEditForm::SurfaceRelease(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  TAuObject* root = Root();
  if (!root) return;
  if (CancelLeftMouseUp && button == Qt::LeftButton) {
    CancelLeftMouseUp = false;
    return;
  }
  Surface::TGesture& gesture = GestureFor(*root);
  const bool dragged = gesture.Mode() == Surface::TGesture::Dragging;
  // Mode, the located handle and the changes are read before Release runs. A located handle above
  // zero makes the pushed command a resize.
  const bool resize = gesture.Locate() > 0;
  const std::vector<Surface::TGesture::TChange> changes = gesture.Changes();
  gesture.Release(point, modifiers.testFlag(Qt::ControlModifier));
  FBand = QRect();
  if (dragged && FOwner) SurfaceCommands::PushGesture(FOwner->State(), changes, resize);
  DoSelect();
  update();
  if (FOwner) FOwner->ShowProperties();
}

// How far in from the right and bottom borders a press resizes the page instead of editing it.
constexpr int PageSizeGrip = 5;
// The smallest surface the border makes.
constexpr int MinPageSurface = 40;

// A 5-pixel strip along the right and bottom edges of the whole widget, frame included. For
// example, with a width of 300, x from 295 to 299 gives RightEdge. Nothing is returned without a
// page or an owner.
int TEditForm::SizeEdgesAt(QPoint pos) const {
  if (!FPage || !FOwner || !rect().contains(pos)) return NoEdge;
  int edges = NoEdge;
  if (pos.x() >= width() - PageSizeGrip) edges |= RightEdge;
  if (pos.y() >= height() - PageSizeGrip) edges |= BottomEdge;
  return edges;
}

// The surface is kept to at least 40 by 40. The page window is sized from it, this widget follows
// through UpdateForm, and RangeForm centres it again in the area.
void TEditForm::SizePageTo(QSize surfaceSize) {
  surfaceSize = surfaceSize.expandedTo(QSize(MinPageSurface, MinPageSurface));
  // The stored size is the page window's outer size; the frame's share stays what it was.
  TPageData& page = FPage->Page;
  const QSize frame = PageFrameAllowance(page);
  page.Width = surfaceSize.width() + frame.width();
  page.Height = surfaceSize.height() + frame.height();
  FPage->ApplyPageProps();
  UpdateForm();
  if (FOwner) FOwner->RangeForm();
}

TEditForm::TStripPart TEditForm::StripPartAt(QPoint pos) const {
  if (!FPage) return NoStrip;
  // Widget coordinates minus the frame give page window coordinates, which the strips' geometries
  // use. The menu strip is tested before the status bar.
  const QPoint inPage = pos - FrameOffset();
  const QWidget* menu = FPage->menuWidget();
  if (menu && menu->isVisibleTo(FPage) && menu->geometry().contains(inPage)) return MenuStrip;
  const QWidget* status = FPage->StatusBarWidget();
  if (status && status->isVisibleTo(FPage) && status->geometry().contains(inPage)) return StatusStrip;
  return NoStrip;
}

void TEditForm::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  FStripPress = false;
  // The size grip comes before the strips and the surface.
  if (event->button() == Qt::LeftButton && SizeEdgesAt(pos) != NoEdge) {
    if (!FOwner->Actions().CommitPendingEdit()) return;
    TDesignerState& state = FOwner->State();
    // The loaded page's stream before the resize is kept for the undo command pushed at release.
    // Without it, no sizing starts.
    if (!state.LoadedPage() || !state.PageBytes(*state.LoadedPage(), FSizeBefore)) return;
    FSizing = SizeEdgesAt(pos);
    FSizeAnchor = event->globalPosition().toPoint();
    FSizeBase = FPage->size();
    return;
  }
  // The page's menu strip opens the menu editor, its status bar the status bar editor.
  if (const TStripPart part = StripPartAt(pos); part != NoStrip && FOwner) {
    // Its release belongs to the editor's click, not to the surface.
    FStripPress = true;
    if (event->button() == Qt::LeftButton && FOwner->Actions().CommitPendingEdit()) {
      if (part == MenuStrip)
        EditPageMainMenu(FOwner->State());
      else
        EditPageStatusBar(FOwner->State());
    }
    return;
  }
  SurfacePress(pos - SurfaceOrigin(), event->button(), event->modifiers());
}

void TEditForm::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (FStripPress) return;
  if (FSizing != NoEdge) {
    // Global positions: the surface itself moves while the design area centres it.
    const QPoint delta = event->globalPosition().toPoint() - FSizeAnchor;
    // Only the axes of the edges that are held change. For example, with only RightEdge held, a
    // pointer move of (25,-10) adds 25 to the width and nothing to the height.
    SizePageTo(FSizeBase + QSize(FSizing & RightEdge ? delta.x() : 0, FSizing & BottomEdge ? delta.y() : 0));
    return;
  }
  SurfaceMove(pos - SurfaceOrigin(), event->buttons());
  // The sizing cursors are set after SurfaceMove's own hover cursor, so near the grip they win.
  if (event->buttons() == Qt::NoButton) {
    const int edges = SizeEdgesAt(pos);
    if (edges == (RightEdge | BottomEdge))
      setCursor(Qt::SizeFDiagCursor);
    else if (edges == RightEdge)
      setCursor(Qt::SizeHorCursor);
    else if (edges == BottomEdge)
      setCursor(Qt::SizeVerCursor);
  }
}

void TEditForm::mouseReleaseEvent(QMouseEvent* event) {
  if (FStripPress) {
    FStripPress = false;
    return;
  }
  if (FSizing != NoEdge) {
    FSizing = NoEdge;
    // A resize that ended at its starting size pushes nothing. Either way FSizeBefore is cleared
    // below.
    if (FPage->size() != FSizeBase && FOwner) {
      TDesignerState& state = FOwner->State();
      if (state.LoadedPage())
        state.Push(new TPageEditCommand(state, QStringLiteral("Size Form"), *state.LoadedPage(), FSizeBefore));
      FOwner->ShowProperties();
    }
    FSizeBefore.clear();
    return;
  }
  SurfaceRelease(event->position().toPoint() - SurfaceOrigin(), event->button(), event->modifiers());
}

void TEditForm::contextMenuEvent(QContextMenuEvent* event) {
  if (!SurfaceMenu || !Root()) return;
  // The menu's commands are brought up to date before it shows.
  if (FOwner) FOwner->UpdateEditCommands();
  SurfaceMenu->popup(event->globalPos());
}

// ---- dropped templates ----

namespace {
// Only the palette's own drags are taken: they carry a template file.
bool IsTemplateDrag(const QDropEvent* event) {
  // Both the drag's source widget and its MIME format are checked, so drags from other places or
  // other programs are ignored.
  return qobject_cast<const TTemplateList*>(event->source()) &&
         event->mimeData()->hasFormat(TemplateListTexts::DragFormat);
}
}  // namespace

void TEditForm::SetDropTarget(QRect target, QPoint point) {
  // An unchanged target costs no repaint. Otherwise the old and new mark areas are repainted: the
  // rectangle grown by 3 for its 2-pixel pen, and a 17 by 17 square for the cross, whose arms
  // reach 6 pixels.
  if (target == FDropTarget && point == FDropPoint) return;
  const QPoint origin = SurfaceOrigin();
  const auto area = [&](const QRect& r, QPoint at) {
    QRegion region;
    if (!r.isNull()) region += r.adjusted(-3, -3, 3, 3).translated(origin);
    if (!at.isNull()) region += QRect(at - QPoint(8, 8), QSize(17, 17)).translated(origin);
    return region;
  };
  update(area(FDropTarget, FDropPoint) + area(target, point));
  FDropTarget = target;
  FDropPoint = point;
}

void TEditForm::PaintDropTarget(QPainter& p) {
  if (FDropTarget.isNull()) return;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 120, 215), 2, Qt::DashLine));
  p.drawRect(FDropTarget.adjusted(1, 1, -1, -1));
  // The place the object's top-left corner goes.
  p.setPen(QPen(QColor(0, 120, 215), 1));
  p.drawLine(FDropPoint - QPoint(6, 0), FDropPoint + QPoint(6, 0));
  p.drawLine(FDropPoint - QPoint(0, 6), FDropPoint + QPoint(0, 6));
}

void TEditForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!Root() || !IsTemplateDrag(event)) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TEditForm::dragMoveEvent(QDragMoveEvent* event) {
  TAuObject* root = Root();
  if (!root || !IsTemplateDrag(event)) return event->ignore();
  const QPoint point = event->position().toPoint() - SurfaceOrigin();
  // The target is the container under the pointer, outlined at its visible rectangle.
  TAuObject& container = Surface::GetTopParentObject(*root, point, Selection());
  SetDropTarget(Surface::GetControlAuObjectVisibleRect(*root, container), point);
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TEditForm::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDropTarget({}, {});
  QWidget::dragLeaveEvent(event);
}

void TEditForm::dropEvent(QDropEvent* event) {
  // The marks are cleared before anything else, so they go even when the drop is refused.
  SetDropTarget({}, {});
  if (!FOwner || !Root() || !IsTemplateDrag(event)) return event->ignore();
  const QString file = QString::fromUtf8(event->mimeData()->data(TemplateListTexts::DragFormat));
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The MIME data holds the template file name in UTF-8; the owner inserts it at the drop point in
  // surface coordinates.
  FOwner->DropObjectTemplate(file, event->position().toPoint() - SurfaceOrigin());
}

// ---- selection and insertion ----

bool TEditForm::DoAddAuObject(QPoint point) {
  if (!FOwner) return false;
  const int armed = FOwner->Actions().ObjectPalette.ArmedKind();
  // With no kind armed (negative), false lets the press go on to the gesture.
  if (armed < 0) return false;
  bool refused = false;
  TAuObject* object =
      SurfaceCommands::InsertObject(FOwner->State(), static_cast<TObjectType>(armed), point, Grid(), &refused);
  // The palette goes back to select after every attempt, and true is returned even when the insert
  // was refused or gave no object, so the press and its release are still consumed.
  FOwner->Actions().ObjectPalette.PutSelectDown();
  if (refused) {
    ShowMessageBox(SurfaceTexts::SplitterCaption, SurfaceTexts::SplitterParent, TMsgIcon::Information);
    return true;
  }
  if (object) FOwner->SelectObjectNode(object);
  return true;
}

void TEditForm::DoSelect() {
  if (FOwner) FOwner->DoSelect();
}

// ---- the design area ----

TDesignArea::TDesignArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("DesignAreaView"));
  // A Tab stop of its own: the arrow keys scroll a page larger than the area.
  setAccessibleName(QStringLiteral("Design area"));
  // Not widget-resizable: RangeForm sizes the host itself, so that it can be larger than the
  // viewport and scroll.
  setWidgetResizable(false);
  FHost = new QWidget;
  FHost->setAutoFillBackground(true);
  setWidget(FHost);
  viewport()->setAutoFillBackground(true);
}

void TDesignArea::SetForm(TEditForm* form) {
  FForm = form;
  // The edit form becomes a child of the host, so RangeForm can move it within the host.
  form->setParent(FHost);
  RangeForm();
}

void TDesignArea::SetBackColor(TColor color) {
  // The host and the viewport are both coloured, so the area outside the host matches the area
  // around the form.
  for (QWidget* w : {static_cast<QWidget*>(FHost), viewport()}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    w->setPalette(palette);
  }
}

void TDesignArea::RangeForm() {
  const QSize area = viewport()->size();
  const QSize form = FForm ? FForm->size() : QSize();
  // The host is at least the viewport's size. The form is centred in it, or kept at 0 on an axis
  // where it is larger. For example, a viewport of 800x600 with a form of 400x300 puts the form at
  // (200,150); a form of 1000x300 gives a host of 1000x600 with the form at (0,150).
  FHost->resize(std::max(area.width(), form.width()), std::max(area.height(), form.height()));
  if (FForm)
    FForm->move(std::max(0, (area.width() - form.width()) / 2), std::max(0, (area.height() - form.height()) / 2));
}

void TDesignArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The form is centred again for the new viewport size.
  RangeForm();
}
