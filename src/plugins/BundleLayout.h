// The runtime a self-contained menu carries beside its player: where each part lies in its folder
// and the list of its files. Building writes the list last; the player reads it at start to set up
// its parts and to find a damaged runtime before anything of it is loaded.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace BundleLayout {
// The folder beside the player; the player's own run path names its library folder, so the name is
// set once, in the build files.
QString FolderName();
inline const QString Libraries = QStringLiteral("lib");
inline const QString QtPlugins = QStringLiteral("plugins");
inline const QString Helpers = QStringLiteral("libexec");  // programs the engines start
inline const QString WebResources = QStringLiteral("resources");
inline const QString WebLocales = QStringLiteral("translations/qtwebengine_locales");
inline const QString GStreamerPlugins = QStringLiteral("gstreamer");
inline const QString ManifestName = QStringLiteral("contents.json");
inline const QString QtConf = QStringLiteral("qt.conf");  // beside the player, where Qt looks for it
inline const QString WebHelper = QStringLiteral("QtWebEngineProcess");
inline const QString GStreamerScanner = QStringLiteral("gst-plugin-scanner");
// Where the program's build keeps the engines' helpers prepared to find their libraries in the
// runtime (inside each plugin folder).
inline const QString PreparedHelpers = QStringLiteral("runtime");
}  // namespace BundleLayout

// The parts of a runtime: the core (the player's libraries, Qt's picture plugins), the display (Qt's
// platform plugins and what they load: what a message box needs beyond the core), and the engines'.
namespace BundleParts {
inline const QString Core = QStringLiteral("core");
inline const QString Display = QStringLiteral("display");
inline const QString Media = QStringLiteral("media");  // GStreamer and Qt Multimedia
inline const QString Pdf = QStringLiteral("pdf");
inline const QString Web = QStringLiteral("web");  // Qt WebEngine, its helper and data
}  // namespace BundleParts

struct TBundleFile {
  QString Path;  // relative to the player's folder, with '/'
  qint64 Size = 0;
  qint64 Modified = 0;  // milliseconds since the epoch, as written
  QString Part;
  QString Origin;  // what it was made from; a build reuses a file whose origin is unchanged
};

struct TBundleManifest {
  QStringList Parts;
  std::vector<TBundleFile> Files;
  // False while a build is writing the runtime: a player finding it so reports it as damaged.
  bool Complete = true;
};

// The runtime folder beside a player in playerFolder, and its list of files.
QString BundleFolder(const QString& playerFolder);
QString BundleManifestFile(const QString& playerFolder);

// Reads the list; false with error when it is missing, unreadable or not such a list.
bool ReadBundleManifest(const QString& playerFolder, TBundleManifest& manifest, QString& error);
// Writes the list in one step (beside it, then renamed over it).
bool WriteBundleManifest(const QString& playerFolder, const TBundleManifest& manifest, QString& error);
