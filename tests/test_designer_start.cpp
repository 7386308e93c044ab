// The designer's projects: the start-up project, the command line, New Project with its options
// dialog, Open, Save and Save As, the pending-changes prompt, closing, and reopening recent
// projects.
#include <sys/stat.h>

#include <QFileInfo>
#include <QLineEdit>

#include "DesignerTestSupport.h"
#include "designer/EditForm.h"
#include "designer/ProjectOptionsDialog.h"
#include "designer/ProjectSession.h"
#include "model/IniFile.h"

namespace {

// Opens the settings file anew on every call, so the value read is whatever has reached the disk
// at that moment.
QString SettingsValue(const QString& section, const QString& key) {
  return TIniFile(SettingsFileName).ReadString(section, key);
}

// A page with the given caption and one standard button named by `button`, placed where AddObject
// puts it by default.
TPageData PageWithButton(const QString& caption, const QString& button) {
  TPageData page = MakePage(caption);
  AddObject(*page.PanelObject, otStandardButton, button);
  return page;
}

TEST_F(DesignerTest, FirstStartCreatesTheDefaultProject) {
  // Precondition: no settings file, so Start runs as a first start.
  ASSERT_FALSE(QFileInfo::exists(SettingsFileName));
  TMainForm& form = Start();
  const QString file = DocumentsProjects() + QStringLiteral("/autorun.mvdsk");
  EXPECT_TRUE(QFileInfo(file).isFile()) << "the new project is saved at once";
  EXPECT_EQ(SourceFileName, file);
  EXPECT_EQ(Root()->text(0), QStringLiteral("CD Menu [Project]"));
  EXPECT_EQ(PageTexts(), QStringList{QStringLiteral("Form1 [Main]")});
  EXPECT_EQ(Tree().currentItem(), PageNode(0));
  EXPECT_EQ(State().LoadedPage(), Project.Forms[0].get());
  EXPECT_EQ(form.AutoRunForm->Page.Caption, QStringLiteral("Form1"));
  EXPECT_TRUE(form.EditForm->isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("CD Menu[*] - Menuvia"));
  // The streamed text is built only when the expectation fails, so Shown[0] is read only when the
  // list has an entry.
  EXPECT_TRUE(Recorded().Shown.empty()) << Recorded().Shown[0].Text.toStdString();
  EXPECT_EQ(form.StatusPanel->text(), QDir::toNativeSeparators(DocumentsProjects()));
  // The save wrote the folder and put the project at the head of the list.
  EXPECT_EQ(SettingsValue(QStringLiteral("START"), QStringLiteral("DEFAULTFOLDER")), DocumentsProjects());
  EXPECT_EQ(form.Session().RecentProjects[0], (TRecentProject{QStringLiteral("CD Menu"), DocumentsProjects()}));
  ExpectUnchanged("after the first start");
  // The default project, once saved, no longer counts as untouched. Compare the unreadable-file
  // case, where ProjectUntouched stays true.
  EXPECT_FALSE(State().ProjectUntouched);

  // The editing page exists and lays out, but never reaches the screen.
  EXPECT_TRUE(form.AutoRunForm->testAttribute(Qt::WA_DontShowOnScreen));
  // The page is laid out off screen at its full size, so the editing picture has the same
  // dimensions as the page.
  EXPECT_EQ(form.EditForm->Picture().size(), form.AutoRunForm->size());

  // Closing writes the recent projects.
  form.close();
  EXPECT_FALSE(form.isVisible());
  // FOLDER0 holds the project folder, and NAME9 shows that every slot was written, empty or not.
  EXPECT_EQ(SettingsValue(QStringLiteral("RECENT"), QStringLiteral("FOLDER0")), DocumentsProjects());
  EXPECT_TRUE(TIniFile(SettingsFileName).ValueExists(QStringLiteral("RECENT"), QStringLiteral("NAME9")));
}

// The start-up project's other ways, one case each.
TEST_F(DesignerTest, StartupProjectCases) {
  // One start-up path per case: how the folders are prepared, the answers to the message boxes,
  // the texts expected, whether the designer closes, and which file ends up open.
  struct TCase {
    const char* name;
    std::function<void(DesignerTest&)> prepare;
    std::vector<int> answers;  // to the message boxes, in order
    QStringList shown;         // the message texts expected
    bool closes;
    QString opened;  // the project file open afterwards (relative to the home folder)
  };
  const QString projectFile = QStringLiteral("/Menus/Disc/autorun.mvdsk");
  // Creates an ordinary file named Documents in the home folder, so no projects folder can be made
  // beneath it. The QFile closes on leaving the lambda and leaves an empty file behind.
  const auto blockDocuments = [](DesignerTest& t) {
    // The documents folder cannot hold the projects folder.
    QFile blocker(t.Home.path() + QStringLiteral("/Documents"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  };
  const std::vector<TCase> cases = {
      {"the default folder holds a project: it opens",
       [&](DesignerTest& t) {
         WriteProject(t.Folder(QStringLiteral("Menus/Disc")),
                      {{QStringLiteral("Start"), MakePage(QStringLiteral("S"))}});
         // The default folder is set before Start, which is what makes the start-up open this
         // project.
         DefaultFolder = t.Folder(QStringLiteral("Menus/Disc"));
       },
       {},
       {},
       false,
       projectFile},
      {"a default folder without a project falls back to the documents folder",
       [](DesignerTest& t) {
         QDir().mkpath(t.Folder(QStringLiteral("Menus/Empty")));
         DefaultFolder = t.Folder(QStringLiteral("Menus/Empty"));
       },
       {},
       {},
       false,
       QStringLiteral("/Documents/Menuvia Projects/CDROM/autorun.mvdsk")},
      {"no documents folder: the author chooses a folder with a project",
       [&](DesignerTest& t) {
         blockDocuments(t);
         WriteProject(t.Folder(QStringLiteral("Menus/Disc")),
                      {{QStringLiteral("Start"), MakePage(QStringLiteral("S"))}});
         // The chosen folder ends in a slash, and the same project file is still found.
         t.Dialogs->Folders = {t.Folder(QStringLiteral("Menus/Disc/"))};
       },
       {},
       {ProjectSessionTexts::NoDefaultFolder},
       false,
       projectFile},
      {"no documents folder and the choice is cancelled: the designer closes",
       blockDocuments,
       {},
       {ProjectSessionTexts::NoDefaultFolder},
       true,
       {}},
      {"a chosen folder without a project, Yes: a new project there",
       [&](DesignerTest& t) {
         blockDocuments(t);
         QDir().mkpath(t.Folder(QStringLiteral("Menus/New")));
         t.Dialogs->Folders = {t.Folder(QStringLiteral("Menus/New"))};
       },
       {mbOK, mbYes},
       {ProjectSessionTexts::NoDefaultFolder,
        ProjectSessionTexts::CreateProjectAt.arg(QStringLiteral("%HOME%/Menus/New/autorun.mvdsk"))},
       false,
       QStringLiteral("/Menus/New/autorun.mvdsk")},
      {"a chosen folder without a project, No: the designer closes",
       [&](DesignerTest& t) {
         blockDocuments(t);
         QDir().mkpath(t.Folder(QStringLiteral("Menus/New")));
         t.Dialogs->Folders = {t.Folder(QStringLiteral("Menus/New"))};
       },
       {mbOK, mbNo},
       {ProjectSessionTexts::NoDefaultFolder,
        ProjectSessionTexts::CreateProjectAt.arg(QStringLiteral("%HOME%/Menus/New/autorun.mvdsk"))},
       true,
       {}},
  };
  // Each case rebuilds the fixture: TearDown, an emptied home folder, then SetUp. No file, setting
  // or window from the previous case carries over.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Home.remove();
    ASSERT_TRUE(QDir().mkpath(Home.path()));
    SetUp();
    c.prepare(*this);
    Recorded().Answers = c.answers;
    TMainForm& form = Start();
    QStringList shown = ShownTexts();
    // The temporary home path is replaced by %HOME%, so the expected texts do not depend on where
    // the temporary folder lies.
    shown.replaceInStrings(Home.path(), QStringLiteral("%HOME%"));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(form.isVisible(), !c.closes);
    if (!c.closes) {
      EXPECT_EQ(SourceFileName, Home.path() + c.opened);
      EXPECT_TRUE(QFileInfo(SourceFileName).isFile());
      EXPECT_TRUE(State().LoadedPage() != nullptr);
    }
    // Every folder chooser that was opened used the select-project-folder caption. In cases that
    // never opened one, the loop has nothing to check.
    for (const auto& call : Dialogs->FolderCalls) EXPECT_EQ(call.Caption, FolderTexts::SelectProjectFolder);
  }
}

TEST_F(DesignerTest, CommandLineProject) {
  const QString file =
      WriteProject(Folder(QStringLiteral("Demo")),
                   {{QStringLiteral("Welcome"), PageWithButton(QStringLiteral("W"), QStringLiteral("Go"))},
                    {QStringLiteral("About"), MakePage(QStringLiteral("A"))}});
  // A file or its folder, as a desktop or a shell passes them.
  for (const QString& argument : {file, Folder(QStringLiteral("Demo"))}) {
    SCOPED_TRACE(argument.toStdString());
    // The previous main window is dropped before the next start.
    Form.reset();
    Start(argument);
    EXPECT_EQ(SourceFileName, file);
    EXPECT_EQ(PageTexts(), (QStringList{QStringLiteral("Welcome [Main]"), QStringLiteral("About")}));
    EXPECT_EQ(Root()->text(0), QStringLiteral("Test Menu [Project]"));
    ASSERT_EQ(PageNode(0)->childCount(), 1);
    EXPECT_EQ(PageNode(0)->child(0)->text(0), QStringLiteral("Go"));
    EXPECT_TRUE(Recorded().Shown.empty());
    ExpectUnchanged("opened from the command line");
  }

  // The first element is the program name and is ignored. --screenshot is accepted with its value
  // as the next argument or after '=', and before or after the project.
  const std::pair<QStringList, TDesignerArguments> arguments[] = {
      {{QStringLiteral("Menuvia")}, {}},
      {{QStringLiteral("Menuvia"), QStringLiteral("demo/autorun.mvdsk")}, {QStringLiteral("demo/autorun.mvdsk"), {}}},
      {{QStringLiteral("Menuvia"), QStringLiteral("--screenshot"), QStringLiteral("s.png"), QStringLiteral("demo")},
       {QStringLiteral("demo"), QStringLiteral("s.png")}},
      {{QStringLiteral("Menuvia"), QStringLiteral("demo"), QStringLiteral("--screenshot=s.png")},
       {QStringLiteral("demo"), QStringLiteral("s.png")}},
  };
  for (const auto& [args, expected] : arguments) {
    const TDesignerArguments parsed = ParseDesignerArguments(args);
    EXPECT_EQ(parsed.Project, expected.Project) << args.join(u' ').toStdString();
    EXPECT_EQ(parsed.Screenshot, expected.Screenshot) << args.join(u' ').toStdString();
  }
}

TEST_F(DesignerTest, UnreadableProjectLeavesADefaultProject) {
  const QString folder = Folder(QStringLiteral("Broken"));
  QDir().mkpath(folder);
  QFile bad(folder + QStringLiteral("/autorun.mvdsk"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a project");
  bad.close();
  // The file holds 13 bytes that are not a project. Opening it shows the format error and leaves a
  // fresh, unsaved default project.
  Start(bad.fileName());
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Invalid file format.")});
  EXPECT_TRUE(SourceFileName.isEmpty());
  EXPECT_TRUE(State().ProjectUntouched);
  EXPECT_EQ(PageNames(), QStringList{QStringLiteral("Form1")});
  // 13 is the length of "not a project": the designer did not write to the file.
  EXPECT_EQ(bad.size(), 13) << "the file is left alone";
}

TEST_F(DesignerTest, SaveWritesNothingWhenUnchanged) {
  const QString file =
      WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("One"), MakePage(QStringLiteral("1"))}},
                   QStringLiteral("Disc Title"));
  TMainForm& form = Start(file);
  const QDateTime written = QFileInfo(file).lastModified();
  // A save writes beside the file and renames over it, which gives a new inode. An unchanged
  // inode, together with an unchanged modification time, shows nothing was written.
  ino_t inode = 0;
  {
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    inode = st.st_ino;
  }
  form.Actions().SaveAction->trigger();
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_ino, inode) << "nothing was written";
  EXPECT_EQ(QFileInfo(file).lastModified(), written);
  // Still the default folder and the head of the recent list.
  EXPECT_EQ(SettingsValue(QStringLiteral("START"), QStringLiteral("DEFAULTFOLDER")), Folder(QStringLiteral("Disc")));
  // Even without writing, the save keeps the project as the default folder and at the head of the
  // recent list.
  EXPECT_EQ(form.Session().RecentProjects[0],
            (TRecentProject{QStringLiteral("Disc Title"), Folder(QStringLiteral("Disc"))}));

