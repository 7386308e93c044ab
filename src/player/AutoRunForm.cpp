#include "player/AutoRunForm.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGraphicsView>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <algorithm>

#include "model/Actions.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Paths.h"
#include "model/PayloadsStandard.h"
#include "model/ScreenSettings.h"
#include "objects/Accessibility.h"
#include "objects/FadingKinds.h"
#include "objects/MenuBuilder.h"
#include "objects/PageRender.h"
#include "player/ActionRunner.h"
#include "player/FormPosition.h"
#include "player/LanguageSwitch.h"
#include "player/PageFit.h"
#include "player/PageKeyboard.h"
#include "player/PageLanguage.h"
#include "player/PageObjects.h"
#include "render/Caption.h"
#include "render/Colors.h"
#include "render/PictureDecode.h"
#include "render/StatusPanels.h"

// ---- fades ----

std::vector<int> FadeInValues(int formAlpha, int fadeInStep) {
  const int target = std::clamp(formAlpha, 0, 100) * 255 / 100;
  const int step = std::max(1, std::clamp(fadeInStep, 0, 100) * 255 / 100);
  std::vector<int> values;
  for (int value = 0; value < 255 && target > value; value += step) values.push_back(value);
  values.push_back(target);
  return values;
}

std::vector<int> FadeOutValues(int alpha, int fadeOutStep) {
  // A step of 0 only comes from damaged data; it would never end.
  const int step = std::max(1, std::clamp(fadeOutStep, 0, 100) * 255 / 100);
  std::vector<int> values;
  for (int value = std::clamp(alpha, 0, 255); value > 0; value -= step) values.push_back(value);
  values.push_back(0);
  return values;
}

// ---- status bar ----

