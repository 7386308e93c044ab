// Path helpers, folder listing, special folders and the INI file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "model/ClipboardBlock.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/Paths.h"

namespace {
// Runs the designer's helpers against a saved project at /data/Menu/autorun.mvdsk.
struct DesignerProject {
  // Sets the globals the path helpers read: designer mode, and a project file whose folder,
  // /data/Menu, every stored path is relative to. The recorded messages are cleared first, so each
  // test counts only the messages its own calls show. Passing an empty QString models a project
  // that has never been saved.
  DesignerProject(const QString& file = QStringLiteral("/data/Menu/autorun.mvdsk")) {
    IsDesigner = true;
    SourceFileName = file;
    Recorded().Shown.clear();
  }
  // Puts the globals back to player mode with no project file, so the next test starts from
  // neither designer mode nor a stale project.
  ~DesignerProject() {
    IsDesigner = false;
    SourceFileName.clear();
  }
};
}  // namespace

TEST(Paths, IsValidFileName) {
  const std::pair<const char*, bool> cases[] = {
      {"autorun", true}, {"my menu.exe", true}, {"", false},    {"   ", false}, {"a/b", false},
      {"a\\b", false},   {"c:", false},         {"a*", false},  {"a?", false},  {"\"q\"", false},
      {"<x>", false},    {"a|b", false},        {" ok ", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidFileName(QString::fromLatin1(name)), valid) << name;
}

TEST(Paths, MakeRelativePath) {
  DesignerProject project;
  // Stored paths use backslashes, start with one, and are relative to the project folder. The
  // folder itself, with or without its trailing slash, becomes a lone backslash. Example:
  // /data/Menu/pics/a.png loses the /data/Menu prefix and becomes \pics\a.png.
  const std::pair<const char*, const char*> cases[] = {
      {"/data/Menu", "\\"},
      {"/data/Menu/", "\\"},
      {"/data/Menu/pics/a.png", "\\pics\\a.png"},
      {"/DATA/menu/Doc.pdf", "\\Doc.pdf"},  // the folder compares without regard to case
  };
  for (const auto& [path, stored] : cases)
    EXPECT_EQ(MakeRelativePath(QString::fromLatin1(path)), QString::fromLatin1(stored)) << path;
  // None of the paths inside the folder may show a message.
  EXPECT_TRUE(Recorded().Shown.empty());

  // Outside the folder: a message and nothing stored. A folder whose name merely starts with the
  // project folder's name is outside too.
  for (const char* outside : {"/data/Other/a.png", "/data/Menu2/a.png", "/elsewhere"}) {
    // Cleared on each pass so the size check counts only this call's message. /data/Menu2/a.png
    // begins with the text /data/Menu yet is refused, so the prefix must end at a separator.
    Recorded().Shown.clear();
    EXPECT_EQ(MakeRelativePath(QString::fromLatin1(outside)), QString()) << outside;
    ASSERT_EQ(Recorded().Shown.size(), 1u) << outside;
    EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Information"));
    EXPECT_EQ(Recorded().Shown[0].Text,
              QStringLiteral("The file or folder you selected is not in the project folder."));
  }
}

TEST(Paths, MakeAbsolutePath) {
  DesignerProject project;
  // MakeAbsolutePath reverses the stored form: backslashes become slashes and the path is joined
  // to the project folder. The leading separator is optional and may be a forward slash. An empty
  // stored path stays empty, and a lone backslash gives the folder with a trailing slash.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"\\pics\\a.png", "/data/Menu/pics/a.png"},
      {"pics\\a.png", "/data/Menu/pics/a.png"},
      {"\\", "/data/Menu/"},
      {"/docs/x.pdf", "/data/Menu/docs/x.pdf"},
  };
  for (const auto& [stored, path] : cases)
    EXPECT_EQ(MakeAbsolutePath(QString::fromLatin1(stored)), QString::fromLatin1(path)) << stored;
  // With an empty folder the result is empty, not a path rooted at /.
  EXPECT_EQ(MakeAbsolutePathIn(QString(), QStringLiteral("\\a")), QString());
}

TEST(Paths, UnsavedProjectHasNoFolder) {
  // An empty project file name means there is no folder. GetProjectFolder returns empty and shows
  // exactly one message, titled Project Folder.
  DesignerProject project{QString()};
  EXPECT_EQ(GetProjectFolder(), QString());
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Project Folder"));
  EXPECT_EQ(Recorded().Shown[0].Text,
            QStringLiteral("The project has not been saved. Please save your project first."));
  EXPECT_EQ(MakeAbsolutePath(QStringLiteral("\\a.png")), QString());
}

