/*
 * The property inspector: a filter box above a two-column table whose model, delegate and view all
 * read from TPropertyGrid. The grid resolves its targets (the project, a page, or one or more
 * objects) to records, keeps one row for each property that every target shares plus a visible
 * subset by filter, and turns typed text, list choices, button dialogs and resets into
 * TFieldValuesCommand steps on the undo stack. An editor opens a typing session: BeginTyping takes
 * a snapshot, edits applied while typing merge under the session number, Escape pushes the
 * snapshot back, and FinishTyping may replace a typed rename with a rename that updates
 * references. Show refreshes values in place when the rows keep their layout, and rebuilds them
 * otherwise.
 */
#include "designer/PropertyGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "designer/DesignerIcons.h"
#include "designer/RenameCommands.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "player/AutoRunForm.h"
#include "render/Caption.h"
#include "render/Colors.h"

namespace {

// The tree image slot of each group's first row.
int GroupImageSlot(TRowGroup group) {
  // Groups without their own image, and None, give -1; FormPanel and Shape share one.
  switch (group) {
    case TRowGroup::Alpha:
      return DesignerIcons::AlphaImage;
    case TRowGroup::Location:
      return DesignerIcons::LocationImage;
    case TRowGroup::Action:
      return DesignerIcons::ActionImage;
    case TRowGroup::FormMenuBar:
      return DesignerIcons::MenuBarImage;
    case TRowGroup::Cursor:
      return DesignerIcons::CursorImage;
    case TRowGroup::Align:
      return DesignerIcons::AlignImage;
    case TRowGroup::FormPanel:
    case TRowGroup::Shape:
      return DesignerIcons::BackgroundImage;
    case TRowGroup::Security:
      return DesignerIcons::SecurityImage;
    case TRowGroup::FontEffect:
      return DesignerIcons::FontEffectImage;
    case TRowGroup::ProjectForm:
      return DesignerIcons::PageImage;
    case TRowGroup::Anim:
      return DesignerIcons::AnimationImage;
    case TRowGroup::None:
      break;
  }
  return -1;
}

// The key of a row for several objects: rows of the same name, style and entries are one row.
bool SameRow(const TRowSpec& a, const TRowSpec& b) {
  // DynamicEntries functions cannot be compared, so only their presence counts.
  return a.Name == b.Name && a.Style == b.Style && a.Entries == b.Entries && a.Look == b.Look &&
         static_cast<bool>(a.DynamicEntries) == static_cast<bool>(b.DynamicEntries);
}

// Set on an editor once setEditorData has filled it.
constexpr const char* StartedProperty = "menuviaStarted";

}  // namespace

// ---- model ----

TPropertyModel::TPropertyModel(TPropertyGrid& grid) : QAbstractTableModel(&grid), FGrid(grid) {}

// A flat table: every valid parent has no children, and the row count is that of the visible rows.
int TPropertyModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FGrid.RowCount(); }

int TPropertyModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TPropertyModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FGrid.RowCount()) return {};
  const bool name = index.column() == 0;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      return name ? FGrid.RowName(index.row()) : FGrid.ValueText(index.row());
    // The delegate elides the value, so the tool tip carries it in full.
    case Qt::ToolTipRole:
      return name ? QVariant() : QVariant(FGrid.ValueText(index.row()));
    case Qt::AccessibleDescriptionRole:
      return name ? QVariant() : QVariant(FGrid.RowName(index.row()));
    default:
      return {};
  }
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return section == 0 ? InspectorTexts::NameTitle : InspectorTexts::ValueTitle;
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 1 && index.row() < FGrid.RowCount()) {
    const TRowSpec& row = FGrid.Row(index.row());
    // Name cells are never editable, since TValueEditView::edit sends them to the value. Button
    // rows are editable only when they also take typed text.
    if (row.Style != TRowStyle::Button || row.TypedToo) f |= Qt::ItemIsEditable;
  }
  return f;
}

void TPropertyModel::Reset() {
  // FRows and FVisible live in the grid, so an empty begin/end pair is enough to make views
  // re-read everything.
  beginResetModel();
  endResetModel();
}

void TPropertyModel::ValuesChanged() {
  // A range, not one cell: an open editor keeps what is being typed into it.
  if (FGrid.RowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(FGrid.RowCount() - 1, 1));
}

// ---- delegate ----

