// The check before a build: one problem of each kind is found with its page, object, event and
// action; the demo has none; menuvia-cli check prints a line per problem and fails on errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/Actions.h"
#include "model/PayloadsFading.h"
#include "player/PageObjects.h"
#include "publish/Preflight.h"

namespace {
// Builds a ShowMessage action whose first list, Actions1, is the branch the check reports as "Yes"
// and whose second list, Actions2, is the other one, so a bad name nested in the first list is
// found with the path "action 6 (ShowMessage), Yes: action 1".
TAuAction Message(std::vector<TAuAction> yes, std::vector<TAuAction> no) {
  TAuAction a = Act(ctShowMessage, QStringLiteral("Continue?"));
  a.OptionInt = 3;
  a.Actions1.Actions = std::move(yes);
  a.Actions2.Actions = std::move(no);
  return a;
}

// A project with one problem of every kind, and a folder that holds what it needs otherwise.
struct ProblemProject {
  // The temporary folder holds the project folder "Menu" and, beside it, outside.wav, which the
  // project reaches only through "\\..".
  QTemporaryDir Dir;
  QString Folder, File;

  ProblemProject() {
    Folder = Dir.filePath(QStringLiteral("Menu"));
    // Written in lower case so that the action naming "\\DOCS\\Readme.TXT" finds it only in
    // another letter case, which gives a warning and not an error.
    WriteAll(QDir(Folder).filePath(QStringLiteral("docs/readme.txt")), "read me");
    WriteAll(QDir(Folder).filePath(QStringLiteral("media/movie.swf")), "FWS");
    WriteAll(QDir(Folder).filePath(QStringLiteral("slides/01.png")), PngPicture(8, 1));
    // Lies one level above the project folder, so the PlaySound action finds the file yet reports
    // it as not on the disc.
    WriteAll(Dir.filePath(QStringLiteral("outside.wav")), "RIFF");
    // Seventy letters plus ".txt" make a 74-character file name, over the 64 that a Joliet disc
    // holds, and the test expects it as a warning.
    WriteAll(QDir(Folder).filePath(QStringLiteral("docs/") + QString(70, u'x') + QStringLiteral(".txt")), "long");
    // The question mark is a character Windows refuses in file names, so this file gives an error
    // and not a warning.
    WriteAll(QDir(Folder).filePath(QStringLiteral("docs/what?.txt")), "refused");

    TPageData main = MakePage(QStringLiteral("Main"));
    // Button1 sits inside Panel1, so actions and messages name it by its path "Panel1 - Button1".
    TAuObject& panel = AddObject(*main.PanelObject, otPanel, QStringLiteral("Panel1"));
    TAuObject& button = AddObject(panel, otStandardButton, QStringLiteral("Button1"));
    AddObject(*main.PanelObject, otLabel, QStringLiteral("Title"));
    // The check numbers these actions from 1. Each of the first six gives one problem, and the
    // last three name things that exist and give none. ShowPage "Second" is among them because the
    // project has a page of that name.
    button.OnClickActions.Actions = {
        Act(ctOpenRunFile, QStringLiteral("\\docs\\missing.pdf")),
        Act(ctOpenRunFile, QStringLiteral("\\DOCS\\Readme.TXT")),
        Act(ctPlaySound, QStringLiteral("\\..\\outside.wav")),
        Act(ctGoToPage, QStringLiteral("Nowhere")),
        Act(ctSetObjectText, QStringLiteral("Hello"), QStringLiteral("Ghost")),
        Message({Act(ctSetObjectImage, QString(), QStringLiteral("Panel1 - Ghost"))}, {}),
        // Names that are there: no problem.
        Act(ctSetObjectText, QStringLiteral("Hi"), QStringLiteral("Panel1 - Button1")),
        Act(ctSetObjectText, QStringLiteral("Hi"), QStringLiteral("Title")),
        Act(ctShowPage, QStringLiteral("Second")),
    };
    // The movie file exists, so the only problem reported for Movie1 is the Flash runtime, which
    // the check looks for in the folders it is given.
    TAuObject& movie = AddObject(*main.PanelObject, otFlashPlayer, QStringLiteral("Movie1"));
    static_cast<TFlashPlayerPayload&>(*movie.Payload).MovieFile = QStringLiteral("\\media\\movie.swf");
    TAuObject& slides = AddObject(*main.PanelObject, otSlideShow, QStringLiteral("Slides1"));
    // The folder on disk is "slides", so naming it "\\Slides" gives the letter-case warning. Its
    // one 8 × 8 picture drawn at 80 × 40 gives the blur warning, 80 / 8 being the 10.0 times in
    // the message.
    static_cast<TSlideShowPayload&>(*slides.Payload).Folder = QStringLiteral("\\Slides");
    TPageData second = MakePage(QStringLiteral("Second"));
    // Accepted because the next line gives the status bar two panels, so index 1 exists, and this
    // action yields no line.
    second.OnShowActions.Actions = {Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("StatusBar - Panel[1]"))};
    second.StatusBar.Panels.resize(2);
    // Pages are saved in list order, so Main becomes Project.Forms[0], which the name lookup near
    // the end of the first test relies on.
    File = SaveTestProject(
        Folder, {{QStringLiteral("Main"), &main}, {QStringLiteral("Second"), &second}}, QStringLiteral("autorun"), [] {
          // No page is named "Splash", which the check reports as an error on SplashScreenName.
          Project.SplashScreenName = QStringLiteral("Splash");
          // OnStart belongs to the project, not to a page, so naming even the existing object
          // "Title" is an error there.
          Project.OnStartActions.Actions = {Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("Title"))};
        });
  }
};

