#include "publish/Bundle.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>

#include "plugins/BundleLayout.h"
#include "plugins/PluginPaths.h"
#include "publish/ElfFile.h"
#include "publish/IcuData.h"

// ---- what the desktop provides ----

const QStringList& BundleExcludedLibraries() {
  static const QStringList list{
      // The C library and its loader: the system's own, always.
      QStringLiteral("ld-linux.so.2"), QStringLiteral("ld-linux-x86-64.so.2"), QStringLiteral("ld-linux-aarch64.so.1"),
      QStringLiteral("ld-linux-armhf.so.3"), QStringLiteral("libanl.so.1"), QStringLiteral("libBrokenLocale.so.1"),
      QStringLiteral("libcidn.so.1"), QStringLiteral("libc.so.6"), QStringLiteral("libdl.so.2"),
      QStringLiteral("libm.so.6"), QStringLiteral("libmvec.so.1"), QStringLiteral("libnss_compat.so.2"),
      QStringLiteral("libnss_dns.so.2"), QStringLiteral("libnss_files.so.2"), QStringLiteral("libnss_hesiod.so.2"),
      QStringLiteral("libnss_nis.so.2"), QStringLiteral("libnss_nisplus.so.2"), QStringLiteral("libpthread.so.0"),
      QStringLiteral("libresolv.so.2"), QStringLiteral("librt.so.1"), QStringLiteral("libthread_db.so.1"),
      QStringLiteral("libutil.so.1"),
      // The C++ runtime: every distribution with a C library new enough for these binaries has one at
      // least as new, and the graphics drivers loaded into the process need the system's.
      QStringLiteral("libstdc++.so.6"), QStringLiteral("libgcc_s.so.1"),
      // The graphics drivers' libraries: they must match the machine's driver.
      QStringLiteral("libGL.so.1"), QStringLiteral("libEGL.so.1"), QStringLiteral("libGLdispatch.so.0"),
      QStringLiteral("libGLX.so.0"), QStringLiteral("libOpenGL.so.0"), QStringLiteral("libGLESv2.so.2"),
      QStringLiteral("libdrm.so.2"), QStringLiteral("libglapi.so.0"), QStringLiteral("libgbm.so.1"),
      QStringLiteral("libvulkan.so.1"),
      // X11's and Wayland's client libraries, which speak to the display server and its drivers.
      QStringLiteral("libX11.so.6"), QStringLiteral("libX11-xcb.so.1"), QStringLiteral("libxcb.so.1"),
      QStringLiteral("libxcb-dri2.so.0"), QStringLiteral("libxcb-dri3.so.0"), QStringLiteral("libwayland-client.so.0"),
      QStringLiteral("libwayland-cursor.so.0"), QStringLiteral("libwayland-egl.so.1"),
      // Font configuration and rendering: the desktop's fonts come with them.
      QStringLiteral("libfontconfig.so.1"), QStringLiteral("libfreetype.so.6"), QStringLiteral("libharfbuzz.so.0"),
      QStringLiteral("libfribidi.so.0"),
      // The sound servers' client libraries must match the server that runs.
      QStringLiteral("libasound.so.2"), QStringLiteral("libjack.so.0"), QStringLiteral("libpipewire-0.3.so.0"),
      QStringLiteral("libpulse.so.0"), QStringLiteral("libpulse-simple.so.0"),
      QStringLiteral("libpulse-mainloop-glib.so.0"),
      // D-Bus: every desktop runs a message bus; a carried client library would bring the init
      // system's library and its compression and crypto libraries along.
      QStringLiteral("libdbus-1.so.3"),
      // Base libraries every desktop installs.
      QStringLiteral("libcom_err.so.2"), QStringLiteral("libexpat.so.1"), QStringLiteral("libgpg-error.so.0"),
      QStringLiteral("libICE.so.6"), QStringLiteral("libSM.so.6"), QStringLiteral("libusb-1.0.so.0"),
      QStringLiteral("libuuid.so.1"), QStringLiteral("libz.so.1"), QStringLiteral("libgmp.so.10")};
  return list;
}

bool IsExcludedFromBundle(const QString& soname) {
  static const QSet<QString> set(BundleExcludedLibraries().begin(), BundleExcludedLibraries().end());
  return set.contains(soname);
}

// ---- copying ----

