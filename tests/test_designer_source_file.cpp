// The project file under the designer's feet: another program replaces it (by rename) or rewrites
// it in place while a project is open. Pages not edited are read from the file the project was
// loaded from; they must stay that file's pages, a save must never write a page it could not read,
// and the designer must always be able to close.
#include <QFile>
#include <cstdio>

#include "DesignerTestSupport.h"
#include "designer/PageCommands.h"
#include "model/SourceFile.h"

namespace {

using TPages = std::vector<std::pair<QString, QByteArray>>;

TPageData PageWithButtons(const QString& caption, int buttons) {
  TPageData page = MakePage(caption);
  for (int i = 1; i <= buttons; ++i)
    AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button%1").arg(i), {10, 10 + 30 * i, 80, 24});
  return page;
}

QByteArray FileBytes(const QString& name) {
  QFile file(name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// Each page's stream as the file stores it, by page name, in table order.
TPages FilePages(const QString& name) {
  TProjectFileSummary summary;
  TError error;
  EXPECT_TRUE(InspectProjectFile(name, summary, error)) << error.Message().toStdString();
  const QByteArray bytes = FileBytes(name);
  TPages pages;
  for (const auto& form : summary.Project.Forms)
    pages.emplace_back(form->FormName, bytes.mid(form->Position, form->Length));
  return pages;
}

QByteArray PageOf(const TPages& pages, const QString& name) {
  for (const auto& [page, bytes] : pages)
    if (page == name) return bytes;
  ADD_FAILURE() << "no page " << name.toStdString();
  return {};
}

// The saved file holds exactly these pages, in this order, each byte for byte, and each reads back
// as a page.
void ExpectPages(const QString& file, const TPages& expected) {
  const TPages saved = FilePages(file);
  QStringList names, expectedNames;
  for (const auto& page : saved) names << page.first;
  for (const auto& page : expected) expectedNames << page.first;
  ASSERT_EQ(names.join(u',').toStdString(), expectedNames.join(u',').toStdString());
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(saved[i].second, expected[i].second) << "page " << names[i].toStdString();
    TFormData holder;
    holder.FormInfoData = saved[i].second;
    TPageData content;
    TError error;
    EXPECT_TRUE(LoadFormData(holder, content, &error))
        << names[i].toStdString() << ": " << error.Message().toStdString();
  }
}

// Writes bytes over name in place: the same file, truncated and written again.
void RewriteInPlace(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();
}

// Puts other in place of name in one step, as a tool that writes beside a file and renames does.
void ReplaceByRename(const QString& name, const QString& other) {
  ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
}

std::string Texts() { return ShownTexts().join(QStringLiteral(" | ")).toStdString(); }

class DesignerSourceFile : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // The author's project, and another program's project whose pages lie elsewhere and differ.
    File = WriteProject(Folder(QStringLiteral("Disc")),
                        {{QStringLiteral("Form1"), PageWithButtons(QStringLiteral("One"), 1)},
                         {QStringLiteral("Form2"), PageWithButtons(QStringLiteral("Two"), 2)},
                         {QStringLiteral("Form3"), PageWithButtons(QStringLiteral("Three"), 3)}});
    Other = WriteProject(Folder(QStringLiteral("Elsewhere")),
                         {{QStringLiteral("Other1"), PageWithButtons(QStringLiteral("Another"), 7)},
                          {QStringLiteral("Other2"), PageWithButtons(QStringLiteral("Yet another"), 5)}},
                         QStringLiteral("Another Menu"));
    Loaded = FilePages(File);
    Others = FilePages(Other);
    OtherBytes = FileBytes(Other);
    ASSERT_EQ(Loaded.size(), 3u);
  }

