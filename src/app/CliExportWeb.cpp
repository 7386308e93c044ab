// menuvia-cli export-web: the web menu of a project (a folder any browser opens from the medium),
// with the report of what a browser does differently printed when there is anything to say.
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "publish/WebExport.h"
#include "render/StockFonts.h"

int RunExportWeb(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString project, output;
  bool quiet = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == QLatin1String("--quiet")) {
      quiet = true;
    } else if (!args[i].startsWith(u'-') && project.isEmpty()) {
      project = args[i];
    } else {
      project.clear();
      break;
    }
  }
  if (project.isEmpty() || output.isEmpty()) {
    return CliUsage(QStringLiteral("export-web"), err);
  }
  if (!QFileInfo(project).isFile()) {
    err << "menuvia-cli export-web: \"" << project << "\" is not a file\n";
    return 1;
  }
  QString error;
  if (!CliOutputFolderCanBeMade(output, error)) {
    err << "menuvia-cli export-web: " << error << '\n';
    return 1;
  }
  if (!LoadCliProject(project, true, error)) {
    err << "menuvia-cli export-web: \"" << project << "\": " << error << '\n';
    return 1;
  }
  RegisterStockFonts();
  TWebExportOptions options;
  options.OutputFolder = output;
  TWebExportReport report;
  const bool ok = ExportWebMenu(options, report, error);
  ResetProject(false);
  if (!ok) {
    err << "menuvia-cli export-web: " << error << '\n';
    return 1;
  }
  // The findings are what the author must know; the summary only when asked for by not being quiet.
  if (!quiet) {
    for (const QString& line : report.Lines()) out << line << '\n';
    out << report.Summary(output) << '\n';
  }
  return 0;
}
