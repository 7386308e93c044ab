/*
 * Windowless controls are painted and given input by one host object per widget. Each control
 * joins the host of its widget, which is made on first use and owned by that widget. The host
 * filters the widget's events: it paints the controls after the widget's own paint, and it hands
 * mouse, key, tooltip and context-menu events to the topmost shown control at the point. The host
 * keeps hover, capture and focus pointers, and Forget clears them when a control hides or goes.
 * The host deletes any controls still on it when it is destroyed.
 */
#include "objects/GraphicControl.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

// ---- the control ----

TGraphicControl::TGraphicControl(TAuObject& object, QWidget* host, const TControlContext& context)
    : QObject(&TGraphicHost::Of(*host)), TAuControl(object, context), FHost(static_cast<TGraphicHost*>(parent())) {
  // Add appends the control, so a new control starts on top of the stacking order.
  FHost->Add(*this);
}

TGraphicControl::~TGraphicControl() {
  // FHost is null only when the host's destructor deletes this control, which it has already
  // unlinked.
  if (!FHost) return;
  // The old area is repainted while FShown and FGeometry still describe it.
  update();
  FHost->Remove(*this);
}

QWidget* TGraphicControl::HostWidget() const { return &FHost->Widget(); }

void TGraphicControl::SetGeometry(const QRect& r) {
  // Sizes are kept within what a widget may take.
  QRect g(r.topLeft(), QSize(std::clamp(r.width(), FMinSize.width(), QWIDGETSIZE_MAX),
                             std::clamp(r.height(), FMinSize.height(), QWIDGETSIZE_MAX)));
  // Clamping comes before the comparison, so a width of -5 with a minimum of 10 becomes 10 and may
  // equal the current geometry.
  if (g == FGeometry) return;
  const QRect old = FGeometry;
  FGeometry = g;
  // Repainting both the old and the new rectangle keeps a move from leaving a trace at the old
  // place.
  if (FShown) FHost->Widget().update(QRegion(old) + QRegion(g));
  // A widget learns of a new size from its resize event; this control learns it here.
  if (old.size() != g.size()) ApplySize();
}

void TGraphicControl::SetShown(bool shown) {
  if (shown == FShown) return;
  if (!shown) {
    // This must run before FShown goes false, because update does nothing on a hidden control.
    update();
    // The hidden control loses hover, capture and focus, so it gets no more pointer or keys.
    FHost->Forget(*this);
  }
  FShown = shown;
  if (shown) update();
}

bool TGraphicControl::isEnabled() const { return (!AuObject || AuObject->Enable) && FHost->Widget().isEnabled(); }

bool TGraphicControl::isVisible() const { return FShown && FHost->Widget().isVisible(); }

void TGraphicControl::update(const QRect& r) {
  // r is in control coordinates and is clipped to the control. For example, r (0,0,10,10) on a 5x5
  // control at (20,30) repaints (20,30,5,5) of the host.
  if (FShown) FHost->Widget().update(r.translated(FGeometry.topLeft()).intersected(FGeometry));
}

qreal TGraphicControl::devicePixelRatioF() const { return FHost->Widget().devicePixelRatioF(); }

// The FHost check covers the time when the host is tearing the control down.
bool TGraphicControl::HasFocus() const { return FHost && FHost->FFocus == this && FHost->Widget().hasFocus(); }

void TGraphicControl::FocusLook(bool on) {
  // The pointer's own coming and going keeps the look while it is over the control.
  if (!Live() || FHost->Hovered() == this) return;
  if (on) {
    const QPointF middle(width() / 2.0, height() / 2.0);
    // The global position needs host coordinates, so the control's top-left offset is added to the
    // middle.
    QEnterEvent enter(middle, middle, HostWidget()->mapToGlobal(middle + QPointF(FGeometry.topLeft())));
    enterEvent(&enter);
  } else {
    QEvent leave(QEvent::Leave);
    leaveEvent(&leave);
  }
}

void TGraphicControl::ApplyCommon() {
  // The editing canvas shows every object, so that it can be found and selected.
  SetShown(Editing() || AuObject->Visible);
  // The enabled state and the cursor may have changed.
  update();
  // Only the hovered control's cursor is shown, so the cursor is reapplied only when this control
  // is hovered.
  if (FHost->Hovered() == this) FHost->ApplyCursor();
}

// ---- the host ----

