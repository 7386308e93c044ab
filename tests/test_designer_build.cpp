// Build, Run and Publish from the designer: the menu built from the model as it is being edited,
// the model put back afterwards, the "Save project?" question, the check's report, the build's
// box, the publish dialog with its targets and the copy into a folder.
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>

#include "BuildTestSupport.h"
#include "DesignerTestSupport.h"
#include "designer/CDBurnerForm.h"
#include "designer/CheckReportDialog.h"
#include "designer/PublishForm.h"
#include "designer/PublishTargets.h"
#include "designer/TextReportDialog.h"
#include "model/IniFile.h"
#include "player/Shell.h"
#include "plugins/BundleLayout.h"
#include "publish/BuildPlayer.h"
#include "publish/Publish.h"
#include "publish/WebExport.h"

namespace {
// Files below folder, relative, but for the runtime's own list of its files (which says what the
// runtime holds, and is not one of them).
std::map<QString, qint64> PublishedFiles(const QString& folder) {
  std::map<QString, qint64> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString name = QDir(folder).relativeFilePath(it.filePath());
    if (name != BundleLayout::FolderName() + u'/' + BundleLayout::ManifestName &&
        name != QLatin1String(".xdg-volume-info"))
      files[name] = it.fileInfo().size();
  }
  return files;
}

class DesignerBuild : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    FOpener = SetDesktopOpener(std::make_unique<TOpenedUrls>(Opened));
  }
  void TearDown() override {
    SetDesktopOpener(std::move(FOpener));
    DesignerTest::TearDown();
  }
  QList<QUrl> Opened;
  std::unique_ptr<TDesktopOpener> FOpener;

  // A project of two pages; the first has a button and runs show actions.
  QString TwoPages(const QString& name, std::vector<TAuAction> shown = {}) {
    TPageData main = MakePage(QStringLiteral("Main Page"));
    AddObject(*main.PanelObject, otStandardButton, QStringLiteral("Button1"));
    main.OnShowActions.Actions = std::move(shown);
    TPageData second = MakePage(QStringLiteral("Second Page"));
    AddObject(*second.PanelObject, otMemo, QStringLiteral("Notes"));
    return WriteProject(Folder(name),
                        {{QStringLiteral("Main"), std::move(main)}, {QStringLiteral("Second"), std::move(second)}});
  }

  TMainForm& StartOn(const QString& file) {
    TMainForm& form = Start(file);
    form.ProgramFile = TestPaths::PlayerBinary();
    return form;
  }

  // Renames the first object of the loaded page, as the property grid does.
  void RenameFirstObject(const QString& name) {
    TAuObject& object = *Form->AutoRunForm->PanelObject()->Objects[0];
    TAuObjectProps props = object.Props();
    props.ObjectName = name;
    State().Push(new TObjectPropsCommand(State(), QStringLiteral("Rename"), State().PathOf(&object), props));
  }

  QStringList Captions() const {
    QStringList captions;
    for (const TMessage& m : Recorded().Shown) captions << m.Caption;
    return captions;
  }
};
}  // namespace

