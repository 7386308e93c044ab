// The file pages are read from, held from the moment its project is read: a file put under its
// name by another program changes nothing that is read, a file rewritten in place is noticed
// before any of it is trusted, and nothing that could not be read is ever written.
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <tuple>
#include <vector>

#include "PageTestSupport.h"
#include "model/ProjectFile.h"
#include "model/SourceFile.h"

namespace {

QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void RewriteInPlace(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

void ReplaceByRename(const QString& name, const QString& other) {
  ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
}

// Fills Project with pages captioned by the given texts, each holding one button per letter, all
// held in memory as before a first save.
void MakeProject(const QStringList& captions) {
  ResetProject(false);
  for (const QString& caption : captions) {
    TPageData page = MakePage(caption);
    for (qsizetype i = 0; i < caption.size(); ++i)
      AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button%1").arg(i + 1));
    auto entry = std::make_unique<TFormData>();
    entry->FormName = caption;
    ASSERT_TRUE(StoreFormData(page, *entry));
    Project.Forms.push_back(std::move(entry));
  }
}

// The caption of page index as read now, or the error's text.
QString ReadCaption(int index) {
  TPageData page;
  TError error;
  if (!LoadFormData(*Project.Forms[index], page, &error)) return QStringLiteral("error: ") + error.Message();
  return page.Caption;
}

class SourceFileTest : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    ASSERT_TRUE(Dir.isValid());
    SourceFileName.clear();
  }
  void TearDown() override {
    ResetProject(false);
    SourceFileName.clear();
    IsDesigner = false;
    EXPECT_FALSE(SourceFile().IsOpen()) << "a reset project lets go of its file";
    PageTestBase::TearDown();
  }

  // A project file of the given pages at name; Project is reset afterwards.
  QString WriteProjectFile(const QString& name, const QStringList& captions) {
    MakeProject(captions);
    const QString file = Dir.filePath(name);
    TError error;
    EXPECT_TRUE(SaveProjectToFile(file, {}, error)) << error.Message().toStdString();
    ResetProject(false);
    return file;
  }

  // A player: some bytes standing in for the program, then the project appended.
  QString WritePlayer(const QString& name, const QStringList& captions, const QByteArray& program) {
    const QString file = Dir.filePath(name);
    QFile exe(file);
    EXPECT_TRUE(exe.open(QIODevice::WriteOnly) && exe.write(program) == program.size());
    exe.close();
    MakeProject(captions);
    TError error;
    EXPECT_TRUE(AppendProjectToExe(file, {}, error)) << error.Message().toStdString();
    ResetProject(false);
    return file;
  }

  QTemporaryDir Dir;
};

TEST_F(SourceFileTest, ProjectFileReplacedByRename) {
  IsDesigner = true;
  const QString file = WriteProjectFile(QStringLiteral("autorun.mvdsk"), {"A", "BB", "CCC"});
  const QString other = WriteProjectFile(QStringLiteral("other.mvdsk"), {"Elsewhere", "Somewhere else"});
  SourceFileName = file;
  TError error;
  ASSERT_TRUE(LoadProjectFromFile(file, error)) << error.Message().toStdString();
  ReplaceByRename(file, other);

  // Every page is the loaded file's, a build and a save write them whole.
  EXPECT_EQ(ReadCaption(2), QStringLiteral("CCC"));
  EXPECT_EQ(ReadCaption(1), QStringLiteral("BB"));
  EXPECT_TRUE(SourceFile().Intact());
  const QString exe = Dir.filePath(QStringLiteral("autorun"));
  {
    QFile program(exe);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QByteArray(500, 'x'));
  }
  std::vector<std::pair<int32_t, int32_t>> places;  // a build leaves them describing the executable
  for (const auto& form : Project.Forms) places.emplace_back(form->Position, form->Length);
  ASSERT_TRUE(AppendProjectToExe(exe, file, error)) << error.Message().toStdString();
  for (size_t i = 0; i < places.size(); ++i) std::tie(Project.Forms[i]->Position, Project.Forms[i]->Length) = places[i];
  TProjectFileSummary built;
  ASSERT_TRUE(InspectProjectFile(exe, built, error));
  ASSERT_EQ(built.Project.Forms.size(), 3u);
  const QByteArray exeBytes = ReadAll(exe);
  for (int i = 0; i < 3; ++i) {
    TFormData holder;
    holder.FormInfoData = exeBytes.mid(built.Project.Forms[i]->Position, built.Project.Forms[i]->Length);
    TPageData page;
    EXPECT_TRUE(LoadFormData(holder, page));
    EXPECT_EQ(page.Caption, QString(i + 1, QChar(u'A' + i)));
  }
  ASSERT_TRUE(SaveProjectReplacing(file, file, error)) << error.Message().toStdString();
  ResetProject(false);
  ASSERT_TRUE(LoadProjectFromFile(file, error)) << error.Message().toStdString();
  ASSERT_EQ(Project.Forms.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadCaption(i), QString(i + 1, QChar(u'A' + i)));
}

