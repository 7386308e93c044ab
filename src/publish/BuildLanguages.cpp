/*
 * Copies the project's translation files beside a built menu, one language at a time, and stops at
 * the first file that cannot be copied.
 */
#include "publish/BuildLanguages.h"

#include <QDir>
#include <QFileInfo>

#include "publish/BuildPlayer.h"
#include "texts/Catalogue.h"

bool CopyLanguages(const QString& projectFolder, const QString& outputFolder, TError& error) {
  if (projectFolder.isEmpty() || outputFolder.isEmpty()) return true;
  // Same folder after resolving links: the files are already in place.
  if (QDir(projectFolder).canonicalPath() == QDir(outputFolder).canonicalPath()) return true;
  const QStringList codes = AvailableLanguages(projectFolder);
  if (codes.isEmpty()) return true;
  if (!QDir(outputFolder).mkpath(LanguagesFolderName)) {
    error = TError::Plain(QStringLiteral("Unable to create the folder ") + LanguagesFolder(outputFolder));
    return false;
  }
  for (const QString& code : codes) {
    QString message;
    // Plain copy with no section stripping; each file replaces the old one in one step through its
    // partial name.
    if (!CopyFileReplacing(LanguageFile(projectFolder, code), LanguageFile(outputFolder, code), false, message)) {
      error = TError::Plain(message);
      return false;
    }
  }
  return true;
}