// The lines of every section but accessibility, which has tests of its own.
QStringList Lines(const std::vector<TCheckProblem>& problems) {
  QStringList lines;
  for (const auto& p : problems)
    if (p.Section == TCheckSection::General) lines << p.Line();
  return lines;
}
}  // namespace

TEST(Check, EveryProblemNamesWhereItIs) {
  ProblemProject p;
  TError error;
  // Loading fills the global Project, which the name lookup below reads through Project.Forms.
  // SourceFileName is set beside it, and both are cleared at the end of the test.
  ASSERT_TRUE(LoadProjectFromFile(p.File, error));
  SourceFileName = p.File;
  const QString onClick = QStringLiteral("page \"Main\", object \"Panel1 - Button1\", OnClick, ");
  // The long file name as the check reports it: relative to the project folder, with forward
  // slashes.
  const QString longName = QStringLiteral("docs/") + QString(70, u'x') + QStringLiteral(".txt");
  // The lines are expected in this order: project settings, then page Main's actions and objects,
  // then the folder's files. The onClick lines carry no severity here, because the loop below puts
  // "error: " before any entry that starts with "page".
  const QStringList expected = {
      QStringLiteral("error: SplashScreenName: names the page \"Splash\", which does not exist"),
      QStringLiteral("error: OnStart, action 1 (SetObjectText): names the object \"Title\", but the project's own "
                     "actions run on no page, where no object is found"),
      onClick + QStringLiteral("action 1 (OpenRunFile): the file \"\\docs\\missing.pdf\" does not exist"),
      QStringLiteral("warning: ") + onClick +
          QStringLiteral("action 2 (OpenRunFile): \"\\DOCS\\Readme.TXT\" is found only as \"docs/readme.txt\", in "
                         "another letter case: this works here, but not on every system"),
      onClick + QStringLiteral("action 3 (PlaySound): \"\\..\\outside.wav\" lies outside the project folder, so it "
                               "is not on the disc"),
      onClick + QStringLiteral("action 4 (GoToPage): names the page \"Nowhere\", which does not exist"),
      onClick + QStringLiteral("action 5 (SetObjectText): names the object \"Ghost\", which is not on the page"),
      onClick + QStringLiteral("action 6 (ShowMessage), Yes: action 1 (SetObjectImage): names the object \"Panel1 - "
                               "Ghost\", which is not on the page"),
      QStringLiteral("error: page \"Main\", object \"Movie1\": the Flash runtime is not installed beside the "
                     "program, so the movie cannot play"),
      QStringLiteral("warning: page \"Main\", object \"Slides1\", Folder: \"\\Slides\" is found only as \"slides\", "
                     "in another letter case: this works here, but not on every system"),
      QStringLiteral(
          "warning: page \"Main\", object \"Slides1\": the slide \"01.png\" (8 × 8) is stretched to 80 × 40, "
          "10.0 times its size: it will look blurred"),
      QStringLiteral("warning: project folder: the file \"") + longName +
          QStringLiteral("\": its name is longer than 64 characters, more than a disc (Joliet) holds"),
      QStringLiteral("error: project folder: the file \"docs/what?.txt\": its name holds a character or form that "
                     "Windows refuses, so it cannot go on a disc or a Windows drive"),
  };
  // The fourth field lists the folders searched for the Flash runtime. Since "none" does not
  // exist, the Flash error appears.
  QStringList lines = Lines(CheckProject({p.Folder, p.File, QString(), {p.Dir.filePath(QStringLiteral("none"))}}));
  // Folder entries come in the file system's order.
  QStringList files = lines.filter(QStringLiteral("project folder: "));
  for (const QString& f : files) lines.removeOne(f);
  // With exactly two lines and "what?" first, the pair is swapped. Any other count is put back as
  // it was, and the size check below then fails.
  lines << (files.size() == 2 && files[0].contains(QLatin1String("what?")) ? QStringList{files[1], files[0]} : files);
  for (int i = 0; i < int(expected.size()); ++i) {
    // Entries that start with "page" lack their severity and are all errors; the warnings already
    // begin with "warning: ".
    const QString e =
        expected[i].startsWith(QLatin1String("page")) ? QStringLiteral("error: ") + expected[i] : expected[i];
    // A missing line compares as an empty string, and the streamed index shows which entry is
    // absent.
    EXPECT_EQ(i < lines.size() ? lines[i] : QString(), e) << i;
  }
  EXPECT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();

  // The same names the player would find: every object name the check accepts is one the page finds.
  TPageData page;
  // LoadFormData builds the page's object tree as the player has it. GetAuObjectFromName must find
  // each name the check accepted, including the path "Panel1 - Button1", and must not find
  // "Ghost", which the check refused.
  ASSERT_TRUE(LoadFormData(*Project.Forms[0], page));
  for (const char* name : {"Panel1 - Button1", "Title", "Panel1"})
    EXPECT_NE(GetAuObjectFromName(*page.PanelObject, QLatin1String(name)), nullptr) << name;
  EXPECT_EQ(GetAuObjectFromName(*page.PanelObject, QStringLiteral("Ghost")), nullptr);

  // With the Flash runtime where the program is, that problem goes.
  const QString runtime = p.Dir.filePath(QStringLiteral("runtime"));
  // A file ruffle.js holding only "//" in the given folder is enough for the Flash problem to go.
  WriteAll(QDir(runtime).filePath(QStringLiteral("ruffle.js")), "//");
  EXPECT_EQ(Lines(CheckProject({p.Folder, p.File, QString(), {runtime}})).filter(QStringLiteral("Flash")),
            QStringList());
  // Clears the global project and source name so that later tests start from an empty state.
  ResetProject(false);
  SourceFileName.clear();
}

