/*
 * Converts between disk paths and a project's stored references, which are relative to the project
 * folder and written with the stored delimiter, and resolves them back, falling back to a
 * case-insensitive, folder-by-folder match. It also lists folder entries and maps special folders
 * to numeric ids and standard locations. GetProjectFolder is the base for MakeRelativePath and
 * MakeAbsolutePath: the executable's folder in the player and the saved source file's folder in
 * the designer. An unsaved project shows a message there and yields an empty folder, which both
 * callers pass on as an empty result. Both slash kinds are accepted as delimiters when reading;
 * ToStored and ToPlatform convert on output.
 */
#include "model/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"

namespace {
bool IsDelimiter(QChar c) { return c == u'/' || c == u'\\'; }

// Stored references use "\"; the platform's separator is "/" here.
QString ToPlatform(QString path) {
#ifndef Q_OS_WIN
  // On Windows both separators are already understood, so the path is left as it is.
  path.replace(u'\\', u'/');
#endif
  return path;
}

QString ToStored(QString path) {
  path.replace(u'/', StoredPathDelimiter);
  return path;
}
}  // namespace

bool IsValidFileName(const QString& name) {
  // Whitespace-only names are refused as empty. Otherwise only the listed characters are checked.
  if (name.trimmed().isEmpty()) return false;
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  for (QChar c : name)
    if (forbidden.contains(c)) return false;
  return true;
}

QString ExcludeTrailingDelimiter(const QString& path) {
  // A lone delimiter is kept so a root path does not become empty; "C:/dir/" becomes "C:/dir".
  if (path.size() > 1 && IsDelimiter(path.back())) return path.left(path.size() - 1);
  return path;
}

QString GetProjectFolder() {
  if (!IsDesigner) return ExcludeTrailingDelimiter(ExeFolder);
  if (SourceFileName.isEmpty()) {
    ShowMessageBox(QStringLiteral("Project Folder"),
                   QStringLiteral("The project has not been saved. Please save your project first."),
                   TMsgIcon::Information);
    return {};
  }
  return ExcludeTrailingDelimiter(QFileInfo(SourceFileName).absolutePath());
}

QString MakeRelativePathIn(const QString& folder, const QString& path, bool* inside) {
  // inside is cleared first so every early return reports "outside".
  if (inside) *inside = false;
  if (folder.isEmpty()) return {};
  const QString base = ExcludeTrailingDelimiter(folder);
  if (!path.startsWith(base, Qt::CaseInsensitive)) return {};
  const QString rest = path.mid(base.size());
  // The folder must end at a delimiter: "/proj" does not contain "/project2/file".
  if (!rest.isEmpty() && !IsDelimiter(rest.front()) && !(base.size() == 1 && IsDelimiter(base.front()))) return {};
  if (inside) *inside = true;
  // The folder itself maps to a lone stored delimiter.
  if (rest.isEmpty()) return QString(StoredPathDelimiter);
  return ToStored(IsDelimiter(rest.front()) ? rest : QString(StoredPathDelimiter) + rest);
}

QString MakeRelativePath(const QString& path) {
  const QString folder = GetProjectFolder();
  if (folder.isEmpty()) return {};
  bool inside = false;
  const QString result = MakeRelativePathIn(folder, path, &inside);
  // A path outside the folder gets this message. An unsaved project already got its own message
  // from GetProjectFolder and returns before here.
  if (!inside) {
    ShowMessageBox(ErrorTexts::InformationCaption,
                   QStringLiteral("The file or folder you selected is not in the project folder."),
                   TMsgIcon::Information);
    return {};
  }
  return result;
}

namespace {
QString JoinStored(const QString& folder, const QString& path) {
  QString result = folder;
  // Reached only with a non-empty path (ResolveProjectPath checks), so front() is valid.
  if (!IsDelimiter(path.front())) result += StoredPathDelimiter;
  return ToPlatform(result + path);
}
}  // namespace

QString FindEntryIgnoringCase(const QString& folder, const QString& name) {
  const QDir dir(folder);
  if (name.isEmpty()) return {};
  // The exact spelling wins. Otherwise the first case-insensitive match in name order is returned
  // in its on-disk spelling.
  if (QFileInfo::exists(dir.filePath(name))) return name;
  QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& entry : names)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return {};
}

