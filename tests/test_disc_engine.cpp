// The disc engine's jobs on real files: ISO files, files standing in for discs ("stdio:" drives),
// aborts, full file systems and media that fail mid-write. Each job ends exactly once.
#include <QTemporaryDir>
#include <QTest>

#include "DiscTestSupport.h"
#include "publish/DiscContent.h"

using namespace DiscTest;

namespace {
// An image of everything in folder, as the burn dialog lays it out.
std::unique_ptr<TDataImage> ImageOf(TDiscEngine& engine, const QString& folder,
                                    const QString& projectFile = QString()) {
  // The image is made by the engine that will later write it, and the caller owns it through the
  // returned pointer.
  auto image = engine.CreateDataImage();
  // Each root entry is placed under the disc's root as '/' plus its name; a folder goes in with
  // its whole tree and a file goes in on its own.
  for (const TDiscRootEntry& e : DiscRootEntries(folder, projectFile)) {
    const bool added = e.Folder ? image->FileLayout().AddLocalFolderTree(e.Path, u'/' + e.Name)
                                : image->FileLayout().AddLocalFile(e.Path, u'/' + e.Name);
    // A failed add is recorded as a test failure but does not stop the layout, so the image is
    // still returned with whatever was added.
    EXPECT_TRUE(added) << e.Path.constData();
  }
  image->SetVolumeLabel(QStringLiteral("Test Disc"));
  return image;
}

// A sparse file: large, quick to make, and read as zeros.
void MakeSparse(const QString& file, qint64 size) {
  // QFile does not create missing folders, so the parent path is made before the open.
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  // ASSERT in a void helper returns only from the helper; the calling test goes on even when the
  // file could not be made.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Resizing the empty file writes no data, which is why the multi-gigabyte files in the abort
  // tests cost little time or disk.
  ASSERT_TRUE(f.resize(size));
}

// Pseudo-random bytes look like real content and leave no long runs of zeros, unlike the sparse
// files.
QByteArray Random(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  // A fixed starting state means every call of a given size yields the same bytes on every run.
  quint32 x = 2463534242u;
  for (char& c : bytes) {
    // Three shift-and-xor steps advance the 32-bit state before each byte is taken.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Only the low byte of the state goes into each output byte.
    c = char(x);
  }
  return bytes;
}

QStringList Entries(const QString& folder) {
  // Hidden entries are listed too, so a test that expects exactly one name also catches leftover
  // temporary or partial files.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
}  // namespace

TEST(DiscEngine, SavesIsoOnceAndLeavesNothingElse) {
  QTemporaryDir dir;
  MakeProjectFolder(dir.filePath(QStringLiteral("p")));
  TDiscEngine engine;
  ASSERT_TRUE(engine.Load());
  auto image = ImageOf(engine, dir.filePath(QStringLiteral("p")), dir.filePath(QStringLiteral("p/autorun.mvdsk")));
  const qint64 size = image->TotalSize();
  ASSERT_GT(size, 0);
  // The size reported before writing is a whole number of blocks, and the saved file must later
  // match it exactly.
  EXPECT_EQ(size % TDataImage::BlockSize, 0);
  const QString iso = dir.filePath(QStringLiteral("out/disc.iso"));
  QDir().mkpath(QFileInfo(iso).absolutePath());
  TJobWatch watch(engine);
  ASSERT_TRUE(engine.StartSaveIso(*image, iso));
  // A second start while a job runs is refused and leaves the first job alone; the watch still has
  // to see only one final report.
  EXPECT_FALSE(engine.StartSaveIso(*image, iso)) << "a second job while one runs";
  ASSERT_TRUE(watch.Wait());
  EXPECT_EQ(watch.Result.Status, TWriteStatus::Completed);
  EXPECT_EQ(watch.Result.Finals, 1);
  EXPECT_TRUE(watch.Result.Errors.empty());
  ASSERT_FALSE(watch.Result.Progress.empty());
  // Progress must end at 100 and never go down, since the sequence is checked for sorted order.
  EXPECT_EQ(watch.Result.Progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(watch.Result.Progress.begin(), watch.Result.Progress.end()));
  EXPECT_EQ(QFileInfo(iso).size(), size);
  // Only the finished image may be left beside it: no temporary or partial files.
  EXPECT_EQ(Entries(QFileInfo(iso).absolutePath()), QStringList{QStringLiteral("disc.iso")});
  const TVerifyResult verified = VerifyImageFile(image->FileLayout().Entries(), iso);
  EXPECT_TRUE(verified.Ok) << verified.Error.toStdString();
  // Once the job has ended, the image is released for further use.
  EXPECT_FALSE(image->InUse());
}

// Reading an image back finds the first file whose written copy differs from its source.
TEST(DiscEngine, VerifyNamesTheFirstDifferingFile) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("p"));
  MakeProjectFolder(folder);
  TDiscEngine engine;
  auto image = ImageOf(engine, folder, folder + QStringLiteral("/autorun.mvdsk"));
  const QString iso = dir.filePath(QStringLiteral("disc.iso"));
  TJobWatch watch(engine);
  ASSERT_TRUE(engine.StartSaveIso(*image, iso));
  ASSERT_TRUE(watch.Wait());
  QFile file(iso);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The whole image is read so that a single byte can be changed and written back in place.
  QByteArray bytes = file.readAll();
  const QByteArray manual = ProjectFiles().at(QStringLiteral("docs/manual.pdf"));
  // The copy of the manual is found by its first 4096 bytes; a result of -1 (not found) or 0 fails
  // the assert.
  const qsizetype at = bytes.indexOf(manual.left(4096));
  ASSERT_GT(at, 0);
  // XOR with 0x20 flips one bit 200000 bytes past the start of the manual's copy, so the damage
  // lies inside that file's data and not in its first bytes.
  bytes[at + 200000] = char(bytes[at + 200000] ^ 0x20);
  file.seek(0);
  file.write(bytes);
  file.close();
  const TVerifyResult verified = VerifyImageFile(image->FileLayout().Entries(), iso);
  EXPECT_FALSE(verified.Ok);
  // The error names the file by its path relative to the disc root.
  EXPECT_EQ(verified.Error, QStringLiteral("The written copy of \"docs/manual.pdf\" differs from the original."));
}

// Aborting a save ends it as cancelled and leaves no file behind; an older image of the same name
// is kept.
TEST(DiscEngine, AbortedSaveLeavesNoFile) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("p"));
  WriteFile(folder + QStringLiteral("/random.bin"), Random(8 * 1024 * 1024));
  // The 6 GiB sparse file makes the write long enough that an abort sent on the first Writing
  // status arrives well before the end.
  MakeSparse(folder + QStringLiteral("/big.bin"), qint64(6) * 1024 * 1024 * 1024);
  TDiscEngine engine;
  auto image = ImageOf(engine, folder);
  const QString out = dir.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  // An older image already sits at the target path, and it must survive the aborted save
  // unchanged.
  WriteFile(out + QStringLiteral("/disc.iso"), QByteArray("older image"));
  TJobWatch watch(engine);
  // The status callback runs on each status report; the abort is requested as soon as writing
  // begins.
  watch.OnStatus = [&engine](TWriteStatus s, int) {
    if (s == TWriteStatus::Writing) engine.Abort();
  };
  ASSERT_TRUE(engine.StartSaveIso(*image, out + QStringLiteral("/disc.iso")));
  ASSERT_TRUE(watch.Wait());
  EXPECT_EQ(watch.Result.Status, TWriteStatus::Cancelled);
  EXPECT_EQ(watch.Result.Finals, 1);
  EXPECT_TRUE(watch.Result.Errors.empty());
  EXPECT_EQ(Entries(out), QStringList{QStringLiteral("disc.iso")});
  QFile older(out + QStringLiteral("/disc.iso"));
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  EXPECT_EQ(older.readAll(), QByteArray("older image"));
  // The engine and the image are ready for the next job.
  EXPECT_FALSE(image->InUse());
  // A second image and a second watch on the same engine show that the aborted job left nothing
  // busy.
  WriteFile(dir.filePath(QStringLiteral("q/small.txt")), QByteArray("small"));
  auto small = ImageOf(engine, dir.filePath(QStringLiteral("q")));
  TJobWatch again(engine);
  ASSERT_TRUE(engine.StartSaveIso(*small, dir.filePath(QStringLiteral("small.iso"))));
  ASSERT_TRUE(again.Wait());
  EXPECT_EQ(again.Result.Status, TWriteStatus::Completed);
  EXPECT_EQ(again.Result.Finals, 1);
}