TEST(Paths, PlayerFolderIsTheExecutablesFolder) {
  // In the player the folder comes from ExeFolder. GetProjectFolder drops the trailing slash, and
  // joining a stored path puts a separator back, giving /media/cdrom/setup/run.sh.
  IsDesigner = false;
  ExeFolder = QStringLiteral("/media/cdrom/");
  EXPECT_EQ(GetProjectFolder(), QStringLiteral("/media/cdrom"));
  EXPECT_EQ(MakeAbsolutePath(QStringLiteral("\\setup\\run.sh")), QStringLiteral("/media/cdrom/setup/run.sh"));
  // Cleared so later tests do not resolve against this folder.
  ExeFolder.clear();
}

// A project from a system whose names ignore letter case finds its files here: the name as written
// first, else folder by folder the entry that matches without regard to case.
TEST(Paths, NamesResolveWithoutRegardToCase) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  // The two/ folder gets two names that differ only in letter case. mkpath makes each parent
  // folder, and opening for writing creates an empty file.
  for (const char* file : {"docs/manual.pdf", "docs/sub/deep.txt", "Readme.txt", "two/Two.txt", "two/two.TXT"}) {
    d.mkpath(QFileInfo(d.filePath(QLatin1String(file))).path());
    QFile f(d.filePath(QLatin1String(file)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  d.mkpath(QStringLiteral("Slides"));
  const struct {
    const char* Stored;
    const char* Found;  // relative to the folder; "" for the name as written
    TPathMatch Match;
  } cases[] = {
      {"\\docs\\manual.pdf", "docs/manual.pdf", TPathMatch::Exact},
      {"\\Docs\\Manual.PDF", "docs/manual.pdf", TPathMatch::OtherCase},
      {"\\DOCS\\SUB\\Deep.Txt", "docs/sub/deep.txt", TPathMatch::OtherCase},
      {"\\README.TXT", "Readme.txt", TPathMatch::OtherCase},
      {"\\slides", "Slides", TPathMatch::OtherCase},
      {"\\SLIDES\\", "Slides/", TPathMatch::OtherCase},
      {"\\docs\\..\\Readme.TXT", "docs/../Readme.txt", TPathMatch::OtherCase},
      // Two case variants and neither as written: the first in sorted order, every time.
      {"\\two\\TWO.txt", "two/Two.txt", TPathMatch::OtherCase},
      {"\\two\\two.TXT", "two/two.TXT", TPathMatch::Exact},
      {"\\docs\\missing.pdf", "", TPathMatch::Missing},
      {"\\nowhere\\manual.pdf", "", TPathMatch::Missing},
  };
  for (const auto& c : cases) {
    const QString stored = QString::fromLatin1(c.Stored);
    // Preset to Exact, so the OtherCase and Missing cases show that the resolver writes the match
    // kind itself.
    TPathMatch match = TPathMatch::Exact;
    const QString resolved = ResolveProjectPath(dir.path(), stored, &match);
    // A missing name resolves to the stored path joined to the folder as written, the same result
    // as MakeAbsolutePathIn.
    const QString expected =
        *c.Found ? dir.path() + u'/' + QLatin1String(c.Found) : MakeAbsolutePathIn(dir.path(), stored);
    EXPECT_EQ(resolved, expected) << c.Stored;
    EXPECT_EQ(match, c.Match) << c.Stored;
  }
  // An empty stored path gives empty, not the folder, and the match pointer may be left out.
  EXPECT_EQ(ResolveProjectPath(dir.path(), QString()), QString());
  // The player's own lookup goes the same way.
  IsDesigner = false;
  // With the player's folder set, MakeAbsolutePath goes through the same case-ignoring lookup, so
  // \Docs\Manual.PDF finds docs/manual.pdf.
  ExeFolder = dir.path();
  EXPECT_EQ(MakeAbsolutePath(QStringLiteral("\\Docs\\Manual.PDF")), d.filePath(QStringLiteral("docs/manual.pdf")));
  ExeFolder.clear();
  // FindEntryIgnoringCase looks up one name directly inside a folder and returns the name as it is
  // on disk, or empty when nothing matches.
  EXPECT_EQ(FindEntryIgnoringCase(dir.path(), QStringLiteral("readme.TXT")), QStringLiteral("Readme.txt"));
  EXPECT_EQ(FindEntryIgnoringCase(dir.path(), QStringLiteral("nothing")), QString());
}

TEST(Paths, ListFolderEntries) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* f : {"a.png", "autorun.exe", "Autorun.EXE", ".hidden"}) {
    QFile file(dir.filePath(QString::fromLatin1(f)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  QStringList list;
  // Files only, with case variants folded: both autorun names collapse into Autorun.EXE, the dot
  // file is listed and the sub folder is not. The list is sorted so the check does not depend on
  // listing order.
  ASSERT_TRUE(ListFolderEntries(dir.path(), false, false, list));
  list.sort();
  EXPECT_EQ(list, (QStringList{QStringLiteral(".hidden"), QStringLiteral("Autorun.EXE"), QStringLiteral("a.png")}));
  // With the third argument true both case variants stay, giving four entries. The list is
  // replaced rather than appended to, since it already held three.
  ASSERT_TRUE(ListFolderEntries(dir.path(), false, true, list));
  EXPECT_EQ(list.size(), 4);
  // Folders only: just sub, with no . or .. entries.
  ASSERT_TRUE(ListFolderEntries(dir.path(), true, false, list));
  EXPECT_EQ(list, QStringList{QStringLiteral("sub")});
  // A folder that cannot be listed returns false and empties the list, which still held sub.
  EXPECT_FALSE(ListFolderEntries(dir.filePath(QStringLiteral("missing")), false, false, list));
  EXPECT_TRUE(list.isEmpty());
}

TEST(Paths, SpecialFolders) {
  const std::pair<TSpecialFolder, int> ids[] = {
      {sfDesktop, 0},      {sfPersonal, 5},     {sfMyVideo, 14},    {sfDesktopDirectory, 16}, {sfLocalAppData, 28},
      {sfConnections, 49}, {sfCommonMusic, 53}, {sfCDBurnArea, 59}, {sfComputersNearMe, 61}};
  for (const auto& [folder, id] : ids) EXPECT_EQ(SpecialFolderId(folder), id) << int(folder);
  // sfComputersNearMe is the last enumerator, and SpecialFolderCount counts from zero through it.
  EXPECT_EQ(int(sfComputersNearMe) + 1, SpecialFolderCount);
  // Local application data resolves to a path, the personal folder comes back with no trailing
  // slash, and the CD burning area gives an empty path.
  EXPECT_FALSE(GetSpecialFolderPath(sfLocalAppData).isEmpty());
  EXPECT_FALSE(GetSpecialFolderPath(sfPersonal).endsWith(u'/'));
  EXPECT_TRUE(GetSpecialFolderPath(sfCDBurnArea).isEmpty());
}

TEST(IniFile, KeepsWhatItDoesNotKnow) {
  TIniFile ini;
  ini.Parse(
      QStringLiteral("; written by hand\r\n[autorun]\r\nopen=old.exe\r\nshell\\x=keep me\r\n\r\n[Other]\r\nA=1\r\n"));
  // Section and key lookups ignore letter case.
  EXPECT_EQ(ini.ReadString(QStringLiteral("AUTORUN"), QStringLiteral("OPEN")), QStringLiteral("old.exe"));
  // Writing an existing key replaces its value in place. A new key goes after the section's last
  // key, ahead of the blank line. A new section is appended at the end. The comment, the backslash
  // key and the other section are kept as they were.
  ini.WriteString(QStringLiteral("autorun"), QStringLiteral("open"), QStringLiteral("menu.exe"));
  ini.WriteString(QStringLiteral("autorun"), QStringLiteral("icon"), QStringLiteral("autorun.ico"));
  ini.WriteInteger(QStringLiteral("START"), QStringLiteral("X"), 5);
  EXPECT_EQ(ini.ToText(), QStringLiteral("; written by hand\r\n[autorun]\r\nopen=menu.exe\r\nshell\\x=keep me\r\n"
                                         "icon=autorun.ico\r\n\r\n[Other]\r\nA=1\r\n[START]\r\nX=5\r\n"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("a"), 0), 1);
  // A missing key returns the given default, 7.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("missing"), 7), 7);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("x.ini"));
  ASSERT_TRUE(ini.Save(file));
  // The file constructor loads what Save wrote, giving identical text. Loading a file that does
  // not exist returns false.
  TIniFile back(file);
  EXPECT_EQ(back.ToText(), ini.ToText());
  EXPECT_FALSE(TIniFile().Load(dir.filePath(QStringLiteral("missing.ini"))));
}

TEST(ClipboardBlock, CountThenBytes) {
  // The block is a four-byte little-endian count followed by the bytes: two bytes give 02000000,
  // then 0102.
  EXPECT_EQ(MakeClipboardBlock(Hex("0102")), Hex("02000000 0102"));
  QByteArray stream;
  // Bytes after the counted ones, here ff, are ignored.
  EXPECT_TRUE(ParseClipboardBlock(Hex("02000000 0102 ff"), stream));
  EXPECT_EQ(stream, Hex("0102"));
  // Refused cases: a count cut short at two bytes, a count of 3 with only two bytes after it, and
  // ffffffff with nothing after it.
  for (const QByteArray& bad : {Hex("0300"), Hex("03000000 0102"), Hex("ffffffff")})
    EXPECT_FALSE(ParseClipboardBlock(bad, stream));
}
