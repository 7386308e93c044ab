/*
 * Builds the platform's executable name for an output name, and picks the program a menu copies:
 * the player program when present, else the designer's.
 */
#include "publish/PlayerName.h"

#include <QFileInfo>

QString PlayerExecutableName(const QString& appOutputFileName) {
#ifdef Q_OS_WIN
  return appOutputFileName + QStringLiteral(".exe");
#else
  return appOutputFileName;
#endif
}

QString DefaultPlayerProgram(const QString& folder) {
  const QString player = folder + u'/' + PlayerExecutableName(QStringLiteral("menuvia-player"));
  if (QFileInfo(player).isFile()) return player;
  return folder + u'/' + PlayerExecutableName(QStringLiteral("Menuvia"));
}