// The menu holds the edit not yet saved; the model is put back (positions, changed marks), and
// saving afterwards writes the same file as saving without the build.
TEST_F(DesignerBuild, BuildTakesTheEditsAndPutsTheModelBack) {
  std::vector<QByteArray> saved;
  for (const bool build : {false, true}) {
    SCOPED_TRACE(build ? "with a build" : "without");
    const QString file = TwoPages(build ? QStringLiteral("Built") : QStringLiteral("Plain"));
    TMainForm& form = StartOn(file);
    RenameFirstObject(QStringLiteral("Edited"));
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (const auto& f : Project.Forms) ranges.emplace_back(f->Position, f->Length);
    const bool changed = ProjectChanged;
    if (build) {
      form.Actions().BuildAction->trigger();
      EXPECT_EQ(Captions(), QStringList());
      const QString player = QFileInfo(file).absolutePath() + QStringLiteral("/autorun");
      ASSERT_TRUE(QFileInfo(player).isExecutable());
      // The status bar says what was built, as menuvia-cli build does.
      EXPECT_EQ(form.statusBar()->currentMessage(), BuiltSummary(player, 2, QFileInfo(player).size()));
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^Built /.+/autorun \\(2 pages, \\d+(\\.\\d)? [KM]B\\)$"))
                      .match(form.statusBar()->currentMessage())
                      .hasMatch())
          << form.statusBar()->currentMessage().toStdString();
      if (MenuPlayerSizeChecked) {
        EXPECT_LE(QFileInfo(player).size(), MaxMenuPlayerBytes);
      }
      const TProgramRun dump = RunCliTool({QStringLiteral("dump"), QStringLiteral("--json"), player});
      EXPECT_TRUE(dump.Out.contains(QLatin1String("\"Edited\""))) << dump.Err.toStdString();
      // A Linux player is no program for Windows' autorun.
      EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).absolutePath() + QStringLiteral("/autorun.inf")));
      EXPECT_FALSE(TIniFile(QFileInfo(file).absolutePath() + QStringLiteral("/autorun.inf"))
                       .ValueExists(QStringLiteral("autorun"), QStringLiteral("open")));
      std::vector<std::pair<int32_t, int32_t>> after;
      for (const auto& f : Project.Forms) after.emplace_back(f->Position, f->Length);
      EXPECT_EQ(after, ranges);
      EXPECT_EQ(ProjectChanged, changed);
      EXPECT_TRUE(State().ProjectEditChanged());
    }
    form.Actions().SaveAction->trigger();
    saved.push_back(ReadAll(file));
    Form.reset();
  }
  EXPECT_EQ(saved[0], saved[1]);
}

// A project never saved: "Save project?"; No builds nothing, Yes saves as and builds.
TEST_F(DesignerBuild, AProjectNeverSavedIsSavedFirst) {
  // A project that could not be read leaves the default project, never saved.
  const QString broken = Folder(QStringLiteral("Broken")) + QStringLiteral("/autorun.mvdsk");
  WriteAll(broken, "not a project");
  TMainForm& form = StartOn(broken);
  ASSERT_TRUE(SourceFileName.isEmpty());
  Recorded().Shown.clear();
  Recorded().Answers = {mbNo};
  form.Actions().BuildAction->trigger();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, BuildTexts::SaveProjectCaption);
  EXPECT_EQ(Recorded().Shown[0].Text, BuildTexts::SaveProject);
  EXPECT_EQ(Recorded().Shown[0].Icon, TMsgIcon::Question);
  EXPECT_EQ(Recorded().Shown[0].Buttons, mbYes | mbNo);
  EXPECT_TRUE(SourceFileName.isEmpty());

  const QString target = Folder(QStringLiteral("Saved"));
  QDir().mkpath(target);
  Recorded().Shown.clear();
  Recorded().Answers = {mbYes};
  Dialogs->Folders = {target};
  form.Actions().BuildAction->trigger();
  EXPECT_EQ(SourceFileName, target + QStringLiteral("/autorun.mvdsk"));
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/autorun")).isExecutable());
}

// Errors found by the check are listed; Cancel builds nothing, "Build anyway" builds.
TEST_F(DesignerBuild, TheCheckReportLetsTheAuthorDecide) {
  const QString file = TwoPages(QStringLiteral("Checked"), {Act(ctOpenRunFile, QStringLiteral("\\docs\\gone.pdf"))});
  TMainForm& form = StartOn(file);
  const QString player = QFileInfo(file).absolutePath() + QStringLiteral("/autorun");
  for (const bool anyway : {false, true}) {
    Dialogs->OnCheckReport = [anyway](const std::vector<TCheckProblem>&) { return anyway; };
    form.Actions().BuildAction->trigger();
    ASSERT_EQ(Dialogs->Reported.size(), 1u);
    EXPECT_EQ(Dialogs->Reported[0].Line(),
              QStringLiteral("error: page \"Main\", OnShow, action 1 (OpenRunFile): the file "
                             "\"\\docs\\gone.pdf\" does not exist"));
    EXPECT_EQ(QFileInfo::exists(player), anyway);
  }
  EXPECT_EQ(Dialogs->Calls.count(QStringLiteral("CheckReport")), 2);
}

