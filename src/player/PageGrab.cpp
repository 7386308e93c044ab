/*
 * Saves a PNG of the page on a timer while an environment variable names a target file.
 */
#include "player/PageGrab.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

void StartPageGrabs(QWidget* page) {
  const QString file = qEnvironmentVariable("MENUVIA_GRAB_PAGE");
  if (file.isEmpty() || !page) return;
  // Parented to the page, the timer goes with it.
  auto* timer = new QTimer(page);
  timer->setInterval(250);
  QObject::connect(timer, &QTimer::timeout, page, [page, file] {
    QSaveFile out(file);
    // Commit runs only after a successful save.
    if (out.open(QIODevice::WriteOnly) && page->grab().toImage().save(&out, "PNG")) out.commit();
  });
  timer->start();
}
