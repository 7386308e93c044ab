#include "designer/EditorCommands.h"

#include "designer/UndoCommands.h"
#include "model/Globals.h"
#include "player/AutoRunForm.h"

TActionsContext ActionsContextOf(TDesignerState& state, bool projectAction) {
  TActionsContext context;
  context.ProjectAction = projectAction;
  for (const auto& form : Project.Forms) context.PageNames << form->FormName;
  if (state.LoadedPage()) {
    state.EditPage().GetTextNames(context.TextNames);
    state.EditPage().GetImageNames(context.ImageNames);
  }
  return context;
}

namespace {
// Changes the loaded page's values with change, then keeps the page from before as one undo step.
template <class Change>
bool ChangeLoadedPage(TDesignerState& state, const QString& text, Change&& change) {
  TFormData* entry = state.LoadedPage();
  if (!entry || !state.EditPage().PanelObject()) return false;
  QByteArray before;
  if (!state.PageBytes(*entry, before)) return false;
  change(state.EditPage().Page);
  state.EditPage().ApplyPageProps();
  state.Push(new TPageEditCommand(state, text, *entry, std::move(before)));
  return true;
}
}  // namespace

bool EditPageMainMenu(TDesignerState& state) {
  if (!state.LoadedPage()) return false;
  std::vector<TMenuItem> items = state.EditPage().Page.MainMenu;
  if (!DesignerDialogs().MenuEdit(items, ActionsContextOf(state, false))) return false;
  return ChangeLoadedPage(state, EditorCommandTexts::EditMenu,
                          [&](TPageData& page) { page.MainMenu = std::move(items); });
}

bool EditPageStatusBar(TDesignerState& state) {
  if (!state.LoadedPage()) return false;
  std::vector<TStatusPanel> panels = state.EditPage().Page.StatusBar.Panels;
  if (!DesignerDialogs().EditStatusBar(panels)) return false;
  // The status bar shows exactly when it has panels.
  return ChangeLoadedPage(state, EditorCommandTexts::EditStatusBar,
                          [&](TPageData& page) { page.StatusBar.Panels = std::move(panels); });
}

bool EditObjectActions(TDesignerState& state, TAuObject& object, TAuActions TAuObjectProps::*list,
                       const QString& caption) {
  const TObjectPath path = state.PathOf(&object);
  if (!path.IsValid()) return false;
  TAuObjectProps props = object.Props();
  if (!DesignerDialogs().EditActions(props.*list, caption, ActionsContextOf(state, false))) return false;
  state.Push(new TObjectPropsCommand(state, caption, path, std::move(props)));
  return true;
}
