#include "objects/PageRender.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "objects/MenuBuilder.h"
#include "objects/ObjectControl.h"
#include "render/Caption.h"
#include "render/Colors.h"
#include "render/DeviceScale.h"
#include "render/StatusPanels.h"
#include "render/StockFonts.h"

namespace {

template <class F>
void ForEachRecord(TAuObject& object, F&& f) {
  f(object);
  for (auto& child : object.Objects) ForEachRecord(*child, f);
}

bool HasControls(TAuObject& root) {
  bool any = false;
  ForEachRecord(root, [&](TAuObject& o) { any = any || o.Control; });
  return any;
}

// The page's status panels as the page window shows them: sunken sections of their stored widths
// on the button face, the last one reaching to the right edge.
class TStatusStrip : public QWidget {
 public:
  TStatusStrip(const TStatusBarData& data, QWidget* parent) : QWidget(parent), FData(data) {
    setFont(ToQFont(data.Font));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintStatusPanels(p, size(), FData);
  }

 private:
  const TStatusBarData& FData;
};

// The page panel fills the client area. Placing its record there while the subtree is built lets
// every object be built once, at its final size; the record's own values come back afterwards.
class TPlacedAtClient {
 public:
  TPlacedAtClient(TAuObject& panel, QRect client) : FPanel(panel), FSaved(panel.Props()) {
    panel.Align = alNone;
    panel.Left = client.left();
    panel.Top = client.top();
    panel.Width = client.width();
    panel.Height = client.height();
  }
  ~TPlacedAtClient() {
    FPanel.Align = FSaved.Align;
    FPanel.Left = FSaved.Left;
    FPanel.Top = FSaved.Top;
    FPanel.Width = FSaved.Width;
    FPanel.Height = FSaved.Height;
  }
  TPlacedAtClient(const TPlacedAtClient&) = delete;
  TPlacedAtClient& operator=(const TPlacedAtClient&) = delete;

 private:
  TAuObject& FPanel;
  TAuObjectProps FSaved;
};

}  // namespace

QSize PageFrameAllowance(const TPageProps& page) {
  return page.BorderStyle == TFormBorderStyle::bsNone ? QSize(0, 0) : QSize(16, 51);
}

QSize RenderedPageSize(const TPageProps& page) {
  const QSize frame = PageFrameAllowance(page);
  // 64-bit: damaged sizes near the integer limits must not wrap.
  const auto side = [](qint64 outer, int frame) { return int(std::clamp<qint64>(outer - frame, 1, 1 << 30)); };
  return {side(page.Width, frame.width()), side(page.Height, frame.height())};
}

TPageSnapshot::TPageSnapshot() = default;

TPageSnapshot::~TPageSnapshot() {
  FHost.reset();  // the controls go before the records they show
  FCopy.reset();
}

bool TPageSnapshot::Build(TPageData& page, const TRenderOptions& options, QString* error) {
  const auto fail = [&](const QString& message) {
    if (error) *error = message;
    FHost.reset();
    FClient = nullptr;
    FPage = nullptr;
    return false;
  };
  FScale = SnapDeviceScale(options.Scale);
  // The limits hold for the picture's own pixels as drawn: at the scale asked for, or at design
  // size for a scale below 1, which Grab draws at design size and then shrinks.
  const QSize size = RenderedPageSize(page);
  const QSize device = DeviceSize(size, std::max<qreal>(FScale, 1.0));
  if (device.width() > PageRenderLimits::MaxSide || device.height() > PageRenderLimits::MaxSide ||
      qint64(device.width()) * device.height() > PageRenderLimits::MaxPixels)
    return fail(QStringLiteral("the page is %1 x %2 pixels, too large to draw (at most %3 pixels a side and %4 "
                               "megapixels)")
                    .arg(device.width())
                    .arg(device.height())
                    .arg(PageRenderLimits::MaxSide)
                    .arg(PageRenderLimits::MaxPixels / (1024 * 1024)));
  if (!page.PanelObject) return fail(QStringLiteral("the page has no page panel"));

  FHost.reset();
  FCopy.reset();
  // Font engines made for earlier pages would change this page's text: each page starts afresh.
  RestartFontEngines();
  FPage = &page;
  if (HasControls(*page.PanelObject)) {
    FCopy = page.Clone();
    FPage = FCopy.get();
  }
  TAuObject& panel = *FPage->PanelObject;

  // The host stands for the page window's client area. It is never put on a screen.
  FHost = std::make_unique<QWidget>();
  QWidget* host = FHost.get();
  host->setAttribute(Qt::WA_DontShowOnScreen);
  host->setFont(ToQFont(TFont()));  // the page window's font
  QPalette palette = host->palette();
  palette.setColor(QPalette::Window, ToQColor(clBtnFace));
  host->setPalette(palette);
  host->setAutoFillBackground(true);
  host->setFixedSize(size);

  int top = 0, bottom = size.height();
  FMenuBar = FStatusBar = QRect();
  if (QMenuBar* bar = BuildMenuBar(FPage->MainMenu, {}, host)) {
    const int h =
        std::clamp(bar->heightForWidth(size.width()) > 0 ? bar->heightForWidth(size.width()) : bar->sizeHint().height(),
                   0, bottom);
    bar->setGeometry(0, 0, size.width(), h);
    FMenuBar = bar->geometry();
    top = h;
  }
  if (FPage->StatusBar.Visible()) {
    const int h = std::clamp(FPage->StatusBar.Height, 0, bottom - top);
    auto* strip = new TStatusStrip(FPage->StatusBar, host);
    strip->setGeometry(0, bottom - h, size.width(), h);
    FStatusBar = strip->geometry();
    bottom -= h;
  }
  FClient = new QWidget(host);
  FClient->setGeometry(0, top, size.width(), bottom - top);

  TControlContext context;
  context.Live = options.Live;
  context.ProjectFolder = options.ProjectFolder;
  bool built = false;
  {
    TPlacedAtClient placed(panel, FClient->rect());
    built = CreateObjectControl(panel, FClient, context);
  }
  // Built while hidden, every control at its final size; shown only now, the pending resize
  // events find nothing left to rebuild.
  host->show();
  if (!built) return fail(QStringLiteral("the page holds an object that cannot be built"));
  // Deferred layout and polish requests; no timer runs here, so nothing moves on by itself.
  QCoreApplication::sendPostedEvents();
  if (options.Live)
    ForEachRecord(panel, [](TAuObject& o) {
      if (TAuControl* c = ControlOf(o)) c->SettleForSnapshot();
    });
  QCoreApplication::sendPostedEvents();
  return true;
}

QImage TPageSnapshot::Grab() const {
  if (!FHost) return {};
  // Drawn into an image of its own rather than grabbed, so a screen's pixel ratio never scales it.
  // Below 1 the page is drawn at design size and shrunk smoothly: widgets render onto a picture whose
  // pixel ratio is below 1 without scaling.
  const qreal drawn = std::max<qreal>(FScale, 1.0);
  QImage image = DeviceImage(FHost->size(), drawn, QImage::Format_RGB32);
  image.fill(ToQColor(clBtnFace));
  FHost->render(&image);
  if (drawn != FScale) {
    image = image.scaled(DeviceSize(FHost->size(), FScale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(FScale);
  }
  return image;
}

QImage RenderPage(TPageData& page, const TRenderOptions& options, QString* error) {
  TPageSnapshot snapshot;
  if (!snapshot.Build(page, options, error)) return {};
  QImage image = snapshot.Grab();
  if (image.isNull() && error) *error = QStringLiteral("the page could not be drawn");
  return image;
}
