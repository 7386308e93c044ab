#include "player/PageLanguage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/Messages.h"
#include "player/Startup.h"
#include "texts/LanguageSettings.h"

namespace {
// The project's own texts of what WalkSettingsTexts walks, to translate anew from.
struct TSettingsTexts {
  QString AppTitle, SecurityTitle, SecurityUserAuthLabel, SecurityPasswordLabel, SecurityErrorMessage,
      SecurityOKButtonCaption, SecurityCancelButtonCaption;
  TAuActions OnStartActions, OnExitActions;

  static TSettingsTexts Of(const TMenuProject& p) {
    return {p.AppTitle,
            p.SecurityTitle,
            p.SecurityUserAuthLabel,
            p.SecurityPasswordLabel,
            p.SecurityErrorMessage,
            p.SecurityOKButtonCaption,
            p.SecurityCancelButtonCaption,
            p.OnStartActions,
            p.OnExitActions};
  }
  void PutInto(TMenuProject& p) const {
    p.AppTitle = AppTitle;
    p.SecurityTitle = SecurityTitle;
    p.SecurityUserAuthLabel = SecurityUserAuthLabel;
    p.SecurityPasswordLabel = SecurityPasswordLabel;
    p.SecurityErrorMessage = SecurityErrorMessage;
    p.SecurityOKButtonCaption = SecurityOKButtonCaption;
    p.SecurityCancelButtonCaption = SecurityCancelButtonCaption;
    p.OnStartActions = OnStartActions;
    p.OnExitActions = OnExitActions;
  }
};

std::optional<TSettingsTexts>& OwnSettingsTexts() {
  static std::optional<TSettingsTexts> texts;
  return texts;
}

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

namespace {
// The languages wanted for the menu in menuFolder, most wanted first.
QStringList WantedLanguages(const QString& menuFolder, const QStringList& arguments) {
  const QString explicitChoice = LanguageArgument(arguments);
  // The viewer's own choice outranks the session's, but not a choice made for this start; a
  // remembered language whose file left the medium is forgotten.
  if (explicitChoice.isEmpty() && qEnvironmentVariableIsEmpty("MENUVIA_LANGUAGE") &&
      LanguageSettingsOf(Project).OfferSwitch)
    if (const std::optional<QString> remembered = RememberedLanguage(SourceFileName);
        remembered && (remembered->isEmpty() || QFileInfo(LanguageFile(menuFolder, *remembered)).isFile()))
      return remembered->isEmpty() ? QStringList() : QStringList{*remembered};
  return RequestedLanguages(explicitChoice);
}
}  // namespace

QString ChoosePlayerLanguage(const QString& menuFolder, const QStringList& arguments) {
  // A menu without translations has nothing to choose from: neither the session nor the viewer's
  // last choice is asked.
  const QString code = QFileInfo(LanguagesFolder(menuFolder)).isDir()
                           ? ChooseLanguage(menuFolder, WantedLanguages(menuFolder, arguments))
                           : QString();
  // A menu starts with its own texts: nothing to put back before a first translation.
  OwnSettingsTexts().reset();
  return UsePlayerLanguage(menuFolder, code) ? code : QString();
}

bool UsePlayerLanguage(const QString& menuFolder, const QString& code) {
  // The settings are translated in place: their own texts, kept before the first translation, are
  // put back to translate anew from. A menu that is never translated copies nothing.
  std::optional<TSettingsTexts>& own = OwnSettingsTexts();
  if (own) own->PutInto(Project);
  if (code.isEmpty()) {
    SetPlayerTranslation(nullptr);
    return true;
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
    return false;
  }
  if (!own) own = TSettingsTexts::Of(Project);
  auto translation = std::make_unique<TTranslation>();
  translation->Set(po, code);
  translation->TranslateSettings(Project);
  SetPlayerTranslation(std::move(translation));
  return true;
}

namespace {
// Where the player keeps what a viewer chose, per menu: the menus are named by a digest of their
// full path, which any characters may be in.
QString PlayerSettingsFile() {
  const QString folder = OwnSettingsFolder();
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/Player.ini");
}
const QString LanguagesSection = QStringLiteral("LANGUAGE");
QString MenuKey(const QString& menuFile) {
  const QString path = QFileInfo(menuFile).canonicalFilePath();
  const QByteArray bytes = (path.isEmpty() ? menuFile : path).toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}
}  // namespace

std::optional<QString> RememberedLanguage(const QString& menuFile) {
  const QString settings = PlayerSettingsFile();
  if (settings.isEmpty() || menuFile.isEmpty() || !QFileInfo::exists(settings)) return std::nullopt;
  const TIniFile ini(settings);
  const QString key = MenuKey(menuFile);
  if (!ini.ValueExists(LanguagesSection, key)) return std::nullopt;
  return ini.ReadString(LanguagesSection, key);
}

void RememberLanguage(const QString& menuFile, const QString& code) {
  const QString settings = PlayerSettingsFile();
  if (settings.isEmpty() || menuFile.isEmpty() || !QDir().mkpath(QFileInfo(settings).absolutePath())) return;
  // Not being able to remember is no reason to trouble the viewer: the menu works as before.
  TIniFile ini(settings);
  ini.WriteString(LanguagesSection, MenuKey(menuFile), code);
  ini.Save(settings);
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
