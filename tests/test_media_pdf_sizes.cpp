// PDF readers of every size on one page of a built menu, on a display of their own: tall and wide
// pages in boxes from tiny to larger than the page, with heights swept around the fitted page's
// (where the scroll bar is needed by a few pixels). Every reader shows its page, the web page and
// the Flash movie beside them show too, and the player then goes idle: a reader whose layout never
// settled stayed white and kept the interface thread busy, and the other engines starved with it.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <deque>

#include "MediaTestSupport.h"
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "model/PayloadsFading.h"
#include "player/PluginLoader.h"

namespace {

// The processor time the interface thread of process pid (its first thread) has used so far, in
// seconds; negative when it cannot be read. The engines' own threads are left out: the web views
// draw with software rendering on threads of their own, and a Flash runtime keeps drawing frames
// even when its movie stands still.
double InterfaceThreadSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // The fields after the program's name (which may hold spaces), from the state on: user and
  // system time are the 12th and 13th.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Whether the interface thread of process pid comes to use less than share of one processor over
// windowMs at a stretch, watched for at most timeoutMs.
bool GoesIdle(qint64 pid, double share, qint64 windowMs, int timeoutMs, double* lastShare) {
  std::deque<std::pair<qint64, double>> samples;  // (ms, processor seconds)
  QElapsedTimer clock;
  clock.start();
  return QTest::qWaitFor(
      [&] {
        const double cpu = InterfaceThreadSeconds(pid);
        if (cpu < 0) return false;
        const qint64 now = clock.elapsed();
        samples.emplace_back(now, cpu);
        // The oldest sample kept is the latest one at least a window old.
        while (samples.size() > 2 && now - samples[1].first >= windowMs) samples.pop_front();
        const auto [then, before] = samples.front();
        if (now - then < windowMs) return false;
        *lastShare = (cpu - before) / (double(now - then) / 1000.0);
        return *lastShare < share;
      },
      timeoutMs);
}

struct TShown {
  QString Name;
  QRect Bounds;
  QColor Colour;  // somewhere in its box once it shows
};

class PdfSizes : public MediaTestBase {
 protected:
  void WritePdf(const QString& name, const std::vector<std::pair<QSizeF, QColor>>& pages) {
    QPdfWriter writer(File(name));
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(pages.front().first, QPageSize::Point));
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) {
        writer.setPageSize(QPageSize(pages[i].first, QPageSize::Point));
        writer.newPage();
      }
      painter.fillRect(painter.viewport(), pages[i].second);
    }
  }
};

// Whether the box of the screen picture holds the colour.
bool BoxShows(const QImage& screen, QRect box, QColor colour) {
  const QRect r = box.intersected(screen.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Near(screen.pixelColor(x, y), colour, 16)) return true;
  return false;
}

