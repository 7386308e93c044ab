// menuvia-cli publish: what the designer's Publish does for a folder target, without a window:
// the menu is built into the project's folder, then the folder is copied into the target.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "app/CliProject.h"
#include "build/BuildPlayer.h"
#include "build/Bundle.h"
#include "build/PlayerName.h"
#include "build/Publish.h"
#include "model/Globals.h"

int RunPublish(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, target, program;
  bool selfContained = true;  // what goes to people carries its libraries unless told otherwise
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
    else if (a.startsWith(u'-') || !project.isEmpty()) {
      return CliUsage(QStringLiteral("publish"), err);
    } else {
      project = a;
    }
  }
  if (project.isEmpty() || target.isEmpty()) {
    return CliUsage(QStringLiteral("publish"), err);
  }
  if (program.isEmpty())
    program = DefaultPlayerProgram(QCoreApplication::applicationDirPath());
  QString error;
  const QString projectFolder = QFileInfo(project).absolutePath();
  if (!QFileInfo(target).isDir()) {
    err << "menuvia-cli: the folder \"" << target << "\" does not exist\n";
    return 1;
  }
  if (IsInsideFolder(projectFolder, target)) {
    err << "menuvia-cli: " << PublishTexts::InsideProject << '\n';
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
  TBundleRequest bundle;
  bundle.PlayerFile = request.OutputFile;
  bundle.Needs = needs;
  bundle.SelfContained = selfContained;
  bundle.ProgramFolder = QFileInfo(program).absolutePath();
  TBundleResult made;
  if (!BundleRuntime(bundle, made, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  for (const QString& warning : made.Warnings) err << "menuvia-cli: warning: " << warning << '\n';
  const TCopyResult copied = CopyProjectFolder(projectFolder, target, QFileInfo(project).absoluteFilePath());
  if (!copied.Ok) {
    err << "menuvia-cli: " << copied.Error << '\n';
    return 1;
  }
  out << "Published " << copied.Files << " files (" << QString::number(double(copied.Bytes) / (1024 * 1024), 'f', 1)
      << " MB) to " << QDir(target).absolutePath() << '\n';
  return 0;
}