namespace {
// Kept for the whole process (never destroyed), so that a widget that outlives main still finds it.
QHash<const QWidget*, TGraphicHost*>& Hosts() {
  // The map holds each widget's single host and is filled and emptied by the host's constructor
  // and destructor.
  static auto* hosts = new QHash<const QWidget*, TGraphicHost*>;
  return *hosts;
}
}  // namespace

TGraphicHost& TGraphicHost::Of(QWidget& w) {
  if (TGraphicHost* host = Find(&w)) return *host;
  // The constructor enters the new host in the map, and the widget, as its Qt parent, owns it.
  return *new TGraphicHost(w);
}

TGraphicHost* TGraphicHost::Find(const QWidget* w) { return Hosts().value(w); }

TGraphicHost* TGraphicHost::FindByAddress(const QObject* object) {
  for (auto it = Hosts().cbegin(); it != Hosts().cend(); ++it)
    if (static_cast<const QObject*>(it.key()) == object) return it.value();
  return nullptr;
}

TGraphicControl* TGraphicHost::ControlByAddress(const QObject* object) {
  // Every control on every host is scanned, so the cost grows with all windowless controls in the
  // process.
  for (const TGraphicHost* host : std::as_const(Hosts()))
    for (TGraphicControl* c : host->Controls())
      if (static_cast<const QObject*>(c) == object) return c;
  return nullptr;
}

TGraphicHost::TGraphicHost(QWidget& w) : QObject(&w), FWidget(w) {
  Hosts().insert(&w, this);
  // The filter sees the widget's events before its own handlers do.
  w.installEventFilter(this);
  // The pointer's coming onto and leaving a control are seen in the host's moves.
  w.setMouseTracking(true);
}

TGraphicHost::~TGraphicHost() {
  // The host leaves the map first, so Find no longer returns a host that is being torn down.
  Hosts().remove(&FWidget);
  // The controls go first, while their host still knows them.
  while (!FControls.empty()) {
    TGraphicControl* c = FControls.back();
    FControls.pop_back();
    // With a null FHost, the control's destructor skips update and Remove, which would touch this
    // vector while it is being emptied.
    c->FHost = nullptr;
    delete c;
  }
}

void TGraphicHost::Add(TGraphicControl& c) { FControls.push_back(&c); }

void TGraphicHost::Remove(TGraphicControl& c) {
  Forget(c);
  FControls.erase(std::remove(FControls.begin(), FControls.end(), &c), FControls.end());
}

void TGraphicHost::Forget(TGraphicControl& c) {
  if (FCapture == &c) FCapture = nullptr;
  if (FFocus == &c) {
    FFocus = nullptr;
    FFocusShown = false;
  }
  if (FHover == &c) {
    FHover = nullptr;
    ApplyCursor();
  }
}

void TGraphicHost::Restack(const std::vector<TGraphicControl*>& order) {
  // An empty order leaves the stacking as it is.
  if (order.empty()) return;
  std::vector<TGraphicControl*> stacked;
  stacked.reserve(FControls.size());
  for (TGraphicControl* c : FControls)
    if (std::find(order.begin(), order.end(), c) == order.end()) stacked.push_back(c);
  for (TGraphicControl* c : order)
    if (c->FHost == this) stacked.push_back(c);
  // An unchanged order causes no repaint.
  if (stacked == FControls) return;
  FControls = std::move(stacked);
  FWidget.update();
}

TGraphicControl* TGraphicHost::ControlAt(QPoint p) const {
  // The walk runs from the top, so where controls overlap the upper one wins.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if ((*it)->FShown && (*it)->FGeometry.contains(p)) return *it;
  return nullptr;
}

