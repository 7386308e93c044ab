#include "model/JsonForm.h"

#include <QBuffer>
#include <optional>
#include <type_traits>

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/JsonFormFields.h"
#include "model/JsonSupport.h"
#include "model/PageStream.h"
#include "model/ProjectFile.h"
#include "model/ProjectStream.h"

namespace {
constexpr int MaxJsonDepth = StreamLimits::MaxDepth;

namespace K = JsonFields::Keys;
QString Key(const char* name) { return QString::fromLatin1(name); }
QString ElementPath(const QString& path, int i) { return path + u'[' + QString::number(i) + u']'; }

bool ActionsFromJsonAt(const QJsonValue& json, TAuActions& actions, QString& error, int depth, const QString& path);
bool MenuItemsFromJsonAt(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error, int depth,
                         const QString& path);

// Writes the fields of a list into a JSON object.
struct TFormWriter {
  QJsonObject& Json;

  void Put(const char* n, const QJsonValue& v) { Json.insert(QLatin1String(n), v); }
  void operator()(const char* n, const QString& v) { Put(n, StringToJson(v)); }
  void operator()(const char* n, bool v) { Put(n, v); }
  void operator()(const char* n, int32_t v) { Put(n, IntToJson(v)); }
  void operator()(const char* n, int16_t v) { Put(n, IntToJson(v)); }
  void operator()(const char* n, uint16_t v) { Put(n, IntToJson(v)); }
  void operator()(const char* n, uint8_t v) { Put(n, IntToJson(v)); }
  void operator()(const char* n, TColor v) { Put(n, ColorToJson(v)); }
  void operator()(const char* n, const TFont& v) { Put(n, FontToJson(v)); }
  void operator()(const char* n, const TPicture& v) { Put(n, PictureToJson(v)); }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* n, E v) { Put(n, EnumToName(v)); }
  // Only a picture with a graphic is stored; none and empty read back alike.
  void operator()(const char* n, const std::optional<TPicture>& v) {
    if (v && !v->IsEmpty()) Put(n, PictureToJson(*v));
  }
  void operator()(const char* n, const std::optional<TFont>& v) {
    if (v) Put(n, FontToJson(*v));
  }
  void operator()(const char* n, const TAuActions& v) { Put(n, ActionsToJson(v)); }
  void operator()(const char* n, const std::vector<TMenuItem>& v) { Put(n, MenuItemsToJson(v)); }
  void Nested(const char* n, const TStatusBarData& v) { (*this)(n, v); }
  void operator()(const char* n, const TStatusBarData& v) {
    QJsonObject bar;
    TFormWriter w{bar};
    JsonFields::StatusBar(v, w);
    Put(n, bar);
  }
  void operator()(const char* n, const std::vector<TStatusPanel>& v) {
    QJsonArray panels;
    for (const TStatusPanel& p : v) {
      QJsonObject panel;
      TFormWriter w{panel};
      JsonFields::StatusPanel(p, w);
      panels.append(panel);
    }
    Put(n, panels);
  }
  // The hint carries the item's name and click actions; show them as such when the hint is
  // exactly what encoding them gives, else keep the hint as it stands.
  void EncodedHint(const char* n, const QString& hint) {
    TAuActions actions;
    QString again;
    const QString name = HintToName(hint);
    if (hint.contains(QChar(1)) && HintToActions(hint, actions) && ActionsToHint(name, actions, again) &&
        again == hint) {
      Put(K::HintName, StringToJson(name));
      Put(K::HintActions, ActionsToJson(actions));
    } else {
      Put(n, StringToJson(hint));
    }
  }
};

// Reads the fields of a list from a JSON object through r, which keeps the first error. Depth is
// the nesting depth of action lists and menus read from here.
struct TFormReader {
  TJsonReader& r;
  int Depth = 0;

