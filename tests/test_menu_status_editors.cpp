// The menu editor and the status bar editor on private copies, and their results on the design
// surface: a click on the menu strip or the status bar, one undo step per confirmed change and no
// trace of a cancelled one.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

#include "EditorTestSupport.h"
#include "designer/EditForm.h"
#include "designer/EditorCommands.h"
#include "designer/MenuEditorForm.h"
#include "designer/StatusBarForm.h"
#include "model/Actions.h"
#include "objects/MenuBuilder.h"
#include "render/PictureDecode.h"

namespace {

// Builds a menu item whose hint carries both the item's name and its click actions through
// ActionsToHint; the EXPECT fails the calling test if that encoding is refused, and the sub-items
// are moved into the item.
TMenuItem MenuItem(const QString& caption, const QString& name, const TAuActions& actions = {},
                   std::vector<TMenuItem> items = {}) {
  TMenuItem item;
  item.Caption = caption;
  EXPECT_TRUE(ActionsToHint(name, actions, item.Hint));
  item.Items = std::move(items);
  return item;
}

// Walks the editor's tree by index path: the first index picks a top-level node and each later one
// a child of the node before, so {0, 1} is the second sub-item of the first root. Every index in
// the path must exist, and the cast relies on the editor filling its tree with TItemNode objects.
TItemNode* Node(TMenuEditorForm& form, std::initializer_list<int> path) {
  QTreeWidgetItem* node = nullptr;
  for (int i : path) node = node ? node->child(i) : form.ItemTree->topLevelItem(i);
  return static_cast<TItemNode*>(node);
}

// Makes the node both current and selected, as a click would, so the editor loads that node into
// its detail box.
void SelectNode(TMenuEditorForm& form, QTreeWidgetItem* node) {
  form.ItemTree->setCurrentItem(node);
  node->setSelected(true);
}

// Captions by level, "Caption(Sub, Sub)".
QString Outline(const std::vector<TMenuItem>& items) {
  // Recurses into sub-items, so a File menu holding Open and a separator outlines as "File(Open,
  // -)", and an item without sub-items gets no parentheses.
  QStringList parts;
  for (const TMenuItem& item : items)
    parts << item.Caption + (item.Items.empty() ? QString() : u'(' + Outline(item.Items) + u')');
  return parts.join(QStringLiteral(", "));
}

// Same format as Outline but read from the texts in the editor's tree, with a null parent meaning
// the top level; the two outlines can then be compared against each other.
QString TreeOutline(QTreeWidgetItem* parent, QTreeWidget& tree) {
  QStringList parts;
  const int count = parent ? parent->childCount() : tree.topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* node = parent ? parent->child(i) : tree.topLevelItem(i);
    parts << node->text(0) + (node->childCount() ? u'(' + TreeOutline(node, tree) + u')' : QString());
  }
  return parts.join(QStringLiteral(", "));
}

// Collects the Data.Name of each node directly under parent, or at the top level when parent is
// null; names can differ from the captions shown, which the naming test relies on.
QStringList Names(QTreeWidgetItem* parent, QTreeWidget& tree) {
  QStringList names;
  const int count = parent ? parent->childCount() : tree.topLevelItemCount();
  for (int i = 0; i < count; ++i)
    names << static_cast<TItemNode*>(parent ? parent->child(i) : tree.topLevelItem(i))->Data.Name;
  return names;
}

// Both fixtures take all their setup from EditorTest and differ only in how the reports are
// grouped.
class MenuEditor : public EditorTest {};
class StatusBarEditor : public EditorTest {};

}  // namespace

// The editor works on a copy holding one nested item; the test checks that the tree mirrors the
// captions and carries each item's name and actions, appends "!" to one caption, and confirms that
// Result writes the new caption back while the name and actions still decode from the hint.
TEST_F(MenuEditor, OpensWithCaptionsAsTypedAndWritesBackNamesAndActions) {
  const TAuActions openActions{{Act(ctOpenRunFile, "\\readme.txt")}};
  std::vector<TMenuItem> menu{MenuItem("&File", "FileItem", {}, {MenuItem("&Open && Read", "OpenItem", openActions)}),
                              MenuItem("&Help", "HelpItem")};
  TMenuEditorForm form(menu, {});
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "&File(&Open && Read), &Help");
  EXPECT_EQ(Node(form, {0, 0})->Data.Name, "OpenItem");
  EXPECT_EQ(Node(form, {0, 0})->Data.ClickActions, openActions);
  // Before anything is selected, the detail box and the add-sub and delete buttons are disabled,
  // since each of them works on a selected node.
  EXPECT_FALSE(form.ItemBox->isEnabled()) << "nothing selected";
  EXPECT_FALSE(form.AddSubButton->isEnabled());
  EXPECT_FALSE(form.DeleteButton->isEnabled());

  SelectNode(form, Node(form, {1}));
  EXPECT_TRUE(form.ItemBox->isEnabled());
  // The summary reads "[None]" for an item without click actions and "[Actions]" for an item that
  // has a list.
  EXPECT_EQ(form.ActionsSummary->text(), "[None]");
  SelectNode(form, Node(form, {0, 0}));
  EXPECT_EQ(form.ActionsSummary->text(), "[Actions]");
  // Selecting nodes on its own must not count as a change, or Result would report an edit that was
  // never made.
  EXPECT_FALSE(form.Changed);
  QTest::keyClicks(form.CaptionEdit, "!");
  EXPECT_EQ(Node(form, {0, 0})->text(0), "&Open && Read!") << "the node follows the caption at once";

  form.accept();
  // result starts as a copy of the input, so the test shows that Result overwrites it with the
  // edited tree.
  std::vector<TMenuItem> result = menu;
  ASSERT_TRUE(form.Result(result));
  EXPECT_EQ(Outline(result), "&File(&Open && Read!), &Help");
  EXPECT_EQ(HintToName(result[0].Items[0].Hint), "OpenItem");
  TAuActions decoded;
  ASSERT_TRUE(HintToActions(result[0].Items[0].Hint, decoded));
  EXPECT_EQ(decoded, openActions);
}

