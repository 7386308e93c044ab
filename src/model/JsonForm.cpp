/*
 * Converts the in-memory project, its pages, objects, outlines, actions and menu items to and from
 * the JSON form, and runs the two file tools built on it. Each record's plain fields go through
 * its static Visit with TJsonFieldWriter or TJsonFieldReader, and the code here adds the
 * structural members around them (payload, children, panel, page table, extras) named in
 * JsonFormKeys. Reading recurses with a depth count and a path for messages, and reports the first
 * error as text. Both project directions work on the global Project: a read replaces it only after
 * every page has been read and stored, and the tools reset it afterwards.
 */
#include "model/JsonForm.h"

#include <QBuffer>

#include "model/FieldVisitors.h"
#include "model/Globals.h"
#include "model/JsonFormKeys.h"
#include "model/JsonSupport.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"
#include "model/ProjectStream.h"

namespace {
// The nesting limit shared with the stream reader. A depth equal to it is still accepted, so a
// tree may hold MaxDepth + 1 levels, counting the root as depth 0.
constexpr int MaxJsonDepth = StreamLimits::MaxDepth;

namespace K = JsonFormKeys;
// Turns a JsonFormKeys constant into a QString key. The keys are plain ASCII, so Latin-1 is
// enough.
QString Key(const char* name) { return QString::fromLatin1(name); }
QString ElementPath(const QString& path, int i) { return TJsonFieldReader::ElementPath(path, i); }
}  // namespace

// ---- actions and menu items ----

QJsonArray ActionsToJson(const TAuActions& actions) { return TJsonFieldWriter::ListToJson(actions.Actions); }

bool ActionsFromJson(const QJsonValue& json, TAuActions& actions, QString& error) {
  // Starts at depth 0 with an empty path, as the other public readers below do.
  return TJsonFieldReader::ReadActions(json, actions, error, 0, QString());
}

QJsonArray MenuItemsToJson(const std::vector<TMenuItem>& items) { return TJsonFieldWriter::ListToJson(items); }

bool MenuItemsFromJson(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error) {
  return TJsonFieldReader::ReadMenuItems(json, items, error, 0, QString());
}

// ---- objects ----

namespace {
// Reads one object and, recursively, its children into object, which is filled in place; on
// failure it may hold the fields read so far. The kind read with the common properties decides
// which payload record NewPayload makes, and Payload is then read into that record.
bool AuObjectFromJsonAt(const QJsonValue& json, TAuObject& object, QString& error, int depth, const QString& path) {
  if (!json.isObject()) {
    error = QStringLiteral("object must be a JSON object");
    return false;
  }
  // Each child passes depth + 1, so a tree deeper than MaxJsonDepth stops here with an error
  // instead of recursing further.
  if (depth > MaxJsonDepth) {
    error = QStringLiteral("objects nested too deeply");
    return false;
  }
  TJsonReader r(json.toObject(), QString(), path);
  TJsonFieldReader v(r);
  TAuObjectProps::Visit(object.Props(), v);
  // ObjectName has just been read by the visitor, so later messages name the object being read.
  const QString where = QStringLiteral("object \"") + object.ObjectName + QStringLiteral("\": ");
  if (!r.Ok()) {
    error = where + r.Error();
    return false;
  }
  // The payload is made fresh from the kind, so its fields keep their defaults wherever the JSON
  // leaves them out. A kind for which NewPayload gives null is refused, and the message shows the
  // raw ObjectType value and the known names.
  object.Payload = NewPayload(object.ObjectType);
  if (!object.Payload) {
    error = where + QStringLiteral("ObjectType: ") +
            TJsonReader::UnknownValueMessage(r.Value(QStringLiteral("ObjectType")), EnumValueNames<TObjectType>());
    return false;
  }
  const QJsonValue payload = r.Value(Key(K::Payload));
  // An absent Payload is allowed and keeps the fresh defaults, but a present one must be an
  // object.
  if (!payload.isUndefined()) {
    if (!payload.isObject()) {
      error = where + QStringLiteral("Payload must be an object");
      return false;
    }
    if (!object.Payload->FromJson(payload.toObject(), error)) {
      error = where + error;
      return false;
    }
  }
  // Cleared so that reading into a record already in use gives exactly the listed children. An
  // absent Objects reads as no children.
  object.Objects.clear();
  const QJsonValue children = r.Value(Key(K::Objects));
  if (!children.isUndefined() && !children.isArray()) {
    error = where + QStringLiteral("Objects must be an array");
    return false;
  }
  const QJsonArray list = children.toArray();
  for (int i = 0; i < list.size(); ++i) {
    auto child = NewAuObject();
    // A failing child returns its own message without this object's name in front, so the error
    // names the innermost object that failed.
    if (!AuObjectFromJsonAt(list[i], *child, error, depth + 1, ElementPath(r.PathOf(Key(K::Objects)), i))) return false;
    object.Objects.push_back(std::move(child));
  }
  return true;
}
}  // namespace

