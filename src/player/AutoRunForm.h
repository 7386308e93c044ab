// The page window: shows one page of the project (its frame, menu bar, status bar and object tree),
// runs its show and close actions, fades it in and out, closes it on timers or keys, switches its
// content in place (go to page) and receives the events of its objects.
//
// A page window is live (player pages, designer previews) or the designer's editing canvas, as the
// program was when it was created (IsLive()). The editing canvas runs no actions, fades or timers.
//
// Nothing an action asks for destroys anything at once: closing, switching the content and ending
// the program go through the window's 10 ms timers, and they also wait while one of the window's
// own action lists is still running (a modal page or a message box inside it), so the objects
// whose events are being handled always outlive their handlers.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/PageStream.h"
#include "objects/ObjectControl.h"

class QGraphicsProxyWidget;
class QGraphicsView;
class QScrollArea;
class TPageStatusBar;

// Page fades: the alpha values (0..255) shown in turn, each but the last held for one step.
constexpr int PageFadeStepMs = 25;
// A fade in from 0 towards FormAlpha × 255 div 100 in steps of fadeInStep × 255 div 100 (at least 1),
// ending at that target.
std::vector<int> FadeInValues(int formAlpha, int fadeInStep);
// A fade out from alpha down in steps of fadeOutStep × 255 div 100 (at least 1), ending at 0.
std::vector<int> FadeOutValues(int alpha, int fadeOutStep);

// The delay of every deferred close, switch and after-show step.
constexpr int PageTimerMs = 10;

class TAutoRunForm : public QMainWindow, public TPageEvents {
  Q_OBJECT

 public:
  explicit TAutoRunForm(QWidget* parent = nullptr);
  ~TAutoRunForm() override;

  // ---- the page ----

  // The page values and the object tree; PanelObject is the page panel, whose control fills the
  // client area. The designer edits these and calls ApplyPageProps or RecordChanged.
  TPageData Page;
  TAuObject* PanelObject() const { return Page.PanelObject.get(); }
  bool Live() const { return FLive; }

  int MoveX = 0, MoveY = 0;   // pointer position inside an object at the last left press
  bool Closed = false;        // the close timer has closed the window once
  bool CloseEvented = false;  // the close handler has run
  bool CloseFree = false;     // destroyed once closed (pages shown by actions)
  bool IsModal = false;
  bool AnyKeyClose = false;  // a key release or a click on any object closes the window
  int CloseAfterMs = 0;      // closes by itself this long after the fade-in; 100 or less: never
  bool DataChanged = false;  // designer: edited since last loaded or stored
  int FormIndex = -1;        // the page-table entry last loaded
  int FrameIndex = -1;       // the page-table entry the window was opened with (its frame, menu, close)

  // A new, empty page with this caption (the designer's new pages).
  void InitForm(const QString& caption);
  // Loads a page-table entry: normally as a new page (frame, size, menu, placement, opacity), or
  // with isGotoPage only the content of this shown window (caption, position settings without
  // re-placing, icon, show actions, status bar and objects). Reports a failure and returns false;
  // the window then keeps what it showed.
  bool LoadFormData(const TFormData& entry, bool isGotoPage = false);
  // The same for a page value already read (a template, a new page).
  bool LoadPage(TPageData page, bool isGotoPage = false);
  // Copies what the controls changed into the records and keeps the page as entry's page stream.
  bool StoreFormData(TFormData& entry);
  // Puts the page-level values (caption, frame, size, menu, status bar, icon) onto the window again
  // after the designer changed them.
  void ApplyPageProps();
  // Places the window by its page's position settings.
  void DoPosition();

  // The window's alpha value, 0..255.
  int AlphaValue() const { return FAlpha; }
  // A fade in or out is under way.
  bool Fading() const;

  // Switches this window to page pageIndex once the running action list has finished.
  void GoToPage(int pageIndex);
  // Closes the window once the current event handler has returned.
  void CloseSoon();
  // Shows the window modally; returns when it has closed.
  void ShowModal();

