// What the JSON form does with text it cannot use: syntax errors by line and column, unknown
// values named with the accepted ones, keys the form does not have reported with their paths; and
// the JSON Schema of the form, checked by python3-jsonschema against the same texts the reader is
// given (it accepts what the reader accepts and refuses a made-up key wherever the reader reports
// one).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "JsonCorpus.h"
#include "TestPaths.h"
#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/JsonSchema.h"
#include "model/JsonSupport.h"

namespace {

// Builds the corpus project, converts it with the same writer whose output the reader and the
// schema are checked against, then resets the project. Every test that calls this gets an
// identical object and leaves no project behind.
QJsonObject CorpusJson() {
  JsonCorpus::MakeCorpus();
  QJsonObject json;
  QString error;
  EXPECT_TRUE(ProjectToJson(json, error)) << error.toStdString();
  ResetProject(false);
  return json;
}

// Parse errors are not reported here. An unreadable or malformed demo gives an empty object, which
// then fails the reader checks.
QJsonObject DemoJson() {
  QFile f(TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return QJsonDocument::fromJson(f.readAll()).object();
}

// The index of the first object of the kind on the corpus' first page.
int IndexOfKind(const QJsonObject& corpus, const QString& kind) {
  // Chained lookups on missing keys give undefined values instead of throwing. A corpus lacking
  // this structure yields an empty array here, and the failure below.
  const QJsonValue page = corpus.value(QStringLiteral("Forms"))[0][QStringLiteral("Page")];
  const QJsonArray objects = page[QStringLiteral("PanelObject")][QStringLiteral("Objects")].toArray();
  for (int i = 0; i < objects.size(); ++i)
    if (objects[i][QStringLiteral("ObjectType")].toString() == kind) return i;
  // -1 is returned after the failure is recorded. The path built from it then fails the index
  // check in EditAt rather than editing the wrong object.
  ADD_FAILURE() << "no " << kind.toStdString() << " in the corpus";
  return -1;
}

// "{otShape}" in text becomes that kind's index on the corpus' first page.
QString WithKinds(const QJsonObject& corpus, QString text) {
  // After each replacement the search starts again from the beginning. The replacement contains no
  // braces, so the loop ends once every placeholder is gone. For example, with the label at index
  // 7, "Objects/{otLabel}/Payload" becomes "Objects/7/Payload".
  static const QRegularExpression kind(QStringLiteral("\\{(ot\\w+)\\}"));
  for (auto m = kind.match(text); m.hasMatch(); m = kind.match(text))
    text.replace(m.capturedStart(), m.capturedLength(), QString::number(IndexOfKind(corpus, m.captured(1))));
  return text;
}

// Applies edit to the object at path ("Forms/0/Page", "" for the root); fails the test when the
// path leads nowhere.
QJsonValue EditAt(const QJsonValue& at, QStringList path, const std::function<void(QJsonObject&)>& edit) {
  // At the end of the path the object itself is edited and returned. A non-object value there
  // fails the test and is edited as an empty object.
  if (path.isEmpty()) {
    EXPECT_TRUE(at.isObject());
    QJsonObject o = at.toObject();
    edit(o);
    return o;
  }
  // Numeric steps index arrays, and other steps name object keys. Each level is copied, rebuilt
  // and stored back into its parent, because editing a copied QJson container leaves the original
  // unchanged.
  const QString step = path.takeFirst();
  if (at.isArray()) {
    QJsonArray a = at.toArray();
    const int i = step.toInt();
    EXPECT_TRUE(i >= 0 && i < a.size()) << step.toStdString();
    // An index outside the array leaves it untouched once the failure is recorded, so no new
    // element is created.
    if (i < 0 || i >= a.size()) return at;
    a[i] = EditAt(a[i], path, edit);
    return a;
  }
  QJsonObject o = at.toObject();
  // A missing key is recorded as a failure but still inserted, with the edit carried down into an
  // empty object.
  EXPECT_TRUE(o.contains(step)) << step.toStdString();
  o.insert(step, EditAt(o.value(step), path, edit));
  return o;
}

QJsonObject Edited(const QJsonObject& json, const QString& path, const std::function<void(QJsonObject&)>& edit) {
  // An empty path means the root. Otherwise "Forms/0/Page" splits into the steps Forms, 0 and
  // Page.
  return EditAt(json, path.isEmpty() ? QStringList() : path.split(u'/'), edit).toObject();
}

// The outcome of one read: whether the reader accepted the JSON, its error message, and the paths
// of keys it did not use.
struct TRead {
  bool Ok = false;
  QString Error;
  QStringList Unused;
};

TRead Read(const QJsonObject& json) {
  TRead r;
  // Unused receives dotted paths with bracketed indexes, such as Forms[0].Page.Captoin.
  r.Ok = ProjectFromJson(json, r.Error, &r.Unused);
  // The project is reset after every read, so the next read does not start from this one's result.
  ResetProject(false);
  return r;
}

// A key the form does not have, put into the object at Where; the reader names it by Path.
struct TMadeUpKey {
  const char* Where;
  const char* Key;
  const char* Path;
};
// Where uses '/' steps for EditAt, while Path is the reader's dotted form with bracketed indexes.
// A {otKind} placeholder in both becomes the same index. The reader must still accept each edited
// project and report exactly that one path.
const TMadeUpKey MadeUpKeys[] = {
    {"", "AppTitel", "AppTitel"},
    {"Forms/0", "FormNmae", "Forms[0].FormNmae"},
    {"Forms/0/Page", "Captoin", "Forms[0].Page.Captoin"},
    {"Forms/0/Page/StatusBar", "Hieght", "Forms[0].Page.StatusBar.Hieght"},
    {"Forms/0/Page/StatusBar/Font", "Bold", "Forms[0].Page.StatusBar.Font.Bold"},
    {"Forms/0/Page/StatusBar/Panels/1", "Txet", "Forms[0].Page.StatusBar.Panels[1].Txet"},
    {"Forms/0/Page/Image_Icon", "Size", "Forms[0].Page.Image_Icon.Size"},
    {"Forms/0/Page/MainMenu/0", "Captoin", "Forms[0].Page.MainMenu[0].Captoin"},
    {"Forms/0/Page/MainMenu/0/OnClickActions/0", "Parm1", "Forms[0].Page.MainMenu[0].OnClickActions[0].Parm1"},
    {"Forms/0/Page/MainMenu/0/Items/1", "Chekced", "Forms[0].Page.MainMenu[0].Items[1].Chekced"},
    {"Forms/0/Page/MainMenu/0/Bitmap", "Wdth", "Forms[0].Page.MainMenu[0].Bitmap.Wdth"},
    {"OnStartActions/0/Actions1/1", "Param4", "OnStartActions[0].Actions1[1].Param4"},
    {"OnStartActions/0/Font", "Bold", "OnStartActions[0].Font.Bold"},
    {"OnStartActions/0/Picture", "Width", "OnStartActions[0].Picture.Width"},
    {"Forms/0/Page/PanelObject", "Lfet", "Forms[0].Page.PanelObject.Lfet"},
    {"Forms/0/Page/PanelObject/Payload/PanelBack", "Gradient", "Forms[0].Page.PanelObject.Payload.PanelBack.Gradient"},
    // A field of another kind: the shape's border width in a panel's payload.
    {"Forms/0/Page/PanelObject/Payload", "BorderWidth", "Forms[0].Page.PanelObject.Payload.BorderWidth"},
    // A payload field one level too high.
    {"Forms/0/Page/PanelObject/Objects/{otShape}", "Caption", "Forms[0].Page.PanelObject.Objects[{otShape}].Caption"},
    {"Forms/0/Page/PanelObject/Objects/{otShape}/Payload", "Radius",
     "Forms[0].Page.PanelObject.Objects[{otShape}].Payload.Radius"},
    {"Forms/0/Page/PanelObject/Objects/{otShape}/Payload/FadeParam", "Alpha",
     "Forms[0].Page.PanelObject.Objects[{otShape}].Payload.FadeParam.Alpha"},
    {"Forms/0/Page/PanelObject/Objects/{otLabel}/Payload/FontEffect/Shadow", "Blurr",
     "Forms[0].Page.PanelObject.Objects[{otLabel}].Payload.FontEffect.Shadow.Blurr"},
    {"Forms/0/Page/PanelObject/Objects/{otMultilineText}/Payload/Font", "Underline",
     "Forms[0].Page.PanelObject.Objects[{otMultilineText}].Payload.Font.Underline"},
    {"Forms/0/Page/PanelObject/Objects/{otPanel}/Objects/0/Payload", "Colour",
     "Forms[0].Page.PanelObject.Objects[{otPanel}].Objects[0].Payload.Colour"},
    {"Forms/0/Page/PanelObject/Objects/{otPanel}/PopupMenu/0/Items/0", "Hnt",
     "Forms[0].Page.PanelObject.Objects[{otPanel}].PopupMenu[0].Items[0].Hnt"},
    {"Forms/0/Page/PanelObject/Objects/{otTabNotebook}/Objects/1/Payload/Icon", "Kind",
     "Forms[0].Page.PanelObject.Objects[{otTabNotebook}].Objects[1].Payload.Icon.Kind"},
    {"Forms/2/ObjectInfo", "Chidren", "Forms[2].ObjectInfo.Chidren"},
};

// Other spellings of values the reader accepts (the schema must too), and values it refuses (the
// schema must refuse them too).
struct TVariant {
  const char* What;
  const char* Where;
  std::function<void(QJsonObject&)> Edit;
  // The one expectation for both judges: the reader's result and the schema's verdict must each
  // equal this.
  bool Accepted;
};
// Accepted variants cover other spellings, absent optional parts and a panel without its kind.
// Refused ones cover out-of-range numbers, unknown names and missing required keys.
std::vector<TVariant> Variants() {
  // Builds an edit that inserts key with value. Both are captured by copy, and key points to a
  // string literal, so the edit stays valid after Variants returns.
  auto set = [](const char* key, QJsonValue value) {
    return [key, value](QJsonObject& o) { o.insert(QLatin1String(key), value); };
  };
  const QJsonObject utf16{{QStringLiteral("UTF16"), QStringLiteral("AND/2A==")}};  // a lone surrogate
  return {
      {"a string as UTF-16 code units", "", set("AppTitle", utf16), true},
      {"an enumeration by ordinal", "", set("SecurityType", 2), true},
      {"an enumeration by ordinal text", "", set("SecurityType", QStringLiteral("1")), true},
      {"an ordinal outside the names, kept", "Forms/0/Page", set("FormStyle", QStringLiteral("200")), true},
      {"a colour as a number", "Forms/0/Page", set("TransparentColorValue", 255), true},
      {"a colour with a dollar", "Forms/0/Page", set("TransparentColorValue", QStringLiteral("$FF00FF")), true},
      {"a picture class in any case", "Forms/0/Page/Image_Icon", set("Class", QStringLiteral("ticon")), true},
      {"no pictures", "Forms/0/Page", set("Image_Icon", QJsonValue()), true},
      {"no action list", "", set("OnExitActions", QJsonValue()), true},
      {"a reference to the schema", "", set("$schema", QStringLiteral("menuvia-project.schema.json")), true},
      {"a kind by ordinal", "Forms/0/Page/PanelObject/Objects/{otShape}", set("ObjectType", 14), true},
      {"a panel without its kind", "Forms/0/Page/PanelObject", [](QJsonObject& o) { o.remove("ObjectType"); }, true},
      {"an unknown enumeration value", "", set("SecurityType", QStringLiteral("stMaybe")), false},
      {"an ordinal too large", "", set("SecurityType", 256), false},
      {"an unknown kind", "Forms/0/Page/PanelObject/Objects/{otShape}", set("ObjectType", 30), false},
      {"a colour by name", "Forms/0/Page", set("TransparentColorValue", QStringLiteral("red")), false},
      {"a fraction", "Forms/0/Page", set("Width", 1.5), false},
      {"a byte too large", "Forms/0/Page/StatusBar/Font", set("Charset", 300), false},
      {"a signed byte too small", "Forms/0/Page/PanelObject/Objects/{otLabel}/Payload/FontEffect/Shadow",
       set("OffsetX", -129), false},
      {"an unknown picture class", "Forms/0/Page/Image_Icon", set("Class", QStringLiteral("TSvgImage")), false},
      {"a page without its panel", "Forms/0/Page", [](QJsonObject& o) { o.remove("PanelObject"); }, false},
      {"a page without a name", "Forms/1", [](QJsonObject& o) { o.remove("FormName"); }, false},
      {"not a project", "", set("Format", QStringLiteral("Something else")), false},
  };
}

// One line of the checker's output: whether the file passed, and the schema error when it did not.
struct TSchemaVerdict {
  bool Ok = false;
  QString Message;
};

// Runs the checker over the files; one verdict per file.
std::map<QString, TSchemaVerdict> CheckAgainstSchema(const QString& schema, const QStringList& files) {
  // Debian's interpreter, whose python3-jsonschema scripts/setup.sh installs, before any other on
  // the path.
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
  // The arguments are the checker script, the schema file, and then every file to judge in one
  // run.
  QProcess p;
  p.start(python, QStringList{TestPaths::SourceDir() + QStringLiteral("/tests/json_schema_check.py"), schema} + files);
  // The whole batch gets two minutes.
  EXPECT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  // The script must exit with 0 even when some files fail, since failures are read from its
  // output, not from its status.
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
  std::map<QString, TSchemaVerdict> verdicts;
  // A line starting "OK " names a passing file. A line starting "FAIL " holds the file name up to
  // the first ": " and the schema message after it, as in "FAIL key3.json: 'Txet' was unexpected".
  // Any other line is ignored.
  for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
    if (line.startsWith(QLatin1String("OK ")))
      verdicts[line.mid(3)] = {true, {}};
    else if (line.startsWith(QLatin1String("FAIL "))) {
      const qsizetype colon = line.indexOf(QLatin1String(": "));
      verdicts[line.mid(5, colon - 5)] = {false, line.mid(colon + 2)};
    }
  }
  return verdicts;
}

bool Put(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  // True only when the file opens and every byte is written.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// ---- text ----

TEST(JsonText, SyntaxErrorsNameLineAndColumn) {
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"{ not json", "invalid JSON at line 1, column 3: "},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "invalid JSON at line 3, column 7: missing name separator"},
      {"{\"a\":1,}", "invalid JSON at line 1, column 8: "},
      // Columns count characters, not bytes.
      {"{\n  \"\xC3\xA4\xC3\xB6\xC3\xBC\": x\n}", "invalid JSON at line 2, column 10: "},
      {"\xEF\xBB\xBF{}\n\n   x", "invalid JSON at line 3, column 4: garbage at the end of the document"},
      {"", "invalid JSON at line 1, column 1: "},
      {"[1, 2]", "not a JSON object"},
  };
  for (const auto& c : cases) {
    QJsonObject object;
    QString error;
    EXPECT_FALSE(ParseJsonObject(QByteArray(c.Text), object, error)) << c.Text;
    EXPECT_TRUE(error.startsWith(QLatin1String(c.Expected))) << c.Text << " gave " << error.toStdString();
    // Positions must be given as line and column only, never as an offset into the text.
    EXPECT_FALSE(error.contains(QLatin1String("offset"))) << error.toStdString();
  }
  QJsonObject object;
  QString error;
  // A byte-order mark followed by leading whitespace is accepted, and the object after it is read
  // normally.
  EXPECT_TRUE(ParseJsonObject("\xEF\xBB\xBF {\"a\": 1}\n", object, error)) << error.toStdString();
  EXPECT_EQ(object.value(QStringLiteral("a")).toInt(), 1);
}

