/*
 * Runs the designer's main window: it builds the page tree, property grid, design area and
 * template tabs around a hidden page window, wires the menu commands to the session and surface
 * commands, and keeps the tree, grid, design surface and command states in step with the shared
 * designer state. Control flows in two directions: the author's selection in the tree loads pages
 * and selects objects through ProjectTreeChanged, while signals from the state (pages inserted,
 * moved, loaded, changed) update the tree and views. Program-made tree changes are wrapped in a
 * TTreeSync guard so that ProjectTreeChanged ignores them, and the FSelecting flag tells the
 * page-loaded handler that ProjectTreeChanged will finish the work itself. The start-up project
 * opens from a single-shot timer after the first show, and closing asks for any pending grid edit
 * and unsaved changes first.
 */
#include "designer/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

#include "designer/CDBurnerForm.h"
#include "designer/DesignerActions.h"
#include "designer/DesignerDialogs.h"
#include "designer/DesignerIcons.h"
#include "designer/DesignerSettings.h"
#include "designer/EditForm.h"
#include "designer/LanguagesForm.h"
#include "designer/PageCommands.h"
#include "designer/PaletteMenu.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyGrid.h"
#include "designer/ScreenPreviewDialog.h"
#include "designer/ScreenSettingsBox.h"
#include "model/ClipboardBlock.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"
#include "model/PayloadsStandard.h"
#include "objects/Clipboard.h"
#include "objects/Containers.h"
#include "player/AutoRunForm.h"
#include "player/Shell.h"
#include "player/Startup.h"

using DesignerIcons::TTool;

// Index 0 is skipped as the program's own name; the first argument not starting with "--" becomes
// the project and later ones are ignored, as are unknown "--" options.
TDesignerArguments ParseDesignerArguments(const QStringList& arguments) {
  TDesignerArguments result;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--screenshot")) {
      // "--screenshot" takes the next argument as its value only when there is one; a trailing
      // "--screenshot" leaves Screenshot empty.
      if (i + 1 < arguments.size()) result.Screenshot = arguments[++i];
    } else if (a.startsWith(QLatin1String("--screenshot="))) {
      // 13 is the length of "--screenshot=", so "--screenshot=shot.png" yields "shot.png".
      result.Screenshot = a.mid(13);
    } else if (!a.startsWith(QLatin1String("--")) && result.Project.isEmpty()) {
      result.Project = a;
    }
  }
  return result;
}

namespace {
// The absolute folder of a file, passed through ExcludeTrailingDelimiter; used for the status
// bar's folder text.
QString FolderOf(const QString& fileName) { return ExcludeTrailingDelimiter(QFileInfo(fileName).absolutePath()); }

// A guard for changes the program makes to the tree, which are no selection by the author.
class TTreeSync {
 public:
  // Saves the flag's previous value and sets it, so nested guards work: an inner guard restores
  // true, not false, and only the outermost one clears the flag.
  explicit TTreeSync(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TTreeSync() { FFlag = FWas; }
  // Copying is refused because two guards on one flag would both restore it on destruction.
  TTreeSync(const TTreeSync&) = delete;
  TTreeSync& operator=(const TTreeSync&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};
}  // namespace

// ---- creation ----

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowIcon(DesignerIcons::AppIcon());

  // The editing page: a page window of its own that exists, lays out and is drawn, but never
  // reaches the screen.
  AutoRunForm = new TAutoRunForm(this);
  // WA_DontShowOnScreen lets the page's controls be created, laid out and painted for the design
  // surface without a window ever appearing; WA_QuitOnClose off keeps its closing from ending the
  // application.
  AutoRunForm->setObjectName(QStringLiteral("AutoRunForm"));
  AutoRunForm->setAttribute(Qt::WA_DontShowOnScreen);
  AutoRunForm->setAttribute(Qt::WA_QuitOnClose, false);
  // The designer state is built on the editing page, so the page window must exist before it, and
  // the session, layout and connections below all need the state.
  FState = std::make_unique<TDesignerState>(*AutoRunForm);

  // The actions come before CreateLayout, which asks them for the surface menu and hands them the
  // grid's commit callback, and before AddInsertObjectMenu, which fills their Edit menu.
  FActions = new TDesignerActions(*this);
  FSession = new TProjectSession(*FState, this);
  CreateLayout();
  ConnectCommands();
  AddInsertObjectMenu(*this, FActions->EditMenu);
  ConnectState();
  ConnectSession();
  CreateTemplatePalette();
  AddLanguagesCommand(*this);
  InstallScreenPreview(*this);
  InstallScreenSettingsCommand(*this);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());

  // The timer is only armed here; FormShow starts it on the first show, and 100 ms later
  // StartUpTimerFired opens the start-up project once the window is up.
  StartUpTimer.setSingleShot(true);
  StartUpTimer.setInterval(100);
  connect(&StartUpTimer, &QTimer::timeout, this, &TMainForm::StartUpTimerFired);
  UpdateTitle();
  UpdateCommandStates();
}

