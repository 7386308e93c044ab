// The web menu: what the export lets through (addresses, texts, rich text, login entries), what it
// writes, and the exported menus in real browsers (headless Chromium through the DevTools protocol,
// headless Firefox ESR) against `menuvia-cli render` of the same pages. The browser tests skip with a
// message where chromium, firefox-esr or node is not installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <iostream>

#include "AllKindsFixture.h"
#include "TestPaths.h"
#include "model/Actions.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/ObjectStream.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectFile.h"
#include "objects/MenuBuilder.h"
#include "objects/Rtf.h"
#include "plugins/BundleLayout.h"
#include "publish/WebExport.h"
#include "publish/WebExportSupport.h"
#include "render/PictureDecode.h"

namespace {

// ---- fixtures ----

TAuObject& Add(TAuObject& parent, TObjectType kind, const QString& name, int x, int y, int w, int h) {
  // Places a new object of the given kind at x, y under parent, then sets its name and size.
  // qFatal ends the whole test program when the parent cannot hold that kind, because the fixtures
  // below depend on every object existing.
  PAuObject o = AddNewObject(parent, kind, x, y);
  if (!o) qFatal("the fixture put a kind where it cannot go");
  o->ObjectName = name;
  o->Width = w;
  o->Height = h;
  return *o;
}

template <class P>
P& Pay(TAuObject& o) {
  // Unlike a dynamic_cast, this cast is not checked, so the object must really carry a payload of
  // type P.
  return static_cast<P&>(*o.Payload);
}

// Every action starts with OptionInt 1. Callers that need another value set it themselves, as the
// question in the behaviour project does with 3.
TAuAction Act(TCommandType command, const QString& p1 = {}, const QString& p2 = {}) {
  TAuAction a;
  a.Command = command;
  a.Param1 = p1;
  a.Param2 = p2;
  a.OptionInt = 1;
  return a;
}

TAuActions List(std::vector<TAuAction> actions) { return TAuActions{std::move(actions)}; }

// Makes a page of the given caption and size with its page fade turned off.
std::unique_ptr<TPageData> NewPage(const QString& caption, int w, int h) {
  auto page = std::make_unique<TPageData>();
  InitForm(*page, caption);
  page->Width = w;
  page->Height = h;
  page->FormFade = false;
  return page;
}

// Stores the page as a form under name and appends it to the global Project's forms. A page that
// cannot be stored ends the test program.
void AddPage(const QString& name, const TPageData& page) {
  auto form = std::make_unique<TFormData>();
  form->FormName = name;
  if (!StoreFormData(page, *form)) qFatal("the fixture's page cannot be stored");
  Project.Forms.push_back(std::move(form));
}

// A standard button at x 20 whose caption is its name. Only y differs between buttons, 120 by 28
// pixels each.
TAuObject& Button(TAuObject& panel, const QString& name, int y, TAuActions click) {
  TAuObject& b = Add(panel, otStandardButton, name, 20, y, 120, 28);
  Pay<TStandardButtonPayload>(b).Caption = name;
  b.OnClickActions = std::move(click);
  return b;
}

// A 220 by 60 memo holding text.
TAuObject& Memo(TAuObject& panel, const QString& name, int x, int y, const QString& text) {
  TAuObject& m = Add(panel, otMemo, name, x, y, 220, 60);
  Pay<TMemoPayload>(m).Lines = text;
  return m;
}

// Saves the global project as autorun.mvdsk in folder, then clears the project in every case, so
// the next fixture starts empty. A failed save gives an empty path, which the tests assert
// against.
QString SaveProject(const QString& folder) {
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath(QStringLiteral("autorun.mvdsk"));
  TError e;
  const bool saved = SaveProjectToFile(file, QString(), e);
  ResetProject(false);
  return saved ? file : QString();
}

// Pages whose behaviour the browser test drives, behind an access code: a fade button, a list with a
// question, a modal page, a label whose text changes, go to page, exit with an exit page.
QString WriteBehaviourProject(const QString& folder) {
  ResetProject(false);
  Project.AppTitle = QStringLiteral("Behaviour");
  Project.SecurityType = stAuthentication;
  Project.SecurityUserAuthList = QStringLiteral("Open Sesame\r\nsecond code");
  Project.ExitFormName = QStringLiteral("Bye");
  Project.ExitFormTime = 400;

  auto start = NewPage(QStringLiteral("Start page"), 640, 480);
  TAuObject& panel = *start->PanelObject;
  TAuObject& hover = Add(panel, otFadeButton, QStringLiteral("Hover"), 20, 20, 160, 40);
  Pay<TFadeButtonPayload>(hover).Caption = QStringLiteral("Hover");
  Memo(panel, QStringLiteral("Log"), 200, 20, QStringLiteral("start"));
  // A message with OptionInt 3 and two branches, each writing its answer into Log. Order runs
  // "one", then "two", then this question, so what Log shows tells behaviour.js how far the
  // actions got and in which order.
  TAuAction question = Act(ctShowMessage, QStringLiteral("Proceed?"));
  question.OptionInt = 3;
  question.Actions1 = List({Act(ctSetObjectText, QStringLiteral("answered yes"), QStringLiteral("Log"))});
  question.Actions2 = List({Act(ctSetObjectText, QStringLiteral("answered no"), QStringLiteral("Log"))});
  Button(panel, QStringLiteral("Order"), 80,
         List({Act(ctSetObjectText, QStringLiteral("one"), QStringLiteral("Log")),
               Act(ctSetObjectText, QStringLiteral("two"), QStringLiteral("Log")), question}));
  // The modal page's Actions1 writes "after modal" into Log.
  TAuAction modal = Act(ctShowPageModal, QStringLiteral("Dialog"));
  modal.Actions1 = List({Act(ctSetObjectText, QStringLiteral("after modal"), QStringLiteral("Log"))});
  Button(panel, QStringLiteral("Modal"), 120, List({modal}));
  // Go writes "before go", goes to the Second page, then writes "after go", so Log shows whether
  // actions after the page change still run.
  Button(panel, QStringLiteral("Go"), 160,
         List({Act(ctSetObjectText, QStringLiteral("before go"), QStringLiteral("Log")),
               Act(ctGoToPage, QStringLiteral("Second")),
               Act(ctSetObjectText, QStringLiteral("after go"), QStringLiteral("Log"))}));
  // A label whose caption the Label button changes from "idle" to "changed".
  TAuObject& status = Add(panel, otLabel, QStringLiteral("Status"), 200, 100, 200, 30);
  Pay<TFadeLabelPayload>(status).Caption = QStringLiteral("idle");
  Button(panel, QStringLiteral("Label"), 200,
         List({Act(ctSetObjectText, QStringLiteral("changed"), QStringLiteral("Status"))}));
  AddPage(QStringLiteral("Start"), *start);

  auto second = NewPage(QStringLiteral("Second page"), 640, 480);
  // Second's show actions write "shown" into its own memo, which starts as "untouched". That tells
  // whether showing the page ran them.
  second->OnShowActions = List({Act(ctSetObjectText, QStringLiteral("shown"), QStringLiteral("SecondLog"))});
  Memo(*second->PanelObject, QStringLiteral("SecondLog"), 200, 20, QStringLiteral("untouched"));
  // Quit exits the menu, which has Bye as its exit page.
  Button(*second->PanelObject, QStringLiteral("Quit"), 80, List({Act(ctExit)}));
  AddPage(QStringLiteral("Second"), *second);

  auto dialog = NewPage(QStringLiteral("Dialog page"), 320, 200);
  Button(*dialog->PanelObject, QStringLiteral("Close"), 20, List({Act(ctClosePage)}));
  AddPage(QStringLiteral("Dialog"), *dialog);

  auto bye = NewPage(QStringLiteral("Goodbye"), 320, 160);
  Pay<TFadeLabelPayload>(Add(*bye->PanelObject, otLabel, QStringLiteral("Thanks"), 20, 20, 200, 30)).Caption =
      QStringLiteral("Goodbye");
  AddPage(QStringLiteral("Bye"), *bye);
  return SaveProject(folder);
}

// A small picture in two colours, for tab icons and menu bitmaps.
TPicture TwoColours(QColor left, QColor right, TGraphicKind kind) {
  // A 16 by 16 picture: columns 0 to 7 keep the left colour, and columns 8 to 15 are painted the
  // right colour. It is then encoded as the given kind.
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(left);
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) image.setPixelColor(x, y, right);
  return EncodePicture(image, kind);
}

