// The main icon of a PE program, replaced by the portable resource writer: on real programs made by
// MinGW's compiler and resource compiler, checked with icoutils' wrestool and binutils' objdump,
// and every refusal leaving the program exactly as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "BuildTestSupport.h"
#include "TestSupport.h"
#include "publish/PeIcon.h"

namespace {
const QString Gcc = QStringLiteral("x86_64-w64-mingw32-gcc");
const QString Windres = QStringLiteral("x86_64-w64-mingw32-windres");
const QString Objdump = QStringLiteral("x86_64-w64-mingw32-objdump");

bool HaveMinGW() { return HaveTool("x86_64-w64-mingw32-gcc") && HaveTool("x86_64-w64-mingw32-windres"); }

// Programs made once for the whole suite: MAINICON of two images and a data resource that must
// survive, one with its resources in a section before the relocations (and debug sections and a
// symbol table after them), one stripped with the resources last; one without an icon; one with
// a second icon group.
class PeIcon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = std::make_unique<QTemporaryDir>();
    if (!HaveMinGW()) return;
    const QDir d(Dir->path());
    WriteAll(d.filePath(QStringLiteral("two.ico")), IconFile({16, 32}, 1));
    WriteAll(d.filePath(QStringLiteral("other.ico")), IconFile({24}, 9));
    WriteAll(d.filePath(QStringLiteral("data.bin")), QByteArray("resource data that must survive"));
    WriteAll(d.filePath(QStringLiteral("app.rc")), "MAINICON ICON \"two.ico\"\nDATA RCDATA \"data.bin\"\n");
    WriteAll(d.filePath(QStringLiteral("other.rc")), "MAINICON ICON \"two.ico\"\nOTHER ICON \"other.ico\"\n");
    WriteAll(d.filePath(QStringLiteral("bare.rc")), "DATA RCDATA \"data.bin\"\n");
    WriteAll(d.filePath(QStringLiteral("app.c")), "int main(void) { return 0; }\n");
    const auto make = [&](const QString& rc, const QString& exe, const QStringList& flags) {
      const QString object = d.filePath(rc + QStringLiteral(".o"));
      const TProgramRun res =
          RunProgram(Windres, {rc, QStringLiteral("-O"), QStringLiteral("coff"), QStringLiteral("-o"), object}, 120000,
                     QProcessEnvironment::systemEnvironment(), d.path());
      if (res.Exit != 0) return QString(res.Err);
      const TProgramRun cc = RunProgram(
          Gcc, QStringList{QStringLiteral("-g"), QStringLiteral("-o"), exe, QStringLiteral("app.c"), object} + flags,
          120000, QProcessEnvironment::systemEnvironment(), d.path());
      return cc.Exit == 0 ? QString() : cc.Err;
    };
    Failure = make(QStringLiteral("app.rc"), d.filePath(QStringLiteral("debug.exe")), {});
    if (Failure.isEmpty())
      Failure = make(QStringLiteral("app.rc"), d.filePath(QStringLiteral("last.exe")),
                     {QStringLiteral("-s"), QStringLiteral("-Wl,--disable-reloc-section")});
    if (Failure.isEmpty()) Failure = make(QStringLiteral("bare.rc"), d.filePath(QStringLiteral("bare.exe")), {});
    if (Failure.isEmpty())
      Failure = make(QStringLiteral("other.rc"), d.filePath(QStringLiteral("other.exe")), {QStringLiteral("-s")});
  }
  static void TearDownTestSuite() { Dir.reset(); }

  void SetUp() override {
    if (!HaveMinGW()) GTEST_SKIP() << "needs x86_64-w64-mingw32-gcc and -windres (scripts/setup.sh installs them)";
    ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString();
  }

  QString Path(const QString& name) const { return QDir(Dir->path()).filePath(name); }
  // A fresh copy of one of the programs, to change.
  QString Copy(const QString& program, const QString& as) const {
    QFile::remove(Path(as));
    EXPECT_TRUE(QFile::copy(Path(program), Path(as)));
    return Path(as);
  }

  static inline std::unique_ptr<QTemporaryDir> Dir;
  static inline QString Failure;
};

// What wrestool lists: one line per resource.
QStringList WrestoolList(const QString& exe) {
  const TProgramRun r = RunProgram(QStringLiteral("wrestool"), {QStringLiteral("-l"), exe});
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  return r.Out.split(u'\n', Qt::SkipEmptyParts);
}

