// Building blocks of the JSON form: how primitives, fonts, pictures and enumerations appear as
// text. Field names are the stored names; enumerations are written by value name; colours as
// "0xAABBGGRR" hex strings; pictures as their class name plus base64 bytes. Readers accept what
// writers produce and report the first thing they cannot use.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include "model/Stream.h"
#include "model/Types.h"

// Strings that are not valid UTF-16 (unpaired surrogates, as binary data in a hint may hold)
// cannot pass through JSON text; they are written as {"UTF16": base64 of the code units}. Use
// StringToJson for every stored string; TJsonReader::Get reads both forms.
QJsonValue StringToJson(const QString& s);
bool StringFromJson(const QJsonValue& j, QString& s);

QJsonValue ColorToJson(TColor c);
QJsonValue FontToJson(const TFont& font);
QJsonValue PictureToJson(const TPicture& picture);

// Collects, while it lives, the keys of a JSON text that no reader used, with their paths
// ("Forms[0].Page.Captoin"): a key the form does not have would otherwise be dropped without a word.
// Readers made on this thread report to the innermost audit; with none, readers keep no record.
class TJsonKeyAudit {
 public:
  TJsonKeyAudit();
  ~TJsonKeyAudit();
  TJsonKeyAudit(const TJsonKeyAudit&) = delete;
  TJsonKeyAudit& operator=(const TJsonKeyAudit&) = delete;

  // In the order their objects were finished (an inner object before the one holding it).
  const QStringList& UnusedKeys() const { return FUnused; }

 private:
  friend class TJsonReader;
  TJsonKeyAudit* FOuter;
  QStringList FUnused;
  // The object value a reader handed out last, with its path: a reader made over that object next
  // (inside a nested record's, a font's or a picture's reader) takes the path.
  QJsonObject FHandedOut;
  QString FHandedOutPath;
  bool FHasHandedOut = false;
};

// A reader over one JSON object: each Get* reads the named field into the target when present
// (absent fields keep their current value, so defaults hold) and records the first error. Every
// key asked for counts as used; under a TJsonKeyAudit the reader reports the others when it ends.
class TJsonReader {
 public:
  explicit TJsonReader(const QJsonObject& json, QString context = {});
  // A reader over the object at path in the text (the root is ""; array elements are named by
  // their holder, which is why they need this form).
  TJsonReader(const QJsonObject& json, QString context, const QString& path);
  ~TJsonReader();
  TJsonReader(const TJsonReader&) = delete;
  TJsonReader& operator=(const TJsonReader&) = delete;

  bool Ok() const { return FError.isEmpty(); }
  const QString& Error() const { return FError; }
  const QJsonObject& Json() const { return FJson; }
  bool Has(const QString& name) const {
    Use(name);
    return FJson.contains(name);
  }
  // The member's value (undefined when absent), counted as used.
  QJsonValue Value(const QString& name) const {
    Use(name);
    return FJson.value(name);
  }
  // The path of a member of this object, as audits report it.
  QString PathOf(const QString& name) const;

  void Get(const QString& name, QString& v);
  void Get(const QString& name, bool& v);
  void Get(const QString& name, int32_t& v);
  void Get(const QString& name, int16_t& v);
  void Get(const QString& name, uint16_t& v);
  void Get(const QString& name, uint8_t& v);
  void Get(const QString& name, double& v);
  void GetColor(const QString& name, TColor& v);
  void Get(const QString& name, TFont& v);
  void Get(const QString& name, TPicture& v);
  void GetBytes(const QString& name, QByteArray& v);  // base64
  template <class E>
  void GetEnum(const QString& name, E& v) {
    if (!Has(name)) return;
    const QJsonValue j = FJson.value(name);
    // A number must be whole; anything else becomes a sentinel no enumeration's width holds.
    auto e = j.isDouble() ? EnumFromName<E>(QString::number(j.toInteger(std::numeric_limits<qint64>::min())))
                          : EnumFromName<E>(j.toString());
    if (e)
      v = *e;
    else
      Fail(name, UnknownValueMessage(j, EnumValueNames<E>()));
  }
  void Fail(const QString& name, const QString& what);
  // Records a message that already names its place (from a nested reader), unless one is recorded.
  void FailAs(const QString& message) {
    if (FError.isEmpty()) FError = message;
  }
  // "unknown value "x"; accepted values: a, b, c".
  static QString UnknownValueMessage(const QJsonValue& given, const QStringList& accepted);

 private:
  void Use(const QString& name) const;

  QJsonObject FJson;
  QString FContext;
  QString FError;
  // Kept only under an audit.
  TJsonKeyAudit* FAudit = nullptr;
  QString FPath;
  mutable QSet<QString> FUsed;
};

// Parses JSON text that must hold one object. A syntax error is named by its line and column
// (both from 1; the column counts characters) and what is wrong there.
bool ParseJsonObject(const QByteArray& text, QJsonObject& object, QString& error);

// JSON Schema (draft 7) pieces of the building blocks, defined beside their readers so the two
// agree: what StringFromJson, ColorFromJson and PictureFromJson accept, base64 text, an
// enumeration by value name (or by ordinal, as values outside the table are kept), and integers.
QJsonObject StringJsonSchema();
QJsonObject ColorJsonSchema();
QJsonObject PictureJsonSchema();
QJsonObject BytesJsonSchema();
QJsonObject EnumJsonSchema(const QStringList& names, int maxOrdinal = 255);
// A 32-bit value code by value name, or by number (as codes outside the table are kept).
QJsonObject EnumCodeJsonSchema(const QStringList& names);
template <class E>
QJsonObject EnumJsonSchemaOf() {
  if constexpr (sizeof(E) == 1)
    return EnumJsonSchema(EnumValueNames<E>());
  else
    return EnumCodeJsonSchema(EnumValueNames<E>());
}
QJsonObject IntegerJsonSchema(qint64 minimum, qint64 maximum);

bool FontFromJson(const QJsonValue& j, TFont& font, QString& error);
bool PictureFromJson(const QJsonValue& j, TPicture& picture, QString& error);
bool ColorFromJson(const QJsonValue& j, TColor& c);

// Integer fields as JSON numbers; exact for every 32-bit value.
inline QJsonValue IntToJson(int64_t v) { return QJsonValue(static_cast<qint64>(v)); }
inline QJsonValue BytesToJson(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }
