// menuvia-cli bundle-designer: makes an installed Menuvia self-contained, as a self-contained menu
// is: the programs in FOLDER/bin get the runtime beside them with every engine, so the designer, the
// player and the tool start on a desktop without Qt and build and publish menus from there.
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/CliProject.h"
#include "plugins/PluginPaths.h"
#include "publish/Bundle.h"

int RunBundleDesigner(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 1 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("bundle-designer"), err);
  const QDir top(args[0]);
  const QDir bin(top.filePath(QStringLiteral("bin")));
  const QString engines = QDir::cleanPath(top.filePath(QStringLiteral("lib/menuvia/") + EnginePlugins::FolderName));
  const QStringList programs{QStringLiteral("menuvia-player"), QStringLiteral("Menuvia"),
                             QStringLiteral("menuvia-cli")};
  for (const QString& p : programs) {
    if (!QFileInfo(bin.filePath(p)).isFile()) {
      err << "menuvia-cli: \"" << QDir::toNativeSeparators(bin.filePath(p))
          << "\" is missing: FOLDER must hold Menuvia as cmake --install lays it out\n";
      return 1;
    }
  }
  TBundleRequest request;
  request.PlayerFile = bin.filePath(programs[0]);
  request.Programs = {bin.filePath(programs[1]), bin.filePath(programs[2])};
  request.EngineFolder = engines;
  request.ProgramFolder = bin.absolutePath();
  for (const QString& name : {EnginePlugins::Media, EnginePlugins::Pdf, EnginePlugins::Web}) {
    if (!QFileInfo(QDir(engines).filePath(EnginePluginFileName(name))).isFile()) {
      err << "menuvia-cli: the engine \"" << EnginePluginFileName(name) << "\" is missing in \""
          << QDir::toNativeSeparators(engines) << "\"\n";
      return 1;
    }
    request.Needs.Plugins << name;
  }
  TBundleResult made;
  QString error;
  if (!BundleRuntime(request, made, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 1;
  }
  for (const QString& warning : made.Warnings) err << "menuvia-cli: warning: " << warning << '\n';
  out << "Runtime of " << made.Files << " files (" << QString::number(double(made.Bytes) / (1024 * 1024), 'f', 1)
      << " MB) beside the programs in " << QDir::toNativeSeparators(bin.absolutePath()) << '\n';
  return 0;
}
