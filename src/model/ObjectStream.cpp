/*
 * Writes and reads the binary stream form of menu items and object trees, creates new objects on a
 * grid, and copies objects to and pastes them from a clipboard byte stream. Each record runs
 * inside Guarded with its own code, takes a depth guard and a version, then its fields in a fixed
 * order that writer and reader must share. Children follow their parent as a count and recursive
 * records. The parent's kind is passed down, so CanHoldChild is checked at every level on both
 * sides. The reader drops an object's old children and payload before rebuilding them.
 */
#include "model/ObjectStream.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <limits>

#include "model/Actions.h"

// A tab notebook holds only tab sheets, and a tab sheet may sit only in a notebook. Every other
// pairing passes here; whether a parent takes children at all is checked by callers such as
// AddNewObject.
bool CanHoldChild(TObjectType parentKind, TObjectType childKind) {
  if (parentKind == otTabNotebook) return childKind == otTabSheet;
  return childKind != otTabSheet;
}

namespace {

// The six event lists in stream order.
template <class Object>
auto EventLists(Object& o) {
  // Pointers in the stream's fixed order; the template serves both const and mutable objects, so
  // writer and reader walk the same list.
  return std::array{&o.OnClickActions, &o.OnDblClickActions,  &o.OnEnterActions,
                    &o.OnLeaveActions, &o.OnMouseDownActions, &o.OnMouseUpActions};
}
}  // namespace

// ---- menu items ----

bool WriteMenuItem(TStream& s, const TMenuItem& item) {
  return Guarded(s, ObjectCodes::MenuItemWrite, [&] {
    TDepthGuard depth(s);
    if (!depth.Ok()) return false;
    WriteVersion(s);
    // The field order must match ReadMenuItem exactly, since the stream carries no field names.
    if (!WriteString(s, item.Caption) || !WriteString(s, item.Hint)) return false;
    s.Write<TShortCut>(item.ShortCut);
    s.WriteBool(item.RadioItem);
    s.WriteByte(item.GroupIndex);
    s.WriteBool(item.Enabled);
    s.WriteBool(item.Default);
    s.WriteBool(item.Checked);
    s.WriteBool(item.AutoCheck);
    s.WriteBool(item.Visible);
    // The bitmap is kept in the graphic form it was given; an empty one is written as no picture.
    if (!WritePicture(s, item.Bitmap)) return false;
    // Sub-items follow as a count and then each item's full record. Each nested call takes its own
    // depth guard, and a record whose guard is not Ok is not written.
    s.WriteInt(static_cast<int32_t>(item.Items.size()));
    for (const TMenuItem& sub : item.Items)
      if (!WriteMenuItem(s, sub)) return false;
    return true;
  });
}

bool ReadMenuItem(TStream& s, TMenuItem* item) {
  return Guarded(s, ObjectCodes::MenuItemRead, [&] {
    TDepthGuard depth(s);
    if (!depth.Ok()) return false;
    if (!CheckVersion(s)) return false;
    // Fields go to a local item first, so the target changes only after the fixed fields and the
    // picture have been read. A null item parses the record and its sub-items without keeping
    // them.
    TMenuItem v;
    v.Caption = ReadStringOrAbort(s);
    v.Hint = ReadStringOrAbort(s);
    v.ShortCut = s.Read<TShortCut>();
    v.RadioItem = s.ReadBool();
    v.GroupIndex = s.ReadByte();
    v.Enabled = s.ReadBool();
    v.Default = s.ReadBool();
    v.Checked = s.ReadBool();
    v.AutoCheck = s.ReadBool();
    v.Visible = s.ReadBool();
    if (!ReadPicture(s, v.Bitmap)) return false;
    if (item) {
      item->Caption = std::move(v.Caption);
      item->Hint = std::move(v.Hint);
      item->ShortCut = v.ShortCut;
      item->RadioItem = v.RadioItem;
      item->GroupIndex = v.GroupIndex;
      item->Enabled = v.Enabled;
      item->Default = v.Default;
      item->Checked = v.Checked;
      item->AutoCheck = v.AutoCheck;
      item->Visible = v.Visible;
      item->Bitmap = std::move(v.Bitmap);
      // Old sub-items are dropped before new ones are appended; a failure in a later sub-item
      // leaves those read so far.
      item->Items.clear();
    }
    const int32_t n = s.ReadCount(ObjectSizes::MinMenuItem);
    for (int32_t i = 0; i < n; ++i) {
      TMenuItem* sub = nullptr;
      if (item) sub = &item->Items.emplace_back();
      if (!ReadMenuItem(s, sub)) return false;
    }
    return true;
  });
}

// ---- objects ----

