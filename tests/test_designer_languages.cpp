// Project > Languages in the designer: the translations of the project's texts listed with how
// complete each is (a damaged file listed with its error), a language added, every translation
// brought up to date, a file opened in the system's editor, the page shown in a language on the
// design area and read only there, and the project's language settings undone like any edit. And
// menuvia-cli render --language, the same page in a language without a window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "BuildTestSupport.h"
#include "DesignerTestSupport.h"
#include "designer/DesignerDialogs.h"
#include "designer/EditForm.h"
#include "designer/LanguagesForm.h"
#include "model/PayloadsStandard.h"
#include "objects/ObjectControl.h"
#include "player/Shell.h"
#include "texts/LanguageFiles.h"
#include "texts/LanguageSettings.h"

namespace {

// A page with two buttons: "Start" (translated in German), "Quit" (not).
TPageData ButtonsPage() {
  // The page caption "Welcome" and the two button captions become the template entries; the tests
  // register the page as "Main", which is where German()'s contexts "Main/Caption" and
  // "Main/Go/Caption" come from.
  TPageData page = MakePage(QStringLiteral("Welcome"));
  auto& go = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Go"), {20, 20, 120, 32});
  static_cast<TStandardButtonPayload&>(*go.Payload).Caption = QStringLiteral("Start");
  // Quit's caption is given no German text, so the translated view still shows "Quit".
  auto& quit = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Quit"), {20, 70, 120, 32});
  static_cast<TStandardButtonPayload&>(*quit.Payload).Caption = QStringLiteral("Quit");
  return page;
}

// The German translation: the button "Go" translated, the page caption only fuzzy.
TPoFile German(const TPoFile& templ) {
  // Every entry not touched below stays untranslated, which gives the counts the list expects: one
  // translated, one fuzzy, and the rest missing.
  TPoFile po = NewTranslation(templ, QStringLiteral("de"));
  for (TPoEntry& e : po.Entries) {
    if (e.Context == QStringLiteral("Main/Go/Caption")) e.MsgStr = {QStringLiteral("Anfangen")};
    if (e.Context == QStringLiteral("Main/Caption")) {
      e.MsgStr = {QStringLiteral("Willkommen")};
      // Flagged fuzzy, the caption has a translation but is not counted as translated, so the
      // percentage rests on "Go" alone.
      e.SetFuzzy(true);
    }
  }
  return po;
}

// Returns the first entry for the context that is not obsolete, or null when there is none.
const TPoEntry* Entry(const TPoFile& po, const QString& context) {
  for (const TPoEntry& e : po.Entries)
    if (!e.Obsolete && e.Context == context) return &e;
  return nullptr;
}

// Searches only the panel's direct children; a null panel gives null, so it can be chained after a
// lookup that may fail.
TAuObject* Child(TAuObject* panel, const QString& name) {
  if (!panel) return nullptr;
  for (auto& o : panel->Objects)
    if (o->ObjectName == name) return o.get();
  return nullptr;
}

// The caption a standard button's control shows.
QString ButtonText(TAuObject* object) {
  // Any missing link (object, control, or a widget that is not a QPushButton) yields the "<no
  // button>" marker, so a failed comparison prints a readable value instead of crashing.
  TAuControl* control = object ? ControlOf(*object) : nullptr;
  auto* button = control ? qobject_cast<QPushButton*>(control->Widget()) : nullptr;
  return button ? button->text() : QStringLiteral("<no button>");
}

// Swaps the desktop opener for one that records each URL into Opened, and restores the previous
// one on teardown.
class DesignerLanguages : public DesignerTest {
 public:
  void SetUp() override {
    DesignerTest::SetUp();
    // SetDesktopOpener hands back the opener it replaces; it is kept in FOpener so TearDown can
    // put it back.
    FOpener = SetDesktopOpener(std::make_unique<TOpenedUrls>(Opened));
  }
  void TearDown() override {
    // Tests install dialog runners that capture their locals by reference, so the runner is
    // cleared before the fixture goes away.
    SetDialogRunner(nullptr);
    SetDesktopOpener(std::move(FOpener));
    DesignerTest::TearDown();
  }