TMainForm::~TMainForm() {
  StartUpTimer.stop();
  // The history holds pages taken out of the project; it goes first, and the tree lets go of
  // every record before the editing page frees them.
  TTreeSync sync(FTreeSync);
  // The guard stops ProjectTreeChanged from reacting to the tree being emptied, and disconnecting
  // the state keeps its signals from reaching the half-destroyed window.
  FState->ResetHistory();
  disconnect(FState.get(), nullptr, this, nullptr);
  ProjectTreeView->ClearAll();
}

void TMainForm::ConnectCommands() {
  TDesignerActions& a = *FActions;
  a.OnTrigger(a.NewProjectAction, [this] { FSession->NewProjectCommand(); });
  a.OnTrigger(a.OpenAction, [this] { FSession->OpenCommand(); });
  a.OnTrigger(a.SaveAction, [this] { FSession->SaveCommand(); });
  a.OnTrigger(a.SaveAsAction, [this] { FSession->SaveProjectAs(); });
  a.OnTrigger(a.ExitAction, [this] { close(); });
  a.OnTrigger(a.BuildAction, [this] { BuildClick(); });
  a.OnTrigger(a.RunAction, [this] { RunClick(); });
  a.OnTrigger(a.PublishAction, [this] { PublishClick(); });
  // Undo and redo act on the state's stack; the view follows through the state's signals and
  // indexChanged, not through these lambdas.
  a.OnTrigger(a.UndoAction, [this] { FState->UndoStack().undo(); });
  a.OnTrigger(a.RedoAction, [this] { FState->UndoStack().redo(); });
  a.OnTrigger(a.AddPageAction, [this] { AddPage(*FState); });
  a.OnTrigger(a.DuplicatePageAction, [this] { DuplicatePageClick(); });
  a.OnTrigger(a.DeletePageAction, [this] { DeletePageClick(); });
  a.OnTrigger(a.PreviewPageAction, [this] { PreviewPageClick(); });
  a.OnTrigger(a.MoveUpAction, [this] { MoveUpClick(); });
  a.OnTrigger(a.MoveDownAction, [this] { MoveDownClick(); });
  // A refused grid value also puts the check mark back, so these two commit by themselves.
  connect(a.DisplayGridAction, &QAction::triggered, this, &TMainForm::DisplayGridClick);
  connect(a.SnapToGridAction, &QAction::triggered, this, &TMainForm::SnapToGridClick);
  a.OnTrigger(a.GridSizeAction, [this] { GridSizeClick(); });
  a.OnTrigger(a.BackgroundColorAction, [this] { BackgroundColorClick(); });
  a.OnTrigger(a.HelpDocumentAction, [this] { HelpDocumentClick(); });
  a.OnTrigger(a.EditCutAction, [this] { EditCutClick(); });
  a.OnTrigger(a.EditCopyAction, [this] { EditCopyClick(); });
  a.OnTrigger(a.EditPasteAction, [this] { EditPasteClick(); });
  a.OnTrigger(a.EditDeleteAction, [this] { EditDeleteClick(); });
  a.OnTrigger(a.AlignToGridAction, [this] { AlignToGridClick(); });
  // The number picks the alignment in SurfaceCommands::AlignSelectedObjects and does not follow
  // the menu order: left 0, right 1, horizontal centre 2, top 3, bottom 4, vertical centre 5.
  a.OnTrigger(a.AlignLeftAction, [this] { AlignSelectedObjects(0); });
  a.OnTrigger(a.AlignHorizontalCenterAction, [this] { AlignSelectedObjects(2); });
  a.OnTrigger(a.AlignRightAction, [this] { AlignSelectedObjects(1); });
  a.OnTrigger(a.AlignTopAction, [this] { AlignSelectedObjects(3); });
  a.OnTrigger(a.AlignVerticalCenterAction, [this] { AlignSelectedObjects(5); });
  a.OnTrigger(a.AlignBottomAction, [this] { AlignSelectedObjects(4); });
  a.OnTrigger(a.BringToFrontAction, [this] { BringToFrontClick(); });
  a.OnTrigger(a.SendToBackAction, [this] { SendToBackClick(); });
  a.OnTrigger(a.NewTabSheetAction, [this] { NewTabSheetClick(); });
  a.OnTrigger(a.LoadTemplateAction, [this] { LoadTemplateClick(); });
  a.OnTrigger(a.FormTemplatesAction, [this] { FormTemplatesClick(); });
  a.OnTrigger(a.AddObjectToTemplateAction, [this] { AddObjectToTemplateClick(); });
  // The clipboard can change from other programs, so Paste's enabled state is recomputed whenever
  // its content changes, as well as each time the Edit menu opens.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::UpdateEditCommands);
  connect(a.ReopenMenu, &QMenu::aboutToShow, this, &TMainForm::RebuildReopenMenu);
  connect(a.EditMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateEditCommands);
  connect(a.FormMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateCommandStates);
}

