/*
 * Implements the property grid's undo step as a value swap: each change holds the values to write,
 * and Swap exchanges them with the record's current values, so the same call serves redo and undo.
 * An AlreadyMade command starts with the values from before the edit, and its first Swap only
 * resolves the targets and marks the page edited. Notify tells the designer state which kinds of
 * fields changed. mergeWith folds later edits with the same key into the first command, which
 * keeps the oldest values, and marks the step obsolete when the records are back at them.
 */
#include "designer/PropertyCommands.h"

TFieldValuesCommand::TFieldValuesCommand(TDesignerState& state, const QString& text, std::vector<TChange> changes,
                                         int mergeKey)
    : TDesignerCommand(state, text), FChanges(std::move(changes)), FMergeKey(mergeKey) {}

TFieldValuesCommand* TFieldValuesCommand::AlreadyMade(TDesignerState& state, const QString& text,
                                                      std::vector<TChange> before, int mergeKey) {
  auto* command = new TFieldValuesCommand(state, text, std::move(before), mergeKey);
  command->FAlreadyMade = true;
  return command;
}

bool TFieldValuesCommand::Swap() {
  if (FAlreadyMade) {
    // On the first redo the records already hold the new values and FChanges holds the old ones,
    // so nothing is swapped and the next undo puts the old ones back. A target that no longer
    // resolves fails the step.
    FAlreadyMade = false;
    TTargetRecords records;
    for (const TChange& change : FChanges)
      if (!ResolveTarget(State, change.Target, records)) return false;
    State.MarkPageEdited(true);
    return true;
  }
  for (TChange& change : FChanges) {
    TTargetRecords records;
    // Values and Fields pair one to one; a length mismatch fails the step.
    if (!ResolveTarget(State, change.Target, records) || change.Values.size() != change.Fields.size()) return false;
    // Every field is checked before any is changed, so a target is never left half swapped.
    for (size_t i = 0; i < change.Fields.size(); ++i) {
      TFieldValue current;
      if (!GetField(records, change.Fields[i], current) || current.Type() != change.Values[i].Type()) return false;
    }
    for (size_t i = 0; i < change.Fields.size(); ++i)
      if (!SwapField(records, change.Fields[i], change.Values[i])) return false;
    Notify(change, records);
  }
  return true;
}

void TFieldValuesCommand::Notify(const TChange& change, const TTargetRecords& records) {
  // Collects which field domains the change touched.
  bool project = false, entry = false, page = false, common = false, payload = false;
  for (const TFieldKey& key : change.Fields) {
    project |= key.Domain == TDomain::Project;
    entry |= key.Domain == TDomain::Entry;
    page |= key.Domain == TDomain::Page;
    common |= key.Domain == TDomain::Object;
    payload |= key.Domain == TDomain::Payload;
  }
  if (project || entry) {
    State.MarkProjectEdited(true);
    Q_EMIT State.ProjectSettingsChanged();
  }
  const bool pageTarget = change.Target.Kind == TTargetKind::Page;
  // When both kinds are present, Payload wins over Common. The last argument is false only for a
  // page target. Page fields mark the page edited only when no object record was notified.
  if ((common || payload) && records.Object)
    State.ObjectValuesChanged(*records.Object, payload ? TObjectChange::Payload : TObjectChange::Common, !pageTarget);
  else if (page)
    State.MarkPageEdited(true);
  // A page target also refreshes the page's shown values.
  if (pageTarget && (page || common || payload)) State.PageValuesChanged();
}

// Reads only and changes nothing; an unresolvable target counts as not back at start.
bool TFieldValuesCommand::BackAtStart() {
  for (const TChange& change : FChanges) {
    TTargetRecords records;
    if (!ResolveTarget(State, change.Target, records)) return false;
    for (size_t i = 0; i < change.Fields.size(); ++i) {
      TFieldValue current;
      if (!GetField(records, change.Fields[i], current) || !(current == change.Values[i])) return false;
    }
  }
  return true;
}

bool TFieldValuesCommand::mergeWith(const QUndoCommand* other) {
  const auto* o = dynamic_cast<const TFieldValuesCommand*>(other);
  // Key 0 never merges (id() is then -1). Changes that differ in count, target or fields stay
  // separate steps.
  if (!o || FMergeKey == 0 || o->FMergeKey != FMergeKey || o->FChanges.size() != FChanges.size()) return false;
  for (size_t i = 0; i < FChanges.size(); ++i)
    if (!(FChanges[i].Target == o->FChanges[i].Target) || FChanges[i].Fields != o->FChanges[i].Fields) return false;
  // This command keeps the values from before the first of the edits; the model holds the latest.
  if (BackAtStart()) setObsolete(true);
  return true;
}