TEST(Check, TheCommandLineListsProblemsAndFailsOnErrors) {
  ProblemProject p;
  // The tool loads the file in its own process, so no global project is set here.
  const TProgramRun r = RunCliTool({QStringLiteral("check"), p.File});
  // Exit status 1 because the project has errors; the second half of this test shows that warnings
  // alone give 0.
  EXPECT_EQ(r.Exit, 1);
  EXPECT_EQ(r.Err, QString());
  const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
  // A lower bound and not a count: the command prints every section, not only the General lines
  // that the first test compares.
  EXPECT_GE(lines.size(), 10) << r.Out.toStdString();
  // Every printed line must carry its severity as a prefix.
  for (const QString& line : lines)
    EXPECT_TRUE(line.startsWith(QLatin1String("error: ")) || line.startsWith(QLatin1String("warning: ")))
        << line.toStdString();
  EXPECT_TRUE(
      r.Out.contains(QStringLiteral("warning: page \"Main\", object \"Panel1 - Button1\", OnClick, action 2 "
                                    "(OpenRunFile): \"\\DOCS\\Readme.TXT\" is found only as \"docs/readme.txt\"")))
      << r.Out.toStdString();

  // Warnings alone do not fail.
  QTemporaryDir dir;
  TPageData page = MakePage(QStringLiteral("Main"));
  page.OnShowActions.Actions = {Act(ctOpenRunFile, QStringLiteral("\\DOCS\\Readme.TXT"))};
  const QString warned = SaveTestProject(dir.path(), {{QStringLiteral("Main"), &page}});
  // The file exists in lower case while the action names it in upper case, so the only finding is
  // the letter-case warning, and the exit status is 0.
  WriteAll(dir.filePath(QStringLiteral("docs/readme.txt")), "read me");
  const TProgramRun w = RunCliTool({QStringLiteral("check"), warned});
  EXPECT_EQ(w.Exit, 0);
  // Exactly one newline means exactly one finding in the whole output.
  EXPECT_EQ(w.Out.count(u'\n'), 1) << w.Out.toStdString();
  EXPECT_TRUE(w.Out.startsWith(QLatin1String("warning: "))) << w.Out.toStdString();
}

