/*
 * Answers the design surface's geometric questions from the object tree and the live controls, and
 * builds the mouse gesture on top of those answers. Tree walks (PathTo, ChildrenFirst) feed the
 * position functions, which map each control's geometry into the root's child host and clip it by
 * its ancestors and by inactive tab sheets. Hit testing turns those rectangles into a handle
 * number 1..8, body 0 or -1, and both the container search and TGesture scan objects top-most
 * first. TGesture keeps state between calls: Press picks the mode and the handle, Move applies
 * grid-cut steps through DraggedBounds and SetBounds while remembering each object's first bounds,
 * and Release settles band and click selection.
 */
#include "designer/SurfaceLogic.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "objects/Containers.h"
#include "objects/ObjectControl.h"

namespace Surface {

namespace {

// The surface is the root control's child host. It is null when the root has no control, and
// GetControlPoint then falls back to record coordinates.
QWidget* SurfaceOf(const TAuObject& root) {
  TAuControl* control = ControlOf(root);
  return control ? control->ChildHost() : nullptr;
}

// The chain of objects from a top-level object down to object; empty when not found.
bool PathTo(TAuObject& parent, const TAuObject& object, std::vector<TAuObject*>& path) {
  // Depth-first in list order: each child is pushed before the test and popped again when neither
  // it nor its subtree holds object, so on success path runs from a top-level object down to
  // object itself.
  for (const auto& child : parent.Objects) {
    path.push_back(child.get());
    if (child.get() == &object || PathTo(*child, object, path)) return true;
    path.pop_back();
  }
  return false;
}

void ChildrenFirst(TAuObject& object, std::vector<TAuObject*>& out, bool activeSheetOnly) {
  // With activeSheetOnly, a notebook whose control reports an active page contributes only that
  // sheet's subtree; -1 (no control) leaves every sheet in.
  const int active = activeSheetOnly && object.ObjectType == otTabNotebook ? ActiveSheetIndex(object) : -1;
  // Last child first, and each child's descendants before the child: for children A and B, where B
  // holds C, the output is C, B, A.
  for (int i = int(object.Objects.size()) - 1; i >= 0; --i) {
    if (active >= 0 && i != active) continue;
    ChildrenFirst(*object.Objects[i], out, activeSheetOnly);
    out.push_back(object.Objects[i].get());
  }
}

// Inclusive point-in-rectangle with explicit edges, as the hit zones are given.
bool In(QPoint p, int x0, int x1, int y0, int y1) { return p.x() >= x0 && p.x() <= x1 && p.y() >= y0 && p.y() <= y1; }

int DivZero(int a, int b) { return a / b; }  // C++ division already rounds toward zero

}  // namespace

TAuObject* ParentOf(TAuObject& root, const TAuObject& object) {
  std::vector<TAuObject*> path;
  if (!PathTo(root, object, path)) return nullptr;
  // path ends with object, so its parent is the entry before it; a one-entry path means object is
  // top-level and its parent is root.
  return path.size() >= 2 ? path[path.size() - 2] : &root;
}

bool Contains(const TAuObject& object, const TAuObject& other) {
  if (&object == &other) return true;
  for (const auto& child : object.Objects)
    if (Contains(*child, other)) return true;
  return false;
}

// Each parent is visited before its subtree; root itself is not visited.
void ForEachObject(TAuObject& root, const std::function<void(TAuObject&)>& visit) {
  for (const auto& child : root.Objects) {
    visit(*child);
    ForEachObject(*child, visit);
  }
}

std::vector<TAuObject*> TopMostFirst(TAuObject& root) {
  std::vector<TAuObject*> out;
  ChildrenFirst(root, out, false);
  return out;
}

int ActiveSheetIndex(const TAuObject& notebook) {
  auto* book = dynamic_cast<TAuTabNotebook*>(ControlOf(notebook));
  return book ? book->ActivePageIndex() : -1;
}

void SetActiveSheetIndex(TAuObject& notebook, int index) {
  if (auto* book = dynamic_cast<TAuTabNotebook*>(ControlOf(notebook))) book->SetActivePageIndex(index);
}

QPoint GetControlPoint(const TAuObject& root, const TAuObject& object) {
  TAuControl* control = ControlOf(object);
  QWidget* surface = SurfaceOf(root);
  // Without a control or a surface, the record's Left and Top are returned as they stand.
  if (!control || !surface) return {object.Left, object.Top};
  QWidget* host = control->HostWidget();
  // The surface's own control, and controls whose host is missing or lies outside the surface, sit
  // at the surface origin.
  if (control->Widget() == surface || !host || (host != surface && !surface->isAncestorOf(host))) return {0, 0};
  const QPoint origin = control->Geometry().topLeft();
  // Geometry is in host coordinates; mapTo carries it up through any intermediate widgets to the
  // surface.
  return host == surface ? origin : host->mapTo(surface, origin);
}

QRect ObjectRect(const TAuObject& root, const TAuObject& object) {
  TAuControl* control = ControlOf(object);
  // Size comes from the control when there is one, so docked objects report the size the page gave
  // them.
  const QSize size = control ? control->Size() : QSize(object.Width, object.Height);
  return {GetControlPoint(root, object), size};
}

QRect GetControlAuObjectVisibleRect(TAuObject& root, const TAuObject& object) {
  std::vector<TAuObject*> path;
  // An object not in the tree gets an empty rectangle, which hit testing treats as having no body.
  if (!PathTo(root, object, path)) return {};
  QRect visible = ObjectRect(root, object);
  // From the object up to its top-level ancestor.
  for (int i = int(path.size()) - 1; i >= 0; --i) {
    TAuObject* step = path[i];
    // A sheet is hidden unless it sits at its notebook's active index, and any hidden sheet along
    // the chain makes the whole object invisible, so nothing inside it can be hit.
    if (step->ObjectType == otTabSheet) {
      TAuObject* book = i > 0 ? path[i - 1] : &root;
      const auto& sheets = book->Objects;
      const auto it = std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s.get() == step; });
      if (book->ObjectType == otTabNotebook && int(it - sheets.begin()) != ActiveSheetIndex(*book)) return {};
    }
    // Each rectangle on the chain clips the result; the object's own rectangle comes first because
    // i starts at the last path entry.
    visible = visible.intersected(ObjectRect(root, *step));
  }
  return visible;
}