  // A change is written, beside the file and then over it.
  form.Actions().AddPageAction->trigger();
  ExpectChanged("after Add Form");
  form.Actions().SaveAction->trigger();
  ExpectUnchanged("after saving");
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  // A new inode shows the file was replaced, not rewritten in place. The check after it shows no
  // temporary file is left behind.
  EXPECT_NE(st.st_ino, inode);
  EXPECT_FALSE(QFileInfo::exists(TemporaryProjectFileName(file)));
  // The added page takes the name Form1 and is stored after the existing page.
  EXPECT_EQ(FilePageNames(file), (QStringList{QStringLiteral("One"), QStringLiteral("Form1")}));
}

TEST_F(DesignerTest, SaveAs) {
  const QString file =
      WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("One"), MakePage(QStringLiteral("1"))}});
  TMainForm& form = Start(file);
  const QString copyFolder = Folder(QStringLiteral("Copy"));
  QDir().mkpath(copyFolder);
  // A 3-byte file already sits where Save As will write, so the overwrite question is asked.
  QFile existing(copyFolder + QStringLiteral("/autorun.mvdsk"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("old");
  existing.close();

  // Declining the overwrite leaves everything as it was.
  Dialogs->Folders = {copyFolder};
  Recorded().Answers = {mbNo};
  form.Actions().SaveAsAction->trigger();
  EXPECT_EQ(ShownTexts(), QStringList{ProjectSessionTexts::Overwrite});
  EXPECT_EQ(SourceFileName, file);
  // Still the 3 bytes of "old": the declined save wrote nothing.
  EXPECT_EQ(QFileInfo(existing.fileName()).size(), 3);
  // The folder chooser opens in the current project's folder.
  EXPECT_EQ(Dialogs->FolderCalls.back().Start, Folder(QStringLiteral("Disc")));

  // Confirming replaces that file: an unchanged project is written all the same.
  Dialogs->Folders = {copyFolder};
  Recorded().Answers = {mbYes};
  // Save As writes even though the project has no changes.
  form.Actions().SaveAsAction->trigger();
  EXPECT_EQ(SourceFileName, existing.fileName());
  EXPECT_EQ(form.StatusPanel->text(), QDir::toNativeSeparators(copyFolder));
  EXPECT_EQ(FilePageNames(existing.fileName()), QStringList{QStringLiteral("One")});
}

// New Project through the project options dialog.
TEST_F(DesignerTest, NewProject) {
  // A folder typed into the dialog that holds a project: that project is replaced, unasked.
  const QString folder = Folder(QStringLiteral("Fresh"));
  // The folder already holds a project. A folder typed into the options dialog replaces that
  // project without a question.
  WriteProject(folder, {{QStringLiteral("Old"), MakePage(QStringLiteral("old"))}});
  TMainForm& form = Start();
  TProjectOptions options;
  // The folder is given with a trailing slash. The file name in the options becomes the output
  // file name; the project file is still autorun.mvdsk.
  options.Folder = folder + u'/';
  options.FileName = QStringLiteral("cdmenu");
  options.Title = QStringLiteral("Holiday");
  Dialogs->Options = {options};
  form.Actions().NewProjectAction->trigger();
  EXPECT_EQ(SourceFileName, folder + QStringLiteral("/autorun.mvdsk"));
  EXPECT_TRUE(QFileInfo(SourceFileName).isFile());
  EXPECT_EQ(Project.AppTitle, QStringLiteral("Holiday"));
  EXPECT_EQ(Project.AppOutputFileName, QStringLiteral("cdmenu"));
  EXPECT_EQ(Root()->text(0), QStringLiteral("Holiday [Project]"));
  EXPECT_EQ(PageTexts(), QStringList{QStringLiteral("Form1 [Main]")});
  ExpectUnchanged("a new project is saved at once");
  // A new project starts with an empty undo history.
  EXPECT_FALSE(State().UndoStack().canUndo());
  EXPECT_EQ(FilePageNames(SourceFileName), QStringList{QStringLiteral("Form1")});
  EXPECT_TRUE(Recorded().Shown.empty());

  // Cancelling the dialog changes nothing.
  form.Actions().NewProjectAction->trigger();
  // The folder and file are those of the first New Project. The call count of 2 shows that the
  // dialog was shown again.
  EXPECT_EQ(SourceFileName, folder + QStringLiteral("/autorun.mvdsk"));
  EXPECT_EQ(Dialogs->OptionsCalls, 2);
}

// Each case fills in a fresh dialog and presses OK. An empty expected text means the input is
// accepted; otherwise exactly one message with that text and caption must appear and the dialog
// must stay unaccepted.
TEST(ProjectOptionsDialog, Checks) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QString folder, fileName;
    QString text, caption;  // empty: accepted
  } cases[] = {
      {"empty folder", QStringLiteral("  "), QStringLiteral("autorun"), ProjectOptionsTexts::InvalidFolder,
       ProjectSessionTexts::ProjectFolderCaption},
      {"missing folder", dir.path() + QStringLiteral("/nowhere"), QStringLiteral("autorun"),
       ProjectOptionsTexts::FolderNotFound, ProjectSessionTexts::ProjectFolderCaption},
      {"empty file name", dir.path(), QStringLiteral(" "), ProjectOptionsTexts::InvalidFileName,
       ProjectOptionsTexts::FileNameCaption},
      {"file name with a delimiter", dir.path(), QStringLiteral("a/b"), ProjectOptionsTexts::InvalidFileName,
       ProjectOptionsTexts::FileNameCaption},
      {"all valid", dir.path(), QStringLiteral(" cdmenu "), {}, {}},
  };
  for (const auto& c : cases) {
    Recorded().Shown.clear();
    // A new dialog for each case, so its default file name and title are checked each time.
    TCDMenuProjectForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Menuvia Project Options"));
    EXPECT_EQ(form.FileNameEdit->text(), QStringLiteral("autorun"));
    EXPECT_EQ(form.TitleEdit->text(), QStringLiteral("CD Menu"));
    form.FolderEdit->setText(c.folder);
    form.FileNameEdit->setText(c.fileName);
    form.OKClick();
    if (c.text.isEmpty()) {
      EXPECT_TRUE(Recorded().Shown.empty()) << c.name;
      EXPECT_EQ(form.result(), QDialog::Accepted) << c.name;
      // The file name comes back trimmed (" cdmenu " becomes "cdmenu"), while the folder is
      // returned as typed.
      EXPECT_EQ(form.Options().FileName, QStringLiteral("cdmenu"));
      EXPECT_EQ(form.Options().Folder, c.folder);
    } else {
      ASSERT_EQ(Recorded().Shown.size(), 1u) << c.name;
      EXPECT_EQ(Recorded().Shown[0].Text, c.text) << c.name;
      EXPECT_EQ(Recorded().Shown[0].Caption, c.caption) << c.name;
      EXPECT_NE(form.result(), QDialog::Accepted) << c.name;
    }
  }
  // Leaves the recorded messages empty for whatever runs next.
  Recorded().Shown.clear();
}