// The demo's pages are made for a 1024 × 768 screen: a small laptop at 125 % shrinks the three
// large ones, and that is all the check has to say.
TEST(Check, TheDemoHasNoProblemButItsSizeOnASmallLaptop) {
  // QT_TESTCASE_SOURCEDIR is the folder of the test sources, so the demo is found from the sources
  // and not from the build folder.
  const QString demo = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../examples/demo/demo.json");
  ASSERT_TRUE(QFileInfo::exists(demo));
  const TProgramRun r = RunCliTool({QStringLiteral("check"), demo});
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  QString expected;
  // The three pages give the same line but for their names. At 125 % a 1280 × 800 screen holds
  // 1024 × 640, less its taskbar, so a 720-high page must shrink.
  for (const char* page : {"Welcome", "Features", "Media"})
    expected += QStringLiteral(
                    "warning: page \"%1\": the page (1024 × 720) is larger than a 1280 × 800 screen at 125 % "
                    "with its taskbar: it will be shown at 82 %\n")
                    .arg(QLatin1String(page));
  // The whole output is compared, so any further finding in the demo fails this test.
  EXPECT_EQ(r.Out, expected);
  EXPECT_EQ(r.Err, QString());
}

namespace {
// Three pages of one window's look, each with a button; a case changes what it needs.
struct FindingCase {
  // What names the case in failure messages. Make edits the three pages and their names before
  // they are saved. Expected holds the General lines that the check must print, in order.
  const char* What;
  std::function<void(std::vector<TPageData>& pages, QStringList& names)> Make;
  QStringList Expected;
};

// Builds the pages Main, Second and Third at their default 320 × 240, each with one button named
// Button1. It lets the case change them, saves and loads the project, and returns the check's
// General lines. The global project is reset before returning so that the next case starts empty.
QStringList CheckPages(const FindingCase& c, QTemporaryDir& dir) {
  std::vector<TPageData> pages;
  QStringList names = {"Main", "Second", "Third"};
  for (const QString& name : names) {
    pages.push_back(MakePage(name));
    AddObject(*pages.back().PanelObject, otStandardButton, QStringLiteral("Button1"));
  }
  // The names are passed by reference, so a case can blank a page's name. The loop below pairs
  // names and pages by index.
  c.Make(pages, names);
  std::vector<std::pair<QString, const TPageData*>> list;
  for (size_t i = 0; i < pages.size(); ++i) list.push_back({names[int(i)], &pages[i]});
  const QString file = SaveTestProject(dir.path(), list);
  TError error;
  EXPECT_TRUE(LoadProjectFromFile(file, error));
  SourceFileName = file;
  // As in the first test, the runtime folder "none" does not exist.
  const QStringList lines = Lines(CheckProject({dir.path(), file, QString(), {dir.filePath(QStringLiteral("none"))}}));
  ResetProject(false);
  SourceFileName.clear();
  return lines;
}

// Objects[0] is the Button1 that CheckPages adds first. Cases add further objects after it, so
// this stays the button.
TAuActions& Click(TPageData& page) { return page.PanelObject->Objects[0]->OnClickActions; }

// The shared start of each finding on Main's button; the action's kind and the message follow.
const QString MainClick = QStringLiteral("page \"Main\", object \"Button1\", OnClick, action 1 ");
// Ends every window warning, since the designer shows each page in a window of its own and so does
// not show the size or frame that the player keeps.
const QString Designer = QStringLiteral(", unlike the designer, which shows the page in a window of its own");
}  // namespace

