// Shared helpers of the build, icon, check and publish tests: running programs, reading and writing
// files, icon files made from real pictures, and projects saved to disk.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "TestPaths.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"

// The most a built menu's player may weigh: the optimised player program without its debug
// information (about 1.4 MB today). An unoptimised or instrumented program is many times larger, so
// the bound is only checked where it means something.
constexpr qint64 MaxMenuPlayerBytes = 3'000'000;
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool MenuPlayerSizeChecked = true;
#else
constexpr bool MenuPlayerSizeChecked = false;
#endif

struct TProgramRun {
  int Exit = -1;  // -2: crashed or killed, -1: did not finish
  QString Out, Err;
};

inline TProgramRun RunProgram(const QString& program, const QStringList& args, int timeoutMs = 120000,
                              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                              const QString& folder = {}) {
  QProcess p;
  p.setProcessEnvironment(env);
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(program, args);
  TProgramRun r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.Err = QStringLiteral("<timed out>");
    return r;
  }
  r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  r.Err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

inline TProgramRun RunCliTool(const QStringList& args, int timeoutMs = 120000) {
  return RunProgram(TestPaths::CliBinary(), args, timeoutMs);
}

inline QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool WriteAll(const QString& name, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(name).absolutePath());
  QFile f(name);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); }

// A PNG picture of the given size whose pixels depend on seed, so images differ.
inline QByteArray PngPicture(int size, int seed) {
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixel(x, y, qRgba((x * 7 + seed * 31) & 255, (y * 5 + seed) & 255, seed & 255, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// An icon file holding PNG images of the given sizes.
inline QByteArray IconFile(const std::vector<int>& sizes, int seed = 1) {
  QByteArray head, data;
  const auto le = [](QByteArray& b, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  };
  le(head, 0, 2);
  le(head, 1, 2);
  le(head, uint32_t(sizes.size()), 2);
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const QByteArray png = PngPicture(sizes[i], seed + int(i));
    le(head, uint32_t(sizes[i] & 0xFF), 1);
    le(head, uint32_t(sizes[i] & 0xFF), 1);
    le(head, 0, 1);
    le(head, 0, 1);
    le(head, 1, 2);
    le(head, 32, 2);
    le(head, uint32_t(png.size()), 4);
    le(head, offset + uint32_t(data.size()), 4);
    data += png;
  }
  return head + data;
}

// Every file below folder (relative name → SHA-1 of its bytes), and every folder (name → "dir").
inline std::map<QString, QByteArray> FolderDigest(const QString& folder) {
  std::map<QString, QByteArray> digest;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  const QDir base(folder);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    digest[base.relativeFilePath(path)] =
        info.isDir() ? QByteArray("dir") : QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1).toHex();
  }
  return digest;
}

// Saves the project described by pages (each a name and its page) to folder/autorun.mvdsk with
// Project reset afterwards. Returns the file's name.
inline QString SaveTestProject(const QString& folder, const std::vector<std::pair<QString, const TPageData*>>& pages,
                               const QString& outputName = QStringLiteral("autorun"),
                               const std::function<void()>& settings = {}) {
  ResetProject(false);
  const bool wasDesigner = IsDesigner;
  IsDesigner = true;
  Project.AppOutputFileName = outputName;
  for (const auto& [name, page] : pages) {
    auto entry = std::make_unique<TFormData>();
    entry->FormName = name;
    TError error;
    EXPECT_TRUE(StoreFormData(*page, *entry, &error)) << error.Message().toStdString();
    Project.Forms.push_back(std::move(entry));
  }
  if (settings) settings();
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath(QStringLiteral("autorun.mvdsk"));
  TError error;
  EXPECT_TRUE(SaveProjectToFile(file, QString(), error)) << error.Message().toStdString();
  ResetProject(false);
  IsDesigner = wasDesigner;
  return file;
}

// A script that appends its first argument to ran.txt beside itself: what a menu's actions run,
// so a test sees from outside what the menu did.
inline bool WriteRecorder(const QString& file) {
  if (!WriteAll(file, "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/ran.txt\"\n")) return false;
  return QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
}
