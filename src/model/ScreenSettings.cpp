/*
 * Reads and writes the three screen flags as a JSON object in the project extras under
 * ScreenSettingsKey. ScreenSettingsOf starts from the defaults and takes each key only when it
 * holds a boolean. Both setters pass defaults as an empty value, which drops the key.
 */
#include "model/ScreenSettings.h"

#include <QJsonValue>

#include "model/Globals.h"
#include "model/Project.h"
#include "model/ProjectExtras.h"

namespace {
constexpr char FitKey[] = "fit";
constexpr char FullScreenKey[] = "fullScreen";
constexpr char AllowEscapeKey[] = "allowEscape";

// A missing or non-boolean value gives the fallback, so a damaged entry loses only that key.
bool BoolOr(const QJsonObject& o, const char* key, bool fallback) {
  const QJsonValue v = o.value(QLatin1String(key));
  return v.isBool() ? v.toBool() : fallback;
}

QJsonValue ToJson(const TScreenSettings& s) {
  const TScreenSettings defaults;
  if (s == defaults) return QJsonValue();  // removes the key: the project keeps its bytes
  return ScreenSettingsJson(s);
}
}  // namespace

TScreenSettings ScreenSettingsOf(const TMenuProject& project) {
  TScreenSettings s;
  const QJsonObject o = ProjectExtra(project, ScreenSettingsKey).toObject();
  s.Fit = BoolOr(o, FitKey, s.Fit);
  s.FullScreen = BoolOr(o, FullScreenKey, s.FullScreen);
  s.AllowEscape = BoolOr(o, AllowEscapeKey, s.AllowEscape);
  return s;
}

bool SetScreenSettings(TMenuProject& project, const TScreenSettings& settings) {
  return SetProjectExtra(project, ScreenSettingsKey, ToJson(settings));
}

bool SetScreenSettings(const TScreenSettings& settings) { return SetProjectExtra(ScreenSettingsKey, ToJson(settings)); }

QString DescribeScreenSettings(const TScreenSettings& s) {
  // Fit is described only when not in full screen; for example, FullScreen false with Fit true
  // gives "pages larger than the screen fit it".
  QString text = s.FullScreen ? QStringLiteral("full screen") : QString();
  if (s.FullScreen)
    text += s.AllowEscape ? QStringLiteral(" (Escape ends it)") : QStringLiteral(" (Escape does not end it)");
  if (!s.FullScreen)
    text = s.Fit ? QStringLiteral("pages larger than the screen fit it") : QStringLiteral("pages keep their size");
  return text;
}

QJsonObject ScreenSettingsJson(const TScreenSettings& s) {
  return QJsonObject{{QLatin1String(FitKey), s.Fit},
                     {QLatin1String(FullScreenKey), s.FullScreen},
                     {QLatin1String(AllowEscapeKey), s.AllowEscape}};
}
