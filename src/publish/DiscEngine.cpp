#include "publish/DiscEngine.h"

#include <fcntl.h>
#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "publish/DiscTexts.h"

using namespace burn;

namespace {
using namespace std::chrono_literals;
// libisofs hands out its image streams under its own (global) declaration of libburn's type.
burn::burn_source* AsBurn(::burn_source* source) { return reinterpret_cast<burn::burn_source*>(source); }

// libburn is one per process: it is set up once, and the drives it found are shared by the engines
// alive at the same time and given back (unlocked for other programs) when the last one goes.
struct TBurnLibrary {
  std::mutex Mutex;
  bool Initialized = false;
  int Engines = 0;
  burn_drive_info* Scanned = nullptr;
  unsigned Count = 0;
};

TBurnLibrary& Library() {
  static TBurnLibrary library;
  return library;
}

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString Latin(const char* text, int size) { return QString::fromLatin1(text, int(strnlen(text, size))).trimmed(); }

struct TQueued {
  QString Text;
  int Errno = 0;
  int Code = 0;
};

// The messages libburn queued since the last call (errors and worse).
std::vector<TQueued> TakeBurnMessages() {
  std::vector<TQueued> list;
  char text[BURN_MSGS_MESSAGE_LEN];
  char severity[80];
  int code = 0, error = 0;
  while (burn_msgs_obtain(const_cast<char*>("SORRY"), &code, text, &error, severity) > 0)
    list.push_back({QString::fromLocal8Bit(text).trimmed(), error, code});
  return list;
}

// The messages libisofs queued since the last call: its problems reading the files being written.
// That the image's writing was cancelled is only the echo of the consumer having stopped.
std::vector<TQueued> TakeImageMessages() {
  std::vector<TQueued> list;
  char text[ISO_MSGS_MESSAGE_LEN];
  char severity[80];
  int code = 0, image = 0;
  while (iso_obtain_msgs(const_cast<char*>("SORRY"), &code, &image, text, severity) > 0)
    if (code != iso_error_get_code(int(ISO_CANCELED)) && code != iso_error_get_code(int(ISO_IMAGE_WRITE_CANCELED)))
      list.push_back({QString::fromLocal8Bit(text).trimmed(), 0, code});
  return list;
}

void DiscardMessages() {
  TakeBurnMessages();
  TakeImageMessages();
}

QString Joined(const std::vector<TQueued>& list) {
  QStringList texts;
  for (const TQueued& m : list)
    if (!texts.contains(m.Text)) texts << m.Text;
  return texts.join(QStringLiteral("; "));
}

// Media profiles a writer drive may have; one of them marks a drive as a writer.
bool IsWritableProfile(int profile) {
  switch (profile) {
    case 0x09:
    case 0x0a:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x15:
    case 0x1a:
    case 0x1b:
    case 0x2b:
    case 0x41:
    case 0x43:
      return true;
    default:
      return false;
  }
}

// kB/s of single speed for a medium of this profile.
double SingleSpeed(int profile) {
  if (profile >= 0x10 && profile <= 0x2f) return 1385.0;
  if (profile >= 0x40 && profile <= 0x43) return 4495.625;
  return 176.4;
}

int Percent(qint64 done, qint64 total) { return total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 0; }

bool AllZero(const char* data, size_t size) {
  static const char zeros[4096] = {};
  for (size_t at = 0; at < size; at += sizeof zeros)
    if (std::memcmp(data + at, zeros, std::min(sizeof zeros, size - at)) != 0) return false;
  return true;
}

int ReadSource(burn::burn_source* source, unsigned char* buffer, int size) {
  return source->read ? source->read(source, buffer, size) : source->read_xt(source, buffer, size);
}

// Holds an image fixed for the time of a job.
class TJobUse {
 public:
  explicit TJobUse(std::shared_ptr<TImageState> state) : FState(std::move(state)) { ++FState->Jobs; }
  ~TJobUse() { --FState->Jobs; }
  TImageState& State() { return *FState; }

