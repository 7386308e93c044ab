/*
 * Edits a menu's item tree in a dialog. Each TMenuItem becomes a TItemNode holding a TItemData
 * copy, and the side fields edit the data of the selected node. Every change sets Changed and
 * rebuilds a live menu bar preview from the tree. Drag and drop and Alt+Up/Alt+Down both go
 * through MoveNode, so the view never moves nodes by itself. On OK, Result turns the tree back
 * into items, writing each name and click actions into the item's hint, and hands them back only
 * when something changed and every hint could be written. EditMenuItems runs that whole cycle.
 */
#include "designer/MenuEditorForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"
#include "model/Actions.h"
#include "model/Errors.h"
#include "objects/MenuBuilder.h"

namespace {

// Flags, shortcut, bitmap and caption are copied one for one. The name and the click actions are
// both read out of the item's hint.
TItemData DataOf(const TMenuItem& item) {
  TItemData d;
  d.ShotCut = item.ShortCut;
  d.RadioItem = item.RadioItem;
  d.GroupIndex = item.GroupIndex;
  d.Enabled = item.Enabled;
  d.Default = item.Default;
  d.Checked = item.Checked;
  d.AutoCheck = item.AutoCheck;
  d.Visible = item.Visible;
  d.Image = item.Bitmap;
  // As typed: an "&" marks the access key ("&&" a literal one) and must come back on OK.
  d.Caption = item.Caption;
  d.Name = HintToName(item.Hint);
  // A hint that holds no readable list runs nothing when clicked; the editor shows it so.
  if (!HintToActions(item.Hint, d.ClickActions)) ClearActions(d.ClickActions);
  return d;
}

// Walks depth first, keeping the order of items, so the tree mirrors the menu. A null parent puts
// nodes at the top level.
void AddNodes(QTreeWidget& tree, QTreeWidgetItem* parent, const std::vector<TMenuItem>& items) {
  for (const TMenuItem& item : items) {
    auto* node = new TItemNode(DataOf(item));
    if (parent)
      parent->addChild(node);
    else
      tree.addTopLevelItem(node);
    AddNodes(tree, node, item.Items);
  }
}

// The item of node with its sub-items; a failure is reported only when asked (the preview is built
// quietly).
bool ItemOf(const QTreeWidgetItem* node, TMenuItem& item, bool report) {
  const TItemData& d = static_cast<const TItemNode*>(node)->Data;
  item.Caption = d.Caption;
  item.ShortCut = d.ShotCut;
  item.RadioItem = d.RadioItem;
  item.GroupIndex = d.GroupIndex;
  item.Enabled = d.Enabled;
  item.Default = d.Default;
  item.Checked = d.Checked;
  item.AutoCheck = d.AutoCheck;
  item.Visible = d.Visible;
  item.Bitmap = d.Image;
  TError error;
  // Writing the name and actions into the hint can fail. One failing node then fails the whole
  // conversion.
  if (!ActionsToHint(d.Name, d.ClickActions, item.Hint, &error)) {
    if (report) ReportError(error);
    return false;
  }
  // The children are cleared first, so converting into an item that already has sub-items does not
  // append to them.
  item.Items.clear();
  for (int i = 0; i < node->childCount(); ++i) {
    TMenuItem child;
    // The first failure in any descendant aborts the whole item, and the partly built child is
    // dropped.
    if (!ItemOf(node->child(i), child, report)) return false;
    item.Items.push_back(std::move(child));
  }
  return true;
}

// The node itself counts as within. So a node is within itself, and within each of its ancestors.
bool IsWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}

