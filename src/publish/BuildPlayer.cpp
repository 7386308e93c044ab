#include "publish/BuildPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>

#include "publish/BuildLanguages.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/PageStream.h"
#include "model/Paths.h"
#include "model/ProjectFile.h"
#include "plugins/PluginPaths.h"
#include "publish/AutorunInf.h"
#include "publish/PeIcon.h"
#include "publish/PlayerName.h"
#include "publish/PlayerProgram.h"

QString GetOutputBaseName(const QString& appOutputFileName, const QString& projectFileName) {
  QString base = appOutputFileName.trimmed();
  if (base.size() > 3 && base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) base.chop(4);
  if (base.isEmpty()) base = QFileInfo(projectFileName).completeBaseName();
  return PlayerExecutableName(base);
}

QString GetOutputFileName(const QString& folder, const QString& projectFileName) {
  return QDir(folder).filePath(GetOutputBaseName(Project.AppOutputFileName, projectFileName));
}

QString AutorunInfPath(const QString& folder) {
  const QString found = FindEntryIgnoringCase(folder, BuildTexts::AutorunInf);
  return QDir(folder).filePath(found.isEmpty() ? BuildTexts::AutorunInf : found);
}

namespace {
const QString PartialSuffix = QStringLiteral(".partial");

std::filesystem::path FsPath(const QString& name) { return std::filesystem::path(name.toStdU16String()); }

bool RenameOver(const QString& from, const QString& to, QString& reason) {
  if (ReplaceFileInOneStep(from, to, reason)) return true;
  QFile::remove(from);
  return false;
}

bool WriteWhole(const QString& file, const QByteArray& bytes, QFileDevice::Permissions permissions, QString& reason) {
  // What a killed build left there is removed, not written through: it may be another name of a
  // file that must stay, and ext4 writes a file that was cut short out to disk when it is closed.
  QFile::remove(file);
  QFile out(file);
  errno = 0;
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() && out.flush()) {
    out.close();
    out.setPermissions(permissions);
    return true;
  }
  reason = errno ? SystemErrorText(errno) : out.errorString();
  out.close();
  QFile::remove(file);
  return false;
}

TError CopyFailedBox(const QString& outputFile, const QString& reason) {
  return TError::Box(BuildTexts::CopyFailed + QStringLiteral("\r\nFile name: \"") + outputFile +
                         QStringLiteral("\".\r\nMessage: ") + reason,
                     BuildTexts::Caption, TMsgIcon::Information);
}

// Positions and lengths describe the project file; the append rewrites them for the executable,
// so they are put back afterwards whatever happens, and so is the changed flag.
class TKeepProjectState {
 public:
  TKeepProjectState() : FChanged(ProjectChanged) {
    for (auto& form : Project.Forms) {
      form->OldPosition = form->Position;
      FLengths.push_back(form->Length);
    }
  }
  ~TKeepProjectState() {
    for (size_t i = 0; i < Project.Forms.size() && i < FLengths.size(); ++i) {
      Project.Forms[i]->Position = Project.Forms[i]->OldPosition;
      Project.Forms[i]->Length = FLengths[i];
    }
    ProjectChanged = FChanged;
  }
  TKeepProjectState(const TKeepProjectState&) = delete;
  TKeepProjectState& operator=(const TKeepProjectState&) = delete;

 private:
  bool FChanged;
  std::vector<int32_t> FLengths;
};
}  // namespace

bool ReplaceFileInOneStep(const QString& from, const QString& to, QString& reason) {
#ifdef Q_OS_LINUX
  // Renaming over an existing file makes ext4 (by default) start writing the new file out inside
  // the rename, which for a menu of some hundred megabytes takes longer than the copy itself.
  // Exchanging the two names does not, and is just as much one step; the old file then goes under
  // the name the new one had. Only a plain file is exchanged; for anything else under the name (a
  // link, a folder) rename decides.
  const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
  struct stat old {};
  if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
    // The new file has its name whatever happens here; an old file that cannot be removed stays
    // hidden under the partial name, which the next build of this menu removes first.
    (void)::unlink(source.constData());
    return true;
  }
  // No old file, or a file system without exchange (EINVAL): the plain rename.
#endif
  std::error_code ec;
  std::filesystem::rename(FsPath(from), FsPath(to), ec);
  if (!ec) return true;
  reason = SystemErrorText(ec.value());
  return false;
}

QString PartialFileName(const QString& file) {
  const QFileInfo info(file);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + PartialSuffix;
}

bool IsPartialFileName(const QString& name) {
  return name.size() > PartialSuffix.size() + 1 && name.startsWith(u'.') && name.endsWith(PartialSuffix);
}

