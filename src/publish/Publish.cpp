/*
 * Copies a project folder into a publish target and prepares the files a medium needs beside its
 * player: the runtime, the translations' fonts and the volume information. TFolderCopy lists the
 * source once, with folders sorted before files and with partial files, the runtime bundle, its
 * qt.conf, the project file and non-regular entries left out, counting files and bytes as it goes.
 * Run makes every folder first, then copies each file under a partial name in chunks and renames
 * it into place in one step. Progress is reported at most every 50 ms unless forced, cancel is
 * checked between files and chunks, and every return from Run emits Finished with its result.
 */
#include "publish/Publish.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <filesystem>
#include <vector>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include "model/Errors.h"
#include "model/Globals.h"
#include "plugins/BundleLayout.h"
#include "publish/BuildPlayer.h"
#include "publish/DiscContent.h"
#include "publish/LanguageFonts.h"

// Names are compared without case, and the folder itself counts as inside. The prefix ends in a
// slash, so "/a/bc" is not inside "/a/b" while "/a/b/c" is.
bool IsInsideFolder(const QString& folder, const QString& target) {
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString path = QDir::cleanPath(QDir(target).absolutePath());
  if (path.compare(base, Qt::CaseInsensitive) == 0) return true;
  const QString prefix = base.endsWith(u'/') ? base : base + u'/';
  return path.startsWith(prefix, Qt::CaseInsensitive);
}

// The C locale keeps the figure the same whatever the system's language. The traditional format
// counts in units of 1024 with one decimal, so 1536 bytes reads as 1.5 KB.
QString FormatSize(qint64 bytes) {
  return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString BuiltSummary(const QString& player, int pages, qint64 bytes) {
  return BuildSummaryTexts::Built.arg(QDir::toNativeSeparators(player),
                                      pages == 1 ? BuildSummaryTexts::OnePage : BuildSummaryTexts::Pages.arg(pages),
                                      FormatSize(bytes));
}

QString PublishedSummary(int files, qint64 bytes, const QString& folder) {
  return PublishTexts::Published.arg(files).arg(FormatSize(bytes), QDir::toNativeSeparators(folder));
}

// The fonts the translations need go beside the player, which registers them at start.
static bool CarryMenuFonts(const QString& folder, TBundleResult& result, QString& error) {
  // Without a project file there is no project folder to find fonts in, so nothing is carried and
  // this still succeeds.
  if (SourceFileName.isEmpty()) return true;
  const QString projectFolder = QFileInfo(SourceFileName).absolutePath();
  const TLanguageFonts fonts = FindLanguageFonts(projectFolder);
  if (!CarryLanguageFonts(fonts, folder, error)) return false;
  result.Fonts = fonts.Summary();
  // Counted with the medium's files; one the project's own fonts/ folder brought is counted with it.
  const QString own = QDir(QDir(projectFolder).filePath(MenuFontsFolderName)).absolutePath() + u'/';
  // Only fonts from outside the project's own fonts/ folder are added here. The trailing slash on
  // own keeps a sibling folder whose name merely begins the same way from matching.
  for (const TCarriedFont& font : fonts.Fonts)
    if (!QFileInfo(font.Source).absoluteFilePath().startsWith(own)) {
      ++result.Files;
      result.Bytes += font.Bytes;
    }
  return true;
}

bool MakeMediumFiles(const TBundleRequest& request, TBundleResult& result, QString& error) {
  // The steps run in order and stop at the first failure. The runtime and font steps set error
  // themselves; the volume-information step gets its message here.
  if (!BundleRuntime(request, result, error)) return false;
  const QString folder = QFileInfo(request.PlayerFile).absolutePath();
  if (!CarryMenuFonts(folder, result, error)) return false;
  if (!WriteVolumeInfo(folder)) {
    error = QStringLiteral("Unable to write \"%1\".")
                .arg(QDir::toNativeSeparators(QDir(folder).filePath(CDInformationNames::VolumeInfo)));
    return false;
  }
  return true;
}

namespace {
// Each CopyBytes call moves at most 8 MiB, so cancel and progress are checked at least that often
// within a large file.
constexpr qint64 Chunk = 8 * 1024 * 1024;

QString FailureText(int error, const QString& file) {
  return SystemErrorText(error) + QStringLiteral(" (\"") + file + QStringLiteral("\")");
}

// Copies count bytes between open files: in the kernel where it can (as cp does), else through a
// buffer. Returns the bytes copied, or -1 with errno set.
qint64 CopyBytes(QFile& in, QFile& out, qint64 count) {
#ifdef Q_OS_LINUX
  qint64 done = 0;
  while (done < count) {
    // Null offsets make the kernel use and advance both files' own positions, so a buffered copy
    // after it continues where this one stopped.
    const ssize_t n = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, size_t(count - done), 0);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n == 0) break;  // the file ended early
    // Only when nothing has been copied yet does an unsupported or cross-device copy fall back to
    // the buffer. A failure after some bytes were copied returns -1.
    if (done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
    return -1;
  }
  // A kernel copy that moved anything, or a request for zero bytes, ends here. A short result
  // means the source ended early.
  if (done > 0 || count == 0) return done;
#endif
  // 256 KiB at a time: on current Linux kernels one write of 1 MiB costs many times what four of
  // 256 KiB do.
  static thread_local QByteArray buffer(256 * 1024, Qt::Uninitialized);
  qint64 done2 = 0;
  while (done2 < count) {
    errno = 0;
    const qint64 n = in.read(buffer.data(), std::min<qint64>(buffer.size(), count - done2));
    if (n < 0) return -1;
    if (n == 0) break;
    if (out.write(buffer.constData(), n) != n) {
      // A short write without errno set still reports a cause, so the caller never reads errno 0
      // as the reason.
      if (!errno) errno = EIO;
      return -1;
    }
    done2 += n;
  }
  return done2;
}
}  // namespace

