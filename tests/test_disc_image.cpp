// The data image: what the layout takes from a folder and what it leaves out with a warning, read
// back by independent readers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "DiscTestSupport.h"
#include "publish/DiscContent.h"
#include "publish/DiscTexts.h"

using namespace DiscTest;

namespace {
struct TWarning {
  QString File, Text;
};

// Saves image as an ISO file and waits for the end; false when it did not complete.
bool Save(TDiscEngine& engine, TDataImage& image, const QString& iso) {
  TJobWatch watch(engine);
  if (!engine.StartSaveIso(image, iso) || !watch.Wait()) return false;
  return watch.Result.Status == TWriteStatus::Completed && watch.Result.Finals == 1;
}
}  // namespace

TEST(DiscImage, RootEntriesLeaveOutTheProjectFile) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("p"));
  MakeProjectFolder(folder);
  // Compared without regard to case, as the project file's name is on the system menus come from.
  const std::vector<TDiscRootEntry> entries = DiscRootEntries(folder, folder + QStringLiteral("/AUTORUN.MVDSK"));
  QStringList names;
  for (const TDiscRootEntry& e : entries) names << (e.Folder ? e.Name + u'/' : e.Name);
  EXPECT_EQ(names,
            (QStringList{LongFolderName + u'/', QStringLiteral("docs/"), QStringLiteral("empty/"), EmojiName,
                         QStringLiteral("autorun"), QStringLiteral("autorun.ico"), QStringLiteral("autorun.inf")}));
  EXPECT_EQ(DiscRootEntries(folder, QString()).size(), entries.size() + 1);
}

