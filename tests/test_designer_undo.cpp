// Undo and redo: every page and project command returns the model to exactly what it was (the
// written project settings, page streams and outlines compared byte for byte), the tree follows,
// and the history's clean state is the unchanged state, across saves too.
#include "DesignerTestSupport.h"
#include "designer/PageCommands.h"

namespace {

// Every node's text and image, indented by level.
QStringList TreeDump(QTreeWidgetItem* item, int level = 0) {
  // Walks depth first, parent before children, so two dumps are equal only when shape, order,
  // texts and image slots all match; a null item gives an empty list.
  QStringList lines;
  if (!item) return lines;
  // Each line is two spaces per level, the column-0 text, then " #" and the image slot; a level-1
  // node Go with slot 3 gives "  Go #3".
  lines << QString(level * 2, u' ') + item->text(0) + QStringLiteral(" #") +
               QString::number(TProjectTree::ImageSlot(item));
  for (int i = 0; i < item->childCount(); ++i) lines << TreeDump(item->child(i), level + 1);
  return lines;
}

// The fixture builds one three-page project on disc and keeps its path in File, which the
// clean-state test reads back after each save.
class DesignerUndo : public DesignerTest {
 protected:
  // Home holds a panel with a text inside, then a button Go. The object cases reach them as
  // Objects[0]->Objects[0] and Objects[1]. Info holds one memo and Last is bare. The tree shows
  // the keys Home, Info and Last.
  TMainForm& StartThreePages() {
    TPageData home = MakePage(QStringLiteral("Welcome"));
    TAuObject& panel = AddObject(*home.PanelObject, otPanel, QStringLiteral("Header"), {0, 0, 300, 60});
    AddObject(panel, otSimpleText, QStringLiteral("Title"));
    AddObject(*home.PanelObject, otStandardButton, QStringLiteral("Go"), {20, 100, 80, 30});
    TPageData info = MakePage(QStringLiteral("Information"));
    AddObject(*info.PanelObject, otMemo, QStringLiteral("Notes"));
    File = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), std::move(home)},
                                                         {QStringLiteral("Info"), std::move(info)},
                                                         {QStringLiteral("Last"), MakePage(QStringLiteral("Bye"))}});
    return Start(File);
  }

  // Gives the page's written stream. If PageBytes fails, the test fails and an empty array comes
  // back. The stream serves both as content for another page and for comparing.
  QByteArray PageStream(int index) {
    QByteArray bytes;
    EXPECT_TRUE(State().PageBytes(*Project.Forms[index], bytes));
    return bytes;
  }

  QString File;
};

TEST_F(DesignerUndo, EveryCommandUndoesToTheSameModel) {
  TMainForm& form = StartThreePages();
  // Renames the object and moves it 16 to the right in one props command, so the command alters
  // the model even if the name is unchanged.
  const auto rename = [this](TAuObject& object, const QString& name) {
    TAuObjectProps props = object.Props();
    props.ObjectName = name;
    props.Left += 16;
    State().Push(new TObjectPropsCommand(State(), QStringLiteral("Rename"), State().PathOf(&object), props));
  };
  // Each case runs one command after the loop has selected the first page. It must change the
  // model bytes and leave a step to undo.
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"Add Form", [&] { form.Actions().AddPageAction->trigger(); }},
      {"Duplicate Form",
       [&] {
         // The duplicate acts on the selected node, here Info.
         Select(PageNode(1));
         form.Actions().DuplicatePageAction->trigger();
       }},
      {"Delete Form (a middle page)",
       [&] {
         Select(PageNode(1));
         // The queued mbYes answers the delete confirmation.
         Recorded().Answers = {mbYes};
         form.Actions().DeletePageAction->trigger();
       }},
      {"Delete Form (the first page)",
       [&] {
         // No selection here: the loop selected page 0, so the first page is deleted.
         Recorded().Answers = {mbYes};
         form.Actions().DeletePageAction->trigger();
       }},
      {"Move Up",
       [&] {
         Select(PageNode(2));
         form.Actions().MoveUpAction->trigger();
       }},
      {"Move Down", [&] { form.Actions().MoveDownAction->trigger(); }},
      {"page content of a page not loaded",
       [&] { ReplacePageContent(State(), *Project.Forms[2], PageStream(1), PageCommandTexts::LoadTemplate); }},
      {"page content of the loaded page",
       [&] { ReplacePageContent(State(), *Project.Forms[0], PageStream(2), PageCommandTexts::LoadTemplate); }},
      {"project settings",
       [&] {
         // Starts from a copy of the current settings, so only the three fields set below differ.
         TMenuProject settings = TDesignerState::CopyProjectSettings();
         settings.AppTitle = QStringLiteral("Renamed Disc");
         settings.SplashScreenName = QStringLiteral("Info");
         settings.SecurityType = stUser;
         State().Push(new TProjectSettingsCommand(State(), QStringLiteral("Settings"), std::move(settings)));
       }},
      {"an object of the loaded page",
       [&] { rename(*form.AutoRunForm->PanelObject()->Objects[0]->Objects[0], QStringLiteral("Headline")); }},
      {"an object of a page loaded later",
       [&] {
         // The path is taken while Home is loaded, and it must still find the object after Info is
         // selected.
         TAuObject& go = *form.AutoRunForm->PanelObject()->Objects[1];
         const TObjectPath path = State().PathOf(&go);
         TAuObjectProps changed = go.Props();
         changed.ObjectName = QStringLiteral("Start");
         changed.Hint = QStringLiteral("Begins the setup");
         Select(PageNode(1));  // the records of Home go; the path to the object stays
         State().Push(new TObjectPropsCommand(State(), QStringLiteral("Rename"), path, changed));
         EXPECT_EQ(State().LoadedPage(), Project.Forms[0].get()) << "the object's page is loaded to change it";
         EXPECT_EQ(PageNode(0)->child(1)->text(0), QStringLiteral("Start"));
       }},
  };
  // Per case the order is: snapshot, run, undo, redo, undo. Undo must give back the exact bytes
  // and tree.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(PageNode(0));
    ExpectUnchanged("before");
    const std::string before = ModelBytes(State());
    const QStringList treeBefore = TreeDump(Root());
    c.run();
    const std::string after = ModelBytes(State());
    const QStringList treeAfter = TreeDump(Root());
    // A case that changed nothing would pass the undo checks without proving anything.
    EXPECT_NE(after, before) << "the command changed nothing";
    ExpectChanged("after the command");
    ASSERT_TRUE(State().UndoStack().canUndo());

    form.Actions().UndoAction->trigger();
    EXPECT_EQ(ModelBytes(State()), before);
    EXPECT_EQ(TreeDump(Root()), treeBefore);
    ExpectUnchanged("undone");

    form.Actions().RedoAction->trigger();
    EXPECT_EQ(ModelBytes(State()), after);
    ExpectChanged("redone");
    QStringList redoneTree = TreeDump(Root());
    // After redo only the node count of the tree is compared, not its texts.
    EXPECT_EQ(redoneTree.size(), treeAfter.size());

    form.Actions().UndoAction->trigger();
    EXPECT_EQ(ModelBytes(State()), before);
    ExpectUnchanged("undone again");
  }
}

