// The designer's commands as the author reaches them: every QAction with its text, shortcut, hint
// and icon, the menu bar, the toolbars and the surface's context menu built from them, which of
// them can be chosen, and the one guarded trigger through which every command runs.
//
// The registry knows no command's work: the main window connects each action to what it does
// (OnTrigger) and tells the registry what is selected, and the registry enables its actions.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "designer/ObjectPalette.h"
#include "designer/RecentProjects.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class QUndoStack;
class QWidget;

namespace DesignerActionTexts {
inline const QString ProjectMenu = QStringLiteral("&Project");
}  // namespace DesignerActionTexts

// What the Edit commands can work on, as the selection says.
struct TEditCommandContext {
  bool Object = false;    // an object of the loaded page is selected
  bool CanPaste = false;  // the clipboard holds objects and there is a place to paste them
  bool Siblings = false;  // more than one object of one container is selected
  bool Notebook = false;  // the selected object is a notebook or one of its sheets
};

// What the Form commands can work on, as the selection says.
struct TPageCommandContext {
  bool Page = false;        // a page or an object of it is selected
  bool PageLoaded = false;  // ... and that page is the loaded one
  bool PageNode = false;    // the page node itself is selected
};

class TDesignerActions : public QObject {
  Q_OBJECT

 public:
  // Makes the actions, the menus of window's menu bar and its toolbars.
  explicit TDesignerActions(QMainWindow& window);

  // ---- the guarded trigger ----

  // The property grid's commit of a value being edited: false when it rejected the value. Unset
  // while there is no grid edit to commit.
  std::function<bool()> CommitPendingValue;
  // Commits a pending property-grid edit before any command; false means the command must not run.
  bool CommitPendingEdit();
  // Whether the last commit took the value.
  bool LastCommitTaken() const { return FCommitTaken; }
  // Connects a menu command: the property grid's pending edit is committed once, before the command;
  // a value the grid refuses keeps the command from running.
  void OnTrigger(QAction* action, std::function<void()> command);

  // ---- enabled state ----

  void EnableEditCommands(const TEditCommandContext& context);
  void EnablePageCommands(const TPageCommandContext& context);
  // Undo and Redo name the step they take back or take again.
  void FollowUndoStack(QUndoStack& stack);
  // The grid toggles show the settings.
  void ShowGridSettings(bool displayGrid, bool snapToGrid);
  // The hidden gesture (Ctrl+Shift and a press on the main toolbar): shows or hides the template
  // authoring commands of the Tools menu.
  void ToggleTemplateCommands();
  // Fills Reopen with the recent projects; choosing one calls reopen with its index.
  void FillReopenMenu(const TRecentProjects& projects, const std::function<void(int)>& reopen);

  // The surface's context menu, a child of surface: the Edit commands and New TabSheet.
  QMenu* BuildSurfaceMenu(QWidget* surface);

  // ---- the actions ----

  QAction *NewProjectAction = nullptr, *OpenAction = nullptr, *SaveAction = nullptr, *SaveAsAction = nullptr,
          *BuildAction = nullptr, *RunAction = nullptr, *PublishAction = nullptr, *ExitAction = nullptr;
  QAction *UndoAction = nullptr, *RedoAction = nullptr, *EditCutAction = nullptr, *EditCopyAction = nullptr,
          *EditPasteAction = nullptr, *EditDeleteAction = nullptr, *BringToFrontAction = nullptr,
          *SendToBackAction = nullptr;
  QAction *AlignToGridAction = nullptr, *AlignLeftAction = nullptr, *AlignHorizontalCenterAction = nullptr,
          *AlignRightAction = nullptr, *AlignTopAction = nullptr, *AlignVerticalCenterAction = nullptr,
          *AlignBottomAction = nullptr;
  QAction *NewTabSheetAction = nullptr, *NewTabSheetSeparator = nullptr;  // the surface's context menu only
  QAction *AddPageAction = nullptr, *DuplicatePageAction = nullptr, *LoadTemplateAction = nullptr,
          *DeletePageAction = nullptr, *PreviewPageAction = nullptr, *MoveUpAction = nullptr, *MoveDownAction = nullptr;
  QAction *ToolBarItem = nullptr, *StatusBarItem = nullptr;
  QAction *DisplayGridAction = nullptr, *SnapToGridAction = nullptr, *FormTemplatesAction = nullptr,
          *AddObjectToTemplateAction = nullptr, *GridSizeAction = nullptr, *BackgroundColorAction = nullptr;
  QAction* HelpDocumentAction = nullptr;
  QAction* TemplatesSeparator = nullptr;

  // ---- the menus and toolbars ----

  QMenu *FileMenu = nullptr, *EditMenu = nullptr, *FormMenu = nullptr, *ToolsMenu = nullptr, *HelpMenu = nullptr;
  QMenu* ReopenMenu = nullptr;
  QMenu* AlignMenu = nullptr;  // in the Edit menu and the surface's context menu
  // The menus the designer's other parts add their commands to (Languages, Screen, Preview on Screen).
  QMenu* ProjectMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QToolBar* MainToolBar = nullptr;
  QToolBar* PaletteBar = nullptr;   // the object palette
  QActionGroup* Palette = nullptr;  // "Select" and one check button per kind
  TObjectPalette ObjectPalette;

 protected:
  // The template gesture on the main toolbar and its buttons.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus(QMainWindow& window);
  void CreateToolBars(QMainWindow& window);

  bool FCommitTaken = true;
};
