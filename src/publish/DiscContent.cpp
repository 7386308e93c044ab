#include "publish/DiscContent.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

#include "model/Globals.h"
#include "model/IniFile.h"
#include "plugins/BundleLayout.h"
#include "plugins/PluginPaths.h"
#include "publish/BuildPlayer.h"
#include "publish/Bundle.h"
#include "publish/DiscEngine.h"
#include "publish/DiscTexts.h"
#include "publish/EverySystem.h"
#include "publish/Publish.h"

namespace N = CDInformationNames;

std::vector<TDiscRootEntry> DiscRootEntries(const QString& dir, const QString& projectFile) {
  std::vector<TDiscRootEntry> folders, files;
  QByteArray base = QFile::encodeName(dir);
  while (base.size() > 1 && base.endsWith('/')) base.chop(1);
  const QString project = QFileInfo(projectFile).absoluteFilePath();
  DIR* listing = ::opendir(base.constData());
  if (!listing) return {};
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    TDiscRootEntry e;
    e.Path = (base == "/" ? base : base + '/') + entry->d_name;
    e.Name = QString::fromUtf8(entry->d_name);
    struct stat st {};
    e.Folder = ::stat(e.Path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!e.Folder && !projectFile.isEmpty() &&
        QFileInfo(QFile::decodeName(e.Path)).absoluteFilePath().compare(project, Qt::CaseInsensitive) == 0)
      continue;
    (e.Folder ? folders : files).push_back(std::move(e));
  }
  ::closedir(listing);
  const auto byName = [](const TDiscRootEntry& a, const TDiscRootEntry& b) { return a.Path < b.Path; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return folders;
}

QString FolderTreePattern(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) path.chop(1);
  return path.size() < 4 ? path + QStringLiteral("*.*") : path + QStringLiteral("/*.*");
}

bool PrepareDiscContent(const QString& projectFile, const QString& programFile, TDiscContent& content, QString& message,
                        bool selfContained, QStringList* warnings, bool everySystem, TWebExportReport* webReport) {
  const QString folder = QFileInfo(projectFile).absolutePath();
  content.Staging = std::make_unique<QTemporaryDir>();
  if (!content.Staging->isValid()) {
    message = QStringLiteral("Unable to create a temporary folder: ") + content.Staging->errorString();
    return false;
  }
  const QString staging = content.Staging->path();
  // The build adds its "open" entry to the user's own autorun.inf, which keeps the label and icon.
  const QString inf = QDir(folder).filePath(N::AutorunInf);
  if (QFileInfo(inf).isFile() && !QFile::copy(inf, QDir(staging).filePath(N::AutorunInf))) {
    message = QStringLiteral("Unable to read \"") + inf + u'"';
    return false;
  }
  const QString player = QDir(staging).filePath(GetOutputBaseName(Project.AppOutputFileName, projectFile));
  TBuildRequest request;
  request.ProgramFile = programFile;
  request.OutputFile = player;
  request.ProjectFolder = folder;
  request.AutorunFolder = staging;
  TError error;
  TEngineNeeds needs;
  if (!BuildExecutable(request, error, nullptr, &needs)) {
    message = error.Message();
    return false;
  }
  // The label a Linux desktop shows goes with the author's own lines of the file, if any.
  const QString volumeInfo = QDir(folder).filePath(N::VolumeInfo);
  if (QFileInfo(volumeInfo).isFile() && !QFile::copy(volumeInfo, QDir(staging).filePath(N::VolumeInfo))) {
    message = QStringLiteral("Unable to read \"") + volumeInfo + u'"';
    return false;
  }
  TBundleRequest bundle;
  bundle.PlayerFile = player;
  bundle.Needs = needs;
  bundle.SelfContained = selfContained;
  bundle.ProgramFolder = QFileInfo(programFile).absolutePath();
  TBundleResult made;
  if (!MakeMediumFiles(bundle, made, message)) return false;
  if (warnings) *warnings << made.Warnings;
  if (everySystem) {
    TWebExportReport report;
    if (!AddEverySystemFiles(projectFile, staging, QFileInfo(player).fileName(), {}, report, message)) return false;
    if (webReport) *webReport = std::move(report);
  }

  const std::vector<TDiscRootEntry> built = DiscRootEntries(staging, {});
  const auto isBuilt = [&built](const TDiscRootEntry& e) {
    // The plugin folder belongs to the build: a copy an older build left in the project folder may
    // hold plugins this menu no longer needs.
    if (e.Folder && e.Name == EnginePlugins::FolderName) return true;
    // So do the runtime and its qt.conf: one an earlier self-contained build left there is not
    // this menu's.
    if ((e.Folder && e.Name == BundleLayout::FolderName()) || (!e.Folder && e.Name == BundleLayout::QtConf))
      return true;
    // The disc's label for Linux desktops is made from autorun.inf for each disc.
    if (!e.Folder && e.Name == N::VolumeInfo) return true;
    return std::any_of(built.begin(), built.end(),
                       [&e](const TDiscRootEntry& b) { return b.Name.compare(e.Name, Qt::CaseInsensitive) == 0; });
  };
  content.Entries.clear();
  for (TDiscRootEntry& e : DiscRootEntries(folder, projectFile))
    if (!isBuilt(e)) content.Entries.push_back(std::move(e));
  content.Entries.insert(content.Entries.end(), built.begin(), built.end());
  std::stable_partition(content.Entries.begin(), content.Entries.end(),
                        [](const TDiscRootEntry& e) { return e.Folder; });
  content.Label = TIniFile(QDir(staging).filePath(N::AutorunInf)).ReadString(N::Section, N::LabelKey);
  return true;
}

