/*
 * Name lists of the background's enums, and its stored and JSON forms, all driven by
 * TPanelBack::Visit through the field-list helpers with version 0. The nested-record overloads let
 * a payload's own field list embed the background as one block. Equality is written out by hand,
 * so it must be kept in step with Visit and must leave PaintGrid out.
 */
#include "model/PayloadPanelBack.h"

#include "model/FieldVisitors.h"
#include "model/JsonSupport.h"

// Name i belongs to value i; each list follows its enum's declaration order.
template <>
const QStringList& EnumValueNames<TPictureStyle>() {
  static const QStringList names{QStringLiteral("psNormal"), QStringLiteral("psCenter"), QStringLiteral("psStretch"),
                                 QStringLiteral("psTile"), QStringLiteral("psAutoSize")};
  return names;
}

template <>
const QStringList& EnumValueNames<TGradientStyle>() {
  static const QStringList names{QStringLiteral("gsNone"),
                                 QStringLiteral("gsTopBottom"),
                                 QStringLiteral("gsBottomTop"),
                                 QStringLiteral("gsLeftRight"),
                                 QStringLiteral("gsRightLeft"),
                                 QStringLiteral("gsMiddleTopBottom"),
                                 QStringLiteral("gsMiddleLeftRight"),
                                 QStringLiteral("gsTopBottomMiddle"),
                                 QStringLiteral("gsLeftRightMiddle")};
  return names;
}

template <>
const QStringList& EnumValueNames<TPanelBackBorder>() {
  static const QStringList names{QStringLiteral("pbbNone"),      QStringLiteral("pbbBox"),
                                 QStringLiteral("pbbFrame"),     QStringLiteral("pbbLeftLine"),
                                 QStringLiteral("pbbTopLine"),   QStringLiteral("pbbRightLine"),
                                 QStringLiteral("pbbBottomLine")};
  return names;
}

template <>
const QStringList& EnumValueNames<TPanelBackBorderStyle>() {
  static const QStringList names{QStringLiteral("pbbsFlat"), QStringLiteral("pbbsLowered"),
                                 QStringLiteral("pbbsRaised")};
  return names;
}

bool TPanelBack::Write(TStream& s) const { return WriteFieldsBlock(s, PayloadCodes::PanelBackWrite, 0, *this); }

// Visit does not list PaintGrid, so reading leaves the designer's grid setting as it was.
bool TPanelBack::Read(TStream& s) { return ReadFieldsBlock(s, PayloadCodes::PanelBackRead, 0, *this); }

QJsonObject TPanelBack::ToJson() const { return RecordToJson(*this); }

bool TPanelBack::FromJson(const QJsonObject& json, QString& error) { return RecordFromJson(json, *this, error); }

// These are the overloads a field list's nested-record step uses, so a payload that lists a
// TPanelBack stores it as this block.
bool WriteNestedRecord(TStream& s, const TPanelBack& record) { return record.Write(s); }
bool ReadNestedRecord(TStream& s, TPanelBack& record) { return record.Read(s); }

// Compares the eleven fields Visit lists, in the same order; a field added to Visit but not here
// would be ignored by comparison.
bool TPanelBack::operator==(const TPanelBack& o) const {
  return Picture == o.Picture && Caption == o.Caption && Alignment == o.Alignment && Layout == o.Layout &&
         BackImageStyle == o.BackImageStyle && GradientStyle == o.GradientStyle && GradientColor == o.GradientColor &&
         Border == o.Border && BorderStyle == o.BorderStyle && HighlightColor == o.HighlightColor &&
         ShadowColor == o.ShadowColor;
}