void TMainForm::CreateLayout() {
  ProjectTreeView = new TProjectTree(this);
  PropertyGridView = new TPropertyGrid(*FState, this);
  // Choosing an object in the grid goes through the same path as choosing its tree node.
  PropertyGridView->SelectObject = [this](TAuObject* object) { SelectObjectNode(object); };
  // The actions reach the grid's pending value through this callback; CommitPendingEdit elsewhere
  // relies on it.
  FActions->CommitPendingValue = [this] { return PropertyGridView->CommitPending(); };

  auto* left = new QSplitter(Qt::Vertical, this);
  left->addWidget(ProjectTreeView);
  left->addWidget(PropertyGridView);
  // The grid gets the larger share: a kind's rows outnumber a project's tree nodes.
  left->setStretchFactor(0, 2);
  left->setStretchFactor(1, 3);

  DesignAreaView = new TDesignArea(this);
  // The surface draws the hidden page window and is placed into the design area; it stays hidden
  // until a page is loaded and shown.
  EditForm = new TEditForm;
  EditForm->SetOwner(this);
  EditForm->SetPage(AutoRunForm);
  DesignAreaView->SetForm(EditForm);
  EditForm->hide();
  EditForm->SurfaceMenu = FActions->BuildSurfaceMenu(EditForm);
  DesignAreaView->SetBackColor(DesignSettings.DesignBackColor);

  TemplateTabs = new QTabWidget(this);
  TemplateTabs->setObjectName(QStringLiteral("TemplateTabs"));
  TemplateTabs->setMinimumHeight(96);
  // The template list starts hidden and without a tab; the template palette code places it later.
  ObjectTemplateList = new TTemplateList(this);  // moves onto the active template tab when there is one
  ObjectTemplateList->hide();
  ObjectTemplateList->setObjectName(QStringLiteral("ObjectTemplateList"));
  InstallTemplateKeys(*this);

  auto* right = new QSplitter(Qt::Vertical, this);
  right->addWidget(DesignAreaView);
  right->addWidget(TemplateTabs);
  right->setStretchFactor(0, 5);
  right->setStretchFactor(1, 1);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 4);
  // Starting sizes in pixels for the three splitters; the stretch factors decide how extra space
  // is shared when the window is resized.
  split->setSizes({340, 940});
  left->setSizes({280, 420});
  right->setSizes({560, 140});
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->addWidget(split);
  setCentralWidget(central);

  // Outside the layout and off the client area: it only takes the keyboard.
  KeySink = new QLineEdit(central);
  KeySink->setObjectName(QStringLiteral("KeySink"));
  KeySink->setMaxLength(1);
  KeySink->setGeometry(-200, -200, 20, 20);
  KeySink->installEventFilter(this);
  // What Tab reaches for the page being designed: named for what it does.
  KeySink->setAccessibleName(QStringLiteral("Design surface"));
  KeySink->setAccessibleDescription(QStringLiteral("Ctrl+arrows move the selected objects, Shift+arrows size them"));

  StatusPanel = new QLabel(this);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->addWidget(StatusPanel, 1);

  connect(ProjectTreeView, &QTreeWidget::currentItemChanged, this, &TMainForm::ProjectTreeChanged);
}

