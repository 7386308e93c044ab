#include "designer/PropertyCommands.h"

#include "objects/ObjectControl.h"

TFieldValuesCommand::TFieldValuesCommand(TDesignerState& state, const QString& text, std::vector<TChange> changes,
                                         int mergeKey)
    : TDesignerCommand(state, text), FChanges(std::move(changes)), FMergeKey(mergeKey) {}

bool TFieldValuesCommand::Swap() {
  for (TChange& change : FChanges) {
    TTargetRecords records;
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
  if ((common || payload) && records.Object)
    if (TAuControl* control = ControlOf(*records.Object))
      control->RecordChanged(payload ? TRecordChange::Payload : TRecordChange::Common);
  if (page || common || payload) State.MarkPageEdited(true);
  if (change.Target.Kind == TTargetKind::Page && (page || common || payload))
    State.PageValuesChanged();
  else if (records.Object && (common || payload))
    State.ObjectRecordChanged(*records.Object);
}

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
  if (!o || FMergeKey == 0 || o->FMergeKey != FMergeKey || o->FChanges.size() != FChanges.size()) return false;
  for (size_t i = 0; i < FChanges.size(); ++i)
    if (!(FChanges[i].Target == o->FChanges[i].Target) || FChanges[i].Fields != o->FChanges[i].Fields) return false;
  // This command keeps the values from before the first of the edits; the model holds the latest.
  if (BackAtStart()) setObsolete(true);
  return true;
}
