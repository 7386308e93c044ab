// template-from-json, template-to-json and template-render: template files made from their JSON
// form (the form they are kept in under version control), written back as JSON, and drawn.
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "model/JsonSupport.h"
#include "model/ObjectStream.h"
#include "model/ProjectFile.h"
#include "model/TemplateJson.h"
#include "objects/PageRender.h"
#include "objects/TemplatePictures.h"
#include "render/StockFonts.h"

namespace {

// A template of either kind, read from a template file or from its JSON form.
struct TTemplate {
  // Says which of Page or Object holds the template; the read functions set it before filling the
  // matching member, and the other member keeps its default.
  TTemplateJsonKind Kind = TTemplateJsonKind::None;
  TPageData Page;
  std::unique_ptr<TAuObject> Object = NewAuObject();
  // Stays empty for a template read from JSON, and RunTemplateRender paints a picture when it
  // finds it empty.
  QByteArray Preview;  // the stored picture (template files only)
};

bool ReadJsonTemplate(const QString& fileName, TTemplate& t, QString& error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return false;
  }
  QJsonObject json;
  // ParseJsonObject fills error itself, so a failed parse is passed on without a message of its
  // own.
  if (!ParseJsonObject(file.readAll(), json, error)) return false;
  t.Kind = TemplateJsonKind(json);
  switch (t.Kind) {
    case TTemplateJsonKind::Page:
      return PageTemplateFromJson(json, t.Page, error);
    case TTemplateJsonKind::Object:
      return ObjectTemplateFromJson(json, *t.Object, error);
    default:
      error = QStringLiteral("not a template (\"Format\" must be \"") + TemplateJsonTexts::PageFormat +
              QStringLiteral("\" or \"") + TemplateJsonTexts::ObjectFormat + QStringLiteral("\")");
      return false;
  }
}

bool ReadTemplateFile(const QString& fileName, TTemplate& t, QString& error) {
  QFile file(fileName);
  uint32_t magic = 0;
  // The first four bytes are read straight into the integer as they lie in memory; a file shorter
  // than four bytes fails here, and when the read set no error text the message says the file is
  // too short.
  if (!file.open(QIODevice::ReadOnly) || file.read(reinterpret_cast<char*>(&magic), 4) != 4) {
    error = file.errorString().isEmpty() ? QStringLiteral("the file is too short") : file.errorString();
    return false;
  }
  // Closed before loading because the loaders take the file name and read it on their own.
  file.close();
  TError e;
  bool ok = false;
  if (magic == PageTemplateMagic) {
    t.Kind = TTemplateJsonKind::Page;
    // The page is reset with InitForm before loading, so the loader fills a fresh page.
    InitForm(t.Page, QString());
    // An icon that cannot be loaded is accepted when the loader set no error; the template then
    // loads with an empty Preview.
    ok = LoadPageTemplate(fileName, t.Page, e) && (LoadPageTemplateIcon(fileName, t.Preview, e) || !e.IsSet());
  } else if (magic == ObjectTemplateMagic) {
    t.Kind = TTemplateJsonKind::Object;
    ok = LoadObjectTemplate(fileName, *t.Object, e) && (LoadObjectTemplateIcon(fileName, t.Preview, e) || !e.IsSet());
  } else {
    // An unknown magic leaves ok false, and this message becomes the error.
    e = TError::Plain(ProjectFileTexts::TemplateFormatError);
  }
  if (!ok) error = e.Message();
  return ok;
}

// Either form, told apart by the first character: the binary forms never start with '{'.
bool ReadAnyTemplate(const QString& fileName, TTemplate& t, QString& error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return false;
  }
  // peek leaves the file position alone, and trimmed drops leading white space. A file that starts
  // with a newline and then '{' counts as JSON, and so does one that starts with the UTF-8 byte
  // order mark.
  const QByteArray head = file.peek(64).trimmed();
  file.close();
  return head.startsWith('{') || head.startsWith("\xEF\xBB\xBF") ? ReadJsonTemplate(fileName, t, error)
                                                                 : ReadTemplateFile(fileName, t, error);
}

// The parsed command line of the three commands.
struct TOutArgs {
  QString Input;
  QString Output;
  bool Preview = false;
};

// Each argument must be "-o NAME", "--preview" where previewAllowed is set, or the first argument
// without a dash, which becomes the input. A second input, an unknown option or a trailing "-o"
// with no name after it returns false.
bool ParseInOut(const QStringList& args, TOutArgs& a, bool outputRequired, bool previewAllowed) {
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size())
      a.Output = args[++i];
    else if (previewAllowed && args[i] == QLatin1String("--preview"))
      a.Preview = true;
    else if (!args[i].startsWith(u'-') && a.Input.isEmpty())
      a.Input = args[i];
    else
      return false;
  }
  // The input is always required; the output only when outputRequired is set.
  return !a.Input.isEmpty() && (!outputRequired || !a.Output.isEmpty());
}

