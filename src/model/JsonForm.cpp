#include "model/JsonForm.h"

#include <QBuffer>

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/JsonSupport.h"
#include "model/PageStream.h"
#include "model/PayloadBase.h"
#include "model/ProjectFile.h"
#include "model/ProjectStream.h"

namespace {
constexpr int MaxJsonDepth = StreamLimits::MaxDepth;

const QString kCommand = QStringLiteral("Command"), kParam1 = QStringLiteral("Param1"),
              kParam2 = QStringLiteral("Param2"), kParam3 = QStringLiteral("Param3"),
              kOptionBool = QStringLiteral("OptionBool"), kOptionInt = QStringLiteral("OptionInt"),
              kPicture = QStringLiteral("Picture"), kFont = QStringLiteral("Font"),
              kActions1 = QStringLiteral("Actions1"), kActions2 = QStringLiteral("Actions2");

bool ActionsFromJsonAt(const QJsonValue& json, TAuActions& actions, QString& error, int depth);

bool GetString(const QJsonObject& o, const QString& name, QString& v, QString& error) {
  if (!o.contains(name)) return true;
  if (!StringFromJson(o.value(name), v)) {
    error = name + QStringLiteral(": expected a string");
    return false;
  }
  return true;
}

bool ActionFromJson(const QJsonValue& json, TAuAction& a, QString& error, int depth) {
  if (!json.isObject()) {
    error = QStringLiteral("action must be an object");
    return false;
  }
  const QJsonObject o = json.toObject();
  TJsonReader r(o, QStringLiteral("action"));
  r.GetEnum(kCommand, a.Command);
  r.Get(kOptionBool, a.OptionBool);
  r.Get(kOptionInt, a.OptionInt);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  if (!GetString(o, kParam1, a.Param1, error) || !GetString(o, kParam2, a.Param2, error) ||
      !GetString(o, kParam3, a.Param3, error))
    return false;
  if (o.contains(kPicture) && !o.value(kPicture).isNull()) {
    TPicture p;
    if (!PictureFromJson(o.value(kPicture), p, error)) return false;
    a.Picture = p;
  }
  if (o.contains(kFont) && !o.value(kFont).isNull()) {
    TFont f;
    if (!FontFromJson(o.value(kFont), f, error)) return false;
    a.Font = f;
  }
  return ActionsFromJsonAt(o.value(kActions1), a.Actions1, error, depth + 1) &&
         ActionsFromJsonAt(o.value(kActions2), a.Actions2, error, depth + 1);
}

bool ActionsFromJsonAt(const QJsonValue& json, TAuActions& actions, QString& error, int depth) {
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
  for (const QJsonValue& v : json.toArray()) {
    actions.Actions.emplace_back();
    if (!ActionFromJson(v, actions.Actions.back(), error, depth)) return false;
  }
  return true;
}
}  // namespace

QJsonArray ActionsToJson(const TAuActions& actions) {
  QJsonArray list;
  for (const TAuAction& a : actions.Actions) {
    QJsonObject o{{kCommand, EnumToName(a.Command)}, {kParam1, StringToJson(a.Param1)},
                  {kParam2, StringToJson(a.Param2)}, {kParam3, StringToJson(a.Param3)},
                  {kOptionBool, a.OptionBool},       {kOptionInt, a.OptionInt}};
    // Only a picture with a graphic is stored; none and empty read back alike.
    if (a.Picture && !a.Picture->IsEmpty()) o.insert(kPicture, PictureToJson(*a.Picture));
    if (a.Font) o.insert(kFont, FontToJson(*a.Font));
    o.insert(kActions1, ActionsToJson(a.Actions1));
    o.insert(kActions2, ActionsToJson(a.Actions2));
    list.append(o);
  }
  return list;
}

bool ActionsFromJson(const QJsonValue& json, TAuActions& actions, QString& error) {
  return ActionsFromJsonAt(json, actions, error, 0);
}

// ---- menu items ----