 private:
  std::shared_ptr<TImageState> FState;
};
}  // namespace

// ---- drives ----

TDiscDevice::TDiscDevice(TDiscEngine& engine, burn_drive* drive, burn_drive_info* ownInfo)
    : FEngine(engine), FDrive(drive), FOwnInfo(ownInfo), FGrabbed(ownInfo != nullptr) {
  FRole = burn_drive_get_drive_role(drive);
  char address[BURN_DRIVE_ADR_LEN] = {};
  if (burn_drive_d_get_adr(drive, address) > 0) FAddress = QString::fromLocal8Bit(address);
}

TDiscDevice::~TDiscDevice() {
  if (FGrabbed) burn_drive_release(FDrive, 0);
  if (FOwnInfo) {
    burn_drive_info_forget(FOwnInfo, 0);
    burn_drive_info_free(FOwnInfo);
  }
}

bool TDiscDevice::Grab(bool load) {
  if (FGrabbed) return true;
  FGrabbed = burn_drive_grab(FDrive, load ? 1 : 0) > 0;
  return FGrabbed;
}

void TDiscDevice::Release() {
  // A file drive stays taken: it locks nothing another program wants.
  if (!FGrabbed || IsFile() || FEngine.FJobDrive.load() == FDrive) return;
  burn_drive_release(FDrive, 0);
  FGrabbed = false;
}

bool TDiscDevice::CanSimulate() const {
  if (FRole == 2) return true;
  if (FRole != 1) return false;
  burn_multi_caps* caps = nullptr;
  bool simulate = false;
  if (burn_disc_get_multi_caps(FDrive, BURN_WRITE_NONE, &caps, 0) > 0 && caps) simulate = caps->might_simulate;
  if (caps) burn_disc_free_multi_caps(&caps);
  return simulate;
}

bool TDiscDevice::RefreshMediaInfo() {
  if (FEngine.FJobDrive.load() == FDrive) return false;
  const bool wasGrabbed = FGrabbed;
  if (!Grab()) {
    FMedia = {};
    return false;
  }
  // Another medium may have been put in since the drive was taken.
  if (wasGrabbed && FRole == 1) burn_drive_re_assess(FDrive, 0);
  burn_disc_status status = burn_disc_get_status(FDrive);
  // A drive that is still spinning up says so for a while.
  for (int tries = 0; status == BURN_DISC_UNREADY && tries < 50; ++tries) {
    std::this_thread::sleep_for(100ms);
    status = burn_disc_get_status(FDrive);
  }
  TMediaInfo media;
  media.Present = status == BURN_DISC_BLANK || status == BURN_DISC_APPENDABLE || status == BURN_DISC_FULL ||
                  status == BURN_DISC_UNSUITABLE;
  media.Blank = status == BURN_DISC_BLANK;
  media.Appendable = status == BURN_DISC_APPENDABLE;
  if (media.Present) {
    char name[80] = {};
    int profile = 0;
    if (burn_disc_get_profile(FDrive, &profile, name) > 0) {
      media.Profile = profile;
      media.Kind = QString::fromLatin1(name).trimmed();
    }
    media.Rewritable = burn_disc_erasable(FDrive) != 0;
  }
  FMedia = media;
  FSpeedsRead = false;
  return true;
}

qint64 TDiscDevice::GetFreeBlocks() {
  if (FEngine.FJobDrive.load() == FDrive || !Grab()) return 0;
  burn_write_opts* opts = burn_write_opts_new(FDrive);
  const off_t bytes = burn_disc_available_space(FDrive, opts);
  if (opts) burn_write_opts_free(opts);
  return bytes / TDataImage::BlockSize;
}

bool TDiscDevice::CanRewrite(int profile) const {
  // libburn erases on real drives and on write-only random-access files.
  if (FRole == 5) return true;
  if (FRole != 1) return false;
  int count = 0;
  int profiles[64] = {};
  char current[64] = {};
  if (burn_drive_get_all_profiles(FDrive, &count, profiles, current) <= 0) return false;
  return std::find(profiles, profiles + count, profile) != profiles + count;
}

void TDiscDevice::ReadSpeeds() {
  if (FSpeedsRead) return;
  FSpeedsRead = true;
  FSpeeds.clear();
  if (!Grab()) return;
  burn_speed_descriptor* list = nullptr;
  if (burn_drive_get_speedlist(FDrive, &list) > 0)
    for (const burn_speed_descriptor* d = list; d; d = d->next)
      if (d->write_speed > 0 && std::find(FSpeeds.begin(), FSpeeds.end(), d->write_speed) == FSpeeds.end())
        FSpeeds.push_back(d->write_speed);
  if (list) burn_drive_free_speedlist(&list);
  std::sort(FSpeeds.begin(), FSpeeds.end(), std::greater<>());
}

int TDiscDevice::GetWriteSpeedCount() {
  ReadSpeeds();
  return int(FSpeeds.size());
}

int TDiscDevice::GetWriteSpeed(int index) {
  ReadSpeeds();
  return index >= 0 && index < int(FSpeeds.size()) ? FSpeeds[size_t(index)] : 0;
}

double TDiscDevice::GetSpeedFactor(int value) const { return value / SingleSpeed(FMedia.Profile); }

bool TDiscDevice::StartQuickErase() { return FEngine.StartErase(*this); }

bool TDiscDevice::Eject() {
  if (FRole != 1) return true;  // a file has no tray
  if (FEngine.FJobDrive.load() == FDrive || !Grab()) return false;
  burn_drive_release(FDrive, 1);
  FGrabbed = false;
  FMedia = {};
  return true;
}

bool TDiscDevice::CloseTray() {
  if (FRole != 1) return true;
  if (FEngine.FJobDrive.load() == FDrive) return false;
  if (FGrabbed) {
    burn_drive_release(FDrive, 0);
    FGrabbed = false;
  }
  return Grab(true);
}

// ---- engine ----

TDiscEngine::TDiscEngine(QObject* parent) : QObject(parent) {
  qRegisterMetaType<TWriteStatus>();
  qRegisterMetaType<TWriteErrorKind>();
  qRegisterMetaType<TEraseStatus>();
}

TDiscEngine::~TDiscEngine() {
  Abort();
  Join();
  FDevices.clear();
  if (!FInitialized) return;
  TBurnLibrary& library = Library();
  const std::lock_guard lock(library.Mutex);
  if (--library.Engines == 0 && library.Scanned) {
    burn_drive_info_free(library.Scanned);
    library.Scanned = nullptr;
    library.Count = 0;
  }
}

bool TDiscEngine::Load() {
  if (FLoaded) return true;
  TBurnLibrary& library = Library();
  const std::lock_guard lock(library.Mutex);
  if (!library.Initialized) {
    if (!burn_initialize()) return false;
    // Problems come back as results and queued messages; nothing is printed.
    burn_msgs_set_severities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"), const_cast<char*>("menuvia: "));
    library.Initialized = true;
  }
  FLoaded = InitImageLibrary();
  return FLoaded;
}