TEST(Check, TheFindingsOfNamesEmptyFilesAndWindowsWithTheirSeverity) {
  const FindingCase cases[] = {
      {"an open action without a file",
       [](auto& p, auto&) { Click(p[0]).Actions = {Act(ctOpenRunFile)}; },
       {"error: " + MainClick + "(OpenRunFile): names no file to open"}},
      {"a print action without a file",
       [](auto& p, auto&) { Click(p[0]).Actions = {Act(ctPrintDocument)}; },
       {"error: " + MainClick + "(PrintDocument): names no file to print"}},
      {"a sound without a file",
       [](auto& p, auto&) { Click(p[0]).Actions = {Act(ctPlayBackMusic)}; },
       {"error: " + MainClick + "(PlayBackMusic): names no file to play"}},
      {"a browse action without a folder",
       [](auto& p, auto&) { Click(p[0]).Actions = {Act(ctBrowse)}; },
       {"warning: " + MainClick + "(Browse): names no folder, so the menu's own folder (the disc's top) opens"}},
      {"a page without a name",
       [](auto&, auto& names) { names[2] = QString(); },
       {"error: page 3: the page has no name, so no action or setting can show it"}},
      {"two objects of one name, named by an action",
       [](auto& p, auto&) {
         // A label of the same name as the button. The OnShow action below names "Button1", which
         // makes the clash an error.
         AddObject(*p[0].PanelObject, otLabel, QStringLiteral("Button1"));
         p[0].OnShowActions.Actions = {Act(ctSetObjectText, QStringLiteral("x"), QStringLiteral("Button1"))};
       },
       {"error: page \"Main\", object \"Button1\": 2 objects on the page bear this name, and an action names it: it "
        "reaches only the first of them"}},
      {"two objects of one name inside a container, named by nothing",
       [](auto& p, auto&) {
         TAuObject& box = AddObject(*p[1].PanelObject, otGroupBox, QStringLiteral("Box"));
         AddObject(box, otLabel, QStringLiteral("L"));
         // The two labels share the path "Box - L". Nothing names that path, so the clash is only
         // a warning.
         AddObject(box, otLabel, QStringLiteral("L"));
         // Of one bare name but in other containers: two paths, no clash.
         AddObject(*p[1].PanelObject, otLabel, QStringLiteral("L"));
       },
       {"warning: page \"Second\", object \"Box - L\": 2 objects on the page bear this name: an action naming it "
        "would reach only the first of them"}},
      {"a go-to page of another size",
       [](auto& p, auto&) {
         // Second is now 500 wide against Main's 320, so going to it keeps Main's window, and the
         // sizes differ.
         p[1].Width = 500;
         Click(p[0]).Actions = {Act(ctGoToPage, QStringLiteral("Second"))};
       },
       {"warning: " + MainClick +
        "(GoToPage): goes to the page \"Second\", which then shows in the window of the page \"Main\" and keeps "
        "its size 320 × 240 (the page's own: 500 × 240)" +
        Designer}},
      {"a go-to page without the menu bar and frame of the window",
       [](auto& p, auto&) {
         TMenuItem item;
         item.Caption = QStringLiteral("&File");
         // Main gets a menu bar and a single border, while Second is sizeable with only the system
         // menu, so all three differences appear in the one warning.
         p[0].MainMenu = {item};
         p[0].BorderStyle = TFormBorderStyle::bsSingle;
         p[1].BorderStyle = TFormBorderStyle::bsSizeable;
         p[1].BorderIcons = biSystemMenu;
         Click(p[0]).Actions = {Act(ctGoToPage, QStringLiteral("Second"))};
       },
       {"warning: " + MainClick +
        "(GoToPage): goes to the page \"Second\", which then shows in the window of the page \"Main\" and keeps "
        "its menu bar, its border style bsSingle (the page's own: bsSizeable) and its title bar buttons" +
        Designer}},
      {"a go-to page of the same window's look, and one reached through it",
       [](auto& p, auto&) {
         // Main and Second are both 320 × 240 with the same frame, so this step gives no finding.
         Click(p[0]).Actions = {Act(ctGoToPage, QStringLiteral("Second"))};
         // Second, reached by GoToPage, runs in Main's window. Going on to Third, which is 320 ×
         // 300, keeps Main's 320 × 240 and is reported. Going back to Main matches and gives no
         // line.
         Click(p[1]).Actions = {Act(ctGoToPage, QStringLiteral("Third")), Act(ctGoToPage, QStringLiteral("Main"))};
         p[2].Height = 300;
       },
       {"warning: page \"Second\", object \"Button1\", OnClick, action 1 (GoToPage): goes to the page \"Third\", which "
        "then shows in the window of the page \"Main\" and keeps its size 320 × 240 (the page's own: 320 × 300)" +
        Designer}},
      {"a go-to page inside a page shown in a window of its own",
       [](auto& p, auto&) {
         p[1].Width = 500;
         // ShowPage opens Second in a window of its own at 500 × 240 and gives no line. Third,
         // reached from there by GoToPage, keeps 500 × 240 against its own 320 × 240.
         Click(p[0]).Actions = {Act(ctShowPage, QStringLiteral("Second"))};
         Click(p[1]).Actions = {Act(ctGoToPage, QStringLiteral("Third"))};
       },
       {"warning: page \"Second\", object \"Button1\", OnClick, action 1 (GoToPage): goes to the page \"Third\", which "
        "then shows in the window of the page \"Second\" and keeps its size 500 × 240 (the page's own: 320 × 240)" +
        Designer}},
  };
  for (const FindingCase& c : cases) {
    QTemporaryDir dir;
    // Each case gets a fresh folder, and CheckPages resets the global project, so cases do not see
    // each other's pages.
    EXPECT_EQ(CheckPages(c, dir), c.Expected) << c.What;
  }
}

