// dump --json FILE and load-json JSON -o FILE: the project as reviewable text and back.
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "model/JsonForm.h"
#include "model/JsonSchema.h"
#include "model/ProjectFile.h"

// Takes exactly "--json FILE", where FILE may be any of the three project forms. The global
// project is reset before the conversion result is checked, so it is cleared whether or not the
// conversion succeeded. The JSON goes to out indented. Exit status is 1 on a failed read or
// conversion, and the usage status otherwise.
int RunDump(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 2 || args[0] != QLatin1String("--json")) return CliUsage(QStringLiteral("dump"), err);
  QString error;
  if (!LoadCliProject(args[1], false, error)) {
    err << "menuvia-cli dump: \"" << args[1] << "\": " << error << '\n';
    return 1;
  }
  QJsonObject json;
  const bool dumped = ProjectToJson(json, error);
  ResetProject(false);
  if (!dumped) {
    err << "menuvia-cli dump: \"" << args[1] << "\": " << error << '\n';
    return 1;
  }
  out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
  return 0;
}

// Takes "INPUT -o TARGET". INPUT may be JSON, a project file or a player, so this converts in
// either direction. TARGET's folder must already exist; it is never created here.
int RunLoadJson(const QStringList& args, QTextStream&, QTextStream& err) {
  if (args.size() != 3 || args[1] != QLatin1String("-o")) return CliUsage(QStringLiteral("load-json"), err);
  const QString target = args[2];
  TCliProjectSource source;
  QString error;
  if (!LoadCliProject(args[0], false, error, &source)) {
    err << "menuvia-cli load-json: \"" << args[0] << "\": " << error << '\n';
    return 1;
  }
  if (!CliOutputFolderExists(target, error)) {
    // The project is already loaded here, so it must be reset before this early return too.
    ResetProject(false);
    err << "menuvia-cli load-json: cannot write \"" << target << "\": " << error << '\n';
    return 1;
  }
  // The designer's save: written beside the target and renamed over it, so a failed or killed run
  // leaves the old file whole. Pages of a project file or player are copied from it unparsed.
  TError saveError;
  // A JSON source has every page in memory, so it passes no file to copy from. The other forms
  // pass SourceFileName, which LoadCliProject set to the input's absolute path.
  const bool saved =
      SaveProjectReplacing(target, source.Form == TCliProjectForm::Json ? QString() : SourceFileName, saveError);
  ResetProject(false);
  if (!saved) {
    err << "menuvia-cli load-json: cannot write \"" << target << "\": " << saveError.Message() << '\n';
    return 1;
  }
  return 0;
}

// With no arguments the schema goes to out. With "-o FILE" it is written through QSaveFile, which
// only replaces FILE on commit.
int RunSchema(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.isEmpty()) {
    out << QString::fromUtf8(ProjectJsonSchemaText());
    return 0;
  }
  if (args.size() != 2 || args[0] != QLatin1String("-o")) return CliUsage(QStringLiteral("schema"), err);
  QString error;
  if (!CliOutputFolderExists(args[1], error)) {
    err << "menuvia-cli schema: cannot write \"" << args[1] << "\": " << error << '\n';
    return 1;
  }
  QSaveFile file(args[1]);
  // A failure at open, write or commit is reported through the file's own error string.
  if (!file.open(QIODevice::WriteOnly) || file.write(ProjectJsonSchemaText()) < 0 || !file.commit()) {
    err << "menuvia-cli schema: cannot write \"" << args[1] << "\": " << file.errorString() << '\n';
    return 1;
  }
  return 0;
}