namespace {
QString PartialName(const QString& file) {
  const QFileInfo info(file);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".partial");
}

bool RenameOver(const QString& from, const QString& to, QString& message) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  message = QStringLiteral("Unable to write \"%1\": %2").arg(to, QString::fromLocal8Bit(std::strerror(errno)));
  QFile::remove(from);
  return false;
}

bool WriteReplacing(const QString& file, const QByteArray& bytes, bool executable, QString& message) {
  const QString partial = PartialName(file);
  QFile out(partial);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
    message = QStringLiteral("Unable to write \"%1\": %2").arg(file, out.errorString());
    out.remove();
    return false;
  }
  out.close();
  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  if (executable) permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
  QFile::setPermissions(partial, permissions);
  return RenameOver(partial, file, message);
}
}  // namespace

bool CopyBundleFile(const QString& from, const QString& to, QString& message) {
  const QString partial = PartialName(to);
  QFile::remove(partial);
  QFile source(from);
  if (!source.copy(partial)) {
    message = QStringLiteral("Unable to copy \"%1\" to \"%2\": %3").arg(from, to, source.errorString());
    return false;
  }
  return RenameOver(partial, to, message);
}

// ---- finding libraries as the loader does ----

namespace {
QStringList ReadLoaderConfig(const QString& file, int depth) {
  QStringList folders;
  QFile f(file);
  if (depth > 8 || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return folders;
  while (!f.atEnd()) {
    QString line = QString::fromLocal8Bit(f.readLine());
    line = line.left(line.indexOf(u'#')).trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith(QLatin1String("include")) && line.size() > 7 && line[7].isSpace()) {
      QString pattern = line.mid(8).trimmed();
      if (QDir::isRelativePath(pattern)) pattern = QFileInfo(file).absolutePath() + u'/' + pattern;
      const QFileInfo p(pattern);
      for (const QString& name : QDir(p.absolutePath()).entryList({p.fileName()}, QDir::Files, QDir::Name))
        folders << ReadLoaderConfig(p.absolutePath() + u'/' + name, depth + 1);
    } else {
      folders << line;
    }
  }
  return folders;
}

// The loader's own search order after a library's run path: its environment's folders, its
// configuration, its built-in folders.
QStringList SystemLibraryFolders() {
  QStringList folders = qEnvironmentVariable("LD_LIBRARY_PATH").split(u':', Qt::SkipEmptyParts);
  folders << ReadLoaderConfig(QStringLiteral("/etc/ld.so.conf"), 0);
  folders << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64") << QStringLiteral("/lib")
          << QStringLiteral("/usr/lib");
  for (QString& f : folders) f = QDir::cleanPath(f);
  folders.removeDuplicates();
  return folders;
}

// A run path's folders, $ORIGIN being the folder of file.
QStringList RunPathFolders(const QStringList& path, const QString& file) {
  QStringList folders;
  const QString origin = QFileInfo(file).absolutePath();
  for (QString entry : path) {
    if (entry.contains(QLatin1String("$LIB")) || entry.contains(QLatin1String("$PLATFORM")) ||
        entry.contains(QLatin1String("${LIB}")) || entry.contains(QLatin1String("${PLATFORM}")))
      continue;
    entry.replace(QLatin1String("${ORIGIN}"), origin).replace(QLatin1String("$ORIGIN"), origin);
    folders << QDir::cleanPath(entry);
  }
  return folders;
}

class TLibraryFinder {
 public:
  TLibraryFinder(const TElfInfo& program, const QString& programFile, const QString& outputFolder,
                 const QString& ownRuntime)
      : FTarget(program),
        FOutput(QDir::cleanPath(QFileInfo(outputFolder).absoluteFilePath())),
        FSystem(SystemLibraryFolders()) {
    // The program's older-style run path serves everything loaded into it that has no run path
    // of the newer kind (a program built against a Qt of its own finds it so).
    if (!program.SearchPathIsRunpath) FProgramPath = RunPathFolders(program.SearchPath, programFile);
    // A self-contained designer builds from the libraries it runs on: on a desktop without Qt they
    // are only in its own runtime.
    if (!ownRuntime.isEmpty() && QFileInfo(ownRuntime).isDir()) FSystem.prepend(QDir::cleanPath(ownRuntime));
  }

