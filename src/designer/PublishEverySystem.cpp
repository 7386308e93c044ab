// The designer's targets for a medium made for every system: the player, the web menu and START
// HERE.html in a folder or on a disc, and a report of what each system does with it.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

#include "designer/CDBurnerForm.h"
#include "designer/DesignerDialogs.h"
#include "designer/DesignerSettings.h"
#include "designer/MainForm.h"
#include "designer/PublishTargets.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"
#include "publish/AutorunInf.h"
#include "publish/BuildPlayer.h"
#include "publish/DiscContent.h"
#include "publish/EverySystem.h"
#include "publish/MediumSystems.h"
#include "publish/Publish.h"
#include "publish/WebExport.h"

namespace {
// What each system does with the medium (notes of the check), then what the web menu does
// differently, then what was done.
QString SystemsReport(const QString& playerFile, const TWebExportReport& report, const QString& summary) {
  QStringList lines;
  std::vector<TCheckProblem> problems =
      MediumSystemNotes(QFileInfo(playerFile).fileName(), ExecutableFormatOfFile(playerFile));
  for (TCheckProblem& p : WebMenuProblems(report)) problems.push_back(std::move(p));
  for (const TCheckProblem& p : problems) lines << p.Line();
  if (!summary.isEmpty()) lines << summary;
  return lines.join(u'\n');
}

// The web menu and START HERE.html into folder, under a progress window with Cancel. False when it
// failed (the error was shown) or was cancelled.
bool AddWebMenu(TMainForm& form, const QString& folder, const QString& player, TWebExportReport& report) {
  return RunUnderWebExportProgress(&form, QStringLiteral("EverySystemProgress"), PublishTexts::Caption, {},
                                   [&](const TWebExportOptions& options, QString& message) {
                                     return AddEverySystemFiles(SourceFileName, folder, player, options, report,
                                                                message);
                                   });
}
}  // namespace

void PublishToEverySystemTarget(const TPublishContext& context) {
  QString chosen;
  if (!ChooseTargetFolder(context, chosen)) return;
  TPublishResult published;
  if (!PublishToFolder(context.Form, context.ProjectFolder, chosen, &published)) return;
  const QString player = GetOutputFileName(chosen, SourceFileName);
  TWebExportReport report;
  if (!AddWebMenu(context.Form, chosen, QFileInfo(player).fileName(), report)) return;
  const auto [files, bytes] = EverySystemFilesIn(chosen);
  DesignerDialogs().ShowReport(
      PublishTexts::Caption,
      SystemsReport(player, report, PublishedSummary(published.Files() + files, published.Bytes() + bytes, chosen)));
}

void PublishEverySystemToDiscTarget(const TPublishContext& context) {
  TDiscContent content;
  TWebExportReport report;
  QString message;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool prepared = PrepareDiscContent(SourceFileName, context.Form.BuiltProgram(), content, message,
                                           DesignSettings.SelfContained, nullptr, true, &report);
  QGuiApplication::restoreOverrideCursor();
  if (!prepared) {
    ShowMessageBox(PublishTexts::Caption, message, TMsgIcon::Error);
    return;
  }
  // Said before the disc is written, while the author can still change the menu.
  DesignerDialogs().ShowReport(
      PublishTexts::Caption,
      SystemsReport(GetOutputFileName(content.Staging->path(), SourceFileName), report, QString()));
  TCDBurnerForm form(QApplication::activeWindow());
  form.ProjectFile = SourceFileName;
  form.BurnContent(content);
}
