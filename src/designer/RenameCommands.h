// Renaming a page or an object together with the places that name it: "go to page", "show page",
// the project's special pages, object text and picture actions. The author is asked first (how
// many places, Yes or No); the rename and the updates are then one step of the history.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "designer/UndoCommands.h"
#include "model/References.h"

namespace RenameTexts {
inline const QString Caption = QStringLiteral("Rename");
inline const QString Form = QStringLiteral("form");
inline const QString Object = QStringLiteral("object");
// "3 places name the form "Main". Change them to name "Start"?"
inline const QString QuestionOne = QStringLiteral("1 place names the %1 \"%2\". Change it to name \"%3\"?");
inline const QString QuestionMany = QStringLiteral("%1 places name the %2 \"%3\". Change them to name \"%4\"?");
inline const QString UndoText = QStringLiteral("Rename %1");
}  // namespace RenameTexts

// A page's name, the project's settings and the streams of pages, exchanged together.
class TRenameCommand : public TDesignerCommand {
 public:
  struct TPageContent {
    TFormData* Page = nullptr;
    QByteArray Content;
  };
  TRenameCommand(TDesignerState& state, const QString& text, TFormData* renamed, QString name,
                 std::optional<TMenuProject> settings, std::vector<TPageContent> pages);

 protected:
  bool Swap() override;

 private:
  TFormData* FRenamed;  // the page whose name changes; null for an object
  QString FName;
  std::optional<TMenuProject> FSettings;  // no pages
  std::vector<TPageContent> FPages;
};

// What renaming old to new changes beyond the name, worked out from the model as it is after the
// rename (the page's or object's own name already new).
struct TRenamePlan {
  TRename Rename;
  TFormData* Renamed = nullptr;  // a page rename: its page
  std::optional<TMenuProject> Settings;
  std::vector<TRenameCommand::TPageContent> Pages;
  int Count = 0;  // the places that name the old name
};

// A page renamed from oldName: every page and the settings. An object of page whose full path was
// oldPath and now is newPath: that page's actions. Nothing to update (Count 0) when the old name
// still names a page or an object, which the places then still reach. False when a page cannot
// be read (reported).
bool PlanPageRename(TDesignerState& state, TFormData& page, const QString& oldName, TRenamePlan& plan);
bool PlanObjectRename(TDesignerState& state, TFormData& page, const QString& oldPath, const QString& newPath,
                      TRenamePlan& plan);
// The question: true for Yes.
bool AskRenameUpdates(const TRenamePlan& plan);
// The one step that renames and updates every place, from the model as it was before the rename.
void PushRename(TDesignerState& state, TRenamePlan plan);