namespace {
const QString kCaption = QStringLiteral("Caption"), kHint = QStringLiteral("Hint"), kName = QStringLiteral("Name"),
              kOnClick = QStringLiteral("OnClickActions"), kItems = QStringLiteral("Items"),
              kBitmap = QStringLiteral("Bitmap");

bool MenuItemFromJsonAt(const QJsonValue& json, TMenuItem& item, QString& error, int depth);

bool MenuItemsFromJsonAt(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error, int depth) {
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
  for (const QJsonValue& v : json.toArray()) {
    items.emplace_back();
    if (!MenuItemFromJsonAt(v, items.back(), error, depth + 1)) return false;
  }
  return true;
}

bool MenuItemFromJsonAt(const QJsonValue& json, TMenuItem& item, QString& error, int depth) {
  if (!json.isObject()) {
    error = QStringLiteral("menu item must be an object");
    return false;
  }
  const QJsonObject o = json.toObject();
  TJsonReader r(o, QStringLiteral("menu item"));
  r.Get(QStringLiteral("ShortCut"), item.ShortCut);
  r.Get(QStringLiteral("RadioItem"), item.RadioItem);
  r.Get(QStringLiteral("GroupIndex"), item.GroupIndex);
  r.Get(QStringLiteral("Enabled"), item.Enabled);
  r.Get(QStringLiteral("Default"), item.Default);
  r.Get(QStringLiteral("Checked"), item.Checked);
  r.Get(QStringLiteral("AutoCheck"), item.AutoCheck);
  r.Get(QStringLiteral("Visible"), item.Visible);
  r.Get(kBitmap, item.Bitmap);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  if (!GetString(o, kCaption, item.Caption, error)) return false;
  if (o.contains(kHint)) {
    if (!GetString(o, kHint, item.Hint, error)) return false;
  } else if (o.contains(kName) || o.contains(kOnClick)) {
    QString name;
    TAuActions actions;
    if (!GetString(o, kName, name, error) || !ActionsFromJson(o.value(kOnClick), actions, error)) return false;
    if (!ActionsToHint(name, actions, item.Hint)) {
      error = QStringLiteral("menu item actions cannot be encoded");
      return false;
    }
  }
  return MenuItemsFromJsonAt(o.value(kItems), item.Items, error, depth);
}
}  // namespace

QJsonObject MenuItemToJson(const TMenuItem& item) {
  QJsonObject o{{kCaption, StringToJson(item.Caption)}};
  // The hint carries the item's name and click actions; show them as such when the hint is
  // exactly what encoding them gives, else keep the hint as it stands.
  TAuActions actions;
  QString again;
  const QString name = HintToName(item.Hint);
  if (item.Hint.contains(QChar(1)) && HintToActions(item.Hint, actions) && ActionsToHint(name, actions, again) &&
      again == item.Hint) {
    o.insert(kName, StringToJson(name));
    o.insert(kOnClick, ActionsToJson(actions));
  } else {
    o.insert(kHint, StringToJson(item.Hint));
  }
  o.insert(QStringLiteral("ShortCut"), item.ShortCut);
  o.insert(QStringLiteral("RadioItem"), item.RadioItem);
  o.insert(QStringLiteral("GroupIndex"), item.GroupIndex);
  o.insert(QStringLiteral("Enabled"), item.Enabled);
  o.insert(QStringLiteral("Default"), item.Default);
  o.insert(QStringLiteral("Checked"), item.Checked);
  o.insert(QStringLiteral("AutoCheck"), item.AutoCheck);
  o.insert(QStringLiteral("Visible"), item.Visible);
  o.insert(kBitmap, PictureToJson(item.Bitmap));
  o.insert(kItems, MenuItemsToJson(item.Items));
  return o;
}

QJsonArray MenuItemsToJson(const std::vector<TMenuItem>& items) {
  QJsonArray list;
  for (const TMenuItem& item : items) list.append(MenuItemToJson(item));
  return list;
}

