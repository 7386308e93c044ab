// The web menu's picture files: each file holds its picture's pixels exactly, pictures with the same
// pixels share one file, names follow the pixels alone (not the order the workers end in), a write
// that fails fails the export, and an exported menu repeats byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <tuple>

#include "BundleTestSupport.h"
#include "TestPaths.h"
#include "model/PayloadsFading.h"
#include "publish/WebExportPictures.h"

namespace {

// QImage leaves new pixels undefined, so every picture starts fully transparent; a canvas nobody
// draws on is a picture with nothing visible.
QImage Canvas(int w, int h, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
  QImage image(w, h, format);
  image.fill(Qt::transparent);
  return image;
}

// Drawn text and fills: mostly runs of one colour.
QImage Drawing(bool opaque, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
  // The format parameter lets the same drawing be kept premultiplied, straight or without alpha,
  // so the writer is tried on each format.
  QImage image = Canvas(180, 60, format);
  // Without the fill, everything outside the ellipse and text stays transparent, which gives the
  // see-through variant.
  if (opaque) image.fill(QColor(30, 60, 120));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Alpha 160 leaves the ellipse translucent, so the see-through drawing holds pixels whose alpha
  // is neither 0 nor 255.
  p.setBrush(QColor(250, 200, 40, 160));
  p.drawEllipse(10, 8, 60, 40);
  p.setPen(Qt::white);
  p.drawText(QRect(80, 10, 100, 40), Qt::AlignCenter, QStringLiteral("Install"));
  return image;
}

// A photograph's noise: no two neighbours alike.
QImage Noise(bool opaque) {
  QImage image = Canvas(97, 41, QImage::Format_ARGB32);
  // The fixed seed 7 makes every call draw the same pixels, so Noise(true) twice gives equal
  // pictures and each run of the tests sees the same ones.
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // One 32-bit value feeds all four channels: for v = 0x80402010 the pixel is red 0x10, green
      // 0x20, blue 0x40 and, unless opaque, alpha 0x80.
      const quint32 v = random.generate();
      image.setPixel(x, y, qRgba(int(v & 0xff), int(v >> 8 & 0xff), int(v >> 16 & 0xff), opaque ? 255 : int(v >> 24)));
    }
  return image;
}

// Converting to ARGB32 puts both sides of a comparison in one format; a file that cannot be read
// gives a null image, which stays null.
QImage Read(const QString& file) { return QImage(file).convertToFormat(QImage::Format_ARGB32); }

// Names are relative to folder and sorted, so the lists of two export folders compare equal
// whatever order the iterator walks them in.
QStringList FilesIn(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

class WebPictureFiles : public ::testing::Test {
 protected:
  // The writer does not make menu/img itself: the failing-write test relies on a missing menu/img
  // making Finish fail.
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("menu/img")))); }
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(WebPictureFiles, EachFileHoldsItsPictureExactly) {
  const struct {
    const char* What;
    QImage Picture;
  } cases[] = {
      {"a drawing with see-through parts", Drawing(false)},
      {"an opaque drawing", Drawing(true)},
      {"a drawing kept unpremultiplied", Drawing(false, QImage::Format_ARGB32)},
      {"a translucent photograph", Noise(false)},
      {"an opaque photograph", Noise(true)},
      {"an opaque picture without alpha", Drawing(true, QImage::Format_RGB32)},
      {"one pixel",
       [] {
         QImage i = Canvas(1, 1);
         i.fill(qRgba(10, 20, 30, 40));
         return i;
       }()},
  };
  // Add hands back a name at once; the files are read only after Finish returns true, and message
  // holds the failure text when it returns false.
  TWebPictureFiles files(Dir.path());
  std::vector<QString> names;
  for (const auto& c : cases) names.push_back(files.Add(c.Picture));
  QString message;
  ASSERT_TRUE(files.Finish(message)) << message.toStdString();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].What);
    // Names are relative to the output folder, which is why they are joined with Dir before
    // reading.
    ASSERT_TRUE(names[i].startsWith(QLatin1String("menu/img/")) && names[i].endsWith(QLatin1String(".png")));
    const QImage read = Read(Dir.filePath(names[i]));
    ASSERT_FALSE(read.isNull());
    // Comparing with the source converted to straight ARGB32 means the file must give back the
    // very same colours and alphas, whatever format the picture came in.
    EXPECT_EQ(read, cases[i].Picture.convertToFormat(QImage::Format_ARGB32));
  }
  // The test expects one file per case.
  EXPECT_EQ(files.Count(), int(std::size(cases)));
}

