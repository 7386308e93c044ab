// Project ▸ Screen...: the open project's screen settings changed in New Project's own box, one
// step of undo that marks the project changed; back at the defaults the project stores nothing.
#include <QAccessible>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>

#include "DesignerTestSupport.h"
#include "designer/ProjectOptionsDialog.h"
#include "designer/ScreenSettingsBox.h"
#include "model/ProjectExtras.h"

namespace {
class ScreenSettingsCommand : public DesignerTest {
 protected:
  void TearDown() override {
    SetDialogRunner(FPrevious);
    DesignerTest::TearDown();
  }

  // The dialog answered by work on its controls; returns what it showed at first.
  TScreenSettings Answer(const std::function<void(TScreenSettingsDialog&)>& work, bool ok = true) {
    TScreenSettings shown;
    FPrevious = SetDialogRunner([&, work, ok](QDialog& d) {
      auto& dialog = dynamic_cast<TScreenSettingsDialog&>(d);
      shown = dialog.Box->Settings();
      work(dialog);
      return int(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    Form->findChild<QAction*>(QStringLiteral("ScreenSettingsAction"))->trigger();
    SetDialogRunner(FPrevious);
    return shown;
  }

  TDialogRunner FPrevious;
};
}  // namespace

TEST_F(ScreenSettingsCommand, ChangesUndoesAndStoresNothingAtTheDefaults) {
  Start(WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), MakePage(QStringLiteral("Home"))}}));
  QAction* command = Form->findChild<QAction*>(QStringLiteral("ScreenSettingsAction"));
  ASSERT_TRUE(command);
  QMenu* project = nullptr;
  for (QAction* a : Form->menuBar()->actions())
    if (a->text() == DesignerActionTexts::ProjectMenu) project = a->menu();
  ASSERT_TRUE(project) << "the Project menu";
  EXPECT_TRUE(project->actions().contains(command));
  ProjectChanged = false;
  const int steps = State().UndoStack().count();

  // Cancel and an unchanged OK leave everything alone.
  Answer([](TScreenSettingsDialog& d) { d.Box->FitCheck->setChecked(false); }, false);
  Answer([](TScreenSettingsDialog&) {});
  EXPECT_EQ(State().UndoStack().count(), steps);
  EXPECT_FALSE(ProjectChanged);

  // A kiosk: full screen, Escape ends it.
  const TScreenSettings first = Answer([](TScreenSettingsDialog& d) {
    EXPECT_FALSE(d.Box->EscapeCheck->isEnabled()) << "Escape waits for full screen";
    d.Box->FullScreenCheck->setChecked(true);
    EXPECT_TRUE(d.Box->EscapeCheck->isEnabled());
    d.Box->EscapeCheck->setChecked(true);
  });
  EXPECT_EQ(first, TScreenSettings{});
  const TScreenSettings kiosk{true, true, true};
  EXPECT_EQ(ScreenSettingsOf(Project), kiosk);
  EXPECT_TRUE(ProjectChanged);
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  EXPECT_EQ(State().UndoStack().undoText(), ScreenSettingsTexts::UndoText);

  // The dialog opens on the project's settings; fitting off on top of them.
  EXPECT_EQ(Answer([](TScreenSettingsDialog& d) { d.Box->FitCheck->setChecked(false); }), kiosk);
  EXPECT_EQ(ScreenSettingsOf(Project), (TScreenSettings{false, true, true}));

  State().UndoStack().undo();
  EXPECT_EQ(ScreenSettingsOf(Project), kiosk);
  State().UndoStack().undo();
  EXPECT_EQ(ScreenSettingsOf(Project), TScreenSettings{});
  EXPECT_TRUE(Project.Extras.isEmpty()) << "the defaults store nothing";
  State().UndoStack().redo();
  EXPECT_EQ(ScreenSettingsOf(Project), kiosk);

  // Turned back to the defaults by hand, the project stores nothing either.
  Answer([](TScreenSettingsDialog& d) { d.Box->SetSettings(TScreenSettings{}); });
  EXPECT_EQ(ScreenSettingsOf(Project), TScreenSettings{});
  EXPECT_FALSE(Project.Extras.contains(ScreenSettingsKey));
}

TEST_F(ScreenSettingsCommand, TheDialogIsWalkedByTheKeyboardAndNamed) {
  TScreenSettingsDialog dialog(TScreenSettings{true, true, false});
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.Box->FitCheck; }));
  const QList<QWidget*> order = {dialog.Box->FitCheck, dialog.Box->FullScreenCheck, dialog.Box->EscapeCheck,
                                 dialog.OKButton, dialog.CancelButton};
  for (QWidget* expected : order) {
    EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(expected);
    EXPECT_FALSE(iface && iface->text(QAccessible::Name).isEmpty()) << expected->objectName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // Space toggles the box that has the focus.
  dialog.Box->FullScreenCheck->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.Box->FullScreenCheck; }));
  QTest::keyClick(dialog.Box->FullScreenCheck, Qt::Key_Space);
  EXPECT_FALSE(dialog.Box->Settings().FullScreen);
  EXPECT_FALSE(dialog.Box->EscapeCheck->isEnabled());
}

// New Project shows the same box.
TEST(ScreenSettingsBoxShared, NewProjectUsesTheBox) {
  TCDMenuProjectForm form;
  auto* box = form.findChild<TScreenSettingsBox*>();
  ASSERT_TRUE(box);
  EXPECT_EQ(form.ScreenBox, box);
  box->SetSettings({false, true, true});
  EXPECT_EQ(form.Options().Screen, (TScreenSettings{false, true, true}));
}
