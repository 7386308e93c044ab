// The starter set of templates: its JSON form in the source tree is what the program itself writes,
// the build turned every one into a template file the designer reads, with its picture, and the
// page templates work as they stand (every object an action names is on the page).
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <map>

#include "TestSupport.h"
#include "designer/TemplateLibrary.h"
#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/JsonSupport.h"
#include "model/ObjectStream.h"
#include "model/PayloadsFading.h"
#include "model/ProjectFile.h"
#include "model/TemplateJson.h"
#include "objects/PageRender.h"
#include "objects/TemplatePictures.h"
#include "player/PageObjects.h"

// Generated with this build's folders (the designer's library).
QString BuildTreeTemplatesFolder();

namespace {

QString SourceTemplates() { return TestPaths::SourceDir() + QStringLiteral("/templates"); }

struct TStored {
  QString Source;  // the JSON in the source tree
  QString Built;   // the template file the build made of it
  QString Group;   // object templates: the group folder
};

// Every stored template, with the file the build made of it: its name is the source's up to the
// first '-'.
std::vector<TStored> StoredTemplates(const QString& part) {
  std::vector<TStored> out;
  QDirIterator it(SourceTemplates() + u'/' + part, {QStringLiteral("*.json")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    const QString relative = QDir(SourceTemplates()).relativeFilePath(info.absolutePath());
    const QString name = info.completeBaseName().section(u'-', 0, 0);
    out.push_back({info.absoluteFilePath(), BuildTreeTemplatesFolder() + u'/' + relative + u'/' + name,
                   part == QLatin1String("Objects") ? info.absoluteDir().dirName() : QString()});
  }
  std::sort(out.begin(), out.end(), [](const TStored& a, const TStored& b) { return a.Source < b.Source; });
  return out;
}

QJsonObject ReadJson(const QString& file) {
  QFile f(file);
  QJsonObject json;
  QString error;
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  EXPECT_TRUE(ParseJsonObject(f.readAll(), json, error)) << file.toStdString() << ": " << error.toStdString();
  return json;
}

// Pixels of the picture that are not white.
int Painted(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

void ForEach(TAuObject& object, const std::function<void(TAuObject&)>& f) {
  f(object);
  for (auto& child : object.Objects) ForEach(*child, f);
}

std::vector<const TAuAction*> Actions(const TAuObject& o) {
  std::vector<const TAuAction*> out;
  const auto add = [&](const auto& self, const TAuActions& list) -> void {
    for (const TAuAction& a : list.Actions) {
      out.push_back(&a);
      self(self, a.Actions1);
      self(self, a.Actions2);
    }
  };
  for (const TAuActions* list : {&o.OnClickActions, &o.OnDblClickActions, &o.OnEnterActions, &o.OnLeaveActions,
                                 &o.OnMouseDownActions, &o.OnMouseUpActions})
    add(add, *list);
  return out;
}

TEST(StarterTemplates, TheSetIsCompleteAndBuilt) {
  const std::vector<TStored> pages = StoredTemplates(QStringLiteral("Forms"));
  const std::vector<TStored> objects = StoredTemplates(QStringLiteral("Objects"));
  EXPECT_GE(pages.size(), 6u);
  std::map<QString, int> groups;
  for (const TStored& t : objects) ++groups[t.Group];
  EXPECT_GE(groups.size(), 4u);
  for (const auto& [group, count] : groups) EXPECT_GE(count, 6) << group.toStdString();
  for (const TStored& t : pages) EXPECT_TRUE(QFileInfo(t.Built).isFile()) << t.Built.toStdString();
  for (const TStored& t : objects) EXPECT_TRUE(QFileInfo(t.Built).isFile()) << t.Built.toStdString();
  // The page templates are named as the designer names them.
  for (const TStored& t : pages)
    EXPECT_TRUE(QFileInfo(t.Built).fileName().contains(QRegularExpression(QStringLiteral("^\\d{3}$"))))
        << t.Built.toStdString();
  // And each is shown by the name its source gives it ("001-plain-dark.json": "Plain dark").
  const TTemplateTitles titles(BuildTreeTemplatesFolder());
  for (const std::vector<TStored>* set : {&pages, &objects})
    for (const TStored& t : *set) {
      QString words = QFileInfo(t.Source).completeBaseName().section(u'-', 1).replace(u'-', u' ');
      words[0] = words[0].toUpper();
      EXPECT_EQ(titles.TitleOf(t.Built), words) << t.Built.toStdString();
    }
}

TEST(StarterTemplates, PageTemplatesAreWhatTheProgramWritesAndWork) {
  for (const TStored& t : StoredTemplates(QStringLiteral("Forms"))) {
    SCOPED_TRACE(t.Source.toStdString());
    const QJsonObject json = ReadJson(t.Source);
    TPageData page;
    QString error;
    ASSERT_TRUE(PageTemplateFromJson(json, page, error)) << error.toStdString();
    EXPECT_EQ(PageTemplateToJson(page), json) << "stored in the form template-to-json writes";

    // The built file holds the same page (under the caption of the page it is loaded into).
    TPageData built;
    InitForm(built, page.Caption);
    TError e;
    ASSERT_TRUE(LoadPageTemplate(t.Built, built, e)) << e.Message().toStdString();
    EXPECT_TRUE(built.SameAs(page));
    QByteArray bitmap;
    ASSERT_TRUE(LoadPageTemplateIcon(t.Built, bitmap, e));
    const QImage thumbnail = TemplateBitmapImage(bitmap);
    EXPECT_EQ(thumbnail.size(), QSize(144, 96));
    EXPECT_GT(Painted(thumbnail), 144 * 96 / 4) << "the thumbnail shows the page";

    // Tasteful movement: the page fades in, and something on it fades with the mouse or enters.
    EXPECT_TRUE(page.FormFade);
    bool moves = false;
    ForEach(*page.PanelObject, [&](TAuObject& o) {
      const QJsonObject payload = o.Payload ? o.Payload->ToJson() : QJsonObject();
      moves = moves || payload.value(QStringLiteral("AnimActive")).toBool() ||
              payload.value(QStringLiteral("FadeParam")).toObject().value(QStringLiteral("MouseAlphaEnabled")).toBool();
    });
    EXPECT_TRUE(moves);

    // Every object an action names is on the page, and nothing points outside the project.
    ForEach(*page.PanelObject, [&](TAuObject& o) {
      for (const TAuAction* a : Actions(o)) {
        if (a->Command == ctSetObjectText || a->Command == ctSetObjectImage) {
          PAuObject target = GetAuObjectFromName(*page.PanelObject, a->Param2);
          ASSERT_NE(target, nullptr) << o.ObjectName.toStdString() << " names " << a->Param2.toStdString();
          EXPECT_TRUE(a->Command == ctSetObjectText ? IsTextTargetKind(target->ObjectType)
                                                    : IsImageTargetKind(target->ObjectType));
        }
        if (a->Command == ctOpenRunFile || a->Command == ctBrowse) {
          EXPECT_TRUE(a->Param1.startsWith(u'\\')) << "relative to the project folder";
        }
        EXPECT_NE(a->Command, ctGoToPage) << "a template is one page: it names none";
      }
    });
    // Object names are unique among siblings, as the player finds objects by name.
    ForEach(*page.PanelObject, [&](TAuObject& o) {
      QStringList names;
      for (const auto& child : o.Objects) names << child->ObjectName;
      EXPECT_EQ(names.removeDuplicates(), 0) << o.ObjectName.toStdString();
    });

    // It draws as the player shows it.
    TRenderOptions options;
    EXPECT_FALSE(RenderPage(page, options, &error).isNull()) << error.toStdString();
  }
}

TEST(StarterTemplates, ObjectTemplatesAreWhatTheProgramWrites) {
  for (const TStored& t : StoredTemplates(QStringLiteral("Objects"))) {
    SCOPED_TRACE(t.Source.toStdString());
    const QJsonObject json = ReadJson(t.Source);
    auto object = NewAuObject();
    QString error;
    ASSERT_TRUE(ObjectTemplateFromJson(json, *object, error)) << error.toStdString();
    EXPECT_EQ(ObjectTemplateToJson(*object), json) << "stored in the form template-to-json writes";
    // The file name is the kind's name and a number, as the designer names templates it makes.
    const QString name = QFileInfo(t.Built).fileName();
    EXPECT_TRUE(name.startsWith(GetObjectTypeName(object->ObjectType))) << name.toStdString();
    EXPECT_TRUE(name.mid(GetObjectTypeName(object->ObjectType).size())
                    .contains(QRegularExpression(QStringLiteral("^\\d{3}$"))));

    auto built = NewAuObject();
    TError e;
    ASSERT_TRUE(LoadObjectTemplate(t.Built, *built, e)) << e.Message().toStdString();
    EXPECT_TRUE(built->SameAs(*object));
    QByteArray bitmap;
    ASSERT_TRUE(LoadObjectTemplateIcon(t.Built, bitmap, e));
    const QImage icon = TemplateBitmapImage(bitmap);
    EXPECT_EQ(icon.size(), QSize(64, 48));
    EXPECT_GT(Painted(icon), 40) << "the icon shows the object";
  }
}

// The short form reads back as the record it was written from, also for what the starter set
// does not use: the demo's every object and page.
TEST(StarterTemplates, ShortFormKeepsEverything) {
  QFile f(TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QJsonObject project;
  QString error;
  ASSERT_TRUE(ParseJsonObject(f.readAll(), project, error));
  int checked = 0;
  for (const QJsonValue form : project.value(QStringLiteral("Forms")).toArray()) {
    TPageData page;
    ASSERT_TRUE(PageFromJson(form.toObject().value(QStringLiteral("Page")), page, error)) << error.toStdString();
    const QJsonObject envelope = PageTemplateToJson(page);
    TPageData back;
    ASSERT_TRUE(PageTemplateFromJson(envelope, back, error)) << error.toStdString();
    EXPECT_TRUE(back.SameAs(page));
    ForEach(*page.PanelObject, [&](TAuObject& o) {
      auto read = NewAuObject();
      ASSERT_TRUE(AuObjectFromJson(ShortObjectJson(o), *read, error)) << error.toStdString();
      EXPECT_TRUE(read->SameAs(o)) << o.ObjectName.toStdString();
      ++checked;
    });
    // Shorter than the full form, which repeats every default.
    EXPECT_LT(QJsonDocument(ShortPageJson(page)).toJson().size(), QJsonDocument(PageToJson(page)).toJson().size());
  }
  EXPECT_GT(checked, 50);
}

TEST(StarterTemplates, TemplateJsonRefusals) {
  TPageData page;
  auto object = NewAuObject();
  QString error;
  const struct {
    const char* Name;
    const char* Json;
    bool Page;
    const char* Error;
  } cases[] = {
      {"no format", R"({"Page": {"PanelObject": {"ObjectType": "otPanel"}}})", true, "Format"},
      {"object envelope read as page", R"({"Format": "Menuvia object template", "Object": {}})", true, "Format"},
      {"misspelt key", R"({"Format": "Menuvia object template", "Object": {"ObjectType": "otShape", "Widht": 3}})",
       false, "Widht"},
      {"misspelt payload key",
       R"({"Format": "Menuvia object template", "Object": {"ObjectType": "otShape", "Payload": {"Colour": 1}}})", false,
       "Colour"},
      {"a tab sheet", R"({"Format": "Menuvia object template", "Object": {"ObjectType": "otTabSheet"}})", false,
       "tab sheet"},
      {"page without a panel", R"({"Format": "Menuvia page template", "Page": {"Width": 300}})", true, "PanelObject"},
      {"page is no object", R"({"Format": "Menuvia page template", "Page": 3})", true, "Page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QJsonObject json;
    ASSERT_TRUE(ParseJsonObject(c.Json, json, error)) << error.toStdString();
    error.clear();
    EXPECT_FALSE(c.Page ? PageTemplateFromJson(json, page, error) : ObjectTemplateFromJson(json, *object, error));
    EXPECT_TRUE(error.contains(QLatin1String(c.Error))) << error.toStdString();
  }
}

// The fitting rule of thumbnails and icons, in numbers.
TEST(StarterTemplates, PicturesFitAsTheLibraryFitsThem) {
  const struct {
    QSize Image, Box;
    int Margin;
    QRect Expected;
  } cases[] = {
      {{100, 50}, {144, 96}, 5, {22, 23, 100, 50}},  // fits: kept, centred
      {{640, 480}, {144, 96}, 5, {11, 2, 121, 91}},  // taller than wide for the box: by height
      {{800, 100}, {144, 96}, 5, {2, 39, 139, 17}},  // wide: by height, then still too wide, by width
      {{300, 4}, {64, 48}, 0, {0, 23, 64, 1}},       // a thin line keeps at least one row
      {{65, 48}, {64, 48}, 0, {0, 0, 64, 47}},      {{10, 10}, {3, 3}, 5, {1, 1, 1, 1}},  // no room at all: a pixel
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitTemplatePicture(c.Image, c.Box, c.Margin), c.Expected) << c.Image.width() << "x" << c.Image.height();
}

}  // namespace
