// menuvia-cli texts: a menu's texts out as a gettext template, translations in languages/ brought
// up to date with it, and how complete each one is.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "texts/Catalogue.h"
#include "texts/LanguageChoices.h"
#include "texts/LanguageSettings.h"

namespace {
bool ProjectTemplate(const QString& project, TPoFile& templ, QTextStream& err) {
  QString error;
  if (!LoadCliProject(project, false, error)) {
    err << "menuvia-cli: cannot read \"" << project << "\": " << error << '\n';
    return false;
  }
  std::vector<TMenuText> texts;
  if (!CollectProjectTexts(texts, error)) {
    err << "menuvia-cli: " << error << '\n';
    return false;
  }
  templ = MakeTemplate(texts, Project.AppTitle);
  return true;
}

int Export(const QStringList& args, QTextStream& err) {
  QString project, output;
  for (int i = 0; i < args.size(); ++i) {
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

// Every language of the project, each merged with the current template.
struct TMerged {
  QString Code, FileName;
  TPoFile Po;
};
bool MergeAll(const QString& project, std::vector<TMerged>& merged, QTextStream& err) {
  TPoFile templ;
  if (!ProjectTemplate(project, templ, err)) return false;
  const QString folder = QFileInfo(project).absolutePath();
  bool ok = true;
  for (const QString& code : AvailableLanguages(folder)) {
    TMerged m{code, LanguageFile(folder, code), {}};
    TPoFile translation;
    QString error;
    // A file that cannot be read is named and left alone; the other languages go on.
    if (!ReadPoFile(m.FileName, translation, error)) {
      err << "menuvia-cli: " << error << '\n';
      ok = false;
      continue;
    }
    m.Po = MergeCatalogue(translation, templ);
    merged.push_back(std::move(m));
  }
  return ok;
}

int Update(const QStringList& args, QTextStream& err) {
  if (args.size() != 1 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  std::vector<TMerged> merged;
  const bool ok = MergeAll(args[0], merged, err);
  for (const TMerged& m : merged) {
    QString error;
    if (!WritePoFile(m.FileName, m.Po, error)) {
      err << "menuvia-cli: " << error << '\n';
      return 2;
    }
  }
  return ok ? 0 : 2;
}

int Status(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 1 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  std::vector<TMerged> merged;
  const bool ok = MergeAll(args[0], merged, err);
  for (const TMerged& m : merged) {
    const TCatalogueStatus s = CatalogueStatus(m.Po);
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
  const QString folder = QFileInfo(args[0]).absolutePath();
  const TLanguageSettings settings = LanguageSettingsOf(Project);
  if (!settings.OfferSwitch || AvailableLanguages(folder).isEmpty()) return 0;
  for (const TLanguageChoice& c : LanguageChoices(folder, settings.Code))
    out << (c.Code.isEmpty() ? QStringLiteral("-") : c.Code) << '\t' << c.Name << '\n';
  return 0;
}

int Add(const QStringList& args, QTextStream& err) {
  if (args.size() != 2 || args[0].startsWith(u'-')) return CliUsage(QStringLiteral("texts"), err);
  const QString code = args[1];
  static const QRegularExpression valid(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2}|_[A-Za-z0-9]{4})?(@[a-z]+)?$"));
  if (!valid.match(code).hasMatch()) {
    err << "menuvia-cli: \"" << code << "\" is not a language code (de, pt_BR, sr_Latn)\n";
    return 2;
  }
  TPoFile templ;
  if (!ProjectTemplate(args[0], templ, err)) return 2;
  const QString folder = QFileInfo(args[0]).absolutePath();
  const QString file = LanguageFile(folder, code);
  if (QFileInfo::exists(file)) {
    err << "menuvia-cli: \"" << file << "\" exists already; texts update brings it up to date\n";
    return 2;
  }
  QString error;
  if (!QDir(folder).mkpath(LanguagesFolderName) || !WritePoFile(file, NewTranslation(templ, code), error)) {
    err << "menuvia-cli: cannot write \"" << file << "\" " << error << '\n';
    return 2;
  }
  return 0;
}
}  // namespace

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
