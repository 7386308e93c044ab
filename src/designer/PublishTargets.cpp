#include "designer/PublishTargets.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QThread>

#include "designer/CDBurnerForm.h"
#include "designer/DesignerDialogs.h"
#include "designer/DesignerSettings.h"
#include "designer/MainForm.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"
#include "player/Shell.h"
#include "publish/BuildPlayer.h"
#include "publish/Bundle.h"
#include "publish/EverySystem.h"
#include "publish/Publish.h"
#include "publish/WebExport.h"

namespace {
std::vector<TPublishTarget>& Targets() {
  static std::vector<TPublishTarget> targets{
      {PublishTargetIds::EverySystem, EverySystemTexts::TargetName, PublishToEverySystemTarget},
      {PublishTargetIds::EverySystemDisc, EverySystemTexts::DiscTargetName, PublishEverySystemToDiscTarget},
      {PublishTargetIds::Disc, QStringLiteral("Burn CD-R/CD-RW or Create ISO Image File"), PublishToDiscTarget},
      {PublishTargetIds::Folder, QStringLiteral("USB Flash Drive or Hard Drive"), PublishToFolderTarget},
      {PublishTargetIds::Web, WebExportTexts::TargetName, PublishToWebTarget},
  };
  return targets;
}

// The medium's own files in the folder the menu was copied to. What goes to people carries the
// libraries a desktop without Qt lacks unless the settings say otherwise; a runtime an earlier
// publish left there is reused or removed. Its files are named in a progress window as they are
// written (the first publish to a folder writes some tens of megabytes); Cancel stops it.
bool MakeMedium(TMainForm& form, const QString& folder, TBundleResult& result) {
  QProgressDialog progress(&form);
  progress.setObjectName(QStringLiteral("RuntimeProgress"));
  progress.setWindowTitle(PublishTexts::Caption);
  progress.setAccessibleName(PublishTexts::Caption);
  progress.setLabelText(PublishTexts::Copying.arg(QString()));
  progress.setRange(0, 0);
  progress.setWindowModality(Qt::WindowModal);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setMinimumDuration(500);
  progress.setMinimumWidth(420);
  TBundleRequest request;
  request.PlayerFile = GetOutputFileName(folder, SourceFileName);
  request.Needs = ProjectEngineNeeds();
  request.SelfContained = DesignSettings.SelfContained;
  request.ProgramFolder = QFileInfo(form.BuiltProgram()).absolutePath();
  const QDir base(folder);
  request.Copy = [&](const QString& from, const QString& to, QString& message) {
    progress.setLabelText(PublishTexts::Copying.arg(QDir::toNativeSeparators(base.relativeFilePath(to))));
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) {
      message = PublishTexts::Cancelled;
      return false;
    }
    return CopyBundleFile(from, to, message);
  };
  QString error;
  // Shown once the copy has taken half a second; a value set again would put that moment off.
  progress.setValue(0);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool made = MakeMediumFiles(request, result, error);
  QGuiApplication::restoreOverrideCursor();
  // Closing the window counts as Cancel: whether the author cancelled is read before.
  const bool cancelled = progress.wasCanceled();
  progress.close();
  if (!made && !cancelled) ShowMessageBox(PublishTexts::Caption, error, TMsgIcon::Error);
  return made;
}
}  // namespace

const std::vector<TPublishTarget>& PublishTargets() { return Targets(); }

void SetPublishTarget(TPublishTarget target) {
  for (TPublishTarget& t : Targets())
    if (t.Id == target.Id) {
      t = std::move(target);
      return;
    }
  Targets().push_back(std::move(target));
}

void RemovePublishTarget(const QString& id) {
  std::erase_if(Targets(), [&](const TPublishTarget& t) { return t.Id == id; });
}

const TPublishTarget* FindPublishTarget(const QString& id) {
  for (const TPublishTarget& t : Targets())
    if (t.Id == id) return &t;
  return nullptr;
}

void ShowPublishDialog(TMainForm& form) {
  if (!form.AskSaveProject()) return;
  const QString folder = GetProjectFolder();
  if (folder.isEmpty()) return;
  QString id;
  if (!DesignerDialogs().PublishTarget(folder, id)) return;
  const TPublishTarget* target = FindPublishTarget(id);
  if (!target || !target->Publish) return;
  // Every publish builds first: the target gets a fresh menu and autorun.inf.
  if (!form.Compile()) return;
  target->Publish({form, folder});
}

void PublishToFolderTarget(const TPublishContext& context) {
  QString chosen;
  if (!ChooseTargetFolder(context, chosen)) return;
  PublishToFolder(context.Form, context.ProjectFolder, chosen);
}

