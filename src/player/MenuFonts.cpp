/*
 * Registers the font files of the menu's fonts folder with Qt's font database, in name order,
 * keeping only the ids of fonts that loaded.
 */
#include "player/MenuFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include "texts/LanguageSettings.h"

std::vector<int> RegisterMenuFonts(const QString& menuFolder) {
  std::vector<int> ids;
  if (menuFolder.isEmpty()) return ids;
  const QDir folder(QDir(menuFolder).filePath(MenuFontsFolderName));
  if (!QFileInfo(folder.path()).isDir()) return ids;
  for (const QString& name : folder.entryList(MenuFontFilePatterns, QDir::Files, QDir::Name))
    if (const int id = QFontDatabase::addApplicationFont(folder.filePath(name)); id >= 0) ids.push_back(id);
  return ids;
}
