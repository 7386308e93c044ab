// What Qt, the engines and the libraries below them report while the programs run (start-up
// notices, the web engine's set-up report, audio servers that cannot be reached) is not the
// programs' own output. One handler keeps it back unless the user asks for it with --verbose or
// MENUVIA_VERBOSE=1; a fatal message is always shown, since the program ends with it.
#pragma once

#include <QString>

namespace Diagnostics {
inline const QString VerboseArgument = QStringLiteral("--verbose");
// Also read by the engine plugins and passed on to the processes the program starts.
inline const char VerboseVariable[] = "MENUVIA_VERBOSE";
}  // namespace Diagnostics

// Removes every --verbose from argv (so nothing after sees it); true when there was one.
bool TakeVerboseArgument(int& argc, char* argv[]);
// Whether the diagnostics are wanted: the argument was given, or MENUVIA_VERBOSE is 1.
bool VerboseWanted(bool verboseArgument);
// Installs the process's one message handler (before the application object, which already
// reports): with verbose every message passes to standard error as Qt would print it, otherwise
// only a fatal one. The choice goes into MENUVIA_VERBOSE for the parts that read it there.
void InstallDiagnostics(bool verbose);
// The choice installed last (false before any).
bool DiagnosticsShown();
