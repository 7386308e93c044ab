/*
 * Reads and writes the project's language settings as one JSON object kept under the project extra
 * named by Key. Reading fills in the defaults for absent keys. Writing drops each key whose value
 * is the default, and drops the whole object once nothing is left in it.
 */
#include "texts/LanguageSettings.h"

#include <QJsonObject>
#include <algorithm>

#include "model/ProjectExtras.h"

namespace {
const QString Key = QStringLiteral("languages");
const QString CodeKey = QStringLiteral("code");
const QString SwitchKey = QStringLiteral("switch");
const QString FontLimitKey = QStringLiteral("fontLimitMB");
}  // namespace

TLanguageSettings LanguageSettingsOf(const TMenuProject& project) {
  const QJsonObject json = ProjectExtra(project, Key).toObject();
  TLanguageSettings settings;
  settings.Code = json.value(CodeKey).toString();
  settings.OfferSwitch = json.value(SwitchKey).toBool(false);
  // A stored limit outside 0 to 4096 is pulled to the nearer bound, so 9000 reads back as 4096; an
  // absent or non-numeric value gives DefaultFontLimitMB.
  settings.FontLimitMB = std::clamp(json.value(FontLimitKey).toInt(TLanguageSettings::DefaultFontLimitMB), 0, 4096);
  return settings;
}

bool SetLanguageSettings(TMenuProject& project, const TLanguageSettings& settings) {
  // Other keys a later version adds under "languages" stay as they are.
  QJsonObject json = ProjectExtra(project, Key).toObject();
  auto put = [&](const QString& key, const QJsonValue& value, bool isDefault) {
    if (isDefault)
      json.remove(key);
    else
      json.insert(key, value);
  };
  put(CodeKey, settings.Code, settings.Code.isEmpty());
  put(SwitchKey, settings.OfferSwitch, !settings.OfferSwitch);
  put(FontLimitKey, settings.FontLimitMB, settings.FontLimitMB == TLanguageSettings::DefaultFontLimitMB);
  // An emptied object is passed as an undefined value rather than as {}.
  return SetProjectExtra(project, Key, json.isEmpty() ? QJsonValue() : QJsonValue(json));
}