  // The designer on a project with a German translation and a damaged French file.
  TLanguagesForm& StartWithLanguages() {
    // The language files are written after the project is loaded because the German file is built
    // from the loaded project's template.
    ProjectFile = WriteProject(Folder(QStringLiteral("menu")), {{QStringLiteral("Main"), ButtonsPage()}});
    Start(ProjectFile);
    Select(PageNode(0));
    QString error;
    // CurrentTemplate reads the loaded project, so it must come after Start.
    EXPECT_TRUE(CurrentTemplate(Template, error)) << error.toStdString();
    // The languages folder is made before either file is written into it.
    QDir().mkpath(LanguagesFolder(Folder(QStringLiteral("menu"))));
    EXPECT_TRUE(
        WritePoFile(LanguageFile(Folder(QStringLiteral("menu")), QStringLiteral("de")), German(Template), error));
    EXPECT_TRUE(
        WriteAll(LanguageFile(Folder(QStringLiteral("menu")), QStringLiteral("fr")), "msgid \"Welcome\nmsgstr \"\"\n"));
    // The form is opened last so that its list sees both files.
    return ShowLanguagesForm(*Form);
  }

  QString FileOf(const QString& code) { return LanguageFile(Folder(QStringLiteral("menu")), code); }

  QString ProjectFile;
  TPoFile Template;
  QList<QUrl> Opened;

 private:
  // Holds the opener that SetUp replaced, until TearDown restores it.
  std::unique_ptr<TDesktopOpener> FOpener;
};

}  // namespace

TEST_F(DesignerLanguages, ListsEachLanguageWithItsCountsAndADamagedFileWithItsError) {
  TLanguagesForm& languages = StartWithLanguages();
  // Total counts every entry in the template; with more than three, the missing count (total - 2)
  // cannot be confused with the 1 translated and 1 fuzzy.
  const int total = CatalogueStatus(Template).Total();
  ASSERT_GT(total, 3);
  QTreeWidget& list = *languages.List;
  ASSERT_EQ(list.topLevelItemCount(), 2);
  const QTreeWidgetItem& de = *list.topLevelItem(0);
  EXPECT_EQ(de.text(0), QStringLiteral("de"));
  EXPECT_EQ(de.text(1), QStringLiteral("German (Deutsch)"));
  // The percentage uses integer division over the one translated entry: with 5 entries, 100 / 5
  // gives "20%".
  EXPECT_EQ(de.text(2), QStringLiteral("%1%").arg(100 / total));
  EXPECT_EQ(de.text(3), QStringLiteral("1"));
  EXPECT_EQ(de.text(4), QStringLiteral("1"));
  // Missing is the total minus the translated "Go" and the fuzzy caption.
  EXPECT_EQ(de.text(5), QString::number(total - 2));
  // The damaged one is listed, with the line and the fault, and the window still works.
  const QTreeWidgetItem& fr = *list.topLevelItem(1);
  EXPECT_EQ(fr.text(0), QStringLiteral("fr"));
  EXPECT_EQ(fr.text(2), QStringLiteral("cannot be read"));
  EXPECT_TRUE(fr.text(6).contains(QStringLiteral("line 1: a string without its closing quote")))
      << fr.text(6).toStdString();
  // Listing the damaged file must not raise a message box.
  EXPECT_TRUE(Recorded().Shown.empty());
  // Named for screen readers and reachable by keyboard.
  EXPECT_FALSE(list.accessibleName().isEmpty());
  EXPECT_FALSE(languages.ProjectLanguage->accessibleName().isEmpty());
  for (QWidget* w : std::initializer_list<QWidget*>{&list, languages.ProjectLanguage, languages.OfferSwitch,
                                                    languages.AddButton, languages.ShowButton})
    EXPECT_NE(w->focusPolicy() & Qt::TabFocus, 0) << w->objectName().toStdString();

  // Showing the damaged one says why instead of failing.
  languages.SelectCode(QStringLiteral("fr"));
  // Selecting the damaged file puts its parse error into the note.
  EXPECT_EQ(
      languages.Note->text(),
      LanguagesTexts::Damaged.arg(QStringLiteral("fr"), QStringLiteral("line 1: a string without its closing quote")));
  languages.ShowButton->click();
  // Show on a damaged file creates no view and reports the error in exactly one message.
  EXPECT_EQ(languages.View(), nullptr);
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_TRUE(Recorded().Shown[0].Text.contains(QStringLiteral("line 1"))) << Recorded().Shown[0].Text.toStdString();
}