  // Moves the keyboard's focus to the next (or previous) object or control of the page, in reading
  // order, round to the first (PageKeyboard.h). False when the page has nothing to stop at.
  bool MoveFocus(bool next);

  // The status bar's panel texts changed (the set-text action).
  void SetStatusPanelText(int index, const QString& text);

  // ---- lookup and naming on this page ----
  PAuObject GetAuObjectFromName(const QString& objectName) const;
  bool IsNewObjectName(const QString& objectName) const;
  QString GetNewObjectName(TObjectType objectType) const;
  void GetTextNames(QStringList& names) const;
  void GetImageNames(QStringList& names) const;
  void MoveAuObject(TAuObject& parentObject, int index, int newIndex);
  void ReSetObjectsOrder(TAuObject& object);

  // ---- actions (ActionRunner.cpp) ----
  // Runs one action on this page: closing, switching and changing objects here, the rest through
  // RunCommand; after a command that requested the exit, closes pages towards the main page.
  void DoAction(const TAuAction& action, TAutoRunForm* modalForm = nullptr);
  void SetObjectText(const QString& text, const QString& target);
  void SetObjectImage(const std::optional<TPicture>& picture, const QString& target);

  // ---- object events ----
  void ObjectClick(TAuObject& object) override;
  void ObjectDblClick(TAuObject& object) override;
  void ObjectMouseEnter(TAuObject& object) override;
  void ObjectMouseLeave(TAuObject& object) override;
  void ObjectMouseDown(TAuObject& object, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers, QPoint pos) override;
  void ObjectMouseMove(TAuObject& object, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       QPoint pos) override;
  void ObjectMouseUp(TAuObject& object, Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers, QPoint pos) override;
  void ObjectFadeOver(TAuObject& object) override;
  void MenuItemClick(const TMenuItem& item) override;

  // Walks the objects below parentObject depth first: before the fade-in every panel repaints;
  // after it every media player starts (through the media starter).
  void AfterLoadDoObjects(TAuObject& parentObject, bool beforeFade);

  // ---- fitting the screen ----
  // The scale the page's content shows at: 1 as designed; below 1 when a live page larger than the
  // screen's free area was shrunk to fit it; any value when it fills the screen. Objects, their
  // events and the actions keep design pixels at every scale.
  double ContentScale() const { return FFitScale; }
  // The widget the page's content shows in: the scroll box, or the view that scales it.
  QWidget* PageArea() const;
  // The main page of a full-screen menu: no frame, the whole screen, the page scaled up or down to
  // fill it with bars in the page's colour. Placed anew.
  void SetFillScreen(bool fill);
  bool FillsScreen() const { return FFillScreen; }

  // ---- languages (AutoRunFormLanguage.cpp) ----
  // Reads the page again in the language now in force, once no action list of the page runs: the
  // window keeps its place, size, frame, opacity and scale and the objects' records come anew.
  void ReloadTexts();

  // ---- parts, for the designer and tests ----
  QScrollArea* ScrollBox() const { return FScrollBox; }
  // The widget the page panel's control is created on.
  QWidget* ClientHost() const { return FHost; }
  QWidget* StatusBarWidget() const;

  QTimer GoToPageTimer;   // go to page
  QTimer AfterShowTimer;  // after show
  QTimer CloseTimer;      // close

 Q_SIGNALS:
  // The close has finished: actions run, objects freed.
  void PageClosed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class TPageBusy;

  // Reads a page-table entry as the player shows it, in the language in force; reports a page that
  // cannot be read and returns false.
  static bool ReadShownPage(const TFormData& entry, TPageData& page);
  void FormShow();
  void GoToPageTimerFired();
  void AfterShowTimerFired();
  void CloseTimerFired();
  void DoFadeIn(std::function<void()> then);
  void DoFadeOut(std::function<void()> then);
  void StartFade(std::vector<int> values, std::function<void()> then);
  void FadeTick();
  void SetAlphaValue(int alpha);
  // Fade-out done (or none): close actions, exit actions and page for the main page, objects freed.
  void FinishClose();

