/*
 * Carries out edits on the loaded page's object tree and records each one as a single undo step.
 * Structural edits (insert, delete, paste, stacking) first capture the page stream with Before,
 * then change the records and controls, then push a TPageEditCommand holding that earlier stream.
 * Place and size edits set the new bounds first and then push only the old Left, Top, Width and
 * Height of the objects that moved, through ApplyBounds or PushGesture. Most commands act on
 * SelectedSiblings, the selected children of the primary object's container.
 */
#include "designer/SurfaceCommands.h"

#include <algorithm>
#include <climits>

#include "designer/PropertyCommands.h"
#include "designer/UndoCommands.h"
#include "model/ClipboardBlock.h"
#include "model/Errors.h"
#include "model/ObjectStream.h"
#include "objects/Clipboard.h"
#include "objects/Containers.h"
#include "objects/ObjectControl.h"
#include "player/AutoRunForm.h"
#include "player/PageObjects.h"

namespace SurfaceCommands {

namespace {

// The page stream from before a structural edit; false (reported) when it cannot be written.
bool Before(TDesignerState& state, QByteArray& bytes) {
  // Without a loaded page this returns false and does not call PageBytes.
  return state.LoadedPage() && state.PageBytes(*state.LoadedPage(), bytes);
}

void PushEdit(TDesignerState& state, const QString& text, QByteArray before) {
  // Called after the change is made; before must be the stream captured ahead of it.
  state.Push(new TPageEditCommand(state, text, *state.LoadedPage(), std::move(before)));
}

// Returns -1 when child is not in container's list.
int IndexOf(const TAuObject& container, const TAuObject& child) {
  for (size_t i = 0; i < container.Objects.size(); ++i)
    if (container.Objects[i].get() == &child) return static_cast<int>(i);
  return -1;
}

// Runs of arrow-key moves and of arrow-key resizes: each run on one selection is one undo step.
// Negative, so that no typing session of the property grid has them.
constexpr int KeyboardMoveKey = -1;
constexpr int KeyboardResizeKey = -2;

// The place and size of object before a change, as the value command holds them.
TFieldValuesCommand::TChange BoundsBefore(TDesignerState& state, TAuObject* object, const QRect& bounds) {
  // Builds keys for the Left, Top, Width and Height fields, paired in order with the four values
  // taken from bounds.
  const auto field = [](const char* name) { return TFieldKey{TDomain::Object, QByteArray(name)}; };
  return {{TTargetKind::Object, state.PathOf(object)},
          {field("Left"), field("Top"), field("Width"), field("Height")},
          {TFieldValue::Of<int32_t>(bounds.x()), TFieldValue::Of<int32_t>(bounds.y()),
           TFieldValue::Of<int32_t>(bounds.width()), TFieldValue::Of<int32_t>(bounds.height())}};
}

// Gives objects new bounds as one undo step; only those that really change take part.
bool ApplyBounds(TDesignerState& state, const QString& text, const std::vector<std::pair<TAuObject*, QRect>>& wanted,
                 int mergeKey = 0) {
  std::vector<TFieldValuesCommand::TChange> before;
  for (const auto& [object, bounds] : wanted) {
    // Objects already at their wanted bounds are skipped, so aligning objects that are already
    // lined up pushes nothing and returns false.
    if (Surface::Bounds(*object) == bounds) continue;
    before.push_back(BoundsBefore(state, object, Surface::Bounds(*object)));
    Surface::SetBounds(*object, bounds);
  }
  if (before.empty()) return false;
  // The new bounds are already set by the loop above; the command is given only the old values,
  // plus mergeKey.
  state.Push(TFieldValuesCommand::AlreadyMade(state, text, std::move(before), mergeKey));
  return true;
}

}  // namespace

TAuObject* PageRoot(TDesignerState& state) { return state.LoadedPage() ? state.EditPage().PanelObject() : nullptr; }

TAuObject& SelectionContainer(TAuObject& root, const TAuObject* primary) {
  // A null primary, or one with no parent found under root, makes root the container.
  TAuObject* parent = primary ? Surface::ParentOf(root, *primary) : nullptr;
  return parent ? *parent : root;
}

std::vector<TAuObject*> SelectedSiblings(TDesignerState& state, const TAuObject& primary) {
  TAuObject* root = PageRoot(state);
  if (!root) return {};
  return state.Selection().ChildrenOf(SelectionContainer(*root, &primary));
}

// ---- new objects ----

TAuObject* InsertObject(TDesignerState& state, TObjectType kind, QPoint point, const Surface::TGrid& grid,
                        bool* splitterRefused) {
  // Cleared first, so any later null return other than the splitter case leaves it false.
  if (splitterRefused) *splitterRefused = false;
  TAuObject* root = PageRoot(state);
  if (!root) return nullptr;
  TAuObject& container = Surface::GetTopParentObject(*root, point, state.Selection());
  // A splitter needs a container whose children it can split; a panel (the page too) is none.
  if (kind == otSplitter && container.ObjectType == otPanel) {
    if (splitterRefused) *splitterRefused = true;
    return nullptr;
  }
  TAuControl* host = ControlOf(container);
  QByteArray before;
  // The stream is captured only once a host control exists, so nothing is written for a container
  // without one.
  if (!host || !Before(state, before)) return nullptr;
  // Turns surface coordinates into the container's own: a point (120,80) in a container whose
  // control point is (100,50) gives (20,30).
  const QPoint at = point - Surface::GetControlPoint(*root, container);
  TAuObject* object = AddNewObject(container, kind, at.x(), at.y(), grid.Snap, grid.SafeX(), grid.SafeY());
  if (!object) return nullptr;
  if (!CreateNewObjectControl(*object, host->ChildHost(), host->Context())) {
    // AddNewObject appended the record, so removing the last entry undoes it when no control could
    // be made, leaving the tree as Before saw it.
    container.Objects.pop_back();
    return nullptr;
  }
  ReSetObjectsOrder(container);
  state.Selection().SelectOnly(object);
  PushEdit(state, SurfaceTexts::Insert.arg(GetObjectTypeName(kind)), std::move(before));
  return object;
}

TAuObject* AddTabSheet(TDesignerState& state, TAuObject& primary) {
  TAuObject* root = PageRoot(state);
  if (!root) return nullptr;
  TAuObject* book = &primary;
  // With a sheet as primary, the new sheet goes into that sheet's notebook.
  if (primary.ObjectType == otTabSheet) book = Surface::ParentOf(*root, primary);
  if (!book || book->ObjectType != otTabNotebook) return nullptr;
  TAuControl* host = ControlOf(*book);
  QByteArray before;
  if (!host || !Before(state, before)) return nullptr;
  TAuObject* sheet = AddNewObject(*book, otTabSheet, 0, 0);
  if (!sheet) return nullptr;
  if (!CreateNewObjectControl(*sheet, host->ChildHost(), host->Context())) {
    book->Objects.pop_back();
    return nullptr;
  }
  ReSetObjectsOrder(*book);
  // Only a host that really is a TAuTabNotebook has its icons rebuilt.
  if (auto* notebook = dynamic_cast<TAuTabNotebook*>(host)) notebook->RebuildIcons();
  state.Selection().SelectOnly(sheet);
  PushEdit(state, SurfaceTexts::NewTabSheet, std::move(before));
  return sheet;
}

// ---- clipboard and delete ----

bool DeleteSelection(TDesignerState& state, const TAuObject& primary, const QString& text) {
  TAuObject* root = PageRoot(state);
  if (!root) return false;
  TAuObject& container = SelectionContainer(*root, &primary);
  TSelection& selection = state.Selection();
  // With nothing selected in this container, it returns false and pushes no undo step.
  if (selection.ChildrenOf(container).empty()) return false;
  QByteArray before;
  if (!Before(state, before)) return false;
  // Last to first, so that the indexes still to visit stay put; the subtrees go with their records.
  for (int i = static_cast<int>(container.Objects.size()) - 1; i >= 0; --i)
    if (selection.Contains(*container.Objects[i])) container.Objects.erase(container.Objects.begin() + i);
  // Drops every selected address that is no longer under root, including selected objects inside
  // the erased subtrees.
  selection.KeepOnlyUnder(*root);
  PushEdit(state, text, std::move(before));
  return true;
}

bool CopySelection(TDesignerState& state, const TAuObject& primary, TPasteOffsets& offsets) {
  TAuObject* root = PageRoot(state);
  if (!root) return false;
  const std::vector<const TAuObject*> objects = ObjectsToCopy(SelectedSiblings(state, primary));
  if (objects.empty()) return false;
  // Writes the controls' current state into their records before the records are streamed.
  StoreControlsToRecords(*root);
  QByteArray stream;
  TError error;
  if (!WriteObjectsClipboardStream(objects, stream, &error)) {
    ReportError(error);
    return false;
  }
  // The smallest left and the smallest top are taken separately: objects at (40,30) and (10,60)
  // give left 10 and top 30.
  int left = INT_MAX, top = INT_MAX;
  for (const TAuObject* object : objects) {
    left = std::min(left, object->Left);
    top = std::min(top, object->Top);
  }
  PutStreamOnClipboard(stream, ClipboardFormats::Objects);
  offsets.PasteXOff = left;
  offsets.PasteYOff = top;
  offsets.PasteOff = 8;
  return true;
}

bool CutSelection(TDesignerState& state, const TAuObject& primary, TPasteOffsets& offsets) {
  // Delete runs only when the copy succeeded, so a failed clipboard write never loses objects; its
  // undo text is Cut.
  return CopySelection(state, primary, offsets) && DeleteSelection(state, primary, SurfaceTexts::Cut);
}

std::vector<TAuObject*> PasteObjects(TDesignerState& state, TAuObject* primary, TPasteOffsets& offsets) {
  std::vector<TAuObject*> result;
  TAuObject* root = PageRoot(state);
  QByteArray stream;
  if (!root || !GetStreamFromClipboard(stream, ClipboardFormats::Objects)) return result;
  // No primary pastes into the page, a container primary pastes into itself, and anything else
  // pastes into the primary's container.
  TAuObject& target = !primary                               ? *root
                      : IsContainerKind(primary->ObjectType) ? *primary
                                                             : SelectionContainer(*root, primary);
  TAuControl* host = ControlOf(target);
  QByteArray before;
  if (!host || !Before(state, before)) return result;
  // Cleared before pasting so that only the newly pasted objects end up selected.
  state.Selection().Clear();
  const QSize bounds = host->Size();
  std::vector<PAuObject> pasted;
  TError error;
  // Paired with ResumeAlign below, which is reached on every path after this point, a failed paste
  // included.
  SuspendAlign(target);
  // The offsets passed are PasteOff minus the copied left and top: after copying objects whose
  // left-most left was 10, the first paste passes 8 - 10 = -2.
  const bool ok = PasteObjectsFromClipboardStream(target, stream, offsets.PasteOff - offsets.PasteXOff,
                                                  offsets.PasteOff - offsets.PasteYOff, bounds, &pasted, &error);
  for (TAuObject* object : pasted) {
    if (!CreateObjectControl(*object, host->ChildHost(), host->Context())) continue;
    state.Selection().Select(*object);
    result.push_back(object);
  }
  // Records whose controls could not be made do not stay behind unseen.
  std::erase_if(target.Objects, [&](const auto& child) {
    return std::find(pasted.begin(), pasted.end(), child.get()) != pasted.end() && !ControlOf(*child);
  });
  ResumeAlign(target);
  // The error is reported after cleanup; objects pasted before a failure are kept and still pushed
  // as a step.
  if (!ok) ReportError(error);
  // If nothing was pasted, PasteOff stays the same and no undo step is pushed.
  if (result.empty()) return result;
  ReSetObjectsOrder(target);
  // The next paste lands 8 further along.
  offsets.PasteOff += 8;
  PushEdit(state, SurfaceTexts::Paste, std::move(before));
  return result;
}

// ---- stacking ----

bool BringToFront(TDesignerState& state, TAuObject& primary) {
  TAuObject* root = PageRoot(state);
  // Tab sheets take no part in stacking.
  if (!root || primary.ObjectType == otTabSheet) return false;
  TAuObject& container = SelectionContainer(*root, &primary);
  const int index = IndexOf(container, primary);
  const int last = static_cast<int>(container.Objects.size()) - 1;
  QByteArray before;
  // An object already last, or not found, gives false with no stream written and no step pushed.
  if (index < 0 || index == last || !Before(state, before)) return false;
  if (!MoveAuObject(container, index, last)) return false;
  PushEdit(state, SurfaceTexts::BringToFront, std::move(before));
  return true;
}

bool SendToBack(TDesignerState& state, TAuObject& primary) {
  TAuObject* root = PageRoot(state);
  if (!root || primary.ObjectType == otTabSheet) return false;
  TAuObject& container = SelectionContainer(*root, &primary);
  const int index = IndexOf(container, primary);
  QByteArray before;
  // Index 0 is already at the back, and -1 means not found; both return false.
  if (index <= 0 || !Before(state, before)) return false;
  // The panel paints its own background beneath every child, so nothing else has to move.
  if (!MoveAuObject(container, index, 0)) return false;
  PushEdit(state, SurfaceTexts::SendToBack, std::move(before));
  return true;
}

// ---- places and sizes ----

bool AlignSelectedObjects(TDesignerState& state, const TAuObject& primary, int id) {
  TAuObject* root = PageRoot(state);
  // Ids outside 0..5 are refused; the primary object is left out of the changes and serves as the
  // reference.
  if (!root || id < 0 || id > 5) return false;
  const QRect reference = Surface::Bounds(primary);
  std::vector<std::pair<TAuObject*, QRect>> wanted;
  for (TAuObject* object : SelectedSiblings(state, primary))
    if (object != &primary) wanted.push_back({object, Surface::AlignedBounds(Surface::Bounds(*object), reference, id)});
  return ApplyBounds(state, SurfaceTexts::Align, wanted);
}

bool AlignToGrid(TDesignerState& state, const TAuObject& primary, const Surface::TGrid& grid) {
  TAuObject* root = PageRoot(state);
  if (!root) return false;
  std::vector<std::pair<TAuObject*, QRect>> wanted;
  for (TAuObject* object : SelectedSiblings(state, primary)) {
    QRect bounds = Surface::Bounds(*object);
    // Only the top-left corner is snapped; the size is kept.
    bounds.moveTopLeft(Surface::GridAligned(bounds.topLeft(), grid));
    wanted.push_back({object, bounds});
  }
  return ApplyBounds(state, SurfaceTexts::AlignToGrid, wanted);
}

bool MoveSelectedObject(TDesignerState& state, const TAuObject& primary, int dx, int dy) {
  TAuObject* root = PageRoot(state);
  if (!root) return false;
  std::vector<std::pair<TAuObject*, QRect>> wanted;
  for (TAuObject* object : SelectedSiblings(state, primary))
    wanted.push_back({object, Surface::Bounds(*object).translated(dx, dy)});
  return ApplyBounds(state, SurfaceTexts::Move, wanted, KeyboardMoveKey);
}

bool ResizeSelectedObject(TDesignerState& state, const TAuObject& primary, int dx, int dy) {
  TAuObject* root = PageRoot(state);
  if (!root) return false;
  std::vector<std::pair<TAuObject*, QRect>> wanted;
  for (TAuObject* object : SelectedSiblings(state, primary)) {
    const QRect b = Surface::Bounds(*object);
    // The top-left corner is kept and the size changes: dx -1 makes each object one unit narrower.
    wanted.push_back({object, QRect(b.x(), b.y(), b.width() + dx, b.height() + dy)});
  }
  return ApplyBounds(state, SurfaceTexts::Resize, wanted, KeyboardResizeKey);
}

bool PushGesture(TDesignerState& state, const std::vector<Surface::TGesture::TChange>& changes, bool resize) {
  std::vector<TFieldValuesCommand::TChange> before;
  for (const auto& change : changes)
    if (Surface::Bounds(*change.Object) != change.Before)
      before.push_back(BoundsBefore(state, change.Object, change.Before));
  if (before.empty()) return false;
  state.Push(
      TFieldValuesCommand::AlreadyMade(state, resize ? SurfaceTexts::Resize : SurfaceTexts::Move, std::move(before)));
  return true;
}

}  // namespace SurfaceCommands
