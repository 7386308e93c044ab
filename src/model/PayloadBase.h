// The base of the payload classes: every form of a payload follows its kind's field list
// (model/FieldVisitors.h).
#pragma once

#include <QJsonObject>
#include <memory>

#include "model/FieldVisitors.h"
#include "model/Project.h"

// ---- the payload classes ----

// A payload whose fields the payload class declares itself.
struct TNoFields {
  bool operator==(const TNoFields&) const = default;
};

// The base of every payload class: kind, copy, comparison and the stream and JSON forms, all
// driven by the kind's field list, so the forms cannot drift apart. The list is Self's static
// Visit, its own or that of Fields, a plain record the payload extends when the render layer draws
// from the fields without the payload around them. Self gives WriteCode and ReadCode and, when it
// writes a version other than 0, StoredVersion; a reader accepts every version from 0 up to it.
template <class Self, TObjectType K, class Fields = TNoFields>
class TPayloadOf : public TObjectPayload, public Fields {
 public:
  static constexpr int32_t StoredVersion = 0;
  static constexpr TObjectType ObjectKind = K;

  TObjectType Kind() const override { return K; }
  std::unique_ptr<TObjectPayload> Clone() const override { return std::make_unique<Self>(This()); }
  bool Equals(const TObjectPayload& other) const override {
    const auto* o = dynamic_cast<const Self*>(&other);
    return o && This() == *o;
  }
  bool Write(TStream& s) const override { return WriteFieldsBlock(s, Self::WriteCode, Self::StoredVersion, This()); }
  // A failed read records its error on the stream and leaves the payload unchanged.
  bool Read(TStream& s) override { return ReadFieldsBlock(s, Self::ReadCode, Self::StoredVersion, This()); }
  QJsonObject ToJson() const override { return RecordToJson(This()); }
  // Absent fields keep their current values; on error nothing changes.
  bool FromJson(const QJsonObject& json, QString& error) override { return RecordFromJson(json, This(), error); }

  // The fields of Fields; each kind defaults its comparison on top of it.
  bool operator==(const TPayloadOf& o) const {
    return static_cast<const Fields&>(*this) == static_cast<const Fields&>(o);
  }

 private:
  const Self& This() const { return static_cast<const Self&>(*this); }
  Self& This() { return static_cast<Self&>(*this); }
};
