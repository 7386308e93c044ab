/*
 * Converts the model's strings, colours, fonts, pictures and enumerations to and from JSON, and
 * builds JSON Schema fragments that describe what the readers accept. Each FromJson function
 * reports failure through a bool. Each TJsonReader getter records its first error and leaves the
 * target untouched when the key is absent. While a TJsonKeyAudit lives on the thread, every reader
 * made then reports to it. Use marks keys as read and hands an object value's path to the next
 * reader built over that object, and each reader's destructor lists the keys it never touched. The
 * schema builders mirror the readers' tolerances, such as a hex prefix in any case.
 */
#include "model/JsonSupport.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/FieldVisitors.h"

// A string with unpaired surrogates cannot be written as JSON text. Its raw UTF-16 code units are
// carried instead, as bytes in their in-memory order (two per unit), base64-encoded under the
// single key "UTF16".
QJsonValue StringToJson(const QString& s) {
  if (s.isValidUtf16()) return s;
  const QByteArray units(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
  return QJsonObject{{QStringLiteral("UTF16"), BytesToJson(units)}};
}

// Accepts either a plain JSON string or the {"UTF16": base64} object that StringToJson writes. Any
// other value, malformed base64 or an odd byte count fails and leaves s unchanged.
bool StringFromJson(const QJsonValue& j, QString& s) {
  if (j.isString()) {
    s = j.toString();
    return true;
  }
  if (!j.isObject()) return false;
  const TJsonReader r(j.toObject());
  // A missing or non-string "UTF16" member becomes empty text, which decodes to zero bytes and so
  // yields an empty string rather than a failure.
  auto units = QByteArray::fromBase64Encoding(r.Value(QStringLiteral("UTF16")).toString().toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
  if (!units || units.decoded.size() % 2) return false;
  // The decoded bytes are reinterpreted as code units, two bytes per unit, reversing the layout
  // StringToJson used.
  s = QString(reinterpret_cast<const QChar*>(units.decoded.constData()), units.decoded.size() / 2);
  return true;
}

QJsonValue ColorToJson(TColor c) {
  // Always eight uppercase hex digits after a lowercase "0x" prefix; e.g. 0xFF0000 becomes
  // "0x00FF0000".
  return QStringLiteral("0x") + QString::number(c, 16).rightJustified(8, u'0').toUpper();
}

bool ColorFromJson(const QJsonValue& j, TColor& c) {
  if (j.isDouble()) {
    const double d = j.toDouble();
    // A JSON number must be a whole value in the unsigned 32-bit range: 16777215 is taken, while
    // -1, 4294967296 and 1.5 are refused.
    if (d < 0 || d > 4294967295.0 || d != std::floor(d)) return false;
    c = static_cast<TColor>(d);
    return true;
  }
  // Any non-number goes through toString, so booleans, objects and null give an empty string. That
  // fails below, because neither prefix matches and ok stays false.
  QString s = j.toString();
  bool ok = false;
  uint v = 0;
  // The "0x" prefix matches in any case, so "$1F" and "0X1f" both give 31; toUInt refuses digits
  // beyond 32 bits by leaving ok false.
  if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    v = s.mid(2).toUInt(&ok, 16);
  else if (s.startsWith(u'$'))
    v = s.mid(1).toUInt(&ok, 16);
  if (!ok) return false;
  c = v;
  return true;
}

QJsonValue FontToJson(const TFont& font) { return RecordToJson(font); }

// Reads the fields into a copy through TFont::Visit, so on any error the caller's font keeps every
// field it had. Fields absent from the object keep their current values because the copy starts
// from font.
bool FontFromJson(const QJsonValue& j, TFont& font, QString& error) {
  if (!j.isObject()) {
    error = QStringLiteral("font must be an object");
    return false;
  }
  TJsonReader r(j.toObject());
  TFont f = font;
  TJsonFieldReader reader(r);
  TFont::Visit(f, reader);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  font = f;
  return true;
}

QJsonValue PictureToJson(const TPicture& picture) {
  // An empty picture is written as JSON null, which PictureFromJson reads back as an empty
  // picture.
  if (picture.IsEmpty()) return QJsonValue(QJsonValue::Null);
  return QJsonObject{{QStringLiteral("Class"), GraphicClassName(picture.Kind)},
                     {QStringLiteral("Data"), BytesToJson(picture.Data)}};
}

namespace {
const QString kClass = QStringLiteral("Class"), kData = QStringLiteral("Data");

// Tries every value 0 to 255 of TGraphicKind and keeps those that have a class name, in ordinal
// order. The list feeds both the unknown-class message and PictureJsonSchema.
QStringList PictureClassNames() {
  QStringList names;
  for (int k = 0; k < 256; ++k) {
    const QString name = GraphicClassName(static_cast<TGraphicKind>(k));
    if (!name.isEmpty()) names << name;
  }
  return names;
}
}  // namespace

bool PictureFromJson(const QJsonValue& j, TPicture& picture, QString& error) {
  // The picture is cleared first, so any failure below leaves it empty rather than holding an
  // older image.
  picture.Clear();
  if (j.isNull() || j.isUndefined()) return true;
  if (!j.isObject()) {
    error = QStringLiteral("picture must be an object or null");
    return false;
  }
  const TJsonReader r(j.toObject());
  const QJsonValue className = r.Value(kClass);
  // A kind of None is refused. UnknownValueMessage words an absent "Class" member as missing and
  // otherwise shows the value given.
  const TGraphicKind kind = GraphicClassFromName(className.toString());
  if (kind == TGraphicKind::None) {
    error = QStringLiteral("picture class: ") + TJsonReader::UnknownValueMessage(className, PictureClassNames());
    return false;
  }
  // With the abort option, malformed input decodes to an empty array, so malformed and empty data
  // both end in the same error.
  const QByteArray data =
      QByteArray::fromBase64(r.Value(kData).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (data.isEmpty()) {
    error = QStringLiteral("picture data is not base64");
    return false;
  }
  picture.Kind = kind;
  picture.Data = data;
  return true;
}

// ---- the key audit ----

namespace {
// The innermost live audit on this thread; each audit saves the one it replaces in FOuter, forming
// a stack.
thread_local TJsonKeyAudit* CurrentAudit = nullptr;

// Joins a member onto a dotted path, e.g. "Forms[0].Page" and "Caption" give
// "Forms[0].Page.Caption"; at the root the name stands alone.
QString MemberPath(const QString& path, const QString& name) { return path.isEmpty() ? name : path + u'.' + name; }
}  // namespace

// Audits must end in reverse order of creation, since each destructor restores whatever audit was
// current when that one began.
TJsonKeyAudit::TJsonKeyAudit() : FOuter(CurrentAudit) { CurrentAudit = this; }

TJsonKeyAudit::~TJsonKeyAudit() { CurrentAudit = FOuter; }

TJsonReader::TJsonReader(const QJsonObject& json, QString context)
    : FJson(json), FContext(std::move(context)), FAudit(CurrentAudit) {
  // Without an audit the reader keeps no path or used-key record, and its destructor does nothing.
  if (!FAudit) return;
  // Made over the object a reader just handed out: a nested record, font, picture or string.
  if (FAudit->FHasHandedOut && FAudit->FHandedOut == FJson) {
    // The handed-out marker is cleared once taken, so only the first reader over that object
    // inherits the nested path. A reader made over any other object starts from its context.
    FPath = FAudit->FHandedOutPath;
    FAudit->FHasHandedOut = false;
  } else {
    FPath = FContext;
  }
}

// Takes the path exactly as given, for objects that Use never hands out; Use records only object
// values fetched by member name.
TJsonReader::TJsonReader(const QJsonObject& json, QString context, const QString& path)
    : FJson(json), FContext(std::move(context)), FAudit(CurrentAudit) {
  if (FAudit) FPath = path;
}

TJsonReader::~TJsonReader() {
  if (!FAudit) return;
  // Every key never passed to Has, Value or a getter is reported with its full path. Nested
  // readers are destroyed first, so their keys come before those of the object holding them.
  for (auto it = FJson.constBegin(); it != FJson.constEnd(); ++it)
    if (!FUsed.contains(it.key())) FAudit->FUnused << MemberPath(FPath, it.key());
}

// The name counts as used even when absent, which is harmless since only present keys are ever
// reported. An object value is remembered so the next reader built over it takes its path.
void TJsonReader::Use(const QString& name) const {
  if (!FAudit) return;
  FUsed.insert(name);
  const QJsonValue v = FJson.value(name);
  if (!v.isObject()) return;
  FAudit->FHandedOut = v.toObject();
  FAudit->FHandedOutPath = MemberPath(FPath, name);
  FAudit->FHasHandedOut = true;
}

QString TJsonReader::PathOf(const QString& name) const { return MemberPath(FPath, name); }

QString TJsonReader::UnknownValueMessage(const QJsonValue& given, const QStringList& accepted) {
  const QString list = QStringLiteral("accepted values: ") + accepted.join(QStringLiteral(", "));
  if (given.isUndefined()) return QStringLiteral("missing; ") + list;
  // The value as it is written in JSON, cut short when it is long.
  QString shown = QString::fromUtf8(QJsonDocument(QJsonArray{given}).toJson(QJsonDocument::Compact));
  // The value is wrapped in a one-element array because a JSON document must be an array or
  // object. Stripping the brackets leaves the value as written, e.g. ["abc"] becomes "abc" with
  // its quotes.
  shown = shown.mid(1, shown.size() - 2);
  // Anything over 60 characters keeps its first 57 and gains "...", so the shown value is at most
  // 60 characters.
  if (shown.size() > 60) shown = shown.left(57) + QStringLiteral("...");
  return QStringLiteral("unknown value ") + shown + QStringLiteral("; ") + list;
}

void TJsonReader::Fail(const QString& name, const QString& what) {
  // Only the first failure is kept, prefixed by the context when there is one, e.g. context "Font"
  // and name "Size" give "Font.Size: expected a 32-bit integer".
  if (FError.isEmpty())
    FError = (FContext.isEmpty() ? QString() : FContext + u'.') + name + QStringLiteral(": ") + what;
}

void TJsonReader::Get(const QString& name, QString& v) {
  if (!Has(name)) return;
  if (!StringFromJson(FJson.value(name), v)) Fail(name, QStringLiteral("expected a string"));
}

// Only JSON true or false is accepted; a number such as 1 fails.
void TJsonReader::Get(const QString& name, bool& v) {
  if (!Has(name)) return;
  const QJsonValue j = FJson.value(name);
  if (!j.isBool()) return Fail(name, QStringLiteral("expected true or false"));
  v = j.toBool();
}

namespace {
// Accepts only JSON numbers that are whole and inside T's range. For uint8_t, 255 passes while
// 256, -1 and 2.5 fail and leave v untouched.
template <class T>
bool IntegerFrom(const QJsonValue& j, T& v) {
  if (!j.isDouble()) return false;
  const double d = j.toDouble();
  if (d != std::floor(d) || d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max()))
    return false;
  v = static_cast<T>(d);
  return true;
}
}  // namespace

void TJsonReader::Get(const QString& name, int32_t& v) {
  if (Has(name) && !IntegerFrom(FJson.value(name), v)) Fail(name, QStringLiteral("expected a 32-bit integer"));
}
void TJsonReader::Get(const QString& name, int16_t& v) {
  if (Has(name) && !IntegerFrom(FJson.value(name), v)) Fail(name, QStringLiteral("expected a 16-bit integer"));
}
void TJsonReader::Get(const QString& name, uint16_t& v) {
  if (Has(name) && !IntegerFrom(FJson.value(name), v))
    Fail(name, QStringLiteral("expected an unsigned 16-bit integer"));
}
void TJsonReader::Get(const QString& name, uint8_t& v) {
  if (Has(name) && !IntegerFrom(FJson.value(name), v)) Fail(name, QStringLiteral("expected a byte value"));
}

// Any JSON number, whole or not, is taken; a string of digits fails.
void TJsonReader::Get(const QString& name, double& v) {
  if (!Has(name)) return;
  const QJsonValue j = FJson.value(name);
  if (!j.isDouble()) return Fail(name, QStringLiteral("expected a number"));
  v = j.toDouble();
}

void TJsonReader::GetColor(const QString& name, TColor& v) {
  if (Has(name) && !ColorFromJson(FJson.value(name), v)) Fail(name, QStringLiteral("expected a colour"));
}

// A failure inside the font's own reader is recorded under this field's name, carrying that
// reader's message.
void TJsonReader::Get(const QString& name, TFont& v) {
  if (!Has(name)) return;
  QString error;
  if (!FontFromJson(FJson.value(name), v, error)) Fail(name, error);
}

void TJsonReader::Get(const QString& name, TPicture& v) {
  if (!Has(name)) return;
  QString error;
  if (!PictureFromJson(FJson.value(name), v, error)) Fail(name, error);
}

// A non-string and malformed base64 give the same message, and v changes only after a complete
// decode.
void TJsonReader::GetBytes(const QString& name, QByteArray& v) {
  if (!Has(name)) return;
  const QJsonValue j = FJson.value(name);
  if (!j.isString()) return Fail(name, QStringLiteral("expected base64 text"));
  auto result = QByteArray::fromBase64Encoding(j.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return Fail(name, QStringLiteral("expected base64 text"));
  v = *result;
}

// ---- text ----

namespace {
// "line L, column C" of the character a parser stopped at. The parser's offset lies on or just
// past the offending character; past blanks it points at the next thing written.
QString TextPosition(const QByteArray& text, qsizetype offset) {
  // The clamp keeps an out-of-range parser offset inside the text. Stepping back one puts the
  // position on the offending character, and the loop then moves past blanks to the next written
  // token.
  offset = std::clamp<qsizetype>(offset, 0, text.size());
  qsizetype at = offset > 0 ? offset - 1 : 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  int line = 1;
  // A UTF-8 byte order mark at the very start does not count toward the first line's columns.
  qsizetype lineStart = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  for (qsizetype i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  // Characters, not bytes: UTF-8 continuation bytes do not start one.
  int column = 1;
  for (qsizetype i = lineStart; i < at; ++i) column += (static_cast<uchar>(text[i]) & 0xC0) != 0x80;
  return QStringLiteral("line %1, column %2").arg(line).arg(column);
}
}  // namespace

bool ParseJsonObject(const QByteArray& text, QJsonObject& object, QString& error) {
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = QStringLiteral("invalid JSON at ") + TextPosition(text, parse.offset) + QStringLiteral(": ") +
            parse.errorString();
    return false;
  }
  // Valid JSON that is an array or scalar is refused, and object is assigned only on success.
  if (!doc.isObject()) {
    error = QStringLiteral("not a JSON object");
    return false;
  }
  object = doc.object();
  return true;
}

// ---- schema pieces ----

namespace {
// Admits the empty string, and up to two "=" of padding only at the end.
const QString kBase64Pattern = QStringLiteral("^[A-Za-z0-9+/]*={0,2}$");

// Decimal 0..n (n ≤ 255) without leading zeros, as EnumToName writes an ordinal.
QString OrdinalPattern(int n) {
  // Builds alternatives over decimal ranges. For n = 255: [0-9], [1-8][0-9], 9[0-9], 1[0-9][0-9],
  // 2[0-4][0-9] and 25[0-5]. For n = 15: only [0-9] and 1[0-5].
  QStringList alternatives{QStringLiteral("[0-%1]").arg(std::min(n, 9))};
  if (n >= 10) {
    const int top = std::min(n, 99), tens = top / 10;
    if (tens > 1) alternatives << QStringLiteral("[1-%1][0-9]").arg(tens - 1);
    alternatives << QStringLiteral("%1[0-%2]").arg(tens).arg(top % 10);
  }
  if (n >= 100) {
    const int hundreds = n / 100, tens = n / 10 % 10;
    if (hundreds > 1) alternatives << QStringLiteral("1[0-9][0-9]");
    if (tens > 0) alternatives << QStringLiteral("%1[0-%2][0-9]").arg(hundreds).arg(tens - 1);
    alternatives << QStringLiteral("%1%2[0-%3]").arg(hundreds).arg(tens).arg(n % 10);
  }
  return QStringLiteral("^(") + alternatives.join(u'|') + QStringLiteral(")$");
}

// A pattern that matches name in any case (GraphicClassFromName compares without case).
QString AnyCasePattern(const QString& name) {
  // Each letter becomes a two-letter class and other characters are copied as they are, e.g. "Ab1"
  // gives "[Aa][Bb]1".
  QString pattern;
  for (const QChar c : name)
    pattern += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toUpper(), c.toLower()) : QString(c);
  return pattern;
}
}  // namespace

// Either a plain string or an object with exactly the base64 "UTF16" member, the two forms
// StringFromJson reads.
QJsonObject StringJsonSchema() {
  // Text not valid as UTF-16 travels as its code units.
  const QJsonObject units{{QStringLiteral("type"), QStringLiteral("object")},
                          {QStringLiteral("properties"), QJsonObject{{QStringLiteral("UTF16"), BytesJsonSchema()}}},
                          {QStringLiteral("required"), QJsonArray{QStringLiteral("UTF16")}},
                          {QStringLiteral("additionalProperties"), false}};
  return {
      {QStringLiteral("anyOf"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}}, units}}};
}