TMenuItem Item(const QString& caption, const QString& shortCut, TAuActions actions) {
  TMenuItem item;
  item.Caption = caption;
  item.ShortCut = TextToShortCut(shortCut);
  ActionsToHint(caption, actions, item.Hint);
  return item;
}

// What the web menu shows as the player does: a splitter between two docked memos in a group box,
// a notebook whose first tab has an icon, menu items with bitmaps and short cuts (one of them a key
// the browser keeps), and files opened with parameters.
QString WriteFidelityProject(const QString& folder) {
  ResetProject(false);
  Project.AppTitle = QStringLiteral("Fidelity");
  auto page = NewPage(QStringLiteral("Fidelity page"), 720, 520);
  const auto setLog = [](const QString& text) { return List({Act(ctSetObjectText, text, QStringLiteral("Log"))}); };

  TMenuItem file = Item(QStringLiteral("&File"), {}, {});
  file.Bitmap = TwoColours(Qt::blue, Qt::yellow, TGraphicKind::Bitmap);
  // Items with Ctrl+O, F2, a "-" separator, Ctrl+W and Ctrl+K. The report test expects Ctrl+W to
  // be named as a short cut the browser keeps for itself, and Ctrl+O not to be mentioned.
  file.Items = {Item(QStringLiteral("&Open"), QStringLiteral("Ctrl+O"), setLog(QStringLiteral("open chosen"))),
                Item(QStringLiteral("&Help"), QStringLiteral("F2"), setLog(QStringLiteral("help chosen"))),
                Item(QStringLiteral("-"), {}, {}),
                Item(QStringLiteral("Close &tab"), QStringLiteral("Ctrl+W"), setLog(QStringLiteral("tab closed"))),
                Item(QStringLiteral("&Off"), QStringLiteral("Ctrl+K"), setLog(QStringLiteral("disabled chosen")))};
  file.Items[0].Bitmap = TwoColours(Qt::red, Qt::green, TGraphicKind::Bitmap);
  // Index 4 is the "&Off" item, which is disabled, so choosing it must not write "disabled
  // chosen".
  file.Items[4].Enabled = false;
  page->MainMenu = {file};

  TAuObject& panel = *page->PanelObject;
  // Inside the group box, LeftPane (120 wide, docked left), Split (6 wide, docked left) and
  // RightPane (filling the rest) share the width. Dragging Split is meant to resize LeftPane.
  TAuObject& frame = Add(panel, otGroupBox, QStringLiteral("Frame"), 20, 20, 420, 200);
  Pay<TGroupBoxPayload>(frame).Caption = QStringLiteral("Panes");
  TAuObject& left = Memo(frame, QStringLiteral("LeftPane"), 0, 0, QStringLiteral("left pane"));
  left.Align = alLeft;
  left.Width = 120;
  TAuObject& split = Add(frame, otSplitter, QStringLiteral("Split"), 130, 0, 6, 100);
  split.Align = alLeft;
  split.Width = 6;
  // The splitter's minimum size, colour, resize style and snapping are set.
  Pay<TSplitterPayload>(split).MinSize = 40;
  Pay<TSplitterPayload>(split).Color = TColor(0x0000C0);
  Pay<TSplitterPayload>(split).ResizeStyle = rsUpdate;
  Pay<TSplitterPayload>(split).AutoSnap = false;
  TAuObject& right = Memo(frame, QStringLiteral("RightPane"), 200, 0, QStringLiteral("right pane"));
  right.Align = alClient;

  // Docked to the bottom of a scroll box: a splitter that resizes when let go and snaps shut.
  TAuObject& stack = Add(panel, otScrollBox, QStringLiteral("Stack"), 460, 240, 240, 200);
  TAuObject& bottom = Memo(stack, QStringLiteral("BottomPane"), 0, 0, QStringLiteral("bottom pane"));
  bottom.Align = alBottom;
  bottom.Height = 80;
  TAuObject& hsplit = Add(stack, otSplitter, QStringLiteral("HSplit"), 0, 0, 100, 5);
  hsplit.Align = alBottom;
  hsplit.Height = 5;
  Pay<TSplitterPayload>(hsplit).MinSize = 30;
  Pay<TSplitterPayload>(hsplit).ResizeStyle = rsLine;
  Memo(stack, QStringLiteral("TopPane"), 0, 0, QStringLiteral("top pane")).Align = alClient;

  // A notebook with two sheets. Only the first has an icon, so the tabs check can tell a shown
  // icon from none.
  TAuObject& tabs = Add(panel, otTabNotebook, QStringLiteral("Tabs"), 460, 20, 240, 200);
  TAuObject& first = Add(tabs, otTabSheet, QStringLiteral("First"), 0, 0, 100, 100);
  Pay<TTabSheetPayload>(first).Caption = QStringLiteral("With icon");
  Pay<TTabSheetPayload>(first).Icon = TwoColours(Qt::red, Qt::blue, TGraphicKind::Png);
  Pay<TTabSheetPayload>(Add(tabs, otTabSheet, QStringLiteral("Second"), 0, 0, 100, 100)).Caption =
      QStringLiteral("Without");

  // The button has no click action. Its popup menu holds one item with a bitmap and Ctrl+Alt+J,
  // which writes "popup chosen".
  TAuObject& pop = Button(panel, QStringLiteral("Popup"), 240, {});
  TMenuItem popItem =
      Item(QStringLiteral("&Copy here"), QStringLiteral("Ctrl+Alt+J"), setLog(QStringLiteral("popup chosen")));
  popItem.Bitmap = TwoColours(Qt::darkGreen, Qt::magenta, TGraphicKind::Bitmap);
  pop.PopupMenu = {popItem};

  // Builds one open-file action with the file in Param1, the parameters in Param2 and the default
  // directory in Param3.
  const auto open = [](const QString& file, const QString& parameters, const QString& directory) {
    TAuAction a = Act(ctOpenRunFile, file, parameters);
    a.Param3 = directory;
    return List({a});
  };
  // The expected results for these four buttons are in the report test: #part2 is kept, the
  // query's space is encoded, "/p 3" is dropped for the PDF, "/silent" is dropped for the program,
  // and the default directory "\docs" is named as left out.
  Button(panel, QStringLiteral("OpenPage"), 280,
         open(QStringLiteral("\\docs\\page.html"), QStringLiteral("#part2"), {}));
  Button(panel, QStringLiteral("OpenQuery"), 320,
         open(QStringLiteral("\\docs\\page.html"), QStringLiteral("?lang=en #top"), QStringLiteral("\\docs")));
  Button(panel, QStringLiteral("OpenPdf"), 360, open(QStringLiteral("\\docs\\guide.pdf"), QStringLiteral("/p 3"), {}));
  Button(panel, QStringLiteral("OpenProgram"), 400, open(QStringLiteral("\\setup.exe"), QStringLiteral("/silent"), {}));
  Memo(panel, QStringLiteral("Log"), 200, 260, QStringLiteral("start"));
  AddPage(QStringLiteral("Start"), *page);

  // Creates the files these buttons open inside the project folder, with page.html carrying an
  // element of id part2 for the fragment. A file that cannot be written makes the fixture return
  // an empty path.
  QDir().mkpath(QDir(folder).filePath(QStringLiteral("docs")));
  for (const char* name : {"docs/page.html", "docs/guide.pdf", "setup.exe"}) {
    QFile f(QDir(folder).filePath(QLatin1String(name)));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QByteArray(name).endsWith(".html") ? "<!doctype html><title>Page</title><p id=part2>Part 2</p>" : "x");
  }
  return SaveProject(folder);
}