// "&Select..." asks before taking a folder that already holds a project.
TEST_F(DesignerTest, ProjectOptionsSelectFolder) {
  const QString taken = Folder(QStringLiteral("Taken"));
  WriteProject(taken, {{QStringLiteral("Old"), MakePage(QStringLiteral("old"))}});
  const QString empty = Folder(QStringLiteral("Empty"));
  QDir().mkpath(empty);
  TCDMenuProjectForm form;
  const struct {
    QString chosen;
    std::vector<int> answers;
    QString field;
    int questions;
  } cases[] = {{taken, {mbNo}, QString(), 1}, {taken, {mbYes}, taken, 1}, {empty, {}, empty, 0}};
  for (const auto& c : cases) {
    // The field is cleared before each case, so an earlier choice cannot show through.
    form.FolderEdit->clear();
    Recorded().Shown.clear();
    Recorded().Answers = c.answers;
    Dialogs->Folders = {c.chosen};
    form.SelectClick();
    EXPECT_EQ(form.FolderEdit->text(), c.field) << c.chosen.toStdString();
    EXPECT_EQ(static_cast<int>(Recorded().Shown.size()), c.questions);
    for (const TMessage& m : Recorded().Shown) EXPECT_EQ(m.Text, ProjectSessionTexts::Overwrite);
  }
  // The chooser starts in the documents' project folder while nothing is typed and it exists.
  QDir().mkpath(DocumentsProjects());
  form.FolderEdit->clear();
  // The chooser is cancelled; only the folder it starts in matters here.
  Dialogs->Folders = {std::nullopt};
  form.SelectClick();
  EXPECT_EQ(Dialogs->FolderCalls.back().Start, DocumentsProjects());
}

