// Building the finished menu: a copy of the program's executable with the project appended, the
// engine files its pages need beside it, and the autorun.inf entry that starts it on Windows. The
// designer's Build, Run and Publish and menuvia-cli's build and publish all go through
// BuildExecutable.
#pragma once

#include <QString>
#include <QStringList>

#include "model/Errors.h"

namespace BuildTexts {
inline const QString Caption = QStringLiteral("Build Application");
// Followed by the file name and the system's message.
inline const QString CopyFailed =
    QStringLiteral("The application is running. You need close it first. Or the exe file name is invalid.");
inline const QString SaveProject = QStringLiteral("Save project?");
inline const QString SaveProjectCaption = QStringLiteral("Save Project");
inline const QString AutorunInf = QStringLiteral("autorun.inf");
inline const QString AutorunSection = QStringLiteral("autorun");
inline const QString OpenKey = QStringLiteral("open");
inline const QString IconKey = QStringLiteral("icon");
inline const QString LabelKey = QStringLiteral("label");
}  // namespace BuildTexts

// The player's file name for a project: AppOutputFileName trimmed, a trailing ".exe" in any case
// removed, the platform's executable suffix added; the project file's base name when nothing is
// left (an empty setting, or one that was only ".exe", which would name a file without a name).
QString GetOutputBaseName(const QString& appOutputFileName, const QString& projectFileName);
// The player's full name in folder for Project, whose file is projectFileName.
QString GetOutputFileName(const QString& folder, const QString& projectFileName);

// The autorun.inf of folder: the file of that name in any letter case when there is one (a disc
// made elsewhere may carry AUTORUN.INF), else folder/autorun.inf.
QString AutorunInfPath(const QString& folder);

// The name under which a file is written before it takes its final name: hidden, in the same
// folder, so that taking the name is one step on one file system.
QString PartialFileName(const QString& file);
// Whether a name is such a file (left behind only by a process that was killed while writing).
bool IsPartialFileName(const QString& name);

// Gives from the name to in one step: at every moment to names either its old file or from, whole.
// A process that has the old file open (a running menu) keeps reading it. Nothing is forced to
// the disk. False with the system's reason, from left in place.
bool ReplaceFileInOneStep(const QString& from, const QString& to, QString& reason);

// Copies from to to through a partial file that then takes to's name, so to is always either the
// old file or the new one, whole. With withoutUnloaded, an ELF file is copied without the sections
// that are never loaded (debug information). False with message.
bool CopyFileReplacing(const QString& from, const QString& to, bool withoutUnloaded, QString& message);

// What the project's pages and actions need of the engine plugins: a plugin for each kind of
// media, PDF, web and Flash object on its pages, the media plugin for a sound command anywhere,
// and the Flash runtime's files for a Flash object.
struct TEngineNeeds {
  QStringList Plugins;  // EnginePlugins names, each once
  bool FlashRuntime = false;
};
// Object kinds come from the page table's outlines; sound commands need the pages read, which is
// done only while no media player already asks for the media plugin. A page that cannot be read
// adds nothing.
TEngineNeeds ProjectEngineNeeds();

// Copies what needs names into the plugin folder beside a player in outputFolder, from the first
// plugin folder of a program in programFolder that has each file, and removes plugins a previous
// build left there that are no longer needed. A plugin found nowhere is left out (the menu then
// shows the object's message, as without the component). False with message when a copy fails.
bool CopyEngineFiles(const TEngineNeeds& needs, const QString& programFolder, const QString& outputFolder,
                     QString& message);

// Everything a finished menu runs from: the player executable and the engine files beside it.
struct TPlayerFiles {
  QString ProgramFile;     // the program the player is a copy of (checked to be Menuvia's)
  QString OutputFile;      // the player's name
  QString IconFile;        // put in as the main icon when the program is a PE file; "" for none
  bool IconAsked = false;  // the icon was asked for by name: a problem with it is worth a warning
  TEngineNeeds Needs;
};
// Writes the player: the program's loaded part (an ELF program leaves its debug information
// behind), the icon, the project appended (unedited pages copied from sourceFileName), all beside
// the target and then given its name in one step, so a failed or killed build leaves the previous
// player whole; then the engine files. The one place that decides what a menu carries: a bundle
// adds its libraries here. Problems with the icon never stop it: they are added to warnings.
bool WritePlayer(const TPlayerFiles& files, const QString& sourceFileName, TError& error, QStringList& warnings);

struct TBuildRequest {
  QString ProgramFile;    // the program to copy
  QString OutputFile;     // the player's full name
  QString ProjectFolder;  // where the "icon" of autorun.inf is looked up
  QString AutorunFolder;  // whose autorun.inf gets the player's entry (the output's folder)
  QString IconFile;       // used instead of the "icon" entry when set
};
// The build: WritePlayer for Project, then autorun.inf (its other keys kept): "open" names a PE
// player; for any other player it names nothing Windows cannot run (FitAutorunToWindows).
// The project model is left as it was found (ProjectChanged and the page positions); the project
// file is never written. Errors: the "Build Application" box when the player cannot be written,
// the file error of code 100 when the project cannot be appended.
// needs, when given, receives what the menu was given of the engine plugins.
bool BuildExecutable(const TBuildRequest& request, TError& error, QStringList* warnings = nullptr,
                     TEngineNeeds* needs = nullptr);
