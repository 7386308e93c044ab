// menuvia-cli publish: what the designer's Publish does for a folder target, without a window:
// the menu is built into the project's folder, the folder is copied into the target, and the
// medium's own files (the runtime, the label for Linux desktops) are made there.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "publish/BuildPlayer.h"
#include "publish/Bundle.h"
#include "publish/EverySystem.h"
#include "publish/PlayerName.h"
#include "publish/Publish.h"
#include "render/StockFonts.h"

namespace {
// The web menu and START HERE.html beside what was published, and what the web menu does
// differently, as export-web says it; what they add counts in the summary.
bool PublishEverySystemFiles(const QString& project, const QString& target, const QString& player,
                             TPublishResult& published, QTextStream& out, QTextStream& err) {
  RegisterStockFonts();
  TWebExportReport report;
  QString error;
  if (!AddEverySystemFiles(project, target, player, {}, report, error)) {
    err << "menuvia-cli: " << error << '\n';
    return false;
  }
  for (const QString& line : report.Lines()) out << line << '\n';
  const auto [files, bytes] = EverySystemFilesIn(target);
  published.Runtime.Files += files;
  published.Runtime.Bytes += bytes;
  return true;
}
}  // namespace

int RunPublish(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, target, program;
  bool selfContained = true;  // what goes to people carries its libraries unless told otherwise
  bool everySystem = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if ((a == QLatin1String("-o") || a == QLatin1String("--output")) && i + 1 < args.size())
      target = args[++i];
    else if (a == QLatin1String("--player") && i + 1 < args.size())
      program = args[++i];
    else if (a == QLatin1String("--self-contained"))
      selfContained = true;
    else if (a == QLatin1String("--system-libraries"))
      selfContained = false;
    else if (a == EverySystemTexts::Option)
      everySystem = true;
    else if (a.startsWith(u'-') || !project.isEmpty()) {
      return CliUsage(QStringLiteral("publish"), err);
    } else {
      project = a;
    }
  }
  if (project.isEmpty() || target.isEmpty()) {
    return CliUsage(QStringLiteral("publish"), err);
  }
  if (program.isEmpty()) program = DefaultPlayerProgram(QCoreApplication::applicationDirPath());
  QString error;
  const QString projectFolder = QFileInfo(project).absolutePath();
  if (IsInsideFolder(projectFolder, target)) {
    err << "menuvia-cli: " << PublishTexts::InsideProject << '\n';
    return 1;
  }
  if (!CliOutputFolderCanBeMade(target, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  if (!LoadCliProject(project, false, error)) {
    err << "menuvia-cli: cannot read \"" << project << "\": " << error << '\n';
    return 1;
  }
  // A JSON project has no file to copy unedited pages from: all its pages are in memory.
  if (std::all_of(Project.Forms.begin(), Project.Forms.end(),
                  [](const auto& f) { return f->FormInfoData.has_value(); }))
    SourceFileName.clear();
  // Every publish builds first, so the target gets a fresh menu.
  TBuildRequest request;
  request.ProgramFile = program;
  request.OutputFile = GetOutputFileName(projectFolder, project);
  request.ProjectFolder = projectFolder;
  request.AutorunFolder = projectFolder;
  TError failure;
  TEngineNeeds needs;
  if (!BuildExecutable(request, failure, nullptr, &needs)) {
    err << "menuvia-cli: " << failure.Message() << '\n';
    return 1;
  }
  if (!CliMakeOutputFolder(target, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  TPublishResult published;
  published.Copy = CopyProjectFolder(projectFolder, target, QFileInfo(project).absoluteFilePath());
  if (!published.Copy.Ok) {
    err << "menuvia-cli: " << published.Copy.Error << '\n';
    return 1;
  }
  TBundleRequest bundle;
  bundle.PlayerFile = GetOutputFileName(target, project);
  bundle.Needs = needs;
  bundle.SelfContained = selfContained;
  bundle.ProgramFolder = QFileInfo(program).absolutePath();
  if (!MakeMediumFiles(bundle, published.Runtime, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  for (const QString& warning : published.Runtime.Warnings) err << "menuvia-cli: warning: " << warning << '\n';
  if (!published.Runtime.Fonts.isEmpty()) out << published.Runtime.Fonts << '\n';
  if (everySystem &&
      !PublishEverySystemFiles(project, target, QFileInfo(bundle.PlayerFile).fileName(), published, out, err))
    return 1;
  out << PublishedSummary(published.Files(), published.Bytes(), QDir(target).absolutePath()) << '\n';
  return 0;
}
