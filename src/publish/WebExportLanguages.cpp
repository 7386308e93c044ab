/*
 * Writes every translation of the web menu: its page data and its settings texts.
 * WriteWebLanguages first records the project's own language code and the switch option. Then, for
 * each code found in the project's languages folder, it loads the catalogue, reloads and
 * translates every page, and turns each page into JSON with a TWebPageWriter. Each page is written
 * as a script that hands the data to the runtime's page function. SettingsTexts adds the
 * translated title, login texts and start and exit actions. The writer's findings go into a
 * scratch report that is dropped, and the result is a "languages" object, keyed by code, placed in
 * the project data.
 */
#include "publish/WebExportLanguages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "model/Globals.h"
#include "publish/WebExport.h"
#include "publish/WebExportPages.h"
#include "texts/Catalogue.h"
#include "texts/LanguageSettings.h"

namespace {
// Fails on a failed open and also on a short write; the message names the file with native
// separators.
bool WriteData(const QString& fileName, const QByteArray& bytes, QString& message) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    message = QStringLiteral("Unable to write the file \"%1\".").arg(QDir::toNativeSeparators(fileName));
    return false;
  }
  return true;
}

// The project's own texts of one language, as the runtime replaces them.
QJsonObject SettingsTexts(const TTranslation& translation, TWebPageWriter& writer) {
  // Only the fields that a translation may change are copied, so TranslateSettings edits this copy
  // and the global Project is left as loaded.
  TMenuProject copy;
  copy.AppTitle = Project.AppTitle;
  copy.SecurityTitle = Project.SecurityTitle;
  copy.SecurityUserAuthLabel = Project.SecurityUserAuthLabel;
  copy.SecurityPasswordLabel = Project.SecurityPasswordLabel;
  copy.SecurityErrorMessage = Project.SecurityErrorMessage;
  copy.SecurityOKButtonCaption = Project.SecurityOKButtonCaption;
  copy.SecurityCancelButtonCaption = Project.SecurityCancelButtonCaption;
  copy.OnStartActions = Project.OnStartActions;
  copy.OnExitActions = Project.OnExitActions;
  translation.TranslateSettings(copy);
  // "start" and "exit" go through the writer's Actions, so their files and addresses are checked
  // and converted exactly as page actions are.
  return QJsonObject{
      {QStringLiteral("title"), copy.AppTitle},
      {QStringLiteral("start"), writer.Actions(copy.OnStartActions, QStringLiteral("start actions"))},
      {QStringLiteral("exit"), writer.Actions(copy.OnExitActions, QStringLiteral("exit actions"))},
      {QStringLiteral("login"), QJsonObject{{QStringLiteral("title"), copy.SecurityTitle},
                                            {QStringLiteral("userLabel"), copy.SecurityUserAuthLabel},
                                            {QStringLiteral("passwordLabel"), copy.SecurityPasswordLabel},
                                            {QStringLiteral("error"), copy.SecurityErrorMessage},
                                            {QStringLiteral("ok"), copy.SecurityOKButtonCaption},
                                            {QStringLiteral("cancel"), copy.SecurityCancelButtonCaption}}},
  };
}
}  // namespace

bool WriteWebLanguages(const QString& outputFolder, const QString& projectFolder, QJsonObject& project,
                       QString& message) {
  const TLanguageSettings settings = LanguageSettingsOf(Project);
  // The project's language code is recorded even when no translation exists, and only when it is
  // not empty.
  if (!settings.Code.isEmpty()) project.insert(QStringLiteral("language"), settings.Code);
  const QStringList codes = AvailableLanguages(projectFolder);
  // Without any translation, neither "languageSwitch" nor "languages" is written.
  if (codes.isEmpty()) return true;
  if (settings.OfferSwitch) project.insert(QStringLiteral("languageSwitch"), true);
  // What a browser does differently was said for the pages in the project's own language already.
  TWebExportReport scratch;
  // The scratch report is declared before the writer that keeps a reference to it, so it outlives
  // the writer.
  TWebPageWriter writer(outputFolder, projectFolder, scratch);
  const QString menu = QDir(outputFolder).filePath(WebExportFiles::Folder);
  QJsonObject languages;
  for (const QString& code : codes) {
    TTranslation translation;
    if (!translation.Load(LanguageFile(projectFolder, code), code, message)) return false;
    const QString folder = QStringLiteral("data/") + code;
    // mkpath makes menu/data/CODE, including any missing parents; the fonts step later writes
    // fonts.css into the same folder.
    if (!QDir(menu).mkpath(folder)) {
      message =
          QStringLiteral("Unable to create the folder \"%1\".").arg(QDir::toNativeSeparators(menu + u'/' + folder));
      return false;
    }
    QJsonArray sources;
    // Pages are numbered by their index in Project.Forms, the same numbering that show and go-to
    // actions get from FindForm, so page numbers agree across languages.
    for (size_t i = 0; i < Project.Forms.size(); ++i) {
      const TFormData& form = *Project.Forms[i];
      TPageData page;
      TError error;
      // Each language loads every page afresh, because TranslatePage changes the loaded page data
      // in place.
      if (!LoadFormData(form, page, &error)) {
        message = QStringLiteral("The page \"%1\" cannot be read: %2").arg(form.FormName, error.Message());
        return false;
      }
      translation.TranslatePage(form.FormName, page);
      QJsonObject json;
      if (!writer.Write(static_cast<int>(i), page, json, message)) return false;
      const QString file = folder + QStringLiteral("/page-%1.js").arg(i);
      // For example, the third page of "de" becomes menu/data/de/page-2.js, holding the call with
      // 2 and the compact JSON, followed by ");".
      const QByteArray script = QStringLiteral("Menuvia.page(%1, ").arg(i).toUtf8() +
                                QJsonDocument(json).toJson(QJsonDocument::Compact) + ");\n";
      if (!WriteData(QDir(menu).filePath(file), script, message)) return false;
      // The listed script paths are relative to the output folder, as index.html loads them.
      sources.append(WebExportFiles::Folder + u'/' + file);
    }
    QJsonObject language = SettingsTexts(translation, writer);
    language.insert(QStringLiteral("pages"), sources);
    // "rtl" tells the runtime whether the translation reads right to left.
    language.insert(QStringLiteral("rtl"), translation.RightToLeft());
    languages.insert(code, language);
  }
  // This replaces any "languages" entry that project already held.
  project.insert(QStringLiteral("languages"), languages);
  return true;
}
