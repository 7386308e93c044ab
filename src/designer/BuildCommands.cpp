// The designer's Build, Run and Publish commands: the check, then the same build menuvia-cli runs.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStatusBar>

#include "designer/DesignerDialogs.h"
#include "designer/MainForm.h"
#include "designer/PublishTargets.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"
#include "player/Shell.h"
#include "publish/BuildPlayer.h"
#include "publish/PlayerName.h"
#include "publish/Preflight.h"
#include "publish/Publish.h"

namespace {
// What the player gets as its first argument from Run; it uses only the second, the window.
const QString RunToken = QStringLiteral("--run");
}  // namespace

bool TMainForm::AskSaveProject() {
  if (!SourceFileName.isEmpty()) return true;
  if (ShowMessageBox(BuildTexts::SaveProjectCaption, BuildTexts::SaveProject, TMsgIcon::Question, mbYes | mbNo,
                     mbYes) != mbYes)
    return false;
  return FSession->SaveProjectAs();
}

QString TMainForm::BuiltProgram() const {
  if (!ProgramFile.isEmpty()) return ProgramFile;
  // The player program beside the designer, or the designer's own program, which plays as well.
  const QString player = DefaultPlayerProgram(QCoreApplication::applicationDirPath());
  return QFileInfo(player).isFile() ? player : QCoreApplication::applicationFilePath();
}

bool TMainForm::Compile() {
  const QString folder = GetProjectFolder();
  if (folder.isEmpty()) return false;
  // The page being edited goes into the build as it is now.
  if (!FState->StoreLoadedPage()) return false;
  UpdateTreeNodeImages();
  const QString program = BuiltProgram();
  const std::vector<TCheckProblem> problems =
      CheckProject({folder, SourceFileName, QFileInfo(program).absolutePath(), {}});
  if (HasErrors(problems) && !DesignerDialogs().CheckReport(problems)) return false;
  TBuildRequest request;
  request.ProgramFile = program;
  request.OutputFile = GetOutputFileName(folder, SourceFileName);
  request.ProjectFolder = folder;
  request.AutorunFolder = folder;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  TError error;
  const bool built = BuildExecutable(request, error);
  QGuiApplication::restoreOverrideCursor();
  if (!built) {
    ReportError(error);
    return false;
  }
  // Said where the author looks, as menuvia-cli build says it.
  statusBar()->showMessage(
      BuiltSummary(request.OutputFile, int(Project.Forms.size()), QFileInfo(request.OutputFile).size()));
  return true;
}

void TMainForm::BuildClick() {
  if (!AskSaveProject()) return;
  Compile();
}

void TMainForm::RunClick() {
  if (!AskSaveProject() || !Compile()) return;
  const QString folder = GetProjectFolder();
  // The player brings this window back to the front when it ends.
  ShellRun(QStringLiteral("open"), GetOutputFileName(folder, SourceFileName),
           RunToken + u' ' + QString::number(qulonglong(winId())), folder);
}

void TMainForm::PublishClick() { ShowPublishDialog(*this); }