TEST_F(DesignerUndo, AHistoryOfCommands) {
  TMainForm& form = StartThreePages();
  const std::string start = ModelBytes(State());
  form.Actions().AddPageAction->trigger();
  // The added page is fourth. Two moves up put it just after Home.
  Select(PageNode(3));
  form.Actions().MoveUpAction->trigger();
  form.Actions().MoveUpAction->trigger();
  Select(PageNode(2));
  form.Actions().DuplicatePageAction->trigger();
  Select(PageNode(0));
  Recorded().Answers = {mbYes};
  form.Actions().DeletePageAction->trigger();
  const std::string end = ModelBytes(State());
  const QStringList endTexts = PageTexts();
  // Traced: the added Form1 moves up twice to second place. The duplicate of Info is appended as
  // Form2. Deleting Home then leaves Form1 first, marked [Main].
  EXPECT_EQ(endTexts, (QStringList{QStringLiteral("Form1 [Main]"), QStringLiteral("Info"), QStringLiteral("Last"),
                                   QStringLiteral("Form2")}));
  // Five steps: add, two moves, duplicate, delete.
  EXPECT_EQ(State().UndoStack().count(), 5);

  while (State().UndoStack().canUndo()) form.Actions().UndoAction->trigger();
  EXPECT_EQ(ModelBytes(State()), start);
  EXPECT_EQ(PageTexts(), (QStringList{QStringLiteral("Home [Main]"), QStringLiteral("Info"), QStringLiteral("Last")}));
  ExpectUnchanged("all undone");

  while (State().UndoStack().canRedo()) form.Actions().RedoAction->trigger();
  EXPECT_EQ(ModelBytes(State()), end);
  EXPECT_EQ(PageTexts(), endTexts);
}

// Saving marks the clean state; undoing past it is a change again, and a page that came back
// from the history is written whole although the file it was read from is gone.
TEST_F(DesignerUndo, CleanStateAcrossSaves) {
  TMainForm& form = StartThreePages();
  const std::string start = ModelBytes(State());
  Select(PageNode(1));
  Recorded().Answers = {mbYes};
  form.Actions().DeletePageAction->trigger();
  const std::string deleted = ModelBytes(State());
  // Saving without Info makes this deleted state the clean one.
  form.Actions().SaveAction->trigger();
  ExpectUnchanged("saved without Info");
  EXPECT_EQ(FilePageNames(File), (QStringList{QStringLiteral("Home"), QStringLiteral("Last")}));
  EXPECT_EQ(ModelBytes(State()), deleted);

  // Undo past the save is a change again, though the model now equals the start.
  form.Actions().UndoAction->trigger();
  ExpectChanged("Info is back");
  EXPECT_EQ(ModelBytes(State()), start);
  form.Actions().SaveAction->trigger();
  ExpectUnchanged("saved with Info");
  EXPECT_EQ(FilePageNames(File), (QStringList{QStringLiteral("Home"), QStringLiteral("Info"), QStringLiteral("Last")}));
  // The restored Info must be written whole, and after the save no page may still carry
  // FormInfoData.
  for (const auto& page : Project.Forms) EXPECT_FALSE(page->FormInfoData.has_value()) << "every page lies in the file";
  EXPECT_EQ(ModelBytes(State()), start);

  // Redo reaches the state that was clean before the second save, so it now counts as changed.
  form.Actions().RedoAction->trigger();
  ExpectChanged("deleted again, after the save");
  EXPECT_EQ(ModelBytes(State()), deleted);
  form.Actions().UndoAction->trigger();
  // The state saved second is clean again.
  ExpectUnchanged("back at the saved state");
  EXPECT_EQ(ModelBytes(State()), start);

  // A page added, saved, undone and redone reaches the clean state again: its marks go.
  form.Actions().AddPageAction->trigger();
  // The clean state is now the one with the new page added.
  form.Actions().SaveAction->trigger();
  form.Actions().UndoAction->trigger();
  ExpectChanged("the saved page undone");
  form.Actions().RedoAction->trigger();
  // Redo returns to the saved state, so the history is clean again.
  ExpectUnchanged("the saved page redone");
  // The new page is named Form1 and stands last.
  EXPECT_EQ(PageTexts().last(), QStringLiteral("Form1"));
}

}  // namespace
