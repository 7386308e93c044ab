// The viewer's language switch in a built menu on a real (virtual) display: reached with Tab after
// the page's own objects, it re-reads the open page in the chosen language (its title, its objects'
// texts and actions) and back, and the next start remembers the choice unless --language says
// otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "model/PayloadsStandard.h"
#include "texts/LanguageSettings.h"
#include "texts/Po.h"

namespace {
// languages/CODE.po beside the project in folder, every text of the project translated by words.
bool AddTranslation(const QString& folder, const QString& code, const std::map<QString, QString>& words) {
  const QString project = folder + QStringLiteral("/autorun.mvdsk");
  if (RunCliTool({QStringLiteral("texts"), QStringLiteral("add"), project, code}).Exit != 0) return false;
  const QString file = folder + QStringLiteral("/languages/") + code + QStringLiteral(".po");
  TPoFile po;
  QString error;
  if (!ReadPoFile(file, po, error)) return false;
  for (TPoEntry& e : po.Entries)
    if (const auto found = words.find(e.MsgId); !e.IsHeader() && found != words.end()) e.MsgStr = {found->second};
  return WritePoFile(file, po, error);
}

class TPlayerRun {
 public:
  TPlayerRun(const TVirtualDisplay& display, const QString& player, const QStringList& args, const QString& config)
      : FDisplay(display) {
    QProcessEnvironment env = BareSessionEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "MENUVIA_LANGUAGE"})
      env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    FLog = QFileInfo(player).absolutePath() + QStringLiteral("/messages.log");
    QFile::remove(FLog);
    env.insert(QStringLiteral("MENUVIA_MESSAGE_LOG"), FLog);
    FProcess.setProcessEnvironment(display.On(env));
    FProcess.start(player, args);
    FProcess.waitForStarted(30000);
  }
  ~TPlayerRun() {
    FProcess.kill();
    FProcess.waitForFinished(30000);
  }
  // Keys pressed in the page window titled title (once it shows).
  std::optional<QPoint> Keys(const QString& title, const QStringList& keys) const {
    const std::optional<QPoint> origin = FDisplay.WindowOrigin(title);
    if (!origin) return origin;
    // The pointer over the page, away from its objects: the keys go to the page window.
    FDisplay.Run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(origin->x() + 200), QString::number(origin->y() + 150)});
    if (!keys.isEmpty()) FDisplay.Run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    return origin;
  }
  // What the page's button says when clicked (its action's message, as logged).
  QString Greeting(const QPoint& origin) const {
    const int before = Logged().size();
    FDisplay.Run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(origin.x() + 80), QString::number(origin.y() + 80),
                  QStringLiteral("click"), QStringLiteral("1")});
    (void)QTest::qWaitFor([&] { return Logged().size() > before; }, 30000);
    return Logged().value(before);
  }

 private:
  QStringList Logged() const {
    if (!QFile::exists(FLog)) return {};
    return QString::fromUtf8(ReadAll(FLog)).split(u'\n', Qt::SkipEmptyParts);
  }

  const TVirtualDisplay& FDisplay;
  QProcess FProcess;
  QString FLog;
};
}  // namespace

TEST(TextsSwitch, TheViewerSwitchesABuiltMenusLanguageWithTheKeyboardAndTheNextStartRemembersIt) {
  TVirtualDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh installs both)";
  QTemporaryDir folder, config;
  TPageData page = MakePage(QStringLiteral("Welcome"));
  TAuObject& greet = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Greet"), {20, 60, 120, 40});
  static_cast<TStandardButtonPayload&>(*greet.Payload).Caption = QStringLiteral("Greet");
  greet.OnClickActions = List({Say(QStringLiteral("Hello"))});
  QString error;
  const QString player = BuildMenu(
      folder.path(), {{QStringLiteral("Main"), &page}},
      [] {
        SetLanguageSettings(Project, {QString(), true});
      },
      &error);
  ASSERT_FALSE(player.isEmpty()) << error.toStdString();
  ASSERT_TRUE(AddTranslation(folder.path(), QStringLiteral("de"),
                             {{"Welcome", "Willkommen"}, {"Greet", QString::fromUtf8("Grüßen")}, {"Hello", "Hallo"}}));
  ASSERT_TRUE(AddTranslation(folder.path(), QStringLiteral("fr"),
                             {{"Welcome", "Bienvenue"}, {"Greet", "Saluer"}, {"Hello", "Bonjour"}}));

  {
    TPlayerRun run(display, player, {}, config.path());
    // Tab to the button, Tab to the switch (own texts, Deutsch, français), one down: German.
    const std::optional<QPoint> own = run.Keys(QStringLiteral("Welcome"), {"Tab", "Tab", "Down"});
    ASSERT_TRUE(own.has_value());
    const std::optional<QPoint> german = run.Keys(QStringLiteral("Willkommen"), {});
    ASSERT_TRUE(german.has_value()) << "the page's title did not turn German";
    EXPECT_EQ(*german, *own) << "the page window moved";
    EXPECT_EQ(run.Greeting(*german), QStringLiteral("AutoRun CD Menu\tHallo"));
    // The click gave the button the focus; the switch is the next stop: one up, the own texts again.
    ASSERT_TRUE(run.Keys(QStringLiteral("Willkommen"), {"Tab", "Up"}).has_value());
    const std::optional<QPoint> back = run.Keys(QStringLiteral("Welcome"), {});
    ASSERT_TRUE(back.has_value()) << "the page's title did not come back";
    EXPECT_EQ(run.Greeting(*back), QStringLiteral("AutoRun CD Menu\tHello"));
    // French, for the next start.
    ASSERT_TRUE(run.Keys(QStringLiteral("Welcome"), {"Tab", "Down", "Down"}).has_value());
    ASSERT_TRUE(run.Keys(QStringLiteral("Bienvenue"), {}).has_value());
  }
  {
    TPlayerRun run(display, player, {}, config.path());
    const std::optional<QPoint> french = run.Keys(QStringLiteral("Bienvenue"), {});
    ASSERT_TRUE(french.has_value()) << "the next start forgot the choice";
    EXPECT_EQ(run.Greeting(*french), QStringLiteral("AutoRun CD Menu\tBonjour"));
  }
  {
    TPlayerRun run(display, player, {QStringLiteral("--language"), QStringLiteral("de")}, config.path());
    EXPECT_TRUE(run.Keys(QStringLiteral("Willkommen"), {}).has_value()) << "--language did not win";
  }
}

// What the switch offers, headless: nothing until the project asks for it, then its own texts and
// each translation by its own name.
TEST(TextsSwitch, TheCliListsWhatTheSwitchOffers) {
  QTemporaryDir folder;
  TPageData page = MakePage(QStringLiteral("Welcome"));
  for (const bool offered : {false, true}) {
    QString error;
    ASSERT_FALSE(BuildMenu(
                     folder.path(), {{QStringLiteral("Main"), &page}},
                     [&] {
                       SetLanguageSettings(Project, {offered ? QStringLiteral("de") : QString(), offered});
                     },
                     &error)
                     .isEmpty())
        << error.toStdString();
    if (!offered) {
      for (const char* code : {"fr", "pt_BR"}) ASSERT_TRUE(AddTranslation(folder.path(), QLatin1String(code), {}));
    }
    const TProgramRun run = RunCliTool(
        {QStringLiteral("texts"), QStringLiteral("switch"), folder.filePath(QStringLiteral("autorun.mvdsk"))});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, offered ? QString::fromUtf8("-\tDeutsch\nfr\tfrançais\npt_BR\tportuguês (Brasil)\n") : QString())
        << offered;
  }
}