// Writes the common properties, then Payload only when the object has one. Objects is always
// written, as an empty array for a leaf.
QJsonObject AuObjectToJson(const TAuObject& object) {
  TJsonFieldWriter w;
  TAuObjectProps::Visit(object.Props(), w);
  QJsonObject& o = w.Json;
  if (object.Payload) o.insert(Key(K::Payload), object.Payload->ToJson());
  QJsonArray children;
  for (const auto& child : object.Objects) children.append(AuObjectToJson(*child));
  o.insert(Key(K::Objects), children);
  return o;
}

bool AuObjectFromJson(const QJsonValue& json, TAuObject& object, QString& error) {
  return AuObjectFromJsonAt(json, object, error, 0, QString());
}

// ---- pages and projects ----

namespace {
// Works like AuObjectFromJsonAt with the same depth limit. A missing or non-array Objects reads as
// no children, because toArray gives an empty array for it.
bool ObjectInfoFromJsonAt(const QJsonValue& json, TObjectInfo& info, QString& error, int depth, const QString& path) {
  if (!json.isObject() || depth > MaxJsonDepth) {
    error = QStringLiteral("ObjectInfo: expected an object (or nested too deeply)");
    return false;
  }
  TJsonReader r(json.toObject(), QStringLiteral("ObjectInfo"), path);
  TJsonFieldReader v(r);
  TObjectInfo::Visit(info, v);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  info.Objects.clear();
  const QJsonArray list = r.Value(Key(K::Objects)).toArray();
  for (int i = 0; i < list.size(); ++i) {
    auto child = std::make_unique<TObjectInfo>();
    if (!ObjectInfoFromJsonAt(list[i], *child, error, depth + 1, ElementPath(r.PathOf(Key(K::Objects)), i)))
      return false;
    info.Objects.push_back(std::move(child));
  }
  return true;
}

// Two outlines match when names, kinds and child counts agree at every node, with children
// compared in order. For example, a panel with children A, B does not match one with B, A.
bool SameOutline(const TObjectInfo& a, const TObjectInfo& b) {
  if (a.ObjectName != b.ObjectName || a.ObjectType != b.ObjectType || a.Objects.size() != b.Objects.size())
    return false;
  for (size_t i = 0; i < a.Objects.size(); ++i)
    if (!SameOutline(*a.Objects[i], *b.Objects[i])) return false;
  return true;
}

// Builds the page in a local record and moves it into page only on success, so page is left
// untouched when reading fails. Without PanelObject the page has no panel.
bool PageFromJsonAt(const QJsonValue& json, TPageData& page, QString& error, const QString& path) {
  if (!json.isObject()) {
    error = QStringLiteral("page must be an object");
    return false;
  }
  TPageData p;
  TJsonReader r(json.toObject(), QStringLiteral("page"), path);
  TJsonFieldReader v(r);
  TPageProps::Visit(p.Props(), v);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  const QJsonValue panel = r.Value(Key(K::PanelObject));
  if (!panel.isUndefined()) {
    p.PanelObject = NewAuObject();
    // The panel starts its own object tree at depth 0, with its path placed under the page's path.
    if (!AuObjectFromJsonAt(panel, *p.PanelObject, error, 0, r.PathOf(Key(K::PanelObject)))) return false;
  }
  page = std::move(p);
  return true;
}

// Reads into a local project and assigns the global Project only at the end, so a failure leaves
// the current project as it was. The Format mark is checked before any other field, so JSON of
// another kind is refused with a single message.
bool ProjectFromJsonAudited(const QJsonObject& json, QString& error) {
  TJsonReader r(json, QStringLiteral("project"), QString());
  if (r.Value(Key(K::Format)).toString() != Key(K::FormatName)) {
    error = QStringLiteral("not a Menuvia project (\"Format\" must be \"") + Key(K::FormatName) + QStringLiteral("\")");
    return false;
  }
  // Only looks "$schema" up; its value plays no part in the project.
  r.Has(Key(K::Schema));
  TMenuProject project;
  TJsonFieldReader v(r);
  TMenuProject::Visit(project, v);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  const QJsonValue extras = r.Value(Key(K::Extras));
  if (!extras.isUndefined() && !extras.isObject()) {
    error = QStringLiteral("Extras must be an object");
    return false;
  }
  // An absent Extras gives an empty object, which ProjectToJson leaves out again when writing.
  project.Extras = extras.toObject();
  const QJsonValue forms = r.Value(Key(K::Forms));
  if (!forms.isUndefined() && !forms.isArray()) {
    error = QStringLiteral("Forms must be an array");
    return false;
  }
  const QJsonArray list = forms.toArray();
  for (int i = 0; i < list.size(); ++i) {
    auto form = std::make_unique<TFormData>();
    // Built before the type test. A non-object entry gives an empty reader here and is refused
    // just below.
    TJsonReader fr(list[i].toObject(), QString(), ElementPath(r.PathOf(Key(K::Forms)), i));
    if (!list[i].isObject() || !StringFromJson(fr.Value(Key(K::FormName)), form->FormName)) {
      error = QStringLiteral("Forms: each page needs a FormName");
      return false;
    }
    const QString where = QStringLiteral("page \"") + form->FormName + QStringLiteral("\": ");
    TPageData page;
    if (!PageFromJsonAt(fr.Value(Key(K::Page)), page, error, fr.PathOf(Key(K::Page)))) {
      error = where + error;
      return false;
    }
    TError e;
    // StoreFormData turns the read page into the form's stored data. When it fails without setting
    // e, a fixed message is used.
    if (!StoreFormData(page, *form, &e)) {
      error = where + (e.IsSet() ? e.Message() : QStringLiteral("the page cannot be stored"));
      return false;
    }
    // An outline given in the text is kept as it stands (it may differ from the objects).
    const QJsonValue outline = fr.Value(Key(K::ObjectInfo));
    if (!outline.isUndefined() &&
        !ObjectInfoFromJsonAt(outline, *form->ObjectInfo, error, 0, fr.PathOf(Key(K::ObjectInfo)))) {
      error = where + error;
      return false;
    }
    project.Forms.push_back(std::move(form));
  }
  Project = std::move(project);
  return true;
}
}  // namespace