bool TDiscEngine::Initialize(bool) {
  if (FInitialized) return true;
  if (!Load()) return false;
  TBurnLibrary& library = Library();
  const std::lock_guard lock(library.Mutex);
  if (library.Engines == 0) {
    int result = 0;
    // A job of an engine that just went may still be leaving libburn's list of running operations,
    // which refuses a scan meanwhile.
    for (int tries = 0; tries < 50; ++tries) {
      while ((result = burn_drive_scan(&library.Scanned, &library.Count)) == 0) std::this_thread::sleep_for(10ms);
      if (result > 0) break;
      std::this_thread::sleep_for(100ms);
    }
    if (result < 0) {
      library.Scanned = nullptr;
      library.Count = 0;
      return false;
    }
  }
  ++library.Engines;
  FInitialized = true;
  for (unsigned i = 0; i < library.Count; ++i) {
    const burn_drive_info& info = library.Scanned[i];
    auto device = std::unique_ptr<TDiscDevice>(new TDiscDevice(*this, info.drive, nullptr));
    bool writer = info.write_cdr || info.write_cdrw || info.write_dvdr || info.write_dvdram;
    int count = 0;
    int profiles[64] = {};
    char current[64] = {};
    if (!writer && burn_drive_get_all_profiles(info.drive, &count, profiles, current) > 0)
      writer = std::any_of(profiles, profiles + count, IsWritableProfile);
    device->FWriter = writer;
    device->FDescription = (Latin(info.vendor, sizeof info.vendor) + u' ' + Latin(info.product, sizeof info.product) +
                            u' ' + Latin(info.revision, sizeof info.revision))
                               .simplified() +
                           QStringLiteral(" (") + device->FAddress + u')';
    FDevices.push_back(std::move(device));
  }
  return true;
}

TDiscDevice* TDiscEngine::GetDevice(int index) {
  return index >= 0 && index < int(FDevices.size()) ? FDevices[size_t(index)].get() : nullptr;
}

TDiscDevice* TDiscEngine::AddDrive(const QString& address) {
  if (!FInitialized) return nullptr;
  if (!address.startsWith(QLatin1String("stdio:"))) {
    // A device file: one of the drives found, named as found or through a link to it.
    QByteArray wanted = QFile::encodeName(address);
    char converted[BURN_DRIVE_ADR_LEN] = {};
    if (burn_drive_convert_fs_adr(wanted.data(), converted) > 0) wanted = converted;
    for (const auto& device : FDevices)
      if (QFile::encodeName(device->FAddress) == wanted) return device.get();
    return nullptr;
  }
  const QString path = address.mid(6);
  for (const auto& device : FDevices)
    if (device->IsFile() && device->FAddress == path) return device.get();
  QByteArray adr = QFile::encodeName(QStringLiteral("stdio:") + QFileInfo(path).absoluteFilePath());
  if (adr.size() >= BURN_DRIVE_ADR_LEN) return nullptr;
  burn_drive_info* info = nullptr;
  if (burn_drive_scan_and_grab(&info, adr.data(), 0) <= 0 || !info) return nullptr;
  auto device = std::unique_ptr<TDiscDevice>(new TDiscDevice(*this, info[0].drive, info));
  device->FWriter = device->FRole == 2 || device->FRole == 3 || device->FRole == 5;
  device->FDescription = QStringLiteral("File: ") + device->FAddress;
  FDevices.push_back(std::move(device));
  return FDevices.back().get();
}

std::unique_ptr<TDataImage> TDiscEngine::CreateDataImage() {
  auto image = std::make_unique<TDataImage>();
  image->FileLayout().Warning = [this](const QString& file, const QString& description) {
    Q_EMIT OnTrackFileWarning(file, description);
  };
  return image;
}

void TDiscEngine::Join() {
  if (FWorker.joinable()) FWorker.join();
}

bool TDiscEngine::BeginJob() {
  if (FBusy.load()) return false;
  Join();
  FCancel = false;
  FBusy = true;
  return true;
}

void TDiscEngine::Abort() {
  // The job's thread sees this within moments and stops what it is doing (an erase runs on).
  if (FBusy.load()) FCancel = true;
}

bool TDiscEngine::StartSaveIso(TDataImage& image, const QString& fileName) {
  if (fileName.isEmpty() || image.InUse() || !BeginJob()) return false;
  auto state = image.State();
  try {
    FWorker = std::thread([this, state = std::move(state), fileName]() mutable {
      TJobEnd end;
      {
        TJobUse use(std::move(state));
        end = SaveIso(use.State(), fileName);
      }
      Finish(end);
    });
  } catch (const std::system_error&) {
    FBusy = false;
    return false;
  }
  return true;
}