  // The file the loader would load for requester's need `name`, never one inside the menu's
  // folder (an earlier runtime): libraries always come fresh from the system.
  QString Find(const QString& name, const TElfInfo& requester, const QString& requesterFile) {
    QStringList folders = RunPathFolders(requester.SearchPath, requesterFile);
    if (!requester.SearchPathIsRunpath) folders << FProgramPath;
    folders << FSystem;
    for (const QString& folder : folders) {
      if (folder == FOutput || folder.startsWith(FOutput + u'/')) continue;
      const QString candidate = folder + u'/' + name;
      if (!QFileInfo(candidate).isFile()) continue;
      const QString file = QFileInfo(candidate).canonicalFilePath();
      const TElfInfo* info = Info(file);
      if (info && ElfCompatible(*info, FTarget)) return file;
    }
    return {};
  }

  const TElfInfo* Info(const QString& file) {
    auto it = FInfos.find(file);
    if (it == FInfos.end()) {
      TElfInfo info;
      QString error;
      it = FInfos.emplace(file, ReadElfInfo(file, info, error) ? std::optional<TElfInfo>(info) : std::nullopt).first;
    }
    return it->second ? &*it->second : nullptr;
  }

 private:
  TElfInfo FTarget;
  QString FOutput;
  QStringList FSystem, FProgramPath;
  std::map<QString, std::optional<TElfInfo>> FInfos;
};

// ---- what the runtime holds ----

enum class TMake { Copy, IcuForText, IcuForDocuments, Text };

struct TPlanned {
  QString Target;  // relative to the player's folder
  QString Source;
  QString Part;
  TMake Make = TMake::Copy;
  QByteArray Text;
  bool Executable = false;
};

struct TQtPlugin {
  const QString& Part;
  const char* Category;
  const char* File;
  bool Expected;  // its absence is worth a warning
};

// Qt's plugins a player loads: the display (X11, Wayland, and offscreen for machines without one),
// input methods, and the picture formats a page or a slide show can hold; for the engines the
// media backend and, for the web engine's drawing, OpenGL on each display.
const TQtPlugin QtPlugins[] = {
    {BundleParts::Display, "platforms", "libqxcb.so", true},
    {BundleParts::Display, "platforms", "libqwayland-generic.so", true},
    {BundleParts::Display, "platforms", "libqoffscreen.so", true},
    {BundleParts::Display, "wayland-shell-integration", "libxdg-shell.so", true},
    {BundleParts::Display, "wayland-decoration-client", "libbradient.so", false},
    {BundleParts::Display, "platforminputcontexts", "libcomposeplatforminputcontextplugin.so", false},
    {BundleParts::Display, "platforminputcontexts", "libibusplatforminputcontextplugin.so", false},
    {BundleParts::Core, "imageformats", "libqgif.so", true},
    {BundleParts::Core, "imageformats", "libqico.so", true},
    {BundleParts::Core, "imageformats", "libqjpeg.so", true},
    {BundleParts::Core, "imageformats", "libqtiff.so", false},
    {BundleParts::Core, "imageformats", "libqwebp.so", false},
    {BundleParts::Core, "imageformats", "libqtga.so", false},
    {BundleParts::Core, "imageformats", "libqwbmp.so", false},
    {BundleParts::Core, "imageformats", "libqicns.so", false},
    {BundleParts::Media, "multimedia", "libgstreamermediaplugin.so", true},
    {BundleParts::Web, "xcbglintegrations", "libqxcb-glx-integration.so", false},
    {BundleParts::Web, "xcbglintegrations", "libqxcb-egl-integration.so", false},
    {BundleParts::Web, "platforms", "libqwayland-egl.so", false},
    {BundleParts::Web, "wayland-graphics-integration-client", "libqt-plugin-wayland-egl.so", false},
};

// GStreamer's plugins for playing sounds and videos of the common kinds: the pipeline Qt builds, its
// outputs, then containers and decoders. Those marked are what every playback needs.
const struct {
  const char* Name;
  bool Expected;
} GStreamerPlugins[] = {
    {"coreelements", true},  {"playback", true},      {"typefindfunctions", true},
    {"audioconvert", true},  {"audioresample", true}, {"volume", true},
    {"autodetect", true},    {"pulseaudio", true},    {"videoconvertscale", false},
    {"videoconvert", false}, {"videoscale", false},   {"app", false},
    {"alsa", false},         {"wavparse", false},     {"avi", false},
    {"isomp4", false},       {"matroska", false},     {"ogg", false},
    {"vorbis", false},       {"opus", false},         {"vpx", false},
    {"flac", false},         {"mpg123", false},       {"audioparsers", false},
    {"id3demux", false},     {"apetag", false},       {"icydemux", false},
    {"jpeg", false},         {"png", false},          {"rawparse", false},
    {"pbtypes", false},      {"deinterlace", false},  {"videorate", false},
    {"audiorate", false},    {"videofilter", false},  {"theora", false},
    {"libav", false},
};

class TPlanner {
 public:
  TPlanner(const TElfInfo& player, const QString& playerFile, const QString& ownRuntime, TMake icu)
      : FPrefix(BundleLayout::FolderName() + u'/'),
        FFinder(player, playerFile, QFileInfo(playerFile).absolutePath(), ownRuntime),
        FIcu(icu) {}