// A menu that cannot be written under its name gives the "Build Application" box.
TEST_F(DesignerBuild, AFailedCopyShowsTheBox) {
  const QString file = TwoPages(QStringLiteral("Blocked"));
  QDir().mkpath(QFileInfo(file).absolutePath() + QStringLiteral("/autorun/in the way"));
  TMainForm& form = StartOn(file);
  form.Actions().BuildAction->trigger();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, BuildTexts::Caption);
  EXPECT_EQ(Recorded().Shown[0].Icon, TMsgIcon::Information);
  EXPECT_TRUE(Recorded().Shown[0].Text.startsWith(BuildTexts::CopyFailed + QStringLiteral("\r\nFile name: \"")))
      << Recorded().Shown[0].Text.toStdString();
}

// Run builds and starts the menu, which runs its first page.
TEST_F(DesignerBuild, RunStartsTheMenu) {
  const QString file =
      TwoPages(QStringLiteral("Running"),
               {Act(ctOpenRunFile, QStringLiteral("\\record.sh"), QStringLiteral("started")), Act(ctExit)});
  ASSERT_TRUE(WriteRecorder(QFileInfo(file).absolutePath() + QStringLiteral("/record.sh")));
  TMainForm& form = StartOn(file);
  form.Actions().RunAction->trigger();
  const QString ran = QFileInfo(file).absolutePath() + QStringLiteral("/ran.txt");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadAll(ran).contains("started"); }, 30000));
  EXPECT_EQ(Captions(), QStringList());
}

// The publish dialog's rows come from the targets; a target without an action is shown greyed;
// "Edit..." opens the disc information dialog on the project folder.
TEST_F(DesignerBuild, ThePublishDialog) {
  const QString file = TwoPages(QStringLiteral("Dialog"));
  StartOn(file);
  const QString folder = QFileInfo(file).absolutePath();
  TPublishForm form(folder);
  ASSERT_EQ(form.RadioButtons.size(), PublishTargets().size());
  EXPECT_EQ(form.windowTitle(), PublishTexts::Caption);
  EXPECT_GE(form.width(), 484);
  EXPECT_GE(form.height(), 307);
  EXPECT_EQ(form.ProgramNameLabel->text(), Project.AppOutputFileName);
  for (size_t i = 0; i < PublishTargets().size(); ++i) {
    EXPECT_EQ(form.RadioButtons[i]->text(), PublishTargets()[i].Caption);
    EXPECT_EQ(form.RadioButtons[i]->isEnabled(), bool(PublishTargets()[i].Publish));
  }
  // A medium for every system comes first and is the default.
  EXPECT_EQ(form.RadioButtons[0]->property("target").toString(), PublishTargetIds::EverySystem);
  EXPECT_EQ(form.Target(), PublishTargetIds::EverySystem);
  QString seen;
  Dialogs->OnCDInformation = [&](const QString& f) {
    seen = f;
    return false;
  };
  QTest::mouseClick(form.EditNameButton, Qt::LeftButton);
  EXPECT_EQ(seen, folder);
  form.show();
  QTest::mouseClick(form.OkButton, Qt::LeftButton);
  EXPECT_TRUE(form.Ok);

  // Another target is one more row.
  const std::vector<TPublishTarget> before = PublishTargets();
  bool used = false;
  SetPublishTarget(
      {QStringLiteral("test"), QStringLiteral("Somewhere Else"), [&](const TPublishContext&) { used = true; }});
  TPublishForm more(folder);
  ASSERT_EQ(more.RadioButtons.size(), before.size() + 1);
  more.RadioButtons.back()->setChecked(true);
  EXPECT_EQ(more.Target(), QStringLiteral("test"));
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = QStringLiteral("test");
    return true;
  };
  Form->Actions().PublishAction->trigger();
  EXPECT_TRUE(used);
  RemovePublishTarget(QStringLiteral("test"));
  EXPECT_EQ(PublishTargets().size(), before.size());
}

