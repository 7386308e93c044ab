/*
 * Builds the JSON Schema of the project's JSON form by running TJsonSchemaFields over
 * default-constructed records for every field list, so the schema follows the same lists the
 * reader and writer use. Shapes that recur across the form are placed once under definitions and
 * referred to with $ref. ObjectSchema ties each object's Payload to its kind with one if/then rule
 * per kind. ProjectJsonSchema assembles the root, adds the structural keys from JsonFormKeys and
 * attaches the definitions, and ProjectJsonSchemaText serializes the result.
 */
#include "model/JsonSchema.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "model/JsonFormKeys.h"
#include "model/PayloadKinds.h"

namespace {
namespace K = JsonFormKeys;

QString Key(const char* name) { return QString::fromLatin1(name); }
// Points at a member of the root's definitions; for example, RefTo("Font") gives {"$ref":
// "#/definitions/Font"}.
QJsonObject RefTo(const QString& definition) {
  return {{QStringLiteral("$ref"), QStringLiteral("#/definitions/") + definition}};
}
// Accepts null besides the given schema. It is used for the action lists, the menu item lists and
// an optional font.
QJsonObject NullOr(const QJsonObject& schema) {
  return {{QStringLiteral("anyOf"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("null")}}, schema}}};
}
QJsonObject ArrayOf(const QJsonObject& items) {
  return {{QStringLiteral("type"), QStringLiteral("array")}, {QStringLiteral("items"), items}};
}
// Takes schema by value and returns that copy with the description added.
QJsonObject Described(QJsonObject schema, const QString& description) {
  schema.insert(QStringLiteral("description"), description);
  return schema;
}

// Runs a field-list callable over a record with a fresh visitor. The visitor goes by field types,
// not values.
template <class R, class List>
QJsonObject RecordSchema(const R& record, List list) {
  TJsonSchemaFields v;
  list(record, v);
  return v.Schema();
}

// The kind's payload record, as NewPayload makes it.
bool VisitPayloadSchema(TObjectType kind, TJsonSchemaFields& v) {
  // VisitPayloadType calls the lambda with a type tag for the kind's payload record, and the
  // fields of a default-constructed payload are visited. Definitions adds a payload definition
  // only where this returns true.
  return VisitPayloadType(kind, [&](auto type) {
    using TPayload = typename decltype(type)::type;
    const TPayload payload{};
    TPayload::Visit(payload, v);
  });
}

// Kinds by value name or ordinal; only the kinds the program has (an object of another kind is
// refused, unlike values of other enumerations, which are kept).
QJsonObject KindSchema() { return EnumJsonSchema(EnumValueNames<TObjectType>(), ObjectTypeCount - 1); }

// For a kind whose value name is N, this gives "Payload_N".
QString PayloadDefinition(int kind) { return QStringLiteral("Payload_") + EnumValueNames<TObjectType>()[kind]; }