std::array<QRect, 8> HandleRects(const QRect& r) {
  const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
  const QPoint centres[8] = {{x, y},         {x + w / 2, y},     {x + w, y}, {x + w, y + h / 2},
                             {x + w, y + h}, {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2}};
  std::array<QRect, 8> rects;
  // Each square is centred on its point: for r = (10, 20, 100, 50), handle 2 is centred at (60,
  // 20) and covers (56, 16, 8, 8).
  for (int i = 0; i < 8; ++i) rects[i] = QRect(centres[i] - QPoint(4, 4), QSize(8, 8));
  return rects;
}

int GetPointAtAuObject(TAuObject& root, QPoint p, const TAuObject& object, bool selected) {
  if (selected) {
    // Handle zones use the unclipped ObjectRect, so a handle still hits where an ancestor hides
    // that edge. Left and top zones span the edge ±4; right and bottom zones span −5..+3, so for r
    // = (0, 0, 100, 50) the point (98, 48) falls in zone 5 (x 95..103, y 45..53).
    const QRect r = ObjectRect(root, object);
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Highest number first: it wins where zones overlap.
    if (In(p, x - 4, x + 4, y + h / 2 - 4, y + h / 2 + 4)) return 8;
    if (In(p, x - 4, x + 4, y + h - 5, y + h + 3)) return 7;
    if (In(p, x + w / 2 - 4, x + w / 2 + 4, y + h - 5, y + h + 3)) return 6;
    if (In(p, x + w - 5, x + w + 3, y + h - 5, y + h + 3)) return 5;
    if (In(p, x + w - 5, x + w + 3, y + h / 2 - 4, y + h / 2 + 4)) return 4;
    if (In(p, x + w - 5, x + w + 3, y - 4, y + 4)) return 3;
    if (In(p, x + w / 2 - 4, x + w / 2 + 4, y - 4, y + 4)) return 2;
    if (In(p, x - 4, x + 4, y - 4, y + 4)) return 1;
  }
  const QRect v = GetControlAuObjectVisibleRect(root, object);
  if (v.isEmpty()) return -1;
  // QRect::right() is x + width − 1, so a visible rect (0, 0, 100, 50) takes x 0..98 and y 0..48
  // as body.
  return In(p, v.left(), v.right() - 1, v.top(), v.bottom() - 1) ? 0 : -1;
}

