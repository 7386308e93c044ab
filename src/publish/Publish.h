// Publishing to a folder (a USB flash drive or a folder of a hard drive): the project folder, built
// just before, copied into the target with everything but the project file. Each file is written
// beside its name and renamed over it, so the target holds at every moment the old or the new
// version of each file, never part of one; files only the target has stay.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "publish/Bundle.h"

namespace PublishTexts {
inline const QString Caption = QStringLiteral("Publish Project");
inline const QString InsideProject = QStringLiteral("Selected folder can not be in the current project folder.");
inline const QString ChooseFolder = QStringLiteral("Select target USB Flash drive or hard folder");
inline const QString Copying = QStringLiteral("Copying %1");
inline const QString Cancelled =
    QStringLiteral("Publishing was cancelled; the files copied so far stay in the target.");
// Folders larger than this get a progress window with Cancel; smaller ones copy under the busy
// cursor.
constexpr qint64 ProgressThreshold = 4 * 1024 * 1024;
// What a finished publish says, on the command line and in the designer.
inline const QString Published = QStringLiteral("Published %1 files (%2) to %3");
}  // namespace PublishTexts

// What the designer's status bar and menuvia-cli build say after a build, and the sizes they use.
namespace BuildSummaryTexts {
inline const QString Built = QStringLiteral("Built %1 (%2, %3)");
inline const QString OnePage = QStringLiteral("1 page");
inline const QString Pages = QStringLiteral("%1 pages");
}  // namespace BuildSummaryTexts

// "1.4 MB", "820.5 KB": a size as people read it.
QString FormatSize(qint64 bytes);
// "Built /media/menu/autorun (2 pages, 1.4 MB)".
QString BuiltSummary(const QString& player, int pages, qint64 bytes);
// "Published 12 files (44.2 MB) to /media/stick".
QString PublishedSummary(int files, qint64 bytes, const QString& folder);

// Whether target is folder itself or lies inside it, compared without regard to letter case (a
// sibling whose name merely begins with the folder's, "Menu2" beside "Menu", is outside).
bool IsInsideFolder(const QString& folder, const QString& target);

struct TCopyProgress {
  qint64 BytesDone = 0, BytesTotal = 0;
  int FilesDone = 0, FilesTotal = 0;
  QString File;  // relative name of the file being copied
};

struct TCopyResult {
  bool Ok = false;
  bool Cancelled = false;
  QString Error;  // the system's text, and the file it was about
  int Files = 0;
  qint64 Bytes = 0;
};

// The copy of a project folder into a target folder: every sub-folder is created (empty ones too),
// every file is copied over an existing one of the same name, except the project file (compared
// without regard to case), files a killed copy left half-written, and a runtime with its qt.conf
// that a self-contained build left beside the project's player: the target gets its own. Stops at the first failure;
// what was copied before stays. Runs in whatever thread calls Run; Cancel may be called from any.
class TFolderCopy : public QObject {
  Q_OBJECT

 public:
  TFolderCopy(const QString& source, const QString& target, const QString& projectFile, QObject* parent = nullptr);

  // The bytes the copy will write (the source is listed once; Run uses the same list).
  qint64 TotalBytes();
  TCopyResult Run();
  void Cancel() { FCancel = true; }
  // Called in Run's thread, at most every 50 ms and when a file starts; besides the signal.
  std::function<void(const TCopyProgress&)> OnProgress;

 Q_SIGNALS:
  void Progress(const TCopyProgress& progress);
  void Finished(const TCopyResult& result);

 private:
  struct TEntry {
    QString Relative;
    qint64 Size = 0;
    bool Folder = false;
  };
  void List();
  void Report(TCopyProgress& progress, bool force);

  QString FSource, FTarget, FProjectFile;
  bool FListed = false;
  std::vector<TEntry> FEntries;
  TCopyProgress FTotals;
  std::atomic<bool> FCancel{false};
  qint64 FLastReport = -1;
  QElapsedTimer FClock;
};

Q_DECLARE_METATYPE(TCopyProgress)
Q_DECLARE_METATYPE(TCopyResult)

// The whole copy in the calling thread (the command line's way).
TCopyResult CopyProjectFolder(const QString& source, const QString& target, const QString& projectFile);

// The files a medium needs beyond the project folder's, made in the folder the menu was copied or
// built into (a publish target, a disc's staging folder), never in the project folder: the runtime
// beside the player when self-contained (reusing what an earlier publish there left; removing it
// for a system-libraries menu), and the disc label and icon of its autorun.inf for Linux desktops.
bool MakeMediumFiles(const TBundleRequest& request, TBundleResult& result, QString& error);

// What a publish to a folder did: the project folder's copy and the medium's own files.
struct TPublishResult {
  TCopyResult Copy;
  TBundleResult Runtime;
  QString Error;  // when the medium's files could not be made
  int Files() const { return Copy.Files + Runtime.Files; }
  qint64 Bytes() const { return Copy.Bytes + Runtime.Bytes; }
};