// Script, markup, javascript: addresses and CSS in every text field.
const QString Hostile = QStringLiteral(
    "<script>window.__pwned=1</script>\"><img src=x onerror=\"window.__pwned=1\">javascript:window.__pwned=1;"
    "</style><style>*{display:none}</style>");

// Hostile goes into the app title, the page caption, a status panel, a menu item and its message,
// the panel's background caption, a button's name, caption, hint and popup, a memo, a group box, a
// tab sheet, a label's name and caption, and one action's message and another's new text.
// Separately, the font name tries to end a CSS rule, the rich text carries a script and a
// javascript: hyperlink, and the web browser object is given a javascript: URL.
QString WriteHostileProject(const QString& folder) {
  ResetProject(false);
  Project.AppTitle = Hostile;
  auto page = NewPage(Hostile, 800, 600);
  page->StatusBar.Panels = {TStatusPanel{taLeftJustify, Hostile, 300}};
  TMenuItem item;
  item.Caption = Hostile;
  TAuActions menuActions = List({Act(ctShowMessage, Hostile)});
  ActionsToHint(Hostile, menuActions, item.Hint);
  page->MainMenu = {item};
  TAuObject& panel = *page->PanelObject;
  Pay<TPanelPayload>(panel).PanelBack.Caption = Hostile;
  TAuObject& button = Button(panel, Hostile, 20, {});
  button.Hint = Hostile;
  // A font name that tries to close the CSS declaration and hide the body.
  Pay<TStandardButtonPayload>(button).Font.Name = QStringLiteral("Tahoma;}body{display:none");
  TAuAction message = Act(ctShowMessage, Hostile);
  // Two javascript: targets and one data: target among the click actions, next to the web
  // browser's javascript: URL. The export test expects at least four refusals in total.
  button.OnClickActions =
      List({message, Act(ctSetObjectText, Hostile + u'!', QStringLiteral("Memo1")),
            Act(ctVisitWebsite, QStringLiteral("javascript:window.__pwned=1")),
            Act(ctOpenRunFile, QStringLiteral("javascript:window.__pwned=1")),
            Act(ctVisitWebsite, QStringLiteral("data:text/html,<script>parent.__pwned=1</script>"))});
  TMenuItem popup;
  popup.Caption = Hostile;
  button.PopupMenu = {popup};
  Memo(panel, QStringLiteral("Memo1"), 200, 20, Hostile);
  Pay<TGroupBoxPayload>(Add(panel, otGroupBox, QStringLiteral("Group"), 20, 300, 200, 80)).Caption = Hostile;
  TAuObject& notebook = Add(panel, otTabNotebook, QStringLiteral("Tabs"), 440, 20, 300, 200);
  TAuObject& sheet = Add(notebook, otTabSheet, QStringLiteral("Sheet"), 0, 0, 100, 100);
  Pay<TTabSheetPayload>(sheet).Caption = Hostile;
  TAuObject& rich = Add(sheet, otRichText, QStringLiteral("Rich"), 0, 0, 280, 150);
  // RTF whose plain text contains a script tag and whose field is a hyperlink to a javascript:
  // address.
  Pay<TRichTextPayload>(rich).Document =
      "{\\rtf1\\ansi <script>window.__pwned=1</script> {\\field{\\*\\fldinst HYPERLINK \"javascript:window.__pwned=1\"}"
      "{\\fldrslt link}}\\par}";
  Pay<TFadeLabelPayload>(Add(panel, otLabel, Hostile, 20, 400, 300, 30)).Caption = Hostile;
  TAuObject& web = Add(panel, otWebBrowser, QStringLiteral("Web"), 440, 300, 200, 150);
  Pay<TWebBrowserPayload>(web).URL = QStringLiteral("javascript:window.__pwned=1");
  AddPage(QStringLiteral("Start"), *page);
  return SaveProject(folder);
}

