/*
 * Loads a project in any of its forms into the global Project and sets the designer-like process
 * state, picking JSON by peeking at the first bytes and otherwise handing the file to
 * InspectProjectFile. Unknown JSON keys become warnings or, under --strict, the reason for
 * refusal. The remaining helpers serve every command: usage lines and the checks on output files
 * and folders.
 */
#include "app/CliProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>

#include "app/CliCommands.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/JsonSupport.h"
#include "model/ProjectFile.h"

namespace {
// A JSON text starts with '{' (after blanks and a byte order mark); the binary forms never do.
bool LooksLikeJson(QFile& file) {
  // peek does not consume bytes, so the later readAll still starts at the file's beginning. Only
  // these 256 bytes are looked at, so 256 leading blanks count as not JSON.
  QByteArray head = file.peek(256);
  if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
  for (const char c : head) {
    if (c == '{' || c == '[') return true;
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return false;
}

// Keys the form does not have: warnings, or under --strict the reason the project is refused. A
// text full of them is reported by its first ones.
bool ReportUnusedKeys(const QString& fileName, const QStringList& keys, QString& error) {
  // With 23 unknown keys, the first 20 are named and more is 3, giving "... and 3 more". With 5
  // keys, more is 0 and no tail is added.
  constexpr int Shown = 20;
  if (keys.isEmpty()) return true;
  const qsizetype more = std::max<qsizetype>(0, keys.size() - Shown);
  if (CliOptions().Strict) {
    error = (keys.size() == 1 ? QStringLiteral("unknown key ") : QStringLiteral("unknown keys ")) +
            keys.mid(0, Shown).join(QStringLiteral(", ")) +
            (more ? QStringLiteral(" and %1 more").arg(more) : QString()) + QStringLiteral(" (--strict)");
    return false;
  }
  // Without a Warnings stream, unknown keys are accepted silently.
  if (QTextStream* warnings = CliOptions().Warnings) {
    for (const QString& key : keys.mid(0, Shown))
      *warnings << "menuvia-cli: warning: \"" << fileName << "\": " << key << ": unknown key, ignored\n";
    if (more) *warnings << "menuvia-cli: warning: \"" << fileName << "\": " << more << " more unknown keys, ignored\n";
    warnings->flush();
  }
  return true;
}
}  // namespace

// A function-local static, so every caller shares one options object, made on first use.
TCliOptions& CliOptions() {
  static TCliOptions options;
  return options;
}

bool LoadCliProject(const QString& fileName, bool live, QString& error, TCliProjectSource* source) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return false;
  }
  // Clears any earlier project before this one is read into the globals.
  ResetProject(false);
  TCliProjectSource found;
  // Used for JSON; the binary path replaces it with the size InspectProjectFile reports.
  found.FileSize = file.size();
  if (LooksLikeJson(file)) {
    found.Form = TCliProjectForm::Json;
    QJsonObject json;
    if (!ParseJsonObject(file.readAll(), json, error)) return false;
    QStringList unused;
    if (!ProjectFromJson(json, error, &unused)) return false;
    if (!ReportUnusedKeys(fileName, unused, error)) {
      ResetProject(false);
      return false;
    }
  } else {
    // Closed first because InspectProjectFile opens the file by name.
    file.close();
    TProjectFileSummary summary;
    TError e;
    if (!InspectProjectFile(fileName, summary, e)) {
      error = e.Message();
      return false;
    }
    // Every kind other than a project file is reported as a player executable.
    found.Form = summary.Kind == TProjectFileKind::ProjectFile ? TCliProjectForm::ProjectFile
                                                               : TCliProjectForm::PlayerExecutable;
    found.Version = summary.Version;
    found.BlockOffset = summary.BlockOffset;
    found.FileSize = summary.FileSize;
    Project = std::move(summary.Project);
  }
  // The caller's source is only written once the project has loaded.
  if (source) *source = found;
  // Unedited pages are read from the file itself (once: a locked file is reported at once, not
  // waited for as the player waits); relative names resolve against its folder.
  IsDesigner = true;
  IsDesignPreview = live;
  SourceFileName = QFileInfo(fileName).absoluteFilePath();
  // The trailing '/' lets relative file names be appended directly.
  ExeFolder = QFileInfo(fileName).absolutePath() + u'/';
  return true;
}

// Prints a line for each table entry with this name, and still returns 2 when none matches.
int CliUsage(const QString& command, QTextStream& err) {
  for (const auto& c : CliCommands())
    if (c.Name == command) err << "usage: menuvia-cli " << c.Name << ' ' << c.Usage << '\n';
  err.flush();
  return 2;
}

// Only the file's parent folder is checked; nothing is created.
bool CliOutputFolderExists(const QString& fileName, QString& error) {
  const QString folder = QFileInfo(fileName).absolutePath();
  if (QFileInfo(folder).isDir()) return true;
  error = QStringLiteral("folder \"") + QDir::toNativeSeparators(folder) + QStringLiteral("\" does not exist");
  return false;
}

// The absolute path is cleaned, so "out/web/" and "out/web" test the same folder. An existing
// folder passes, an existing non-folder fails, and a missing folder passes only when its parent
// exists.
bool CliOutputFolderCanBeMade(const QString& folder, QString& error) {
  const QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
  if (info.isDir()) return true;
  if (info.exists()) {
    error = CliFolderTexts::NotAFolder.arg(QDir::toNativeSeparators(folder));
    return false;
  }
  if (!QFileInfo(info.absolutePath()).isDir()) {
    error =
        CliFolderTexts::NoParent.arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(info.absolutePath()));
    return false;
  }
  return true;
}

bool CliMakeOutputFolder(const QString& folder, QString& error) {
  if (!CliOutputFolderCanBeMade(folder, error)) return false;
  const QString path = QDir::cleanPath(QDir(folder).absolutePath());
  // A folder that already exists needs no mkdir.
  if (QFileInfo(path).isDir()) return true;
  // errno is cleared so that a failure which sets no errno is reported as EIO, not as some earlier
  // error.
  errno = 0;
  if (QDir().mkdir(path)) return true;
  error = CliFolderTexts::CannotMake.arg(QDir::toNativeSeparators(folder), SystemErrorText(errno ? errno : EIO));
  return false;
}
