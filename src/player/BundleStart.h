// The start of a self-contained menu: before Qt's user interface starts, the program looks for a
// runtime beside its own file, checks that every file of it is there whole, and points Qt's,
// WebEngine's and GStreamer's parts at it. Programs the menu starts get the user's environment,
// not the one set up for the runtime.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TBundleStart {
  bool Found = false;
  QString PlayerFolder;
  QStringList Parts;
  QStringList Damaged;  // one line per file that is missing or cut short
  // Whether the files Qt needs to show a message box (its platform plugins) are whole.
  bool QtCanShowBox = true;
};

// Looks at the folder of the running program; with a whole runtime there, sets the environment for
// its parts. Call first in main, before the application object exists.
TBundleStart PrepareBundle();
// The same for the program file programFile, without touching the process (for tests).
TBundleStart CheckBundle(const QString& programFile);

// Reports a damaged runtime on standard error and, when a display is there, in a message box (Qt's
// when its platform plugins are whole, else the desktop's own dialog program); returns the exit
// code the program ends with.
int ReportDamagedBundle(const TBundleStart& bundle, int& argc, char** argv);

// The environment the program was started with: what programs it starts are given.
QProcessEnvironment UserEnvironment();
// Sets a variable for this process alone: programs it starts get the user's own value (or none) back.
void SetOwnVariable(const char* name, const QByteArray& value);
// Whether this process changed its environment (a runtime, a setting of its own): programs it
// starts then need UserEnvironment() rather than the process's own.
bool OwnEnvironmentDiffers();
// Whether the running program set up a runtime.
bool BundleActive();

namespace BundleStartTexts {
inline const QString Damaged = QStringLiteral(
    "This menu cannot start: files it needs are missing or damaged. Copy the menu again from where it came from.");
inline const QString Missing = QStringLiteral("%1 (missing)");
inline const QString Short = QStringLiteral("%1 (damaged: %2 of %3 bytes)");
inline const QString NoList = QStringLiteral("%1 (missing or damaged: the list of the menu's files)");
inline const QString Unfinished = QStringLiteral("%1 (the build that wrote it did not finish)");
}  // namespace BundleStartTexts
