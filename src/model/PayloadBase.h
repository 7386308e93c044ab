// The field lists of the stored records and the visitors that run over them.
//
// A record names its stored fields once, in stored order, in a static
//
//   template <class Self, class V> static void Visit(Self& record, V& v)
//
// that calls, for each field,
//
//   v(name, field)             a value: string, Boolean, integer of any width, TColor, enumeration,
//                              TFont, TPicture, byte block, action list, menu items, or a list of
//                              records that have a Visit of their own (status panels);
//   v.Nested(name, record)     a record with a Visit of its own;
//   if (v.Has(n)) { ... }      around the fields that only stored version n and later carry;
//   StoredReserved(v, n)       n bytes of the stream form that hold no field;
//   StoredWidened<W>(v, name, field)
//                              a field the stream form stores at the wider integer width W.
//
// The last two are details of the stream form: the stream visitors act on them, every other
// visitor sees the plain field (or nothing), so they need no hook of their own.
// Self is the record or a const record, so the one list serves readers and writers alike. Every
// visitor provides all three; a visitor may leave a value type out when no list it runs over has
// one. The stream form, the JSON form, copying, comparison, the designer's property rows and its
// undo commands are all derived from these lists, so a field added to a list cannot be forgotten
// by any of them. Only the stream forms of nested blocks whose stored order differs from their
// lists (the fade settings, the text effect) are written out by hand.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <type_traits>

#include "model/JsonForm.h"
#include "model/JsonSupport.h"
#include "model/Project.h"

// Only names a visitor type for the concept below; never called.
struct TFieldVisitorProbe {
  bool Has(int32_t) const { return true; }
  template <class T>
  void operator()(const char*, T&) {}
  template <class R>
  void Nested(const char*, R&) {}
};

// A record with a field list.
template <class R>
concept FieldListed = requires(R& r, TFieldVisitorProbe& v) {
  R::Visit(r, v);
};

template <class V>
void StoredReserved(V& v, int bytes) {
  if constexpr (requires(V & x) { x.Reserved(bytes); }) v.Reserved(bytes);
}

template <class Wide, class V, class T>
void StoredWidened(V& v, const char* name, T& field) {
  if constexpr (requires(V & x) { x.template Widened<Wide>(name, field); })
    v.template Widened<Wide>(name, field);
  else
    v(name, field);
}

// ---- the JSON form ----

// Collects the visited fields into a JSON object.
class TJsonFieldWriter {
 public:
  QJsonObject Json;

  bool Has(int32_t) const { return true; }
  void operator()(const char* name, const QString& v) { Json.insert(QLatin1String(name), StringToJson(v)); }
  void operator()(const char* name, bool v) { Json.insert(QLatin1String(name), v); }
  void operator()(const char* name, int32_t v) { Json.insert(QLatin1String(name), IntToJson(v)); }
  void operator()(const char* name, int16_t v) { Json.insert(QLatin1String(name), IntToJson(v)); }
  void operator()(const char* name, int8_t v) { Json.insert(QLatin1String(name), IntToJson(v)); }
  void operator()(const char* name, uint8_t v) { Json.insert(QLatin1String(name), IntToJson(v)); }
  void operator()(const char* name, TColor v) { Json.insert(QLatin1String(name), ColorToJson(v)); }
  void operator()(const char* name, const TFont& v) { Json.insert(QLatin1String(name), FontToJson(v)); }
  void operator()(const char* name, const TPicture& v) { Json.insert(QLatin1String(name), PictureToJson(v)); }
  void operator()(const char* name, const QByteArray& v) { Json.insert(QLatin1String(name), BytesToJson(v)); }
  void operator()(const char* name, const TAuActions& v) { Json.insert(QLatin1String(name), ActionsToJson(v)); }
  void operator()(const char* name, const std::vector<TMenuItem>& v) {
    Json.insert(QLatin1String(name), MenuItemsToJson(v));
  }
  template <FieldListed R>
  void operator()(const char* name, const std::vector<R>& list) {
    QJsonArray array;
    for (const R& record : list) {
      TJsonFieldWriter inner;
      R::Visit(record, inner);
      array.append(inner.Json);
    }
    Json.insert(QLatin1String(name), array);
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E v) { Json.insert(QLatin1String(name), EnumToName(v)); }
  // A nested record as a JSON object of its own.
  template <class R>
  void Nested(const char* name, const R& record) {
    TJsonFieldWriter inner;
    R::Visit(record, inner);
    Json.insert(QLatin1String(name), inner.Json);
  }
};

// Reads the visited fields from a JSON object; absent fields keep their value, the first value
// that cannot be used is reported with its path.
class TJsonFieldReader {
 public:
  explicit TJsonFieldReader(const QJsonObject& json, QString context = {})
      : FReader(json, context), FContext(std::move(context)) {}