// Draws a caption as a menu does: the letter after "&" underlined, "&&" as one "&".
class TAccessKeyDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = item.text;
    // The text rectangle is taken while the caption is still set, so it matches where the style
    // would place that text.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // The style draws the row (selection, focus) without text; the caption follows on top.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    // The horizontal focus frame margin plus one keeps the caption clear of the frame.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const bool enabled = item.state & QStyle::State_Enabled;
    // Selected rows use the highlighted text colour, so the caption stays readable on the
    // selection.
    const QPalette::ColorRole role = item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    // The clip keeps a long caption inside its own cell. TextShowMnemonic below turns "&x" into an
    // underlined x.
    painter->setClipRect(textRect);
    style->drawItemText(painter, textRect.adjusted(margin, 0, -margin, 0),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, item.palette,
                        enabled, text, role);
    painter->restore();
  }
};

}  // namespace

void TItemNode::SetCaption(const QString& caption) {
  Data.Caption = caption;
  setText(0, caption);
  // The accessible text drops the access key marks, so assistive tools read the caption without
  // "&".
  setData(0, Qt::AccessibleTextRole, CaptionWithoutAccessKeys(caption));
}

// ---- the tree ----

TMenuTree::TMenuTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  // InternalMove allows drags only inside this tree. The overridden drop events keep the actual
  // move for the editor.
  setDragDropMode(QAbstractItemView::InternalMove);
  setDropIndicatorShown(true);
  setItemDelegate(new TAccessKeyDelegate(this));
}

// Drags from any other widget are refused outright.
void TMenuTree::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QTreeWidget::dragMoveEvent(event);
  // Only onto another node: the move itself is the editor's.
  if (!itemAt(event->position().toPoint())) event->ignore();
}

void TMenuTree::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  QTreeWidgetItem* node = currentItem();
  // The view must not move or remove anything itself.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  // The dragged node is taken to be the current item, because single selection makes the dragged
  // row current.
  if (event->source() == this && target && node) Q_EMIT NodeDropped(node, target);
}

// ---- the dialog ----