TPropertyDelegate::TPropertyDelegate(TPropertyGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

QRect TPropertyDelegate::EllipsisRect(const QRect& cell) {
  // A square at the cell's right edge, 2 pixels shorter than the cell and at least 8 wide. An
  // 18-pixel cell with right edge 99 gives x 83, width 16, height 16.
  const int side = std::max(cell.height() - 2, 8);
  return {cell.right() - side, cell.top() + 1, side, cell.height() - 2};
}

void TPropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  opt.text.clear();
  opt.icon = QIcon();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // The style draws only the background and selection; text and icon were cleared so that they are
  // drawn below.
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const int row = index.row();
  const bool selected = opt.state.testFlag(QStyle::State_Selected);
  const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  const QRect cell = opt.rect;
  painter->save();
  if (index.column() == 0) {
    const QIcon image = FGrid.RowImage(row);
    // A 16-pixel image sits 1 pixel in; the text starts 17 pixels in, clear of it.
    if (!image.isNull()) image.paint(painter, QRect(cell.left() + 1, cell.top() + (cell.height() - 16) / 2, 16, 16));
    QFont font = opt.font;
    if (FGrid.IsCurrentRow(row)) {
      font.setBold(true);
      font.setUnderline(true);
    }
    painter->setFont(font);
    painter->setPen(ink);
    const QRect textRect = cell.adjusted(17, 0, -2, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
    return;
  }

  const TRowSpec& spec = FGrid.Row(row);
  // The ellipsis shows only on the current row; other button rows use the whole cell for text.
  const bool button = spec.Style == TRowStyle::Button && FGrid.IsCurrentRow(row);
  QRect textRect = cell.adjusted(2, 0, button ? -EllipsisRect(cell).width() - 2 : -2, 0);
  QFont font = opt.font;
  QColor pen = ink;
  const std::optional<TColor> swatch = FGrid.Swatch(row);
  const std::optional<TFont> cellFont = FGrid.CellFont(row);
  if (spec.Look == TCellLook::Color && swatch) {
    // The swatch fills 2 to 16 pixels in, and the text moves to 18.
    const QRect box(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 16, cell.bottom() - 2));
    painter->fillRect(box, ToQColor(*swatch));
    painter->setPen(ink);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    textRect.setLeft(cell.left() + 18);
  } else if (spec.Look == TCellLook::Font && cellFont) {
    font = ToQFont(*cellFont);
    // The cell shows the face and colour of the font at the grid's own size (9 points when the
    // grid font has none), so rows keep their height.
    font.setPointSizeF(opt.font.pointSizeF() > 0 ? opt.font.pointSizeF() : 9);
    pen = ToQColor(cellFont->Color);
    const QColor back = opt.palette.color(QPalette::Base);
    // A font the colour of the grid stays readable on silver.
    if (!selected && pen.rgb() == back.rgb()) painter->fillRect(cell, QColor(0xC0, 0xC0, 0xC0));
  }
  painter->setFont(font);
  painter->setPen(pen);
  painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));
  if (button) {
    QStyleOptionButton b;
    b.rect = EllipsisRect(cell);
    b.text = QStringLiteral("...");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    b.palette = opt.palette;
    b.fontMetrics = opt.fontMetrics;
    style->drawControl(QStyle::CE_PushButton, &b, painter, widget);
  }
  painter->restore();
}

QSize TPropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Rows stay at least 18 pixels high, matching the image size and the view's row height.
  size.setHeight(std::max(size.height(), 18));
  return size;
}

QWidget* TPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  if (index.column() != 1 || index.row() >= FGrid.RowCount()) return nullptr;
  const int row = index.row();
  const TRowSpec& spec = FGrid.Row(row);
  QWidget* editor = nullptr;
  TPropertyGrid* grid = &FGrid;
  switch (spec.Style) {
    case TRowStyle::Button:
      // A button row that takes no typed text gets no editor; its value changes only through
      // RunButton.
      if (!spec.TypedToo) return nullptr;
      [[fallthrough]];
    case TRowStyle::Text:
    case TRowStyle::Number: {
      auto* line = new QLineEdit(parent);
      line->setFrame(false);
      // Each keystroke is applied at once with typing set, so the steps merge under the session
      // number.
      if (spec.AppliesWhileTyping())
        QObject::connect(line, &QLineEdit::textEdited, grid,
                         [grid, row](const QString& t) { grid->ApplyText(row, t, true); });
      editor = line;
      break;
    }
    case TRowStyle::List:
    case TRowStyle::OpenList: {
      auto* combo = new QComboBox(parent);
      combo->setFrame(false);
      combo->setEditable(spec.Style == TRowStyle::OpenList);
      if (combo->isEditable()) combo->setInsertPolicy(QComboBox::NoInsert);
      combo->addItems(FGrid.Entries(row));
      // activated comes only from a user's choice, so setEditorData's setCurrentIndex pushes
      // nothing. In an editable combo the choice counts as typing and merges with text typed
      // before it.
      QObject::connect(combo, &QComboBox::activated, grid,
                       [grid, combo, row](int) { grid->ApplyText(row, combo->currentText(), combo->isEditable()); });
      if (combo->isEditable())
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, grid,
                         [grid, row](const QString& t) { grid->ApplyText(row, t, true); });
      editor = combo;
      break;
    }
  }
  editor->setAccessibleName(spec.Name);
  // Starts a new session before any keystroke, so this editor's edits get their own merge key and
  // snapshot.
  FGrid.BeginTyping(row);
  FGrid.View()->SetOpenEditor(editor);
  return editor;
}

void TPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // Only when it opens: a refresh of the values while typing leaves the editor alone.
  if (editor->property(StartedProperty).toBool()) return;
  editor->setProperty(StartedProperty, true);
  const QString text = FGrid.ValueText(index.row());
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // A value not in the list leaves the combo's index alone; an editable combo still shows the
    // value as text.
    const int i = combo->findText(text, Qt::MatchExactly);
    if (i >= 0) combo->setCurrentIndex(i);
    if (combo->isEditable()) combo->setEditText(text);
  }
}

void TPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  const int row = index.row();
  if (row >= FGrid.RowCount()) return;
  QString text;
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    text = line->text();
  else if (auto* combo = qobject_cast<QComboBox*>(editor))
    text = combo->currentText();
  else
    return;
  // Rows applied while typing commit under the same session key, so the commit merges with the
  // keystrokes. Only an accepted commit can offer a rename.
  if (FGrid.ApplyText(row, text, FGrid.Row(row).AppliesWhileTyping())) FGrid.FinishTyping(row);
}

void TPropertyDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Only the editor being tracked ends the session; EndTyping bumps the session so later edits do
  // not merge with this editor's step.
  if (FGrid.View()->OpenEditor() == editor) {
    FGrid.View()->SetOpenEditor(nullptr);
    FGrid.EndTyping();
  }
  QStyledItemDelegate::destroyEditor(editor, index);
}