// The images of an icon file, in directory order.
std::vector<QByteArray> Images(const QByteArray& ico) {
  std::vector<TIconImage> images;
  QString reason;
  EXPECT_TRUE(ReadIconImages(ico, images, reason)) << reason.toStdString();
  std::vector<QByteArray> out;
  for (const auto& i : images) out.push_back(i.Data);
  return out;
}

// The fuzz target's input: the icon file's length in two bytes, the icon file, the program.
QByteArray FuzzInput(const QByteArray& icon, const QByteArray& program) {
  const uint16_t n = uint16_t(std::min<qsizetype>(icon.size(), 0xFFFF));
  return QByteArray(1, char(n & 0xFF)) + QByteArray(1, char(n >> 8)) + icon.left(n) + program;
}

// Where a section's raw bytes start, by name; -1 when there is no such section.
qint64 RawStart(const QByteArray& pe, const char* name) {
  const auto u16 = [&](qsizetype at) { return uint32_t(uint8_t(pe[at]) | uint8_t(pe[at + 1]) << 8); };
  const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
  const qsizetype peAt = u32(0x3c), table = peAt + 24 + u16(peAt + 20);
  for (uint32_t i = 0; i < u16(peAt + 6); ++i)
    if (pe.mid(table + 40 * i, 8).startsWith(name)) return u32(table + 40 * i + 20);
  return -1;
}

const TPeResource* Find(const std::vector<TPeResource>& list, uint16_t type, const TResourceId& name) {
  for (const auto& r : list)
    if (r.Type == TResourceId{type, {}} && r.Name == name) return &r;
  return nullptr;
}
}  // namespace

TEST_F(PeIcon, ThreeImagesReplaceTwoInRealPrograms) {
  const QByteArray three = IconFile({16, 24, 48}, 40);
  WriteAll(Path(QStringLiteral("three.ico")), three);
  for (const char* program : {"debug.exe", "last.exe"}) {
    SCOPED_TRACE(program);
    const QString exe = Copy(QLatin1String(program), QStringLiteral("changed.exe"));
    const QByteArray before = ReadAll(exe);
    std::vector<TPeResource> old;
    QString reason;
    ASSERT_TRUE(ReadPeResources(before, old, reason)) << reason.toStdString();
    if (QLatin1String(program) == QLatin1String("last.exe"))
      SaveFuzzSeed("pe_icon", QStringLiteral("three"), FuzzInput(three, before));

    QString error;
    ASSERT_TRUE(ReplaceMainIcon(exe, Path(QStringLiteral("three.ico")), error)) << error.toStdString();

    // icoutils' view: icons 1, 2, 3 and a group of three 14-byte entries (6 + 3 × 14 bytes).
    const QStringList listed = WrestoolList(exe);
    QStringList icons, groups;
    for (const QString& line : listed) {
      if (line.startsWith(QLatin1String("--type=3 "))) icons << line.section(u' ', 1, 2);
      if (line.contains(QLatin1String("'MAINICON'"))) groups << line;
    }
    EXPECT_EQ(icons,
              (QStringList{QStringLiteral("--name=1 --language=1033"), QStringLiteral("--name=2 --language=1033"),
                           QStringLiteral("--name=3 --language=1033")}))
        << listed.join(u'\n').toStdString();
    ASSERT_EQ(groups.size(), 1) << listed.join(u'\n').toStdString();
    EXPECT_TRUE(groups[0].contains(QLatin1String("--type=14")) && groups[0].contains(QLatin1String("size=48")))
        << groups[0].toStdString();

    // The group extracted as an icon file holds the icon file's images byte for byte.
    const QString extracted = Path(QStringLiteral("extracted.ico"));
    const TProgramRun x = RunProgram(QStringLiteral("wrestool"),
                                     {QStringLiteral("-x"), QStringLiteral("--type=14"),
                                      QStringLiteral("--name=MAINICON"), QStringLiteral("-o"), extracted, exe});
    ASSERT_EQ(x.Exit, 0) << x.Err.toStdString();
    EXPECT_EQ(Images(ReadAll(extracted)), Images(three));
    // The data resource is untouched.
    const TProgramRun data = RunProgram(
        QStringLiteral("wrestool"),
        {QStringLiteral("-x"), QStringLiteral("--type=10"), QStringLiteral("--name=DATA"), QStringLiteral("-R"), exe});
    EXPECT_EQ(data.Out.toUtf8(), QByteArray("resource data that must survive"));

    // binutils reads the changed program as a whole: its sections and its resource tree.
    if (HaveTool("x86_64-w64-mingw32-objdump")) {
      const TProgramRun dump = RunProgram(Objdump, {QStringLiteral("-p"), exe});
      EXPECT_EQ(dump.Exit, 0) << dump.Err.toStdString();
      EXPECT_TRUE(dump.Out.contains(QLatin1String("Resource Directory [.rsrc]"))) << dump.Out.toStdString();
      EXPECT_FALSE(dump.Err.contains(QLatin1String("warning"))) << dump.Err.toStdString();
    }

    // The group keeps the old group's reserved and type words; the rest of the program is the same.
    std::vector<TPeResource> now;
    ASSERT_TRUE(ReadPeResources(ReadAll(exe), now, reason)) << reason.toStdString();
    const TPeResource* group = Find(now, RtGroupIcon, {0, QStringLiteral("MAINICON")});
    const TPeResource* oldGroup = Find(old, RtGroupIcon, {0, QStringLiteral("MAINICON")});
    ASSERT_TRUE(group && oldGroup);
    EXPECT_EQ(group->Data.left(4), oldGroup->Data.left(4));
    EXPECT_EQ(group->Data.size(), 48);
    // Code and data before the old resources are the same bytes.
    const qint64 code = RawStart(before, ".text"), resources = RawStart(before, ".rsrc");
    ASSERT_GT(resources, code);
    EXPECT_EQ(ReadAll(exe).mid(code, resources - code), before.mid(code, resources - code));

    // Replacing again, with fewer images, works on the program the writer made.
    ASSERT_TRUE(ReplaceMainIcon(exe, Path(QStringLiteral("two.ico")), error)) << error.toStdString();
    EXPECT_EQ(WrestoolList(exe).filter(QStringLiteral("'MAINICON'")).join(QString()).contains(QLatin1String("size=34")),
              true);
    if (QLatin1String(program) == QLatin1String("last.exe"))
      SaveFuzzSeed("pe_icon", QStringLiteral("changed"), FuzzInput(IconFile({16}, 5), ReadAll(exe)));
  }
}

