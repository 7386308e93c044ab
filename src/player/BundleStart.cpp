/*
 * Before the application object exists, looks for a runtime folder beside the running program and
 * checks that each file its manifest lists is there with the listed size. When the runtime is
 * whole, it points Qt's, WebEngine's and GStreamer's environment variables into it. Every change
 * goes through SetVariable or UnsetVariable, which record a variable's value from before its first
 * change in one process-wide list. UserEnvironment rebuilds the start environment from that list
 * for programs the menu starts. PrepareBundle runs CheckBundle, then SetUp only for a found,
 * undamaged runtime; ReportDamagedBundle handles the damaged case.
 */
#include "player/BundleStart.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <optional>
#include <vector>

#include "model/Errors.h"
#include "objects/WidgetMessages.h"
#include "plugins/BundleLayout.h"

#ifdef Q_OS_LINUX
#include <unistd.h>

#include <climits>
#endif

namespace {
// One entry per variable this process changed: Original is the value before the first change, or
// nullopt when the variable was unset then.
struct TChangedVariable {
  const char* Name;
  std::optional<QByteArray> Original;
};

// A function-local static, so the list exists on first use, whatever order other statics start in.
std::vector<TChangedVariable>& ChangedVariables() {
  static std::vector<TChangedVariable> changed;
  return changed;
}

// Only the first change of a name is recorded, so Original keeps the user's value after later
// sets. For example, setting A twice leaves one entry holding A's value from before the first set.
// The entry keeps the name's pointer, not a copy of its text.
void Remember(const char* name) {
  for (const TChangedVariable& v : ChangedVariables())
    if (qstrcmp(v.Name, name) == 0) return;
  ChangedVariables().push_back(
      {name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
}

void SetVariable(const char* name, const QByteArray& value) {
  Remember(name);
  qputenv(name, value);
}

void SetVariable(const char* name, const QString& path) { SetVariable(name, QFile::encodeName(path)); }

// A variable that was not set is not recorded, since there is nothing to restore for it.
void UnsetVariable(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return;
  Remember(name);
  qunsetenv(name);
}

bool Active = false;

// On Linux the /proc/self/exe link gives the executable's path. readlink writes no terminating
// NUL, so n sizes the byte array. A result filling the whole buffer may be cut off and gives an
// empty path, as every other platform does.
QString RunningProgram() {
#ifdef Q_OS_LINUX
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n > 0 && n < ssize_t(sizeof path)) return QFile::decodeName(QByteArray(path, int(n)));
#endif
  return {};
}

// Where GStreamer keeps what it learnt of the runtime's plugins: the user's cache, one file per
// runtime folder, never beside the menu (which may be on a disc).
QString GStreamerRegistry(const QString& runtime) {
  QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
  const QString folder = cache + QStringLiteral("/menuvia");
  QDir().mkpath(folder);  // when it cannot be made, GStreamer keeps its list in memory only
  // The registry name is the first 16 hex characters of the SHA-1 of the runtime's absolute path,
  // so each runtime folder gets its own file.
  const QByteArray key = QCryptographicHash::hash(QFile::encodeName(runtime), QCryptographicHash::Sha1).toHex();
  return folder + QStringLiteral("/gstreamer-registry-") + QString::fromLatin1(key.left(16)) + QStringLiteral(".bin");
}

void SetUp(const TBundleStart& bundle) {
  const QDir runtime(BundleFolder(bundle.PlayerFolder));
  // Qt takes its plugins from the runtime (qt.conf beside the player): none of the desktop's, which
  // belong to another Qt.
  UnsetVariable("QT_PLUGIN_PATH");
  UnsetVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (bundle.Parts.contains(BundleParts::Web)) {
    SetVariable("QTWEBENGINEPROCESS_PATH", runtime.filePath(BundleLayout::Helpers + u'/' + BundleLayout::WebHelper));
    SetVariable("QTWEBENGINE_RESOURCES_PATH", runtime.filePath(BundleLayout::WebResources));
    SetVariable("QTWEBENGINE_LOCALES_PATH", runtime.filePath(BundleLayout::WebLocales));
  }
  if (bundle.Parts.contains(BundleParts::Media)) {
    SetVariable("GST_PLUGIN_SYSTEM_PATH_1_0", runtime.filePath(BundleLayout::GStreamerPlugins));
    // An empty extra plugin path keeps plugin folders from the user's environment out of the scan.
    SetVariable("GST_PLUGIN_PATH_1_0", QByteArray(""));
    const QString scanner = runtime.filePath(BundleLayout::Helpers + u'/' + BundleLayout::GStreamerScanner);
    // When the runtime has no scanner helper, registry forking is turned off, so GStreamer scans
    // plugins in its own process.
    if (QFileInfo(scanner).isFile())
      SetVariable("GST_PLUGIN_SCANNER_1_0", scanner);
    else
      SetVariable("GST_REGISTRY_FORK", QByteArray("no"));
    SetVariable("GST_REGISTRY_1_0", GStreamerRegistry(runtime.absolutePath()));
  }
  // Set only after every variable for the runtime's parts is in place.
  Active = true;
}

// A display counts only when Qt's platform is not an offscreen or minimal one and an X11 or
// Wayland display variable is non-empty.
bool DisplayAvailable() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal"))) return false;
  return !qEnvironmentVariable("DISPLAY").isEmpty() || !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
}

// The desktop's own dialog programs, for when Qt itself cannot show a box.
void ShowWithDesktopDialog(const QString& caption, const QString& text) {
  const struct {
    const char* Program;
    QStringList Arguments;
  } dialogs[] = {
      {"zenity",
       {QStringLiteral("--error"), QStringLiteral("--no-markup"), QStringLiteral("--title"), caption,
        QStringLiteral("--text"), text}},
      {"kdialog", {QStringLiteral("--title"), caption, QStringLiteral("--error"), text}},
      {"xmessage", {QStringLiteral("-center"), caption + QStringLiteral(":\n\n") + text}},
  };
  // Tries the programs in order and stops at the first that is found and starts, waiting until the
  // viewer closes it. It runs with the user's own environment rather than variables pointing into
  // the runtime.
  for (const auto& d : dialogs) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(d.Program));
    if (program.isEmpty()) continue;
    QProcess dialog;
    dialog.setProcessEnvironment(UserEnvironment());
    dialog.start(program, d.Arguments);
    if (dialog.waitForStarted()) {
      dialog.waitForFinished(-1);
      return;
    }
  }
}
}  // namespace

