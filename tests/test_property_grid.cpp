// The property grid: its rows for the project, a page and each kind's edge cases, typing as one undo
// step, commands cancelled by a rejected number, the editors of button rows, the filter, several
// objects at once, resetting a row, the keyboard and what assistive technology sees.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QMenu>
#include <QPushButton>

#include "PropertyGridTestSupport.h"

// After the grid's support, which makes strings print as text.
#include "EditorTestSupport.h"
#include "designer/ActionsForm.h"
#include "designer/DesignerIcons.h"
#include "objects/FadingKinds.h"
#include "render/ColorNames.h"

namespace {

// Test fixture that adds to InspectorTest a way to start on a page holding one object per listed
// kind. It also gives lookups of those objects and their payloads by name, which the tests below
// use to read back what a grid edit stored.
class Inspector : public InspectorTest {
 public:
  // A page with one object of each kind named by its kind, and a fade text "Effect".
  TMainForm& StartWithKinds(std::initializer_list<TObjectType> kinds) {
    // Objects start at x = 8 and move 24 to the right each, all at y = 16 and 96 by 48. Three
    // kinds therefore sit at x 8, 32 and 56 and overlap. The name is the kind's own name, which is
    // why the tests find otLabel as "FadeLabel" and otStandardButton as "Button".
    return StartWith([&](TAuObject& panel) {
      int x = 8;
      for (TObjectType kind : kinds) {
        AddObject(panel, kind, GetObjectTypeName(kind), {x, 16, 96, 48});
        x += 24;
      }
    });
  }
  // Looks an object up by name on the loaded page. A missing name is reported as a test failure
  // that carries the name, so a renamed or unbuilt object shows up in the output.
  TAuObject& Subject(const QString& name) {
    TAuObject* object = Object(name);
    EXPECT_NE(object, nullptr) << name.toStdString();
    return *object;
  }
  // The payload is cast without a check, so P must be the payload type of the named object's kind.
  // Each call below pairs the two, such as TShapePayload with "Shape".
  template <class P>
  P& PayloadOf(const QString& name) {
    return static_cast<P&>(*Subject(name).Payload);
  }
};

// ---- number rows ----

TEST_F(Inspector, ANonNumberInWidthIsRefusedAndKeepsTheTreeSelection) {
  // A value refused at commit time must also cancel the tree click that forced the commit.
  StartWithKinds({otShape});
  SelectObject(QStringLiteral("Shape"));
  // Kept so the test can show that the refused commit leaves this node selected, not the page node
  // that was clicked.
  QTreeWidgetItem* shapeNode = Tree().currentItem();
  const int width = Subject(QStringLiteral("Shape")).Width;
  // Baseline count, so a refused value can be shown to add no undo step.
  const int steps = State().UndoStack().count();
  // Type leaves the line editor open with the text in it. For a number row nothing reaches the
  // object until the cell is left, unlike the text rows further down.
  QLineEdit* editor = Type(QStringLiteral("Width"), QStringLiteral("abc"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Subject(QStringLiteral("Shape")).Width, width) << "a number is applied only when its cell is left";

  // Selecting another page first commits the open editor. "abc" fails to parse, so the message is
  // shown and the page switch does not happen, which the next lines check one by one.
  Select(PageNode(1));  // a click on the tree
  EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("Information: \"abc\" is not a valid value.")});
  EXPECT_EQ(Tree().currentItem(), shapeNode) << "the tree keeps its selection";
  EXPECT_EQ(State().LoadedPage(), Project.Forms[0].get());
  // The commit that the click triggered is reported as not taken, and that is what stops the
  // command.
  EXPECT_FALSE(Form->Actions().LastCommitTaken());
  // The cell falls back to the stored width and the editor is closed, so the refused text cannot
  // be committed a second time.
  EXPECT_EQ(Grid().Value(QStringLiteral("Width")), QString::number(width)) << "the old value is shown again";
  EXPECT_EQ(Subject(QStringLiteral("Shape")).Width, width);
  EXPECT_EQ(Grid().View()->OpenEditor(), nullptr);
  EXPECT_EQ(State().UndoStack().count(), steps);

  // The next command runs.
  Recorded().Shown.clear();
  // With the refused text gone nothing is pending, so the same click now loads the second page and
  // shows no message.
  Select(PageNode(1));
  EXPECT_EQ(State().LoadedPage(), Project.Forms[1].get());
  EXPECT_TRUE(Recorded().Shown.empty());
}

TEST_F(Inspector, ARejectedNumberCancelsTheCommandThatCommittedIt) {
  StartWithKinds({otShape});
  SelectObject(QStringLiteral("Shape"));
  // "12px" is refused by ParseInteger, as the parsing tests at the end show, so the edit stays
  // pending and invalid.
  Type(QStringLiteral("PenWidth"), QStringLiteral("12px"));
  const size_t pages = Project.Forms.size();
  // A menu command commits the pending edit before it runs. The refusal cancels Add Form, so the
  // page count stays as it was.
  Form->Actions().AddPageAction->trigger();
  EXPECT_EQ(Project.Forms.size(), pages) << "Add Form does not run";
  // The refusal is shown as a single message.
  EXPECT_EQ(Recorded().Shown.size(), 1u);
  // As in the test above, the refused text was dropped and the old value shown again. Nothing is
  // pending, so the same action now adds a page.
  Form->Actions().AddPageAction->trigger();
  EXPECT_EQ(Project.Forms.size(), pages + 1) << "with the value corrected, it runs";
}

TEST_F(Inspector, NumbersAreClampedWhenCommitted) {
  // Five kinds, so each case can reach a row of its own. Objects are found by their kind names.
  StartWithKinds({otShape, otFadeButton, otLabel, otMultilineText, otNote});
  // One case per committed value: the row, the text typed, what the cell shows after Enter, a
  // reader of the stored field and the value that field must hold.
  struct TCase {
    const char* Object;
    const char* Row;
    const char* Typed;
    QString Shown;
    std::function<int64_t(Inspector&)> Stored;
    int64_t Expected;
  };
  // Shown and Expected differ only for the noise row, which shows a percent but stores a byte: 30
  // is stored as 76, 50 as 128 and 100 as 255. Clamping examples: Width 0 becomes 2, Left far
  // below the 32-bit range becomes INT32_MIN, TextAngle 400 becomes 360, ShadowXOff 1000 becomes
  // 127 and AnimStep 10000 becomes 9999. " 30 " is trimmed before parsing.
  const TCase cases[] = {
      {"Shape", "Width", "0", QStringLiteral("2"),
       [](Inspector& t) { return t.Subject(QStringLiteral("Shape")).Width; }, 2},
      {"Shape", "Height", "-20", QStringLiteral("2"),
       [](Inspector& t) { return t.Subject(QStringLiteral("Shape")).Height; }, 2},
      {"Shape", "Left", "-99999999999", QString::number(INT32_MIN),
       [](Inspector& t) { return t.Subject(QStringLiteral("Shape")).Left; }, INT32_MIN},
      {"Shape", "PenWidth", "-5", QStringLiteral("0"),
       [](Inspector& t) { return t.PayloadOf<TShapePayload>(QStringLiteral("Shape")).BorderWidth; }, 0},
      {"Shape", "AnimInStep", "0", QStringLiteral("1"),
       [](Inspector& t) { return t.PayloadOf<TShapePayload>(QStringLiteral("Shape")).AnimInStep; }, 1},
      {"FadeLabel", "TextAngle", "400", QStringLiteral("360"),
       [](Inspector& t) { return t.PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Angle; }, 360},
      {"FadeLabel", "TextAngle", "-400", QStringLiteral("-360"),
       [](Inspector& t) { return t.PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Angle; }, -360},
      {"FadeLabel", "Noise (%)", "30", QStringLiteral("30"),
       [](Inspector& t) { return t.PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Noise; }, 76},
      {"FadeLabel", "Noise (%)", "50", QStringLiteral("50"),
       [](Inspector& t) { return t.PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Noise; }, 128},
      {"FadeLabel", "Noise (%)", "100", QStringLiteral("100"),
       [](Inspector& t) { return t.PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Noise; }, 255},
      {"FadeLabel", "ShadowXOff", "1000", QStringLiteral("127"),
       [](Inspector& t) {
         return t.PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Shadow.OffsetX;
       },
       127},
      {"Text", "AnimStep", "10000", QStringLiteral("9999"),
       [](Inspector& t) { return t.PayloadOf<TMultilineTextPayload>(QStringLiteral("Text")).AnimStep; }, 9999},
      {"FadeButton", "Alpha (%)", " 30 ", QStringLiteral("30"),
       [](Inspector& t) { return t.PayloadOf<TFadeButtonPayload>(QStringLiteral("FadeButton")).FadeParam.NormalAlpha; },
       30},
  };
  // Away from the bounds first, so that clamping shows.
  SelectObject(QStringLiteral("Shape"));
  // Starting from 5, a typed 0 can only end as 1 by being clamped. Had AnimInStep begun at 1, the
  // case would pass even if the typed value were thrown away.
  Set(QStringLiteral("AnimInStep"), QStringLiteral("5"));
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("Shape")).AnimInStep, 5);
  for (const TCase& c : cases) {
    // Each case's object, row and typed text are attached to any failure inside the loop.
    SCOPED_TRACE(std::string(c.Object) + " " + c.Row + " " + c.Typed);
    // Selected again each time, because the cases switch between objects and the grid shows the
    // selected object's rows.
    SelectObject(QString::fromLatin1(c.Object));
    QLineEdit* editor = Type(QString::fromLatin1(c.Row), QString::fromLatin1(c.Typed));
    ASSERT_NE(editor, nullptr);
    // Enter commits and closes the editor. The stored value and the cell are read only after that.
    Enter(editor);
    EXPECT_EQ(c.Stored(*this), c.Expected);
    EXPECT_EQ(Grid().Value(QString::fromLatin1(c.Row)), c.Shown);
  }
  // Clamping is silent: none of the out-of-range values produced a message, unlike the refused
  // text in the first tests.
  EXPECT_TRUE(Recorded().Shown.empty());
}