TEST_F(SourceFileTest, PlayerReplacedWhileRunning) {
  // An update that puts a new menu in place of the running one: the running menu goes on
  // showing its own pages.
  const QString exe = WritePlayer(QStringLiteral("autorun"), {"Main", "Second", "Third"}, QByteArray(3000, 'x'));
  const QString update = WritePlayer(QStringLiteral("autorun.new"), {"New main", "New second"}, QByteArray(100, 'y'));
  SourceFileName = exe;
  TError error;
  ASSERT_TRUE(LoadProjectFromExe(exe, error)) << error.Message().toStdString();
  EXPECT_EQ(ReadCaption(0), QStringLiteral("Main"));
  ReplaceByRename(exe, update);
  EXPECT_EQ(ReadCaption(2), QStringLiteral("Third"));
  EXPECT_EQ(ReadCaption(1), QStringLiteral("Second"));

  // A window of the player reads it the same way.
  TAutoRunForm form;
  ASSERT_TRUE(form.LoadFormData(*Project.Forms[2]));
  EXPECT_EQ(form.Page.Caption, QStringLiteral("Third"));
  EXPECT_EQ(form.PanelObject()->Objects.size(), 5u);
}

TEST_F(SourceFileTest, InPlaceChangesAreNoticed) {
  IsDesigner = true;
  const QString file = WriteProjectFile(QStringLiteral("autorun.mvdsk"), {"One", "Two"});
  const QByteArray original = ReadAll(file);
  QByteArray sameSize = original;
  sameSize[sameSize.size() - 3] = sameSize[sameSize.size() - 3] ^ 0x5A;  // inside the last page

  const struct {
    const char* name;
    QByteArray bytes;  // written in place
    bool keepTime;     // the modification time put back as it was
    bool noticed;
  } cases[] = {
      {"nothing written", {}, false, false},
      {"other bytes, other size", QByteArray("something else entirely"), false, true},
      {"other bytes, same size and time", sameSize, true, true},
      {"same bytes, newer time", original, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QFile::remove(file));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(original);
    }
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    SourceFileName = file;
    TError error;
    ASSERT_TRUE(LoadProjectFromFile(file, error)) << error.Message().toStdString();
    if (!c.bytes.isNull()) {
      // Coarse clocks: make sure a rewrite gets another time unless it is put back.
      struct timespec times[2] = {before.st_atim, before.st_mtim};
      times[1].tv_sec += c.keepTime ? 0 : 2;
      RewriteInPlace(file, c.bytes);
      ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    }
    EXPECT_EQ(SourceFile().Intact(), !c.noticed);
    EXPECT_EQ(ReadCaption(1), c.noticed ? QStringLiteral("error: ") + SourceFileTexts::Changed : QStringLiteral("Two"));
    // Once noticed, the file is never trusted again, even when it is put back.
    if (c.noticed) {
      RewriteInPlace(file, original);
      struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
      EXPECT_FALSE(SourceFile().Intact());
    }
  }
}

TEST_F(SourceFileTest, SaveNeverWritesWhatItCouldNotRead) {
  IsDesigner = true;
  const QString file = WriteProjectFile(QStringLiteral("autorun.mvdsk"), {"One", "Two", "Three"});
  SourceFileName = file;
  TError error;
  ASSERT_TRUE(LoadProjectFromFile(file, error));
  const QByteArray foreign = QByteArray("written by another program");
  RewriteInPlace(file, foreign);

  // Pages that lie only in the changed file: the save fails before anything is written.
  EXPECT_FALSE(SaveProjectReplacing(file, file, error));
  EXPECT_EQ(error.Message(), SourceFileTexts::Changed);
  EXPECT_EQ(ReadAll(file), foreign);
  EXPECT_FALSE(QFileInfo::exists(TemporaryProjectFileName(file)));

  // With every page in memory the changed file is not needed, and the save goes through.
  for (auto& form : Project.Forms) ASSERT_TRUE(StoreFormData(MakePage(form->FormName), *form));
  EXPECT_TRUE(SaveProjectReplacing(file, file, error)) << error.Message().toStdString();
  EXPECT_TRUE(SourceFile().Holds(file));
  EXPECT_TRUE(SourceFile().Intact());
  EXPECT_EQ(ReadCaption(1), QStringLiteral("Two"));
}

TEST_F(SourceFileTest, PageWithoutPlaceIsNeverWritten) {
  // A page dropped when it could not be read has neither a stream nor a place in any file (the
  // designer gives it a negative length).
  const QString source = WriteProjectFile(QStringLiteral("source.mvdsk"), {"Source"});
  MakeProject({"Kept"});
  auto lost = std::make_unique<TFormData>();
  lost->FormName = QStringLiteral("Lost");
  lost->Length = -1;
  Project.Forms.push_back(std::move(lost));
  TError error;
  EXPECT_FALSE(SaveProjectToFile(Dir.filePath(QStringLiteral("out.mvdsk")), source, error));
  EXPECT_TRUE(error.IsSet());
}

}  // namespace