TMenuEditorForm::TMenuEditorForm(const std::vector<TMenuItem>& items, const TActionsContext& context, QWidget* parent)
    : QDialog(parent), FContext(context) {
  setObjectName(QStringLiteral("MenuEditorForm"));
  setWindowTitle(MenuEditorTexts::Caption);
  auto* layout = new QVBoxLayout(this);
  Preview = new QWidget(this);
  Preview->setObjectName(QStringLiteral("Preview"));
  Preview->setAccessibleName(MenuEditorTexts::PreviewName);
  auto* previewLayout = new QHBoxLayout(Preview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  // The minimum height comes from a temporary menu bar's size hint, so the preview area keeps its
  // height even when the menu has no items.
  Preview->setMinimumHeight(QMenuBar().sizeHint().height());
  layout->addWidget(Preview);

  auto* middle = new QHBoxLayout;
  ItemTree = new TMenuTree(this);
  ItemTree->setObjectName(QStringLiteral("ItemTree"));
  ItemTree->setAccessibleName(MenuEditorTexts::TreeName);
  // The filter on the tree handles Alt+Up and Alt+Down.
  ItemTree->installEventFilter(this);
  middle->addWidget(ItemTree, 1);

  auto* side = new QVBoxLayout;
  ItemBox = new QGroupBox(MenuEditorTexts::ItemProperties, this);
  auto* fields = new QFormLayout(ItemBox);
  CaptionEdit = new QLineEdit(ItemBox);
  CaptionEdit->setObjectName(QStringLiteral("CaptionEdit"));
  ShortCutBox = new QComboBox(ItemBox);
  ShortCutBox->setObjectName(QStringLiteral("ShortCutBox"));
  ShortCutBox->setEditable(true);
  // Typed shortcut text is not added to the list. Its text is parsed through TextToShortCut into
  // the selected item.
  ShortCutBox->setInsertPolicy(QComboBox::NoInsert);
  ShortCutBox->addItems(MenuShortCutTexts());
  ShortCutBox->setMaxVisibleItems(16);
  auto* actionsRow = new QHBoxLayout;
  ActionsSummary = new QLabel(ItemBox);
  ActionsSummary->setObjectName(QStringLiteral("ActionsSummary"));
  ActionsSummary->setFrameShape(QFrame::Panel);
  ActionsSummary->setFrameShadow(QFrame::Sunken);
  ActionsSummary->setCursor(Qt::PointingHandCursor);
  // The filter turns a left click on the summary label into the same action as the edit button.
  ActionsSummary->installEventFilter(this);
  ActionsButton = new QPushButton(MenuEditorTexts::EditActions, ItemBox);
  ActionsButton->setObjectName(QStringLiteral("ActionsButton"));
  ActionsButton->setAccessibleName(EditorTexts::OnClick);
  ActionsButton->setMaximumWidth(32);
  actionsRow->addWidget(ActionsSummary, 1);
  actionsRow->addWidget(ActionsButton);
  fields->addRow(MenuEditorTexts::CaptionLabel, CaptionEdit);
  fields->addRow(MenuEditorTexts::ShortCutLabel, ShortCutBox);
  fields->addRow(MenuEditorTexts::OnClickLabel, actionsRow);
  // Making the button the label's buddy lets the label's access key focus the button.
  if (auto* label = qobject_cast<QLabel*>(fields->labelForField(actionsRow))) label->setBuddy(ActionsButton);
  side->addWidget(ItemBox);
  AddRootButton = new QPushButton(MenuEditorTexts::AddRoot, this);
  AddSubButton = new QPushButton(MenuEditorTexts::AddSub, this);
  DeleteButton = new QPushButton(MenuEditorTexts::Delete, this);
  for (QPushButton* b : {AddRootButton, AddSubButton, DeleteButton}) side->addWidget(b);
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);

  const TOkCancel okCancel = MakeOkCancel(this);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  layout->addWidget(okCancel.Box);

  AddNodes(*ItemTree, nullptr, items);
  ItemTree->expandAll();
  // Nothing is current at start, so ShowSelected begins with the item fields and the Sub and
  // Delete buttons disabled.
  ItemTree->setCurrentItem(nullptr);

  connect(ItemTree, &QTreeWidget::currentItemChanged, this, &TMenuEditorForm::ShowSelected);
  // Both signals are connected, because the selection can change without the current item
  // changing, and SelectedNode depends on both.
  connect(ItemTree, &QTreeWidget::itemSelectionChanged, this, &TMenuEditorForm::ShowSelected);
  connect(ItemTree, &TMenuTree::NodeDropped, this, &TMenuEditorForm::MoveNode);
  // Typing updates the item at once; Enter in the box commits and keeps the editor open (the filter).
  CaptionEdit->installEventFilter(this);
  connect(CaptionEdit, &QLineEdit::textEdited, this, &TMenuEditorForm::CommitCaption);
  connect(CaptionEdit, &QLineEdit::editingFinished, this, &TMenuEditorForm::CommitCaption);
  // FShowing is checked so that ShowSelected's setEditText does not count as an edit by the
  // author.
  connect(ShortCutBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    TItemNode* node = SelectedNode();
    if (FShowing || !node) return;
    node->Data.ShotCut = TextToShortCut(text);
    SetChanged();
  });
  connect(ActionsButton, &QPushButton::clicked, this, &TMenuEditorForm::EditActionsClick);
  connect(AddRootButton, &QPushButton::clicked, this, &TMenuEditorForm::AddRootClick);
  connect(AddSubButton, &QPushButton::clicked, this, &TMenuEditorForm::AddSubClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TMenuEditorForm::DeleteClick);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Sets up the fields and the preview for the starting state, with no selection.
  ShowSelected();
  RebuildPreview();
  resize(560, 420);
}

TItemNode* TMenuEditorForm::SelectedNode() const {
  QTreeWidgetItem* node = ItemTree->currentItem();
  // A current item counts only while it is also selected. After a deselection the item can stay
  // current, and then the fields must be disabled.
  return node && node->isSelected() ? static_cast<TItemNode*>(node) : nullptr;
}