void TMainForm::ConnectState() {
  TDesignerState& s = *FState;
  // The author's answer after another program changed the project file: the file as it is now.
  connect(
      &s, &TDesignerState::ReloadRequested, this,
      [this] {
        // Queued so the reload runs after the state has finished emitting; it reopens only when
        // the project has a file name and the file still exists.
        if (!SourceFileName.isEmpty() && QFileInfo(SourceFileName).isFile()) FSession->OpenProject(SourceFileName);
      },
      Qt::QueuedConnection);
  connect(&s, &TDesignerState::PageInserted, this, [this](TFormData* entry, int index) {
    // Guarded so that the new node appearing in the tree is not taken for the author selecting it.
    TTreeSync sync(FTreeSync);
    ProjectTreeView->InsertPageNode(entry, index);
    UpdateTreeNodeTexts();
  });
  connect(&s, &TDesignerState::PageRemoved, this, [this](TFormData* entry) {
    {
      TTreeSync sync(FTreeSync);
      ProjectTreeView->RemovePageNode(entry);
      UpdateTreeNodeTexts();
    }
    // After the last page is gone the root is selected under the guard, the surface hidden, and
    // the grid shows the project instead.
    if (Project.Forms.empty()) {
      TTreeSync sync(FTreeSync);
      ProjectTreeView->setCurrentItem(ProjectTreeView->RootItem());
      EditForm->hide();
      ShowProperties();
    }
  });
  connect(&s, &TDesignerState::PageMoved, this, [this](TFormData*, int from, int to) {
    {
      TTreeSync sync(FTreeSync);
      QTreeWidgetItem* current = ProjectTreeView->currentItem();
      // The current item's page and its path below the page are taken before the move, so the same
      // item can be found and selected again afterwards even though its node moved.
      const TFormData* page = TProjectTree::PageOf(TProjectTree::PageNodeOf(current));
      const std::vector<int> path = TProjectTree::PathBelowPage(current);
      ProjectTreeView->MovePageNode(from, to);
      if (page) ProjectTreeView->setCurrentItem(TProjectTree::ItemAtPath(ProjectTreeView->PageItem(page), path));
      UpdateTreeNodeTexts();
    }
    UpdateCommandStates();
  });
  connect(&s, &TDesignerState::LoadedPageChanged, this, [this](TFormData* previous, TFormData* current) {
    TTreeSync sync(FTreeSync);
    // The previous page's object nodes are unlinked first, since its objects are no longer live
    // once another page is loaded.
    ProjectTreeView->UnlinkObjects(ProjectTreeView->PageItem(previous));
    if (!current) {
      EditForm->hide();
      return;
    }
    QTreeWidgetItem* pageItem = ProjectTreeView->PageItem(current);
    if (pageItem && AutoRunForm->PanelObject())
      ProjectTreeView->ShowAuObjectSubTreeNode(pageItem, *AutoRunForm->PanelObject());
    // A page that differs in grid display or spacing from the designer settings is brought into
    // line before it is drawn.
    ApplyPageGrid();
    // A page loaded by a command rather than by the author's selection is shown as if selected.
    if (FSelecting) return;
    if (pageItem && TProjectTree::PageNodeOf(ProjectTreeView->currentItem()) != pageItem)
      ProjectTreeView->setCurrentItem(pageItem);
    RefreshDesign();
    ShowProperties();
    EditForm->show();
    RangeForm();
    UpdateCommandStates();
  });
  connect(&s, &TDesignerState::PageContentChanged, this, [this](TFormData* entry) {
    TTreeSync sync(FTreeSync);
    if (QTreeWidgetItem* pageItem = ProjectTreeView->PageItem(entry)) {
      // Only the loaded page has live objects to build a subtree from; other pages are outlined
      // from their stored ObjectInfo.
      if (entry == FState->LoadedPage() && AutoRunForm->PanelObject()) {
        ProjectTreeView->ShowAuObjectSubTreeNode(pageItem, *AutoRunForm->PanelObject());
        ApplyPageGrid();
        RefreshDesign();
        RangeForm();
      } else {
        ProjectTreeView->ShowOutline(pageItem, entry->ObjectInfo.get());
      }
    }
    ShowProperties();
  });
  connect(&s, &TDesignerState::ObjectChanged, this, [this](TAuObject* object) {
    ProjectTreeView->UpdateObjectNode(*object);
    RefreshDesign();
    ShowProperties();
  });
  connect(&s, &TDesignerState::ObjectAreaChanged, this, [this](TAuObject* object, const QRect& area) {
    ProjectTreeView->UpdateObjectNode(*object);
    // Only the changed area of the surface is repainted, not the whole page, while the node and
    // grid still follow the object.
    EditForm->RepaintSurface(area);
    ShowProperties();
  });
  connect(&s, &TDesignerState::ProjectSettingsChanged, this, [this] {
    UpdateTreeNodeTexts();
    UpdateTitle();
    ShowProperties();
  });
  connect(&s, &TDesignerState::MarksChanged, this, [this] {
    UpdateTreeNodeImages();
    UpdateTitle();
  });

  QUndoStack& stack = s.UndoStack();
  // The undo and redo commands follow the stack; indexChanged also re-enables page and edit
  // commands after each undo, redo or new edit.
  FActions->FollowUndoStack(stack);
  connect(&stack, &QUndoStack::indexChanged, this, &TMainForm::UpdateCommandStates);
}

// ---- showing and closing ----

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // showEvent runs again whenever the window is shown again; FShown limits FormShow to the first
  // one.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TMainForm::FormShow() {
  // Settings are loaded here rather than in the constructor, so the back colour set in
  // CreateLayout is set again from them.
  LoadSettings(DesignSettings);
  DesignAreaView->SetBackColor(DesignSettings.DesignBackColor);
  AutoRunForm->show();  // never on screen: the page's controls exist and lay out
  BuildTemplatePalette();
  ShowTree();
  SetStatusBar();
  FActions->ShowGridSettings(DesignSettings.DisplayGrid, DesignSettings.SnapToGrid);
  ApplyPageGrid();
  RefreshDesign();
  StartUpTimer.start();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // FClosing, set when the session asks to close, skips both checks; otherwise a refused grid
  // value or a cancelled save prompt keeps the window open.
  if (!FClosing && (!FActions->CommitPendingEdit() || !FSession->PendingChangesPrompt())) {
    event->ignore();
    return;
  }
  FSession->Close();
  // The hidden page window is hidden before the close is accepted; its WA_QuitOnClose was turned
  // off in the constructor.
  AutoRunForm->hide();
  event->accept();
}

// ---- the project's life cycle ----

void TMainForm::StartUpTimerFired() {
  // Stopped again though single-shot, so a start from elsewhere cannot fire it a second time.
  StartUpTimer.stop();
  RefreshDesign();
  FSession->OpenStartupProject();
}