  bool Ok() const { return FReader.Ok(); }

  bool Has(int32_t) const { return true; }
  void operator()(const char* name, QString& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, bool& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, int32_t& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, int16_t& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, uint8_t& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, int8_t& v) {
    int32_t wide = v;
    FReader.Get(QLatin1String(name), wide);
    if (wide < -128 || wide > 127)
      FReader.Fail(QLatin1String(name), QStringLiteral("expected a signed byte value"));
    else
      v = static_cast<int8_t>(wide);
  }
  void operator()(const char* name, TColor& v) { FReader.GetColor(QLatin1String(name), v); }
  void operator()(const char* name, TFont& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, TPicture& v) { FReader.Get(QLatin1String(name), v); }
  void operator()(const char* name, QByteArray& v) { FReader.GetBytes(QLatin1String(name), v); }
  void operator()(const char* name, TAuActions& v) {
    const QString key = QLatin1String(name);
    QString error;
    if (FReader.Has(key) && !ActionsFromJson(FReader.Json().value(key), v, error)) FReader.Fail(key, error);
  }
  void operator()(const char* name, std::vector<TMenuItem>& v) {
    const QString key = QLatin1String(name);
    QString error;
    if (FReader.Has(key) && !MenuItemsFromJson(FReader.Json().value(key), v, error)) FReader.Fail(key, error);
  }
  // A list given replaces the list; elements start from their defaults.
  template <FieldListed R>
  void operator()(const char* name, std::vector<R>& list) {
    const QString key = QLatin1String(name);
    if (!FReader.Has(key)) return;
    const QJsonValue j = FReader.Json().value(key);
    if (!j.isArray()) return FReader.Fail(key, QStringLiteral("expected an array"));
    std::vector<R> read;
    const QString path = FContext.isEmpty() ? key : FContext + u'.' + key;
    for (const QJsonValue& element : j.toArray()) {
      if (!element.isObject()) return FReader.Fail(key, QStringLiteral("expected an array of objects"));
      TJsonFieldReader inner(element.toObject(), path);
      read.emplace_back();
      R::Visit(read.back(), inner);
      if (!inner.Ok()) {
        if (Ok()) FNestedError = inner.Message();
        return FReader.Fail(key, inner.Message());
      }
    }
    list = std::move(read);
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) { FReader.GetEnum(QLatin1String(name), v); }
  template <class R>
  void Nested(const char* name, R& record) {
    const QString key = QLatin1String(name);
    if (!FReader.Has(key)) return;
    const QJsonValue j = FReader.Json().value(key);
    if (!j.isObject()) return FReader.Fail(key, QStringLiteral("expected an object"));
    TJsonFieldReader inner(j.toObject(), FContext.isEmpty() ? key : FContext + u'.' + key);
    R::Visit(record, inner);
    if (inner.Ok()) return;
    // The inner message already carries the full path; keep it as the first failure.
    if (Ok()) FNestedError = inner.Message();
    FReader.Fail(key, inner.Message());
  }
  // The first failure, with the path of the field.
  QString Message() const { return FNestedError.isEmpty() ? FReader.Error() : FNestedError; }

 private:
  TJsonReader FReader;
  QString FContext;
  QString FNestedError;
};

// Fields-to-JSON and back for any record with a Visit. FromJson changes nothing on failure.
template <class R>
QJsonObject RecordToJson(const R& record) {
  TJsonFieldWriter w;
  R::Visit(record, w);
  return w.Json;
}

template <class R>
bool RecordFromJson(const QJsonObject& json, R& record, QString& error, const QString& context = {}) {
  R copy = record;
  TJsonFieldReader r(json, context);
  R::Visit(copy, r);
  if (!r.Ok()) {
    error = r.Message();
    return false;
  }
  record = std::move(copy);
  return true;
}

// ---- the stream form ----

// A nested record in the stream form is a block of its own with its own error codes; each record
// that is nested anywhere gives its block through these.
struct TPanelBack;
bool WriteNestedRecord(TStream& s, const TPanelBack& record);
bool ReadNestedRecord(TStream& s, TPanelBack& record);

// Writes the visited fields in stored order. A failing nested writer has recorded its own code;
// the abort ends the enclosing guarded write.
class TStreamFieldWriter {
 public:
  explicit TStreamFieldWriter(TStream& s) : FStream(s) {}