bool TPropertyDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  // A left release on the ellipsis of the current row runs the row's dialog. A double click runs
  // it only when the row takes no typed text; otherwise the double click opens the line editor.
  if (index.column() == 1 && index.row() < FGrid.RowCount() && FGrid.Row(index.row()).Style == TRowStyle::Button) {
    const TRowSpec& spec = FGrid.Row(index.row());
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && FGrid.IsCurrentRow(index.row()) &&
          EllipsisRect(option.rect).contains(mouse->position().toPoint())) {
        FGrid.RunButton(index.row());
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonDblClick && !spec.TypedToo) {
      FGrid.RunButton(index.row());
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- view ----

TValueEditView::TValueEditView(TPropertyGrid& grid, QWidget* parent) : QTableView(parent), FGrid(grid) {}

void TValueEditView::CommitOpenEditor() {
  if (QWidget* editor = FEditor) {
    // The commit pushes steps and can show dialogs; the editor is closed only if it is still the
    // open one afterwards, so it is never closed twice.
    commitData(editor);
    if (FEditor == editor) closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TValueEditView::keyPressEvent(QKeyEvent* event) {
  // Tab goes from cell to cell here; Ctrl+Tab (Ctrl+Shift+Tab) leaves the grid, as it leaves any
  // control that keeps Tab, so the keyboard is never caught in it.
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
      event->modifiers().testFlag(Qt::ControlModifier)) {
    // The view's own focusNextPrevChild would move to the next cell.
    QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
    return;
  }
  const QModelIndex current = currentIndex();
  // These keys apply only when no editor is open: Ctrl+Enter or Alt+Down opens the row, and plain
  // Enter edits it.
  if (current.isValid() && current.row() < FGrid.RowCount() && state() != EditingState) {
    const int row = current.row();
    const TRowSpec& spec = FGrid.Row(row);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool open = (enter && event->modifiers().testFlag(Qt::ControlModifier)) ||
                      (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    // On a button row the open keys run the dialog, and plain Enter does too when the row takes no
    // typed text.
    if (spec.Style == TRowStyle::Button && (open || (enter && !spec.TypedToo))) {
      FGrid.RunButton(row);
      event->accept();
      return;
    }
    if (open && (spec.Style == TRowStyle::List || spec.Style == TRowStyle::OpenList)) {
      const QModelIndex value = model()->index(row, 1);
      setCurrentIndex(value);
      // edit returns true only when an editor opened; the popup then drops the list at once.
      if (edit(value, EditKeyPressed, event))
        if (auto* combo = qobject_cast<QComboBox*>(FEditor.data())) combo->showPopup();
      event->accept();
      return;
    }
    // Plain Enter edits the value cell even when the name cell is current.
    if (enter && event->modifiers() == Qt::NoModifier) {
      const QModelIndex value = model()->index(row, 1);
      setCurrentIndex(value);
      edit(value, EditKeyPressed, event);
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

bool TValueEditView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Editing a name edits its value.
  if (index.isValid() && index.column() == 0 && trigger != NoEditTriggers && trigger != CurrentChanged) {
    const QModelIndex value = index.siblingAtColumn(1);
    if (!(model()->flags(value) & Qt::ItemIsEditable)) return false;
    setCurrentIndex(value);
    return QTableView::edit(value, trigger, event);
  }
  return QTableView::edit(index, trigger, event);
}

void TValueEditView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Escape takes back what was applied while typing.
  if (hint == QAbstractItemDelegate::RevertModelCache && editor == FEditor) FGrid.RevertTyping();
  QTableView::closeEditor(editor, hint);
}

void TValueEditView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The current row's name is drawn bold and underlined, and button rows show their ellipsis.
  for (const QModelIndex& index : {previous, current}) {
    if (!index.isValid()) continue;
    update(index.siblingAtColumn(0));
    update(index.siblingAtColumn(1));
  }
}

// ---- grid ----

TPropertyGrid::TPropertyGrid(TDesignerState& state, QWidget* parent) : QWidget(parent), FState(state), FAlive(&state) {
  setObjectName(QStringLiteral("PropertyGrid"));
  // No group has a first row until ComputeVisible finds one.
  FMarkers.fill(NoRow);
  FFilter = new QLineEdit(this);
  FFilter->setObjectName(QStringLiteral("PropertyFilter"));
  FFilter->setPlaceholderText(InspectorTexts::Filter);
  FFilter->setAccessibleName(InspectorTexts::Filter);
  FFilter->setClearButtonEnabled(true);

  FModel = new TPropertyModel(*this);
  FDelegate = new TPropertyDelegate(*this);
  FView = new TValueEditView(*this, this);
  FView->setObjectName(QStringLiteral("PropertyGridView"));
  FView->setAccessibleName(InspectorTexts::GridName);
  FView->setModel(FModel);
  FView->setItemDelegate(FDelegate);
  FView->verticalHeader()->hide();
  FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are at least 18 pixels high, or the font's height plus 4.
  FView->verticalHeader()->setDefaultSectionSize(std::max(18, FView->fontMetrics().height() + 4));
  FView->horizontalHeader()->setStretchLastSection(true);
  // A starting width; FitNameColumn adjusts it after each rebuild.
  FView->horizontalHeader()->resizeSection(0, 140);
  FView->horizontalHeader()->setHighlightSections(false);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setSelectionBehavior(QAbstractItemView::SelectItems);
  // AnyKeyPressed lets a typed key on a value start editing with that key.
  FView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // Tab moves from cell to cell; TValueEditView::keyPressEvent lets Ctrl+Tab leave.
  FView->setTabKeyNavigation(true);
  FView->setWordWrap(false);
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FView, &QWidget::customContextMenuRequested, this, &TPropertyGrid::ShowContextMenu);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FFilter);
  layout->addWidget(FView);
  setFocusProxy(FView);

  connect(FFilter, &QLineEdit::textChanged, this, &TPropertyGrid::SetFilter);
  // The first row shows the node's image, changed or not.
  connect(&FState, &TDesignerState::MarksChanged, FView->viewport(), qOverload<>(&QWidget::update));
}

TPropertyGrid::~TPropertyGrid() = default;

// ---- showing ----

void TPropertyGrid::ShowNothing() { Show({}); }

void TPropertyGrid::ShowProject() { Show({TRowTarget{TTargetKind::Project, {}}}); }

void TPropertyGrid::ShowPage(TFormData* page) {
  if (!page) return ShowNothing();
  // A page target is the page with an empty index path.
  Show({TRowTarget{TTargetKind::Page, TObjectPath{page, {}}}});
}

void TPropertyGrid::ShowObjects(const std::vector<TAuObject*>& objects) {
  std::vector<TRowTarget> targets;
  for (TAuObject* object : objects) {
    const TObjectPath path = FState.PathOf(object);
    // Objects whose path is invalid or has no indexes are left out; when none remain, the grid
    // shows nothing.
    if (path.IsValid() && !path.Indexes.empty()) targets.push_back({TTargetKind::Object, path});
  }
  Show(std::move(targets));
}

void TPropertyGrid::Show(std::vector<TRowTarget> targets) {
  if (!Alive()) return;
  // While FShowing is set, ApplyText, RunButton and ResetRow return at once, so nothing done
  // during the refresh becomes an edit.
  FShowing = true;
  const bool same = targets == FTargets;
  FTargets = std::move(targets);
  // With the same targets, the values are refreshed in place; new targets or a changed layout
  // rebuild the rows.
  if (!same || !RefreshValues()) Rebuild();
  FShowing = false;
}

TRowContext TPropertyGrid::ContextFor(size_t, const TTargetRecords& records) const {
  TRowContext context;
  context.State = &FState;
  context.Records = &records;
  context.SelectObject = SelectObject;
  return context;
}

// Rows come from the first target's rows, kept only when every other target has a matching row. If
// any target fails to resolve, there are no rows at all.
std::vector<TPropertyGrid::TGridRow> TPropertyGrid::BuildRows() {
  std::vector<TGridRow> rows;
  if (FTargets.empty()) return rows;
  std::vector<TTargetRecords> records(FTargets.size());
  std::vector<std::vector<TRowSpec>> specs(FTargets.size());
  for (size_t t = 0; t < FTargets.size(); ++t) {
    if (!ResolveTarget(FState, FTargets[t], records[t])) return rows;
    specs[t] = RowsFor(FTargets[t], records[t]);
  }
  const bool several = FTargets.size() > 1;
  for (const TRowSpec& spec : specs[0]) {
    // Names belong to one object each.
    if (several && !spec.Resettable) continue;
    TGridRow row;
    row.Spec = spec;
    row.Bindings.push_back({0, spec});
    for (size_t t = 1; t < FTargets.size(); ++t) {
      const auto match =
          std::find_if(specs[t].begin(), specs[t].end(), [&](const TRowSpec& s) { return SameRow(s, spec); });
      // The first target that lacks the row ends the search, and the check below drops the row.
      if (match == specs[t].end()) break;
      row.Bindings.push_back({t, *match});
    }
    if (row.Bindings.size() != FTargets.size()) continue;
    bool first = true, same = true;
    for (TBinding& b : row.Bindings) {
      const TRowContext context = ContextFor(b.Target, records[b.Target]);
      if (b.Spec.DynamicEntries) {
        b.Spec.Entries = b.Spec.DynamicEntries(context);
        // Generated list entries take their index as their value: {"A","B","C"} get 0, 1 and 2.
        if (b.Spec.Style == TRowStyle::List) {
          b.Spec.EntryValues.clear();
          for (int i = 0; i < b.Spec.Entries.size(); ++i) b.Spec.EntryValues.push_back(i);
        }
      }
      const TFieldValues values = ReadRowValues(b.Spec, records[b.Target]);
      const QString text = RowText(b.Spec, values, context);
      const std::optional<TColor> swatch =
          b.Spec.Codec && !values.empty() ? b.Spec.Codec->Swatch(values) : std::nullopt;
      const std::optional<TFont> font = b.Spec.Codec && !values.empty() ? b.Spec.Codec->CellFont(values) : std::nullopt;
      if (first) {
        row.Text = text;
        row.Swatch = swatch;
        row.Font = font;
        row.Entries = b.Spec.Entries;
        first = false;
      } else if (text != row.Text || swatch != row.Swatch || font != row.Font) {
        same = false;
      }
    }
    // Targets that differ in text, swatch or font show a blank cell.
    if (!same) {
      row.Text.clear();
      row.Swatch.reset();
      row.Font.reset();
    }
    // The first binding's spec has its generated entries filled in, which the spec copied at the
    // start of the loop lacked.
    row.Spec = row.Bindings.front().Spec;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool TPropertyGrid::RefreshValues() {
  std::vector<TGridRow> rows = BuildRows();
  // Succeeds only when the new rows line up one to one with the old ones in kind, entries and
  // TypedToo. Only values are then replaced, and the current cell, the filter and an open editor
  // stay.
  if (rows.size() != FRows.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!SameRow(rows[i].Spec, FRows[i].Spec) || rows[i].Entries != FRows[i].Entries ||
        rows[i].Spec.TypedToo != FRows[i].Spec.TypedToo)
      return false;
  FRows = std::move(rows);
  FModel->ValuesChanged();
  return true;
}

void TPropertyGrid::Rebuild() {
  // The current row is found again by name after the rebuild; the column defaults to the value
  // column.
  const QString currentName = FView->currentIndex().isValid() ? RowName(FView->currentIndex().row()) : QString();
  const int currentColumn = FView->currentIndex().isValid() ? FView->currentIndex().column() : 1;
  FRows = BuildRows();
  ComputeVisible();
  FModel->Reset();
  FitNameColumn();
  const int row = FindRow(currentName);
  // A row that is gone or filtered out leaves the current index as the reset left it.
  if (row >= 0) FView->setCurrentIndex(FModel->index(row, currentColumn));
}

void TPropertyGrid::FitNameColumn() {
  // Wide enough for the longest name (drawn bold when current) after its image, within reason.
  QFont bold = FView->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int widest = 0;
  for (const TGridRow& row : FRows) widest = std::max(widest, metrics.horizontalAdvance(row.Spec.Name));
  // Name width plus image plus margin, between 90 and three fifths of the viewport. Widest 200 on
  // a 300-pixel viewport gives clamp(225, 90, 180) = 180.
  const int width = std::clamp(widest + 17 + 8, 90, std::max(90, FView->viewport()->width() * 3 / 5));
  // With no rows, the column keeps its width.
  if (FRows.empty() || FView->horizontalHeader()->sectionSize(0) == width) return;
  FView->horizontalHeader()->resizeSection(0, width);
}

void TPropertyGrid::ComputeVisible() {
  FVisible.clear();
  const QString filter = FFilter->text().trimmed();
  for (int i = 0; i < static_cast<int>(FRows.size()); ++i)
    if (filter.isEmpty() || FRows[i].Spec.Name.contains(filter, Qt::CaseInsensitive)) FVisible.push_back(i);
  // Each group's marker is one more than its first visible row; if a group's first shown row is
  // visible row 4, its marker is 5. Filtering thus moves the group image to the first row shown.
  FMarkers.fill(NoRow);
  for (int i = 0; i < RowCount(); ++i) {
    int& marker = FMarkers[static_cast<int>(Row(i).Group)];
    if (Row(i).Group != TRowGroup::None && marker == NoRow) marker = i + 1;
  }
}

void TPropertyGrid::SetFilter(const QString& text) {
  // Called from outside, it sets the text and returns; textChanged calls it again, and that call
  // does the work.
  if (FFilter->text() != text) {
    FFilter->setText(text);  // comes back here through textChanged
    return;
  }
  // Any open editor is committed before the visible rows change, since its row index would then
  // name another row.
  CommitPending();
  ComputeVisible();
  FModel->Reset();
}

int TPropertyGrid::FindRow(const QString& name) const {
  if (name.isEmpty()) return -1;
  // Searches visible rows by name; the first match wins, and an empty name gives -1.
  for (int i = 0; i < RowCount(); ++i)
    if (RowName(i) == name) return i;
  return -1;
}

QString TPropertyGrid::Value(const QString& name) const {
  const int i = FindRow(name);
  return i >= 0 ? ValueText(i) : QString();
}

QStringList TPropertyGrid::RowNames() const {
  QStringList names;
  for (int i = 0; i < RowCount(); ++i) names << RowName(i);
  return names;
}

bool TPropertyGrid::IsCurrentRow(int i) const {
  return FView->currentIndex().isValid() && FView->currentIndex().row() == i;
}

QIcon TPropertyGrid::RowImage(int i) const {
  if (i < 0 || i >= RowCount() || FTargets.empty() || !Alive()) return {};
  // Row 0 shows the target's own image, changed or not; other rows show their group's image only
  // on the group's first visible row.
  if (i == 0) {
    const TRowTarget& target = FTargets.front();
    switch (target.Kind) {
      case TTargetKind::Project:
        // The project's state comes from ProjectChanged, not from FState.
        return DesignerIcons::TreeImage(ProjectChanged ? DesignerIcons::RootChangedImage : DesignerIcons::RootImage);
      case TTargetKind::Page:
        return DesignerIcons::TreeImage(FState.PageChanged(*target.Path.Page) ? DesignerIcons::PageChangedImage
                                                                              : DesignerIcons::PageImage);
      case TTargetKind::Object: {
        TTargetRecords records;
        // The kind of the object shown; the records are those of the loaded page.
        if (target.Path.Page == FState.LoadedPage() && ResolveTarget(FState, target, records))
          return DesignerIcons::TreeImage(GetObjectImageIndex(records.Object->ObjectType));
        return {};
      }
    }
  }
  const TRowGroup group = Row(i).Group;
  if (group != TRowGroup::None && Marker(group) == i + 1) return DesignerIcons::TreeImage(GroupImageSlot(group));
  return {};
}

// ---- editing ----

bool TPropertyGrid::PushChanges(const QString& text, std::vector<TFieldValuesCommand::TChange> changes, int mergeKey) {
  // With nothing to change, no step is pushed. Merge key 0 gives a step that never merges.
  if (changes.empty()) return false;
  FState.Push(new TFieldValuesCommand(FState, text, std::move(changes), mergeKey));
  return true;
}

bool TPropertyGrid::ApplyText(int i, const QString& text, bool typing) {
  // Returns false only when the text was rejected; a busy grid, a bad index or no change all give
  // true.
  if (FShowing || !Alive() || i < 0 || i >= RowCount()) return true;
  // i is a visible row, mapped through FVisible to FRows.
  const TGridRow& row = FRows[FVisible[i]];
  const QString name = row.Spec.Name;
  std::vector<TFieldValuesCommand::TChange> changes;
  for (const TBinding& b : row.Bindings) {
    TTargetRecords records;
    if (!b.Spec.Codec || !ResolveTarget(FState, FTargets[b.Target], records)) continue;
    const TFieldValues now = ReadRowValues(b.Spec, records);
    if (now.size() != b.Spec.Fields.size() || now.empty()) continue;
    TFieldValues next = now;
    // The text is parsed into a copy of each target's current values, so parts the text does not
    // set stay as they are.
    const TParsed parsed = b.Spec.Codec->Parse(b.Spec, text, next);
    if (parsed.Result == TParsed::Rejected) {
      FRejected = true;
      ShowMessageBox(parsed.Caption, parsed.Message, TMsgIcon::Information);
      // The rejection blocks the command that made the editor commit, not a later one.
      QTimer::singleShot(0, this, [this] { FRejected = false; });
      // A rejection stops the whole row, and changes parsed for earlier targets are not pushed;
      // ValuesChanged redraws the cells from the records.
      FModel->ValuesChanged();
      return false;
    }
    if (parsed.Result == TParsed::Ignored || next == now) continue;
    changes.push_back({FTargets[b.Target], b.Spec.Fields, std::move(next)});
  }
  // All targets' changes form one step; while typing, the session number merges it with the rest
  // of the editor's steps.
  PushChanges(InspectorTexts::ChangeRow.arg(name), std::move(changes), typing ? FSession : 0);
  return true;
}

void TPropertyGrid::RunButton(int i) {
  if (FShowing || !Alive() || i < 0 || i >= RowCount()) return;
  // Pending typed text goes in first; that can change the rows, so i is checked again.
  CommitPending();
  if (i >= RowCount()) return;
  // Copied, not referenced, so it stays valid if FRows is rebuilt before the step is pushed.
  const TGridRow row = FRows[FVisible[i]];
  if (row.Spec.Style != TRowStyle::Button || row.Bindings.empty()) return;
  const TBinding& first = row.Bindings.front();
  TTargetRecords records;
  if (!first.Spec.Codec || !ResolveTarget(FState, FTargets[first.Target], records)) return;
  const TFieldValues before = ReadRowValues(first.Spec, records);
  if (before.size() != first.Spec.Fields.size()) return;
  TFieldValues edited = before;
  // The dialog works on the first target's values; a cancelled dialog, or one that changes
  // nothing, pushes nothing.
  if (!first.Spec.Codec->Edit(first.Spec, edited, ContextFor(first.Target, records)) || edited == before) return;
  std::vector<TFieldValuesCommand::TChange> changes;
  for (const TBinding& b : row.Bindings) {
    TTargetRecords r;
    if (!ResolveTarget(FState, FTargets[b.Target], r)) continue;
    const TFieldValues now = ReadRowValues(b.Spec, r);
    if (now.size() != edited.size()) continue;
    bool sameTypes = true;
    for (size_t k = 0; k < now.size(); ++k) sameTypes &= now[k].Type() == edited[k].Type();
    if (!sameTypes) continue;
    TFieldValues next = now;
    // Carry writes the edited values into a copy of each target's own values; targets whose field
    // count or types differ are skipped.
    b.Spec.Codec->Carry(edited, next);
    if (!(next == now)) changes.push_back({FTargets[b.Target], b.Spec.Fields, std::move(next)});
  }
  PushChanges(InspectorTexts::ChangeRow.arg(row.Spec.Name), std::move(changes), 0);
}

void TPropertyGrid::ResetRow(int i) {
  if (FShowing || !Alive() || i < 0 || i >= RowCount()) return;
  CommitPending();
  if (i >= RowCount()) return;
  const TGridRow row = FRows[FVisible[i]];
  std::vector<TFieldValuesCommand::TChange> changes;
  for (const TBinding& b : row.Bindings) {
    TTargetRecords records;
    if (!ResolveTarget(FState, FTargets[b.Target], records)) continue;
    const TFieldValues now = ReadRowValues(b.Spec, records);
    TFieldValues defaults = DefaultRowValues(b.Spec, FTargets[b.Target], records);
    // Targets without defaults, or already at them, are skipped; the rest form one step.
    if (defaults.size() != b.Spec.Fields.size() || defaults.empty() || defaults == now) continue;
    changes.push_back({FTargets[b.Target], b.Spec.Fields, std::move(defaults)});
  }
  PushChanges(InspectorTexts::ResetRow.arg(row.Spec.Name), std::move(changes), 0);
}

void TPropertyGrid::BeginTyping(int i) {
  // A new session number, so this editor's edits merge only with each other.
  ++FSession;
  FTyping = {};
  if (!Alive() || i < 0 || i >= RowCount()) return;
  FTyping.Row = i;
  for (const TBinding& b : FRows[FVisible[i]].Bindings) {
    TTargetRecords records;
    if (!ResolveTarget(FState, FTargets[b.Target], records)) continue;
    TFieldValues values = ReadRowValues(b.Spec, records);
    // The snapshot keeps each target's values from before typing, for Escape and for the rename
    // offer.
    if (values.size() == b.Spec.Fields.size() && !values.empty())
      FTyping.Values.push_back({FTargets[b.Target], b.Spec.Fields, std::move(values)});
  }
}

void TPropertyGrid::RevertTyping() {
  // Only rows applied while typing have reached the records, so other rows have nothing to take
  // back.
  if (!Alive() || FTyping.Row < 0 || FTyping.Row >= RowCount() ||
      !FRows[FVisible[FTyping.Row]].Spec.AppliesWhileTyping())
    return;
  std::vector<TFieldValuesCommand::TChange> changes;
  for (const auto& start : FTyping.Values) {
    TTargetRecords records;
    if (!ResolveTarget(FState, start.Target, records)) continue;
    TFieldValues now(start.Fields.size());
    bool read = true;
    for (size_t k = 0; k < start.Fields.size(); ++k) read &= GetField(records, start.Fields[k], now[k]);
    if (read && !(now == start.Values)) changes.push_back(start);
  }
  // Merged with what was typed, the step is back at its start and leaves the history.
  PushChanges(InspectorTexts::ChangeRow.arg(RowName(FTyping.Row)), std::move(changes), FSession);
}

void TPropertyGrid::FinishTyping(int i) {
  // Only a single-target edit of one field qualifies, and not while a rename offer is already
  // open.
  if (FOfferingRename || !Alive() || FTyping.Row != i || FTyping.Values.size() != 1) return;
  const TFieldValuesCommand::TChange start = FTyping.Values.front();
  if (start.Fields.size() != 1 || start.Values.size() != 1) return;
  const TFieldKey& key = start.Fields.front();
  const bool page = key.Domain == TDomain::Entry && key.Path == "FormName";
  const bool object = key.Domain == TDomain::Object && key.Path == "ObjectName";
  const QString* oldName = start.Values.front().As<QString>();
  TTargetRecords records;
  // Only a page's FormName or an object's ObjectName, read from the snapshot, can start a rename.
  if ((!page && !object) || !oldName || !ResolveTarget(FState, start.Target, records)) return;
  TRenamePlan plan;
  if (page) {
    if (!records.Entry || records.Entry->FormName == *oldName ||
        !PlanPageRename(FState, *records.Entry, *oldName, plan))
      return;
  } else {
    if (!records.Object || records.Object->ObjectName == *oldName || start.Target.Path.Indexes.empty()) return;
    // The object's path on its page: its ancestors' names, then its own.
    QString prefix;
    const TAuObject* at = FState.EditPage().PanelObject();
    // Walks from the edit page's panel object along every index but the last. For indexes {2,0}
    // with Objects[2] named Group: "Group - Old" becomes "Group - New".
    for (size_t k = 0; at && k + 1 < start.Target.Path.Indexes.size(); ++k) {
      at = at->Objects[size_t(start.Target.Path.Indexes[k])].get();
      prefix += at->ObjectName + QStringLiteral(" - ");
    }
    if (!PlanObjectRename(FState, *start.Target.Path.Page, prefix + *oldName, prefix + records.Object->ObjectName,
                          plan))
      return;
  }
  if (plan.Count == 0) return;
  // Kept because the dialog can end the editor, which bumps FSession.
  const int session = FSession;
  FOfferingRename = true;
  const bool update = AskRenameUpdates(plan);
  FOfferingRename = false;
  if (!update || !Alive()) return;
  // The typed rename, on top of the history, gives way to the one step of rename and updates.
  QUndoStack& stack = FState.UndoStack();
  const auto* typed =
      stack.index() > 0 ? dynamic_cast<const TFieldValuesCommand*>(stack.command(stack.index() - 1)) : nullptr;
  // Only this editor's typed step on top of the stack is replaced; otherwise the rename stays as
  // typed.
  if (!typed || typed->MergeKey() != session) return;
  // Undo restores the old name, so the rename step applies from it.
  stack.undo();
  PushRename(FState, std::move(plan));
  // A later commit of the same editor starts from the new name.
  if (FTyping.Row == i) BeginTyping(i);
}

void TPropertyGrid::EndTyping() {
  // Bumps the session so that a later edit cannot merge into this editor's step.
  ++FSession;
  FTyping = {};
}

bool TPropertyGrid::CommitPending() {
  if (FView->OpenEditor()) FView->CommitOpenEditor();
  // false when the commit's text was rejected; the flag is cleared either way.
  const bool ok = !FRejected;
  FRejected = false;
  return ok;
}

void TPropertyGrid::ShowContextMenu(const QPoint& pos) {
  const QModelIndex index = FView->indexAt(pos);
  if (!index.isValid() || index.row() >= RowCount()) return;
  const int row = index.row();
  // A right click also makes that cell current.
  FView->setCurrentIndex(index);
  QMenu menu(this);
  QAction* reset = menu.addAction(InspectorTexts::ResetToDefault);
  // Reset is offered only for resettable rows that write at least one field.
  reset->setEnabled(Row(row).Resettable && !Row(row).Fields.empty());
  if (menu.exec(FView->viewport()->mapToGlobal(pos)) == reset) ResetRow(row);
}