TEST_F(DesignerLanguages, AddsALanguageFromTheCurrentTextsAndRefusesOneThatExists) {
  TLanguagesForm& languages = StartWithLanguages();
  QString typed;
  // Stands in for the modal dialog: it types `typed` into the NewLanguage combo and accepts;
  // without that combo it rejects, so nothing would be added and the cases fail.
  SetDialogRunner([&typed](QDialog& dialog) {
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("NewLanguage"));
    if (!box) return int(QDialog::Rejected);
    box->setEditText(typed);
    return int(QDialog::Accepted);
  });
  struct Case {
    const char* Name;
    QString Typed;
    QString Message;  // empty: added
  } cases[] = {
      {"a listed language by its name", QStringLiteral("Italian (Italiano) - it"), {}},
      {"a code typed", QStringLiteral("pt_BR"), {}},
      {"a code that exists", QStringLiteral("de"), LanguagesTexts::Exists.arg(QStringLiteral("de"))},
      {"no code at all", QStringLiteral("Deutsch!"), LanguagesTexts::NotACode.arg(QStringLiteral("Deutsch!"))},
  };
  // Kept so the refused "de" case can be shown not to have overwritten the German file.
  const QByteArray germanBefore = ReadAll(FileOf(QStringLiteral("de")));
  for (const Case& c : cases) {
    Recorded().Shown.clear();
    typed = c.Typed;
    languages.AddButton->click();
    if (c.Message.isEmpty()) {
      EXPECT_TRUE(Recorded().Shown.empty()) << c.Name;
      // The code is the last space-separated word: "Italian (Italiano) - it" gives "it", while
      // "pt_BR" is taken whole.
      const QString code = c.Typed.section(u' ', -1);
      TPoFile added;
      QString error;
      ASSERT_TRUE(ReadPoFile(FileOf(code), added, error)) << c.Name << ": " << error.toStdString();
      EXPECT_EQ(added.HeaderField(QStringLiteral("Language")), code) << c.Name;
      const TCatalogueStatus status = CatalogueStatus(added);
      // A new translation starts with every template entry missing.
      EXPECT_EQ(status.Missing, CatalogueStatus(Template).Total()) << c.Name;
      ASSERT_NE(Entry(added, QStringLiteral("Main/Go/Caption")), nullptr) << c.Name;
      // The source text comes from the current captions, so "Go" carries "Start".
      EXPECT_EQ(Entry(added, QStringLiteral("Main/Go/Caption"))->MsgId, QStringLiteral("Start")) << c.Name;
      EXPECT_EQ(languages.SelectedCode(), code) << c.Name;
    } else {
      ASSERT_EQ(Recorded().Shown.size(), 1u) << c.Name;
      EXPECT_EQ(Recorded().Shown[0].Text, c.Message) << c.Name;
    }
  }
  EXPECT_EQ(ReadAll(FileOf(QStringLiteral("de"))), germanBefore);
  // Two at start, plus "it" and "pt_BR"; the two refused cases add nothing.
  EXPECT_EQ(languages.List->topLevelItemCount(), 4);

  // A project with no folder yet is told to save first; nothing is asked or written.
  Recorded().Shown.clear();
  // Any call to the dialog runner now fails the test, proving an unsaved project is never asked
  // for a language.
  SetDialogRunner([](QDialog&) -> int {
    ADD_FAILURE() << "the language was asked for";
    return QDialog::Rejected;
  });
  // Clearing the file name makes the project unsaved; Refresh is needed for the form to notice.
  SourceFileName.clear();
  languages.Refresh();
  EXPECT_EQ(languages.Note->text(), LanguagesTexts::NotSaved);
  languages.AddButton->click();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, LanguagesTexts::NeedsFolder);
}

