#include "publish/PreflightLanguages.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonObject>
#include <QRawFont>
#include <algorithm>
#include <functional>

#include "model/Globals.h"
#include "model/JsonSupport.h"
#include "render/Caption.h"
#include "render/StockFonts.h"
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

namespace {
// One translated text of a page: where it is, its own and its translated wording, the object's font
// (none for a kind without one) and the characters of the translation that font's face (the
// application's font for an object without one) lacks.
struct TTranslatedText {
  const TFormData& Form;
  const TTextPlace& Place;
  const QString& Text;
  QString Translated;
  std::optional<TFont> Font;
  QFont Shown;
  std::vector<char32_t> Lacking;
};

// Every text of every readable page of Project (file names aside) that one of translations
// translates, with the index of that translation; each page is read once for all of them.
void WalkTranslatedTexts(const std::vector<TTranslation>& translations,
                         const std::function<void(size_t, const TTranslatedText&)>& visit) {
  if (translations.empty()) return;
  for (const auto& form : Project.Forms) {
    TPageData page;
    if (!LoadFormData(*form, page)) continue;
    WalkPageTexts(form->FormName, page, [&](const TTextPlace& place, QString& text) {
      if (!place.Object || place.Kind == TTextKind::File) return;
      TTranslatedText t{*form, place, text, {}, std::nullopt, QFont(), {}};
      bool fontKnown = false;  // the font is looked up for the first translation of the text
      for (size_t i = 0; i < translations.size(); ++i) {
        t.Translated = text;
        if (!translations[i].Translate(place, t.Translated)) continue;
        if (!fontKnown) {
          t.Font = ObjectTextFont(*place.Object);
          t.Shown = t.Font ? ToQFont(*t.Font) : QGuiApplication::font();
          fontKnown = true;
        }
        t.Lacking = CharactersTheFaceLacks(t.Translated, t.Shown);
        visit(i, t);
      }
    });
  }
}

}  // namespace

bool CheckTranslations(const TCheckInput& input, std::vector<TCheckProblem>& problems, TLackingCharacters* lacking) {
  const QStringList codes = AvailableLanguages(input.ProjectFolder);
  if (codes.isEmpty()) return true;
  std::vector<TMenuText> texts;
  QString error;
  if (!CollectProjectTexts(texts, error)) return false;  // the page check says why a page cannot be read
  const TPoFile templ = MakeTemplate(texts, Project.AppTitle);
  // Each language's findings stay together, though every page is read once for all languages.
  std::vector<std::vector<TCheckProblem>> found(size_t(codes.size()));
  std::vector<TTranslation> translations;
  std::vector<size_t> languageOf;  // of each translation, its place in codes
  for (qsizetype i = 0; i < codes.size(); ++i) {
    const QString& code = codes[i];
    const QString where = LanguagesFolderName + u'/' + code + QStringLiteral(".po");
    TPoFile po;
    if (!ReadPoFile(LanguageFile(input.ProjectFolder, code), po, error)) {
      found[size_t(i)].push_back({TCheckSeverity::Warning,
                                  {},
                                  {},
                                  where,
                                  {},
                                  QStringLiteral("the translation cannot be read, so the menu shows its own texts in "
                                                 "this language: %1")
                                      .arg(error.mid(error.indexOf(QStringLiteral(": ")) + 2))});
      continue;
    }
    const TCatalogueStatus status = CatalogueStatus(MergeCatalogue(po, templ));
    if (status.Missing + status.Fuzzy > 0)
      found[size_t(i)].push_back({TCheckSeverity::Warning,
                                  {},
                                  {},
                                  where,
                                  {},
                                  QStringLiteral("%1 of %2 texts are not translated and %3 are marked for review; the "
                                                 "menu shows them in its own language (menuvia-cli texts update "
                                                 "brings the file up to date)")
                                      .arg(status.Missing)
                                      .arg(status.Total())
                                      .arg(status.Fuzzy)});
    // Sizes and glyphs need fonts, which only a program with a user interface has.
    if (!qGuiApp) continue;
    translations.emplace_back();
    translations.back().Set(po, code);
    languageOf.push_back(size_t(i));
  }
  // The objects' fonts as the player has them (Tahoma and MS Sans Serif are its own), as the fonts
  // carried for the translations count them.
  if (lacking && !translations.empty()) RegisterStockFonts();
  // Each page with its objects, translated, against the objects' sizes and fonts.
  WalkTranslatedTexts(translations, [&](size_t n, const TTranslatedText& t) {
    const QString& code = translations[n].Language();
    if (lacking) (*lacking)[code].insert(t.Lacking.begin(), t.Lacking.end());
    if (!t.Font || t.Place.Kind == TTextKind::Rich) return;
    std::vector<TCheckProblem>& into = found[languageOf[n]];
    const QString where = LanguagesFolderName + u'/' + code + QStringLiteral(".po");
    const TAuObject& object = *t.Place.Object;
    const QString& page = t.Form.FormName;
    const QString field = t.Place.Context.section(u'/', -1);
    if (!Scrolls(object.ObjectType) && field != QStringLiteral("Hint") && Fits(t.Text, object, t.Shown) &&
        !Fits(t.Translated, object, t.Shown))
      into.push_back({TCheckSeverity::Warning,
                      page,
                      ObjectOf(t.Place, page),
                      where,
                      {},
                      QStringLiteral("the translated %1 \"%2\" does not fit the object (%3 × %4 pixels)")
                          .arg(field, t.Translated.left(60))
                          .arg(object.Width)
                          .arg(object.Height)});
    if (!t.Lacking.empty())
      into.push_back({TCheckSeverity::Warning,
                      page,
                      ObjectOf(t.Place, page),
                      where,
                      {},
                      QStringLiteral("the font \"%1\" cannot show the character \"%2\" (U+%3) of the translated %4")
                          .arg(t.Font->Name, QString::fromUcs4(&t.Lacking.front(), 1))
                          .arg(QString::number(uint(t.Lacking.front()), 16).toUpper().rightJustified(4, u'0'))
                          .arg(field)});
  });
  for (std::vector<TCheckProblem>& list : found) problems.insert(problems.end(), list.begin(), list.end());
  return true;
}

TLackingCharacters TranslationsLackingCharacters(const QString& projectFolder) {
  TLackingCharacters lacking;
  std::vector<TTranslation> translations;
  for (const QString& code : AvailableLanguages(projectFolder)) {
    TPoFile po;
    QString error;
    if (!ReadPoFile(LanguageFile(projectFolder, code), po, error)) continue;  // the check says why
    translations.emplace_back();
    translations.back().Set(po, code);
  }
  WalkTranslatedTexts(translations, [&](size_t n, const TTranslatedText& t) {
    lacking[translations[n].Language()].insert(t.Lacking.begin(), t.Lacking.end());
  });
  return lacking;
}
