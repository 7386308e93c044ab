// Renaming the references to a page or an object: every place an action or a setting names it,
// in pages read from the project file and pages held in memory, at any depth of nested lists and
// menus; names that only look alike are left alone.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/ProjectFile.h"
#include "model/References.h"

namespace {
TAuAction Nested(TCommandType command, const QString& param1, std::vector<TAuAction> first,
                 std::vector<TAuAction> second = {}) {
  TAuAction a = Act(command, param1);
  if (command == ctShowMessage) a.OptionInt = 3;
  a.Actions1.Actions = std::move(first);
  a.Actions2.Actions = std::move(second);
  return a;
}

TMenuItem Item(const QString& caption, std::vector<TAuAction> actions, std::vector<TMenuItem> items = {}) {
  TMenuItem item;
  item.Caption = caption;
  EXPECT_TRUE(ActionsToHint(caption + QStringLiteral("1"), List(std::move(actions)), item.Hint));
  item.Items = std::move(items);
  return item;
}

// Every Param1 of page commands and Param2 of object commands in a list, depth first.
void Names(const TAuActions& list, QStringList& out) {
  for (const TAuAction& a : list.Actions) {
    out << a.Param1 + u'|' + a.Param2;
    Names(a.Actions1, out);
    Names(a.Actions2, out);
  }
}
void MenuNames(const std::vector<TMenuItem>& items, QStringList& out) {
  for (const TMenuItem& item : items) {
    TAuActions actions;
    EXPECT_TRUE(HintToActions(item.Hint, actions));
    EXPECT_EQ(HintToName(item.Hint), item.Caption + QStringLiteral("1")) << "the item keeps its name";
    Names(actions, out);
    MenuNames(item.Items, out);
  }
}
QStringList PageNames(const TPageData& page) {
  QStringList out;
  Names(page.OnShowActions, out);
  Names(page.OnCloseActions, out);
  MenuNames(page.MainMenu, out);
  const auto walk = [&](const auto& self, const TAuObject& o) -> void {
    Names(o.OnClickActions, out);
    Names(o.OnMouseUpActions, out);
    MenuNames(o.PopupMenu, out);
    for (const auto& child : o.Objects) self(self, *child);
  };
  walk(walk, *page.PanelObject);
  return out;
}

// A page naming "Main" (and "Panel1", an object) in every kind of place, beside names that only
// look like them.
TPageData ReferringPage(const QString& caption) {
  TPageData page = MakePage(caption);
  page.OnShowActions.Actions = {Act(ctGoToPage, QStringLiteral("Main")), Act(ctGoToPage, QStringLiteral("Main2"))};
  page.OnCloseActions.Actions = {Act(ctShowPage, QStringLiteral("Main"))};
  page.MainMenu = {
      Item(QStringLiteral("File"), {}, {Item(QStringLiteral("Back"), {Act(ctShowPageModal, QStringLiteral("Main"))})})};
  TAuObject& panel = AddObject(*page.PanelObject, otPanel, QStringLiteral("Panel1"));
  TAuObject& button = AddObject(panel, otStandardButton, QStringLiteral("Button1"));
  button.OnClickActions.Actions = {
      Nested(ctShowMessage, QStringLiteral("Back?"),
             {Nested(ctShowPageModal, QStringLiteral("Main"), {Act(ctGoToPage, QStringLiteral("Main"))})},
             {Act(ctSetObjectText, QStringLiteral("Main"), QStringLiteral("Main"))}),
      // Not page names: a file and a text.
      Act(ctOpenRunFile, QStringLiteral("Main")),
      Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("Panel1 - Button1")),
      Act(ctSetObjectImage, QString(), QStringLiteral("Panel1")),
      Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("Panel10")),
  };
  button.PopupMenu = {Item(QStringLiteral("Go"), {Act(ctGoToPage, QStringLiteral("Main"))})};
  button.OnMouseUpActions.Actions = {
      Act(ctSetObjectText, QStringLiteral("Panel1"), QStringLiteral("Panel1 - Button1 - X"))};
  return page;
}
}  // namespace