bool WriteText(const QString& fileName, const QByteArray& bytes, QString& error) {
  // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as it
  // was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

int RunTemplateFromJson(const QStringList& args, QTextStream&, QTextStream& err) {
  TOutArgs a;
  // The output is required and --preview is refused.
  if (!ParseInOut(args, a, true, false)) return CliUsage(QStringLiteral("template-from-json"), err);
  // Fonts are registered before the preview is painted from the template's objects.
  RegisterStockFonts();
  TTemplate t;
  QString error;
  if (!ReadJsonTemplate(a.Input, t, error)) {
    err << "menuvia-cli template-from-json: \"" << a.Input << "\": " << error << '\n';
    return 1;
  }
  if (!CliOutputFolderExists(a.Output, error)) {
    err << "menuvia-cli template-from-json: cannot write \"" << a.Output << "\": " << error << '\n';
    return 1;
  }
  // The preview is painted from the live objects, exactly as the designer paints it.
  const bool page = t.Kind == TTemplateJsonKind::Page;
  const QImage picture = page ? PageTemplateThumbnail(t.Page, &error) : ObjectTemplateIcon(*t.Object, &error);
  if (picture.isNull()) {
    err << "menuvia-cli template-from-json: \"" << a.Input << "\": " << error << '\n';
    return 1;
  }
  TError e;
  // The painted picture is turned into the bytes the template file stores beside the template.
  const QByteArray bitmap = TemplateBitmapBytes(picture);
  if (!(page ? SavePageTemplate(a.Output, t.Page, bitmap, e) : SaveObjectTemplate(a.Output, *t.Object, bitmap, e))) {
    err << "menuvia-cli template-from-json: cannot write \"" << a.Output << "\": " << e.Message() << '\n';
    return 1;
  }
  return 0;
}

int RunTemplateToJson(const QStringList& args, QTextStream& out, QTextStream& err) {
  TOutArgs a;
  // The output is optional: without -o the JSON goes to standard output.
  if (!ParseInOut(args, a, false, false)) return CliUsage(QStringLiteral("template-to-json"), err);
  TTemplate t;
  QString error;
  // Either form is accepted, so a JSON template can also be read back and reindented.
  if (!ReadAnyTemplate(a.Input, t, error)) {
    err << "menuvia-cli template-to-json: \"" << a.Input << "\": " << error << '\n';
    return 1;
  }
  const QJsonObject json =
      t.Kind == TTemplateJsonKind::Page ? PageTemplateToJson(t.Page) : ObjectTemplateToJson(*t.Object);
  const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
  if (a.Output.isEmpty()) {
    out << QString::fromUtf8(text);
    return 0;
  }
  if (!CliOutputFolderExists(a.Output, error) || !WriteText(a.Output, text, error)) {
    err << "menuvia-cli template-to-json: cannot write \"" << a.Output << "\": " << error << '\n';
    return 1;
  }
  return 0;
}

int RunTemplateRender(const QStringList& args, QTextStream&, QTextStream& err) {
  TOutArgs a;
  if (!ParseInOut(args, a, true, true)) return CliUsage(QStringLiteral("template-render"), err);
  RegisterStockFonts();
  TTemplate t;
  QString error;
  if (!ReadAnyTemplate(a.Input, t, error)) {
    err << "menuvia-cli template-render: \"" << a.Input << "\": " << error << '\n';
    return 1;
  }
  const bool page = t.Kind == TTemplateJsonKind::Page;
  QImage image;
  // With --preview, the stored picture of a template file is used instead of a full rendering.
  if (a.Preview) {
    // The stored picture of a template file; a JSON template's is painted as the file would get it.
    image = !t.Preview.isEmpty() ? TemplateBitmapImage(t.Preview)
            : page               ? PageTemplateThumbnail(t.Page, &error)
                                 : ObjectTemplateIcon(*t.Object, &error);
    // A stored picture that fails to decode sets no error, so a message is supplied here; painting
    // fills error itself.
    if (image.isNull() && error.isEmpty()) error = QStringLiteral("the stored picture cannot be decoded");
  } else if (page) {
    TRenderOptions options;
    image = RenderPage(t.Page, options, &error);
  } else {
    // An object template is drawn on the page that ObjectTemplatePage builds around it.
    TPageData holder = ObjectTemplatePage(*t.Object);
    TRenderOptions options;
    image = RenderPage(holder, options, &error);
  }
  if (image.isNull()) {
    err << "menuvia-cli template-render: \"" << a.Input << "\": " << error << '\n';
    return 1;
  }
  QSaveFile file(a.Output);
  // When the folder check passes, error is still empty, so a failure to open, save or commit is
  // reported with the file's own error text.
  if (!CliOutputFolderExists(a.Output, error) || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") ||
      !file.commit()) {
    if (error.isEmpty()) error = file.errorString();
    err << "menuvia-cli template-render: cannot write \"" << a.Output << "\": " << error << '\n';
    return 1;
  }
  return 0;
}
