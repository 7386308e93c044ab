#include "publish/MediumSystems.h"

#include <QFileInfo>

#include "model/Globals.h"
#include "publish/AutorunInf.h"
#include "publish/BuildPlayer.h"
#include "publish/EverySystem.h"
#include "publish/WebExport.h"

namespace T = MediumSystemTexts;

std::vector<TCheckProblem> MediumSystemNotes(const QString& player, TExecutableFormat format) {
  const auto note = [](const QString& system, const QString& text) {
    TCheckProblem p;
    p.Severity = TCheckSeverity::Note;
    p.Event = system;
    p.Text = text;
    return p;
  };
  const QString quoted = u'"' + player + u'"';
  const QString viewer =
      QStringLiteral("the viewer opens %1 or %2").arg(AutorunTexts::WebMenu, EverySystemTexts::StartHere);
  std::vector<TCheckProblem> notes;
  if (format == TExecutableFormat::Pe) {
    notes.push_back(note(T::Windows, QStringLiteral("offers to start the player %1 when the disc is inserted (from a "
                                                    "USB stick %2)")
                                         .arg(quoted, viewer)));
    notes.push_back(note(T::Linux, QStringLiteral("cannot run the Windows player %1; %2").arg(quoted, viewer)));
  } else {
    notes.push_back(note(T::Windows, QStringLiteral("offers to open the web menu (%1) in the browser when the disc "
                                                    "is inserted (from a USB stick %2); the player %3 does not run "
                                                    "there")
                                         .arg(AutorunTexts::WebMenu, viewer, quoted)));
    if (player.compare(T::LinuxAutorunName, Qt::CaseSensitive) == 0)
      notes.push_back(
          note(T::Linux, QStringLiteral("offer to run the player %1 when the medium is inserted").arg(quoted)));
    else
      notes.push_back(note(T::Linux, QStringLiteral("offer to run only a program named \"%1\": the player %2 is "
                                                    "started by opening it, or %3")
                                         .arg(T::LinuxAutorunName, quoted, viewer)));
  }
  notes.push_back(note(T::MacOS, QStringLiteral("starts nothing by itself: %1").arg(viewer)));
  notes.push_back(note(T::Mobile, QStringLiteral("%1 in the browser").arg(viewer)));
  return notes;
}

std::vector<TCheckProblem> WebMenuProblems(const TWebExportReport& report) {
  std::vector<TCheckProblem> problems;
  for (const TWebExportIssue& issue : report.Issues) {
    TCheckProblem p;
    p.Severity = issue.Level == TWebExportIssue::Note ? TCheckSeverity::Note : TCheckSeverity::Warning;
    p.Event = T::WebMenu;
    p.Action = issue.Where;
    p.Text = issue.Level == TWebExportIssue::Refused ? QStringLiteral("left out: ") + issue.Text : issue.Text;
    problems.push_back(std::move(p));
  }
  return problems;
}

void AppendMediumSystemNotes(const TCheckInput& input, std::vector<TCheckProblem>& problems) {
  TExecutableFormat format =
      input.ProgramFile.isEmpty() ? TExecutableFormat::Unknown : ExecutableFormatOfFile(input.ProgramFile);
  if (format == TExecutableFormat::Unknown) {
#ifdef Q_OS_WIN
    format = TExecutableFormat::Pe;
#else
    format = TExecutableFormat::Elf;
#endif
  }
  const QString player = GetOutputBaseName(Project.AppOutputFileName, input.ProjectFile);
  for (TCheckProblem& note : MediumSystemNotes(player, format)) problems.push_back(std::move(note));
}
