/*
 * Tree walks over a page's object records, keyed by full path names that join the names below the
 * root with the separator. Lookups, listings and name checks each recurse depth first through
 * Objects. Status panel names are generated rather than stored in the tree. MoveAuObject reorders
 * a child list, then calls ReSetObjectsOrder to regroup windowless before windowed children and
 * restack them.
 */
#include "player/PageObjects.h"

#include <algorithm>

#include "objects/ObjectControl.h"

QString StatusPanelName(int index) {
  return PageObjectNames::StatusPanelPrefix + QString::number(index) + QLatin1Char(']');
}

// Only exact generated names count. With 3 panels, "StatusBar - Panel[2]" gives 2; with 2 panels
// it gives -1.
int StatusPanelIndex(const QString& name, int panelCount) {
  if (!name.startsWith(PageObjectNames::StatusPanelPrefix)) return -1;
  for (int i = 0; i < panelCount; ++i)
    if (StatusPanelName(i) == name) return i;
  return -1;
}

namespace {

// Depth first in list order. The path is set only on a match, and the walk stops at the first
// match.
bool PathTo(const TAuObject& parent, const TAuObject& object, const QString& prefix, QString& path) {
  for (const auto& child : parent.Objects) {
    const QString candidate =
        prefix.isEmpty() ? child->ObjectName : prefix + PageObjectNames::PathSeparator + child->ObjectName;
    if (child.get() == &object) {
      path = candidate;
      return true;
    }
    if (PathTo(*child, object, candidate, path)) return true;
  }
  return false;
}

PAuObject FindByPath(const TAuObject& object, const QString& prefix, const QString& name) {
  const QString candidate =
      prefix.isEmpty() ? object.ObjectName : prefix + PageObjectNames::PathSeparator + object.ObjectName;
  // The path is compared case-sensitively. Example: "Panel1 - Button1" matches the child Button1
  // of top-level Panel1.
  if (candidate == name) return const_cast<PAuObject>(&object);
  // A path only grows; a candidate that is no beginning of the name cannot lead to it.
  if (!name.startsWith(candidate)) return nullptr;
  for (const auto& child : object.Objects)
    if (PAuObject found = FindByPath(*child, candidate, name)) return found;
  return nullptr;
}

bool AnyNamed(const TAuObject& parent, const QString& name) {
  for (const auto& child : parent.Objects)
    if (child->ObjectName.compare(name, Qt::CaseInsensitive) == 0 || AnyNamed(*child, name)) return true;
  return false;
}

template <class Pred>
void CollectNames(const TAuObject& parent, const QString& prefix, Pred&& wanted, QStringList& names) {
  for (const auto& child : parent.Objects) {
    const QString path =
        prefix.isEmpty() ? child->ObjectName : prefix + PageObjectNames::PathSeparator + child->ObjectName;
    // Each object is listed before its descendants. Every child is recursed into, wanted or not,
    // so targets inside other containers are found too.
    if (wanted(child->ObjectType)) names.append(path);
    CollectNames(*child, path, wanted, names);
  }
}

}  // namespace

QString FullObjectName(const TAuObject& root, const TAuObject& object) {
  QString path;
  PathTo(root, object, QString(), path);
  return path;
}

PAuObject GetAuObjectFromName(const TAuObject& root, const QString& name) {
  for (const auto& top : root.Objects)
    if (PAuObject found = FindByPath(*top, QString(), name)) return found;
  return nullptr;
}

bool IsNewObjectName(const TAuObject& root, const QString& name) { return !AnyNamed(root, name); }

QString GetNewObjectName(const TAuObject& root, TObjectType kind) {
  const QString base = GetObjectTypeName(kind);
  // Among n objects one of the numbers 1 .. n + 1 is always free, so this ends.
  for (int n = 1;; ++n) {
    // Example: with Button1 and Button2 present, the loop tries 1 and 2, then returns Button3.
    const QString name = base + QString::number(n);
    if (IsNewObjectName(root, name)) return name;
  }
}

void GetTextNames(const TAuObject& root, int statusPanelCount, QStringList& names) {
  CollectNames(root, QString(), IsTextTargetKind, names);
  for (int i = 0; i < statusPanelCount; ++i) names.append(StatusPanelName(i));
}

void GetImageNames(const TAuObject& root, QStringList& names) {
  CollectNames(root, QString(), IsImageTargetKind, names);
}

bool MoveAuObject(TAuObject& parent, int index, int newIndex) {
  const int count = static_cast<int>(parent.Objects.size());
  if (index == newIndex || index < 0 || index >= count || newIndex < 0 || newIndex >= count) return false;
  // Erase, then insert: moving 0 to 2 in [A, B, C, D] gives [B, C, A, D]. The regrouping that
  // follows may still shift A if its kind differs from its neighbours'.
  auto moved = std::move(parent.Objects[index]);
  parent.Objects.erase(parent.Objects.begin() + index);
  parent.Objects.insert(parent.Objects.begin() + newIndex, std::move(moved));
  ReSetObjectsOrder(parent);
  return true;
}

void ReSetObjectsOrder(TAuObject& object) {
  // stable_partition keeps each group's relative order, so a move within one group survives the
  // regrouping.
  std::stable_partition(object.Objects.begin(), object.Objects.end(),
                        [](const std::unique_ptr<TAuObject>& child) { return !IsWindowedKind(child->ObjectType); });
  RestackChildren(object);
}