TEST(References, APageRenameReachesEveryPlaceOfEveryPageAndTheSettings) {
  QTemporaryDir dir;
  const TPageData main = MakePage(QStringLiteral("Main")), first = ReferringPage(QStringLiteral("In the file")),
                  second = ReferringPage(QStringLiteral("In memory"));
  const QString file = SaveTestProject(
      dir.path(), {{QStringLiteral("Main"), &main}, {QStringLiteral("A"), &first}}, QStringLiteral("autorun"), [] {
        Project.SplashScreenName = QStringLiteral("Main");
        Project.FullScreenName = QStringLiteral("A");
        Project.ExitFormName = QStringLiteral("Main");
        Project.OnStartActions.Actions = {Act(ctShowPage, QStringLiteral("Main"))};
        Project.OnExitActions.Actions = {
            Nested(ctShowMessage, QStringLiteral("?"), {}, {Act(ctShowPageModal, QStringLiteral("Main"))})};
      });
  TError error;
  ASSERT_TRUE(LoadProjectFromFile(file, error));
  SourceFileName = file;
  // One page lies in the file, the other is held in memory as an edited page is.
  auto held = std::make_unique<TFormData>();
  held->FormName = QStringLiteral("B");
  ASSERT_TRUE(StoreFormData(second, *held));
  Project.Forms.push_back(std::move(held));
  ASSERT_FALSE(Project.Forms[1]->FormInfoData);
  ProjectChanged = false;

  // Per page: OnShow 1, OnClose 1, the submenu 1, the nested modal page and its own nested go-to 2,
  // the popup menu 1; the settings: splash, exit, start and the nested exit action.
  EXPECT_EQ(RenamePageReferences(QStringLiteral("Main"), QStringLiteral("Start"), &error), 2 * 6 + 4);
  EXPECT_TRUE(ProjectChanged);
  EXPECT_EQ(Project.SplashScreenName, QStringLiteral("Start"));
  EXPECT_EQ(Project.ExitFormName, QStringLiteral("Start"));
  EXPECT_EQ(Project.FullScreenName, QStringLiteral("A"));
  EXPECT_EQ(Project.OnStartActions.Actions[0].Param1, QStringLiteral("Start"));
  EXPECT_EQ(Project.OnExitActions.Actions[0].Actions2.Actions[0].Param1, QStringLiteral("Start"));
  const QStringList expected = {
      "Start|",
      "Main2|",  // OnShow: "Main2" only begins like it
      "Start|",  // OnClose
      "Start|",  // the menu bar's submenu
      "Back?|",
      "Start|",
      "Start|",
      "Main|Main",  // nested lists; the object text stays
      "Main|",
      "x|Panel1 - Button1",
      "|Panel1",
      "x|Panel10",
      "Panel1|Panel1 - Button1 - X",
      "Start|",  // the popup menu
  };
  for (int i : {1, 2}) {
    TPageData page;
    ASSERT_TRUE(LoadFormData(*Project.Forms[size_t(i)], page, &error)) << error.Message().toStdString();
    EXPECT_EQ(PageNames(page), expected) << "page " << i;
  }
  // The page in the file is now held in memory, the file itself is as it was.
  EXPECT_TRUE(Project.Forms[1]->FormInfoData);
  EXPECT_FALSE(Project.Forms[0]->FormInfoData) << "a page naming nothing is left where it is";
  EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Main")) << "the page's own name is the caller's";

  // An unnamed page is named by nothing: renaming it changes nothing.
  EXPECT_EQ(RenamePageReferences(QString(), QStringLiteral("X"), &error), 0);
  ResetProject(false);
  SourceFileName.clear();
}

TEST(References, AnObjectRenameReachesItsChildrenAndNothingThatLooksLikeIt) {
  struct Case {
    TNameKind Kind;
    const char *Old, *New, *Name, *Expected;
  };
  const Case cases[] = {
      {TNameKind::Object, "Panel1", "Box", "Panel1", "Box"},
      {TNameKind::Object, "Panel1", "Box", "Panel1 - Button1", "Box - Button1"},
      {TNameKind::Object, "Panel1", "Box", "Panel1 - Button1 - X", "Box - Button1 - X"},
      {TNameKind::Object, "Panel1", "Box", "Panel10", "Panel10"},
      {TNameKind::Object, "Panel1", "Box", "Panel1-Button1", "Panel1-Button1"},
      {TNameKind::Object, "Panel1", "Box", "Group - Panel1", "Group - Panel1"},
      {TNameKind::Object, "Panel1", "Box", "panel1", "panel1"},
      {TNameKind::Object, "Group - Panel1", "Group - Box", "Group - Panel1 - B", "Group - Box - B"},
      {TNameKind::Page, "Main", "Start", "Main - Sub", "Main - Sub"},
      {TNameKind::Page, "", "Start", "", ""},
  };
  for (const Case& c : cases) {
    const TRename rename{c.Kind, QLatin1String(c.Old), QLatin1String(c.New)};
    EXPECT_EQ(RenamedReference(QLatin1String(c.Name), rename), QLatin1String(c.Expected))
        << c.Old << " -> " << c.New << " on " << c.Name;
  }

  // In a page stream: only the object commands' targets; a page stream naming nothing keeps its bytes.
  const TPageData page = ReferringPage(QStringLiteral("P"));
  QByteArray before, after;
  ASSERT_TRUE(WriteToBytes(before, nullptr, [&](TStream& s) { return WritePageStream(s, page); }));
  EXPECT_EQ(RenameInPageStream(before, {TNameKind::Object, QStringLiteral("Panel1"), QStringLiteral("Box")}, after), 3);
  TFormData holder;
  holder.FormInfoData = after;
  TPageData renamed;
  ASSERT_TRUE(LoadFormData(holder, renamed));
  const QStringList names = PageNames(renamed);
  EXPECT_TRUE(names.contains(QStringLiteral("x|Box - Button1")));
  EXPECT_TRUE(names.contains(QStringLiteral("|Box")));
  EXPECT_TRUE(names.contains(QStringLiteral("Panel1|Box - Button1 - X"))) << "the text is not a name";
  EXPECT_TRUE(names.contains(QStringLiteral("x|Panel10")));
  EXPECT_EQ(RenameInPageStream(before, {TNameKind::Object, QStringLiteral("Ghost"), QStringLiteral("Box")}, after), 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(
      RenameInPageStream(QByteArray("not a page"), {TNameKind::Page, QStringLiteral("A"), QStringLiteral("B")}, after),
      -1);
}