bool TDiscEngine::StartWrite(TDataImage& image, TDiscDevice& device, const TWriteOptions& options) {
  if (image.InUse() || !device.IsWriter() || !device.Grab()) return false;
  const burn_disc_status status = burn_disc_get_status(device.FDrive);
  if (status != BURN_DISC_BLANK && status != BURN_DISC_APPENDABLE) return false;
  if (!BeginJob()) return false;
  FJobDrive = device.FDrive;
  auto state = image.State();
  std::vector<TLayoutEntry> entries = options.Verify ? image.FileLayout().Entries() : std::vector<TLayoutEntry>{};
  try {
    FWorker = std::thread(
        [this, state = std::move(state), device = &device, options, entries = std::move(entries)]() mutable {
          TJobEnd end;
          {
            TJobUse use(std::move(state));
            end = WriteDisc(use.State(), *device, options, entries);
            entries.clear();
          }
          Finish(end);
        });
  } catch (const std::system_error&) {
    FJobDrive = nullptr;
    FBusy = false;
    return false;
  }
  return true;
}

bool TDiscEngine::StartErase(TDiscDevice& device) {
  if (!device.Grab() || !device.CanRewrite(device.FMedia.Profile) || !BeginJob()) return false;
  FJobDrive = device.FDrive;
  try {
    FWorker = std::thread([this, device = &device] { RunErase(device); });
  } catch (const std::system_error&) {
    FJobDrive = nullptr;
    FBusy = false;
    return false;
  }
  return true;
}

// ---- jobs (each runs in the worker thread; what it reports is queued to the engine's thread) ----

void TDiscEngine::Finish(const TJobEnd& end) {
  EndJob([this, end] {
    if (!end.Details.isEmpty()) Q_EMIT OnWriteError(end.Kind, end.Details);
    Q_EMIT OnWriteStatus(end.Status, end.Percent);
  });
}

void TDiscEngine::EndJob(std::function<void()> report) {
  // For the engine's users a job runs until they hear that it ended: a job that ends quickly must
  // not let a second one start before its final report reaches the engine's thread, behind the
  // progress it queued there.
  QMetaObject::invokeMethod(
      this,
      [this, report = std::move(report)] {
        FJobDrive = nullptr;
        FBusy = false;
        report();
      },
      Qt::QueuedConnection);
}