// Another icon group's image keeps its number and its picture: the new images skip the numbers
// still in use.
TEST_F(PeIcon, AnotherGroupsImageIsNotOverwritten) {
  const QString exe = Copy(QStringLiteral("other.exe"), QStringLiteral("changed-other.exe"));
  const QByteArray three = IconFile({16, 24, 48}, 60);
  WriteAll(Path(QStringLiteral("three.ico")), three);
  QString error;
  ASSERT_TRUE(ReplaceMainIcon(exe, Path(QStringLiteral("three.ico")), error)) << error.toStdString();
  for (const auto& [group, icon] :
       {std::pair{QStringLiteral("MAINICON"), three}, std::pair{QStringLiteral("OTHER"), IconFile({24}, 9)}}) {
    const QString extracted = Path(QStringLiteral("extracted.ico"));
    const TProgramRun x = RunProgram(QStringLiteral("wrestool"),
                                     {QStringLiteral("-x"), QStringLiteral("--type=14"),
                                      QStringLiteral("--name=") + group, QStringLiteral("-o"), extracted, exe});
    ASSERT_EQ(x.Exit, 0) << x.Err.toStdString();
    EXPECT_EQ(Images(ReadAll(extracted)), Images(icon)) << group.toStdString();
  }
  QStringList icons;
  for (const QString& line : WrestoolList(exe))
    if (line.startsWith(QLatin1String("--type=3 "))) icons << line.section(u' ', 1, 1);
  EXPECT_EQ(icons, (QStringList{QStringLiteral("--name=1"), QStringLiteral("--name=2"), QStringLiteral("--name=3"),
                                QStringLiteral("--name=4")}));
}

