// menuvia-cli render --all draws every page exactly as render --page draws it alone: nothing a page
// leaves behind in the process (font engines above all) may change the pages drawn after it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "BuildTestSupport.h"

namespace {

QString DemoJson() { return QDir::cleanPath(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../examples/demo/demo.json")); }

// Effect labels after pages with other faces and sizes of the same fonts. The italic note is the
// last text of its page drawn at that size, the lines' panel draws no caption of its own, and the
// bold note sits between the two titles: each page meets the fonts in the state the page before
// left them in. Drawn one after another, the lines came out with one pixel more between them and the
// second title with other edges; alone, neither.
const char* const FontsProject = R"({
  "Format": "Menuvia project",
  "Forms": [
    {"FormName": "Title", "Page": {"BorderStyle": "bsNone", "Width": 420, "Height": 200, "PanelObject": {
      "Align": "alClient", "ObjectName": "PagePanel", "ObjectType": "otPanel", "Objects": [
        {"ObjectName": "Title", "ObjectType": "otLabel", "Left": 10, "Top": 20, "Width": 400, "Height": 60,
         "Payload": {"Caption": "Northwind Studio", "Alignment": "taCenter", "Layout": "tlCenter", "Transparent": true,
           "Font": {"Name": "Tahoma", "Size": 26, "Style": 1, "Color": "0x00FFFFFF", "Charset": 1},
           "FontEffect": {
             "Gradual": {"Enabled": true, "StartColor": "0x00FFFFFF", "EndColor": "0x00FFD2AA", "Style": "gsTopToBottom"},
             "Shadow": {"Enabled": true, "Alpha": 60, "Blur": 40, "Color": "0x00000000", "OffsetX": 2, "OffsetY": 2}}}}]}}},
    {"FormName": "Italic note", "Page": {"BorderStyle": "bsNone", "Width": 420, "Height": 200, "PanelObject": {
      "Align": "alClient", "ObjectName": "PagePanel", "ObjectType": "otPanel", "Objects": [
        {"ObjectName": "Note", "ObjectType": "otSimpleText", "Left": 10, "Top": 10, "Width": 400, "Height": 20,
         "Payload": {"Caption": "Installation and documentation",
           "Font": {"Name": "Tahoma", "Size": 9, "Style": 2, "Color": "0x00562C16", "Charset": 1}}}]}}},
    {"FormName": "Lines", "Page": {"BorderStyle": "bsNone", "Width": 420, "Height": 200, "PanelObject": {
      "Align": "alClient", "ObjectName": "PagePanel", "ObjectType": "otPanel", "Payload": {"PanelBack": {"Caption": ""}},
      "Objects": [
        {"ObjectName": "Text", "ObjectType": "otMultilineText", "Left": 10, "Top": 10, "Width": 340, "Height": 70,
         "Payload": {"Transparent": true,
           "Caption": "Registered users get free updates for a year and priority support.\r\nPress OK to register on this computer.",
           "Font": {"Name": "Tahoma", "Size": 9, "Style": 0, "Color": "0x00562C16", "Charset": 1}}}]}}},
    {"FormName": "Bold note", "Page": {"BorderStyle": "bsNone", "Width": 420, "Height": 200, "PanelObject": {
      "Align": "alClient", "ObjectName": "PagePanel", "ObjectType": "otPanel", "Objects": [
        {"ObjectName": "Note", "ObjectType": "otSimpleText", "Left": 10, "Top": 40, "Width": 400, "Height": 20,
         "Payload": {"Caption": "Updates available",
           "Font": {"Name": "Tahoma", "Size": 9, "Style": 1, "Color": "0x00562C16", "Charset": 1}}}]}}},
    {"FormName": "Title again", "Page": {"BorderStyle": "bsNone", "Width": 420, "Height": 200, "PanelObject": {
      "Align": "alClient", "ObjectName": "PagePanel", "ObjectType": "otPanel", "Objects": [
        {"ObjectName": "Title", "ObjectType": "otLabel", "Left": 10, "Top": 20, "Width": 400, "Height": 60,
         "Payload": {"Caption": "Northwind Studio", "Alignment": "taCenter", "Layout": "tlCenter", "Transparent": true,
           "Font": {"Name": "Tahoma", "Size": 26, "Style": 1, "Color": "0x00FFFFFF", "Charset": 1},
           "FontEffect": {
             "Gradual": {"Enabled": true, "StartColor": "0x00FFFFFF", "EndColor": "0x00FFD2AA", "Style": "gsTopToBottom"},
             "Shadow": {"Enabled": true, "Alpha": 60, "Blur": 40, "Color": "0x00000000", "OffsetX": 2, "OffsetY": 2}}}}]}}}
  ]
})";

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

TEST(CliRenderAll, EveryPageAsItIsDrawnAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fixture = dir.filePath(QStringLiteral("fonts.json"));
  {
    QFile file(fixture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FontsProject);
  }
  struct TCase {
    const char* Name;
    QString Project;
    int Pages;
  };
  const TCase cases[] = {{"the demo", DemoJson(), 6}, {"effect labels after other fonts", fixture, 5}};
  int caseIndex = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString folder = dir.filePath(QStringLiteral("all%1").arg(caseIndex++));
    const TProgramRun all = RunCliTool({QStringLiteral("render"), c.Project, QStringLiteral("--all"), folder});
    ASSERT_EQ(all.Exit, 0) << all.Err.toStdString();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), c.Pages);
    for (int page = 0; page < c.Pages; ++page) {
      const QString alone = dir.filePath(QStringLiteral("alone.png"));
      QFile::remove(alone);
      const TProgramRun one = RunCliTool({QStringLiteral("render"), c.Project, QStringLiteral("--page"),
                                          QString::number(page), QStringLiteral("-o"), alone});
      ASSERT_EQ(one.Exit, 0) << one.Err.toStdString();
      const QImage fromAll(QDir(folder).filePath(files[page]));
      const QImage drawnAlone(alone);
      ASSERT_FALSE(fromAll.isNull());
      ASSERT_FALSE(drawnAlone.isNull());
      // -1: the sizes differ.
      EXPECT_EQ(DifferentPixels(fromAll, drawnAlone), 0) << "page " << page << ", " << files[page].toStdString();
    }
  }
}