// ---- free space ----

QString FormatMegabytes(qint64 bytes) {
  return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

TSpaceCheck CheckFreeSpace(TDiscDevice* device, TDataImage& image) {
  if (!device) return {};
  device->RefreshMediaInfo();
  if (!device->MediaInfo().Writable()) return {false, DiscTexts::InsertWritableMedia};
  const qint64 free = device->GetFreeBlocks() * TDataImage::BlockSize;
  const qint64 required = image.TotalSize();
  if (required >= 0 && required <= free) return {true, {}};
  return {false, DiscTexts::FreeSpacePrefix + FormatMegabytes(free) + QStringLiteral("\r\n") +
                     DiscTexts::RequiredPrefix + FormatMegabytes(std::max<qint64>(required, 0)) +
                     DiscTexts::RequiredSuffix};
}

// ---- label and icon ----

TCDInformation ReadCDInformation(const QString& projectFolder) {
  const TIniFile ini(QDir(projectFolder).filePath(N::AutorunInf));
  return {ini.ReadString(N::Section, N::LabelKey), ini.ReadString(N::Section, N::IconKey)};
}

namespace {
// A value as the desktop's key-file reader reads it back unchanged.
QString KeyFileEscaped(const QString& value) {
  QString out;
  for (int i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\\')
      out += QStringLiteral("\\\\");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else if (c == u'\r')
      out += QStringLiteral("\\r");
    else if (c == u'\t')
      out += QStringLiteral("\\t");
    else if (c == u' ' && i == 0)
      out += QStringLiteral("\\s");
    else
      out += c;
  }
  return out;
}

// Sets or, for an empty value, removes keys of the [Volume Info] group of .xdg-volume-info,
// keeping every other line (other groups, translated names). Written with line feeds and without a
// byte order mark, which the desktop's reader would take as part of the group name. A file left
// with nothing to say is removed.
bool SetVolumeInfo(const QString& folder, const std::vector<std::pair<QString, QString>>& values) {
  const QString file = QDir(folder).filePath(N::VolumeInfo);
  QStringList lines;
  {
    QFile in(file);
    if (in.open(QIODevice::ReadOnly) && in.size() < 1024 * 1024) {
      QString text = QString::fromUtf8(in.readAll());
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      lines = text.split(u'\n');
      if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    }
  }
  const QString header = u'[' + N::VolumeInfoGroup + u']';
  qsizetype group = lines.indexOf(header);
  if (group < 0) {
    lines << header;
    group = lines.size() - 1;
  }
  qsizetype end = group + 1;
  while (end < lines.size() && !lines[end].trimmed().startsWith(u'[')) ++end;
  for (const auto& [key, value] : values) {
    bool found = false;
    for (qsizetype i = group + 1; i < end && !found; ++i)
      if (lines[i].section(u'=', 0, 0).trimmed() == key) {
        found = true;
        if (value.isEmpty()) {
          lines.removeAt(i);
          --end;
        } else {
          lines[i] = key + u'=' + KeyFileEscaped(value);
        }
      }
    if (!found && !value.isEmpty()) lines.insert(end++, key + u'=' + KeyFileEscaped(value));
  }
  if (lines == QStringList{header}) return !QFileInfo::exists(file) || QFile::remove(file);
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write((lines.join(u'\n') + u'\n').toUtf8());
  return out.commit();
}

// Copies through a file beside the target, so a failed copy leaves the old icon.
bool CopyReplacing(const QString& from, const QString& to) {
  if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() && QFileInfo(to).exists())
    return true;  // the icon already is the disc icon: removing the target would lose it
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return false;
  char buffer[65536];
  for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;)
    if (target.write(buffer, n) != n) return false;
  return source.error() == QFileDevice::NoError && target.commit();
}
}  // namespace