TAuObject& GetTopParentObject(TAuObject& root, QPoint point, const TSelection& selection) {
  std::vector<TAuObject*> order;
  // Only showing sheets take part, so a point over a notebook reaches only the objects of its
  // active sheet.
  ChildrenFirst(root, order, true);
  for (TAuObject* object : order) {
    const int hit = GetPointAtAuObject(root, point, *object, selection.Contains(*object));
    if (hit < 0) continue;
    // Only a body hit on a container makes that container the target; a handle hit, even on a
    // selected container, yields the object's parent.
    if (hit == 0 && IsContainerKind(object->ObjectType)) return *object;
    TAuObject* parent = ParentOf(root, *object);
    // A notebook never takes objects itself; what lands on its tab row goes to its container.
    while (parent && parent != &root && parent->ObjectType == otTabNotebook) parent = ParentOf(root, *parent);
    return parent ? *parent : root;
  }
  return root;
}

Qt::CursorShape HandleCursor(int locate) {
  switch (locate) {
    case 1:
    case 5:
      return Qt::SizeFDiagCursor;
    case 2:
    case 6:
      return Qt::SizeVerCursor;
    case 3:
    case 7:
      return Qt::SizeBDiagCursor;
    case 4:
    case 8:
      return Qt::SizeHorCursor;
    default:
      return Qt::ArrowCursor;
  }
}

std::optional<QPoint> DragStep(QPoint delta, const TGrid& grid) {
  // Without snapping, any nonzero movement applies as it is.
  if (!grid.Snap) return delta.isNull() ? std::nullopt : std::optional<QPoint>(delta);
  const int gx = grid.SafeX(), gy = grid.SafeY();
  // Snapping waits until at least one axis reaches a full step, and the other axis may still cut
  // to zero steps: with grid 8, delta (11, −3) gives (8, 0) and (−9, 5) gives (−8, 0).
  if (std::abs(delta.x()) < gx && std::abs(delta.y()) < gy) return std::nullopt;
  return QPoint(DivZero(delta.x(), gx) * gx, DivZero(delta.y(), gy) * gy);
}

QRect DraggedBounds(QRect b, int locate, QPoint d, const TGrid& grid, QSize parent) {
  int left = b.x(), top = b.y(), width = b.width(), height = b.height();
  const int dx = d.x(), dy = d.y();
  switch (locate) {
    case 0:
      left += dx, top += dy;
      break;
    case 1:
      left += dx, width -= dx, top += dy, height -= dy;
      break;
    case 2:
      top += dy, height -= dy;
      break;
    case 3:
      top += dy, height -= dy, width += dx;
      break;
    case 4:
      width += dx;
      break;
    case 5:
      width += dx, height += dy;
      break;
    case 6:
      height += dy;
      break;
    case 7:
      left += dx, width -= dx, height += dy;
      break;
    case 8:
      left += dx, width -= dx;
      break;
    default:
      break;
  }
  const int gx = grid.SafeX(), gy = grid.SafeY();
  // Only a resize enforces the minimum; a width or height at or below the grid unit becomes
  // exactly one unit.
  if (locate >= 1 && locate <= 8) {
    if (width <= gx) width = gx;
    if (height <= gy) height = gy;
  }
  // At least one grid unit of the object stays inside the parent on each side: with gx 8, width 40
  // and a parent 200 wide, left −50 becomes −32 and left 250 becomes 192.
  left = std::max(left, gx - width);
  top = std::max(top, gy - height);
  left = std::min(left, parent.width() - gx);
  top = std::min(top, parent.height() - gy);
  return {left, top, width, height};
}

