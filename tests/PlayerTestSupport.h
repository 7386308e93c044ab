// Finished menus built and run as a user runs them: pages made in code, saved as a project, built by
// menuvia-cli into a folder beside the files they name, and started there as a process. A virtual
// display of its own shows them and takes pictures of the screen.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "model/Globals.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"

// Builds the pages (in order; the first is the main page) into the player `folder`/autorun;
// settings changes the project's own values. Empty, with the reason in *error, on failure.
inline QString BuildMenu(const QString& folder, const std::vector<std::pair<QString, const TPageData*>>& pages,
                         const std::function<void()>& settings = {}, QString* error = nullptr) {
  ResetProject(true);
  IsDesigner = true;
  Project.Forms.clear();
  Project.AppOutputFileName = QStringLiteral("autorun");
  TError failure;
  bool stored = true;
  for (const auto& [name, page] : pages) {
    auto entry = std::make_unique<TFormData>();
    entry->FormName = name;
    stored = stored && StoreFormData(*page, *entry, &failure);
    Project.Forms.push_back(std::move(entry));
  }
  if (settings) settings();
  const QString project = folder + QStringLiteral("/autorun.mvdsk");
  const bool saved = stored && SaveProjectToFile(project, QString(), failure);
  ResetProject(false);
  IsDesigner = false;
  if (!saved) {
    if (error) *error = failure.Message();
    return {};
  }
  QProcess cli;
  cli.start(TestPaths::CliBinary(), {QStringLiteral("build"), project, QStringLiteral("-o"), folder,
                                     QStringLiteral("--player"), TestPaths::PlayerBinary()});
  const bool built = cli.waitForFinished(120000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
  const QString player = folder + QStringLiteral("/autorun");
  if (!built || !QFile::exists(player)) {
    if (error) *error = QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
    return {};
  }
  return player;
}

// The environment of a machine without a sound server or a session: no runtime folder, an audio
// server address that leads nowhere, and no request for diagnostics.
inline QProcessEnvironment BareSessionEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.remove(QStringLiteral("MENUVIA_VERBOSE"));
  env.remove(QStringLiteral("QT_LOGGING_RULES"));
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native"));
  env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
  return env;
}

// Xvfb on a free display number, with xdotool to find windows and ImageMagick's import to take
// pictures of the screen.
class TVirtualDisplay {
 public:
  explicit TVirtualDisplay(QSize size = {1024, 768}) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return;
    FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!FServer.waitForStarted(20000)) return;
    QByteArray number;
    (void)QTest::qWaitFor(
        [&] {
          number += FServer.readAllStandardOutput();
          return number.contains('\n') || FServer.state() == QProcess::NotRunning;
        },
        20000);
    if (!number.trimmed().isEmpty()) FDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  }
  ~TVirtualDisplay() {
    FServer.terminate();
    FServer.waitForFinished(10000);
  }
  TVirtualDisplay(const TVirtualDisplay&) = delete;
  TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

  bool Ready() const { return !FDisplay.isEmpty(); }
  // env with this display for a program shown on it.
  QProcessEnvironment On(QProcessEnvironment env) const {
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
  }
  // Runs a tool on this display; its standard output, or a null string when it failed.
  QByteArray Run(const QString& tool, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(On(QProcessEnvironment::systemEnvironment()));
    p.start(tool, args);
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
      return {};
    }
    const QByteArray out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? out : QByteArray();
  }
  // The top-left corner on the screen of the visible window titled `title`, once it exists. The
  // search fails outright when a window it looks at goes away meanwhile (as the web engine's
  // short-lived windows do while a page starts), so it is tried again until the window is found or a
  // minute has passed.
  std::optional<QPoint> WindowOrigin(const QString& title) const {
    QByteArray id;
    QDeadlineTimer deadline(60000);
    while (true) {
      id = Run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), QStringLiteral("^") + title + QStringLiteral("$")})
               .trimmed()
               .split('\n')
               .value(0);
      if (!id.isEmpty() || deadline.hasExpired()) break;
      QThread::msleep(100);
    }
    if (id.isEmpty()) return std::nullopt;
    const QByteArray shell = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                             QStringLiteral("--shell"), QString::fromLatin1(id)});
    int x = -1, y = -1;
    for (const QByteArray& line : shell.split('\n')) {
      if (line.startsWith("X=")) x = line.mid(2).toInt();
      if (line.startsWith("Y=")) y = line.mid(2).toInt();
    }
    return x < 0 || y < 0 ? std::nullopt : std::optional<QPoint>(QPoint(x, y));
  }
  // A picture of the whole screen (null when it could not be taken).
  QImage Grab() const {
    return QImage::fromData(
        Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
        "PNG");
  }

 private:
  QProcess FServer;
  QString FDisplay;
};