// The paths are cleaned and made absolute so List's comparisons with the entries it walks match.
// Registering the metatypes lets progress and results cross queued signal connections.
TFolderCopy::TFolderCopy(const QString& source, const QString& target, const QString& projectFile, QObject* parent)
    : QObject(parent),
      FSource(QDir::cleanPath(QDir(source).absolutePath())),
      FTarget(QDir::cleanPath(QDir(target).absolutePath())),
      FProjectFile(QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath())) {
  qRegisterMetaType<TCopyProgress>();
  qRegisterMetaType<TCopyResult>();
}

void TFolderCopy::Report(TCopyProgress& progress, bool force) {
  if (!FClock.isValid()) FClock.start();
  const qint64 now = FClock.elapsed();
  // Unforced reports are dropped within 50 ms of the last one. A negative FLastReport lets the
  // report through.
  if (!force && FLastReport >= 0 && now - FLastReport < 50) return;
  FLastReport = now;
  if (OnProgress) OnProgress(progress);
  Q_EMIT Progress(progress);
}

void TFolderCopy::List() {
  // FListed makes the walk happen once, so TotalBytes and a later Run share one listing and one
  // set of totals.
  if (FListed) return;
  FListed = true;
  // Folders come before what they hold.
  QDirIterator it(FSource, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  const QDir base(FSource);
  const QString runtime = BundleFolder(FSource) + u'/';
  const QString qtConf = QDir(FSource).filePath(BundleLayout::QtConf);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    if (IsPartialFileName(info.fileName())) continue;
    // Appending the slash matches the runtime folder itself as well as everything in it.
    if ((path + u'/').startsWith(runtime) || path == qtConf) continue;
    if (!info.isDir() && QDir::cleanPath(path).compare(FProjectFile, Qt::CaseInsensitive) == 0) continue;
    if (!info.isDir() && !info.isFile()) continue;  // sockets, devices
    FEntries.push_back({base.relativeFilePath(path), info.isDir() ? 0 : info.size(), info.isDir()});
    if (!info.isDir()) {
      FTotals.BytesTotal += info.size();
      ++FTotals.FilesTotal;
    }
  }
  // The comparator is true only for a folder before a file. The stable sort puts all folders first
  // and keeps the iterator's order inside each group, so parents still precede their children.
  std::stable_sort(FEntries.begin(), FEntries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Folder != b.Folder ? a.Folder : false; });
}