bool PublishToFolder(TMainForm& form, const QString& projectFolder, const QString& folder, TPublishResult* done) {
  if (!QFileInfo(folder).isDir() || projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir()) return false;
  QWidget* parent = &form;
  TFolderCopy copy(projectFolder, folder, SourceFileName);
  TPublishResult published;
  TCopyResult& result = published.Copy;
  if (copy.TotalBytes() <= PublishTexts::ProgressThreshold) {
    // A few megabytes copy in a moment, under the busy cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    result = copy.Run();
    QGuiApplication::restoreOverrideCursor();
  } else {
    // A large folder copies on a worker thread while a window shows the file being copied and
    // offers Cancel; the designer's window takes no input meanwhile.
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("PublishProgress"));
    progress.setWindowTitle(PublishTexts::Caption);
    progress.setAccessibleName(PublishTexts::Caption);
    progress.setLabelText(PublishTexts::Copying.arg(QString()));
    progress.setRange(0, 1000);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setMinimumWidth(420);
    QThread worker;
    worker.setObjectName(QStringLiteral("PublishCopy"));
    copy.moveToThread(&worker);
    QEventLoop loop;
    QObject::connect(&copy, &TFolderCopy::Progress, &progress, [&progress](const TCopyProgress& p) {
      if (!p.File.isEmpty()) progress.setLabelText(PublishTexts::Copying.arg(p.File));
      progress.setValue(p.BytesTotal > 0 ? int(p.BytesDone * 1000 / p.BytesTotal) : 0);
    });
    QObject::connect(&copy, &TFolderCopy::Finished, &loop, [&](const TCopyResult& r) {
      result = r;
      loop.quit();
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&copy] { copy.Cancel(); });
    QObject::connect(&worker, &QThread::started, &copy, [&copy] { copy.Run(); });
    progress.show();
    worker.start();
    loop.exec();
    worker.quit();
    worker.wait();
  }
  if (!result.Ok) {
    if (!result.Cancelled) ShowMessageBox(ErrorTexts::ErrorCaption, result.Error, TMsgIcon::Error);
    return false;
  }
  if (!MakeMedium(form, folder, published.Runtime)) return false;
  if (done) {
    *done = published;
    return true;
  }
  // Said as menuvia-cli says it (the fonts carried for translations first), with a button that shows the folder.
  QString said = PublishedSummary(published.Files(), published.Bytes(), folder);
  if (!published.Runtime.Fonts.isEmpty()) said = published.Runtime.Fonts + u'\n' + said;
  if (ShowMessageBox(PublishTexts::Caption, said, TMsgIcon::Information, mbOK | mbOpen, mbOK) == mbOpen)
    ShellRun(QStringLiteral("open"), folder, QString(), QString());
  return true;
}

bool ChooseTargetFolder(const TPublishContext& context, QString& chosen) {
  if (!DesignerDialogs().ChooseFolder(PublishTexts::ChooseFolder, QString(), chosen)) return false;
  chosen = ExcludeTrailingDelimiter(chosen);
  if (IsInsideFolder(context.ProjectFolder, chosen)) {
    ShowMessageBox(PublishTexts::Caption, PublishTexts::InsideProject, TMsgIcon::Information);
    return false;
  }
  return true;
}

bool RunUnderWebExportProgress(QWidget* parent, const QString& objectName, const QString& caption,
                               TWebExportOptions options,
                               const std::function<bool(const TWebExportOptions&, QString& message)>& run) {
  QProgressDialog progress(parent);
  progress.setObjectName(objectName);
  progress.setWindowTitle(caption);
  progress.setAccessibleName(caption);
  progress.setWindowModality(Qt::WindowModal);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setMinimumDuration(500);
  progress.setMinimumWidth(420);
  options.OnProgress = [&progress](int done, int total, const QString& what) {
    progress.setMaximum(std::max(total, 1));
    progress.setValue(std::min(done, std::max(total, 1)));
    progress.setLabelText(what);
    QCoreApplication::processEvents();
  };
  options.Cancelled = [&progress] { return progress.wasCanceled(); };
  QString message;
  const bool done = run(options, message);
  const bool cancelled = progress.wasCanceled();  // closing the window counts as Cancel
  progress.close();
  if (!done && !cancelled) ShowMessageBox(caption, message, TMsgIcon::Error);
  return done;
}

void PublishToWebTarget(const TPublishContext& context) {
  QString chosen;
  if (!ChooseTargetFolder(context, chosen)) return;
  TWebExportOptions options;
  options.OutputFolder = chosen;
  TWebExportReport report;
  if (!RunUnderWebExportProgress(
          &context.Form, QStringLiteral("WebExportProgress"), WebExportTexts::Caption, options,
          [&](const TWebExportOptions& o, QString& message) { return ExportWebMenu(o, report, message); }))
    return;
  // What a browser does differently, most serious first, then what was written: the report
  // menuvia-cli export-web prints, in a window the author can read and copy from.
  QStringList lines = report.Lines();
  lines << report.Summary(chosen);
  DesignerDialogs().ShowReport(WebExportTexts::Caption, lines.join(u'\n'));
}