QRect AlignedBounds(QRect b, const QRect& p, int id) {
  switch (id) {
    case 0:
      b.moveLeft(p.x());
      break;
    case 1:
      b.moveLeft(p.x() + p.width() - b.width());
      break;
    case 2:
      // Centring uses integer halves: a primary of (10, 0, 101, …) and a width of 30 give left 10
      // + 50 − 15 = 45.
      b.moveLeft(p.x() + p.width() / 2 - b.width() / 2);
      break;
    case 3:
      b.moveTop(p.y());
      break;
    case 4:
      b.moveTop(p.y() + p.height() - b.height());
      break;
    case 5:
      b.moveTop(p.y() + p.height() / 2 - b.height() / 2);
      break;
    default:
      break;
  }
  return b;
}

QPoint GridAligned(QPoint topLeft, const TGrid& grid) {
  const int gx = grid.SafeX(), gy = grid.SafeY();
  // Half a step is added before the division cuts off the rest: with gx 8, x 12 gives 16 and x 11
  // gives 8.
  return {DivZero(topLeft.x() + gx / 2, gx) * gx, DivZero(topLeft.y() + gy / 2, gy) * gy};
}

QPoint PastePosition(const QRect& stored, int pasteOff, QPoint origin, QSize target) {
  // The stored place is shifted by the cascade offset into the origin's coordinates, pulled back
  // left or up until the right and bottom edges fit, and then clamped at zero. Stored (100, 40,
  // 60, 20), offset 10, origin (0, 0) and target 150 × 200 give (90, 50).
  int left = stored.x() + pasteOff - origin.x();
  int top = stored.y() + pasteOff - origin.y();
  if (left + stored.width() > target.width()) left = target.width() - stored.width();
  if (top + stored.height() > target.height()) top = target.height() - stored.height();
  return {std::max(left, 0), std::max(top, 0)};
}

QRect Bounds(const TAuObject& object) { return {object.Left, object.Top, object.Width, object.Height}; }

void SetBounds(TAuObject& object, const QRect& bounds) {
  // Equal bounds return early, so the control is not told of a change that did not happen.
  if (Bounds(object) == bounds) return;
  object.Left = bounds.x();
  object.Top = bounds.y();
  object.Width = bounds.width();
  object.Height = bounds.height();
  if (TAuControl* control = ControlOf(object)) control->RecordChanged(TRecordChange::Bounds);
}

// ---- gesture ----

void TGesture::Reset() {
  FState = Idle;
  FMoved = false;
  FLocate = -1;
  FBand = QRect();
  FChanges.clear();
}

void TGesture::Press(QPoint point, bool ctrl) {
  FMoved = false;
  // Band is the fallback: a ctrl press, or a press that hits nothing, stays a rubber band, and the
  // selection is settled in Release.
  FState = Band;
  FChanges.clear();
  FBand = QRect();
  const std::vector<TAuObject*> order = TopMostFirst(*FRoot);
  if (!ctrl) {
    // A handle or the body of an object already selected.
    for (TAuObject* o : order) {
      if (!FSelection.Contains(*o)) continue;
      FLocate = GetPointAtAuObject(*FRoot, point, *o, true);
      if (FLocate > 0) {
        FLast = point;
        FState = Dragging;
        break;
      }
      // A body hit ends this pass without dragging, and the pass below decides what the press
      // takes. On a selected notebook it also switches to the tab under the point, mapping the
      // surface point into the tab widget and then into its tab bar.
      if (FLocate == 0) {
        if (o->ObjectType == otTabNotebook) {
          if (auto* book = dynamic_cast<TAuTabNotebook*>(ControlOf(*o))) {
            QWidget* tabs = book->Tabs();
            const QPoint local = tabs->mapFrom(SurfaceOf(*FRoot), point);
            const int tab = book->Tabs()->tabBar()->tabAt(book->Tabs()->tabBar()->mapFrom(tabs, local));
            if (tab >= 0) book->SetActivePageIndex(tab);
          }
        }
        break;
      }
    }
    if (FState != Dragging) {
      // The second pass covers every object. If the top-most hit is already selected, the whole
      // selection moves; otherwise the object is picked.
      for (TAuObject* o : order) {
        const int hit = GetPointAtAuObject(*FRoot, point, *o, FSelection.Contains(*o));
        if (hit < 0) continue;
        FLast = point;
        if (FSelection.Contains(*o)) {
          FState = Dragging;
          FLocate = 0;
        } else {
          FState = Picked;
          FSelection.Select(*o);
        }
        break;
      }
    }
    if (FState == Picked) {
      // The top-most object under the point alone, and it moves.
      bool kept = false;
      // Only the first object under the point, in top-most-first order, stays selected; every
      // other object is cleared, wherever it is in the tree.
      for (TAuObject* o : order) {
        const bool under = GetPointAtAuObject(*FRoot, point, *o, FSelection.Contains(*o)) >= 0;
        FSelection.Select(*o, under && !kept);
        if (under) kept = true;
      }
      FState = Dragging;
      FLocate = 0;
    }
  }
  // FPress anchors the band in Move and Release.
  FPress = point;
}