bool WriteAuObject(TStream& s, const TAuObject& object, std::optional<TObjectType> parentKind) {
  return Guarded(s, ObjectCodes::ObjectWrite, [&] {
    TDepthGuard depth(s);
    if (!depth.Ok()) return false;
    WriteVersion(s);
    if (!WriteString(s, object.ObjectName) || !WriteString(s, object.Hint)) return false;
    s.WriteEnum(object.ObjectType);
    s.WriteBool(object.Enable);
    s.WriteBool(object.Visible);
    s.WriteEnum(object.Align);
    s.WriteBool(object.Locked);
    s.WriteBool(object.MoveHandle);
    s.Write<TCursor>(object.Cursor);
    s.WriteInt(object.Left);
    s.WriteInt(object.Top);
    s.WriteInt(object.Width);
    s.WriteInt(object.Height);
    for (const TAuActions* list : EventLists(object))
      if (!WriteActions(s, *list)) return false;
    s.WriteInt(static_cast<int32_t>(object.PopupMenu.size()));
    for (const TMenuItem& item : object.PopupMenu)
      if (!WriteMenuItem(s, item)) return false;
    // A kind outside the facts table fails the stream with UnknownObjectTypeText after the common
    // header has been written.
    if (!IsKnownKind(object.ObjectType)) {
      s.Fail(TError::Plain(UnknownObjectTypeText));
      return false;
    }
    // A tree no reader would accept back, or a payload of another kind, is refused here rather
    // than written.
    if (parentKind && !CanHoldChild(*parentKind, object.ObjectType)) return false;
    if (!object.Payload || object.Payload->Kind() != object.ObjectType) return false;
    if (!object.Payload->Write(s)) return false;
    s.WriteInt(static_cast<int32_t>(object.Objects.size()));
    for (const auto& child : object.Objects)
      if (!WriteAuObject(s, *child, object.ObjectType)) return false;
    return true;
  });
}

bool ReadAuObject(TStream& s, TAuObject& object, std::optional<TObjectType> parentKind) {
  return Guarded(s, ObjectCodes::ObjectRead, [&] {
    TDepthGuard depth(s);
    if (!depth.Ok()) return false;
    if (!CheckVersion(s)) return false;
    // Header fields go straight into object in the writer's order; on a failure, the object keeps
    // whatever was read up to that point.
    object.ObjectName = ReadStringOrAbort(s);
    object.Hint = ReadStringOrAbort(s);
    object.ObjectType = s.ReadEnum<TObjectType>();
    object.Enable = s.ReadBool();
    object.Visible = s.ReadBool();
    object.Align = s.ReadEnum<TAlign>();
    object.Locked = s.ReadBool();
    object.MoveHandle = s.ReadBool();
    object.Cursor = s.Read<TCursor>();
    object.Left = s.ReadInt();
    object.Top = s.ReadInt();
    object.Width = s.ReadInt();
    object.Height = s.ReadInt();
    for (TAuActions* list : EventLists(object))
      if (!ReadActions(s, *list)) return false;

    const int32_t popupCount = s.ReadCount(ObjectSizes::MinMenuItem);
    object.PopupMenu.clear();
    for (int32_t i = 0; i < popupCount; ++i)
      if (!ReadMenuItem(s, &object.PopupMenu.emplace_back())) return false;

    // Children and payload are dropped before the kind check, so a failed read never leaves those
    // of an earlier object.
    object.Objects.clear();
    object.Payload.reset();
    if (!IsKnownKind(object.ObjectType) || (parentKind && !CanHoldChild(*parentKind, object.ObjectType))) {
      s.Fail(TError::Plain(UnknownObjectTypeText));
      return false;
    }
    // The payload built for the kind just read reads its own fields; a null payload ends the read
    // without a stream error here.
    object.Payload = NewPayload(object.ObjectType);
    if (!object.Payload || !object.Payload->Read(s)) return false;

    const int32_t childCount = s.ReadCount(ObjectSizes::MinObject);
    object.Objects.reserve(childCount);
    // Each child is read with this object's kind as its parent and is added only after its whole
    // record has been read.
    for (int32_t i = 0; i < childCount; ++i) {
      auto child = NewAuObject();
      if (!ReadAuObject(s, *child, object.ObjectType)) return false;
      object.Objects.push_back(std::move(child));
    }
    return true;
  });
}

// ---- new objects ----

std::unique_ptr<TAuObject> NewAuObject(TObjectType kind, const QString& name) {
  auto payload = NewPayload(kind);
  if (!payload) return nullptr;
  auto object = NewAuObject();
  object->ObjectType = kind;
  object->ObjectName = name;
  // The new object takes the payload's default size; Left and Top keep whatever NewAuObject() gave
  // them.
  const QSize size = payload->DefaultSize();
  object->Width = size.width();
  object->Height = size.height();
  object->Payload = std::move(payload);
  return object;
}