void TMenuEditorForm::ShowSelected() {
  TItemNode* node = SelectedNode();
  // FShowing stays set while the fields are filled, so that their change signals write nothing
  // back.
  FShowing = true;
  ItemBox->setEnabled(node != nullptr);
  AddSubButton->setEnabled(node != nullptr);
  DeleteButton->setEnabled(node != nullptr);
  if (node) {
    CaptionEdit->setText(node->Data.Caption);
    ShortCutBox->setEditText(ShortCutToText(node->Data.ShotCut));
    ActionsSummary->setText(node->Data.ClickActions.IsEmpty() ? EditorTexts::NoActions : EditorTexts::SomeActions);
  } else {
    CaptionEdit->clear();
    ShortCutBox->setEditText(QString());
    ActionsSummary->clear();
  }
  FShowing = false;
}

void TMenuEditorForm::CommitCaption() {
  TItemNode* node = SelectedNode();
  // The equality check stops editingFinished, for example on focus loss, from marking an unedited
  // caption as changed.
  if (FShowing || !node || node->Data.Caption == CaptionEdit->text()) return;
  node->SetCaption(CaptionEdit->text());
  SetChanged();
}

void TMenuEditorForm::SetChanged() {
  Changed = true;
  RebuildPreview();
}

void TMenuEditorForm::RebuildPreview() {
  // The old preview bar is deleted before a new one is built, so at most one bar sits in the
  // layout.
  for (QMenuBar* old : Preview->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) delete old;
  // Items() quietly yields an empty list when any hint cannot be written, and BuildMenuBar may
  // return no bar. In either case the preview stays empty.
  if (QMenuBar* bar = BuildMenuBar(Items(), {}, Preview)) Preview->layout()->addWidget(bar);
}

// Picks the first NamePrefix plus number not used among the new node's siblings. For example, with
// Prefix1 and Prefix3 taken, it picks Prefix2. Names are kept unique only among siblings.
QString TMenuEditorForm::NewItemName(QTreeWidgetItem* parent) const {
  QStringList names;
  const int count = parent ? parent->childCount() : ItemTree->topLevelItemCount();
  for (int i = 0; i < count; ++i)
    names << static_cast<TItemNode*>(parent ? parent->child(i) : ItemTree->topLevelItem(i))->Data.Name;
  for (int n = 1;; ++n) {
    const QString name = MenuEditorTexts::NamePrefix + QString::number(n);
    if (!names.contains(name)) return name;
  }
}

void TMenuEditorForm::AddNode(QTreeWidgetItem* parent) {
  TItemData data;
  data.Name = NewItemName(parent);
  // A new item's caption starts equal to its generated name.
  data.Caption = data.Name;
  auto* node = new TItemNode(std::move(data));
  if (parent) {
    parent->addChild(node);
    parent->setExpanded(true);
  } else {
    ItemTree->addTopLevelItem(node);
  }
  ItemTree->setCurrentItem(node);
  // Both current and selected are set, because SelectedNode requires both.
  node->setSelected(true);
  SetChanged();
  ShowSelected();
}

void TMenuEditorForm::AddRootClick() { AddNode(nullptr); }

void TMenuEditorForm::AddSubClick() {
  if (TItemNode* node = SelectedNode()) AddNode(node);
}

void TMenuEditorForm::DeleteClick() {
  TItemNode* node = SelectedNode();
  if (!node) return;
  // Deleting a tree item takes it out of the tree along with all its sub-items.
  delete node;
  SetChanged();
  ShowSelected();
}

void TMenuEditorForm::EditActionsClick() {
  TItemNode* node = SelectedNode();
  if (!node) return;
  // The copy turns ProjectAction off for this edit only, and FContext keeps its own value.
  TActionsContext context = FContext;
  context.ProjectAction = false;
  // The actions dialog edits the node's ClickActions in place. A cancel returns false and nothing
  // is marked changed.
  if (!DesignerDialogs().EditActions(node->Data.ClickActions, EditorTexts::OnClick, context)) return;
  SetChanged();
  ShowSelected();
}

