// The field lists of the stored records and the visitors that run over them.
//
// A record names its stored fields once, in stored order, in a static
//
//   template <class Self, class V> static void Visit(Self& record, V& v)
//
// that calls, for each field,
//
//   v(name, field)             a value: string, Boolean, integer of any width, TColor, enumeration,
//                              TFont, TPicture (or either maybe absent), byte block, action list,
//                              or a list of records that have a Visit of their own (menu items,
//                              status panels);
//   v.Nested(name, record)     a record with a Visit of its own;
//   if (v.Has(n)) { ... }      around the fields that only stored version n and later carry;
//   StoredReserved(v, n)       n bytes of the stream form that hold no field;
//   StoredWidened<W>(v, name, field)
//                              a field the stream form stores at the wider integer width W;
//   EncodedHint(v, name, hint) a menu item's hint, which the JSON form shows as the item's name and
//                              click actions when it encodes them (model/Project.h).
//
// The last three are details of one form: the visitors of that form act on them, every other
// visitor sees the plain field (or nothing), so they need no hook of their own.
//
// Self is the record or a const record, so the one list serves readers and writers alike. Every
// visitor provides the first three; a visitor may leave a value type out when no list it runs over
// has one. The stream form, the JSON form and its schema, copying, comparison, the designer's
// property rows and its undo commands are all derived from these lists, so a field added to a list
// cannot be forgotten by any of them. Only the stream forms of nested blocks whose stored order
// differs from their lists (the fade settings, the text effect) and of the records outside the
// payloads (objects, pages, actions, menu items, the project) are written out by hand.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <type_traits>
#include <vector>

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
  void operator()(const char* name, const QString& v) { Put(name, StringToJson(v)); }
  void operator()(const char* name, bool v) { Put(name, v); }
  void operator()(const char* name, int32_t v) { Put(name, IntToJson(v)); }
  void operator()(const char* name, int16_t v) { Put(name, IntToJson(v)); }
  void operator()(const char* name, uint16_t v) { Put(name, IntToJson(v)); }
  void operator()(const char* name, int8_t v) { Put(name, IntToJson(v)); }
  void operator()(const char* name, uint8_t v) { Put(name, IntToJson(v)); }
  void operator()(const char* name, TColor v) { Put(name, ColorToJson(v)); }
  void operator()(const char* name, const TFont& v) { Put(name, FontToJson(v)); }
  void operator()(const char* name, const TPicture& v) { Put(name, PictureToJson(v)); }
  void operator()(const char* name, const QByteArray& v) { Put(name, BytesToJson(v)); }
  // Only a picture with a graphic is written; none and empty read back alike.
  void operator()(const char* name, const std::optional<TPicture>& v) {
    if (v && !v->IsEmpty()) Put(name, PictureToJson(*v));
  }
  void operator()(const char* name, const std::optional<TFont>& v) {
    if (v) Put(name, FontToJson(*v));
  }
  void operator()(const char* name, const TAuActions& v) { Put(name, ListToJson(v.Actions)); }
  template <FieldListed R>
  void operator()(const char* name, const std::vector<R>& list) {
    Put(name, ListToJson(list));
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E v) { Put(name, EnumToName(v)); }
  // A nested record as a JSON object of its own.
  template <class R>
  void Nested(const char* name, const R& record) {
    TJsonFieldWriter inner;
    R::Visit(record, inner);
    Put(name, inner.Json);
  }
  // The hint as the item's name and click actions when it is exactly what encoding them gives,
  // else as it stands.
  void EncodedHint(const char* name, const QString& hint);

  template <class R>
  static QJsonArray ListToJson(const std::vector<R>& list) {
    QJsonArray array;
    for (const R& record : list) {
      TJsonFieldWriter inner;
      R::Visit(record, inner);
      array.append(inner.Json);
    }
    return array;
  }

 private:
  void Put(const char* name, const QJsonValue& v) { Json.insert(QLatin1String(name), v); }
};

struct TStatusPanel;
// What the messages of the JSON form call one element of a list of records.
template <class R>
inline constexpr const char* JsonElementNoun = "element";
template <>
inline constexpr const char* JsonElementNoun<TStatusPanel> = "panel";