void TMainForm::ConnectSession() {
  // The tree and surface let go of the old project's pages before the session closes it.
  connect(FSession, &TProjectSession::ProjectClosing, this, &TMainForm::DetachProject);
  connect(FSession, &TProjectSession::ProjectOpened, this, [this] {
    SetStatusBar();
    ShowTree();
    UpdateTitle();
  });
  connect(FSession, &TProjectSession::FileChanged, this, &TMainForm::SetStatusBar);
  connect(FSession, &TProjectSession::ProjectSaved, this, [this] {
    SetStatusBar();
    UpdateTreeNodeImages();
    UpdateTitle();
  });
  // The start-up project refused: closing without the prompt.
  connect(FSession, &TProjectSession::CloseRequested, this, [this] {
    FClosing = true;
    close();
  });
  connect(FSession, &TProjectSession::StartupDone, this, &TMainForm::StartupDone);
}

// ---- the tree ----

void TMainForm::ShowTree() {
  {
    TTreeSync sync(FTreeSync);
    // Inside the guard the loaded page is unlinked and the tree rebuilt with nothing current, so
    // none of this loads a page.
    FState->UnlinkPage();
    ProjectTreeView->Build();
    ProjectTreeView->setCurrentItem(nullptr);
    Showing = true;
    PropertyGridView->ShowNothing();
    Showing = false;
  }
  QTreeWidgetItem* root = ProjectTreeView->RootItem();
  // Selecting the first page loads it.
  QTreeWidgetItem* first = root->childCount() ? root->child(0) : root;
  if (first != root) first->setExpanded(true);
  ProjectTreeView->setCurrentItem(first);
  UpdateTreeNodeTexts();
  UpdateTreeNodeImages();
  ProjectTreeView->scrollToItem(root);
  UpdateCommandStates();
}

void TMainForm::UpdateTreeNodeTexts() { ProjectTreeView->UpdateTreeNodeTexts(); }

void TMainForm::UpdateTreeNodeImages() {
  // The project's own mark comes from ProjectChanged, each page's from the state, through the
  // callback.
  ProjectTreeView->UpdateTreeNodeImages(ProjectChanged,
                                        [this](const TFormData& entry) { return FState->PageChanged(entry); });
}

void TMainForm::ProjectTreeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // Changes made under a TTreeSync guard are the program's own and need no response.
  if (FTreeSync) return;
  if (!FActions->CommitPendingEdit()) {
    // A rejected grid value keeps the selection where it was.
    TTreeSync sync(FTreeSync);
    // Going back to the previous item under the guard keeps this method from running again for it.
    ProjectTreeView->setCurrentItem(previous);
    return;
  }
  // Level 0 is the project's root node: nothing is drawn and the grid shows the project.
  if (!current || TProjectTree::Level(current) == 0) {
    EditForm->hide();
    ShowProperties();
    UpdateCommandStates();
    return;
  }
  QTreeWidgetItem* pageItem = TProjectTree::PageNodeOf(current);
  TFormData* page = TProjectTree::PageOf(pageItem);
  // The path below the page is taken now, since loading may rebuild the page's nodes and
  // invalidate current.
  const std::vector<int> path = TProjectTree::PathBelowPage(current);
  UnselectAuObjects();
  if (FState->LoadedPage() != page) {
    EditForm->hide();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // FSelecting tells the page-loaded handler to stop after linking the tree, as this method goes
    // on to select and draw.
    FSelecting = true;
    const bool loaded = FState->LoadPage(page);
    FSelecting = false;
    QGuiApplication::restoreOverrideCursor();
    if (!loaded) {
      // The page loaded so far could not be stored: it stays.
      if (FState->LoadedPage()) SelectPage(FState->LoadedPage());
      ShowProperties();
      UpdateCommandStates();
      return;
    }
    // Loading relinked (and may have rebuilt) the page's nodes.
    current = TProjectTree::ItemAtPath(ProjectTreeView->PageItem(page), path);
    if (current && current != ProjectTreeView->currentItem()) {
      TTreeSync sync(FTreeSync);
      ProjectTreeView->setCurrentItem(current);
    }
  }
  if (TAuObject* object = TProjectTree::ObjectOf(current)) {
    FState->Selection().Select(*object);
    // Every tab sheet on the way down comes to the front, so that the object can be seen.
    for (QTreeWidgetItem* item = current; TProjectTree::Level(item) >= 2; item = item->parent()) {
      TAuObject* o = TProjectTree::ObjectOf(item);
      if (!o || o->ObjectType != otTabSheet) continue;
      if (auto* sheet = dynamic_cast<TAuTabSheet*>(ControlOf(*o)))
        if (TAuTabNotebook* notebook = sheet->Notebook()) notebook->Tabs()->setCurrentWidget(sheet);
    }
  }
  RefreshDesign();
  ShowProperties();
  if (FState->LoadedPage()) EditForm->show();
  RangeForm();
  UpdateCommandStates();
}

void TMainForm::SelectPage(TFormData* entry) {
  if (QTreeWidgetItem* item = ProjectTreeView->PageItem(entry)) ProjectTreeView->setCurrentItem(item);
}

TFormData* TMainForm::SelectedPage() const {
  return TProjectTree::PageOf(TProjectTree::PageNodeOf(ProjectTreeView->currentItem()));
}

TFormData* TMainForm::SelectedPageNode() const { return TProjectTree::PageOf(ProjectTreeView->currentItem()); }

void TMainForm::UnselectAuObjects() { FState->Selection().Clear(); }

