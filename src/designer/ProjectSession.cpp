/*
 * Runs the designer's project life cycle: choosing a project at start-up, then new, open, save,
 * save as and reopen, with the recent projects list loaded at construction and written by Close.
 * SourceFileName names the current project file, and when it is empty every save goes through
 * SaveProjectAs to pick a folder. NewProject and OpenProject emit ProjectClosing before resetting
 * the shared designer state and ProjectOpened afterwards. A successful save emits ProjectSaved.
 * The commands ask about unsaved changes through PendingChangesPrompt before replacing the
 * project.
 */
#include "designer/ProjectSession.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerSettings.h"
#include "designer/DesignerState.h"
#include "designer/ScreenSettingsBox.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"
#include "model/ProjectFile.h"
#include "model/SourceFile.h"
#include "player/AutoRunForm.h"
#include "publish/CarryFiles.h"

namespace {
// The absolute folder holding fileName, without a trailing delimiter, which is the form stored as
// the default folder and in the recent list.
QString FolderOf(const QString& fileName) { return ExcludeTrailingDelimiter(QFileInfo(fileName).absolutePath()); }
}  // namespace

TProjectSession::TProjectSession(TDesignerState& state, QObject* parent) : QObject(parent), FState(state) {
  // Every slot starts empty, so any slot the stored list does not fill stays empty.
  for (auto& entry : RecentProjects) entry = {};
  LoadRecentProjects(RecentProjects);
}

// ---- the start-up project ----

void TProjectSession::OpenStartupProject() {
  // A project given on the command line is tried once. FStartupProject is cleared whatever the
  // outcome, and if the project could not be opened, start-up falls back to the default folder.
  if (!FStartupProject.isEmpty()) {
    const bool opened = OpenProjectFromArgument();
    FStartupProject.clear();
    if (opened) {
      Q_EMIT StartupDone();
      return;
    }
  }
  // With no saved default folder, or one without a project file, the fallback is a folder under
  // the user's documents, created when missing. There the project is opened if it exists and made
  // new otherwise, with no question asked. If that folder can be neither found nor created,
  // DefaultFolder stays cleared and the user is asked below.
  if (DefaultFolder.isEmpty() || !QFileInfo::exists(DefaultFolder + u'/' + DefaultProjectFileName)) {
    DefaultFolder.clear();
    const QString cdrom = MyDocumentsFolder + FolderTexts::CdromFolder;
    if (!MyDocumentsFolder.isEmpty() && (QFileInfo(cdrom).isDir() || QDir().mkpath(cdrom))) {
      DefaultFolder = cdrom;
      SourceFileName = cdrom + u'/' + DefaultProjectFileName;
      if (QFileInfo::exists(SourceFileName))
        OpenProject(SourceFileName);
      else
        NewProject();
      Q_EMIT StartupDone();
      return;
    }
  }
  if (!DefaultFolder.isEmpty() && !QFileInfo(DefaultFolder).isDir()) DefaultFolder.clear();
  if (DefaultFolder.isEmpty()) {
    ShowMessageBox(ProjectSessionTexts::ProjectFolderCaption, ProjectSessionTexts::NoDefaultFolder,
                   TMsgIcon::Information);
    QString folder;
    // Cancelling the folder chooser requests closing the designer. StartupDone is still emitted,
    // as it is on each way out of this method.
    if (!SelectProjectFolder(DefaultFolder, folder)) {
      Q_EMIT CloseRequested();
      Q_EMIT StartupDone();
      return;
    }
    DefaultFolder = folder;
  }
  SourceFileName = DefaultFolder + u'/' + DefaultProjectFileName;
  if (QFileInfo::exists(SourceFileName)) {
    OpenProject(SourceFileName);
  } else if (ShowMessageBox(ErrorTexts::InformationCaption, ProjectSessionTexts::CreateProjectAt.arg(SourceFileName),
                            TMsgIcon::Question, mbYes | mbNo, mbYes) == mbYes) {
    NewProject();
  } else {
    SourceFileName.clear();
    Q_EMIT CloseRequested();
  }
  Q_EMIT StartupDone();
}