bool MenuItemFromJson(const QJsonValue& json, TMenuItem& item, QString& error) {
  item = TMenuItem{};
  return MenuItemFromJsonAt(json, item, error, 0);
}

bool MenuItemsFromJson(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error) {
  return MenuItemsFromJsonAt(json, items, error, 0);
}

// ---- objects ----

namespace {
const QString kPayload = QStringLiteral("Payload"), kObjects = QStringLiteral("Objects");

bool AuObjectFromJsonAt(const QJsonValue& json, TAuObject& object, QString& error, int depth) {
  if (!json.isObject()) {
    error = QStringLiteral("object must be a JSON object");
    return false;
  }
  if (depth > MaxJsonDepth) {
    error = QStringLiteral("objects nested too deeply");
    return false;
  }
  const QJsonObject o = json.toObject();
  // The common fields; ObjectType first decides the payload below.
  if (!RecordFromJson<TAuObjectProps>(o, object.Props(), error, QStringLiteral("object"))) return false;
  const QString where = QStringLiteral("object \"") + object.ObjectName + QStringLiteral("\": ");
  object.Payload = NewPayload(object.ObjectType);
  if (!object.Payload) {
    error = where + QStringLiteral("unknown object type");
    return false;
  }
  if (o.contains(kPayload)) {
    if (!o.value(kPayload).isObject()) {
      error = where + QStringLiteral("Payload must be an object");
      return false;
    }
    if (!object.Payload->FromJson(o.value(kPayload).toObject(), error)) {
      error = where + error;
      return false;
    }
  }
  object.Objects.clear();
  const QJsonValue children = o.value(kObjects);
  if (!children.isUndefined() && !children.isArray()) {
    error = where + QStringLiteral("Objects must be an array");
    return false;
  }
  for (const QJsonValue& c : children.toArray()) {
    auto child = NewAuObject();
    if (!AuObjectFromJsonAt(c, *child, error, depth + 1)) return false;
    object.Objects.push_back(std::move(child));
  }
  return true;
}
}  // namespace

QJsonObject AuObjectToJson(const TAuObject& object) {
  QJsonObject o = RecordToJson<TAuObjectProps>(object.Props());
  if (object.Payload) o.insert(kPayload, object.Payload->ToJson());
  QJsonArray children;
  for (const auto& child : object.Objects) children.append(AuObjectToJson(*child));
  o.insert(kObjects, children);
  return o;
}

bool AuObjectFromJson(const QJsonValue& json, TAuObject& object, QString& error) {
  return AuObjectFromJsonAt(json, object, error, 0);
}

// ---- pages and projects ----

