/*
 * Turns the designer's menu, status bar and action editors into model edits. Each entry point
 * checks that there is something to edit, copies the current value, and lets the dialogs service
 * edit that copy. A confirmed edit becomes one TFieldValuesCommand on the state, with the field
 * named by domain and name. A refused dialog returns false and pushes nothing. FieldName finds
 * that name for a member pointer by walking the props with TFieldNameFinder.
 */
#include "designer/EditorCommands.h"

#include "designer/PropertyCommands.h"
#include "model/Globals.h"
#include "player/AutoRunForm.h"

// Page names come from every project form. Text and image names are filled only when a page is
// loaded, and stay empty otherwise.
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
// Stores an editor's result as the property grid stores it: one field command on the record, so
// the surface's editors, the grid's button rows and undo share one path.
template <class T>
bool PushField(TDesignerState& state, const QString& text, TRowTarget target, TDomain domain, const char* field,
               T value) {
  // One change entry: the target, one field key and one value. The function always returns true,
  // so a caller's true means a command was pushed.
  std::vector<TFieldValuesCommand::TChange> changes;
  changes.push_back({std::move(target), {TFieldKey{domain, QByteArray(field)}}, {TFieldValue::Of(std::move(value))}});
  state.Push(new TFieldValuesCommand(state, text, std::move(changes)));
  return true;
}

// Finds the name the common values' field list gives the field at an address.
struct TFieldNameFinder {
  const void* Address;
  const char* Name = nullptr;
  bool Has(int32_t) const { return true; }
  template <class F>
  void operator()(const char* n, const F& field) {
    // Matching is by address: the visitor passes each field by reference, so only the member that
    // is the same object as props.*member gives its name. Has accepts every index and Nested does
    // nothing.
    if (static_cast<const void*>(&field) == Address) Name = n;
  }
  template <class R>
  void Nested(const char*, const R&) {}
};

template <class T>
const char* FieldName(const TAuObjectProps& props, T TAuObjectProps::*member) {
  // Stays null when no visited field has that address.
  TFieldNameFinder find{&(props.*member)};
  TAuObjectProps::Visit(props, find);
  return find.Name;
}
}  // namespace

bool EditPageMainMenu(TDesignerState& state) {
  TFormData* entry = state.LoadedPage();
  // Without a loaded page with a panel object, the dialog never opens.
  if (!entry || !state.EditPage().PanelObject()) return false;
  // The dialog edits a copy, so the page changes only through the pushed command and its undo.
  std::vector<TMenuItem> items = state.EditPage().Page.MainMenu;
  if (!DesignerDialogs().MenuEdit(items, ActionsContextOf(state, false))) return false;
  return PushField(state, EditorCommandTexts::EditMenu, {TTargetKind::Page, TObjectPath{entry, {}}}, TDomain::Page,
                   "MainMenu", std::move(items));
}

bool EditPageStatusBar(TDesignerState& state) {
  TFormData* entry = state.LoadedPage();
  if (!entry || !state.EditPage().PanelObject()) return false;
  std::vector<TStatusPanel> panels = state.EditPage().Page.StatusBar.Panels;
  if (!DesignerDialogs().EditStatusBar(panels)) return false;
  // The status bar shows exactly when it has panels.
  return PushField(state, EditorCommandTexts::EditStatusBar, {TTargetKind::Page, TObjectPath{entry, {}}}, TDomain::Page,
                   "StatusBar.Panels", std::move(panels));
}

bool EditObjectActions(TDesignerState& state, TAuObject& object, TAuActions TAuObjectProps::*list,
                       const QString& caption) {
  const TObjectPath path = state.PathOf(&object);
  const char* field = FieldName(object.Props(), list);
  // A list whose field has no name, or an object without a valid path, never reaches the editor.
  if (!path.IsValid() || !field) return false;
  TAuActions actions = object.Props().*list;
  if (!DesignerDialogs().EditActions(actions, caption, ActionsContextOf(state, false))) return false;
  return PushField(state, caption, {TTargetKind::Object, path}, TDomain::Object, field, std::move(actions));
}
