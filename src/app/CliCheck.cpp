// menuvia-cli check: every problem the finished menu would meet, one line each; a non-zero status
// when any is an error, so a pipeline can stop before it builds or burns.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "app/CliProject.h"
#include "build/Preflight.h"

int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, program;
  bool accessibility = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--player") && i + 1 < args.size()) {
      program = args[++i];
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
  std::vector<TCheckProblem> problems = CheckProject(input);
  if (accessibility)
    std::erase_if(problems, [](const TCheckProblem& p) { return p.Section != TCheckSection::Accessibility; });
  for (const TCheckProblem& p : problems) out << p.Line() << '\n';
  return HasErrors(problems) ? 1 : 0;
}
