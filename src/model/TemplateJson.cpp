/*
 * Writes one page or one object as a template envelope ({Format, Page} or {Format, Object}), and
 * reads such envelopes back. The written form is shortened: ShortObjectOf compares each object's
 * JSON with what the reader makes of its kind alone (ObjectBaseline), and ShortPageOf compares a
 * page with a bare page (PageBaseline), keeping only the members that differ. ShortObjectJson and
 * ShortPageJson then read the short form back and fall back to the full JSON unless the result is
 * SameAs the input. Reading goes through ReadEnvelope, which checks the Format, hands the content
 * object to a kind-specific lambda, and then fails on any key the readers left unread.
 */
#include "model/TemplateJson.h"

#include <QJsonArray>

#include "model/JsonForm.h"
#include "model/JsonSupport.h"

namespace {

const QString ObjectsKey = QStringLiteral("Objects");
const QString PanelObjectKey = QStringLiteral("PanelObject");
const QString ObjectNameKey = QStringLiteral("ObjectName");
const QString ObjectTypeKey = QStringLiteral("ObjectType");

// Pictures and strings kept as code units are single values: half of one means nothing.
bool IsSingleValue(const QJsonObject& o) {
  // Any record with a Class or UTF16 member counts as one value, so if one of its members differs,
  // Difference writes the whole record rather than a part.
  return o.contains(QStringLiteral("Class")) || o.contains(QStringLiteral("UTF16"));
}

// The members of full that differ from base; nested records only by their differing members.
QJsonObject Difference(const QJsonObject& full, const QJsonObject& base) {
  QJsonObject out;
  for (auto it = full.begin(); it != full.end(); ++it) {
    const QJsonValue value = it.value();
    // A key the baseline lacks is kept whole; members the baseline has and full lacks leave no
    // trace in the result.
    if (!base.contains(it.key())) {
      out.insert(it.key(), value);
      continue;
    }
    const QJsonValue was = base.value(it.key());
    // QJsonValue compares deeply, so a nested record equal to the baseline's is dropped entirely.
    if (value == was) continue;
    // Two plain records recurse: full {Font:{Size:10,Name:"A"}} against base
    // {Font:{Size:8,Name:"A"}} gives {Font:{Size:10}}. Arrays, single values and members whose
    // type changed are written whole.
    if (value.isObject() && was.isObject() && !IsSingleValue(value.toObject()) && !IsSingleValue(was.toObject()))
      out.insert(it.key(), Difference(value.toObject(), was.toObject()));
    else
      out.insert(it.key(), value);
  }
  return out;
}

// What the object reader makes of an object of kind with nothing else given.
QJsonObject ObjectBaseline(TObjectType kind) {
  auto fresh = NewAuObject();
  QString error;
  // If the bare kind cannot be read, the baseline is empty, and Difference then keeps every
  // member.
  if (!AuObjectFromJson(QJsonObject{{ObjectTypeKey, EnumToName(kind)}}, *fresh, error)) return {};
  return AuObjectToJson(*fresh);
}

QJsonObject ShortObject(const QJsonObject& full, TObjectType kind) {
  QJsonObject out = Difference(full, ObjectBaseline(kind));
  // Name and type go back in even when they equal the baseline, because a reader needs the kind to
  // know which defaults to start from.
  out.insert(ObjectNameKey, full.value(ObjectNameKey));
  out.insert(ObjectTypeKey, full.value(ObjectTypeKey));
  // Children are shortened one by one against their own kinds in ShortObjectOf, so the Objects
  // difference against the parent's baseline is thrown away.
  out.remove(ObjectsKey);
  return out;
}

QJsonObject ShortObjectOf(const TAuObject& object) {
  QJsonObject out = ShortObject(AuObjectToJson(object), object.ObjectType);
  // An object with no children gets no Objects key at all.
  if (!object.Objects.empty()) {
    QJsonArray children;
    for (const auto& child : object.Objects) children.append(ShortObjectOf(*child));
    out.insert(ObjectsKey, children);
  }
  return out;
}

QJsonObject PageBaseline() {
  TPageData fresh;
  QString error;
  // The page is read with a bare otPanel as its panel, and the panel is then removed, because
  // ShortPageOf shortens the panel by the object rules instead.
  if (!PageFromJson(QJsonObject{{PanelObjectKey, QJsonObject{{ObjectTypeKey, EnumToName(otPanel)}}}}, fresh, error))
    return {};
  QJsonObject json = PageToJson(fresh);
  json.remove(PanelObjectKey);
  return json;
}

QJsonObject ShortPageOf(const TPageData& page) {
  QJsonObject full = PageToJson(page);
  full.remove(PanelObjectKey);
  QJsonObject out = Difference(full, PageBaseline());
  // A page without a panel writes no PanelObject; otherwise the panel is shortened against the
  // otPanel defaults.
  if (page.PanelObject) out.insert(PanelObjectKey, ShortObjectOf(*page.PanelObject));
  return out;
}

// Reads the member of the envelope under an audit; keys nobody read make the read fail.
template <class Read>
bool ReadEnvelope(const QJsonObject& json, const QString& format, const QString& key, QString& error, Read&& read) {
  // The audit is created before the reader in the inner block, and its unused keys are asked for
  // only after that block has closed.
  TJsonKeyAudit audit;
  bool ok = false;
  {
    TJsonReader r(json, QString(), QString());
    if (r.Value(TemplateJsonTexts::FormatKey).toString() != format) {
      error = QStringLiteral("not a ") + format + QStringLiteral(" (\"Format\" must be \"") + format +
              QStringLiteral("\")");
      return false;
    }
    const QJsonValue content = r.Value(key);
    if (!content.isObject()) {
      error = key + QStringLiteral(" must be an object");
      return false;
    }
    ok = read(content);
  }
  // When read fails, its own error message stands and unknown keys are not reported.
  if (!ok) return false;
  if (!audit.UnusedKeys().isEmpty()) {
    // For example, two stray keys give "unknown keys A, B", while one gives "unknown key A".
    error = (audit.UnusedKeys().size() == 1 ? QStringLiteral("unknown key ") : QStringLiteral("unknown keys ")) +
            audit.UnusedKeys().join(QStringLiteral(", "));
    return false;
  }
  return true;
}

}  // namespace

