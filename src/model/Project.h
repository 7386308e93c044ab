// The project model: project settings, the page table, object outlines, page objects, menu items
// and action lists. Plain records with value semantics where copies are cheap and deep (actions,
// menu items), owned pointers where records are referred to by address (objects, pages).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "model/Stream.h"
#include "model/Types.h"

struct TAuAction;

// A menu item's hint in its field list: a visitor with an EncodedHint of its own (the JSON form
// shows an encoded hint as the item's name and click actions) gets it, every other one sees the
// plain string (model/FieldVisitors.h).
template <class V>
void EncodedHint(V& v, const char* name, auto& hint) {
  if constexpr (requires(V & x) { x.EncodedHint(name, hint); })
    v.EncodedHint(name, hint);
  else
    v(name, hint);
}

// An ordered action list; order is execution order.
struct TAuActions {
  std::vector<TAuAction> Actions;

  bool IsEmpty() const { return Actions.empty(); }
  bool operator==(const TAuActions&) const;
};

struct TAuAction {
  TCommandType Command = ctOpenRunFile;
  QString Param1, Param2, Param3;
  bool OptionBool = false;
  int32_t OptionInt = 0;
  std::optional<TPicture> Picture;  // none, or a picture (which may itself be empty)
  std::optional<TFont> Font;
  TAuActions Actions1, Actions2;

  bool operator==(const TAuAction&) const = default;

  // The fields (model/FieldVisitors.h); the action stream (model/Actions.cpp) writes them in its
  // own form, with presence counts for the picture and the font.
  template <class Self, class V>
  static void Visit(Self& a, V& v) {
    v("Command", a.Command);
    v("Param1", a.Param1);
    v("Param2", a.Param2);
    v("Param3", a.Param3);
    v("OptionBool", a.OptionBool);
    v("OptionInt", a.OptionInt);
    v("Picture", a.Picture);
    v("Font", a.Font);
    v("Actions1", a.Actions1);
    v("Actions2", a.Actions2);
  }
};

inline bool TAuActions::operator==(const TAuActions& other) const { return Actions == other.Actions; }

// Releases every action of the list (nested lists, pictures and fonts with them).
void ClearActions(TAuActions& actions);

// One item of a page's main menu or of an object's popup menu. Its click actions travel inside
// Hint (see ActionsToHint).
struct TMenuItem {
  QString Caption;
  QString Hint;
  TShortCut ShortCut = 0;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  bool Enabled = true;
  bool Default = false;
  bool Checked = false;
  bool AutoCheck = false;
  bool Visible = true;
  TPicture Bitmap;  // stored as a "TBitmap" picture when not empty
  std::vector<TMenuItem> Items;

  bool operator==(const TMenuItem&) const = default;

  // The fields (model/FieldVisitors.h); the menu stream writes them in its own order.
  template <class Self, class V>
  static void Visit(Self& m, V& v) {
    v("Caption", m.Caption);
    EncodedHint(v, "Hint", m.Hint);
    v("ShortCut", m.ShortCut);
    v("RadioItem", m.RadioItem);
    v("GroupIndex", m.GroupIndex);
    v("Enabled", m.Enabled);
    v("Default", m.Default);
    v("Checked", m.Checked);
    v("AutoCheck", m.AutoCheck);
    v("Visible", m.Visible);
    v("Bitmap", m.Bitmap);
    v("Items", m.Items);
  }
};

// The stored properties of one object kind, beyond the common record. Each kind has its own
// subclass with the kind's constructor defaults; controls render from it and the designer edits it.
class TObjectPayload {
 public:
  virtual ~TObjectPayload() = default;
  virtual TObjectType Kind() const = 0;
  virtual std::unique_ptr<TObjectPayload> Clone() const = 0;
  // The kind's SaveToStream / LoadFromStream, each with its own error codes.
  virtual bool Write(TStream& s) const = 0;
  virtual bool Read(TStream& s) = 0;
  // The lossless text form (field names as stored names).
  virtual QJsonObject ToJson() const = 0;
  virtual bool FromJson(const QJsonObject& json, QString& error) = 0;
  virtual bool Equals(const TObjectPayload& other) const = 0;
  // The size a new object of the kind gets (its control's own default size).
  virtual QSize DefaultSize() const { return {100, 100}; }
  // A new object's first visible text (its caption or lines) is its name, for kinds that show one.
  virtual void SetFirstText(const QString& text) { (void)text; }
};

// The payload of a kind with that kind's defaults; null for a value outside the kind table.
std::unique_ptr<TObjectPayload> NewPayload(TObjectType kind);

struct TAuObject;
using PAuObject = TAuObject*;

// The stored common properties of an object: plain values, copied and compared as a whole.
struct TAuObjectProps {
  QString ObjectName;
  TObjectType ObjectType = otPanel;
  TAlign Align = alNone;
  bool Enable = true;
  bool Visible = true;
  bool Locked = false;
  bool MoveHandle = false;
  TCursor Cursor = 0;
  QString Hint;
  int32_t Left = 0, Top = 0, Width = 100, Height = 100;
  TAuActions OnClickActions, OnDblClickActions, OnEnterActions, OnLeaveActions, OnMouseDownActions, OnMouseUpActions;
  std::vector<TMenuItem> PopupMenu;  // top-level popup items; empty: no popup menu

  bool operator==(const TAuObjectProps&) const = default;