// Access keys are the author's keyboard short cuts: every caption comes back as typed, whatever else
// the author did in the editor.
TEST_F(MenuEditor, CaptionsComeBackAsTyped) {
  // Each row pairs a caption with what a screen reader is told: a single "&" drops out, "&&"
  // becomes one "&", and a trailing "&" and an empty caption are the edge cases.
  const struct {
    const char* Caption;
    const char* Spoken;  // what a screen reader is told
  } cases[] = {
      {"&File", "File"},
      {"E&xit", "Exit"},
      {"Save && Quit", "Save & Quit"},
      {"&&Literal", "&Literal"},
      {"A&&&B", "A&B"},
      {"Plain", "Plain"},
      {"-", "-"},
      {"Trailing&", "Trailing"},
      {"&\u00dcber", "\u00dcber"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const QString caption = QString::fromUtf8(c.Caption);
    SCOPED_TRACE(c.Caption);
    // Each caption sits on a root item and on that item's sub-item, so both tree levels are
    // checked; "Other" is the item that the second part edits instead.
    const std::vector<TMenuItem> menu{MenuItem(caption, "Item", {}, {MenuItem(caption, "Sub")}),
                                      MenuItem("Other", "OtherItem")};
    {
      TMenuEditorForm form(menu, {});
      EXPECT_EQ(Node(form, {0})->text(0), caption);
      EXPECT_EQ(Node(form, {0, 0})->text(0), caption);
      EXPECT_EQ(Node(form, {0})->data(0, Qt::AccessibleTextRole).toString(), QString::fromUtf8(c.Spoken));
      SelectNode(form, Node(form, {0, 0}));
      EXPECT_EQ(form.CaptionEdit->text(), caption) << "the caption box shows the caption as typed";
      form.accept();
      std::vector<TMenuItem> result = menu;
      // With no change, Result returns false and leaves result as it was, here still the original
      // menu.
      EXPECT_FALSE(form.Result(result)) << "opened and closed with OK: nothing to write";
      EXPECT_EQ(result, menu);
    }
    // Another item edited, moved in front, an item added and one deleted: this one is as it was.
    TMenuEditorForm form(menu, {});
    // Trace of the edits: "Other" becomes "Other2" and moves in front; a root MenuItem1 is
    // appended; the item gets a second sub-item MenuItem1, which is free because its first
    // sub-item is named "Sub"; then the root MenuItem1 is deleted again, leaving two roots.
    SelectNode(form, Node(form, {1}));
    QTest::keyClicks(form.CaptionEdit, "2");
    // MoveNode puts the first node in front of the target among the target's siblings, so "Other2"
    // becomes the first root.
    ASSERT_TRUE(form.MoveNode(Node(form, {1}), Node(form, {0})));
    form.AddRootButton->click();
    SelectNode(form, Node(form, {1}));
    form.AddSubButton->click();
    SelectNode(form, Node(form, {2}));
    form.DeleteButton->click();
    EXPECT_EQ(Node(form, {1})->text(0), caption);
    form.accept();
    std::vector<TMenuItem> result;
    ASSERT_TRUE(form.Result(result));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].Caption, "Other2");
    EXPECT_EQ(result[1].Caption, caption);
    ASSERT_EQ(result[1].Items.size(), 2u);
    EXPECT_EQ(result[1].Items[0].Caption, caption);
    EXPECT_EQ(result[1].Items[1].Caption, "MenuItem1");
  }
}

// Enter in the caption box is the end of typing a caption, not of the editor.
TEST_F(MenuEditor, EnterInTheCaptionBoxCommitsAndKeepsTheEditorOpen) {
  // Both items are top-level items without sub-items.
  TMenuEditorForm form({MenuItem("&File", "FileItem"), MenuItem("&Help", "HelpItem")}, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  SelectNode(form, Node(form, {1}));
  form.CaptionEdit->setFocus();
  // Selecting the whole caption first makes the typed "&Quit" replace "&Help" instead of adding to
  // it.
  form.CaptionEdit->selectAll();
  QTest::keyClicks(form.CaptionEdit, "&Quit");
  // Return and Enter are separate keys and are tried one after the other; in a QDialog either key
  // normally presses the default button, and here neither may accept the editor.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(form.CaptionEdit, key);
    EXPECT_TRUE(form.isVisible()) << "the editor stays open";
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Node(form, {1})->text(0), "&Quit");
  EXPECT_EQ(Node(form, {1})->Data.Caption, "&Quit");
  // After Enter the caption is selected again, so further typing replaces it.
  EXPECT_EQ(form.CaptionEdit->selectedText(), "&Quit") << "ready to be typed over";
  form.OkButton->click();
  std::vector<TMenuItem> result;
  ASSERT_TRUE(form.Result(result));
  EXPECT_EQ(Outline(result), "&File, &Quit");
}

