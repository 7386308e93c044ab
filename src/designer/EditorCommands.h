// The editors' results as edits of the model: each opens its editor through the designer's dialogs
// service, and a confirmed change becomes one undo step. Cancel, or OK without a change, leaves the
// model and the history as they were.
#pragma once

#include <QString>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerState.h"
#include "designer/EditorTexts.h"

namespace EditorCommandTexts {
inline const QString EditMenu = QStringLiteral("Edit Menu");
inline const QString EditStatusBar = QStringLiteral("Edit Status Bar");
}  // namespace EditorCommandTexts

// What the actions editor offers: every page's name, and the text and picture targets of the
// loaded page; a project list (projectAction) has no page commands.
TActionsContext ActionsContextOf(TDesignerState& state, bool projectAction);

// The menu editor on the loaded page's main menu.
bool EditPageMainMenu(TDesignerState& state);
// The status bar editor on the loaded page's status bar.
bool EditPageStatusBar(TDesignerState& state);
// The actions editor on one of an object's action lists (list points into TAuObjectProps), under
// caption (EditorTexts::OnClick and the others).
bool EditObjectActions(TDesignerState& state, TAuObject& object, TAuActions TAuObjectProps::*list,
                       const QString& caption);
