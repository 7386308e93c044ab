// Renaming a page or an object in the property grid offers to update the places that name it: Yes
// changes every one of them (pages not loaded included) with the rename in one undo step, No
// renames alone; nothing is asked when nothing names it.
#include "PropertyGridTestSupport.h"
#include "model/References.h"

namespace {
class RenameOffer : public InspectorTest {
 public:
  // Main: a panel with a button, a label whose click changes them, a menu bar showing "Other".
  // Other: its show actions name "Panel1", which on that page is nothing of Main's.
  void StartProject() {
    TPageData main = MakePage(QStringLiteral("Main"));
    TAuObject& panel = AddObject(*main.PanelObject, otPanel, QStringLiteral("Panel1"), {10, 10, 200, 100});
    AddObject(panel, otStandardButton, QStringLiteral("Button1"));
    TAuObject& title = AddObject(*main.PanelObject, otLabel, QStringLiteral("Title"), {10, 150, 100, 30});
    title.OnClickActions.Actions = {Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("Panel1 - Button1")),
                                    Act(ctSetObjectImage, QString(), QStringLiteral("Panel1")),
                                    Act(ctGoToPage, QStringLiteral("Other"))};
    TMenuItem item;
    item.Caption = QStringLiteral("Next");
    EXPECT_TRUE(ActionsToHint(QStringLiteral("Next1"), List({Act(ctShowPage, QStringLiteral("Other"))}), item.Hint));
    main.MainMenu = {item};
    TPageData other = MakePage(QStringLiteral("Other"));
    other.OnShowActions.Actions = {Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("Panel1"))};
    File = WriteProject(Folder(QStringLiteral("Disc")),
                        {{QStringLiteral("Main"), std::move(main)}, {QStringLiteral("Other"), std::move(other)}});
    Start(File);
  }

  // The page as it is now (the loaded one's live content included).
  TPageData PageNow(int i) {
    QByteArray bytes;
    EXPECT_TRUE(State().PageBytes(*Project.Forms[size_t(i)], bytes));
    TFormData holder;
    holder.FormInfoData = bytes;
    TPageData page;
    EXPECT_TRUE(LoadFormData(holder, page));
    return page;
  }
  // What Main's label names, and its menu item.
  QStringList MainNames() {
    TPageData page = PageNow(0);
    QStringList names;
    TAuObject* title = page.PanelObject->Objects.size() > 1 ? page.PanelObject->Objects[1].get() : nullptr;
    if (!title) return {QStringLiteral("no title")};
    for (const TAuAction& a : title->OnClickActions.Actions) names << a.Param1 + u'|' + a.Param2;
    TAuActions menu;
    EXPECT_TRUE(HintToActions(page.MainMenu.at(0).Hint, menu));
    names << menu.Actions.at(0).Param1;
    return names;
  }
  QString OtherShows() { return PageNow(1).OnShowActions.Actions.at(0).Param2; }

  void RenamePage(int i, const QString& name) {
    Select(PageNode(i));
    Enter(Type(QStringLiteral("FormName"), name));
  }
};
}  // namespace