void TMainForm::ShowProperties() {
  // Showing stays true while the grid is filled, for as long as each branch runs.
  Showing = true;
  QTreeWidgetItem* current = ProjectTreeView->currentItem();
  const int level = TProjectTree::Level(current);
  TFormData* loaded = FState->LoadedPage();
  if (level == 0) {
    PropertyGridView->ShowProject();
  } else if (level == 1 && loaded && loaded == SelectedPage()) {
    PropertyGridView->ShowPage(loaded);
  } else if (TAuObject* object = PrimaryObject()) {
    // Objects selected together with the one the tree shows share the grid.
    std::vector<TAuObject*> objects{object};
    if (FState->Selection().Contains(*object))
      for (TAuObject* other : SurfaceCommands::SelectedSiblings(*FState, *object))
        if (other != object) objects.push_back(other);
    PropertyGridView->ShowObjects(objects);
  } else {
    PropertyGridView->ShowNothing();
  }
  Showing = false;
}

void TMainForm::RangeForm() { DesignAreaView->RangeForm(); }

void TMainForm::RefreshDesign() {
  // Nothing is drawn without a loaded page with a panel object.
  if (!FState->LoadedPage() || !AutoRunForm->PanelObject()) return;
  EditForm->UpdateForm();
  RangeForm();
}

void TMainForm::ApplyPageGrid() {
  TAuObject* panel = AutoRunForm->PanelObject();
  // Only a panel payload of kind otPanel carries the grid settings; any other root is left as it
  // is.
  if (!panel || !panel->Payload || panel->Payload->Kind() != otPanel) return;
  auto& back = static_cast<TPanelPayload&>(*panel->Payload).PanelBack;
  const QSize spacing(DesignSettings.GridSizeX, DesignSettings.GridSizeY);
  // When display and spacing already match the settings, the page is left untouched, so no change
  // notice is sent.
  if (back.PaintGrid == DesignSettings.DisplayGrid && DesignGridSpacing() == spacing) return;
  back.PaintGrid = DesignSettings.DisplayGrid;
  SetDesignGridSpacing(spacing.width(), spacing.height());
  // The control is told its payload changed so that it repaints with the new grid.
  if (TAuControl* control = ControlOf(*panel)) control->RecordChanged(TRecordChange::Payload);
}

void TMainForm::SetStatusBar() {
  // The status bar's folder text is empty for a project that has never been saved.
  statusBar()->clearMessage();  // what the last build said was about the project before
  StatusPanel->setText(SourceFileName.isEmpty() ? QString() : QDir::toNativeSeparators(FolderOf(SourceFileName)));
}

void TMainForm::UpdateTitle() {
  // "[*]" is Qt's placeholder for the modified mark; it appears while the undo stack is not at its
  // clean index.
  setWindowTitle(Project.AppTitle + QStringLiteral("[*] - ") + StartupTexts::DesignerTitle);
  setWindowModified(!FState->UndoStack().isClean());
}

void TMainForm::UpdateCommandStates() {
  TPageCommandContext context;
  // Page is set for any node within a page, PageNode only for the page's own node; Move Up and
  // Move Down use the latter.
  context.Page = SelectedPage() != nullptr;
  context.PageLoaded = FState->LoadedPage() == SelectedPage();
  context.PageNode = SelectedPageNode() != nullptr;
  FActions->EnablePageCommands(context);
  UpdateEditCommands();
}

// ---- marks ----

void TMainForm::MarkPageEdited(bool edited) { FState->MarkPageEdited(edited); }
void TMainForm::MarkProjectEdited(bool edited) { FState->MarkProjectEdited(edited); }
bool TMainForm::ProjectEditChanged() const { return FState->ProjectEditChanged(); }

// ---- projects ----

void TMainForm::DetachProject() {
  // Runs on the session's ProjectClosing: the page is unlinked and the tree cleared before the
  // session closes the project, with the guard keeping the tree's emptying from being taken as a
  // selection.
  TTreeSync sync(FTreeSync);
  FState->UnlinkPage();
  ProjectTreeView->ClearAll();
  Showing = true;
  PropertyGridView->ShowNothing();
  Showing = false;
  EditForm->hide();
}

// ---- command handlers ----

void TMainForm::DuplicatePageClick() {
  if (TFormData* page = SelectedPage()) DuplicatePage(*FState, *page);
}

void TMainForm::DeletePageClick() {
  TFormData* page = SelectedPage();
  if (!page) return;
  // Deleting asks first, with Yes as the default answer; any other answer leaves the page.
  if (ShowMessageBox(PageCommandTexts::DeleteCaption, PageCommandTexts::DeleteQuestion, TMsgIcon::Question,
                     mbYes | mbNo, mbYes) != mbYes)
    return;
  DeletePage(*FState, *page);
}

void TMainForm::MoveUpClick() {
  if (TFormData* page = SelectedPageNode()) MovePageUp(*FState, *page);
}

void TMainForm::MoveDownClick() {
  if (TFormData* page = SelectedPageNode()) MovePageDown(*FState, *page);
}