  static QString L(const char* n) { return QLatin1String(n); }
  void operator()(const char* n, QString& v) { r.Get(L(n), v); }
  void operator()(const char* n, bool& v) { r.Get(L(n), v); }
  void operator()(const char* n, int32_t& v) { r.Get(L(n), v); }
  void operator()(const char* n, int16_t& v) { r.Get(L(n), v); }
  void operator()(const char* n, uint16_t& v) { r.Get(L(n), v); }
  void operator()(const char* n, uint8_t& v) { r.Get(L(n), v); }
  void operator()(const char* n, TColor& v) { r.GetColor(L(n), v); }
  void operator()(const char* n, TFont& v) { r.Get(L(n), v); }
  void operator()(const char* n, TPicture& v) { r.Get(L(n), v); }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* n, E& v) { r.GetEnum(L(n), v); }
  void operator()(const char* n, std::optional<TPicture>& v) {
    const QJsonValue j = r.Value(L(n));
    if (j.isUndefined() || j.isNull() || !r.Ok()) return;
    TPicture p;
    QString error;
    if (!PictureFromJson(j, p, error)) return r.Fail(L(n), error);
    v = p;
  }
  void operator()(const char* n, std::optional<TFont>& v) {
    const QJsonValue j = r.Value(L(n));
    if (j.isUndefined() || j.isNull() || !r.Ok()) return;
    TFont f;
    QString error;
    if (!FontFromJson(j, f, error)) return r.Fail(L(n), error);
    v = f;
  }
  void operator()(const char* n, TAuActions& v) {
    const QJsonValue j = r.Value(L(n));
    QString error;
    if (r.Ok() && !ActionsFromJsonAt(j, v, error, Depth, r.PathOf(L(n)))) r.FailAs(error);
  }
  void operator()(const char* n, std::vector<TMenuItem>& v) {
    const QJsonValue j = r.Value(L(n));
    QString error;
    if (r.Ok() && !MenuItemsFromJsonAt(j, v, error, Depth, r.PathOf(L(n)))) r.FailAs(error);
  }
  void Nested(const char* n, TStatusBarData& v) { (*this)(n, v); }
  void operator()(const char* n, TStatusBarData& v) {
    const QJsonValue j = r.Value(L(n));
    if (j.isUndefined() || !r.Ok()) return;
    if (!j.isObject()) return r.Fail(L(n), QStringLiteral("expected an object"));
    TJsonReader inner(j.toObject(), L(n));
    TFormReader sub{inner, Depth};
    JsonFields::StatusBar(v, sub);
    if (!inner.Ok()) r.FailAs(inner.Error());
  }
  void operator()(const char* n, std::vector<TStatusPanel>& v) {
    const QJsonValue j = r.Value(L(n));
    if (j.isUndefined() || !r.Ok()) return;
    if (!j.isArray()) return r.Fail(L(n), QStringLiteral("expected an array"));
    v.clear();
    const QJsonArray list = j.toArray();
    for (int i = 0; i < list.size(); ++i) {
      if (!list[i].isObject()) return r.Fail(L(n), QStringLiteral("expected an object for each panel"));
      TStatusPanel panel;
      TJsonReader pr(list[i].toObject(), QStringLiteral("StatusBar.Panels"), ElementPath(r.PathOf(L(n)), i));
      TFormReader sub{pr, Depth};
      JsonFields::StatusPanel(panel, sub);
      if (!pr.Ok()) return r.FailAs(pr.Error());
      v.push_back(panel);
    }
  }
  // Hint as it stands, or the item's name and click actions to encode into it.
  void EncodedHint(const char* n, QString& hint) {
    const QString name = Key(K::HintName), actionsKey = Key(K::HintActions);
    const bool named = r.Has(name), withActions = r.Has(actionsKey);
    if (r.Has(L(n))) return r.Get(L(n), hint);
    if (!named && !withActions) return;
    QString itemName;
    r.Get(name, itemName);
    TAuActions actions;
    QString error;
    if (!ActionsFromJsonAt(r.Value(actionsKey), actions, error, 0, r.PathOf(actionsKey))) return r.FailAs(error);
    if (!r.Ok()) return;
    if (!ActionsToHint(itemName, actions, hint)) r.FailAs(QStringLiteral("menu item actions cannot be encoded"));
  }
};

bool ActionFromJson(const QJsonValue& json, TAuAction& a, QString& error, int depth, const QString& path) {
  if (!json.isObject()) {
    error = QStringLiteral("action must be an object");
    return false;
  }
  TJsonReader r(json.toObject(), QStringLiteral("action"), path);
  TFormReader v{r, depth + 1};
  JsonFields::Action(a, v);
  if (!r.Ok()) error = r.Error();
  return r.Ok();
}

bool ActionsFromJsonAt(const QJsonValue& json, TAuActions& actions, QString& error, int depth, const QString& path) {
  ClearActions(actions);
  if (json.isUndefined() || json.isNull()) return true;
  if (!json.isArray()) {
    error = QStringLiteral("action list must be an array");
    return false;
  }
  if (depth > MaxJsonDepth) {
    error = QStringLiteral("action lists nested too deeply");
    return false;
  }
  const QJsonArray list = json.toArray();
  for (int i = 0; i < list.size(); ++i) {
    actions.Actions.emplace_back();
    if (!ActionFromJson(list[i], actions.Actions.back(), error, depth, ElementPath(path, i))) return false;
  }
  return true;
}

