// The disc engine: writer drives with their speeds and media, writing a data image to a drive or
// into an ISO file, quick erase, eject and close tray, over libburn and libisofs.
//
// Jobs (write, save, erase) run in threads of their own and in libburn's; what they report arrives
// as queued signals on the thread the engine lives on, so a dialog stays responsive and can abort.
// Every job that started ends with exactly one final status: completed, cancelled or error.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "publish/DiscImage.h"

// libburn declares its C interface inside this namespace when compiled as C++.
namespace burn {
struct burn_drive;
struct burn_drive_info;
}  // namespace burn

enum class TWriteStatus {
  PreparingImage,
  Writing,  // with the image's progress in percent
  ClosingTrack,
  WritingLeadIn,
  WritingLeadOut,
  UpdatingVolume,
  Verifying,  // reading the written copy back, with its progress
  Completed,  // final
  Cancelled,  // final
  Error,      // final; a WriteError came first
};
enum class TWriteErrorKind { Device, OutputFile, SourceFile, System, Other };
enum class TEraseStatus { Started, Progress, Completed, Error };

// What a drive holds.
struct TMediaInfo {
  bool Present = false;
  int Profile = 0;  // the medium's profile number (0xffff: a file standing in for a medium)
  QString Kind;     // "CD-R", "DVD+RW", ...
  bool Blank = false;
  bool Appendable = false;
  bool Rewritable = false;
  bool Writable() const { return Present && (Blank || Appendable); }
};

class TDiscEngine;

class TDiscDevice {
 public:
  ~TDiscDevice();
  QString Address() const { return FAddress; }
  QString GetDescription() const { return FDescription; }
  bool IsWriter() const { return FWriter; }
  // A file standing in for a medium ("stdio:" address).
  bool IsFile() const { return FRole >= 2; }
  bool CanSimulate() const;

  // Write speeds in kB/s (1000 bytes per second), fastest first; none when the drive reports none.
  int GetWriteSpeedCount();
  int GetWriteSpeed(int index);
  // The speed as a multiple of the medium's single speed (CD 176.4 kB/s, DVD 1385, BD 4495.625).
  double GetSpeedFactor(int value) const;

  bool RefreshMediaInfo();
  const TMediaInfo& MediaInfo() const { return FMedia; }
  qint64 GetFreeBlocks();
  // Whether the drive can erase media of this profile.
  bool CanRewrite(int profile) const;

  bool StartQuickErase();
  bool Eject();
  bool CloseTray();
  // Lets go of the drive (it is taken again when next used).
  void Release();

 private:
  friend class TDiscEngine;
  TDiscDevice(TDiscEngine& engine, burn::burn_drive* drive, burn::burn_drive_info* ownInfo);
  bool Grab(bool load = false);
  void ReadSpeeds();

  TDiscEngine& FEngine;
  burn::burn_drive* FDrive = nullptr;
  burn::burn_drive_info* FOwnInfo = nullptr;  // a drive acquired by address, freed with the device
  bool FGrabbed = false;
  int FRole = 1;
  bool FWriter = false;
  QString FAddress, FDescription;
  std::vector<int> FSpeeds;
  bool FSpeedsRead = false;
  TMediaInfo FMedia;
};

struct TWriteOptions {
  int Speed = 0;  // kB/s; 0: the fastest the drive and medium allow
  bool Simulate = false;
  bool Verify = true;
};

class TDiscEngine : public QObject {
  Q_OBJECT

 public:
  explicit TDiscEngine(QObject* parent = nullptr);
  // Aborts a running job and waits for its end; drives are let go.
  ~TDiscEngine() override;

  // Sets the libraries up; false when they cannot be (nothing then works). Enough for ISO files.
  bool Load();
  // Looks for drives (after Load); false when the drives cannot be opened. useAspi has no meaning here.
  bool Initialize(bool useAspi = false);
  int GetDeviceCount() const { return int(FDevices.size()); }
  TDiscDevice* GetDevice(int index);
  // A drive by address: a device file ("/dev/sr0") among those found, or a file standing in for a
  // medium ("stdio:/path/disc.iso"). nullptr when there is none.
  TDiscDevice* AddDrive(const QString& address);

  std::unique_ptr<TDataImage> CreateDataImage();

  // Start a job; false when it cannot start (another job runs, no drive). Progress follows as signals.
  bool StartWrite(TDataImage& image, TDiscDevice& device, const TWriteOptions& options);
  bool StartSaveIso(TDataImage& image, const QString& fileName);
  bool StartErase(TDiscDevice& device);
  // Asks the running job to stop; a write or save then ends as cancelled. An erase cannot be stopped.
  void Abort();
  bool Busy() const { return FBusy.load(); }

 Q_SIGNALS:
  void OnWriteStatus(TWriteStatus status, int percent);
  void OnWriteError(TWriteErrorKind kind, const QStringList& details);
  // Something of the layout was left out or changed (the layout goes on without it).
  void OnTrackFileWarning(const QString& file, const QString& description);
  void OnEraseStatus(TEraseStatus status, int percent);
  void OnEraseError(const QStringList& details);

 private:
  friend class TDiscDevice;
  // How a job ended: its final status, after the error it reports (if any).
  struct TJobEnd {
    TWriteStatus Status = TWriteStatus::Error;
    int Percent = 0;
    TWriteErrorKind Kind = TWriteErrorKind::Other;
    QStringList Details;  // empty: no error report
  };
  bool BeginJob();
  void Join();
  // The job is over for the engine (a new one may start, the image is free), then it is reported.
  void Finish(const TJobEnd& end);
  // Ends the running job on the engine's thread and then gives its final report.
  void EndJob(std::function<void()> report);
  TJobEnd SaveIso(TImageState& state, const QString& fileName);
  TJobEnd WriteDisc(TImageState& state, TDiscDevice& device, const TWriteOptions& options,
                    const std::vector<TLayoutEntry>& entries);
  void RunErase(TDiscDevice* device);

  std::vector<std::unique_ptr<TDiscDevice>> FDevices;
  bool FLoaded = false;
  bool FInitialized = false;
  std::thread FWorker;
  std::atomic<bool> FBusy{false};
  std::atomic<bool> FCancel{false};
  std::atomic<burn::burn_drive*> FJobDrive{nullptr};
};