void TMainForm::PreviewPageClick() {
  TFormData* page = SelectedPage();
  // Only the loaded page can be previewed, as its bytes are taken from the live editing state,
  // including edits not yet saved.
  if (!page || FState->LoadedPage() != page) return;
  QByteArray bytes;
  if (!FState->PageBytes(*page, bytes)) return;
  // A live page window of its own, shown modally; the project is not changed.
  IsDesignPreview = true;
  {
    TAutoRunForm preview;
    TFormData holder;
    holder.FormInfoData = std::move(bytes);
    if (preview.LoadFormData(holder)) {
      preview.CloseFree = false;
      preview.ShowModal();
      // Whatever the preview set in ExitRequested is cleared once it closes.
      ExitRequested = false;
    }
  }
  IsDesignPreview = false;
}

void TMainForm::DisplayGridClick() {
  QAction* toggle = FActions->DisplayGridAction;
  if (!FActions->CommitPendingEdit()) {
    toggle->setChecked(DesignSettings.DisplayGrid);
    return;
  }
  // The settings are saved only when the check mark differs from them; the grid is applied to the
  // page either way.
  if (toggle->isChecked() != DesignSettings.DisplayGrid) {
    DesignSettings.DisplayGrid = toggle->isChecked();
    SaveSettings(DesignSettings);
  }
  ApplyPageGrid();
  RefreshDesign();
}

void TMainForm::SnapToGridClick() {
  QAction* toggle = FActions->SnapToGridAction;
  if (!FActions->CommitPendingEdit()) {
    toggle->setChecked(DesignSettings.SnapToGrid);
    return;
  }
  // Snapping changes no drawing, so only the setting is stored.
  DesignSettings.SnapToGrid = toggle->isChecked();
  SaveSettings(DesignSettings);
}

void TMainForm::GridSizeClick() {
  int x = DesignSettings.GridSizeX, y = DesignSettings.GridSizeY;
  if (!DesignerDialogs().GridSize(x, y)) return;
  // Values from the dialog are clamped into MinGridSize..MaxGridSize, so a value below the minimum
  // is stored as MinGridSize.
  DesignSettings.GridSizeX = std::clamp(x, MinGridSize, MaxGridSize);
  DesignSettings.GridSizeY = std::clamp(y, MinGridSize, MaxGridSize);
  SaveSettings(DesignSettings);
  // With the grid hidden, only the spacing used for snapping and later display is set; the page
  // needs no redraw.
  if (!DesignSettings.DisplayGrid) {
    SetDesignGridSpacing(DesignSettings.GridSizeX, DesignSettings.GridSizeY);
    return;
  }
  ApplyPageGrid();
  RefreshDesign();
}

void TMainForm::BackgroundColorClick() {
  TColor color = DesignSettings.DesignBackColor;
  if (!DesignerDialogs().SelectColor(color)) return;
  DesignSettings.DesignBackColor = color;
  DesignAreaView->SetBackColor(color);
  SaveSettings(DesignSettings);
}

void TMainForm::RebuildReopenMenu() {
  FActions->FillReopenMenu(FSession->RecentProjects, [this](int index) {
    // Each entry commits any pending grid value first; a refused value leaves the current project
    // open.
    if (FActions->CommitPendingEdit()) FSession->ReopenCommand(index);
  });
}

// ---- the design surface ----

TAuObject* TMainForm::PrimaryObject() const {
  // Objects count as selected in the tree only while the tree is inside the loaded page.
  if (!FState->LoadedPage() || SelectedPage() != FState->LoadedPage()) return nullptr;
  return TProjectTree::ObjectOf(ProjectTreeView->currentItem());
}

void TMainForm::DoSelect() {
  // Called after a gesture or command changed the selection on the surface; the tree and grid are
  // brought to follow it.
  TAuObject* root = SurfaceCommands::PageRoot(*FState);
  if (!root) return;
  TAuObject* first = nullptr;
  // The topmost selected object is the one the tree moves to when the node shown is no longer
  // selected.
  for (TAuObject* object : Surface::TopMostFirst(*root))
    if (FState->Selection().Contains(*object)) {
      first = object;
      break;
    }
  TAuObject* shown = PrimaryObject();
  {
    // The flags stay as the gesture left them: this is no selection by the author in the tree.
    TTreeSync sync(FTreeSync);
    if (shown && FState->Selection().Contains(*shown)) {
      // The primary object stays.
    } else if (first) {
      if (QTreeWidgetItem* item = ProjectTreeView->ObjectItem(first)) ProjectTreeView->setCurrentItem(item);
    } else if (shown || !ProjectTreeView->currentItem()) {
      SelectPage(FState->LoadedPage());
    }
  }
  ShowProperties();
  UpdateCommandStates();
  EditForm->update();
}

void TMainForm::SelectObjectNode(TAuObject* object) {
  // The selection is cleared first, so the object ends up selected alone; a null object leaves
  // nothing selected.
  UnselectAuObjects();
  if (!object) return;
  FState->Selection().Select(*object);
  QTreeWidgetItem* item = ProjectTreeView->ObjectItem(object);
  if (!item) return;
  if (item->parent()) item->parent()->setExpanded(true);
  // Setting the item that is already current raises no currentItemChanged, so the view is
  // refreshed here directly.
  if (ProjectTreeView->currentItem() == item) {
    RefreshDesign();
    ShowProperties();
    UpdateCommandStates();
  } else {
    ProjectTreeView->setCurrentItem(item);
  }
}

