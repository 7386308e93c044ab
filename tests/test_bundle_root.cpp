// Self-contained menus on a machine without Qt: a minimal Debian root (made once with mmdebstrap or
// debootstrap and kept in a cache outside the source tree) holding only the libraries a menu leaves
// to the desktop. Menus run there under chroot and are watched from outside: the picture their page
// window writes (the player's MENUVIA_GRAB_PAGE), the files their process has open, the libraries
// it has mapped, the windows on a display shared with it. These tests need root; they skip, saying
// why, when they run as another user or when the root cannot be made.
#include <unistd.h>

#include <QCryptographicHash>
#include <QLockFile>
#include <QRegularExpression>
#include <csignal>

#include "BundleTestSupport.h"
#include "player/BundleStart.h"

using namespace BundleTest;

namespace {
constexpr const char* Suite = "bookworm";
// A bare Debian and the libraries a menu leaves to the desktop (and a font, which every desktop has).
const QStringList RootPackages{QStringLiteral("libstdc++6"),
                               QStringLiteral("libgcc-s1"),
                               QStringLiteral("libx11-6"),
                               QStringLiteral("libx11-xcb1"),
                               QStringLiteral("libxcb1"),
                               QStringLiteral("libxcb-dri2-0"),
                               QStringLiteral("libxcb-dri3-0"),
                               QStringLiteral("libwayland-client0"),
                               QStringLiteral("libwayland-cursor0"),
                               QStringLiteral("libwayland-egl1"),
                               QStringLiteral("libgl1"),
                               QStringLiteral("libegl1"),
                               QStringLiteral("libglx0"),
                               QStringLiteral("libopengl0"),
                               QStringLiteral("libgles2"),
                               QStringLiteral("libdrm2"),
                               QStringLiteral("libgbm1"),
                               QStringLiteral("libglapi-mesa"),
                               QStringLiteral("libvulkan1"),
                               QStringLiteral("libasound2"),
                               QStringLiteral("libfontconfig1"),
                               QStringLiteral("libfreetype6"),
                               QStringLiteral("libharfbuzz0b"),
                               QStringLiteral("libfribidi0"),
                               QStringLiteral("libexpat1"),
                               QStringLiteral("zlib1g"),
                               QStringLiteral("libuuid1"),
                               QStringLiteral("libgmp10"),
                               QStringLiteral("libgpg-error0"),
                               QStringLiteral("libcom-err2"),
                               QStringLiteral("libice6"),
                               QStringLiteral("libsm6"),
                               QStringLiteral("libusb-1.0-0"),
                               QStringLiteral("libjack-jackd2-0"),
                               QStringLiteral("libpipewire-0.3-0"),
                               QStringLiteral("libpulse0"),
                               QStringLiteral("libdbus-1-3"),
                               QStringLiteral("fonts-dejavu-core")};

QString Mirror() {
  const QString mirror = qEnvironmentVariable("MENUVIA_DEBIAN_MIRROR");
  return mirror.isEmpty() ? QStringLiteral("http://deb.debian.org/debian") : mirror;
}

QString CacheFolder() {
  const QString cache = qEnvironmentVariable("MENUVIA_ROOT_CACHE");
  return cache.isEmpty() ? QStringLiteral("/var/cache/menuvia/roots") : cache;
}

// Named after what is in it: another package list makes another root.
QString RootKey() {
  const QByteArray what = QByteArray(Suite) + "|minbase|" + RootPackages.join(u',').toUtf8();
  return QStringLiteral("debian-%1-%2")
      .arg(QLatin1String(Suite),
           QString::fromLatin1(QCryptographicHash::hash(what, QCryptographicHash::Sha1).toHex().left(12)));
}

QString LastLines(const QString& text, int n = 8) {
  QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
  return lines.mid(std::max<qsizetype>(0, lines.size() - n)).join(u'\n');
}

// The bare root, made on first use; empty with the reason when it cannot be.
QString BareRoot(QString& why) {
#if defined(__SANITIZE_ADDRESS__)
  why = QStringLiteral("the bare-root tests run in the optimised build only");
  return {};
#endif
  if (geteuid() != 0) {
    why = QStringLiteral("needs root: it makes a chroot and mounts file systems");
    return {};
  }
  const QString root = QDir(CacheFolder()).filePath(RootKey());
  const QString done = QDir(root).filePath(QStringLiteral(".menuvia-complete"));
  if (QFileInfo::exists(done)) return root;
  if (!QDir().mkpath(CacheFolder())) {
    why = QStringLiteral("the cache folder %1 cannot be made").arg(CacheFolder());
    return {};
  }
  QLockFile lock(root + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);
  if (!lock.tryLock(30 * 60 * 1000)) {
    why = QStringLiteral("another run is still making the root");
    return {};
  }
  if (QFileInfo::exists(done)) return root;
  // One failed attempt serves the whole run: the tests after it skip at once with its reason
  // instead of each waiting for the mirror again.
  const QString failed = root + QStringLiteral(".failed");
  if (const QFileInfo f(failed); f.exists() && f.lastModified().secsTo(QDateTime::currentDateTime()) < 30 * 60) {
    why = QString::fromUtf8(ReadBytes(failed)) + QStringLiteral(" (an attempt of the last 30 minutes)");
    return {};
  }
  const QString partial = root + QStringLiteral(".partial");
  QDir(partial).removeRecursively();
  QDir(root).removeRecursively();
  TRun made;
  const QString include = RootPackages.join(u',');
  if (const QString mm = QStandardPaths::findExecutable(QStringLiteral("mmdebstrap")); !mm.isEmpty()) {
    made = RunProgram(mm,
                      {QStringLiteral("--variant=minbase"), QStringLiteral("--mode=root"),
                       QStringLiteral("--include=") + include, QString::fromLatin1(Suite), partial, Mirror()},
                      {}, 25 * 60 * 1000);
  } else if (const QString ds = QStandardPaths::findExecutable(QStringLiteral("debootstrap")); !ds.isEmpty()) {
    made = RunProgram(ds,
                      {QStringLiteral("--variant=minbase"), QStringLiteral("--include=") + include,
                       QString::fromLatin1(Suite), partial, Mirror()},
                      {}, 25 * 60 * 1000);
  } else {
    why = QStringLiteral("neither mmdebstrap nor debootstrap is installed (scripts/setup.sh installs mmdebstrap)");
    return {};
  }
  if (made.ExitCode != 0) {
    why = QStringLiteral("the root could not be made (is %1 reachable?):\n%2")
              .arg(Mirror(), LastLines(made.Err + made.Out));
    QDir(partial).removeRecursively();
    WriteBytes(failed, why.toUtf8());
    return {};
  }
  QFile::remove(failed);
  if (!QDir().rename(partial, root) || !WriteBytes(done, QByteArray(Suite) + '\n')) {
    why = QStringLiteral("the root could not be put in the cache");
    return {};
  }
  return root;
}

// How the menu's folder appears inside the root.
enum class TMount { Writable, ReadOnly, Image };

struct TRootRun {
  QString Root;
  QString Menu;                                // host folder of the menu
  QString At = QStringLiteral("/media/menu");  // where it appears inside
  TMount Mount = TMount::Writable;
  QString Image;  // for TMount::Image
  bool AsNobody = false;
  QString Display;    // a host X display shared with it; offscreen when empty
  QString Observe;    // host folder seen inside as /mnt/observe
  QStringList Extra;  // more environment inside
  QStringList Args;   // the program's arguments
};

const char* const MountScript = R"(set -e
root="$R_ROOT"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
for d in tmp root run media mnt; do mount -t tmpfs tmpfs "$root/$d"; done
chmod 1777 "$root/tmp"
if [ -n "$R_X11" ]; then mkdir -p "$root/tmp/.X11-unix"; mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; fi
mkdir -p "$root/mnt/observe"
mount --bind "$R_OBSERVE" "$root/mnt/observe"
mkdir -p "$root$R_AT"
if [ -n "$R_IMAGE" ]; then
  mount -o loop,ro "$R_IMAGE" "$root$R_AT"
else
  mount --bind "$R_MENU" "$root$R_AT"
  if [ -n "$R_RO" ]; then mount -o remount,bind,ro "$root$R_AT"; fi
fi
exec chroot "$root" "$@"
)";

