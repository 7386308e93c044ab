// A display of our own for end-to-end tests: Xvfb on a free display number, and xdotool to act as
// the user.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      return;
    FServer.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!FServer.waitForStarted(20000)) return;
    QByteArray number;
    (void)QTest::qWaitFor(
        [&] {
          number += FServer.readAllStandardOutput();
          return number.contains('\n') || FServer.state() == QProcess::NotRunning;
        },
        20000);
    if (number.trimmed().isEmpty()) return;
    FDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  }
  ~VirtualDisplay() {
    FServer.terminate();
    FServer.waitForFinished(10000);
  }
  bool Ready() const { return !FDisplay.isEmpty(); }
  // What a program started on this display needs.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    return env;
  }
  QString Display() const { return FDisplay; }

  // Runs xdotool on this display; true when it succeeded. `--sync` searches wait for the window.
  bool Tool(const QStringList& args, QString* output = nullptr) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
      return false;
    }
    if (output) *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // Clicks at a point of the window whose title is `title`, once that window exists.
  bool ClickIn(const QString& title, int x, int y) const {
    QString id;
    if (!Tool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
               QStringLiteral("--name"), QStringLiteral("^") + title + QStringLiteral("$")},
              &id) ||
        id.isEmpty())
      return false;
    id = id.section(u'\n', 0, 0);
    return Tool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id,
                 QString::number(x), QString::number(y)}) &&
           Tool({QStringLiteral("click"), QStringLiteral("1")});
  }

 private:
  QProcess FServer;
  QString FDisplay;
};
