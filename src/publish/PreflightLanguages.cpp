#include "publish/PreflightLanguages.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonObject>
#include <QRawFont>
#include <algorithm>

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

QString ObjectOf(const TTextPlace& place, const QString& page) {
  // The reference is "page:object path"; the check names the object path alone.
  return place.Reference.mid(page.size() + 1);
}
}  // namespace

std::optional<TFont> ObjectTextFont(const TAuObject& object) {
  if (!object.Payload) return std::nullopt;
  const QJsonObject json = object.Payload->ToJson();
  if (!json.contains(QStringLiteral("Font"))) return std::nullopt;
  TFont font;
  QString error;
  if (!FontFromJson(json.value(QStringLiteral("Font")), font, error)) return std::nullopt;
  return font;
}

std::vector<char32_t> CharactersTheFaceLacks(const QString& text, const QFont& font) {
  // The face the family resolves to, not the fall-backs the engine would add for what it lacks
  // (QFontMetrics::inFont counts those, so it would find nothing missing on a well-stocked system).
  const QRawFont face = QRawFont::fromFont(font);
  std::vector<char32_t> lacking;
  for (const char32_t c : text.toUcs4()) {
    if (c < 0x20 || c == U'&' || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control) continue;
    if (face.isValid() && face.supportsCharacter(c)) continue;
    if (std::find(lacking.begin(), lacking.end(), c) == lacking.end()) lacking.push_back(c);
  }
  return lacking;
}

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
        const std::optional<TFont> font = ObjectTextFont(*place.Object);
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
        if (const std::vector<char32_t> lacking = CharactersTheFaceLacks(translated, qfont); !lacking.empty())
          problems.push_back({TCheckSeverity::Warning,
                              form->FormName,
                              ObjectOf(place, form->FormName),
                              where,
                              {},
                              QStringLiteral("the font \"%1\" cannot show the character \"%2\" (U+%3) of the "
                                             "translated %4")
                                  .arg(font->Name, QString::fromUcs4(&lacking.front(), 1))
                                  .arg(QString::number(uint(lacking.front()), 16).toUpper().rightJustified(4, u'0'))
                                  .arg(field)});
      });
    }
  }
}