namespace {
QByteArray Le16(uint16_t v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }
QByteArray Le32(uint32_t v) { return Le16(uint16_t(v & 0xFFFF)) + Le16(uint16_t(v >> 16)); }
// A directory head and one 16-byte entry pointing at offset with size.
QByteArray OneEntry(uint16_t count, uint32_t size, uint32_t offset) {
  return Le16(0) + Le16(1) + Le16(count) + QByteArray(8, '\x10') + Le32(size) + Le32(offset);
}
}  // namespace

// Each broken icon file gives its own error text and leaves the program as it was, byte for byte.
TEST_F(PeIcon, BadIconFilesChangeNothing) {
  const struct {
    const char* Name;
    std::optional<QByteArray> Icon;  // nullopt: no such file
    QString Error;
  } cases[] = {
      {"empty", QByteArray(), IconTexts::Invalid},
      {"five bytes", QByteArray("\0\0\1\0\1", 5), IconTexts::Invalid},
      {"an executable", QByteArray("MZ") + IconFile({16}).mid(2), IconTexts::Invalid},
      {"count beyond the file", Le16(0) + Le16(1) + Le16(3) + QByteArray(16, '\0'), IconTexts::Invalid},
      {"offset overflowing 32 bits", OneEntry(1, 0x20, 0xFFFFFFF0u) + QByteArray(64, 'x'), IconTexts::Invalid},
      {"image beyond the file", OneEntry(1, 100, 22) + QByteArray(99, 'x'), IconTexts::Invalid},
      {"no images", Le16(0) + Le16(1) + Le16(0), IconTexts::Invalid},
      {"1 MiB + 1", IconFile({16}) + QByteArray(IconTexts::MaxIconFileSize + 1 - IconFile({16}).size(), '\0'),
       IconTexts::TooLarge},
      {"missing", std::nullopt, QStringLiteral("No such file or directory (2)")},
  };
  const QString exe = Copy(QStringLiteral("debug.exe"), QStringLiteral("kept.exe"));
  const QByteArray before = ReadAll(exe);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString icon = Path(QStringLiteral("bad.ico"));
    QFile::remove(icon);
    if (c.Icon) {
      ASSERT_TRUE(WriteAll(icon, *c.Icon));
    }
    QString error;
    EXPECT_FALSE(ReplaceMainIcon(exe, icon, error));
    EXPECT_EQ(error, IconTexts::ErrorPrefix + c.Error);
    EXPECT_EQ(ReadAll(exe), before);
    if (c.Icon && c.Icon->size() < 4096)
      SaveFuzzSeed("pe_icon", QStringLiteral("bad-icon-") + QString::number(&c - cases),
                   FuzzInput(*c.Icon, ReadAll(Path(QStringLiteral("last.exe")))));
  }
  EXPECT_EQ(QDir(Dir->path()).entryList({QStringLiteral(".*~")}, QDir::Files | QDir::Hidden), QStringList());
}