// ---- values ----

TEST(JsonForm, UnknownValueNamesItAndTheAcceptedOnes) {
  // %1 takes one object placed in the panel's Objects. The panel itself has no ObjectType, which
  // the reader accepts.
  const QString shape = QStringLiteral(
      R"({"Format":"Menuvia project","Forms":[{"FormName":"A","Page":{"PanelObject":{"Objects":[%1]}}}]})");
  const struct {
    const char* What;
    QString Json;
    const char* Expected;
  } cases[] = {
      {"project enumeration", QStringLiteral(R"({"Format":"Menuvia project","SecurityType":"stMaybe"})"),
       R"(SecurityType: unknown value "stMaybe"; accepted values: stNone, stUser, stAuthentication)"},
      {"command", QStringLiteral(R"({"Format":"Menuvia project","OnStartActions":[{"Command":"ctDance"}]})"),
       R"(Command: unknown value "ctDance"; accepted values: ctOpenRunFile, ctVisitWebsite, ctSendEmail)"},
      {"kind by name", shape.arg(QStringLiteral(R"({"ObjectType":"otWidget"})")),
       R"(ObjectType: unknown value "otWidget"; accepted values: otPanel, otTabNotebook)"},
      {"kind by ordinal", shape.arg(QStringLiteral(R"({"ObjectType":30})")),
       "ObjectType: unknown value 30; accepted values: otPanel, otTabNotebook"},
      {"payload enumeration", shape.arg(QStringLiteral(R"({"ObjectType":"otShape","Payload":{"Alignment":true}})")),
       "Alignment: unknown value true; accepted values: taLeftJustify, taRightJustify, taCenter"},
      {"standard payload enumeration",
       shape.arg(QStringLiteral(R"({"ObjectType":"otBevel","Payload":{"Shape":"bsCircle"}})")),
       R"(Shape: unknown value "bsCircle"; accepted values: bsBox, bsFrame, bsTopLine)"},
      {"nested record enumeration",
       shape.arg(QStringLiteral(R"({"ObjectType":"otLabel","Payload":{"FontEffect":{"Gradual":{"Style":"up"}}}})")),
       R"(FontEffect.Gradual.Style: unknown value "up"; accepted values: gsLeftToRight)"},
      {"picture class",
       QStringLiteral(R"({"Format":"Menuvia project","OnStartActions":[{"Picture":{"Class":"TFoo","Data":"AA=="}}]})"),
       R"(unknown value "TFoo"; accepted values: TJPEGImage, TBitmap, TIcon, TMetafile, TPngImage, TGIFImage, TWICImage)"},
  };
  // Expected is matched as a substring. The accepted values it lists need only appear in that
  // order at the start of the reader's list, so the reader may name more.
  for (const auto& c : cases) {
    const TRead r = Read(QJsonDocument::fromJson(c.Json.toUtf8()).object());
    EXPECT_FALSE(r.Ok) << c.What;
    EXPECT_TRUE(r.Error.contains(QLatin1String(c.Expected))) << c.What << ": " << r.Error.toStdString();
  }
}

