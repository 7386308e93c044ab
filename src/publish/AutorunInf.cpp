#include "publish/AutorunInf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/IniFile.h"
#include "model/Paths.h"
#include "publish/BuildPlayer.h"

TExecutableFormat ExecutableFormatOfFile(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return TExecutableFormat::Unknown;
  // The headers a format check reads lie in the first few kilobytes.
  return ExecutableFormatOf(f.read(64 * 1024));
}

bool WindowsCanRun(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QByteArray head = f.read(4);
  return !head.startsWith(
             "\x7f"
             "ELF") &&
         !head.startsWith("#!");
}

namespace {
// The file an "open" entry names: the whole value when that is a file (names may hold blanks),
// else its first word, or the quoted name, with the arguments after it.
QString OpenedFile(const QString& value, const QStringList& folders) {
  QString name = value.trimmed();
  QStringList candidates{name};
  if (name.startsWith(u'"')) {
    candidates = {name.mid(1).section(u'"', 0, 0)};
  } else if (name.contains(u' ')) {
    candidates << name.section(u' ', 0, 0);
  }
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    for (QString candidate : candidates) {
      candidate.replace(u'\\', u'/');
      while (candidate.startsWith(u'/')) candidate.remove(0, 1);
      if (candidate.isEmpty()) continue;
      TPathMatch match = TPathMatch::Missing;
      const QString file = ResolveProjectPath(folder, u'/' + candidate, &match);
      if (match != TPathMatch::Missing && QFileInfo(file).isFile()) return file;
    }
  }
  return {};
}
}  // namespace

TAutorunFit FitAutorunToWindows(TIniFile& ini, const QString& folder, const QString& player, TExecutableFormat format,
                                const QString& alsoIn) {
  const QString section = BuildTexts::AutorunSection;
  TAutorunFit fit;
  if (!player.isEmpty() && format == TExecutableFormat::Pe) {
    ini.WriteString(section, BuildTexts::OpenKey, player);
    fit.OpenKept = player;
    return fit;
  }
  const QString open = ini.ReadString(section, BuildTexts::OpenKey);
  if (!open.isEmpty()) {
    const QString file = OpenedFile(open, {folder, alsoIn});
    // The player just built is not a Windows program whether or not it is found under that name;
    // an entry naming nothing on the medium (a player built under another name before) starts
    // nothing either.
    const bool isPlayer = !player.isEmpty() && open.trimmed().compare(player, Qt::CaseInsensitive) == 0;
    if (isPlayer || file.isEmpty() || !WindowsCanRun(file)) {
      ini.DeleteKey(section, BuildTexts::OpenKey);
      fit.OpenRemoved = open;
    } else {
      fit.OpenKept = open;
    }
  }
  if (fit.OpenKept.isEmpty() && QFileInfo(QDir(folder).filePath(AutorunTexts::WebMenu)).isFile()) {
    ini.WriteString(section, AutorunTexts::ShellExecuteKey, AutorunTexts::WebMenu);
    fit.ShellExecute = true;
  }
  return fit;
}