// The page's status panels: sunken sections of their stored widths on the button face, the last one
// reaching to the right edge.
class TPageStatusBar : public QStatusBar {
 public:
  TPageStatusBar(const TStatusBarData& data, QWidget* parent) : QStatusBar(parent), FData(data) {
    setSizeGripEnabled(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintStatusPanels(p, size(), FData);
  }

 private:
  const TStatusBarData& FData;
};

// ---- process-wide page state ----

namespace {
QPointer<TAutoRunForm>& MainPage() {
  static QPointer<TAutoRunForm> page;
  return page;
}

TMediaStarter& MediaStarter() {
  static TMediaStarter starter;
  return starter;
}

// The project folder for the controls, without the designer's "not saved" message: a page being
// loaded is no moment to ask the author to save.
QString ControlsProjectFolder() {
  if (IsDesigner && SourceFileName.isEmpty()) return {};
  return GetProjectFolder();
}

// Frames the platform cannot resize the window in.
bool FixedFrame(TFormBorderStyle style) {
  return style == TFormBorderStyle::bsSingle || style == TFormBorderStyle::bsDialog ||
         style == TFormBorderStyle::bsToolWindow;
}

}  // namespace

TAutoRunForm* MainPageWindow() { return MainPage().data(); }
void SetMainPageWindow(TAutoRunForm* page) { MainPage() = page; }
void SetMediaStarter(TMediaStarter starter) { MediaStarter() = std::move(starter); }

// ---- busy marks ----

TPageBusy::TPageBusy(TAutoRunForm* page) : FPage(page) {
  if (FPage) ++FPage->FBusy;
}

TPageBusy::~TPageBusy() {
  if (FPage) --FPage->FBusy;
}

// ---- creation ----

TAutoRunForm::TAutoRunForm(QWidget* parent) : QMainWindow(parent), FLive(IsLive()) {
  setFont(ToQFont(TFont()));  // the page window's own font; new page panels copy it
  FScrollBox = new QScrollArea(this);
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBox->setWidgetResizable(true);
  FHost = new QWidget;
  FScrollBox->setWidget(FHost);
  setCentralWidget(FScrollBox);
  FStatusBar = new TPageStatusBar(Page.StatusBar, this);
  setStatusBar(FStatusBar);

  for (QTimer* t : {&GoToPageTimer, &AfterShowTimer, &CloseTimer}) {
    t->setSingleShot(true);
    t->setInterval(PageTimerMs);
  }
  connect(&GoToPageTimer, &QTimer::timeout, this, &TAutoRunForm::GoToPageTimerFired);
  connect(&AfterShowTimer, &QTimer::timeout, this, &TAutoRunForm::AfterShowTimerFired);
  connect(&CloseTimer, &QTimer::timeout, this, &TAutoRunForm::CloseTimerFired);
  FFadeTimer.setInterval(PageFadeStepMs);
  connect(&FFadeTimer, &QTimer::timeout, this, &TAutoRunForm::FadeTick);
  // Key releases anywhere in the window, whichever control has the focus.
  if (FLive) qApp->installEventFilter(this);
  // Screen readers see the painted objects of live pages (made only when one asks).
  if (FLive) InstallObjectAccessibility();

  // The page panel every window starts with.
  Page.PanelObject = NewPagePanel();
  Page.PanelObject->ObjectName = QStringLiteral("PagePanel");
  ApplyPageProps();
  CreatePanelControls();
}

TAutoRunForm::~TAutoRunForm() {
  FFadeTimer.stop();
  // The controls go with the widgets below; the records first, so no control outlives its record's
  // page.
  ReleaseObjects();
  if (MainPage() == this) MainPage() = nullptr;
}

QWidget* TAutoRunForm::StatusBarWidget() const { return FStatusBar; }

void TAutoRunForm::InitForm(const QString& caption) {
  TPageData page;
  ::InitForm(page, caption);
  AnyKeyClose = false;
  CloseAfterMs = 0;
  LoadPage(std::move(page));
}

// ---- loading and storing ----

bool TAutoRunForm::ReadShownPage(const TFormData& entry, TPageData& page) {
  TError error;
  if (!::LoadFormData(entry, page, &error)) {
    ReportError(error);
    return false;
  }
  TranslateLoadedPage(entry.FormName, page);
  return true;
}

bool TAutoRunForm::LoadFormData(const TFormData& entry, bool isGotoPage) {
  TPageData page;
  return ReadShownPage(entry, page) && LoadPage(std::move(page), isGotoPage);
}

bool TAutoRunForm::LoadPage(TPageData page, bool isGotoPage) {
  if (!page.PanelObject) return false;
  // The designer's grid belongs to the canvas, not to the page.
  bool grid = false;
  if (TAuObject* old = PanelObject(); old && old->Payload && old->Payload->Kind() == otPanel)
    grid = static_cast<const TPanelPayload&>(*old->Payload).PanelBack.PaintGrid;
  if (page.PanelObject->Payload && page.PanelObject->Payload->Kind() == otPanel)
    static_cast<TPanelPayload&>(*page.PanelObject->Payload).PanelBack.PaintGrid = grid;

  if (isGotoPage) {
    // The shown window keeps its frame, size, place, opacity settings, menu and close actions.
    if (TAuObject* old = PanelObject())
      if (TAuControl* c = ControlOf(*old)) c->SetShown(false);
    TPageProps kept = Page.Props();
    ReleaseObjects();
    Page = std::move(page);
    Page.BorderIcons = kept.BorderIcons;
    Page.BorderStyle = kept.BorderStyle;
    Page.FormStyle = kept.FormStyle;
    Page.TransparentColor = kept.TransparentColor;
    Page.TransparentColorValue = kept.TransparentColorValue;
    Page.FormAlpha = kept.FormAlpha;
    Page.FormFade = kept.FormFade;
    Page.FormFadeInStep = kept.FormFadeInStep;
    Page.FormFadeOutStep = kept.FormFadeOutStep;
    Page.OnCloseActions = std::move(kept.OnCloseActions);
    Page.MainMenu = std::move(kept.MainMenu);
    Page.FormPositionX = kept.FormPositionX;
    Page.FormPositionY = kept.FormPositionY;
    Page.Width = kept.Width;
    Page.Height = kept.Height;
    setWindowTitle(Page.Caption);
    ApplyStatusBar();
    ApplyIcon();
  } else {
    ReleaseObjects();
    Page = std::move(page);
    ApplyPageProps();
  }
  LayoutClient();
  const bool built = CreatePanelControls();
  if (!isGotoPage) {
    if (FLive) SetAlphaValue(Page.FormFade ? 0 : std::clamp(Page.FormAlpha, 0, 100) * 255 / 100);
    DoPosition();
  } else if (isVisible()) {
    UpdateTransparentMask();
  }
  DataChanged = false;
  return built;
}

bool TAutoRunForm::StoreFormData(TFormData& entry) {
  if (!PanelObject()) return false;
  StoreControlsToRecords(*PanelObject());
  TError error;
  if (!::StoreFormData(Page, entry, &error)) {
    ReportError(error);
    return false;
  }
  DataChanged = false;
  return true;
}

void TAutoRunForm::ApplyPageProps() {
  setWindowTitle(Page.Caption);
  ApplyWindowFrame();
  RebuildMenu();
  ApplyStatusBar();
  ApplyIcon();
  ApplyClientSize();
  LayoutClient();
}

void TAutoRunForm::ApplyWindowFrame() {
  const bool wasVisible = isVisible();
  const uint8_t icons = Page.BorderIcons;
  Qt::WindowFlags flags = Qt::Window;
  const TFormBorderStyle style = Page.BorderStyle;
  if (style == TFormBorderStyle::bsToolWindow || style == TFormBorderStyle::bsSizeToolWin) flags = Qt::Tool;
  if (style == TFormBorderStyle::bsNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      // Dialog and tool frames have no minimise or maximise button.
      const bool plain = style == TFormBorderStyle::bsSingle || style == TFormBorderStyle::bsSizeable;
      if (plain && (icons & biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
      if (plain && (icons & biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
      // The help button shows only where neither of those does.
      if ((icons & biHelp) && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)))
        flags |= Qt::WindowContextHelpButtonHint;
    }
  }
  if (Page.FormStyle == TFormStyle::fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (windowFlags() != flags) {
    setWindowFlags(flags);
    // Changing the flags hides a shown window; showing it again is no new show of the page.
    if (wasVisible) {
      FReshowing = true;
      show();
      FReshowing = false;
    }
  }
}

void TAutoRunForm::ApplyClientSize() {
  // The stored size is the window's outer size; the frame keeps its share of it.
  QSize client = RenderedPageSize(Page);
  client = client.boundedTo(QSize(MaxControlExtent, MaxControlExtent));
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(client);
  if (FixedFrame(Page.BorderStyle)) setFixedSize(client);
}

void TAutoRunForm::DoPosition() {
  const bool fixed = FixedFrame(Page.BorderStyle);
  if (fixed) {
    // A stretching placement may change the size the frame otherwise keeps.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (FLive) FitToScreen();
  if (FFillScreen && FLive) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    LayoutClient();
    return;
  }
  ::DoPosition(*this, Page);
  // A shrunk page is all on screen, whatever its placement.
  if (FFitScale < 1.0)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(KeepInside(frameGeometry(), screen->availableGeometry()).topLeft());
  if (fixed) setFixedSize(size());
  LayoutClient();
}

void TAutoRunForm::RebuildMenu() {
  // The item is copied into its menu entry: its actions are decoded from its hint at every click.
  QMenuBar* bar = BuildMenuBar(
      Page.MainMenu, [this](const TMenuItem& item) { MenuItemClick(item); }, this);
  if (bar && FLive) AddLanguageMenu(*bar);
  if (bar)
    setMenuBar(bar);
  else if (menuWidget())
    setMenuWidget(nullptr);
}

void TAutoRunForm::ApplyStatusBar() {
  FStatusBar->setFont(ToQFont(Page.StatusBar.Font));
  FStatusBar->setFixedHeight(std::clamp(Page.StatusBar.Height, 0, MaxControlExtent));
  FStatusBar->setVisible(Page.StatusBar.Visible());
  FStatusBar->update();
}

void TAutoRunForm::SetStatusPanelText(int index, const QString& text) {
  if (index < 0 || index >= static_cast<int>(Page.StatusBar.Panels.size())) return;
  Page.StatusBar.Panels[index].Text = text;
  FStatusBar->update();
}

void TAutoRunForm::ApplyIcon() {
  const QImage icon = Page.Image_Icon.IsEmpty() ? QImage() : DecodePicture(Page.Image_Icon);
  setWindowIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
}

void TAutoRunForm::LayoutClient() {
  // Hidden windows get no resize events; the client host is sized here so that the page is laid
  // out once, at its final size, before the window shows.
  if (QLayout* l = layout()) l->activate();
  const QSize size = FScrollBox->contentsRect().size();
  if (FHost->size() != size) FHost->resize(size);
}

bool TAutoRunForm::CreatePanelControls() {
  if (!PanelObject()) return false;
  TControlContext context;
  context.Live = FLive;
  context.Events = this;
  context.ProjectFolder = ControlsProjectFolder();
  PanelObject()->Align = alClient;
  return CreateObjectControl(*PanelObject(), FHost, context);
}

void TAutoRunForm::ReleaseObjects() {
  // Focus must not stay on a control that is about to go.
  if (QWidget* focus = focusWidget(); focus && focus != this) setFocus();
  Page.PanelObject.reset();
}

void TAutoRunForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (Page.TransparentColor && FLive && isVisible()) QTimer::singleShot(0, this, [this] { UpdateTransparentMask(); });
}

void TAutoRunForm::UpdateTransparentMask() {
  if (!FLive || !Page.TransparentColor) {
    if (!mask().isEmpty()) clearMask();
    return;
  }
  // The client area's pixels of the transparent colour are cut out of the window; the menu and
  // status bars stay whole.
  QWidget* area = PageArea();
  const QImage picture = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb key = ToQColor(Page.TransparentColorValue).rgb();
  QRegion shown(rect());
  QRegion client(area->geometry());
  shown -= client;
  const QImage cut = picture.createMaskFromColor(key, Qt::MaskOutColor);
  shown += QRegion(QBitmap::fromImage(cut)).translated(area->pos());
  setMask(shown);
}

// ---- show, fades, timers ----

void TAutoRunForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous() && !FReshowing) FormShow();
}