TEST(DiscImage, FolderTreePatterns) {
  const struct {
    const char *Folder, *Pattern;
  } cases[] = {
      {"/home/a/project/docs", "/home/a/project/docs/*.*"},
      {"/home/a/project/docs/", "/home/a/project/docs/*.*"},
      {"C:\\", "C:*.*"},
      {"/", "/*.*"},
      {"/ab", "/ab*.*"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FolderTreePattern(QString::fromUtf8(c.Folder)), QString::fromUtf8(c.Pattern)) << c.Folder;
}

// The volume label goes into the descriptors as at most 32 bytes of UTF-8, never cut inside a
// character.
TEST(DiscImage, VolumeIdIsCutAtACharacter) {
  const struct {
    QString Label;
    QByteArray Id;
  } cases[] = {
      {QStringLiteral("My Disc"), "My Disc"},
      {QString(40, u'x'), QByteArray(32, 'x')},
      {QString(17, u'x') + QStringLiteral("ΑΒΓΔΕΖΗΘ"), QByteArray(17, 'x') + QStringLiteral("ΑΒΓΔΕΖΗ").toUtf8()},
      {QString(30, u'x') + QStringLiteral("🎵"), QByteArray(30, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDataImage::VolumeId(c.Label), c.Id) << c.Label.toStdString();
    EXPECT_LE(TDataImage::VolumeId(c.Label).size(), 32);
  }
}

// Whatever cannot go on the disc as it is gets a warning and is left out or renamed; everything
// else is written.
TEST(DiscImage, TroublesomeEntriesAreReportedAndTheRestWritten) {
  if (!HaveTool("xorriso")) GTEST_SKIP() << "xorriso is not installed (scripts/setup.sh installs it)";
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("docs"));
  WriteFile(folder + QStringLiteral("/good.txt"), QByteArray("good"));
  WriteFile(folder + QStringLiteral("/sub/deep.txt"), QByteArray("deep"));
  WriteFile(folder + QStringLiteral("/secret.txt"), QByteArray("secret"));
  ::chmod(QFile::encodeName(folder + QStringLiteral("/secret.txt")).constData(), 0);
  // A link back to a folder that contains it, a link to itself, a link to nothing, a link to a file.
  ::symlink("..", QFile::encodeName(folder + QStringLiteral("/sub/up")).constData());
  ::symlink("self", QFile::encodeName(folder + QStringLiteral("/self")).constData());
  ::symlink("missing.txt", QFile::encodeName(folder + QStringLiteral("/dangling")).constData());
  ::symlink("good.txt", QFile::encodeName(folder + QStringLiteral("/alias.txt")).constData());
  ::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0644);
  const QByteArray badName = QFile::encodeName(folder) + "/bad\xff\xfe.txt";
  {
    FILE* f = std::fopen(badName.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("bad name", f);
    std::fclose(f);
  }

  TDiscEngine engine;
  auto image = engine.CreateDataImage();
  std::vector<TWarning> warnings;
  image->FileLayout().Warning = [&](const QString& file, const QString& text) {
    warnings.push_back({QDir(folder).relativeFilePath(file), text});
  };
  {
    TNoFileOverride unprivileged;
    const int probe = ::open(QFile::encodeName(folder + QStringLiteral("/secret.txt")).constData(), O_RDONLY);
    if (probe >= 0) {
      ::close(probe);
      GTEST_SKIP() << "a file without read permission can still be read here";
    }
    ASSERT_TRUE(image->FileLayout().AddFolderTree(FolderTreePattern(folder), QStringLiteral("\\docs")));
  }
  const QString replaced = QStringLiteral("bad\uFFFD\uFFFD.txt");
  std::map<QString, QString> byFile;
  for (const TWarning& w : warnings) byFile[w.File] += w.Text;
  EXPECT_EQ(warnings.size(), 6u);
  EXPECT_TRUE(
      byFile[QStringLiteral("secret.txt")].startsWith(QStringLiteral("The file cannot be read and is left out: ")))
      << byFile[QStringLiteral("secret.txt")].toStdString();
  EXPECT_EQ(byFile[QStringLiteral("sub/up")], DiscTexts::LinkLoop);
  EXPECT_EQ(byFile[QStringLiteral("self")], DiscTexts::LinkLoop);
  EXPECT_EQ(byFile[QStringLiteral("dangling")], DiscTexts::BrokenLink);
  EXPECT_EQ(byFile[QStringLiteral("pipe")], DiscTexts::NotAFile);
  EXPECT_EQ(byFile[QDir(folder).relativeFilePath(QFile::decodeName(badName))], DiscTexts::BadName.arg(replaced));

  QTemporaryDir out;
  const QString iso = out.filePath(QStringLiteral("disc.iso"));
  ASSERT_TRUE(Save(engine, *image, iso));
  std::map<QString, qint64> listed;
  for (const auto& [path, entry] : XorrisoListing(iso)) listed[path] = entry.Mode.startsWith(u'd') ? -1 : entry.Size;
  const std::map<QString, qint64> expected{
      {QStringLiteral("/"), -1},
      {QStringLiteral("/docs"), -1},
      {QStringLiteral("/docs/good.txt"), 4},
      {QStringLiteral("/docs/alias.txt"), 4},  // a link is followed: the disc is read where links are not
      {QStringLiteral("/docs/sub"), -1},
      {QStringLiteral("/docs/sub/deep.txt"), 4},
      {QStringLiteral("/docs/") + replaced, 8},
  };
  EXPECT_EQ(listed, expected);
  const TVerifyResult verified = VerifyImageFile(image->FileLayout().Entries(), iso);
  EXPECT_TRUE(verified.Ok) << verified.Error.toStdString();
}

// A folder of 100 000 files is laid out and written whole (and soon: the layout does not walk a
// folder's list once per file).
TEST(DiscImage, HundredThousandFiles) {
  if (!HaveTool("isoinfo")) GTEST_SKIP() << "isoinfo is not installed (scripts/setup.sh installs it)";
  // Memory-backed when there is such a place: the test is about the layout, not the disk.
  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + QStringLiteral("/menuvia-XXXXXX") : QString());
  ASSERT_TRUE(dir.isValid());
  const QByteArray many = QFile::encodeName(dir.filePath(QStringLiteral("many")));
  ASSERT_EQ(::mkdir(many.constData(), 0755), 0);
  constexpr int Count = 100000;
  for (int i = 0; i < Count; ++i) {
    const QByteArray name = many + "/file" + QByteArray::number(i) + ".txt";
    FILE* f = std::fopen(name.constData(), "wb");
    ASSERT_NE(f, nullptr);
    if (i % 1000 == 0) std::fputs("some content", f);
    std::fclose(f);
  }
  TDiscEngine engine;
  auto image = engine.CreateDataImage();
  int warnings = 0;
  image->FileLayout().Warning = [&warnings](const QString&, const QString&) { ++warnings; };
  ASSERT_TRUE(image->FileLayout().AddLocalFolderTree(many, QStringLiteral("/many")));
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(image->FileLayout().Entries().size(), size_t(Count + 1));
  const QString iso = dir.filePath(QStringLiteral("many.iso"));
  ASSERT_TRUE(Save(engine, *image, iso));
  // Counted with isoinfo, which reads the directory records as they are (xorriso sorts each entry
  // into a list as it loads, which for this folder takes many minutes).
  const auto listed = IsoinfoListing(iso, QStringLiteral("-R"));
  std::map<QString, qint64> sizes;
  for (const auto& [path, entry] : listed) sizes[path] = entry.Size;
  EXPECT_EQ(sizes.size(), size_t(Count + 1));  // the files and their folder
  EXPECT_EQ(sizes[QStringLiteral("/many/file99000.txt")], 12);
  EXPECT_EQ(sizes[QStringLiteral("/many/file99999.txt")], 0);
  const TVerifyResult verified = VerifyImageFile(image->FileLayout().Entries(), iso);
  EXPECT_TRUE(verified.Ok) << verified.Error.toStdString();
}

