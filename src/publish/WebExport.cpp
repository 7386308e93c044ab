/*
 * Exports the project as a web menu into an output folder of its own. The project folder's author
 * files go first (TProjectCopy), unless they stay in place, so the menu's own files win where
 * names meet. Then comes one data script per page from TWebPageWriter, then data/project.js with
 * the title, page list, screen, login hashes, fonts and languages, then the runtime scripts from
 * the Qt resources and index.html, and last autorun.inf. Progress and cancelling go through one
 * step counter, and every finding lands in the report, whose Lines and Summary turn it into text.
 */
#include "publish/WebExport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <functional>

#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"
#include "model/ScreenSettings.h"
#include "plugins/BundleLayout.h"
#include "plugins/PluginPaths.h"
#include "publish/AutorunInf.h"
#include "publish/BuildPlayer.h"
#include "publish/DiscContent.h"
#include "publish/Publish.h"
#include "publish/WebExportFonts.h"
#include "publish/WebExportLanguages.h"
#include "publish/WebExportPages.h"
#include "publish/WebExportSupport.h"

// A static library's resources are linked in only when asked for by name.
static void InitWebResources() { Q_INIT_RESOURCE(web); }

// True at the first Refused issue; an empty list gives false.
bool TWebExportReport::HasRefusals() const {
  for (const auto& issue : Issues)
    if (issue.Level == TWebExportIssue::Refused) return true;
  return false;
}

// Groups by severity rather than keeping the list's order: every Refused line first, then
// Warnings, then Notes, each group in its own order. For example {Note "a", Refused at "Page 1"
// "b"} gives "Refused: Page 1: b" before "Note: a"; an issue without Where drops that part.
QStringList TWebExportReport::Lines() const {
  QStringList lines;
  for (const auto level : {TWebExportIssue::Refused, TWebExportIssue::Warning, TWebExportIssue::Note}) {
    const QString tag = level == TWebExportIssue::Refused   ? QStringLiteral("Refused")
                        : level == TWebExportIssue::Warning ? QStringLiteral("Warning")
                                                            : QStringLiteral("Note");
    for (const auto& issue : Issues)
      if (issue.Level == level)
        lines << (issue.Where.isEmpty() ? tag + QStringLiteral(": ") + issue.Text
                                        : tag + QStringLiteral(": ") + issue.Where + QStringLiteral(": ") + issue.Text);
  }
  return lines;
}

// The sharp count is named only when above zero, and a single page uses the singular text; the
// folder is shown with native separators.
QString TWebExportReport::Summary(const QString& folder) const {
  const QString pictures = SharpPictures > 0 ? WebExportTexts::SharpPictures.arg(Pictures).arg(SharpPictures)
                                             : WebExportTexts::Pictures.arg(Pictures);
  return WebExportTexts::Summary.arg(Pages == 1 ? BuildSummaryTexts::OnePage : BuildSummaryTexts::Pages.arg(Pages),
                                     pictures, FormatSize(MenuBytes), FormatSize(CopiedBytes),
                                     QDir::toNativeSeparators(folder));
}