bool MenuItemFromJsonAt(const QJsonValue& json, TMenuItem& item, QString& error, int depth, const QString& path) {
  if (!json.isObject()) {
    error = QStringLiteral("menu item must be an object");
    return false;
  }
  TJsonReader r(json.toObject(), QStringLiteral("menu item"), path);
  TFormReader v{r, depth};
  JsonFields::MenuItem(item, v);
  if (!r.Ok()) error = r.Error();
  return r.Ok();
}

bool MenuItemsFromJsonAt(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error, int depth,
                         const QString& path) {
  items.clear();
  if (json.isUndefined() || json.isNull()) return true;
  if (!json.isArray()) {
    error = QStringLiteral("menu items must be an array");
    return false;
  }
  if (depth > MaxJsonDepth) {
    error = QStringLiteral("menu items nested too deeply");
    return false;
  }
  const QJsonArray list = json.toArray();
  for (int i = 0; i < list.size(); ++i) {
    items.emplace_back();
    if (!MenuItemFromJsonAt(list[i], items.back(), error, depth + 1, ElementPath(path, i))) return false;
  }
  return true;
}
}  // namespace

// ---- actions and menu items ----

QJsonArray ActionsToJson(const TAuActions& actions) {
  QJsonArray list;
  for (const TAuAction& a : actions.Actions) {
    QJsonObject o;
    TFormWriter w{o};
    JsonFields::Action(a, w);
    list.append(o);
  }
  return list;
}

bool ActionsFromJson(const QJsonValue& json, TAuActions& actions, QString& error) {
  return ActionsFromJsonAt(json, actions, error, 0, QString());
}

QJsonObject MenuItemToJson(const TMenuItem& item) {
  QJsonObject o;
  TFormWriter w{o};
  JsonFields::MenuItem(item, w);
  return o;
}

QJsonArray MenuItemsToJson(const std::vector<TMenuItem>& items) {
  QJsonArray list;
  for (const TMenuItem& item : items) list.append(MenuItemToJson(item));
  return list;
}

bool MenuItemFromJson(const QJsonValue& json, TMenuItem& item, QString& error) {
  item = TMenuItem{};
  return MenuItemFromJsonAt(json, item, error, 0, QString());
}

bool MenuItemsFromJson(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error) {
  return MenuItemsFromJsonAt(json, items, error, 0, QString());
}

// ---- objects ----

namespace {
bool AuObjectFromJsonAt(const QJsonValue& json, TAuObject& object, QString& error, int depth, const QString& path) {
  if (!json.isObject()) {
    error = QStringLiteral("object must be a JSON object");
    return false;
  }
  if (depth > MaxJsonDepth) {
    error = QStringLiteral("objects nested too deeply");
    return false;
  }
  TJsonReader r(json.toObject(), QString(), path);
  TFormReader v{r, 0};
  JsonFields::Object(object.Props(), v);
  const QString where = QStringLiteral("object \"") + object.ObjectName + QStringLiteral("\": ");
  if (!r.Ok()) {
    error = where + r.Error();
    return false;
  }
  object.Payload = NewPayload(object.ObjectType);
  if (!object.Payload) {
    error = where + QStringLiteral("ObjectType: ") +
            TJsonReader::UnknownValueMessage(r.Value(QStringLiteral("ObjectType")), EnumValueNames<TObjectType>());
    return false;
  }
  const QJsonValue payload = r.Value(Key(K::Payload));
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
  object.Objects.clear();
  const QJsonValue children = r.Value(Key(K::Objects));
  if (!children.isUndefined() && !children.isArray()) {
    error = where + QStringLiteral("Objects must be an array");
    return false;
  }
  const QJsonArray list = children.toArray();
  for (int i = 0; i < list.size(); ++i) {
    auto child = NewAuObject();
    if (!AuObjectFromJsonAt(list[i], *child, error, depth + 1, ElementPath(r.PathOf(Key(K::Objects)), i))) return false;
    object.Objects.push_back(std::move(child));
  }
  return true;
}
}  // namespace