// ---- keys ----

TEST(JsonForm, KeysTheFormDoesNotHaveAreReportedWithTheirPaths) {
  const QJsonObject corpus = CorpusJson();
  // Nothing to report in what the writer writes, nor in the demo.
  for (const QJsonObject& clean : {corpus, DemoJson()}) {
    const TRead r = Read(clean);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Unused, QStringList()) << r.Unused.join(u' ').toStdString();
  }
  for (const auto& c : MadeUpKeys) {
    SCOPED_TRACE(c.Path);
    const QJsonObject json = Edited(corpus, WithKinds(corpus, QLatin1String(c.Where)),
                                    [&](QJsonObject& o) { o.insert(QLatin1String(c.Key), 1); });
    const TRead r = Read(json);
    // Reported and otherwise ignored: the project reads as before.
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    // Exactly one path is reported, with its placeholders replaced by the same indexes used for
    // Where.
    EXPECT_EQ(r.Unused, QStringList{WithKinds(corpus, QLatin1String(c.Path))});
  }
  // Inside a string written as code units.
  const QJsonObject odd = Edited(corpus, QString(), [](QJsonObject& o) {
    o.insert(QStringLiteral("AppTitle"),
             QJsonObject{{QStringLiteral("UTF16"), QStringLiteral("AND/2A==")}, {QStringLiteral("Bytes"), 2}});
  });
  EXPECT_EQ(Read(odd).Unused, QStringList{QStringLiteral("AppTitle.Bytes")});
  // Several at once, each once.
  QJsonObject several = corpus;
  several.insert(QStringLiteral("A1"), 1);
  several = Edited(several, QStringLiteral("Forms/1/Page"), [](QJsonObject& o) {
    o.insert(QStringLiteral("B1"), 1);
    o.insert(QStringLiteral("B2"), QJsonObject{{QStringLiteral("Inner"), 1}});
  });
  // The order of the report is not fixed, so the paths are sorted. B2's Inner key is not listed:
  // only the unknown key itself is reported, not what it contains.
  QStringList unused = Read(several).Unused;
  unused.sort();
  EXPECT_EQ(unused, (QStringList{QStringLiteral("A1"), QStringLiteral("Forms[1].Page.B1"),
                                 QStringLiteral("Forms[1].Page.B2")}));
}