bool TProjectSession::OpenProjectFromArgument() {
  // A folder stands for the project file in it.
  const QFileInfo given(FStartupProject);
  // A folder argument stands for the default project file inside it; any other path is used, made
  // absolute, as the file itself.
  const QString file = given.isDir()
                           ? ExcludeTrailingDelimiter(given.absoluteFilePath()) + u'/' + DefaultProjectFileName
                           : given.absoluteFilePath();
  if (QFileInfo(file).isFile()) {
    OpenProject(file);
    return true;
  }
  // For a missing file the user is asked whether to create it, and its folder is created as
  // needed. False comes back when the answer is No or the folder cannot be made.
  if (ShowMessageBox(ErrorTexts::InformationCaption, ProjectSessionTexts::CreateProjectAt.arg(file), TMsgIcon::Question,
                     mbYes | mbNo, mbYes) == mbYes &&
      QDir().mkpath(QFileInfo(file).absolutePath())) {
    SourceFileName = file;
    NewProject();
    return true;
  }
  return false;
}

// ---- the life cycle ----

void TProjectSession::NewProject(const QString& appTitle, const QString& outputFile) {
  Q_EMIT ProjectClosing();
  FState.ResetHistory();
  ResetProject(true);
  // A new project made without the options dialog gets the dialog's default title.
  Project.AppTitle = appTitle.isNull() ? ProjectSessionTexts::NewProjectTitle : appTitle;
  // A null output name keeps whatever ResetProject left. NewProjectCommand passes empty, non-null
  // strings in place of nulls, so an empty name from the dialog is kept rather than replaced.
  if (!outputFile.isNull()) Project.AppOutputFileName = outputFile;
  // Marking the new project as touched and changed keeps PendingChangesPrompt from skipping it as
  // untouched.
  FState.ProjectUntouched = false;
  ProjectChanged = true;
  Q_EMIT ProjectOpened();
  FState.MarkPageEdited(true);
  FState.StoreLoadedPage();
  // A new project exists on disk at once.
  SaveProjectFile({}, true);
}

void TProjectSession::OpenProject(const QString& fileName) {
  SourceFileName = fileName;
  Q_EMIT ProjectClosing();
  FState.ResetHistory();
  TError error;
  // SourceFileName was set before loading. On failure the project is reset to a blank, unchanged
  // and untouched one and the name is cleared, so the next save asks for a folder. ProjectOpened
  // is emitted either way.
  if (!LoadProjectFromFile(fileName, error)) {
    ReportError(error);
    ResetProject(true);
    ProjectChanged = false;
    FState.ProjectUntouched = true;
    SourceFileName.clear();
  } else {
    // However it was opened (command line, Open, Reopen), it can be opened again from the list.
    UpdateRecentProjects(RecentProjects, Project.AppTitle, FolderOf(fileName));
  }
  Q_EMIT ProjectOpened();
}

