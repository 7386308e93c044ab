// The web menu on high-density screens: a picture given at twice its box's size and the texts the
// menu draws reach a screen of pixel ratio 2 with their detail (a second file the browser picks by
// srcset), while a picture that gains nothing from it gets no second file, and a screen of ratio 1
// gets the picture the player shows.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <iostream>
#include <map>

#include "BundleTestSupport.h"
#include "TestPaths.h"
#include "model/PayloadsStandard.h"
#include "publish/WebExportSharp.h"

namespace {

// Columns one pixel wide, black and white by turns: detail that any resampling to fewer pixels loses.
TPicture Stripes(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {TGraphicKind::Png, png};
}

// "Photo" holds a picture twice its box's size, "Plain" one of its box's own size, "Title" a text.
QString MakeSharpProject(const QString& folder) {
  return BundleTest::MakeProject(folder, [](TPageData& page) {
    const std::pair<const char*, QSize> images[] = {{"Photo", QSize(200, 120)}, {"Plain", QSize(100, 60)}};
    int y = 40;
    for (const auto& [name, pictureSize] : images) {
      TAuObject& o = BundleTest::AddPageObject(page, otImage, QLatin1String(name), QRect(40, y, 100, 60));
      auto& image = static_cast<TImagePayload&>(*o.Payload);
      image.Picture = Stripes(pictureSize);
      image.Stretch = true;
      y += 100;
    }
    TAuObject& title = BundleTest::AddPageObject(page, otSimpleText, QStringLiteral("Title"), QRect(40, y, 240, 50));
    auto& text = static_cast<TSimpleTextPayload&>(*title.Payload);
    text.Caption = QStringLiteral("Sharp words");
    text.Font.Size = 20;
  });
}

QJsonObject PageData(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = f.readAll();
  const qsizetype open = bytes.indexOf('{'), close = bytes.lastIndexOf('}');
  return QJsonDocument::fromJson(bytes.mid(open, close - open + 1)).object();
}

std::map<QString, QJsonValue> PicturesByName(const QJsonObject& page) {
  std::map<QString, QJsonValue> pictures;
  std::function<void(const QJsonObject&)> collect = [&](const QJsonObject& o) {
    pictures[o[QStringLiteral("n")].toString()] = o[QStringLiteral("look")].toObject()[QStringLiteral("img")];
    for (const QJsonValue& c : o[QStringLiteral("c")].toArray()) collect(c.toObject());
  };
  collect(page[QStringLiteral("root")].toObject());
  return pictures;
}

// Whether the middle row of image alternates dark and light from column to column.
bool Alternates(const QImage& image) {
  const int y = image.height() / 2;
  for (int x = 4; x + 4 < image.width(); ++x)
    if (std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y))) < 128) return false;
  return true;
}

class WebSharpPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("project"))));
    project = MakeSharpProject(Dir.filePath(QStringLiteral("project")));
    menu = Dir.filePath(QStringLiteral("menu"));
    const BundleTest::TRun run = BundleTest::RunProgram(
        TestPaths::CliBinary(), {QStringLiteral("export-web"), project, QStringLiteral("-o"), menu});
    ASSERT_EQ(run.ExitCode, 0) << run.Out.toStdString() << run.Err.toStdString();
    exportOut = run.Out;
  }
  QTemporaryDir Dir;
  QString project, menu, exportOut;
};

}  // namespace

TEST(WebSharp, OnlyADrawingWithMoreDetailThanItsBlowUpAddsDetail) {
  QImage one = SharpCanvas(QSize(20, 10), 1);
  one.fill(qRgb(30, 90, 200));
  one.setPixel(3, 3, qRgb(255, 255, 0));
  QImage blownUp = SharpCanvas(QSize(20, 10), WebSharp::Ratio);
  {
    QPainter p(&blownUp);
    p.drawImage(QRect(0, 0, 20, 10), one);
  }
  EXPECT_FALSE(AddsDetail(one, blownUp));
  QImage finer = blownUp.copy();
  finer.setPixel(7, 7, qRgb(0, 0, 0));  // one device pixel the picture at ratio 1 cannot hold
  EXPECT_TRUE(AddsDetail(one, finer));
  EXPECT_FALSE(AddsDetail(one, one)) << "a picture of another size is no larger picture";
}

TEST_F(WebSharpPictures, PicturesLargerThanTheirBoxAndTextsGetASecondFileAtTwiceTheSize) {
  const auto pictures = PicturesByName(PageData(QDir(menu).filePath(QStringLiteral("menu/data/page-0.js"))));
  ASSERT_TRUE(pictures.count(QStringLiteral("Photo")) && pictures.count(QStringLiteral("Title")) &&
              pictures.count(QStringLiteral("Plain")));
  for (const char* name : {"Photo", "Title"}) {
    const QJsonArray files = pictures.at(QLatin1String(name)).toArray();
    ASSERT_EQ(files.size(), 2) << name << " has no picture for high-density screens";
    const QImage one(QDir(menu).filePath(files[0].toString())), two(QDir(menu).filePath(files[1].toString()));
    EXPECT_EQ(two.size(), one.size() * 2) << name;
  }
  const QJsonArray photo = pictures.at(QStringLiteral("Photo")).toArray();
  EXPECT_EQ(QImage(QDir(menu).filePath(photo[0].toString())).size(), QSize(100, 60));
  EXPECT_TRUE(Alternates(QImage(QDir(menu).filePath(photo[1].toString()))))
      << "the picture at ratio 2 lost the given picture's detail";
  EXPECT_TRUE(pictures.at(QStringLiteral("Plain")).isString())
      << "a picture of its box's own size gains nothing at ratio 2 and gets no second file";
}

TEST_F(WebSharpPictures, ABrowserAtPixelRatioTwoDrawsTheDetailAndAtOneTheBoxsPicture) {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (node.isEmpty() || !QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable())
    GTEST_SKIP() << "browser tests skipped: node or chromium is not installed (scripts/setup.sh installs them)";
  const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", Dir.filePath(QStringLiteral("shots")));
  const BundleTest::TRun run = BundleTest::RunProgram(
      node, {TestPaths::SourceDir() + QStringLiteral("/tests/web/sharp.js"), menu, shots + QStringLiteral("/sharp")});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString() << run.Err.toStdString();
}
