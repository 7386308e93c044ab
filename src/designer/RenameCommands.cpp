/*
 * Renames a page or an object together with every place that names it, as one step of the history.
 * PlanPageRename or PlanObjectRename fills a TRenamePlan by running RenameInPageStream over page
 * streams, and for a page RenameInSettings over a copy of the project settings, counting the
 * places. AskRenameUpdates puts that count to the author, and PushRename moves the plan into a
 * TRenameCommand. Each Swap exchanges what the command holds with what the model has, so the same
 * call both does and undoes the step.
 */
#include "designer/RenameCommands.h"

#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/PageStream.h"
#include "player/AutoRunForm.h"
#include "player/PageObjects.h"

TRenameCommand::TRenameCommand(TDesignerState& state, const QString& text, TFormData* renamed, QString name,
                               std::optional<TMenuProject> settings, std::vector<TPageContent> pages)
    : TDesignerCommand(state, text),
      FRenamed(renamed),
      FName(std::move(name)),
      FSettings(std::move(settings)),
      FPages(std::move(pages)) {
  // The copy keeps only the project's settings; its page list is not held by the command.
  if (FSettings) FSettings->Forms.clear();
}

bool TRenameCommand::Swap() {
  // Every page is checked before any changes, so the step is never left half done.
  for (const TPageContent& p : FPages)
    if (State.PageIndex(p.Page) < 0) return false;
  // The renamed page must still be in the project as well.
  if (FRenamed && State.PageIndex(FRenamed) < 0) return false;
  bool loadedChanged = false;
  for (TPageContent& p : FPages) {
    QByteArray current;
    // The page's bytes are read before they are replaced, so that p.Content afterwards holds what
    // was there, ready for the next Swap.
    if (!State.PageBytes(*p.Page, current) || !State.SetPageBytes(*p.Page, p.Content)) return false;
    p.Content = std::move(current);
    loadedChanged |= p.Page == State.LoadedPage();
  }
  // The page takes the stored name and the command keeps the one the page had.
  if (FRenamed) std::swap(FRenamed->FormName, FName);
  if (FSettings) State.SwapProjectSettings(*FSettings);
  if (loadedChanged) State.MarkPageEdited(true);
  if (FRenamed || FSettings) {
    State.MarkProjectEdited(true);
    // The tree shows the new page name and its markers.
    Q_EMIT State.ProjectSettingsChanged();
  }
  return true;
}

namespace {
// Renames the references in every page of pages; adds the changed ones to the plan.
bool PlanPages(TDesignerState& state, const std::vector<TFormData*>& pages, TRenamePlan& plan) {
  // A page with no reference (n 0) stays out of the plan; an error in any page fails the whole
  // plan. Example: pages with 3 and 0 references give one entry and Count 3.
  for (TFormData* page : pages) {
    QByteArray before, after;
    if (!state.PageBytes(*page, before)) return false;
    TError error;
    const int n = RenameInPageStream(before, plan.Rename, after, &error);
    if (n < 0) {
      ReportError(error);
      return false;
    }
    if (n > 0) {
      plan.Pages.push_back({page, std::move(after)});
      plan.Count += n;
    }
  }
  return true;
}
}  // namespace

bool PlanPageRename(TDesignerState& state, TFormData& page, const QString& oldName, TRenamePlan& plan) {
  // Resets the plan, so a reused one carries nothing from an earlier rename; empty names then
  // leave Count 0.
  plan = {};
  plan.Rename = {TNameKind::Page, oldName, page.FormName};
  plan.Renamed = &page;
  // Another page of the old name: the places still reach a page, and it is that one.
  if (oldName.isEmpty() || page.FormName.isEmpty() || Project.FindForm(oldName) >= 0) return true;
  std::vector<TFormData*> pages;
  for (const auto& form : Project.Forms) pages.push_back(form.get());
  if (!PlanPages(state, pages, plan)) return false;
  // Only a copy is renamed; it is kept in the plan only when something in it named the page.
  TMenuProject settings = TDesignerState::CopyProjectSettings();
  if (const int n = RenameInSettings(settings, plan.Rename); n > 0) {
    plan.Settings = std::move(settings);
    plan.Count += n;
  }
  return true;
}

bool PlanObjectRename(TDesignerState& state, TFormData& page, const QString& oldPath, const QString& newPath,
                      TRenamePlan& plan) {
  plan = {};
  plan.Rename = {TNameKind::Object, oldPath, newPath};
  if (oldPath.isEmpty() || newPath.isEmpty()) return true;
  // The object is still found under its old path on the page being edited, so its references still
  // reach an object.
  if (&page == state.LoadedPage() && state.EditPage().PanelObject() &&
      GetAuObjectFromName(*state.EditPage().PanelObject(), oldPath))
    return true;
  return PlanPages(state, {&page}, plan);
}

bool AskRenameUpdates(const TRenamePlan& plan) {
  const QString what = plan.Rename.Kind == TNameKind::Page ? RenameTexts::Form : RenameTexts::Object;
  // Example: Count 3 for form "Main" renamed "Start" gives "3 places name the form "Main". Change
  // them to name "Start"?".
  const QString text = plan.Count == 1 ? RenameTexts::QuestionOne.arg(what, plan.Rename.Old, plan.Rename.New)
                                       : RenameTexts::QuestionMany.arg(QString::number(plan.Count), what,
                                                                       plan.Rename.Old, plan.Rename.New);
  return ShowMessageBox(RenameTexts::Caption, text, TMsgIcon::Question, mbYes | mbNo, mbYes) == mbYes;
}

void PushRename(TDesignerState& state, TRenamePlan plan) {
  const QString what = plan.Rename.Kind == TNameKind::Page ? RenameTexts::Form : RenameTexts::Object;
  // plan.Renamed is null for an object rename, so Swap then changes no name.
  state.Push(new TRenameCommand(state, RenameTexts::UndoText.arg(what), plan.Renamed, plan.Rename.New,
                                std::move(plan.Settings), std::move(plan.Pages)));
}
