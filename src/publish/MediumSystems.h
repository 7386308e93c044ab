// What each system does when a medium made for every system is inserted, said by the check as
// notes (the player's kind and name decide), and what the web menu does differently, from the
// report of its export.
#pragma once

#include <QString>
#include <vector>

#include "publish/PlayerProgram.h"
#include "publish/Preflight.h"

struct TWebExportReport;

namespace MediumSystemTexts {
inline const QString Windows = QStringLiteral("Windows");
inline const QString Linux = QStringLiteral("Linux desktops");
inline const QString MacOS = QStringLiteral("macOS");
inline const QString Mobile = QStringLiteral("tablets and phones");
inline const QString WebMenu = QStringLiteral("web menu");
// The only name under which Linux desktops offer to start a program from a medium.
inline const QString LinuxAutorunName = QStringLiteral("autorun");
}  // namespace MediumSystemTexts

// One note per system for a player named player (its file name on the medium) of format.
std::vector<TCheckProblem> MediumSystemNotes(const QString& player, TExecutableFormat format);

// The web export's findings as lines of the check: a refusal or warning stays a warning, a note a
// note, each said to be about the web menu.
std::vector<TCheckProblem> WebMenuProblems(const TWebExportReport& report);

// The check's hook: the notes for the project's player, named and built as the build will.
void AppendMediumSystemNotes(const TCheckInput& input, std::vector<TCheckProblem>& problems);
