// The check's look at a menu's translations: a file it cannot read, texts not translated, a
// translated text that no longer fits its object, and characters the object's own font has no
// glyph for (even where the system would fill them in from another font).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"
#include "publish/Preflight.h"
#include "publish/PreflightLanguages.h"
#include "render/StockFonts.h"
#include "texts/Catalogue.h"
#include "texts/MenuTexts.h"
#include "texts/Po.h"

namespace {
TAuObject& Text(TAuObject& root, const QString& name, const QString& caption, QRect box) {
  TAuObject& o = AddObject(root, otSimpleText, name, box);
  auto& p = dynamic_cast<TSimpleTextPayload&>(*o.Payload);
  p.Caption = caption;
  p.Font.Name = QStringLiteral("Tahoma");
  p.Font.Size = 10;
  return o;
}

class TranslationCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStockFonts();
    ResetProject(false);
    TPageData page = MakePage(QStringLiteral("Main"));
    Text(*page.PanelObject, QStringLiteral("Title"), QStringLiteral("Hello"), {10, 10, 100, 20});
    Text(*page.PanelObject, QStringLiteral("Short"), QStringLiteral("Exit"), {10, 40, 100, 20});
    Text(*page.PanelObject, QStringLiteral("Greek"), QStringLiteral("Omega"), {10, 70, 200, 20});
    Text(*page.PanelObject, QStringLiteral("Left"), QStringLiteral("Untouched"), {10, 100, 200, 20});
    auto entry = std::make_unique<TFormData>();
    entry->FormName = QStringLiteral("Main");
    ASSERT_TRUE(StoreFormData(page, *entry));
    Project.Forms.push_back(std::move(entry));
    ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("languages"))));
  }
  void TearDown() override { ResetProject(false); }

  // Writes languages/CODE.po from the project's template with the given translations by source text.
  void Translate(const QString& code, const std::map<QString, QString>& translations) {
    std::vector<TMenuText> texts;
    QString error;
    ASSERT_TRUE(CollectProjectTexts(texts, error)) << error.toStdString();
    TPoFile po = MakeTemplate(texts, Project.AppTitle);
    for (TPoEntry& e : po.Entries)
      if (const auto it = translations.find(e.MsgId); it != translations.end()) e.MsgStr = QStringList{it->second};
    ASSERT_TRUE(WritePoFile(Dir.filePath(QStringLiteral("languages/") + code + QStringLiteral(".po")), po, error));
  }

  QStringList Lines() {
    QStringList lines;
    for (const TCheckProblem& p : CheckProject({Dir.path(), QString(), QString(), {Dir.filePath("none")}}))
      if (p.Line().contains(QStringLiteral("languages/"))) lines << p.Line();
    return lines;
  }

  QTemporaryDir Dir;
};

TEST_F(TranslationCheck, FindingsOfATranslation) {
  // Tahoma (the stock face) has no Greek, though DejaVu Sans on the same system has.
  Translate(QStringLiteral("de"),
            {{QStringLiteral("Hello"), QStringLiteral("Herzlich willkommen in unserem Menü")},
             {QStringLiteral("Exit"), QStringLiteral("Ende")},
             {QStringLiteral("Omega"), QString::fromUtf8("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1")}});
  const QStringList lines = Lines();
  const auto has = [&](const QString& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); });
  };
  EXPECT_TRUE(has(QStringLiteral("texts are not translated"))) << lines.join('\n').toStdString();  // "Untouched" is not translated
  EXPECT_TRUE(has(QStringLiteral("object \"Title\"")) && has(QStringLiteral("does not fit the object (100 × 20")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(has(QString::fromUtf8("cannot show the character \"\xCE\xA9\" (U+03A9)")))
      << lines.join('\n').toStdString();
  EXPECT_FALSE(has(QStringLiteral("object \"Short\""))) << "a translation that fits and shows is no finding";

  // A file that cannot be read is named, and nothing else is said of it.
  ASSERT_TRUE(WriteAll(Dir.filePath(QStringLiteral("languages/fr.po")), "msgid \"unterminated\n"));
  EXPECT_TRUE(Lines().filter(QStringLiteral("languages/fr.po")).join('\n').contains(QStringLiteral("cannot be read")));
}

TEST(FaceCharacters, OnlyTheFacesOwnGlyphsCount) {
  RegisterStockFonts();
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPixelSize(13);
  EXPECT_TRUE(CharactersTheFaceLacks(QStringLiteral("Hello, Ölig & co."), tahoma).empty());
  const std::vector<char32_t> lacking =
      CharactersTheFaceLacks(QString::fromUtf8("\xCE\xA9 \xCE\xA9\xE4\xB8\xAD x"), tahoma);  // Ω Ω中 x
  EXPECT_EQ(lacking, (std::vector<char32_t>{U'\u03A9', U'\u4E2D'}));
}
}  // namespace