bool CopyFileReplacing(const QString& from, const QString& to, bool withoutUnloaded, QString& message) {
  const auto fail = [&](const QString& reason) {
    message =
        QStringLiteral("Unable to copy \"") + from + QStringLiteral("\" to \"") + to + QStringLiteral("\": ") + reason;
    return false;
  };
  const QString partial = PartialFileName(to);
  QString reason;
  if (withoutUnloaded) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    const QByteArray bytes = in.readAll();
    if (const auto loaded = ElfWithoutUnloadedSections(bytes)) {
      if (!WriteWhole(partial, *loaded, in.permissions() | QFileDevice::WriteOwner, reason)) return fail(reason);
      return RenameOver(partial, to, reason) || fail(reason);
    }
  }
  QFile::remove(partial);
  QFile source(from);
  if (!source.copy(partial)) return fail(source.errorString());
  return RenameOver(partial, to, reason) || fail(reason);
}

bool WritePlayer(const TPlayerFiles& files, const QString& sourceFileName, TError& error, QStringList& warnings) {
  TPlayerProgram program;
  QString reason;
  if (!ReadPlayerProgram(files.ProgramFile, program, reason)) {
    error = TError::Plain(reason);
    return false;
  }
  if (!files.IconFile.isEmpty()) {
    // Only a PE program carries icon resources; an ELF player's windows show the project's icons.
    if (program.Format == TExecutableFormat::Pe) {
      QByteArray icon;
      if (!ReadIconFile(files.IconFile, icon, reason) || !ReplaceMainIconInImage(program.Bytes, icon, reason))
        warnings << reason;
    } else if (files.IconAsked) {
      warnings << QStringLiteral("the icon goes only into a PE (Windows) program; \"") + files.ProgramFile +
                      QStringLiteral("\" is not one");
    }
  }
  // The folder is made only for a program that can become a menu.
  const QString folder = QFileInfo(files.OutputFile).absolutePath();
  if (!QDir().mkpath(folder)) {
    error = TError::Plain(QStringLiteral("Unable to create the folder \"") + folder + u'"');
    return false;
  }
  const QString partial = PartialFileName(files.OutputFile);
  const QFileDevice::Permissions permissions =
      QFile::permissions(files.ProgramFile) | QFileDevice::WriteOwner | QFileDevice::ReadOwner | QFileDevice::ExeOwner;
  if (!WriteWhole(partial, program.Bytes, permissions, reason)) {
    error = CopyFailedBox(files.OutputFile, reason);
    return false;
  }
  if (!AppendProjectToExe(partial, sourceFileName, error)) {
    // The report names the menu, not the file it was being written as.
    if (error.Kind == TErrorKind::File) error.FileName = files.OutputFile;
    QFile::remove(partial);
    return false;
  }
  // A running menu keeps its own (old) file open; the new one takes the name beside it.
  if (!RenameOver(partial, files.OutputFile, reason)) {
    error = CopyFailedBox(files.OutputFile, reason);
    return false;
  }
  if (!CopyEngineFiles(files.Needs, QFileInfo(files.ProgramFile).absolutePath(),
                       QFileInfo(files.OutputFile).absolutePath(), reason)) {
    error = TError::Plain(reason);
    return false;
  }
  return true;
}

bool BuildExecutable(const TBuildRequest& request, TError& error, QStringList* warnings, TEngineNeeds* needs) {
  error = {};
  QStringList ignored;
  QStringList& notes = warnings ? *warnings : ignored;
  TKeepProjectState keep;
  TPlayerFiles files;
  files.ProgramFile = request.ProgramFile;
  files.OutputFile = request.OutputFile;
  // Read while the page positions still describe the source file; appending rewrites them.
  files.Needs = ProjectEngineNeeds();
  if (needs) *needs = files.Needs;
  files.IconFile = request.IconFile;
  files.IconAsked = !request.IconFile.isEmpty();
  if (files.IconFile.isEmpty() && !request.ProjectFolder.isEmpty()) {
    const TIniFile inf(AutorunInfPath(request.ProjectFolder));
    const QString icon = inf.ReadString(BuildTexts::AutorunSection, BuildTexts::IconKey);
    TPathMatch match = TPathMatch::Missing;
    const QString file = icon.isEmpty() ? QString() : ResolveProjectPath(request.ProjectFolder, icon, &match);
    if (match != TPathMatch::Missing && QFileInfo(file).isFile()) files.IconFile = file;
  }
  if (!WritePlayer(files, SourceFileName, error, notes)) return false;
  if (!CopyLanguages(request.ProjectFolder, QFileInfo(request.OutputFile).absolutePath(), error)) return false;
  const QString inf = AutorunInfPath(request.AutorunFolder);
  TIniFile ini(inf);
  // "open" names the player only where Windows can run it; the other keys are the author's.
  FitAutorunToWindows(ini, request.AutorunFolder, QFileInfo(request.OutputFile).fileName(),
                      ExecutableFormatOfFile(request.OutputFile), request.ProjectFolder);
  // Replaced as the player is, in one step: a killed build leaves the old file or the new one.
  const QString partial = PartialFileName(inf);
  QString reason;
  const QFileDevice::Permissions permissions =
      QFileInfo::exists(inf)
          ? QFile::permissions(inf)
          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  if (!WriteWhole(partial, ini.ToText().toUtf8(), permissions, reason) || !RenameOver(partial, inf, reason)) {
    error = TError::Plain(QStringLiteral("Unable to write ") + inf + QStringLiteral(": ") + reason);
    return false;
  }
  return true;
}

