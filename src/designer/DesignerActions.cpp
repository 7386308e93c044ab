/*
 * Builds every command of the designer as one QAction, then places those same action objects in
 * the menu bar, the main toolbar and, on request, the surface's context menu, so enabling or
 * hiding an action changes every place it appears. The constructor runs CreateActions before
 * CreateMenus and CreateToolBars because both read the action pointers. Commands connected through
 * OnTrigger run only after CommitPendingEdit returns true. The window reports the selection
 * through EnableEditCommands and EnablePageCommands, and an event filter on the main toolbar turns
 * a Ctrl+Shift press into the template-command toggle.
 */
#include "designer/DesignerActions.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <optional>

#include "designer/DesignerIcons.h"
#include "designer/PageCommands.h"
#include "designer/SurfaceCommands.h"

using DesignerIcons::TTool;

// The window is the QObject parent, so the registry dies with the window; CreateActions reuses
// parent() as the owner of every action.
TDesignerActions::TDesignerActions(QMainWindow& window) : QObject(&window) {
  CreateActions();
  CreateMenus(window);
  CreateToolBars(window);
  // This must follow CreateToolBars, since MainToolBar is null until then; both bar toggles start
  // checked, matching bars that start visible.
  connect(ToolBarItem, &QAction::toggled, MainToolBar, &QToolBar::setVisible);
  // The window is the connection's context, so the lambda's reference to it cannot outlive it.
  connect(StatusBarItem, &QAction::toggled, &window, [&window](bool on) { window.statusBar()->setVisible(on); });
}