TEST_F(PdfSizes, ReadersOfEverySizeShowTheirPagesAndThePlayerGoesIdle) {
  TVirtualDisplay display(QSize(1600, 1200));
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup.sh installs them)";
  const QColor tall(0xe0, 0x90, 0x10), wide(0x20, 0x90, 0x60), mixed(0x90, 0x30, 0xb0);
  WritePdf(QStringLiteral("tall.pdf"), {{{300, 400}, tall}});
  WritePdf(QStringLiteral("wide.pdf"), {{{400, 300}, wide}});
  WritePdf(QStringLiteral("mixed.pdf"), {{{400, 200}, mixed}, {{200, 400}, mixed}});
  QDir(Folder.path()).mkpath(QStringLiteral("web"));
  Write(QStringLiteral("web/index.htm"), "<html><body style='margin:0;background:#00c000'></body></html>");
  Write(QStringLiteral("movie.swf"), MediaBytes::Swf(QColor(0x20, 0x80, 0xF0)));

  TPageData page = MakePage(QStringLiteral("PDF sizes"));
  page.Width = 1580;
  page.Height = 1180;
  std::vector<TShown> shown;
  int count = 0;
  auto reader = [&](const char* file, QRect bounds, QColor colour) {
    TAuObject& o = AddObject(*page.PanelObject, otPDFReader, QStringLiteral("Reader%1").arg(++count), bounds);
    static_cast<TPDFReaderPayload&>(*o.Payload).FileName = QStringLiteral("\\") + QString::fromLatin1(file);
    // Too small to show a page: they only have to settle.
    if (bounds.width() >= 100)
      shown.push_back(
          {QStringLiteral("%1 in %2 x %3").arg(file).arg(bounds.width()).arg(bounds.height()), bounds, colour});
  };
  // Tall pages in narrow boxes about as tall as the fitted page, and tiny boxes.
  for (int i = 0; i < 9; ++i) reader("tall.pdf", {10 + 170 * i, 10, 160, 176 + 5 * i}, tall);
  for (int i = 0; i < 4; ++i) reader("tall.pdf", {1540, 10 + 50 * i, 8 + 10 * i, 6 + 10 * i}, tall);
  // Wide pages in boxes about as tall as the fitted page.
  for (int i = 0; i < 7; ++i) reader("wide.pdf", {10 + 210 * i, 240, 200, 128 + 5 * i}, wide);
  // A tall page in a wide box, a wide page in a tall one, both shapes in one document.
  reader("tall.pdf", {10, 420, 500, 120}, tall);
  reader("wide.pdf", {520, 420, 120, 400}, wide);
  reader("mixed.pdf", {650, 420, 300, 300}, mixed);
  // Larger than the page at 100 % (400 × 533 pixels), and about as tall as the fitted page.
  reader("tall.pdf", {10, 550, 480, 620}, tall);
  reader("tall.pdf", {960, 420, 600, 750}, tall);
  TAuObject& web = AddObject(*page.PanelObject, otWebBrowser, QStringLiteral("Web"), {650, 730, 300, 200});
  static_cast<TWebBrowserPayload&>(*web.Payload).BrowserType = btFile;
  static_cast<TWebBrowserPayload&>(*web.Payload).URL = QStringLiteral("\\web\\index.htm");
  shown.push_back({QStringLiteral("web page"), {650, 730, 300, 200}, QColor(0, 0xc0, 0)});
  if (!FlashRuntimeFolder().isEmpty()) {
    TAuObject& movie = AddObject(*page.PanelObject, otFlashPlayer, QStringLiteral("Movie"), {650, 940, 300, 200});
    static_cast<TFlashPlayerPayload&>(*movie.Payload).MovieFile = QStringLiteral("\\movie.swf");
    // Played once, so that nothing moves afterwards.
    static_cast<TFlashPlayerPayload&>(*movie.Payload).Loop = false;
    shown.push_back({QStringLiteral("Flash movie"), {650, 940, 300, 200}, QColor(0x20, 0x80, 0xF0)});
  }

  QString error;
  const QString player = BuildMenu(Folder.path(), {{QStringLiteral("Sizes"), &page}}, {}, &error);
  ASSERT_FALSE(player.isEmpty()) << error.toStdString();
  QProcess process;
  process.setProcessEnvironment(display.On(BareSessionEnvironment()));
  process.setWorkingDirectory(Folder.path());
  process.start(player, {});
  ASSERT_TRUE(process.waitForStarted(30000));
  const std::optional<QPoint> origin = display.WindowOrigin(QStringLiteral("PDF sizes"));
  ASSERT_TRUE(origin) << "the page did not show; the menu said: " << process.readAllStandardError().toStdString();

  QImage screen;
  const bool allShown = QTest::qWaitFor(
      [&] {
        screen = display.Grab();
        if (screen.isNull()) return false;
        for (const TShown& s : shown)
          if (!BoxShows(screen, s.Bounds.translated(*origin), s.Colour)) return false;
        return true;
      },
      90000);
  if (!allShown) screen.save(QDir::temp().filePath(QStringLiteral("menuvia-pdf-sizes.png")));
  for (const TShown& s : shown)
    EXPECT_TRUE(BoxShows(screen, s.Bounds.translated(*origin), s.Colour)) << s.Name.toStdString() << " did not show";

  // Nothing on the page moves, so the interface thread comes to rest: under a tenth of a processor
  // over two seconds. A layout going round kept it busy for good.
  double share = 0;
  EXPECT_TRUE(GoesIdle(process.processId(), 0.1, 2000, 60000, &share))
      << "the interface thread kept using " << share << " of a processor";

  process.terminate();
  if (!process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
  }
}

}  // namespace
