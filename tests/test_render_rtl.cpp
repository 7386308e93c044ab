// Painted texts in a right-to-left script run from the right edge of their object: a left
// alignment is the reading side's start, as in the standard controls the layout direction mirrors.
// Latin texts stay where they were.
#include <gtest/gtest.h>

#include <QImage>

#include "PageTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/PageRender.h"

namespace {
template <typename Payload>
void SetText(TAuObject& o, const QString& text) {
  auto& p = static_cast<Payload&>(*o.Payload);
  p.Caption = text;
  p.Alignment = taLeftJustify;
}

struct TKindCase {
  const char* Name;
  TObjectType Kind;
  void (*Set)(TAuObject&, const QString&);
};

const QRect Box(10, 10, 300, 90);

// The page with one object of kind showing text, drawn as the player shows it.
QImage Draw(const TKindCase& c, const QString& text) {
  TPageData page = MakePage(QStringLiteral("Painted"));
  page.BorderStyle = TFormBorderStyle::bsNone;
  TAuObject& o = AddObject(*page.PanelObject, c.Kind, QStringLiteral("Text1"), Box);
  c.Set(o, text);
  return RenderPage(page, {}).convertToFormat(QImage::Format_RGB32);
}

// Where the text's ink is: the pixels of the box that differ from the same object without text.
QRect Ink(const TKindCase& c, const QString& text) {
  const QImage with = Draw(c, text), without = Draw(c, QString());
  QRect ink;
  for (int y = Box.top(); y <= Box.bottom(); ++y)
    for (int x = Box.left(); x <= Box.right(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
  return ink;
}
}  // namespace

TEST(RenderRightToLeft, PaintedTextsInARightToLeftScriptStartAtTheRightOfALeftAlignedBox) {
  const TKindCase cases[] = {
      {"shape", otShape, SetText<TShapePayload>},
      {"balloon", otBalloon, SetText<TBalloonPayload>},
      {"note", otNote, SetText<TNotePayload>},
      {"multi-line text", otMultilineText, SetText<TMultilineTextPayload>},
      {"effect label", otLabel, SetText<TFadeLabelPayload>},
  };
  const QString hebrew = QString::fromUtf8("תפריט ראשי");
  const int middle = Box.center().x();
  for (const TKindCase& c : cases) {
    const QRect rtl = Ink(c, hebrew);
    ASSERT_FALSE(rtl.isEmpty()) << c.Name;
    EXPECT_GT(rtl.left(), middle) << c.Name << ": the Hebrew text starts at the box's left";
    const QRect ltr = Ink(c, QStringLiteral("Main menu"));
    ASSERT_FALSE(ltr.isEmpty()) << c.Name;
    EXPECT_LT(ltr.right(), middle) << c.Name << ": the Latin text left its place";
  }
}
