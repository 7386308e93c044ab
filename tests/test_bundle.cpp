// Self-contained menus on this machine: the ELF reader and ICU's smaller data library, what a
// runtime holds and how the loader finds it, reuse and removal by later builds, a damaged runtime
// found and reported, and what programs the menu starts are given.
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <iomanip>
#include <iostream>

#include "BundleTestSupport.h"
#include "player/BundleStart.h"
#include "publish/Bundle.h"
#include "publish/IcuData.h"

using namespace BundleTest;

namespace {
// The file of a library loaded into this process, by the start of its name.
QString LoadedLibrary(const QString& prefix) {
  // Each line of the process's memory map ends with the mapped file's path. The path is taken from
  // the first '/' to the end of the line. The first mapping whose file name starts with the prefix
  // wins, so several mappings of one library return the same path. An unreadable map or no match
  // gives an empty string, which the tests treat as "not loaded".
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : maps.readAll().split('\n')) {
    // Anonymous mappings such as the heap or stack carry no path and have no '/', so they are
    // passed over.
    const qsizetype slash = line.indexOf('/');
    if (slash < 0) continue;
    const QString path = QString::fromLocal8Bit(line.mid(slash));
    if (QFileInfo(path).fileName().startsWith(prefix)) return path;
  }
  return {};
}

// Writes the low `size` bytes of value in little-endian order from `at` on; `at + size` must lie
// within b. For example, value 0x1234 with size 2 puts 0x34 at `at` and 0x12 at `at + 1`.
void PutLittle(QByteArray& b, qsizetype at, int size, quint64 value) {
  for (int i = 0; i < size; ++i) b[at + i] = char((value >> (8 * i)) & 0xff);
}

// Reads from the highest byte down, shifting each into place, so bytes 0x34, 0x12 at `at` give
// 0x1234. This is the inverse of PutLittle for the same size.
quint64 GetLittle(const QByteArray& b, qsizetype at, int size) {
  quint64 v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
  return v;
}

// The program loader named by an executable (to run a program against other libraries).
QString LoaderOf(const QString& program) {
  // The interpreter path recorded in the ELF file is returned. Any read failure gives an empty
  // string, and its message is dropped.
  TElfInfo info;
  QString error;
  return ReadElfInfo(program, info, error) ? info.Interpreter : QString();
}
}  // namespace

// The program looks for a runtime's libraries beside its own file, with the kind of run path the
// loader also uses for everything those libraries and the plugins load.
TEST(Bundle, TheProgramLooksForItsLibrariesBesideItself) {
  // Both the player and the menu program must carry the same single search path into the runtime's
  // library folder.
  for (const QString& program : {TestPaths::PlayerBinary(), TestPaths::MenuviaBinary()}) {
    SCOPED_TRACE(program.toStdString());
    TElfInfo info;
    QString error;
    ASSERT_TRUE(ReadElfInfo(program, info, error)) << error.toStdString();
    EXPECT_EQ(info.SearchPath,
              QStringList{QStringLiteral("$ORIGIN/") + BundleLayout::FolderName() + QStringLiteral("/lib")});
    // False means the old-style RPATH, which the glibc loader also applies to the dependencies of
    // dependencies, unlike RUNPATH.
    EXPECT_FALSE(info.SearchPathIsRunpath);
    EXPECT_TRUE(info.Needed.contains(QStringLiteral("libQt6Widgets.so.6")));
    // The engines stay in their plugins.
    EXPECT_FALSE(info.Needed.contains(QStringLiteral("libQt6WebEngineCore.so.6")));
    EXPECT_FALSE(info.Interpreter.isEmpty());
  }
}