// An image on a file system that fills up: an output file error, and nothing left on it.
TEST(DiscEngine, SaveOnFullFileSystem) {
  TSmallFileSystem small(1024 * 1024);
  // The full-file-system tests need a mounted tmpfs and are skipped where one cannot be mounted.
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  QTemporaryDir dir;
  // 3 MiB of data cannot fit on a 1 MiB file system, so the write must fail partway.
  WriteFile(dir.filePath(QStringLiteral("p/data.bin")), Random(3 * 1024 * 1024));
  TDiscEngine engine;
  auto image = ImageOf(engine, dir.filePath(QStringLiteral("p")));
  TJobWatch watch(engine);
  ASSERT_TRUE(engine.StartSaveIso(*image, small.FilePath(QStringLiteral("disc.iso"))));
  ASSERT_TRUE(watch.Wait());
  EXPECT_EQ(watch.Result.Status, TWriteStatus::Error);
  EXPECT_EQ(watch.Result.Finals, 1);
  ASSERT_EQ(watch.Result.Errors.size(), 1u);
  EXPECT_EQ(watch.Result.Errors[0].first, TWriteErrorKind::OutputFile);
  // value(0) gives an empty string when the list is empty, so the check fails instead of reading
  // out of range.
  EXPECT_TRUE(watch.Result.Errors[0].second.value(0).contains(QStringLiteral("No space left on device")))
      << watch.Result.Errors[0].second.join(u'|').toStdString();
  // The partial image must be removed from the full file system.
  EXPECT_TRUE(Entries(small.Path()).isEmpty()) << Entries(small.Path()).join(u' ').toStdString();
}