void TAutoRunForm::FormShow() {
  if (!FLive || CloseEvented) return;
  RunActions(Page.OnShowActions, this);
  AfterShowTimer.start(PageTimerMs);
}

void TAutoRunForm::AfterShowTimerFired() {
  AfterShowTimer.stop();
  TAuObject* panel = PanelObject();
  if (!panel || CloseEvented) return;
  if (TAuControl* c = ControlOf(*panel)) c->Repaint();
  AfterLoadDoObjects(*panel, true);
  UpdateTransparentMask();
  DoFadeIn([this] {
    if (CloseAfterMs > 100) CloseTimer.start(CloseAfterMs);
    if (TAuObject* p = PanelObject()) AfterLoadDoObjects(*p, false);
  });
}

void TAutoRunForm::AfterLoadDoObjects(TAuObject& parentObject, bool beforeFade) {
  for (auto& child : parentObject.Objects) {
    if (beforeFade && child->ObjectType == otPanel) {
      if (TAuControl* c = ControlOf(*child)) c->Repaint();
    } else if (!beforeFade && child->ObjectType == otMediaPlayer) {
      if (MediaStarter()) MediaStarter()(*child);
    }
    AfterLoadDoObjects(*child, beforeFade);
  }
}

void TAutoRunForm::SetAlphaValue(int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  if (alpha == FAlpha) return;
  FAlpha = alpha;
  setWindowOpacity(alpha / 255.0);
}

