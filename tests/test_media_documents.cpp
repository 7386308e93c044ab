// The PDF reader, web browser and Flash player objects on their real plugins: a PDF written here
// opens live with its pages, a local page of type "File" loads from the project folder, a movie
// written here plays with its stage colour, and without their component the objects show their
// message. Web views are slow to start: one test each for the browser and the Flash player.
#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "ControlTestSupport.h"
#include "MediaTestSupport.h"
#include "TestPaths.h"
#include "model/ObjectStream.h"
#include "objects/MediaShells.h"
#include "player/MediaEngines.h"
#include "player/Shell.h"

namespace {

class MediaDocuments : public MediaTestBase {
 protected:
  void SetUp() override { InstallMediaEngines(); }
  void TearDown() override {
    Host.reset();
    Root.reset();
    RemoveMediaEngines();
    MediaTestBase::TearDown();
  }

  // A page holding one object of kind at bounds, live or editing; 400 × 300 unless the object
  // needs more.
  TAuMediaShell& Build(TObjectType kind, const std::function<void(TObjectPayload&)>& set, bool live = true,
                       QRect bounds = {10, 10, 300, 200}) {
    Host.reset();
    const QSize size = QSize(400, 300).expandedTo(QSize(bounds.right() + 11, bounds.bottom() + 11));
    Root = MakeObject(otPanel, QStringLiteral("Page"), QRect(QPoint(), size), alClient);
    TAuObject& o = AddChild(*Root, MakeObject(kind, QStringLiteral("Shell"), bounds));
    set(*o.Payload);
    Host = std::make_unique<TControlHost>(size);
    TControlContext context;
    context.Live = live;
    context.Events = &Host->Events;
    context.ProjectFolder = Folder.path();
    EXPECT_TRUE(CreateObjectControl(*Root, Host->Window.get(), context));
    auto& shell = *static_cast<TAuMediaShell*>(ControlOf(*Root->Objects.front()));
    if (BeforeShow) BeforeShow(shell);
    Host->Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Host->Window.get()));
    return shell;
  }

  // The first object below w whose class is className (the plugins' Qt classes are not linked here).
  static QObject* FindByClass(QObject* w, const char* className) {
    for (QObject* o : w->findChildren<QObject*>())
      if (qstrcmp(o->metaObject()->className(), className) == 0) return o;
    return nullptr;
  }

  // Whether image shows the message's blue.
  static bool HasBlue(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 0, 255)) return true;
    return false;
  }

  std::unique_ptr<TAuObject> Root;
  std::unique_ptr<TControlHost> Host;
  // Called with the object's control before its page first shows.
  std::function<void(TAuMediaShell&)> BeforeShow;
};

// Counts the resizes of a scroll area's viewport. A layout that never settles goes round inside
// one pass of the event loop: after Limit turns the watch stops it by fixing the scroll bar, so
// that the test goes on and reports it.
class TLayoutWatch : public QObject {
 public:
  static constexpr int Limit = 100;
  explicit TLayoutWatch(QAbstractScrollArea* view) : QObject(view), FView(view) {
    view->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize && ++Resizes == Limit) FView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return false;
  }
  int Resizes = 0;

 private:
  QAbstractScrollArea* FView;
};
TEST_F(MediaDocuments, APdfOpensLiveWithItsPagesAndNothingOnTheCanvas) {
  {
    QPdfWriter writer(File(QStringLiteral("manual.pdf")));
    QPainter painter(&writer);
    for (int page = 1; page <= 3; ++page) {
      if (page > 1) writer.newPage();
      painter.drawText(QPointF(200, 400), QStringLiteral("Page %1").arg(page));
    }
  }
  auto set = [](TObjectPayload& p) { static_cast<TPDFReaderPayload&>(p).FileName = QStringLiteral("\\manual.pdf"); };
  TAuMediaShell& live = Build(otPDFReader, set);
  ASSERT_TRUE(live.Engine());
  ASSERT_TRUE(live.EngineView());
  EXPECT_STREQ(live.EngineView()->metaObject()->className(), "QPdfView");
  EXPECT_FALSE(live.MessageShown());
  QObject* document = FindByClass(live.EngineView(), "QPdfDocument");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->property("pageCount").toInt(), 3);
  EXPECT_EQ(live.EngineView()->geometry(), live.ContentArea()->rect());
  live.grab().save(QDir::temp().filePath(QStringLiteral("menuvia-pdf-reader.png")));

  // The editing canvas creates nothing: an empty white box.
  TAuMediaShell& editing = Build(otPDFReader, set, false);
  EXPECT_FALSE(editing.Engine());
  EXPECT_FALSE(editing.EngineView());
  EXPECT_FALSE(editing.MessageShown());
  EXPECT_EQ(CentreColor(&editing), QColor(Qt::white));

  // A file that is not there leaves the reader empty, without a message.
  TAuMediaShell& missing = Build(
      otPDFReader, [](TObjectPayload& p) { static_cast<TPDFReaderPayload&>(p).FileName = QStringLiteral("\\x.pdf"); });
  ASSERT_TRUE(missing.EngineView());
  EXPECT_EQ(FindByClass(missing.EngineView(), "QPdfDocument")->property("pageCount").toInt(), 0);
  EXPECT_FALSE(missing.MessageShown());
}

