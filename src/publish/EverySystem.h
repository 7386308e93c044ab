// A medium for every system: the player (which Linux desktops offer to start when it is named
// autorun), the web menu for Windows, macOS, tablets and phones (index.html), an autorun.inf that
// makes Windows offer the web menu, and START HERE.html, which opens the menu and says what to run
// where for a viewer who looks at the medium's files first.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

#include "publish/PlayerProgram.h"
#include "publish/WebExport.h"

namespace EverySystemTexts {
inline const QString TargetName = QStringLiteral("Every System: USB Flash Drive or Folder");
inline const QString DiscTargetName = QStringLiteral("Every System: Burn CD/DVD or Create ISO Image File");
// What the two say for screen readers and as their tool tip.
inline const QString Description =
    QStringLiteral("The player for Linux, the web menu for Windows, macOS, tablets and phones, and START HERE.html");
inline const QString StartHere = QStringLiteral("START HERE.html");
inline const QString Option = QStringLiteral("--every-system");
}  // namespace EverySystemTexts

// The page START HERE.html: plain HTML in English, a heading, a link to the web menu and one line
// per system. player is the player's file name on the medium, of format.
QByteArray StartHereHtml(const QString& title, const QString& player, TExecutableFormat format);

// Adds the web menu of Project, whose file is projectFile (a JSON project has its pages in
// memory), and START HERE.html to folder, which already holds the project folder's files (or takes
// them beside it, on a disc) and the player named player, then fits autorun.inf to them. options
// gives progress and cancel; its folder is set here. False with message as ExportWebMenu.
bool AddEverySystemFiles(const QString& projectFile, const QString& folder, const QString& player,
                         TWebExportOptions options, TWebExportReport& report, QString& message);

// How many files, and bytes, the web menu and START HERE.html take in folder.
std::pair<int, qint64> EverySystemFilesIn(const QString& folder);