void TGraphicHost::PaintControls(QPainter& painter, const QRegion& region) {
  for (TGraphicControl* c : FControls) {
    if (!c->FShown || c->FGeometry.isEmpty() || !region.intersects(c->FGeometry)) continue;
    painter.save();
    painter.translate(c->FGeometry.topLeft());
    // IntersectClip keeps the paint event's clip and narrows it to the control.
    painter.setClipRect(QRect(QPoint(), c->FGeometry.size()), Qt::IntersectClip);
    c->Paint(painter);
    painter.restore();
  }
  // The ring goes over everything, so that a control stacked above the focused one cannot hide it.
  if (FFocusShown && FFocus && FFocus->FShown) {
    const QRect r = FFocus->FGeometry;
    const int w = FocusRingWidth;
    painter.save();
    painter.setClipping(false);
    // The ring lies on the control's own edges. With w 2 on a 20x10 rectangle, black bands 2
    // pixels thick line the edges, and white bands line the inner 16x6 rectangle; bottom() is the
    // last row, so bottom()-w+1 starts the last w rows.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), Qt::black);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), Qt::black);
    painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), Qt::black);
    const QRect in = r.adjusted(w, w, -w, -w);
    // A control no more than 2w wide or tall gets only the black ring.
    if (in.width() > 0 && in.height() > 0) {
      painter.fillRect(QRect(in.left(), in.top(), in.width(), w), Qt::white);
      painter.fillRect(QRect(in.left(), in.bottom() - w + 1, in.width(), w), Qt::white);
      painter.fillRect(QRect(in.left(), in.top(), w, in.height()), Qt::white);
      painter.fillRect(QRect(in.right() - w + 1, in.top(), w, in.height()), Qt::white);
    }
    painter.restore();
  }
}