// The tree shows a caption's access key as the menu does, underlined, and not its "&".
TEST_F(MenuEditor, TheTreeUnderlinesAccessKeys) {
  // Each call builds its own editor with one item, shows it, and grabs the tree's viewport as an
  // image together with the item's row rectangle; the grabbed image outlives the form.
  const auto picture = [](const QString& caption) {
    TMenuEditorForm form({MenuItem(caption, "Item")}, {});
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect row = form.ItemTree->visualItemRect(Node(form, {0}));
    return std::pair{form.ItemTree->viewport()->grab().toImage(), row};
  };
  const auto [marked, row] = picture("&File");
  const auto [plain, plainRow] = picture("File");
  // Both captions must sit in the same row so that pixel positions in the two images can be
  // compared directly.
  ASSERT_EQ(row, plainRow);
  // Returns the smallest rectangle around the dark pixels (gray below 128) inside the row, which
  // is the text's ink on a light background.
  const auto ink = [&](const QImage& image) {
    QRect box;
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x <= row.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  };
  // The plain caption's ink marks where the letters end, so anything dark below it in the marked
  // picture can only be the underline.
  const QRect text = ink(plain);
  ASSERT_FALSE(text.isEmpty());
  // Below the letters, under the first one only: the underline.
  const int letter = QFontMetrics(QApplication::font()).horizontalAdvance(u'F');
  int under = 0;
  for (int y = text.bottom() + 1; y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x)
      if (qGray(marked.pixel(x, y)) < 128) {
        ++under;
        EXPECT_LE(x, text.left() + letter + 1) << x << "," << y;
      }
  // At least three dark pixels are required, so a single stray pixel does not pass as an
  // underline.
  EXPECT_GE(under, 3) << "the access key is underlined";
  // If the tree drew the "&", the marked caption's ink would reach past the plain one by a
  // character; two pixels of slack allow for small rendering differences.
  EXPECT_LE(ink(marked).right(), text.right() + 2) << "as wide as the caption without its \"&\"";
}

TEST_F(MenuEditor, NewItemsTakeTheSmallestFreeNumberAmongTheirSiblings) {
  // In an empty menu the first two roots become MenuItem1 and MenuItem2, and the one added last is
  // selected.
  TMenuEditorForm form({}, {});
  form.AddRootButton->click();
  form.AddRootButton->click();
  EXPECT_EQ(Names(nullptr, *form.ItemTree), (QStringList{"MenuItem1", "MenuItem2"}));
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "MenuItem1, MenuItem2") << "the caption is the name";
  EXPECT_EQ(form.SelectedNode(), Node(form, {1}));
  SelectNode(form, Node(form, {0}));
  // Deleting MenuItem1 frees number 1 again, so the next root reuses it even though it is appended
  // after MenuItem2.
  form.DeleteButton->click();
  form.AddRootButton->click();
  EXPECT_EQ(Names(nullptr, *form.ItemTree), (QStringList{"MenuItem2", "MenuItem1"}));
  // Sub-items count among their own siblings only.
  SelectNode(form, Node(form, {0}));
  form.AddSubButton->click();
  form.AddSubButton->click();  // the new sub-item is selected: this one goes under it
  // The first sub-item of MenuItem2 and the sub-item below it are both MenuItem1, because each one
  // counts only its own siblings.
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "MenuItem2(MenuItem1(MenuItem1)), MenuItem1");
  EXPECT_TRUE(form.Changed);
  // Renamed captions do not free a name: names are compared, not captions.
  SelectNode(form, Node(form, {1}));
  // setText does not emit textEdited, so the signal is emitted by hand, as typing would emit it.
  form.CaptionEdit->setText("Other");
  Q_EMIT form.CaptionEdit->textEdited("Other");
  // The names in use are still MenuItem2 and MenuItem1 even though one caption now reads "Other",
  // so the new root takes MenuItem3.
  form.AddRootButton->click();
  EXPECT_EQ(Names(nullptr, *form.ItemTree), (QStringList{"MenuItem2", "MenuItem1", "MenuItem3"}));
}