  // Duplicates the second page (read from the file when selected) and deletes the first (its place
  // goes to the next page, read from the file too), as an author does.
  void DuplicateSecondDeleteFirst() {
    Select(PageNode(1));
    ASSERT_EQ(State().LoadedPage(), Project.Forms[1].get()) << Texts();
    Form->Actions().DuplicatePageAction->trigger();
    Select(PageNode(0));
    Recorded().Answers = {mbYes};  // "Delete current form, continue?"
    Form->Actions().DeletePageAction->trigger();
  }

  void DeletePage(int index) {
    Select(PageNode(index));
    Recorded().Answers = {mbYes};
    Form->Actions().DeletePageAction->trigger();
  }

  // The one question about the changed file, answered.
  void ExpectChangeQuestion(const char* when) {
    ASSERT_EQ(Recorded().Shown.size(), 1u) << when << ": " << Texts();
    const TMessage& m = Recorded().Shown[0];
    EXPECT_TRUE(m.Text.startsWith(SourceFileTexts::Changed)) << when << ": " << m.Text.toStdString();
    EXPECT_EQ(m.Buttons, mbYes | mbNo) << when;
    EXPECT_EQ(m.Icon, TMsgIcon::Question) << when;
    Recorded().Shown.clear();
  }

  QString File, Other;
  TPages Loaded, Others;
  QByteArray OtherBytes;
};

TEST_F(DesignerSourceFile, ReplacedByRenameKeepsTheLoadedProject) {
  Start(File);
  ASSERT_EQ(PageNames(), (QStringList{"Form1", "Form2", "Form3"}));
  ReplaceByRename(File, Other);
  ASSERT_EQ(FileBytes(File), OtherBytes);

  DuplicateSecondDeleteFirst();
  EXPECT_EQ(PageNames(), (QStringList{"Form2", "Form3", "Form4"}));
  EXPECT_EQ(Form->AutoRunForm->Page.Caption, QStringLiteral("Two")) << "Form2 took the deleted page's place";
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{PageCommandTexts::DeleteQuestion}) << "nothing went wrong: " << Texts();

  // The saved project is the loaded one, page for page and byte for byte.
  ExpectPages(File, {{QStringLiteral("Form2"), PageOf(Loaded, QStringLiteral("Form2"))},
                     {QStringLiteral("Form3"), PageOf(Loaded, QStringLiteral("Form3"))},
                     {QStringLiteral("Form4"), PageOf(Loaded, QStringLiteral("Form2"))}});

  // And it opens again; its pages are read from the file just saved.
  Form->Session().OpenProject(File);
  EXPECT_EQ(PageNames(), (QStringList{"Form2", "Form3", "Form4"}));
  Select(PageNode(1));
  EXPECT_EQ(Form->AutoRunForm->Page.Caption, QStringLiteral("Three"));
  EXPECT_EQ(Form->AutoRunForm->PanelObject()->Objects.size(), 3u);
  EXPECT_EQ(ShownTexts(), QStringList{PageCommandTexts::DeleteQuestion});
}

TEST_F(DesignerSourceFile, DeletedWhileOpenIsSavedWhole) {
  Start(File);
  ASSERT_TRUE(QFile::remove(File));
  DuplicateSecondDeleteFirst();
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{PageCommandTexts::DeleteQuestion}) << Texts();
  ExpectPages(File, {{QStringLiteral("Form2"), PageOf(Loaded, QStringLiteral("Form2"))},
                     {QStringLiteral("Form3"), PageOf(Loaded, QStringLiteral("Form3"))},
                     {QStringLiteral("Form4"), PageOf(Loaded, QStringLiteral("Form2"))}});
}

TEST_F(DesignerSourceFile, SavedFileIsTheNewSource) {
  // After a save the pages come from the file written, not from the one first loaded: a second
  // replacement after the save is survived the same way.
  Start(File);
  Select(PageNode(2));
  Form->Actions().MoveUpAction->trigger();
  Form->Actions().SaveAction->trigger();
  const TPages saved = FilePages(File);
  ReplaceByRename(File, Other);
  Select(PageNode(0));
  Recorded().Answers = {mbYes};
  Form->Actions().DeletePageAction->trigger();
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{PageCommandTexts::DeleteQuestion}) << Texts();
  ExpectPages(File, {{QStringLiteral("Form3"), PageOf(saved, QStringLiteral("Form3"))},
                     {QStringLiteral("Form2"), PageOf(saved, QStringLiteral("Form2"))}});
}