bool TAutoRunForm::Fading() const { return FFadeTimer.isActive(); }

void TAutoRunForm::DoFadeIn(std::function<void()> then) {
  if (!Page.FormFade) {
    then();
    return;
  }
  SetAlphaValue(0);
  StartFade(FadeInValues(Page.FormAlpha, Page.FormFadeInStep), std::move(then));
}

void TAutoRunForm::DoFadeOut(std::function<void()> then) {
  if (!Page.FormFade) {
    then();
    return;
  }
  StartFade(FadeOutValues(FAlpha, Page.FormFadeOutStep), std::move(then));
}

void TAutoRunForm::StartFade(std::vector<int> values, std::function<void()> then) {
  // A new fade replaces one under way, and what was to follow it.
  FFadeTimer.stop();
  FFadeValues = std::move(values);
  FFadeThen = std::move(then);
  FFadeNext = 0;
  FadeTick();
  if (FFadeNext < FFadeValues.size()) FFadeTimer.start();
}

void TAutoRunForm::FadeTick() {
  if (FFadeNext < FFadeValues.size()) SetAlphaValue(FFadeValues[FFadeNext++]);
  if (FFadeNext < FFadeValues.size()) return;
  FFadeTimer.stop();
  if (auto then = std::move(FFadeThen)) {
    FFadeThen = nullptr;
    then();
  }
}

