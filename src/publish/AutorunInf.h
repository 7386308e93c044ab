// What autorun.inf tells Windows to start from a medium. Windows runs only its own programs: a
// Linux player named by "open" gives the user an error where the menu should be, so "open" names a
// player only when it is a PE file, and a medium that carries the web menu asks Windows to open
// index.html instead (Windows then offers to open it in the browser). Every other key (label, icon,
// an author's own entries) stays as it is.
#pragma once

#include <QString>

#include "publish/PlayerProgram.h"

class TIniFile;

namespace AutorunTexts {
inline const QString ShellExecuteKey = QStringLiteral("shellexecute");
inline const QString WebMenu = QStringLiteral("index.html");
}  // namespace AutorunTexts

// Whether Windows can start file: false for an ELF program or a script of a Unix shell, true for
// anything else (a file that cannot be read included).
bool WindowsCanRun(const QString& file);

// The executable format of the file, read from its headers (Unknown when it cannot be read).
TExecutableFormat ExecutableFormatOfFile(const QString& file);

struct TAutorunFit {
  QString OpenRemoved;        // the "open" entry taken out because Windows cannot run what it names
  QString OpenKept;           // the "open" entry left (a program Windows runs)
  bool ShellExecute = false;  // "shellexecute" names the web menu
};

// Brings the "autorun" section of ini, the autorun.inf of folder, in line with the rule above.
// player is the name of the player just built in folder (empty: none), of the given format: a PE
// player becomes the "open" entry; any other player, and an "open" entry naming a program Windows
// cannot run or nothing at all (looked up in folder, then in alsoIn), is taken out. When no "open" entry is left and
// folder holds the web menu, "shellexecute" names it.
TAutorunFit FitAutorunToWindows(TIniFile& ini, const QString& folder, const QString& player = {},
                                TExecutableFormat format = TExecutableFormat::Unknown, const QString& alsoIn = {});
