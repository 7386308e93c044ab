// The objects selected on the design surface: some of the shown page's objects, siblings of one
// container (a press, a band or the tree keeps it so). The records know nothing of it; the
// surface's marks, the tree and the property grid follow it.
//
// It holds addresses of the loaded page's records, so whoever replaces or takes out records
// clears it or keeps only what is still on the page (KeepOnlyUnder) before any new record is made.
#pragma once

#include <QObject>
#include <unordered_set>
#include <vector>

#include "model/Project.h"

class TSelection : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool Contains(const TAuObject& object) const { return FObjects.contains(&object); }
  bool IsEmpty() const { return FObjects.empty(); }

  void Select(const TAuObject& object, bool selected = true);
  void Clear();
  // Object alone; nothing for null.
  void SelectOnly(const TAuObject* object);

  // The selected objects under root (root itself not), parent before children, in list order.
  std::vector<TAuObject*> ObjectsUnder(TAuObject& root) const;
  // The selected children of container, in list order.
  std::vector<TAuObject*> ChildrenOf(const TAuObject& container) const;
  // Deselects every object under root that is not a sibling of object.
  void KeepSiblingsOnly(TAuObject& root, const TAuObject& object);
  // Forgets every object no longer under root.
  void KeepOnlyUnder(TAuObject& root);

 Q_SIGNALS:
  // Objects were selected or deselected.
  void Changed();

 private:
  std::unordered_set<const TAuObject*> FObjects;
};