  bool Has(int32_t) const { return true; }
  void operator()(const char*, const QString& v) { WriteStringOrAbort(FStream, v); }
  void operator()(const char*, const TFont& v) {
    if (!WriteFont(FStream, v)) throw TStreamAbort{};
  }
  void operator()(const char*, const TPicture& v) {
    if (!WritePicture(FStream, v)) throw TStreamAbort{};
  }
  // A counted block: length, then the bytes.
  void operator()(const char*, const QByteArray& v) {
    FStream.WriteInt(static_cast<int32_t>(v.size()));
    FStream.WriteRaw(v.constData(), v.size());
  }
  void operator()(const char*, TColor v) { FStream.WriteColor(v); }
  void operator()(const char*, int32_t v) { FStream.WriteInt(v); }
  void operator()(const char*, int16_t v) { FStream.Write<int16_t>(v); }
  void operator()(const char*, bool v) { FStream.WriteBool(v); }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char*, E v) { FStream.WriteEnum(v); }
  template <class R>
  void Nested(const char*, const R& record) {
    if (!WriteNestedRecord(FStream, record)) throw TStreamAbort{};
  }
  void Reserved(int bytes) {
    for (int i = 0; i < bytes; ++i) FStream.WriteByte(0);
  }
  // Sign-extended for a signed field.
  template <class Wide, class T>
  void Widened(const char*, T v) {
    FStream.Write<Wide>(static_cast<Wide>(v));
  }

 private:
  TStream& FStream;
};

// Reads the visited fields in stored order; fields that the version read does not carry keep their
// values.
class TStreamFieldReader {
 public:
  TStreamFieldReader(TStream& s, int32_t version) : FStream(s), FVersion(version) {}

  bool Has(int32_t version) const { return FVersion >= version; }
  void operator()(const char*, QString& v) { v = ReadStringOrAbort(FStream); }
  void operator()(const char*, TFont& v) {
    if (!ReadFont(FStream, v)) throw TStreamAbort{};
  }
  void operator()(const char*, TPicture& v) {
    if (!ReadPicture(FStream, v)) throw TStreamAbort{};
  }
  // Checked against the bytes left before anything is allocated; a length ≤ 0 is an empty block.
  void operator()(const char*, QByteArray& v) { v = FStream.ReadBytes(FStream.ReadBlockLength()); }
  void operator()(const char*, TColor& v) { v = FStream.ReadColor(); }
  void operator()(const char*, int32_t& v) { v = FStream.ReadInt(); }
  void operator()(const char*, int16_t& v) { v = FStream.Read<int16_t>(); }
  void operator()(const char*, bool& v) { v = FStream.ReadBool(); }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char*, E& v) { v = FStream.ReadEnum<E>(); }
  template <class R>
  void Nested(const char*, R& record) {
    if (!ReadNestedRecord(FStream, record)) throw TStreamAbort{};
  }
  void Reserved(int bytes) {
    for (int i = 0; i < bytes; ++i) FStream.ReadByte();
  }
  // Only the low bits of the stored value are meaningful.
  template <class Wide, class T>
  void Widened(const char*, T& v) {
    v = static_cast<T>(FStream.Read<Wide>());
  }

 private:
  TStream& FStream;
  int32_t FVersion;
};

// The stream form of a record whose stored order is its field list: the version word, then the
// fields, under the record's own error code. A reader accepts every version from 0 up to version,
// fills a copy and takes it over only when the whole record was read.
template <class R>
bool WriteFieldsBlock(TStream& s, int code, int32_t version, const R& record) {
  return Guarded(s, code, [&] {
    WriteVersion(s, version);
    TStreamFieldWriter w(s);
    R::Visit(record, w);
    return true;
  });
}

template <class R>
bool ReadFieldsBlock(TStream& s, int code, int32_t version, R& record) {
  R copy = record;
  const bool ok = Guarded(s, code, [&] {
    int32_t stored = 0;
    if (!ReadVersion(s, stored, version)) return false;
    TStreamFieldReader r(s, stored);
    R::Visit(copy, r);
    return true;
  });
  if (ok) record = std::move(copy);
  return ok;
}

// ---- payload classes ----

// The base of a payload class whose stored fields are the record Fields. Self gives WriteCode and
// ReadCode and, when it writes a version other than 0, StoredVersion.
template <class Self, class Fields>
class TPayloadOf : public TObjectPayload, public Fields {
 public:
  static constexpr int32_t StoredVersion = 0;

  const Fields& Data() const { return *this; }
  Fields& Data() { return *this; }

  bool Write(TStream& s) const override { return WriteFieldsBlock(s, Self::WriteCode, Self::StoredVersion, Data()); }
  // A failed read records its error on the stream and leaves the payload unchanged.
  bool Read(TStream& s) override { return ReadFieldsBlock(s, Self::ReadCode, Self::StoredVersion, Data()); }

  std::unique_ptr<TObjectPayload> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  bool Equals(const TObjectPayload& other) const override {
    const auto* o = dynamic_cast<const Self*>(&other);
    return o && Data() == o->Data();
  }
  QJsonObject ToJson() const override { return RecordToJson<Fields>(Data()); }
  bool FromJson(const QJsonObject& json, QString& error) override {
    return RecordFromJson<Fields>(json, Data(), error);
  }
};
