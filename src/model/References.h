// The names by which actions and project settings reach pages and objects, and renaming them: a
// page or object renamed without them leaves every "go to page", "show page", special page and
// object text or picture action naming something that no longer exists.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "model/Project.h"

struct TPageData;

enum class TNameKind { Page, Object };

// One rename. An object is named by its full path on its page ("Panel1 - Button1"); renaming it
// renames the paths of its children too. Object references live only on the object's own page,
// where the actions that name it run.
struct TRename {
  TNameKind Kind = TNameKind::Page;
  QString Old, New;
};

// The name or path that name becomes under rename; name itself when it is not affected.
QString RenamedReference(const QString& name, const TRename& rename);

// Each of these renames the references in what it is given and returns how many it changed.
// An action list with its nested lists, at any depth.
int RenameInActions(TAuActions& actions, const TRename& rename);
// Menu items (a menu bar or a popup menu) with their submenus; the actions travel in the hints.
int RenameInMenu(std::vector<TMenuItem>& items, const TRename& rename);
// A whole page: its show and close lists, its menu bar, and every object's event lists and popup
// menu, at any depth.
int RenameInPage(TPageData& page, const TRename& rename);
// The project's settings: the splash, full-screen and exit pages and the start and exit lists.
int RenameInSettings(TMenuProject& project, const TRename& rename);

// A page stream with its references renamed: the number changed (0 leaves out as it was), or -1
// when the stream cannot be read or written (error says why).
int RenameInPageStream(const QByteArray& in, const TRename& rename, QByteArray& out, TError* error = nullptr);

// A page rename over the whole of Project: the settings, and every page (read from its stream in
// memory or from SourceFileName); a page that changes is kept as its entry's page stream. Nothing
// is changed when a page cannot be read (-1, error says which); else the number of references.
int RenamePageReferences(const QString& oldName, const QString& newName, TError* error = nullptr);