TEST_F(DesignerLanguages, UpdateMarksAChangedTextFuzzyAndSaysWhatChanged) {
  TLanguagesForm& languages = StartWithLanguages();
  // The author renames the translated button's caption in the property grid (not saved).
  TAuObject* go = Child(State().EditPage().PanelObject(), QStringLiteral("Go"));
  ASSERT_NE(go, nullptr);
  Select(Tree().ObjectItem(go));
  const int row = Form->PropertyGridView->FindRow(QStringLiteral("Caption"));
  ASSERT_GE(row, 0) << Form->PropertyGridView->RowNames().join(u',').toStdString();
  // ApplyText changes the caption in memory only; Update below takes the current texts, not the
  // saved file.
  ASSERT_TRUE(Form->PropertyGridView->ApplyText(row, QStringLiteral("Begin")));

  Recorded().Shown.clear();
  languages.UpdateButton->click();
  TPoFile de;
  QString error;
  ASSERT_TRUE(ReadPoFile(FileOf(QStringLiteral("de")), de, error)) << error.toStdString();
  const TPoEntry* changed = Entry(de, QStringLiteral("Main/Go/Caption"));
  ASSERT_NE(changed, nullptr);
  // The entry keeps its context but takes the new source text, is marked fuzzy, and keeps the old
  // German as a suggestion.
  EXPECT_EQ(changed->MsgId, QStringLiteral("Begin"));
  EXPECT_TRUE(changed->IsFuzzy());
  EXPECT_EQ(changed->Translation(), QStringLiteral("Anfangen"));
  // What it did, language by language; the damaged file is named and left as it was.
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  const QString said = Recorded().Shown[0].Text;
  // The German line reports the counts 0, 1 and 0, in the order UpdatedOne takes them.
  EXPECT_TRUE(
      said.contains(LanguagesTexts::UpdatedOne.arg(QStringLiteral("German (Deutsch) [de]")).arg(0).arg(1).arg(0)))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("French (Français) [fr]: not updated, "))) << said.toStdString();
  // The unreadable French file is left byte for byte as it was.
  EXPECT_EQ(ReadAll(FileOf(QStringLiteral("fr"))), QByteArray("msgid \"Welcome\nmsgstr \"\"\n"));
  // The fuzzy column now counts both the caption and "Go".
  EXPECT_EQ(languages.List->topLevelItem(0)->text(4), QStringLiteral("2"));

  // Again: nothing more to bring in.
  Recorded().Shown.clear();
  // A second update finds nothing new and reports German as up to date.
  languages.UpdateButton->click();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_TRUE(Recorded().Shown[0].Text.contains(LanguagesTexts::UpToDate.arg(QStringLiteral("German (Deutsch) [de]"))));
}

TEST_F(DesignerLanguages, OpensTheSelectedFileInTheSystemsEditor) {
  TLanguagesForm& languages = StartWithLanguages();
  languages.SelectCode(QStringLiteral("de"));
  languages.OpenButton->click();
  // The recording opener takes the URL instead of launching an editor.
  ASSERT_EQ(Opened.size(), 1);
  EXPECT_EQ(Opened[0].toString(), QUrl::fromLocalFile(FileOf(QStringLiteral("de"))).toString());
}