// ---- running the tools ----

struct TRun {
  // -1 until the program ends normally. -2 after a crash.
  int Exit = -1;
  QString Out;
};

// Runs a program with standard error merged into standard output, because here the output is only
// printed and searched, never parsed. Exit stays -1 when the program does not start within 20
// seconds or exceeds timeoutMs, which defaults to five minutes.
TRun RunProgram(const QString& program, const QStringList& args, int timeoutMs = 300000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  TRun r;
  if (!p.waitForStarted(20000)) return r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.Out = QStringLiteral("<timed out>");
    return r;
  }
  r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.Out = QString::fromUtf8(p.readAll());
  return r;
}

TRun Cli(const QStringList& args) { return RunProgram(TestPaths::CliBinary(), args); }

QString Node() { return QStandardPaths::findExecutable(QStringLiteral("node")); }
// chromium is expected at this fixed path, the same check the other browser tests use.
bool HaveChromium() { return QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable(); }
QString Script(const char* name) {
  return TestPaths::SourceDir() + QStringLiteral("/tests/web/") + QLatin1String(name);
}

// Returns the whole file, or an empty array when it cannot be opened.
QByteArray Slurp(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The JSON a data script hands the runtime ("Menuvia.page(3, {...});").
QJsonObject DataOf(const QString& file) {
  QByteArray bytes = Slurp(file);
  const qsizetype open = bytes.indexOf('{'), close = bytes.lastIndexOf('}');
  return open < 0 || close < open ? QJsonObject() : QJsonDocument::fromJson(bytes.mid(open, close - open + 1)).object();
}

// Visits every string in v depth first: the value itself, array elements, and object values.
// Object keys are not visited.
void ForEachString(const QJsonValue& v, const std::function<void(const QString&)>& f) {
  if (v.isString()) f(v.toString());
  if (v.isArray())
    for (const QJsonValue& c : v.toArray()) ForEachString(c, f);
  if (v.isObject())
    for (const QJsonValue& c : v.toObject()) ForEachString(c, f);
}

}  // namespace

// ---- what the export lets through ----

