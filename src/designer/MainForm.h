// The designer's main window: menus and toolbars, the project tree above the property grid on the
// left, the design area above the template palette on the right, the status bar with the project
// folder, and the hidden editing page (AutoRunForm) that holds the page being edited.
//
// The window owns the designer's state (TDesignerState) and follows it: every edit is a command
// pushed there, and the tree, the design area and the title react to its signals.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "designer/DesignerActions.h"
#include "designer/DesignerState.h"
#include "designer/ProjectSession.h"
#include "designer/SurfaceCommands.h"
#include "designer/TemplateLists.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeWidgetItem;
class TAutoRunForm;
class TDesignArea;
class TEditForm;
class TProjectTree;
class TPropertyGrid;

// The designer's command line: a project file or folder to open instead of the start-up project,
// and --screenshot FILE, which saves a picture of the window once that project is open and ends.
struct TDesignerArguments {
  QString Project;
  QString Screenshot;
};
TDesignerArguments ParseDesignerArguments(const QStringList& arguments);

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  TDesignerState& State() const { return *FState; }
  // The commands: actions, menus, toolbars and the guarded trigger.
  TDesignerActions& Actions() const { return *FActions; }
  // The project's life cycle: start-up, New, Open, Save, the recent projects.
  TProjectSession& Session() const { return *FSession; }

  // ---- components ----
  TAutoRunForm* AutoRunForm = nullptr;  // the editing page: exists and lays out, never on screen
  TProjectTree* ProjectTreeView = nullptr;
  TPropertyGrid* PropertyGridView = nullptr;  // the property grid
  TDesignArea* DesignAreaView = nullptr;
  TEditForm* EditForm = nullptr;
  QTabWidget* TemplateTabs = nullptr;  // the object template palette
  QListWidget* ObjectTemplateList = nullptr;
  QLabel* StatusPanel = nullptr;
  QLineEdit* KeySink = nullptr;  // keyboard focus of the design surface, off screen
  QTimer StartUpTimer;           // the start-up project, once

  TPasteOffsets PasteOffsets;

  bool Showing = false;  // the property grid is being filled

  // ---- operations of the other designer parts ----

  void ShowTree();
  void UpdateTreeNodeTexts();
  void UpdateTreeNodeImages();
  void UnselectAuObjects();
  void ShowProperties();
  void RangeForm();
  void SetStatusBar();
  void MarkPageEdited(bool edited);
  void MarkProjectEdited(bool edited);
  bool ProjectEditChanged() const;
  // Redraws the design area's picture of the editing page.
  void RefreshDesign();

  // ---- the design surface ----

  // The object the tree selection names on the loaded page, or null.
  TAuObject* PrimaryObject() const;
  // Brings the tree selection in line with the objects' Selected flags.
  void DoSelect();
  // Makes object the only selected one and selects its node.
  void SelectObjectNode(TAuObject* object);
  // Enables the Edit commands for the current selection and clipboard.
  void UpdateEditCommands();

  // ---- build, run and publish ----

  // The program a build copies, unless set: the player program beside this one, else this one.
  QString ProgramFile;
  QString BuiltProgram() const;
  // "Save project?" for a project never saved, then save as; false when it stays unsaved.
  bool AskSaveProject();
  // Stores the page being edited, checks the project (the report lets the author stop), builds the
  // menu into the project folder; true when built. The project must have been saved.
  bool Compile();
  void BuildClick();
  void RunClick();
  void PublishClick();

  // ---- command handlers ----
  void DuplicatePageClick();
  void DeletePageClick();
  void PreviewPageClick();
  void MoveUpClick();
  void MoveDownClick();
  void DisplayGridClick();
  void SnapToGridClick();
  void GridSizeClick();
  void BackgroundColorClick();
  void HelpDocumentClick();
  void EditCutClick();
  void EditCopyClick();
  void EditPasteClick();
  void EditDeleteClick();
  void AlignToGridClick();
  // Alignment id 0 left, 1 right, 2 centre, 3 top, 4 bottom, 5 middle.
  void AlignSelectedObjects(int id);
  void BringToFrontClick();
  void SendToBackClick();
  void NewTabSheetClick();
  // Keyboard commands of the surface (KeySink): move or resize the selection by dx, dy.
  void MoveSelectedObject(int dx, int dy);
  void ResizeSelectedObject(int dx, int dy);
  // The start-up project: opened or created 100 ms after the window shows.
  void StartUpTimerFired();

  // ---- templates ----

  // Fills the palette's list from the group of tab index (lazily: see TTemplateListFiller).
  TTemplateListFiller* PaletteFiller = nullptr;
  void TemplateTabChanged(int index);
  // The folder of the palette's active group; empty without groups.
  QString ActiveTemplateGroupFolder() const;
  void LoadTemplateClick();
  void FormTemplatesClick();
  void AddObjectToTemplateClick();
  // The object template in file dropped on the design surface at point (surface coordinates).
  TAuObject* DropObjectTemplate(const QString& file, QPoint point);

  // The page of the tree selection (a page node or an object node below it), or null.
  TFormData* SelectedPage() const;
  // The page of the selection when a page node itself is selected.
  TFormData* SelectedPageNode() const;
  // Selects the node of entry (and the object at path below it, when given).
  void SelectPage(TFormData* entry);

 Q_SIGNALS:
  // The start-up project is open, or the designer closes for want of one.
  void StartupDone();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Connects every action of the registry to what it does.
  void ConnectCommands();
  // After a command that changed places or sizes on the surface.
  void AfterSurfaceEdit();
  void CreateLayout();
  void ConnectState();
  void FormShow();
  void ProjectTreeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void UpdateCommandStates();
  void UpdateTitle();
  void RebuildReopenMenu();
  void BuildTemplatePalette();
  void CreateTemplatePalette();
  void ApplyPageGrid();
  // Clears tree and grid and unlinks the page window before the project is replaced.
  void DetachProject();
  void ConnectSession();

  std::unique_ptr<TDesignerState> FState;
  TDesignerActions* FActions = nullptr;  // a child of the window
  TProjectSession* FSession = nullptr;   // a child of the window
  bool FShown = false;
  bool FTreeSync = false;   // the tree is being changed by the program, not the author
  bool FClosing = false;    // closing without the prompt (start-up refused)
  bool FSelecting = false;  // the author's selection is loading a page
};