TEST_F(MenuEditor, ShortCutsAndClickActions) {
  // The context marks a page-level list (ProjectAction false) with two page names and one text
  // object; the test checks that it reaches the actions editor unchanged.
  TMenuEditorForm form({MenuItem("Open", "Open1")}, TActionsContext{true, {"Main", "Second"}, {"Label1"}, {}});
  SelectNode(form, Node(form, {0}));
  // The shortcut box offers exactly the entries of MenuShortCutTexts.
  EXPECT_EQ(form.ShortCutBox->count(), MenuShortCutTexts().size());
  form.ShortCutBox->setCurrentIndex(form.ShortCutBox->findText("Ctrl+Alt+B"));
  EXPECT_EQ(Node(form, {0})->Data.ShotCut, 0xC042);
  // Typed text is parsed just like a picked entry; text that names no key combination gives 0,
  // meaning no shortcut.
  form.ShortCutBox->setEditText("Shift+F3");
  EXPECT_EQ(Node(form, {0})->Data.ShotCut, 0x2072);
  form.ShortCutBox->setEditText("nonsense");
  EXPECT_EQ(Node(form, {0})->Data.ShotCut, 0);
  // Ctrl+O, the last value set, is the one that must reach the result below.
  form.ShortCutBox->setEditText("Ctrl+O");

  QString caption;
  TActionsContext seen;
  // The fake actions editor records the caption and context it was given, appends one page jump
  // and confirms.
  Dialogs->OnEditActions = [&](TAuActions& actions, const QString& c, const TActionsContext& context) {
    caption = c;
    seen = context;
    actions.Actions.push_back(Act(ctGoToPage, "Second"));
    return true;
  };
  form.ActionsButton->click();
  EXPECT_EQ(caption, "Actions (OnClick)");
  EXPECT_FALSE(seen.ProjectAction) << "a menu item's list is a page's list";
  EXPECT_EQ(seen.PageNames, (QStringList{"Main", "Second"}));
  EXPECT_EQ(form.ActionsSummary->text(), "[Actions]");
  // A cancelled actions editor changes nothing.
  Dialogs->OnEditActions = nullptr;
  // Clicking the summary label opens the same actions editor as the button, as the call count of
  // two shows; with no handler set it is treated as cancelled, so the one action from before
  // stays.
  QTest::mouseClick(form.ActionsSummary, Qt::LeftButton);
  EXPECT_EQ(Dialogs->Calls.count(QStringLiteral("EditActions:Actions (OnClick)")), 2);
  EXPECT_EQ(Node(form, {0})->Data.ClickActions.Actions.size(), 1u);

  form.accept();
  std::vector<TMenuItem> result;
  ASSERT_TRUE(form.Result(result));
  EXPECT_EQ(result[0].ShortCut, 0x404F);
  TAuActions decoded;
  ASSERT_TRUE(HintToActions(result[0].Hint, decoded));
  EXPECT_EQ(decoded, (TAuActions{{Act(ctGoToPage, "Second")}}));
  EXPECT_EQ(HintToName(result[0].Hint), "Open1");
}