qint64 TFolderCopy::TotalBytes() {
  List();
  return FTotals.BytesTotal;
}

TCopyResult TFolderCopy::Run() {
  TCopyResult result;
  const auto finish = [&]() {
    Q_EMIT Finished(result);
    return result;
  };
  List();
  TCopyProgress progress = FTotals;
  const QDir base(FSource);
  const std::vector<TEntry>& entries = FEntries;
  const QDir target(FTarget);
  for (const TEntry& e : entries) {
    // Folders are sorted first, so the first file ends this loop.
    if (!e.Folder) break;
    const QString folder = target.filePath(e.Relative);
    errno = 0;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
      result.Error = FailureText(errno ? errno : EIO, folder);
      return finish();
    }
  }
  // The forced report shows the totals before any file is copied.
  Report(progress, true);
  for (const TEntry& e : entries) {
    if (e.Folder) continue;
    if (FCancel) {
      result.Cancelled = true;
      return finish();
    }
    progress.File = e.Relative;
    Report(progress, true);
    const QString from = base.filePath(e.Relative);
    const QString to = target.filePath(e.Relative);
    const QString partial = PartialFileName(to);
    QFile in(from), out(partial);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
      result.Error = FailureText(errno ? errno : EIO, from);
      return finish();
    }
    // A partial file a killed copy left is removed, not written through: it may be a second name
    // for another file.
    QFile::remove(partial);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      result.Error = FailureText(errno ? errno : EIO, to);
      return finish();
    }
    qint64 copied = 0;
    bool failed = false;
    const qint64 size = in.size();
    while (copied < size) {
      errno = 0;
      const qint64 n = CopyBytes(in, out, std::min(Chunk, size - copied));
      // A zero result, when the source is shorter than its size at open, counts as a failure and
      // gets EIO unless errno says more.
      if (n <= 0) {
        failed = true;
        break;
      }
      copied += n;
      progress.BytesDone += n;
      if (FCancel) break;
      Report(progress, false);
    }
    // errno is taken before flush and close can change it.
    const int error = errno ? errno : EIO;
    if (!failed && !out.flush()) failed = true;
    if (failed || FCancel) {
      out.close();
      QFile::remove(partial);
      // A cancel is reported as cancelled only when nothing failed; a failure wins.
      if (FCancel && !failed) {
        result.Cancelled = true;
      } else {
        result.Error = FailureText(error, to);
      }
      return finish();
    }
    // Like a copy on the system the menus come from: the file keeps its time.
    out.setFileTime(in.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    // The owner's write permission is added so the copy stays writable even when the source was
    // read-only.
    out.setPermissions(in.permissions() | QFileDevice::WriteOwner);
    out.close();
    QString reason;
    // Writing under a partial name and replacing in one step means a half-written file never
    // stands under the final name.
    if (!ReplaceFileInOneStep(partial, to, reason)) {
      QFile::remove(partial);
      result.Error = reason + QStringLiteral(" (\"") + to + QStringLiteral("\")");
      return finish();
    }
    ++progress.FilesDone;
    ++result.Files;
    result.Bytes += copied;
  }
  progress.File.clear();
  Report(progress, true);
  result.Ok = true;
  return finish();
}

// Runs the copy on the calling thread with no parent, returning only when every file is copied,
// one fails or the copy is cancelled.
TCopyResult CopyProjectFolder(const QString& source, const QString& target, const QString& projectFile) {
  TFolderCopy copy(source, target, projectFile);
  return copy.Run();
}