// Starts the menu's player inside the root, in a mount namespace of its own (the mounts go with the
// process). The process is the player itself: every step before it replaces itself.
void StartInRoot(QProcess& process, const TRootRun& run, const QString& program = QStringLiteral("autorun")) {
  QProcessEnvironment outside = QProcessEnvironment::systemEnvironment();
  outside.insert(QStringLiteral("R_ROOT"), run.Root);
  outside.insert(QStringLiteral("R_MENU"), run.Menu);
  outside.insert(QStringLiteral("R_AT"), run.At);
  outside.insert(QStringLiteral("R_RO"), run.Mount == TMount::ReadOnly ? QStringLiteral("1") : QString());
  outside.insert(QStringLiteral("R_IMAGE"), run.Mount == TMount::Image ? run.Image : QString());
  outside.insert(QStringLiteral("R_X11"), run.Display.isEmpty() ? QString() : QStringLiteral("1"));
  outside.insert(QStringLiteral("R_OBSERVE"), run.Observe);
  QStringList inside{
      QStringLiteral("/usr/bin/env"),
      QStringLiteral("-i"),
      QStringLiteral("PATH=/usr/bin:/bin"),
      QStringLiteral("LANG=C.UTF-8"),
      QStringLiteral("HOME=") + (run.AsNobody ? QStringLiteral("/nonexistent") : QStringLiteral("/root")),
      QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"),
      QStringLiteral("MENUVIA_GRAB_PAGE=/mnt/observe/page.png")};
  if (run.Display.isEmpty()) {
    // A desktop's screen rather than the offscreen platform's 800 x 800, on which a menu of
    // desktop size would be shrunk to fit.
    QFile screen(QDir(run.Observe).filePath(QStringLiteral("offscreen-screen.json")));
    if (screen.open(QIODevice::WriteOnly))
      screen.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    inside << QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=/mnt/observe/offscreen-screen.json");
  } else
    inside << QStringLiteral("DISPLAY=") + run.Display;
  inside << run.Extra;
  if (run.AsNobody)
    inside << QStringLiteral("/usr/bin/setpriv") << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534")
           << QStringLiteral("--clear-groups");
  inside << run.At + u'/' + program << run.Args;
  process.setProcessEnvironment(outside);
  process.start(
      QStringLiteral("unshare"),
      QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                  QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(MountScript), QStringLiteral("sh")} +
          inside);
}

void Stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(15000)) {
    process.kill();
    process.waitForFinished();
  }
}

// What the process has open and mapped, read from outside, named as the process sees them (the
// host names them through the root).
QString InsideRoot(const QString& root, const QString& file) {
  return file.startsWith(root + u'/') ? file.mid(root.size()) : file;
}

QStringList OpenFiles(const QString& root, qint64 pid) {
  QStringList files;
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    files << InsideRoot(root, fd.symLinkTarget());
  return files;
}

QStringList MappedFiles(const QString& root, qint64 pid) {
  QStringList files;
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const qsizetype slash = line.indexOf('/');
    if (slash >= 0) files << InsideRoot(root, QString::fromLocal8Bit(line.mid(slash)));
  }
  files.removeDuplicates();
  return files;
}

QImage Picture(const QString& file) {
  QImage image;
  image.load(file);
  return image;
}

// Builds in a folder anyone may enter (the root's other user reads the menu).
QString BuildForRoot(const QString& project, const QString& folder) {
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  return BuildMenu(project, folder, true);
}

// Whether this machine lets the tests mount file systems in a namespace of their own (a container
// may not); empty when it does, else why not.
QString MountsRefused(const QString& root) {
  static const QString why = [&] {
    const TRun probe =
        RunProgram(QStringLiteral("unshare"),
                   {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                    QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"),
                    QDir(root).filePath(QStringLiteral("mnt"))},
                   {}, 60000);
    return probe.ExitCode == 0 ? QString()
                               : QStringLiteral(
                                     "this machine does not let the tests mount file systems in a mount "
                                     "namespace (a container without CAP_SYS_ADMIN?): ") +
                                     LastLines(probe.Err, 2);
  }();
  return why;
}

class BundleRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    Root = BareRoot(why);
    if (Root.isEmpty()) GTEST_SKIP() << why.toStdString();
    if (const QString refused = MountsRefused(Root); !refused.isEmpty()) GTEST_SKIP() << refused.toStdString();
    QFile::setPermissions(Observe.path(), QFile::Permissions(0x7777));
  }
  QString Root;
  QTemporaryDir Observe;
  QString Page() const { return Observe.filePath(QStringLiteral("page.png")); }
};
}  // namespace

// Makes the root (or finds it in the cache): it has no Qt at all.
TEST_F(BundleRoot, MakeTheRoot) {
  const TRun ldconfig =
      RunProgram(QStringLiteral("chroot"), {Root, QStringLiteral("/sbin/ldconfig"), QStringLiteral("-p")});
  ASSERT_EQ(ldconfig.ExitCode, 0) << ldconfig.Err.toStdString();
  EXPECT_EQ(ldconfig.Out.count(QStringLiteral("Qt6")), 0) << ldconfig.Out.toStdString();
  EXPECT_TRUE(ldconfig.Out.contains(QStringLiteral("libX11.so.6")));
  std::cout << "bare root: " << Root.toStdString() << ", " << FolderSize(Root, 0).Bytes / 1000000 << " MB\n";
}

// The demo, built self-contained, starts in the root, shows its first page and runs its show
// actions (the page's sound opens its file); every library it maps is the menu's or the desktop's.
TEST_F(BundleRoot, TheDemoStartsShowsItsFirstPageAndRunsItsShowActions) {
  QTemporaryDir menu, work;
  // Built where the project is, as a published folder is: the menu's files beside its player.
  const QString demo = MakeDemoProject(menu.path());
  ASSERT_FALSE(BuildForRoot(demo, menu.path()).isEmpty());
  const QString render = work.filePath(QStringLiteral("page0.png"));
  ASSERT_EQ(RunProgram(TestPaths::CliBinary(), {QStringLiteral("render"), demo, QStringLiteral("--page"),
                                                QStringLiteral("0"), QStringLiteral("-o"), render})
                .ExitCode,
            0);
  const QImage expected = Picture(render);
  ASSERT_FALSE(expected.isNull());

  QProcess player;
  StartInRoot(player,
              {Root, menu.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, {}, Observe.path(), {}});
  ASSERT_TRUE(player.waitForStarted());
  const qint64 pid = player.processId();
  bool soundOpened = false, wavParsed = false;
  QImage page;
  const bool seen = QTest::qWaitFor(
      [&] {
        for (const QString& f : OpenFiles(Root, pid))
          soundOpened |= f == QLatin1String("/media/menu/media/welcome.wav");
        for (const QString& f : MappedFiles(Root, pid))
          wavParsed |= f == QStringLiteral("/media/menu/") + BundleLayout::FolderName() +
                                QStringLiteral("/gstreamer/libgstwavparse.so");
        page = Picture(Page());
        return soundOpened && wavParsed && !page.isNull();
      },
      120000);
  const QStringList mapped = MappedFiles(Root, pid);
  Stop(player);
  EXPECT_TRUE(seen) << "sound opened " << soundOpened << ", its parser loaded " << wavParsed << ", page shown "
                    << !page.isNull() << "\n"
                    << LastLines(QString::fromLocal8Bit(player.readAllStandardError()), 20).toStdString();
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.size(), expected.size());
  // Where no text is: the left panel, the header, the video's black, the status bar.
  for (const QPoint p : {QPoint(100, 560), QPoint(700, 50), QPoint(900, 450), QPoint(440, 650)})
    EXPECT_TRUE(Near(page.pixelColor(p), expected.pixelColor(p)))
        << p.x() << "," << p.y() << ": " << page.pixelColor(p).name().toStdString() << " against "
        << expected.pixelColor(p).name().toStdString();
  page.save(QDir::temp().filePath(QStringLiteral("menuvia-bare-root-demo.png")));

  const QString runtime = QStringLiteral("/media/menu/") + BundleLayout::FolderName() + u'/';
  EXPECT_TRUE(mapped.contains(runtime + QStringLiteral("lib/libQt6Core.so.6"))) << mapped.join(u'\n').toStdString();
  EXPECT_TRUE(mapped.contains(runtime + QStringLiteral("plugins/platforms/libqoffscreen.so")));
  for (const QString& file : mapped) {
    if (!file.contains(QLatin1String(".so"))) continue;
    EXPECT_TRUE(file.startsWith(QLatin1String("/media/menu/")) || file.startsWith(QLatin1String("/usr/lib/")) ||
                file.startsWith(QLatin1String("/lib")))
        << file.toStdString();
    if (QFileInfo(file).fileName().contains(QLatin1String("Qt6"))) {
      EXPECT_TRUE(file.startsWith(runtime)) << file.toStdString();
    }
  }
}