TEST_F(DesignerLanguages, ShowsThePageTranslatedReadOnlyUntilTheProjectsLanguageReturns) {
  TLanguagesForm& languages = StartWithLanguages();
  languages.SelectCode(QStringLiteral("de"));
  languages.ShowButton->click();
  TLanguageView* view = languages.View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  // The language view replaces the design area rather than sitting beside it.
  EXPECT_FALSE(Form->DesignAreaView->isVisible());
  EXPECT_TRUE(view->BandLabel().isVisible());
  EXPECT_TRUE(view->BandLabel().text().startsWith(QStringLiteral("Shown in German (Deutsch) [de], read only")))
      << view->BandLabel().text().toStdString();
  EXPECT_TRUE(view->Surface().accessibleName().contains(QStringLiteral("German")));
  // The canvas shows the German caption; the project's own record keeps its text.
  EXPECT_EQ(ButtonText(Child(view->Page().PanelObject(), QStringLiteral("Go"))), QStringLiteral("Anfangen"));
  EXPECT_EQ(ButtonText(Child(view->Page().PanelObject(), QStringLiteral("Quit"))), QStringLiteral("Quit"));
  TAuObject* go = Child(State().EditPage().PanelObject(), QStringLiteral("Go"));
  ASSERT_NE(go, nullptr);
  // The project's own object is untouched by showing the translation.
  EXPECT_EQ(static_cast<TStandardButtonPayload&>(*go->Payload).Caption, QStringLiteral("Start"));

  // Every way of editing is refused, with the reason on the status line, and changes nothing.
  const std::string before = ModelBytes(State());
  const int steps = State().UndoStack().count();
  const QString refused = LanguagesTexts::Refused.arg(QStringLiteral("German (Deutsch) [de]"));
  // Each edit reaches the model by a different path (mouse, keyboard move, action, page action),
  // and every path must be refused.
  struct Edit {
    const char* Name;
    std::function<void()> Run;
  } edits[] = {
      {"press on the canvas",
       [&] { QTest::mousePress(&view->Surface(), Qt::LeftButton, {}, view->Surface().rect().center()); }},
      {"keyboard move",
       [&] {
         Form->SelectObjectNode(go);
         Form->MoveSelectedObject(8, 0);
       }},
      {"Delete",
       [&] {
         Form->SelectObjectNode(go);
         Form->Actions().EditDeleteAction->trigger();
       }},
      {"Add Form", [&] { Form->Actions().AddPageAction->trigger(); }},
  };
  for (const Edit& e : edits) {
    Form->statusBar()->clearMessage();
    e.Run();
    // Each refusal puts the same reason, naming the shown language, on the status line.
    EXPECT_EQ(Form->statusBar()->currentMessage(), refused) << e.Name;
    EXPECT_EQ(ModelBytes(State()), before) << e.Name;
    EXPECT_EQ(State().UndoStack().count(), steps) << e.Name;
    EXPECT_FALSE(State().ProjectEditChanged()) << e.Name;
    EXPECT_EQ(ButtonText(Child(view->Page().PanelObject(), QStringLiteral("Go"))), QStringLiteral("Anfangen"))
        << e.Name;
  }

  // Back in the project's language: the design area edits again.
  view->BackButton().click();
  EXPECT_EQ(languages.View(), nullptr);
  EXPECT_TRUE(Form->DesignAreaView->isVisible());
  EXPECT_TRUE(Form->statusBar()->currentMessage().isEmpty());
  go = Child(State().EditPage().PanelObject(), QStringLiteral("Go"));
  Form->SelectObjectNode(go);
  Form->MoveSelectedObject(8, 0);
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  // Go started at Left 20 in ButtonsPage; the move of 8 gives 28, and adds one undo step.
  EXPECT_EQ(go->Left, 28);
}

TEST_F(DesignerLanguages, ProjectLanguageAndSwitchAreUndoableEdits) {
  TLanguagesForm& languages = StartWithLanguages();
  ExpectUnchanged("opened");
  QLineEdit* edit = languages.ProjectLanguage->lineEdit();
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("en"));
  // Return commits the typed code as one undoable edit.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(LanguageSettingsOf(Project).Code, QStringLiteral("en"));
  ExpectChanged("language set");
  EXPECT_EQ(State().UndoStack().undoText(), LanguagesTexts::ProjectLanguageUndo);

  languages.OfferSwitch->click();
  EXPECT_TRUE(LanguageSettingsOf(Project).OfferSwitch);
  EXPECT_EQ(State().UndoStack().undoText(), LanguagesTexts::SwitchUndo);

  // Allowed while a language is shown: they are the project's settings, not the page's.
  languages.SelectCode(QStringLiteral("de"));
  languages.ShowButton->click();
  ASSERT_NE(languages.View(), nullptr);
  // Undo works while a language is shown; the first undo reverses the switch, the later edit.
  Form->Actions().UndoAction->trigger();
  EXPECT_FALSE(LanguageSettingsOf(Project).OfferSwitch);
  EXPECT_FALSE(languages.OfferSwitch->isChecked());
  Form->Actions().UndoAction->trigger();
  // The second undo restores the default settings, which the combo shows as NotSaid.
  EXPECT_EQ(LanguageSettingsOf(Project), TLanguageSettings{});
  EXPECT_EQ(languages.ProjectLanguage->currentText(), LanguagesTexts::NotSaid);
  ExpectUnchanged("undone");
  // Redo brings back only the language step; the switch stays off.
  Form->Actions().RedoAction->trigger();
  EXPECT_EQ(LanguageSettingsOf(Project).Code, QStringLiteral("en"));

  // A code that is none is refused and changes nothing.
  Recorded().Shown.clear();
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("English!"));
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_FALSE(Recorded().Shown.empty());
  EXPECT_EQ(Recorded().Shown[0].Text, LanguagesTexts::NotACode.arg(QStringLiteral("English!")));
  // The refused entry leaves the code that the redo restored.
  EXPECT_EQ(LanguageSettingsOf(Project).Code, QStringLiteral("en"));
}