TEST_F(MenuEditor, DraggingMovesAnItemWithItsSubItems) {
  // The tree is A with A1 and A2, B with B1 holding B1a, and C.
  std::vector<TMenuItem> menu{MenuItem("A", "A", {}, {MenuItem("A1", "A1"), MenuItem("A2", "A2")}),
                              MenuItem("B", "B", {}, {MenuItem("B1", "B1", {}, {MenuItem("B1a", "B1a")})}),
                              MenuItem("C", "C")};
  TMenuEditorForm form(menu, {});
  // Moving a node onto itself, or into its own sub-tree, is refused with false and leaves Changed
  // unset.
  EXPECT_FALSE(form.MoveNode(Node(form, {1}), Node(form, {1})));
  EXPECT_FALSE(form.MoveNode(Node(form, {1}), Node(form, {1, 0, 0}))) << "not into its own sub-items";
  EXPECT_FALSE(form.Changed);
  // B1 moves with its sub-item B1a to sit before A2 under A, which leaves B without sub-items.
  ASSERT_TRUE(form.MoveNode(Node(form, {1, 0}), Node(form, {0, 1})));
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "A(A1, B1(B1a), A2), B, C");
  ASSERT_TRUE(form.MoveNode(Node(form, {2}), Node(form, {0})));
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "C, A(A1, B1(B1a), A2), B");
  EXPECT_TRUE(form.Changed);
  // The tree's drop goes through the same move.
  SelectNode(form, Node(form, {2}));
  // The drop of B onto A1 puts B before A1, which makes B a sub-item of A.
  Q_EMIT form.ItemTree->NodeDropped(Node(form, {2}), Node(form, {1, 0}));
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "C, A(B, A1, B1(B1a), A2)");
  // And the keyboard: Alt+Up and Alt+Down among siblings.
  SelectNode(form, Node(form, {1, 2}));
  // Alt+Up swaps the selected B1 with A1 above it; the two Alt+Down presses then carry it past A1
  // and A2 to the end, and the selection follows the moved node.
  QTest::keyClick(form.ItemTree, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "C, A(B, B1(B1a), A1, A2)");
  QTest::keyClick(form.ItemTree, Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(form.ItemTree, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(TreeOutline(nullptr, *form.ItemTree), "C, A(B, A1, A2, B1(B1a))");
  EXPECT_EQ(form.SelectedNode()->text(0), "B1");

  form.accept();
  std::vector<TMenuItem> result;
  ASSERT_TRUE(form.Result(result));
  EXPECT_EQ(Outline(result), "C, A(B, A1, A2, B1(B1a))");
}

TEST_F(MenuEditor, HiddenValuesSurviveAndEmptyingIsAResult) {
  // Every value the editor offers no control for is set away from its default, so comparing the
  // whole item shows that each one survives.
  TMenuItem rich = MenuItem("Rich", "RichItem");
  rich.RadioItem = true;
  rich.GroupIndex = 3;
  rich.Enabled = false;
  rich.Default = true;
  rich.Checked = true;
  rich.AutoCheck = true;
  rich.Visible = false;
  // A 2 by 2 red image encoded as a bitmap gives the item real picture bytes to keep.
  QImage pixels(2, 2, QImage::Format_RGB32);
  pixels.fill(Qt::red);
  rich.Bitmap = EncodePicture(pixels, TGraphicKind::Bitmap);
  rich.ShortCut = 0x4052;
  const std::vector<TMenuItem> menu{rich, MenuItem("Other", "OtherItem")};
  {
    TMenuEditorForm form(menu, {});
    SelectNode(form, Node(form, {1}));
    // The text change is followed by textEdited, as typing would emit it, so the editor registers
    // the change.
    form.CaptionEdit->setText("Renamed");
    Q_EMIT form.CaptionEdit->textEdited("Renamed");
    form.accept();
    std::vector<TMenuItem> result;
    ASSERT_TRUE(form.Result(result));
    EXPECT_EQ(result[0], rich) << "every value of an untouched item is kept";
    EXPECT_EQ(result[1].Caption, "Renamed");
  }
  {
    TMenuEditorForm form(menu, {});
    form.accept();
    std::vector<TMenuItem> result = menu;
    // An accepted editor with no change reports false, so a caller can skip writing.
    EXPECT_FALSE(form.Result(result)) << "OK without a change";
  }
  {
    TMenuEditorForm form(menu, {});
    SelectNode(form, Node(form, {0}));
    form.DeleteButton->click();
    SelectNode(form, Node(form, {0}));
    form.DeleteButton->click();
    // With no nodes left nothing can be selected, so delete is disabled.
    EXPECT_FALSE(form.DeleteButton->isEnabled());
    form.accept();
    std::vector<TMenuItem> result = menu;
    ASSERT_TRUE(form.Result(result));
    // Emptying counts as a change: Result returns true and clears result instead of leaving the
    // old menu in place.
    EXPECT_TRUE(result.empty()) << "a menu edited until empty is empty";
  }
  {
    TMenuEditorForm form(menu, {});
    form.AddRootButton->click();
    // reject discards the added root; Result then reports false and leaves result as the input
    // menu.
    form.reject();
    std::vector<TMenuItem> result = menu;
    EXPECT_FALSE(form.Result(result));
    EXPECT_EQ(result, menu);
  }
  // A hint that holds no readable list opens with no actions and its name.
  TMenuItem broken = MenuItem("Broken", "BrokenItem");
  // The hint holds the name and the separator, followed by text that is no readable actions list.
  broken.Hint = QStringLiteral("BrokenItem") + QChar(HintSeparator) + QStringLiteral("xx");
  TMenuEditorForm form({broken}, {});
  EXPECT_EQ(Node(form, {0})->Data.Name, "BrokenItem");
  EXPECT_TRUE(Node(form, {0})->Data.ClickActions.IsEmpty());
}

TEST_F(MenuEditor, ThePreviewShowsTheMenuBeingEdited) {
  TMenuEditorForm form({MenuItem("File", "F", {}, {MenuItem("Open", "O")})}, {});
  // bar() looks up the preview's menu bar again on each call, so each check sees the preview as it
  // is after the last change.
  const auto bar = [&] { return form.Preview->findChild<QMenuBar*>(); };
  ASSERT_NE(bar(), nullptr);
  ASSERT_EQ(bar()->actions().size(), 1);
  EXPECT_EQ(bar()->actions()[0]->text(), "File");
  ASSERT_NE(bar()->actions()[0]->menu(), nullptr);
  form.AddRootButton->click();
  ASSERT_NE(bar(), nullptr);
  EXPECT_EQ(bar()->actions().size(), 2);
  EXPECT_EQ(bar()->actions()[1]->text(), "MenuItem1");
  SelectNode(form, Node(form, {0}));
  form.DeleteButton->click();
  SelectNode(form, Node(form, {0}));
  form.DeleteButton->click();
  // With every item deleted, the preview holds no menu bar at all.
  EXPECT_EQ(bar(), nullptr);
}

TEST_F(MenuEditor, ADeepMenuOpensEditsAndWritesBack) {
  // The chain is built from the inside out: Level20 comes first, then each level from 19 down to 1
  // wraps the one before as its only sub-item.
  TMenuItem deepest = MenuItem("Level20", "L20");
  for (int level = 19; level >= 1; --level)
    deepest = MenuItem(QStringLiteral("Level%1").arg(level), QStringLiteral("L%1").arg(level), {}, {deepest});
  const std::vector<TMenuItem> menu{deepest};
  TMenuEditorForm form(menu, {});
  QTreeWidgetItem* node = form.ItemTree->topLevelItem(0);
  int depth = 1;
  // Follows the first child down to the deepest node, counting the levels on the way.
  while (node->childCount()) {
    node = node->child(0);
    ++depth;
  }
  EXPECT_EQ(depth, 20);
  SelectNode(form, node);
  form.AddSubButton->click();
  form.accept();
  std::vector<TMenuItem> result;
  ASSERT_TRUE(form.Result(result));
  const TMenuItem* item = &result[0];
  // Stepping through the first sub-item 19 times goes from Level1 to Level20, which must hold the
  // one new item.
  for (int level = 1; level < 20; ++level) {
    ASSERT_EQ(item->Items.size(), 1u) << level;
    item = &item->Items[0];
  }
  EXPECT_EQ(item->Caption, "Level20");
  ASSERT_EQ(item->Items.size(), 1u);
  EXPECT_EQ(item->Items[0].Caption, "MenuItem1");
}

TEST_F(StatusBarEditor, NewPanelsAreNamedByTheirPlace) {
  TStatusBarForm form({});
  // With no panels, clear and the caption box are disabled.
  EXPECT_FALSE(form.ClearButton->isEnabled()) << "nothing to clear";
  EXPECT_FALSE(form.CaptionEdit->isEnabled());
  // Three adds name the panels Panel0 to Panel2 by their place; the columns show name, text,
  // alignment and width, and a new panel's text equals its name, left-aligned and 100 wide.
  for (int i = 0; i < 3; ++i) form.AddButton->click();
  ASSERT_EQ(form.PanelList->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const QTreeWidgetItem* row = form.PanelList->topLevelItem(i);
    const QString name = QStringLiteral("Panel%1").arg(i);
    EXPECT_EQ(row->text(0), name);
    EXPECT_EQ(row->text(1), name);
    EXPECT_EQ(row->text(2), "Left");
    EXPECT_EQ(row->text(3), "100");
  }
  EXPECT_TRUE(form.ClearButton->isEnabled());
  EXPECT_EQ(form.CaptionEdit->text(), "Panel2") << "the new row is selected";
  form.accept();
  std::vector<TStatusPanel> panels;
  ASSERT_TRUE(form.Result(panels));
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[1], (TStatusPanel{taLeftJustify, "Panel1", 100}));
}

