// The property grid's edits as undo steps: one command for every row of every record type, holding
// the targets, the fields the row writes and the values to swap in.
#pragma once

#include <vector>

#include "designer/PropertyRows.h"
#include "designer/UndoCommands.h"

// One change of fields on one or more targets (a typed value, a list choice, a committed number, an
// editor's OK, a reset; places and sizes from a drag, an alignment or the arrow keys): one undo
// step, whatever the number of targets. Changes carrying the same merge key (one value being typed,
// a run of arrow-key nudges) fold into the first; a folded change that is back where it started
// drops out of the history.
class TFieldValuesCommand : public TDesignerCommand {
 public:
  static constexpr int Id = 0x4D56;

  struct TChange {
    TRowTarget Target;
    std::vector<TFieldKey> Fields;
    TFieldValues Values;  // the values to put in; once applied, the values taken out
  };

  TFieldValuesCommand(TDesignerState& state, const QString& text, std::vector<TChange> changes, int mergeKey = 0);
  // A change already made to the records (a drag, a keyboard move): changes hold the values from
  // before it, and the first redo only takes note of it.
  static TFieldValuesCommand* AlreadyMade(TDesignerState& state, const QString& text, std::vector<TChange> before,
                                          int mergeKey = 0);

  int id() const override { return FMergeKey != 0 ? Id : -1; }
  int MergeKey() const { return FMergeKey; }
  bool mergeWith(const QUndoCommand* other) override;

 protected:
  bool Swap() override;

 private:
  // Whether every target holds the values this command would put back.
  bool BackAtStart();
  void Notify(const TChange& change, const TTargetRecords& records);

  std::vector<TChange> FChanges;
  int FMergeKey;
  bool FAlreadyMade = false;
};