TBundleStart CheckBundle(const QString& programFile) {
  TBundleStart bundle;
  // An empty path, as RunningProgram gives off Linux, means no runtime: Found stays false.
  if (programFile.isEmpty()) return bundle;
  bundle.PlayerFolder = QFileInfo(programFile).absolutePath();
  const QString runtime = BundleFolder(bundle.PlayerFolder);
  if (!QFileInfo(runtime).isDir()) return bundle;
  bundle.Found = true;
  TBundleManifest manifest;
  QString error;
  if (!ReadBundleManifest(bundle.PlayerFolder, manifest, error)) {
    // A folder with no manifest and no files counts as no runtime. A non-empty one without a
    // readable manifest is damaged, and Qt's plugins cannot be trusted to load.
    if (QDir(runtime).isEmpty()) {
      bundle.Found = false;  // an empty folder of that name: nothing to use, nothing damaged
      return bundle;
    }
    bundle.Damaged << BundleStartTexts::NoList.arg(BundleLayout::FolderName());
    bundle.QtCanShowBox = false;
    return bundle;
  }
  bundle.Parts = manifest.Parts;
  if (!manifest.Complete) {
    bundle.Damaged << BundleStartTexts::Unfinished.arg(BundleLayout::FolderName());
    bundle.QtCanShowBox = false;
    return bundle;
  }
  const QDir base(bundle.PlayerFolder);
  for (const TBundleFile& f : manifest.Files) {
    const QFileInfo file(base.filePath(f.Path));
    QString problem;
    // A file is damaged when it is absent or when its size differs from the manifest's. For
    // example, 900 bytes against a listed 1000 gives "path (damaged: 900 of 1000 bytes)".
    if (!file.isFile())
      problem = BundleStartTexts::Missing.arg(f.Path);
    else if (file.size() != f.Size)
      problem = BundleStartTexts::Short.arg(f.Path).arg(file.size()).arg(f.Size);
    if (problem.isEmpty()) continue;
    bundle.Damaged << problem;
    // Only damage in the display part stops Qt from showing the report box itself.
    if (f.Part == BundleParts::Display) bundle.QtCanShowBox = false;
  }
  return bundle;
}

TBundleStart PrepareBundle() {
  TBundleStart bundle = CheckBundle(RunningProgram());
  if (bundle.Found && bundle.Damaged.isEmpty()) SetUp(bundle);
  return bundle;
}

// Every path returns 1. The QApplication exists only here, because a damaged runtime never got
// SetUp; argc is taken by reference as QApplication requires.
int ReportDamagedBundle(const TBundleStart& bundle, int& argc, char** argv) {
  const QString text = BundleStartTexts::Damaged + QStringLiteral("\n\n") + bundle.Damaged.join(u'\n');
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  if (!DisplayAvailable()) return 1;
  if (!bundle.QtCanShowBox) {
    ShowWithDesktopDialog(ErrorTexts::ErrorCaption, text);
    return 1;
  }
  QApplication app(argc, argv);
  InstallGuiMessages();
  ShowMessageBox(ErrorTexts::ErrorCaption, text, TMsgIcon::Error);
  return 1;
}

// Starts from the process's current environment and puts back each recorded variable's start
// value, or removes it if it had none.
QProcessEnvironment UserEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const TChangedVariable& v : ChangedVariables()) {
    if (v.Original)
      environment.insert(QString::fromLocal8Bit(v.Name), QString::fromLocal8Bit(*v.Original));
    else
      environment.remove(QString::fromLocal8Bit(v.Name));
  }
  return environment;
}

bool BundleActive() { return Active; }
void SetOwnVariable(const char* name, const QByteArray& value) { SetVariable(name, value); }

// True as soon as any variable was set or unset through the recording helpers.
bool OwnEnvironmentDiffers() { return !ChangedVariables().empty(); }
