// Start-up: run mode, process-wide state and the player's start sequence.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "render/StockFonts.h"

// Before the application object exists, for both programs: the one handler of Qt's and the
// engines' diagnostics (argv loses --verbose), a private runtime folder when the session names
// none, and OpenGL as OpenGLUseOf says. canDesign: the program holds the designer.
void PrepareProcess(int& argc, char* argv[], bool canDesign);

// What the program prepares of OpenGL before its application object exists.
enum class TOpenGLUse {
  Shared,  // contexts that share with the windows' own, as the web engine needs
  None,    // none at all: the display's OpenGL is not even loaded
  AsQtChooses,
};
// For the program file programFile: the designer shares when it can load the web engine (it may
// preview any page) and otherwise leaves OpenGL as Qt chooses; a menu shares when it can load the
// web engine and a page holds a web or Flash object (or a page cannot be read), and otherwise
// prepares none.
TOpenGLUse OpenGLUseOf(const QString& programFile, bool canDesign);

// The runtime folder a session without XDG_RUNTIME_DIR gets: below the temporary folder, this
// user's own. Created (owner only) when missing; empty when it exists but is not this user's
// private folder, so that no other user's folder is taken.
QString PrivateRuntimeFolder();

// True when an executable of this bare file name runs as the designer.
bool IsDesignerFileName(const QString& fileName);

// The folder of Menuvia's own settings under the user's configuration (the designer's Menuvia.ini,
// what the player remembers for a viewer); empty when the system names no such place.
QString OwnSettingsFolder();

// Sets the run mode and every process-wide value from the executable's full path; the designer
// also locates (and creates the folder of) its settings file and reads its default folder. The
// player program, which holds no designer, passes false and plays under any name.
void InitProcessState(const QString& executablePath, bool canDesign = true);

// The window handle passed as second argument, or 0.
qulonglong ForegroundHandleArgument(const QStringList& arguments);

// The player's start: reads the appended project; on failure reports it and returns false.
bool StartPlayer();

class TAutoRunForm;
// The player's start sequence once the project is read: the splash page, the full-screen page,
// the login, the project's start actions, then the main page from page 0, shown. Null when
// nothing is to be shown (an exit was asked for, the login failed, or the project has no pages):
// the player then ends.
std::unique_ptr<TAutoRunForm> RunPlayerStart();

// Brings the window with this system handle to the front and gives it the focus: on X11 through
// the window manager, or directly without one; on Windows as the system allows. False when it
// could not be asked (no such window, another window system).
bool BringWindowToFront(qulonglong handle);

// After the message loop: frees the pages still open, releases the project and brings a waiting
// window to the front.
void FinishRun(const QStringList& arguments);

namespace StartupTexts {
inline const QString LoadFailed = QStringLiteral("Failed to load data. The application terminated.");
inline const QString DesignerTitle = QStringLiteral("Menuvia");
}  // namespace StartupTexts
