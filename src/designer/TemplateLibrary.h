// The template library on disk: the Templates folder (page templates in Forms, object template
// groups as the folders of Objects), found beside the program, in its installed share folder or in
// the build tree, the way the player finds its plugins; the listing of a template folder; the
// names new templates get; and where the user guide is.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "model/Types.h"

namespace TemplateNames {
inline const QString Templates = QStringLiteral("Templates");
inline const QString Forms = QStringLiteral("Forms");
inline const QString Objects = QStringLiteral("Objects");
// The guide behind Help: a folder of HTML and pictures, opened at this file.
inline const QString HelpFolder = QStringLiteral("help");
inline const QString HelpFile = QStringLiteral("Menuvia.html");
// The names of the starter set, written by the build beside Forms and Objects.
inline const QString TitlesFile = QStringLiteral("Titles.json");
// The largest number a template name carries ("001" to "999").
constexpr int LastNumber = 999;
}  // namespace TemplateNames

// The folders a Templates folder is looked for in, in order, for a program in programFolder:
// beside it, in the share folder of the prefix it is installed in, where this build installs,
// then this build's own tree.
QStringList TemplatesFolderCandidates(const QString& programFolder);
// The Templates folder in use: the first candidate that exists; beside the program (ExeFolder)
// when none does, which is where templates made in the designer then go.
QString TemplatesFolder();
// Its two parts.
QString FormTemplateDir();
QString ObjectTemplateDir();
// Replaces the candidates (tests, benchmarks); an empty list restores the program's own.
void SetTemplatesFolders(const QStringList& folders);

// The user guide: the first of its candidate places (as for the Templates folder) that holds it;
// empty when none does.
QStringList HelpDocumentCandidates(const QString& programFolder);
QString HelpDocumentFile();
void SetHelpDocumentFolders(const QStringList& folders);

// The files of a template folder in name order: every regular file counts, whatever its name;
// folders and special files (pipes, devices) do not.
QStringList TemplateFiles(const QString& folder);
// The object template groups: the folders inside ObjectTemplateDir, in name order.
QStringList ObjectTemplateGroups();

// The first three-digit name from "001" that no file in folder has; empty when all are taken.
QString NextPageTemplateName(const QString& folder);
// The kind's name followed by the first free three-digit number ("Shape001"); empty when all are
// taken.
QString NextObjectTemplateName(const QString& folder, TObjectType kind);

// The names templates are shown by. The starter set's come from the titles file the build writes in
// the Templates folder: each template's path there, its name, and the size and SHA-1 of the file as
// built. Any other template, and one whose file is no longer the one listed (the author saved a
// template under a number the starter set had used), is shown by its file name. A titles file that
// cannot be read names nothing.
class TTemplateTitles {
 public:
  TTemplateTitles() = default;
  explicit TTemplateTitles(const QString& templatesFolder);

  // The name the template file is shown by.
  QString TitleOf(const QString& file) const;

 private:
  struct TTitle {
    QString Name;
    qint64 Size = 0;
    QByteArray Sha1;  // hexadecimal, lower case
  };
  QString FFolder;
  QHash<QString, TTitle> FTitles;
};
