// menuvia-cli check: every problem the finished menu would meet, one line each; a non-zero status
// when any is an error, so a pipeline can stop before it builds or burns.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "publish/EverySystem.h"
#include "publish/MediumSystems.h"
#include "publish/PlayerName.h"
#include "publish/Preflight.h"
#include "publish/WebExport.h"
#include "render/StockFonts.h"

namespace {
// What the web menu will not do, from the report of an export into a folder that is then removed.
bool AppendWebMenuProblems(const QString& projectFile, std::vector<TCheckProblem>& problems, QTextStream& err) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    err << "menuvia-cli: unable to create a temporary folder: " << scratch.errorString() << '\n';
    return false;
  }
  RegisterStockFonts();
  TWebExportOptions options;
  options.OutputFolder = scratch.path();
  options.ProjectFilesInPlace = true;
  TWebExportReport report;
  QString error;
  const QString source = SourceFileName;
  if (SourceFileName.isEmpty()) SourceFileName = projectFile;
  const bool exported = ExportWebMenu(options, report, error);
  SourceFileName = source;
  if (!exported) {
    err << "menuvia-cli: " << error << '\n';
    return false;
  }
  for (TCheckProblem& p : WebMenuProblems(report)) problems.push_back(std::move(p));
  return true;
}
}  // namespace

int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, program;
  bool everySystem = false;
  bool accessibility = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--player") && i + 1 < args.size()) {
      program = args[++i];
    } else if (a == EverySystemTexts::Option) {
      everySystem = true;
    } else if (a == QLatin1String("--accessibility")) {
      accessibility = true;
    } else if (a.startsWith(u'-') || !project.isEmpty()) {
      return CliUsage(QStringLiteral("check"), err);
    } else {
      project = a;
    }
  }
  if (project.isEmpty()) {
    return CliUsage(QStringLiteral("check"), err);
  }
  QString error;
  if (!LoadCliProject(project, false, error)) {
    err << "menuvia-cli: cannot read \"" << project << "\": " << error << '\n';
    return 2;
  }
  TCheckInput input;
  input.ProjectFolder = QFileInfo(project).absolutePath();
  input.ProjectFile = QFileInfo(project).absoluteFilePath();
  // The Flash runtime travels from beside the program the menu is built from.
  input.ProgramFolder = program.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(program).absolutePath();
  input.EverySystem = everySystem;
  input.ProgramFile = program.isEmpty() ? DefaultPlayerProgram(QCoreApplication::applicationDirPath()) : program;
  std::vector<TCheckProblem> problems = CheckProject(input);
  if (everySystem && !AppendWebMenuProblems(input.ProjectFile, problems, err)) return 2;
  if (accessibility)
    std::erase_if(problems, [](const TCheckProblem& p) { return p.Section != TCheckSection::Accessibility; });
  for (const TCheckProblem& p : problems) out << p.Line() << '\n';
  return HasErrors(problems) ? 1 : 0;
}