// "Save changes to project?" before Open: Yes saves first, No goes on, Cancel stops.
TEST_F(DesignerTest, PendingChangesPrompt) {
  const QString first =
      WriteProject(Folder(QStringLiteral("First")), {{QStringLiteral("One"), MakePage(QStringLiteral("1"))}});
  const QString second =
      WriteProject(Folder(QStringLiteral("Second")), {{QStringLiteral("Two"), MakePage(QStringLiteral("2"))}});
  const struct {
    int answer;
    bool opened;     // the second project is open afterwards
    int firstPages;  // pages of the first project's file afterwards
  } cases[] = {{mbYes, true, 2}, {mbNo, true, 1}, {mbCancel, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Form.reset();
    // The first project is rewritten with one page each round, because the Yes round saved a
    // second page into it.
    WriteProject(Folder(QStringLiteral("First")), {{QStringLiteral("One"), MakePage(QStringLiteral("1"))}});
    TMainForm& form = Start(first);
    // Untouched: no question at all.
    Dialogs->Folders = {std::nullopt};
    Recorded().Shown.clear();
    form.Actions().OpenAction->trigger();
    EXPECT_TRUE(Recorded().Shown.empty());

    form.Actions().AddPageAction->trigger();
    Recorded().Answers = {c.answer};
    Dialogs->FolderCalls.clear();
    Dialogs->Folders = {Folder(QStringLiteral("Second"))};
    form.Actions().OpenAction->trigger();
    ASSERT_EQ(Recorded().Shown.size(), 1u);
    EXPECT_EQ(Recorded().Shown[0].Text, ProjectSessionTexts::SaveChanges);
    EXPECT_EQ(Recorded().Shown[0].Caption, ProjectSessionTexts::ConfirmCaption);
    EXPECT_EQ(Recorded().Shown[0].Buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(SourceFileName, c.opened ? second : first);
    EXPECT_EQ(Dialogs->FolderCalls.size(), c.opened ? 1u : 0u);
    // When the open goes ahead, the chooser starts in the first project's folder.
    EXPECT_EQ(Dialogs->FolderCalls.empty() ? QString() : Dialogs->FolderCalls[0].Start,
              c.opened ? Folder(QStringLiteral("First")) : QString());
    EXPECT_EQ(FilePageNames(first).size(), c.firstPages);
    Recorded().Shown.clear();
  }
}

TEST_F(DesignerTest, ClosePrompt) {
  const QString file =
      WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("One"), MakePage(QStringLiteral("1"))}});
  TMainForm& form = Start(file);
  form.Actions().AddPageAction->trigger();

  Recorded().Answers = {mbCancel};
  // Cancel keeps the window open, and close() reports the refusal.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());

  // A rejected grid value refuses closing before any question.
  Recorded().Shown.clear();
  // A hook that rejects the pending grid value. Closing is refused before the save question is
  // asked.
  form.Actions().CommitPendingValue = [] { return false; };
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(Recorded().Shown.empty());
  // Clearing the hook lets closing ask the usual question again.
  form.Actions().CommitPendingValue = nullptr;

  Recorded().Answers = {mbYes};
  // Yes saves the added page, then closes.
  EXPECT_TRUE(form.close());
  EXPECT_EQ(FilePageNames(file).size(), 2) << "saved before closing";
}