// A file of 4 GiB or more is stored in several extents, which the readers put together again.
TEST(DiscImage, FileOverFourGiB) {
  if (!HaveTool("xorriso")) GTEST_SKIP() << "xorriso is not installed (scripts/setup.sh installs it)";
  QTemporaryDir dir;
  const qint64 size = qint64(4) * 1024 * 1024 * 1024 + 12345;
  const QString big = dir.filePath(QStringLiteral("p/video.bin"));
  QDir().mkpath(QFileInfo(big).absolutePath());
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));  // sparse: quick to make and, in the image, quick to write
    f.seek(size - 5);
    f.write("tail!");
  }
  TDiscEngine engine;
  auto image = engine.CreateDataImage();
  ASSERT_TRUE(image->FileLayout().AddFile(big, QStringLiteral("\\video.bin")));
  EXPECT_GT(image->TotalSize(), size);
  const QString iso = dir.filePath(QStringLiteral("big.iso"));
  ASSERT_TRUE(Save(engine, *image, iso));
  EXPECT_EQ(XorrisoListing(iso).at(QStringLiteral("/video.bin")).Size, size);
  if (HaveTool("isoinfo")) {
    // ISO 9660 keeps such a file as extents of under 4 GiB each; isoinfo lists them one by one.
    std::vector<qint64> extents;
    for (const auto& [path, entry] : IsoinfoListing(iso, QStringLiteral("-J")))
      if (path.startsWith(QLatin1String("/video.bin"))) extents.push_back(entry.Size);
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_LT(extents[0], qint64(4) * 1024 * 1024 * 1024);
    EXPECT_EQ(extents[0] + extents[1], size);
  }
  // The end of the file is where it belongs.
  QTemporaryDir out;
  int exitCode = -1;
  RunTool(QStringLiteral("xorriso"),
          {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), iso, QStringLiteral("-extract"),
           QStringLiteral("/video.bin"), out.filePath(QStringLiteral("video.bin"))},
          &exitCode);
  QFile extracted(out.filePath(QStringLiteral("video.bin")));
  ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
  EXPECT_EQ(extracted.size(), size);
  extracted.seek(size - 5);
  EXPECT_EQ(extracted.read(5), QByteArray("tail!"));
}
