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
inline const QString EverySystem = QStringLiteral("every-system");
inline const QString EverySystemDisc = QStringLiteral("every-system-disc");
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

// The rows in dialog order: a medium for every system first (a folder, then a disc), then the
// narrower ones: the disc (or ISO image) with the player, the folder with the player, the web menu.
const std::vector<TPublishTarget>& PublishTargets();
// Replaces the row with target's id, or adds it at the end.
void SetPublishTarget(TPublishTarget target);
void RemovePublishTarget(const QString& id);
const TPublishTarget* FindPublishTarget(const QString& id);

// The designer's "Publish...": asks to save a project never saved, shows the publish dialog, builds
// the menu and hands it to the chosen target.
void ShowPublishDialog(TMainForm& form);
// Asks for the folder a target writes to; false when the author cancels or chooses a folder inside
// the project folder (which is said).
bool ChooseTargetFolder(const TPublishContext& context, QString& chosen);
// Runs run (an export of the web menu with options' progress and cancel hooks set) under a
// progress window named objectName with Cancel; pages are drawn on this thread, so the window is
// kept alive between the export's steps. False when it failed (run's message is shown under
// caption) or was cancelled.
struct TWebExportOptions;
bool RunUnderWebExportProgress(QWidget* parent, const QString& objectName, const QString& caption,
                               TWebExportOptions options,
                               const std::function<bool(const TWebExportOptions&, QString& message)>& run);
// The folder target: asks for the folder, refuses one in the project folder, then publishes.
void PublishToFolderTarget(const TPublishContext& context);
// The web menu target: asks for the folder, refuses one in the project folder, then exports the web
// menu into it with a progress window and Cancel, and shows what a browser does differently and
// what was written, in a report the author can copy.
void PublishToWebTarget(const TPublishContext& context);
// Copies the project folder into folder, with a progress window and Cancel when it is large, then
// makes the medium's own files there (MakeMediumFiles), and says what it published with a button
// that opens the folder (or, when done is given, leaves the saying to the caller and tells it what
// was published). Does nothing unless both folders exist. False when it failed (the error was
// shown) or was cancelled.
struct TPublishResult;
bool PublishToFolder(TMainForm& form, const QString& projectFolder, const QString& folder,
                     TPublishResult* done = nullptr);

// A medium for every system in a folder (a USB flash drive or a folder of a hard drive): asks for
// the folder as the folder target does, publishes the player there, adds the web menu and START
// HERE.html with a progress window and Cancel, and shows in a report what each system does with
// the medium, what the web menu does differently and what was published.
void PublishToEverySystemTarget(const TPublishContext& context);
// The same on a disc or in an ISO image file: the burn dialog on content that carries it all.
void PublishEverySystemToDiscTarget(const TPublishContext& context);