TEST(WebExportSupport, FileReferencesBecomeRelativeUrlsAndSchemesAreRefused) {
  // Backslashes become slashes, a leading backslash is dropped, and characters with a meaning in
  // URLs are percent-encoded: "\docs\A b#1?.pdf" gives "docs/A%20b%231%3F.pdf". Anything before a
  // first colon that reads as a scheme is refused and reported in lower case, so "C:\setup.exe"
  // reports "c". A colon after a folder is only encoded, and ".." is kept.
  struct Case {
    const char* stored;
    const char* url;
    const char* refused;
  };
  const Case cases[] = {
      {"\\docs\\manual.pdf", "docs/manual.pdf", ""},  {"\\docs\\A b#1?.pdf", "docs/A%20b%231%3F.pdf", ""},
      {"media/intro.avi", "media/intro.avi", ""},     {"\\javascript:alert(1)", "", "javascript"},
      {"data:text/html,<b>x</b>", "", "data"},        {"\\JavaScript:alert(1)", "", "javascript"},
      {"\\http://example.com/x", "", "http"},         {"C:\\setup.exe", "", "c"},
      {"\\sub\\..\\x:y.txt", "sub/../x%3Ay.txt", ""}, {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    QString refused;
    EXPECT_EQ(WebFileUrl(QString::fromUtf8(c.stored), &refused), QString::fromUtf8(c.url));
    EXPECT_EQ(refused, QString::fromUtf8(c.refused));
  }
}

TEST(WebExportSupport, OnlyHttpAndHttpsSitesAndPlainMailAddressesPass) {
  struct Case {
    const char* address;
    const char* url;
  };
  const Case sites[] = {
      {"https://www.example.com/a b", "https://www.example.com/a%20b"},
      {"www.example.com", "http://www.example.com"},
      {"www.example.com:8080/x", "http://www.example.com:8080/x"},
      {"HTTP://Example.com", "http://example.com"},
      {"javascript:alert(1)", ""},
      {" JavaScript:alert(1)", ""},
      {"data:text/html,<script>x</script>", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.com", ""},
      {"vbscript:msgbox", ""},
      {"http://exa\nmple.com", ""},
  };
  for (const Case& c : sites) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(WebSiteUrl(QString::fromUtf8(c.address)), QString::fromUtf8(c.url));
  }
  // Mail addresses keep their query, with spaces encoded. An address that holds a scheme or a line
  // break (which could add header lines) gives an empty result.
  EXPECT_EQ(WebMailUrl(QStringLiteral("info@example.com")), QStringLiteral("mailto:info@example.com"));
  EXPECT_EQ(WebMailUrl(QStringLiteral("a b@x.org?subject=Hi there")),
            QStringLiteral("mailto:a%20b@x.org?subject=Hi%20there"));
  EXPECT_TRUE(WebMailUrl(QStringLiteral("javascript:alert(1)//@x.org")).isEmpty());
  EXPECT_TRUE(WebMailUrl(QStringLiteral("a@x.org\r\nBcc: b@y.org")).isEmpty());
}

TEST(WebExportSupport, OpenParametersKeepOnlyAPagesQueryAndFragmentAndAPdfsFragment) {
  struct Case {
    const char* file;
    const char* parameters;
    const char* appended;
  };
  // .html and .htm pages, in any letter case, keep a query and fragment, trimmed and encoded, with
  // a second "#" encoded as %23. A PDF keeps only a fragment, other files keep nothing, and
  // parameters that are neither a query nor a fragment are dropped.
  const Case cases[] = {
      {"docs/page.html", "#part2", "#part2"},
      {"docs/page.HTM", " ?lang=en&x=a b#top ", "?lang=en&x=a%20b#top"},
      {"docs/page.html", "?q=\"><script>", "?q=%22%3E%3Cscript%3E"},
      {"docs/page.html", "#a#b", "#a%23b"},
      {"docs/page.html", "--kiosk", ""},
      {"docs/guide.pdf", "#page=3", "#page=3"},
      {"docs/guide.pdf", "?page=3", ""},
      {"docs/guide.pdf", "/p 3", ""},
      {"setup.exe", "#x", ""},
      {"notes.txt", "#x", ""},
      {"docs/page.html", "   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.parameters);
    EXPECT_EQ(WebOpenParameters(QString::fromUtf8(c.file), QString::fromUtf8(c.parameters)),
              QString::fromUtf8(c.appended));
  }
}

TEST(WebExportSupport, LoginHashesIgnoreSpacesButNotCaseAndDependOnTheSalt) {
  // The hash has 64 characters. Removing the spaces leaves it unchanged, while a change of letter
  // case, a different salt, or 49 rounds instead of 50 each change it.
  const QString a = WebLoginHash(QStringLiteral("s1"), QStringLiteral("Anna, open sesame"), 50);
  EXPECT_EQ(a.size(), 64);
  EXPECT_EQ(a, WebLoginHash(QStringLiteral("s1"), QStringLiteral("Anna,opensesame"), 50));
  EXPECT_NE(a, WebLoginHash(QStringLiteral("s1"), QStringLiteral("anna,opensesame"), 50));
  EXPECT_NE(a, WebLoginHash(QStringLiteral("s2"), QStringLiteral("Anna,opensesame"), 50));
  EXPECT_NE(a, WebLoginHash(QStringLiteral("s1"), QStringLiteral("Anna,opensesame"), 49));
}

TEST(WebExportSupport, RichTextBecomesATreeOfAllowedElementsWithTextAsText) {
  QTextDocument doc;
  // The RTF mixes bold, centred text, a line break and literal script markup.
  ASSERT_TRUE(RtfToDocument("{\\rtf1\\ansi {\\b Bold} <script>x()</script>\\par {\\qc centred}\\line next\\par}", doc));
  const QJsonArray tree = RichTextTree(doc);
  ASSERT_FALSE(tree.isEmpty());
  QStringList texts;
  QSet<QString> tags;
  // Each node is a three-element array: the tag first, children third. A child is either a string
  // of text or another node.
  std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
    if (v.isString()) {
      texts << v.toString();
      return;
    }
    const QJsonArray node = v.toArray();
    ASSERT_EQ(node.size(), 3);
    tags.insert(node[0].toString());
    for (const QJsonValue& c : node[2].toArray()) walk(c);
  };
  for (const QJsonValue& v : tree) walk(v);
  // The script markup must survive only as text content, never as an element.
  EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("<script>x()</script>")));
  for (const QString& tag : tags)
    EXPECT_TRUE(QStringList({"p", "span", "br", "ul", "ol", "li"}).contains(tag)) << tag.toStdString();
  // Bold is expressed as a fontWeight style. Both JSON spacings are accepted, because only the
  // presence of the pair is checked.
  EXPECT_TRUE(QJsonDocument(tree).toJson().contains("\"fontWeight\":\"bold\"") ||
              QJsonDocument(tree).toJson().contains("\"fontWeight\": \"bold\""));
}

// ---- what the export writes ----

class WebExport : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  // The output folder is not created beforehand. The refusal test checks that a failed export
  // never creates it.
  QString Out() const { return Dir.filePath(QStringLiteral("web")); }
};

TEST_F(WebExport, HostileProjectIsWrittenAsDataWithRefusalsReported) {
  const QString project = WriteHostileProject(Dir.filePath(QStringLiteral("project")));
  ASSERT_FALSE(project.isEmpty());
  const TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), Out()});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  // Every javascript: and data: target is refused, and said so.
  EXPECT_GE(run.Out.count(QStringLiteral("Refused:")), 4) << run.Out.toStdString();
  EXPECT_TRUE(run.Out.contains(QStringLiteral("\"javascript:\""))) << run.Out.toStdString();
  EXPECT_TRUE(run.Out.contains(QStringLiteral("\"data:\""))) << run.Out.toStdString();

  const QByteArray index = Slurp(QDir(Out()).filePath(QStringLiteral("index.html")));
  // index.html must carry a content security policy that allows only the menu's own scripts. The
  // hostile text must appear in it only HTML-escaped.
  EXPECT_TRUE(index.contains("Content-Security-Policy\" content=\"default-src 'none'; script-src 'self';"));
  EXPECT_FALSE(index.contains("<script>window"));
  EXPECT_TRUE(index.contains(Hostile.toHtmlEscaped().toUtf8()));

  // The texts are data: strings of the page's JSON, and no refused address is among them.
  const QJsonObject page = DataOf(QDir(Out()).filePath(QStringLiteral("menu/data/page-0.js")));
  ASSERT_FALSE(page.isEmpty());
  int hostile = 0;
  ForEachString(page, [&](const QString& s) {
    hostile += s.contains(Hostile);
    EXPECT_FALSE(s.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) << s.toStdString();
    EXPECT_FALSE(s.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) << s.toStdString();
  });
  // At least eight strings of the page data must contain the hostile text unchanged, so escaping
  // must happen when the page is shown, not in the exported data.
  EXPECT_GE(hostile, 8);
  const QByteArray script = Slurp(QDir(Out()).filePath(QStringLiteral("menu/data/page-0.js")));
  // The data file must be exactly one runtime call wrapping the JSON.
  EXPECT_TRUE(script.startsWith("Menuvia.page(0, {"));
  EXPECT_TRUE(script.endsWith("});\n"));
}