TDiscEngine::TJobEnd TDiscEngine::SaveIso(TImageState& state, const QString& fileName) {
  state.Verified = false;
  const auto fail = [](TWriteErrorKind kind, const QString& detail) {
    return TJobEnd{TWriteStatus::Error, 0, kind, {detail}};
  };
  Q_EMIT OnWriteStatus(TWriteStatus::PreparingImage, 0);
  TakeImageMessages();
  QString error;
  burn::burn_source* source = AsBurn(CreateImageSource(state, 0, false, error));
  if (!source) return fail(TWriteErrorKind::System, error);
  const qint64 total = source->get_size(source);

  // Written beside the target and renamed over it at the end: an older image of the same name
  // survives a failed or cancelled save, and nothing half-written is left behind.
  const QFileInfo target(fileName);
  QByteArray temporary =
      QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    const int e = errno;
    if (source->cancel) source->cancel(source);
    burn_source_free(source);
    return fail(TWriteErrorKind::OutputFile, fileName + QStringLiteral(": ") + ErrnoText(e));
  }
  ::fchmod(fd, 0644);

  // Written in pieces of 256 KiB: on current Linux kernels a single write of 1 MiB into the page
  // cache costs many times what four of 256 KiB do (measured: 300 MB in 4.6 s against 0.16 s).
  constexpr int Chunk = 256 * 1024;
  QByteArray buffer(Chunk, Qt::Uninitialized);
  qint64 done = 0;
  int shown = -1;
  enum { Running, Finished, Cancelled, SourceFailed, OutputFailed } outcome = Running;
  int outputError = 0;
  while (outcome == Running) {
    if (FCancel.load()) {
      outcome = Cancelled;
      break;
    }
    const int want = int(std::min<qint64>(Chunk, total - done));
    if (want <= 0) {
      outcome = Finished;
      break;
    }
    int got = 0;
    while (got < want) {
      const int n = ReadSource(source, reinterpret_cast<unsigned char*>(buffer.data()) + got, want - got);
      if (n <= 0) break;
      got += n;
    }
    if (got < want) {
      outcome = SourceFailed;
      break;
    }
    // Runs of zeros (padding, empty files) become holes: the same bytes, less to write.
    if (AllZero(buffer.constData(), size_t(got))) {
      if (::lseek(fd, got, SEEK_CUR) < 0) {
        outputError = errno;
        outcome = OutputFailed;
      }
    } else {
      for (int at = 0; at < got && outcome == Running;) {
        const ssize_t n = ::write(fd, buffer.constData() + at, size_t(got - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          outputError = n < 0 ? errno : ENOSPC;
          outcome = OutputFailed;
        } else {
          at += int(n);
        }
      }
    }
    done += got;
    if (const int p = Percent(done, total); p != shown && outcome == Running) {
      shown = p;
      Q_EMIT OnWriteStatus(TWriteStatus::Writing, p);
    }
  }
  // Holes at the end still count towards the size. The data is left to the system to flush, as any
  // file a program saves (close() still reports what a network file system could not write).
  if (outcome == Finished) {
    if (::ftruncate(fd, total) != 0) {
      outputError = errno;
      outcome = OutputFailed;
    }
  }
  if (outcome != Finished && source->cancel) source->cancel(source);
  burn_source_free(source);
  if (::close(fd) != 0 && outcome == Finished) {
    outputError = errno;
    outcome = OutputFailed;
  }
  if (outcome == Finished && ::rename(temporary.constData(), QFile::encodeName(fileName).constData()) != 0) {
    outputError = errno;
    outcome = OutputFailed;
  }
  if (outcome != Finished) ::unlink(temporary.constData());
  switch (outcome) {
    case Finished:
      return {TWriteStatus::Completed, 100};
    case Cancelled:
      TakeImageMessages();
      return {TWriteStatus::Cancelled, Percent(done, total)};
    case OutputFailed:
      return fail(TWriteErrorKind::OutputFile, fileName + QStringLiteral(": ") + ErrnoText(outputError));
    default: {
      const QString reason = Joined(TakeImageMessages());
      return fail(TWriteErrorKind::SourceFile, reason.isEmpty() ? QStringLiteral("A file could not be read.") : reason);
    }
  }
}