TEST_F(RenameOffer, YesUpdatesEveryPlaceOfAPageAndOneUndoPutsAllBack) {
  StartProject();
  Select(Root());
  Set(QStringLiteral("ExitForm"), QStringLiteral("Other"));
  Recorded().Shown.clear();
  Recorded().Answers = {mbYes};
  // Main, which names the page, is not loaded while Other is renamed.
  RenamePage(1, QStringLiteral("Second"));
  ASSERT_EQ(Recorded().Shown.size(), 1u) << ShownMessages().join(u'\n').toStdString();
  EXPECT_EQ(ShownMessages().front(),
            QStringLiteral("Rename: 3 places name the form \"Other\". Change them to name \"Second\"?"));
  EXPECT_EQ(Recorded().Shown.front().Buttons, mbYes | mbNo);
  const QStringList renamed = {"x|Panel1 - Button1", "|Panel1", "Second|", "Second"};
  EXPECT_EQ(Project.Forms[1]->FormName, QStringLiteral("Second"));
  EXPECT_EQ(Project.ExitFormName, QStringLiteral("Second"));
  EXPECT_EQ(MainNames(), renamed);
  EXPECT_EQ(PageNode(1)->text(0), QStringLiteral("Second [ExitForm]"));

  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(Project.Forms[1]->FormName, QStringLiteral("Other")) << "one step holds the rename";
  EXPECT_EQ(Project.ExitFormName, QStringLiteral("Other"));
  EXPECT_EQ(MainNames(), (QStringList{"x|Panel1 - Button1", "|Panel1", "Other|", "Other"}));
  EXPECT_EQ(PageNode(1)->text(0), QStringLiteral("Other [ExitForm]"));
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(Project.ExitFormName, QString()) << "the step before is the exit form's";

  Form->Actions().RedoAction->trigger();
  Form->Actions().RedoAction->trigger();
  EXPECT_EQ(Project.Forms[1]->FormName, QStringLiteral("Second"));
  EXPECT_EQ(Project.ExitFormName, QStringLiteral("Second"));
  EXPECT_EQ(MainNames(), renamed);
  // Saved and read again, the menu names the page it has.
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(FilePageNames(File), (QStringList{"Main", "Second"}));
}

TEST_F(RenameOffer, NoRenamesAloneAndNothingIsAskedWhenNothingNamesIt) {
  StartProject();
  Recorded().Answers = {mbNo};
  RenamePage(1, QStringLiteral("Second"));
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown.front().Text,
            QStringLiteral("2 places name the form \"Other\". Change them to name \"Second\"?"));
  EXPECT_EQ(Project.Forms[1]->FormName, QStringLiteral("Second"));
  EXPECT_EQ(MainNames(), (QStringList{"x|Panel1 - Button1", "|Panel1", "Other|", "Other"}));
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(Project.Forms[1]->FormName, QStringLiteral("Other"));
  EXPECT_FALSE(State().UndoStack().canUndo());

  // Main is named by nothing.
  Recorded().Shown.clear();
  RenamePage(0, QStringLiteral("Start"));
  EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Start"));
  EXPECT_TRUE(Recorded().Shown.empty()) << ShownMessages().join(u'\n').toStdString();
}

TEST_F(RenameOffer, AnObjectRenameUpdatesThePathsOnItsOwnPage) {
  StartProject();
  Recorded().Answers = {mbYes};
  SelectObject(QStringLiteral("Panel1"));
  Enter(Type(QStringLiteral("Name"), QStringLiteral("Box")));
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(ShownMessages().front(),
            QStringLiteral("Rename: 2 places name the object \"Panel1\". Change them to name \"Box\"?"));
  EXPECT_NE(Object(QStringLiteral("Box")), nullptr);
  EXPECT_EQ(MainNames(), (QStringList{"x|Box - Button1", "|Box", "Other|", "Other"}));
  EXPECT_EQ(OtherShows(), QStringLiteral("Panel1")) << "another page's names are its own objects'";
  EXPECT_EQ(Tree().ObjectItem(Object(QStringLiteral("Box")))->text(0), QStringLiteral("Box"));

  Form->Actions().UndoAction->trigger();
  EXPECT_NE(Object(QStringLiteral("Panel1")), nullptr);
  EXPECT_EQ(Object(QStringLiteral("Box")), nullptr);
  EXPECT_EQ(MainNames(), (QStringList{"x|Panel1 - Button1", "|Panel1", "Other|", "Other"}));
  EXPECT_FALSE(State().UndoStack().canUndo());

  // A child renamed: only its own path changes.
  Recorded().Shown.clear();
  Recorded().Answers = {mbYes};
  SelectObject(QStringLiteral("Button1"));
  Enter(Type(QStringLiteral("Name"), QStringLiteral("Go")));
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(MainNames(), (QStringList{"x|Panel1 - Go", "|Panel1", "Other|", "Other"}));
}