TEST_F(Inspector, SplashScreenTimesAreClampedAndPageNamesAreFreeText) {
  StartWithKinds({});
  Select(Root());
  // Checked first, so a grid still showing page or object rows stops the test here instead of
  // producing a long list mismatch.
  ASSERT_EQ(Grid().RowName(0), QStringLiteral("ApplicationTitle"));
  // The project's rows, in grid order, starting with its title.
  EXPECT_EQ(Grid().RowNames(),
            (QStringList{"ApplicationTitle", "ExeFileName", "CDInformation", "SplashScreen", "SplashScreenTime(ms)",
                         "FullScreenBackground", "ExitForm", "ExitFormTime(ms)", "SecurityType", "User/AuthCodeList",
                         "User/AuthCodeLabel", "PasswordLabel", "SecurityErrorMessage", "SecurityTitle",
                         "OKButtonCaption", "CancelButtonCaption", "OnStart", "OnExit"}));
  // Splash screen time is kept between 500 and 99999: 10 rises to 500 and 100000 falls to 99999.
  Set(QStringLiteral("SplashScreenTime(ms)"), QStringLiteral("10"));
  EXPECT_EQ(Project.SplashScreenTime, 500);
  Set(QStringLiteral("SplashScreenTime(ms)"), QStringLiteral("100000"));
  EXPECT_EQ(Project.SplashScreenTime, 99999);
  // Text longer than any int64 parses to INT64_MAX, as the parsing test shows, and is then clamped
  // like any large number, to 99999.
  Set(QStringLiteral("ExitFormTime(ms)"), QStringLiteral("99999999999999999999999"));
  EXPECT_EQ(Project.ExitFormTime, 99999);

  // The entries are the project's page names. OpenList still lets the cell take text that is not
  // among them, which the next line shows with "Nowhere".
  EXPECT_EQ(Grid().Entries(Row(QStringLiteral("SplashScreen"))), (QStringList{"Main", "Other"}));
  EXPECT_EQ(Grid().Row(Row(QStringLiteral("SplashScreen"))).Style, TRowStyle::OpenList);
  Set(QStringLiteral("SplashScreen"), QStringLiteral("Nowhere"));
  EXPECT_EQ(Project.SplashScreenName, QStringLiteral("Nowhere")) << "a name that is no page is accepted";
  // Pointing ExitForm at the second page relabels that page's node with its role.
  Set(QStringLiteral("ExitForm"), QStringLiteral("Other"));
  EXPECT_EQ(Project.ExitFormName, QStringLiteral("Other"));
  EXPECT_EQ(PageNode(1)->text(0), QStringLiteral("Other [ExitForm]")) << "page node texts follow";
  // The entry is given as the project's own text for it, so the test does not depend on its
  // wording. It maps to stUser.
  Set(QStringLiteral("SecurityType"), TMenuProject().SecurityUserAuthList);
  EXPECT_EQ(Project.SecurityType, stUser);
  // Text the list does not contain is ignored rather than refused, so SecurityType keeps stUser
  // and no message is expected.
  Set(QStringLiteral("SecurityType"), QStringLiteral("Unknown"));
  EXPECT_EQ(Project.SecurityType, stUser) << "an entry the list does not know changes nothing";
  // The title is shown on the project node, followed by "[Project]".
  Set(QStringLiteral("ApplicationTitle"), QStringLiteral("My Disc"));
  EXPECT_EQ(Root()->text(0), QStringLiteral("My Disc [Project]"));
  EXPECT_TRUE(ProjectChanged);
}

TEST_F(Inspector, TheOutputFileNameIsCheckedWhenCommitted) {
  StartWithKinds({});
  Select(Root());
  // Unlike number rows, this row is checked only on commit. Meanwhile "bad:name" is held in the
  // editor and the project keeps "autorun".
  QLineEdit* editor = Type(QStringLiteral("ExeFileName"), QStringLiteral("bad:name"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Project.AppOutputFileName, QStringLiteral("autorun")) << "not applied while typing";
  // Committing directly returns false on the refused name and shows the file name message. The
  // project and the cell both keep "autorun".
  EXPECT_FALSE(Form->Actions().CommitPendingEdit());
  EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("File Name: Invalid file name!")});
  EXPECT_EQ(Project.AppOutputFileName, QStringLiteral("autorun"));
  EXPECT_EQ(Grid().Value(QStringLiteral("ExeFileName")), QStringLiteral("autorun"));
  // Surrounding spaces are allowed here, because the name is trimmed to "cdmenu" before it is
  // stored.
  Type(QStringLiteral("ExeFileName"), QStringLiteral("  cdmenu "));
  EXPECT_TRUE(Form->Actions().CommitPendingEdit());
  EXPECT_EQ(Project.AppOutputFileName, QStringLiteral("cdmenu")) << "stored trimmed";
}

// ---- text rows ----

