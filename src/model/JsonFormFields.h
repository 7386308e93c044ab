// The fields of the records the JSON form reads and writes outside the payloads: project settings,
// page properties, status bar, common object properties, actions and menu items. Each list names
// its record's fields once, in the stored names; the reader, the writer and the schema of the form
// are all driven by it (a visitor gets v(name, field) per field), so none of them can miss a field.
// Besides the payloads' value types the lists hold action lists (TAuActions), menu item lists,
// status panels, a picture or font that may be absent (std::optional), and a menu item's hint,
// which the form shows as the item's name and click actions when it encodes them (EncodedHint).
#pragma once

#include "model/PageStream.h"
#include "model/Project.h"

namespace JsonFields {

// The settings of a project other than its page table. This list and the four below are the
// records' own field lists (their static Visit), which the designer's property rows and undo also
// run over; the status bar is a nested record there (v.Nested).
template <class Self, class V>
void Project(Self& p, V& v) {
  TMenuProject::Visit(p, v);
}

template <class Self, class V>
void StatusPanel(Self& p, V& v) {
  TStatusPanel::Visit(p, v);
}

template <class Self, class V>
void StatusBar(Self& b, V& v) {
  TStatusBarData::Visit(b, v);
}

// The page-level values of a page; its panel object follows them in the form.
template <class Self, class V>
void Page(Self& p, V& v) {
  TPageProps::Visit(p, v);
}

// The common properties of an object; its payload and children follow them in the form.
template <class Self, class V>
void Object(Self& o, V& v) {
  TAuObjectProps::Visit(o, v);
}

template <class Self, class V>
void Action(Self& a, V& v) {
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

template <class Self, class V>
void MenuItem(Self& m, V& v) {
  v("Caption", m.Caption);
  v.EncodedHint("Hint", m.Hint);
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

// The outline of a page's objects, kept in the form only where it differs from the objects.
template <class Self, class V>
void ObjectInfo(Self& o, V& v) {
  v("ObjectName", o.ObjectName);
  v("ObjectType", o.ObjectType);
}

// The members that give the form its structure around the lists above.
namespace Keys {
inline constexpr char Format[] = "Format";  // the root's mark, always FormatName
inline constexpr char FormatName[] = "Menuvia project";
inline constexpr char Schema[] = "$schema";  // an editor's reference to the schema, ignored
inline constexpr char Forms[] = "Forms";     // the page table: FormName, Page and ObjectInfo
inline constexpr char Extras[] = "Extras";   // Menuvia's own settings, only when there are any
inline constexpr char FormName[] = "FormName";
inline constexpr char Page[] = "Page";
inline constexpr char ObjectInfo[] = "ObjectInfo";
inline constexpr char PanelObject[] = "PanelObject";  // a page's root object
inline constexpr char Payload[] = "Payload";          // an object's kind-specific fields
inline constexpr char Objects[] = "Objects";          // an object's (or outline node's) children
// A menu item's hint that carries a name and click actions is shown as these two instead.
inline constexpr char HintName[] = "Name";
inline constexpr char HintActions[] = "OnClickActions";
}  // namespace Keys

}  // namespace JsonFields