QJsonObject AuObjectToJson(const TAuObject& object) {
  QJsonObject o;
  TFormWriter w{o};
  JsonFields::Object(object.Props(), w);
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
bool ObjectInfoFromJsonAt(const QJsonValue& json, TObjectInfo& info, QString& error, int depth, const QString& path) {
  if (!json.isObject() || depth > MaxJsonDepth) {
    error = QStringLiteral("ObjectInfo: expected an object (or nested too deeply)");
    return false;
  }
  TJsonReader r(json.toObject(), QStringLiteral("ObjectInfo"), path);
  TFormReader v{r, 0};
  JsonFields::ObjectInfo(info, v);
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

bool SameOutline(const TObjectInfo& a, const TObjectInfo& b) {
  if (a.ObjectName != b.ObjectName || a.ObjectType != b.ObjectType || a.Objects.size() != b.Objects.size())
    return false;
  for (size_t i = 0; i < a.Objects.size(); ++i)
    if (!SameOutline(*a.Objects[i], *b.Objects[i])) return false;
  return true;
}

bool PageFromJsonAt(const QJsonValue& json, TPageData& page, QString& error, const QString& path) {
  if (!json.isObject()) {
    error = QStringLiteral("page must be an object");
    return false;
  }
  TPageData p;
  TJsonReader r(json.toObject(), QStringLiteral("page"), path);
  TFormReader v{r, 0};
  JsonFields::Page(p.Props(), v);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  const QJsonValue panel = r.Value(Key(K::PanelObject));
  if (!panel.isUndefined()) {
    p.PanelObject = NewAuObject();
    if (!AuObjectFromJsonAt(panel, *p.PanelObject, error, 0, r.PathOf(Key(K::PanelObject)))) return false;
  }
  page = std::move(p);
  return true;
}

bool ProjectFromJsonAudited(const QJsonObject& json, QString& error) {
  TJsonReader r(json, QStringLiteral("project"), QString());
  if (r.Value(Key(K::Format)).toString() != Key(K::FormatName)) {
    error = QStringLiteral("not a Menuvia project (\"Format\" must be \"") + Key(K::FormatName) + QStringLiteral("\")");
    return false;
  }
  r.Has(Key(K::Schema));
  TMenuProject project;
  TFormReader v{r, 0};
  JsonFields::Project(project, v);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  const QJsonValue extras = r.Value(Key(K::Extras));
  if (!extras.isUndefined() && !extras.isObject()) {
    error = QStringLiteral("Extras must be an object");
    return false;
  }
  project.Extras = extras.toObject();
  const QJsonValue forms = r.Value(Key(K::Forms));
  if (!forms.isUndefined() && !forms.isArray()) {
    error = QStringLiteral("Forms must be an array");
    return false;
  }
  const QJsonArray list = forms.toArray();
  for (int i = 0; i < list.size(); ++i) {
    auto form = std::make_unique<TFormData>();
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
  QJsonObject o;
  TFormWriter w{o};
  JsonFields::ObjectInfo(info, w);
  QJsonArray children;
  for (const auto& c : info.Objects) children.append(ObjectInfoToJson(*c));
  o.insert(Key(K::Objects), children);
  return o;
}

bool ObjectInfoFromJson(const QJsonValue& json, TObjectInfo& info, QString& error) {
  return ObjectInfoFromJsonAt(json, info, error, 0, QString());
}

QJsonObject PageToJson(const TPageData& page) {
  QJsonObject o;
  TFormWriter w{o};
  JsonFields::Page(page.Props(), w);
  if (page.PanelObject) o.insert(Key(K::PanelObject), AuObjectToJson(*page.PanelObject));
  return o;
}

bool PageFromJson(const QJsonValue& json, TPageData& page, QString& error) {
  return PageFromJsonAt(json, page, error, QString());
}

bool ProjectToJson(QJsonObject& json, QString& error) {
  json = QJsonObject{{Key(K::Format), Key(K::FormatName)}};
  TFormWriter w{json};
  JsonFields::Project(Project, w);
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
  if (!unusedKeys) return ProjectFromJsonAudited(json, error);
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
  ResetProject(false);
  Project = std::move(summary.Project);
  const QString previousSource = SourceFileName;
  SourceFileName = fileName;
  const bool dumped = ProjectToJson(json, error);
  SourceFileName = previousSource;
  ResetProject(false);
  return dumped;
}

bool WriteProjectFileFromJson(const QJsonObject& json, const QString& fileName, QString& error) {
  if (!ProjectFromJson(json, error)) {
    ResetProject(false);
    return false;
  }
  TError e;
  const bool ok = SaveProjectToFile(fileName, QString(), e);
  if (!ok) error = e.Message();
  ResetProject(false);
  return ok;
}