bool TProjectSession::SaveProjectFile(const QString& orgName, bool force) {
  // Without a file name the save becomes a Save As, which picks a folder and then calls back into
  // this method.
  if (SourceFileName.isEmpty()) return SaveProjectAs();
  // Writes only when forced, when an earlier file name is given (as in Save As), or when the state
  // reports edits. Otherwise it skips straight to the bookkeeping below.
  if (force || !orgName.isEmpty() || FState.ProjectEditChanged()) {
    // Nothing is written unless every page can be.
    if (!FState.StoreLoadedPage() || !FState.PagesReadable()) return false;
    // source is the file to replace from: the earlier name during Save As, else the current file.
    // When SourceFile does not hold it and it is not on disk, an empty source is passed instead.
    QString source = orgName.isEmpty() ? SourceFileName : orgName;
    // The file loaded is still held when another program has taken its name away.
    if (!SourceFile().Holds(source) && !QFileInfo(source).isFile()) source.clear();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TError error;
    const bool saved = SaveProjectReplacing(SourceFileName, source, error);
    // The wait cursor is restored before any error is reported, so the message box does not appear
    // under it.
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
      ReportError(error);
      return false;
    }
    ProjectChanged = false;
    FState.EditPage().DataChanged = false;
  }
  // Also when nothing had to be written: the folder is the default one and heads the list.
  const QString folder = FolderOf(SourceFileName);
  WriteDefaultFolder(folder);
  UpdateRecentProjects(RecentProjects, Project.AppTitle, folder);
  FState.MarkSaved();
  Q_EMIT ProjectSaved();
  return true;
}

bool TProjectSession::SaveProjectAs() {
  QString folder;
  if (!SelectProjectFolder(SourceFileName.isEmpty() ? QString() : FolderOf(SourceFileName), folder)) return false;
  const QString target = folder + u'/' + DefaultProjectFileName;
  if (QFileInfo::exists(target) && ShowMessageBox(ProjectSessionTexts::OverwriteCaption, ProjectSessionTexts::Overwrite,
                                                  TMsgIcon::Question, mbYes | mbNo, mbYes) != mbYes)
    return false;
  // previous is kept so SourceFileName can be restored if the save fails, and it serves as the
  // earlier name that SaveProjectFile replaces from.
  const QString previous = SourceFileName;
  // The files the project uses are listed while the pages are still read from where they were.
  const QString oldFolder = previous.isEmpty() ? QString() : FolderOf(previous);
  QStringList carry;
  // Files are offered for carrying only when the new folder differs from the old one after
  // canonical resolution, and only once the loaded page has been stored, so the used files are
  // looked up with that page included.
  if (!oldFolder.isEmpty() && QDir(oldFolder).canonicalPath() != QDir(folder).canonicalPath() &&
      FState.StoreLoadedPage()) {
    const QStringList used = UsedFilesInFolder(oldFolder, previous);
    if (!used.isEmpty() && AskCarryFiles(used)) carry = used;
  }
  SourceFileName = target;
  // Save-as always writes, whether anything changed or not.
  if (!SaveProjectFile(previous, true)) {
    // On failure the old name comes back and FileChanged is emitted. No files have been copied at
    // that point.
    SourceFileName = previous;
    Q_EMIT FileChanged();
    return false;
  }
  if (!carry.isEmpty()) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Copying happens only after a successful save. The callback asks whether to replace the named
    // file, drops the wait cursor while it asks, defaults to No, and sets the cursor again
    // afterwards.
    const TCarryResult result = CarryFiles(oldFolder, folder, carry, [](const QString& name) {
      QGuiApplication::restoreOverrideCursor();
      const bool replace = ShowMessageBox(SaveAsTexts::Caption, SaveAsTexts::Replace.arg(name), TMsgIcon::Question,
                                          mbYes | mbNo, mbNo) == mbYes;
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      return replace;
    });
    QGuiApplication::restoreOverrideCursor();
    // All failures are reported together in one message, one per line.
    if (!result.Failures.isEmpty())
      ShowMessageBox(SaveAsTexts::Caption, SaveAsTexts::Failed.arg(result.Failures.join(u'\n')), TMsgIcon::Error);
  }
  return true;
}

bool TProjectSession::AskCarryFiles(const QStringList& files) {
  // At most SaveAsTexts::Listed names are shown. With Listed files plus 3 more, the list ends with
  // a line counting the 3 others. A single file gets the CarryOne text, which names it alone.
  QStringList listed = files.mid(0, SaveAsTexts::Listed);
  if (files.size() > SaveAsTexts::Listed) listed << SaveAsTexts::More.arg(files.size() - SaveAsTexts::Listed);
  const QString text = files.size() == 1 ? SaveAsTexts::CarryOne.arg(files.front())
                                         : SaveAsTexts::CarryMany.arg(files.size()).arg(listed.join(u'\n'));
  return ShowMessageBox(SaveAsTexts::Caption, text, TMsgIcon::Question, mbYes | mbNo, mbYes) == mbYes;
}

