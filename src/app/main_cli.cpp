// menuvia-cli: headless tools over projects and player executables.
#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "app/CliCommands.h"
#include "app/CliProject.h"
#include "model/Diagnostics.h"
#include "render/PictureDecode.h"
#include "texts/Catalogue.h"

namespace {
void PrintHelp(QTextStream& out) {
  out << "Usage: menuvia-cli COMMAND [ARGUMENTS] [--verbose] [--strict]\n\nCommands:\n";
  for (const auto& c : CliCommands()) out << "  " << c.Name << ' ' << c.Usage << "\n      " << c.Summary << '\n';
  out << "  help\n      Show this text.\n";
  out << "\nA project is a project file, a JSON project (as dump writes it) or a player executable; every "
         "command that reads one takes all three.\n";
  out << "--verbose, anywhere on the command line (or MENUVIA_VERBOSE=1), lets Qt's own diagnostics through to "
         "standard error.\n";
  out << "--strict, anywhere on the command line, refuses a JSON project with a key the form does not have, "
         "which is otherwise reported as a warning and ignored.\n";
  out.flush();
}
}  // namespace

int main(int argc, char* argv[]) {
  // The tool's output is its own: Qt's notices (a missing runtime folder, an offscreen platform that
  // cannot do something) would mix into what scripts read. Set before the application exists, which
  // already reports.
  InstallDiagnostics(VerboseWanted(TakeVerboseArgument(argc, argv)));
  // Rendering needs fonts, images and widgets but never a display; commands that do not draw start
  // without them, which takes a fraction of the time.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bool draws = true;
  for (const auto& c : CliCommands())
    if (argc > 1 && c.Name == QLatin1String(argv[1])) draws = c.Draws;
  // A medium for every system carries the web menu, whose pages are drawn.
  for (int i = 2; i < argc; ++i)
    if (QLatin1String(argv[i]) == QLatin1String("--every-system")) draws = true;
  // A menu in several languages carries the fonts its translations need, found with the font database.
  if (argc > 2 && (QLatin1String(argv[1]) == QLatin1String("publish") ||
                   QLatin1String(argv[1]) == QLatin1String("iso") || QLatin1String(argv[1]) == QLatin1String("burn")))
    for (int i = 2; i < argc; ++i)
      if (const QFileInfo project(QString::fromLocal8Bit(argv[i]));
          project.isFile() && QFileInfo(LanguagesFolder(project.absolutePath())).isDir())
        draws = true;
  std::unique_ptr<QCoreApplication> application =
      draws ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  InitPictureDecoding();
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = QCoreApplication::arguments().mid(1);
  CliOptions().Strict = args.removeAll(QStringLiteral("--strict")) > 0;
  CliOptions().Warnings = &err;
  if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
      args[0] == QLatin1String("help")) {
    PrintHelp(out);
    return args.isEmpty() ? 2 : 0;
  }
  const QString name = args.takeFirst();
  for (const auto& c : CliCommands())
    if (c.Name == name) return c.Run(args, out, err);
  err << "menuvia-cli: unknown command \"" << name << "\"; see menuvia-cli --help\n";
  return 2;
}
