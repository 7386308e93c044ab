/*
 * Keeps the verbose choice in a file-level flag and in MENUVIA_VERBOSE, and installs the message
 * handler that either lets Qt print everything or passes on only fatal messages. The calls go in
 * order: TakeVerboseArgument, then VerboseWanted with its result, then InstallDiagnostics;
 * DiagnosticsShown reports the choice installed last.
 */
#include "model/Diagnostics.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {
bool Shown = false;

void KeepQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Every non-fatal message is dropped; a fatal one is printed and flushed at once, because Qt
  // aborts the program after the handler returns.
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "%s\n", qUtf8Printable(message));
  std::fflush(stderr);
}
}  // namespace

bool TakeVerboseArgument(int& argc, char* argv[]) {
  if (argc < 1 || !argv) return false;
  const QByteArray verbose = Diagnostics::VerboseArgument.toLatin1();
  bool found = false;
  // argv[0] stays where it is and later arguments move down over each removed one, so "prog
  // --verbose x" becomes "prog x" with argc 2 and a null at argv[2].
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::strcmp(argv[i], verbose.constData()) == 0)
      found = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

bool VerboseWanted(bool verboseArgument) {
  return verboseArgument || qEnvironmentVariableIntValue(Diagnostics::VerboseVariable) == 1;
}

void InstallDiagnostics(bool verbose) {
  Shown = verbose;
  // Qt's own handler prints everything; the quiet one only what ends the program.
  qInstallMessageHandler(verbose ? nullptr : KeepQuiet);
  if (verbose)
    qputenv(Diagnostics::VerboseVariable, "1");
  else
    qunsetenv(Diagnostics::VerboseVariable);
}

bool DiagnosticsShown() { return Shown; }
