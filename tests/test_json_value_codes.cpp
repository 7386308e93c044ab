// The 32-bit value codes of ValueKinds.h in the JSON form: written by name, read by name or by the
// integer code that files written before they had names hold, refused with the field's path when
// the name is unknown. One row per field that holds such a code.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "model/JsonForm.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "model/Project.h"

namespace {

// One row per coded field: the object kind, the JSON field name, one value's name with its integer
// code, and an accessor that reads the parsed field back as int32_t, so rows of different enum
// types share a single table.
struct TCodeField {
  TObjectType Kind;
  const char* Field;
  const char* Name;  // the value's name
  int32_t Code;      // the same value's stored code
  std::function<int32_t(const TObjectPayload&)> Stored;
};

// Builds the accessor from a pointer to a member of payload class P. The cast to a reference
// throws std::bad_cast if the payload parsed for the row's kind is not a P, so a row pairing the
// wrong kind with the wrong class cannot silently read another type.
template <class P, class F>
std::function<int32_t(const TObjectPayload&)> Of(F P::*field) {
  return [field](const TObjectPayload& p) { return static_cast<int32_t>(dynamic_cast<const P&>(p).*field); };
}

// The same field name can appear under different kinds with different enums: AnimInStyle is aiZoom
// on otShape but tasBlur on otLabel. Reading therefore depends on ObjectType. Codes include -1 and
// 1001 as well as small values.
const TCodeField CodeFields[] = {
    {otShape, "Shape", "shDiamond", 3, Of(&TShapePayload::Shape)},
    {otShape, "Shape", "shNone", -1, Of(&TShapePayload::Shape)},
    {otShape, "Gradient", "brClear", 1001, Of(&TShapePayload::Gradient)},
    {otShape, "AnimInStyle", "aiZoom", 5, Of(&TShapePayload::AnimInStyle)},
    {otShape, "AnimOutStyle", "aoMoveToTop", 3, Of(&TShapePayload::AnimOutStyle)},
    {otBalloon, "Arrow", "baRightUp", 5, Of(&TBalloonPayload::Arrow)},
    {otNote, "Graphic", "ngNone", 12, Of(&TNotePayload::Graphic)},
    {otLabel, "AnimInStyle", "tasBlur", 4, Of(&TFadeLabelPayload::AnimInStyle)},
    {otText, "AnimOutStyle", "tasAlpha", 5, Of(&TFadeTextPayload::AnimOutStyle)},
    {otMultilineText, "AnimStyle", "masScroll", 1, Of(&TMultilineTextPayload::AnimStyle)},
    {otWebBrowser, "BrowserType", "btFolder", 2, Of(&TWebBrowserPayload::BrowserType)},
};

// Object name "Subject" is the one the error messages quote. The payload holds only the field
// under test.
QJsonObject ObjectJson(TObjectType kind, const char* field, const QJsonValue& value) {
  return {{QStringLiteral("ObjectName"), QStringLiteral("Subject")},
          {QStringLiteral("ObjectType"), EnumToName(kind)},
          {QStringLiteral("Payload"), QJsonObject{{QLatin1String(field), value}}}};
}

TEST(JsonValueCodes, ReadByNameOrCodeWrittenByName) {
  for (const TCodeField& c : CodeFields) {
    SCOPED_TRACE(std::string(c.Field) + " " + c.Name);
    // Each row is read twice, once from the name string and once from the bare integer code. Both
    // must store the same code, and writing back must give the name in both cases.
    for (const QJsonValue& given : {QJsonValue(QLatin1String(c.Name)), QJsonValue(c.Code)}) {
      TAuObject object;
      QString error;
      ASSERT_TRUE(AuObjectFromJson(ObjectJson(c.Kind, c.Field, given), object, error)) << error.toStdString();
      EXPECT_EQ(c.Stored(*object.Payload), c.Code);
      EXPECT_EQ(object.Payload->ToJson().value(QLatin1String(c.Field)), QJsonValue(QLatin1String(c.Name)));
    }
  }
}

// For every coded field, the error for "Sideways" starts with the object, the field and the value,
// and then lists the accepted names, which must include the row's own name.
TEST(JsonValueCodes, AnUnknownNameIsRefusedWithItsField) {
  for (const TCodeField& c : CodeFields) {
    TAuObject object;
    QString error;
    EXPECT_FALSE(AuObjectFromJson(ObjectJson(c.Kind, c.Field, QStringLiteral("Sideways")), object, error)) << c.Field;
    EXPECT_TRUE(error.startsWith(QStringLiteral("object \"Subject\": %1: unknown value \"Sideways\"; accepted values: ")
                                     .arg(QLatin1String(c.Field))))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.Name))) << error.toStdString();
    // A fraction is no code.
    EXPECT_FALSE(AuObjectFromJson(ObjectJson(c.Kind, c.Field, 1.5), object, error)) << c.Field;
  }
}

// 40 has no name for Shape. It is read as an integer and written back as the decimal string "40",
// and that string is read again as 40, so unnamed codes survive a save and a reload.
TEST(JsonValueCodes, CodesWithoutANameSurviveTheTrip) {
  TAuObject object;
  QString error;
  ASSERT_TRUE(AuObjectFromJson(ObjectJson(otShape, "Shape", 40), object, error)) << error.toStdString();
  const QJsonObject written = object.Payload->ToJson();
  EXPECT_EQ(written.value(QStringLiteral("Shape")), QJsonValue(QStringLiteral("40")));
  TAuObject again;
  ASSERT_TRUE(AuObjectFromJson(ObjectJson(otShape, "Shape", written.value(QStringLiteral("Shape"))), again, error));
  EXPECT_EQ(static_cast<int32_t>(dynamic_cast<const TShapePayload&>(*again.Payload).Shape), 40);
}

}  // namespace