TEST_F(DesignerTest, OpenedProjectsCanBeReopened) {
  // Opened from the command line and closed without a save, a project is in File > Reopen then
  // and at the next start; a file that could not be opened is not.
  const QString broken = Folder(QStringLiteral("Broken")) + QStringLiteral("/autorun.mvdsk");
  QDir().mkpath(Folder(QStringLiteral("Broken")));
  {
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a project");
  }
  const QString file =
      WriteProject(Folder(QStringLiteral("Given")), {{QStringLiteral("One"), MakePage(QStringLiteral("1"))}},
                   QStringLiteral("Given Title"));
  TMainForm& form = Start(file);
  // Opening the unreadable file fails while the given project stays open.
  form.Session().OpenProject(broken);
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Invalid file format.")});
  // The Reopen menu builds its entries when it is about to show, so the signal is emitted by hand.
  Q_EMIT form.Actions().ReopenMenu->aboutToShow();
  QStringList texts;
  for (QAction* action : form.Actions().ReopenMenu->actions()) texts << action->text();
  // A single entry in the form "&1 title (folder in native form)". The broken file is not listed.
  EXPECT_EQ(texts, QStringList{QStringLiteral("&1 Given Title (%1)").arg(QDir::toNativeSeparators(Folder("Given")))});
  EXPECT_TRUE(form.close());
  EXPECT_EQ(SettingsValue(QStringLiteral("RECENT"), QStringLiteral("FOLDER0")), Folder(QStringLiteral("Given")));
  EXPECT_EQ(SettingsValue(QStringLiteral("RECENT"), QStringLiteral("NAME0")), QStringLiteral("Given Title"));
  // No second slot is filled: only the given project was put on the list.
  EXPECT_TRUE(SettingsValue(QStringLiteral("RECENT"), QStringLiteral("FOLDER1")).isEmpty());
}

