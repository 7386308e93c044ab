// From the designer to a built menu: a new object gets its click actions in the actions editor,
// the project is saved and built with menuvia-cli, and the built player runs the list when a user
// clicks the object on a real (virtual) display.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include "DisplayTestSupport.h"
#include "EditorTestSupport.h"
#include "TestPaths.h"
#include "designer/ActionsForm.h"
#include "designer/EditForm.h"
#include "designer/EditorCommands.h"
#include "designer/SurfaceLogic.h"

namespace {

QString ReadText(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class EditorsEndToEnd : public DesignerTest {};

}  // namespace

TEST_F(EditorsEndToEnd, ANewObjectsClickListRunsInTheBuiltPlayer) {
  VirtualDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh installs both)";

  // Two pages; the second one's button records "second" and ends the menu.
  TPageData main = MakePage(QStringLiteral("E2E Editors Main"));
  TPageData second = MakePage(QStringLiteral("E2E Editors Second"));
  // The rectangle is 20,20 with size 120×40; its middle, 80,40, is where the second page is
  // clicked later.
  TAuObject& done = AddObject(*second.PanelObject, otStandardButton, QStringLiteral("Done"), {20, 20, 120, 40});
  done.OnClickActions.Actions = {Act(ctOpenRunFile, QStringLiteral("\\record.sh"), QStringLiteral("second")),
                                 Act(ctExit)};
  const QString folder = Folder(QStringLiteral("Disc"));
  const QString file =
      WriteProject(folder, {{QStringLiteral("Main"), std::move(main)}, {QStringLiteral("Second"), std::move(second)}});
  TMainForm& form = Start(file);
  // The palette is used only once the editor is visible and a page has been loaded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.EditForm->isVisible() && State().LoadedPage(); }));

  // A new button from the palette.
  form.Actions().ObjectPalette.Button(otStandardButton)->trigger();
  const QPoint at = form.EditForm->SurfaceOrigin() + QPoint(40, 40);
  // Press and release at one point, 40,40 from the surface origin, place the new button without
  // dragging a size.
  QTest::mousePress(form.EditForm, Qt::LeftButton, {}, at);
  QTest::mouseRelease(form.EditForm, Qt::LeftButton, {}, at);
  TAuObject* button = form.PrimaryObject();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->ObjectType, otStandardButton);
  // Bounds are taken in the designer; their centre is where the player window is clicked later.
  const QRect bounds = Surface::Bounds(*button);

  // Its click list, made in the real actions editor: an OpenRunFile picked from the project folder
  // with a parameter, then a GotoForm to the second page.
  Dialogs->OnEditActions = [](TAuActions& actions, const QString& caption, const TActionsContext& context) {
    return RealDialogs().EditActions(actions, caption, context);
  };
  Dialogs->OnChooseFile = [&](const QString&, const QString&, const QString&, QString& chosen) {
    chosen = folder + QStringLiteral("/record.sh");
    return true;
  };
  // The driver works the editor as a user would: Add, pick the file (answered by OnChooseFile),
  // type the parameter, add a second action, switch it to GotoForm with page Second, then OK.
  TDialogDriver driver([](QDialog& d) {
    auto& editor = dynamic_cast<TActionsForm&>(d);
    EXPECT_EQ(editor.windowTitle(), "Actions (OnClick)");
    editor.AddButton->click();
    editor.FirstPicker->click();
    editor.SecondField->setEditText(QStringLiteral("clicked"));
    editor.AddButton->click();
    editor.CommandBox->setCurrentIndex(editor.CommandBox->findText(QStringLiteral("GotoForm")));
    editor.FirstField->setCurrentIndex(editor.FirstField->findText(QStringLiteral("Second")));
    editor.OkButton->click();
  });
  // The undo count before the edit shows that the whole dialog session becomes exactly one undo
  // step.
  const int steps = State().UndoStack().count();
  ASSERT_TRUE(EditObjectActions(State(), *button, &TAuObjectProps::OnClickActions, EditorTexts::OnClick));
  EXPECT_EQ(State().UndoStack().count(), steps + 1) << "one undo step";
  // The object is fetched again after the edit instead of trusting the earlier pointer.
  button = form.PrimaryObject();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->OnClickActions.Actions.size(), 2u);
  EXPECT_EQ(button->OnClickActions.Actions[0].Command, ctOpenRunFile);
  // The absolute path chosen is stored relative to the project folder as "\record.sh", and
  // GotoForm from the editor is kept as ctGoToPage.
  EXPECT_EQ(button->OnClickActions.Actions[0].Param1, "\\record.sh");
  EXPECT_EQ(button->OnClickActions.Actions[0].Param2, "clicked");
  EXPECT_EQ(button->OnClickActions.Actions[1].Command, ctGoToPage);
  EXPECT_EQ(button->OnClickActions.Actions[1].Param1, "Second");

  // Saved, then built by the command-line tool.
  ASSERT_TRUE(form.Session().SaveProjectFile());
  QTemporaryDir outDir;
  QProcess cli;
  // Merged channels let a failed build print both its output and its errors.
  cli.setProcessChannelMode(QProcess::MergedChannels);
  cli.start(TestPaths::CliBinary(), {QStringLiteral("build"), file, QStringLiteral("-o"), outDir.path(),
                                     QStringLiteral("--player"), TestPaths::PlayerBinary()});
  ASSERT_TRUE(cli.waitForFinished(120000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAll().toStdString();
  {
    // The script is written into the output folder after the build; it appends its first argument
    // as a line to ran.txt beside itself and is made executable for its owner.
    QFile script(outDir.filePath(QStringLiteral("record.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/ran.txt\"\n");
    script.setPermissions(script.permissions() | QFile::ExeOwner);
  }
  const QString ran = outDir.filePath(QStringLiteral("ran.txt"));

  QProcess player;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), display.Display());
  // The test expects this message log never to appear, so any message the player would log fails
  // it.
  env.insert(QStringLiteral("MENUVIA_MESSAGE_LOG"), outDir.filePath(QStringLiteral("messages.log")));
  player.setProcessEnvironment(env);
  player.start(outDir.filePath(QStringLiteral("autorun")), {});
  ASSERT_TRUE(player.waitForStarted(30000));
  // Clicking the centre of the new button's bounds runs its list; "clicked" must reach ran.txt
  // within 30 seconds.
  ASSERT_TRUE(display.ClickIn(QStringLiteral("E2E Editors Main"), bounds.center().x(), bounds.center().y()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadText(ran).contains(QLatin1String("clicked")); }, 30000))
      << ReadText(ran).toStdString();
  // The list went on to the second page, in the same window.
  ASSERT_TRUE(display.ClickIn(QStringLiteral("E2E Editors Second"), 80, 40));
  // The Done button's Exit action ends the player, which must quit normally with code 0.
  ASSERT_TRUE(player.waitForFinished(30000));
  EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(player.exitCode(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadText(ran).contains(QLatin1String("second")); }, 30000));
  // Both runs appear once each and in click order: "clicked", then "second".
  EXPECT_EQ(ReadText(ran).split(u'\n', Qt::SkipEmptyParts), (QStringList{"clicked", "second"}));
  EXPECT_FALSE(QFile::exists(outDir.filePath(QStringLiteral("messages.log"))))
      << ReadText(outDir.filePath(QStringLiteral("messages.log"))).toStdString();
}
