// menuvia-cli build: the finished menu (the player executable and its autorun.inf entry) from a
// project file or a JSON project.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "plugins/PluginPaths.h"
#include "publish/BuildPlayer.h"
#include "publish/Bundle.h"
#include "publish/PlayerName.h"
#include "publish/Publish.h"

namespace {
// The program a player is a copy of: the player program beside this tool (as installed and as
// built), unless named.
QString ProgramFile(const QString& given) {
  // A given path is returned unchanged, relative or not; only an empty argument, meaning no
  // --player, falls back to the player beside this executable.
  if (!given.isEmpty()) return given;
  return DefaultPlayerProgram(QCoreApplication::applicationDirPath());
}
}  // namespace

// Returns 0 when the player is built and bundled, 1 on any failure after parsing, and CliUsage's
// status for a malformed command line.
int RunBuild(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, outputFolder, program, icon;
  bool selfContained = false;
  // The two library options overwrite one flag, so the last one given wins: "--self-contained
  // --system-libraries" builds with system libraries.
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // An option that needs a value but ends the list does not take this branch. For example,
    // "build menu.mnv -o" reaches the dash test below and gives the usage text.
    if ((a == QLatin1String("-o") || a == QLatin1String("--output")) && i + 1 < args.size())
      outputFolder = args[++i];
    else if (a == QLatin1String("--self-contained"))
      selfContained = true;
    else if (a == QLatin1String("--system-libraries"))
      selfContained = false;
    else if (a == QLatin1String("--player") && i + 1 < args.size())
      program = args[++i];
    else if (a == QLatin1String("--icon") && i + 1 < args.size())
      icon = args[++i];
    else if (a.startsWith(u'-') || !project.isEmpty()) {
      // Only one project is taken: a second plain argument, like any unknown option, ends in the
      // usage text.
      return CliUsage(QStringLiteral("build"), err);
    } else {
      project = a;
    }
  }
  if (project.isEmpty()) {
    return CliUsage(QStringLiteral("build"), err);
  }
  // The player and the output folder are checked before the project is loaded, so a wrong --player
  // or -o fails without reading the project.
  program = ProgramFile(program);
  if (!QFileInfo(program).isFile()) {
    err << "menuvia-cli: the program to copy, \"" << program << "\", does not exist (name it with --player)\n";
    return 1;
  }
  QString error;
  if (!outputFolder.isEmpty() && !CliOutputFolderCanBeMade(outputFolder, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  if (!LoadCliProject(project, false, error)) {
    err << "menuvia-cli: cannot read \"" << project << "\": " << error << '\n';
    return 1;
  }
  // Without -o the player lands beside the project file. With "-o out", the output is the absolute
  // "out" joined with the base name made from the project's output file name.
  const QString projectFolder = QFileInfo(project).absolutePath();
  if (outputFolder.isEmpty()) outputFolder = projectFolder;
  const QString output = QDir(outputFolder).absoluteFilePath(GetOutputBaseName(Project.AppOutputFileName, project));
  // A JSON project has no file to copy unedited pages from: all its pages are in memory.
  if (std::all_of(Project.Forms.begin(), Project.Forms.end(),
                  [](const auto& f) { return f->FormInfoData.has_value(); }))
    SourceFileName.clear();
  TBuildRequest request;
  request.ProgramFile = program;
  request.OutputFile = output;
  request.ProjectFolder = projectFolder;
  // Autorun.inf is written to the same folder as the player, as an absolute path.
  request.AutorunFolder = QDir(outputFolder).absolutePath();
  request.IconFile = icon;
  TError failure;
  QStringList warnings;
  TEngineNeeds needs;
  // Warnings are printed before the failure message, so they appear even when the build fails.
  const bool built = BuildExecutable(request, failure, &warnings, &needs);
  for (const QString& warning : warnings) err << "menuvia-cli: warning: " << warning << '\n';
  if (!built) {
    err << "menuvia-cli: " << failure.Message() << '\n';
    return 1;
  }
  // The summary is printed once the executable exists; the plugin and Flash checks after it only
  // print lines and never change the exit status.
  out << BuiltSummary(output, int(Project.Forms.size()), QFileInfo(output).size()) << '\n';
  // The engines the menu's objects and sound commands need travel with it; one that was not found
  // leaves those objects showing their message.
  const QDir plugins(QDir(outputFolder).filePath(EnginePlugins::FolderName));
  // Plugins are looked up in the engine folder under the output folder, one file name per needed
  // engine; a missing one is a warning only.
  for (const QString& name : needs.Plugins) {
    if (QFileInfo(plugins.filePath(EnginePluginFileName(name))).isFile())
      out << "With the plugin " << name << '\n';
    else
      err << "menuvia-cli: warning: the plugin " << name << " was not found beside " << program << '\n';
  }
  if (needs.FlashRuntime) {
    if (IsFlashRuntimeFolder(plugins.filePath(EnginePlugins::FlashRuntimeName)))
      out << "With the Flash runtime\n";
    else
      err << "menuvia-cli: warning: the Flash runtime was not found (scripts/setup.sh fetches it)\n";
  }
  // Bundling runs for both library modes, with the engines the build reported. A failure here
  // returns 1 although the player file was already written.
  TBundleRequest bundle;
  bundle.PlayerFile = output;
  bundle.Needs = needs;
  bundle.SelfContained = selfContained;
  bundle.ProgramFolder = QFileInfo(program).absolutePath();
  TBundleResult made;
  if (!BundleRuntime(bundle, made, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  for (const QString& warning : made.Warnings) err << "menuvia-cli: warning: " << warning << '\n';
  // (Bytes + 500000) / 1000000 rounds to the nearest decimal megabyte: 1,499,999 bytes prints 1
  // and 1,500,000 prints 2.
  if (selfContained)
    out << "With its libraries: " << made.Files << " files, " << (made.Bytes + 500000) / 1000000 << " MB ("
        << made.Reused << " reused)\n";
  return 0;
}
