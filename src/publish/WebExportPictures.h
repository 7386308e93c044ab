// The picture files of a web menu. Each picture drawn for the menu gets a file named for its pixels:
// pictures with the same pixels (states that look alike, objects repeated on pages) share one file,
// found before anything is encoded. The PNG encoding and writing run on worker threads while the
// interface thread goes on drawing; Finish waits for them and tells whether every file was written.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class TWebPictureFiles {
 public:
  // The files go to outputFolder/menu/img, which must exist.
  explicit TWebPictureFiles(QString outputFolder);
  // Waits for the files being written; those not yet started are not written.
  ~TWebPictureFiles();
  TWebPictureFiles(const TWebPictureFiles&) = delete;
  TWebPictureFiles& operator=(const TWebPictureFiles&) = delete;

  // The name of image's file relative to the output folder, or "" when it shows nothing (null, or
  // transparent all over). The file itself is written later: only Finish tells that it was.
  QString Add(const QImage& image);
  // Waits until every file named so far is written. False with message for the first picture (in the
  // order they were added) that could not be encoded or written; the failure stays.
  bool Finish(QString& message);
  // The files named so far.
  int Count() const { return FCount; }

 private:
  struct TEntry {
    QImage Pixels;  // null once the memory kept for comparing is spent
    QString Name;
  };
  struct TJob {
    qint64 Order = 0;
    QImage Image;
    QString Path;
  };

  QString Find(const QImage& image, quint64 hash) const;
  void Queue(TJob job);
  // Takes one queued job and runs it on the calling thread; false when none is queued.
  bool RunOne(std::unique_lock<std::mutex>& lock);
  void Work();

  QString FOut;
  QHash<quint64, std::vector<TEntry>> FEntries;
  qint64 FKeptBytes = 0;
  qint64 FOrder = 0;
  int FCount = 0;

  std::mutex FMutex;
  std::condition_variable FIdle;
  std::deque<TJob> FQueue;
  qint64 FQueuedBytes = 0;
  int FWorkers = 0;  // pool tasks started and not yet ended
  int FRunning = 0;  // jobs being encoded, on any thread
  qint64 FErrorOrder = -1;
  QString FError;
  bool FStopping = false;
  QThreadPool FPool;
};
