/*
 * Holds the out-of-line parts of the JSON field visitors. The readers of action lists and menu
 * items build each element through its own TJsonReader and a nested TJsonFieldReader one level
 * deeper, so nested lists are bounded by MaxJsonDepth. The error of the first failing element,
 * with its indexed path, becomes the caller's. The menu-item hint is split into a name and actions
 * only where that split restores it exactly.
 */
#include "model/FieldVisitors.h"

#include "model/Actions.h"
#include "model/JsonFormKeys.h"

namespace {
constexpr int MaxJsonDepth = StreamLimits::MaxDepth;
namespace K = JsonFormKeys;
}  // namespace

// ---- writer ----

void TJsonFieldWriter::EncodedHint(const char* name, const QString& hint) {
  TAuActions actions;
  QString again;
  const QString itemName = HintToName(hint);
  // The split form is written only when decoding the hint and encoding it again gives back the
  // same string; any other hint, including one without QChar(1), is kept whole under its own key,
  // so reading it back reproduces it exactly.
  if (hint.contains(QChar(1)) && HintToActions(hint, actions) && ActionsToHint(itemName, actions, again) &&
      again == hint) {
    Put(K::HintName, StringToJson(itemName));
    Put(K::HintActions, ListToJson(actions.Actions));
  } else {
    Put(name, StringToJson(hint));
  }
}

// ---- reader ----

void TJsonFieldReader::operator()(const char* name, int8_t& v) {
  // Read through a 32-bit value so that an out-of-range number such as 200 is reported rather than
  // wrapped to -56; an absent key leaves wide, and so v, unchanged.
  int32_t wide = v;
  FReader.Get(Key(name), wide);
  if (wide < -128 || wide > 127)
    FReader.Fail(Key(name), QStringLiteral("expected a signed byte value"));
  else
    v = static_cast<int8_t>(wide);
}

void TJsonFieldReader::operator()(const char* name, std::optional<TPicture>& v) {
  const QJsonValue j = FReader.Value(Key(name));
  // An absent or null value, or a reader that has already failed, leaves the optional as it was.
  if (j.isUndefined() || j.isNull() || !FReader.Ok()) return;
  TPicture p;
  QString error;
  if (!PictureFromJson(j, p, error)) return FReader.Fail(Key(name), error);
  v = p;
}

void TJsonFieldReader::operator()(const char* name, std::optional<TFont>& v) {
  const QJsonValue j = FReader.Value(Key(name));
  if (j.isUndefined() || j.isNull() || !FReader.Ok()) return;
  TFont f;
  QString error;
  if (!FontFromJson(j, f, error)) return FReader.Fail(Key(name), error);
  v = f;
}

void TJsonFieldReader::operator()(const char* name, TAuActions& v) {
  const QJsonValue j = FReader.Value(Key(name));
  QString error;
  if (FReader.Ok() && !ReadActions(j, v, error, FDepth, FReader.PathOf(Key(name)))) FReader.FailAs(error);
}

void TJsonFieldReader::operator()(const char* name, std::vector<TMenuItem>& v) {
  const QJsonValue j = FReader.Value(Key(name));
  QString error;
  if (FReader.Ok() && !ReadMenuItems(j, v, error, FDepth, FReader.PathOf(Key(name)))) FReader.FailAs(error);
}

void TJsonFieldReader::EncodedHint(const char* name, QString& hint) {
  const QString nameKey = Key(K::HintName), actionsKey = Key(K::HintActions);
  const bool named = FReader.Has(nameKey), withActions = FReader.Has(actionsKey);
  // The plain key wins when both forms are present; with neither form present the hint keeps its
  // value.
  if (FReader.Has(Key(name))) return FReader.Get(Key(name), hint);
  if (!named && !withActions) return;
  QString itemName;
  FReader.Get(nameKey, itemName);
  TAuActions actions;
  QString error;
  // Depth starts at 0 here: the hint's actions are counted on their own.
  if (!ReadActions(FReader.Value(actionsKey), actions, error, 0, FReader.PathOf(actionsKey)))
    return FReader.FailAs(error);
  // Reading the name may have failed, so that is checked before encoding.
  if (!FReader.Ok()) return;
  if (!ActionsToHint(itemName, actions, hint)) FReader.FailAs(QStringLiteral("menu item actions cannot be encoded"));
}

bool TJsonFieldReader::ReadActions(const QJsonValue& json, TAuActions& actions, QString& error, int depth,
                                   const QString& path) {
  ClearActions(actions);
  if (json.isUndefined() || json.isNull()) return true;
  if (!json.isArray()) {
    error = QStringLiteral("action list must be an array");
    return false;
  }
  // Each nested list adds one to depth; a list at depth MaxJsonDepth is still read, one level
  // deeper is refused.
  if (depth > MaxJsonDepth) {
    error = QStringLiteral("action lists nested too deeply");
    return false;
  }
  const QJsonArray list = json.toArray();
  for (int i = 0; i < list.size(); ++i) {
    // The element is appended before it is checked, so that the Visit fills it in place.
    actions.Actions.emplace_back();
    if (!list[i].isObject()) {
      error = QStringLiteral("action must be an object");
      return false;
    }
    TJsonReader r(list[i].toObject(), QStringLiteral("action"), ElementPath(path, i));
    TJsonFieldReader v(r, depth + 1);
    TAuAction::Visit(actions.Actions.back(), v);
    if (!r.Ok()) {
      error = r.Error();
      return false;
    }
  }
  return true;
}

bool TJsonFieldReader::ReadMenuItems(const QJsonValue& json, std::vector<TMenuItem>& items, QString& error, int depth,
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
    if (!list[i].isObject()) {
      error = QStringLiteral("menu item must be an object");
      return false;
    }
    TJsonReader r(list[i].toObject(), QStringLiteral("menu item"), ElementPath(path, i));
    TJsonFieldReader v(r, depth + 1);
    // The item's fields are read one level deeper, so any action list or menu among them comes
    // back through operator() sharing one depth count with these lists.
    TMenuItem::Visit(items.back(), v);
    if (!r.Ok()) {
      error = r.Error();
      return false;
    }
  }
  return true;
}