TEST_F(WebExport, LoginEntriesLeaveOnlySaltedHashes) {
  const QString folder = Dir.filePath(QStringLiteral("project"));
  QDir().mkpath(folder);
  ResetProject(false);
  // Each line is "name,password". The second password contains a space, which the hash ignores, so
  // the expected hash below uses it without the space.
  Project.SecurityType = stUser;
  Project.SecurityUserAuthList = QStringLiteral("anna,Sesame42\r\nbert, Secret Word");
  AddPage(QStringLiteral("Start"), *NewPage(QStringLiteral("Start"), 320, 200));
  const QString project = SaveProject(folder);
  const TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), Out()});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  const QByteArray data = Slurp(QDir(Out()).filePath(QStringLiteral("menu/data/project.js")));
  // Neither the names nor the passwords may appear in the written data, with or without spaces.
  for (const char* secret : {"Sesame42", "SecretWord", "Secret Word", "anna", "bert"})
    EXPECT_FALSE(data.contains(secret)) << secret;
  const QJsonObject login =
      DataOf(QDir(Out()).filePath(QStringLiteral("menu/data/project.js")))[QStringLiteral("login")].toObject();
  const QString salt = login[QStringLiteral("salt")].toString();
  // The salt stored beside the hashes must have at least 16 characters.
  EXPECT_GE(salt.size(), 16);
  const QJsonArray hashes = login[QStringLiteral("hashes")].toArray();
  // Each entry must be found as the hash of its name and password under the stored salt and
  // WebLoginRounds.
  EXPECT_TRUE(hashes.contains(WebLoginHash(salt, QStringLiteral("bert,SecretWord"), WebLoginRounds)));
  EXPECT_TRUE(hashes.contains(WebLoginHash(salt, QStringLiteral("anna,Sesame42"), WebLoginRounds)));
  // The report must warn what a browser login can and cannot keep out.
  EXPECT_TRUE(run.Out.contains(QStringLiteral("keeps out casual users, not determined ones"))) << run.Out.toStdString();
}

TEST_F(WebExport, AutorunStartsTheWebMenuUnlessAPlayerIsPublishedBesideIt) {
  const QString folder = Dir.filePath(QStringLiteral("project"));
  QDir().mkpath(folder);
  ResetProject(false);
  auto page = NewPage(QStringLiteral("Start"), 320, 200);
  // Clicking the panel opens a program, which the browser cannot do, and which is not in the
  // folder either.
  page->PanelObject->OnClickActions = List({Act(ctOpenRunFile, QStringLiteral("\\setup.exe"))});
  AddPage(QStringLiteral("Start"), *page);
  const QString project = SaveProject(folder);
  {
    // A disc file in the project folder that starts a program by "open" and sets a label.
    TIniFile ini;
    ini.WriteString(QStringLiteral("autorun"), QStringLiteral("open"), QStringLiteral("autorun"));
    ini.WriteString(QStringLiteral("autorun"), QStringLiteral("label"), QStringLiteral("Disc"));
    ASSERT_TRUE(ini.Save(QDir(folder).filePath(QStringLiteral("autorun.inf"))));
  }
  // No player in the project folder: the stale "open" goes, shellexecute names the web menu.
  TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), Out()});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  TIniFile inf(QDir(Out()).filePath(QStringLiteral("autorun.inf")));
  EXPECT_EQ(inf.ReadString(QStringLiteral("autorun"), QStringLiteral("shellexecute")), QStringLiteral("index.html"));
  EXPECT_FALSE(inf.ValueExists(QStringLiteral("autorun"), QStringLiteral("open")));
  EXPECT_EQ(inf.ReadString(QStringLiteral("autorun"), QStringLiteral("label")), QStringLiteral("Disc"));
  EXPECT_TRUE(run.Out.contains(QStringLiteral("A browser cannot start the program \"setup.exe\"")))
      << run.Out.toStdString();
  EXPECT_TRUE(run.Out.contains(QStringLiteral("\"setup.exe\" is not in the project folder"))) << run.Out.toStdString();

  // A Windows player published into the same folder stays the one Windows starts.
  const QString other = Dir.filePath(QStringLiteral("web2"));
  QDir().mkpath(other);
  {
    // The output folder already holds a file named autorun and a disc file that opens it, as a
    // published player would leave them.
    QFile player(QDir(other).filePath(QStringLiteral("autorun")));
    ASSERT_TRUE(player.open(QIODevice::WriteOnly));
    player.write("MZ player");
    TIniFile ini;
    ini.WriteString(QStringLiteral("autorun"), QStringLiteral("open"), QStringLiteral("autorun"));
    ASSERT_TRUE(ini.Save(QDir(other).filePath(QStringLiteral("autorun.inf"))));
  }
  // The project folder's own disc file is removed, so only the one in the output folder can decide
  // what the export keeps.
  QFile::remove(QDir(folder).filePath(QStringLiteral("autorun.inf")));
  run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), other});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  TIniFile kept(QDir(other).filePath(QStringLiteral("autorun.inf")));
  // The existing "open" entry stays and no shellexecute is added.
  EXPECT_EQ(kept.ReadString(QStringLiteral("autorun"), QStringLiteral("open")), QStringLiteral("autorun"));
  EXPECT_FALSE(kept.ValueExists(QStringLiteral("autorun"), QStringLiteral("shellexecute")));
}

