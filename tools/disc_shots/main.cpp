// disc_shots OUTPUT_FOLDER: shows the burn dialog on a sample project with a file standing in for a
// disc, writes to it, and saves a picture of the screen idle, while writing, at the completion
// message and after it; then one of the disc label and icon dialog. For checking by eye.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "designer/CDBurnerForm.h"
#include "designer/CDInformationForm.h"
#include "objects/WidgetMessages.h"
#include "publish/DiscContent.h"
#include "render/StockFonts.h"

namespace {
QString Out;

void Shot(const QString& name) {
  QApplication::processEvents();
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  if (!screen.save(Out + u'/' + name + QStringLiteral(".png")))
    std::fprintf(stderr, "cannot save %s\n", qPrintable(name));
}

void Write(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// A sample project folder: the menu files, documents, and a large (sparse) video so that the write
// lasts long enough to be seen.
void MakeProject(const QString& folder) {
  Write(folder + QStringLiteral("/autorun"), QByteArray(300000, 'x'));
  QFile::setPermissions(folder + QStringLiteral("/autorun"),
                        QFile::permissions(folder + QStringLiteral("/autorun")) | QFile::ExeOwner);
  Write(folder + QStringLiteral("/autorun.inf"),
        "[autorun]\r\nopen=autorun\r\nlabel=Sample Disc\r\nicon=autorun.ico\r\n");
  // A disc icon: a blue disc with a hole.
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(40, 90, 200));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(1, 1, 30, 30);
  painter.setBrush(Qt::white);
  painter.drawEllipse(12, 12, 8, 8);
  painter.end();
  icon.save(folder + QStringLiteral("/autorun.ico"), "ICO");
  Write(folder + QStringLiteral("/autorun.mvdsk"), "project");
  Write(folder + QStringLiteral("/docs/Manual.pdf"), QByteArray(200000, 'm'));
  Write(folder + QStringLiteral("/docs/Οδηγίες.txt"), "greek");
  Write(folder + QStringLiteral("/docs/说明.txt"), "chinese");
  QDir().mkpath(folder + QStringLiteral("/media"));
  QFile video(folder + QStringLiteral("/media/Intro video.mp4"));
  if (video.open(QIODevice::WriteOnly)) video.resize(qint64(2) * 1024 * 1024 * 1024);
}
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: disc_shots OUTPUT_FOLDER\n");
    return 2;
  }
  Out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(Out);
  InstallGuiMessages();
  RegisterStockFonts();
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Sample Project"));
  MakeProject(folder);

  TCDBurnerForm form;
  if (!form.SetupEngine()) return 1;
  form.Engine->AddDrive(QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.img")));
  form.ProjectFile = folder + QStringLiteral("/autorun.mvdsk");
  form.BuildLayout(DiscRootEntries(folder, form.ProjectFile));
  form.VLabel = ReadCDInformation(folder).Label;
  form.FillDriveList();
  form.show();

  bool during = false, completion = false;
  QObject::connect(form.Engine.get(), &TDiscEngine::OnWriteStatus, &form, [&](TWriteStatus s, int percent) {
    if (s == TWriteStatus::Writing && percent >= 30 && !during) {
      during = true;
      Shot(QStringLiteral("2-writing"));
    }
  });
  // The completion message is a modal box: pictured, then answered.
  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || completion) return;
    completion = true;
    QTimer::singleShot(500, [box, &form] {
      Shot(QStringLiteral("3-completed-message"));
      box->accept();
      QTimer::singleShot(500, [&form] {
        Shot(QStringLiteral("4-completed"));
        form.hide();
        auto* info = new TCDInformationForm;
        info->Load(form.ProjectFile.section(u'/', 0, -2));
        info->show();
        QTimer::singleShot(800, [info] {
          Shot(QStringLiteral("5-cd-information"));
          info->close();
          QApplication::quit();
        });
      });
    });
  });
  boxes.start(100);
  QTimer::singleShot(1000, [&form] {
    Shot(QStringLiteral("1-idle"));
    form.WriteClick();
  });
  return app.exec();
}
