/*
 * Keeps the set of selected object addresses and emits Changed only when a call really alters that
 * set. Walk visits an object first and then its children, depth first in list order. That order
 * gives ObjectsUnder its parent-before-children result, and lets KeepSiblingsOnly and
 * KeepOnlyUnder rebuild the set from what is still reachable from a root.
 */
#include "designer/Selection.h"

namespace {
template <typename Visit>
void Walk(TAuObject& object, const Visit& visit) {
  // Pre-order: the object is visited before any of its children, and the children in list order.
  visit(object);
  for (const auto& child : object.Objects) Walk(*child, visit);
}
}  // namespace

void TSelection::Select(const TAuObject& object, bool selected) {
  // The result of insert and erase tells whether the set really changed, so reselecting a selected
  // object or deselecting an unselected one emits nothing.
  const bool changed = selected ? FObjects.insert(&object).second : FObjects.erase(&object) > 0;
  if (changed) Q_EMIT Changed();
}

void TSelection::Clear() {
  if (FObjects.empty()) return;
  FObjects.clear();
  Q_EMIT Changed();
}

void TSelection::SelectOnly(const TAuObject* object) {
  // Returns without a signal when the set already holds exactly this one object, or is already
  // empty for null.
  if (object ? FObjects.size() == 1 && Contains(*object) : FObjects.empty()) return;
  FObjects.clear();
  if (object) FObjects.insert(object);
  Q_EMIT Changed();
}

std::vector<TAuObject*> TSelection::ObjectsUnder(TAuObject& root) const {
  std::vector<TAuObject*> out;
  if (FObjects.empty()) return out;
  // Walks each child rather than root itself, so root is never returned even when it is selected.
  for (const auto& child : root.Objects)
    Walk(*child, [&](TAuObject& object) {
      if (Contains(object)) out.push_back(&object);
    });
  return out;
}

std::vector<TAuObject*> TSelection::ChildrenOf(const TAuObject& container) const {
  std::vector<TAuObject*> out;
  for (const auto& child : container.Objects)
    if (Contains(*child)) out.push_back(child.get());
  return out;
}

void TSelection::KeepSiblingsOnly(TAuObject& root, const TAuObject& object) {
  // The container holding object; nothing is kept when object is not under root.
  const TAuObject* parent = nullptr;
  // Root is visited too, so a direct child of root finds root as its parent.
  Walk(root, [&](TAuObject& container) {
    for (const auto& child : container.Objects)
      if (child.get() == &object) parent = &container;
  });
  std::unordered_set<const TAuObject*> kept;
  // Root stays selected if it already was, whether or not object is under it.
  if (Contains(root)) kept.insert(&root);
  if (parent)
    for (const auto& child : parent->Objects)
      if (Contains(*child)) kept.insert(child.get());
  // Comparing whole sets keeps Changed from firing when nothing was actually deselected.
  if (kept == FObjects) return;
  FObjects = std::move(kept);
  Q_EMIT Changed();
}

void TSelection::KeepOnlyUnder(TAuObject& root) {
  if (FObjects.empty()) return;
  std::unordered_set<const TAuObject*> kept;
  Walk(root, [&](TAuObject& object) {
    if (Contains(object)) kept.insert(&object);
  });
  // kept is a subset of FObjects, so equal sizes mean nothing was dropped.
  if (kept.size() == FObjects.size()) return;
  FObjects = std::move(kept);
  Q_EMIT Changed();
}
