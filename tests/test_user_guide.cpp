// The user guide as the build makes it: every link and picture resolves, every object kind has its
// picture, and the galleries hold the starter set.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "designer/TemplateLibrary.h"
#include "model/Types.h"

// Both return folders of the build tree: the first holds the help's HTML pages, the second the
// template subfolders for forms and objects.
QString BuildTreeHelpFolder();
QString BuildTreeTemplatesFolder();

namespace {

// Returns an empty string both for a file that cannot be opened and for an empty one; callers
// treat an empty text as unreadable.
QString ReadText(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What in an HTML page does not resolve: links and pictures to missing files, pictures that do not
// decode, and #fragments no element of their page has. Addresses of other sites are not followed.
QStringList BrokenReferences(const QString& pageFile) {
  QStringList broken;
  const QString text = ReadText(pageFile);
  if (text.isEmpty()) return {QStringLiteral("cannot read ") + pageFile};
  const QDir folder = QFileInfo(pageFile).dir();
  // Matches only double-quoted href and src attributes. Group 1 is the attribute name and group 2
  // its value. Being static, it is compiled once for all pages.
  static const QRegularExpression reference(QStringLiteral(R"re(\b(href|src)="([^"]*)")re"));
  for (auto it = reference.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    const QString target = match.captured(2);
    // Anything with a scheme ("://") and mailto addresses are skipped, not checked.
    if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"))) continue;
    // Example: "page.html#here" splits into the path "page.html" and the fragment "here". "#gone"
    // has an empty path, so its file is the page itself.
    const qsizetype hash = target.indexOf(u'#');
    const QString path = hash < 0 ? target : target.left(hash);
    const QString fragment = hash < 0 ? QString() : target.mid(hash + 1);
    const QString file = path.isEmpty() ? pageFile : folder.filePath(path);
    // An empty href or src would otherwise point at the page itself with nothing to check.
    if (path.isEmpty() && fragment.isEmpty()) {
      broken << QStringLiteral("empty reference");
      continue;
    }
    if (!QFileInfo(file).isFile()) {
      broken << target;
      continue;
    }
    // Only src targets must decode as a picture; href targets only need to exist.
    if (match.captured(1) == QLatin1String("src") && QImage(file).isNull())
      broken << target + QStringLiteral(" (no picture)");
    // The fragment counts only as a literal id="…" in double quotes somewhere in the target file's
    // text.
    if (!fragment.isEmpty() && !ReadText(file).contains(QStringLiteral("id=\"%1\"").arg(fragment))) broken << target;
  }
  return broken;
}

QString GuideFile() { return QDir(BuildTreeHelpFolder()).filePath(TemplateNames::HelpFile); }

}  // namespace

TEST(UserGuide, CheckerFindsWhatDoesNotResolve) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage(8, 8, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("good.png")));
  QFile bad(dir.filePath(QStringLiteral("bad.png")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  QFile page(dir.filePath(QStringLiteral("page.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  // Traced: #here, good.png and page.html#here resolve, and the https address is skipped. That
  // leaves #gone, bad.png and missing.png, reported in page order.
  page.write(R"(<p id="here"><a href="#here">ok</a> <a href="#gone">x</a> <img src="good.png"> <img src="bad.png">
<img src="missing.png"> <a href="https://example.com/">out</a> <a href="page.html#here">ok</a></p>)");
  page.close();
  EXPECT_EQ(
      BrokenReferences(page.fileName()),
      (QStringList{QStringLiteral("#gone"), QStringLiteral("bad.png (no picture)"), QStringLiteral("missing.png")}));
}

TEST(UserGuide, LinksAndPicturesResolve) {
  ASSERT_TRUE(QFileInfo(GuideFile()).isFile()) << GuideFile().toStdString();
  // Only the top level of the help folder is checked, and only its .html files.
  const QStringList pages = QDir(BuildTreeHelpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files);
  ASSERT_FALSE(pages.isEmpty());
  for (const QString& page : pages)
    EXPECT_EQ(BrokenReferences(QDir(BuildTreeHelpFolder()).filePath(page)), QStringList()) << page.toStdString();
}

TEST(UserGuide, EveryObjectKindHasItsPicture) {
  const QString text = ReadText(GuideFile());
  ASSERT_FALSE(text.isEmpty());
  // Every object kind from 0 up to ObjectTypeCount − 1 needs both an anchor and a picture named
  // after its type name.
  for (int kind = 0; kind < ObjectTypeCount; ++kind) {
    const QString name = GetObjectTypeName(kind);
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"kind-%1\"").arg(name))) << name.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"pictures/kind-%1.png\"").arg(name))) << name.toStdString();
  }
}

TEST(UserGuide, GalleriesHoldTheStarterSet) {
  const QString text = ReadText(GuideFile());
  // Every gallery marker must have been replaced by the build.
  EXPECT_FALSE(text.contains(QStringLiteral("<!-- gallery:")));
  const QDir templates(BuildTreeTemplatesFolder());
  const QStringList forms =
      QDir(templates.filePath(TemplateNames::Forms)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  // Each form template's file name must map to a pictures/template-NAME.png in the guide.
  ASSERT_GE(forms.size(), 6);
  for (const QString& form : forms)
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"pictures/template-%1.png\"").arg(form))) << form.toStdString();
  int objects = 0;
  // Each object-template subfolder must appear as an h4 heading with its HTML-escaped name. The
  // guide's object pictures must then number exactly the files over all groups, so one extra or
  // one missing picture fails.
  for (const QString& group :
       QDir(templates.filePath(TemplateNames::Objects)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    EXPECT_TRUE(text.contains(QStringLiteral("<h4>%1</h4>").arg(group.toHtmlEscaped()))) << group.toStdString();
    objects += int(QDir(templates.filePath(TemplateNames::Objects + u'/' + group)).entryList(QDir::Files).size());
  }
  EXPECT_EQ(int(text.count(QStringLiteral("src=\"pictures/object-"))), objects);
}
