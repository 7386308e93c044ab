#include "publish/PreflightLanguages.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include "model/Globals.h"
#include "model/JsonSupport.h"
#include "render/Caption.h"
#include "texts/Catalogue.h"

namespace {
// Kinds whose text wraps inside the object (compared by height) and kinds that scroll (never
// overflow).
bool Wraps(TObjectType kind) {
  return kind == otMultilineText || kind == otText || kind == otNote || kind == otBalloon || kind == otShape;
}
bool Scrolls(TObjectType kind) { return kind == otMemo || kind == otRichText; }

std::optional<TFont> FontOf(const TAuObject& object) {
  if (!object.Payload) return std::nullopt;
  const QJsonObject json = object.Payload->ToJson();
  if (!json.contains(QStringLiteral("Font"))) return std::nullopt;
  TFont font;
  QString error;
  if (!FontFromJson(json.value(QStringLiteral("Font")), font, error)) return std::nullopt;
  return font;
}

// Whether the object wraps its text: by its kind, or by its own word-wrap setting.
bool WrapsText(const TAuObject& object) {
  return Wraps(object.ObjectType) ||
         (object.Payload && object.Payload->ToJson().value(QStringLiteral("WordWrap")).toBool(false));
}

// Whether text fits the object as its kind lays it out (access-key marks take no room).
bool Fits(const QString& text, const TAuObject& object, const QFont& font) {
  const QFontMetrics metrics(font);
  QString shown = text;
  shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  if (WrapsText(object)) {
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(1, object.Width), 100000), Qt::TextWordWrap, shown);
    return needed.height() <= object.Height;
  }
  int widest = 0;
  for (const QString& line : shown.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest <= object.Width;
}

// The first character of text the font itself has no glyph for, or null. The system may still
// draw it with another font, but not in the look the author chose, and not on every system.
QChar Unshowable(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  for (const QChar c : text) {
    if (c.isSpace() || c.category() == QChar::Other_Control || c.isSurrogate() || c == u'&') continue;
    if (!metrics.inFont(c)) return c;
  }
  return {};
}

QString ObjectOf(const TTextPlace& place, const QString& page) {
  // The reference is "page:object path"; the check names the object path alone.
  return place.Reference.mid(page.size() + 1);
}
}  // namespace

void CheckTranslations(const TCheckInput& input, std::vector<TCheckProblem>& problems) {
  const QStringList codes = AvailableLanguages(input.ProjectFolder);
  if (codes.isEmpty()) return;
  std::vector<TMenuText> texts;
  QString error;
  if (!CollectProjectTexts(texts, error)) return;  // the page check says why a page cannot be read
  const TPoFile templ = MakeTemplate(texts, Project.AppTitle);
  for (const QString& code : codes) {
    const QString where = LanguagesFolderName + u'/' + code + QStringLiteral(".po");
    TPoFile po;
    if (!ReadPoFile(LanguageFile(input.ProjectFolder, code), po, error)) {
      problems.push_back({TCheckSeverity::Warning,
                          {},
                          {},
                          where,
                          {},
                          QStringLiteral("the translation cannot be read, so the menu shows its own texts in this "
                                         "language: %1")
                              .arg(error.mid(error.indexOf(QStringLiteral(": ")) + 2))});
      continue;
    }
    const TCatalogueStatus status = CatalogueStatus(MergeCatalogue(po, templ));
    if (status.Missing + status.Fuzzy > 0)
      problems.push_back({TCheckSeverity::Warning,
                          {},
                          {},
                          where,
                          {},
                          QStringLiteral("%1 of %2 texts are not translated and %3 are marked for review; the menu "
                                         "shows them in its own language (menuvia-cli texts update brings the file "
                                         "up to date)")
                              .arg(status.Missing)
                              .arg(status.Total())
                              .arg(status.Fuzzy)});
    // Sizes and glyphs need fonts, which only a program with a user interface has.
    if (!qGuiApp) continue;
    TTranslation translation;
    translation.Set(po, code);
    // Each page with its objects, translated, against the objects' sizes and fonts.
    for (const auto& form : Project.Forms) {
      TPageData page;
      if (!LoadFormData(*form, page)) continue;
      WalkPageTexts(form->FormName, page, [&](const TTextPlace& place, QString& text) {
        if (!place.Object || place.Kind == TTextKind::File || place.Kind == TTextKind::Rich) return;
        QString translated = text;
        if (!translation.Translate(place, translated)) return;
        const std::optional<TFont> font = FontOf(*place.Object);
        if (!font) return;
        const QFont qfont = ToQFont(*font);
        const QString field = place.Context.section(u'/', -1);
        if (!Scrolls(place.Object->ObjectType) && field != QStringLiteral("Hint") && Fits(text, *place.Object, qfont) &&
            !Fits(translated, *place.Object, qfont))
          problems.push_back({TCheckSeverity::Warning,
                              form->FormName,
                              ObjectOf(place, form->FormName),
                              where,
                              {},
                              QStringLiteral("the translated %1 \"%2\" does not fit the object (%3 × %4 pixels)")
                                  .arg(field, translated.left(60))
                                  .arg(place.Object->Width)
                                  .arg(place.Object->Height)});
        if (const QChar c = Unshowable(translated, qfont); !c.isNull())
          problems.push_back({TCheckSeverity::Warning,
                              form->FormName,
                              ObjectOf(place, form->FormName),
                              where,
                              {},
                              QStringLiteral("the font \"%1\" cannot show the character \"%2\" (U+%3) of the "
                                             "translated %4")
                                  .arg(font->Name, QString(c))
                                  .arg(c.unicode(), 4, 16, QChar(u'0'))
                                  .arg(field)});
      });
    }
  }
}
