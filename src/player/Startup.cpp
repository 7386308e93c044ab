#include "player/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "model/Diagnostics.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/Paths.h"
#include "model/PlayerSignature.h"
#include "model/ProjectFile.h"
#include "player/ActionRunner.h"
#include "player/AutoRunForm.h"
#include "player/BundleStart.h"
#include "player/LoginForm.h"
#include "player/MenuFonts.h"
#include "player/PageLanguage.h"
#include "plugins/PluginPaths.h"

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {
// The running executable, before the application object can say.
QString ProgramFile(const char* argv0) {
#if defined(Q_OS_LINUX)
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (!self.isEmpty()) return self;
#endif
  return argv0 ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : QString();
}

bool WebPluginReachable(const QString& programFolder) {
  for (const QString& folder : EnginePluginFolders(programFolder))
    if (QFileInfo(QDir(folder).filePath(EnginePluginFileName(EnginePlugins::Web))).isFile()) return true;
  return false;
}

// The kinds drawn by the web engine, which composes its pages with OpenGL. The media player does
// not need it: its display paints each frame itself, and Qt converts frames without OpenGL when
// the display offers none.
std::vector<TObjectType> OpenGLKinds() {
  std::vector<TObjectType> kinds;
  for (int kind = 0; kind < ObjectTypeCount; ++kind)
    if (EnginePluginOf(TObjectType(kind)) == EnginePlugins::Web) kinds.push_back(TObjectType(kind));
  return kinds;
}
}  // namespace

QString PrivateRuntimeFolder() {
#if defined(Q_OS_UNIX)
  const QString folder = QDir::tempPath() + QStringLiteral("/menuvia-runtime-") + QString::number(getuid());
  const QByteArray path = QFile::encodeName(folder);
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  // Taken only when it is this user's own folder, not a link, and closed to everyone else.
  struct stat info {};
  if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 0777) != 0700)
    return {};
  return folder;
#else
  return {};
#endif
}

TOpenGLUse OpenGLUseOf(const QString& programFile, bool canDesign) {
  const QFileInfo program(programFile);
  const bool web = WebPluginReachable(program.absolutePath());
  // The designer may preview any page of any project it opens, and the menus it runs take the
  // environment it has.
  if (canDesign && IsDesignerFileName(program.fileName())) return web ? TOpenGLUse::Shared : TOpenGLUse::AsQtChooses;
  if (!web) return TOpenGLUse::None;
  bool holds = false;
  TError error;
  // A project that cannot be read is reported by the start proper; until then it may hold anything.
  if (!ExeHoldsObjectKind(programFile, OpenGLKinds(), holds, error)) return TOpenGLUse::Shared;
  return holds ? TOpenGLUse::Shared : TOpenGLUse::None;
}

void PrepareProcess(int& argc, char* argv[], bool canDesign) {
  InstallDiagnostics(VerboseWanted(TakeVerboseArgument(argc, argv)));
  // Without a runtime folder Qt takes one of its own and says so; the session's own is better, a
  // private one of ours the next best.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    if (const QString folder = PrivateRuntimeFolder(); !folder.isEmpty())
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
  // The web engine draws with OpenGL contexts that share with the windows' own. Sharing has to be
  // chosen before the application object exists, or each window made before the engine loads
  // composes with a context of its own; the engine then warns that it was set up from a plugin.
  // Sharing costs a context at start, and on X11 loading OpenGL at all (the drivers and their
  // compiler) costs more than the rest of a menu's start: a menu without web pages keeps Qt from
  // loading it, unless the user chose otherwise. Programs the menu starts get the user's setting.
  switch (OpenGLUseOf(ProgramFile(argc > 0 ? argv[0] : nullptr), canDesign)) {
    case TOpenGLUse::Shared:
      QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
      break;
    case TOpenGLUse::None:
      if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) SetOwnVariable("QT_XCB_GL_INTEGRATION", "none");
      break;
    case TOpenGLUse::AsQtChooses:
      break;
  }
}

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(MENUVIA_HAVE_XCB)
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#endif

// What makes this program one a menu can be built from: the build looks for these bytes before it
// copies a program.
[[gnu::used]] extern const char MenuviaPlayerSignature[] = MENUVIA_PLAYER_SIGNATURE;

bool IsDesignerFileName(const QString& fileName) {
  QString name = fileName;
  if (!name.isEmpty() && (name.front() == u'/' || name.front() == u'\\')) name.remove(0, 1);
#ifdef Q_OS_WIN
  return name.compare(QLatin1String("Menuvia.exe"), Qt::CaseInsensitive) == 0;
#else
  return name.compare(QLatin1String("Menuvia"), Qt::CaseInsensitive) == 0;
#endif
}