TEST_F(WebExport, ReportSaysWhichOpenFileParametersAndShortCutsABrowserLeavesOut) {
  const QString project = WriteFidelityProject(Dir.filePath(QStringLiteral("project")));
  ASSERT_FALSE(project.isEmpty());
  const TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), Out()});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  QStringList urls;
  // Collects every string in the page data that starts with docs/ or setup, which are the opened
  // files' addresses.
  ForEachString(DataOf(QDir(Out()).filePath(QStringLiteral("menu/data/page-0.js"))), [&](const QString& s) {
    if (s.startsWith(QLatin1String("docs/")) || s.startsWith(QLatin1String("setup"))) urls << s;
  });
  EXPECT_TRUE(urls.contains(QStringLiteral("docs/page.html#part2"))) << urls.join(u' ').toStdString();
  // The space before "#top" is encoded and stays in the query, so the fragment is "top".
  EXPECT_TRUE(urls.contains(QStringLiteral("docs/page.html?lang=en%20#top"))) << urls.join(u' ').toStdString();
  EXPECT_TRUE(urls.contains(QStringLiteral("docs/guide.pdf"))) << urls.join(u' ').toStdString();
  EXPECT_TRUE(urls.contains(QStringLiteral("setup.exe"))) << urls.join(u' ').toStdString();
  const auto said = [&](const char* text) {
    EXPECT_TRUE(run.Out.contains(QString::fromUtf8(text))) << text << "\n" << run.Out.toStdString();
  };
  // The PDF's parameters, which are no fragment, are reported as a warning. The program's
  // parameters are reported as a note, because a browser passes none.
  said("Warning: Start - OpenPdf: click: The parameters \"/p 3\" of \"docs/guide.pdf\" are left out");
  said(
      "Note: Start - OpenProgram: click: The parameters \"/silent\" of \"setup.exe\" are left out: a browser "
      "passes no parameters to a program.");
  said("The default directory \"docs\" of \"docs/page.html\" is left out");
  said("The parameters \"#part2\" of \"docs/page.html\" are added to its address.");
  said("Note: Page \"Start\": menu: The short cut Ctrl+W of the menu item \"Close tab\" is the browser's own");
  EXPECT_FALSE(run.Out.contains(QStringLiteral("Ctrl+O"))) << run.Out.toStdString();
}

// The web menu carries the author's files only: not what builds and publishes of this or an older
// version left in the project folder (a player by its present or an older name, its engine folder,
// a runtime with its qt.conf, a disc label file), though an author's own files of those names in
// sub-folders, and an author's own disc label file, go along.
TEST_F(WebExport, CopiesTheAuthorsFilesOnly) {
  const QString folder = Dir.filePath(QStringLiteral("project"));
  ResetProject(false);
  AddPage(QStringLiteral("Start"), *NewPage(QStringLiteral("Start"), 320, 200));
  const QString project = SaveProject(folder);
  ASSERT_FALSE(project.isEmpty());
  const TRun build = Cli({QStringLiteral("build"), project, QStringLiteral("--player"), TestPaths::PlayerBinary(),
                          QStringLiteral("--self-contained")});
  ASSERT_EQ(build.Exit, 0) << build.Out.toStdString();
  const QDir source(folder);
  ASSERT_TRUE(QFile::copy(source.filePath(QStringLiteral("autorun")), source.filePath(QStringLiteral("Menu 1.0"))));
  ASSERT_TRUE(source.mkpath(QStringLiteral("plugins")));
  const auto put = [&](const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(source.filePath(name)).absolutePath());
    QFile f(source.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  put(QStringLiteral("plugins/libmenuvia_pdf.so"), "engine");
  put(QStringLiteral(".xdg-volume-info"), "[Volume Info]\nName=Disc\nIconFile=autorun.ico\n");
  put(QStringLiteral("docs/readme.txt"), "read me");
  put(QStringLiteral("docs/qt.conf"), "the author's own");
  put(QStringLiteral("docs/.autorun.partial"), "half a copy");
  ASSERT_TRUE(QFileInfo(source.filePath(BundleLayout::QtConf)).isFile());
  ASSERT_TRUE(QFileInfo(BundleManifestFile(folder)).isFile());

  TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), Out(), QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  // Hidden entries are listed too, sorted by name, so a stray dot file would show up in the
  // comparison.
  QStringList copied = QDir(Out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  // Only the disc file, the author's docs folder and the export's own index and folder may be at
  // the top.
  EXPECT_EQ(copied, (QStringList{QStringLiteral("autorun.inf"), QStringLiteral("docs"), WebExportFiles::Index,
                                 WebExportFiles::Folder}));
  // The author's qt.conf in docs is copied, but the half-copied hidden file is not.
  EXPECT_EQ(QDir(Out() + QStringLiteral("/docs")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("qt.conf"), QStringLiteral("readme.txt")}));

  // A disc label file with the author's own lines is the author's.
  put(QStringLiteral(".xdg-volume-info"), "[Volume Info]\nName=Disc\nName[de]=Scheibe\n");
  const QString other = Dir.filePath(QStringLiteral("web2"));
  run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), other, QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  EXPECT_TRUE(QFileInfo(other + QStringLiteral("/.xdg-volume-info")).isFile());
  EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/Menu 1.0")));
}

TEST_F(WebExport, RefusesTheProjectFolderAsItsOutputAndAnUnsavedProject) {
  const QString folder = Dir.filePath(QStringLiteral("project"));
  QDir().mkpath(folder);
  ResetProject(false);
  AddPage(QStringLiteral("Start"), *NewPage(QStringLiteral("Start"), 320, 200));
  const QString project = SaveProject(folder);
  // Writing the menu into the project folder itself is refused with exit code 1.
  const TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), folder});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(run.Out.contains(QStringLiteral("not the project folder"))) << run.Out.toStdString();

  // Clearing the project and its file name leaves an unsaved project. ExportWebMenu must then fail
  // with a message and create no output folder.
  ResetProject(true);
  SourceFileName.clear();
  TWebExportOptions options;
  options.OutputFolder = Out();
  TWebExportReport report;
  QString message;
  EXPECT_FALSE(ExportWebMenu(options, report, message));
  EXPECT_TRUE(message.contains(QStringLiteral("has not been saved")));
  EXPECT_FALSE(QFileInfo::exists(Out()));
  // The project is cleared again, so later tests in this program do not start from the unsaved
  // one.
  ResetProject(false);
}

