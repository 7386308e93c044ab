#include "model/SourceFile.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The bytes at either end of the file that go into its digest: the head holds the settings and the
// page table, the end the container's pointer; a small project is covered whole.
constexpr qint64 DigestWindow = 64 * 1024;

int DuplicateHandle(int handle) {
#ifdef Q_OS_WIN
  return ::_dup(handle);
#else
  return ::dup(handle);
#endif
}

bool ReadAt(QFile& file, qint64 position, qint64 length, QByteArray& bytes) {
  bytes.resize(static_cast<qsizetype>(length));
  return file.seek(position) && file.read(bytes.data(), length) == length;
}

}  // namespace

bool TSourceFile::Adopt(QFile& file, const QString& fileName) {
  Close();
  ++FGeneration;
  if (!file.isOpen()) return false;
  // A handle of our own on the same open file: the caller's QFile may close, and reads go past any
  // buffer, straight to the file.
  const int handle = DuplicateHandle(file.handle());
  if (handle < 0) return false;
  auto held = std::make_unique<QFile>();
  if (!held->open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
#ifdef Q_OS_WIN
    ::_close(handle);
#else
    ::close(handle);
#endif
    return false;
  }
  FFile = std::move(held);
  FFileName = fileName;
  if (!TakeStamp(FStamp)) {
    Close();
    return false;
  }
  return true;
}

void TSourceFile::Close() {
  FFile.reset();
  FFileName.clear();
  FStamp = {};
  FChanged = false;
}

bool TSourceFile::TakeStamp(TStamp& stamp) {
  if (!FFile) return false;
#ifdef Q_OS_WIN
  struct _stat64 st {};
  if (::_fstat64(FFile->handle(), &st) != 0) return false;
  stamp.ModifiedNs = qint64(st.st_mtime) * 1000000000;
#else
  struct stat st {};
  if (::fstat(FFile->handle(), &st) != 0) return false;
#if defined(Q_OS_DARWIN)
  stamp.ModifiedNs = qint64(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
  stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
#endif
  stamp.Size = st.st_size;
  // A rewrite that keeps size and time (a copy that keeps the time, a file system with coarse
  // times) still shows in the bytes.
  QCryptographicHash hash(QCryptographicHash::Sha1);
  QByteArray bytes;
  const qint64 head = std::min(stamp.Size, DigestWindow);
  if (!ReadAt(*FFile, 0, head, bytes)) return false;
  hash.addData(bytes);
  const qint64 tailStart = std::max(head, stamp.Size - DigestWindow);
  if (!ReadAt(*FFile, tailStart, stamp.Size - tailStart, bytes)) return false;
  hash.addData(bytes);
  stamp.Digest = hash.result();
  return true;
}

bool TSourceFile::Intact() {
  if (!FFile) return false;
  if (FChanged) return false;
  TStamp now;
  if (!TakeStamp(now) || !(now == FStamp)) FChanged = true;
  return !FChanged;
}

TError TSourceFile::ChangedError() { return TError::Plain(SourceFileTexts::Changed); }

bool TSourceFile::ReadRange(qint64 position, qint64 length, QByteArray& bytes, int code, TError& error) {
  if (!FFile) {
    error = TError::File(code, FFileName, ENOENT);
    return false;
  }
  if (!Intact()) {
    error = ChangedError();
    return false;
  }
  // A page stream is never empty: no length means the page has no place in this file.
  if (position < 0 || length <= 0 || length > FStamp.Size - position) {
    error = TError::File(code, FFileName, EndOfDataError());
    return false;
  }
  errno = 0;
  if (!ReadAt(*FFile, position, length, bytes)) {
    error = TError::File(code, FFileName, errno != 0 ? errno : EndOfDataError());
    return false;
  }
  return true;
}

QIODevice* TSourceFile::Device(TError& error) {
  if (!Intact()) {
    error = ChangedError();
    return nullptr;
  }
  return FFile.get();
}

TSourceFile& SourceFile() {
  static TSourceFile source;
  return source;
}

QIODevice* SourceDevice(const QString& fileName, QFile& own, int code, TError& error) {
  if (SourceFile().Holds(fileName)) return SourceFile().Device(error);
  own.setFileName(fileName);
  errno = 0;
  if (!own.open(QIODevice::ReadOnly)) {
    error = TError::File(code, fileName, errno != 0 ? errno : EIO);
    return nullptr;
  }
  return &own;
}