  void ApplyWindowFrame();
  void ApplyClientSize();
  void RebuildMenu();
  void ApplyStatusBar();
  void ApplyIcon();
  void LayoutClient();
  bool CreatePanelControls();
  void ReleaseObjects();
  void UpdateTransparentMask();
  bool RunsActions() const { return FLive; }
  // Fitting (PageFit.h): shrinks the content of a page too large for the screen, or scales it to
  // fill the screen; back to design size first.
  void FitToScreen();
  void ApplyContentScale(double scale);
  void RemoveContentScale();
  // The widget belongs to this window, also inside the view that scales the page.
  bool OwnsWidget(const QWidget* w) const;

  bool FLive = true;
  bool FKeyboardUsed = false;  // the keyboard moved the focus on this page: a new content gets it too
  int FBusy = 0;               // action lists of this page now running
  int FGotoIndex = -1;
  int FAlpha = 255;
  bool FCloseDone = false;
  bool FReshowing = false;
  QScrollArea* FScrollBox = nullptr;
  QWidget* FHost = nullptr;
  TPageStatusBar* FStatusBar = nullptr;
  QGraphicsView* FFitView = nullptr;  // only while the content is scaled
  QGraphicsProxyWidget* FFitProxy = nullptr;
  double FFitScale = 1.0;
  bool FFillScreen = false;
  QTimer FFadeTimer;
  std::vector<int> FFadeValues;
  size_t FFadeNext = 0;
  std::function<void()> FFadeThen;
};

// Marks a page as running one of its action lists for as long as it lives (see above).
class TPageBusy {
 public:
  explicit TPageBusy(TAutoRunForm* page);
  ~TPageBusy();
  TPageBusy(const TPageBusy&) = delete;
  TPageBusy& operator=(const TPageBusy&) = delete;

 private:
  QPointer<TAutoRunForm> FPage;
};

// ---- pages of the project ----

// Index of the first page-table entry named exactly name (case-sensitive); -1 for an empty name or
// none.
int FindPageIndex(const QString& name);
// Moves page-table entry from to position to, the entries between shifting by one. Nothing when the
// indexes are equal or either is outside the table; returns whether it moved.
bool MovePage(int from, int to);

enum class TShowPageMode { Normal, Modal, FullScreen };

// Shows page index in a new window. Normal and full-screen windows live on their own and destroy
// themselves when closed (null is returned); a modal window is returned once it has closed, for
// the caller to release. Nothing for an index outside the page table or a page that fails to load.
std::unique_ptr<TAutoRunForm> ShowPageWindow(int index, TShowPageMode mode, bool anyKeyClose, int closeAfterMs);

// Frees every page window that owns itself (shown by ShowPageWindow, not modal) and still exists:
// pages left open when the player's loop ends, and pages closed whose freeing the ended loop would
// never carry out.
void FreeOwnPageWindows();

// The project's splash page (modal, any key closes it, SplashScreenTime), full-screen background
// page and exit page (modal, any key, ExitFormTime); nothing when the project names no such page.
void ShowSplashPage();
void ShowFullScreenPage();
void ShowExitPage();

// The player's main page window: its close runs the project's exit actions and the exit page.
TAutoRunForm* MainPageWindow();
void SetMainPageWindow(TAutoRunForm* page);
// Creates the main page window from page 0 (loaded and placed, not yet shown; FormIndex 0) and makes
// it the main page; closing it ends the application's event loop. A project without pages gives a
// window that is never to be shown: the caller should end instead.
std::unique_ptr<TAutoRunForm> CreateMainPage();

// Starts a media player object once its page has faded in (the file assigned, run mode, playing
// when Active). The media engine installs it; without one no media object starts by itself.
using TMediaStarter = std::function<void(TAuObject& mediaObject)>;
void SetMediaStarter(TMediaStarter starter);
