#include "publish/DiscImage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

// libburn declares its interface in a namespace under C++; libisofs's own copy of the stream type
// is the global one its functions take.
#include <libburn/libburn.h>
#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

#include "publish/DiscTexts.h"

TImageState::~TImageState() {
  if (Image) iso_image_unref(Image);
}

namespace {
constexpr qint64 FourGiB = qint64(4) * 1024 * 1024 * 1024;
// Joliet names hold 64 UTF-16 units; longer ones are cut there.
constexpr int JolietNameLength = 64;

QString Decoded(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)QString(decoder(bytes));
  return !decoder.hasError();
}

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::shared_ptr<TImageState> NewState(const QString& label) {
  auto state = std::make_shared<TImageState>();
  InitImageLibrary();
  if (iso_image_new("MENUVIA", &state->Image) < 0) state->Image = nullptr;
  if (state->Image) {
    // Every file of the project goes on the disc, hidden ones too; a link is followed to what it names
    // (the disc is read on systems without links), which the layout checks for loops itself.
    iso_tree_set_follow_symlinks(state->Image, 1);
    iso_tree_set_ignore_hidden(state->Image, 0);
    iso_tree_set_ignore_special(state->Image, 1);
    iso_image_set_application_id(state->Image, "MENUVIA");
    iso_image_set_volume_id(state->Image, TDataImage::VolumeId(label).constData());
  }
  return state;
}

void SetTimes(IsoNode* node, const struct stat& st) {
  iso_node_set_mtime(node, st.st_mtime);
  iso_node_set_atime(node, st.st_atime);
  iso_node_set_ctime(node, st.st_ctime);
}

// Readable by everyone on the disc; the execute bit stays where the source had one.
mode_t FileMode(mode_t source) { return (source & 0111) ? 0555 : 0444; }
}  // namespace

bool InitImageLibrary() {
  static const bool ready = [] {
    // bit0: the locale does not decide the name encoding; names are UTF-8 here whatever LANG says.
    if (iso_init_with_flag(1) < 0) return false;
    iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
    // Problems come back as results and queued messages; nothing is printed.
    iso_set_msgs_severities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"), const_cast<char*>(""));
    return true;
  }();
  return ready;
}

// ---- layout ----

void TFileLayout::Warn(const QByteArray& sourcePath, const QString& description) {
  if (Warning) Warning(Decoded(sourcePath), description);
}

// What the reader of the disc will see differently from the source's own name.
void TFileLayout::WarnAboutName(const QByteArray& sourcePath, const QByteArray& discName) {
  const QByteArray sourceName = sourcePath.mid(sourcePath.lastIndexOf('/') + 1);
  if (!IsValidUtf8(sourceName)) Warn(sourcePath, DiscTexts::BadName.arg(Decoded(discName)));
  if (Decoded(discName).size() > JolietNameLength) Warn(sourcePath, DiscTexts::LongJolietName);
}

bool TFileLayout::Prepare() {
  if (FOwner.InUse()) return false;
  FOwner.FState = NewState(FOwner.FLabel);
  FEntries.clear();
  return FOwner.FState->Image != nullptr;
}

// The folder of the image that a disc path's leaf goes into, made as needed; nullptr when a part of
// the path is a file.
IsoDir* TFileLayout::FolderFor(const QByteArray& discPath, QByteArray& leaf, QByteArray& normalized) {
  QByteArray path = discPath;
  path.replace('\\', '/');
  QList<QByteArray> parts = path.split('/');
  parts.removeAll(QByteArray());
  if (parts.isEmpty()) return nullptr;
  leaf = parts.takeLast();
  IsoImage* image = FOwner.FState->Image;
  IsoDir* dir = iso_image_get_root(image);
  normalized.clear();
  for (const QByteArray& part : parts) {
    normalized += '/' + part;
    IsoNode* node = nullptr;
    if (iso_image_dir_get_node(image, dir, part.constData(), &node, 0) == 1) {
      if (!ISO_NODE_IS_DIR(node)) return nullptr;
      dir = reinterpret_cast<IsoDir*>(node);
      continue;
    }
    IsoDir* made = nullptr;
    if (iso_image_add_new_dir(image, dir, part.constData(), &made) < 0) return nullptr;
    iso_node_set_permissions(reinterpret_cast<IsoNode*>(made), 0555);
    FEntries.push_back({normalized, {}, 0, true});
    dir = made;
  }
  normalized += '/' + leaf;
  return dir;
}