// Publish to a folder: built first, then copied; the project folder and folders in it refused.
TEST_F(DesignerBuild, PublishToAFolder) {
  const QString file = TwoPages(QStringLiteral("Menu"));
  const QString folder = QFileInfo(file).absolutePath();
  WriteAll(folder + QStringLiteral("/docs/manual.txt"), "manual");
  QDir().mkpath(folder + QStringLiteral("/empty"));
  TMainForm& form = StartOn(file);
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Folder;
    return true;
  };
  // Cancelled dialog: nothing is built.
  Dialogs->OnPublishTarget = nullptr;
  form.Actions().PublishAction->trigger();
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/autorun")));
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Folder;
    return true;
  };
  for (const QString& inside : {folder, folder + QStringLiteral("/docs/"), folder.toUpper()}) {
    Recorded().Shown.clear();
    Dialogs->Folders = {inside};
    form.Actions().PublishAction->trigger();
    ASSERT_EQ(Recorded().Shown.size(), 1u) << inside.toStdString();
    EXPECT_EQ(Recorded().Shown[0].Caption, PublishTexts::Caption);
    EXPECT_EQ(Recorded().Shown[0].Text, PublishTexts::InsideProject);
  }
  const QString target = Folder(QStringLiteral("Menu2"));
  QDir().mkpath(target);
  Recorded().Shown.clear();
  Dialogs->FolderCalls.clear();
  Dialogs->Folders = {target + u'/'};
  form.Actions().PublishAction->trigger();
  ASSERT_EQ(Dialogs->FolderCalls.size(), 1u);
  EXPECT_EQ(Dialogs->FolderCalls[0].Caption, PublishTexts::ChooseFolder);
  std::map<QString, QByteArray> expected = FolderDigest(folder);
  expected.erase(QStringLiteral("autorun.mvdsk"));
  std::map<QString, QByteArray> published = FolderDigest(target);
  std::erase_if(published, [](const auto& entry) {
    return entry.first.startsWith(BundleLayout::FolderName()) || entry.first == BundleLayout::QtConf;
  });
  EXPECT_EQ(published, expected);
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/autorun")).isExecutable());
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/empty")).isDir());

  // What was published is said as menuvia-cli says it: every file and its size, and where; the
  // button beside OK opens the folder.
  qint64 bytes = 0;
  const std::map<QString, qint64> files = PublishedFiles(target);
  for (const auto& [name, size] : files) bytes += size;
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  const TMessage said = Recorded().Shown[0];
  EXPECT_EQ(said.Caption, PublishTexts::Caption);
  EXPECT_EQ(said.Text, PublishedSummary(int(files.size()), bytes, target));
  EXPECT_EQ(said.Icon, TMsgIcon::Information);
  EXPECT_EQ(said.Buttons, mbOK | mbOpen);
  EXPECT_EQ(said.DefaultButton, mbOK);
  EXPECT_TRUE(Opened.isEmpty());
  Recorded().Shown.clear();
  Recorded().Answers = {mbOpen};
  Dialogs->Folders = {target};
  form.Actions().PublishAction->trigger();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, said.Text) << "published again, over the same files";
  EXPECT_EQ(Opened, QList<QUrl>{QUrl::fromLocalFile(target)});
}

