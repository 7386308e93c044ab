// The page window's fitting to the screen. A page shrinks inside a graphics view: its controls are
// laid out and hit-tested at design size in a proxy, and painted through the view's transform, so
// text, paths and the render layer's pictures are drawn at the shown size rather than copied from a
// picture at 100 %. A page that fits never gets the view and shows exactly as designed.
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>

#include "model/Globals.h"
#include "model/PayloadsStandard.h"
#include "model/ScreenSettings.h"
#include "player/AutoRunForm.h"
#include "player/PageFit.h"
#include "render/Colors.h"

QWidget* TAutoRunForm::PageArea() const {
  if (FFitView) return FFitView;
  return FScrollBox;
}

bool TAutoRunForm::OwnsWidget(const QWidget* w) const {
  if (!w) return false;
  const QWidget* top = w->window();
  return top == this || (FFitView && top == FScrollBox);
}

void TAutoRunForm::SetFillScreen(bool fill) {
  FFillScreen = fill;
  if (fill) {
    Page.BorderStyle = TFormBorderStyle::bsNone;
    ApplyWindowFrame();
    // A single or dialog frame fixed the window at the page's size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  DoPosition();
}

void TAutoRunForm::FitToScreen() {
  RemoveContentScale();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!FLive || !screen) return;
  const TScreenSettings settings = ScreenSettingsOf(Project);
  if (!FFillScreen && !settings.Fit) return;
  // The stored size is the window's outer size, frame included: that is what must fit. A page that
  // fits costs no more than this comparison.
  const QSize outer(std::max(Page.Width, 1), std::max(Page.Height, 1));
  const int margin = PlacementMargin(Page.FormPosition, Page.FormPositionMargin);
  const QRect area = screen->availableGeometry();
  if (!FFillScreen && FitsArea(outer, margin, area.size())) return;
  // A hidden window lays out only when told, and the page's share of it is what scales.
  if (QLayout* l = layout()) {
    l->invalidate();
    l->activate();
  }
  const QSize content = FScrollBox->size();
  if (content.isEmpty()) return;
  if (FFillScreen) {
    // Only the menu and status bars keep their size around the page.
    ApplyContentScale(FillScale(content, size() - content, screen->geometry().size()));
    return;
  }
  const QSize fixed = outer.expandedTo(size()) - content + QSize(2 * margin, 2 * margin);
  const double scale = FitScale(content, fixed, area.size());
  if (scale < 1.0) ApplyContentScale(scale);
}

void TAutoRunForm::ApplyContentScale(double scale) {
  const QSize design = FScrollBox->size();
  const QSize around = size() - design;  // menu and status bars
  const QSize shown = ScaledSize(design, scale);
  takeCentralWidget();
  FScrollBox->setParent(nullptr);
  FScrollBox->resize(design);
  auto* view = new QGraphicsView;
  auto* scene = new QGraphicsScene(view);
  FFitProxy = scene->addWidget(FScrollBox);
  view->setScene(scene);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  view->setSceneRect(QRectF(QPointF(0, 0), QSizeF(design)));
  view->setTransform(QTransform::fromScale(scale, scale));
  view->setAlignment(Qt::AlignCenter);
  // The bars of a page filling the screen take its colour.
  QColor colour = palette().window().color();
  if (const TAuObject* panel = PanelObject(); panel && panel->Payload && panel->Payload->Kind() == otPanel)
    colour = ToQColor(static_cast<const TPanelPayload&>(*panel->Payload).Color);
  view->setBackgroundBrush(colour);
  view->setAccessibleName(Page.Caption);
  setCentralWidget(view);
  FFitView = view;
  FFitScale = scale;
  if (!FFillScreen) resize(around + shown);
  if (QLayout* l = layout()) {
    l->invalidate();
    l->activate();
  }
}

void TAutoRunForm::RemoveContentScale() {
  if (!FFitView) return;
  const QSize design = FScrollBox->size();
  const QSize around = size() - FFitView->size();
  FFitProxy->setWidget(nullptr);  // the scroll box is ours again
  QWidget* view = takeCentralWidget();
  FScrollBox->setAttribute(Qt::WA_DontShowOnScreen, false);
  setCentralWidget(FScrollBox);
  FScrollBox->show();
  FFitView = nullptr;
  FFitProxy = nullptr;
  FFitScale = 1.0;
  delete view;
  if (!FFillScreen) resize(around + design);
  LayoutClient();
}
