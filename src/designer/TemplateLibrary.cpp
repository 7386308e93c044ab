#include "designer/TemplateLibrary.h"

#include <QDir>
#include <QFileInfo>

#include "model/Globals.h"

// Generated with this build's folders.
QString BuildTreeTemplatesFolder();
QString InstalledTemplatesFolder();
QString BuildTreeHelpFolder();
QString InstalledHelpFolder();

namespace {

QStringList& TemplatesOverride() {
  static QStringList folders;
  return folders;
}

QStringList& HelpOverride() {
  static QStringList folders;
  return folders;
}

QStringList Candidates(const QString& programFolder, const QString& name, const QString& installed,
                       const QString& buildTree) {
  QStringList folders{QDir::cleanPath(QDir(programFolder).filePath(name)),
                      QDir::cleanPath(programFolder + QStringLiteral("/../share/menuvia/") + name),
                      QDir::cleanPath(installed), QDir::cleanPath(buildTree)};
  folders.removeDuplicates();
  return folders;
}

QString NumberName(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QString FirstFree(const QString& folder, const QString& stem) {
  const QDir dir(folder);
  for (int n = 1; n <= TemplateNames::LastNumber; ++n) {
    const QString name = stem + NumberName(n);
    if (!QFileInfo::exists(dir.filePath(name))) return name;
  }
  return {};
}

}  // namespace

QStringList TemplatesFolderCandidates(const QString& programFolder) {
  if (!TemplatesOverride().isEmpty()) return TemplatesOverride();
  return Candidates(programFolder, TemplateNames::Templates, InstalledTemplatesFolder(), BuildTreeTemplatesFolder());
}

QString TemplatesFolder() {
  for (const QString& folder : TemplatesFolderCandidates(ExeFolder))
    if (QFileInfo(folder).isDir()) return folder;
  if (!TemplatesOverride().isEmpty()) return TemplatesOverride().first();
  return QDir::cleanPath(QDir(ExeFolder).filePath(TemplateNames::Templates));
}

QString FormTemplateDir() { return TemplatesFolder() + u'/' + TemplateNames::Forms; }
QString ObjectTemplateDir() { return TemplatesFolder() + u'/' + TemplateNames::Objects; }

void SetTemplatesFolders(const QStringList& folders) { TemplatesOverride() = folders; }

QStringList HelpDocumentCandidates(const QString& programFolder) {
  if (!HelpOverride().isEmpty()) return HelpOverride();
  return Candidates(programFolder, TemplateNames::HelpFolder, InstalledHelpFolder(), BuildTreeHelpFolder());
}

QString HelpDocumentFile() {
  for (const QString& folder : HelpDocumentCandidates(ExeFolder)) {
    const QString file = QDir(folder).filePath(TemplateNames::HelpFile);
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

void SetHelpDocumentFolders(const QStringList& folders) { HelpOverride() = folders; }

QStringList TemplateFiles(const QString& folder) {
  // Special files are left out: opening a named pipe would wait for a writer that never comes.
  QStringList files;
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
    if (info.isFile()) files << info.absoluteFilePath();
  return files;
}

QStringList ObjectTemplateGroups() {
  const QDir dir(ObjectTemplateDir());
  return dir.exists() ? dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name) : QStringList();
}

QString NextPageTemplateName(const QString& folder) { return FirstFree(folder, QString()); }

QString NextObjectTemplateName(const QString& folder, TObjectType kind) {
  return FirstFree(folder, GetObjectTypeName(kind));
}