// ---- in the browsers ----

class WebMenuBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every browser test in this fixture skips when node or chromium is missing.
    if (Node().isEmpty() || !HaveChromium())
      GTEST_SKIP() << "browser tests skipped: node or chromium is not installed (scripts/setup.sh installs them)";
  }
  QTemporaryDir Dir;

  // Exports and renders a project, then compares every page in Chromium.
  void ComparePages(const QString& project, const char* what) {
    const QString menu = Dir.filePath(QStringLiteral("menu")), renders = Dir.filePath(QStringLiteral("renders"));
    TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
    ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
    run = Cli({QStringLiteral("render"), project, QStringLiteral("--all"), renders});
    ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
    const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", Dir.filePath(QStringLiteral("shots")));
    QElapsedTimer timer;
    timer.start();
    run = RunProgram(Node(), {Script("compare_pages.js"), menu, renders, shots + u'/' + QLatin1String(what)});
    std::cout << run.Out.toStdString() << what << ": compared in " << timer.elapsed() << " ms\n";
    EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
  }
};

TEST_F(WebMenuBrowser, DemoPagesMatchTheirRender) {
  ComparePages(TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json"), "demo");
}

TEST_F(WebMenuBrowser, AllKindsPagesMatchTheirRender) {
  QString error;
  // The notebook shows its second sheet after loading: the sheets' children are placed by each sheet.
  const QString project = WriteAllKindsProject(Dir.filePath(QStringLiteral("project")), &error, 1);
  ASSERT_FALSE(project.isEmpty()) << error.toStdString();
  ComparePages(project, "all-kinds");
}

TEST_F(WebMenuBrowser, BehaviourFollowsThePlayer) {
  const QString project = WriteBehaviourProject(Dir.filePath(QStringLiteral("project")));
  ASSERT_FALSE(project.isEmpty());
  const QString menu = Dir.filePath(QStringLiteral("menu"));
  TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  // behaviour.js gets only the menu folder. It drives the pages and reports through its exit code.
  run = RunProgram(Node(), {Script("behaviour.js"), menu});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
}

TEST_F(WebMenuBrowser, HostileProjectRunsNoScriptAndShowsEveryTextLiterally) {
  const QString project = WriteHostileProject(Dir.filePath(QStringLiteral("project")));
  ASSERT_FALSE(project.isEmpty());
  const QString menu = Dir.filePath(QStringLiteral("menu"));
  TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  // The hostile string is passed along, so the script can look for it as literal text on the page.
  run = RunProgram(Node(), {Script("hostile.js"), menu, Hostile});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
}

TEST_F(WebMenuBrowser, PagesShrinkToFitTheBrowsersWindowAndFollowIt) {
  const QString menu = Dir.filePath(QStringLiteral("menu"));
  const QString demo = TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json");
  TRun run = Cli({QStringLiteral("export-web"), demo, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", Dir.filePath(QStringLiteral("shots")));
  run = RunProgram(Node(), {Script("fit.js"), menu, shots + QStringLiteral("/fit")});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
}

TEST_F(WebMenuBrowser, DemoPagesOpenInFirefoxWithoutScriptErrors) {
  if (!QFileInfo(QStringLiteral("/usr/bin/firefox-esr")).isExecutable())
    GTEST_SKIP() << "Firefox test skipped: firefox-esr is not installed (scripts/setup.sh installs it)";
  const QString menu = Dir.filePath(QStringLiteral("menu"));
  const QString demo = TestPaths::SourceDir() + QStringLiteral("/examples/demo/demo.json");
  TRun run = Cli({QStringLiteral("export-web"), demo, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
  ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
  // Counts the exported page-*.js data files, so firefox.js knows how many pages to open. The demo
  // must export at least one.
  const int pages =
      int(QDir(QDir(menu).filePath(QStringLiteral("menu/data"))).entryList({QStringLiteral("page-*.js")}).size());
  ASSERT_GT(pages, 0);
  const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", Dir.filePath(QStringLiteral("shots")));
  run = RunProgram(Node(), {Script("firefox.js"), menu, QString::number(pages), shots + QStringLiteral("/firefox")});
  std::cout << run.Out.toStdString();
  EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
}

// The player's splitters, tab icons, menu bitmaps and short cuts and open-file parameters in the
// browser: one fixture, one feature a test, each with a screenshot.
class WebMenuFidelity : public WebMenuBrowser {
 protected:
  // Writes the fidelity project into this test's own folder, exports it, and runs fidelity.js for
  // the one feature named. Each test therefore starts from a fresh export.
  void Check(const char* feature) {
    const QString project = WriteFidelityProject(Dir.filePath(QStringLiteral("project")));
    ASSERT_FALSE(project.isEmpty());
    const QString menu = Dir.filePath(QStringLiteral("menu"));
    TRun run = Cli({QStringLiteral("export-web"), project, QStringLiteral("-o"), menu, QStringLiteral("--quiet")});
    ASSERT_EQ(run.Exit, 0) << run.Out.toStdString();
    const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", Dir.filePath(QStringLiteral("shots")));
    run =
        RunProgram(Node(), {Script("fidelity.js"), menu, QLatin1String(feature), shots + QStringLiteral("/fidelity")});
    std::cout << run.Out.toStdString();
    EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
  }
};

// Each test passes one feature name, which fidelity.js uses to choose its check and screenshot.
TEST_F(WebMenuFidelity, DraggingASplitterResizesItsDockedNeighbour) { Check("splitter"); }
TEST_F(WebMenuFidelity, TabsShowTheirIcons) { Check("tabs"); }
TEST_F(WebMenuFidelity, MenusShowBitmapsAndShortCutsThatRunTheItems) { Check("menus"); }
TEST_F(WebMenuFidelity, OpenFileAppendsWhatABrowserUnderstands) { Check("open"); }