void TDesignerActions::CreateActions() {
  QObject* owner = parent();
  // An empty key or hint leaves the shortcut or the tips unset; the tool tip and the status tip
  // always share the same hint, and only actions given a TTool get an icon.
  const auto make = [owner](const QString& text, const QKeySequence& key = {}, const QString& hint = {},
                            std::optional<TTool> icon = std::nullopt) {
    auto* action = new QAction(text, owner);
    if (!key.isEmpty()) action->setShortcut(key);
    if (!hint.isEmpty()) {
      action->setToolTip(hint);
      action->setStatusTip(hint);
    }
    if (icon) action->setIcon(DesignerIcons::ToolIcon(*icon));
    return action;
  };
  NewProjectAction = make(QStringLiteral("New Project..."), {}, QStringLiteral("New Project"), TTool::NewProject);
  OpenAction = make(QStringLiteral("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open"), TTool::Open);
  SaveAction = make(QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save"), TTool::Save);
  SaveAsAction = make(QStringLiteral("Save As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  BuildAction =
      make(QStringLiteral("Build"), QKeySequence(Qt::CTRL | Qt::Key_F9), QStringLiteral("Build"), TTool::Build);
  RunAction = make(QStringLiteral("Run..."), QKeySequence(Qt::Key_F9), QStringLiteral("Run"), TTool::Run);
  PublishAction = make(QStringLiteral("Publish..."), {}, QStringLiteral("Publish"), TTool::Publish);
  ExitAction = make(QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));

  UndoAction = make(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), QStringLiteral("Undo"), TTool::Undo);
  RedoAction = make(QStringLiteral("&Redo"), {}, QStringLiteral("Redo"), TTool::Redo);
  // setShortcuts replaces the shortcut list, which gives Redo two shortcuts; that is why make gets
  // no key for it.
  RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  EditCutAction = make(QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopyAction =
      make(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("Copy"), TTool::Copy);
  EditPasteAction =
      make(QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), QStringLiteral("Paste"), TTool::Paste);
  EditDeleteAction = make(QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  BringToFrontAction = make(SurfaceTexts::BringToFront);
  SendToBackAction = make(SurfaceTexts::SendToBack);
  AlignToGridAction = make(SurfaceTexts::AlignToGrid);
  AlignLeftAction = make(QStringLiteral("Align Left"));
  // The horizontal and the vertical centre actions share the text "Align Center"; only their group
  // in the Align submenu, between separators, tells them apart.
  AlignHorizontalCenterAction = make(QStringLiteral("Align Center"));
  AlignRightAction = make(QStringLiteral("Align Right"));
  AlignTopAction = make(QStringLiteral("Align Top"));
  AlignVerticalCenterAction = make(QStringLiteral("Align Center"));
  AlignBottomAction = make(QStringLiteral("Align Bottom"));
  NewTabSheetAction = make(QStringLiteral("New TabSheet"));

  AddPageAction = make(QStringLiteral("Add Form"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
                       QStringLiteral("Add Form"), TTool::AddForm);
  DuplicatePageAction = make(PageCommandTexts::DuplicateForm);
  LoadTemplateAction =
      make(QStringLiteral("Load Template..."), {}, QStringLiteral("Load Template"), TTool::LoadTemplate);
  DeletePageAction = make(PageCommandTexts::DeleteForm);
  PreviewPageAction = make(QStringLiteral("Preview Form..."), {}, QStringLiteral("Preview Form"), TTool::PreviewForm);
  MoveUpAction = make(PageCommandTexts::MoveUp);
  MoveDownAction = make(PageCommandTexts::MoveDown);

  ToolBarItem = make(QStringLiteral("Toolbar"));
  StatusBarItem = make(QStringLiteral("Status Bar"));
  DisplayGridAction = make(QStringLiteral("Display Grid"));
  SnapToGridAction = make(QStringLiteral("Snap to Grid"));
  // All four toggles start checked; ShowGridSettings later replaces the state of the grid pair.
  for (QAction* a : {ToolBarItem, StatusBarItem, DisplayGridAction, SnapToGridAction}) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  FormTemplatesAction = make(QStringLiteral("Form Templates..."));
  AddObjectToTemplateAction = make(QStringLiteral("Add Object to Template..."));
  GridSizeAction = make(QStringLiteral("Grid Size..."));
  BackgroundColorAction = make(QStringLiteral("Background Color..."));
  HelpDocumentAction = make(QStringLiteral("Help Document..."), QKeySequence(Qt::Key_F1));
}

void TDesignerActions::CreateMenus(QMainWindow& window) {
  QMenuBar* bar = window.menuBar();
  // Keeps the menu bar inside the window even on platforms that offer a global menu bar.
  bar->setNativeMenuBar(false);

  FileMenu = bar->addMenu(QStringLiteral("&File"));
  FileMenu->addAction(NewProjectAction);
  FileMenu->addAction(OpenAction);
  // Left empty here; FillReopenMenu fills it.
  ReopenMenu = FileMenu->addMenu(QStringLiteral("Reopen"));
  FileMenu->addAction(SaveAction);
  FileMenu->addAction(SaveAsAction);
  FileMenu->addSeparator();
  FileMenu->addAction(BuildAction);
  FileMenu->addAction(RunAction);
  FileMenu->addAction(PublishAction);
  FileMenu->addSeparator();
  FileMenu->addAction(ExitAction);

  // Ends with the Insert Object menu, which the window adds.
  EditMenu = bar->addMenu(QStringLiteral("&Edit"));
  EditMenu->addAction(UndoAction);
  EditMenu->addAction(RedoAction);
  EditMenu->addSeparator();
  for (QAction* a : {EditCutAction, EditCopyAction, EditPasteAction, EditDeleteAction}) EditMenu->addAction(a);
  EditMenu->addSeparator();
  // One Align submenu, shown by the Edit menu and by the surface's context menu.
  AlignMenu = new QMenu(QStringLiteral("Align"), &window);
  AlignMenu->addAction(AlignToGridAction);
  AlignMenu->addSeparator();
  for (QAction* a : {AlignLeftAction, AlignHorizontalCenterAction, AlignRightAction}) AlignMenu->addAction(a);
  AlignMenu->addSeparator();
  for (QAction* a : {AlignTopAction, AlignVerticalCenterAction, AlignBottomAction}) AlignMenu->addAction(a);
  EditMenu->addMenu(AlignMenu);
  EditMenu->addSeparator();
  EditMenu->addAction(BringToFrontAction);
  EditMenu->addAction(SendToBackAction);
  EditMenu->addSeparator();

  FormMenu = bar->addMenu(QStringLiteral("F&orm"));
  for (QAction* a : {AddPageAction, DuplicatePageAction, LoadTemplateAction, DeletePageAction, PreviewPageAction})
    FormMenu->addAction(a);
  FormMenu->addSeparator();
  FormMenu->addAction(MoveUpAction);
  FormMenu->addAction(MoveDownAction);

  // Filled by the project's settings commands (Languages, Screen), installed beside the window.
  ProjectMenu = bar->addMenu(DesignerActionTexts::ProjectMenu);
  ProjectMenu->setObjectName(QStringLiteral("ProjectMenu"));

  ViewMenu = bar->addMenu(QStringLiteral("&View"));
  ViewMenu->addAction(ToolBarItem);
  ViewMenu->addAction(StatusBarItem);

  ToolsMenu = bar->addMenu(QStringLiteral("&Tools"));
  ToolsMenu->addAction(DisplayGridAction);
  ToolsMenu->addAction(SnapToGridAction);
  // Kept so that ToggleTemplateCommands can hide and show it together with the two authoring
  // commands.
  TemplatesSeparator = ToolsMenu->addSeparator();
  ToolsMenu->addAction(FormTemplatesAction);
  ToolsMenu->addAction(AddObjectToTemplateAction);
  ToolsMenu->addSeparator();
  ToolsMenu->addAction(GridSizeAction);
  ToolsMenu->addAction(BackgroundColorAction);
  // The authoring commands stay out of sight until the gesture shows them.
  for (QAction* a : {TemplatesSeparator, FormTemplatesAction, AddObjectToTemplateAction}) a->setVisible(false);

  HelpMenu = bar->addMenu(QStringLiteral("&Help"));
  HelpMenu->addAction(HelpDocumentAction);
}

void TDesignerActions::CreateToolBars(QMainWindow& window) {
  MainToolBar = window.addToolBar(QStringLiteral("Commands"));
  MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
  MainToolBar->setMovable(false);
  MainToolBar->setIconSize(QSize(20, 20));
  for (QAction* a : {NewProjectAction, OpenAction, SaveAction}) MainToolBar->addAction(a);
  MainToolBar->addSeparator();
  for (QAction* a : {BuildAction, RunAction, PublishAction}) MainToolBar->addAction(a);
  MainToolBar->addSeparator();
  for (QAction* a : {UndoAction, RedoAction, EditCopyAction, EditPasteAction}) MainToolBar->addAction(a);
  MainToolBar->addSeparator();
  for (QAction* a : {AddPageAction, LoadTemplateAction, PreviewPageAction}) MainToolBar->addAction(a);
  // The filter has to be installed after the last addAction, because findChildren finds only the
  // tool buttons that exist now; a button added later would not see the gesture.
  MainToolBar->installEventFilter(this);
  for (QToolButton* button : MainToolBar->findChildren<QToolButton*>()) button->installEventFilter(this);

  // The object palette: "Select" and one check button per kind, exactly one of them down. The
  // design surface inserts the armed kind.
  PaletteBar = window.addToolBar(QStringLiteral("Objects"));
  PaletteBar->setObjectName(QStringLiteral("PaletteBar"));
  PaletteBar->setMovable(false);
  PaletteBar->setIconSize(QSize(20, 20));
  // Owned by the window; ObjectPalette.Build puts the palette's actions into both the bar and the
  // group.
  Palette = new QActionGroup(&window);
  ObjectPalette.Build(PaletteBar, Palette);
}

// Each call makes a new menu and points NewTabSheetSeparator at that menu's separator, so
// EnableEditCommands shows or hides the separator of the latest menu only.
QMenu* TDesignerActions::BuildSurfaceMenu(QWidget* surface) {
  // The surface's context menu forwards to the Edit commands.
  auto* menu = new QMenu(surface);
  menu->setObjectName(QStringLiteral("SurfaceMenu"));
  menu->addAction(NewTabSheetAction);
  NewTabSheetSeparator = menu->addSeparator();
  for (QAction* a : {EditCutAction, EditCopyAction, EditPasteAction, EditDeleteAction}) menu->addAction(a);
  menu->addSeparator();
  menu->addMenu(AlignMenu);
  menu->addSeparator();
  menu->addAction(BringToFrontAction);
  menu->addAction(SendToBackAction);
  return menu;
}

// ---- the guarded trigger ----

bool TDesignerActions::CommitPendingEdit() {
  // Only the property grid can hold an edit not yet taken; it commits (or rejects) it here.
  FCommitTaken = true;
  // When no grid edit is pending, CommitPendingValue is unset, FCommitTaken stays true and the
  // command runs; LastCommitTaken reports this same result afterwards.
  if (CommitPendingValue) FCommitTaken = CommitPendingValue();
  return FCommitTaken;
}

// Each call adds another connection; a refused commit silently skips the command, and the action
// shows no sign of it.
void TDesignerActions::OnTrigger(QAction* action, std::function<void()> command) {
  connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
    if (CommitPendingEdit()) command();
  });
}

// ---- enabled state ----

void TDesignerActions::EnableEditCommands(const TEditCommandContext& context) {
  // Cut, Copy, Delete, Align to Grid and the z-order commands need only one selected object. With
  // one object selected (Object true, Siblings false), Align to Grid is enabled but Align Left is
  // not.
  for (QAction* a :
       {EditCutAction, EditCopyAction, EditDeleteAction, AlignToGridAction, BringToFrontAction, SendToBackAction})
    a->setEnabled(context.Object);
  // Paste depends only on CanPaste, not on whether an object is selected.
  EditPasteAction->setEnabled(context.CanPaste);
  for (QAction* a : {AlignLeftAction, AlignHorizontalCenterAction, AlignRightAction, AlignTopAction,
                     AlignVerticalCenterAction, AlignBottomAction})
    a->setEnabled(context.Siblings);
  // Notebook hides New TabSheet rather than disabling it; the separator is checked for null
  // because it exists only once BuildSurfaceMenu has run.
  NewTabSheetAction->setVisible(context.Notebook);
  if (NewTabSheetSeparator) NewTabSheetSeparator->setVisible(context.Notebook);
}

void TDesignerActions::EnablePageCommands(const TPageCommandContext& context) {
  DuplicatePageAction->setEnabled(context.Page);
  DeletePageAction->setEnabled(context.Page);
  // Preview needs the page to be the loaded one: selecting a page that is not loaded enables
  // Duplicate and Delete but not Preview.
  PreviewPageAction->setEnabled(context.Page && context.PageLoaded);
  // Moving needs the page node itself; an object on the page is not enough.
  MoveUpAction->setEnabled(context.PageNode);
  MoveDownAction->setEnabled(context.PageNode);
}

void TDesignerActions::FollowUndoStack(QUndoStack& stack) {
  // The label names the step, e.g. an undo text "Move" gives "&Undo Move"; with nothing to undo
  // the label is a plain "&Undo" and the action is disabled.
  const auto update = [this, &stack] {
    UndoAction->setEnabled(stack.canUndo());
    RedoAction->setEnabled(stack.canRedo());
    UndoAction->setText(stack.canUndo() ? QStringLiteral("&Undo ") + stack.undoText() : QStringLiteral("&Undo"));
    RedoAction->setText(stack.canRedo() ? QStringLiteral("&Redo ") + stack.redoText() : QStringLiteral("&Redo"));
  };
  connect(&stack, &QUndoStack::indexChanged, this, update);
  connect(&stack, &QUndoStack::canUndoChanged, this, update);
  connect(&stack, &QUndoStack::canRedoChanged, this, update);
  // Called once now so that the actions match the stack's state before any signal arrives.
  update();
}

void TDesignerActions::ShowGridSettings(bool displayGrid, bool snapToGrid) {
  DisplayGridAction->setChecked(displayGrid);
  SnapToGridAction->setChecked(snapToGrid);
}

void TDesignerActions::ToggleTemplateCommands() {
  // The Form Templates action's visibility is the toggle's only state; the separator and Add
  // Object to Template always follow it.
  const bool show = !FormTemplatesAction->isVisible();
  for (QAction* a : {TemplatesSeparator, FormTemplatesAction, AddObjectToTemplateAction}) a->setVisible(show);
}

bool TDesignerActions::eventFilter(QObject* watched, QEvent* event) {
  // Only presses are handled, and every other event passes through untouched.
  if (event->type() != QEvent::MouseButtonPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Accepts the toolbar itself or a direct child of it, which is where its tool buttons are.
  if (!widget || (widget != MainToolBar && widget->parentWidget() != MainToolBar)) return false;
  const Qt::KeyboardModifiers wanted = Qt::ControlModifier | Qt::ShiftModifier;
  // Both Ctrl and Shift must be held; Ctrl alone masks to Ctrl, which is not equal to wanted, so
  // the press goes through. Other keys held as well, such as Alt, do not stop the gesture.
  if ((static_cast<QMouseEvent*>(event)->modifiers() & wanted) != wanted) return false;
  ToggleTemplateCommands();
  // Swallowing the press means the button never goes down, so the release that follows triggers
  // nothing.
  return true;  // the button under the press does not run its command
}

void TDesignerActions::FillReopenMenu(const TRecentProjects& projects, const std::function<void(int)>& reopen) {
  // Clearing drops the previous entries and their connections, so refilling never duplicates them.
  ReopenMenu->clear();
  int shown = 0;
  // shown numbers the visible entries one after another, while the slot index i is what gets
  // passed on. Example: slot 0 empty and slot 1 filled gives "&1 Name (folder)" with data 1, which
  // calls reopen(1).
  for (int i = 0; i < RecentProjectCount; ++i) {
    const TRecentProject& entry = projects[i];
    if (entry.IsEmpty()) continue;
    const QString text = QStringLiteral("&%1 %2 (%3)")
                             .arg(shown + 1)
                             .arg(entry.ProjectName.isEmpty() ? QStringLiteral("-") : entry.ProjectName,
                                  QDir::toNativeSeparators(entry.ProjectFolder));
    QAction* action = ReopenMenu->addAction(text);
    action->setData(i);
    connect(action, &QAction::triggered, this, [reopen, i] { reopen(i); });
    ++shown;
  }
  // When every slot is empty, the menu holds one disabled "(none)" entry, so it never opens empty.
  if (shown == 0) ReopenMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}
