/*
 * Builds and maintains the project tree: one root, one child per page in the project's form order,
 * and object nodes below each page. Page nodes keep their TFormData pointer, and linked object
 * nodes their TAuObject pointer, as an integer in Qt::UserRole. Outline nodes keep nothing there,
 * so lookups by record pass them by, and callers find them again through child-index paths
 * (PathBelowPage, ItemAtPath). Each node's image slot sits in ImageSlotRole so that SetImage can
 * skip repeated icon changes. Build rebuilds everything, the page and object methods patch parts
 * in place, and UpdateTreeNodeTexts and UpdateTreeNodeImages refresh the labels and icons.
 */
#include "designer/ProjectTree.h"

#include <QHeaderView>

#include "designer/DesignerIcons.h"
#include "model/Globals.h"

namespace {
// Records the expanded flag of item and of every node below it, depth first, each paired with its
// child-index path from the starting item. path works as a stack, pushed before each child and
// popped after, so it is back to its input on return. Example: a page whose second child has one
// child gives {}, {0}, {1}, {1,0}.
void SaveExpanded(QTreeWidgetItem* item, std::vector<std::pair<std::vector<int>, bool>>& states,
                  std::vector<int>& path) {
  states.emplace_back(path, item->isExpanded());
  for (int i = 0; i < item->childCount(); ++i) {
    path.push_back(i);
    SaveExpanded(item->child(i), states, path);
    path.pop_back();
  }
}
}  // namespace

TProjectTree::TProjectTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("ProjectTreeView"));
  // Its header, which would name it, is hidden.
  setAccessibleName(QStringLiteral("Project"));
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(16, 16));
  // Every row is one line of text with a 16-pixel icon, so the view can skip measuring each row.
  setUniformRowHeights(true);
  header()->setStretchLastSection(true);
}

// ---- building ----

void TProjectTree::ClearAll() { clear(); }

void TProjectTree::Build() {
  // Clearing first keeps the root at topLevelItem(0), which RootItem relies on.
  clear();
  auto* root = new QTreeWidgetItem(this, QStringList(QStringLiteral("Project")));
  SetImage(root, DesignerIcons::RootImage);
  for (const auto& form : Project.Forms) {
    QTreeWidgetItem* page = NewPageItem(form.get());
    root->addChild(page);
    // Outline nodes carry no records; only ShowAuObjectSubTreeNode and AddObjectTreeNode link
    // nodes to live objects.
    ShowOutline(page, form->ObjectInfo.get());
  }
  root->setExpanded(true);
  // Replaces the plain "Project" root text with the title and adds the page markers.
  UpdateTreeNodeTexts();
}

// The entry is stored as an integer that PageOf casts back. The node does not own the entry, so
// the entry has to outlive the node. The item has no parent yet; the caller inserts it.
QTreeWidgetItem* TProjectTree::NewPageItem(TFormData* entry) {
  auto* page = new QTreeWidgetItem(QStringList(entry->FormName));
  page->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
  SetImage(page, DesignerIcons::PageImage);
  return page;
}

void TProjectTree::ShowOutline(QTreeWidgetItem* pageItem, const TObjectInfo* outline) {
  const bool expanded = pageItem->isExpanded();
  // Children detached by takeChildren belong to no tree, so qDeleteAll frees them.
  qDeleteAll(pageItem->takeChildren());
  // A lambda cannot name itself, so it receives itself as self in order to recurse.
  const auto add = [](const auto& self, QTreeWidgetItem* parent, const TObjectInfo& info) -> void {
    for (const auto& child : info.Objects) {
      auto* item = new QTreeWidgetItem(parent, QStringList(child->ObjectName));
      SetImage(item, GetObjectImageIndex(child->ObjectType));
      self(self, item, *child);
    }
  };
  if (outline) add(add, pageItem, *outline);
  // Puts back the flag that was read before the children were replaced. A null outline leaves the
  // page with no children.
  pageItem->setExpanded(expanded);
}

// ---- nodes ----

QTreeWidgetItem* TProjectTree::PageItem(const TFormData* entry) const {
  QTreeWidgetItem* root = RootItem();
  if (!root || !entry) return nullptr;
  // Linear search over the root's direct children only, comparing the stored entry pointers.
  for (int i = 0; i < root->childCount(); ++i)
    if (PageOf(root->child(i)) == entry) return root->child(i);
  return nullptr;
}