void TMainForm::UpdateEditCommands() {
  TAuObject* primary = PrimaryObject();
  TEditCommandContext context;
  context.Object = primary != nullptr;
  QByteArray stream;
  const bool page = FState->LoadedPage() && SelectedPageNode() == FState->LoadedPage();
  // Pasting needs an object in the tree or the loaded page's own node to paste onto, and the
  // clipboard must hold a stream in the objects format.
  context.CanPaste = (context.Object || page) && GetStreamFromClipboard(stream, ClipboardFormats::Objects);
  // Siblings needs at least two selected objects sharing the primary object's parent, counting the
  // primary itself.
  context.Siblings = primary && SurfaceCommands::SelectedSiblings(*FState, *primary).size() > 1;
  context.Notebook = primary && (primary->ObjectType == otTabNotebook || primary->ObjectType == otTabSheet);
  FActions->EnableEditCommands(context);
}

void TMainForm::AfterSurfaceEdit() {
  // Used after edits that keep the selection as it was; commands that may change which objects are
  // selected use DoSelect instead.
  EditForm->DoRefresh();
  ShowProperties();
  UpdateCommandStates();
}

void TMainForm::EditCutClick() {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::CutSelection(*FState, *primary, PasteOffsets))
    DoSelect();
}

void TMainForm::EditCopyClick() {
  if (TAuObject* primary = PrimaryObject()) SurfaceCommands::CopySelection(*FState, *primary, PasteOffsets);
  UpdateEditCommands();
}

void TMainForm::EditPasteClick() {
  TAuObject* primary = PrimaryObject();
  if (!primary && !(FState->LoadedPage() && SelectedPageNode() == FState->LoadedPage())) return;
  // With no primary object a null target is passed, pasting onto the loaded page itself.
  if (!SurfaceCommands::PasteObjects(*FState, primary, PasteOffsets).empty()) DoSelect();
}

void TMainForm::EditDeleteClick() {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::DeleteSelection(*FState, *primary)) DoSelect();
}

void TMainForm::AlignToGridClick() {
  // SnapToGrid is passed along with the spacing, so how the alignment uses it is left to
  // SurfaceCommands.
  const Surface::TGrid grid{DesignSettings.GridSizeX, DesignSettings.GridSizeY, DesignSettings.SnapToGrid};
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::AlignToGrid(*FState, *primary, grid))
    AfterSurfaceEdit();
}

void TMainForm::AlignSelectedObjects(int id) {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::AlignSelectedObjects(*FState, *primary, id))
    AfterSurfaceEdit();
}

void TMainForm::BringToFrontClick() {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::BringToFront(*FState, *primary)) DoSelect();
}

void TMainForm::SendToBackClick() {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::SendToBack(*FState, *primary)) DoSelect();
}

void TMainForm::NewTabSheetClick() {
  if (TAuObject* primary = PrimaryObject())
    if (TAuObject* sheet = SurfaceCommands::AddTabSheet(*FState, *primary)) SelectObjectNode(sheet);
}

void TMainForm::MoveSelectedObject(int dx, int dy) {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::MoveSelectedObject(*FState, *primary, dx, dy))
    AfterSurfaceEdit();
}

void TMainForm::ResizeSelectedObject(int dx, int dy) {
  if (TAuObject* primary = PrimaryObject(); primary && SurfaceCommands::ResizeSelectedObject(*FState, *primary, dx, dy))
    AfterSurfaceEdit();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != KeySink) return QMainWindow::eventFilter(watched, event);
  // The key sink is no text field: the window's shortcuts (copy, paste, ...) stay the window's.
  if (event->type() == QEvent::ShortcutOverride) {
    event->ignore();
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Releasing Ctrl or Shift shows the properties again; the release itself is not consumed.
    if (key == Qt::Key_Control || key == Qt::Key_Shift) ShowProperties();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
  const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
  // Delete is consumed even when a pending grid value is refused, so it never reaches the line
  // edit.
  if (key->key() == Qt::Key_Delete) {
    if (FActions->CommitPendingEdit()) EditDeleteClick();
    return true;
  }
  int dx = 0, dy = 0;
  switch (key->key()) {
    case Qt::Key_Left:
      dx = -1;
      break;
    case Qt::Key_Right:
      dx = 1;
      break;
    case Qt::Key_Up:
      dy = -1;
      break;
    case Qt::Key_Down:
      dy = 1;
      break;
    default:
      return false;
  }
  // An arrow is consumed whether or not it acts: without Ctrl or Shift nothing happens, and with
  // both Ctrl wins, so Ctrl+Shift+Left moves by (-1, 0).
  if (!FActions->CommitPendingEdit()) return true;
  if (ctrl)
    MoveSelectedObject(dx, dy);
  else if (shift)
    ResizeSelectedObject(dx, dy);
  return true;
}