TEST_F(StatusBarEditor, EditsWriteIntoTheSelectedRow) {
  const std::vector<TStatusPanel> before{
      {taLeftJustify, "Ready", 120}, {taRightJustify, "12:00", 60}, {taCenter, "Centre", 80}};
  TStatusBarForm form(before);
  // The alignment column shows each TAlignment as Left, Right or Center.
  EXPECT_EQ(form.PanelList->topLevelItem(1)->text(2), "Right");
  EXPECT_EQ(form.PanelList->topLevelItem(2)->text(2), "Center");
  form.PanelList->setCurrentItem(form.PanelList->topLevelItem(1));
  EXPECT_EQ(form.CaptionEdit->text(), "12:00");
  EXPECT_EQ(form.AlignmentBox->currentText(), "Right");
  EXPECT_EQ(form.WidthEdit->value(), 60);
  EXPECT_FALSE(form.Changed);
  // Widths range from 1 to 9999.
  EXPECT_EQ(form.WidthEdit->minimum(), 1);
  EXPECT_EQ(form.WidthEdit->maximum(), 9999);
  // keyClicks appends to the loaded "12:00", giving "12:00 pm"; the alignment and width changes
  // also go straight into row 1.
  QTest::keyClicks(form.CaptionEdit, " pm");
  form.AlignmentBox->setCurrentIndex(form.AlignmentBox->findText("Center"));
  form.WidthEdit->setValue(75);
  EXPECT_EQ(form.PanelList->topLevelItem(1)->text(1), "12:00 pm");
  EXPECT_EQ(form.PanelList->topLevelItem(1)->text(3), "75");
  // Delete renumbers the rows.
  form.PanelList->setCurrentItem(form.PanelList->topLevelItem(0));
  // Deleting row 0 moves the edited row to the top, and names are rebuilt from the rows' places,
  // so the rows read Panel0 and Panel1 again.
  form.DeleteButton->click();
  EXPECT_EQ(form.PanelList->topLevelItem(0)->text(0), "Panel0");
  EXPECT_EQ(form.PanelList->topLevelItem(1)->text(0), "Panel1");
  form.accept();
  std::vector<TStatusPanel> panels = before;
  ASSERT_TRUE(form.Result(panels));
  // The written panels carry only alignment, text and width; the row names do not appear in
  // TStatusPanel.
  EXPECT_EQ(panels, (std::vector<TStatusPanel>{{taCenter, "12:00 pm", 75}, {taCenter, "Centre", 80}}));

  // An accepted editor without a change returns false; a cleared but rejected one also returns
  // false and leaves panels as they were.
  TStatusBarForm unchanged(before);
  unchanged.accept();
  EXPECT_FALSE(unchanged.Result(panels));
  TStatusBarForm cleared(before);
  cleared.ClearButton->click();
  EXPECT_EQ(cleared.PanelList->topLevelItemCount(), 0);
  EXPECT_FALSE(cleared.ClearButton->isEnabled());
  cleared.reject();
  panels = before;
  EXPECT_FALSE(cleared.Result(panels));
  EXPECT_EQ(panels, before);
}

