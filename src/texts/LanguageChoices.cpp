#include "texts/LanguageChoices.h"

#include <QLocale>

#include "texts/Catalogue.h"
#include "texts/LanguageSettings.h"

QString LanguageDisplayName(const QString& code) {
  const QLocale locale(code);
  if (locale.language() == QLocale::C) return code;
  // A bare "en" is English, not the American English of its default locale.
  QString name = !code.contains(u'_') && locale.language() == QLocale::English ? QStringLiteral("English")
                                                                               : locale.nativeLanguageName();
  if (name.isEmpty()) return code;
  if (code.contains(u'_') && !locale.nativeTerritoryName().isEmpty())
    name += QStringLiteral(" (") + locale.nativeTerritoryName() + u')';
  return name;
}

std::vector<TLanguageChoice> SwitchChoices(const QString& menuFolder, const TLanguageSettings& settings) {
  if (!settings.OfferSwitch) return {};
  // The folder is listed once for both questions: is there a translation, and which.
  const QStringList codes = AvailableLanguages(menuFolder);
  if (codes.isEmpty()) return {};
  std::vector<TLanguageChoice> choices;
  choices.push_back({QString(), settings.Code.isEmpty() ? OwnTextsName : LanguageDisplayName(settings.Code)});
  for (const QString& code : codes)
    if (code.compare(settings.Code, Qt::CaseInsensitive) != 0) choices.push_back({code, LanguageDisplayName(code)});
  return choices;
}