TDiscEngine::TJobEnd TDiscEngine::WriteDisc(TImageState& state, TDiscDevice& device, const TWriteOptions& options,
                                            const std::vector<TLayoutEntry>& entries) {
  state.Verified = false;
  burn_drive* drive = device.FDrive;
  const auto end = [](TWriteStatus status, int percent) { return TJobEnd{status, percent}; };
  const auto fail = [](TWriteErrorKind kind, const QStringList& details) {
    return TJobEnd{TWriteStatus::Error, 0, kind, details};
  };
  const auto deviceFailure = [&device](const QString& fallback) {
    const std::vector<TQueued> messages = TakeBurnMessages();
    int error = 0;
    for (const TQueued& m : messages)
      if (m.Errno) error = m.Errno;
    const QString text = Joined(messages);
    return QStringList{device.GetDescription(), text.isEmpty() ? fallback : text,
                       error ? ErrnoText(error) : QStringLiteral("-")};
  };

  Q_EMIT OnWriteStatus(TWriteStatus::PreparingImage, 0);
  DiscardMessages();
  burn_write_opts* opts = burn_write_opts_new(drive);
  if (!opts) return fail(TWriteErrorKind::System, {QStringLiteral("Out of memory.")});
  // Fixed choices: one closed session, buffer underrun protection, the laser calibrated first.
  burn_write_opts_set_multi(opts, 0);
  burn_write_opts_set_underrun_proof(opts, 1);
  burn_write_opts_set_perform_opc(opts, 1);
  burn_write_opts_set_simulate(opts, options.Simulate ? 1 : 0);
  // An appendable medium gets the image as a new session after what it holds.
  int startBlock = 0;
  if (burn_disc_get_status(drive) == BURN_DISC_APPENDABLE) {
    int lba = 0, nwa = 0;
    if (burn_disc_track_lba_nwa(drive, opts, 0, &lba, &nwa) > 0 && nwa > 0) startBlock = nwa;
  }
  QString error;
  burn::burn_source* source = AsBurn(CreateImageSource(state, startBlock, false, error));
  if (!source) {
    burn_write_opts_free(opts);
    return fail(TWriteErrorKind::System, {error});
  }
  burn_disc* disc = burn_disc_create();
  burn_session* session = burn_session_create();
  burn_track* track = burn_track_create();
  burn_disc_add_session(disc, session, BURN_POS_END);
  burn_track_define_data(track, 0, 0, 1, BURN_MODE1);
  burn_track_set_source(track, source);
  burn_session_add_track(session, track, BURN_POS_END);
  const auto cleanup = [&] {
    burn_track_free(track);
    burn_session_free(session);
    burn_disc_free(disc);
    burn_source_free(source);
    burn_write_opts_free(opts);
  };
  char reasons[BURN_REASONS_LEN] = {};
  if (FCancel.load()) {
    if (source->cancel) source->cancel(source);
    cleanup();
    return end(TWriteStatus::Cancelled, 0);
  }
  if (burn_write_opts_auto_write_type(opts, disc, reasons, 0) == BURN_WRITE_NONE) {
    if (source->cancel) source->cancel(source);
    cleanup();
    return fail(TWriteErrorKind::Device,
                {device.GetDescription(), QString::fromLocal8Bit(reasons).trimmed(), QStringLiteral("-")});
  }
  burn_drive_set_speed(drive, 0, options.Speed);
  burn_disc_write(opts, disc);

  // Follow the drive until it is idle again, reporting what it does.
  burn_drive_status shownStatus = BURN_DRIVE_SPAWNING;
  int shownPercent = -1;
  for (;;) {
    burn_progress progress{};
    const burn_drive_status status = burn_drive_get_status(drive, &progress);
    if (status == BURN_DRIVE_IDLE) break;
    // libburn takes a cancel only while data flows; asked before, it is asked again until then.
    if (FCancel.load() && status != BURN_DRIVE_SPAWNING && status != BURN_DRIVE_GRABBING) burn_drive_cancel(drive);
    if (status == BURN_DRIVE_WRITING || status == BURN_DRIVE_WRITING_PREGAP || status == BURN_DRIVE_WRITING_SYNC) {
      const int p = Percent(progress.sector, progress.sectors);
      if (p != shownPercent || status != shownStatus) Q_EMIT OnWriteStatus(TWriteStatus::Writing, p);
      shownPercent = p;
    } else if (status != shownStatus) {
      switch (status) {
        case BURN_DRIVE_WRITING_LEADIN:
          Q_EMIT OnWriteStatus(TWriteStatus::WritingLeadIn, shownPercent);
          break;
        case BURN_DRIVE_WRITING_LEADOUT:
          Q_EMIT OnWriteStatus(TWriteStatus::WritingLeadOut, shownPercent);
          break;
        case BURN_DRIVE_CLOSING_TRACK:
          Q_EMIT OnWriteStatus(TWriteStatus::ClosingTrack, shownPercent);
          break;
        case BURN_DRIVE_CLOSING_SESSION:
          Q_EMIT OnWriteStatus(TWriteStatus::UpdatingVolume, shownPercent);
          break;
        default:
          break;
      }
    }
    shownStatus = status;
    std::this_thread::sleep_for(50ms);
  }
  const bool wroteWell = burn_drive_wrote_well(drive) > 0;
  cleanup();
  if (!wroteWell) {
    if (FCancel.load()) {
      DiscardMessages();
      return end(TWriteStatus::Cancelled, std::max(0, shownPercent));
    }
    const std::vector<TQueued> unread = TakeImageMessages();
    if (!unread.empty()) {
      TakeBurnMessages();
      return fail(TWriteErrorKind::SourceFile, {Joined(unread)});
    }
    return fail(TWriteErrorKind::Device, deviceFailure(QStringLiteral("The drive reported a failure.")));
  }
  Q_EMIT OnWriteStatus(TWriteStatus::Writing, 100);

  // Read the copy back and compare it with the layout, unless nothing was written (a simulation), the
  // drive cannot be read (a write-only file) or the user already asked to stop.
  const int role = device.FRole;
  if (!options.Verify || options.Simulate || FCancel.load() || !(role == 1 || role == 2 || role == 4))
    return end(TWriteStatus::Completed, 100);
  Q_EMIT OnWriteStatus(TWriteStatus::Verifying, 0);
  if (role == 1) burn_drive_re_assess(drive, 0);
  int shownVerify = 0;
  const auto read = [drive](quint32 block, int count, char* buffer) {
    off_t got = 0;
    const off_t size = off_t(count) * TDataImage::BlockSize;
    return burn_read_data(drive, off_t(block) * TDataImage::BlockSize, buffer, size, &got, 2 | 4) > 0 && got == size;
  };
  const auto progress = [this, &shownVerify](qint64 done, qint64 total) {
    if (const int p = Percent(done, total); p != shownVerify) {
      shownVerify = p;
      Q_EMIT OnWriteStatus(TWriteStatus::Verifying, p);
    }
  };
  const TVerifyResult verified = VerifyImage(entries, read, startBlock, progress, &FCancel);
  DiscardMessages();
  if (FCancel.load()) return end(TWriteStatus::Cancelled, 100);
  if (!verified.Ok) return fail(TWriteErrorKind::Other, {verified.Error});
  state.Verified = true;
  return end(TWriteStatus::Completed, 100);
}