  std::vector<TPlanned> Files;
  QStringList Warnings;

  QString Runtime(const QString& relative) const { return FPrefix + relative; }

  // The file and, library by library, all it needs that the desktop does not provide. An optional
  // file whose needs cannot all be found here is left out; a needed one is kept with a warning.
  bool AddElf(const QString& source, const QString& target, const QString& part, bool executable, bool optional) {
    const TElfInfo* root = FFinder.Info(source);
    if (!root) {
      Warnings << QStringLiteral("\"%1\" is not a program or library of this machine").arg(source);
      return false;
    }
    std::vector<std::pair<QString, QString>> found;  // name, file
    QSet<QString> pending;
    QStringList missing;
    std::deque<std::pair<QString, const TElfInfo*>> queue{{source, root}};
    while (!queue.empty()) {
      const auto [file, info] = queue.front();
      queue.pop_front();
      for (const QString& name : info->Needed) {
        if (IsExcludedFromBundle(name) || FLibraries.contains(name) || pending.contains(name)) continue;
        const QString library = FFinder.Find(name, *info, file);
        const TElfInfo* libraryInfo = library.isEmpty() ? nullptr : FFinder.Info(library);
        if (!libraryInfo) {
          missing << QStringLiteral("%1 (needed by %2)").arg(name, QFileInfo(file).fileName());
          continue;
        }
        pending.insert(name);
        found.emplace_back(name, library);
        queue.emplace_back(library, libraryInfo);
      }
    }
    if (!missing.isEmpty()) {
      Warnings << QStringLiteral("%1 needs libraries that are not installed here: %2")
                      .arg(QFileInfo(source).fileName(), missing.join(QLatin1String(", ")));
      if (optional) return false;
    }
    if (!target.isEmpty()) Add({target, source, part, TMake::Copy, {}, executable});
    for (const auto& [name, library] : found) {
      FLibraries.insert(name, library);
      Add({Runtime(BundleLayout::Libraries + u'/' + name),
           library,
           part,
           IsIcuDataLibrary(name) ? FIcu : TMake::Copy,
           {},
           false});
    }
    return true;
  }

  void AddData(const QString& source, const QString& target, const QString& part) {
    Add({target, source, part, TMake::Copy, {}, false});
  }

  void AddText(const QString& target, const QByteArray& text) {
    Add({target, {}, BundleParts::Core, TMake::Text, text, false});
  }

  // Where a library the runtime holds came from.
  QString LibrarySource(const QString& name) const { return FLibraries.value(name); }

 private:
  void Add(const TPlanned& planned) {
    if (FTargets.contains(planned.Target)) return;
    FTargets.insert(planned.Target);
    Files.push_back(planned);
  }

