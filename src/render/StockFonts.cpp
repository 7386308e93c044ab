/*
 * Keeps the stock font files registered with the application font database. Each entry holds its
 * id while registered, and RegisterStockFonts fills only entries still at -1. RestartFontEngines
 * removes every registered entry and registers them again.
 */
#include "render/StockFonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace {
struct TStockFont {
  const char* File;
  int Id = -1;  // the application font id while registered
};

TStockFont StockFonts[] = {{"tahoma.ttf"}, {"tahomabd.ttf"}, {"ms_sans_serif.ttf"}};
}  // namespace

int RegisterStockFonts() {
  const QStringList folders{QStringLiteral("/usr/share/wine/fonts"), QCoreApplication::applicationDirPath()};
  int registered = 0;
  for (TStockFont& font : StockFonts) {
    for (const QString& folder : folders) {
      // Checked before each folder, so the wine fonts folder wins once a font registers from it; a
      // failed add leaves -1 and the next folder is tried.
      if (font.Id >= 0) break;
      const QString path = folder + u'/' + QLatin1String(font.File);
      if (QFileInfo::exists(path)) font.Id = QFontDatabase::addApplicationFont(path);
    }
    if (font.Id >= 0) ++registered;
  }
  return registered;
}

void RestartFontEngines() {
  bool any = false;
  for (TStockFont& font : StockFonts)
    if (font.Id >= 0) {
      QFontDatabase::removeApplicationFont(font.Id);
      font.Id = -1;
      any = true;
    }
  if (any) RegisterStockFonts();
}
