// The disc label and icon dialog on a real project folder: what it reads, and that it writes only
// what changed, to autorun.inf, autorun.ico and .xdg-volume-info.
#include <glib.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DesignerTestSupport.h"
#include "DiscTestSupport.h"
#include "TestSupport.h"
#include "designer/CDInformationForm.h"
#include "publish/DiscTexts.h"

using namespace DiscTest;

namespace {
QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Types text as keys would: QTest's own typing knows only ASCII.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// A real icon file: a 32 by 32 picture in ICO form, of one colour.
QByteArray IconBytes(QRgb colour) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "ICO");
  return bytes;
}

class CDInformation : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorded().Shown.clear();
    auto recorder = std::make_unique<TRecordingDesignerDialogs>();
    Dialogs = recorder.get();
    FPrevious = SetDesignerDialogs(std::move(recorder));
    Folder = Dir.filePath(QStringLiteral("project"));
    QDir().mkpath(Folder);
    Inf = Folder + QStringLiteral("/autorun.inf");
    // The user's own keys and comments stay as they are.
    WriteFile(Inf, QByteArray("; made by hand\r\n[autorun]\r\nopen=autorun\r\nlabel=Old Label\r\nicon=autorun.ico\r\n"
                              "[Other]\r\nkey=value\r\n"));
    WriteFile(Folder + QStringLiteral("/autorun.ico"), IconBytes(qRgb(255, 0, 0)));
    WriteFile(Dir.filePath(QStringLiteral("blue.ico")), IconBytes(qRgb(0, 0, 255)));
  }
  void TearDown() override { SetDesignerDialogs(std::move(FPrevious)); }

  // The dialog as the user leaves it: OK (or Cancel) after what act did.
  bool Run(const std::function<void(TCDInformationForm&)>& act, bool ok = true) {
    TCDInformationForm form;
    EXPECT_TRUE(form.Load(Folder));
    form.show();
    act(form);
    QTest::mouseClick(ok ? form.OkButton : form.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Ok, ok);
    return form.Apply();
  }
  void AnswerIcon(const QString& file) {
    Dialogs->OnChooseFile = [file](const QString&, const QString& filter, const QString&, QString& chosen) {
      EXPECT_EQ(filter, QStringLiteral("Icons (*.ico)"));
      chosen = file;
      return true;
    };
  }

  QTemporaryDir Dir;
  QString Folder, Inf;
  TRecordingDesignerDialogs* Dialogs = nullptr;

 private:
  std::unique_ptr<TDesignerDialogs> FPrevious;
};
}  // namespace

TEST_F(CDInformation, ShowsLabelAndIcon) {
  TCDInformationForm form;
  ASSERT_TRUE(form.Load(Folder));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("CD Information"));
  EXPECT_EQ(form.size(), QSize(453, 204));
  EXPECT_EQ(form.DiscLabelEdit->text(), QStringLiteral("Old Label"));
  EXPECT_EQ(form.IconFile, QStringLiteral("autorun.ico"));
  ASSERT_FALSE(form.IconPreview->pixmap().isNull());
  EXPECT_EQ(form.IconPreview->pixmap().toImage().pixelColor(16, 16), QColor(255, 0, 0));
  EXPECT_FALSE(form.LabelChanged || form.IconFileChanged || form.Ok);
}

// Cancelling the icon chooser and then pressing OK changes nothing, not even a byte.
TEST_F(CDInformation, CancelledIconThenOkWritesNothing) {
  const QByteArray before = Bytes(Inf);
  EXPECT_FALSE(Run([](TCDInformationForm& form) { QTest::mouseClick(form.SelectIconButton, Qt::LeftButton); }));
  EXPECT_TRUE(Dialogs->Calls.contains(QStringLiteral("ChooseFile")));
  EXPECT_EQ(Bytes(Inf), before);
  EXPECT_EQ(Bytes(Folder + QStringLiteral("/autorun.ico")), IconBytes(qRgb(255, 0, 0)));
  EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/.xdg-volume-info")));
  EXPECT_TRUE(Recorded().Shown.empty());
}

