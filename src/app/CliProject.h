// Projects as the tools take them: a project file, a JSON project as dump writes it, or a player
// executable; and what every command shares (options, usage lines, output folders).
#pragma once

#include <QString>
#include <QTextStream>
#include <cstdint>

// Options that hold for every command, taken from the command line by main.
struct TCliOptions {
  bool Strict = false;              // a key the JSON form does not have is an error, not a warning
  QTextStream* Warnings = nullptr;  // standard error; no warnings are shown without it
};
TCliOptions& CliOptions();

enum class TCliProjectForm { ProjectFile, PlayerExecutable, Json };
struct TCliProjectSource {
  TCliProjectForm Form = TCliProjectForm::ProjectFile;
  int32_t Version = 0;     // of a project file or a player's block; none for JSON
  qint64 BlockOffset = 0;  // where a project file's or player's settings begin
  qint64 FileSize = 0;
};

// Reads the project of any of the three forms into Project and sets the process-wide state the
// page readers and relative file names use, as the designer has it for its open project (live
// asks for pages that behave as in a preview). False with error when it cannot be read. Keys a
// JSON project has that the form does not are shown as warnings, or refused under --strict.
bool LoadCliProject(const QString& fileName, bool live, QString& error, TCliProjectSource* source = nullptr);

// Prints "usage: menuvia-cli COMMAND ARGUMENTS" from the command table; returns the usage status.
int CliUsage(const QString& command, QTextStream& err);

// A file is about to be written: its folder must exist. Else false with error naming the folder.
bool CliOutputFolderExists(const QString& fileName, QString& error);

namespace CliFolderTexts {
inline const QString NoParent = QStringLiteral("cannot make the folder \"%1\": the folder \"%2\" does not exist");
inline const QString NotAFolder = QStringLiteral("\"%1\" is not a folder");
inline const QString CannotMake = QStringLiteral("cannot make the folder \"%1\": %2");
}  // namespace CliFolderTexts

// A folder named with -o, which build, publish and export-web make when it is missing: it must
// exist or lie in a folder that does (missing parents are not made, so a mistyped path writes
// nothing anywhere). False with error naming what is missing.
bool CliOutputFolderCanBeMade(const QString& folder, QString& error);
// Makes such a folder when it is missing. False with the system's reason.
bool CliMakeOutputFolder(const QString& folder, QString& error);
