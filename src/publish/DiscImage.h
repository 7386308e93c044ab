// The data image of a disc: what goes where (the file layout), its volume label and its sizes, as an
// ISO 9660 file system with Rock Ridge (long names, permissions, the player's execute bit), Joliet
// (Unicode names for Windows) and ISO 9660:1999 trees, written by libisofs.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct burn_source;
struct Iso_Dir;
struct Iso_Image;

// One entry of the layout as it will be found on the disc, kept for reading the disc back.
struct TLayoutEntry {
  QByteArray DiscPath;    // "/docs/a.pdf", UTF-8
  QByteArray SourcePath;  // local file name (bytes as the file system has them)
  qint64 Size = 0;
  bool Folder = false;
};

class TDataImage;

// What goes where on the disc. Adding never stops at a bad entry: whatever cannot be added (an
// unreadable file, a link loop, a device) is reported through Warning and left out, and the rest
// goes on.
class TFileLayout {
 public:
  // Empties the layout.
  bool Prepare();
  // Adds the file sourcePath as discPath ("\name" or "/sub/name"; missing folders are made). False
  // when the file cannot be read or the disc path is taken.
  bool AddFile(const QString& sourcePath, const QString& discPath);
  // Adds a folder tree: sourcePattern is the folder followed by "*.*" (with or without a delimiter
  // before it; the folder itself also works), put at discPath with everything below it. False when
  // the folder cannot be read or the disc path is taken.
  bool AddFolderTree(const QString& sourcePattern, const QString& discPath);
  // The same with local file names as the file system has them (bytes that need not be UTF-8).
  bool AddLocalFile(const QByteArray& sourcePath, const QString& discPath);
  bool AddLocalFolderTree(const QByteArray& folder, const QString& discPath);

  // Called for each entry left out or changed: the local file name and what happened.
  std::function<void(const QString& file, const QString& description)> Warning;

  const std::vector<TLayoutEntry>& Entries() const { return FEntries; }

 private:
  friend class TDataImage;
  explicit TFileLayout(TDataImage& owner) : FOwner(owner) {}
  bool AddTree(Iso_Dir* parent, int dirFd, const QByteArray& sourcePath, const QByteArray& discPath,
               std::vector<std::pair<quint64, quint64>>& ancestors);
  bool AddOneFile(Iso_Dir* parent, const QByteArray& name, const QByteArray& sourcePath, const QByteArray& discPath,
                  unsigned mode, qint64 size);
  Iso_Dir* FolderFor(const QByteArray& discPath, QByteArray& leaf, QByteArray& normalized);
  void Warn(const QByteArray& sourcePath, const QString& description);
  void WarnAboutName(const QByteArray& sourcePath, const QByteArray& discName);

  TDataImage& FOwner;
  std::vector<TLayoutEntry> FEntries;
};

// The libisofs image and what a job needs of it: a job that writes the image keeps this alive and
// the layout fixed while it runs, whatever happens to the TDataImage meanwhile.
struct TImageState {
  Iso_Image* Image = nullptr;
  qint64 LargestFile = 0;
  std::atomic<int> Jobs{0};
  std::atomic<bool> Verified{false};
  TImageState() = default;
  TImageState(const TImageState&) = delete;
  TImageState& operator=(const TImageState&) = delete;
  ~TImageState();
};

// A stream of the image's bytes; nullptr with error when it cannot be laid out. startBlock: where
// on the medium the image begins (an appended session); willCancel: only the size is wanted. The
// caller frees it with burn_source_free.
burn_source* CreateImageSource(TImageState& state, int startBlock, bool willCancel, QString& error);

class TDataImage {
 public:
  TDataImage();
  ~TDataImage();
  TDataImage(const TDataImage&) = delete;
  TDataImage& operator=(const TDataImage&) = delete;

  TFileLayout& FileLayout() { return FLayout; }
  const TFileLayout& FileLayout() const { return FLayout; }

  void SetVolumeLabel(const QString& label);
  QString VolumeLabel() const;
  // The label as it goes into the volume descriptors: at most 32 bytes of UTF-8, cut at a character.
  static QByteArray VolumeId(const QString& label);

  static constexpr int BlockSize = 2048;
  // The size of the image as it would be written now, in bytes; -1 with error when it cannot be
  // laid out. startBlock: where on the medium the image begins (an appended session).
  qint64 TotalSize(QString* error = nullptr, int startBlock = 0);

  // True while a job holds the image; the layout and label are fixed meanwhile.
  bool InUse() const;

  // Whether the last write was read back and found equal to the layout.
  bool WasVerified() const { return FState->Verified.load(); }

  std::shared_ptr<TImageState> State() const { return FState; }

 private:
  friend class TFileLayout;
  std::shared_ptr<TImageState> FState;
  TFileLayout FLayout;
  QString FLabel;
};

// The result of reading a written image back and comparing it with its layout.
struct TVerifyResult {
  bool Ok = false;
  QString Error;  // what differs or why it could not be read (a sentence)
};

// Reads back an image through readBlock (one 2048-byte block at an absolute block address;
// false on a read error) and compares every file and folder of entries with its source.
// startBlock: where the image begins. progress gets the bytes compared so far; cancel is polled.
TVerifyResult VerifyImage(const std::vector<TLayoutEntry>& entries,
                          const std::function<bool(quint32 block, int count, char* buffer)>& readBlocks, int startBlock,
                          const std::function<void(qint64 done, qint64 total)>& progress = {},
                          const std::atomic<bool>* cancel = nullptr);
// The same for an ISO file.
TVerifyResult VerifyImageFile(const std::vector<TLayoutEntry>& entries, const QString& isoFile);

// Sets libisofs up once for the process (UTF-8 names whatever the locale, messages kept quiet).
bool InitImageLibrary();