TEST_F(WebPictureFiles, SamePixelsShareOneFileAndNothingVisibleHasNone) {
  TWebPictureFiles files(Dir.path());
  const QImage a = Drawing(false);
  // Pictures are told apart by their pixels, not by the QImage object, so a second drawing lands
  // on the first one's name.
  QImage again = Drawing(false);  // drawn anew: other bits in memory, the same pixels
  QImage other = a.copy();
  // A single pixel of alpha 1 in the bottom-right corner, barely visible, still makes a different
  // picture.
  other.setPixel(179, 59, qRgba(0, 0, 0, 1));
  const QString name = files.Add(a);
  EXPECT_EQ(files.Add(again), name);
  EXPECT_NE(files.Add(other), name);
  // The same look in another size is another picture.
  EXPECT_NE(files.Add(a.copy(0, 0, 179, 60)), name);
  // A fully transparent picture and a null one get an empty name and no file.
  EXPECT_EQ(files.Add(Canvas(40, 40)), QString());
  EXPECT_EQ(files.Add(QImage()), QString());
  QString message;
  ASSERT_TRUE(files.Finish(message)) << message.toStdString();
  // Three files: a, shared with again, then other and the copy one column narrower; the empty
  // pictures add none.
  EXPECT_EQ(files.Count(), 3);
  EXPECT_EQ(FilesIn(Dir.path()).size(), 3);
}

TEST_F(WebPictureFiles, NamesAndBytesFollowThePixelsNotTheOrder) {
  std::vector<QImage> pictures;
  // Odd i gives noise, opaque when i % 4 == 1 (1, 5, ...), and even i a drawing, opaque when i % 4
  // == 0.
  for (int i = 0; i < 40; ++i) {
    QImage image = i % 2 ? Noise(i % 4 == 1) : Drawing(i % 4 == 0);
    // The marker at column i makes all 40 pictures differ: i = 5 puts qRgba(5, 250, 15, 255) at
    // (5, 0).
    image.setPixel(i, 0, qRgba(i, 255 - i, 3 * i, 255));
    pictures.push_back(image);
  }
  // The backward run needs its own folder with menu/img, so the two outputs can be compared file
  // by file.
  QTemporaryDir second;
  ASSERT_TRUE(QDir().mkpath(second.filePath(QStringLiteral("menu/img"))));
  std::map<int, QString> forward, backward;
  {
    TWebPictureFiles files(Dir.path());
    for (int i = 0; i < int(pictures.size()); ++i) forward[i] = files.Add(pictures[size_t(i)]);
    QString message;
    ASSERT_TRUE(files.Finish(message)) << message.toStdString();
  }
  {
    TWebPictureFiles files(second.path());
    for (int i = int(pictures.size()) - 1; i >= 0; --i) backward[i] = files.Add(pictures[size_t(i)]);
    QString message;
    ASSERT_TRUE(files.Finish(message)) << message.toStdString();
  }
  // Comparing the whole maps checks that every index got the same name whether it was added first
  // or last.
  EXPECT_EQ(forward, backward);
  const QStringList names = FilesIn(Dir.path());
  ASSERT_EQ(names, FilesIn(second.path()));
  // Forty files: the markers leave no two pictures alike, so none are shared.
  ASSERT_EQ(names.size(), 40);
  for (const QString& name : names) {
    QFile a(Dir.filePath(name)), b(second.filePath(name));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
  }
}

TEST_F(WebPictureFiles, AFileThatCannotBeWrittenFailsWithItsName) {
  // The writer is pointed at a folder lacking menu/img, so writing the file fails.
  const QString out = Dir.filePath(QStringLiteral("elsewhere"));  // no menu/img in it
  TWebPictureFiles files(out);
  const QString name = files.Add(Drawing(true));
  // A name is still handed out, since naming depends on the pixels alone and not on the write.
  ASSERT_FALSE(name.isEmpty());
  QString message;
  EXPECT_FALSE(files.Finish(message));
  EXPECT_TRUE(message.startsWith(QLatin1String("Unable to write"))) << message.toStdString();
  // The message names the full path in native separators, so it can be shown as it stands.
  EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QDir(out).filePath(name)))) << message.toStdString();
  // The failure stays, whatever is written after it.
  ASSERT_TRUE(QDir().mkpath(QDir(out).filePath(QStringLiteral("menu/img"))));
  // Even with the folder now made and this write able to succeed, Finish keeps reporting the
  // earlier failure.
  files.Add(Drawing(false));
  message.clear();
  EXPECT_FALSE(files.Finish(message));
  EXPECT_FALSE(message.isEmpty());
}