// ---- engine plugins ----

namespace {
void AddPlugin(TEngineNeeds& needs, const QString& name) {
  if (!name.isEmpty() && !needs.Plugins.contains(name)) needs.Plugins << name;
}

void AddOutline(TEngineNeeds& needs, const TObjectInfo& info) {
  AddPlugin(needs, EnginePluginOf(info.ObjectType));
  if (info.ObjectType == otFlashPlayer) needs.FlashRuntime = true;
  for (const auto& child : info.Objects) AddOutline(needs, *child);
}

bool HasSound(const TAuActions& actions);

bool HasSound(const std::vector<TMenuItem>& items) {
  for (const TMenuItem& item : items) {
    TAuActions actions;
    if (HintToActions(item.Hint, actions) && HasSound(actions)) return true;
    if (HasSound(item.Items)) return true;
  }
  return false;
}

bool HasSound(const TAuActions& actions) {
  for (const TAuAction& a : actions.Actions)
    if (!EnginePluginOf(a.Command).isEmpty() || HasSound(a.Actions1) || HasSound(a.Actions2)) return true;
  return false;
}

bool HasSound(const TAuObject& object) {
  for (const TAuActions* list : {&object.OnClickActions, &object.OnDblClickActions, &object.OnEnterActions,
                                 &object.OnLeaveActions, &object.OnMouseDownActions, &object.OnMouseUpActions})
    if (HasSound(*list)) return true;
  if (HasSound(object.PopupMenu)) return true;
  for (const auto& child : object.Objects)
    if (HasSound(*child)) return true;
  return false;
}

bool ProjectHasSound() {
  if (HasSound(Project.OnStartActions) || HasSound(Project.OnExitActions)) return true;
  for (const auto& form : Project.Forms) {
    TPageData page;
    if (!SkimFormData(*form, page)) continue;
    if (HasSound(page.OnShowActions) || HasSound(page.OnCloseActions) || HasSound(page.MainMenu)) return true;
    if (page.PanelObject && HasSound(*page.PanelObject)) return true;
  }
  return false;
}

}  // namespace

TEngineNeeds ProjectEngineNeeds() {
  TEngineNeeds needs;
  for (const auto& form : Project.Forms)
    if (form->ObjectInfo) AddOutline(needs, *form->ObjectInfo);
  if (!needs.Plugins.contains(EnginePlugins::Media) && ProjectHasSound()) AddPlugin(needs, EnginePlugins::Media);
  return needs;
}

bool CopyEngineFiles(const TEngineNeeds& needs, const QString& programFolder, const QString& outputFolder,
                     QString& message) {
  const QDir target(QDir(outputFolder).filePath(EnginePlugins::FolderName));
  const QStringList sources = EnginePluginFolders(programFolder);
  // What an earlier build of this menu put there and this one does not need goes.
  for (const QString& name : {EnginePlugins::Media, EnginePlugins::Pdf, EnginePlugins::Web})
    if (!needs.Plugins.contains(name)) QFile::remove(target.filePath(EnginePluginFileName(name)));
  if (!needs.FlashRuntime) {
    QDir runtime(target.filePath(EnginePlugins::FlashRuntimeName));
    for (const QString& file : FlashRuntimeFiles(runtime.path())) runtime.remove(file);
    QDir().rmdir(runtime.path());
  }
  if (needs.Plugins.isEmpty()) {
    QDir().rmdir(target.path());  // only when nothing else is in it
    return true;
  }
  if (!QDir().mkpath(target.path())) {
    message = QStringLiteral("Unable to create the folder \"") + target.path() + u'"';
    return false;
  }
  for (const QString& name : needs.Plugins) {
    const QString file = EnginePluginFileName(name);
    for (const QString& folder : sources) {
      const QString from = QDir(folder).filePath(file);
      if (!QFileInfo(from).isFile()) continue;
      // Building from a player that already carries its plugins beside it copies them onto themselves.
      if (QFileInfo(from).canonicalFilePath() == QFileInfo(target.filePath(file)).canonicalFilePath()) break;
      if (!CopyFileReplacing(from, target.filePath(file), true, message)) return false;
      break;
    }
  }
  if (!needs.FlashRuntime) return true;
  for (const QString& folder : FlashRuntimeFolders(programFolder)) {
    if (!IsFlashRuntimeFolder(folder)) continue;
    const QDir runtime(target.filePath(EnginePlugins::FlashRuntimeName));
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(runtime.path()).canonicalFilePath()) break;
    if (!QDir().mkpath(runtime.path())) {
      message = QStringLiteral("Unable to create the folder \"") + runtime.path() + u'"';
      return false;
    }
    for (const QString& file : FlashRuntimeFiles(folder))
      if (!CopyFileReplacing(QDir(folder).filePath(file), runtime.filePath(file), false, message)) return false;
    break;
  }
  return true;
}