QTreeWidgetItem* TProjectTree::ObjectItem(const TAuObject* object) const {
  QTreeWidgetItem* root = RootItem();
  if (!root || !object) return nullptr;
  // Depth-first search for the first node whose stored pointer equals object.
  const auto find = [&](const auto& self, QTreeWidgetItem* item) -> QTreeWidgetItem* {
    for (int i = 0; i < item->childCount(); ++i) {
      QTreeWidgetItem* child = item->child(i);
      if (ObjectOf(child) == object) return child;
      if (QTreeWidgetItem* found = self(self, child)) return found;
    }
    return nullptr;
  };
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* page = root->child(i);
    // Only the loaded page's nodes carry records.
    if (page->childCount() && !ObjectOf(page->child(0))) continue;
    if (QTreeWidgetItem* found = find(find, page)) return found;
  }
  return nullptr;
}

int TProjectTree::Level(const QTreeWidgetItem* item) {
  if (!item) return -1;
  int level = 0;
  // Counts ancestors: the root gives 0, a page 1, its objects 2 and deeper.
  for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++level;
  return level;
}

QTreeWidgetItem* TProjectTree::PageNodeOf(QTreeWidgetItem* item) {
  if (Level(item) < 1) return nullptr;
  while (Level(item) > 1) item = item->parent();
  return item;
}

TFormData* TProjectTree::PageOf(const QTreeWidgetItem* item) {
  // Only level-1 nodes hold a TFormData; deeper nodes hold an object pointer, so the level checks
  // keep the two casts apart.
  if (Level(item) != 1) return nullptr;
  return reinterpret_cast<TFormData*>(item->data(0, Qt::UserRole).value<quintptr>());
}

TAuObject* TProjectTree::ObjectOf(const QTreeWidgetItem* item) {
  if (Level(item) < 2) return nullptr;
  // An unlinked node has no UserRole data, which converts to 0, so the result is null.
  return reinterpret_cast<TAuObject*>(item->data(0, Qt::UserRole).value<quintptr>());
}

std::vector<int> TProjectTree::PathBelowPage(const QTreeWidgetItem* item) {
  std::vector<int> path;
  // Walks upward and inserts each index at the front, so the path reads from the page down. The
  // second child of a page's first child gives {0, 1}; a page or the root gives an empty path.
  for (; Level(item) > 1; item = item->parent())
    path.insert(path.begin(), item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item)));
  return path;
}

QTreeWidgetItem* TProjectTree::ItemAtPath(QTreeWidgetItem* pageItem, const std::vector<int>& path) {
  QTreeWidgetItem* item = pageItem;
  for (int i : path) {
    // A negative or out-of-range index, at any depth, gives null; an empty path gives pageItem
    // itself.
    if (!item || i < 0 || i >= item->childCount()) return nullptr;
    item = item->child(i);
  }
  return item;
}

int TProjectTree::ImageSlot(const QTreeWidgetItem* item) { return item ? item->data(0, ImageSlotRole).toInt() : -1; }

void TProjectTree::SetImage(QTreeWidgetItem* item, int slot) {
  // The isValid test matters: toInt of unset data is 0, which could match slot 0 and skip the
  // first icon.
  if (item->data(0, ImageSlotRole).isValid() && item->data(0, ImageSlotRole).toInt() == slot) return;
  item->setData(0, ImageSlotRole, slot);
  item->setIcon(0, DesignerIcons::TreeImage(slot));
}