TEST_F(DesignerSourceFile, RewrittenInPlaceAndReloaded) {
  Start(File);
  RewriteInPlace(File, OtherBytes);

  // The first page read from the file finds the change and asks once; Yes reloads it.
  Select(PageNode(1));
  ExpectChangeQuestion("reading Form2");
  EXPECT_EQ(State().LoadedPage(), nullptr) << "nothing of the other file is shown as Form2";
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return PageNames() == QStringList{"Other1", "Other2"};
      },
      5000))
      << PageNames().join(u',').toStdString();
  EXPECT_EQ(Project.AppTitle, QStringLiteral("Another Menu"));
  EXPECT_FALSE(State().ProjectEditChanged());

  DuplicateSecondDeleteFirst();
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{PageCommandTexts::DeleteQuestion}) << Texts();
  ExpectPages(File, {{QStringLiteral("Other2"), PageOf(Others, QStringLiteral("Other2"))},
                     {QStringLiteral("Form1"), PageOf(Others, QStringLiteral("Other2"))}});
}

TEST_F(DesignerSourceFile, RewrittenInPlaceAndKeptAsLoaded) {
  Start(File);  // Form1 is on the canvas
  RewriteInPlace(File, OtherBytes);

  // No: keep working on the loaded copy. Form1 stays, Form2 and Form3 lay only in the file.
  Recorded().Answers = {mbNo};
  Select(PageNode(1));
  ExpectChangeQuestion("reading Form2");
  EXPECT_EQ(State().LoadedPage(), nullptr);
  EXPECT_TRUE(State().PageChanged(*Project.Forms[0])) << "the loaded copy of Form1 is held in memory";
  EXPECT_TRUE(State().ProjectEditChanged());

  // Asked once: a later read is refused with the plain message.
  Select(PageNode(2));
  EXPECT_EQ(ShownTexts(), QStringList{SourceFileTexts::Changed});
  Recorded().Shown.clear();

  // A save would have to write pages it cannot read: it fails and the file stays as it is.
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{SourceFileTexts::Changed});
  EXPECT_EQ(FileBytes(File), OtherBytes);
  EXPECT_FALSE(QFileInfo::exists(TemporaryProjectFileName(File)));
  Recorded().Shown.clear();

  // Form1 is still there to work on.
  Select(PageNode(0));
  EXPECT_EQ(State().LoadedPage(), Project.Forms[0].get());
  EXPECT_EQ(Form->AutoRunForm->Page.Caption, QStringLiteral("One"));
  Form->Actions().DuplicatePageAction->trigger();
  // Pages the file no longer holds can be dropped: selecting one says why it shows nothing, the
  // deletion itself says nothing more.
  DeletePage(2);
  DeletePage(1);
  EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form4"}));
  EXPECT_EQ(ShownTexts(), (QStringList{SourceFileTexts::Changed, PageCommandTexts::DeleteQuestion,
                                       SourceFileTexts::Changed, PageCommandTexts::DeleteQuestion}));
  Recorded().Shown.clear();

  Form->Actions().SaveAction->trigger();
  EXPECT_TRUE(Recorded().Shown.empty()) << Texts();
  ExpectPages(File, {{QStringLiteral("Form1"), PageOf(Loaded, QStringLiteral("Form1"))},
                     {QStringLiteral("Form4"), PageOf(Loaded, QStringLiteral("Form1"))}});
  Form->Session().OpenProject(File);
  EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form4"}));
  Select(PageNode(1));
  EXPECT_EQ(Form->AutoRunForm->Page.Caption, QStringLiteral("One"));
  EXPECT_TRUE(Recorded().Shown.empty()) << Texts();
}