bool TProjectSession::PendingChangesPrompt() {
  // True means the caller may go on: there is nothing to save, the project is untouched, or the
  // answer was No. Cancel, or closing the box, gives false. Yes gives the save's own result, so a
  // failed or cancelled save also stops the caller.
  if (!FState.ProjectEditChanged() || FState.ProjectUntouched) return true;
  const int answer = ShowMessageBox(ProjectSessionTexts::ConfirmCaption, ProjectSessionTexts::SaveChanges,
                                    TMsgIcon::Question, mbYes | mbNo | mbCancel, mbYes);
  if (answer == mbNo) return true;
  if (answer != mbYes) return false;
  return SourceFileName.isEmpty() ? SaveProjectAs() : SaveProjectFile();
}

// ---- the commands ----

void TProjectSession::NewProjectCommand() {
  if (!PendingChangesPrompt()) return;
  TProjectOptions options;
  if (!DesignerDialogs().ProjectOptions(options)) return;
  SourceFileName = ExcludeTrailingDelimiter(options.Folder) + u'/' + DefaultProjectFileName;
  // NewProject takes a null title or file name to mean its own default, so nulls from the dialog
  // are passed on as empty, non-null strings.
  NewProject(options.Title.isNull() ? QStringLiteral("") : options.Title,
             options.FileName.isNull() ? QStringLiteral("") : options.FileName);
  // Saved at once like the rest of a new project.
  if (SetScreenSettings(options.Screen)) SaveProjectFile();
}

void TProjectSession::OpenCommand() {
  if (!PendingChangesPrompt()) return;
  QString folder;
  // The chooser starts in the current project's folder, or with no start folder when there is no
  // project file.
  if (!SelectProjectFolder(SourceFileName.isEmpty() ? QString() : FolderOf(SourceFileName), folder)) return;
  const QString file = folder + u'/' + DefaultProjectFileName;
  // A folder without a project file becomes a new project only after a Yes. No leaves the current
  // project open and unchanged.
  if (QFileInfo::exists(file)) {
    OpenProject(file);
  } else if (ShowMessageBox(ErrorTexts::InformationCaption, ProjectSessionTexts::CreateProject, TMsgIcon::Question,
                            mbYes | mbNo, mbYes) == mbYes) {
    SourceFileName = file;
    NewProject();
  }
}

void TProjectSession::SaveCommand() {
  if (SourceFileName.isEmpty())
    SaveProjectAs();
  else
    SaveProjectFile();
}

void TProjectSession::ReopenCommand(int index) {
  // Out-of-range indexes and empty slots are ignored.
  if (index < 0 || index >= RecentProjectCount || RecentProjects[index].IsEmpty()) return;
  const QString folder = RecentProjects[index].ProjectFolder;
  const QString file = folder + u'/' + DefaultProjectFileName;
  // A vanished project is checked before the unsaved-changes question, so answering about removing
  // it from the list never affects the current project.
  if (!QFileInfo(file).isFile()) {
    if (ShowMessageBox(ProjectSessionTexts::ReopenCaption,
                       ProjectSessionTexts::ReopenMissing.arg(QDir::toNativeSeparators(folder)), TMsgIcon::Question,
                       mbYes | mbNo, mbYes) == mbYes)
      RemoveRecentProject(RecentProjects, index);
    return;
  }
  if (!PendingChangesPrompt()) return;
  OpenProject(file);
}

// Only the recent projects list is written. Unsaved project changes are not asked about here.
void TProjectSession::Close() { SaveRecentProjects(RecentProjects); }
