// Menuvia's own project settings: the trailer after the settings block in project files and
// players, the JSON form, and the designer's copy of the settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "TestSupport.h"
#include "designer/DesignerState.h"
#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/ProjectExtras.h"
#include "model/ProjectFile.h"
#include "model/ProjectStream.h"

namespace {

// Only the container appended after these bytes is read back, so any fixed content serves; the
// leading ELF tag just makes the file look like an executable.
const QByteArray FakeExecutable = QByteArray(
                                      "\x7f"
                                      "ELF") +
                                  QByteArray(3000, '\x90');

// Holds three keys, one of them "later", which no reader handles. Every read below must return
// this object unchanged, so keys the build does not know still survive a round trip.
QJsonObject SomeExtras() {
  return {{QStringLiteral("screen"), QJsonObject{{QStringLiteral("Fit"), true}, {QStringLiteral("Scale"), 1.5}}},
          {QStringLiteral("languages"),
           QJsonObject{{QStringLiteral("Switch"), true}, {QStringLiteral("Codes"), QJsonArray{"de", "pt_BR"}}}},
          {QStringLiteral("later"), QStringLiteral("a key this build does not know")}};
}

// A project of pageCount pages held in memory.
void MakeProject(int pageCount) {
  // Each page gets its own size and fill: page i holds 10 + 30 * i copies of letter 'a' + i, so
  // page 2 is 70 bytes of 'c'. A range that points at the wrong page or is shifted by the trailer
  // then fails to compare.
  ResetProject(false);
  Project.AppTitle = QStringLiteral("Extras");
  for (int i = 0; i < pageCount; ++i) {
    auto form = std::make_unique<TFormData>();
    form->FormName = QStringLiteral("Page%1").arg(i + 1);
    form->ObjectInfo = std::make_unique<TObjectInfo>();
    form->ObjectInfo->ObjectName = QStringLiteral("PagePanel");
    form->FormInfoData = QByteArray(10 + 30 * i, char('a' + i));
    Project.Forms.push_back(std::move(form));
  }
}

// Saves and reads work on the global Project, SourceFileName and IsDesigner. SetUp and TearDown
// reset all three so one test's project never leaks into the next.
class ProjectExtrasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ResetProject(false);
    SourceFileName.clear();
    IsDesigner = true;
  }
  void TearDown() override {
    ResetProject(false);
    SourceFileName.clear();
    IsDesigner = false;
  }
  QString Path(const QString& name) const { return Dir.filePath(name); }

  // Writes the open project as a project file or appended to a fake player; returns the file.
  QString Write(bool container, const QString& name) {
    TError error;
    const QString project = Path(name + QStringLiteral(".mvdsk"));
    EXPECT_TRUE(SaveProjectToFile(project, QString(), error)) << error.Message().toStdString();
    if (!container) return project;
    const QString exe = Path(name);
    EXPECT_TRUE(WriteAll(exe, FakeExecutable));
    // The append takes the project file as its source for page bytes, so Project is first reloaded
    // to describe that file's page ranges.
    EXPECT_TRUE(LoadProjectFromFile(project, error));
    EXPECT_TRUE(AppendProjectToExe(exe, project, error)) << error.Message().toStdString();
    return exe;
  }
  bool Read(bool container, const QString& file, TError& error) {
    return container ? LoadProjectFromExe(file, error) : LoadProjectFromFile(file, error);
  }

  QTemporaryDir Dir;
};