QJsonObject ObjectSchema() {
  TJsonSchemaFields v;
  const TAuObjectProps props;
  TAuObjectProps::Visit(props, v);
  // Inserted after the visit, so it replaces any entry the visitor gave ObjectType and limits the
  // kind to the kinds the program has.
  v.Properties().insert(QStringLiteral("ObjectType"),
                        Described(KindSchema(), QStringLiteral("The object's kind; it decides what Payload holds. "
                                                               "Absent: a panel.")));
  // Payload is only typed as an object here; its fields are checked by the per-kind rules below.
  v.Properties().insert(
      Key(K::Payload),
      Described({{QStringLiteral("type"), QStringLiteral("object")}},
                QStringLiteral("The fields of the object's kind; absent fields keep their defaults.")));
  v.Properties().insert(Key(K::Objects), Described(ArrayOf(RefTo(QStringLiteral("Object"))),
                                                   QStringLiteral("The object's children, in z-order.")));
  QJsonObject object = v.Schema();
  // The payload by kind. A missing ObjectType reads as a panel.
  QJsonArray byKind;
  // One if/then rule per kind, all combined with allOf. The if matches ObjectType given as the
  // value name, the ordinal or the ordinal as a string: kind 2 named N matches N, 2 or "2". The
  // then checks Payload against that kind's definition.
  for (int kind = 0; kind < ObjectTypeCount; ++kind) {
    const QString name = EnumValueNames<TObjectType>()[kind];
    QJsonObject when{
        {QStringLiteral("properties"),
         QJsonObject{{QStringLiteral("ObjectType"),
                      QJsonObject{{QStringLiteral("enum"), QJsonArray{name, kind, QString::number(kind)}}}}}}};
    // A properties test passes when the member is absent, so without required every kind's rule
    // would apply to an object that has no ObjectType. Leaving required off only for the panel
    // makes a missing ObjectType select the panel's payload.
    if (kind != otPanel) when.insert(QStringLiteral("required"), QJsonArray{QStringLiteral("ObjectType")});
    byKind.append(QJsonObject{
        {QStringLiteral("if"), when},
        {QStringLiteral("then"),
         QJsonObject{{QStringLiteral("properties"), QJsonObject{{Key(K::Payload), RefTo(PayloadDefinition(kind))}}}}}});
  }
  object.insert(QStringLiteral("allOf"), byKind);
  return object;
}

QJsonObject ObjectInfoSchema() {
  TJsonSchemaFields v;
  const TObjectInfo info;
  TObjectInfo::Visit(info, v);
  // The kind replaces the visited entry as in ObjectSchema, but without the payload rules.
  // Children refer back to this same definition.
  v.Properties().insert(QStringLiteral("ObjectType"), KindSchema());
  v.Properties().insert(Key(K::Objects), ArrayOf(RefTo(QStringLiteral("ObjectInfo"))));
  return v.Schema();
}

QJsonObject PageSchema() {
  TJsonSchemaFields v;
  const TPageProps props;
  TPageProps::Visit(props, v);
  v.Properties().insert(Key(K::PanelObject),
                        Described(RefTo(QStringLiteral("Object")), QStringLiteral("The page's root panel.")));
  QJsonObject page = v.Schema();
  // A page cannot be stored without its panel.
  page.insert(QStringLiteral("required"), QJsonArray{Key(K::PanelObject)});
  return page;
}

QJsonObject FormSchema() {
  const QJsonObject properties{
      {Key(K::FormName), RefTo(QStringLiteral("String"))},
      {Key(K::Page), RefTo(QStringLiteral("Page"))},
      {Key(K::ObjectInfo), Described(RefTo(QStringLiteral("ObjectInfo")),
                                     QStringLiteral("The outline of the page's objects, kept as it stands; "
                                                    "absent: built from the objects."))}};
  // Closed like the records, with FormName and Page required, which matches the reader refusing a
  // page entry without FormName.
  return {{QStringLiteral("type"), QStringLiteral("object")},
          {QStringLiteral("properties"), properties},
          {QStringLiteral("required"), QJsonArray{Key(K::FormName), Key(K::Page)}},
          {QStringLiteral("additionalProperties"), false}};
}

// Holds the shared shapes that RefTo and Ref point at. Actions and MenuItems also admit null.
QJsonObject Definitions() {
  QJsonObject d{
      {QStringLiteral("String"), StringJsonSchema()},
      {QStringLiteral("Color"), ColorJsonSchema()},
      {QStringLiteral("Picture"), PictureJsonSchema()},
      {QStringLiteral("Bytes"), BytesJsonSchema()},
      {QStringLiteral("Font"), RecordSchema(TFont{}, [](const TFont& f, auto& v) { TFont::Visit(f, v); })},
      {QStringLiteral("Action"),
       RecordSchema(TAuAction{}, [](const TAuAction& a, auto& v) { TAuAction::Visit(a, v); })},
      {QStringLiteral("Actions"), NullOr(ArrayOf(RefTo(QStringLiteral("Action"))))},
      {QStringLiteral("MenuItem"),
       RecordSchema(TMenuItem{}, [](const TMenuItem& m, auto& v) { TMenuItem::Visit(m, v); })},
      {QStringLiteral("MenuItems"), NullOr(ArrayOf(RefTo(QStringLiteral("MenuItem"))))},
      {QStringLiteral("Object"), ObjectSchema()},
      {QStringLiteral("ObjectInfo"), ObjectInfoSchema()},
      {QStringLiteral("Page"), PageSchema()},
      {QStringLiteral("Form"), FormSchema()},
  };
  for (int kind = 0; kind < ObjectTypeCount; ++kind) {
    TJsonSchemaFields v;
    if (VisitPayloadSchema(static_cast<TObjectType>(kind), v)) d.insert(PayloadDefinition(kind), v.Schema());
  }
  return d;
}
}  // namespace

