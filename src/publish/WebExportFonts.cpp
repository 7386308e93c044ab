/*
 * Carries the font files that the project's translations need into the menu folder, and gives each
 * language entry of the project data a style sheet that declares them. It reads
 * project["languages"], which WriteWebLanguages fills in, so it has to run after that. It asks
 * FindLanguageFonts which fonts fit the size limit and warns about each font left out. It then
 * copies the kept fonts and writes one fonts.css for each language that needs any. The sheet's
 * path and family names go into that language's entry, and the edited languages object is written
 * back into project at the end.
 */
#include "publish/WebExportFonts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QUrl>

#include "publish/LanguageFonts.h"
#include "publish/Publish.h"
#include "publish/WebExport.h"
#include "texts/Catalogue.h"

bool WriteWebLanguageFonts(const QString& outputFolder, const QString& projectFolder, QJsonObject& project,
                           TWebExportReport& report, QString& message) {
  QJsonObject languages = project.value(QStringLiteral("languages")).toObject();
  // No languages entry means a menu in one language, so there is nothing to carry and no font
  // lookup is done.
  if (languages.isEmpty()) return true;
  const TLanguageFonts fonts = FindLanguageFonts(projectFolder);
  for (const TCarriedFont& font : fonts.LeftOut)
    report.Issues.push_back({TWebExportIssue::Warning, LanguagesFolderName,
                             QStringLiteral("The font \"%1\" (%2) that the %3 translation needs is left out: the "
                                            "fonts would pass the limit of %4.")
                                 .arg(font.Name, FormatSize(font.Bytes), font.Languages.join(QStringLiteral(", ")),
                                      FormatSize(fonts.LimitBytes))});
  // The warnings above are issued even when every font was left out; with none kept, nothing is
  // copied and the language entries stay unchanged.
  if (fonts.Fonts.empty()) return true;
  const QString menu = QDir(outputFolder).filePath(WebExportFiles::Folder);
  if (!CarryLanguageFonts(fonts, menu, message)) return false;
  for (auto it = languages.begin(); it != languages.end(); ++it) {
    // A language whose texts need none of the carried fonts gets no "fonts" entry and no sheet.
    const QStringList names = LanguageFontNames(fonts, it.key());
    if (names.isEmpty()) continue;
    // Families of our own, one per file (two faces of one family and style would hide each other);
    // the runtime links one language's sheet only.
    QString css;
    QJsonArray families;
    for (int i = 0; i < names.size(); ++i) {
      // Families are numbered from 1 within each sheet, so two fonts give "... 1" and "... 2"; the
      // same names come back in every language's sheet.
      const QString family = QStringLiteral("Menuvia language font %1").arg(i + 1);
      // The file names are the fonts' own: percent-encoded, so nothing in one ends the URL or the rule.
      const QString url = QStringLiteral("../../%1/%2")
                              .arg(MenuFontsFolderName, QString::fromLatin1(QUrl::toPercentEncoding(names[i])));
      // The URL is relative to the sheet, which sits at menu/data/CODE/fonts.css, so "../../"
      // climbs back to the menu folder that the fonts were carried into.
      css += QStringLiteral("@font-face { font-family: \"%1\"; src: url(\"%2\"); }\n").arg(family, url);
      families.append(family);
    }
    // The data/CODE folder is made by WriteWebLanguages; this function does not create it, so
    // opening the file fails if that folder is missing.
    const QString file = QStringLiteral("data/%1/fonts.css").arg(it.key());
    QFile out(QDir(menu).filePath(file));
    const QByteArray bytes = css.toUtf8();
    // Truncate replaces a sheet left by an earlier export, and a short write fails just like a
    // failed open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
      message = QStringLiteral("Unable to write \"%1\".").arg(QDir::toNativeSeparators(out.fileName()));
      return false;
    }
    QJsonObject language = it.value().toObject();
    // The sheet is named relative to the output folder (menu/data/CODE/fonts.css), which is how
    // index.html reaches it.
    language.insert(QStringLiteral("fonts"), QJsonObject{{QStringLiteral("css"), WebExportFiles::Folder + u'/' + file},
                                                         {QStringLiteral("families"), families}});
    // This writes through the iterator into the local copy only; the copy goes back into project
    // after the loop.
    it.value() = language;
  }
  project.insert(QStringLiteral("languages"), languages);
  // A note records which fonts were carried, using the summary that LanguageFonts gives.
  report.Issues.push_back({TWebExportIssue::Note, LanguagesFolderName, fonts.Summary() + u'.'});
  return true;
}