// ---- the schema ----

// The schema and the writer come from the same lists: every key the writer writes is described,
// and nothing else, for each kind's payload, objects, pages, actions, menu items and the project.
TEST(JsonSchema, DescribesWhatTheWriterWrites) {
  // The schema's definitions are looked up by name. Each one is compared with the keys the writer
  // actually produces for that part of the form.
  const QJsonObject schema = ProjectJsonSchema();
  const QJsonObject definitions = schema.value(QStringLiteral("definitions")).toObject();
  auto keysOf = [](const QJsonObject& o) {
    QStringList keys = o.keys();
    keys.sort();
    return keys;
  };
  // Requires the definition to forbid other properties and returns its property names, sorted so
  // that they compare with the writer's sorted keys.
  auto described = [&](const QString& definition) {
    const QJsonObject d = definitions.value(definition).toObject();
    EXPECT_EQ(d.value(QStringLiteral("additionalProperties")), QJsonValue(false)) << definition.toStdString();
    return keysOf(d.value(QStringLiteral("properties")).toObject());
  };
  for (int kind = 0; kind < ObjectTypeCount; ++kind) {
    const auto payload = NewPayload(static_cast<TObjectType>(kind));
    ASSERT_TRUE(payload);
    // The keys are taken from a fresh payload's ToJson, so this holds only while the writer writes
    // every field even at default values.
    EXPECT_EQ(described(QStringLiteral("Payload_") + EnumToName(static_cast<TObjectType>(kind))),
              keysOf(payload->ToJson()))
        << GetObjectTypeName(kind).toStdString();
  }
  const QJsonObject corpus = CorpusJson();
  // Page and Object are compared with the first page of the corpus and with its panel.
  const QJsonObject page = corpus.value(QStringLiteral("Forms"))[0][QStringLiteral("Page")].toObject();
  EXPECT_EQ(described(QStringLiteral("Page")), keysOf(page));
  EXPECT_EQ(described(QStringLiteral("Object")), keysOf(page.value(QStringLiteral("PanelObject")).toObject()));
  EXPECT_EQ(described(QStringLiteral("Action")),
            keysOf(corpus.value(QStringLiteral("OnStartActions"))[0].toObject()));  // with picture and font
  // The font keys come from a default TFont.
  EXPECT_EQ(described(QStringLiteral("Font")), keysOf(FontToJson(TFont{}).toObject()));
  // A menu item is written with its hint or with the name and actions the hint encodes.
  QStringList item = keysOf(page.value(QStringLiteral("MainMenu"))[0].toObject()) + QStringList{QStringLiteral("Hint")};
  item.sort();
  EXPECT_EQ(described(QStringLiteral("MenuItem")), item);
  // Menuvia's own settings are written only when a project has some; the corpus has none.
  QStringList root = keysOf(corpus) + QStringList{QStringLiteral("$schema"), QStringLiteral("Extras")};
  root.sort();
  EXPECT_EQ(keysOf(schema.value(QStringLiteral("properties")).toObject()), root);
  // Enumerations list their value names.
  const QJsonObject security = schema.value(QStringLiteral("properties"))[QStringLiteral("SecurityType")].toObject();
  // The first branch of the enumeration's anyOf lists the value names in ordinal order.
  EXPECT_EQ(security.value(QStringLiteral("anyOf"))[0][QStringLiteral("enum")],
            QJsonArray({QStringLiteral("stNone"), QStringLiteral("stUser"), QStringLiteral("stAuthentication")}));
  // menuvia-cli schema prints this very schema.
  QProcess cli;
  // The schema printed by the command line, once parsed, must equal the one built in process.
  cli.start(TestPaths::CliBinary(), {QStringLiteral("schema")});
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0);
  EXPECT_EQ(QJsonDocument::fromJson(cli.readAllStandardOutput()).object(), schema);
}

