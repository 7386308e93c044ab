// The PDF engine: the PDF reader object on Qt PDF, its pages one below the other.
#include <QGuiApplication>
#include <QObject>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "objects/MediaEngines.h"

namespace {

// The most pixels one page is drawn with. Fitting a tall, narrow page to a wide box would otherwise
// ask for a picture of gigabytes.
constexpr double MaxPagePixels = 8.0 * 1024 * 1024;

// A view owning its document, its pages as wide as the view.
//
// The view's own fit to width follows the width of its viewport, which the vertical scroll bar
// takes from: where the fitted pages are just taller than the box, the bar shows, the pages shrink
// and no longer need it, the bar goes and the pages grow again, without end. Each turn throws the
// drawn pages away, so the reader stays white, keeps the interface thread busy, and the web and
// Flash views of the page starve with it. Here the pages are fitted to the room left beside the
// bar whether it shows or not, so their size depends on the view's own width alone and a layout
// settles in one pass.
class TOwningPdfView : public QPdfView {
 public:
  explicit TOwningPdfView(QWidget* parent) : QPdfView(parent) {
    setDocument(new QPdfDocument(this));
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::Custom);
    // The pages are never wider than the view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QPdfDocument::statusChanged, this, [this] {
      MeasurePages();
      Fit();
    });
  }
  ~TOwningPdfView() override {
    QPdfDocument* d = document();
    setDocument(nullptr);
    delete d;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Fit();
    QPdfView::resizeEvent(e);
  }

 private:
  // The widest page, the smallest side and the largest area of the document, in points.
  void MeasurePages() {
    FWidest = 0;
    FSmallestSide = 0;
    FLargestArea = 0;
    QPdfDocument* d = document();
    if (!d || d->status() != QPdfDocument::Status::Ready) return;
    for (int page = 0; page < d->pageCount(); ++page) {
      const QSizeF size = d->pagePointSize(page);
      // A page without a size is drawn by no zoom; it does not decide one.
      if (!(size.width() > 0 && size.height() > 0)) continue;
      FWidest = std::max(FWidest, size.width());
      const double side = std::min(size.width(), size.height());
      FSmallestSide = FSmallestSide > 0 ? std::min(FSmallestSide, side) : side;
      FLargestArea = std::max(FLargestArea, size.width() * size.height());
    }
  }

  void Fit() {
    if (FWidest <= 0) return;
    // What the view draws a point with at zoom 1: its screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double perPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    // The room for the pages: the frame's inside, less the bar and the document's margins.
    int bar = verticalScrollBar()->sizeHint().width();
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
      bar += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
    const QMargins margins = documentMargins();
    const int room = contentsRect().width() - bar - margins.left() - margins.right();
    double zoom = room / (FWidest * perPoint);
    // Not so large that a page takes too much memory, and never so small that a page has no pixels.
    const double dpr = devicePixelRatioF();
    zoom = std::min(zoom, std::sqrt(MaxPagePixels / FLargestArea) / (perPoint * dpr));
    zoom = std::max(zoom, 1.0 / (FSmallestSide * perPoint));
    if (zoom != zoomFactor()) setZoomFactor(zoom);
  }

  double FWidest = 0, FSmallestSide = 0, FLargestArea = 0;
};

class TQtDocumentView : public TDocumentView {
 public:
  explicit TQtDocumentView(QWidget* parent) : FView(new TOwningPdfView(parent)), FDocument(FView->document()) {}
  // The view and its document belong to the view's parent; the shell may let go of them first.
  QWidget* Widget() const override { return FView; }
  bool LoadFile(const QString& fileName) override {
    return FDocument && FDocument->load(fileName) == QPdfDocument::Error::None;
  }
  int PageCount() const override { return FDocument ? FDocument->pageCount() : 0; }

 private:
  QPointer<QPdfView> FView;
  QPointer<QPdfDocument> FDocument;
};

}  // namespace

class TPdfPlugin : public QObject, public TEnginePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID MENUVIA_ENGINE_PLUGIN_IID)
  Q_INTERFACES(TEnginePlugin)

 public:
  std::unique_ptr<TDocumentView> CreateDocumentView(QWidget* parent) override {
    return std::make_unique<TQtDocumentView>(parent);
  }
};

#include "PdfPlugin.moc"