// Converts the Latin-1 definition name into the string that RefTo takes.
void TJsonSchemaFields::Ref(const char* n, const char* definition) { Add(n, RefTo(QLatin1String(definition))); }

void TJsonSchemaFields::operator()(const char* n, const std::optional<TFont>&) {
  Add(n, NullOr(RefTo(QStringLiteral("Font"))));
}

// The status bar is described inline as its own closed object, not as a shared definition.
void TJsonSchemaFields::operator()(const char* n, const TStatusBarData& bar) {
  TJsonSchemaFields inner;
  TStatusBarData::Visit(bar, inner);
  Add(n, inner.Schema());
}

// Each panel in the list is described from a default-constructed TStatusPanel.
void TJsonSchemaFields::operator()(const char* n, const std::vector<TStatusPanel>&) {
  TJsonSchemaFields inner;
  const TStatusPanel panel;
  TStatusPanel::Visit(panel, inner);
  Add(n, ArrayOf(inner.Schema()));
}

// Adds three properties to the closed menu item object: the plain hint string and the two members
// that may take its place.
void TJsonSchemaFields::EncodedHint(const char* n, const QString&) {
  Ref(n, "String");
  // Or, instead of the hint, the item's name and click actions it encodes.
  Ref(K::HintName, "String");
  Ref(K::HintActions, "Actions");
}

// additionalProperties false closes every record, so a misspelled key fails validation, while the
// reader only reports it among the unused keys.
QJsonObject TJsonSchemaFields::Schema() const {
  return {{QStringLiteral("type"), QStringLiteral("object")},
          {QStringLiteral("properties"), FProperties},
          {QStringLiteral("additionalProperties"), false}};
}

// The root is the project's own field list plus the structural keys. Only Format is required, and
// it must equal the format name exactly, as the reader checks.
QJsonObject ProjectJsonSchema() {
  TJsonSchemaFields v;
  const TMenuProject project;
  TMenuProject::Visit(project, v);
  v.Properties().insert(Key(K::Format), QJsonObject{{QStringLiteral("const"), Key(K::FormatName)}});
  v.Properties().insert(Key(K::Schema), QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}});
  v.Properties().insert(
      Key(K::Extras),
      Described(QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}},
                QStringLiteral("Menuvia's own settings beyond the stored forms, one member per feature "
                               "(\"screen\", \"languages\"); members a program does not know are kept.")));
  v.Properties().insert(Key(K::Forms),
                        Described(ArrayOf(RefTo(QStringLiteral("Form"))), QStringLiteral("The pages, in order.")));
  QJsonObject schema = v.Schema();
  schema.insert(QStringLiteral("$schema"), QStringLiteral("http://json-schema.org/draft-07/schema#"));
  schema.insert(QStringLiteral("title"), QStringLiteral("Menuvia project"));
  schema.insert(QStringLiteral("description"),
                QStringLiteral("A Menuvia project in the JSON form that menuvia-cli dump --json writes and "
                               "load-json, render and build read. Absent fields keep their defaults."));
  schema.insert(QStringLiteral("required"), QJsonArray{Key(K::Format)});
  schema.insert(QStringLiteral("definitions"), Definitions());
  return schema;
}

// Serializes the whole schema as indented UTF-8 text.
QByteArray ProjectJsonSchemaText() { return QJsonDocument(ProjectJsonSchema()).toJson(QJsonDocument::Indented); }