// The string branch matches the prefixes the reader takes ("0x", "0X", "$") and allows leading
// zeros before up to eight hex digits. The integer branch matches the unsigned 32-bit range that
// ColorFromJson checks.
QJsonObject ColorJsonSchema() {
  return {
      {QStringLiteral("description"),
       QStringLiteral("A colour $00BBGGRR, written \"0x00BBGGRR\"; from $FF000000 up a system colour by its low byte")},
      {QStringLiteral("anyOf"),
       QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                              {QStringLiteral("pattern"), QStringLiteral("^(0[xX]|\\$)0*[0-9A-Fa-f]{1,8}$")}},
                  IntegerJsonSchema(0, 4294967295LL)}}};
}

// Class names are allowed exactly or in any letter case, and null stands for an empty picture, as
// PictureFromJson reads it.
QJsonObject PictureJsonSchema() {
  const QStringList names = PictureClassNames();
  QStringList anyCase;
  for (const QString& n : names) anyCase << AnyCasePattern(n);
  const QJsonObject className{
      {QStringLiteral("anyOf"),
       QJsonArray{QJsonObject{{QStringLiteral("enum"), QJsonArray::fromStringList(names)}},
                  QJsonObject{
                      {QStringLiteral("type"), QStringLiteral("string")},
                      {QStringLiteral("pattern"), QStringLiteral("^(") + anyCase.join(u'|') + QStringLiteral(")$")}}}}};
  QJsonObject data = BytesJsonSchema();
  // Data must be non-empty, because PictureFromJson treats zero decoded bytes as an error.
  data.insert(QStringLiteral("minLength"), 1);
  const QJsonObject picture{{QStringLiteral("type"), QStringLiteral("object")},
                            {QStringLiteral("properties"), QJsonObject{{kClass, className}, {kData, data}}},
                            {QStringLiteral("required"), QJsonArray{kClass, kData}},
                            {QStringLiteral("additionalProperties"), false}};
  return {
      {QStringLiteral("anyOf"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("null")}}, picture}}};
}