// A page with a PDF and a web page: both engines come from the menu and show their documents.
TEST_F(BundleRoot, APdfAndAWebPageShowTheirContent) {
  QTemporaryDir menu;
  const QRect pdfBox(20, 20, 280, 220), webBox(330, 20, 280, 220);
  const QColor pdfColour(0x20, 0xa0, 0x40), webColour(0xc0, 0x30, 0x80);
  const QString file = MakeDocumentsProject(menu.path(), pdfBox, pdfColour, webBox, webColour);
  ASSERT_FALSE(BuildForRoot(file, menu.path()).isEmpty());

  QProcess player;
  StartInRoot(player,
              {Root, menu.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, {}, Observe.path(), {}});
  ASSERT_TRUE(player.waitForStarted());
  const qint64 pid = player.processId();
  QImage page;
  const bool shown = QTest::qWaitFor(
      [&] {
        page = Picture(Page());
        return !page.isNull() && Near(page.pixelColor(pdfBox.center()), pdfColour) &&
               Near(page.pixelColor(webBox.center()), webColour);
      },
      120000);
  const QStringList mapped = MappedFiles(Root, pid);
  Stop(player);
  EXPECT_TRUE(shown) << "PDF " << (page.isNull() ? "-" : page.pixelColor(pdfBox.center()).name().toStdString())
                     << ", web " << (page.isNull() ? "-" : page.pixelColor(webBox.center()).name().toStdString())
                     << "\n"
                     << LastLines(QString::fromLocal8Bit(player.readAllStandardError()), 20).toStdString();
  if (!page.isNull()) page.save(QDir::temp().filePath(QStringLiteral("menuvia-bare-root-documents.png")));
  const QString runtime = QStringLiteral("/media/menu/") + BundleLayout::FolderName() + u'/';
  for (const char* library : {"lib/libQt6Pdf.so.6", "lib/libQt6WebEngineCore.so.6"})
    EXPECT_TRUE(mapped.contains(runtime + QString::fromLatin1(library))) << library;
}

// The demo's video (Ogg Theora) plays from the runtime: its decoder and the libraries it needs are
// the menu's, loaded into the player in the root.
TEST_F(BundleRoot, AVideoPlaysWithTheRuntimesDecoders) {
  QTemporaryDir menu;
  ASSERT_TRUE(QFile::copy(TestPaths::SourceDir() + QStringLiteral("/examples/demo/media/intro.ogv"),
                          menu.filePath(QStringLiteral("intro.ogv"))));
  const QString file = MakeProject(menu.path(), [](TPageData& page) {
    auto& video = AddPageObject(page, otMediaPlayer, QStringLiteral("Video"), {20, 20, 400, 300});
    static_cast<TMediaPlayerPayload&>(*video.Payload).MediaFile = QStringLiteral("\\intro.ogv");
  });
  ASSERT_FALSE(BuildForRoot(file, menu.path()).isEmpty());

  QProcess player;
  StartInRoot(player,
              {Root, menu.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, {}, Observe.path(), {}});
  ASSERT_TRUE(player.waitForStarted());
  const qint64 pid = player.processId();
  const QString runtime = QStringLiteral("/media/menu/") + BundleLayout::FolderName() + u'/';
  QStringList mapped;
  const bool decoding = QTest::qWaitFor(
      [&] {
        mapped = MappedFiles(Root, pid);
        return mapped.contains(runtime + QStringLiteral("gstreamer/libgsttheora.so")) &&
               mapped.contains(runtime + QStringLiteral("lib/libtheoradec.so.1")) &&
               mapped.contains(runtime + QStringLiteral("gstreamer/libgstogg.so"));
      },
      120000);
  const bool running = player.state() == QProcess::Running;
  Stop(player);
  EXPECT_TRUE(decoding) << LastLines(QString::fromLocal8Bit(player.readAllStandardError()), 20).toStdString() << "\n"
                        << mapped.filter(QStringLiteral("gst")).join(u'\n').toStdString();
  EXPECT_TRUE(running) << "the player ended while playing";
}