TEST_F(Inspector, TypingACaptionIsOneUndoStepAndTheSurfaceFollows) {
  StartWithKinds({otStandardButton});
  SelectObject(QStringLiteral("Button"));
  // Gives the caption a known starting value that undo can be checked against.
  Set(QStringLiteral("Caption"), QStringLiteral("Start"));
  // Picture of the editing surface before typing, compared with the picture after undo.
  const QImage before = Form->EditForm->Picture();
  const int steps = State().UndoStack().count();
  // Typed text reaches the payload before Enter, so the caption already reads "Hello" with the
  // editor still open.
  QLineEdit* editor = Type(QStringLiteral("Caption"), QStringLiteral("Hello"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(PayloadOf<TStandardButtonPayload>(QStringLiteral("Button")).Caption, QStringLiteral("Hello"))
      << "applied while typing";
  const QImage typed = Form->EditForm->Picture();
  EXPECT_NE(typed, before) << "the surface shows it";
  // A part repaint was used for the button. The full redraw below must give the same picture,
  // which shows the part repaint covered everything the caption change touched.
  EXPECT_EQ(Form->EditForm->PartPaints() > 0, true) << "drawing only the button again";
  Form->EditForm->DoRefresh();
  EXPECT_EQ(Form->EditForm->Picture(), typed) << "as the whole picture drawn again shows it";
  // Enter closes the typing into one undo step named after the row, however many keystrokes it
  // took.
  Enter(editor);
  EXPECT_EQ(State().UndoStack().count(), steps + 1) << "five characters, one step";
  EXPECT_EQ(State().UndoStack().undoText(), QStringLiteral("Change Caption"));

  // Undo restores the payload, the cell and the surface picture together.
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(PayloadOf<TStandardButtonPayload>(QStringLiteral("Button")).Caption, QStringLiteral("Start"));
  EXPECT_EQ(Grid().Value(QStringLiteral("Caption")), QStringLiteral("Start"));
  EXPECT_EQ(Form->EditForm->Picture(), before) << "the surface follows undo";
  Form->Actions().RedoAction->trigger();
  EXPECT_EQ(Grid().Value(QStringLiteral("Caption")), QStringLiteral("Hello"));

  // A second editing of the same row is a step of its own.
  editor = Type(QStringLiteral("Caption"), QStringLiteral("Bye"));
  // The first step was closed by Enter, so this second typing adds its own step, two above the
  // baseline.
  Enter(editor);
  EXPECT_EQ(State().UndoStack().count(), steps + 2);
}

TEST_F(Inspector, EscapeTakesBackWhatWasTyped) {
  StartWithKinds({otStandardButton});
  SelectObject(QStringLiteral("Button"));
  // Serialised loaded page, used to show byte for byte that Escape leaves no trace.
  const QByteArray before = LoadedPageBytes();
  const int steps = State().UndoStack().count();
  const QString caption = PayloadOf<TStandardButtonPayload>(QStringLiteral("Button")).Caption;
  // The text is applied live, as with Caption above, so Escape has something to take back.
  QLineEdit* editor = Type(QStringLiteral("Caption"), QStringLiteral("Oops"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(PayloadOf<TStandardButtonPayload>(QStringLiteral("Button")).Caption, QStringLiteral("Oops"));
  // Escape restores the caption stored when typing began. The page is back to its starting state,
  // so no undo step is kept and the stack stays clean.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(PayloadOf<TStandardButtonPayload>(QStringLiteral("Button")).Caption, caption);
  EXPECT_EQ(State().UndoStack().count(), steps) << "typed back to where it started: no step";
  EXPECT_EQ(LoadedPageBytes(), before);
  EXPECT_TRUE(State().UndoStack().isClean());
}

TEST_F(Inspector, RenamingAnObjectUpdatesTheTreeWhileTypingAndAcceptsADuplicate) {
  StartWithKinds({otShape, otNote});
  SelectObject(QStringLiteral("Note"));
  QTreeWidgetItem* node = Tree().currentItem();
  // Type replaces the name with "Sha", and the tree node's text follows before anything is
  // committed.
  QLineEdit* editor = Type(QStringLiteral("Name"), QStringLiteral("Sha"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(node->text(0), QStringLiteral("Sha")) << "while typing";
  // Appended to "Sha", giving "Shape", the name the shape already has.
  QTest::keyClicks(editor, QStringLiteral("pe"));
  Enter(editor);
  EXPECT_EQ(node->text(0), QStringLiteral("Shape"));
  // The lookup by name still yields the shape, not the renamed note, and the note's node stays
  // current.
  EXPECT_EQ(Subject(QStringLiteral("Shape")).ObjectType, otShape);
  EXPECT_EQ(Tree().currentItem(), node);
  EXPECT_TRUE(Recorded().Shown.empty()) << "a duplicate name is accepted";
  // Undoing the rename gives the node its old text back.
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(node->text(0), QStringLiteral("Note")) << "the tree follows undo";
}

TEST_F(Inspector, GridEditsFollowTheSavedState) {
  StartWithKinds({otBalloon});
  SelectObject(QStringLiteral("Balloon"));
  // One edit on an object and one on the project, so undo has two steps to walk across the save
  // point.
  Set(QStringLiteral("Margin"), QStringLiteral("30"));
  Select(Root());
  Set(QStringLiteral("ApplicationTitle"), QStringLiteral("Saved title"));
  ExpectChanged("after two edits");
  // Saving makes the current state the clean one. Undo and redo then move the changed flag off
  // that state and back onto it.
  Form->Actions().SaveAction->trigger();
  ExpectUnchanged("after saving");
  Form->Actions().UndoAction->trigger();
  ExpectChanged("after undoing past the save");
  // The undone step is the title edit, so the title is back to the starting "Test Menu".
  EXPECT_EQ(Project.AppTitle, QStringLiteral("Test Menu"));
  Form->Actions().RedoAction->trigger();
  ExpectUnchanged("back at the saved state");
  // The saved file still lists both pages.
  EXPECT_EQ(FilePageNames(File), (QStringList{"Main", "Other"}));
}

TEST_F(Inspector, RenamingAPageAndDecliningTheUpdateKeepsTheSplashScreenName) {
  StartWithKinds({});
  Select(Root());
  // Makes one project setting name the first page, so renaming that page asks whether the setting
  // should follow.
  Set(QStringLiteral("SplashScreen"), QStringLiteral("Main"));
  Select(PageNode(0));
  EXPECT_EQ(Grid().RowName(0), QStringLiteral("FormName"));
  QLineEdit* editor = Type(QStringLiteral("FormName"), QStringLiteral("Start"));
  // The answer is queued before Enter because the question is asked during the commit.
  Recorded().Answers = {mbNo};
  Enter(editor);
  // The question counts the places that name the page, here one: the splash screen setting.
  EXPECT_EQ(ShownMessages(),
            QStringList{QStringLiteral("Rename: 1 place names the form \"Main\". Change it to name \"Start\"?")});
  // With No, the page is renamed while the splash screen setting keeps naming "Main".
  EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Start"));
  EXPECT_EQ(PageNode(0)->text(0), QStringLiteral("Start [Main]"));
  EXPECT_EQ(Project.SplashScreenName, QStringLiteral("Main"));
  EXPECT_TRUE(ProjectChanged);
  // One undo takes back the rename, restoring both the page name and the node text.
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Main"));
  EXPECT_EQ(PageNode(0)->text(0), QStringLiteral("Main [SplashScreen]"));
}

// ---- rows by kind ----

TEST_F(Inspector, TheCommonGroupsFollowTheKind) {
  // The sheet is added inside the notebook, not on the panel.
  StartWith([](TAuObject& panel) {
    AddObject(panel, otWebBrowser, QStringLiteral("Web"));
    AddObject(panel, otFlashPlayer, QStringLiteral("Flash"));
    AddObject(panel, otPDFReader, QStringLiteral("Pdf"));
    TAuObject& book = AddObject(panel, otTabNotebook, QStringLiteral("Book"), {10, 80, 200, 120});
    AddObject(book, otTabSheet, QStringLiteral("Sheet"));
    AddObject(panel, otBevel, QStringLiteral("Bevel"));
  });
  // Rows for cursor, hint, popup menu and mouse events. The embedded players checked below have
  // none of them.
  const QStringList cursorAndEvents{"Cursor",        "Hint",         "PopupMenu",   "OnClick",
                                    "OnDoubleClick", "OnMouseEnter", "OnMouseLeave"};
  const QStringList alignAndLocation{"Align", "Enabled", "Visible", "Locked", "Left", "Top", "Width", "Height"};
  // Web, Flash and Pdf keep the alignment and location rows. Their Cursor and Action markers are
  // NoRow because those groups are missing.
  for (const char* name : {"Web", "Flash", "Pdf"}) {
    SelectObject(QString::fromLatin1(name));
    for (const QString& row : cursorAndEvents) EXPECT_EQ(Grid().FindRow(row), -1) << name << " " << row.toStdString();
    for (const QString& row : alignAndLocation) EXPECT_GE(Grid().FindRow(row), 0) << name << " " << row.toStdString();
    EXPECT_EQ(Grid().Marker(TRowGroup::Cursor), TPropertyGrid::NoRow);
    EXPECT_EQ(Grid().Marker(TRowGroup::Action), TPropertyGrid::NoRow);
  }
  // A sheet has only its name, caption and icon plus the cursor and event rows, with no alignment
  // or location group.
  SelectObject(QStringLiteral("Sheet"));
  EXPECT_EQ(Grid().RowNames(), (QStringList{"Name", "Caption", "Icon"} + cursorAndEvents));
  EXPECT_EQ(Grid().Marker(TRowGroup::Align), TPropertyGrid::NoRow);
  EXPECT_EQ(Grid().Marker(TRowGroup::Location), TPropertyGrid::NoRow);

  SelectObject(QStringLiteral("Bevel"));
  // For a bevel the cursor rows sit between the alignment group and the location group, and the
  // events come last.
  EXPECT_EQ(Grid().RowNames(),
            (QStringList{"Name", "Shape", "Style", "Align", "Enabled", "Visible", "Locked"} +
             cursorAndEvents.mid(0, 3) + QStringList{"Left", "Top", "Width", "Height"} + cursorAndEvents.mid(3)));
  // Markers are grid rows, the title row being row 0.
  EXPECT_EQ(Grid().Marker(TRowGroup::Align), 4);
  // Counting from the title row: Cursor is the eighth name, so grid row 8. Left is the eleventh,
  // row 11, and OnClick the fifteenth, row 15.
  EXPECT_EQ(Grid().Marker(TRowGroup::Cursor), 8);
  EXPECT_EQ(Grid().Marker(TRowGroup::Location), 11);
  EXPECT_EQ(Grid().Marker(TRowGroup::Action), 15);
  EXPECT_FALSE(Grid().RowImage(0).isNull()) << "the node's image";
  EXPECT_FALSE(Grid().RowImage(3).isNull()) << "the Align group's image";
  EXPECT_TRUE(Grid().RowImage(4).isNull());
}

TEST_F(Inspector, ShapeAndNoteListsStoreTheirCodes) {
  StartWithKinds({otShape, otNote});
  SelectObject(QStringLiteral("Shape"));
  EXPECT_EQ(Grid().Value(QStringLiteral("Shape")), QStringLiteral("Rectangle"));
  // A reference into the payload, so each case reads the value the Set just stored.
  const auto& shape = PayloadOf<TShapePayload>(QStringLiteral("Shape"));
  struct TCase {
    const char* Row;
    const char* Entry;
    // The captureless lambdas below convert to this function pointer type, and each returns one
    // field of the shape.
    int32_t (*Field)(const TShapeFields&);
    int32_t Stored;
  };
  const auto figure = [](const TShapeFields& f) -> int32_t { return f.Shape; };
  const auto brush = [](const TShapeFields& f) -> int32_t { return f.Gradient; };
  const auto exit = [](const TShapeFields& f) -> int32_t { return f.AnimOutStyle; };
  // Each entry is stored as a numeric code, not as its text. The grid maps the code back to the
  // entry, which the loop checks.
  const TCase cases[] = {{"Shape", "None", figure, -1},
                         {"Shape", "Diamond", figure, 3},
                         {"Shape", "HorizontalLine", figure, 34},
                         {"BrushStyle", "Clear", brush, 1001},
                         {"BrushStyle", "GradientTopBottomMiddle", brush, 6},
                         {"AnimOutStyle", "Fade", exit, 6}};
  for (const TCase& c : cases) {
    Set(QString::fromLatin1(c.Row), QString::fromLatin1(c.Entry));
    EXPECT_EQ(c.Field(shape), c.Stored) << c.Row << " " << c.Entry;
    EXPECT_EQ(Grid().Value(QString::fromLatin1(c.Row)), QString::fromLatin1(c.Entry));
  }
  // A stored value the list does not offer shows an empty cell and stays until an entry is chosen.
  PayloadOf<TShapePayload>(QStringLiteral("Shape")).Shape = shPolygon14;
  Form->ShowProperties();
  EXPECT_EQ(Grid().Value(QStringLiteral("Shape")), QString());

  SelectObject(QStringLiteral("Note"));
  // The note's Graphic list maps its entries to ng constants the same way.
  Set(QStringLiteral("Graphic"), QStringLiteral("None"));
  EXPECT_EQ(PayloadOf<TNotePayload>(QStringLiteral("Note")).Graphic, ngNone);
  Set(QStringLiteral("Graphic"), QStringLiteral("ArrowLeftBottomCorner"));
  EXPECT_EQ(PayloadOf<TNotePayload>(QStringLiteral("Note")).Graphic, ngArrowLeftBottomCorner);
}

TEST_F(Inspector, AnImagesStyleJoinsThreeSwitches) {
  StartWithKinds({otImage});
  SelectObject(QStringLiteral("Image"));
  auto& image = PayloadOf<TImagePayload>(QStringLiteral("Image"));
  // The four stored combinations show that Stretch wins whenever it is set, Center wins over
  // AutoSize, and all three off reads Normal.
  const struct {
    bool Stretch, Center, AutoSize;
    const char* Shown;
  } stored[] = {{false, false, false, "Normal"},
                {true, true, true, "Stretch"},
                {false, true, true, "Center"},
                {false, false, true, "AutoSize"}};
  for (const auto& c : stored) {
    image.Stretch = c.Stretch;
    image.Center = c.Center;
    image.AutoSize = c.AutoSize;
    // The grid reads the switches again only when it is rebuilt.
    Form->ShowProperties();
    EXPECT_EQ(Grid().Value(QStringLiteral("ImageStyle")), QString::fromLatin1(c.Shown));
  }
  // Choosing an entry writes all three switches: Stretch sets Stretch alone, and Normal clears all
  // three.
  Set(QStringLiteral("ImageStyle"), QStringLiteral("Stretch"));
  EXPECT_TRUE(image.Stretch && !image.Center && !image.AutoSize);
  Set(QStringLiteral("ImageStyle"), QStringLiteral("Normal"));
  EXPECT_TRUE(!image.Stretch && !image.Center && !image.AutoSize);
}

TEST_F(Inspector, AFadeButtonsAlphaShowsAtOnce) {
  StartWith([](TAuObject& panel) {
    TAuObject& button = AddObject(panel, otFadeButton, QStringLiteral("Fade"), {20, 20, 120, 60});
    // Starts at 100, so a later 30 has to change the pixel.
    static_cast<TFadeButtonPayload&>(*button.Payload).FadeParam.NormalAlpha = 100;
  });
  SelectObject(QStringLiteral("Fade"));
  // The button spans 20 to 140 across and 20 to 80 down, so (80, 50) is its centre. The origin and
  // frame offset turn that page point into a point of the picture.
  const QPoint centre = Form->EditForm->SurfaceOrigin() - Form->EditForm->FrameOffset() + QPoint(80, 50);
  const QRgb opaque = Form->EditForm->Picture().pixel(centre);
  Set(QStringLiteral("Alpha (%)"), QStringLiteral("30"));
  // The fader of the button's control must hold 30 right after the Set, without a reload.
  TFadingControl* control = FadingControlOf(Subject(QStringLiteral("Fade")));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Fader().Alpha(), 30);
  const QRgb faded = Form->EditForm->Picture().pixel(centre);
  EXPECT_NE(faded, opaque) << "the surface shows the button faded";
}

TEST_F(Inspector, TheWebBrowsersThirdRowFollowsItsType) {
  StartWith([](TAuObject& panel) {
    TAuObject& web = AddObject(panel, otWebBrowser, QStringLiteral("Web"), {10, 10, 200, 120});
    // A URL stored beforehand, so switching the type can be seen to empty it and undo to bring it
    // back.
    static_cast<TWebBrowserPayload&>(*web.Payload).URL = QStringLiteral("https://example.org/");
  });
  SelectObject(QStringLiteral("Web"));
  EXPECT_EQ(Grid().RowName(2), QStringLiteral("WebsiteURL"));
  EXPECT_EQ(Grid().Row(2).Style, TRowStyle::Text);
  EXPECT_EQ(Grid().ValueText(2), QStringLiteral("https://example.org/"));
  // Switching to File turns the third row into a button row named FileName and clears the stored
  // URL in the same step.
  Set(QStringLiteral("BrowserType"), QStringLiteral("File"));
  EXPECT_EQ(Grid().RowName(2), QStringLiteral("FileName"));
  EXPECT_EQ(Grid().Row(2).Style, TRowStyle::Button);
  EXPECT_EQ(Grid().ValueText(2), QString()) << "the target is emptied";
  EXPECT_EQ(PayloadOf<TWebBrowserPayload>(QStringLiteral("Web")).URL, QString());
  Set(QStringLiteral("BrowserType"), QStringLiteral("Folder"));
  EXPECT_EQ(Grid().RowName(2), QStringLiteral("Folder"));
  // Two undos, one for Folder and one for File, bring back both the row and the URL.
  Form->Actions().UndoAction->trigger();
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(Grid().RowName(2), QStringLiteral("WebsiteURL"));
  EXPECT_EQ(PayloadOf<TWebBrowserPayload>(QStringLiteral("Web")).URL, QStringLiteral("https://example.org/"));
}

TEST_F(Inspector, PageRowsActOnTheLoadedPage) {
  StartWithKinds({});
  Select(PageNode(0));
  // All of the page's rows in grid order. The markers below count positions in this list.
  EXPECT_EQ(Grid().RowNames(), (QStringList{"FormName",
                                            "Caption",
                                            "FormIcon",
                                            "BorderIcons",
                                            "BorderStyle",
                                            "WindowState",
                                            "PositionBy",
                                            "PositionMargin",
                                            "Position",
                                            "StayOnTop",
                                            "Transparent",
                                            "TransparentColor",
                                            "Font",
                                            "FontColor",
                                            "BackColor",
                                            "GradientStyle",
                                            "GradientColor",
                                            "BackImage",
                                            "BackImageStyle",
                                            "Alpha (%)",
                                            "Fade",
                                            "FadeInStep (%)",
                                            "FadeOutStep (%)",
                                            "MenuBarItems",
                                            "StatusBarPanels",
                                            "StatusBarFont",
                                            "StatusBarFontColor",
                                            "StatusBarHeight",
                                            "Cursor",
                                            "Hint",
                                            "PopupMenu",
                                            "Left",
                                            "Top",
                                            "Width",
                                            "Height",
                                            "OnShow",
                                            "OnClose"}));
  // Markers are grid rows with the title at 0. Font is the thirteenth name, so 13. Alpha (%) is
  // the twentieth, 20, and MenuBarItems the twenty-fourth, 24.
  EXPECT_EQ(Grid().Marker(TRowGroup::FormPanel), 13);
  EXPECT_EQ(Grid().Marker(TRowGroup::Alpha), 20);
  EXPECT_EQ(Grid().Marker(TRowGroup::FormMenuBar), 24);
  // Page fields live on the page held by the run-time form, which the checks below read.
  TPageData& page = Form->AutoRunForm->Page;
  EXPECT_EQ(Grid().Value(QStringLiteral("BorderIcons")), QStringLiteral("All"));
  // Choosing Minimize stores it together with biSystemMenu, not alone.
  Set(QStringLiteral("BorderIcons"), QStringLiteral("Minimize"));
  EXPECT_EQ(page.BorderIcons, biSystemMenu | biMinimize);
  Set(QStringLiteral("StayOnTop"), QStringLiteral("True"));
  EXPECT_EQ(page.FormStyle, TFormStyle::fsStayOnTop);
  // The caption is copied to the run-time form's window title.
  Set(QStringLiteral("Caption"), QStringLiteral("Welcome"));
  EXPECT_EQ(Form->AutoRunForm->windowTitle(), QStringLiteral("Welcome"));
  // The page width has a floor of 2, like object widths.
  Set(QStringLiteral("Width"), QStringLiteral("1"));
  EXPECT_EQ(page.Width, 2);
  Set(QStringLiteral("Width"), QStringLiteral("400"));
  // The editing surface's picture is drawn anew at the rendered size of the new width.
  EXPECT_EQ(Form->EditForm->Picture().width(), RenderedPageSize(page).width()) << "the surface is re-mirrored";
  Set(QStringLiteral("GradientStyle"), QStringLiteral("LeftRight"));
  // A page's gradient rows write to the payload of the page's panel object.
  EXPECT_EQ(static_cast<TPanelPayload&>(*page.PanelObject->Payload).PanelBack.GradientStyle, gsLeftRight);
  Set(QStringLiteral("Cursor"), QStringLiteral("Cross"));
  EXPECT_EQ(page.PanelObject->Cursor, -3);
  // StatusBarHeight has a floor of 1.
  Set(QStringLiteral("StatusBarHeight"), QStringLiteral("0"));
  EXPECT_EQ(page.StatusBar.Height, 1);
  // The page node's image marks the page as changed.
  EXPECT_EQ(TProjectTree::ImageSlot(PageNode(0)), DesignerIcons::PageChangedImage);
}

// ---- button rows ----

TEST_F(Inspector, ButtonRowsRunTheirEditorsAndStoreTheResultAsOneStep) {
  StartWithKinds({otShape, otRichText, otMediaPlayer, otSlideShow});
  // The folder must exist for the folder choice to be answered.
  QDir().mkpath(ChosenFolder());
  // Installs canned answers for the editors. Calls are recorded by name in Dialogs->Calls, which
  // the loop checks.
  AnswerEveryEditor();
  struct TCase {
    const char* Select;  // "" the project, "page" the page, else an object
    const char* Row;
    // The one dialog call expected, named with its caption for actions. Cases with an empty call,
    // PenColor and Folder, check only the result.
    const char* Call;
    // The cell's text after the edit, such as "[Actions]" or the answered font's name.
    QString Shown;
  };
  const TCase cases[] = {
      {"", "OnStart", "EditActions:Actions (OnStart)", QStringLiteral("[Actions]")},
      {"", "User/AuthCodeList", "EditText", QStringLiteral("[List]")},
      {"page", "FormIcon", "EditImage", QStringLiteral("[PngImage]")},
      {"page", "MenuBarItems", "MenuEdit", QStringLiteral("[Items]")},
      {"page", "StatusBarPanels", "EditStatusBar", QStringLiteral("[Items]")},
      {"page", "StatusBarFont", "GetFont", QStringLiteral("Courier New")},
      {"page", "OnClose", "EditActions:Actions (OnClose)", QStringLiteral("[Actions]")},
      {"Shape", "Text", "EditText", QStringLiteral("[Text]")},
      {"Shape", "Font", "GetFont", QStringLiteral("Courier New")},
      {"Shape", "PenColor", "", GetColorName(Answers::Color)},
      {"Shape", "Image", "EditImage", QStringLiteral("[PngImage]")},
      {"Shape", "PopupMenu", "MenuEdit", QStringLiteral("[Items]")},
      {"Shape", "OnDoubleClick", "EditActions:Actions (OnDoubleClick)", QStringLiteral("[Actions]")},
      {"RichText", "RichText", "EditRichText", QStringLiteral("[Text]")},
      {"MediaPlayer", "FileName", "ChooseFile", QStringLiteral("\\media\\clip.bin")},
      {"SlideShow", "Folder", "", QStringLiteral("\\slides")},
  };
  // The image hook is replaced so the test can record whether icons only were asked for.
  bool iconOnly = false;
  Dialogs->OnEditImage = [&](TPicture& p, bool icon) {
    iconOnly = icon;
    p = Answers::Picture();
    return true;
  };
  // For each case the loop selects the target, snapshots the page, the settings and the cell, and
  // presses the row. It then checks one step, undoes back to the snapshots and redoes.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Select) + " " + c.Row);
    const QString target = QString::fromLatin1(c.Select);
    if (target.isEmpty())
      Select(Root());
    else if (target == QLatin1String("page"))
      Select(PageNode(0));
    else
      SelectObject(target);
    Dialogs->Calls.clear();
    // Both page bytes and model bytes are kept, because project rows change settings while object
    // rows change the page.
    const QByteArray page = LoadedPageBytes();
    const std::string settings = ModelBytes(State());
    const QString shownBefore = Grid().Value(QString::fromLatin1(c.Row));
    const int steps = State().UndoStack().count();
    // Press runs the row's button editor and stores its result.
    Press(QString::fromLatin1(c.Row));
    if (*c.Call) {
      EXPECT_EQ(Dialogs->Calls, QStringList{QString::fromLatin1(c.Call)});
    }
    EXPECT_EQ(State().UndoStack().count(), steps + 1);
    EXPECT_EQ(Grid().Value(QString::fromLatin1(c.Row)), c.Shown);
    Form->Actions().UndoAction->trigger();
    EXPECT_EQ(LoadedPageBytes(), page) << "undone";
    EXPECT_EQ(ModelBytes(State()), settings);
    EXPECT_EQ(Grid().Value(QString::fromLatin1(c.Row)), shownBefore);
    Form->Actions().RedoAction->trigger();
    EXPECT_EQ(Grid().Value(QString::fromLatin1(c.Row)), c.Shown);
  }
  // The loop's last image edit was the shape's Image row, so the flag is set again here by
  // pressing the page icon alone.
  Select(PageNode(0));
  Press(QStringLiteral("FormIcon"));
  EXPECT_TRUE(iconOnly) << "the page icon takes icons only";

  // Cancel changes nothing.
  SelectObject(QStringLiteral("Shape"));
  // With the text hook removed, pressing Text stores nothing and adds no step.
  Dialogs->OnEditText = nullptr;
  const int steps = State().UndoStack().count();
  Press(QStringLiteral("Text"));
  EXPECT_EQ(State().UndoStack().count(), steps);
}

TEST_F(Inspector, TheRealActionsEditorOpensFromAnEventRow) {
  StartWithKinds({otStandardButton});
  SelectObject(QStringLiteral("Button"));
  const QByteArray before = LoadedPageBytes();
  const int steps = State().UndoStack().count();
  // The hook forwards to the real actions dialog instead of giving a fixed answer.
  Dialogs->OnEditActions = [](TAuActions& actions, const QString& caption, const TActionsContext& context) {
    return RealDialogs().EditActions(actions, caption, context);
  };
  QString caption;
  // The driver acts on the dialog once it shows: it adds an action, picks GotoForm, points it at
  // "Other" and accepts.
  TDialogDriver driver([&](QDialog& d) {
    auto& editor = dynamic_cast<TActionsForm&>(d);
    caption = editor.windowTitle();
    editor.AddButton->click();  // a new action
    editor.CommandBox->setCurrentIndex(editor.CommandBox->findText(QStringLiteral("GotoForm")));
    editor.FirstField->setCurrentIndex(editor.FirstField->findText(QStringLiteral("Other")));
    editor.OkButton->click();  // OK
  });
  Press(QStringLiteral("OnClick"));
  // The dialog's title is the row's event text.
  EXPECT_EQ(caption, EditorTexts::OnClick);
  const TAuActions& stored = Subject(QStringLiteral("Button")).OnClickActions;
  ASSERT_EQ(stored.Actions.size(), 1u);
  // The command chosen as GotoForm is stored as ctGoToPage, with the page name as its first
  // parameter.
  EXPECT_EQ(stored.Actions[0].Command, ctGoToPage);
  EXPECT_EQ(stored.Actions[0].Param1, QStringLiteral("Other"));
  EXPECT_EQ(Grid().Value(QStringLiteral("OnClick")), QStringLiteral("[Actions]"));
  EXPECT_EQ(State().UndoStack().count(), steps + 1) << "one undo step";
  const QByteArray edited = LoadedPageBytes();
  EXPECT_NE(edited, before);

  Form->Actions().UndoAction->trigger();
  // Undo gives back the exact page bytes, and the cell reads "[None]" again.
  EXPECT_EQ(LoadedPageBytes(), before) << "undo restores the page stream byte for byte";
  EXPECT_EQ(Grid().Value(QStringLiteral("OnClick")), QStringLiteral("[None]"));
  Form->Actions().RedoAction->trigger();
  EXPECT_EQ(LoadedPageBytes(), edited);

  // Cancel in the real editor stores nothing.
  TDialogDriver cancel([](QDialog& d) { d.reject(); });
  // This dialog is rejected, so neither the page bytes nor the undo count move.
  Press(QStringLiteral("OnDoubleClick"));
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  EXPECT_EQ(LoadedPageBytes(), edited);
}

TEST_F(Inspector, CDInformationOpensTheDiscDialogOnTheProjectFolder) {
  StartWithKinds({});
  Select(Root());
  EXPECT_EQ(Grid().Value(QStringLiteral("CDInformation")), QStringLiteral("[CD Label and Icon]"));
  QString folder;
  // The hook records the folder it gets and reports success.
  Dialogs->OnCDInformation = [&](const QString& f) {
    folder = f;
    return true;
  };
  const int steps = State().UndoStack().count();
  Press(QStringLiteral("CDInformation"));
  EXPECT_EQ(folder, ProjectFolderPath());
  // Even though the hook reports success, no undo step is added.
  EXPECT_EQ(State().UndoStack().count(), steps) << "the dialog writes the disc's files, not the project";
}

TEST_F(Inspector, AddTabSheetAddsASheetAndSelectsIt) {
  StartWith([](TAuObject& panel) { AddObject(panel, otTabNotebook, QStringLiteral("Book"), {10, 10, 240, 160}); });
  SelectObject(QStringLiteral("Book"));
  // "[None]" while the notebook has no sheets, "[Items]" once it has one.
  EXPECT_EQ(Grid().Value(QStringLiteral("AddTabSheet")), QStringLiteral("[None]"));
  // The press adds one sheet and makes it the primary selection, so the grid switches to sheet
  // rows.
  Press(QStringLiteral("AddTabSheet"));
  ASSERT_EQ(Subject(QStringLiteral("Book")).Objects.size(), 1u);
  EXPECT_EQ(Form->PrimaryObject(), Subject(QStringLiteral("Book")).Objects[0].get());
  EXPECT_EQ(Grid().RowNames().mid(0, 3), (QStringList{"Name", "Caption", "Icon"}));
  SelectObject(QStringLiteral("Book"));
  EXPECT_EQ(Grid().Value(QStringLiteral("AddTabSheet")), QStringLiteral("[Items]"));
  // The new sheet is named "TabSheet1" and is then the only DefaultTabSheet choice.
  EXPECT_EQ(Grid().Entries(Row(QStringLiteral("DefaultTabSheet"))), QStringList{QStringLiteral("TabSheet1")});
}

TEST_F(Inspector, APopupMenuLeftWithoutItemsIsNone) {
  StartWithKinds({otShape});
  SelectObject(QStringLiteral("Shape"));
  AnswerEveryEditor();
  // The canned menu answer gives items, so the cell reads "[Items]".
  Press(QStringLiteral("PopupMenu"));
  EXPECT_EQ(Grid().Value(QStringLiteral("PopupMenu")), QStringLiteral("[Items]"));
  // This hook empties the list and still accepts. The stored popup menu ends up empty and the cell
  // goes back to "[None]".
  Dialogs->OnMenuEdit = [](std::vector<TMenuItem>& items, const TActionsContext&) {
    items.clear();
    return true;
  };
  Press(QStringLiteral("PopupMenu"));
  EXPECT_TRUE(Subject(QStringLiteral("Shape")).PopupMenu.empty());
  EXPECT_EQ(Grid().Value(QStringLiteral("PopupMenu")), QStringLiteral("[None]"));
}

TEST_F(Inspector, TheActionsEditorKnowsWhereTheListBelongs) {
  StartWithKinds({otSimpleText, otImage});
  TActionsContext seen;
  // Returns false so nothing is stored; only the context handed over is inspected.
  Dialogs->OnEditActions = [&](TAuActions&, const QString&, const TActionsContext& context) {
    seen = context;
    return false;
  };
  Select(Root());
  // For a project event, the context is marked as project-level and lists the page names.
  Press(QStringLiteral("OnExit"));
  EXPECT_TRUE(seen.ProjectAction);
  EXPECT_EQ(seen.PageNames, (QStringList{"Main", "Other"}));
  SelectObject(QStringLiteral("Image"));
  // For an object event, the context lists the page's texts and images by name, including the
  // simple text named "Label".
  Press(QStringLiteral("OnMouseEnter"));
  EXPECT_FALSE(seen.ProjectAction);
  EXPECT_TRUE(seen.TextNames.contains(QStringLiteral("Label")));
  EXPECT_TRUE(seen.ImageNames.contains(QStringLiteral("Image")));
}

// ---- beyond the description ----

TEST_F(Inspector, TheFilterShowsMatchingRowsAndMovesTheMarkers) {
  StartWithKinds({otLabel});
  SelectObject(QStringLiteral("FadeLabel"));
  // Matching ignores case: "shadow" finds the six Shadow rows and nothing else.
  Grid().SetFilter(QStringLiteral("shadow"));
  EXPECT_EQ(Grid().RowNames(),
            (QStringList{"Shadow", "ShadowColor", "ShadowAlpha (%)", "ShadowBlur (%)", "ShadowXOff", "ShadowYOff"}));
  // Group markers move to where the group first appears in the filtered list. A group with no row
  // shown gets NoRow.
  EXPECT_EQ(Grid().Marker(TRowGroup::FontEffect), 1) << "the group starts at the first row shown";
  EXPECT_EQ(Grid().Marker(TRowGroup::Anim), TPropertyGrid::NoRow);
  EXPECT_FALSE(Grid().RowImage(0).isNull());
  // Editing under a filter keeps the filter, so six rows remain afterwards.
  Set(QStringLiteral("ShadowAlpha (%)"), QStringLiteral("12"));
  EXPECT_EQ(PayloadOf<TFadeLabelPayload>(QStringLiteral("FadeLabel")).FontEffect.Shadow.Alpha, 12);
  EXPECT_EQ(Grid().RowCount(), 6) << "the filter stays while values change";
  // Typing into the filter box filters as SetFilter does; "FONT" in capitals gives Font and
  // FontColor.
  Grid().FilterBox()->setText(QStringLiteral("FONT"));
  EXPECT_EQ(Grid().RowNames(), (QStringList{"Font", "FontColor"}));
  // An empty filter brings back every row, with the name first.
  Grid().SetFilter({});
  EXPECT_EQ(Grid().RowName(0), QStringLiteral("Name"));
}

TEST_F(Inspector, SeveralObjectsShareTheRowsTheyAllHave) {
  StartWith([](TAuObject& panel) {
    AddObject(panel, otShape, QStringLiteral("A"), {10, 10, 60, 40});
    // A and B are both shapes, with widths 60 and 80, so Width differs while Top matches.
    AddObject(panel, otShape, QStringLiteral("B"), {90, 10, 80, 40});
    AddObject(panel, otNote, QStringLiteral("C"), {200, 10, 60, 40});
  });
  SelectObject(QStringLiteral("A"));
  // B is added to the selection, and DoSelect rebuilds the grid for both objects.
  State().Selection().Select(Subject(QStringLiteral("B")));
  Form->DoSelect();
  EXPECT_EQ(Grid().FindRow(QStringLiteral("Name")), -1) << "each object keeps its own name";
  EXPECT_EQ(Grid().Value(QStringLiteral("Top")), QStringLiteral("10")) << "the same in both";
  EXPECT_EQ(Grid().Value(QStringLiteral("Width")), QString()) << "empty where they differ";
  const int steps = State().UndoStack().count();
  // One Set writes both objects and makes a single undo step.
  Set(QStringLiteral("Width"), QStringLiteral("50"));
  EXPECT_EQ(Subject(QStringLiteral("A")).Width, 50);
  EXPECT_EQ(Subject(QStringLiteral("B")).Width, 50);
  EXPECT_EQ(State().UndoStack().count(), steps + 1) << "one step for both";
  EXPECT_EQ(Grid().Value(QStringLiteral("Width")), QStringLiteral("50"));
  AnswerEveryEditor();
  // B gets the answered colour but keeps its default font name, so the font editor carries over
  // the colour only.
  Press(QStringLiteral("FontColor"));
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("B")).Font.Color, Answers::Color);
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("B")).Font.Name, TShapePayload().Font.Name)
      << "the colour alone is carried over";
  // Two undos take back the colour and then the width, so A and B get 60 and 80 back.
  Form->Actions().UndoAction->trigger();
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(Subject(QStringLiteral("A")).Width, 60);
  EXPECT_EQ(Subject(QStringLiteral("B")).Width, 80);

  // A shape and a note: the rows both kinds have.
  State().Selection().Select(Subject(QStringLiteral("B")), false);
  // B leaves the selection and the note C joins. Only rows both kinds have remain, so Shape is
  // gone and Round stays.
  State().Selection().Select(Subject(QStringLiteral("C")));
  Form->DoSelect();
  EXPECT_EQ(Grid().FindRow(QStringLiteral("Shape")), -1);
  EXPECT_GE(Grid().FindRow(QStringLiteral("Round")), 0);
  // A shared row writes both kinds' payloads, each into its own field.
  Set(QStringLiteral("Alpha (%)"), QStringLiteral("40"));
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("A")).FadeParam.NormalAlpha, 40);
  EXPECT_EQ(PayloadOf<TNotePayload>(QStringLiteral("C")).FadeParam.NormalAlpha, 40);
}