  QString FPrefix;
  TLibraryFinder FFinder;
  TMake FIcu;                          // how ICU's data library is made
  QHash<QString, QString> FLibraries;  // name → file, everything planned
  QSet<QString> FTargets;
};

QString PreparedHelper(const QString& programFolder, const QString& name) {
  for (const QString& folder : EnginePluginFolders(programFolder)) {
    const QString file = QDir(folder).filePath(BundleLayout::PreparedHelpers + u'/' + name);
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

QByteArray QtConfText() {
  return "[Paths]\n"
         "Prefix = " +
         BundleLayout::FolderName().toUtf8() +
         "\n"
         "Plugins = " +
         BundleLayout::QtPlugins.toUtf8() +
         "\n"
         "LibraryExecutables = " +
         BundleLayout::Helpers.toUtf8() +
         "\n"
         "Data = .\n"
         "Translations = translations\n";
}

void PlanQtPlugins(TPlanner& plan, const QStringList& parts) {
  const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath));
  for (const TQtPlugin& p : QtPlugins) {
    if (!parts.contains(p.Part)) continue;
    const QString relative = QString::fromLatin1(p.Category) + u'/' + QString::fromLatin1(p.File);
    const QString source = plugins.filePath(relative);
    if (!QFileInfo(source).isFile()) {
      if (p.Expected) plan.Warnings << QStringLiteral("Qt's plugin %1 is not installed here").arg(relative);
      continue;
    }
    plan.AddElf(source, plan.Runtime(BundleLayout::QtPlugins + u'/' + relative), p.Part, false, !p.Expected);
  }
}

}  // namespace

QStringList WebLocaleFiles(const QStringList& available, const QStringList& languages) {
  QStringList chosen{QStringLiteral("en-US.pak")};
  for (QString language : languages) {
    language.replace(u'_', u'-');
    const QStringList parts = language.split(u'-');
    QString region = parts.size() > 1 ? parts.last() : QString();
    // The engine names Chinese by region and Norwegian by its written form.
    if (parts[0] == QLatin1String("zh") && parts.contains(QLatin1String("Hans"))) region = QStringLiteral("CN");
    if (parts[0] == QLatin1String("zh") && parts.contains(QLatin1String("Hant"))) region = QStringLiteral("TW");
    const QString base = parts[0] == QLatin1String("no") ? QStringLiteral("nb") : parts[0];
    for (const QString& name : {base + u'-' + region, base}) {
      if (!region.isEmpty() || name == base) {
        if (available.contains(name + QStringLiteral(".pak"))) {
          chosen << name + QStringLiteral(".pak");
          break;
        }
      }
    }
  }
  chosen.removeDuplicates();
  return chosen;
}