// Publishing for every system, the dialog's first row: the folder gets the player, the web menu,
// START HERE.html and an autorun.inf that asks Windows to open the web menu; a report then says what
// each system does with the medium, what the web menu does differently and what was published.
TEST_F(DesignerBuild, PublishForEverySystem) {
  const QString file = TwoPages(QStringLiteral("Menu"));
  const QString folder = QFileInfo(file).absolutePath();
  WriteAll(folder + QStringLiteral("/docs/manual.txt"), "manual");
  TIniFile inf;
  inf.WriteString(QStringLiteral("autorun"), QStringLiteral("label"), QStringLiteral("MENU DISC"));
  ASSERT_TRUE(inf.Save(folder + QStringLiteral("/autorun.inf")));
  TMainForm& form = StartOn(file);
  DesignSettings.SelfContained = false;  // the runtime has tests of its own
  const struct TRestore {
    ~TRestore() { DesignSettings = {}; }
  } restore;
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::EverySystem;
    return true;
  };
  const QString target = Folder(QStringLiteral("Stick"));
  QDir().mkpath(target);
  Dialogs->Folders = {target};
  form.Actions().PublishAction->trigger();
  EXPECT_EQ(Captions(), QStringList());
  for (const char* name : {"autorun", "index.html", "START HERE.html", "menu/menuvia.js", "docs/manual.txt"})
    EXPECT_TRUE(QFileInfo::exists(target + u'/' + QLatin1String(name))) << name;
  const TIniFile written(target + QStringLiteral("/autorun.inf"));
  EXPECT_FALSE(written.ValueExists(QStringLiteral("autorun"), QStringLiteral("open")))
      << written.ToText().toStdString();
  EXPECT_EQ(written.ReadString(QStringLiteral("autorun"), QStringLiteral("shellexecute")),
            QStringLiteral("index.html"));
  EXPECT_EQ(written.ReadString(QStringLiteral("autorun"), QStringLiteral("label")), QStringLiteral("MENU DISC"));

  ASSERT_EQ(Dialogs->Reports.size(), 1u);
  EXPECT_EQ(Dialogs->Reports[0].Caption, PublishTexts::Caption);
  const QStringList lines = Dialogs->Reports[0].Text.split(u'\n');
  EXPECT_TRUE(lines.value(0).startsWith(QLatin1String("note: Windows: offers to open the web menu (index.html)")))
      << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(
      QStringLiteral("note: Linux desktops: offer to run the player \"autorun\" when the medium is inserted")));
  qint64 bytes = 0;
  const std::map<QString, qint64> files = PublishedFiles(target);
  for (const auto& [name, size] : files) bytes += size;
  EXPECT_EQ(lines.back(), PublishedSummary(int(files.size()), bytes, target));
}

// What is published carries the libraries a desktop without Qt lacks unless the settings say
// otherwise; publishing again with the system's libraries takes them away.
TEST_F(DesignerBuild, PublishedMenusCarryTheirLibrariesAsTheSettingsSay) {
  const QString file = TwoPages(QStringLiteral("Menu"));
  const QString folder = QFileInfo(file).absolutePath();
  TMainForm& form = StartOn(file);
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Folder;
    return true;
  };
  for (const bool selfContained : {true, false}) {
    SCOPED_TRACE(selfContained ? "self-contained" : "system libraries");
    DesignSettings.SelfContained = selfContained;
    const QString target = Folder(selfContained ? QStringLiteral("Out1") : QStringLiteral("Out2"));
    QDir().mkpath(target);
    Recorded().Shown.clear();
    Dialogs->Folders = {target};
    form.Actions().PublishAction->trigger();
    EXPECT_EQ(Captions(), QStringList{PublishTexts::Caption});
    const QString runtime = u'/' + BundleLayout::FolderName();
    EXPECT_EQ(QFileInfo(target + runtime + QStringLiteral("/lib/libQt6Core.so.6")).isFile(), selfContained);
    EXPECT_EQ(QFileInfo(target + u'/' + BundleLayout::QtConf).isFile(), selfContained);
    EXPECT_FALSE(QFileInfo::exists(folder + runtime));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/autorun")).isExecutable());
  }
  DesignSettings = {};
}

