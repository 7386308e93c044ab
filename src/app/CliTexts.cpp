// menuvia-cli texts: a menu's texts out as a gettext template, translations in languages/ brought
// up to date with it, and how complete each one is.
#include <QFileInfo>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "texts/Catalogue.h"
#include "texts/LanguageChoices.h"
#include "texts/LanguageFiles.h"
#include "texts/LanguageSettings.h"

namespace {
// Loads the project and builds its current text template from it. Each failure is reported on err,
// and false is returned.
bool ProjectTemplate(const QString& project, TPoFile& templ, QTextStream& err) {
  QString error;
  if (!LoadCliProject(project, false, error)) {
    err << "menuvia-cli: cannot read \"" << project << "\": " << error << '\n';
    return false;
  }
  if (!CurrentTemplate(templ, error)) {
    err << "menuvia-cli: " << error << '\n';
    return false;
  }
  return true;
}

// "texts export PROJECT -o FILE": the project's text template written as a file; every failure
// ends with status 2.
int Export(const QStringList& args, QTextStream& err) {
  QString project, output;
  for (int i = 0; i < args.size(); ++i) {
    // The parse accepts a single project argument and one -o; any other dash argument or a second
    // project gives the usage text.
    if (args[i] == QLatin1String("-o") && i + 1 < args.size())
      output = args[++i];
    else if (args[i].startsWith(u'-') || !project.isEmpty())
      return CliUsage(QStringLiteral("texts"), err);
    else
      project = args[i];
  }
  if (project.isEmpty() || output.isEmpty()) return CliUsage(QStringLiteral("texts"), err);
  TPoFile templ;
  if (!ProjectTemplate(project, templ, err)) return 2;
  QString error;
  if (!CliOutputFolderExists(output, error) || !WritePoFile(output, templ, error)) {
    err << "menuvia-cli: " << error << '\n';
    return 2;
  }
  return 0;
}

// Every language of the project, each merged with the current template; a file that cannot be
// read is named and left alone, the other languages go on.
bool MergeAll(const QString& project, std::vector<TLanguageFile>& merged, QTextStream& err) {
  TPoFile templ;
  if (!ProjectTemplate(project, templ, err)) return false;
  bool ok = true;
  // The translations are looked up under the folder that holds the project file.
  for (TLanguageFile& f : MergeLanguages(QFileInfo(project).absolutePath(), templ)) {
    // An unreadable language is reported and makes the result false, but the other languages are
    // still merged.
    if (!f.Readable()) {
      err << "menuvia-cli: " << f.Error << '\n';
      ok = false;
      continue;
    }
    merged.push_back(std::move(f));
  }
  return ok;
}

// "texts update PROJECT": each readable language is merged and written back over its own file.
int Update(const QStringList& args, QTextStream& err) {
  if (args.size() != 1 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  std::vector<TLanguageFile> merged;
  const bool ok = MergeAll(args[0], merged, err);
  for (const TLanguageFile& m : merged) {
    QString error;
    if (!WritePoFile(m.FileName, m.Merged, error)) {
      err << "menuvia-cli: " << error << '\n';
      // The first write failure ends the command, so later languages stay unwritten.
      return 2;
    }
  }
  // Reaching here with ok false means a language file could not be read; the readable ones were
  // still written.
  return ok ? 0 : 2;
}

int Status(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 1 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  std::vector<TLanguageFile> merged;
  const bool ok = MergeAll(args[0], merged, err);
  for (const TLanguageFile& m : merged) {
    // One line per readable language, with the counts from its merge with the template.
    const TCatalogueStatus& s = m.Status;
    out << m.Code << ": " << s.Translated << " translated, " << s.Fuzzy << " fuzzy, " << s.Missing << " missing of "
        << s.Total() << '\n';
  }
  return ok ? 0 : 2;
}

// What the player's language switch offers: nothing when the project does not ask for one or has
// no translation, else one line per entry (code, or "-" for the own texts, and the name shown).
int Switch(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 1 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  QString error;
  if (!LoadCliProject(args[0], false, error)) {
    err << "menuvia-cli: cannot read \"" << args[0] << "\": " << error << '\n';
    return 2;
  }
  // The language settings come from the project that LoadCliProject just loaded.
  for (const TLanguageChoice& c : SwitchChoices(QFileInfo(args[0]).absolutePath(), LanguageSettingsOf(Project)))
    out << (c.Code.isEmpty() ? QStringLiteral("-") : c.Code) << '\t' << c.Name << '\n';
  return 0;
}

int Add(const QStringList& args, QTextStream& err) {
  // "texts add PROJECT CODE": the code is checked before the project is loaded.
  if (args.size() != 2 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  const QString code = args[1];
  if (!IsLanguageCode(code)) {
    err << "menuvia-cli: \"" << code << "\" is not a language code (de, pt_BR, sr_Latn)\n";
    return 2;
  }
  TPoFile templ;
  if (!ProjectTemplate(args[0], templ, err)) return 2;
  const QString folder = QFileInfo(args[0]).absolutePath();
  // The file name is worked out here only for the messages below.
  const QString file = LanguageFile(folder, code);
  QString error;
  switch (AddLanguage(folder, code, templ, error)) {
    case TAddLanguageResult::Added:
      return 0;
    case TAddLanguageResult::Exists:
      err << "menuvia-cli: \"" << file << "\" exists already; texts update brings it up to date\n";
      return 2;
    // Both results fall through to the general message, which carries the error that AddLanguage
    // set.
    case TAddLanguageResult::NotACode:
    case TAddLanguageResult::WriteFailed:
      break;
  }
  err << "menuvia-cli: cannot write \"" << file << "\" " << error << '\n';
  return 2;
}
}  // namespace

// The first argument picks the action, and the rest goes to it; an empty or unknown action gives
// the usage text.
int RunTexts(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.isEmpty()) return CliUsage(QStringLiteral("texts"), err);
  const QString action = args[0];
  const QStringList rest = args.mid(1);
  if (action == QLatin1String("export")) return Export(rest, err);
  if (action == QLatin1String("update")) return Update(rest, err);
  if (action == QLatin1String("status")) return Status(rest, out, err);
  if (action == QLatin1String("add")) return Add(rest, err);
  if (action == QLatin1String("switch")) return Switch(rest, out, err);
  return CliUsage(QStringLiteral("texts"), err);
}
