// menuvia-cli check: every problem the finished menu would meet, one line each; a non-zero status
// when any is an error, so a pipeline can stop before it builds or burns.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "app/CliProject.h"
#include "publish/Preflight.h"

int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, program;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--player") && i + 1 < args.size()) {
      program = args[++i];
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
  const std::vector<TCheckProblem> problems = CheckProject(input);
  for (const TCheckProblem& p : problems) out << p.Line() << '\n';
  return HasErrors(problems) ? 1 : 0;
}