void TGraphicHost::SetFocused(TGraphicControl* c, Qt::FocusReason reason) {
  // A control of another host counts as null, so the focus is cleared.
  if (c && c->FHost != this) c = nullptr;
  if (c != FFocus) {
    ShowFocus(false);
    FFocus = c;
  }
  if (!c) return;
  if (!FWidget.hasFocus()) FWidget.setFocus(reason);
  // The ring is shown only if the widget really has the focus; otherwise a later FocusIn shows it.
  ShowFocus(FWidget.hasFocus());
  // Told after the host's own focus news, so that a screen reader ends on the object.
  if (FFocusShown && QAccessible::isActive()) {
    QAccessibleEvent focus(c, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

void TGraphicHost::ShowFocus(bool on) {
  if (!FFocus || on == FFocusShown) return;
  FFocusShown = on;
  QPointer<TGraphicControl> c = FFocus;
  // The ring lies inside the control's rectangle, so repainting that rectangle draws or erases it.
  FWidget.update(c->FGeometry);
  c->FocusLook(on);
}

void TGraphicHost::Activate(TGraphicControl& c) {
  if (c.FHost != this || !c.isEnabled()) return;
  // Handlers may delete the control; the QPointer then goes null and the remaining steps are
  // skipped.
  QPointer<TGraphicControl> target = &c;
  const QPointF local(c.width() / 2.0, c.height() / 2.0);
  const QPointF scene = FWidget.mapTo(FWidget.window(), local + QPointF(c.FGeometry.topLeft()));
  const QPointF global = FWidget.mapToGlobal(local + QPointF(c.FGeometry.topLeft()));
  // The same path a click takes: the page's press, click and release lists, then the control's
  // own pressed look.
  QMouseEvent press(QEvent::MouseButtonPress, local, scene, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  target->RouteMouse(press, local.toPoint(), true);
  if (target) target->mousePressEvent(&press);
  if (!target) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, scene, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // The enabled state is read again, since the press handlers may have changed it.
  target->RouteMouse(release, local.toPoint(), target->isEnabled());
  if (target) target->mouseReleaseEvent(&release);
}

bool TGraphicHost::Key(QKeyEvent& e) {
  if (!FFocus || !FFocusShown) return false;
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Keys with Ctrl, Alt or Meta return false, so the widget gets them as shortcuts.
      if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
      // Auto-repeats are swallowed without clicking again.
      if (!e.isAutoRepeat()) Activate(*FFocus);
      return true;
    default:
      return false;
  }
}

void TGraphicHost::ApplyCursor() {
  const TCursor cursor = FHover && FHover->AuObject ? FHover->AuObject->Cursor : 0;
  if (cursor != 0) {
    // The widget's own cursor is saved only once, so moving between two controls with cursors
    // never saves a control's cursor as the widget's.
    if (!FCursorSet) {
      FCursorSet = true;
      FHadCursor = FWidget.testAttribute(Qt::WA_SetCursor);
      FOwnCursor = FWidget.cursor();
    }
    FWidget.setCursor(CursorShapeOf(cursor));
  } else if (FCursorSet) {
    FCursorSet = false;
    if (FHadCursor)
      FWidget.setCursor(FOwnCursor);
    else
      FWidget.unsetCursor();
  }
}

void TGraphicHost::SetHover(TGraphicControl* c, const QPointF& pos, const QPointF& global) {
  if (c == FHover) return;
  // Leave handlers may delete the old control or move the hover, so the QPointer and the FHover
  // check guard the later steps.
  QPointer<TGraphicControl> old = FHover;
  FHover = c;
  ApplyCursor();
  if (old) {
    old->ReportLeave();
    if (old) {
      QEvent leave(QEvent::Leave);
      old->leaveEvent(&leave);
    }
  }
  if (QPointer<TGraphicControl> now = c; now && FHover == now) {
    now->ReportEnter();
    if (now) {
      const QPointF local = pos - QPointF(now->FGeometry.topLeft());
      QEnterEvent enter(local, local, global);
      now->enterEvent(&enter);
    }
  }
}

bool TGraphicHost::Mouse(QMouseEvent& e) {
  const QPoint pos = e.position().toPoint();
  // A move with no button held: the button went up where this host did not see it.
  if (e.type() == QEvent::MouseMove && e.buttons() == Qt::NoButton) FCapture = nullptr;
  // While a control holds the capture, the hover stays where it was and does not follow the
  // pointer.
  if (e.type() == QEvent::MouseMove && !FCapture) SetHover(ControlAt(pos), e.position(), e.globalPosition());
  QPointer<TGraphicControl> target = FCapture ? FCapture : ControlAt(pos);
  if (!target) return false;
  // A press captures the control, so moves and the release reach it even outside its rectangle.
  if (e.type() == QEvent::MouseButtonPress || e.type() == QEvent::MouseButtonDblClick) FCapture = target;
  const QPointF local = e.position() - QPointF(target->FGeometry.topLeft());
  // The enabled state is read before routing, because the page's handlers may change it.
  const bool enabled = target->isEnabled();
  // The page has the event first, as it has a widget's through its filter.
  target->RouteMouse(e, local.toPoint(), enabled);
  if (target && enabled) {
    // The copy carries the position in control coordinates.
    QMouseEvent copy(e.type(), local, e.scenePosition(), e.globalPosition(), e.button(), e.buttons(), e.modifiers(),
                     e.pointingDevice());
    switch (e.type()) {
      case QEvent::MouseButtonPress:
        target->mousePressEvent(&copy);
        break;
      case QEvent::MouseButtonRelease:
        target->mouseReleaseEvent(&copy);
        break;
      case QEvent::MouseButtonDblClick:
        target->mouseDoubleClickEvent(&copy);
        break;
      default:
        target->mouseMoveEvent(&copy);
        break;
    }
  }
  // The last button up ends the capture and finds the hover again at the release point.
  if (e.type() == QEvent::MouseButtonRelease && e.buttons() == Qt::NoButton) {
    FCapture = nullptr;
    SetHover(ControlAt(pos), e.position(), e.globalPosition());
  }
  // Every mouse event on a windowless control stops there, as a widget keeps it.
  return true;
}

bool TGraphicHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &FWidget) return false;
  switch (event->type()) {
    case QEvent::Paint: {
      // The nested sendEvent passes through this filter again, and FInPaint lets it reach the
      // widget. A host with no controls leaves painting to the widget.
      if (FInPaint || FControls.empty()) return false;
      // The host paints itself first (its background), then the controls over it.
      FInPaint = true;
      QCoreApplication::sendEvent(&FWidget, event);
      FInPaint = false;
      // This painter opens only after the widget's own paint has ended.
      QPainter painter(&FWidget);
      PaintControls(painter, static_cast<QPaintEvent*>(event)->region());
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return Mouse(*static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
      // Leaving the widget clears the hover, unless a control holds the capture.
      if (!FCapture) SetHover(nullptr, {}, {});
      return false;
    case QEvent::KeyPress:
      // Returning true keeps the key from the widget.
      return Key(*static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      ShowFocus(true);
      return false;
    case QEvent::FocusOut:
      ShowFocus(false);
      return false;
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      TGraphicControl* c = ControlAt(help->pos());
      // Returning false lets the widget show its own tooltip.
      if (!c || !c->AuObject || c->AuObject->Hint.isEmpty()) return false;
      // The rectangle makes the tip close once the pointer leaves the control.
      QToolTip::showText(help->globalPos(), c->AuObject->Hint, &FWidget, c->FGeometry);
      return true;
    }
    case QEvent::ContextMenu: {
      auto* menu = static_cast<QContextMenuEvent*>(event);
      TGraphicControl* c = ControlAt(menu->pos());
      if (!c) return false;
      // A control without a popup menu of its own leaves the click to its container.
      return c->isEnabled() && c->ShowPopupMenu(menu->globalPos());
    }
    default:
      return false;
  }
}