QString OwnSettingsFolder() {
  const QString appData = GetSpecialFolderPath(sfLocalAppData);
  return appData.isEmpty() ? QString() : appData + QStringLiteral("/Trellick/Menuvia");
}

void InitProcessState(const QString& executablePath, bool canDesign) {
  ProjectFileExt = StandardProjectFileExt;
  DefaultProjectFileName = QStringLiteral("autorun.") + ProjectFileExt;
  DefaultFolder.clear();
  IsDesignPreview = false;
  ExitRequested = false;
  SourceFileName.clear();

  const QFileInfo exe(executablePath);
  ExeFolder = ExcludeTrailingDelimiter(exe.absolutePath());
  IsDesigner = canDesign && IsDesignerFileName(exe.fileName());

  if (!IsDesigner) {
    SourceFileName = exe.absoluteFilePath();
    return;
  }
  MyDocumentsFolder = GetSpecialFolderPath(sfPersonal);
  SettingsFileName = ExeFolder + QStringLiteral("/Menuvia.ini");
  if (const QString folder = OwnSettingsFolder(); !folder.isEmpty()) {
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir()) SettingsFileName = folder + QStringLiteral("/Menuvia.ini");
  }
  if (QFileInfo::exists(SettingsFileName))
    DefaultFolder = TIniFile(SettingsFileName).ReadString(QStringLiteral("START"), QStringLiteral("DEFAULTFOLDER"));
}

qulonglong ForegroundHandleArgument(const QStringList& arguments) {
  if (arguments.size() < 3) return 0;  // program name, then the first and second argument
  bool ok = false;
  const qulonglong handle = arguments[2].toULongLong(&ok);
  return ok ? handle : 0;
}

bool StartPlayer() {
  TError error;
  if (!LoadProjectFromExe(SourceFileName, error)) {
    ReportError(error);
    ShowMessageBox(ErrorTexts::ErrorCaption, StartupTexts::LoadFailed, TMsgIcon::Error);
    return false;
  }
  ChoosePlayerLanguage(GetProjectFolder(), QCoreApplication::arguments());
  RegisterMenuFonts(GetProjectFolder());
  QCoreApplication::setApplicationName(Project.AppTitle);
  return true;
}

std::unique_ptr<TAutoRunForm> RunPlayerStart() {
  {
    // A window off the screen keeps the program alive while the splash page and the login come
    // and go, before the main page exists.
    QWidget startup(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    startup.setGeometry(-20, 0, 1, 1);
    startup.show();
    if (!ExitRequested) {
      ShowSplashPage();
      ShowFullScreenPage();
    }
    if (!ExitRequested && !ExecuteLogin()) ExitRequested = true;
    if (!ExitRequested) RunActions(Project.OnStartActions, nullptr);
  }
  if (ExitRequested || Project.Forms.empty()) return nullptr;
  auto page = CreateMainPage();
  if (page) page->show();
  return page;
}

bool BringWindowToFront(qulonglong handle) {
#if defined(Q_OS_WIN)
  return SetForegroundWindow(reinterpret_cast<HWND>(static_cast<quintptr>(handle)));
#elif defined(MENUVIA_HAVE_XCB)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || handle > 0xFFFFFFFFull) return false;
  const auto window = static_cast<xcb_window_t>(handle);
  // Only a window that exists is asked for: a closed designer leaves nothing to do.
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error);
  free(error);
  if (!attributes) return false;
  const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  free(attributes);
  // A window manager activates a window when asked through the root window (as a pager asks, which
  // no focus-stealing rule refuses: the user started this menu from that window)...
  static const char name[] = "_NET_ACTIVE_WINDOW";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  if (atom) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom->atom;
    event.data.data32[0] = 2;  // from a pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    free(atom);
  }
  // ...and without one the window is raised and given the focus directly.
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  if (viewable) xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  // A round trip: every request is with the server before this process ends.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return true;
#else
  // Other systems (Wayland) let no program activate another's window; the desktop gives the focus
  // back itself when this one closes.
  (void)handle;
  return false;
#endif
}

void FinishRun(const QStringList& arguments) {
  // Pages still open when the main page closed go before the project they show.
  FreeOwnPageWindows();
  ResetProject(false);
  if (IsDesigner) return;
  // The designer that started this player waits behind it; hand it the focus back.
  if (const qulonglong handle = ForegroundHandleArgument(arguments)) BringWindowToFront(handle);
}
