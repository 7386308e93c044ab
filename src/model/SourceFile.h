// The file unedited page streams are read from (SourceFileName), held open from the moment its
// project is read until another file takes its place. Another program may put a new file under
// the same name, but an open file keeps the contents it had, so page ranges are read through the
// held file and never by name. A file rewritten in place cannot be kept that way: the change is
// noticed before any range of it is trusted, and every later read of it is refused.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

#include "model/Errors.h"

namespace SourceFileTexts {
inline const QString Changed = QStringLiteral("The project file was changed by another program.");
}

class TSourceFile {
 public:
  // Takes the open file as the source known as fileName (its own handle is kept; file may be
  // closed afterwards) and notes what it holds now. False, with nothing held, when the handle
  // cannot be kept.
  bool Adopt(QFile& file, const QString& fileName);
  void Close();

  bool IsOpen() const { return FFile != nullptr; }
  // The held file is the one known as fileName.
  bool Holds(const QString& fileName) const { return FFile && !fileName.isEmpty() && fileName == FFileName; }
  const QString& FileName() const { return FFileName; }
  // Changes with every file adopted, so that a change can be reported once per file.
  quint64 Generation() const { return FGeneration; }

  // The held file still holds what it held when adopted: the same size and modification time and
  // the same bytes at its start and its end. Once it did not, it never does again.
  bool Intact();
  // Reads length bytes at position, after Intact(). code numbers the failure of a range that does
  // not lie in the file.
  bool ReadRange(qint64 position, qint64 length, QByteArray& bytes, int code, TError& error);
  // The held file for reading, after Intact(); null with the error when it changed.
  QIODevice* Device(TError& error);

  // The error of every read refused because the file changed.
  static TError ChangedError();

 private:
  struct TStamp {
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    QByteArray Digest;
    bool operator==(const TStamp&) const = default;
  };
  bool TakeStamp(TStamp& stamp);

  std::unique_ptr<QFile> FFile;
  QString FFileName;
  TStamp FStamp;
  bool FChanged = false;
  quint64 FGeneration = 0;
};

// The process's source file, the held counterpart of SourceFileName.
TSourceFile& SourceFile();

// The device to read ranges of fileName from: the held source when it is that file (refused when
// it changed), else fileName opened now into own. Null, with the error (file errors numbered
// code), when neither can be read.
QIODevice* SourceDevice(const QString& fileName, QFile& own, int code, TError& error);
