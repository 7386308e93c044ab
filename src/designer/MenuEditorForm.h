// The menu editor: a page's main menu or an object's popup menu as a tree of items, each with its
// caption, short cut and click actions; written back on OK after a change.
#pragma once

#include <QDialog>
#include <QTreeWidget>
#include <vector>

#include "designer/DesignerDialogs.h"
#include "model/Project.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace MenuEditorTexts {
inline const QString Caption = QStringLiteral("Menu Editor");
inline const QString ItemProperties = QStringLiteral("Menu Item Properties");
inline const QString CaptionLabel = QStringLiteral("Caption:");
inline const QString ShortCutLabel = QStringLiteral("Shot Cut:");
inline const QString OnClickLabel = QStringLiteral("OnClick:");
inline const QString EditActions = QStringLiteral("...");
inline const QString AddRoot = QStringLiteral("Add Root Item");
inline const QString AddSub = QStringLiteral("Add Sub Item");
inline const QString Delete = QStringLiteral("Delete Item");
inline const QString NamePrefix = QStringLiteral("MenuItem");
inline const QString TreeName = QStringLiteral("Menu items");
inline const QString PreviewName = QStringLiteral("Menu preview");
}  // namespace MenuEditorTexts

// One item while the editor is open.
struct TItemData {
  TShortCut ShotCut = 0;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  bool Enabled = true;
  bool Default = false;
  bool Checked = false;
  bool AutoCheck = false;
  bool Visible = true;
  TPicture Image;
  QString Caption;
  QString Name;
  TAuActions ClickActions;
};

// A node of the editor's tree, carrying its item. The node's text is the caption as typed; the tree
// draws its access key underlined, and screen readers get the caption as the menu says it.
class TItemNode : public QTreeWidgetItem {
 public:
  explicit TItemNode(TItemData data) : Data(std::move(data)) { SetCaption(Data.Caption); }
  void SetCaption(const QString& caption);
  TItemData Data;
};

// The tree: a node dragged onto another moves, with its sub-items, in front of it; captions show
// their access keys as the menus do.
class TMenuTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TMenuTree(QWidget* parent = nullptr);

 Q_SIGNALS:
  void NodeDropped(QTreeWidgetItem* node, QTreeWidgetItem* target);

 protected:
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TMenuEditorForm : public QDialog {
  Q_OBJECT

 public:
  TMenuEditorForm(const std::vector<TMenuItem>& items, const TActionsContext& context, QWidget* parent = nullptr);

  QWidget* Preview = nullptr;  // the menu as it will show, rebuilt after every change
  TMenuTree* ItemTree = nullptr;
  QGroupBox* ItemBox = nullptr;
  QLineEdit* CaptionEdit = nullptr;      // caption
  QComboBox* ShortCutBox = nullptr;      // short cut
  QLabel* ActionsSummary = nullptr;      // actions summary
  QPushButton* ActionsButton = nullptr;  // "..."
  QPushButton* AddRootButton = nullptr;  // Add Root Item
  QPushButton* AddSubButton = nullptr;   // Add Sub Item
  QPushButton* DeleteButton = nullptr;   // Delete Item
  QPushButton* OkButton = nullptr;       // OK
  QPushButton* CancelButton = nullptr;   // Cancel

  bool Changed = false;

  TItemNode* SelectedNode() const;
  void AddRootClick();
  void AddSubClick();
  void DeleteClick();
  void EditActionsClick();
  // Moves node, with its sub-items, in front of target at target's level; nothing onto itself or
  // one of its own sub-items. True when it moved.
  bool MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* target);

  // The menu the tree describes.
  std::vector<TMenuItem> Items() const;
  // On OK after a change: the menu and true.
  bool Result(std::vector<TMenuItem>& items) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelected();
  void RebuildPreview();
  // "MenuItem" + the smallest n from 1 that no child of parent (the top level for null) bears.
  QString NewItemName(QTreeWidgetItem* parent) const;
  void AddNode(QTreeWidgetItem* parent);
  void SetChanged();
  // The caption box's text into the selected item (typing, Enter, leaving the box).
  void CommitCaption();

  TActionsContext FContext;
  bool FShowing = false;
};

bool EditMenuItems(std::vector<TMenuItem>& items, const TActionsContext& context);