QJsonObject ObjectInfoToJson(const TObjectInfo& info) {
  TJsonFieldWriter w;
  TObjectInfo::Visit(info, w);
  QJsonObject& o = w.Json;
  QJsonArray children;
  for (const auto& c : info.Objects) children.append(ObjectInfoToJson(*c));
  o.insert(Key(K::Objects), children);
  return o;
}

bool ObjectInfoFromJson(const QJsonValue& json, TObjectInfo& info, QString& error) {
  return ObjectInfoFromJsonAt(json, info, error, 0, QString());
}

QJsonObject PageToJson(const TPageData& page) {
  TJsonFieldWriter w;
  TPageProps::Visit(page.Props(), w);
  QJsonObject& o = w.Json;
  if (page.PanelObject) o.insert(Key(K::PanelObject), AuObjectToJson(*page.PanelObject));
  return o;
}

bool PageFromJson(const QJsonValue& json, TPageData& page, QString& error) {
  return PageFromJsonAt(json, page, error, QString());
}

// Writes Format first, then the project fields, Extras only when it is non-empty, and Forms last.
// Each page is loaded from its stored form, so one form that cannot be loaded stops the whole
// write, and the message carries that form's name.
bool ProjectToJson(QJsonObject& json, QString& error) {
  TJsonFieldWriter w;
  w.Json = QJsonObject{{Key(K::Format), Key(K::FormatName)}};
  TMenuProject::Visit(Project, w);
  json = std::move(w.Json);
  if (!Project.Extras.isEmpty()) json.insert(Key(K::Extras), Project.Extras);
  QJsonArray forms;
  for (const auto& form : Project.Forms) {
    TPageData page;
    TError e;
    if (!LoadFormData(*form, page, &e)) {
      error = QStringLiteral("page \"") + form->FormName + QStringLiteral("\": ") + e.Message();
      return false;
    }
    QJsonObject f{{Key(K::FormName), StringToJson(form->FormName)}, {Key(K::Page), PageToJson(page)}};
    // The outline that the panel's objects give. The stored outline is written only when
    // SameOutline finds it differs, for example when it lists a child the panel lacks.
    TObjectInfo derived;
    if (page.PanelObject) BuildObjectInfo(*page.PanelObject, derived);
    if (form->ObjectInfo && !SameOutline(*form->ObjectInfo, derived))
      f.insert(Key(K::ObjectInfo), ObjectInfoToJson(*form->ObjectInfo));
    forms.append(f);
  }
  json.insert(Key(K::Forms), forms);
  return true;
}