void TAutoRunForm::GoToPage(int pageIndex) {
  FGotoIndex = pageIndex;
  GoToPageTimer.start(PageTimerMs);
}

void TAutoRunForm::GoToPageTimerFired() {
  GoToPageTimer.stop();
  // The objects of a list still running must outlive it.
  if (FBusy > 0) {
    GoToPageTimer.start(PageTimerMs);
    return;
  }
  if (CloseEvented) return;
  const int index = FGotoIndex;
  if (index < 0 || index >= static_cast<int>(Project.Forms.size())) return;
  if (!LoadFormData(*Project.Forms[index], true)) return;
  FormIndex = index;
  // A screen reader hears of the new page; a keyboard user finds the focus on its first object.
  AnnouncePageShown(*this);
  if (FLive && FKeyboardUsed) MoveFocus(true);
  // No show actions and no fade, but the new page's media players get their files and start as on
  // a page shown anew: left alone they could not even be started by hand.
  if (FLive)
    if (TAuObject* panel = PanelObject()) AfterLoadDoObjects(*panel, false);
}

void TAutoRunForm::CloseSoon() { CloseTimer.start(PageTimerMs); }

void TAutoRunForm::CloseTimerFired() {
  CloseTimer.stop();
  if (FBusy > 0) {
    CloseTimer.start(PageTimerMs);
    return;
  }
  if (Closed) return;
  Closed = true;
  close();
}

void TAutoRunForm::ShowModal() {
  IsModal = true;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(this, &TAutoRunForm::PageClosed, &loop, &QEventLoop::quit);
  show();
  if (!FCloseDone && isVisible()) loop.exec();
}

// ---- close ----

void TAutoRunForm::closeEvent(QCloseEvent* event) {
  if (FCloseDone) {
    event->accept();
    return;
  }
  if (FBusy > 0) {
    // Asked while one of its lists waits on a modal page or box: close once the list is done.
    event->ignore();
    Closed = false;
    CloseSoon();
    return;
  }
  if (CloseEvented) {
    // The close is under way (fading out).
    event->ignore();
    return;
  }
  CloseEvented = true;
  if (!FLive) {
    FCloseDone = true;
    event->accept();
    if (CloseFree) deleteLater();
    Q_EMIT PageClosed();
    return;
  }
  GoToPageTimer.stop();
  AfterShowTimer.stop();
  CloseTimer.stop();
  if (Page.FormFade && FAlpha > 0) {
    // The window stays until the fade-out has run; the close is then completed.
    event->ignore();
    DoFadeOut([this] {
      FinishClose();
      close();
      if (CloseFree) deleteLater();
      Q_EMIT PageClosed();
    });
    return;
  }
  SetAlphaValue(Page.FormFade ? 0 : FAlpha);
  FinishClose();
  event->accept();
  if (CloseFree) deleteLater();
  Q_EMIT PageClosed();
}