// Programs the update cannot work on: each failure has its own reason, and nothing is written.
TEST_F(PeIcon, ProgramsWithoutAUsableIconChangeNothing) {
  const QString icon = Path(QStringLiteral("good.ico"));
  WriteAll(icon, IconFile({16, 32}, 3));
  const QByteArray original = ReadAll(Path(QStringLiteral("debug.exe")));
  std::vector<TPeResource> resources;
  QString reason;
  ASSERT_TRUE(ReadPeResources(original, resources, reason));
  const QByteArray group = Find(resources, RtGroupIcon, {0, QStringLiteral("MAINICON")})->Data;
  const qsizetype groupAt = original.indexOf(group);
  ASSERT_GT(groupAt, 0);
  ASSERT_EQ(original.indexOf(group, groupAt + 1), -1);

  // The section before the resources, grown over them: two sections claim the same addresses.
  const auto u16 = [&](qsizetype at) { return uint32_t(uint8_t(original[at]) | uint8_t(original[at + 1]) << 8); };
  const qsizetype peAt = qsizetype(u16(0x3c) | u16(0x3e) << 16), table = peAt + 24 + u16(peAt + 20);
  qsizetype before = -1;
  for (uint32_t i = 1; i < u16(peAt + 6); ++i)
    if (original.mid(table + 40 * i, 8).startsWith(".rsrc")) before = table + 40 * (i - 1);
  ASSERT_GT(before, 0);
  const auto patched = [&](qsizetype at, const QByteArray& bytes) {
    QByteArray b = original;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* Name;
    QByteArray Program;
    QString Error;
  } cases[] = {
      {"not a program", QByteArray("just text, not a program"), IconTexts::BeginUpdateFailed + QStringLiteral(" (8)")},
      {"no icon group", ReadAll(Path(QStringLiteral("bare.exe"))),
       IconTexts::FindResourceFailed + QStringLiteral(" (2)")},
      {"a listed image missing", patched(groupAt + 6 + 12, Le16(99)), IconTexts::IconLanguageFailed},
      {"a group shorter than its count", patched(groupAt + 4, Le16(200)),
       IconTexts::LockResourceFailed + QStringLiteral(" (8)")},
      {"cut inside its sections", original.left(original.size() / 3),
       IconTexts::LoadLibraryFailed + QStringLiteral(" (8)")},
      {"sections over each other", patched(before + 8, Le32(0x100000)),
       IconTexts::LoadLibraryFailed + QStringLiteral(" (8)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString exe = Path(QStringLiteral("broken.exe"));
    ASSERT_TRUE(WriteAll(exe, c.Program));
    QString error;
    EXPECT_FALSE(ReplaceMainIcon(exe, icon, error));
    EXPECT_EQ(error, IconTexts::ErrorPrefix + c.Error);
    EXPECT_EQ(ReadAll(exe), c.Program);
  }
}

namespace {
// The file offset of a section's header, by name.
qsizetype SectionHeader(const QByteArray& pe, const char* name) {
  const auto u16 = [&](qsizetype at) { return uint32_t(uint8_t(pe[at]) | uint8_t(pe[at + 1]) << 8); };
  const qsizetype peAt = qsizetype(u16(0x3c) | u16(0x3e) << 16), table = peAt + 24 + u16(peAt + 20);
  for (uint32_t i = 0; i < u16(peAt + 6); ++i)
    if (pe.mid(table + 40 * i, 8).startsWith(name)) return table + 40 * i;
  return -1;
}
}  // namespace

// Layouts a linker does not make but a file can hold: the update still gives a program whose
// resources read back with the new group, and which takes another update.
TEST_F(PeIcon, UnusualLayoutsStillReadBack) {
  const QByteArray last = ReadAll(Path(QStringLiteral("last.exe")));
  const qsizetype bss = SectionHeader(last, ".bss"), crt = SectionHeader(last, ".CRT"),
                  rsrc = SectionHeader(last, ".rsrc");
  ASSERT_TRUE(bss > 0 && crt > 0 && rsrc > 0);
  const uint32_t rsrcRaw = uint32_t(uint8_t(last[rsrc + 20]) | uint8_t(last[rsrc + 21]) << 8);
  const auto patched = [&](qsizetype at, const QByteArray& bytes) {
    QByteArray b = last;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* Name;
    QByteArray Program;
  } cases[] = {
      {"an empty section far above the others", patched(bss + 8, Le32(0) + Le32(0x75000000))},
      {"another section's bytes inside the resources'", patched(crt + 16, Le32(0x200) + Le32(rsrcRaw + 0x100))},
  };
  // A small icon: the resources shrink.
  const QByteArray icon = IconFile({16}, 11);
  const auto sectionCount = [](const QByteArray& pe) {
    const qsizetype peAt = qsizetype(uint8_t(pe[0x3c]) | uint8_t(pe[0x3d]) << 8);
    return int(uint8_t(pe[peAt + 6]) | uint8_t(pe[peAt + 7]) << 8);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray image = c.Program;
    QString error;
    ASSERT_TRUE(ReplaceMainIconInImage(image, icon, error)) << error.toStdString();
    std::vector<TPeResource> resources;
    QString reason;
    ASSERT_TRUE(ReadPeResources(image, resources, reason)) << reason.toStdString();
    const TPeResource* group = Find(resources, RtGroupIcon, {0, QStringLiteral("MAINICON")});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Data.size(), 6 + 14);
    // Later updates rewrite the resources where they are: the program does not grow a section each time.
    const int sections = sectionCount(image);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(ReplaceMainIconInImage(image, IconFile({16, 32}, i), error)) << error.toStdString();
      EXPECT_EQ(sectionCount(image), sections);
    }
    SaveFuzzSeed("pe_icon", QStringLiteral("layout-") + QString::number(&c - cases), FuzzInput(icon, c.Program));
  }
}