// Publish to a disc: built first, then the burn dialog on the project folder, with the label of
// autorun.inf and the project file left off the disc.
TEST_F(DesignerBuild, PublishToADiscOpensTheBurnDialog) {
  const QString file = TwoPages(QStringLiteral("Disc"));
  const QString folder = QFileInfo(file).absolutePath();
  WriteAll(folder + QStringLiteral("/autorun.inf"), "[autorun]\r\nlabel=Fresh Menu\r\n");
  TMainForm& form = StartOn(file);
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Disc;
    return true;
  };
  bool shown = false, built = false;
  QString label, project;
  QStringList layout;
  const TDialogRunner previous = SetDialogRunner([&](QDialog& dialog) {
    if (auto* burner = qobject_cast<TCDBurnerForm*>(&dialog)) {
      shown = true;
      label = burner->VLabel;
      project = burner->ProjectFile;
      built = QFileInfo(folder + QStringLiteral("/autorun")).isExecutable();
      for (int i = 0; i < burner->DiscInfoList->count(); ++i) layout << burner->DiscInfoList->item(i)->text();
    }
    return int(QDialog::Rejected);
  });
  form.Actions().PublishAction->trigger();
  SetDialogRunner(previous);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(built);
  EXPECT_EQ(label, QStringLiteral("Fresh Menu"));
  EXPECT_EQ(QFileInfo(project).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
  // The disc carries the menu's runtime, made beside the project folder, and not its project file.
  for (const QString& name : {BundleLayout::FolderName(), BundleLayout::QtConf, QStringLiteral("autorun"),
                              QStringLiteral("autorun.inf"), QStringLiteral(".xdg-volume-info")})
    EXPECT_TRUE(layout.contains(name)) << name.toStdString() << " in " << layout.join(u' ').toStdString();
  EXPECT_FALSE(layout.contains(QStringLiteral("autorun.mvdsk")));
}

// Whatever the target, a self-contained publish leaves the project folder as the author's: it gains
// the built player and its autorun.inf, and nothing made for the medium (a runtime, its qt.conf, a
// disc label file).
TEST_F(DesignerBuild, PublishingLeavesTheProjectFolderToTheAuthor) {
  const QString file = TwoPages(QStringLiteral("Menu"), {Act(ctExit)});
  const QString folder = QFileInfo(file).absolutePath();
  WriteAll(folder + QStringLiteral("/docs/manual.txt"), "manual");
  WriteAll(folder + QStringLiteral("/autorun.inf"), "[autorun]\r\nlabel=Our Disc\r\n");
  TMainForm& form = StartOn(file);
  DesignSettings.SelfContained = true;
  const TDialogRunner previous = SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  const QStringList built{QStringLiteral("autorun"), QStringLiteral("autorun.inf")};
  for (const QString& id : {PublishTargetIds::Folder, PublishTargetIds::Disc, PublishTargetIds::Web}) {
    SCOPED_TRACE(id.toStdString());
    std::map<QString, QByteArray> before = FolderDigest(folder);
    Dialogs->OnPublishTarget = [id](const QString&, QString& target) {
      target = id;
      return true;
    };
    const QString target = Folder(QStringLiteral("To ") + id);
    QDir().mkpath(target);
    Dialogs->Folders = {target};
    form.Actions().PublishAction->trigger();
    std::map<QString, QByteArray> after = FolderDigest(folder);
    for (const QString& name : built) {
      EXPECT_TRUE(after.count(name)) << name.toStdString();
      after.erase(name);
      before.erase(name);
    }
    EXPECT_EQ(after, before);
    if (id == PublishTargetIds::Folder) {
      EXPECT_TRUE(QFileInfo(target + u'/' + BundleLayout::QtConf).isFile());
      EXPECT_EQ(ReadAll(target + QStringLiteral("/.xdg-volume-info")), QByteArray("[Volume Info]\nName=Our Disc\n"));
      // The menu runs from there: it shows its first page, which ends it (a damaged runtime would
      // end it with status 1).
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      EXPECT_EQ(RunProgram(target + QStringLiteral("/autorun"), {}, 60000, env).Exit, 0);
    }
  }
  SetDialogRunner(previous);
}

