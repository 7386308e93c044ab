// The web menu: the project as a folder that any browser shows straight from the medium (file://,
// no server, nothing installed). index.html, one runtime script and style sheet of our own, the page
// data as scripts, every painted object as the picture our own render layer draws of it, and the
// project folder's documents and media copied as they are.
//
// Runs on the user-interface thread (pages are drawn offscreen with the object controls). Reads
// Project as loaded; SourceFileName names the project file, whose folder is the project folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace WebExportTexts {
inline const QString TargetName = QStringLiteral("Web menu (any browser)");
inline const QString Caption = QStringLiteral("Export Web Menu");
// What the export did, after its findings.
inline const QString Summary = QStringLiteral("%1, %2, %3 of menu and %4 of project files in \"%5\"");
// Its count of pictures, without and with some drawn for high-density screens.
inline const QString Pictures = QStringLiteral("%1 pictures");
inline const QString SharpPictures =
    QStringLiteral("%1 pictures (%2 of them at twice the size for high-density screens)");
}  // namespace WebExportTexts

// One finding of the export, in the manner of the pre-flight check: where (a page and an object
// path, or the project), and what a browser does differently or cannot do at all.
struct TWebExportIssue {
  enum TLevel { Note, Warning, Refused };
  TLevel Level = Note;
  QString Where;
  QString Text;
};

struct TWebExportReport {
  std::vector<TWebExportIssue> Issues;
  int Pages = 0;
  int Pictures = 0;        // picture files written (identical pictures are written once)
  int SharpPictures = 0;   // of them, pictures drawn at twice the size for high-density screens
  qint64 MenuBytes = 0;    // index.html, runtime, page data and pictures
  qint64 CopiedBytes = 0;  // the project's own files copied beside them

  bool HasRefusals() const;
  // The report as lines of text, one finding a line, most serious first.
  QStringList Lines() const;
  // "2 pages, 14 pictures, 1.2 MB of menu and 3.4 MB of project files in "/media/stick"".
  QString Summary(const QString& folder) const;
};

struct TWebExportOptions {
  QString OutputFolder;  // made when missing; must not be the project folder itself
  // Progress: steps done of total, and what is being done. May be null.
  std::function<void(int done, int total, const QString& what)> OnProgress;
  // Asked between steps; true stops the export (it then fails with "Cancelled.").
  std::function<bool()> Cancelled;
  // The project folder's files are already in the output folder (a publish copied them there, or
  // they go beside it on a disc): only the menu's own files are written.
  bool ProjectFilesInPlace = false;
};

// Writes the web menu of Project into options.OutputFolder. False with message when the menu could
// not be written (an unreadable page, a file that cannot be written, a cancel); what a browser
// cannot do is not a failure but a finding in report.
bool ExportWebMenu(const TWebExportOptions& options, TWebExportReport& report, QString& message);

// The names under which the export writes its own files in the output folder.
namespace WebExportFiles {
inline const QString Index = QStringLiteral("index.html");
inline const QString Folder = QStringLiteral("menu");  // runtime, style sheet, data and pictures
}  // namespace WebExportFiles
