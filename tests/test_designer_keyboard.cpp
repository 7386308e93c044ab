// The designer's own windows without a mouse: the object palette and the template palette insert
// from the keyboard, Tab visits every pane of the main window, every control it reaches is named
// for screen readers, and the check report lists the accessibility findings under their own kind.
#include <QAccessible>
#include <QActionGroup>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "DesignerTestSupport.h"
#include "designer/CheckReportDialog.h"
#include "designer/EditForm.h"
#include "designer/PaletteMenu.h"
#include "designer/TemplateLibrary.h"
#include "designer/TemplateLists.h"
#include "model/PayloadsFading.h"
#include "objects/TemplatePictures.h"

namespace {

TAuObject* FindObject(TAuObject& at, const QString& name) {
  for (const auto& child : at.Objects) {
    if (child->ObjectName == name) return child.get();
    if (TAuObject* inner = FindObject(*child, name)) return inner;
  }
  return nullptr;
}

class DesignerKeyboard : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Library = Home.path() + QStringLiteral("/Library/Templates");
    SetTemplatesFolders({Library});
  }
  void TearDown() override {
    DesignerTest::TearDown();
    SetTemplatesFolders({});
  }

  // A page "Home" with a panel Box at (200, 40).
  TMainForm& StartWithPage() {
    TPageData page = MakePage(QStringLiteral("Home caption"));
    page.Width = 656;
    page.Height = 531;
    AddObject(*page.PanelObject, otPanel, QStringLiteral("Box"), {200, 40, 240, 200});
    const QString file = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), std::move(page)}});
    TMainForm& form = Start(file);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.EditForm->isVisible() && PageRoot(); }));
    return form;
  }
  TAuObject* PageRoot() { return State().LoadedPage() ? State().EditPage().PanelObject() : nullptr; }

  QMenu* InsertMenu() { return Form->menuBar()->findChild<QMenu*>(QStringLiteral("InsertObjectMenu")); }

  QString Library;
};

}  // namespace

TEST_F(DesignerKeyboard, ThePaletteIsNamedAndItsKindsAreInsertedFromTheEditMenu) {
  StartWithPage();
  // Every palette button speaks its kind.
  QToolBar* bar = Form->findChild<QToolBar*>(QStringLiteral("PaletteBar"));
  ASSERT_NE(bar, nullptr);
  for (QAction* a : Form->Actions().Palette->actions()) {
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr) << a->objectName().toStdString();
    EXPECT_FALSE(AccessibleName(button).isEmpty()) << a->objectName().toStdString();
  }

  // The same kinds, by the same names, in Edit ▸ Insert Object.
  QMenu* menu = InsertMenu();
  ASSERT_NE(menu, nullptr) << "no keyboard way into the palette";
  QStringList kinds, items;
  for (const TPaletteButton& b : PaletteButtons) kinds << QString::fromLatin1(b.Hint).mid(4);
  for (QAction* a : menu->actions()) items << a->text();
  EXPECT_EQ(items, kinds);
  // The menu sits in the menu bar's Edit menu, which Alt+E opens.
  QMenu* edit = qobject_cast<QMenu*>(menu->parentWidget());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));

  struct TCase {
    const char* Selected;  // the object selected first; null: the page
    TObjectType Kind;
    const char* Container;  // where the new object lands; null: the page
    QPoint At;
  };
  const TCase cases[] = {
      {nullptr, otShape, nullptr, {8, 8}},
      {"Box", otFadeButton, "Box", {8, 8}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(GetObjectTypeName(c.Kind).toStdString());
    if (c.Selected)
      Form->SelectObjectNode(FindObject(*PageRoot(), QString::fromLatin1(c.Selected)));
    else
      Select(PageNode(0));
    TAuObject& container = c.Container ? *FindObject(*PageRoot(), QString::fromLatin1(c.Container)) : *PageRoot();
    std::vector<const TAuObject*> before;
    for (const auto& o : container.Objects) before.push_back(o.get());
    QAction* insert = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == GetObjectTypeName(c.Kind) || a->text().startsWith(GetObjectTypeName(c.Kind) + u' ')) insert = a;
    ASSERT_NE(insert, nullptr);
    Q_EMIT menu->aboutToShow();
    ASSERT_TRUE(insert->isEnabled());
    insert->trigger();
    ASSERT_EQ(container.Objects.size(), before.size() + 1);
    // Painted kinds stack below the windowed ones: the new object is the one not there before.
    TAuObject* found = nullptr;
    for (const auto& o : container.Objects)
      if (std::find(before.begin(), before.end(), o.get()) == before.end()) found = o.get();
    ASSERT_NE(found, nullptr);
    TAuObject& made = *found;
    EXPECT_EQ(made.ObjectType, c.Kind);
    EXPECT_EQ(QPoint(made.Left, made.Top), c.At);
    // Selected, so that the keyboard moves and sizes it next; the palette is back on "Select".
    EXPECT_EQ(Form->EditForm->PrimaryObject(), &made);
    EXPECT_EQ(Form->Actions().ObjectPalette.ArmedKind(), -1);
  }
}