void TProjectTree::LinkObject(QTreeWidgetItem* item, TAuObject* object) {
  // A null object stores 0, which unlinks the node.
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

// ---- pages ----

void TProjectTree::InsertPageNode(TFormData* entry, int index) {
  QTreeWidgetItem* root = RootItem();
  if (!root) return;
  QTreeWidgetItem* page = NewPageItem(entry);
  // The index is clamped: with 3 pages, index 7 appends at 3 and -1 inserts at 0.
  root->insertChild(std::clamp(index, 0, root->childCount()), page);
  ShowOutline(page, entry->ObjectInfo.get());
}

// Deleting the item detaches it from the root and frees its subtree; a null result from PageItem
// deletes nothing.
void TProjectTree::RemovePageNode(const TFormData* entry) { delete PageItem(entry); }

void TProjectTree::MovePageNode(int from, int to) {
  QTreeWidgetItem* root = RootItem();
  // to is the page's position after the move; taking the node out first shifts later pages, so in
  // 4 pages, from 0 to 2 leaves it third.
  if (!root || from < 0 || from >= root->childCount() || to < 0 || to >= root->childCount() || from == to) return;
  // Taking a node out forgets which of its nodes were open.
  std::vector<std::pair<std::vector<int>, bool>> expanded;
  std::vector<int> path;
  SaveExpanded(root->child(from), expanded, path);
  QTreeWidgetItem* page = root->takeChild(from);
  root->insertChild(to, page);
  // The subtree moves whole, so the saved paths still point at the same nodes.
  for (const auto& [at, open] : expanded)
    if (QTreeWidgetItem* item = ItemAtPath(page, at)) item->setExpanded(open);
}

void TProjectTree::UnlinkObjects(QTreeWidgetItem* pageItem) {
  if (!pageItem) return;
  const auto unlink = [](const auto& self, QTreeWidgetItem* item) -> void {
    for (int i = 0; i < item->childCount(); ++i) {
      // Only the record pointer is cleared; texts and images stay, and the page node keeps its
      // entry. ObjectItem then skips this page.
      LinkObject(item->child(i), nullptr);
      self(self, item->child(i));
    }
  };
  unlink(unlink, pageItem);
}

// ---- objects of the loaded page ----

void TProjectTree::ShowAuObjectSubTreeNode(QTreeWidgetItem* node, TAuObject& object) {
  // Nodes are matched by position, not by identity. For children A,B becoming A,X,B: node 1 is
  // renamed X, and a new node 2 takes B.
  const int count = static_cast<int>(object.Objects.size());
  while (node->childCount() > count) delete node->child(node->childCount() - 1);
  while (node->childCount() < count) new QTreeWidgetItem(node);
  for (int i = 0; i < count; ++i) {
    TAuObject& child = *object.Objects[i];
    QTreeWidgetItem* item = node->child(i);
    LinkObject(item, &child);
    item->setText(0, child.ObjectName);
    SetImage(item, GetObjectImageIndex(child.ObjectType));
    ShowAuObjectSubTreeNode(item, child);
  }
}

QTreeWidgetItem* TProjectTree::AddObjectTreeNode(QTreeWidgetItem* parent, TAuObject& object) {
  auto* item = new QTreeWidgetItem(parent, QStringList(object.ObjectName));
  LinkObject(item, &object);
  SetImage(item, GetObjectImageIndex(object.ObjectType));
  // Always appends at the end of parent's children, recursively for the whole subtree.
  for (auto& child : object.Objects) AddObjectTreeNode(item, *child);
  return item;
}

void TProjectTree::UpdateObjectNode(TAuObject& object) {
  // An object with no linked node, such as one of a page that is not loaded, changes nothing.
  if (QTreeWidgetItem* item = ObjectItem(&object)) {
    item->setText(0, object.ObjectName);
    SetImage(item, GetObjectImageIndex(object.ObjectType));
  }
}

// ---- texts and images ----

void TProjectTree::UpdateTreeNodeTexts() {
  QTreeWidgetItem* root = RootItem();
  if (!root) return;
  // The root reads as the app title followed by the project marker.
  root->setText(0, Project.AppTitle + TreeTexts::Project);
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* item = root->child(i);
    const TFormData* entry = PageOf(item);
    if (!entry) continue;
    const QString& name = entry->FormName;
    QString text = name;
    // Each marker replaces the one before: the last that applies wins.
    if (i == 0) text = name + TreeTexts::Main;
    // Example: page 0 named like SplashScreenName shows only " [SplashScreen]". The isEmpty checks
    // keep an unset name from matching a page.
    if (!Project.SplashScreenName.isEmpty() && name == Project.SplashScreenName) text = name + TreeTexts::SplashScreen;
    if (!Project.FullScreenName.isEmpty() && name == Project.FullScreenName) text = name + TreeTexts::FullScreenBack;
    if (!Project.ExitFormName.isEmpty() && name == Project.ExitFormName) text = name + TreeTexts::ExitForm;
    item->setText(0, text);
  }
}

// pageChanged is called once for each page node.
void TProjectTree::UpdateTreeNodeImages(bool projectChanged, const std::function<bool(const TFormData&)>& pageChanged) {
  QTreeWidgetItem* root = RootItem();
  if (!root) return;
  SetImage(root, projectChanged ? DesignerIcons::RootChangedImage : DesignerIcons::RootImage);
  for (int i = 0; i < root->childCount(); ++i)
    if (const TFormData* entry = PageOf(root->child(i)))
      SetImage(root->child(i), pageChanged(*entry) ? DesignerIcons::PageChangedImage : DesignerIcons::PageImage);
  // Repaints at once so the changed marks show without waiting for another event.
  viewport()->update();
}