TEST_F(Inspector, ResetToDefaultPutsBackWhatANewObjectHas) {
  StartWithKinds({otBalloon, otSplitter});
  SelectObject(QStringLiteral("Balloon"));
  Set(QStringLiteral("Arrow"), QStringLiteral("None"));
  Set(QStringLiteral("Margin"), QStringLiteral("40"));
  const int steps = State().UndoStack().count();
  // The default is what a freshly made payload holds. The reset is an undo step named "Reset "
  // followed by the row.
  Grid().ResetRow(Row(QStringLiteral("Arrow")));
  EXPECT_EQ(PayloadOf<TBalloonPayload>(QStringLiteral("Balloon")).Arrow, TBalloonPayload().Arrow);
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  EXPECT_EQ(State().UndoStack().undoText(), QStringLiteral("Reset Arrow"));
  // Resetting a value that is already the default adds no step.
  Grid().ResetRow(Row(QStringLiteral("Arrow")));
  EXPECT_EQ(State().UndoStack().count(), steps + 1) << "already the default: no step";
  // Name has no default, so the reset leaves it unchanged.
  Grid().ResetRow(Row(QStringLiteral("Name")));
  EXPECT_EQ(Subject(QStringLiteral("Balloon")).ObjectName, QStringLiteral("Balloon")) << "names have no default";
  // Undoing the Arrow reset restores the value that "None" was stored as, which the test expects
  // to be 0.
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(PayloadOf<TBalloonPayload>(QStringLiteral("Balloon")).Arrow, 0);

  // The context menu offers it.
  const QRect cell = Grid().View()->visualRect(Grid().Model()->index(Row(QStringLiteral("Margin")), 0));
  // Queued before the signal, so it runs from the event loop while the context menu is the active
  // popup. It checks that the first action is the reset and triggers it with Return. A failing
  // ASSERT here only leaves the lambda.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().value(0)->text(), QStringLiteral("Reset to default"));
    menu->setActiveAction(menu->actions().value(0));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // The point is the centre of the Margin name cell, so the menu acts on that row.
  Q_EMIT Grid().View()->customContextMenuRequested(cell.center());
  EXPECT_EQ(PayloadOf<TBalloonPayload>(QStringLiteral("Balloon")).Margin, TBalloonPayload().Margin);
}

