/*
 * Provides the display names of five standard enumerations, the page a notebook shows after
 * loading, the tab sheets of a notebook object and the factory for standard payloads. Each name
 * list is a function-local static, built on the first call and returned by reference.
 */
#include "model/PayloadsStandard.h"

#include <type_traits>

#include "model/JsonSchema.h"
#include "model/JsonSupport.h"
#include "model/KindFacts.h"
#include "model/PayloadBase.h"

// Names run in enumerator order, so list index i names the value whose underlying number is i.
template <>
const QStringList& EnumValueNames<TButtonStyle>() {
  static const QStringList names{QStringLiteral("bsNormal"), QStringLiteral("bsNormalFlat"), QStringLiteral("bsThemes"),
                                 QStringLiteral("bsThemesFlat"), QStringLiteral("bsTransparent")};
  return names;
}

template <>
const QStringList& EnumValueNames<TBevelStyle>() {
  static const QStringList names{QStringLiteral("bsLowered"), QStringLiteral("bsRaised")};
  return names;
}

template <>
const QStringList& EnumValueNames<TBevelShape>() {
  static const QStringList names{QStringLiteral("bsBox"),      QStringLiteral("bsFrame"),
                                 QStringLiteral("bsTopLine"),  QStringLiteral("bsBottomLine"),
                                 QStringLiteral("bsLeftLine"), QStringLiteral("bsRightLine"),
                                 QStringLiteral("bsSpacer")};
  return names;
}

template <>
const QStringList& EnumValueNames<TResizeStyle>() {
  static const QStringList names{QStringLiteral("rsNone"), QStringLiteral("rsLine"), QStringLiteral("rsUpdate"),
                                 QStringLiteral("rsPattern")};
  return names;
}

template <>
const QStringList& EnumValueNames<TScrollStyle>() {
  static const QStringList names{QStringLiteral("ssNone"), QStringLiteral("ssHorizontal"), QStringLiteral("ssVertical"),
                                 QStringLiteral("ssBoth")};
  return names;
}

// ---- kind helpers ----

int TTabNotebookPayload::ActivePageAfterLoad(int pageCount) const {
  if (pageCount <= 0) return -1;
  // A stored index inside 0..pageCount-1 wins; otherwise page 1 when there are two or more pages,
  // else page 0. Example: 3 pages with index 5 gives 1; 1 page with index -1 gives 0.
  if (DefaultActivePageIndex >= 0 && DefaultActivePageIndex < pageCount) return DefaultActivePageIndex;
  return pageCount > 1 ? 1 : 0;
}

std::vector<const TAuObject*> TabSheetsOf(const TAuObject& notebook) {
  std::vector<const TAuObject*> sheets;
  // Null children and children of other kinds are skipped; the sheets that remain keep their order
  // among the children.
  for (const auto& child : notebook.Objects)
    if (child && child->ObjectType == otTabSheet) sheets.push_back(child.get());
  return sheets;
}

std::unique_ptr<TObjectPayload> NewStandardPayload(TObjectType kind) {
  return IsKnownKind(kind) && !IsFadingKind(kind) ? NewPayload(kind) : nullptr;
}