bool WriteVolumeInfo(const QString& folder) {
  const TCDInformation info = ReadCDInformation(folder);
  // "icon" may carry a picture's index ("menu.ico,0") and backslashes; the desktop takes an icon
  // file by its path on the medium, and no program's icon.
  QString icon = info.Icon.section(u',', 0, 0).trimmed();
  icon.replace(u'\\', u'/');
  while (icon.startsWith(u'/')) icon.remove(0, 1);
  if (icon.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ||
      icon.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
    icon.clear();
  return SetVolumeInfo(folder, {{QStringLiteral("Name"), info.Label}, {QStringLiteral("IconFile"), icon}});
}

bool IsMadeVolumeInfo(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly) || in.size() > 64 * 1024) return false;
  QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  if (lines.isEmpty() || lines.front() != u'[' + N::VolumeInfoGroup + u']') return false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString key = lines[i].section(u'=', 0, 0).trimmed();
    if (!lines[i].contains(u'=') || (key != QLatin1String("Name") && key != QLatin1String("IconFile"))) return false;
  }
  return true;
}

TCDInformationResult WriteCDInformation(const QString& projectFolder, const TCDInformation& read, bool labelChanged,
                                        const QString& label, bool iconChanged, const QString& iconFile) {
  const QString inf = QDir(projectFolder).filePath(N::AutorunInf);
  TCDInformationResult result = TCDInformationResult::Unchanged;
  TIniFile ini(inf);
  bool iniChanged = false;
  // An ini value has no blanks at its ends (they are dropped when it is read).
  const QString value = label.trimmed();
  if (labelChanged && value != read.Label) {
    ini.WriteString(N::Section, N::LabelKey, value);
    iniChanged = true;
  }
  bool iconFailed = false;
  if (iconChanged) {
    if (CopyReplacing(iconFile, QDir(projectFolder).filePath(N::IconFile))) {
      ini.WriteString(N::Section, N::IconKey, N::IconFile);
      iniChanged = true;
    } else {
      iconFailed = true;
    }
  }
  if (iniChanged) {
    if (!ini.Save(inf)) return TCDInformationResult::WriteFailed;
    result = TCDInformationResult::Written;
  }
  return iconFailed ? TCDInformationResult::IconCopyFailed : result;
}
