/*
 * Gives the object palette a keyboard route: a menu with one action per palette button, and an
 * event filter that turns Enter on the template list into a template drop. Both place the new
 * object at the point InsertionPoint works out from the edit surface's selection and grid. A menu
 * action checks the palette button for its kind before asking the surface to add an object, so the
 * surface adds the kind that button stands for.
 */
#include "designer/PaletteMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

#include "designer/DesignerIcons.h"
#include "designer/EditForm.h"
#include "designer/MainForm.h"
#include "designer/SurfaceLogic.h"
#include "designer/TemplateLists.h"
#include "model/ObjectStream.h"

namespace {
// Where a keyboard insertion goes, in surface coordinates.
QPoint InsertionPoint(TEditForm& surface) {
  TAuObject* root = surface.Root();
  const Surface::TGrid grid = surface.Grid();
  // The step is one grid step right and down; with no page or no selected object, the object goes
  // one step in from the page's top left.
  const QPoint step(grid.SafeX(), grid.SafeY());
  TAuObject* primary = surface.PrimaryObject();
  if (!root || !primary) return step;
  // Into the selected container, else beside the selected object in its own.
  TAuObject* container = IsContainerKind(primary->ObjectType) ? primary : Surface::ParentOf(*root, *primary);
  // A selection that sits directly on the page, or has no parent found, also goes one step in from
  // the page's corner. Otherwise the point is the container's point from GetControlPoint, moved
  // one grid step.
  if (!container || container == root) return step;
  return Surface::GetControlPoint(*root, *container) + step;
}
}  // namespace

QMenu* AddInsertObjectMenu(TMainForm& form, QMenu* parent) {
  QMenu* menu = parent->addMenu(QString::fromLatin1(PaletteMenuTexts::Title));
  menu->setObjectName(QStringLiteral("InsertObjectMenu"));
  for (const TPaletteButton& button : PaletteButtons) {
    // "Add Panel (Container)" reads "Panel (Container)" in a menu named for inserting.
    const QString text = QString::fromLatin1(button.Hint).mid(4);
    QAction* a = menu->addAction(DesignerIcons::TreeImage(GetObjectImageIndex(button.Kind)), text);
    a->setObjectName(QStringLiteral("Insert_") + QString::fromLatin1(button.Name).mid(11));
    const TObjectType kind = button.Kind;
    // kind is copied into the lambda, but form is captured by reference, so the menu's actions
    // must not fire after the main form is gone.
    form.Actions().OnTrigger(a, [&form, kind] {
      TEditForm* surface = form.EditForm;
      QAction* armed = form.Actions().ObjectPalette.Button(kind);
      if (!surface || !armed) return;
      // Checking the palette button first selects the kind the surface will add. When
      // DoAddAuObject returns false, PutSelectDown is called on the palette so this kind does not
      // stay checked.
      armed->setChecked(true);
      if (!surface->DoAddAuObject(InsertionPoint(*surface))) form.Actions().ObjectPalette.PutSelectDown();
    });
  }
  // Nothing to insert into without a page.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&form, menu] {
    // This is decided again each time the menu opens, so it follows pages opened or closed since
    // the last time.
    const bool page = form.EditForm && form.EditForm->Root();
    for (QAction* a : menu->actions()) a->setEnabled(page);
  });
  return menu;
}

namespace {
// It is installed on the template list and owned by it through the QObject parent, so it is
// deleted along with the list.
class TTemplateKeys : public QObject {
 public:
  TTemplateKeys(TMainForm& form, QListWidget& list) : QObject(&list), FForm(form), FList(list) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &FList || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only plain Enter or Return is taken. With any modifier, for other keys, or for other events,
    // false lets the list handle them as usual.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() != Qt::NoModifier)
      return false;
    QListWidgetItem* item = FList.currentItem();
    // Without a current template or an open page, the key also passes on to the list.
    if (!item || !FForm.EditForm || !FForm.EditForm->Root()) return false;
    // Commits the grid's pending value first, and inserts nothing when the grid refuses it.
    FForm.DropObjectTemplate(TemplateFileOf(item), InsertionPoint(*FForm.EditForm));
    // True consumes the key so the list does not act on it as well.
    return true;
  }

 private:
  TMainForm& FForm;
  QListWidget& FList;
};
}  // namespace

void InstallTemplateKeys(TMainForm& form) {
  // Does nothing when the main form has no template list.
  if (form.ObjectTemplateList)
    form.ObjectTemplateList->installEventFilter(new TTemplateKeys(form, *form.ObjectTemplateList));
}
