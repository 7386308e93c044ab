#include "designer/PropertyCommands.h"

#include <QCoreApplication>

#include "designer/SurfaceLogic.h"
#include "objects/ObjectControl.h"
#include "player/AutoRunForm.h"

namespace {
// Where an object of the loaded page is on the surface; empty for the page panel.
QRect PlaceOf(TDesignerState& state, const TAuObject* object) {
  TAuObject* root = state.EditPage().PanelObject();
  if (!root || !object || object == root) return {};
  // Docking asked for by a change is done before anything is measured.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return Surface::ObjectRect(*root, *object);
}
}  // namespace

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
    FAlreadyMade = false;
    TTargetRecords records;
    for (const TChange& change : FChanges)
      if (!ResolveTarget(State, change.Target, records)) return false;
    State.MarkPageEdited(true);
    return true;
  }
  for (TChange& change : FChanges) {
    TTargetRecords records;
    if (!ResolveTarget(State, change.Target, records) || change.Values.size() != change.Fields.size()) return false;
    // Every field is checked before any is changed, so a target is never left half swapped.
    for (size_t i = 0; i < change.Fields.size(); ++i) {
      TFieldValue current;
      if (!GetField(records, change.Fields[i], current) || current.Type() != change.Values[i].Type()) return false;
    }
    const QRect place = change.Target.Kind == TTargetKind::Object ? PlaceOf(State, records.Object) : QRect();
    for (size_t i = 0; i < change.Fields.size(); ++i)
      if (!SwapField(records, change.Fields[i], change.Values[i])) return false;
    Notify(change, records, place);
  }
  return true;
}

void TFieldValuesCommand::Notify(const TChange& change, const TTargetRecords& records, const QRect& placeBefore) {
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
  if (change.Target.Kind == TTargetKind::Page && (page || common || payload)) {
    State.PageValuesChanged();
  } else if (records.Object && (common || payload)) {
    // A change that moved nothing redraws only the object's own rectangle.
    const QRect place = PlaceOf(State, records.Object);
    if (!placeBefore.isEmpty() && place == placeBefore)
      State.ObjectLookChanged(*records.Object, place);
    else
      State.ObjectRecordChanged(*records.Object);
  }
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