// Damaged or hostile files end with a message, never a crash or a huge allocation.
TEST(Bundle, TheElfReaderRefusesDamagedFiles) {
  // The header fields below are read at their ELF64 offsets: byte 4 is the class (2 for 64-bit),
  // 32 holds the program header table's offset, and 56 holds the entry count.
  const QString sample = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqgif.so");
  const QByteArray good = ReadBytes(sample);
  ASSERT_GT(good.size(), 4096) << sample.toStdString();
  ASSERT_EQ(good[4], 2) << "a 64-bit sample is expected";
  // Entries are stepped by 56 bytes, the ELF64 program header size; the header's own entry-size
  // field is not read.
  const qsizetype phoff = qsizetype(GetLittle(good, 32, 8));
  const int phnum = int(GetLittle(good, 56, 2));
  qsizetype dynamicHeader = -1;
  for (int i = 0; i < phnum; ++i)
    if (GetLittle(good, phoff + i * 56, 4) == 2) dynamicHeader = phoff + i * 56;
  ASSERT_GE(dynamicHeader, 0);

  TElfInfo info;
  QString error;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("sample.so"));
  // The unaltered copy must read first, so that each refusal below comes from that case's damage
  // and not from the sample.
  ASSERT_TRUE(WriteBytes(file, good));
  ASSERT_TRUE(ReadElfInfo(file, info, error)) << error.toStdString();
  EXPECT_TRUE(info.Needed.contains(QStringLiteral("libQt6Gui.so.6")));
  EXPECT_EQ(info.Type, ElfTypes::SharedObject);

  // Each case builds its own bytes from the good copy, and every case overwrites the same file
  // before it is read.
  const struct {
    const char* Name;
    std::function<QByteArray()> Make;
  } cases[] = {
      {"empty", [] { return QByteArray(); }},
      {"a script", [] { return QByteArray("#!/bin/sh\necho hello\n"); }},
      {"cut inside the header", [&] { return good.left(40); }},
      {"cut in half", [&] { return good.left(good.size() / 2); }},
      {"program headers beyond the end",
       [&] {
         QByteArray b = good;
         // The table offset becomes four times the file size, far past its end.
         PutLittle(b, 32, 8, quint64(good.size()) * 4);
         return b;
       }},
      {"a huge program header count",
       [&] {
         QByteArray b = good;
         // At 65535 entries of 56 bytes each, about 3.6 MB of headers would be claimed, more than
         // the sample holds.
         PutLittle(b, 56, 2, 0xffff);
         return b;
       }},
      {"a dynamic table larger than the file",
       [&] {
         QByteArray b = good;
         // Offset 32 within a program header is its size in the file. Here it becomes 2^40 bytes,
         // so a reader that trusted it would try a terabyte-sized read.
         PutLittle(b, dynamicHeader + 32, 8, quint64(1) << 40);
         return b;
       }},
      {"section headers beyond the end",
       [&] {
         QByteArray b = good;
         // Offset 40 of the ELF64 header is the section header table's offset, set here to 2^50.
         PutLittle(b, 40, 8, quint64(1) << 50);
         return b;
       }},
      {"an unknown class",
       [&] {
         QByteArray b = good;
         // Neither 1 (32-bit) nor 2 (64-bit), so the class byte matches no known layout.
         b[4] = 7;
         return b;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(WriteBytes(file, c.Make()));
    // The message is cleared per case, so a message left over from an earlier case cannot satisfy
    // the check below.
    error.clear();
    EXPECT_FALSE(ReadElfInfo(file, info, error));
    EXPECT_FALSE(error.isEmpty());
  }
}

// ICU's data library for a player without document engines: the converters Qt reads stay, the
// locale data goes; the library still loads and serves ICU's own tools.
TEST(Bundle, IcuDataForTextKeepsTheConvertersOnly) {
  // The ICU data library Qt loaded into this test process serves as the sample, so the test uses
  // whatever ICU version the machine has.
  const QString library = LoadedLibrary(QStringLiteral("libicudata.so."));
  ASSERT_FALSE(library.isEmpty()) << "Qt in this process uses ICU";
  const QString soname = QFileInfo(library).fileName().section(u'.', 0, 2);  // libicudata.so.72
  ASSERT_TRUE(IsIcuDataLibrary(soname)) << soname.toStdString();
  EXPECT_FALSE(IsIcuDataLibrary(QStringLiteral("libicuuc.so.72")));

  // The package itself: every item, name and bytes, survives a package made of all of them.
  QString error;
  // The package symbol is built from the soname's version field: libicudata.so.72 gives
  // "icudt72_dat". Its range gives where the package lies in the file and how long it is.
  const auto range = FindElfDataSymbol(library, "icudt" + soname.section(u'.', 2).toLatin1() + "_dat", error);
  ASSERT_TRUE(range) << error.toStdString();
  QFile f(library);
  // Only the symbol's bytes are read, starting at its file offset, not the whole library.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly) && f.seek(range->FileOffset));
  const QByteArray package = f.read(range->Size);
  std::vector<TIcuItem> items, again;
  ASSERT_TRUE(ReadIcuPackage(package, items, error)) << error.toStdString();
  ASSERT_GT(items.size(), 1000u);
  // A filter that keeps every item must rebuild an equivalent package. This separates the
  // repacking itself from the choice of items.
  const auto all = IcuPackageWith(
      package, [](const QByteArray&) { return true; }, error);
  ASSERT_TRUE(all);
  ASSERT_TRUE(ReadIcuPackage(*all, again, error));
  ASSERT_EQ(again.size(), items.size());
  std::map<QByteArray, QByteArray> before;
  // Original bytes are kept by item name, so the rebuilt items can be matched whatever their order
  // or new offsets.
  for (const TIcuItem& i : items) before[i.Name] = package.mid(i.Offset, i.Size);
  for (const TIcuItem& i : again) {
    // Each rebuilt item must start on a 16-byte boundary. Its listed size may include padding, so
    // only a prefix match is required.
    EXPECT_EQ(i.Offset % 16, 0) << i.Name.constData();
    // An item's bytes are followed by at most its alignment's padding.
    EXPECT_TRUE(all->mid(i.Offset, i.Size).startsWith(before[i.Name])) << i.Name.constData();
  }

  // The whole library file comes back with a smaller package inside, not just the package.
  const auto smaller = IcuDataLibraryForText(library, error);
  ASSERT_TRUE(smaller) << error.toStdString();
  EXPECT_LT(smaller->size(), QFileInfo(library).size() / 3);
  QTemporaryDir dir;
  const QString written = dir.filePath(soname);
  ASSERT_TRUE(WriteBytes(written, *smaller));
  TElfInfo info;
  // The rewritten file must still parse as ELF and keep its soname; the loader finds it under that
  // name.
  ASSERT_TRUE(ReadElfInfo(written, info, error)) << error.toStdString();
  EXPECT_EQ(info.Soname, soname);

  const QString uconv = QStandardPaths::findExecutable(QStringLiteral("uconv"));
  // Without ICU's command-line converter the smaller library is only checked as a file, never
  // loaded.
  if (uconv.isEmpty()) GTEST_SKIP() << "uconv (icu-devtools) is not installed: the library was not loaded";
  const QString loader = LoaderOf(uconv);
  ASSERT_FALSE(loader.isEmpty());
  // The ELF interpreter is started directly with --library-path, so uconv resolves libicudata from
  // `folder` ahead of the system's copy. The result is the exit status and standard output. A run
  // that hangs is abandoned after 30 seconds.
  auto run = [&](const QString& folder, const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(loader, QStringList{QStringLiteral("--library-path"), folder, uconv} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
  };
  // Windows-1251 "Привет" through the smaller library's converter.
  const QByteArray cyrillic("\xcf\xf0\xe8\xe2\xe5\xf2");
  const auto converted = run(
      dir.path(), {QStringLiteral("-f"), QStringLiteral("windows-1251"), QStringLiteral("-t"), QStringLiteral("utf-8")},
      cyrillic);
  // A zero status with the right text shows the smaller library loaded and its converter table
  // worked.
  EXPECT_EQ(converted.first, 0);
  EXPECT_EQ(converted.second, QStringLiteral("Привет"));
  // Transliteration data went with the locale data; the whole library has it.
  const QStringList latin{QStringLiteral("-x"), QStringLiteral("Any-Latin")};
  // The same request fails against the smaller library but succeeds against the folder of the
  // whole one. This shows the failure comes from the removed data.
  EXPECT_NE(run(dir.path(), latin, "Привет").first, 0);
  const auto whole = run(QFileInfo(library).absolutePath(), latin, "Привет");
  EXPECT_EQ(whole.first, 0);
  EXPECT_EQ(whole.second, QStringLiteral("Privet"));
}

// ICU's data for the document engines: locale data for every locale, names of languages, regions,
// currencies, units and time zones only in the menu's languages (others fall back to the root
// names), no transliterators; the library still loads and converts.
TEST(Bundle, IcuDataForDocumentsKeepsLocaleDataAndTheMenusNames) {
  // "en" comes first although not asked for, and the region is dropped from "de-DE". "no" brings
  // "nb" with it, and "C" adds nothing.
  const QStringList languages = IcuLanguagesFor({QStringLiteral("de-DE"), QStringLiteral("no"), QStringLiteral("C")});
  EXPECT_EQ(languages,
            (QStringList{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("no"), QStringLiteral("nb")}));
  const struct {
    const char* Name;
    bool Kept;
  } items[] = {
      {"de.res", true},
      {"ja_JP.res", true},
      {"coll/zh.res", true},
      {"brkitr/cjdict.dict", true},
      {"zoneinfo64.res", true},
      {"ibm-37_P100-1995.cnv", true},
      {"lang/de.res", true},
      {"lang/de_CH.res", true},
      {"region/en_GB.res", true},
      {"curr/nb.res", true},
      {"lang/root.res", true},
      {"curr/pool.res", true},
      {"zone/tzdbNames.res", true},
      {"curr/supplementalData.res", true},
      {"unit/res_index.res", true},
      {"lang/fr.res", false},
      {"region/zh_Hant_HK.res", false},
      {"curr/ars.res", false},
      {"unit/ja.res", false},
      {"zone/sr_Latn.res", false},
      {"translit/root.res", false},
      {"translit/el.res", false},
      {"unames.icu", false},
  };
  // Every sample name is judged on its own against the language list above.
  for (const auto& item : items) EXPECT_EQ(IsIcuItemForDocuments(item.Name, languages), item.Kept) << item.Name;

  const QString library = LoadedLibrary(QStringLiteral("libicudata.so."));
  ASSERT_FALSE(library.isEmpty());
  QString error;
  const auto smaller = IcuDataLibraryWith(
      library, [&](const QByteArray& name) { return IsIcuItemForDocuments(name, languages); }, error);
  ASSERT_TRUE(smaller) << error.toStdString();
  // At least 8,000,000 bytes must be gone.
  EXPECT_LT(smaller->size(), QFileInfo(library).size() - 8'000'000);
  QTemporaryDir dir;
  ASSERT_TRUE(WriteBytes(dir.filePath(QFileInfo(library).fileName().section(u'.', 0, 2)), *smaller));
  const QString uconv = QStandardPaths::findExecutable(QStringLiteral("uconv"));
  if (uconv.isEmpty()) GTEST_SKIP() << "uconv (icu-devtools) is not installed: the library was not loaded";
  auto run = [&](const QStringList& args, const QByteArray& input) {
    QProcess p;
    // The interpreter is looked up again on every run. An empty result would make the start fail
    // and show up as a failed conversion.
    p.start(LoaderOf(uconv), QStringList{QStringLiteral("--library-path"), dir.path(), uconv} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
  };
  const auto converted =
      run({QStringLiteral("-f"), QStringLiteral("shift_jis"), QStringLiteral("-t"), QStringLiteral("utf-8")},
          "\x93\xfa\x96\x7b");
  // A kept converter outside the Cyrillic one must still work: Shift_JIS input to UTF-8.
  EXPECT_EQ(converted.first, 0);
  EXPECT_EQ(converted.second, QStringLiteral("日本"));
  // The transliteration rules were dropped, so this request must fail.
  EXPECT_NE(run({QStringLiteral("-x"), QStringLiteral("Any-Latin")}, "Привет").first, 0);
}

TEST(Bundle, IcuPackagesAndDataLibrariesThatDoNotFitAreRefused) {
  const QString library = LoadedLibrary(QStringLiteral("libicudata.so."));
  ASSERT_FALSE(library.isEmpty());
  QString error;
  // For "libicudata.so.72.1", field 2 of the name is "72", so the symbol is "icudt72_dat".
  const QByteArray symbol = "icudt" + QFileInfo(library).fileName().section(u'.', 2, 2).toLatin1() + "_dat";
  const auto range = FindElfDataSymbol(library, symbol, error);
  ASSERT_TRUE(range) << symbol.constData() << ": " << error.toStdString();
  QByteArray bytes = ReadBytes(library);
  // The package is cut from a copy of the whole file. The same copy is damaged later to test
  // in-place shrinking.
  const QByteArray package = bytes.mid(range->FileOffset, range->Size);
  std::vector<TIcuItem> items;
  const struct {
    const char* Name;
    std::function<void(QByteArray&)> Damage;
  } packages[] = {
      {"not a package", [](QByteArray& p) { p[2] = 0; }},
      {"cut short", [](QByteArray& p) { p.truncate(64); }},
      {"more items than it can hold", [](QByteArray& p) { PutLittle(p, GetLittle(p, 0, 2), 4, 0x7fffffff); }},
      {"a name outside it",
       [](QByteArray& p) { PutLittle(p, qsizetype(GetLittle(p, 0, 2)) + 4, 4, quint64(p.size()) + 10); }},
  };
  for (const auto& c : packages) {
    SCOPED_TRACE(c.Name);
    QByteArray damaged = package;
    c.Damage(damaged);
    // The reader and the filtering rebuild must both refuse, since the rebuild reads the same
    // structure.
    EXPECT_FALSE(ReadIcuPackage(damaged, items, error));
    EXPECT_FALSE(IcuPackageWith(damaged, IsIcuItemForText, error));
  }
  // Something after the data in its segment: the library cannot be made smaller in place.
  bytes[range->FileOffset + range->Size] = 1;
  // The byte just after the package is changed in the copy. This requires the package not to end
  // the file.
  QTemporaryDir dir;
  const QString file = dir.filePath(QFileInfo(library).fileName());
  ASSERT_TRUE(WriteBytes(file, bytes));
  // The replacement is well-formed and smaller, so the refusal can only come from the byte after
  // the old data.
  EXPECT_FALSE(ElfWithSmallerData(file, symbol, package.left(1024), error));
  EXPECT_FALSE(error.isEmpty());
  // Nor can it grow.
  ASSERT_TRUE(WriteBytes(file, ReadBytes(library)));
  // The untouched library is written back first. The refusal then comes only from the 32 extra
  // bytes.
  EXPECT_FALSE(ElfWithSmallerData(file, symbol, package + QByteArray(32, 'x'), error));
}

TEST(Bundle, WebLocaleFiles) {
  // Only these files exist to choose from. A language with no matching file falls back to en-US
  // alone.
  const QStringList available{QStringLiteral("de.pak"),    QStringLiteral("en-GB.pak"), QStringLiteral("en-US.pak"),
                              QStringLiteral("nb.pak"),    QStringLiteral("pt-BR.pak"), QStringLiteral("pt-PT.pak"),
                              QStringLiteral("zh-CN.pak"), QStringLiteral("zh-TW.pak")};
  const struct {
    QStringList Languages;
    QStringList Expected;
  } cases[] = {
      {{}, {QStringLiteral("en-US.pak")}},
      {{QStringLiteral("de-DE"), QStringLiteral("de")}, {QStringLiteral("en-US.pak"), QStringLiteral("de.pak")}},
      {{QStringLiteral("pt_BR")}, {QStringLiteral("en-US.pak"), QStringLiteral("pt-BR.pak")}},
      {{QStringLiteral("zh-Hant-TW")}, {QStringLiteral("en-US.pak"), QStringLiteral("zh-TW.pak")}},
      {{QStringLiteral("zh-Hans-CN")}, {QStringLiteral("en-US.pak"), QStringLiteral("zh-CN.pak")}},
      {{QStringLiteral("no-NO")}, {QStringLiteral("en-US.pak"), QStringLiteral("nb.pak")}},
      {{QStringLiteral("en-GB")}, {QStringLiteral("en-US.pak"), QStringLiteral("en-GB.pak")}},
      {{QStringLiteral("xx-YY")}, {QStringLiteral("en-US.pak")}},
  };
  // en-US always leads. Underscores read as hyphens, and script subtags are dropped, so zh-Hant-TW
  // gives zh-TW. "no" maps to nb, and de-DE with de yields de.pak once.
  for (const auto& c : cases)
    EXPECT_EQ(WebLocaleFiles(available, c.Languages), c.Expected) << c.Languages.join(u',').toStdString();
}

// ---- menus built on this machine ----

class BundleMenu : public ::testing::Test {
 protected:
  // Each test gets a fresh project folder and output folder, removed when the fixture is
  // destroyed.
  QTemporaryDir Project, Output;

  QString PlainProject() {
    // The page's on-show exit action makes a built player end by itself once its first page is
    // shown.
    return MakeProject(Project.path(), [](TPageData& page) { page.OnShowActions.Actions.push_back(Action(ctExit)); });
  }

  // The built player is named autorun at the top of the output folder.
  QString Player() const { return QDir(Output.path()).filePath(QStringLiteral("autorun")); }
  QString RuntimeFile(const QString& relative) const { return QDir(Runtime(Output.path())).filePath(relative); }
  // A manifest that cannot be read fails the test but still returns a default manifest, so the
  // caller goes on.
  TBundleManifest Manifest() const {
    TBundleManifest m;
    QString error;
    EXPECT_TRUE(ReadBundleManifest(Output.path(), m, error)) << error.toStdString();
    return m;
  }
  // Group 2 is the reused count: "With its libraries: 120 files, 40 MB (118 reused)" gives 118. A
  // build output without that line gives -1.
  static int Reused(const QString& output) {
    static const QRegularExpression pattern(
        QStringLiteral("With its libraries: (\\d+) files, \\d+ MB \\((\\d+) reused\\)"));
    const auto m = pattern.match(output);
    return m.hasMatch() ? m.captured(2).toInt() : -1;
  }
  // Group 1 is the total: the line above gives 120, or -1 when absent.
  static int FileCount(const QString& output) {
    static const QRegularExpression pattern(QStringLiteral("With its libraries: (\\d+) files"));
    const auto m = pattern.match(output);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  // Every ELF file of the folder needs only what the runtime holds or the desktop provides.
  void ExpectClosureComplete(const QString& folder) {
    // Libraries are looked for only in the runtime's one flat library folder.
    const QDir lib(QDir(Runtime(folder)).filePath(BundleLayout::Libraries));
    for (const QString& relative : ElfFiles(folder)) {
      TElfInfo info;
      QString error;
      ASSERT_TRUE(ReadElfInfo(QDir(folder).filePath(relative), info, error)) << relative.toStdString();
      // A sanitizer's build carries the sanitizers' runtimes as the system has them, with their
      // debug information.
      const bool sanitizerRuntime =
          SanitizedBuild && (QFileInfo(relative).fileName().startsWith(QLatin1String("libasan")) ||
                             QFileInfo(relative).fileName().startsWith(QLatin1String("libubsan")));
      // Debug sections are allowed outside the runtime folder, and inside it only for a sanitizer
      // build's own runtimes.
      EXPECT_TRUE(info.DebugSections.isEmpty() || !relative.startsWith(BundleLayout::FolderName()) || sanitizerRuntime)
          << relative.toStdString() << " carries " << info.DebugSections.join(u' ').toStdString();
      // Every needed name must either be one the bundle leaves to the desktop or sit as a file in
      // the runtime's library folder.
      for (const QString& name : info.Needed)
        EXPECT_TRUE(IsExcludedFromBundle(name) || lib.exists(name))
            << relative.toStdString() << " needs " << name.toStdString();
    }
  }

  // No two files of the runtime hold the same bytes.
  void ExpectNoDuplicates(const QString& folder) {
    // Files are keyed by SHA-256 of their contents. The first path seen for a hash is kept, so a
    // clash names both copies.
    std::map<QByteArray, QString> seen;
    for (const auto& [path, info] : Listing(Runtime(folder))) {
      QFile f(QDir(Runtime(folder)).filePath(path));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      QCryptographicHash hash(QCryptographicHash::Sha256);
      hash.addData(&f);
      const auto [it, added] = seen.emplace(hash.result(), path);
      EXPECT_TRUE(added) << path.toStdString() << " repeats " << it->second.toStdString();
    }
  }
};

TEST_F(BundleMenu, APlainMenuCarriesWhatItNeedsAndNothingMore) {
  QString output;
  // A non-empty result from the build is taken as success. The captured output carries its summary
  // line.
  ASSERT_FALSE(BuildMenu(PlainProject(), Output.path(), true, &output).isEmpty());
  const TBundleManifest manifest = Manifest();
  // With only an exit action, just the core and display parts are expected.
  EXPECT_EQ(manifest.Parts, (QStringList{BundleParts::Core, BundleParts::Display}));
  // The manifest must list exactly the count the build reported.
  EXPECT_EQ(int(manifest.Files.size()), FileCount(output)) << output.toStdString();

  for (const char* expected :
       {"lib/libQt6Core.so.6", "lib/libQt6Gui.so.6", "lib/libQt6Widgets.so.6", "lib/libicuuc.so.72",
        "lib/libicudata.so.72", "lib/libQt6XcbQpa.so.6", "plugins/platforms/libqxcb.so",
        "plugins/platforms/libqoffscreen.so", "plugins/imageformats/libqjpeg.so", "plugins/imageformats/libqgif.so"})
    EXPECT_TRUE(QFileInfo(RuntimeFile(QString::fromLatin1(expected))).isFile()) << expected;
  // Left to the desktop, and parts of engines this menu does not use.
  for (const char* left : {"lib/libc.so.6",
                           "lib/libstdc++.so.6",
                           "lib/libgcc_s.so.1",
                           "lib/libX11.so.6",
                           "lib/libxcb.so.1",
                           "lib/libGL.so.1",
                           "lib/libEGL.so.1",
                           "lib/libfontconfig.so.1",
                           "lib/libfreetype.so.6",
                           "lib/libdbus-1.so.3",
                           "lib/libwayland-client.so.0",
                           "lib/libpulse.so.0",
                           "lib/libz.so.1",
                           "lib/libQt6WebEngineCore.so.6",
                           "lib/libQt6Multimedia.so.6",
                           "lib/libQt6Pdf.so.6",
                           "lib/libgstreamer-1.0.so.0",
                           "resources",
                           "gstreamer",
                           "libexec",
                           "plugins/multimedia"})
    EXPECT_FALSE(QFileInfo::exists(RuntimeFile(QString::fromLatin1(left)))) << left;
  // Every library the bundle leaves to the desktop must be missing from the runtime, beyond the
  // samples above.
  for (const QString& name : BundleExcludedLibraries())
    EXPECT_FALSE(QFileInfo::exists(RuntimeFile(BundleLayout::Libraries + u'/' + name))) << name.toStdString();
  // ICU's data for text only.
  EXPECT_LT(QFileInfo(RuntimeFile(QStringLiteral("lib/libicudata.so.72"))).size(),
            QFileInfo(LoadedLibrary(QStringLiteral("libicudata.so."))).size() / 3);
  // Qt takes its plugins from the runtime.
  const QString conf = QString::fromUtf8(ReadBytes(QDir(Output.path()).filePath(BundleLayout::QtConf)));
  // qt.conf points Qt's prefix at the runtime folder and its plugins at that folder's plugins.
  EXPECT_TRUE(conf.contains(QStringLiteral("Prefix = ") + BundleLayout::FolderName())) << conf.toStdString();
  EXPECT_TRUE(conf.contains(QStringLiteral("Plugins = plugins")));

  ExpectClosureComplete(Output.path());
  ExpectNoDuplicates(Output.path());
  // Anyone may read it (a disc is mounted for the user who inserted it).
  for (const auto& [path, info] : Listing(Output.path()))
    EXPECT_TRUE(QFile::permissions(QDir(Output.path()).filePath(path)) & QFile::ReadOther) << path.toStdString();

  // The loader itself finds every library the runtime holds there, those the libraries need too.
  const QString loader = LoaderOf(Player());
  ASSERT_FALSE(loader.isEmpty());
  // Only PATH is set, so no library path from the test's own environment can steer what the loader
  // resolves.
  QProcessEnvironment clean;
  clean.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
  // --list makes the ELF interpreter print how each needed library resolves, without running the
  // program.
  const TRun list = RunProgram(loader, {QStringLiteral("--list"), Player()}, clean);
  ASSERT_EQ(list.ExitCode, 0) << list.Err.toStdString();
  EXPECT_FALSE(list.Out.contains(QStringLiteral("not found"))) << list.Out.toStdString();
  const QString lib = QFileInfo(RuntimeFile(BundleLayout::Libraries)).canonicalFilePath();
  int fromRuntime = 0;
  for (const QString& line : list.Out.split(u'\n', Qt::SkipEmptyParts)) {
    if (!line.contains(QStringLiteral("=> "))) continue;  // the loader itself
    // A line such as "libQt6Core.so.6 => /out/x/lib/libQt6Core.so.6 (0x...)" gives the name from
    // its first word and the path from the word after "=> ".
    const QString name = line.trimmed().section(u' ', 0, 0);
    const QString path = line.section(QStringLiteral("=> "), 1).section(u' ', 0, 0);
    // Libraries the runtime does not hold come from the system and are not checked.
    if (!QFileInfo::exists(QDir(lib).filePath(name))) continue;
    // Canonical paths are compared, so symbolic links in either path cannot hide a library loaded
    // from elsewhere.
    EXPECT_EQ(QFileInfo(path).canonicalPath(), lib) << line.toStdString();
    ++fromRuntime;
  }
  // More than 15 matched libraries show the runtime's folder really was used, not just listed.
  EXPECT_GT(fromRuntime, 15) << list.Out.toStdString();

  // And it runs: its page's exit action ends it.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Offscreen lets the player run without a display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QTemporaryDir runtimeDir;  // Qt's own notice about a missing one is not the menu's
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
  const TRun run = RunProgram(Player(), {}, env, 60000);
  EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  // Any message on standard error fails the test, not just a non-zero status.
  EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
}

// Engines bring their parts, and a later build of a menu without them takes them away.
TEST_F(BundleMenu, EnginesBringTheirPartsAndTakeThemAlong) {
  // A media player object on top of the document project makes the build pull in all three engine
  // parts.
  const QString project = MakeDocumentsProject(
      Project.path(), {10, 10, 200, 150}, Qt::green, {220, 10, 200, 150}, Qt::blue, [](TPageData& page) {
        AddPageObject(page, otMediaPlayer, QStringLiteral("Player"), {10, 200, 200, 150});
      });
  ASSERT_FALSE(BuildMenu(project, Output.path(), true).isEmpty());
  const TBundleManifest manifest = Manifest();
  // Parts are checked by membership, since the order of extra parts is left to the build.
  for (const QString& part : {BundleParts::Media, BundleParts::Pdf, BundleParts::Web})
    EXPECT_TRUE(manifest.Parts.contains(part)) << part.toStdString();
  for (const char* expected :
       {"lib/libQt6WebEngineCore.so.6", "lib/libQt6Pdf.so.6", "lib/libQt6Multimedia.so.6", "lib/libgstreamer-1.0.so.0",
        "lib/libnss3.so", "libexec/QtWebEngineProcess", "libexec/gst-plugin-scanner",
        "resources/qtwebengine_resources.pak", "translations/qtwebengine_locales/en-US.pak",
        "plugins/multimedia/libgstreamermediaplugin.so", "plugins/xcbglintegrations/libqxcb-glx-integration.so",
        "gstreamer/libgstcoreelements.so", "gstreamer/libgstplayback.so", "gstreamer/libgstwavparse.so"})
    EXPECT_TRUE(QFileInfo(RuntimeFile(QString::fromLatin1(expected))).isFile()) << expected;
  // Developer-tools resources are left out even though the web engine is present.
  EXPECT_FALSE(QFileInfo::exists(RuntimeFile(QStringLiteral("resources/qtwebengine_devtools_resources.pak"))));
  // The helpers find the runtime's libraries relative to themselves.
  for (const QString& helper : {BundleLayout::WebHelper, BundleLayout::GStreamerScanner}) {
    TElfInfo info;
    QString error;
    // The helpers sit one folder below the runtime, beside lib, so their own search path must
    // climb one level.
    ASSERT_TRUE(ReadElfInfo(RuntimeFile(BundleLayout::Helpers + u'/' + helper), info, error));
    EXPECT_EQ(info.SearchPath, QStringList{QStringLiteral("$ORIGIN/../lib")}) << helper.toStdString();
    EXPECT_FALSE(info.SearchPathIsRunpath);
    EXPECT_TRUE(QFileInfo(RuntimeFile(BundleLayout::Helpers + u'/' + helper)).isExecutable());
  }
  // The document engines get ICU's data less what none of them reads: well over what Qt alone needs.
  const qint64 whole = QFileInfo(LoadedLibrary(QStringLiteral("libicudata.so."))).size(),
               documents = QFileInfo(RuntimeFile(QStringLiteral("lib/libicudata.so.72"))).size();
  // Between half of the whole library and 8,000,000 bytes under it, so document locale data stayed
  // while other items went.
  EXPECT_LT(documents, whole - 8'000'000);
  EXPECT_GT(documents, whole / 2);
  ExpectClosureComplete(Output.path());
  ExpectNoDuplicates(Output.path());

  // The same folder, a menu without engines: their parts go, ICU's data shrinks again.
  QTemporaryDir plain;
  // The same output folder is reused on purpose, so the build must remove what the earlier one
  // added.
  const QString plainProject = MakeProject(plain.path(), [](TPageData&) {});
  ASSERT_FALSE(BuildMenu(plainProject, Output.path(), true).isEmpty());
  EXPECT_EQ(Manifest().Parts, (QStringList{BundleParts::Core, BundleParts::Display}));
  // Whole folders of engine files must be gone, not just emptied.
  for (const char* gone : {"lib/libQt6WebEngineCore.so.6", "libexec", "resources", "translations", "gstreamer",
                           "plugins/multimedia", "plugins/xcbglintegrations"})
    EXPECT_FALSE(QFileInfo::exists(RuntimeFile(QString::fromLatin1(gone)))) << gone;
  // Back under a third of the system library, the same bound as a plain menu built from scratch.
  EXPECT_LT(QFileInfo(RuntimeFile(QStringLiteral("lib/libicudata.so.72"))).size(),
            QFileInfo(LoadedLibrary(QStringLiteral("libicudata.so."))).size() / 3);
  // After removals nothing left behind may need a library that went.
  ExpectClosureComplete(Output.path());
}

// A second build reuses what is unchanged and replaces what is not; a build with system libraries
// removes the runtime; a folder of that name that a build did not make is left alone.
TEST_F(BundleMenu, LaterBuildsReuseReplaceAndRemove) {
  const QString project = PlainProject();
  QString output;
  ASSERT_FALSE(BuildMenu(project, Output.path(), true, &output).isEmpty());
  // A first build into an empty folder reuses nothing.
  EXPECT_EQ(Reused(output), 0) << output.toStdString();
  const QString core = RuntimeFile(QStringLiteral("lib/libQt6Core.so.6"));
  const QString widgets = RuntimeFile(QStringLiteral("lib/libQt6Widgets.so.6"));
  // This snapshot lets later builds be checked file by file for untouched entries.
  const auto before = Listing(Output.path());
  const QByteArray widgetsBytes = ReadBytes(widgets);

  ASSERT_FALSE(BuildMenu(project, Output.path(), true, &output).isEmpty());
  // An unchanged second build must reuse every file it lists.
  EXPECT_EQ(Reused(output), FileCount(output)) << output.toStdString();
  const auto after = Listing(Output.path());
  for (const auto& [path, info] : before) {
    // The manifest is written by every build, so it is left out of the comparison of runtime
    // entries.
    if (path.startsWith(BundleLayout::FolderName() + u'/') && !path.endsWith(BundleLayout::ManifestName)) {
      EXPECT_EQ(after.at(path), info) << path.toStdString();
    }
  }

  // A file cut short is written again; the rest is reused.
  {
    QFile f(widgets);
    // The scope closes the file before the next build reads it.
    ASSERT_TRUE(f.resize(1000));
  }
  ASSERT_FALSE(BuildMenu(project, Output.path(), true, &output).isEmpty());
  // Exactly one file, the cut one, is written again, and its bytes come back whole.
  EXPECT_EQ(Reused(output), FileCount(output) - 1) << output.toStdString();
  EXPECT_EQ(ReadBytes(widgets), widgetsBytes);
  // An untouched file keeps its listed entry across that build.
  EXPECT_EQ(Listing(Output.path()).at(QDir(Output.path()).relativeFilePath(core)),
            before.at(QDir(Output.path()).relativeFilePath(core)));

  // A build stopped half-way: the next one finishes it, reusing what the first wrote, and removes
  // what no build lists.
  {
    // Marking the manifest incomplete makes the folder look like a build that stopped.
    TBundleManifest manifest = Manifest();
    manifest.Complete = false;
    QString error;
    ASSERT_TRUE(WriteBundleManifest(Output.path(), manifest, error));
  }
  // One file no build lists and one named like a half-written temporary file; both must go.
  const QString stray = RuntimeFile(QStringLiteral("lib/libstray.so.1")),
                partial = RuntimeFile(QStringLiteral("lib/.libQt6Gui.so.6.partial"));
  ASSERT_TRUE(WriteBytes(stray, "stray") && WriteBytes(partial, "partial"));
  ASSERT_FALSE(BuildMenu(project, Output.path(), true, &output).isEmpty());
  // Everything listed was already there, so all of it is reused even though the manifest said
  // unfinished.
  EXPECT_EQ(Reused(output), FileCount(output)) << output.toStdString();
  EXPECT_TRUE(Manifest().Complete);
  EXPECT_FALSE(QFileInfo::exists(stray));
  EXPECT_FALSE(QFileInfo::exists(partial));

  // With the system's libraries: nothing of the runtime is left, and the menu still runs.
  ASSERT_FALSE(BuildMenu(project, Output.path(), false, &output).isEmpty());
  // A system-libraries build removes the runtime folder and qt.conf together.
  EXPECT_FALSE(QFileInfo::exists(Runtime(Output.path())));
  EXPECT_FALSE(QFileInfo::exists(QDir(Output.path()).filePath(BundleLayout::QtConf)));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  EXPECT_EQ(RunProgram(Player(), {}, env, 60000).ExitCode, 0);

  // Someone's own folder of that name.
  const QString notes = QDir(Runtime(Output.path())).filePath(QStringLiteral("notes.txt"));
  // The runtime was just removed, so this folder now has no manifest and counts as not made by a
  // build.
  ASSERT_TRUE(WriteBytes(notes, "mine"));
  for (bool selfContained : {true, false}) {
    // The command-line program is run directly so its exit status and standard error can be
    // checked. Both kinds of build must refuse and leave the file as it was.
    const TRun build = RunProgram(
        TestPaths::CliBinary(),
        {QStringLiteral("build"), project, QStringLiteral("-o"), Output.path(), QStringLiteral("--player"),
         StrippedProgram(), selfContained ? QStringLiteral("--self-contained") : QStringLiteral("--system-libraries")});
    EXPECT_EQ(build.ExitCode, 1);
    EXPECT_TRUE(build.Err.contains(QStringLiteral("was not made by a build"))) << build.Err.toStdString();
    EXPECT_EQ(ReadBytes(notes), QByteArray("mine"));
  }
}

// The player finds a runtime's damage file by file before it loads anything of it.
TEST_F(BundleMenu, DamageIsFoundFileByFile) {
  ASSERT_FALSE(BuildMenu(PlainProject(), Output.path(), true).isEmpty());
  // An intact runtime must be found with no damage and the same parts the build recorded.
  const TBundleStart whole = CheckBundle(Player());
  EXPECT_TRUE(whole.Found);
  EXPECT_TRUE(whole.Damaged.isEmpty()) << whole.Damaged.join(u'\n').toStdString();
  EXPECT_EQ(whole.Parts, (QStringList{BundleParts::Core, BundleParts::Display}));

  // Reported names carry the runtime folder's name in front.
  const QString rt = BundleLayout::FolderName() + u'/';
  // The case table is built before any damage, so the "cut short" message takes the library's
  // whole size as the expected one.
  const struct {
    const char* Name;
    QString File;  // relative to the runtime
    bool Remove;   // else cut to 1000 bytes
    QString Reported;
    bool QtCanShowBox;
  } cases[] = {
      {"a missing library", QStringLiteral("lib/libtiff.so.6"), true,
       BundleStartTexts::Missing.arg(rt + QStringLiteral("lib/libtiff.so.6")), true},
      {"a library cut short", QStringLiteral("lib/libicuuc.so.72"), false,
       BundleStartTexts::Short.arg(rt + QStringLiteral("lib/libicuuc.so.72"))
           .arg(1000)
           .arg(QFileInfo(RuntimeFile(QStringLiteral("lib/libicuuc.so.72"))).size()),
       true},
      {"the display's library", QStringLiteral("lib/libQt6XcbQpa.so.6"), true,
       BundleStartTexts::Missing.arg(rt + QStringLiteral("lib/libQt6XcbQpa.so.6")), false},
      {"the list of files", BundleLayout::ManifestName, true, BundleStartTexts::NoList.arg(BundleLayout::FolderName()),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = RuntimeFile(c.File);
    // The bytes are kept so each case can restore the file. Every case thus starts from an intact
    // runtime.
    const QByteArray bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.isEmpty());
    if (c.Remove) {
      ASSERT_TRUE(QFile::remove(file));
    } else {
      ASSERT_TRUE(QFile(file).resize(1000));
    }
    const TBundleStart damaged = CheckBundle(Player());
    EXPECT_TRUE(damaged.Found);
    EXPECT_EQ(damaged.Damaged, QStringList{c.Reported});
    // Losing the display library or the list of files leaves Qt unable to show its own box; a
    // plain missing library does not.
    EXPECT_EQ(damaged.QtCanShowBox, c.QtCanShowBox);
    ASSERT_TRUE(WriteBytes(file, bytes));
    // After the restore the check must be clean again, which keeps the cases independent.
    EXPECT_TRUE(CheckBundle(Player()).Damaged.isEmpty());
  }
  // A build that was stopped before it finished.
  TBundleManifest manifest;
  QString error;
  ASSERT_TRUE(ReadBundleManifest(Output.path(), manifest, error));
  manifest.Complete = false;
  ASSERT_TRUE(WriteBundleManifest(Output.path(), manifest, error));
  // An intact runtime whose manifest says unfinished is reported only as unfinished.
  EXPECT_EQ(CheckBundle(Player()).Damaged, QStringList{BundleStartTexts::Unfinished.arg(BundleLayout::FolderName())});

  // No runtime, or an empty folder of its name: nothing to use, nothing damaged.
  QTemporaryDir bare;
  const QString other = bare.filePath(QStringLiteral("autorun"));
  // Neither a missing runtime folder nor an empty one counts as found.
  EXPECT_FALSE(CheckBundle(other).Found);
  ASSERT_TRUE(QDir().mkpath(Runtime(bare.path())));
  EXPECT_FALSE(CheckBundle(other).Found);
}

// A damaged runtime ends the player with a non-zero status and names the file: on standard error,
// and in a message box when a display is there (Qt's own when its display plugins are whole, the
// desktop's dialog program when not).
TEST_F(BundleMenu, ADamagedRuntimeIsReportedAndThePlayerFails) {
  ASSERT_FALSE(BuildMenu(PlainProject(), Output.path(), true).isEmpty());
  // A virtual X server gives the player a real display for the cases that need one.
  TXvfb x;
  if (!x.Start()) GTEST_SKIP() << "Xvfb is not available";
  QTemporaryDir work;
  // Stands in for the desktop's dialog program: records what it was asked to show.
  const QString dialogs = work.filePath(QStringLiteral("bin"));
  // The fake dialog program writes each of its arguments on a line of this file.
  const QString shown = work.filePath(QStringLiteral("zenity.txt"));
  ASSERT_TRUE(WriteBytes(dialogs + QStringLiteral("/zenity"),
                         "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + shown.toLocal8Bit() + "'\n"));
  // Only an owner-executable script can be found and run through PATH.
  QFile::setPermissions(dialogs + QStringLiteral("/zenity"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString log = work.filePath(QStringLiteral("messages.log"));

  const struct {
    const char* Name;
    QString File;
    bool Display;
    bool QtBox;  // else the desktop's dialog
  } cases[] = {
      {"no display", QStringLiteral("lib/libtiff.so.6"), false, false},
      {"a display", QStringLiteral("lib/libtiff.so.6"), true, true},
      {"a display without Qt's display plugin", QStringLiteral("plugins/platforms/libqxcb.so"), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Outputs from the previous case are removed, so each check sees only this run.
    QFile::remove(log);
    QFile::remove(shown);
    const QString file = RuntimeFile(c.File);
    const QString aside = work.filePath(QStringLiteral("aside"));
    QFile::remove(aside);
    // The file is moved aside rather than deleted, so the same bytes can be put back at the end of
    // the case.
    ASSERT_TRUE(QFile::rename(file, aside));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test reads the text of Qt's own message box from this file.
    env.insert(QStringLiteral("MENUVIA_MESSAGE_LOG"), log);
    // The fake dialog program comes first in PATH, ahead of any real one.
    env.insert(QStringLiteral("PATH"), dialogs + QStringLiteral(":/usr/bin:/bin"));
    if (c.Display) {
      // Without QT_QPA_PLATFORM and with DISPLAY set, Qt uses the X display.
      env.remove(QStringLiteral("QT_QPA_PLATFORM"));
      env.insert(QStringLiteral("DISPLAY"), x.Display);
    } else {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const TRun run = RunProgram(Player(), {}, env, 60000);
    EXPECT_EQ(run.ExitCode, 1);
    const QString named = BundleLayout::FolderName() + u'/' + c.File;
    EXPECT_TRUE(run.Err.contains(named)) << run.Err.toStdString();
    const QString boxed = QString::fromUtf8(ReadBytes(log));
    // Qt's box is expected only with a display and an intact display plugin. The desktop's dialog
    // is expected only with a display and no plugin.
    EXPECT_EQ(boxed.contains(named), c.Display && c.QtBox) << boxed.toStdString();
    const QString dialog = QString::fromUtf8(ReadBytes(shown));
    EXPECT_EQ(dialog.contains(named), c.Display && !c.QtBox) << dialog.toStdString();
    if (!dialog.isEmpty()) {
      // The dialog must be asked to show an error.
      EXPECT_TRUE(dialog.startsWith(QStringLiteral("--error\n"))) << dialog.toStdString();
    }
    ASSERT_TRUE(QFile::rename(aside, file));
  }
}

// Programs a self-contained menu starts get the user's environment, not the one the menu set up for
// its runtime; GStreamer's list of plugins goes to the user's cache; nothing is written beside it.
TEST_F(BundleMenu, ProgramsTheMenuStartsGetTheUsersEnvironment) {
  const QString script = QDir(Project.path()).filePath(QStringLiteral("env.sh"));
  // The script writes its whole environment to the file named by its first argument.
  ASSERT_TRUE(WriteBytes(script, "#!/bin/sh\nenv > \"$1\"\n"));
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther);
  QTemporaryDir work;
  const QString seen = work.filePath(QStringLiteral("env.txt"));
  const QString project = MakeProject(Project.path(), [&](TPageData& page) {
    AddPageObject(page, otMediaPlayer, QStringLiteral("Player"), {10, 10, 200, 150});
    // The page runs env.sh with the capture file as its argument when shown, while the media
    // player makes the runtime carry GStreamer.
    page.OnShowActions.Actions.push_back(Action(ctOpenRunFile, QStringLiteral("\\env.sh"), seen));
  });
  ASSERT_FALSE(BuildMenu(project, Output.path(), true).isEmpty());
  // The script is put beside the player, where the run action's relative name points.
  ASSERT_TRUE(QFile::copy(script, QDir(Output.path()).filePath(QStringLiteral("env.sh"))));
  // Taken after the copy, so the run itself must add nothing to the menu's folder.
  const auto before = Listing(Output.path());

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The user's own plugin paths must reach the started program unchanged.
  env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral("/users/own/plugins"));
  env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), QStringLiteral("/users/own/gstreamer"));
  // These are removed from the user's environment. Any copy the started program sees could only
  // come from the menu.
  env.remove(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"));
  env.remove(QStringLiteral("GST_REGISTRY_1_0"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), work.filePath(QStringLiteral("cache")));
  QProcess player;
  player.setProcessEnvironment(env);
  player.start(Player(), {});
  ASSERT_TRUE(player.waitForStarted());
  const QString registries = work.filePath(QStringLiteral("cache/menuvia"));
  // Each wait allows up to 60 seconds: one until the script has run, one until GStreamer has
  // written its registry into the user's cache.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadBytes(seen).contains("PATH="); }, 60000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !QDir(registries).entryList({QStringLiteral("gstreamer-registry-*.bin")}).isEmpty(); }, 60000));
  // Terminate is tried first, with a kill if it does not end within 10 seconds.
  player.terminate();
  if (!player.waitForFinished(10000)) player.kill();
  player.waitForFinished();

  const QString environment = QString::fromLocal8Bit(ReadBytes(seen));
  // Newlines on both sides match the whole line, so a longer value set by the menu would not pass.
  EXPECT_TRUE(environment.contains(QStringLiteral("\nQT_PLUGIN_PATH=/users/own/plugins\n")))
      << environment.toStdString();
  EXPECT_TRUE(environment.contains(QStringLiteral("\nGST_PLUGIN_PATH_1_0=/users/own/gstreamer\n")));
  // The variables the menu sets for its runtime must not reach the started program.
  for (const char* set : {"GST_PLUGIN_SYSTEM_PATH_1_0=", "GST_REGISTRY_1_0=", "GST_PLUGIN_SCANNER_1_0="})
    EXPECT_FALSE(environment.contains(QString::fromLatin1(set))) << set;
  // Nothing, a GStreamer registry included, may be written beside the menu.
  EXPECT_EQ(Listing(Output.path()), before);
}

// The published folders of a plain menu (no media, PDF, web or Flash) and of the demo (all engines),
// self-contained and with system libraries, with their ten largest files.
TEST_F(BundleMenu, SizesOfAPlainMenuAndTheDemo) {
  if (SanitizedBuild) GTEST_SKIP() << "sizes are those of an optimised build";
  QTemporaryDir plainSelf, plainSystem, demoSelf, demoSystem;
  const QString plain = PlainProject();
  // The plain project is copied under the name the build is given below. The demo project is made
  // in each of its two folders.
  for (const QTemporaryDir* d : {&plainSelf, &plainSystem})
    ASSERT_TRUE(QFile::copy(plain, QDir(d->path()).filePath(QStringLiteral("autorun.mvdsk"))));
  for (const QTemporaryDir* d : {&demoSelf, &demoSystem}) MakeDemoProject(d->path());
  const struct {
    const char* Name;
    const QTemporaryDir& Folder;
    bool SelfContained;
  } menus[] = {
      {"plain menu, self-contained", plainSelf, true},
      {"plain menu, system libraries", plainSystem, false},
      {"demo, self-contained", demoSelf, true},
      {"demo, system libraries", demoSystem, false},
  };
  // Total bytes per menu, kept for the comparisons at the end.
  std::map<std::string, qint64> bytes;
  for (const auto& m : menus) {
    const QString project = QDir(m.Folder.path()).filePath(QStringLiteral("autorun.mvdsk"));
    ASSERT_FALSE(BuildMenu(project, m.Folder.path(), m.SelfContained).isEmpty()) << m.Name;
    const TFolderSize size = FolderSize(m.Folder.path());
    bytes[m.Name] = size.Bytes;
    // Megabytes are rounded to the nearest: 63,600,000 bytes prints as 64.
    std::cout << m.Name << ": " << size.Bytes << " bytes (" << (size.Bytes + 500000) / 1000000 << " MB)\n";
    // The largest files are printed only for self-contained folders, where the runtime dominates.
    if (!m.SelfContained) continue;
    for (const auto& [fileBytes, path] : size.Largest)
      std::cout << "  " << std::setw(11) << fileBytes << "  " << path.toStdString() << "\n";
  }
  std::cout << "anchors: a Qt 6 Widgets AppImage about 64 MiB, Qt WebEngine AppImages 104 to 274 MB (compressed)\n";
  // A plain self-contained menu must stay within 64,000,000 bytes, and the demo within
  // 300,000,000.
  EXPECT_LE(bytes["plain menu, self-contained"], 64'000'000);
  EXPECT_LE(bytes["demo, self-contained"], 300'000'000);
  // A plain menu's runtime must outweigh the rest of its folder more than tenfold, and the demo
  // must be larger than the plain menu.
  EXPECT_GT(bytes["plain menu, self-contained"], 10 * bytes["plain menu, system libraries"]);
  EXPECT_GT(bytes["demo, self-contained"], bytes["plain menu, self-contained"]);
}