TEST_F(DesignerSourceFile, DroppedPageBroughtBackIsNeverSaved) {
  Start(File);
  RewriteInPlace(File, OtherBytes);
  Recorded().Answers = {mbNo};
  Select(PageNode(1));
  ExpectChangeQuestion("reading Form2");
  DeletePage(2);
  DeletePage(1);
  Form->Actions().SaveAction->trigger();
  ExpectPages(File, {{QStringLiteral("Form1"), PageOf(Loaded, QStringLiteral("Form1"))}});
  const QByteArray saved = FileBytes(File);
  Recorded().Shown.clear();

  // Undo brings Form2 back, but nothing of it was read: its old place would now point into the
  // file just saved. The save refuses it and the file stays as saved.
  Form->Actions().UndoAction->trigger();
  EXPECT_EQ(PageNames(), (QStringList{"Form1", "Form2"}));
  EXPECT_EQ(State().LoadedPage(), nullptr);
  EXPECT_EQ(Recorded().Shown.size(), 1u) << "loading it failed: " << Texts();
  Form->Actions().SaveAction->trigger();
  EXPECT_EQ(Recorded().Shown.size(), 2u) << "the save failed: " << Texts();
  EXPECT_EQ(FileBytes(File), saved);
  EXPECT_FALSE(QFileInfo::exists(TemporaryProjectFileName(File)));
}

TEST_F(DesignerSourceFile, SaveAfterInPlaceChangeAsks) {
  // Only the page on the canvas lay in the file: keeping the loaded copy saves it; reloading saves
  // nothing and takes the file as it is now.
  for (const int answer : {mbNo, mbYes}) {
    SCOPED_TRACE(answer == mbNo ? "keep" : "reload");
    const QString single = WriteProject(Folder(QStringLiteral("Single")),
                                        {{QStringLiteral("Form1"), PageWithButtons(QStringLiteral("Solo"), 4)}});
    const TPages before = FilePages(single);
    Start(single);
    RewriteInPlace(single, OtherBytes);
    TMenuProject settings = TDesignerState::CopyProjectSettings();
    settings.AppTitle = QStringLiteral("Renamed");
    State().Push(new TProjectSettingsCommand(State(), QStringLiteral("Title"), std::move(settings)));

    Recorded().Answers = {answer};
    Form->Actions().SaveAction->trigger();
    ExpectChangeQuestion("saving");
    if (answer == mbNo) {
      ExpectPages(single, before);
      EXPECT_FALSE(State().ProjectEditChanged());
    } else {
      EXPECT_EQ(FileBytes(single), OtherBytes);
      EXPECT_TRUE(QTest::qWaitFor([&] { return PageNames() == QStringList{"Other1", "Other2"}; }, 5000));
    }
    EXPECT_TRUE(Recorded().Shown.empty()) << Texts();
    Form.reset();
  }
}

TEST_F(DesignerSourceFile, ExitStaysPossible) {
  Start(File);
  Form->Actions().AddPageAction->trigger();  // an edit, so that closing asks
  Recorded().Shown.clear();
  RewriteInPlace(File, QByteArray("not a project any more"));
  Recorded().Answers = {mbNo};
  Select(PageNode(1));
  ExpectChangeQuestion("reading Form2");

  // Yes to "Save changes to project?": the save cannot write Form2 and Form3, so the designer
  // stays open; the file is not touched.
  Recorded().Answers = {mbYes};
  Form->Actions().ExitAction->trigger();
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(ShownTexts(), (QStringList{ProjectSessionTexts::SaveChanges, SourceFileTexts::Changed}));
  EXPECT_EQ(FileBytes(File), QByteArray("not a project any more"));
  Recorded().Shown.clear();

  // No closes it.
  Recorded().Answers = {mbNo};
  Form->Actions().ExitAction->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(ShownTexts(), QStringList{ProjectSessionTexts::SaveChanges});
}

}  // namespace