namespace {
const QString kFormat = QStringLiteral("Format"), kFormatName = QStringLiteral("Menuvia project"),
              kForms = QStringLiteral("Forms"), kFormName = QStringLiteral("FormName"), kPage = QStringLiteral("Page"),
              kObjectInfo = QStringLiteral("ObjectInfo");

bool ObjectInfoFromJsonAt(const QJsonValue& json, TObjectInfo& info, QString& error, int depth) {
  if (!json.isObject() || depth > MaxJsonDepth) {
    error = QStringLiteral("ObjectInfo: expected an object (or nested too deeply)");
    return false;
  }
  TJsonReader r(json.toObject(), QStringLiteral("ObjectInfo"));
  r.Get(QStringLiteral("ObjectName"), info.ObjectName);
  r.GetEnum(QStringLiteral("ObjectType"), info.ObjectType);
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  info.Objects.clear();
  for (const QJsonValue& c : json.toObject().value(kObjects).toArray()) {
    auto child = std::make_unique<TObjectInfo>();
    if (!ObjectInfoFromJsonAt(c, *child, error, depth + 1)) return false;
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

}  // namespace

QJsonObject ObjectInfoToJson(const TObjectInfo& info) {
  QJsonArray children;
  for (const auto& c : info.Objects) children.append(ObjectInfoToJson(*c));
  return QJsonObject{{QStringLiteral("ObjectName"), StringToJson(info.ObjectName)},
                     {QStringLiteral("ObjectType"), EnumToName(info.ObjectType)},
                     {kObjects, children}};
}

bool ObjectInfoFromJson(const QJsonValue& json, TObjectInfo& info, QString& error) {
  return ObjectInfoFromJsonAt(json, info, error, 0);
}

QJsonObject PageToJson(const TPageData& page) {
  QJsonObject o = RecordToJson<TPageProps>(page.Props());
  if (page.PanelObject) o.insert(QStringLiteral("PanelObject"), AuObjectToJson(*page.PanelObject));
  return o;
}

bool PageFromJson(const QJsonValue& json, TPageData& page, QString& error) {
  if (!json.isObject()) {
    error = QStringLiteral("page must be an object");
    return false;
  }
  const QJsonObject o = json.toObject();
  TPageData p;
  if (!RecordFromJson<TPageProps>(o, p.Props(), error, QStringLiteral("page"))) return false;
  if (o.contains(QStringLiteral("PanelObject"))) {
    p.PanelObject = NewAuObject();
    if (!AuObjectFromJson(o.value(QStringLiteral("PanelObject")), *p.PanelObject, error)) return false;
  }
  page = std::move(p);
  return true;
}

bool ProjectToJson(QJsonObject& json, QString& error) {
  json = RecordToJson(Project);
  json.insert(kFormat, kFormatName);
  QJsonArray forms;
  for (const auto& form : Project.Forms) {
    TPageData page;
    TError e;
    if (!LoadFormData(*form, page, &e)) {
      error = QStringLiteral("page \"") + form->FormName + QStringLiteral("\": ") + e.Message();
      return false;
    }
    QJsonObject f{{kFormName, StringToJson(form->FormName)}, {kPage, PageToJson(page)}};
    TObjectInfo derived;
    if (page.PanelObject) BuildObjectInfo(*page.PanelObject, derived);
    if (form->ObjectInfo && !SameOutline(*form->ObjectInfo, derived))
      f.insert(kObjectInfo, ObjectInfoToJson(*form->ObjectInfo));
    forms.append(f);
  }
  json.insert(kForms, forms);
  return true;
}

bool ProjectFromJson(const QJsonObject& json, QString& error) {
  if (json.value(kFormat).toString() != kFormatName) {
    error = QStringLiteral("not a Menuvia project (\"Format\" must be \"") + kFormatName + QStringLiteral("\")");
    return false;
  }
  TMenuProject project;
  TJsonFieldReader r(json, QStringLiteral("project"));
  TMenuProject::Visit(project, r);
  if (!r.Ok()) {
    error = r.Message();
    return false;
  }
  const QJsonValue forms = json.value(kForms);
  if (!forms.isUndefined() && !forms.isArray()) {
    error = QStringLiteral("Forms must be an array");
    return false;
  }
  for (const QJsonValue& v : forms.toArray()) {
    const QJsonObject fo = v.toObject();
    auto form = std::make_unique<TFormData>();
    if (!v.isObject() || !StringFromJson(fo.value(kFormName), form->FormName)) {
      error = QStringLiteral("Forms: each page needs a FormName");
      return false;
    }
    const QString where = QStringLiteral("page \"") + form->FormName + QStringLiteral("\": ");
    TPageData page;
    if (!PageFromJson(fo.value(kPage), page, error)) {
      error = where + error;
      return false;
    }
    TError e;
    if (!StoreFormData(page, *form, &e)) {
      error = where + (e.IsSet() ? e.Message() : QStringLiteral("the page cannot be stored"));
      return false;
    }
    // An outline given in the text is kept as it stands (it may differ from the objects).
    if (fo.contains(kObjectInfo) && !ObjectInfoFromJson(fo.value(kObjectInfo), *form->ObjectInfo, error)) {
      error = where + error;
      return false;
    }
    project.Forms.push_back(std::move(form));
  }
  Project = std::move(project);
  return true;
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