// Publish as a web menu: built first, then exported into the chosen folder without the player, its
// runtime or the project file; a folder in the project folder refused.
TEST_F(DesignerBuild, PublishAsAWebMenu) {
  const QString file = TwoPages(QStringLiteral("Web"), {Act(ctOpenRunFile, QStringLiteral("\\setup.exe"))});
  const QString folder = QFileInfo(file).absolutePath();
  WriteAll(folder + QStringLiteral("/docs/manual.txt"), "manual");
  WriteAll(folder + QStringLiteral("/setup.exe"), "MZ");
  TMainForm& form = StartOn(file);
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Web;
    return true;
  };
  Recorded().Shown.clear();
  Dialogs->Folders = {folder + QStringLiteral("/web")};
  form.Actions().PublishAction->trigger();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, PublishTexts::InsideProject);

  const QString target = Folder(QStringLiteral("WebMenu"));
  QDir().mkpath(target);
  Recorded().Shown.clear();
  Dialogs->Folders = {target};
  form.Actions().PublishAction->trigger();
  for (const auto& shown : Recorded().Shown) EXPECT_NE(shown.Icon, TMsgIcon::Error) << shown.Text.toStdString();
  EXPECT_TRUE(QFileInfo(target + u'/' + WebExportFiles::Index).isFile());
  EXPECT_TRUE(QFileInfo(target + u'/' + WebExportFiles::Folder).isDir());
  EXPECT_EQ(ReadAll(target + QStringLiteral("/docs/manual.txt")), QByteArray("manual"));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/autorun")).isFile()) << "built first";
  for (const QString& left : {QStringLiteral("autorun"), QStringLiteral("autorun.mvdsk"), BundleLayout::FolderName()})
    EXPECT_FALSE(QFileInfo::exists(target + u'/' + left)) << left.toStdString();

  // The report menuvia-cli export-web prints for the same project, in a window to read and copy.
  ASSERT_EQ(Dialogs->Reports.size(), 1u);
  EXPECT_EQ(Dialogs->Reports[0].Caption, WebExportTexts::Caption);
  const QString cliTarget = Folder(QStringLiteral("WebMenuFromTheCommandLine"));
  const TProgramRun cli = RunCliTool({QStringLiteral("export-web"), file, QStringLiteral("-o"), cliTarget});
  ASSERT_EQ(cli.Exit, 0) << cli.Err.toStdString();
  EXPECT_TRUE(cli.Out.contains(QLatin1String("setup.exe"))) << cli.Out.toStdString();
  EXPECT_EQ(Dialogs->Reports[0].Text + u'\n', QString(cli.Out).replace(cliTarget, target));
}

// A folder of more than a few megabytes copies with a progress window naming the file; Cancel
// stops it without an error box and without half-written files.
TEST_F(DesignerBuild, ALargeFolderShowsProgressAndCancels) {
  const QString file = TwoPages(QStringLiteral("Large"));
  const QString folder = QFileInfo(file).absolutePath();
  for (int i = 0; i < 8; ++i)
    WriteAll(folder + QStringLiteral("/media/clip%1.bin").arg(i), QByteArray(2 * 1024 * 1024, char('0' + i)));
  TMainForm& form = StartOn(file);
  form.Actions().BuildAction->trigger();
  const QString target = Folder(QStringLiteral("Stick"));
  QDir().mkpath(target);
  QString label;
  bool cancelled = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
        label = p->labelText();
        if (!cancelled && label.startsWith(QLatin1String("Copying "))) {
          cancelled = true;
          p->cancel();
        }
      }
  });
  poll.start(0);
  EXPECT_TRUE(PublishToFolder(form, folder, target) || cancelled);
  poll.stop();
  EXPECT_TRUE(label.startsWith(QLatin1String("Copying "))) << label.toStdString();
  // Cancelled: nothing to say; done before the cancel arrived: what was published.
  for (const TMessage& m : Recorded().Shown) EXPECT_EQ(m.Icon, TMsgIcon::Information) << m.Text.toStdString();
  for (const auto& [name, digest] : FolderDigest(target))
    EXPECT_FALSE(name.endsWith(QLatin1String(".partial"))) << name.toStdString();
}

// The check report keeps every column in sight, however long the names of where a problem is, and
// shows the current problem whole below the list.
TEST(CheckReport, EveryColumnInSightAndTheWholeLineBelow) {
  auto problem = [](TCheckSeverity severity, const char* text, const char* object, const char* event) {
    TCheckProblem p;
    p.Severity = severity;
    p.Page = QStringLiteral("Welcome");
    p.Object = QLatin1String(object);
    p.Event = QLatin1String(event);
    p.Action = QStringLiteral("action 6 (ShowMessage), Yes: action 1 (SetObjectImage)");
    p.Text = QLatin1String(text);
    return p;
  };
  const std::vector<TCheckProblem> problems = {
      problem(TCheckSeverity::Error, "the file \"\\docs\\release-notes-for-the-second-edition.txt\" does not exist",
              "MainTabs - OverviewSheet - SetupGroup - TypicalButton", "menu item \"Documents > Release notes\""),
      problem(TCheckSeverity::Warning, "\"\\slides\" is found only as \"Slides\", in another letter case",
              "Screenshots", "Folder"),
  };
  TCheckReportDialog dialog(problems);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QHeaderView* header = dialog.List->header();
  ASSERT_EQ(header->count(), 6);
  for (int c = 0; c < header->count(); ++c) {
    EXPECT_GT(header->sectionSize(c), 0) << c;
    EXPECT_LT(header->sectionViewportPosition(c), dialog.List->viewport()->width()) << c;
  }
  EXPECT_EQ(dialog.List->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());

  const auto* detail = dialog.findChild<QLabel*>(QStringLiteral("ProblemDetail"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->text(), problems[0].Line());
  dialog.List->setCurrentItem(dialog.List->topLevelItem(1));
  EXPECT_EQ(detail->text(), problems[1].Line());
}

// The report window: its text is read-only, named for screen readers and reached with Tab, and
// "Copy" puts the whole report (or what is selected of it) on the clipboard.
TEST(TextReport, ReadsCopiesAndTakesTheKeyboard) {
  const QString text = QStringLiteral("Refused: Start: a javascript: address\nNote: 1 page, 0 pictures");
  TTextReportDialog dialog(QStringLiteral("Export Web Menu"), text);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Web Menu"));
  EXPECT_EQ(dialog.Text->toPlainText(), text);
  EXPECT_TRUE(dialog.Text->isReadOnly());
  EXPECT_EQ(dialog.Text->accessibleName(), QStringLiteral("Export Web Menu"));
  EXPECT_TRUE(dialog.Text->textInteractionFlags() & Qt::TextSelectableByKeyboard);

  dialog.Text->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Text->hasFocus(); }, 5000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.CopyButton);
  QApplication::clipboard()->clear();
  QTest::keyClick(dialog.CopyButton, Qt::Key_Space);
  EXPECT_EQ(QApplication::clipboard()->text(), text);

  QTextCursor cursor = dialog.Text->textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
  dialog.Text->setTextCursor(cursor);
  QTest::mouseClick(dialog.CopyButton, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Refused: Start: a javascript: address"));

  QTest::keyClick(dialog.CopyButton, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.CloseButton);
  QTest::keyClick(dialog.CloseButton, Qt::Key_Space);
  EXPECT_FALSE(dialog.isVisible());
}
