// The designer's preview of the page on a chosen screen: opened from View and from the design
// surface's context menu, it shows the page being edited as the player would on each screen and on
// a size of the author's own, and the keyboard reaches every control, each named.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

#include "DesignerTestSupport.h"
#include "designer/EditForm.h"
#include "designer/ScreenPreviewDialog.h"

namespace {
class ScreenPreviewWindow : public DesignerTest {
 protected:
  // The designer on a project of one 1400 × 900 page, "Home".
  TMainForm& StartWithLargePage() {
    TPageData page = MakePage(QStringLiteral("Home caption"));
    page.Width = 1400;
    page.Height = 900;
    const QString file = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), std::move(page)}});
    TMainForm& form = Start(file);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.EditForm->isVisible() && State().LoadedPage(); }));
    return form;
  }

  QAction* Command() { return Form->findChild<QAction*>(QStringLiteral("PreviewOnScreenAction")); }

  TScreenPreviewDialog* Opened() {
    TScreenPreviewDialog* dialog = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = Form->findChild<TScreenPreviewDialog*>()) != nullptr; }));
    return dialog;
  }
};
}  // namespace

TEST_F(ScreenPreviewWindow, ShowsThePageAsEachScreenShowsIt) {
  StartWithLargePage();
  ASSERT_TRUE(Command());
  QMenu* view = nullptr;
  for (QAction* a : Form->menuBar()->actions())
    if (a->text() == QLatin1String("&View")) view = a->menu();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->actions().contains(Command()));
  EXPECT_TRUE(Form->EditForm->SurfaceMenu->actions().contains(Command()));

  Command()->trigger();
  TScreenPreviewDialog* dialog = Opened();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->isModal());
  struct TCase {
    int Index;
    QString Summary;
    QSize Picture;  // the screen's own pixels and the bezel's
  };
  const TCase cases[] = {
      {0, QStringLiteral("Laptop 1366 × 768: shown at 80 %: 1400 × 900 on 1366 × 728"), {1394, 796}},
      {2, QStringLiteral("4K at 200 %: shown as designed at 100 %: 1400 × 900 on 1920 × 1040"), {3896, 2216}},
      {3, QStringLiteral("Small laptop 1280 × 800 at 125 %: shown at 65 %: 1400 × 900 on 1024 × 600"), {1315, 835}},
      {4, QStringLiteral("Phone in the web menu: shown at 28 %: 1400 × 900 on 390 × 844"), {1254, 2616}},
  };
  for (const TCase& c : cases) {
    dialog->ScreenList->setCurrentIndex(c.Index);
    EXPECT_EQ(dialog->SummaryLabel->text().toStdString(), c.Summary.toStdString());
    EXPECT_EQ(dialog->Shown().size(), c.Picture) << c.Summary.toStdString();
    EXPECT_FALSE(dialog->PictureLabel->pixmap().isNull());
    EXPECT_FALSE(dialog->OwnWidth->isEnabled());
  }

  // The author's own size, in logical pixels at a chosen scaling.
  dialog->ScreenList->setCurrentIndex(dialog->ScreenList->count() - 1);
  EXPECT_TRUE(dialog->OwnWidth->isEnabled());
  dialog->OwnWidth->setValue(1440);
  dialog->OwnHeight->setValue(900);
  dialog->OwnScaling->setCurrentIndex(dialog->OwnScaling->findData(150));
  EXPECT_EQ(dialog->SummaryLabel->text().toStdString(),
            "Own screen 1440 × 900 at 150 %: shown at 95 %: 1400 × 900 on 1440 × 860");
  EXPECT_EQ(dialog->Shown().size(), QSize((1440 + 28) * 3 / 2, (900 + 28) * 3 / 2));
}

TEST_F(ScreenPreviewWindow, TheKeyboardReachesEveryControlAndEachIsNamed) {
  StartWithLargePage();
  Command()->trigger();
  TScreenPreviewDialog* dialog = Opened();
  ASSERT_TRUE(dialog);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  dialog->ScreenList->setCurrentIndex(dialog->ScreenList->count() - 1);
  dialog->ScreenList->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog->ScreenList; }));
  const QList<QWidget*> expected = {dialog->ScreenList, dialog->OwnWidth,     dialog->OwnHeight,
                                    dialog->OwnScaling, dialog->SummaryLabel, dialog->CloseButton};
  for (int i = 0; i < expected.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    // A spin box's line edit holds the focus for it.
    while (focus && !expected.contains(focus)) focus = focus->parentWidget();
    ASSERT_EQ(focus, expected[i]) << i;
    EXPECT_FALSE(AccessibleName(expected[i]).isEmpty()) << i;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_FALSE(AccessibleName(dialog->PictureLabel).isEmpty());
  EXPECT_EQ(dialog->PictureLabel->accessibleDescription(), dialog->SummaryLabel->text());
  // Escape closes it, as Close does.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->findChild<TScreenPreviewDialog*>(); }));
}
