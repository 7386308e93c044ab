// A self-contained menu: beside the player written into a folder, the shared libraries a bare
// desktop may lack (Qt and what it needs, found from the player's and the engines' own dependency
// closure, less the libraries every desktop has), Qt's platform and picture plugins, a qt.conf,
// and for the engines the menu's pages use what they need at run time (WebEngine's helper process,
// resources and locales; GStreamer's plugins and scanner). The player finds the libraries through
// its own run path and sets up the rest itself at start.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "publish/BuildPlayer.h"

// Copies a file; the default writes beside the target and renames it over it.
using TBundleCopy = std::function<bool(const QString& from, const QString& to, QString& message)>;
bool CopyBundleFile(const QString& from, const QString& to, QString& message);

struct TBundleRequest {
  QString PlayerFile;  // the player just written into its folder (its plugins folder is filled)
  TEngineNeeds Needs;  // what its pages use (ProjectEngineNeeds)
  // With libraries, or with the system's: the latter removes a runtime an earlier build left.
  bool SelfContained = true;
  // Where the program the player was copied from lies: its plugin folders hold the engines'
  // prepared helpers. Empty: the running program's.
  QString ProgramFolder;
  TBundleCopy Copy = CopyBundleFile;
  // More programs in the player's folder that the runtime serves too (the designer and the
  // command-line tool of a self-contained designer), each with all it needs.
  QStringList Programs;
  // Where the engines the player loads lie; empty: the player's own plugins folder.
  QString EngineFolder;
};

struct TBundleResult {
  int Files = 0;         // in the runtime, qt.conf included
  int Copied = 0;        // written by this build
  int Reused = 0;        // left as an earlier build wrote them
  int Removed = 0;       // no longer needed
  qint64 Bytes = 0;      // of the runtime's files
  QStringList Warnings;  // parts that were not found here (the menu then lacks them)
  QString Fonts;         // the fonts carried for the translations and their size; "" for none
};

// Makes the player's folder self-contained (or, for a system-libraries build, removes the runtime
// an earlier self-contained build left there). A second build into the same folder reuses every
// file whose origin is unchanged. The list of the runtime's files is written last, so a build that
// stops half-way leaves a runtime the player reports as damaged rather than one it half uses.
// False with error when a file cannot be written or the folder holds something else of that name.
bool BundleRuntime(const TBundleRequest& request, TBundleResult& result, QString& error);

// The libraries left to the desktop, by the name programs ask for them: the C library and its
// loader, the C++ runtime, the graphics drivers' libraries, X11's and Wayland's client libraries,
// font configuration and rendering, the sound servers' client libraries, D-Bus, and the few other
// base libraries every desktop installs.
const QStringList& BundleExcludedLibraries();
bool IsExcludedFromBundle(const QString& soname);

// The web engine's translation files a menu carries, of those available: English, which the engine
// falls back to, and the files for languages (as the system names them: "de-DE", "zh-Hant-TW").
QStringList WebLocaleFiles(const QStringList& available, const QStringList& languages);

namespace BundleTexts {
inline const QString NotARuntime = QStringLiteral(
    "The folder \"%1\" is in the way of the menu's libraries: it was not made by a build. "
    "Rename or remove it.");
}  // namespace BundleTexts