namespace {
// The engine's resources, less the developer tools' (the player opens no developer tools), and its
// translations of its own texts (context menus, error pages, form messages) for English and the
// languages of the machine the menu is built on; it falls back to English for any other.
void PlanWebData(TPlanner& plan) {
  const QDir resources(QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources"));
  QStringList files = resources.entryList({QStringLiteral("*.pak"), QStringLiteral("*.dat"), QStringLiteral("*.bin")},
                                          QDir::Files, QDir::Name);
  files.removeAll(QStringLiteral("qtwebengine_devtools_resources.pak"));
  if (files.isEmpty()) plan.Warnings << QStringLiteral("Qt WebEngine's resources are not installed here");
  for (const QString& f : files)
    plan.AddData(resources.filePath(f), plan.Runtime(BundleLayout::WebResources + u'/' + f), BundleParts::Web);
  const QDir locales(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtwebengine_locales"));
  const QStringList available = locales.entryList({QStringLiteral("*.pak")}, QDir::Files, QDir::Name);
  if (available.isEmpty()) plan.Warnings << QStringLiteral("Qt WebEngine's locales are not installed here");
  for (const QString& f : WebLocaleFiles(available, QLocale::system().uiLanguages()))
    if (available.contains(f))
      plan.AddData(locales.filePath(f), plan.Runtime(BundleLayout::WebLocales + u'/' + f), BundleParts::Web);
}

void PlanGStreamer(TPlanner& plan) {
  const QString core = plan.LibrarySource(QStringLiteral("libgstreamer-1.0.so.0"));
  if (core.isEmpty()) {
    plan.Warnings << QStringLiteral("GStreamer is not installed here: the menu's sounds and videos will not play");
    return;
  }
  // Beside the system's library, or in the runtime of a self-contained designer.
  const QString coreFolder = QFileInfo(core).absolutePath();
  const QDir folder(QFileInfo(coreFolder).fileName() == BundleLayout::Libraries &&
                            QFileInfo(QFileInfo(coreFolder).absolutePath()).fileName() == BundleLayout::FolderName()
                        ? QFileInfo(coreFolder).absolutePath() + u'/' + BundleLayout::GStreamerPlugins
                        : coreFolder + QStringLiteral("/gstreamer-1.0"));
  for (const auto& p : GStreamerPlugins) {
    const QString file = QStringLiteral("libgst%1.so").arg(QString::fromLatin1(p.Name));
    if (!QFileInfo(folder.filePath(file)).isFile()) {
      if (p.Expected) plan.Warnings << QStringLiteral("GStreamer's plugin %1 is not installed here").arg(p.Name);
      continue;
    }
    plan.AddElf(folder.filePath(file), plan.Runtime(BundleLayout::GStreamerPlugins + u'/' + file), BundleParts::Media,
                false, true);
  }
}

QString OriginOf(const TPlanned& p) {
  if (p.Make == TMake::Text)
    return QStringLiteral("text:") +
           QString::fromLatin1(QCryptographicHash::hash(p.Text, QCryptographicHash::Sha1).toHex());
  const QFileInfo source(p.Source);
  QString origin = source.canonicalFilePath() + u'|' + QString::number(source.size()) + u'|' +
                   QString::number(source.lastModified().toMSecsSinceEpoch());
  if (p.Make == TMake::IcuForText) origin += QStringLiteral("|text-only-1");
  if (p.Make == TMake::IcuForDocuments)
    origin += QStringLiteral("|documents-1|") + IcuLanguagesFor(QLocale::system().uiLanguages()).join(u',');
  return origin;
}

// The bytes a planned file that is made rather than copied gets; nullopt for a copy of its source
// (and for ICU's data that cannot be cut, which is then copied whole).
std::optional<QByteArray> MadeBytes(const TPlanned& p, QString& why) {
  switch (p.Make) {
    case TMake::Text:
      return p.Text;
    case TMake::IcuForText:
      return IcuDataLibraryForText(p.Source, why);
    case TMake::IcuForDocuments: {
      const QStringList languages = IcuLanguagesFor(QLocale::system().uiLanguages());
      return IcuDataLibraryWith(
          p.Source, [&](const QByteArray& name) { return IsIcuItemForDocuments(name, languages); }, why);
    }
    case TMake::Copy:
      break;
  }
  return std::nullopt;
}

// Whether file holds the bytes p would be made with: a file the list no longer describes only by
// its time (copied back, touched) is then kept rather than written again.
bool HoldsPlannedBytes(const TPlanned& p, const QString& file) {
  QString why;
  const std::optional<QByteArray> made = MadeBytes(p, why);
  QFile have(file);
  if (!have.open(QIODevice::ReadOnly)) return false;
  if (made) return have.size() == made->size() && have.readAll() == *made;
  QFile source(p.Source);
  if (!source.open(QIODevice::ReadOnly) || source.size() != have.size()) return false;
  constexpr qint64 Block = 1 << 20;
  while (!source.atEnd())
    if (source.read(Block) != have.read(Block)) return false;
  return true;
}

bool Make(const TBundleRequest& request, const TPlanned& p, const QString& target, QStringList& warnings,
          QString& error) {
  if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
    error = QStringLiteral("Unable to create the folder \"%1\"").arg(QFileInfo(target).absolutePath());
    return false;
  }
  switch (p.Make) {
    case TMake::Text:
      return WriteReplacing(target, p.Text, false, error);
    case TMake::IcuForText:
    case TMake::IcuForDocuments: {
      QString why;
      const QStringList languages = IcuLanguagesFor(QLocale::system().uiLanguages());
      const auto bytes =
          p.Make == TMake::IcuForText
              ? IcuDataLibraryForText(p.Source, why)
              : IcuDataLibraryWith(
                    p.Source, [&](const QByteArray& name) { return IsIcuItemForDocuments(name, languages); }, why);
      if (bytes) return WriteReplacing(target, *bytes, false, error);
      warnings << QStringLiteral("ICU's data is carried whole: ") + why;
      break;
    }
    case TMake::Copy:
      break;
  }
  if (!request.Copy(p.Source, target, error)) return false;
  if (p.Executable)
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
  return true;
}

// Removes a file of the runtime and the folders it leaves empty, up to the runtime's own.
void RemoveRuntimeFile(const QString& folder, const QString& relative) {
  QFile::remove(QDir(folder).filePath(relative));
  QString parent = QFileInfo(relative).path();
  const QDir base(folder);
  while (!parent.isEmpty() && parent != QLatin1String(".") && base.rmdir(parent)) parent = QFileInfo(parent).path();
}

// The files below folder, relative.
QStringList Listing(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  return files;
}

bool IsForeignRuntime(const QString& folder) {
  const QDir runtime(BundleFolder(folder));
  return runtime.exists() && !QFileInfo::exists(BundleManifestFile(folder)) &&
         !runtime.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

bool RemoveRuntime(const QString& folder, TBundleResult& result, QString& error) {
  if (!QFileInfo::exists(BundleFolder(folder))) return true;
  TBundleManifest old;
  QString unreadable;
  if (!ReadBundleManifest(folder, old, unreadable) && IsForeignRuntime(folder)) {
    error = BundleTexts::NotARuntime.arg(QDir::toNativeSeparators(BundleFolder(folder)));
    return false;
  }
  // The folder is the runtime's (or empty): all of it goes, with the qt.conf it listed.
  for (const TBundleFile& f : old.Files)
    if (!f.Path.startsWith(BundleLayout::FolderName() + u'/')) QFile::remove(QDir(folder).filePath(f.Path));
  result.Removed = int(Listing(BundleFolder(folder)).size());
  if (!QDir(BundleFolder(folder)).removeRecursively()) {
    error = QStringLiteral("Unable to remove the folder \"%1\"").arg(QDir::toNativeSeparators(BundleFolder(folder)));
    return false;
  }
  return true;
}
}  // namespace

bool BundleRuntime(const TBundleRequest& request, TBundleResult& result, QString& error) {
  result = {};
  const QString folder = QFileInfo(request.PlayerFile).absolutePath();
  if (!request.SelfContained) return RemoveRuntime(folder, result, error);
  if (IsForeignRuntime(folder)) {
    error = BundleTexts::NotARuntime.arg(QDir::toNativeSeparators(BundleFolder(folder)));
    return false;
  }
  TElfInfo player;
  if (!ReadElfInfo(request.PlayerFile, player, error)) {
    error = QStringLiteral("\"%1\": %2").arg(request.PlayerFile, error);
    return false;
  }

  QStringList parts{BundleParts::Core, BundleParts::Display};
  if (request.Needs.Plugins.contains(EnginePlugins::Media)) parts << BundleParts::Media;
  if (request.Needs.Plugins.contains(EnginePlugins::Pdf)) parts << BundleParts::Pdf;
  if (request.Needs.Plugins.contains(EnginePlugins::Web)) parts << BundleParts::Web;
  // The document engines read ICU's data nearly throughout; Qt alone only its converters.
  const bool documents = parts.contains(BundleParts::Pdf) || parts.contains(BundleParts::Web);
  const QString programFolder =
      request.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : request.ProgramFolder;
  TPlanner plan(player, request.PlayerFile, QDir(BundleFolder(programFolder)).filePath(BundleLayout::Libraries),
                documents ? TMake::IcuForDocuments : TMake::IcuForText);
  plan.AddElf(request.PlayerFile, {}, BundleParts::Core, false, false);
  for (const QString& program : request.Programs) plan.AddElf(program, {}, BundleParts::Core, false, false);
  const QDir engines(request.EngineFolder.isEmpty() ? QDir(folder).filePath(EnginePlugins::FolderName)
                                                    : request.EngineFolder);
  for (const QString& name : request.Needs.Plugins) {
    const QString file = engines.filePath(EnginePluginFileName(name));
    const QString part = name == EnginePlugins::Media ? BundleParts::Media
                         : name == EnginePlugins::Pdf ? BundleParts::Pdf
                                                      : BundleParts::Web;
    if (QFileInfo(file).isFile()) plan.AddElf(file, {}, part, false, false);
  }
  PlanQtPlugins(plan, parts);
  if (parts.contains(BundleParts::Web)) {
    const QString helper = PreparedHelper(programFolder, BundleLayout::WebHelper);
    if (helper.isEmpty())
      plan.Warnings << QStringLiteral("the web engine's helper was not prepared by this build (patchelf missing?)");
    else
      plan.AddElf(helper, plan.Runtime(BundleLayout::Helpers + u'/' + BundleLayout::WebHelper), BundleParts::Web, true,
                  false);
    PlanWebData(plan);
  }
  if (parts.contains(BundleParts::Media)) {
    PlanGStreamer(plan);
    // Without it GStreamer looks at its plugins in the player's own process.
    const QString scanner = PreparedHelper(programFolder, BundleLayout::GStreamerScanner);
    if (!scanner.isEmpty())
      plan.AddElf(scanner, plan.Runtime(BundleLayout::Helpers + u'/' + BundleLayout::GStreamerScanner),
                  BundleParts::Media, true, true);
  }
  plan.AddText(BundleLayout::QtConf, QtConfText());
  result.Warnings = plan.Warnings;

  TBundleManifest old, manifest;
  QString ignored;
  if (QFileInfo::exists(BundleManifestFile(folder))) ReadBundleManifest(folder, old, ignored);
  std::map<QString, TBundleFile> previous;
  for (const TBundleFile& f : old.Files) previous[f.Path] = f;
  const QDir base(folder);
  // A file of the same origin is reused when it is as the list describes it, or holds the bytes it
  // would be made with (it then gets back the time the list records).
  const auto reusable = [&](const TPlanned& p, const QString& origin) {
    const auto before = previous.find(p.Target);
    const QString target = base.filePath(p.Target);
    const QFileInfo existing(target);
    if (before == previous.end() || before->second.Origin != origin || !existing.isFile() ||
        existing.size() != before->second.Size)
      return false;
    if (existing.lastModified().toMSecsSinceEpoch() == before->second.Modified) return true;
    if (!HoldsPlannedBytes(p, target)) return false;
    QFile file(target);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::fromMSecsSinceEpoch(before->second.Modified), QFileDevice::FileModificationTime);
  };
  std::vector<bool> reuse;
  for (const TPlanned& p : plan.Files) reuse.push_back(reusable(p, OriginOf(p)));
  {
    QSet<QString> planned;
    for (const TPlanned& p : plan.Files) planned.insert(p.Target);
    bool unchanged = old.Complete && old.Parts == parts && planned.size() == qsizetype(previous.size()) &&
                     std::all_of(reuse.begin(), reuse.end(), [](bool r) { return r; });
    for (const auto& [path, entry] : previous) unchanged = unchanged && planned.contains(path);
    const QString prefix = BundleLayout::FolderName() + u'/';
    for (const QString& path : Listing(BundleFolder(folder)))
      unchanged = unchanged && (path == BundleLayout::ManifestName || planned.contains(prefix + path));
    if (unchanged) {
      // Nothing to write: the runtime and its list stay as they are, so a publish stopped now
      // leaves it whole.
      result.Files = int(old.Files.size());
      result.Reused = result.Files;
      for (const TBundleFile& f : old.Files) result.Bytes += f.Size;
      return true;
    }
  }
  {
    // From here the folder is the runtime's, and until the end a player finds it unfinished (the
    // files it lists are still there to be reused).
    TBundleManifest unfinished = old;
    unfinished.Complete = false;
    if (!QDir().mkpath(BundleFolder(folder)) || !WriteBundleManifest(folder, unfinished, error)) return false;
  }
  manifest.Parts = parts;
  for (size_t i = 0; i < plan.Files.size(); ++i) {
    const TPlanned& p = plan.Files[i];
    TBundleFile entry;
    entry.Path = p.Target;
    entry.Part = p.Part;
    entry.Origin = OriginOf(p);
    const QString target = base.filePath(p.Target);
    if (reuse[i]) {
      ++result.Reused;
    } else {
      if (!Make(request, p, target, result.Warnings, error)) return false;
      ++result.Copied;
    }
    const QFileInfo written(target);
    entry.Size = written.size();
    entry.Modified = written.lastModified().toMSecsSinceEpoch();
    result.Bytes += entry.Size;
    manifest.Files.push_back(entry);
    previous.erase(p.Target);
  }
  for (const auto& [path, stale] : previous) {
    RemoveRuntimeFile(folder, path);
    ++result.Removed;
  }
  // Whatever else is in the runtime (left by a build that was stopped) goes too.
  QSet<QString> planned;
  for (const TBundleFile& f : manifest.Files) planned.insert(f.Path);
  const QString prefix = BundleLayout::FolderName() + u'/';
  for (const QString& path : Listing(BundleFolder(folder))) {
    if (path == BundleLayout::ManifestName || planned.contains(prefix + path)) continue;
    RemoveRuntimeFile(folder, prefix + path);
    ++result.Removed;
  }
  result.Files = int(manifest.Files.size());
  return WriteBundleManifest(folder, manifest, error);
}