// Each form, with and without pages, read by the designer and by the player: the settings come
// back, the described bytes are the same as without them, and the pages still read.
TEST_F(ProjectExtrasTest, SettingsTravelAfterTheBlockAndLeaveTheDescribedBytesAlone) {
  // Runs 2 × 3 × 2 = 12 combinations of file kind, page count and reader.
  for (const bool container : {false, true})
    for (const int pages : {0, 1, 3})
      for (const bool designer : {true, false}) {
        SCOPED_TRACE(testing::Message() << (container ? "player" : "project file") << ", " << pages << " pages, "
                                        << (designer ? "designer" : "player reads"));
        IsDesigner = true;
        MakeProject(pages);
        const QByteArray plain = ReadAll(Write(container, QStringLiteral("plain")));
        // Project is rebuilt after the first save so the second save starts from the same
        // in-memory pages, with only Extras added.
        MakeProject(pages);
        Project.Extras = SomeExtras();
        const QString withExtras = Write(container, QStringLiteral("extras"));
        const QByteArray bytes = ReadAll(withExtras);

        // The same bytes with the trailer inserted where the block ends.
        const qsizetype tail = container ? 4 : 0;
        // A player ends with a 4-byte word after the block, while a project file's block runs to
        // its end. For a player of N bytes without settings, blockEnd is N - 4, and the version
        // with settings must show "MVEX" at exactly that offset.
        const qsizetype blockEnd = plain.size() - tail;
        EXPECT_EQ(bytes.left(blockEnd), plain.left(blockEnd));
        EXPECT_EQ(bytes.right(tail), plain.right(tail));
        EXPECT_EQ(bytes.mid(blockEnd, 4), QByteArray("MVEX"));

        // Only the reader changes. Both readers are checked against files the designer wrote.
        IsDesigner = designer;
        TError error;
        ASSERT_TRUE(Read(container, withExtras, error)) << error.Message().toStdString();
        EXPECT_EQ(Project.Extras, SomeExtras());
        ASSERT_EQ(Project.Forms.size(), size_t(pages));
        for (int i = 0; i < pages; ++i) {
          // Page positions come from the file just read. They must still select the original
          // bytes, which shows the trailer sits past every page.
          EXPECT_EQ(bytes.mid(Project.Forms[i]->Position, Project.Forms[i]->Length),
                    QByteArray(10 + 30 * i, char('a' + i)));
        }
        // Without settings nothing follows the block.
        ASSERT_TRUE(Read(container, Path(container ? QStringLiteral("plain") : QStringLiteral("plain.mvdsk")), error));
        // Reading the plain file must also clear the Extras left over from the previous read.
        EXPECT_TRUE(Project.Extras.isEmpty());
      }
}

TEST_F(ProjectExtrasTest, SavingAgainKeepsTheSettingsAndClearingThemRestoresTheOldBytes) {
  MakeProject(2);
  const QByteArray plain = ReadAll(Write(false, QStringLiteral("plain")));
  MakeProject(2);
  Project.Extras = SomeExtras();
  const QString name = Write(false, QStringLiteral("p"));
  TError error;
  // Loading first gives the unedited pages file ranges, which the replacing save copies out of
  // name.
  ASSERT_TRUE(LoadProjectFromFile(name, error));
  // The designer's save copies unedited pages out of the file it replaces.
  ASSERT_TRUE(SaveProjectReplacing(name, name, error)) << error.Message().toStdString();
  ASSERT_TRUE(LoadProjectFromFile(name, error));
  EXPECT_EQ(Project.Extras, SomeExtras());

  // Setting a key to the value it already holds reports no change and leaves ProjectChanged false.
  EXPECT_FALSE(SetProjectExtra(QStringLiteral("screen"), SomeExtras().value(QStringLiteral("screen"))));
  EXPECT_FALSE(ProjectChanged);
  // keys() is a copy, so removing entries inside the loop is fine. Once every key is cleared, the
  // save writes no trailer, and the file must match plain byte for byte.
  for (const QString& key : Project.Extras.keys()) EXPECT_TRUE(SetProjectExtra(key, QJsonValue()));
  EXPECT_TRUE(ProjectChanged);
  EXPECT_TRUE(ProjectHasUnsavedData());
  ASSERT_TRUE(SaveProjectReplacing(name, name, error));
  EXPECT_EQ(ReadAll(name), plain);
}

