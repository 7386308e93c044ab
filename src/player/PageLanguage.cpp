#include "player/PageLanguage.h"

#include <QFile>
#include <QGuiApplication>

#include "model/Globals.h"
#include "model/Messages.h"

namespace {
std::unique_ptr<TTranslation>& Current() {
  static std::unique_ptr<TTranslation> translation;
  return translation;
}
}  // namespace

QString LanguageArgument(const QStringList& arguments) {
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == LanguageTexts::OptionName && i + 1 < arguments.size()) return arguments[i + 1];
    if (arguments[i].startsWith(LanguageTexts::OptionName + u'='))
      return arguments[i].mid(LanguageTexts::OptionName.size() + 1);
  }
  return {};
}

QString ChoosePlayerLanguage(const QString& menuFolder, const QStringList& arguments) {
  const QString code = ChooseLanguage(menuFolder, RequestedLanguages(LanguageArgument(arguments)));
  if (code.isEmpty()) {
    SetPlayerTranslation(nullptr);
    return {};
  }
  // Read here rather than by name so the message names the file as the medium has it.
  QFile file(LanguageFile(menuFolder, code));
  TPoFile po;
  QString error;
  if (!file.open(QIODevice::ReadOnly))
    error = file.errorString();
  else if (file.size() > MaxPoBytes)
    error = PoTexts::TooLarge.arg(file.size());
  else
    ReadPo(file.readAll(), po, error);
  if (!error.isEmpty()) {
    ShowMessageBox(LanguageTexts::Caption,
                   LanguageTexts::Unreadable.arg(LanguagesFolderName + u'/' + code + QStringLiteral(".po"), error),
                   TMsgIcon::Warning);
    SetPlayerTranslation(nullptr);
    return {};
  }
  auto translation = std::make_unique<TTranslation>();
  translation->Set(po, code);
  translation->TranslateSettings(Project);
  SetPlayerTranslation(std::move(translation));
  return code;
}

void SetPlayerTranslation(std::unique_ptr<TTranslation> translation) {
  Current() = std::move(translation);
  if (qGuiApp)
    QGuiApplication::setLayoutDirection(Current() && Current()->RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

const TTranslation* PlayerTranslation() { return Current().get(); }

void TranslateLoadedPage(const QString& pageName, TPageData& page) {
  if (const TTranslation* t = Current().get()) t->TranslatePage(pageName, page);
}
