// Where Publish can put a finished menu, one row of the publish dialog each. A target is a caption
// and what to do once the menu is built; a row without an action is shown but cannot be chosen
// (its part of the program is not there yet). More targets are more rows: SetPublishTarget adds
// one, or gives an existing row (by id) its action.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TMainForm;

namespace PublishTargetIds {
inline const QString Disc = QStringLiteral("disc");
inline const QString Folder = QStringLiteral("folder");
inline const QString Web = QStringLiteral("web");
}  // namespace PublishTargetIds

struct TPublishContext {
  TMainForm& Form;
  QString ProjectFolder;
};

struct TPublishTarget {
  QString Id;
  QString Caption;                                      // the radio button's text
  std::function<void(const TPublishContext&)> Publish;  // after the build; null: not available here
};

// The rows in dialog order: the disc (or ISO image) first, then the folder.
const std::vector<TPublishTarget>& PublishTargets();
// Replaces the row with target's id, or adds it at the end.
void SetPublishTarget(TPublishTarget target);
void RemovePublishTarget(const QString& id);
const TPublishTarget* FindPublishTarget(const QString& id);

// The designer's "Publish...": asks to save a project never saved, shows the publish dialog, builds
// the menu and hands it to the chosen target.
void ShowPublishDialog(TMainForm& form);
// The folder target: asks for the folder, refuses one in the project folder, then publishes.
void PublishToFolderTarget(const TPublishContext& context);
// The web menu target: asks for the folder, refuses one in the project folder, then exports the web
// menu into it with a progress window and Cancel, and shows what a browser does differently and
// what was written, in a report the author can copy.
void PublishToWebTarget(const TPublishContext& context);
// Copies the project folder into folder, with a progress window and Cancel when it is large, then
// makes the medium's own files there (MakeMediumFiles), and says what it published with a button
// that opens the folder. Does nothing unless both folders exist. False when it failed (the error
// was shown) or was cancelled.
bool PublishToFolder(TMainForm& form, const QString& projectFolder, const QString& folder);