QJsonObject BytesJsonSchema() {
  return {{QStringLiteral("type"), QStringLiteral("string")},
          {QStringLiteral("contentEncoding"), QStringLiteral("base64")},
          {QStringLiteral("pattern"), kBase64Pattern}};
}

// The integer and string branches share the bound maxOrdinal; e.g. with 255, both 7 and "7" are
// admitted, since GetEnum turns a number into its decimal text before looking it up.
QJsonObject EnumJsonSchema(const QStringList& names, int maxOrdinal) {
  // Value names for people and editors; ordinals for values outside the table, which are kept.
  return {{QStringLiteral("anyOf"), QJsonArray{QJsonObject{{QStringLiteral("enum"), QJsonArray::fromStringList(names)}},
                                               IntegerJsonSchema(0, maxOrdinal),
                                               QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                                                           {QStringLiteral("pattern"), OrdinalPattern(maxOrdinal)}}}}};
}

QJsonObject EnumCodeJsonSchema(const QStringList& names) {
  // The string pattern allows an optional minus and up to ten digits without leading zeros,
  // bounding 32-bit values by length; the integer branch holds the exact bounds.
  const qint64 lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
  return {{QStringLiteral("anyOf"),
           QJsonArray{QJsonObject{{QStringLiteral("enum"), QJsonArray::fromStringList(names)}},
                      IntegerJsonSchema(lowest, highest),
                      QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                                  {QStringLiteral("pattern"), QStringLiteral("^(0|-?[1-9][0-9]{0,9})$")}}}}};
}

QJsonObject IntegerJsonSchema(qint64 minimum, qint64 maximum) {
  return {{QStringLiteral("type"), QStringLiteral("integer")},
          {QStringLiteral("minimum"), minimum},
          {QStringLiteral("maximum"), maximum}};
}
