// Build, Run and Publish from the designer: the menu built from the model as it is being edited,
// the model put back afterwards, the "Save project?" question, the check's report, the build's
// box, the publish dialog with its targets and the copy into a folder.
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "BuildTestSupport.h"
#include "DesignerTestSupport.h"
#include "build/BuildPlayer.h"
#include "build/Publish.h"
#include "build/WebExport.h"
#include "designer/CDBurnerForm.h"
#include "designer/CheckReportDialog.h"
#include "designer/PublishForm.h"
#include "designer/PublishTargets.h"
#include "model/IniFile.h"
#include "plugins/BundleLayout.h"

namespace {
class DesignerBuild : public DesignerTest {
 protected:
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
      form.Compile1->trigger();
      EXPECT_EQ(Captions(), QStringList());
      const QString player = QFileInfo(file).absolutePath() + QStringLiteral("/autorun");
      ASSERT_TRUE(QFileInfo(player).isExecutable());
      if (MenuPlayerSizeChecked) {
        EXPECT_LE(QFileInfo(player).size(), MaxMenuPlayerBytes);
      }
      const TProgramRun dump = RunCliTool({QStringLiteral("dump"), QStringLiteral("--json"), player});
      EXPECT_TRUE(dump.Out.contains(QLatin1String("\"Edited\""))) << dump.Err.toStdString();
      EXPECT_EQ(TIniFile(QFileInfo(file).absolutePath() + QStringLiteral("/autorun.inf"))
                    .ReadString(QStringLiteral("autorun"), QStringLiteral("open")),
                QStringLiteral("autorun"));
      std::vector<std::pair<int32_t, int32_t>> after;
      for (const auto& f : Project.Forms) after.emplace_back(f->Position, f->Length);
      EXPECT_EQ(after, ranges);
      EXPECT_EQ(ProjectChanged, changed);
      EXPECT_TRUE(State().ProjectEditChanged());
    }
    form.Save1->trigger();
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
  form.Compile1->trigger();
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
  form.Compile1->trigger();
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
    form.Compile1->trigger();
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
  form.Compile1->trigger();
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
  form.Run1->trigger();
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
  EXPECT_EQ(form.Panel3->text(), Project.AppOutputFileName);
  for (size_t i = 0; i < PublishTargets().size(); ++i) {
    EXPECT_EQ(form.RadioButtons[i]->text(), PublishTargets()[i].Caption);
    EXPECT_EQ(form.RadioButtons[i]->isEnabled(), bool(PublishTargets()[i].Publish));
  }
  // The first row that can be chosen is the default: the disc.
  EXPECT_EQ(form.Target(), PublishTargetIds::Disc);
  QString seen;
  Dialogs->OnCDInformation = [&](const QString& f) {
    seen = f;
    return false;
  };
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(seen, folder);
  form.show();
  QTest::mouseClick(form.Button2, Qt::LeftButton);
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
  Form->BurnCDDVD1->trigger();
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
  form.BurnCDDVD1->trigger();
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/autorun")));
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Folder;
    return true;
  };
  for (const QString& inside : {folder, folder + QStringLiteral("/docs/"), folder.toUpper()}) {
    Recorded().Shown.clear();
    Dialogs->Folders = {inside};
    form.BurnCDDVD1->trigger();
    ASSERT_EQ(Recorded().Shown.size(), 1u) << inside.toStdString();
    EXPECT_EQ(Recorded().Shown[0].Caption, PublishTexts::Caption);
    EXPECT_EQ(Recorded().Shown[0].Text, PublishTexts::InsideProject);
  }
  const QString target = Folder(QStringLiteral("Menu2"));
  QDir().mkpath(target);
  Recorded().Shown.clear();
  Dialogs->FolderCalls.clear();
  Dialogs->Folders = {target + u'/'};
  form.BurnCDDVD1->trigger();
  EXPECT_EQ(Captions(), QStringList());
  ASSERT_EQ(Dialogs->FolderCalls.size(), 1u);
  EXPECT_EQ(Dialogs->FolderCalls[0].Caption, PublishTexts::ChooseFolder);
  std::map<QString, QByteArray> expected = FolderDigest(folder);
  expected.erase(QStringLiteral("autorun.mvdsk"));
  EXPECT_EQ(FolderDigest(target), expected);
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/autorun")).isExecutable());
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/empty")).isDir());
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
    form.BurnCDDVD1->trigger();
    EXPECT_EQ(Captions(), QStringList());
    const QString runtime = u'/' + BundleLayout::FolderName();
    EXPECT_EQ(QFileInfo(target + runtime + QStringLiteral("/lib/libQt6Core.so.6")).isFile(), selfContained);
    EXPECT_EQ(QFileInfo(target + u'/' + BundleLayout::QtConf).isFile(), selfContained);
    EXPECT_EQ(QFileInfo::exists(folder + runtime), selfContained);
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
  const TDialogRunner previous = SetDialogRunner([&](QDialog& dialog) {
    if (auto* burner = qobject_cast<TCDBurnerForm*>(&dialog)) {
      shown = true;
      label = burner->VLabel;
      project = burner->ProjectFile;
      built = QFileInfo(folder + QStringLiteral("/autorun")).isExecutable();
    }
    return int(QDialog::Rejected);
  });
  form.BurnCDDVD1->trigger();
  SetDialogRunner(previous);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(built);
  EXPECT_EQ(label, QStringLiteral("Fresh Menu"));
  EXPECT_EQ(QFileInfo(project).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

// Publish as a web menu: built first, then exported into the chosen folder without the player, its
// runtime or the project file; a folder in the project folder refused.
TEST_F(DesignerBuild, PublishAsAWebMenu) {
  const QString file = TwoPages(QStringLiteral("Web"));
  const QString folder = QFileInfo(file).absolutePath();
  WriteAll(folder + QStringLiteral("/docs/manual.txt"), "manual");
  TMainForm& form = StartOn(file);
  Dialogs->OnPublishTarget = [](const QString&, QString& target) {
    target = PublishTargetIds::Web;
    return true;
  };
  Recorded().Shown.clear();
  Dialogs->Folders = {folder + QStringLiteral("/web")};
  form.BurnCDDVD1->trigger();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, PublishTexts::InsideProject);

  const QString target = Folder(QStringLiteral("WebMenu"));
  QDir().mkpath(target);
  Recorded().Shown.clear();
  Dialogs->Folders = {target};
  form.BurnCDDVD1->trigger();
  for (const auto& shown : Recorded().Shown) EXPECT_NE(shown.Icon, TMsgIcon::Error) << shown.Text.toStdString();
  EXPECT_TRUE(QFileInfo(target + u'/' + WebExportFiles::Index).isFile());
  EXPECT_TRUE(QFileInfo(target + u'/' + WebExportFiles::Folder).isDir());
  EXPECT_EQ(ReadAll(target + QStringLiteral("/docs/manual.txt")), QByteArray("manual"));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/autorun")).isFile()) << "built first";
  for (const QString& left : {QStringLiteral("autorun"), QStringLiteral("autorun.mvdsk"), BundleLayout::FolderName()})
    EXPECT_FALSE(QFileInfo::exists(target + u'/' + left)) << left.toStdString();
}

// A folder of more than a few megabytes copies with a progress window naming the file; Cancel
// stops it without an error box and without half-written files.
TEST_F(DesignerBuild, ALargeFolderShowsProgressAndCancels) {
  const QString file = TwoPages(QStringLiteral("Large"));
  const QString folder = QFileInfo(file).absolutePath();
  for (int i = 0; i < 8; ++i)
    WriteAll(folder + QStringLiteral("/media/clip%1.bin").arg(i), QByteArray(2 * 1024 * 1024, char('0' + i)));
  TMainForm& form = StartOn(file);
  form.Compile1->trigger();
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
  EXPECT_TRUE(PublishToFolder(&form, folder, target) || cancelled);
  poll.stop();
  EXPECT_TRUE(label.startsWith(QLatin1String("Copying "))) << label.toStdString();
  EXPECT_EQ(Captions(), QStringList());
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
