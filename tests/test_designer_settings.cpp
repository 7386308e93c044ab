// The designer's settings file and its recent projects: the order rules of the list, the keys
// written, and the Tools commands that change the grid and the design area's colour.
#include "DesignerTestSupport.h"
#include "designer/EditForm.h"
#include "designer/RecentProjects.h"
#include "model/IniFile.h"
#include "model/PayloadsStandard.h"
#include "objects/ObjectControl.h"
#include "render/Colors.h"

namespace {

// Builds a recent list whose entries are filled from index 0 in the order given, titled "Title 0",
// "Title 1" and so on; slots past the given folders keep their default, empty state. The cases
// pass at most ten folders.
TRecentProjects ListOf(std::initializer_list<const char*> folders) {
  TRecentProjects list;
  int i = 0;
  for (const char* folder : folders) {
    list[i].ProjectName = QStringLiteral("Title ") + QString::number(i);
    list[i].ProjectFolder = QString::fromLatin1(folder);
    ++i;
  }
  return list;
}

// Flattens the list to its folders, head first. Unused slots are included as empty strings, so a
// comparison sees all ten slots, and the expected lists spell them out with `none`.
QStringList Folders(const TRecentProjects& list) {
  QStringList folders;
  for (const auto& entry : list) folders << entry.ProjectFolder;
  return folders;
}

// Each case adds one folder under the title "Now" to a copy of its starting list. It then checks
// the resulting folder order and that the head carries the new title.
TEST(RecentProjects, OrderRules) {
  const QString none;
  const struct {
    const char* name;
    TRecentProjects before;
    const char* folder;
    QStringList after;  // folders, head first
  } cases[] = {
      {"an empty list fills from the head",
       ListOf({}),
       "/a",
       {"/a", none, none, none, none, none, none, none, none, none}},
      {"a new project enters at the head",
       ListOf({"/a", "/b"}),
       "/c",
       {"/c", "/a", "/b", none, none, none, none, none, none, none}},
      {"a listed project moves to the head, those behind it stay",
       ListOf({"/a", "/b", "/c", "/d", "/e", "/f"}),
       "/d",
       {"/d", "/a", "/b", "/c", "/e", "/f", none, none, none, none}},
      {"the head stays the head",
       ListOf({"/a", "/b"}),
       "/a",
       {"/a", "/b", none, none, none, none, none, none, none, none}},
      {"folders differing in letter case are one; the new spelling wins",
       ListOf({"/a", "/Menus/Disc"}),
       "/menus/DISC",
       {"/menus/DISC", "/a", none, none, none, none, none, none, none, none}},
      {"a full list drops its last entry",
       ListOf({"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}),
       "/new",
       {"/new", "/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
      {"the last entry of a full list moves up",
       ListOf({"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}),
       "/9",
       {"/9", "/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
  };
  // The cases are const, so each one works on its own copy of the starting list.
  for (const auto& c : cases) {
    TRecentProjects list = c.before;
    UpdateRecentProjects(list, QStringLiteral("Now"), QString::fromLatin1(c.folder));
    EXPECT_EQ(Folders(list), c.after) << c.name;
    // Whether the folder was new or already listed, the head takes the title just passed, not the
    // one stored.
    EXPECT_EQ(list[0].ProjectName, QStringLiteral("Now")) << c.name;
  }

  // The entry at index 3 moves to the head under the current title; 4 … 9 keep their places.
  TRecentProjects list = ListOf({"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"});
  // A snapshot of the list before the move, used to check which entries shifted and which kept
  // their places.
  const TRecentProjects before = list;
  UpdateRecentProjects(list, QStringLiteral("Renamed"), QStringLiteral("/3"));
  EXPECT_EQ(list[0], (TRecentProject{QStringLiteral("Renamed"), QStringLiteral("/3")}));
  // The entries that were ahead of the moved one, at 0 … 2, each slide back one place to 1 … 3.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(list[i], before[i - 1]);
  for (int i = 4; i < RecentProjectCount; ++i) EXPECT_EQ(list[i], before[i]);

  // The head was "/3". Removing it pulls every later entry forward one place: "/0" becomes the
  // head again and slot 9 is left empty.
  RemoveRecentProject(list, 0);
  EXPECT_EQ(list[0], before[0]);
  EXPECT_TRUE(list[RecentProjectCount - 1].IsEmpty());
}

// Points the global SettingsFileName at a file inside a fresh temporary directory for each test,
// and restores it afterwards. Each test therefore starts with no settings file, and the real one
// is never touched.
class DesignerSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous name is kept before it is overwritten, so that TearDown can put it back.
    FSaved = SettingsFileName;
    SettingsFileName = Dir.filePath(QStringLiteral("Menuvia.ini"));
  }
  void TearDown() override { SettingsFileName = FSaved; }
  QTemporaryDir Dir;

 private:
  QString FSaved;
};

// A file with another section is written first. Saving the recent list must add the RECENT section
// without dropping what is already there.
TEST_F(DesignerSettingsFile, RecentProjectsWriteAllTwentyKeys) {
  // Other sections of the file survive.
  TIniFile other;
  other.WriteString(QStringLiteral("START"), QStringLiteral("DEFAULTFOLDER"), QStringLiteral("/kept"));
  // The checks below rely on the START value being on disk, so a failed save stops the test.
  ASSERT_TRUE(other.Save(SettingsFileName));

  TRecentProjects list = ListOf({"/a", "/b"});
  // Only two entries are filled, yet all ten slots are written: NAME0, FOLDER0, NAME1, FOLDER1 …
  // FOLDER9, in that order.
  SaveRecentProjects(list);
  const TIniFile ini(SettingsFileName);
  QStringList expected;
  for (int i = 0; i < RecentProjectCount; ++i)
    expected << QStringLiteral("NAME%1").arg(i) << QStringLiteral("FOLDER%1").arg(i);
  EXPECT_EQ(ini.ReadSection(QStringLiteral("RECENT")), expected);
  // Slot 9 is empty, but its key exists: empty values are written, not skipped.
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("RECENT"), QStringLiteral("FOLDER9")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("RECENT"), QStringLiteral("FOLDER1")), QStringLiteral("/b"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("START"), QStringLiteral("DEFAULTFOLDER")), QStringLiteral("/kept"));

  TRecentProjects read;
  LoadRecentProjects(read);
  // Loading from the file just written gives back the same ten entries, empty ones included.
  EXPECT_EQ(read, list);
}

TEST_F(DesignerSettingsFile, SettingsDefaultsAndValues) {
  TDesignerSettings settings;
  // A non-default value is planted first, so the check shows that LoadSettings resets every field
  // even when there is no file.
  settings.GridSizeX = 3;
  LoadSettings(settings);  // no file: every default
  EXPECT_EQ(settings, TDesignerSettings{});
  EXPECT_EQ(static_cast<int>(settings.DesignBackColor), -16777192);

  // Field order, as the table below shows: DisplayGrid, SnapToGrid, GridSizeX, GridSizeY,
  // DesignBackColor, SelfContained. Booleans are written as 0 or 1, and the colour in decimal:
  // 0x00123456 is 1193046.
  settings = {false, false, 10, 12, 0x00123456, false};
  SaveSettings(settings);
  const TIniFile ini(SettingsFileName);
  const std::pair<const char*, const char*> written[] = {
      {"DISPLAYGRID", "0"},           {"SNAPTOGRID", "0"},   {"GRIDSIZEX", "10"}, {"GRIDSIZEY", "12"},
      {"BACKGROUNDCOLOR", "1193046"}, {"SELFCONTAINED", "0"}};
  for (const auto& [key, value] : written)
    EXPECT_EQ(ini.ReadString(QStringLiteral("SETTINGS"), QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
  TDesignerSettings read;
  LoadSettings(read);
  EXPECT_EQ(read, settings);

  // Hand-edited values: any non-zero integer is true, grid sizes are kept usable for snapping.
  TIniFile edited(SettingsFileName);
  edited.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("DISPLAYGRID"), QStringLiteral("7"));
  edited.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("GRIDSIZEX"), QStringLiteral("0"));
  edited.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("GRIDSIZEY"), QStringLiteral("-4000"));
  ASSERT_TRUE(edited.Save(SettingsFileName));
  LoadSettings(read);
  EXPECT_TRUE(read.DisplayGrid);
  // Both 0 and -4000 come back as MinGridSize: a size below the minimum is raised to it on
  // loading.
  EXPECT_EQ(read.GridSizeX, MinGridSize);
  EXPECT_EQ(read.GridSizeY, MinGridSize);
}

// The Tools commands write the file at once and act on the design area.
TEST_F(DesignerTest, ToolsCommands) {
  // The fixture gives a first start with no settings file, so every setting is at its default.
  TMainForm& form = Start();
  // First start: grid shown, snapping on, 8 × 8, the tooltip background around the page.
  EXPECT_TRUE(form.Actions().DisplayGridAction->isChecked());
  EXPECT_TRUE(form.Actions().SnapToGridAction->isChecked());
  EXPECT_EQ(DesignSettings, TDesignerSettings{});
  EXPECT_EQ(form.DesignAreaView->Host()->palette().color(QPalette::Window), ToQColor(clSystemColor | 24));
  // Reads the PaintGrid flag of the editing page's panel, which is where the grid setting reaches
  // the page. The cast relies on the panel object's payload being a TPanelPayload.
  const auto paintGrid = [&] {
    return static_cast<const TPanelPayload&>(*form.AutoRunForm->PanelObject()->Payload).PanelBack.PaintGrid;
  };
  // Opens the settings file anew on each call. A check therefore proves that the command wrote the
  // file at once, not later on closing.
  const auto setting = [](const char* key) {
    return TIniFile(SettingsFileName).ReadString(QStringLiteral("SETTINGS"), QString::fromLatin1(key));
  };
  EXPECT_TRUE(paintGrid());
  // Kept so the picture after toggling the grid off and on can be compared with it. Equality shows
  // the drawing comes back exactly.
  const QImage withGrid = form.EditForm->Picture();

  form.Actions().DisplayGridAction->trigger();
  EXPECT_FALSE(DesignSettings.DisplayGrid);
  EXPECT_EQ(setting("DISPLAYGRID"), QStringLiteral("0"));
  EXPECT_FALSE(paintGrid());
  EXPECT_NE(form.EditForm->Picture(), withGrid) << "the dots go at once";
  form.Actions().DisplayGridAction->trigger();
  EXPECT_EQ(setting("DISPLAYGRID"), QStringLiteral("1"));
  EXPECT_EQ(form.EditForm->Picture(), withGrid);

  form.Actions().SnapToGridAction->trigger();
  EXPECT_FALSE(DesignSettings.SnapToGrid);
  EXPECT_EQ(setting("SNAPTOGRID"), QStringLiteral("0"));

  // The answer the grid size dialog will give, as X then Y.
  Dialogs->Grid = std::pair(10, 8);
  form.Actions().GridSizeAction->trigger();
  EXPECT_EQ(DesignSettings.GridSizeX, 10);
  EXPECT_EQ(setting("GRIDSIZEX"), QStringLiteral("10"));
  // The dots move at once: one at every tenth pixel across, none at the old eighth.
  EXPECT_NE(form.EditForm->Picture(), withGrid);
  // A grab of the panel's child host. x = 20 is a multiple of the new spacing of 10 and y = 16 a
  // multiple of 8, so a dot lies there. x = 16 fits the old spacing of 8 but not 10, so no dot
  // lies there now.
  const QImage page = ControlOf(*form.AutoRunForm->PanelObject())->ChildHost()->grab().toImage();
  EXPECT_EQ(page.pixelColor(20, 16), QColor(Qt::black));
  EXPECT_NE(page.pixelColor(16, 16), QColor(Qt::black));

  Dialogs->Color = 0x00FF0000;  // blue
  form.Actions().BackgroundColorAction->trigger();
  EXPECT_EQ(form.DesignAreaView->Host()->palette().color(QPalette::Window), QColor(Qt::blue));
  // The colour is stored as the decimal form of the value the dialog returned.
  EXPECT_EQ(setting("BACKGROUNDCOLOR"), QString::number(0x00FF0000));

  // A cancelled dialog changes nothing.
  Dialogs->Color.reset();
  Dialogs->Grid.reset();
  form.Actions().BackgroundColorAction->trigger();
  form.Actions().GridSizeAction->trigger();
  EXPECT_EQ(DesignSettings.DesignBackColor, 0x00FF0000u);
  EXPECT_EQ(DesignSettings.GridSizeX, 10);
}

}  // namespace