bool TFileLayout::AddOneFile(IsoDir* parent, const QByteArray& name, const QByteArray& sourcePath,
                             const QByteArray& discPath, unsigned mode, qint64 size) {
  IsoNode* node = nullptr;
  if (iso_tree_add_new_node(FOwner.FState->Image, parent, name.constData(), sourcePath.constData(), &node) < 0 || !node)
    return false;
  iso_node_set_permissions(node, FileMode(mode));
  FEntries.push_back({discPath, sourcePath, size, false});
  FOwner.FState->LargestFile = std::max(FOwner.FState->LargestFile, size);
  return true;
}

bool TFileLayout::AddFile(const QString& sourcePath, const QString& discPath) {
  return AddLocalFile(QFile::encodeName(sourcePath), discPath);
}

bool TFileLayout::AddLocalFile(const QByteArray& sourcePath, const QString& discPath) {
  if (FOwner.InUse()) return false;
  struct stat st {};
  if (::stat(sourcePath.constData(), &st) != 0) {
    Warn(sourcePath, DiscTexts::CannotRead + ErrnoText(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Warn(sourcePath, DiscTexts::NotAFile);
    return false;
  }
  const int fd = ::open(sourcePath.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Warn(sourcePath, DiscTexts::CannotRead + ErrnoText(errno));
    return false;
  }
  ::close(fd);
  QByteArray leaf, normalized;
  IsoDir* parent = FolderFor(discPath.toUtf8(), leaf, normalized);
  if (!parent) return false;
  WarnAboutName(sourcePath, leaf);
  return AddOneFile(parent, leaf, sourcePath, normalized, st.st_mode, st.st_size);
}

bool TFileLayout::AddFolderTree(const QString& sourcePattern, const QString& discPath) {
  QString folder = sourcePattern;
  if (folder.endsWith(QLatin1String("*.*"))) folder.chop(3);
  while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
  return AddLocalFolderTree(QFile::encodeName(folder), discPath);
}

bool TFileLayout::AddLocalFolderTree(const QByteArray& folder, const QString& discPath) {
  if (FOwner.InUse()) return false;
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Warn(folder, DiscTexts::FolderCannotRead + ErrnoText(errno));
    return false;
  }
  struct stat st {};
  ::fstat(fd, &st);
  QByteArray leaf, normalized;
  IsoDir* parent = FolderFor(discPath.toUtf8(), leaf, normalized);
  IsoDir* dir = nullptr;
  if (!parent || iso_image_add_new_dir(FOwner.FState->Image, parent, leaf.constData(), &dir) < 0) {
    ::close(fd);
    return false;
  }
  iso_node_set_permissions(reinterpret_cast<IsoNode*>(dir), 0555);
  SetTimes(reinterpret_cast<IsoNode*>(dir), st);
  WarnAboutName(folder, leaf);
  FEntries.push_back({normalized, folder, 0, true});
  std::vector<std::pair<quint64, quint64>> ancestors{{quint64(st.st_dev), quint64(st.st_ino)}};
  AddTree(dir, fd, folder, normalized, ancestors);
  return true;
}

// Adds what the open folder dirFd holds below parent; takes over dirFd.
bool TFileLayout::AddTree(IsoDir* parent, int dirFd, const QByteArray& sourcePath, const QByteArray& discPath,
                          std::vector<std::pair<quint64, quint64>>& ancestors) {
  DIR* listing = ::fdopendir(dirFd);
  if (!listing) {
    Warn(sourcePath, DiscTexts::FolderCannotRead + ErrnoText(errno));
    ::close(dirFd);
    return false;
  }
  std::vector<QByteArray> names;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  if (errno != 0) Warn(sourcePath, DiscTexts::FolderCannotRead + ErrnoText(errno));
  // The image keeps each folder's entries in name order and walks them from the smallest on every
  // insertion: adding the largest name first makes each insertion find its place at once.
  std::sort(names.begin(), names.end(),
            [](const QByteArray& a, const QByteArray& b) { return std::strcmp(a.constData(), b.constData()) > 0; });
  IsoImage* image = FOwner.FState->Image;
  const int fd = ::dirfd(listing);
  for (const QByteArray& rawName : names) {
    const QByteArray source = sourcePath + '/' + rawName;
    QByteArray name = rawName;
    if (!IsValidUtf8(rawName)) {
      // The bytes cannot be shown on a disc whose names are Unicode: the undecodable bytes become
      // replacement characters, kept distinct from a name already there.
      name = Decoded(rawName).toUtf8();
      for (int n = 2; iso_image_dir_get_node(image, parent, name.constData(), nullptr, 0) == 1; ++n)
        name = Decoded(rawName).toUtf8() + '~' + QByteArray::number(n);
      Warn(source, DiscTexts::BadName.arg(Decoded(name)));
    }
    const QByteArray disc = discPath + '/' + name;
    struct stat st {};
    if (::fstatat(fd, rawName.constData(), &st, 0) != 0) {
      const int error = errno;
      struct stat link {};
      if (error == ELOOP)
        Warn(source, DiscTexts::LinkLoop);
      else if (::fstatat(fd, rawName.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
        Warn(source, DiscTexts::BrokenLink);
      else
        Warn(source, DiscTexts::CannotRead + ErrnoText(error));
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
      if (std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end()) {
        Warn(source, DiscTexts::LinkLoop);
        continue;
      }
      IsoDir* dir = nullptr;
      if (const int added = iso_image_add_new_dir(image, parent, name.constData(), &dir); added < 0) {
        Warn(source, DiscTexts::FolderCannotRead + QString::fromUtf8(iso_error_to_msg(added)));
        continue;
      }
      iso_node_set_permissions(reinterpret_cast<IsoNode*>(dir), 0555);
      SetTimes(reinterpret_cast<IsoNode*>(dir), st);
      if (Decoded(name).size() > JolietNameLength) Warn(source, DiscTexts::LongJolietName);
      FEntries.push_back({disc, source, 0, true});
      const int child = ::openat(fd, rawName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child < 0) {
        Warn(source, DiscTexts::FolderCannotRead + ErrnoText(errno));
        continue;
      }
      ancestors.push_back(id);
      AddTree(dir, child, source, disc, ancestors);
      ancestors.pop_back();
    } else if (S_ISREG(st.st_mode)) {
      const int file = ::openat(fd, rawName.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
      if (file < 0) {
        Warn(source, DiscTexts::CannotRead + ErrnoText(errno));
        continue;
      }
      ::close(file);
      if (Decoded(name).size() > JolietNameLength) Warn(source, DiscTexts::LongJolietName);
      if (!AddOneFile(parent, name, source, disc, st.st_mode, st.st_size))
        Warn(source, DiscTexts::CannotRead + QStringLiteral("the image refused it"));
    } else {
      Warn(source, DiscTexts::NotAFile);
    }
  }
  ::closedir(listing);
  return true;
}

// ---- image ----

TDataImage::TDataImage() : FState(NewState({})), FLayout(*this) {}

TDataImage::~TDataImage() = default;

bool TDataImage::InUse() const { return FState->Jobs.load() > 0; }

void TDataImage::SetVolumeLabel(const QString& label) {
  FLabel = label;
  if (!InUse() && FState->Image) iso_image_set_volume_id(FState->Image, VolumeId(label).constData());
}

QString TDataImage::VolumeLabel() const { return FLabel; }

QByteArray TDataImage::VolumeId(const QString& label) {
  QByteArray id;
  for (int i = 0; i < label.size();) {
    const int length = label.at(i).isHighSurrogate() && i + 1 < label.size() ? 2 : 1;
    const QByteArray next = label.mid(i, length).toUtf8();
    if (id.size() + next.size() > 32) break;
    id += next;
    i += length;
  }
  return id;
}

burn_source* CreateImageSource(TImageState& state, int startBlock, bool willCancel, QString& error) {
  if (!state.Image) {
    error = QStringLiteral("The image could not be created.");
    return nullptr;
  }
  IsoWriteOpts* opts = nullptr;
  if (iso_write_opts_new(&opts, 0) < 0) {
    error = QStringLiteral("Out of memory.");
    return nullptr;
  }
  // Level 3 lets a file of 4 GiB or more be stored in several extents; below that level 2 is the
  // more widely read form.
  iso_write_opts_set_iso_level(opts, state.LargestFile >= FourGiB - 2048 ? 3 : 2);
  iso_write_opts_set_rockridge(opts, 1);
  iso_write_opts_set_joliet(opts, 1);
  iso_write_opts_set_iso1999(opts, 1);
  // Names outside the basic plane (emoji) keep their surrogate pairs instead of becoming "_".
  iso_write_opts_set_joliet_utf16(opts, 1);
  iso_write_opts_set_joliet_longer_paths(opts, 1);
  // Modes as laid out (readable by all, execute bits kept); owner and group root.
  iso_write_opts_set_replace_mode(opts, 0, 0, 1, 1);
  iso_write_opts_set_always_gmt(opts, 1);
  iso_write_opts_set_dir_rec_mtime(opts, 1);
  iso_write_opts_set_fifo_size(opts, 4096);
  if (startBlock > 0) {
    iso_write_opts_set_ms_block(opts, uint32_t(startBlock));
    iso_write_opts_set_appendable(opts, 1);
  }
  iso_write_opts_set_will_cancel(opts, willCancel ? 1 : 0);
  burn_source* source = nullptr;
  const int result = iso_image_create_burn_source(state.Image, opts, &source);
  iso_write_opts_free(opts);
  if (result < 0 || !source) {
    error = QString::fromUtf8(iso_error_to_msg(result));
    return nullptr;
  }
  return source;
}

qint64 TDataImage::TotalSize(QString* error, int startBlock) {
  if (InUse()) {
    if (error) *error = QStringLiteral("The image is being written.");
    return -1;
  }
  QString message;
  burn_source* source = CreateImageSource(*FState, startBlock, true, message);
  if (!source) {
    if (error) *error = message;
    return -1;
  }
  const qint64 size = source->get_size(source);
  if (source->cancel) source->cancel(source);
  burn::burn_source_free(reinterpret_cast<burn::burn_source*>(source));
  return size;
}

// ---- reading back ----

namespace {
// Reads blocks through the caller's reader, a run of them at a time: files are read in order, and
// a drive answers one large read much faster than many small ones.
struct TBlockReader {
  std::function<bool(quint32, int, char*)> Read;
  static constexpr int Run = 32;
  QByteArray Cache = QByteArray(Run * TDataImage::BlockSize, Qt::Uninitialized);
  qint64 First = -1;
  int Count = 0;

  bool Block(quint32 lba, uint8_t* buffer) {
    if (First < 0 || lba < First || lba >= First + Count) {
      // A run that fails (it may reach past the end of the medium) is retried block by block.
      if (Read(lba, Run, Cache.data())) {
        First = lba;
        Count = Run;
      } else if (Read(lba, 1, Cache.data())) {
        First = lba;
        Count = 1;
      } else {
        First = -1;
        return false;
      }
    }
    std::memcpy(buffer, Cache.constData() + (lba - First) * TDataImage::BlockSize, TDataImage::BlockSize);
    return true;
  }
};

int SourceOpen(IsoDataSource*) { return 1; }
int SourceClose(IsoDataSource*) { return 1; }
int SourceRead(IsoDataSource* src, uint32_t lba, uint8_t* buffer) {
  return static_cast<TBlockReader*>(src->data)->Block(lba, buffer) ? 1 : ISO_DATA_SOURCE_FAILURE;
}
void SourceFree(IsoDataSource*) {}

QString Shown(const QByteArray& discPath) { return Decoded(discPath.startsWith('/') ? discPath.mid(1) : discPath); }

// Fills buffer from the source as far as it goes; the count read, or -1.
qint64 ReadFully(IsoFileSource* source, char* buffer, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const int n = iso_file_source_read(source, buffer + done, size_t(size - done));
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

qint64 ReadFully(int fd, char* buffer, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buffer + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Walks the written image's Rock Ridge tree once, in its own order, and compares what it finds with
// the layout; the image is read as a file system rather than imported as a tree, which would sort
// every entry of a folder into a list again.
class TVerifier {
 public:
  TVerifier(const std::vector<TLayoutEntry>& entries, const std::function<void(qint64, qint64)>& progress,
            const std::atomic<bool>* cancel)
      : FProgress(progress), FCancel(cancel) {
    FByPath.reserve(qsizetype(entries.size()));
    for (const TLayoutEntry& e : entries) {
      FByPath.insert(e.DiscPath, &e);
      FTotal += e.Size;
    }
  }

  // False at the first difference (Error says which) or when cancelled.
  bool Walk(IsoFileSource* dir, const QByteArray& path) {
    if (iso_file_source_open(dir) < 0) return Fail(DiscTexts::VerifyUnreadable.arg(Shown(path.isEmpty() ? "/" : path)));
    bool ok = true;
    IsoFileSource* child = nullptr;
    while (ok && iso_file_source_readdir(dir, &child) == 1) {
      char* name = iso_file_source_get_name(child);
      const QByteArray childPath = path + '/' + QByteArray(name ? name : "");
      std::free(name);
      struct stat st {};
      iso_file_source_lstat(child, &st);
      const TLayoutEntry* entry = FByPath.value(childPath);
      if (entry) FFound.insert(childPath);
      if (S_ISDIR(st.st_mode)) {
        if (entry && !entry->Folder)
          ok = Fail(DiscTexts::VerifyMismatch.arg(Shown(childPath)));
        else
          ok = Walk(child, childPath);
      } else if (entry) {
        ok = entry->Folder ? Fail(DiscTexts::VerifyMismatch.arg(Shown(childPath))) : Compare(child, *entry, st);
      }
      iso_file_source_unref(child);
    }
    iso_file_source_close(dir);
    return ok;
  }

  // After the walk: the first laid-out entry the image does not have.
  bool AllFound(const std::vector<TLayoutEntry>& entries) {
    for (const TLayoutEntry& e : entries)
      if (!FFound.contains(e.DiscPath)) return Fail(DiscTexts::VerifyMissing.arg(Shown(e.DiscPath)));
    return true;
  }

  QString Error;
  bool Cancelled = false;

 private:
  bool Fail(const QString& error) {
    if (Error.isEmpty() && !Cancelled) Error = error;
    return false;
  }

  bool Compare(IsoFileSource* file, const TLayoutEntry& entry, const struct stat& st) {
    const QString differs = DiscTexts::VerifyMismatch.arg(Shown(entry.DiscPath));
    if (st.st_size != entry.Size || iso_file_source_open(file) < 0) return Fail(differs);
    const int fd = ::open(entry.SourcePath.constData(), O_RDONLY | O_CLOEXEC);
    bool same = fd >= 0;
    for (qint64 left = entry.Size; same && left > 0;) {
      if (FCancel && FCancel->load()) {
        Cancelled = true;
        same = false;
        break;
      }
      const qint64 want = std::min<qint64>(left, Chunk);
      same = ReadFully(file, FWritten.data(), want) == want && ReadFully(fd, FOriginal.data(), want) == want &&
             std::memcmp(FWritten.constData(), FOriginal.constData(), size_t(want)) == 0;
      left -= want;
      FDone += want;
      if (FProgress) FProgress(FDone, FTotal);
    }
    // The source must end where the layout said it ends.
    if (same) same = ReadFully(fd, FOriginal.data(), 1) == 0;
    if (fd >= 0) ::close(fd);
    iso_file_source_close(file);
    return same || Fail(differs);
  }

  static constexpr qint64 Chunk = 256 * 1024;
  QHash<QByteArray, const TLayoutEntry*> FByPath;
  QSet<QByteArray> FFound;
  const std::function<void(qint64, qint64)>& FProgress;
  const std::atomic<bool>* FCancel;
  qint64 FTotal = 0, FDone = 0;
  QByteArray FWritten = QByteArray(Chunk, Qt::Uninitialized), FOriginal = QByteArray(Chunk, Qt::Uninitialized);
};
}  // namespace

TVerifyResult VerifyImage(const std::vector<TLayoutEntry>& entries,
                          const std::function<bool(quint32, int, char*)>& readBlocks, int startBlock,
                          const std::function<void(qint64, qint64)>& progress, const std::atomic<bool>* cancel) {
  InitImageLibrary();
  TBlockReader reader{readBlocks};
  // libisofs frees a data source with free() when its last reference goes.
  auto* source = static_cast<IsoDataSource*>(std::calloc(1, sizeof(IsoDataSource)));
  if (!source) return {false, DiscTexts::VerifyUnreadable.arg(QStringLiteral("out of memory"))};
  source->refcount = 1;
  source->open = SourceOpen;
  source->close = SourceClose;
  source->read_block = SourceRead;
  source->free_data = SourceFree;
  source->data = &reader;

  TVerifyResult result;
  IsoReadOpts* opts = nullptr;
  IsoImageFilesystem* fs = nullptr;
  int opened = iso_read_opts_new(&opts, 0);
  if (opened >= 0) {
    iso_read_opts_set_start_block(opts, uint32_t(startBlock));
    iso_read_opts_set_input_charset(opts, "UTF-8");
    opened = iso_image_filesystem_new(source, opts, 0x1fffff, &fs);
    iso_read_opts_free(opts);
  }
  IsoFileSource* root = nullptr;
  const bool fsOpen = opened >= 0 && fs && fs->open(fs) >= 0;
  if (!fsOpen || fs->get_root(fs, &root) < 0 || !root) {
    result.Error = DiscTexts::VerifyUnreadable.arg(QString::fromUtf8(iso_error_to_msg(opened < 0 ? opened : -1)));
  } else {
    TVerifier verifier(entries, progress, cancel);
    result.Ok = verifier.Walk(root, {}) && verifier.AllFound(entries);
    result.Error = verifier.Cancelled ? QString() : verifier.Error;
    iso_file_source_unref(root);
  }
  if (fsOpen) fs->close(fs);
  if (fs) iso_filesystem_unref(fs);
  iso_data_source_unref(source);
  return result;
}

TVerifyResult VerifyImageFile(const std::vector<TLayoutEntry>& entries, const QString& isoFile) {
  const int fd = ::open(QFile::encodeName(isoFile).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {false, DiscTexts::VerifyUnreadable.arg(ErrnoText(errno))};
  const auto read = [fd](quint32 block, int count, char* buffer) {
    const qint64 size = qint64(count) * TDataImage::BlockSize;
    return ::pread(fd, buffer, size_t(size), off_t(block) * TDataImage::BlockSize) == size;
  };
  TVerifyResult result = VerifyImage(entries, read, 0);
  ::close(fd);
  return result;
}