void TAutoRunForm::FinishClose() {
  {
    TPageBusy busy(this);
    RunActions(Page.OnCloseActions, this);
    if (!IsDesigner && MainPageWindow() == this) {
      RunActions(Project.OnExitActions, nullptr);
      ShowExitPage();
    }
  }
  ClearActions(Page.OnShowActions);
  ClearActions(Page.OnCloseActions);
  ReleaseObjects();
  FCloseDone = true;
}

bool TAutoRunForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FLive && !CloseEvented) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (OwnsWidget(w)) {
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      // A web page, a document or a movie keeps Tab for its own links and fields: Ctrl+Tab leaves it.
      if (tab && (key->modifiers() & Qt::ControlModifier) && InEngineObject(w))
        return MoveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      // The engine hands the focus on past its last element as a Tab of its own (not from the
      // keyboard): that one moves on to the next object instead of going back into the engine.
      if (tab && !event->spontaneous() && key->nativeScanCode() == 0 && InEngineObject(w))
        return MoveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      // Inside the view that scales the page, Tab would stay within the view's own chain.
      if (tab && FFitView && !(key->modifiers() & Qt::ControlModifier) && !InEngineObject(w))
        return MoveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      // A full-screen menu ends with Escape only when its author allows it.
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && FFillScreen &&
          ScreenSettingsOf(Project).AllowEscape) {
        CloseSoon();
        return true;
      }
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && IsModal) {
        CloseSoon();
        return true;
      }
      if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && menuWidget() &&
          menuWidget()->isVisible()) {
        if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()); bar && !bar->actions().isEmpty()) {
          bar->setFocus(Qt::ShortcutFocusReason);
          bar->setActiveAction(bar->actions().constFirst());
          return true;
        }
      }
    }
  }
  if (event->type() == QEvent::KeyRelease && !CloseEvented && (AnyKeyClose || (IsDesigner && IsDesignPreview))) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (OwnsWidget(w)) CloseSoon();
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- keyboard ----

bool TAutoRunForm::focusNextPrevChild(bool next) {
  if (!FLive || !PanelObject()) return QMainWindow::focusNextPrevChild(next);
  return MoveFocus(next) || QMainWindow::focusNextPrevChild(next);
}