// Two labels alike and one other, an effect label whose entrance sprays its text: the alike share
// one file, and a second export writes the same files with the same bytes.
TEST(WebExportPictures, AlikeObjectsShareOneFileAndTheExportRepeatsByteForByte) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("project"))));
  // MakeProject builds the project in the given folder and lets the lambda fill its page.
  const QString project = BundleTest::MakeProject(dir.filePath(QStringLiteral("project")), [](TPageData& page) {
    // First and Second carry the same caption in boxes of one size, so their pictures have the
    // same pixels; Third's caption differs.
    for (const auto& [name, caption, y] :
         {std::tuple{"First", "Same words", 20}, std::tuple{"Second", "Same words", 80},
          std::tuple{"Third", "Other words", 140}}) {
      TAuObject& o = BundleTest::AddPageObject(page, otLabel, QLatin1String(name), QRect(20, y, 200, 40));
      static_cast<TFadeLabelPayload&>(*o.Payload).Caption = QLatin1String(caption);
    }
    TAuObject& sprayed = BundleTest::AddPageObject(page, otLabel, QStringLiteral("Sprayed"), QRect(20, 200, 300, 60));
    auto& label = static_cast<TFadeLabelPayload&>(*sprayed.Payload);
    label.Caption = QStringLiteral("Welcome");
    label.Font.Size = 24;
    label.AnimActive = true;
    label.AnimInStyle = tasSpray;  // spray
    label.AnimInFromValue = 8;
  });
  QStringList outs;
  for (const char* name : {"web1", "web2"}) {
    outs << dir.filePath(QLatin1String(name));
    QProcess cli;
    // Merging the channels lets a failing run show its error output too.
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(TestPaths::CliBinary(),
              {QStringLiteral("export-web"), project, QStringLiteral("-o"), outs.back(), QStringLiteral("--quiet")});
    // 120000 ms gives each export up to two minutes.
    ASSERT_TRUE(cli.waitForFinished(120000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAll().toStdString();
  }

  QFile data(QDir(outs.at(0)).filePath(QStringLiteral("menu/data/page-0.js")));
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  QByteArray bytes = data.readAll();
  // The page data is a script around one JSON object: for x = {"root":{}}; the first '{' is at 4
  // and the last '}' at 14, so 11 bytes {"root":{}} are kept.
  bytes = bytes.mid(bytes.indexOf('{'), bytes.lastIndexOf('}') - bytes.indexOf('{') + 1);
  std::map<QString, QJsonObject> objects;
  // Every object in the tree is keyed by its n field, children being found under c.
  std::function<void(const QJsonObject&)> collect = [&](const QJsonObject& o) {
    objects[o[QStringLiteral("n")].toString()] = o;
    for (const QJsonValue& c : o[QStringLiteral("c")].toArray()) collect(c.toObject());
  };
  collect(QJsonDocument::fromJson(bytes).object()[QStringLiteral("root")].toObject());
  const auto picture = [&](const char* name) {
    // A label's text is drawn sharper for high-density screens too: the first file is the one at ratio 1.
    const QJsonValue img = objects[QLatin1String(name)][QStringLiteral("look")].toObject()[QStringLiteral("img")];
    return img.isArray() ? img.toArray().first().toString() : img.toString();
  };
  const QString same = picture("First");
  ASSERT_FALSE(same.isEmpty());
  EXPECT_EQ(picture("Second"), same);
  EXPECT_NE(picture("Third"), same);
  const QImage shown = Read(QDir(outs.at(0)).filePath(same));
  // The label's picture is stored at its box's size, 200 by 40.
  EXPECT_EQ(shown.size(), QSize(200, 40));
  // The spray entrance must give the label a list of entrance frames.
  EXPECT_FALSE(objects[QStringLiteral("Sprayed")][QStringLiteral("textAnim")]
                   .toObject()[QStringLiteral("inFrames")]
                   .toArray()
                   .isEmpty());

  const QStringList files = FilesIn(outs[0]);
  // Both exports must hold the same files with the same bytes.
  ASSERT_EQ(files, FilesIn(outs[1]));
  for (const QString& name : files) {
    QFile a(QDir(outs.at(0)).filePath(name)), b(QDir(outs.at(1)).filePath(name));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString();
  }
}