TTemplateJsonKind TemplateJsonKind(const QJsonObject& json) {
  // Only the Format string is looked at; the content is not checked here.
  const QString format = json.value(TemplateJsonTexts::FormatKey).toString();
  if (format == TemplateJsonTexts::PageFormat) return TTemplateJsonKind::Page;
  if (format == TemplateJsonTexts::ObjectFormat) return TTemplateJsonKind::Object;
  return TTemplateJsonKind::None;
}

bool PageTemplateFromJson(const QJsonObject& json, TPageData& page, QString& error) {
  return ReadEnvelope(json, TemplateJsonTexts::PageFormat, TemplateJsonTexts::PageKey, error,
                      [&](const QJsonValue& content) {
                        // The page is read into a local, so page is left untouched on any failure.
                        TPageData read;
                        if (!PageFromJson(content, read, error)) return false;
                        // A page with no panel, or with a panel of another kind, is refused even
                        // if the page reader accepted it.
                        if (!read.PanelObject || read.PanelObject->ObjectType != otPanel) {
                          error = QStringLiteral("the page needs a PanelObject of type otPanel");
                          return false;
                        }
                        page = std::move(read);
                        return true;
                      });
}

bool ObjectTemplateFromJson(const QJsonObject& json, TAuObject& object, QString& error) {
  return ReadEnvelope(json, TemplateJsonTexts::ObjectFormat, TemplateJsonTexts::ObjectKey, error,
                      [&](const QJsonValue& content) {
                        // Only Props, Payload and Objects are moved into object after success; its
                        // other members keep whatever they held.
                        auto read = NewAuObject();
                        if (!AuObjectFromJson(content, *read, error)) return false;
                        // Tab sheets are refused here even when the object reader accepts them.
                        if (read->ObjectType == otTabSheet) {
                          error = QStringLiteral("a tab sheet is no template: it lives only in its notebook");
                          return false;
                        }
                        object.Props() = read->Props();
                        object.Payload = std::move(read->Payload);
                        object.Objects = std::move(read->Objects);
                        return true;
                      });
}

QJsonObject ShortObjectJson(const TAuObject& object) {
  QJsonObject out = ShortObjectOf(object);
  // Only a short form that reads back as the same record is used.
  auto back = NewAuObject();
  QString error;
  // If the short form fails to read, or reads as a different record, the full JSON is written
  // instead.
  if (!AuObjectFromJson(out, *back, error) || !back->SameAs(object)) return AuObjectToJson(object);
  return out;
}

QJsonObject ShortPageJson(const TPageData& page) {
  QJsonObject out = ShortPageOf(page);
  TPageData back;
  QString error;
  // Same fallback for pages: the full PageToJson is written when the short page does not read back
  // as the same page.
  if (!PageFromJson(out, back, error) || !back.SameAs(page)) return PageToJson(page);
  return out;
}

QJsonObject PageTemplateToJson(const TPageData& page) {
  return {{TemplateJsonTexts::FormatKey, TemplateJsonTexts::PageFormat},
          {TemplateJsonTexts::PageKey, ShortPageJson(page)}};
}

QJsonObject ObjectTemplateToJson(const TAuObject& object) {
  return {{TemplateJsonTexts::FormatKey, TemplateJsonTexts::ObjectFormat},
          {TemplateJsonTexts::ObjectKey, ShortObjectJson(object)}};
}