void TDiscEngine::RunErase(TDiscDevice* device) {
  burn_drive* drive = device->FDrive;
  Q_EMIT OnEraseStatus(TEraseStatus::Started, 0);
  DiscardMessages();
  burn_disc_erase(drive, 1);
  int shown = -1;
  for (;;) {
    burn_progress progress{};
    const burn_drive_status status = burn_drive_get_status(drive, &progress);
    if (status == BURN_DRIVE_IDLE) break;
    if (status == BURN_DRIVE_ERASING) {
      const int p = Percent(progress.sector, progress.sectors);
      if (p != shown) Q_EMIT OnEraseStatus(TEraseStatus::Progress, p);
      shown = p;
    }
    std::this_thread::sleep_for(100ms);
  }
  if (burn_drive_wrote_well(drive) > 0) {
    EndJob([this] { Q_EMIT OnEraseStatus(TEraseStatus::Completed, 100); });
    return;
  }
  const std::vector<TQueued> messages = TakeBurnMessages();
  int error = 0;
  for (const TQueued& m : messages)
    if (m.Errno) error = m.Errno;
  const QString text = Joined(messages);
  const QStringList details{device->GetDescription(),
                            text.isEmpty() ? QStringLiteral("The drive reported a failure.") : text,
                            error ? ErrnoText(error) : QStringLiteral("-")};
  EndJob([this, details] {
    Q_EMIT OnEraseError(details);
    Q_EMIT OnEraseStatus(TEraseStatus::Error, 0);
  });
}