// Panel texts are kept as typed, "&" and all, and Enter in the caption box does not close the editor.
TEST_F(StatusBarEditor, TextsComeBackAsTypedAndEnterKeepsTheEditorOpen) {
  const std::vector<TStatusPanel> before{
      {taLeftJustify, "&Ready", 120}, {taCenter, "Tom && Jerry", 60}, {taRightJustify, "-", 80}};
  TStatusBarForm form(before);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (int i = 0; i < 3; ++i) {
    form.PanelList->setCurrentItem(form.PanelList->topLevelItem(i));
    EXPECT_EQ(form.CaptionEdit->text(), before[size_t(i)].Text);
  }
  form.PanelList->setCurrentItem(form.PanelList->topLevelItem(2));
  form.CaptionEdit->setFocus();
  form.CaptionEdit->selectAll();
  QTest::keyClicks(form.CaptionEdit, "Page &1");
  // Return ends the typing: the row takes the new text, and the caption is selected again so it
  // can be retyped.
  QTest::keyClick(form.CaptionEdit, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible()) << "the editor stays open";
  EXPECT_EQ(form.PanelList->topLevelItem(2)->text(1), "Page &1");
  EXPECT_EQ(form.CaptionEdit->selectedText(), "Page &1");
  form.OkButton->click();
  std::vector<TStatusPanel> panels;
  ASSERT_TRUE(form.Result(panels));
  EXPECT_EQ(panels, (std::vector<TStatusPanel>{before[0], before[1], {taRightJustify, "Page &1", 80}}));
}

TEST_F(StatusBarEditor, FiveHundredPanels) {
  std::vector<TStatusPanel> many;
  // Alignments cycle through i % 3 and widths are 10 + i, so every panel differs from its
  // neighbours.
  for (int i = 0; i < 500; ++i) many.push_back({TAlignment(i % 3), QStringLiteral("p%1").arg(i), 10 + i});
  TStatusBarForm form(many);
  ASSERT_EQ(form.PanelList->topLevelItemCount(), 500);
  EXPECT_EQ(form.PanelList->topLevelItem(499)->text(0), "Panel499");
  form.PanelList->setCurrentItem(form.PanelList->topLevelItem(499));
  // 9999 is the box's maximum, so the value is accepted as set.
  form.WidthEdit->setValue(9999);
  form.AddButton->click();
  form.accept();
  std::vector<TStatusPanel> panels;
  ASSERT_TRUE(form.Result(panels));
  ASSERT_EQ(panels.size(), 501u);
  EXPECT_EQ(panels[499].Width, 9999);
  // Panel 498 sits next to the edited panel and must come back unchanged.
  EXPECT_EQ(panels[498], many[498]);
}

// ---- on the design surface ----

namespace {
// The editors reached by clicking the page window on the design surface, each tested through the
// fake dialogs.
class SurfaceEditors : public DesignerTest {
 protected:
  TMainForm& StartWithMenuAndStatusBar() {
    // The Home page gets a menu with File holding Exit, one status panel, a button and an image;
    // the project also has an Other page, so the actions context lists two page names.
    TPageData page = MakePage(QStringLiteral("Editors"));
    page.MainMenu = {MenuItem("&File", "FileItem", {}, {MenuItem("E&xit", "ExitItem", {{Act(ctExit)}})})};
    page.StatusBar.Panels = {{taLeftJustify, "Ready", 100}};
    AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button1"), {20, 20, 80, 30});
    AddObject(*page.PanelObject, otImage, QStringLiteral("Image1"), {120, 20, 40, 40});
    const QString file = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), std::move(page)},
                                                                       {QStringLiteral("Other"), MakePage("Other")}});
    TMainForm& form = Start(file);
    // Waits until the edit form shows and a page is loaded, since the clicks below need the page
    // window laid out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.EditForm->isVisible() && State().LoadedPage(); }));
    return form;
  }
  TAutoRunForm& Page() { return State().EditPage(); }
  // The loaded page's bytes as PageBytes writes them; comparing them before and after a step shows
  // whether the page data changed at all.
  QByteArray Stream() {
    QByteArray bytes;
    EXPECT_TRUE(State().PageBytes(*State().LoadedPage(), bytes));
    return bytes;
  }
  // Clicks the middle of a part of the page window on the surface.
  void ClickOn(QWidget* part) {
    ASSERT_NE(part, nullptr);
    // A new menu bar shows once the page window's layout has taken it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return part->isVisibleTo(&Page()) && part->height() > 0; }))
        << part->metaObject()->className() << " " << part->isHidden() << " " << part->geometry().width() << "x"
        << part->geometry().height();
    // FrameOffset maps the part's centre from page-window coordinates to the edit form, where the
    // click is delivered.
    const QPoint at = Form->EditForm->FrameOffset() + part->geometry().center();
    QTest::mouseClick(Form->EditForm, Qt::LeftButton, {}, at);
  }
};
}  // namespace