int SnapToGrid(int value, int grid) {
  if (grid <= 0) return value;
  // Rounds to the nearest multiple by adding half the grid before integer division. E.g. value 13
  // with grid 8 gives (4 + 13) / 8 * 8 = 16, and 11 gives 8. A grid of zero or less leaves the
  // value unchanged.
  return ((grid / 2) + value) / grid * grid;
}

PAuObject AddNewObject(TAuObject& container, TObjectType kind, int x, int y, bool snapToGrid, int gridX, int gridY) {
  // A tab notebook is not a container kind in the facts table, yet it takes its tab sheets as
  // children, so it is accepted here too.
  const bool holds = IsContainerKind(container.ObjectType) || container.ObjectType == otTabNotebook;
  if (!holds || !CanHoldChild(container.ObjectType, kind)) return nullptr;
  auto object = NewAuObject(kind, GetNewChildName(&container, kind));
  if (!object) return nullptr;
  if (snapToGrid) {
    x = SnapToGrid(x, gridX);
    y = SnapToGrid(y, gridY);
  }
  object->Left = x;
  object->Top = y;
  // The object's first text starts as its new name. The returned pointer refers to the object now
  // owned by container.Objects.
  object->Payload->SetFirstText(object->ObjectName);
  container.Objects.push_back(std::move(object));
  return container.Objects.back().get();
}

// ---- clipboard form ----

std::vector<const TAuObject*> ObjectsToCopy(const std::vector<TAuObject*>& selected) {
  std::vector<const TAuObject*> objects;
  for (const TAuObject* object : selected)
    if (object->ObjectType != otTabSheet) objects.push_back(object);
  return objects;
}

bool WriteObjectsClipboardStream(const std::vector<const TAuObject*>& objects, QByteArray& stream, TError* error) {
  return WriteToBytes(stream, error, [&](TStream& s) {
    return Guarded(s, ObjectCodes::ObjectWrite, [&] {
      // The clipboard form is a count of top-level objects, each written with no parent kind; a
      // null entry makes the whole write fail.
      s.WriteInt(static_cast<int32_t>(objects.size()));
      for (const TAuObject* object : objects)
        if (!object || !WriteAuObject(s, *object)) return false;
      return true;
    });
  });
}

bool CopyObjectsToClipboardStream(const std::vector<TAuObject*>& selected, QByteArray& stream, TError* error) {
  const auto objects = ObjectsToCopy(selected);
  // If nothing is left after filtering, this returns false without touching stream or error.
  if (objects.empty()) return false;
  return WriteObjectsClipboardStream(objects, stream, error);
}

bool PasteObjectsFromClipboardStream(TAuObject& container, const QByteArray& stream, int dx, int dy, QSize bounds,
                                     std::vector<PAuObject>* pasted, TError* error) {
  // The bytes are copied because QBuffer needs a mutable array; the buffer is only ever read.
  QByteArray bytes = stream;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TStream s(&buffer);
  const bool ok = Guarded(s, ObjectCodes::ObjectRead, [&] {
    const int32_t n = s.ReadCount(ObjectSizes::MinObject);
    for (int32_t i = 0; i < n; ++i) {
      auto object = NewAuObject();
      // Each object is checked against the container's kind as its parent, then renamed if its
      // name clashes within the container.
      if (!ReadAuObject(s, *object, container.ObjectType)) return false;
      MakeChildNameUnique(&container, *object, true);
      // In 64 bits: stored bounds may be anything a file holds.
      qint64 left = qint64(object->Left) + dx;
      qint64 top = qint64(object->Top) + dy;
      // The object is moved by dx and dy, then pulled back when bounds are valid so its right and
      // bottom edges fit. E.g. Left 100, dx 10, bounds width 300 and Width 250 give min(110, 50) =
      // 50.
      if (bounds.isValid()) {
        left = std::min(left, qint64(bounds.width()) - object->Width);
        top = std::min(top, qint64(bounds.height()) - object->Height);
      }
      constexpr qint64 maxInt = std::numeric_limits<int32_t>::max();
      // Negative results become 0 and values past the 32-bit maximum are capped, so extreme stored
      // coordinates cannot overflow int32_t.
      object->Left = int32_t(std::clamp<qint64>(left, 0, maxInt));
      object->Top = int32_t(std::clamp<qint64>(top, 0, maxInt));
      container.Objects.push_back(std::move(object));
      // Objects already appended stay in the container even if a later one fails; pasted lists
      // them in order.
      if (pasted) pasted->push_back(container.Objects.back().get());
    }
    return true;
  });
  // error receives the stream's error only when the paste failed.
  if (!ok && error) *error = s.Error();
  return ok;
}