TEST_F(DesignerKeyboard, EnterOnATemplateInsertsIt) {
  const QString group = Library + QStringLiteral("/Objects/Cards");
  ASSERT_TRUE(QDir().mkpath(group));
  auto card = NewAuObject(otShape, QStringLiteral("Card"));
  static_cast<TShapePayload&>(*card->Payload).Caption = QStringLiteral("Card");
  TError error;
  ASSERT_TRUE(SaveObjectTemplate(group + QStringLiteral("/Shape001"), *card,
                                 TemplateBitmapBytes(ObjectTemplateIcon(*card)), error));
  StartWithPage();
  Form->PaletteFiller->FinishNow();
  ASSERT_EQ(Form->ObjectTemplateList->count(), 1);
  EXPECT_EQ(AccessibleName(Form->ObjectTemplateList), QStringLiteral("Object templates"));
  Form->SelectObjectNode(FindObject(*PageRoot(), QStringLiteral("Box")));
  Form->ObjectTemplateList->setFocus();
  Form->ObjectTemplateList->setCurrentRow(0);
  TAuObject& box = *FindObject(*PageRoot(), QStringLiteral("Box"));
  // The grid's pending value is committed once first; a refused one keeps the template out.
  const std::function<bool()> grid = Form->Actions().CommitPendingValue;
  int commits = 0;
  Form->Actions().CommitPendingValue = [&] {
    ++commits;
    return false;
  };
  QTest::keyClick(Form->ObjectTemplateList, Qt::Key_Return);
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(box.Objects.empty());
  int beforeInsertion = 0;
  Form->Actions().CommitPendingValue = [&] {
    beforeInsertion += box.Objects.empty() ? 1 : 0;
    return grid();
  };
  QTest::keyClick(Form->ObjectTemplateList, Qt::Key_Return);
  EXPECT_EQ(beforeInsertion, 1) << "committed once before the template goes in";
  Form->Actions().CommitPendingValue = grid;
  ASSERT_EQ(box.Objects.size(), 1u) << "Enter inserts the template into the selected container";
  EXPECT_EQ(box.Objects[0]->ObjectType, otShape);
  EXPECT_EQ(QPoint(box.Objects[0]->Left, box.Objects[0]->Top), QPoint(8, 8));
}

// Tab from the project tree goes round every pane and comes back; whatever it visits is named.
TEST_F(DesignerKeyboard, TabVisitsEveryPaneAndEveryStopIsNamed) {
  const QString group = Library + QStringLiteral("/Objects/Cards");
  ASSERT_TRUE(QDir().mkpath(group));
  StartWithPage();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->ProjectTreeView->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Form->ProjectTreeView; }));
  QList<QWidget*> visited;
  for (int i = 0; i < 40; ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (i > 0 && focus == Form->ProjectTreeView) break;
    visited << focus;
    // The property grid keeps Tab for going from cell to cell; Ctrl+Tab leaves it, as it leaves any
    // control that keeps Tab.
    const bool keepsTab =
        qobject_cast<QAbstractItemView*>(focus) && qobject_cast<QAbstractItemView*>(focus)->tabKeyNavigation();
    QTest::keyClick(focus, Qt::Key_Tab, keepsTab ? Qt::ControlModifier : Qt::NoModifier);
  }
  QStringList unnamed;
  for (QWidget* w : visited)
    if (AccessibleName(w).isEmpty())
      unnamed << w->objectName() + u'(' + QString::fromLatin1(w->metaObject()->className()) + u')';
  QStringList stops;
  for (QWidget* w : visited) stops << w->objectName() + u'(' + QString::fromLatin1(w->metaObject()->className()) + u')';
  EXPECT_EQ(unnamed.join(u' '), QString()) << stops.join(u' ').toStdString();
  const auto reached = [&](QWidget* pane) {
    return std::any_of(visited.begin(), visited.end(),
                       [pane](QWidget* w) { return w == pane || pane->isAncestorOf(w); });
  };
  EXPECT_TRUE(reached(Form->PropertyGridView->View())) << "the property grid";
  EXPECT_TRUE(reached(Form->DesignAreaView)) << "the design surface: " << stops.join(u' ').toStdString();
  EXPECT_TRUE(reached(Form->TemplateTabs)) << "the template palette";
}

TEST(CheckReport, TheAccessibilitySectionIsNamedAndTheKeyboardWalksTheDialog) {
  TCheckProblem error{TCheckSeverity::Error,
                      QStringLiteral("Main"),
                      QStringLiteral("Go"),
                      QStringLiteral("OnClick"),
                      QStringLiteral("action 1 (OpenRunFile)"),
                      QStringLiteral("the file \"\\a.pdf\" does not exist")};
  TCheckProblem faint{TCheckSeverity::Warning,
                      QStringLiteral("Main"),
                      QStringLiteral("Faint"),
                      {},
                      {},
                      QStringLiteral("white text on #DDDDDD has contrast 1.4:1, needs 4.5:1")};
  faint.Section = TCheckSection::Accessibility;
  TCheckReportDialog dialog({error, faint});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.List->topLevelItem(0)->text(0), QStringLiteral("Error"));
  EXPECT_EQ(dialog.List->topLevelItem(1)->text(0), QStringLiteral("Accessibility"));
  // Enter does not build a project with problems.
  EXPECT_TRUE(dialog.Cancel->isDefault());
  EXPECT_FALSE(dialog.BuildAnyway->isDefault());
  // The list first, then the two buttons, each named.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.List; }));
  QList<QWidget*> order;
  for (int i = 0; i < 3; ++i) {
    QWidget* focus = QApplication::focusWidget();
    order << focus;
    EXPECT_FALSE(AccessibleName(focus).isEmpty()) << focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(order, (QList<QWidget*>{dialog.List, dialog.BuildAnyway, dialog.Cancel}));
  EXPECT_EQ(QApplication::focusWidget(), dialog.List) << "and round again";
}