// ---- undo across pages ----

TEST_F(Inspector, UndoAfterAReloadFindsItsRecord) {
  StartWithKinds({otSimpleText});
  SelectObject(QStringLiteral("Label"));
  const QString caption = PayloadOf<TSimpleTextPayload>(QStringLiteral("Label")).Caption;
  Set(QStringLiteral("Caption"), QStringLiteral("Changed"));
  // Selecting the second page stores and unloads the first, so the undo record now refers to a
  // page that is not loaded.
  Select(PageNode(1));  // the first page is stored and unloaded
  ASSERT_EQ(State().LoadedPage(), Project.Forms[1].get());
  // Undo loads the first page again before applying the change, and redo works on it too.
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(State().LoadedPage(), Project.Forms[0].get()) << "the page comes back to be changed";
  EXPECT_EQ(PayloadOf<TSimpleTextPayload>(QStringLiteral("Label")).Caption, caption);
  Form->Actions().RedoAction->trigger();
  EXPECT_EQ(PayloadOf<TSimpleTextPayload>(QStringLiteral("Label")).Caption, QStringLiteral("Changed"));
}

// ---- keyboard and assistive technology ----

TEST_F(Inspector, TheKeyboardReachesEveryCell) {
  StartWithKinds({otShape});
  SelectObject(QStringLiteral("Shape"));
  AnswerEveryEditor();
  TValueEditView* view = Grid().View();
  view->setFocus();
  // The name column of the Font row, which is a button row.
  view->setCurrentIndex(Grid().Model()->index(Row(QStringLiteral("Font")), 0));
  QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Dialogs->Calls, QStringList{QStringLiteral("GetFont")}) << "Ctrl+Enter runs the button row's editor";
  // Alt+Down on the same row runs the editor a second time.
  QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Dialogs->Calls.size(), 2) << "so does Alt+Down";

  // Down to the next row, F2 edits its value, typing replaces it, Enter commits.
  QTest::keyClick(view, Qt::Key_Down);
  // Down moves one row: FontColor follows Font in the shape's rows.
  EXPECT_EQ(Grid().RowName(view->currentIndex().row()), QStringLiteral("FontColor"));
  view->setCurrentIndex(Grid().Model()->index(Row(QStringLiteral("Round")), 0));
  // F2 on the name column opens the editor of that row's value.
  QTest::keyClick(view, Qt::Key_F2);
  auto* line = qobject_cast<QLineEdit*>(view->OpenEditor());
  ASSERT_NE(line, nullptr) << "F2 on a name edits its value";
  // The typed text replaces the old value, giving 12 rather than an appended number.
  QTest::keyClicks(line, QStringLiteral("12"));
  Enter(line);
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("Shape")).Round, 12);
  EXPECT_EQ(view->OpenEditor(), nullptr);

  // Typing on a cell starts editing it; Escape cancels a number.
  view->setCurrentIndex(Grid().Model()->index(Row(QStringLiteral("Margin")), 1));
  // A digit typed on a value cell opens the editor with that digit as its text.
  QTest::keyClick(view, Qt::Key_7);
  line = qobject_cast<QLineEdit*>(view->OpenEditor());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("7"));
  // Escape on a number drops the text, so Margin keeps the new shape's default.
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("Shape")).Margin, TShapePayload().Margin);

  // Tab moves from a name to its value.
  view->setCurrentIndex(Grid().Model()->index(Row(QStringLiteral("Margin")), 0));
  QTest::keyClick(view, Qt::Key_Tab);
  EXPECT_EQ(view->currentIndex().column(), 1);

  // Alt+Down opens a list row's choices.
  view->setCurrentIndex(Grid().Model()->index(Row(QStringLiteral("Layout")), 0));
  // On a list row, Alt+Down opens its combo box with three choices.
  QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
  auto* combo = qobject_cast<QComboBox*>(view->OpenEditor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  combo->hidePopup();
  // In Qt, setCurrentIndex alone does not emit activated, which is emitted for user choices. The
  // test emits it itself to commit entry 0, tlTop.
  combo->setCurrentIndex(0);
  Q_EMIT combo->activated(0);
  EXPECT_EQ(PayloadOf<TShapePayload>(QStringLiteral("Shape")).Layout, tlTop);
}

