/*
 * Undo commands for the designer, each built on one Swap that serves both redo and undo. Swap
 * applies the stored state, keeps what it replaced for the next call, and returns false when it
 * cannot act; TDesignerCommand then marks the command obsolete, and QUndoStack drops obsolete
 * commands. Covered here are inserting or removing a page, moving one, replacing a page's bytes,
 * exchanging project settings, and swapping an object's properties. Commands find pages by
 * reference and objects by path.
 */
#include "designer/UndoCommands.h"

TDesignerCommand::TDesignerCommand(TDesignerState& state, const QString& text) : State(state) { setText(text); }

// An obsolete command is removed from the undo stack, so a failed swap cannot be retried in the
// other direction.
void TDesignerCommand::redo() {
  if (!Swap()) setObsolete(true);
}

void TDesignerCommand::undo() {
  if (!Swap()) setObsolete(true);
}

// ---- page table ----

TPageTableCommand::TPageTableCommand(TDesignerState& state, const QString& text, int index,
                                     std::unique_ptr<TFormData> entry)
    : TDesignerCommand(state, text), FIndex(index), FHeld(std::move(entry)) {}

// This form holds no page, so the first Swap removes the page at FIndex; the other form inserts
// the page it holds.
TPageTableCommand::TPageTableCommand(TDesignerState& state, const QString& text, int index)
    : TDesignerCommand(state, text), FIndex(index) {}

// Each call flips what FHeld holds: it inserts the held page, or takes the page back out into
// FHeld. FReturnTo records the page loaded before the insertion and is passed to TakePage on the
// way back.
bool TPageTableCommand::Swap() {
  if (FHeld) {
    FReturnTo = State.LoadedPage();
    State.InsertPage(FIndex, std::move(FHeld));
  } else {
    FHeld = State.TakePage(FIndex, FReturnTo);
    if (!FHeld) return false;
  }
  State.MarkProjectEdited(true);
  return true;
}

TMovePageCommand::TMovePageCommand(TDesignerState& state, const QString& text, int from, int to)
    : TDesignerCommand(state, text), FFrom(from), FTo(to) {}

bool TMovePageCommand::Swap() {
  if (!State.MovePage(FFrom, FTo)) return false;
  // Swapping the ends means the next call reverses the move. For example, after moving 2 to 5, the
  // undo moves 5 back to 2.
  std::swap(FFrom, FTo);
  State.MarkProjectEdited(true);
  return true;
}

// ---- page content ----

TPageContentCommand::TPageContentCommand(TDesignerState& state, const QString& text, TFormData& page,
                                         QByteArray content)
    : TDesignerCommand(state, text), FPage(page), FContent(std::move(content)) {}

bool TPageContentCommand::Swap() {
  // The author sees the page that changes; a page that cannot be loaded is changed as a stream.
  State.LoadPage(&FPage);
  QByteArray current;
  // The page's current bytes are read before the stored ones are written, so FContent always holds
  // the state the next call restores.
  if (!State.PageBytes(FPage, current) || !State.SetPageBytes(FPage, FContent)) return false;
  FContent = std::move(current);
  if (State.LoadedPage() == &FPage) State.MarkPageEdited(true);
  return true;
}

// ---- project settings ----

TProjectSettingsCommand::TProjectSettingsCommand(TDesignerState& state, const QString& text, TMenuProject settings)
    : TDesignerCommand(state, text), FSettings(std::move(settings)) {
  // Pages are cleared so the stored settings do not hold their own copy of the forms.
  FSettings.Forms.clear();
}

bool TProjectSettingsCommand::Swap() {
  State.SwapProjectSettings(FSettings);
  State.MarkProjectEdited(true);
  return true;
}

// ---- objects ----

TObjectPropsCommand::TObjectPropsCommand(TDesignerState& state, const QString& text, const TObjectPath& path,
                                         TAuObjectProps props)
    : TDesignerCommand(state, text), FPath(path), FProps(std::move(props)) {}

bool TObjectPropsCommand::Swap() {
  // The object is looked up by path on every call rather than held by pointer. If the path no
  // longer resolves, the command becomes obsolete.
  TAuObject* object = State.Resolve(FPath);
  if (!object) return false;
  std::swap(object->Props(), FProps);
  // A rename too: the views hear of a changed record, not only of a changed look.
  State.ObjectValuesChanged(*object, TObjectChange::Common, false);
  State.ObjectRecordChanged(*object);
  return true;
}

// ---- surface edits ----

TPageEditCommand::TPageEditCommand(TDesignerState& state, const QString& text, TFormData& page, QByteArray before)
    : TPageContentCommand(state, text, page, std::move(before)) {}

// When FApplied is set, the first call only clears it and announces the change, because the edit
// is already on the page. Every later call swaps the bytes as a content command does.
bool TPageEditCommand::Swap() {
  if (!FApplied) return TPageContentCommand::Swap();
  FApplied = false;
  State.MarkPageEdited(true);
  // The views follow the edit as they follow any new content of the page.
  Q_EMIT State.PageContentChanged(&FPage);
  return true;
}
