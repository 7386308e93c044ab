// A built menu speaks the session's language: the PO file in languages/ beside it is read at each
// start, so a German session sees the German texts, a session whose language has no file sees the
// menu's own, and a catalogue edited on the medium changes the next start without a rebuild.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "texts/Po.h"

namespace {
// A menu whose main page says its greeting in a message box (with the menu's title as caption)
// and ends: what it said is in the message log.
QString BuildGreetingMenu(const QString& folder) {
  TPageData page = MakePage(QStringLiteral("Welcome"));
  page.OnShowActions = List({Say(QStringLiteral("Welcome to the disc")), Act(ctExit)});
  return BuildMenu(folder, {{QStringLiteral("Main"), &page}}, [] { Project.AppTitle = QStringLiteral("Northwind"); });
}

QByteArray GermanCatalogue(const QString& greeting) {
  return "msgid \"\"\n"
         "msgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: de\\n\"\n\n"
         "msgctxt \"Project/AppTitle\"\nmsgid \"Northwind\"\nmsgstr \"Nordwind\"\n\n"
         "msgctxt \"Main/OnShowActions/0/Param1\"\nmsgid \"Welcome to the disc\"\nmsgstr \"" +
         greeting.toUtf8() + "\"\n";
}

// Starts the menu in a session with these variables (offscreen, messages to a log) and returns the
// log's lines once it has ended.
QStringList RunIn(const QString& player, const QStringList& args, const QHash<QString, QString>& session) {
  const QString log = QFileInfo(player).absolutePath() + QStringLiteral("/messages.log");
  QFile::remove(log);
  QProcessEnvironment env = BareSessionEnvironment();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "MENUVIA_LANGUAGE"})
    env.remove(QLatin1String(name));
  for (auto it = session.begin(); it != session.end(); ++it) env.insert(it.key(), it.value());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("MENUVIA_MESSAGE_LOG"), log);
  const TProgramRun run = RunProgram(player, args, 120000, env);
  EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
  return QString::fromUtf8(ReadAll(log)).split(u'\n', Qt::SkipEmptyParts);
}
}  // namespace

TEST(TextsPlayer, ShowsTheSessionsLanguageAndFollowsEditsOnTheMedium) {
  QTemporaryDir dir;
  QString error;
  const QString player = BuildGreetingMenu(dir.path());
  ASSERT_FALSE(player.isEmpty()) << error.toStdString();
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("languages")));
  const QString de = dir.filePath(QStringLiteral("languages/de.po"));
  ASSERT_TRUE(WriteAll(de, GermanCatalogue(QString::fromUtf8("Willkommen auf der Disc"))));

  const QString german = QString::fromUtf8("Nordwind\tWillkommen auf der Disc");
  const QString own = QStringLiteral("Northwind\tWelcome to the disc");
  struct Case {
    const char* Name;
    QStringList Args;
    QHash<QString, QString> Session;
    QString Expected;
  } cases[] = {
      {"German session", {}, {{"LANGUAGE", "de"}}, german},
      {"German locale with region", {}, {{"LANG", "de_CH.UTF-8"}}, german},
      {"French session: no file", {}, {{"LANGUAGE", "fr"}, {"LANG", "fr_FR.UTF-8"}}, own},
      {"no language at all", {}, {}, own},
      {"--language", {QStringLiteral("--language"), QStringLiteral("de")}, {{"LANGUAGE", "fr"}}, german},
      {"MENUVIA_LANGUAGE", {}, {{"MENUVIA_LANGUAGE", "de"}, {"LANGUAGE", "fr"}}, german},
  };
  for (const Case& c : cases) EXPECT_EQ(RunIn(player, c.Args, c.Session), QStringList{c.Expected}) << c.Name;

  // Edited on the medium: the next start says the new words.
  ASSERT_TRUE(WriteAll(de, GermanCatalogue(QString::fromUtf8("Grüß Gott"))));
  EXPECT_EQ(RunIn(player, {}, {{"LANGUAGE", "de"}}), QStringList{QString::fromUtf8("Nordwind\tGrüß Gott")});

  // A damaged catalogue is named with its line, and the menu keeps its own texts.
  ASSERT_TRUE(WriteAll(de, "msgid \"Welcome\nmsgstr \"\"\n"));
  const QStringList damaged = RunIn(player, {}, {{"LANGUAGE", "de"}});
  ASSERT_EQ(damaged.size(), 4) << damaged.join(u'|').toStdString();
  EXPECT_EQ(damaged[0], QStringLiteral("Language\tThe translation \"languages/de.po\" cannot be read:"));
  EXPECT_EQ(damaged[1], QStringLiteral("line 1: a string without its closing quote"));
  EXPECT_EQ(damaged[2], QStringLiteral("The menu shows its own texts."));
  EXPECT_EQ(damaged[3], own);
}