// From a path with spaces and letters beyond ASCII, as a user other than root: the demo runs from a
// folder that user could write to and writes nothing there; then from a read-only medium (the
// folder as a loop-mounted disc image where the kernel reads ISO 9660, else the folder mounted
// read-only).
TEST_F(BundleRoot, ReadOnlyFromAnyPathAsAnotherUser) {
  QTemporaryDir project, menu;
  ASSERT_FALSE(BuildForRoot(MakeDemoProject(menu.path()), menu.path()).isEmpty());
  const QString at = QStringLiteral("/media/Menü Disc 1 – Démo");

  // Writable by that user: everything is the user's.
  ASSERT_EQ(
      RunProgram(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"), menu.path()}).ExitCode,
      0);
  const auto before = Listing(menu.path());
  auto runOnce = [&](TMount mount, const QString& image) {
    QFile::remove(Page());
    QProcess player;
    StartInRoot(player, {Root, menu.path(), at, mount, image, true, {}, Observe.path(), {}});
    if (!player.waitForStarted()) return false;
    const qint64 pid = player.processId();
    bool soundOpened = false;
    const bool ran = QTest::qWaitFor(
        [&] {
          for (const QString& f : OpenFiles(Root, pid)) soundOpened |= f == at + QStringLiteral("/media/welcome.wav");
          return soundOpened && !Picture(Page()).isNull();
        },
        120000);
    const QString uid = QString::fromLatin1(ReadBytes(QStringLiteral("/proc/%1/status").arg(pid)))
                            .section(QStringLiteral("Uid:"), 1)
                            .section(u'\n', 0, 0)
                            .simplified();
    Stop(player);
    EXPECT_TRUE(uid.startsWith(QStringLiteral("65534"))) << uid.toStdString();
    EXPECT_TRUE(ran) << "sound opened " << soundOpened << "\n"
                     << LastLines(QString::fromLocal8Bit(player.readAllStandardError()), 20).toStdString();
    return ran;
  };
  EXPECT_TRUE(runOnce(TMount::Writable, {}));
  EXPECT_EQ(Listing(menu.path()), before) << "the menu wrote beside itself";

  // Read-only: a disc image when this kernel can mount one.
  const QString image = project.filePath(QStringLiteral("menu.iso"));
  TMount mount = TMount::ReadOnly;
  if (RunProgram(QStringLiteral("xorriso"),
                 {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"), QStringLiteral("-R"),
                  QStringLiteral("-J"), QStringLiteral("-joliet-long"), QStringLiteral("-V"), QStringLiteral("MENU"),
                  QStringLiteral("-o"), image, menu.path()})
          .ExitCode == 0) {
    QTemporaryDir probe;
    const TRun mounted =
        RunProgram(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("mount"), QStringLiteral("-o"),
                                               QStringLiteral("loop,ro"), image, probe.path()});
    if (mounted.ExitCode == 0) mount = TMount::Image;
  }
  std::cout << "read-only medium: "
            << (mount == TMount::Image ? "a loop-mounted ISO 9660 image"
                                       : "the folder mounted read-only (this kernel "
                                         "does not mount ISO 9660)")
            << "\n";
  EXPECT_TRUE(runOnce(mount, image));
}

