// Every engine on one page of a built menu, on a display of its own: the web page, the PDF
// document, the video and the Flash movie each show their own colour, whichever of them the page
// makes (and so loads) first. Each order runs in a fresh player, since a process loads each engine
// once.
#include <QDir>

#include "MediaTestSupport.h"
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "model/PayloadsFading.h"
#include "player/PluginLoader.h"

namespace {

struct TEngineObject {
  const char* Name;
  TObjectType Kind;
  QRect Bounds;
  QColor Shows;  // at the centre of its content
};

class EngineMix : public MediaTestBase {
 protected:
  // The files the objects name.
  void WriteFiles() {
    // The web page fills its whole view with this green, so the centre sample of the Web object is
    // that colour once the page loads.
    QDir(Folder.path()).mkpath(QStringLiteral("web"));
    Write(QStringLiteral("web/index.htm"), "<html><body style='margin:0;background:#00c000'></body></html>");
    // A PDF from the test data is copied rather than written here; the Pdf object's expected
    // colour depends on that document's content.
    ASSERT_TRUE(
        QFile::copy(TestPaths::DataDir() + QStringLiteral("/pdf/handwritten.pdf"), File(QStringLiteral("doc.pdf"))));
    // The video and the Flash movie are generated in the colours the test expects at their
    // centres.
    Write(QStringLiteral("movie.avi"), MediaBytes::Avi(QColor(230, 200, 20), 100));
    Write(QStringLiteral("movie.swf"), MediaBytes::Swf(QColor(0x20, 0x80, 0xF0)));
  }

  // Adds one object of the entry's kind to the page panel and points its payload at the matching
  // file from WriteFiles, named with a leading backslash. Kinds other than the four engines get no
  // file.
  static void Place(TAuObject& panel, const TEngineObject& e) {
    TAuObject& o = AddObject(panel, e.Kind, QString::fromLatin1(e.Name), e.Bounds);
    switch (e.Kind) {
      case otWebBrowser: {
        auto& p = static_cast<TWebBrowserPayload&>(*o.Payload);
        p.BrowserType = btFile;
        p.URL = QStringLiteral("\\web\\index.htm");
        break;
      }
      case otPDFReader:
        static_cast<TPDFReaderPayload&>(*o.Payload).FileName = QStringLiteral("\\doc.pdf");
        break;
      case otMediaPlayer:
        static_cast<TMediaPlayerPayload&>(*o.Payload).MediaFile = QStringLiteral("\\movie.avi");
        break;
      case otFlashPlayer:
        static_cast<TFlashPlayerPayload&>(*o.Payload).MovieFile = QStringLiteral("\\movie.swf");
        break;
      default:
        break;
    }
  }
};

TEST_F(EngineMix, EveryEngineShowsWhicheverLoadsFirst) {
  TVirtualDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup.sh installs them)";
  WriteFiles();
  // Without a Flash runtime the Flash object is left off the page, and it is not checked either.
  const bool flash = !FlashRuntimeFolder().isEmpty();
  // The media player's display is above its control bar.
  const TEngineObject web{"Web", otWebBrowser, {10, 10, 300, 200}, QColor(0, 0xc0, 0)};
  const TEngineObject pdf{"Pdf", otPDFReader, {320, 10, 300, 200}, QColor(204, 25, 25)};
  // The height is 222 so the display keeps 200 pixels once colourOf drops the 22-pixel control
  // bar.
  const TEngineObject video{"Video", otMediaPlayer, {10, 220, 300, 222}, QColor(230, 200, 20)};
  const TEngineObject movie{"Movie", otFlashPlayer, {320, 220, 300, 200}, QColor(0x20, 0x80, 0xF0)};
  // Two orders, so that first the PDF reader and then the web browser is the engine loaded first.
  const std::vector<std::vector<TEngineObject>> orders = {{pdf, web, movie, video}, {web, movie, video, pdf}};
  // Each order builds its own page and starts its own player process, so the engines load in that
  // order.
  for (const auto& order : orders) {
    std::vector<TEngineObject> shown;
    QString names;
    TPageData page = MakePage(QStringLiteral("Engine mix"));
    page.Width = 640;
    page.Height = 460;
    for (const TEngineObject& e : order) {
      if (e.Kind == otFlashPlayer && !flash) continue;
      Place(*page.PanelObject, e);
      shown.push_back(e);
      names += QString::fromLatin1(e.Name) + u' ';
    }
    // Each failure names the order in which the engines were placed.
    SCOPED_TRACE(names.toStdString());
    QString error;
    const QString player = BuildMenu(Folder.path(), {{QStringLiteral("Mix"), &page}}, {}, &error);
    ASSERT_FALSE(player.isEmpty()) << error.toStdString();

    QProcess process;
    process.setProcessEnvironment(display.On(BareSessionEnvironment()));
    process.setWorkingDirectory(Folder.path());
    process.start(player, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    // The window is found by the page's title, and its origin turns page coordinates into screen
    // coordinates.
    const std::optional<QPoint> origin = display.WindowOrigin(QStringLiteral("Engine mix"));
    ASSERT_TRUE(origin) << "the page did not show; the menu said: " << process.readAllStandardError().toStdString();
    auto colourOf = [&](const QImage& screen, const TEngineObject& e) {
      // For the video {10, 220, 300, 222} the content becomes {10, 220, 300, 200}, whose centre is
      // (159, 319).
      const QRect content = e.Kind == otMediaPlayer ? e.Bounds.adjusted(0, 0, 0, -22) : e.Bounds;
      return screen.pixelColor(*origin + content.center());
    };
    QImage screen;
    // Engines may take a while to load, so the screen is grabbed again until every centre is
    // within 16 of its colour, for at most 90 seconds.
    const bool allShown = QTest::qWaitFor(
        [&] {
          screen = display.Grab();
          if (screen.isNull()) return false;
          for (const TEngineObject& e : shown)
            if (!Near(colourOf(screen, e), e.Shows, 16)) return false;
          return true;
        },
        90000);
    // On failure the last grab is saved so that it can be inspected.
    if (!allShown) screen.save(QDir::temp().filePath(QStringLiteral("menuvia-engine-mix.png")));
    // The last grab is checked again so that each failing object reports the colour it actually
    // showed.
    for (const TEngineObject& e : shown)
      EXPECT_TRUE(Near(colourOf(screen, e), e.Shows, 16))
          << e.Name << " shows " << colourOf(screen, e).name().toStdString();
    // The player is asked to quit and is killed after 20 seconds, so that no process is left over
    // for the next order.
    process.terminate();
    if (!process.waitForFinished(20000)) {
      process.kill();
      process.waitForFinished();
    }
  }
}

}  // namespace
