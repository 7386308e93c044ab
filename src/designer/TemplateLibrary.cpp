/*
 * Finds the template library and the user guide on disk, lists template folders and picks names
 * for new templates. Each lookup builds an ordered list of candidate folders, unless a test has
 * replaced that list through the override setters, and takes the first candidate that exists. New
 * names take the first free number in a folder. TTemplateTitles reads the starter set's titles
 * file once. TitleOf then gives the listed name only to a file whose size and SHA-1 still match
 * the listing, and the file name otherwise.
 */
#include "designer/TemplateLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include "model/Globals.h"
#include "model/JsonSupport.h"

// Generated with this build's folders.
QString BuildTreeTemplatesFolder();
QString InstalledTemplatesFolder();
QString BuildTreeHelpFolder();
QString InstalledHelpFolder();

namespace {

// The list is a function-local static, so it is built on first use. An empty list means no
// override is in force.
QStringList& TemplatesOverride() {
  static QStringList folders;
  return folders;
}

QStringList& HelpOverride() {
  static QStringList folders;
  return folders;
}

// The order here is the search order: beside the program, then ../share/menuvia below it, then the
// install folder, then the build tree. removeDuplicates keeps the first occurrence, so the order
// stays the same when two paths clean to the same folder.
QStringList Candidates(const QString& programFolder, const QString& name, const QString& installed,
                       const QString& buildTree) {
  QStringList folders{QDir::cleanPath(QDir(programFolder).filePath(name)),
                      QDir::cleanPath(programFolder + QStringLiteral("/../share/menuvia/") + name),
                      QDir::cleanPath(installed), QDir::cleanPath(buildTree)};
  folders.removeDuplicates();
  return folders;
}

// The number is padded to three digits: 7 gives "007" and 42 gives "042".
QString NumberName(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Tries the numbers 1 to LastNumber in turn. For example, with "Shape001" and "Shape002" present
// and stem "Shape", it returns "Shape003". A gap is reused before higher numbers, and the result
// is empty when all 999 are taken.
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

// When no candidate exists, the override's first folder is used if there is one; otherwise the
// Templates folder beside the program is used, which may not exist yet.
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

// Unlike TemplatesFolder, there is no fallback here: a folder counts only if it holds HelpFile as
// a regular file.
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
  // Hidden files are listed too, and the isFile check drops anything that is not a regular file.
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
    if (info.isFile()) files << info.absoluteFilePath();
  return files;
}

QStringList ObjectTemplateGroups() {
  const QDir dir(ObjectTemplateDir());
  // A missing Objects folder yields an empty list, not an error.
  return dir.exists() ? dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name) : QStringList();
}

QString NextPageTemplateName(const QString& folder) { return FirstFree(folder, QString()); }

QString NextObjectTemplateName(const QString& folder, TObjectType kind) {
  return FirstFree(folder, GetObjectTypeName(kind));
}

// The folder is cleaned here so that TitleOf's relative paths match the cleaned keys stored below.
TTemplateTitles::TTemplateTitles(const QString& templatesFolder) : FFolder(QDir::cleanPath(templatesFolder)) {
  // The build writes a few kilobytes; anything far larger is no titles file of ours.
  constexpr qint64 MaxSize = 1 << 20;
  QFile file(QDir(FFolder).filePath(TemplateNames::TitlesFile));
  // The file is refused when it cannot be opened or is over 1 MiB (1 << 20 bytes). In both cases
  // FTitles stays empty, and every template is shown by its file name.
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSize) return;
  QJsonObject json;
  QString error;
  if (!ParseJsonObject(file.read(MaxSize), json, error)) return;
  for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
    const QJsonObject entry = it.value().toObject();
    // A missing or non-numeric Size becomes -1 and is dropped by the next check. The Sha1 is
    // lowered to match the lower-case hex that toHex produces in TitleOf.
    TTitle title{entry.value(QStringLiteral("Name")).toString(), entry.value(QStringLiteral("Size")).toInteger(-1),
                 entry.value(QStringLiteral("Sha1")).toString().toLower().toLatin1()};
    if (title.Name.trimmed().isEmpty() || title.Size < 0 || title.Sha1.isEmpty()) continue;
    FTitles.insert(QDir::cleanPath(it.key()), std::move(title));
  }
}

// The size is compared first, so the file is hashed only when its size matches the listing. Any
// mismatch, an unreadable file, or a default-constructed object with no folder all fall back to
// the file name.
QString TTemplateTitles::TitleOf(const QString& file) const {
  const QFileInfo info(file);
  const auto it = FFolder.isEmpty() ? FTitles.cend() : FTitles.constFind(QDir(FFolder).relativeFilePath(file));
  if (it == FTitles.cend() || info.size() != it->Size) return info.fileName();
  QFile f(file);
  QCryptographicHash sha1(QCryptographicHash::Sha1);
  if (!f.open(QIODevice::ReadOnly) || !sha1.addData(&f) || sha1.result().toHex() != it->Sha1) return info.fileName();
  return it->Name;
}