// A damaged runtime in the root: a library loaded after the start is reported in Qt's message box
// on a display shared with the root (seen and closed from outside) and the player ends with status
// 1. A library the program itself needs stops the loader before the program runs, so no box is
// possible there: cut short, the loader faults on it; gone with its folder, the loader names it
// and ends with status 127.
TEST_F(BundleRoot, ADamagedRuntimeIsReportedAndThePlayerFails) {
  QTemporaryDir project, menu;
  ASSERT_FALSE(BuildForRoot(MakeProject(project.path(), [](TPageData&) {}), menu.path()).isEmpty());
  const QString lib = QDir(Runtime(menu.path())).filePath(BundleLayout::Libraries);
  TXvfb x;
  if (!x.Start()) GTEST_SKIP() << "Xvfb is not available";

  // A library Qt loads later (for TIFF pictures) is missing.
  const QString tiff = QDir(lib).filePath(QStringLiteral("libtiff.so.6"));
  const QString aside = project.filePath(QStringLiteral("aside"));
  ASSERT_TRUE(QFile::rename(tiff, aside));
  {
    QProcess player;
    StartInRoot(
        player,
        {Root, menu.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, x.Display, Observe.path(), {}});
    ASSERT_TRUE(player.waitForStarted());
    QProcessEnvironment host = QProcessEnvironment::systemEnvironment();
    host.insert(QStringLiteral("DISPLAY"), x.Display);
    QString window;
    const bool boxShown = QTest::qWaitFor(
        [&] {
          const TRun search =
              RunProgram(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Error")}, host);
          window = search.Out.section(u'\n', 0, 0).trimmed();
          return !window.isEmpty();
        },
        60000);
    EXPECT_TRUE(boxShown) << QString::fromLocal8Bit(player.readAllStandardError()).toStdString();
    if (boxShown) {
      RunProgram(
          QStringLiteral("import"),
          {QStringLiteral("-window"), window, QDir::temp().filePath(QStringLiteral("menuvia-bare-root-damaged.png"))},
          host);
      RunProgram(QStringLiteral("xdotool"),
                 {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")}, host);
    }
    EXPECT_TRUE(player.waitForFinished(30000));
    EXPECT_EQ(player.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(player.readAllStandardError());
    EXPECT_TRUE(
        err.contains(BundleStartTexts::Missing.arg(BundleLayout::FolderName() + QStringLiteral("/lib/libtiff.so.6"))))
        << err.toStdString();
    Stop(player);
  }
  ASSERT_TRUE(QFile::rename(aside, tiff));

  // A library the program needs to start, cut short: the loader maps it and faults, or refuses it.
  const QString widgets = QDir(lib).filePath(QStringLiteral("libQt6Widgets.so.6"));
  const QByteArray bytes = ReadBytes(widgets);
  ASSERT_TRUE(QFile(widgets).resize(1000));
  {
    QProcess player;
    StartInRoot(
        player,
        {Root, menu.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, {}, Observe.path(), {}});
    ASSERT_TRUE(player.waitForFinished(60000));
    EXPECT_TRUE(player.exitStatus() == QProcess::CrashExit || player.exitCode() == 127)
        << player.exitStatus() << " " << player.exitCode();
  }
  ASSERT_TRUE(WriteBytes(widgets, bytes));
  // The library folder gone: the loader names the first library it misses.
  ASSERT_TRUE(QDir().rename(lib, lib + QStringLiteral(".gone")));
  {
    QProcess player;
    StartInRoot(
        player,
        {Root, menu.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, {}, Observe.path(), {}});
    ASSERT_TRUE(player.waitForFinished(60000));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 127);
    // One of the runtime's libraries, by the name the program asks for it.
    const QString err = QString::fromLocal8Bit(player.readAllStandardError());
    static const QRegularExpression named(QStringLiteral("error while loading shared libraries: ([^:]+):"));
    const auto match = named.match(err);
    ASSERT_TRUE(match.hasMatch()) << err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(lib + QStringLiteral(".gone")).filePath(match.captured(1))).isFile())
        << err.toStdString();
  }
  ASSERT_TRUE(QDir().rename(lib + QStringLiteral(".gone"), lib));
}

// The self-contained designer (the tarball the build makes for other distributions) in the root:
// its tool publishes a self-contained menu there, the menu shows its PDF and web page from its own
// runtime, and the designer itself starts and makes its first project.
TEST_F(BundleRoot, TheSelfContainedDesignerPublishesAMenuThere) {
  const QDir build(QFileInfo(TestPaths::MenuviaBinary()).absolutePath() + QStringLiteral("/../.."));
  const QStringList tarballs = build.entryList({QStringLiteral("menuvia-*-linux-*.tar.xz")}, QDir::Files, QDir::Time);
  if (tarballs.isEmpty())
    GTEST_SKIP() << "no designer tarball in " << build.absolutePath().toStdString()
                 << " (cmake --build build --target designer-tarball makes it)";
  QTemporaryDir top;
  QFile::setPermissions(top.path(), QFile::Permissions(0x7755));
  ASSERT_EQ(RunProgram(QStringLiteral("tar"),
                       {QStringLiteral("-C"), top.path(), QStringLiteral("-xJf"), build.filePath(tarballs.first())}, {},
                       300000)
                .ExitCode,
            0);
  const QString designer = QDir(top.path()).entryList({QStringLiteral("menuvia-*")}, QDir::Dirs).value(0);
  ASSERT_FALSE(designer.isEmpty());
  const QString bin = designer + QStringLiteral("/bin/");
  const QString project = QDir(top.path()).filePath(QStringLiteral("project"));
  ASSERT_TRUE(QDir().mkpath(project));
  const QRect pdfBox(20, 20, 280, 220), webBox(330, 20, 280, 220);
  const QColor pdfColour(0x30, 0x90, 0xd0), webColour(0xd0, 0x90, 0x30);
  MakeDocumentsProject(project, pdfBox, pdfColour, webBox, webColour);
  ASSERT_TRUE(QDir().mkpath(QDir(top.path()).filePath(QStringLiteral("out"))));

  QProcess publish;
  TRootRun run{Root, top.path(), QStringLiteral("/media/menu"), TMount::Writable, {}, false, {}, Observe.path(), {}};
  run.Args = {QStringLiteral("publish"), QStringLiteral("/media/menu/project/autorun.mvdsk"), QStringLiteral("-o"),
              QStringLiteral("/media/menu/out")};
  StartInRoot(publish, run, bin + QStringLiteral("menuvia-cli"));
  ASSERT_TRUE(publish.waitForFinished(300000));
  ASSERT_EQ(publish.exitCode(), 0) << publish.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo::exists(BundleManifestFile(QDir(top.path()).filePath(QStringLiteral("out")))));

  QProcess player;
  run.Args.clear();
  StartInRoot(player, run, QStringLiteral("out/autorun"));
  ASSERT_TRUE(player.waitForStarted());
  QImage page;
  const bool shown = QTest::qWaitFor(
      [&] {
        page = Picture(Page());
        return !page.isNull() && Near(page.pixelColor(pdfBox.center()), pdfColour) &&
               Near(page.pixelColor(webBox.center()), webColour);
      },
      120000);
  Stop(player);
  EXPECT_TRUE(shown) << LastLines(QString::fromLocal8Bit(player.readAllStandardError()), 20).toStdString();

  // The designer makes its first project in the user's documents once its window is up.
  QProcess menuvia;
  StartInRoot(menuvia, run, bin + QStringLiteral("Menuvia"));
  ASSERT_TRUE(menuvia.waitForStarted());
  const QString first =
      QStringLiteral("/proc/%1/root/root/Documents/Menuvia Projects/CDROM/autorun.mvdsk").arg(menuvia.processId());
  const bool started = QTest::qWaitFor([&] { return QFileInfo::exists(first); }, 120000);
  const QStringList mapped = MappedFiles(Root, menuvia.processId());
  Stop(menuvia);
  EXPECT_TRUE(started) << LastLines(QString::fromLocal8Bit(menuvia.readAllStandardError()), 20).toStdString();
  EXPECT_TRUE(mapped.contains(QStringLiteral("/media/menu/") + bin + BundleLayout::FolderName() +
                              QStringLiteral("/lib/libQt6Widgets.so.6")))
      << mapped.join(u'\n').toStdString();
}