// Documents of several producers show their pages in the reader as a PDF reader shows them: each
// is one page of 300 x 400 points filled with one colour (tests/data/pdf, made by make-pdfs.sh; the
// hand-written one has no resources and no fonts). QPdfWriter's has a second page of another
// colour, shown once the reader is scrolled to its end.
TEST_F(MediaDocuments, PagesOfEveryProducerShowTheirColours) {
  const QColor first(0xe0, 0x90, 0x10), second(0x40, 0x10, 0x90);
  {
    QPdfWriter writer(File(QStringLiteral("qpdfwriter.pdf")));
    writer.setPageSize(QPageSize(QSizeF(300, 400), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(painter.viewport(), first);
    writer.newPage();
    painter.fillRect(painter.viewport(), second);
  }
  const QString data = TestPaths::DataDir() + QStringLiteral("/pdf/");
  const struct {
    const char* Name;
    QString Source;
    QColor Page, Last;
  } cases[] = {
      {"written by hand", data + QStringLiteral("handwritten.pdf"), QColor(204, 25, 25), {}},
      {"Ghostscript", data + QStringLiteral("ghostscript.pdf"), QColor(26, 153, 51), {}},
      {"LibreOffice", data + QStringLiteral("libreoffice.pdf"), QColor(26, 77, 204), {}},
      {"QPdfWriter", File(QStringLiteral("qpdfwriter.pdf")), first, second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(File(QStringLiteral("shown.pdf")));
    ASSERT_TRUE(QFile::copy(c.Source, File(QStringLiteral("shown.pdf"))));
    TAuMediaShell& reader = Build(otPDFReader, [](TObjectPayload& p) {
      static_cast<TPDFReaderPayload&>(p).FileName = QStringLiteral("\\shown.pdf");
    });
    ASSERT_TRUE(reader.EngineView());
    // Pages are drawn in the background: white until the picture of the page is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Near(CentreColor(&reader), c.Page, 12); }, 10000))
        << CentreColor(&reader).name().toStdString();
    if (!c.Last.isValid()) continue;
    auto* view = qobject_cast<QAbstractScrollArea*>(reader.EngineView());
    ASSERT_TRUE(view);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Near(CentreColor(&reader), c.Last, 12); }, 10000))
        << CentreColor(&reader).name().toStdString();
  }
}