// python3-jsonschema judges the demo, the corpus, their variants and the made-up keys as the
// reader does.
TEST(JsonSchema, AgreesWithTheReader) {
  // The schema file is given the same name that one variant puts in $schema.
  QTemporaryDir dir;
  const QString schema = dir.filePath(QStringLiteral("menuvia-project.schema.json"));
  ASSERT_TRUE(Put(schema, ProjectJsonSchemaText()));
  const QJsonObject corpus = CorpusJson();

  struct TFile {
    QString Name;
    bool ReaderOk;
    QString Unused;  // the key the reader reported, if any
  };
  std::vector<TFile> files;
  // Writes the JSON as text, reads the same object with the reader, and records the reader's
  // result with its unused keys joined by commas.
  auto add = [&](const QString& stem, const QJsonObject& json) {
    const QString name = dir.filePath(stem + QStringLiteral(".json"));
    EXPECT_TRUE(Put(name, QJsonDocument(json).toJson()));
    const TRead r = Read(json);
    files.push_back({name, r.Ok, r.Unused.join(u',')});
  };
  // The demo as it is in the checkout, byte for byte.
  const QString demo = TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json");
  // The demo is checked from the checkout itself, not rewritten. Its reader result is taken as
  // accepted with no unused keys, which the keys test already requires.
  files.push_back({demo, true, QString()});
  add(QStringLiteral("corpus"), corpus);
  // i continues from the made-up keys into the variants, so every file name is distinct and none
  // overwrites another.
  int i = 0;
  for (const auto& c : MadeUpKeys)
    add(QStringLiteral("key%1").arg(i++), Edited(corpus, WithKinds(corpus, QLatin1String(c.Where)),
                                                 [&](QJsonObject& o) { o.insert(QLatin1String(c.Key), 1); }));
  const std::vector<TVariant> variants = Variants();
  for (const auto& v : variants)
    add(QStringLiteral("variant%1").arg(i++), Edited(corpus, WithKinds(corpus, QLatin1String(v.Where)), v.Edit));

  QStringList names;
  for (const auto& f : files) names << f.Name;
  const auto verdicts = CheckAgainstSchema(schema, names);
  // Each file must receive one verdict. Duplicate names would collapse in the map and fail this
  // check.
  ASSERT_EQ(verdicts.size(), files.size());

  EXPECT_TRUE(verdicts.at(demo).Ok) << verdicts.at(demo).Message.toStdString();
  EXPECT_TRUE(verdicts.at(files[1].Name).Ok) << verdicts.at(files[1].Name).Message.toStdString();
  // Files were added in the order demo, corpus, made-up keys, variants. at walks them in that
  // order from the third file, so these loops must stay in step with the adds above.
  size_t at = 2;
  for (const auto& c : MadeUpKeys) {
    SCOPED_TRACE(c.Path);
    const TFile& f = files[at++];
    const TSchemaVerdict& verdict = verdicts.at(f.Name);
    EXPECT_TRUE(f.ReaderOk);
    EXPECT_FALSE(f.Unused.isEmpty());
    EXPECT_FALSE(verdict.Ok);
    // The schema checker reports each key that additionalProperties forbids as 'Key' was
    // unexpected, so this confirms the schema refused the very key the reader reported.
    EXPECT_TRUE(verdict.Message.contains(QStringLiteral("'%1' was unexpected").arg(QLatin1String(c.Key))))
        << verdict.Message.toStdString();
  }
  for (const auto& v : variants) {
    SCOPED_TRACE(v.What);
    const TFile& f = files[at++];
    const TSchemaVerdict& verdict = verdicts.at(f.Name);
    EXPECT_EQ(f.ReaderOk, v.Accepted);
    if (v.Accepted) {
      // An accepted variant must not leave any key unused.
      EXPECT_EQ(f.Unused, QString());
    }
    EXPECT_EQ(verdict.Ok, v.Accepted) << verdict.Message.toStdString();
  }
}
