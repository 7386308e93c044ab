// menuvia-cli info: what a project holds, read the way the designer reads it (settings, page
// table and outlines; pages of a project file or player are not parsed).
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "model/ProjectStream.h"

namespace {
QString FormName(TCliProjectForm form) {
  switch (form) {
    case TCliProjectForm::ProjectFile:
      return QStringLiteral("project file");
    case TCliProjectForm::PlayerExecutable:
      return QStringLiteral("player executable with project");
    case TCliProjectForm::Json:
      return QStringLiteral("JSON project");
  }
  return {};
}
}  // namespace

int RunInfo(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 1) return CliUsage(QStringLiteral("info"), err);
  const QString fileName = args[0];
  if (!QFileInfo(fileName).isFile()) {
    err << "menuvia-cli info: \"" << fileName << "\" is not a file\n";
    return 1;
  }
  TCliProjectSource source;
  QString error;
  if (!LoadCliProject(fileName, false, error, &source)) {
    err << "menuvia-cli info: \"" << fileName << "\": " << error << '\n';
    return 1;
  }
  const bool json = source.Form == TCliProjectForm::Json;
  const TMenuProject& p = Project;
  out << "File: " << fileName << '\n';
  out << "Kind: " << FormName(source.Form) << '\n';
  if (json) {
    out << "Size: " << source.FileSize << " bytes\n";
  } else {
    out << "Version: " << source.Version << '\n';
    out << "Size: " << source.FileSize << " bytes, settings at " << source.BlockOffset << '\n';
  }
  out << "Title: " << p.AppTitle << '\n';
  out << "Output name: " << p.AppOutputFileName << '\n';
  out << "Security: " << EnumToName(p.SecurityType) << '\n';
  out << "Start actions: " << p.OnStartActions.Actions.size() << ", exit actions: " << p.OnExitActions.Actions.size()
      << '\n';
  // Menuvia's own settings, by the feature that owns each.
  if (!p.Extras.isEmpty()) out << "Menuvia settings: " << p.Extras.keys().join(QStringLiteral(", ")) << '\n';
  out << "Pages: " << p.Forms.size() << '\n';
  for (size_t i = 0; i < p.Forms.size(); ++i) {
    const TFormData& form = *p.Forms[i];
    const int objects = form.ObjectInfo ? CountOutlineObjects(*form.ObjectInfo) : 0;
    out << "  " << i << " \"" << form.FormName << "\" ";
    // A JSON project's pages are built in memory; the others lie at their ranges of the file.
    if (form.FormInfoData)
      out << "in memory (" << form.FormInfoData->size() << " bytes)";
    else
      out << "bytes " << form.Position << ".." << qint64(form.Position) + form.Length << " (" << form.Length
          << " bytes)";
    out << ", objects " << objects << '\n';
  }
  out.flush();
  ResetProject(false);
  return 0;
}