  // The common fields (model/FieldVisitors.h); the object stream writes them in its own order.
  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("ObjectName", p.ObjectName);
    v("ObjectType", p.ObjectType);
    v("Hint", p.Hint);
    v("Enable", p.Enable);
    v("Visible", p.Visible);
    v("Align", p.Align);
    v("Locked", p.Locked);
    v("MoveHandle", p.MoveHandle);
    v("Cursor", p.Cursor);
    v("Left", p.Left);
    v("Top", p.Top);
    v("Width", p.Width);
    v("Height", p.Height);
    v("OnClickActions", p.OnClickActions);
    v("OnDblClickActions", p.OnDblClickActions);
    v("OnEnterActions", p.OnEnterActions);
    v("OnLeaveActions", p.OnLeaveActions);
    v("OnMouseDownActions", p.OnMouseDownActions);
    v("OnMouseUpActions", p.OnMouseUpActions);
    v("PopupMenu", p.PopupMenu);
  }
};

// One object of a page. Referred to by address (controls, the designer), so not copyable: Clone
// makes a deep copy on purpose.
struct TAuObject : TAuObjectProps {
  std::vector<std::unique_ptr<TAuObject>> Objects;  // children in z-order and stream order
  std::unique_ptr<TObjectPayload> Payload;          // the kind's own properties
  // The live control showing this record, when there is one. Its parent widget owns it; a record
  // and its control die together, so releasing the record releases the control too.
  QPointer<QObject> Control;

  TAuObject() = default;
  ~TAuObject();
  TAuObject(const TAuObject&) = delete;
  TAuObject& operator=(const TAuObject&) = delete;

  TAuObjectProps& Props() { return *this; }
  const TAuObjectProps& Props() const { return *this; }

  // A deep copy: children, actions, popup menu and payload.
  std::unique_ptr<TAuObject> Clone() const;
  // Equality of everything stored.
  bool SameAs(const TAuObject& other) const;
};

// A new record with the common defaults, no children, empty lists and no payload.
std::unique_ptr<TAuObject> NewAuObject();
// Object outline node: names and kinds only, mirroring a page's object tree.
struct TObjectInfo;
using PObjectInfo = TObjectInfo*;
struct TObjectInfo {
  QString ObjectName;
  TObjectType ObjectType = otPanel;
  std::vector<std::unique_ptr<TObjectInfo>> Objects;

  // The node's own fields (model/FieldVisitors.h); its children follow them in every form.
  template <class Self, class V>
  static void Visit(Self& o, V& v) {
    v("ObjectName", o.ObjectName);
    v("ObjectType", o.ObjectType);
  }
};

// One page-table entry.
struct TFormData {
  QString FormName;
  int32_t Position = 0;     // absolute offset of the page stream in SourceFileName
  int32_t OldPosition = 0;  // Position kept while a build rewrites it
  int32_t Length = 0;
  std::unique_ptr<TObjectInfo> ObjectInfo;
  std::optional<QByteArray> FormInfoData;  // the page stream when created or edited since reading
};
using PFormData = TFormData*;

struct TMenuProject {
  QString AppTitle = QStringLiteral("AutoRun CD Menu");
  QString AppOutputFileName = QStringLiteral("autorun");
  TAuActions OnStartActions;
  TAuActions OnExitActions;
  std::vector<std::unique_ptr<TFormData>> Forms;
  TSecurityType SecurityType = stNone;
  QString SecurityUserAuthList = QStringLiteral("AnyLogin,OpenDoor");
  QString SecurityUserAuthLabel = QStringLiteral("User/AuthCode: ");
  QString SecurityPasswordLabel = QStringLiteral("Password: ");
  QString SecurityErrorMessage = QStringLiteral("Invalid user name, password or authentication code.");
  QString SecurityTitle = QStringLiteral("Please input your user name, password or authentication code.");
  QString SecurityOKButtonCaption = QStringLiteral("OK");
  QString SecurityCancelButtonCaption = QStringLiteral("Cancel");
  QString SplashScreenName;
  int32_t SplashScreenTime = 3000;
  QString ExitFormName;
  int32_t ExitFormTime = 3000;
  QString FullScreenName;
  // Menuvia's own settings beyond the stored forms, one key per feature (ProjectExtras.h).
  QJsonObject Extras;

  // The settings (everything but the page table) in the order of the settings block.
  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("SecurityType", p.SecurityType);
    v("AppOutputFileName", p.AppOutputFileName);
    v("SecurityUserAuthList", p.SecurityUserAuthList);
    v("SecurityUserAuthLabel", p.SecurityUserAuthLabel);
    v("SecurityPasswordLabel", p.SecurityPasswordLabel);
    v("SecurityErrorMessage", p.SecurityErrorMessage);
    v("SecurityTitle", p.SecurityTitle);
    v("SecurityOKButtonCaption", p.SecurityOKButtonCaption);
    v("SecurityCancelButtonCaption", p.SecurityCancelButtonCaption);
    v("SplashScreenName", p.SplashScreenName);
    v("SplashScreenTime", p.SplashScreenTime);
    v("ExitFormName", p.ExitFormName);
    v("ExitFormTime", p.ExitFormTime);
    v("FullScreenName", p.FullScreenName);
    v("AppTitle", p.AppTitle);
    v("OnStartActions", p.OnStartActions);
    v("OnExitActions", p.OnExitActions);
  }

  // Index of the first page with exactly this name (case-sensitive), or -1.
  int FindForm(const QString& name) const;
  PFormData FormByName(const QString& name) const;
};

// Sets every project field to its default, releases every page and lets go of the file the pages
// were read from (SourceFile). With makeDefault it then creates the one-page default project
// ("Form1", its new-page stream kept in memory) and sets ProjectChanged.
void ResetProject(bool makeDefault);

// The kind's display name followed by the smallest n ≥ 1 that no direct child bears
// (case-sensitive); "UnknowObject" without a container.
QString GetNewChildName(const TAuObject* container, TObjectType kind);
// Renames object when enabled and a direct child of container already bears its name.
void MakeChildNameUnique(const TAuObject* container, TAuObject& object, bool enabled);