// Typing the label it already had writes nothing.
TEST_F(CDInformation, SameLabelWritesNothing) {
  const QByteArray before = Bytes(Inf);
  EXPECT_FALSE(Run([](TCDInformationForm& form) {
    form.DiscLabelEdit->clear();
    QTest::keyClicks(form.DiscLabelEdit, QStringLiteral("Old Label"));
    EXPECT_TRUE(form.LabelChanged);
  }));
  EXPECT_EQ(Bytes(Inf), before);
  EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/.xdg-volume-info")));
}

TEST_F(CDInformation, CancelWritesNothing) {
  const QByteArray before = Bytes(Inf);
  AnswerIcon(Dir.filePath(QStringLiteral("blue.ico")));
  EXPECT_FALSE(Run(
      [](TCDInformationForm& form) {
        QTest::keyClicks(form.DiscLabelEdit, QStringLiteral(" New"));
        QTest::mouseClick(form.SelectIconButton, Qt::LeftButton);
      },
      false));
  EXPECT_EQ(Bytes(Inf), before);
  EXPECT_EQ(Bytes(Folder + QStringLiteral("/autorun.ico")), IconBytes(qRgb(255, 0, 0)));
}

// A new label and icon: autorun.inf gets both (and keeps the rest) and the icon is copied; the
// project folder gets nothing for the medium. A medium published from it gives Linux desktops both
// in .xdg-volume-info, read here with the desktop's own key-file reader.
TEST_F(CDInformation, NewLabelAndIconAreWritten) {
  AnswerIcon(Dir.filePath(QStringLiteral("blue.ico")));
  const QString label = QStringLiteral(" Menü Disc 2 ");
  EXPECT_TRUE(Run([&label](TCDInformationForm& form) {
    form.DiscLabelEdit->clear();
    Type(form.DiscLabelEdit, label);
    QTest::mouseClick(form.SelectIconButton, Qt::LeftButton);
    EXPECT_TRUE(form.IconFileChanged);
    EXPECT_EQ(form.IconPreview->pixmap().toImage().pixelColor(16, 16), QColor(0, 0, 255));
  }));
  EXPECT_EQ(QString::fromUtf8(Bytes(Inf)),
            QStringLiteral("; made by hand\r\n[autorun]\r\nopen=autorun\r\nlabel=Menü Disc 2\r\nicon=autorun.ico\r\n"
                           "[Other]\r\nkey=value\r\n"));
  EXPECT_EQ(Bytes(Folder + QStringLiteral("/autorun.ico")), IconBytes(qRgb(0, 0, 255)));
  EXPECT_EQ(Bytes(Dir.filePath(QStringLiteral("blue.ico"))), IconBytes(qRgb(0, 0, 255)));

  EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/.xdg-volume-info")));

  const QString medium = Dir.filePath(QStringLiteral("medium"));
  QDir().mkpath(medium);
  ASSERT_TRUE(QFile::copy(Inf, medium + QStringLiteral("/autorun.inf")));
  ASSERT_TRUE(WriteVolumeInfo(medium));
  const QByteArray volumeInfo = Bytes(medium + QStringLiteral("/.xdg-volume-info"));
  GKeyFile* keys = g_key_file_new();
  ASSERT_TRUE(
      g_key_file_load_from_data(keys, volumeInfo.constData(), gsize(volumeInfo.size()), G_KEY_FILE_NONE, nullptr))
      << volumeInfo.constData();
  gchar* name = g_key_file_get_locale_string(keys, "Volume Info", "Name", nullptr, nullptr);
  gchar* icon = g_key_file_get_string(keys, "Volume Info", "IconFile", nullptr);
  EXPECT_EQ(QString::fromUtf8(name), label.trimmed());
  EXPECT_EQ(QString::fromUtf8(icon), QStringLiteral("autorun.ico"));
  g_free(name);
  g_free(icon);
  g_key_file_free(keys);
  EXPECT_TRUE(Recorded().Shown.empty());
}