TEST_F(Inspector, AssistiveTechnologySeesATableOfNamesAndValues) {
  StartWithKinds({otShape});
  SelectObject(QStringLiteral("Shape"));
  // The view is exposed as a table with two columns, names and values, and one row per grid row.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Grid().View());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Properties"));
  QAccessibleTableInterface* cells = table->tableInterface();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->rowCount(), Grid().RowCount());
  EXPECT_EQ(cells->columnCount(), 2);
  EXPECT_EQ(cells->columnDescription(0), QStringLiteral("Name"));
  EXPECT_EQ(cells->columnDescription(1), QStringLiteral("Value"));
  // Cells are reached by grid row. The Shape row's value cell reads the shown entry, "Rectangle".
  const int shape = Row(QStringLiteral("Shape"));
  QAccessibleInterface* name = cells->cellAt(shape, 0);
  QAccessibleInterface* value = cells->cellAt(shape, 1);
  ASSERT_TRUE(name && value);
  EXPECT_EQ(name->text(QAccessible::Name), QStringLiteral("Shape"));
  EXPECT_EQ(value->text(QAccessible::Name), QStringLiteral("Rectangle"));
  // The filter box has an accessible name of its own.
  QAccessibleInterface* filter = QAccessible::queryAccessibleInterface(Grid().FilterBox());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->text(QAccessible::Name), InspectorTexts::Filter);
}

