// The property grid: a two-column item view of "Name" and "Value" under the project tree, showing
// the rows of the project, of a page or of the objects selected on the surface, with a filter box
// above it. Text rows apply while typing, number rows when their cell is left, list rows on choice,
// button rows through their editors; every applied change is one undo step.
//
// Several objects selected together show the rows all of them have, with an empty value where their
// values differ; a change applies to all of them as one step.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "designer/PropertyCommands.h"
#include "designer/PropertyRows.h"

class QLineEdit;
class TPropertyGrid;

// The grid's rows as a table: column 0 the row's name, column 1 its value.
class TPropertyModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TPropertyModel(TPropertyGrid& grid);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void Reset();
  void ValuesChanged();

 private:
  TPropertyGrid& FGrid;
};

// Paints names with their group images and the current row's name bold and underlined, colour
// swatches, fonts in their own font and the ellipsis of button rows; makes the in-place editors.
class TPropertyDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TPropertyDelegate(TPropertyGrid& grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // Where a button row's ellipsis is drawn in its value cell.
  static QRect EllipsisRect(const QRect& cell);

 private:
  TPropertyGrid& FGrid;
};

// The view: a real item view whose cells the keyboard reaches (arrows, Tab, F2 or typing to edit,
// Enter to commit, Escape to cancel, Ctrl+Enter or Alt+Down to run a button row's editor).
class TValueEditView : public QTableView {
  Q_OBJECT

 public:
  explicit TValueEditView(TPropertyGrid& grid, QWidget* parent = nullptr);
  using QTableView::edit;

  // The editor open in the grid, if any.
  QWidget* OpenEditor() const { return FEditor; }
  void SetOpenEditor(QWidget* editor) { FEditor = editor; }
  // Takes the open editor's value (it may be rejected) and closes it.
  void CommitOpenEditor();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  TPropertyGrid& FGrid;
  QPointer<QWidget> FEditor;
};

class TPropertyGrid : public QWidget {
  Q_OBJECT

 public:
  // Grid row of a group not shown.
  static constexpr int NoRow = 10000;

  explicit TPropertyGrid(TDesignerState& state, QWidget* parent = nullptr);
  ~TPropertyGrid() override;

  // ---- what is shown ----
  void ShowNothing();
  void ShowProject();
  void ShowPage(TFormData* page);
  // Objects of the loaded page, the primary one first.
  void ShowObjects(const std::vector<TAuObject*>& objects);

  // Set while the grid is being filled; edits are ignored then.
  bool Showing() const { return FShowing; }
  // Commits the value being edited; false when it was rejected (the command asking must not run).
  bool CommitPending();

  // Makes an object the selection (a new tab sheet); set by the main window.
  std::function<void(TAuObject*)> SelectObject;

  // ---- rows, for the views and the tests ----
  int RowCount() const { return static_cast<int>(FVisible.size()); }
  // Row i of those shown (0 is the first property row).
  const TRowSpec& Row(int i) const { return FRows[FVisible[i]].Spec; }
  QString RowName(int i) const { return Row(i).Name; }
  QString ValueText(int i) const { return FRows[FVisible[i]].Text; }
  // The shown row named name, or -1.
  int FindRow(const QString& name) const;
  // The value shown in the row named name ("" when there is none).
  QString Value(const QString& name) const;
  QStringList RowNames() const;
  // The list entries of a shown row.
  QStringList Entries(int i) const { return FRows[FVisible[i]].Entries; }
  // The grid row (title row 0, first property row 1) where group starts among the rows shown, or NoRow.
  int Marker(TRowGroup group) const { return FMarkers[static_cast<int>(group)]; }
  // The tree image of the first row and of a group's first row.
  QIcon RowImage(int i) const;
  // The colour of a colour cell, the font of a font cell (none where the targets differ).
  std::optional<TColor> Swatch(int i) const { return FRows[FVisible[i]].Swatch; }
  std::optional<TFont> CellFont(int i) const { return FRows[FVisible[i]].Font; }

  // ---- editing ----
  // Applies text to row i as typed (while typing: merged with the typing before it) or committed
  // (numbers, lists, open lists); false when the value was rejected.
  bool ApplyText(int i, const QString& text, bool typing = false);
  // Runs the editor of button row i and stores its result.
  void RunButton(int i);
  // Puts row i back to the default of each target's kind.
  void ResetRow(int i);
  // An editor opens on row i: what is typed from now merges into one step until it closes, and
  // Escape puts back the values the row has now.
  void BeginTyping(int i);
  void RevertTyping();
  void EndTyping();
  // The editor of row i committed its value: a page or an object renamed by what was typed offers
  // to update the places that name its old name, as one step with the rename.
  void FinishTyping(int i);
  // Rows whose name contains text (ignoring case); empty shows all.
  void SetFilter(const QString& text);

  TValueEditView* View() const { return FView; }
  QLineEdit* FilterBox() const { return FFilter; }
  TPropertyModel* Model() const { return FModel; }
  bool IsCurrentRow(int i) const;

 private:
  struct TBinding {
    size_t Target = 0;
    TRowSpec Spec;
  };
  struct TGridRow {
    TRowSpec Spec;  // the first target's
    std::vector<TBinding> Bindings;
    QStringList Entries;
    QString Text;  // empty where the targets' values differ
    std::optional<TColor> Swatch;
    std::optional<TFont> Font;
  };
  struct TTypingStart {
    int Row = -1;
    std::vector<TFieldValuesCommand::TChange> Values;
  };

  void Show(std::vector<TRowTarget> targets);
  std::vector<TGridRow> BuildRows();
  // The values of the rows shown; false when the rows themselves changed.
  bool RefreshValues();
  void Rebuild();
  void ComputeVisible();
  void FitNameColumn();
  TRowContext ContextFor(size_t target, const TTargetRecords& records) const;
  // Pushes the changes as one step; false when there are none.
  bool PushChanges(const QString& text, std::vector<TFieldValuesCommand::TChange> changes, int mergeKey);
  void ShowContextMenu(const QPoint& pos);

  // The state outlives the grid's use of it, except while the main window goes: an editor still
  // open then loses its focus and commits, and the grid must not touch the state any more.
  bool Alive() const { return !FAlive.isNull(); }

  TDesignerState& FState;
  QPointer<TDesignerState> FAlive;
  TPropertyModel* FModel = nullptr;
  TPropertyDelegate* FDelegate = nullptr;
  TValueEditView* FView = nullptr;
  QLineEdit* FFilter = nullptr;
  std::vector<TRowTarget> FTargets;
  std::vector<TGridRow> FRows;
  std::vector<int> FVisible;
  std::array<int, RowGroupCount> FMarkers{};
  bool FShowing = false;
  bool FRejected = false;
  bool FOfferingRename = false;  // the rename question is open (the editor may commit again)
  int FSession = 1;
  TTypingStart FTyping;
};