// The headless form of "Show in this language": the page drawn in German is the page whose
// caption is the German text.
TEST(LanguagesCli, RenderDrawsThePageInTheLanguageAsked) {
  QTemporaryDir dir;
  const QString project = WriteProject(dir.filePath(QStringLiteral("menu")), {{QStringLiteral("Main"), ButtonsPage()}});
  // A second project with the German caption written in directly; rendered without a language, it
  // gives the picture the translated render must match.
  TPageData germanPage = ButtonsPage();
  static_cast<TStandardButtonPayload&>(*germanPage.PanelObject->Objects[0]->Payload).Caption =
      QStringLiteral("Anfangen");
  const QString written =
      WriteProject(dir.filePath(QStringLiteral("written")), {{QStringLiteral("Main"), std::move(germanPage)}});
  TError loadError;
  // Loading sets global project state; it is reset and the file name cleared once the template is
  // taken, so later tests start clean.
  SourceFileName = project;
  ASSERT_TRUE(LoadProjectFromFile(project, loadError)) << loadError.Message().toStdString();
  TPoFile templ;
  QString error;
  ASSERT_TRUE(CurrentTemplate(templ, error)) << error.toStdString();
  ResetProject(false);
  SourceFileName.clear();
  QDir().mkpath(LanguagesFolder(dir.filePath(QStringLiteral("menu"))));
  ASSERT_TRUE(
      WritePoFile(LanguageFile(dir.filePath(QStringLiteral("menu")), QStringLiteral("de")), German(templ), error));

  // Renders page 0 into the temporary folder and expects exit code 0; the returned image is null
  // if no file was written.
  const auto render = [&](const QString& file, const QStringList& more, const QString& png) {
    const TProgramRun run = RunCliTool(QStringList{QStringLiteral("render"), file, QStringLiteral("--page"),
                                                   QStringLiteral("0"), QStringLiteral("-o"), dir.filePath(png)} +
                                       more);
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    return QImage(dir.filePath(png));
  };
  const QImage translated =
      render(project, {QStringLiteral("--language"), QStringLiteral("de")}, QStringLiteral("de.png"));
  const QImage expected = render(written, {}, QStringLiteral("expected.png"));
  const QImage own = render(project, {}, QStringLiteral("own.png"));
  ASSERT_FALSE(translated.isNull());
  // Equal to the directly German project and different from the project's own render, which shows
  // the language was actually applied.
  EXPECT_EQ(translated, expected);
  EXPECT_NE(translated, own);

  // This folder has only a German file, so asking for "fr" fails with exit code 1, names the
  // languages the project has, and writes no picture.
  const TProgramRun missing = RunCliTool(
      {QStringLiteral("render"), project, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"),
       dir.filePath(QStringLiteral("fr.png")), QStringLiteral("--language"), QStringLiteral("fr")});
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_EQ(missing.Err, QStringLiteral("menuvia-cli render: the project has no language \"fr\" (it has de)\n"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("fr.png"))));
  SourceFileName.clear();
}

TEST_F(DesignerLanguages, AnotherProjectBringsItsOwnLanguagesAndEditing) {
  TLanguagesForm& languages = StartWithLanguages();
  languages.SelectCode(QStringLiteral("de"));
  languages.ShowButton->click();
  ASSERT_NE(languages.View(), nullptr);
  const QString other = WriteProject(Folder(QStringLiteral("other")), {{QStringLiteral("Main"), ButtonsPage()}});
  // Opening another project must close the language view and reload the list; "other" has no
  // languages folder.
  Form->Session().OpenProject(other);
  EXPECT_EQ(languages.List->topLevelItemCount(), 0);
  EXPECT_EQ(languages.Note->text(), LanguagesTexts::NoLanguages);
  EXPECT_EQ(languages.View(), nullptr);
  EXPECT_TRUE(Form->DesignAreaView->isVisible());
  // No refusal carries over, so the new project can be edited at once.
  EXPECT_TRUE(State().EditRefusal().isEmpty());
}