// ---- parsing ----

TEST(InspectorParsing, Numbers) {
  const struct {
    const char* Text;
    // std::nullopt marks text that is refused.
    std::optional<int64_t> Value;
  } cases[] = {{"12", 12},
               {" -7 ", -7},
               {"+3", 3},
               {"", std::nullopt},
               {"-", std::nullopt},
               {"1e3", std::nullopt},
               {"12px", std::nullopt},
               {"0x10", std::nullopt},
               {"99999999999999999999999", INT64_MAX},
               {"-99999999999999999999999", INT64_MIN}};
  // Spaces around the number and a leading + or - are accepted. Empty text, a bare sign,
  // exponents, suffixes and hex are refused. Numbers past the int64 range are not refused but
  // saturate to INT64_MAX or INT64_MIN.
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(QString::fromLatin1(c.Text)), c.Value) << c.Text;
  // A hundred thousand nines still saturate rather than fail.
  EXPECT_EQ(ParseInteger(QString(100000, u'9')), INT64_MAX);
}

TEST(InspectorParsing, NoiseRoundsHalvesToEven) {
  // Byte is what a percent is stored as, and Shown is the percent read back from it. The pairs fit
  // percent × 255 / 100 with halves rounded to even: 30 gives 76.5, stored as 76; 50 gives 127.5,
  // stored as 128; 70 gives 178.5, stored as 178; 1 gives 2.55, stored as 3. Reading back, 76
  // gives 29.8, shown as 30.
  const struct {
    int Percent, Byte, Shown;
  } cases[] = {{0, 0, 0}, {30, 76, 30}, {50, 128, 50}, {100, 255, 100}, {1, 3, 1}, {2, 5, 2}, {70, 178, 70}};
  for (const auto& c : cases) {
    EXPECT_EQ(NoiseFromPercent(c.Percent), c.Byte) << c.Percent;
    EXPECT_EQ(NoiseToPercent(c.Byte), c.Shown) << c.Byte;
  }
  // Percents outside 0 to 100 clamp to the byte range: -5 becomes 0 and 900 becomes 255.
  EXPECT_EQ(NoiseFromPercent(-5), 0);
  EXPECT_EQ(NoiseFromPercent(900), 255);
}

}  // namespace