// A reader of any size, for pages of any shape, settles at once and shows its page: fitted to
// the width, the pages once grew and shrank without end as the scroll bar came and went, the
// reader stayed white and the interface thread stayed busy. The sizes sweep the heights around
// the fitted page's (where the bar is needed by a few pixels), and run from tiny to larger than
// the page at 100 % (400 × 533 pixels at 96 dots an inch).
TEST_F(MediaDocuments, ReadersOfEverySizeSettleAndShowTheirPage) {
  const QColor tall(0xe0, 0x90, 0x10), wide(0x20, 0x90, 0x60);
  auto write = [&](const QString& name, QSizeF points, QColor color) {
    QPdfWriter writer(File(name));
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(painter.viewport(), color);
  };
  write(QStringLiteral("tall.pdf"), {300, 400}, tall);
  write(QStringLiteral("wide.pdf"), {400, 300}, wide);
  struct TCase {
    const char* File;
    QSize Box;
  };
  std::vector<TCase> cases;
  for (int h = 176; h <= 216; h += 4) cases.push_back({"tall.pdf", {160, h}});
  for (int h = 128; h <= 160; h += 4) cases.push_back({"wide.pdf", {200, h}});
  for (int h = 600; h <= 650; h += 5) cases.push_back({"tall.pdf", {480, h}});
  for (QSize box : {QSize(600, 120), QSize(120, 400), QSize(560, 800), QSize(400, 533)})
    for (const char* file : {"tall.pdf", "wide.pdf"}) cases.push_back({file, box});
  // Too small for a page: nothing to see, but settled all the same.
  for (QSize box : {QSize(1, 1), QSize(8, 8), QSize(24, 16), QSize(16, 60), QSize(40, 40)})
    cases.push_back({"tall.pdf", box});
  QPointer<TLayoutWatch> watch;
  BeforeShow = [&](TAuMediaShell& shell) {
    if (auto* view = qobject_cast<QAbstractScrollArea*>(shell.EngineView())) watch = new TLayoutWatch(view);
  };
  for (const TCase& c : cases) {
    const QString name = QStringLiteral("%1 in %2 x %3").arg(c.File).arg(c.Box.width()).arg(c.Box.height());
    SCOPED_TRACE(name.toStdString());
    TAuMediaShell& reader = Build(
        otPDFReader,
        [&](TObjectPayload& p) {
          static_cast<TPDFReaderPayload&>(p).FileName = QStringLiteral("\\") + QString::fromLatin1(c.File);
        },
        true, QRect(QPoint(10, 10), c.Box));
    ASSERT_TRUE(watch);
    const QColor page = qstrcmp(c.File, "tall.pdf") == 0 ? tall : wide;
    if (c.Box.width() >= 100) {
      auto shows = [&] {
        const QImage image = reader.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x)
            if (Near(image.pixelColor(x, y), page, 12)) return true;
        return false;
      };
      EXPECT_TRUE(QTest::qWaitFor(shows, 10000)) << "the page did not show";
    }
    // Settled: once the scroll bar came or went, passes of the event loop change nothing more.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    const int settled = watch->Resizes;
    for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
    EXPECT_LT(settled, TLayoutWatch::Limit) << "the reader's layout went round and round";
    EXPECT_EQ(watch->Resizes, settled) << "the reader's layout kept changing";
  }
}

