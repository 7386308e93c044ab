// The check before a build: every problem the finished menu would meet, found in the project and
// its folder without running anything. Each problem names where it is (page, object, event,
// action) and what is wrong; errors break the menu, warnings work here but not everywhere.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A note is no problem: it says what the menu will do somewhere (on each system, for a medium
// made for every system).
enum class TCheckSeverity { Warning, Error, Note };
// The accessibility findings form a section of their own, listed after the others.
enum class TCheckSection { General, Accessibility };

struct TCheckProblem {
  TCheckSeverity Severity = TCheckSeverity::Error;
  QString Page;    // the page's name; empty for the project's own settings and its folder
  QString Object;  // the object's full name on its page; empty for the page itself
  QString Event;   // the action list ("OnClick"), the menu item or the setting the problem is in
  QString Action;  // "action 2 (OpenRunFile)", with the path through nested lists
  QString Text;    // what is wrong
  TCheckSection Section = TCheckSection::General;

  // "page "Main", object "Panel1 - Button1", OnClick, action 2 (OpenRunFile)".
  QString Where() const;
  // "error: ", "warning: " or "note: ", Where, ": ", Text: one line of menuvia-cli check.
  QString Line() const;
};

namespace CheckTexts {
inline const QString Caption = QStringLiteral("Check Project");
inline const QString Intro = QStringLiteral(
    "The finished menu would meet these problems. Errors break the menu; warnings work here but "
    "not on every system.");
inline const QString BuildAnyway = QStringLiteral("Build anyway");
inline const QString Error = QStringLiteral("error");
inline const QString Warning = QStringLiteral("warning");
inline const QString Note = QStringLiteral("note");
// Where a problem with a name in the project folder itself is.
inline const QString ProjectFolder = QStringLiteral("project folder");
// Joliet, the disc file system for long names, holds at most this many characters in a name.
constexpr int MaxDiscNameLength = 64;
}  // namespace CheckTexts

struct TCheckInput {
  QString ProjectFolder;            // where project-relative names are resolved
  QString ProjectFile;              // left out of the folder's names (it is not published)
  QString ProgramFolder;            // where the program (and so the Flash runtime) is
  QStringList FlashRuntimeFolders;  // where the runtime is looked for; empty: those of the program
  // For a medium made for every system: notes on what each system does with it (MediumSystems.h).
  bool EverySystem = false;
  QString ProgramFile;  // the program the player is a copy of; empty: this platform's kind
};

// Checks Project (its pages read from SourceFileName or memory) and the project folder.
std::vector<TCheckProblem> CheckProject(const TCheckInput& input);

// A file or folder the project names: in an action, a sound, a media, PDF or Flash file, a slide
// show folder, a web page of file type.
struct TFileReference {
  QString Stored;              // as stored: relative to the project folder
  std::optional<bool> Folder;  // a folder, a file, or either
  QString Where;               // as TCheckProblem::Where says it
};
// Every reference of Project (its pages read from SourceFileName or memory), found by the same walk
// as the check's.
std::vector<TFileReference> ProjectFileReferences();
bool HasErrors(const std::vector<TCheckProblem>& problems);