TEST(Check, TheCommandLineFailsOnTheNewErrorsAndNotOnTheWindowWarning) {
  const FindingCase warned{"a go-to page of another size",
                           [](auto& p, auto&) {
                             p[1].Width = 500;
                             Click(p[0]).Actions = {Act(ctGoToPage, QStringLiteral("Second"))};
                           },
                           {}};
  // Blanking the second page's name is an error, reported as "page 2" because there is no name to
  // report.
  const FindingCase failed{"an unnamed page", [](auto&, auto& names) { names[1] = QString(); }, {}};
  struct Run {
    const FindingCase* Case;
    int Exit;
    const char* Line;
  };
  // One run expects exit 0 with a single warning line, and the other expects exit 1 with a single
  // error line.
  for (const Run& r : {Run{&warned, 0, "warning: "}, Run{&failed, 1, "error: page 2: "}}) {
    QTemporaryDir dir;
    std::vector<TPageData> pages;
    QStringList names = {"Main", "Second", "Third"};
    for (const QString& name : names) {
      pages.push_back(MakePage(name));
      // Captioned, so that a screen reader can name it: the one line is the case's.
      AddObject(*pages.back().PanelObject, otStandardButton, QStringLiteral("Button1"))
          .Payload->SetFirstText(QStringLiteral("Go"));
    }
    r.Case->Make(pages, names);
    std::vector<std::pair<QString, const TPageData*>> list;
    for (size_t i = 0; i < pages.size(); ++i) list.push_back({names[int(i)], &pages[i]});
    // The tool reads the saved file in its own process. Unlike in CheckPages, no global project is
    // loaded here.
    const TProgramRun run = RunCliTool({QStringLiteral("check"), SaveTestProject(dir.path(), list)});
    EXPECT_EQ(run.Exit, r.Exit) << r.Case->What;
    // Exactly one line, so the captioned buttons leave the accessibility section silent.
    EXPECT_EQ(run.Out.count(u'\n'), 1) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QLatin1String(r.Line))) << run.Out.toStdString();
  }
}