// Without its plugin (or, for Flash, without the runtime's files) a live object shows its message.
TEST_F(MediaDocuments, AMissingComponentShowsTheMessage) {
  QTemporaryDir empty;
  const struct {
    const char* Name;
    TObjectType Kind;
    bool NoPlugins;
    QString Text;
  } cases[] = {
      {"PDF reader without its plugin", otPDFReader, true, PDFNotInstalledText},
      {"Flash player without its plugin", otFlashPlayer, true, FlashNotInstalledText},
      {"Flash player without the runtime", otFlashPlayer, false, FlashNotInstalledText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetEnginePluginFolders(c.NoPlugins ? QStringList{empty.path()} : QStringList{});
    SetFlashRuntimeFolders({empty.path()});
    TAuMediaShell& shell = Build(c.Kind, [](TObjectPayload&) {});
    EXPECT_FALSE(shell.Engine());
    EXPECT_TRUE(shell.MessageShown());
    EXPECT_EQ(shell.MessageText(), c.Text);
    EXPECT_TRUE(HasBlue(shell.grab().toImage()));
  }
  // The web browser and the media player have no message: they stay as drawn.
  SetEnginePluginFolders({empty.path()});
  for (TObjectType kind : {otWebBrowser, otMediaPlayer}) {
    TAuMediaShell& shell = Build(kind, [](TObjectPayload&) {});
    EXPECT_FALSE(shell.Engine());
    EXPECT_FALSE(shell.EngineView());
    EXPECT_FALSE(shell.MessageShown());
    EXPECT_FALSE(HasBlue(shell.grab().toImage()));
  }
}

// Where the browser goes, by type: web addresses as stored, files and folders in the project
// folder, a folder's index page when it has one.
TEST_F(MediaDocuments, WebBrowserTargets) {
  QDir(Folder.path()).mkpath(QStringLiteral("site"));
  QDir(Folder.path()).mkpath(QStringLiteral("files"));
  Write(QStringLiteral("site/index.htm"), "<html></html>");
  QDir(Folder.path()).mkpath(QStringLiteral("Other Site"));
  Write(QStringLiteral("Other Site/Default.HTM"), "<html></html>");
  RemoveMediaEngines();  // targets only: no web view needed
  const struct {
    int Type;
    const char* Url;
    QString Expected;
  } cases[] = {
      {0, "www.example.com", QStringLiteral("www.example.com")},
      {0, "\\doc\\index.htm", QStringLiteral("\\doc\\index.htm")},
      {7, "http://example.com/a b", QStringLiteral("http://example.com/a b")},
      {1, "\\doc\\index.htm", File(QStringLiteral("doc/index.htm"))},
      {2, "\\site", File(QStringLiteral("site/index.htm"))},
      {2, "\\files", File(QStringLiteral("files"))},
      // Names written on a system that ignores letter case.
      {2, "\\SITE", File(QStringLiteral("site/index.htm"))},
      {2, "\\other site\\", File(QStringLiteral("Other Site/Default.HTM"))},
      {1, "\\Site\\Index.HTM", File(QStringLiteral("site/index.htm"))},
      {1, "", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Url);
    auto& web = static_cast<TAuWebBrowser&>(Build(otWebBrowser, [&](TObjectPayload& p) {
      auto& w = static_cast<TWebBrowserPayload&>(p);
      w.BrowserType = static_cast<TBrowserType>(c.Type);
      w.URL = QString::fromUtf8(c.Url);
    }));
    EXPECT_EQ(QDir::cleanPath(web.NavigationTarget()), QDir::cleanPath(c.Expected));
  }
}

TEST_F(MediaDocuments, ALocalPageOfTypeFileLoadsFromTheProjectFolder) {
  QDir(Folder.path()).mkpath(QStringLiteral("doc"));
  Write(QStringLiteral("doc/index.htm"),
        "<html><head><title>Menuvia page</title></head><body style='background:#00c000'></body></html>");
  TAuMediaShell& web = Build(otWebBrowser, [](TObjectPayload& p) {
    auto& w = static_cast<TWebBrowserPayload&>(p);
    w.BrowserType = btFile;
    w.URL = QStringLiteral("\\doc\\index.htm");
  });
  ASSERT_TRUE(web.Engine()) << "the web plugin of this build did not load";
  ASSERT_TRUE(web.EngineView());
  EXPECT_STREQ(web.EngineView()->metaObject()->className(), "QWebEngineView");
  ASSERT_TRUE(QTest::qWaitFor([&] { return web.EngineView()->property("title").toString() == "Menuvia page"; }, 30000));
  EXPECT_EQ(web.EngineView()->property("url").toUrl(), QUrl::fromLocalFile(File(QStringLiteral("doc/index.htm"))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Near(CentreColor(web.EngineView()), QColor(0, 0xc0, 0)); }, 10000))
      << CentreColor(web.EngineView()).name().toStdString();
  // Hidden with its object.
  web.AuObject->Visible = false;
  ControlOf(*web.AuObject)->RecordChanged(TRecordChange::Common);
  EXPECT_FALSE(web.isVisible());
}