bool ProjectFromJson(const QJsonObject& json, QString& error, QStringList* unusedKeys) {
  // Without unusedKeys the read runs with no key audit.
  if (!unusedKeys) return ProjectFromJsonAudited(json, error);
  // The audit is set up before the read and asked afterwards for the keys that the read left
  // unused.
  TJsonKeyAudit audit;
  const bool ok = ProjectFromJsonAudited(json, error);
  // A read that stopped early left keys unread that are no fault of their own.
  *unusedKeys = ok ? audit.UnusedKeys() : QStringList();
  return ok;
}

bool DumpProjectFileAsJson(const QString& fileName, QJsonObject& json, QString& error) {
  // Either form of file: the summary holds the project it carries, outlines included.
  TProjectFileSummary summary;
  TError e;
  if (!InspectProjectFile(fileName, summary, e)) {
    error = e.Message();
    return false;
  }
  // The global Project is replaced by the file's project for the dump and reset again afterwards,
  // so a project held before the call is not kept. When the file cannot be inspected, Project is
  // left as it was.
  ResetProject(false);
  Project = std::move(summary.Project);
  // SourceFileName points at the dumped file while ProjectToJson runs, because pages not held in
  // memory are read from their range of SourceFileName. It is restored before the reset.
  const QString previousSource = SourceFileName;
  SourceFileName = fileName;
  const bool dumped = ProjectToJson(json, error);
  SourceFileName = previousSource;
  ResetProject(false);
  return dumped;
}

bool WriteProjectFileFromJson(const QJsonObject& json, const QString& fileName, QString& error) {
  // ProjectFromJson leaves Project unchanged on failure, but it is reset here as well, so Project
  // ends up reset after either outcome.
  if (!ProjectFromJson(json, error)) {
    ResetProject(false);
    return false;
  }
  TError e;
  // Saves the project just read from json to fileName, then resets it whether or not the save
  // worked.
  const bool ok = SaveProjectToFile(fileName, QString(), e);
  if (!ok) error = e.Message();
  ResetProject(false);
  return ok;
}