// A label with a backslash reads back the same through the desktop's reader (blanks at its ends go,
// as they do in autorun.inf); other lines of .xdg-volume-info stay; a label or icon autorun.inf no
// longer has leaves the file, and a file left with nothing to say goes.
TEST_F(CDInformation, VolumeInfoKeepsValuesAndOtherLines) {
  WriteFile(Folder + QStringLiteral("/.xdg-volume-info"),
            QByteArray("[Volume Info]\nName=Old\nName[de]=Alt\nIcon=media-optical\n[Extra]\nx=1\n"));
  const TCDInformation read = ReadCDInformation(Folder);
  const QString label = QStringLiteral("A\\B \u00A0");
  ASSERT_EQ(WriteCDInformation(Folder, read, true, label, false, {}), TCDInformationResult::Written);
  ASSERT_TRUE(WriteVolumeInfo(Folder));
  const QByteArray volumeInfo = Bytes(Folder + QStringLiteral("/.xdg-volume-info"));
  EXPECT_EQ(volumeInfo,
            QByteArray("[Volume Info]\nName=A\\\\B\nName[de]=Alt\nIcon=media-optical\nIconFile=autorun.ico\n"
                       "[Extra]\nx=1\n"));
  GKeyFile* keys = g_key_file_new();
  ASSERT_TRUE(
      g_key_file_load_from_data(keys, volumeInfo.constData(), gsize(volumeInfo.size()), G_KEY_FILE_NONE, nullptr));
  gchar* name = g_key_file_get_string(keys, "Volume Info", "Name", nullptr);
  EXPECT_EQ(QString::fromUtf8(name), QStringLiteral("A\\B"));
  g_free(name);
  g_key_file_free(keys);

  WriteFile(Inf, QByteArray("[autorun]\r\nlabel=Only\r\n"));
  ASSERT_TRUE(WriteVolumeInfo(Folder));
  EXPECT_EQ(Bytes(Folder + QStringLiteral("/.xdg-volume-info")),
            QByteArray("[Volume Info]\nName=Only\nName[de]=Alt\nIcon=media-optical\n[Extra]\nx=1\n"));
  WriteFile(Folder + QStringLiteral("/.xdg-volume-info"), QByteArray("[Volume Info]\nName=Old\nIconFile=a.ico\n"));
  WriteFile(Inf, QByteArray("[autorun]\r\nopen=autorun\r\n"));
  ASSERT_TRUE(WriteVolumeInfo(Folder));
  EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/.xdg-volume-info")));
}

// An icon that cannot be read: "Failed to copy icon file.", and the disc keeps its old icon.
TEST_F(CDInformation, IconCopyFailure) {
  const QByteArray before = Bytes(Inf);
  AnswerIcon(Dir.filePath(QStringLiteral("no-such.ico")));
  EXPECT_FALSE(Run([](TCDInformationForm& form) { QTest::mouseClick(form.SelectIconButton, Qt::LeftButton); }));
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("CD Icon"));
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("Failed to copy icon file."));
  EXPECT_EQ(Recorded().Shown[0].Icon, TMsgIcon::Error);
  EXPECT_EQ(Bytes(Inf), before);
  EXPECT_EQ(Bytes(Folder + QStringLiteral("/autorun.ico")), IconBytes(qRgb(255, 0, 0)));
}

// Choosing the disc icon itself keeps it (a copy onto itself that first removed the target would
// lose it) and still names it in autorun.inf.
TEST_F(CDInformation, ChoosingTheDiscIconItself) {
  WriteFile(Inf, QByteArray("[autorun]\r\nopen=autorun\r\n"));
  AnswerIcon(Folder + QStringLiteral("/autorun.ico"));
  EXPECT_TRUE(Run([](TCDInformationForm& form) { QTest::mouseClick(form.SelectIconButton, Qt::LeftButton); }));
  EXPECT_EQ(Bytes(Folder + QStringLiteral("/autorun.ico")), IconBytes(qRgb(255, 0, 0)));
  EXPECT_EQ(Bytes(Inf), QByteArray("[autorun]\r\nopen=autorun\r\nicon=autorun.ico\r\n"));
  EXPECT_TRUE(Recorded().Shown.empty());
}

// A project folder without autorun.inf gets one with just what was set.
TEST_F(CDInformation, NoAutorunInfYet) {
  QFile::remove(Inf);
  EXPECT_TRUE(Run([](TCDInformationForm& form) {
    EXPECT_TRUE(form.DiscLabelEdit->text().isEmpty());
    QTest::keyClicks(form.DiscLabelEdit, QStringLiteral("Fresh"));
  }));
  EXPECT_EQ(ReadCDInformation(Folder).Label, QStringLiteral("Fresh"));
  EXPECT_EQ(ReadCDInformation(Folder).Icon, QString());
}