bool TAutoRunForm::MoveFocus(bool next) {
  if (!PanelObject()) return false;
  QWidget& root = FFitView ? static_cast<QWidget&>(*FScrollBox) : *this;
  std::vector<TTabStop> stops = PageTabStops(*PanelObject(), root);
  // The language switch in the page's corner comes after the page's own objects.
  QWidget* language = LanguageSwitchOf(*this);
  if (language) stops.push_back({language, nullptr, nullptr});
  if (stops.empty()) return false;
  const int n = static_cast<int>(stops.size());
  const int i = language && language->hasFocus()
                    ? n - 1
                    : FocusedStop(stops, FFitView ? FScrollBox->focusWidget() : focusWidget());
  if (FFitView && !FFitView->hasFocus()) FFitView->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  const int j = i < 0 ? (next ? 0 : n - 1) : (i + (next ? 1 : n - 1)) % n;
  FKeyboardUsed = true;
  FocusStop(stops[size_t(j)], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// ---- lookup and naming ----

PAuObject TAutoRunForm::GetAuObjectFromName(const QString& objectName) const {
  return PanelObject() ? ::GetAuObjectFromName(*PanelObject(), objectName) : nullptr;
}

bool TAutoRunForm::IsNewObjectName(const QString& objectName) const {
  return !PanelObject() || ::IsNewObjectName(*PanelObject(), objectName);
}

QString TAutoRunForm::GetNewObjectName(TObjectType objectType) const {
  if (!PanelObject()) return GetObjectTypeName(objectType) + QLatin1Char('1');
  return ::GetNewObjectName(*PanelObject(), objectType);
}

void TAutoRunForm::GetTextNames(QStringList& names) const {
  if (PanelObject()) ::GetTextNames(*PanelObject(), static_cast<int>(Page.StatusBar.Panels.size()), names);
}

void TAutoRunForm::GetImageNames(QStringList& names) const {
  if (PanelObject()) ::GetImageNames(*PanelObject(), names);
}

void TAutoRunForm::MoveAuObject(TAuObject& parentObject, int index, int newIndex) {
  ::MoveAuObject(parentObject, index, newIndex);
}

void TAutoRunForm::ReSetObjectsOrder(TAuObject& object) { ::ReSetObjectsOrder(object); }

// ---- object events ----

namespace {
// The fading kinds that keep IsMouseOver.
TFadingControl* MouseOverControl(const TAuObject& object) {
  switch (object.ObjectType) {
    case otFadeButton:
    case otLabel:
    case otText:
    case otShape:
    case otBalloon:
    case otNote:
    case otSlideShow:
      return FadingControlOf(object);
    default:
      return nullptr;
  }
}

// Effect labels and texts take their mouse-over opacity from the page; the picture kinds fade on
// entering and leaving by themselves.
bool IsEffectText(const TAuObject& object) { return object.ObjectType == otLabel || object.ObjectType == otText; }
}  // namespace

void TAutoRunForm::ObjectClick(TAuObject& object) {
  if (!RunsActions()) return;
  TPageBusy busy(this);
  const bool isPanel = &object == PanelObject();
  RunActions(object.OnClickActions, this);
  if (AnyKeyClose) CloseSoon();
  if (IsDesigner && IsDesignPreview && isPanel) CloseSoon();
}

void TAutoRunForm::ObjectDblClick(TAuObject& object) {
  if (!RunsActions()) return;
  TPageBusy busy(this);
  RunActions(object.OnDblClickActions, this);
}

void TAutoRunForm::ObjectMouseEnter(TAuObject& object) {
  if (!RunsActions() || !object.Enable) return;
  TPageBusy busy(this);
  if (TFadingControl* f = MouseOverControl(object)) {
    f->IsMouseOver = true;
    if (IsEffectText(object) && f->FadeParam().MouseAlphaEnabled) f->SetAlpha(f->FadeParam().MouseOverAlpha);
  }
  RunActions(object.OnEnterActions, this);
}

void TAutoRunForm::ObjectMouseLeave(TAuObject& object) {
  if (!RunsActions()) return;
  TPageBusy busy(this);
  if (TFadingControl* f = MouseOverControl(object)) {
    f->IsMouseOver = false;
    if (IsEffectText(object) && f->FadeParam().MouseAlphaEnabled) f->SetAlpha(f->FadeParam().NormalAlpha);
  }
  if (object.Enable) RunActions(object.OnLeaveActions, this);
}

void TAutoRunForm::ObjectMouseDown(TAuObject& object, Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers,
                                   QPoint pos) {
  if (!RunsActions() || button != Qt::LeftButton) return;
  TPageBusy busy(this);
  MoveX = pos.x();
  MoveY = pos.y();
  if (!object.Enable) return;
  RunActions(object.OnMouseDownActions, this);
  if (TFadingControl* f = FadingControlOf(object); f && f->FadeParam().MouseAlphaEnabled)
    f->SetAlpha(f->FadeParam().MouseDownAlpha);
}

void TAutoRunForm::ObjectMouseMove(TAuObject& object, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                   QPoint pos) {
  if (!RunsActions() || !object.MoveHandle || buttons != Qt::LeftButton) return;
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  // The pointer moved in design pixels; the window moves in shown ones.
  move(x() + qRound((pos.x() - MoveX) * FFitScale), y() + qRound((pos.y() - MoveY) * FFitScale));
}

void TAutoRunForm::ObjectMouseUp(TAuObject& object, Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers,
                                 QPoint) {
  if (!RunsActions() || button != Qt::LeftButton) return;
  TPageBusy busy(this);
  // Also for a disabled object: it may have been disabled while the button was down.
  RunActions(object.OnMouseUpActions, this);
  if (TFadingControl* f = FadingControlOf(object); f && f->FadeParam().MouseAlphaEnabled && f->IsMouseOver)
    f->SetAlpha(f->FadeParam().MouseOverAlpha);
}

void TAutoRunForm::ObjectFadeOver(TAuObject& object) {
  if (TFadingControl* f = FadingControlOf(object)) f->ApplyPendingSwap();
  // A text changed at the turn (or a slide): told now that it shows.
  AnnounceObjectText(object);
}

void TAutoRunForm::MenuItemClick(const TMenuItem& item) {
  if (!RunsActions()) return;
  // Decoded at every click and released after: the item carries its list only as text.
  TAuActions actions;
  if (HintToActions(item.Hint, actions)) RunActions(actions, this);
  ClearActions(actions);
}

// ---- pages of the project ----

int FindPageIndex(const QString& name) { return name.isEmpty() ? -1 : Project.FindForm(name); }

bool MovePage(int from, int to) {
  auto& forms = Project.Forms;
  const int count = static_cast<int>(forms.size());
  if (from == to || from < 0 || from >= count || to < 0 || to >= count) return false;
  auto moved = std::move(forms[from]);
  forms.erase(forms.begin() + from);
  forms.insert(forms.begin() + to, std::move(moved));
  return true;
}

std::unique_ptr<TAutoRunForm> ShowPageWindow(int index, TShowPageMode mode, bool anyKeyClose, int closeAfterMs) {
  if (index < 0 || index >= static_cast<int>(Project.Forms.size())) return nullptr;
  auto form = std::make_unique<TAutoRunForm>();
  if (!form->LoadFormData(*Project.Forms[index])) return nullptr;
  form->CloseFree = true;
  form->FormIndex = index;
  form->FrameIndex = index;
  if (mode == TShowPageMode::FullScreen) {
    form->Page.BorderStyle = TFormBorderStyle::bsNone;
    form->Page.FormWindowState = TWindowState::wsMaximized;
    form->Page.FormStyle = TFormStyle::fsNormal;
    form->ApplyPageProps();
    form->DoPosition();
    form->setEnabled(false);
  }
  form->IsModal = mode == TShowPageMode::Modal;
  form->CloseAfterMs = closeAfterMs;
  form->AnyKeyClose = anyKeyClose;
  if (mode == TShowPageMode::Modal) {
    form->CloseFree = false;
    form->ShowModal();
    return form;
  }
  TAutoRunForm* shown = form.release();  // it destroys itself when closed
  shown->show();
  if (mode == TShowPageMode::FullScreen)
    if (TAutoRunForm* main = MainPageWindow()) {
      main->raise();
      main->activateWindow();
    }
  return nullptr;
}

void FreeOwnPageWindows() {
  // Collected first: freeing a page frees the windows it owns (menus), which the list names too.
  std::vector<QPointer<TAutoRunForm>> own;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* page = qobject_cast<TAutoRunForm*>(w); page && page->CloseFree) own.emplace_back(page);
  for (const QPointer<TAutoRunForm>& page : own) delete page.data();
}

void ShowSplashPage() {
  ShowPageWindow(FindPageIndex(Project.SplashScreenName), TShowPageMode::Modal, true, Project.SplashScreenTime);
}

void ShowFullScreenPage() {
  ShowPageWindow(FindPageIndex(Project.FullScreenName), TShowPageMode::FullScreen, false, 0);
}

void ShowExitPage() {
  ShowPageWindow(FindPageIndex(Project.ExitFormName), TShowPageMode::Modal, true, Project.ExitFormTime);
}

std::unique_ptr<TAutoRunForm> CreateMainPage() {
  auto form = std::make_unique<TAutoRunForm>();
  if (!Project.Forms.empty() && form->LoadFormData(*Project.Forms[0])) form->FormIndex = form->FrameIndex = 0;
  AttachLanguageSwitch(*form);
  if (ScreenSettingsOf(Project).FullScreen && form->FormIndex == 0) form->SetFillScreen(true);
  SetMainPageWindow(form.get());
  QObject::connect(form.get(), &TAutoRunForm::PageClosed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  return form;
}