QString ResolveProjectPath(const QString& folder, const QString& path, TPathMatch* match) {
  // Missing is set first. When nothing matches, the exact joined path is still returned, so
  // callers must read match rather than test for an empty result.
  if (match) *match = TPathMatch::Missing;
  if (path.isEmpty() || folder.isEmpty()) return {};
  const QString exact = JoinStored(folder, path);
  if (QFileInfo::exists(exact)) {
    if (match) *match = TPathMatch::Exact;
    return exact;
  }
  // Folder by folder: "\Docs\Manual.PDF" finds docs/manual.pdf.
  QString resolved = ExcludeTrailingDelimiter(ToPlatform(folder));
  if (!QFileInfo(resolved).isDir()) return exact;
  QString rest = path;
  rest.replace(u'/', StoredPathDelimiter);
  // Empty parts from doubled or leading delimiters are dropped. "." and ".." are passed through
  // unsearched and settled by the final exists check.
  const QStringList parts = rest.split(StoredPathDelimiter, Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QString entry =
        part == QLatin1String(".") || part == QLatin1String("..") ? part : FindEntryIgnoringCase(resolved, part);
    if (entry.isEmpty()) return exact;
    resolved = QDir(resolved).filePath(entry);
  }
  if (!QFileInfo::exists(resolved)) return exact;
  if (match) *match = TPathMatch::OtherCase;
  // The stored form's trailing delimiter (a folder reference) is kept.
  if (IsDelimiter(path.back())) resolved += QDir::separator();
  return resolved;
}

QString MakeAbsolutePathIn(const QString& folder, const QString& path) {
  if (path.isEmpty() || folder.isEmpty()) return {};
  // The match kind is dropped; a missing file still yields the joined path.
  return ResolveProjectPath(folder, path);
}

QString MakeAbsolutePath(const QString& path) {
  if (path.isEmpty()) return {};
  return MakeAbsolutePathIn(GetProjectFolder(), path);
}

bool ListFolderEntries(const QString& folder, bool wantFolders, bool includeAutorunExe, QStringList& list) {
  // Cleared first so a false return leaves the list empty.
  list.clear();
  QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return false;
  const QDir::Filters filters =
      (wantFolders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
  const QStringList names = dir.entryList(filters, QDir::Unsorted);
  for (const QString& name : names) {
    // Only files are filtered, and only by the exact lower-case name.
    if (!wantFolders && !includeAutorunExe && name == QLatin1String("autorun.exe")) continue;
    list.append(name);
  }
  return true;
}

int SpecialFolderId(TSpecialFolder folder) {
  // The enum is contiguous while the ids have gaps at 15, 50–52 and 60, so each band is shifted:
  // enum value 15 becomes 16, 49 becomes 53.
  const int v = folder;
  if (v <= sfMyVideo) return v;          // 0..14
  if (v <= sfConnections) return v + 1;  // 16..49
  if (v <= sfCDBurnArea) return v + 4;   // 53..59
  return 61;                             // sfComputersNearMe
}

QString GetSpecialFolderPath(TSpecialFolder folder) {
  // Each case uses the user's writable standard location without a trailing delimiter. Folders not
  // listed, and locations the platform lacks, give an empty string.
  auto location = [](QStandardPaths::StandardLocation l) {
    return ExcludeTrailingDelimiter(QStandardPaths::writableLocation(l));
  };
  switch (folder) {
    case sfDesktop:
    case sfDesktopDirectory:
      return location(QStandardPaths::DesktopLocation);
    case sfPersonal:
    case sfMyDocuments:
      return location(QStandardPaths::DocumentsLocation);
    case sfMyMusic:
      return location(QStandardPaths::MusicLocation);
    case sfMyVideo:
      return location(QStandardPaths::MoviesLocation);
    case sfMyPictures:
      return location(QStandardPaths::PicturesLocation);
    case sfFonts:
      return location(QStandardPaths::FontsLocation);
    case sfPrograms:
    case sfStartMenu:
      return location(QStandardPaths::ApplicationsLocation);
    case sfAppData:
      return location(QStandardPaths::GenericDataLocation);
    case sfLocalAppData:
      return location(QStandardPaths::GenericConfigLocation);
    case sfInternetCache:
      return location(QStandardPaths::GenericCacheLocation);
    case sfProfile:
      return location(QStandardPaths::HomeLocation);
    case sfTemplates: {
      const QString home = location(QStandardPaths::HomeLocation);
      // An empty home stays empty rather than becoming a bare "/Templates".
      return home.isEmpty() ? QString() : home + QStringLiteral("/Templates");
    }
    default:
      return {};
  }
}
