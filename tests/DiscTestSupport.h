// Shared helpers of the disc tests: a project folder with every kind of name a disc must keep, jobs
// of the engine run to their end, and the independent readers (xorriso, isoinfo) run on an image.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <vector>

#include "publish/DiscEngine.h"

namespace DiscTest {

// A small tmpfs of its own, to fill up; mounting needs root (the tests that need it skip otherwise).
class TSmallFileSystem {
 public:
  explicit TSmallFileSystem(qint64 bytes) {
    if (!FDir.isValid()) return;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~TSmallFileSystem() {
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
  }
  bool Mounted() const { return FMounted; }
  QString Path() const { return FDir.path(); }
  QString FilePath(const QString& name) const { return FDir.filePath(name); }

 private:
  QTemporaryDir FDir;
  bool FMounted = false;
};

// While it lives, this thread (and threads it starts) loses root's right to read any file, so that
// a file without read permission really cannot be read. Active() is false when that did not work.
class TNoFileOverride {
 public:
  TNoFileOverride() {
    FHeader.version = _LINUX_CAPABILITY_VERSION_3;
    FHeader.pid = 0;
    if (::syscall(SYS_capget, &FHeader, FSaved) != 0) return;
    __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    FActive = ::syscall(SYS_capset, &FHeader, reduced) == 0;
  }
  ~TNoFileOverride() {
    if (FActive) ::syscall(SYS_capset, &FHeader, FSaved);
  }
  bool Active() const { return FActive; }

 private:
  __user_cap_header_struct FHeader{};
  __user_cap_data_struct FSaved[2]{};
  bool FActive = false;
};

inline const QString LongFolderName = QString(100, u'L').replace(0, 4, QStringLiteral("Long"));
inline const QString GreekName = QStringLiteral("Ελληνικά έγγραφα.txt");
inline const QString ChineseName = QStringLiteral("中文说明.txt");
inline const QString EmojiName = QStringLiteral("Music 🎵🎶.txt");
inline const QString PlayerName = QStringLiteral("autorun");

inline QByteArray Content(const QString& name, int size) {
  QByteArray bytes;
  bytes.reserve(size);
  const QByteArray seed = name.toUtf8();
  for (int i = 0; bytes.size() < size; ++i) bytes += seed + QByteArray::number(i) + '\n';
  bytes.truncate(size);
  return bytes;
}

inline void WriteFile(const QString& file, const QByteArray& bytes, bool executable = false) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
  f.write(bytes);
  f.close();
  if (executable) QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup);
}

// The files of a published project folder, relative to it, with their contents; the project file
// (autorun.mvdsk) is written too but is not among them.
inline std::map<QString, QByteArray> ProjectFiles() {
  return {
      {PlayerName, Content(QStringLiteral("player"), 70000)},
      {QStringLiteral("autorun.inf"), QByteArray("[autorun]\r\nopen=autorun\r\nlabel=My Disc\r\nicon=autorun.ico\r\n")},
      {QStringLiteral("autorun.ico"), Content(QStringLiteral("icon"), 1150)},
      {QStringLiteral("docs/manual.pdf"), Content(QStringLiteral("manual"), 250000)},
      {QStringLiteral("docs/") + GreekName, Content(GreekName, 3000)},
      {QStringLiteral("docs/") + ChineseName, Content(ChineseName, 4097)},
      {EmojiName, Content(EmojiName, 2048)},
      {LongFolderName + QStringLiteral("/inside.txt"), Content(QStringLiteral("inside"), 10)},
  };
}
inline const QStringList EmptyFolders{QStringLiteral("empty")};

inline void MakeProjectFolder(const QString& folder) {
  for (const auto& [name, bytes] : ProjectFiles()) WriteFile(folder + u'/' + name, bytes, name == PlayerName);
  for (const QString& empty : EmptyFolders) QDir().mkpath(folder + u'/' + empty);
  WriteFile(folder + QStringLiteral("/autorun.mvdsk"), QByteArray("project file"));
}

// Every folder the project's files and empty folders make, relative.
inline QStringList ProjectFolders() {
  QStringList folders = EmptyFolders;
  for (const auto& [name, bytes] : ProjectFiles()) {
    const int slash = name.lastIndexOf(u'/');
    if (slash > 0 && !folders.contains(name.left(slash))) folders << name.left(slash);
  }
  return folders;
}

// Runs the final part of a job: waits for its one final status, and fails on a second one.
struct TJobResult {
  TWriteStatus Status = TWriteStatus::Error;
  std::vector<std::pair<TWriteErrorKind, QStringList>> Errors;
  int Finals = 0;
  std::vector<int> Progress;
};

