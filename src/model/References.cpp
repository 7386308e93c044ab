/*
 * Renames one page or object name wherever stored actions, menu hints, page objects and project
 * settings refer to it, and returns how many fields changed. RenamedReference decides what a
 * single string becomes, and RenameField applies that to one field and counts it. The action and
 * menu walkers recurse through nested lists and submenus, and RenameInPage combines them over a
 * page and its object tree. RenamePageReferences loads every form of the global Project before
 * storing any, then updates the settings and sets ProjectChanged. Failures give -1.
 */
#include "model/References.h"

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/PageStream.h"

namespace {
// Joins parent and child names in an object path, as in "Panel1 - Button1".
const QString PathSeparator = QStringLiteral(" - ");

// These page commands carry the page name in Param1.
bool NamesPage(TCommandType command) {
  return command == ctShowPage || command == ctShowPageModal || command == ctGoToPage;
}
// These object commands carry the object path in Param2.
bool NamesObject(TCommandType command) { return command == ctSetObjectText || command == ctSetObjectImage; }

// Returns 1 or 0 so callers can sum changes; the field is left untouched when the name is
// unaffected.
int RenameField(QString& field, const TRename& rename) {
  const QString renamed = RenamedReference(field, rename);
  if (renamed == field) return 0;
  field = renamed;
  return 1;
}

// Covers all six event lists, the popup menu and every child object at any depth.
int RenameInObject(TAuObject& object, const TRename& rename) {
  int n = 0;
  for (TAuActions* list : {&object.OnClickActions, &object.OnDblClickActions, &object.OnEnterActions,
                           &object.OnLeaveActions, &object.OnMouseDownActions, &object.OnMouseUpActions})
    n += RenameInActions(*list, rename);
  n += RenameInMenu(object.PopupMenu, rename);
  for (auto& child : object.Objects) n += RenameInObject(*child, rename);
  return n;
}
}  // namespace

QString RenamedReference(const QString& name, const TRename& rename) {
  // An empty or no-op rename leaves every name as it is, so nothing is counted.
  if (rename.Old.isEmpty() || rename.Old == rename.New) return name;
  // Example: renaming "Panel1" to "Main" turns "Panel1 - Button1" into "Main - Button1", but
  // leaves "Panel10 - X" alone because the prefix must end with the separator.
  if (name == rename.Old) return rename.New;
  // A child of the renamed object: its path begins with the object's.
  if (rename.Kind == TNameKind::Object && name.startsWith(rename.Old + PathSeparator))
    return rename.New + name.mid(rename.Old.size());
  return name;
}

int RenameInActions(TAuActions& actions, const TRename& rename) {
  int n = 0;
  for (TAuAction& a : actions.Actions) {
    // The rename kind picks which commands are inspected, so a page rename never touches Param2.
    if (rename.Kind == TNameKind::Page && NamesPage(a.Command)) n += RenameField(a.Param1, rename);
    if (rename.Kind == TNameKind::Object && NamesObject(a.Command)) n += RenameField(a.Param2, rename);
    // Nested lists are renamed whatever the command: they are stored, and come back with it.
    n += RenameInActions(a.Actions1, rename);
    n += RenameInActions(a.Actions2, rename);
  }
  return n;
}

int RenameInMenu(std::vector<TMenuItem>& items, const TRename& rename) {
  int n = 0;
  for (TMenuItem& item : items) {
    TAuActions actions;
    // An item whose hint does not parse as actions is skipped, but its submenu is still visited.
    if (HintToActions(item.Hint, actions)) {
      const int here = RenameInActions(actions, rename);
      QString hint;
      // The hint is written again only when something in it changed.
      if (here > 0 && ActionsToHint(HintToName(item.Hint), actions, hint)) {
        item.Hint = hint;
        // Renames are counted only when the hint could be rebuilt; otherwise the old hint stays.
        n += here;
      }
    }
    n += RenameInMenu(item.Items, rename);
  }
  return n;
}

int RenameInPage(TPageData& page, const TRename& rename) {
  int n = RenameInActions(page.OnShowActions, rename) + RenameInActions(page.OnCloseActions, rename) +
          RenameInMenu(page.MainMenu, rename);
  // A page may have no panel object.
  if (page.PanelObject) n += RenameInObject(*page.PanelObject, rename);
  return n;
}

int RenameInSettings(TMenuProject& project, const TRename& rename) {
  int n = 0;
  // Special pages are named only by page names, so an object rename touches just the start and
  // exit lists.
  if (rename.Kind == TNameKind::Page)
    for (QString* setting : {&project.SplashScreenName, &project.FullScreenName, &project.ExitFormName})
      n += RenameField(*setting, rename);
  return n + RenameInActions(project.OnStartActions, rename) + RenameInActions(project.OnExitActions, rename);
}

int RenameInPageStream(const QByteArray& in, const TRename& rename, QByteArray& out, TError* error) {
  TFormData holder;
  // Wraps the raw bytes in a form holder so LoadFormData can parse them.
  holder.FormInfoData = in;
  TPageData page;
  if (!LoadFormData(holder, page, error)) return -1;
  const int n = RenameInPage(page, rename);
  // An unchanged page hands back the input bytes instead of serialising them again.
  if (n == 0) {
    out = in;
    return 0;
  }
  // On a write failure out is left as it was.
  if (!WriteToBytes(out, error, [&](TStream& s) { return WritePageStream(s, page); })) return -1;
  return n;
}

int RenamePageReferences(const QString& oldName, const QString& newName, TError* error) {
  const TRename rename{TNameKind::Page, oldName, newName};
  // Every page is read before any is changed, so a page that cannot be read changes nothing.
  std::vector<TPageData> pages(Project.Forms.size());
  // Per-page counts let the second loop store only pages that changed.
  std::vector<int> counts(Project.Forms.size());
  int total = 0;
  for (size_t i = 0; i < Project.Forms.size(); ++i) {
    if (!LoadFormData(*Project.Forms[i], pages[i], error)) return -1;
    counts[i] = RenameInPage(pages[i], rename);
    total += counts[i];
  }
  for (size_t i = 0; i < Project.Forms.size(); ++i)
    if (counts[i] > 0 && !StoreFormData(pages[i], *Project.Forms[i], error)) return -1;
  total += RenameInSettings(Project, rename);
  // The project is marked changed only when at least one reference was renamed.
  if (total > 0) ProjectChanged = true;
  return total;
}
