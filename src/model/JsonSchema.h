// The JSON Schema (draft 7) of the project's JSON form, for editors that check and complete
// project files. It is built from the same field lists the form is read and written with: the
// payload records of every kind, their nested records, and the lists of the project settings,
// pages, objects, actions and menu items. Objects are closed (a key the form does not have is
// refused), enumerations list their value names, and an object's Payload is described by its
// ObjectType.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "model/JsonSupport.h"
#include "model/PageStream.h"
#include "model/Project.h"

QJsonObject ProjectJsonSchema();
// The schema as indented text, as it is installed.
QByteArray ProjectJsonSchemaText();

// A field-list visitor that describes each field it is shown; Schema() gives the closed object of
// those fields. Nested records become nested objects; shared shapes are references into the
// schema's definitions.
class TJsonSchemaFields {
 public:
  static constexpr bool Reads = false;
  bool Has(int32_t) const { return true; }  // every stored version's fields are in the form

  void operator()(const char* n, const QString&) { Ref(n, "String"); }
  void operator()(const char* n, bool) { Add(n, {{QStringLiteral("type"), QStringLiteral("boolean")}}); }
  void operator()(const char* n, int32_t) { Integer<int32_t>(n); }
  void operator()(const char* n, int16_t) { Integer<int16_t>(n); }
  void operator()(const char* n, uint16_t) { Integer<uint16_t>(n); }
  void operator()(const char* n, int8_t) { Integer<int8_t>(n); }
  void operator()(const char* n, uint8_t) { Integer<uint8_t>(n); }
  void operator()(const char* n, TColor) { Ref(n, "Color"); }
  void operator()(const char* n, const TFont&) { Ref(n, "Font"); }
  void operator()(const char* n, const TPicture&) { Ref(n, "Picture"); }
  void operator()(const char* n, const QByteArray&) { Ref(n, "Bytes"); }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* n, E) { Add(n, EnumJsonSchemaOf<E>()); }
  // A record with its own field list, as the payload lists hold them.
  template <class R>
  requires requires(const R& r, TJsonSchemaFields& v) { R::Visit(r, v); }
  void operator()(const char* n, const R& record) { Nested(n, record); }
  template <class R>
  void Nested(const char* n, const R& record) {
    TJsonSchemaFields inner;
    R::Visit(record, inner);
    Add(n, inner.Schema());
  }

  // The lists of the project, pages, objects, actions and menu items hold these too.
  void operator()(const char* n, const TAuActions&) { Ref(n, "Actions"); }
  void operator()(const char* n, const std::vector<TMenuItem>&) { Ref(n, "MenuItems"); }
  void operator()(const char* n, const std::optional<TPicture>&) { Ref(n, "Picture"); }
  void operator()(const char* n, const std::optional<TFont>&);
  void operator()(const char* n, const TStatusBarData& bar);
  void Nested(const char* n, const TStatusBarData& bar) { (*this)(n, bar); }
  void operator()(const char* n, const std::vector<TStatusPanel>&);
  void EncodedHint(const char* n, const QString& hint);

  // The closed object of the fields seen so far.
  QJsonObject Schema() const;
  QJsonObject& Properties() { return FProperties; }

 private:
  void Add(const char* n, const QJsonObject& schema) { FProperties.insert(QLatin1String(n), schema); }
  void Ref(const char* n, const char* definition);
  template <class T>
  void Integer(const char* n) {
    Add(n, IntegerJsonSchema(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }

  QJsonObject FProperties;
};