TEST_F(DesignerTest, ReopenRecentProjects) {
  const QString a = WriteProject(Folder(QStringLiteral("A")),
                                 {{QStringLiteral("PageA"), MakePage(QStringLiteral("a"))}}, QStringLiteral("Disc A"));
  const QString b = WriteProject(Folder(QStringLiteral("B")),
                                 {{QStringLiteral("PageB"), MakePage(QStringLiteral("b"))}}, QStringLiteral("Disc B"));
  TMainForm& form = Start(a);
  // Each save, even of an unchanged project, moves the project to the head, so B ends up ahead of
  // A.
  form.Actions().SaveAction->trigger();
  form.Session().OpenProject(b);
  form.Actions().SaveAction->trigger();
  // Slot 2 names a folder that was never created.
  form.Session().RecentProjects[2] = {QStringLiteral("Gone"), Folder(QStringLiteral("Gone"))};

  // Most recent first.
  Q_EMIT form.Actions().ReopenMenu->aboutToShow();
  QStringList texts;
  for (QAction* action : form.Actions().ReopenMenu->actions()) texts << action->text();
  // Three entries: B, A and the missing folder.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("Disc B")));
  EXPECT_TRUE(texts[1].contains(QStringLiteral("Disc A")));

  // The second entry, A, opens.
  form.Actions().ReopenMenu->actions()[1]->trigger();
  EXPECT_EQ(SourceFileName, a);
  EXPECT_EQ(PageTexts(), QStringList{QStringLiteral("PageA [Main]")});

  // A project that no longer exists is offered for removal.
  Recorded().Answers = {mbNo};
  // Reopening the missing folder asks whether to drop it from the list. No keeps the entry.
  form.Session().ReopenCommand(2);
  EXPECT_EQ(form.Session().RecentProjects[2].ProjectName, QStringLiteral("Gone"));
  Recorded().Answers = {mbYes};
  // Yes empties the slot, and the open project is still A.
  form.Session().ReopenCommand(2);
  EXPECT_TRUE(form.Session().RecentProjects[2].IsEmpty());
  EXPECT_EQ(SourceFileName, a);
  // One question was shown for each of the two attempts.
  ASSERT_EQ(Recorded().Shown.size(), 2u);
  EXPECT_EQ(Recorded().Shown[0].Caption, ProjectSessionTexts::ReopenCaption);
}

}  // namespace