void TGesture::Remember(TAuObject& object) {
  // Only each object's first bounds are kept, so after many steps Before still holds its place at
  // the press.
  for (const TChange& c : FChanges)
    if (c.Object == &object) return;
  FChanges.push_back({&object, Bounds(object)});
}

bool TGesture::Move(QPoint point, const TGrid& grid) {
  if (FState == Dragging) {
    const std::optional<QPoint> step = DragStep(point - FLast, grid);
    if (!step) return false;
    FMoved = true;
    // Locked objects stay put. Each other object is clamped against its host widget's size, or
    // against its own recorded size when it has no host.
    for (TAuObject* o : FSelection.ObjectsUnder(*FRoot)) {
      if (o->Locked) continue;
      TAuControl* control = ControlOf(*o);
      QWidget* host = control ? control->HostWidget() : nullptr;
      const QSize parent = host ? host->size() : QSize(o->Width, o->Height);
      Remember(*o);
      SetBounds(*o, DraggedBounds(Bounds(*o), FLocate, *step, grid, parent));
    }
    // FLast advances only by the applied step, so the part the grid cut off carries into the next
    // move: with grid 8, two moves of 5 pixels give no step and then a step of 8.
    FLast += *step;
    return true;
  }
  if (FState == Band) {
    FMoved = true;
    FBand = QRect(FPress, point).normalized();
    return true;
  }
  return false;
}

void TGesture::Release(QPoint point, bool ctrl) {
  // Reached after a ctrl press or a press on nothing; a drag only needs its state ended.
  if (FState != Dragging) {
    TAuObject* handled = nullptr;
    if (FMoved) {
      const QRect band = QRect(FPress, point).normalized();
      // A band selects among top-level objects only. One it misses is deselected even with ctrl;
      // one it meets is toggled with ctrl and selected without it, and the last one met becomes
      // handled.
      for (const auto& top : FRoot->Objects) {
        const QRect r = ObjectRect(*FRoot, *top);
        // Right and bottom edges count as inside.
        const bool meets = r.adjusted(0, 0, 1, 1).intersects(band.adjusted(0, 0, 1, 1));
        if (!meets)
          FSelection.Select(*top, false);
        else {
          FSelection.Select(*top, ctrl ? !FSelection.Contains(*top) : true);
          handled = top.get();
        }
      }
    } else {
      // A click takes the first object hit, top-most first: it is toggled with ctrl or selected
      // without. Without ctrl, every other object is deselected.
      for (TAuObject* o : TopMostFirst(*FRoot)) {
        if (!handled && GetPointAtAuObject(*FRoot, point, *o, FSelection.Contains(*o)) >= 0) {
          handled = o;
          FSelection.Select(*o, ctrl ? !FSelection.Contains(*o) : true);
        } else if (!ctrl) {
          FSelection.Select(*o, false);
        }
      }
    }
    if (handled) FSelection.KeepSiblingsOnly(*FRoot, *handled);
  }
  // Changes is left as it is, for the owner to read after the release; the next Press or Reset
  // clears it.
  FState = Idle;
  FMoved = false;
  FBand = QRect();
}

Qt::CursorShape TGesture::CursorAt(QPoint point) {
  // Only the handles of selected, unlocked objects change the cursor; a body keeps the arrow.
  for (TAuObject* o : TopMostFirst(*FRoot)) {
    if (!FSelection.Contains(*o) || o->Locked) continue;
    const int hit = GetPointAtAuObject(*FRoot, point, *o, true);
    if (hit > 0) return HandleCursor(hit);
  }
  return Qt::ArrowCursor;
}

}  // namespace Surface