// A file standing in for a writable disc: written, read back and compared.
TEST(DiscEngine, WritesAndVerifiesFileDrive) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("p"));
  MakeProjectFolder(folder);
  TDiscEngine engine;
  ASSERT_TRUE(engine.Initialize());
  // The "stdio:" prefix turns a file path into a drive that writes into that file.
  TDiscDevice* drive = engine.AddDrive(QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.img")));
  ASSERT_NE(drive, nullptr);
  EXPECT_TRUE(drive->IsWriter());
  EXPECT_TRUE(drive->IsFile());
  EXPECT_EQ(drive->GetWriteSpeedCount(), 0);
  // Adding the same path again returns the existing drive rather than a second one.
  EXPECT_EQ(engine.AddDrive(QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.img"))), drive);
  ASSERT_TRUE(drive->RefreshMediaInfo());
  EXPECT_TRUE(drive->MediaInfo().Writable());
  EXPECT_FALSE(drive->MediaInfo().Rewritable);
  EXPECT_FALSE(drive->CanRewrite(drive->MediaInfo().Profile));
  // A medium that is not rewritable cannot be erased, so starting an erase is refused.
  EXPECT_FALSE(engine.StartErase(*drive));
  auto image = ImageOf(engine, folder, folder + QStringLiteral("/autorun.mvdsk"));
  TJobWatch watch(engine);
  std::vector<TWriteStatus> seen;
  watch.OnStatus = [&seen](TWriteStatus s, int) {
    // Repeats of one status are collapsed, so seen holds the order of distinct phases.
    if (seen.empty() || seen.back() != s) seen.push_back(s);
  };
  // The write is started with default options.
  ASSERT_TRUE(engine.StartWrite(*image, *drive, {}));
  ASSERT_TRUE(watch.Wait());
  ASSERT_EQ(watch.Result.Status, TWriteStatus::Completed)
      << (watch.Result.Errors.empty() ? "" : watch.Result.Errors[0].second.join(u'|').toStdString());
  EXPECT_EQ(watch.Result.Finals, 1);
  EXPECT_TRUE(image->WasVerified());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), TWriteStatus::PreparingImage);
  EXPECT_NE(std::find(seen.begin(), seen.end(), TWriteStatus::Verifying), seen.end());
  const TVerifyResult verified =
      VerifyImageFile(image->FileLayout().Entries(), dir.filePath(QStringLiteral("disc.img")));
  EXPECT_TRUE(verified.Ok) << verified.Error.toStdString();
  // The disc's listing is checked only where the xorriso tool is installed.
  if (HaveTool("xorriso")) {
    const auto listed = XorrisoListing(dir.filePath(QStringLiteral("disc.img")));
    // The project file passed to ImageOf must not appear on the disc, while every project file
    // appears once with its source size.
    EXPECT_EQ(listed.count(QStringLiteral("/autorun.mvdsk")), 0u);
    for (const auto& [name, bytes] : ProjectFiles()) {
      ASSERT_EQ(listed.count(u'/' + name), 1u) << name.toStdString();
      EXPECT_EQ(listed.at(u'/' + name).Size, bytes.size()) << name.toStdString();
    }
  }
}

// A source that changes between laying out and writing: the copy read back does not match, and
// the job says which file.
TEST(DiscEngine, ChangedSourceFailsVerification) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("p"));
  MakeProjectFolder(folder);
  TDiscEngine engine;
  ASSERT_TRUE(engine.Initialize());
  TDiscDevice* drive = engine.AddDrive(QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.img")));
  ASSERT_NE(drive, nullptr);
  auto image = ImageOf(engine, folder, folder + QStringLiteral("/autorun.mvdsk"));
  {
    QFile grown(folder + QStringLiteral("/docs/manual.pdf"));
    ASSERT_TRUE(grown.open(QIODevice::Append));
    // Appending after the layout was made changes the source, so the verification step that
    // follows the write finds a mismatch.
    grown.write("more");
  }
  TJobWatch watch(engine);
  ASSERT_TRUE(engine.StartWrite(*image, *drive, {}));
  ASSERT_TRUE(watch.Wait());
  EXPECT_EQ(watch.Result.Status, TWriteStatus::Error);
  EXPECT_EQ(watch.Result.Finals, 1);
  EXPECT_FALSE(image->WasVerified());
  ASSERT_EQ(watch.Result.Errors.size(), 1u);
  // A source mismatch is reported as an Other error with the message as its only detail, and the
  // image is not marked verified.
  EXPECT_EQ(watch.Result.Errors[0].first, TWriteErrorKind::Other);
  EXPECT_EQ(watch.Result.Errors[0].second,
            QStringList{QStringLiteral("The written copy of \"docs/manual.pdf\" differs from the original.")});
}

