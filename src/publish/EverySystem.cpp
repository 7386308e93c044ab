/*
 * Builds the START HERE.html page and adds the web menu beside the player in a medium's folder,
 * and measures what those files take. AddEverySystemFiles runs the web export first and writes the
 * page only when it succeeds, naming the player by the executable format found in its file. It
 * briefly fills the global SourceFileName for the export and puts the old value back afterwards.
 * EverySystemFilesIn counts only index.html, START HERE.html and the web export's folder, not the
 * player or the project's files.
 */
#include "publish/EverySystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "model/Globals.h"
#include "publish/AutorunInf.h"

QByteArray StartHereHtml(const QString& title, const QString& player, TExecutableFormat format) {
  // A blank or all-space title becomes "Menu"; it is escaped because it goes into both the title
  // and the heading.
  const QString name = (title.trimmed().isEmpty() ? QStringLiteral("Menu") : title.trimmed()).toHtmlEscaped();
  const QString program = QStringLiteral("<b>") + player.toHtmlEscaped() + QStringLiteral("</b>");
  const QString menu = QStringLiteral("<a href=\"index.html\">index.html</a>");
  QStringList lines;
  // For a Windows program the Windows line names it and Linux only gets the menu; for any other
  // format the Linux line names the player and Windows gets the menu.
  if (format == TExecutableFormat::Pe) {
    lines << QStringLiteral(
                 "Windows: run %1, the menu's own program (Windows offers to start it when the disc is "
                 "inserted), or open %2.")
                 .arg(program, menu);
    lines << QStringLiteral("Linux: open %1.").arg(menu);
  } else {
    lines << QStringLiteral("Windows: open %1 (Windows offers to open it when the disc is inserted).").arg(menu);
    lines << QStringLiteral(
                 "Linux: run %1, the menu's own program (the desktop offers to start it when the medium "
                 "is inserted), or open %2.")
                 .arg(program, menu);
  }
  lines << QStringLiteral("macOS: open %1.").arg(menu);
  lines << QStringLiteral("Tablets and phones: open %1 in the browser.").arg(menu);
  // The security policy lets the page load nothing but its inline style. Both %1 take the one
  // escaped name.
  QString html = QStringLiteral(
                     "<!DOCTYPE html>\n"
                     "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                     "'unsafe-inline'\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width\">\n"
                     "<title>%1: start here</title>\n"
                     "<style>body{font:1.1em/1.5 sans-serif;max-width:40em;margin:2em auto;padding:0 1em}"
                     ".open{font-size:1.4em}</style>\n"
                     "</head>\n<body>\n<main>\n<h1>%1</h1>\n"
                     "<p class=\"open\"><a href=\"index.html\">Open the menu</a></p>\n"
                     "<h2>What to run where</h2>\n<ul>\n")
                     .arg(name);
  // The lines hold markup on purpose; their only outside text, the player's name, was escaped
  // above.
  for (const QString& line : lines) html += QStringLiteral("<li>") + line + QStringLiteral("</li>\n");
  html += QStringLiteral("</ul>\n</main>\n</body>\n</html>\n");
  return html.toUtf8();
}

bool AddEverySystemFiles(const QString& projectFile, const QString& folder, const QString& player,
                         TWebExportOptions options, TWebExportReport& report, QString& message) {
  options.OutputFolder = folder;
  options.ProjectFilesInPlace = true;
  // The export finds the project folder through the source file, which a build from a JSON project
  // leaves empty: its pages are all in memory.
  const QString source = SourceFileName;
  // Only an empty source name is filled, so a project loaded from its file keeps its own.
  if (source.isEmpty()) SourceFileName = QFileInfo(projectFile).absoluteFilePath();
  const bool exported = ExportWebMenu(options, report, message);
  // Restored before the result is looked at, so a failed export leaves the global as it was.
  SourceFileName = source;
  if (!exported) return false;
  const QString file = QDir(folder).filePath(EverySystemTexts::StartHere);
  // The format comes from the player file already in the folder.
  const QByteArray html =
      StartHereHtml(Project.AppTitle, player, ExecutableFormatOfFile(QDir(folder).filePath(player)));
  QSaveFile out(file);
  // A short write counts as failure. QSaveFile writes a temporary file, so a failed write or
  // commit leaves any earlier page unchanged.
  if (!out.open(QIODevice::WriteOnly) || out.write(html) != html.size() || !out.commit()) {
    message = QStringLiteral("Unable to write \"%1\".").arg(QDir::toNativeSeparators(file));
    return false;
  }
  return true;
}

std::pair<int, qint64> EverySystemFilesIn(const QString& folder) {
  int files = 0;
  qint64 bytes = 0;
  const QDir dir(folder);
  for (const QString& name : {WebExportFiles::Index, EverySystemTexts::StartHere}) {
    const QFileInfo info(dir.filePath(name));
    if (!info.isFile()) continue;
    ++files;
    bytes += info.size();
  }
  // Every file below the web export's folder, hidden ones too, at any depth; a missing folder adds
  // nothing.
  QDirIterator it(dir.filePath(WebExportFiles::Folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++files;
    bytes += it.fileInfo().size();
  }
  return {files, bytes};
}
