// The members that give the JSON form of a project its structure around the records' field lists
// (model/FieldVisitors.h): the reader, the writer and the schema of the form all take them from here.
#pragma once

namespace JsonFormKeys {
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
}  // namespace JsonFormKeys