namespace {

// One text shared by the step counter and the project copy, so a cancel reads alike wherever it
// struck.
const QString CancelledText = QStringLiteral("Cancelled.");

// The menu's files are written anew by every export; a failed one is reported and written again.
bool WriteMenuFile(const QString& fileName, const QByteArray& bytes, QString& message) {
  QFile file(fileName);
  // A short write or a failed flush fails too, not only a failed open; Truncate keeps a longer old
  // file from leaving its tail behind.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
    message = QStringLiteral("Unable to write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
    return false;
  }
  return true;
}

// Whether file is a finished menu: an executable with a project appended.
bool IsBuiltMenu(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Only the first four bytes are read, so most files are turned away by their signature before
  // the costlier InspectProjectFile; an unreadable file is never a menu.
  const QByteArray head = f.read(4);
  f.close();
  if (!head.startsWith("\x7f"
                       "ELF") &&
      !head.startsWith("MZ"))
    return false;
  TProjectFileSummary summary;
  TError error;
  return InspectProjectFile(file, summary, error) && summary.Kind == TProjectFileKind::PlayerExecutable;
}

bool SameFolder(const QString& a, const QString& b) {
  // canonicalFilePath is empty for a path that does not exist, so a missing folder matches
  // nothing, not even another missing one; links resolve, so two paths to one folder match.
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

// A name of the project folder that the web menu's own files take.
void WarnAboutReplacedName(const QString& name, TWebExportReport& report) {
  if (name == WebExportFiles::Index || name == WebExportFiles::Folder)
    report.Issues.push_back({TWebExportIssue::Warning, QString(),
                             QStringLiteral("The project's own \"%1\" is replaced by the web menu's.").arg(name)});
}

void WarnAboutReplacedNames(const QString& projectFolder, TWebExportReport& report) {
  for (const QString& name :
       QDir(projectFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
    WarnAboutReplacedName(name, report);
}

// The project folder's files, as publishing copies them: the author's files only. Left out are the
// project file itself, a built player (by any name: one an older build left is no less a player)
// with its engine folder, a runtime a self-contained build left with its qt.conf (a browser runs
// none of them), a disc label file made for Linux desktops, files a killed copy left half-written,
// and the output folder when it lies inside.
class TProjectCopy {
 public:
  TProjectCopy(QString source, QString target, TWebExportReport& report)
      : FSource(std::move(source)), FTarget(std::move(target)), FReport(report) {}

  bool Run(const std::function<bool()>& cancelled, QString& message) {
    // Everything skipped is kept by canonical path, the same form CopyFolder compares with, so a
    // relative or linked path to a skipped file is still caught.
    FSkip.insert(QFileInfo(SourceFileName).canonicalFilePath());
    bool player = false;
    // Only files at the top of the project folder are tested as built players; one in a sub-folder
    // is copied like any file.
    for (const QFileInfo& entry : QDir(FSource).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
      if (IsBuiltMenu(entry.absoluteFilePath())) {
        FSkip.insert(entry.canonicalFilePath());
        player = true;
      }
    }
    // The engine folder is left out only when a player was found beside it; without one it is the
    // author's folder.
    if (player) FSkip.insert(QFileInfo(QDir(FSource).filePath(EnginePlugins::FolderName)).canonicalFilePath());
    // The runtime folder is taken for a build's leftover only when its manifest file exists.
    if (QFileInfo::exists(BundleManifestFile(FSource)))
      FSkip.insert(QFileInfo(BundleFolder(FSource)).canonicalFilePath());
    // qt.conf at the top is left out whether or not a runtime is there.
    FSkip.insert(QFileInfo(QDir(FSource).filePath(BundleLayout::QtConf)).canonicalFilePath());
    const QString volumeInfo = QDir(FSource).filePath(CDInformationNames::VolumeInfo);
    // Only a label file IsMadeVolumeInfo recognises as made is left out; an author's own one is
    // copied.
    if (IsMadeVolumeInfo(volumeInfo)) FSkip.insert(QFileInfo(volumeInfo).canonicalFilePath());
    // Paths that did not exist added empty strings; removing them keeps an entry with no canonical
    // path, such as a broken link, from matching.
    FSkip.remove(QString());
    return CopyFolder(FSource, FTarget, cancelled, message);
  }

 private:
  bool CopyFolder(const QString& from, const QString& to, const std::function<bool()>& cancelled, QString& message) {
    // Sorted by name with hidden and system entries, so the copy order and the warnings come out
    // the same on every run.
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
      // Checked before each entry: a cancelled copy stops there and leaves what it copied so far
      // in the target.
      if (cancelled && cancelled()) {
        message = CancelledText;
        return false;
      }
      const QString canonical = entry.canonicalFilePath();
      // The output folder may lie inside the project folder; without skipping it the copy would
      // copy itself into itself.
      if (FSkip.contains(canonical) || SameFolder(entry.absoluteFilePath(), FTarget)) continue;
      if (IsPartialFileName(entry.fileName())) continue;
      const QString target = QDir(to).filePath(entry.fileName());
      // Only names at the top of the project folder can meet index.html or the menu folder.
      if (from == FSource) WarnAboutReplacedName(entry.fileName(), FReport);
      if (entry.isDir()) {
        if (entry.isSymLink()) continue;  // a link may lead anywhere, also back into the project
        // mkpath succeeds for a folder that already exists, so an earlier export's folders are
        // reused.
        if (!QDir().mkpath(target)) {
          message = QStringLiteral("Unable to create the folder \"%1\".").arg(QDir::toNativeSeparators(target));
          return false;
        }
        if (!CopyFolder(entry.absoluteFilePath(), target, cancelled, message)) return false;
        continue;
      }
      // Neither folder nor regular file (a broken link, a device): nothing to copy.
      if (!entry.isFile()) continue;
      // QFile::copy does not overwrite, so the old file goes first; if it cannot be removed, the
      // copy fails and is reported.
      QFile::remove(target);
      if (!QFile::copy(entry.absoluteFilePath(), target)) {
        message = QStringLiteral("Unable to copy \"%1\" to \"%2\".")
                      .arg(QDir::toNativeSeparators(entry.absoluteFilePath()), QDir::toNativeSeparators(target));
        return false;
      }
      // Source sizes of the files copied, for the summary's second size; skipped files add
      // nothing.
      FReport.CopiedBytes += entry.size();
    }
    return true;
  }

  QString FSource, FTarget;
  TWebExportReport& FReport;
  QSet<QString> FSkip;
};

// The menu's start page. Its policy lets in only the menu's own files: scripts, styles, pictures
// and media of the medium, frames of web pages and documents; no inline script, no other source.
QByteArray IndexHtml(const QString& title) {
  // The title is HTML-escaped so characters such as < or & in it cannot break the markup. The
  // runtime script is loaded before project.js, whose Menuvia.project call it must already define.
  QString html = QStringLiteral(
                     "<!DOCTYPE html>\n"
                     "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self'; "
                     "style-src 'self'; img-src 'self'; media-src 'self'; font-src 'self'; frame-src 'self' http: "
                     "https:; child-src 'self' http: https:; object-src 'none'; base-uri 'none'; form-action "
                     "'none'\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width\">\n"
                     "<title>%1</title>\n"
                     "<link rel=\"stylesheet\" href=\"menu/menuvia.css\">\n"
                     "<script src=\"menu/menuvia.js\"></script>\n"
                     "<script src=\"menu/data/project.js\"></script>\n"
                     "</head>\n<body>\n"
                     "<noscript>This menu needs JavaScript, which this browser has switched off.</noscript>\n"
                     "</body>\n</html>\n")
                     .arg(title.toHtmlEscaped());
  return html.toUtf8();
}

// A data file: one call of the runtime with the data as JSON (page data is loaded with script
// elements, which a file:// page may do where it may not fetch).
QByteArray DataScript(const QString& call, const QJsonObject& value) {
  // The call carries its opening parenthesis and this adds the closing one: "Menuvia.page(2, "
  // with {"a":1} gives Menuvia.page(2, {"a":1});.
  return call.toUtf8() + QJsonDocument(value).toJson(QJsonDocument::Compact) + ");\n";
}

QByteArray ResourceBytes(const QString& name) {
  // Registered before every read; a resource that cannot be opened gives empty bytes, which
  // ExportWebMenu refuses as a missing runtime.
  InitWebResources();
  QFile file(QStringLiteral(":/menuvia/web/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fonts the pages are drawn with, for the standard controls the browser draws itself.
QStringList StockFontFiles() {
  QStringList files;
  // For each font the first folder holding it wins; a font found in neither is left out, so the
  // list may be empty.
  for (const char* name : {"tahoma.ttf", "tahomabd.ttf"})
    for (const QString& folder : {QStringLiteral("/usr/share/wine/fonts"), ExeFolder}) {
      const QString path = QDir(folder).filePath(QLatin1String(name));
      if (QFileInfo(path).isFile()) {
        files << path;
        break;
      }
    }
  return files;
}

// Makes sure the web menu opens when Windows is asked to run the medium: shellexecute names
// index.html unless "open" names a program Windows runs (a Windows player published beside it).
// Files of the project folder that are not copied count only when they go beside the menu (alsoIn).
void UpdateAutorunInf(const QString& folder, const QString& alsoIn, TWebExportReport& report, QString& error) {
  // FitAutorunToWindows decides the open line with no player of its own and an unknown format. At
  // most one note is added, the kept player taking precedence over the removed one.
  const QString inf = AutorunInfPath(folder);
  TIniFile ini(inf);
  const TAutorunFit fit = FitAutorunToWindows(ini, folder, {}, TExecutableFormat::Unknown, alsoIn);
  if (!fit.OpenKept.isEmpty())
    report.Issues.push_back({TWebExportIssue::Note, QStringLiteral("autorun.inf"),
                             QStringLiteral("The player \"%1\" is published beside the web menu and stays the one "
                                            "Windows starts; the web menu opens from index.html.")
                                 .arg(fit.OpenKept)});
  else if (!fit.OpenRemoved.isEmpty())
    report.Issues.push_back({TWebExportIssue::Note, QStringLiteral("autorun.inf"),
                             QStringLiteral("\"%1\" is not a program Windows runs: autorun.inf no longer starts it, "
                                            "and Windows offers to open index.html instead.")
                                 .arg(fit.OpenRemoved)});
  // The file is saved in every case, changed or not; a failed save is the only error.
  if (!ini.Save(inf)) error = QStringLiteral("Unable to write \"%1\".").arg(QDir::toNativeSeparators(inf));
}

qint64 FolderBytes(const QString& folder) {
  qint64 bytes = 0;
  // Files at any depth, hidden and system ones too; folders themselves add nothing.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    bytes += it.fileInfo().size();
  }
  return bytes;
}

}  // namespace

bool ExportWebMenu(const TWebExportOptions& options, TWebExportReport& report, QString& message) {
  // Reset first, so nothing of an earlier export's findings or counts carries over.
  report = TWebExportReport();
  if (SourceFileName.isEmpty()) {
    message = QStringLiteral("The project has not been saved. Please save your project first.");
    return false;
  }
  const QString projectFolder = QFileInfo(SourceFileName).absolutePath();
  const QString out = QDir(options.OutputFolder).absolutePath();
  // An empty folder is refused before QDir would take it for the current folder; SameFolder also
  // refuses a link leading to the project folder.
  if (options.OutputFolder.isEmpty() || SameFolder(out, projectFolder)) {
    message = QStringLiteral("The web menu needs a folder of its own, not the project folder.");
    return false;
  }
  const QString menu = QDir(out).filePath(WebExportFiles::Folder);
  // mkpath makes the output and menu folders as parents of data and img.
  for (const QString& folder : {out, menu + QStringLiteral("/data"), menu + QStringLiteral("/img")})
    if (!QDir().mkpath(folder)) {
      message = QStringLiteral("Unable to create the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
      return false;
    }

  const int pageCount = static_cast<int>(Project.Forms.size());
  // One step per page plus three: copying, writing the menu and finishing. With 4 pages total is
  // 7; step reports done before counting it, so calls run 0 to 6, and the last call is 7 of 7.
  const int total = pageCount + 3;
  int done = 0;
  const auto step = [&](const QString& what) {
    if (options.OnProgress) options.OnProgress(done, total, what);
    ++done;
    // Cancel is looked at after each step is announced, so the export stops before that step's
    // work, leaving the files written so far.
    if (options.Cancelled && options.Cancelled()) {
      message = CancelledText;
      return false;
    }
    return true;
  };

  // The project's own files first: the menu's files are written over them where names meet.
  if (!step(QStringLiteral("Copying the project's files"))) return false;
  // In place, nothing is copied and the project files stay where they are; only the names the
  // menu's files take over are warned about.
  if (options.ProjectFilesInPlace)
    WarnAboutReplacedNames(projectFolder, report);
  else if (!TProjectCopy(projectFolder, out, report).Run(options.Cancelled, message))
    return false;

  TWebPageWriter pages(out, projectFolder, report);
  QJsonArray pageList;
  for (int i = 0; i < pageCount; ++i) {
    const TFormData& form = *Project.Forms[size_t(i)];
    if (!step(QStringLiteral("Page \"%1\"").arg(form.FormName))) return false;
    TPageData page;
    TError error;
    if (!LoadFormData(form, page, &error)) {
      message = QStringLiteral("The page \"%1\" cannot be read: %2").arg(form.FormName, error.Message());
      return false;
    }
    QJsonObject json;
    if (!pages.Write(i, page, json, message)) return false;
    // Data files are named by page index (page-0.js, page-1.js), and the page list keeps that
    // order; its paths are relative to index.html.
    const QString dataFile = QStringLiteral("page-%1.js").arg(i);
    if (!WriteMenuFile(QDir(menu).filePath(QStringLiteral("data/") + dataFile),
                       DataScript(QStringLiteral("Menuvia.page(%1, ").arg(i), json), message))
      return false;
    pageList.append(QJsonObject{{QStringLiteral("name"), form.FormName},
                                {QStringLiteral("src"), QStringLiteral("menu/data/") + dataFile}});
  }
  report.Pages = pageCount;

  if (!step(QStringLiteral("Writing the menu"))) return false;
  QJsonObject project;
  project.insert(QStringLiteral("title"), Project.AppTitle);
  project.insert(QStringLiteral("pages"), pageList);
  project.insert(QStringLiteral("splash"),
                 QJsonObject{{QStringLiteral("page"), Project.FindForm(Project.SplashScreenName)},
                             {QStringLiteral("time"), Project.SplashScreenTime}});
  project.insert(QStringLiteral("exitPage"),
                 QJsonObject{{QStringLiteral("page"), Project.FindForm(Project.ExitFormName)},
                             {QStringLiteral("time"), Project.ExitFormTime}});
  project.insert(QStringLiteral("fullScreen"), Project.FindForm(Project.FullScreenName));
  project.insert(QStringLiteral("screen"), ScreenSettingsJson(ScreenSettingsOf(Project)));
  // The full-screen note depends on whether the project lets Escape leave full screen.
  if (const TScreenSettings screen = ScreenSettingsOf(Project); screen.FullScreen)
    report.Issues.push_back(
        {TWebExportIssue::Note, QString(),
         screen.AllowEscape
             ? QStringLiteral("The menu asks the browser for full screen at the first click or key press; Escape "
                              "leaves it.")
             : QStringLiteral("The menu asks the browser for full screen at the first click or key press; a "
                              "browser always leaves full screen with Escape, and the menu asks again at the next "
                              "click or key press.")});
  project.insert(QStringLiteral("start"), pages.Actions(Project.OnStartActions, QStringLiteral("start actions")));
  project.insert(QStringLiteral("exit"), pages.Actions(Project.OnExitActions, QStringLiteral("exit actions")));
  // A login is written only for the two login kinds and only when the list has entries.
  if ((Project.SecurityType == stUser || Project.SecurityType == stAuthentication) &&
      !Project.SecurityUserAuthList.isEmpty()) {
    // Salted hashes only: the entries themselves never reach the medium.
    const QString salt = QString::number(QRandomGenerator::system()->generate64(), 16) +
                         QString::number(QRandomGenerator::system()->generate64(), 16);
    QJsonArray hashes;
    for (const QString& line : Project.SecurityUserAuthList.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
      hashes.append(WebLoginHash(salt, line, WebLoginRounds));
    project.insert(QStringLiteral("login"),
                   QJsonObject{{QStringLiteral("user"), Project.SecurityType == stUser},
                               {QStringLiteral("title"), Project.SecurityTitle},
                               {QStringLiteral("userLabel"), Project.SecurityUserAuthLabel},
                               {QStringLiteral("passwordLabel"), Project.SecurityPasswordLabel},
                               {QStringLiteral("error"), Project.SecurityErrorMessage},
                               {QStringLiteral("ok"), Project.SecurityOKButtonCaption},
                               {QStringLiteral("cancel"), Project.SecurityCancelButtonCaption},
                               {QStringLiteral("salt"), salt},
                               {QStringLiteral("rounds"), WebLoginRounds},
                               {QStringLiteral("hashes"), hashes}});
    report.Issues.push_back({TWebExportIssue::Note, QStringLiteral("Login"),
                             QStringLiteral("The login keeps out casual users, not determined ones: the entries are "
                                            "kept only as salted hashes, but the pages themselves are plain files "
                                            "on the medium.")});
  }
  const QStringList fonts = StockFontFiles();
  QJsonArray fontList;
  for (const QString& font : fonts) {
    const QString name = QFileInfo(font).fileName();
    // The fonts folder is made only when a font was found; a font that fails to copy is left out
    // of the list without an error.
    QDir().mkpath(QDir(menu).filePath(QStringLiteral("fonts")));
    const QString target = QDir(menu).filePath(QStringLiteral("fonts/") + name);
    QFile::remove(target);
    if (QFile::copy(font, target)) fontList.append(name);
  }
  project.insert(QStringLiteral("fonts"), fontList);
  project.insert(QStringLiteral("music"), pages.UsesBackgroundMusic());
  // The language and language-font files are written before project.js, with the project object at
  // hand; either failure stops the export.
  if (!WriteWebLanguages(out, projectFolder, project, message)) return false;
  if (!WriteWebLanguageFonts(out, projectFolder, project, report, message)) return false;

  // Written after everything that fills the project object.
  if (!WriteMenuFile(QDir(menu).filePath(QStringLiteral("data/project.js")),
                     DataScript(QStringLiteral("Menuvia.project("), project), message))
    return false;
  for (const QString& name : {QStringLiteral("menuvia.js"), QStringLiteral("menuvia.css")}) {
    const QByteArray bytes = ResourceBytes(name);
    if (bytes.isEmpty()) {
      message = QStringLiteral("The web menu's runtime is missing from this program (%1).").arg(name);
      return false;
    }
    if (!WriteMenuFile(QDir(menu).filePath(name), bytes, message)) return false;
  }
  // index.html is written after the menu files it loads.
  if (!WriteMenuFile(QDir(out).filePath(WebExportFiles::Index), IndexHtml(Project.AppTitle), message)) return false;

  if (!step(QStringLiteral("Finishing"))) return false;
  QString infError;
  // In place, the project folder is passed along so that its uncopied files count for the autorun
  // as files beside the menu.
  UpdateAutorunInf(out, options.ProjectFilesInPlace ? projectFolder : QString(), report, infError);
  if (!infError.isEmpty()) {
    message = infError;
    return false;
  }
  if (pages.UsesBackgroundMusic())
    report.Issues.push_back(
        {TWebExportIssue::Note, QString(),
         QStringLiteral("Browsers play no sound before the user has clicked: background music and sounds asked for "
                        "before the first click start with it.")});
  report.Pictures = pages.PictureCount();
  report.SharpPictures = pages.SharpCount();
  // The menu folder's files, fonts included, plus index.html; copied project files are counted
  // apart in CopiedBytes.
  report.MenuBytes = FolderBytes(menu) + QFileInfo(QDir(out).filePath(WebExportFiles::Index)).size();
  // A last call at total of total with no text tells the caller the export is done.
  if (options.OnProgress) options.OnProgress(total, total, QString());
  return true;
}
