/*
 * Gathers the files a project refers to inside its folder and copies them into another folder.
 * UsedFilesInFolder resolves each stored reference, expands named folders into their files and
 * returns sorted relative names; CarryFiles takes such a list and puts each name into Copied,
 * Same, Kept or Failures, asking replace only when a different file already sits at the target.
 */
#include "publish/CarryFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "model/Paths.h"
#include "publish/BuildPlayer.h"
#include "publish/Preflight.h"

namespace {
// Both files hold the same bytes; read in pieces, so a large medium is never read whole.
bool SameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  // Different sizes settle it without reading; a file that cannot be opened counts as different.
  if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 Piece = 1 << 20;
  while (!fa.atEnd()) {
    const QByteArray pa = fa.read(Piece), pb = fb.read(Piece);
    // An empty piece while fa is not at its end means a read failed, so it counts as a difference
    // rather than a match.
    if (pa != pb || pa.isEmpty()) return false;
  }
  return fb.atEnd();
}
}  // namespace

QStringList UsedFilesInFolder(const QString& folder, const QString& projectFile) {
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QDir dir(base);
  const QString project = QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath());
  // A set, so a file named by two references, or lying in two named folders, is listed once.
  QSet<QString> files;
  const auto add = [&](const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || QDir::cleanPath(info.absoluteFilePath()) == project || IsPartialFileName(info.fileName()))
      return;
    files.insert(dir.relativeFilePath(info.absoluteFilePath()));
  };
  for (const TFileReference& reference : ProjectFileReferences()) {
    TPathMatch match = TPathMatch::Missing;
    const QString resolved = QDir::cleanPath(ResolveProjectPath(base, reference.Stored, &match));
    // The trailing "/" keeps out a sibling such as "/a/proj2" for base "/a/proj", and also the
    // project folder itself, which resolves to base exactly.
    if (match == TPathMatch::Missing || !resolved.startsWith(base + u'/')) continue;
    const QFileInfo info(resolved);
    if (info.isDir()) {
      QDirIterator it(resolved, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
      while (it.hasNext()) add(it.next());
    } else {
      add(resolved);
    }
  }
  QStringList sorted(files.begin(), files.end());
  sorted.sort();
  return sorted;
}

TCarryResult CarryFiles(const QString& from, const QString& to, const QStringList& files,
                        const std::function<bool(const QString& name)>& replace) {
  TCarryResult result;
  const QDir source(from), target(to);
  for (const QString& name : files) {
    const QString in = source.filePath(name), out = target.filePath(name);
    if (QFileInfo(out).exists()) {
      // Only a regular file can be Same; a folder of that name goes on to replace or Kept.
      if (QFileInfo(out).isFile() && SameContent(in, out)) {
        result.Same << name;
        continue;
      }
      if (!replace || !replace(name)) {
        result.Kept << name;
        continue;
      }
    }
    if (!QDir().mkpath(QFileInfo(out).absolutePath())) {
      result.Failures << name + QStringLiteral(": the folder \"") + QFileInfo(out).absolutePath() +
                             QStringLiteral("\" cannot be made");
      continue;
    }
    QString message;
    if (CopyFileReplacing(in, out, false, message))
      result.Copied << name;
    else
      result.Failures << name + QStringLiteral(": ") + message;
  }
  return result;
}