TEST_F(ProjectExtrasTest, DamagedSettingsAreRefusedWithAMessageAndOtherTrailingBytesIgnored) {
  for (const bool container : {false, true}) {
    SCOPED_TRACE(container ? "player" : "project file");
    MakeProject(2);
    Project.Extras = SomeExtras();
    const QString name = Write(container, QStringLiteral("good"));
    const QByteArray good = ReadAll(name);
    const qsizetype tail = container ? 4 : 0;
    // The trailer's offset in the good file. Each case below replaces everything from here up to
    // the player's tail.
    const qsizetype at = good.indexOf("MVEX");
    ASSERT_GT(at, 0);
    const QByteArray json = QJsonDocument(SomeExtras()).toJson(QJsonDocument::Compact);

    struct Case {
      const char* What;
      QByteArray Trailer;
      bool Opens;
    };
    // Builds the length field from the raw bytes of n in host byte order.
    const auto lengthWord = [](qint32 n) { return QByteArray(reinterpret_cast<const char*>(&n), 4); };
    // The first five cases carry the full "MVEX" tag with a bad length or bad content, and must be
    // refused. The last two lack the tag, so the reader treats them as foreign trailing bytes and
    // opens the file without settings. "length past the end" claims one byte more than the JSON
    // that follows.
    const Case cases[] = {
        {"length past the end", "MVEX" + lengthWord(json.size() + 1) + json, false},
        {"negative length", "MVEX" + lengthWord(-5) + json, false},
        {"length beyond the limit", "MVEX" + lengthWord(64 * 1024 * 1024) + json, false},
        {"not JSON", "MVEX" + lengthWord(5) + "{nope", false},
        {"JSON but not an object", "MVEX" + lengthWord(7) + "[1,2,3]", false},
        {"trailing bytes of something else", QByteArray("some bytes a copy tool added"), true},
        {"too short to be a trailer", QByteArray("MVE"), true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.What);
      // The block, then the case's trailer, then the original 4-byte tail for a player or nothing
      // for a project file.
      const QByteArray bytes = good.left(at) + c.Trailer + good.right(tail);
      const QString damaged = Path(QStringLiteral("damaged"));
      ASSERT_TRUE(WriteAll(damaged, bytes));
      TError error;
      const bool opened = Read(container, damaged, error);
      EXPECT_EQ(opened, c.Opens) << error.Message().toStdString();
      if (opened) {
        EXPECT_TRUE(Project.Extras.isEmpty());
        EXPECT_EQ(Project.Forms.size(), 2u);
      } else {
        // A refused file reports "damaged" in its message and leaves Project with no forms.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("damaged"))) << error.Message().toStdString();
        EXPECT_TRUE(Project.Forms.empty());
      }
    }
  }
}

TEST_F(ProjectExtrasTest, TheJsonFormCarriesTheSettingsOnlyWhenThereAreAny) {
  MakeProject(0);
  QJsonObject json;
  QString error;
  ASSERT_TRUE(ProjectToJson(json, error));
  // With no settings the JSON form has no "Extras" key at all.
  EXPECT_FALSE(json.contains(QStringLiteral("Extras")));

  Project.Extras = SomeExtras();
  ASSERT_TRUE(ProjectToJson(json, error));
  EXPECT_EQ(json.value(QStringLiteral("Extras")).toObject(), SomeExtras());
  ResetProject(false);
  QStringList unused;
  // The unused list collects keys the reader did not consume. It must be empty, so "Extras" is
  // recognized as a known key.
  ASSERT_TRUE(ProjectFromJson(json, error, &unused)) << error.toStdString();
  EXPECT_TRUE(unused.isEmpty()) << unused.join(',').toStdString();
  EXPECT_EQ(Project.Extras, SomeExtras());

  // A non-object value for "Extras" is refused with this exact message.
  json.insert(QStringLiteral("Extras"), 3);
  EXPECT_FALSE(ProjectFromJson(json, error));
  EXPECT_EQ(error, QStringLiteral("Extras must be an object"));
}

// Settings undo works on copies; a copy that dropped these would lose them on undo.
TEST_F(ProjectExtrasTest, TheDesignersCopyOfTheSettingsKeepsThem) {
  MakeProject(1);
  Project.Extras = SomeExtras();
  // The designer's copy is taken straight from the global Project, so it must include Extras
  // alongside the other settings.
  const TMenuProject copy = TDesignerState::CopyProjectSettings();
  EXPECT_EQ(copy.Extras, SomeExtras());
}

}  // namespace