inline bool IsFinal(TWriteStatus s) {
  return s == TWriteStatus::Completed || s == TWriteStatus::Cancelled || s == TWriteStatus::Error;
}

class TJobWatch {
 public:
  explicit TJobWatch(TDiscEngine& engine) : FEngine(engine) {
    QObject::connect(&engine, &TDiscEngine::OnWriteStatus, &FContext, [this](TWriteStatus s, int percent) {
      if (s == TWriteStatus::Writing) Result.Progress.push_back(percent);
      if (OnStatus) OnStatus(s, percent);
      if (!IsFinal(s)) return;
      Result.Status = s;
      ++Result.Finals;
    });
    QObject::connect(&engine, &TDiscEngine::OnWriteError, &FContext, [this](TWriteErrorKind k, const QStringList& d) {
      Result.Errors.push_back({k, d});
    });
  }
  // Waits for the final status (and a little longer: a second one would be a fault).
  bool Wait(int timeoutMs = 120000) {
    const bool ended = QTest::qWaitFor([this] { return Result.Finals > 0 && !FEngine.Busy(); }, timeoutMs);
    QCoreApplication::processEvents();
    return ended;
  }
  TJobResult Result;
  std::function<void(TWriteStatus, int)> OnStatus;

 private:
  TDiscEngine& FEngine;
  QObject FContext;
};

struct TListed {
  QString Mode;  // "-r-xr-xr-x"
  qint64 Size = 0;
};

inline QProcessEnvironment Utf8Environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  return env;
}

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

inline QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr,
                       QString* errors = nullptr) {
  QProcess p;
  p.setProcessEnvironment(Utf8Environment());
  p.start(program, args);
  if (!p.waitForFinished(300000)) {
    p.kill();
    p.waitForFinished();
  }
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The Rock Ridge tree as xorriso lists it: path ("/docs/a.pdf") -> mode and size.
inline std::map<QString, TListed> XorrisoListing(const QString& iso) {
  std::map<QString, TListed> listed;
  const QString out =
      RunTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-find"), QStringLiteral("/"),
                                          QStringLiteral("-exec"), QStringLiteral("lsdl")});
  for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
    const int quote = line.indexOf(u'\'');
    if (quote < 0 || !line.endsWith(u'\'')) continue;
    QString path = line.mid(quote + 1, line.size() - quote - 2);
    path.replace(QStringLiteral("'\"'\"'"), QStringLiteral("'"));
    const QStringList fields = line.left(quote).split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 5) continue;
    listed[path] = {fields[0], fields[4].toLongLong()};
  }
  return listed;
}

// A tree as isoinfo lists it (-J: Joliet, -R: Rock Ridge, else ISO 9660), in its order: path and
// size (folders have their directory size). A file stored in several extents has a line for each.
inline std::vector<std::pair<QString, TListed>> IsoinfoListing(const QString& iso, const QString& tree) {
  std::vector<std::pair<QString, TListed>> listed;
  QStringList args{QStringLiteral("-l"), QStringLiteral("-i"), iso};
  if (!tree.isEmpty()) args.prepend(tree);
  QProcess p;
  p.start(QStringLiteral("isoinfo"), args);
  p.waitForFinished(300000);
  // Rock Ridge names come out as they are stored (UTF-8); Joliet names in isoinfo's single-byte
  // character set, Latin-1 by default.
  const QByteArray bytes = p.readAllStandardOutput();
  const QString out = tree == QLatin1String("-R") ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
  // "----------   0    0    0            1150 Dec 13 2024 [     37 00]  autorun.ico;1 "; the flags of an
  // extent that is not the last overflow their column ("[     33 FFFF video.bin").
  static const QRegularExpression line(
      QStringLiteral(R"(^(\S{10})\s+\d+\s+\d+\s+\d+\s+(\d+)\s+\S+\s+\d+\s+\d+\s+\[\s*\d+\s+[0-9A-F]+\]?\s(.*)$)"));
  QString folder;
  for (const QString& text : out.split(u'\n', Qt::SkipEmptyParts)) {
    if (text.startsWith(QLatin1String("Directory listing of "))) {
      folder = text.mid(21).trimmed();
      continue;
    }
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch()) continue;
    const QString name = m.captured(3).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) continue;
    listed.push_back({folder + name, {m.captured(1), m.captured(2).toLongLong()}});
  }
  return listed;
}

}  // namespace DiscTest