bool TMenuEditorForm::MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* target) {
  // A target that is the node or lies within it is refused, so a node can never move into its own
  // subtree.
  if (!node || !target || IsWithin(target, node)) return false;
  // The expanded state is saved before the node is taken out and restored after it is inserted
  // again.
  const bool expanded = node->isExpanded();
  QTreeWidgetItem* from = node->parent();
  if (from)
    from->removeChild(node);
  else
    ItemTree->takeTopLevelItem(ItemTree->indexOfTopLevelItem(node));
  // The node lands just before the target, on the target's level. The target's index is read after
  // the removal, so it is right even within one parent. For example, top level A, B, C with C
  // dropped on A gives C, A, B.
  if (QTreeWidgetItem* to = target->parent())
    to->insertChild(to->indexOfChild(target), node);
  else
    ItemTree->insertTopLevelItem(ItemTree->indexOfTopLevelItem(target), node);
  node->setExpanded(expanded);
  ItemTree->setCurrentItem(node);
  node->setSelected(true);
  SetChanged();
  return true;
}

bool TMenuEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ActionsSummary && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && ActionsSummary->isEnabled()) {
    EditActionsClick();
    return true;
  }
  if (watched == CaptionEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CommitCaption();
      CaptionEdit->selectAll();
      return true;
    }
  }
  // Alt+Up and Alt+Down move the selected item among its siblings, for the keyboard.
  if (watched == ItemTree && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    TItemNode* node = SelectedNode();
    if (node && key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      QTreeWidgetItem* parent = node->parent();
      const int index = parent ? parent->indexOfChild(node) : ItemTree->indexOfTopLevelItem(node);
      const int count = parent ? parent->childCount() : ItemTree->topLevelItemCount();
      const auto sibling = [&](int i) { return parent ? parent->child(i) : ItemTree->topLevelItem(i); };
      if (key->key() == Qt::Key_Up && index > 0) {
        MoveNode(node, sibling(index - 1));
      } else if (key->key() == Qt::Key_Down && index + 1 < count) {
        // Moving down is done by moving the next sibling in front of the node. For example, with
        // A, B, C and A selected, B goes before A to give B, A, C. The node is then made current
        // again, because MoveNode made the sibling current.
        MoveNode(sibling(index + 1), node);
        ItemTree->setCurrentItem(node);
        node->setSelected(true);
      }
      // Alt+Up and Alt+Down are consumed even at either end of the siblings, so the tree view does
      // not treat them as plain arrow keys.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::vector<TMenuItem> TMenuEditorForm::Items() const {
  std::vector<TMenuItem> items;
  for (int i = 0; i < ItemTree->topLevelItemCount(); ++i) {
    TMenuItem item;
    if (!ItemOf(ItemTree->topLevelItem(i), item, false)) return {};
    items.push_back(std::move(item));
  }
  return items;
}

bool TMenuEditorForm::Result(std::vector<TMenuItem>& items) const {
  // A cancelled dialog, or one with nothing changed, returns false and leaves items untouched.
  if (result() != QDialog::Accepted || !Changed) return false;
  std::vector<TMenuItem> written;
  for (int i = 0; i < ItemTree->topLevelItemCount(); ++i) {
    TMenuItem item;
    // This time hint failures are reported to the author. Any failure returns false before items
    // is touched.
    if (!ItemOf(ItemTree->topLevelItem(i), item, true)) return false;
    written.push_back(std::move(item));
  }
  // The caller's items are replaced only after every top-level item has been converted.
  items = std::move(written);
  return true;
}

bool EditMenuItems(std::vector<TMenuItem>& items, const TActionsContext& context) {
  TMenuEditorForm form(items, context, QApplication::activeWindow());
  RunDialog(form);
  // Returns true only when the author accepted changed items that all converted. The changed items
  // are then in items.
  return form.Result(items);
}
