// The project's life cycle in the designer: the start-up project, New, Open, Reopen, Save and
// Save As, the recent projects and "Save changes?" before the project goes. It has no widgets: it
// asks through the messages and dialogs services, and the window follows its signals.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "designer/RecentProjects.h"

class TDesignerState;

namespace ProjectSessionTexts {
inline const QString NewProjectTitle = QStringLiteral("CD Menu");
inline const QString ProjectFolderCaption = QStringLiteral("Project Folder");
inline const QString NoDefaultFolder =
    QStringLiteral("The default project folder does not exist. Please select project folder.");
inline const QString CreateProjectAt = QStringLiteral("Project file does not exist (%1). Create a new project?");
inline const QString CreateProject = QStringLiteral("Project file does not exist. Create a new project?");
inline const QString SaveChanges = QStringLiteral("Save changes to project?");
inline const QString ConfirmCaption = QStringLiteral("Confirm");
inline const QString Overwrite = QStringLiteral("Project file exists. Overwrite?");
inline const QString OverwriteCaption = QStringLiteral("Project File");
inline const QString ReopenCaption = QStringLiteral("Reopen");
inline const QString ReopenMissing =
    QStringLiteral("The project in \"%1\" no longer exists. Remove it from the list of recent projects?");
}  // namespace ProjectSessionTexts

// Save As into another folder takes the files the project uses along.
namespace SaveAsTexts {
inline const QString Caption = QStringLiteral("Save As");
inline const QString CarryOne = QStringLiteral(
    "The project uses 1 file in its folder:\n\n%1\n\nCopy it into the new folder, at the same place, so that "
    "the menu finds it there?");
inline const QString CarryMany = QStringLiteral(
    "The project uses %1 files in its folder:\n\n%2\n\nCopy them into the new folder, each at the same place, "
    "so that the menu finds them there?");
inline const QString More = QStringLiteral("... and %1 more");
inline const QString Replace =
    QStringLiteral("The new folder already holds another file \"%1\". Replace it with the project's?");
inline const QString Failed = QStringLiteral(
    "These files could not be copied into the new folder; the project's old folder still holds them:\n\n%1");
// The question lists at most this many names.
constexpr int Listed = 12;
}  // namespace SaveAsTexts

class TProjectSession : public QObject {
  Q_OBJECT

 public:
  // The recent projects are read from the settings file.
  explicit TProjectSession(TDesignerState& state, QObject* parent = nullptr);

  // Most recently saved or opened first; written back when the designer closes.
  TRecentProjects RecentProjects;

  // ---- the start-up project ----

  // Opens a project file or folder given on the command line instead of the start-up project.
  void SetStartupProject(const QString& path) { FStartupProject = path; }
  // Opens or creates the start-up project: the one given, else the default folder's, else the
  // documents' projects folder's, else one in a folder the author chooses. Refused, it asks the
  // designer to close (CloseRequested). StartupDone follows in every case.
  void OpenStartupProject();

  // ---- the life cycle ----

  // Replaces the project by a new one-page project and saves it at SourceFileName.
  void NewProject(const QString& appTitle = {}, const QString& outputFile = {});
  void OpenProject(const QString& fileName);
  // Writes the project file when something changed (or always with orgName or force): the
  // project folder then becomes the default folder and heads the recent projects.
  bool SaveProjectFile(const QString& orgName = {}, bool force = false);
  bool SaveProjectAs();
  // Asks whether the files the project uses (relative to its folder) go along into a new folder.
  bool AskCarryFiles(const QStringList& files);
  // "Save changes to project?" when the project was touched and changed; false abandons the
  // command.
  bool PendingChangesPrompt();

  // ---- the commands ----

  // New Project...: the options dialog, then a new project in the folder chosen.
  void NewProjectCommand();
  // Open...: a project folder; a folder without a project file may get a new one.
  void OpenCommand();
  // Save: Save As for a project never saved.
  void SaveCommand();
  // Reopen: the recent project at index, or the offer to take it off the list when it is gone.
  void ReopenCommand(int index);
  // The designer closes: the recent projects are kept.
  void Close();

 Q_SIGNALS:
  // The project is about to be replaced: views let go of its records.
  void ProjectClosing();
  // Another project (new, opened or the empty one after a failed open) is in place.
  void ProjectOpened();
  // The project file name changed, or the project was saved.
  void FileChanged();
  // The project file now holds the project.
  void ProjectSaved();
  // The start-up project was refused: the designer closes without asking.
  void CloseRequested();
  // The start-up project is open, or the designer closes for want of one.
  void StartupDone();

 private:
  // The project given on the command line; false when declined (the usual one then).
  bool OpenProjectFromArgument();

  TDesignerState& FState;
  QString FStartupProject;
};