// Reads the visited fields from the object a TJsonReader reads; absent fields keep their value
// (an absent action list or menu is empty), the first value that cannot be used is kept as the
// reader's error with its path. Nested records and lists of records are named in messages by their
// path from the record read first (path), and action lists and menus by their own kind; depth
// counts the nesting of action lists and menus against their limit.
class TJsonFieldReader {
 public:
  explicit TJsonFieldReader(TJsonReader& r, int depth = 0, QString path = {})
      : FReader(r), FDepth(depth), FPath(std::move(path)) {}

  bool Has(int32_t) const { return true; }
  void operator()(const char* name, QString& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, bool& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, int32_t& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, int16_t& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, uint16_t& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, uint8_t& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, int8_t& v);
  void operator()(const char* name, TColor& v) { FReader.GetColor(Key(name), v); }
  void operator()(const char* name, TFont& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, TPicture& v) { FReader.Get(Key(name), v); }
  void operator()(const char* name, QByteArray& v) { FReader.GetBytes(Key(name), v); }
  void operator()(const char* name, std::optional<TPicture>& v);
  void operator()(const char* name, std::optional<TFont>& v);
  void operator()(const char* name, TAuActions& v);
  void operator()(const char* name, std::vector<TMenuItem>& v);
  // A list given replaces the list; elements start from their defaults.
  template <FieldListed R>
  void operator()(const char* name, std::vector<R>& list) {
    const QString key = Key(name);
    if (!FReader.Has(key)) return;
    const QJsonValue j = FReader.Json().value(key);
    if (!j.isArray()) return FReader.Fail(key, QStringLiteral("expected an array"));
    std::vector<R> read;
    const QJsonArray array = j.toArray();
    for (int i = 0; i < array.size(); ++i) {
      if (!array[i].isObject())
        return FReader.Fail(key, QStringLiteral("expected an object for each ") + QLatin1String(JsonElementNoun<R>));
      TJsonReader element(array[i].toObject(), PathOf(key), ElementPath(FReader.PathOf(key), i));
      TJsonFieldReader inner(element, FDepth, PathOf(key));
      read.emplace_back();
      R::Visit(read.back(), inner);
      if (!element.Ok()) return FReader.FailAs(element.Error());
    }
    list = std::move(read);
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) { FReader.GetEnum(Key(name), v); }
  template <class R>
  void Nested(const char* name, R& record) {
    const QString key = Key(name);
    if (!FReader.Has(key)) return;
    const QJsonValue j = FReader.Json().value(key);
    if (!j.isObject()) return FReader.Fail(key, QStringLiteral("expected an object"));
    TJsonReader nested(j.toObject(), PathOf(key));
    TJsonFieldReader inner(nested, FDepth, PathOf(key));
    R::Visit(record, inner);
    // The inner message already carries the full path.
    if (!nested.Ok()) FReader.FailAs(nested.Error());
  }
  // The hint as it stands, or the item's name and click actions to encode into it.
  void EncodedHint(const char* name, QString& hint);

  // An action list or a menu (absent or null: empty) from a JSON value: path is where the value
  // sits in the text, depth how deeply it is nested. Elements start from their defaults.
  static bool ReadActions(const QJsonValue& json, TAuActions& actions, QString& error, int depth, const QString& path);
  static bool ReadMenuItems(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error, int depth,
                            const QString& path);
  static QString ElementPath(const QString& path, int i) { return path + u'[' + QString::number(i) + u']'; }

 private:
  static QString Key(const char* name) { return QLatin1String(name); }
  QString PathOf(const QString& key) const { return FPath.isEmpty() ? key : FPath + u'.' + key; }

  TJsonReader& FReader;
  int FDepth;
  QString FPath;
};

// Fields-to-JSON and back for any record with a Visit. FromJson changes nothing on failure.
template <class R>
QJsonObject RecordToJson(const R& record) {
  TJsonFieldWriter w;
  R::Visit(record, w);
  return w.Json;
}

template <class R>
bool RecordFromJson(const QJsonObject& json, R& record, QString& error) {
  R copy = record;
  TJsonReader r(json);
  TJsonFieldReader v(r);
  R::Visit(copy, v);
  if (!r.Ok()) {
    error = r.Error();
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