TEST_F(SurfaceEditors, TheMenuStripOpensTheMenuEditorOnThePagesMenu) {
  StartWithMenuAndStatusBar();
  const QByteArray before = Stream();
  std::vector<TMenuItem> offered;
  TActionsContext context;
  // The fake menu dialog keeps what it was offered and returns false, as a cancelled editor would.
  Dialogs->OnMenuEdit = [&](std::vector<TMenuItem>& items, const TActionsContext& c) {
    offered = items;
    context = c;
    return false;
  };
  ClickOn(Page().menuWidget());
  // The click on the strip opens the menu editor and no other dialog.
  ASSERT_EQ(Dialogs->Calls, QStringList{"MenuEdit"});
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].Caption, "&File");
  EXPECT_FALSE(context.ProjectAction);
  EXPECT_EQ(context.PageNames, (QStringList{"Home", "Other"}));
  // The context sorts the page's objects by kind: the button is among the text names, and the
  // image is the only image name.
  EXPECT_TRUE(context.TextNames.contains("Button1"));
  EXPECT_EQ(context.ImageNames, QStringList{"Image1"});
  ExpectUnchanged("a cancelled menu editor");
  EXPECT_EQ(Stream(), before);

  // The confirmed edit renames File and appends Help, giving "File(E&xit), Help".
  Dialogs->OnMenuEdit = [&](std::vector<TMenuItem>& items, const TActionsContext&) {
    items[0].Caption = "File";
    items.push_back(MenuItem("Help", "HelpItem"));
    return true;
  };
  ClickOn(Page().menuWidget());
  ExpectChanged("a confirmed menu edit");
  // One confirmed edit makes exactly one undo step.
  EXPECT_EQ(State().UndoStack().count(), 1);
  EXPECT_EQ(Outline(Page().Page.MainMenu), "File(E&xit), Help");
  auto* bar = qobject_cast<QMenuBar*>(Page().menuWidget());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actions().size(), 2) << "the page window shows the new menu";
  EXPECT_TRUE(State().EditPage().DataChanged);
  const QByteArray after = Stream();
  // Undo restores the exact earlier bytes, and redo brings back the edited ones.
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);
  State().UndoStack().redo();
  EXPECT_EQ(Stream(), after);
}

TEST_F(SurfaceEditors, TheStatusBarOpensTheStatusBarEditor) {
  StartWithMenuAndStatusBar();
  const QByteArray before = Stream();
  // No status-bar handler is set yet, so the first click counts as a cancelled editor.
  ClickOn(Page().StatusBarWidget());
  ASSERT_EQ(Dialogs->Calls, QStringList{"EditStatusBar"});
  ExpectUnchanged("a cancelled status bar editor");

  Dialogs->OnEditStatusBar = [](std::vector<TStatusPanel>& panels) {
    panels.push_back({taRightJustify, "Page 1", 80});
    return true;
  };
  ClickOn(Page().StatusBarWidget());
  ExpectChanged("a confirmed status bar edit");
  EXPECT_EQ(State().UndoStack().count(), 1);
  ASSERT_EQ(Page().Page.StatusBar.Panels.size(), 2u);
  EXPECT_EQ(Page().Page.StatusBar.Panels[1].Text, "Page 1");
  // Emptied, the status bar goes.
  Dialogs->OnEditStatusBar = [](std::vector<TStatusPanel>& panels) {
    panels.clear();
    return true;
  };
  ClickOn(Page().StatusBarWidget());
  // An empty panel list hides the status bar.
  EXPECT_FALSE(Page().StatusBarWidget()->isVisibleTo(&Page()));
  EXPECT_EQ(State().UndoStack().count(), 2);
  // Two undo steps, one for the clear and one for the added panel, bring back the first bytes and
  // the visible status bar.
  State().UndoStack().undo();
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before);
  EXPECT_TRUE(Page().StatusBarWidget()->isVisibleTo(&Page()));
}

TEST_F(SurfaceEditors, AnObjectsActionsAsOneUndoStep) {
  StartWithMenuAndStatusBar();
  TAuObject* button = Page().GetAuObjectFromName("Button1");
  ASSERT_NE(button, nullptr);
  // OK without a change: nothing.
  Dialogs->OnEditActions = [](TAuActions&, const QString&, const TActionsContext&) { return false; };
  EXPECT_FALSE(EditObjectActions(State(), *button, &TAuObjectProps::OnClickActions, EditorTexts::OnClick));
  ExpectUnchanged("an unconfirmed actions editor");
  // The confirmed edit adds one page jump; the handler also checks that a button's list is a
  // page-level list.
  Dialogs->OnEditActions = [](TAuActions& actions, const QString&, const TActionsContext& context) {
    EXPECT_FALSE(context.ProjectAction);
    actions.Actions.push_back(Act(ctGoToPage, "Other"));
    return true;
  };
  EXPECT_TRUE(EditObjectActions(State(), *button, &TAuObjectProps::OnClickActions, EditorTexts::OnClick));
  EXPECT_EQ(Dialogs->Calls.last(), "EditActions:Actions (OnClick)");
  ExpectChanged("a confirmed actions edit");
  // The button is looked up again by name after each change, so each check reads the object
  // currently on the page.
  button = Page().GetAuObjectFromName("Button1");
  ASSERT_EQ(button->OnClickActions.Actions.size(), 1u);
  State().UndoStack().undo();
  button = Page().GetAuObjectFromName("Button1");
  EXPECT_TRUE(button->OnClickActions.IsEmpty());
}
