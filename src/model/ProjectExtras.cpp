/*
 * Keeps Menuvia's extra settings in TMenuProject::Extras and moves them to and from the trailer
 * after the settings block. SettingsBlockEnd finds where the trailer begins, WriteProjectExtras
 * emits it, and ReadProjectExtras checks and parses it. The overload without a project marks
 * ProjectChanged only on a real change.
 */
#include "model/ProjectExtras.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

#include "model/Globals.h"
#include "model/Project.h"

QJsonValue ProjectExtra(const TMenuProject& project, const QString& key) { return project.Extras.value(key); }

bool SetProjectExtra(TMenuProject& project, const QString& key, const QJsonValue& value) {
  if (value.isNull() || value.isUndefined()) {
    if (!project.Extras.contains(key)) return false;
    project.Extras.remove(key);
    return true;
  }
  // An equal value counts as no change, so the project is not marked changed.
  if (project.Extras.value(key) == value) return false;
  project.Extras.insert(key, value);
  return true;
}

bool SetProjectExtra(const QString& key, const QJsonValue& value) {
  if (!SetProjectExtra(Project, key, value)) return false;
  ProjectChanged = true;
  return true;
}

qint64 SettingsBlockEnd(const TMenuProject& project, qint64 afterTable) {
  qint64 end = afterTable;
  for (const auto& form : project.Forms)
    end = std::max(end, static_cast<qint64>(form->Position) + static_cast<qint64>(form->Length));
  return end;
}

void WriteProjectExtras(TStream& output, const QJsonObject& extras) {
  if (extras.isEmpty()) return;
  const QByteArray json = QJsonDocument(extras).toJson(QJsonDocument::Compact);
  output.Write<uint32_t>(ProjectExtrasMagic);
  output.WriteInt(static_cast<int32_t>(json.size()));
  output.WriteRaw(json.constData(), json.size());
}

TExtrasRead ReadProjectExtras(QIODevice& device, qint64 blockEnd, qint64 end, QJsonObject& extras) {
  // Extras is cleared first, so any result but Read leaves it empty.
  extras = {};
  // Fewer than 8 bytes cannot hold a magic and a length, so this counts as no trailer rather than
  // damage.
  if (blockEnd < 0 || end - blockEnd < 8 || !device.seek(blockEnd)) return TExtrasRead::None;
  uint32_t head[2] = {0, 0};
  if (device.read(reinterpret_cast<char*>(head), 8) != 8 || head[0] != ProjectExtrasMagic) return TExtrasRead::None;
  // Going through int32 turns a length word with its top bit set into a negative value, which the
  // next check rejects as Damaged.
  const qint64 length = static_cast<int32_t>(head[1]);
  if (length < 0 || length > MaxProjectExtrasBytes || length > end - blockEnd - 8) return TExtrasRead::Damaged;
  const QByteArray json = device.read(length);
  if (json.size() != length) return TExtrasRead::Damaged;
  QJsonParseError parsed;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parsed);
  if (parsed.error != QJsonParseError::NoError || !document.isObject()) return TExtrasRead::Damaged;
  extras = document.object();
  return TExtrasRead::Read;
}