TEST_F(MediaDocuments, AFlashMovieShowsItsStageAndItsPropertiesRoundTrip) {
  if (FlashRuntimeFolder().isEmpty())
    GTEST_SKIP() << "the Flash runtime is not installed (scripts/setup.sh fetches it)";
  const QColor stage(0x20, 0x80, 0xF0);
  Write(QStringLiteral("movie.swf"), MediaBytes::Swf(stage));
  auto set = [](TObjectPayload& p) {
    auto& f = static_cast<TFlashPlayerPayload&>(p);
    f.MovieFile = QStringLiteral("\\movie.swf");
    f.Loop = false;
    f.ContextMenu = false;
  };
  TAuMediaShell& flash = Build(otFlashPlayer, set);
  ASSERT_TRUE(flash.Engine()) << "the web plugin of this build did not make a movie view";
  EXPECT_FALSE(flash.MessageShown());
  ASSERT_TRUE(flash.EngineView());
  EXPECT_TRUE(QTest::qWaitFor([&] { return flash.EngineView()->property("title").toString() == "playing"; }, 30000))
      << flash.EngineView()->property("title").toString().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Near(CentreColor(flash.EngineView()), stage); }, 10000))
      << CentreColor(flash.EngineView()).name().toStdString();
  flash.grab().save(QDir::temp().filePath(QStringLiteral("menuvia-flash-player.png")));

  // What the live object writes is what it read.
  const QByteArray before = WriteBytes([&](TStream& s) { return WriteAuObject(s, *flash.AuObject); });
  StoreControlsToRecords(*Root);
  EXPECT_EQ(WriteBytes([&](TStream& s) { return WriteAuObject(s, *flash.AuObject); }), before);
  const TFlashPlayerPayload& p = static_cast<const TFlashPlayerPayload&>(*flash.AuObject->Payload);
  EXPECT_FALSE(p.Loop);
  EXPECT_FALSE(p.ContextMenu);
  EXPECT_EQ(p.MovieFile, QStringLiteral("\\movie.swf"));

  // A changed movie plays at once; without Loop it stops at its last frame (6 frames at 12 a second).
  Write(QStringLiteral("six.swf"), MediaBytes::Swf(stage, 6, 12));
  static_cast<TFlashPlayerPayload&>(*flash.AuObject->Payload).MovieFile = QStringLiteral("\\six.swf");
  ControlOf(*flash.AuObject)->RecordChanged();
  EXPECT_TRUE(QTest::qWaitFor([&] { return flash.EngineView()->property("title").toString() == "stopped"; }, 30000))
      << flash.EngineView()->property("title").toString().toStdString();
}

}  // namespace

namespace {
// Takes the links opened through Qt's desktop services while it lives, so that none reaches the
// desktop.
class TDesktopLinks : public QObject {
  Q_OBJECT
 public:
  TDesktopLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  ~TDesktopLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QList<QUrl> Opened;

 public Q_SLOTS:
  void Open(const QUrl& url) { Opened << url; }
};

class TRecordingOpener : public TDesktopOpener {
 public:
  bool OpenUrl(const QUrl& url) override {
    Urls << url;
    return true;
  }
  bool Print(const QString&) override { return true; }
  QList<QUrl> Urls;
};
}  // namespace

// In a menu the message of a missing component leads to its download page through the player's own
// opener, which gives the program it starts the user's environment rather than the menu's.
TEST_F(MediaDocuments, TheDownloadPageOpensThroughThePlayersOpener) {
  TDesktopLinks desktop;
  auto own = std::make_unique<TRecordingOpener>();
  TRecordingOpener& recorded = *own;
  auto previous = SetDesktopOpener(std::move(own));
  QTemporaryDir empty;
  SetEnginePluginFolders({empty.path()});
  TAuMediaShell& shell = Build(otPDFReader, [](TObjectPayload&) {});
  ASSERT_TRUE(shell.MessageShown());
  const QPoint message = shell.rect().center();
  Host->PointerEntersWindow(Host->At(&shell, message));
  Host->Move(&shell, message);
  Host->Click(&shell, message, Qt::LeftButton);
  EXPECT_EQ(recorded.Urls, QList<QUrl>{QUrl(shell.DownloadAddress())});
  EXPECT_TRUE(desktop.Opened.isEmpty());
  SetDesktopOpener(std::move(previous));
}

#include "test_media_documents.moc"
