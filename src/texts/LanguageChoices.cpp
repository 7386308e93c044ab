#include "texts/LanguageChoices.h"

#include <QLocale>

#include "texts/Catalogue.h"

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

std::vector<TLanguageChoice> LanguageChoices(const QString& menuFolder, const QString& ownCode) {
  std::vector<TLanguageChoice> choices;
  choices.push_back({QString(), ownCode.isEmpty() ? OwnTextsName : LanguageDisplayName(ownCode)});
  for (const QString& code : AvailableLanguages(menuFolder))
    if (code.compare(ownCode, Qt::CaseInsensitive) != 0) choices.push_back({code, LanguageDisplayName(code)});
  return choices;
}