// A medium that runs out of room in the middle of a write (a drive failing, as far as the job can
// tell): a device error naming the drive and the reason, and the engine stays usable.
TEST(DiscEngine, DriveFailingMidWrite) {
  TSmallFileSystem small(4 * 1024 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  QTemporaryDir dir;
  // 12 MiB of data cannot fit on the 4 MiB file system that holds the drive's backing file.
  WriteFile(dir.filePath(QStringLiteral("p/data.bin")), Random(12 * 1024 * 1024));
  TDiscEngine engine;
  ASSERT_TRUE(engine.Initialize());
  TDiscDevice* drive = engine.AddDrive(QStringLiteral("stdio:") + small.FilePath(QStringLiteral("disc.img")));
  ASSERT_NE(drive, nullptr);
  auto image = ImageOf(engine, dir.filePath(QStringLiteral("p")));
  TJobWatch watch(engine);
  ASSERT_TRUE(engine.StartWrite(*image, *drive, {}));
  ASSERT_TRUE(watch.Wait());
  EXPECT_EQ(watch.Result.Status, TWriteStatus::Error);
  EXPECT_EQ(watch.Result.Finals, 1);
  ASSERT_EQ(watch.Result.Errors.size(), 1u);
  EXPECT_EQ(watch.Result.Errors[0].first, TWriteErrorKind::Device);
  const QStringList details = watch.Result.Errors[0].second;
  // The three details start with the drive's description and a non-empty reason; the third is not
  // checked.
  ASSERT_EQ(details.size(), 3);
  EXPECT_EQ(details[0], drive->GetDescription());
  EXPECT_FALSE(details[1].isEmpty());
  // After the device error the engine is no longer busy and the image is released, so a new job
  // can start.
  EXPECT_FALSE(engine.Busy());
  EXPECT_FALSE(image->InUse());
}

// Aborting a disc write ends it as cancelled.
TEST(DiscEngine, AbortedDriveWrite) {
  QTemporaryDir dir;
  WriteFile(dir.filePath(QStringLiteral("p/random.bin")), Random(4 * 1024 * 1024));
  // The 3 GiB sparse file keeps the write running long enough for the abort sent on Writing to
  // take effect.
  MakeSparse(dir.filePath(QStringLiteral("p/big.bin")), qint64(3) * 1024 * 1024 * 1024);
  TDiscEngine engine;
  ASSERT_TRUE(engine.Initialize());
  TDiscDevice* drive = engine.AddDrive(QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.img")));
  ASSERT_NE(drive, nullptr);
  auto image = ImageOf(engine, dir.filePath(QStringLiteral("p")));
  TJobWatch watch(engine);
  watch.OnStatus = [&engine](TWriteStatus s, int) {
    if (s == TWriteStatus::Writing) engine.Abort();
  };
  ASSERT_TRUE(engine.StartWrite(*image, *drive, {}));
  ASSERT_TRUE(watch.Wait());
  EXPECT_EQ(watch.Result.Status, TWriteStatus::Cancelled);
  EXPECT_EQ(watch.Result.Finals, 1);
  EXPECT_TRUE(watch.Result.Errors.empty());
  // A cancelled write never reaches verification.
  EXPECT_FALSE(image->WasVerified());
}

// The engine destroyed in the middle of a job ends it without reporting into the void.
TEST(DiscEngine, DestroyedDuringJob) {
  QTemporaryDir dir;
  MakeSparse(dir.filePath(QStringLiteral("p/big.bin")), qint64(2) * 1024 * 1024 * 1024);
  // The engine is held by pointer so that it can be destroyed while its job is running.
  auto engine = std::make_unique<TDiscEngine>();
  auto image = ImageOf(*engine, dir.filePath(QStringLiteral("p")));
  ASSERT_TRUE(engine->StartSaveIso(*image, dir.filePath(QStringLiteral("disc.iso"))));
  // Destroying the engine mid-job must release the image and leave no partial image in the folder,
  // where only the source folder remains.
  engine.reset();
  EXPECT_FALSE(image->InUse());
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("p")});
}

// In this environment libburn finds no writer drive (the tests that rely on that say so).
TEST(DiscEngine, FindsNoWriterHere) {
  TDiscEngine engine;
  ASSERT_TRUE(engine.Initialize());
  // A real writer drive on the machine would make the expectations below untrue, so the test is
  // skipped.
  for (int i = 0; i < engine.GetDeviceCount(); ++i)
    if (engine.GetDevice(i)->IsWriter()) GTEST_SKIP() << "this machine has a writer drive";
  // A path without the "stdio:" prefix that names no device yields no drive.
  EXPECT_EQ(engine.AddDrive(QStringLiteral("/dev/no-such-drive")), nullptr);
}
