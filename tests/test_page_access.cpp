// A live page for viewers who do not use a mouse or do not see it: every painted object that says or
// does something is in the accessibility tree with its role, name and state; Tab and Shift+Tab visit
// what can be clicked and every control in reading order, and leave a web page with Ctrl+Tab; Enter
// and Space click; text changes are announced; the media player names its parts. Read in process
// through Qt's accessibility interfaces, as the platform's bridge reads them.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "MediaTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/Accessibility.h"
#include "objects/FadingKinds.h"
#include "objects/GraphicControl.h"
#include "objects/MediaShells.h"
#include "player/MediaEngines.h"

namespace {

// Fixture for every test here: it wraps the base setup with the media engines, installed after the
// base setup and removed after the base teardown, so they exist for the whole of each test, and it
// keeps a temporary folder for files a page loads.
class PageAccess : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    InstallMediaEngines();
  }
  void TearDown() override {
    PageTestBase::TearDown();
    RemoveMediaEngines();
  }

  // page stored and shown live, active, so that it has the keyboard.
  std::unique_ptr<TAutoRunForm> ShowActive(const TPageData& page) {
    // Each call stores the page under the name "Access" and shows it. EXPECT_TRUE is used rather
    // than ASSERT_TRUE because gtest's ASSERT macros only compile in functions returning void, so
    // an unactivated window is reported but the form is still returned.
    auto form = ShowPage(AddPage(QStringLiteral("Access"), page));
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }

  // Gives null when no object has that name, so callers can ASSERT_TRUE on the result before using
  // it.
  static QObject* ControlObjectOf(TAutoRunForm& form, const QString& name) {
    TAuObject* o = form.GetAuObjectFromName(name);
    return o ? o->Control.data() : nullptr;
  }

  // The name of the object that has the keyboard: a painted one through its host, else the owner of
  // the focused widget.
  static QString FocusedObject() {
    // With no focused widget at all the answer is "(none)", which keeps failure messages readable
    // instead of dereferencing null.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return QStringLiteral("(none)");
    // A painted object draws inside a host widget, so the keyboard sits on the host; the host is
    // asked which of its painted objects is focused before anything else.
    if (const TGraphicHost* host = TGraphicHost::Find(focus); host && host->Focused())
      return host->Focused()->AuObject->ObjectName;
    // Walks up the parents so that a focused inner widget, such as a web engine's view, is
    // reported by the name of the page object that owns it; "(gone)" marks a control whose object
    // has been cleared.
    for (QWidget* p = focus; p; p = p->parentWidget())
      if (TAuControl* c = AsAuControl(p)) return c->AuObject ? c->AuObject->ObjectName : QStringLiteral("(gone)");
    // Falls back to the widget's class name in parentheses, so a failure shows what really held
    // the keyboard.
    return QStringLiteral("(%1)").arg(QString::fromLatin1(focus->metaObject()->className()));
  }

  // Sends the key to whatever has the focus at the moment of the call. The ASSERT_TRUE only
  // returns from this helper, not from the calling test, so the caller goes on after a missing
  // focus.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, key, modifiers);
  }

  // Holds the web page written by the Tab test; QTemporaryDir removes it with the fixture.
  QTemporaryDir Folder;
};

// The dynamic_cast on a reference throws std::bad_cast when the payload is of another kind, so
// asking for the wrong payload type fails at once; the payload must not be null.
template <class P>
P& PayloadOf(TAuObject& o) {
  return dynamic_cast<P&>(*o.Payload);
}

// ---- the tree ----

TEST_F(PageAccess, PaintedKindsHaveRoleNameAndStateByWhatTheyDo) {
  // Which click actions a case gets; None leaves the object with nothing to do on a click.
  enum TActions { None, Message, Web, Mail };
  // One row per painted object: what is set on it, then what the accessibility tree must show.
  // Listed false means the host must not list it as a child.
  struct TCase {
    TObjectType Kind;
    const char* Name;
    QString Text;  // caption or lines, where the kind has one
    QString Hint;
    TActions Actions;
    bool Enabled, Visible;
    bool Listed;
    QAccessible::Role Role;
    QString SpokenName, Description;
  };
  // The rows set the rules: a fade button with no actions is StaticText, not Button ("Quiet"); a
  // shape with neither caption nor hint is left out ("Frame"); the same shape with a caption and a
  // message becomes a Button ("Go"); stored "\r\n" breaks are spoken as "\n"; a hint with no
  // caption is the name, and it stays the description only when nothing is to be clicked ("Logo"
  // against "OpenPhoto").
  const TCase cases[] = {
      {otFadeButton, "Start", "Start", "", Message, true, true, true, QAccessible::Button, "Start", ""},
      {otFadeButton, "Quiet", "Quiet", "", None, true, true, true, QAccessible::StaticText, "Quiet", ""},
      {otImageButton, "Site", "Our site", "Opens the site", Web, true, true, true, QAccessible::Link, "Our site",
       "Opens the site"},
      {otShape, "Logo", "", "Company logo", None, true, true, true, QAccessible::Graphic, "Company logo",
       "Company logo"},
      {otShape, "Frame", "", "", None, true, true, false, QAccessible::Graphic, "", ""},
      {otShape, "Go", "Go on", "", Message, true, true, true, QAccessible::Button, "Go on", ""},
      {otLabel, "Title", "Welcome", "", None, true, true, true, QAccessible::StaticText, "Welcome", ""},
      {otText, "Lines", "Line one\r\nLine two", "", None, true, true, true, QAccessible::StaticText,
       "Line one\nLine two", ""},
      {otMultilineText, "Story", "Once\r\nupon", "", None, true, true, true, QAccessible::StaticText, "Once\nupon", ""},
      {otSimpleText, "Off", "Not now", "", Message, false, true, true, QAccessible::Button, "Not now", ""},
      {otNote, "Hidden", "Remember", "", None, true, false, true, QAccessible::StaticText, "Remember", ""},
      {otBalloon, "Mail", "Write to us", "", Mail, true, true, true, QAccessible::Link, "Write to us", ""},
      {otImage, "Photo", "", "A lake at dawn", None, true, true, true, QAccessible::Graphic, "A lake at dawn",
       "A lake at dawn"},
      {otImage, "OpenPhoto", "", "Open the photo", Message, true, true, true, QAccessible::Button, "Open the photo",
       ""},
      {otSlideShow, "Gallery", "", "Our products", None, true, true, true, QAccessible::Graphic, "Our products",
       "Our products"},
      {otBevel, "Line", "", "", None, true, true, false, QAccessible::Graphic, "", ""},
  };
  TPageData page = MakePage(QStringLiteral("Access"));
  page.Width = 640;
  page.Height = 480;
  // Counts the objects to lay them out four to a row, 150 pixels apart across and 100 down: the
  // sixth case ("Go", y = 5) lands at (160, 110), and the sixteenth at (460, 310), so all sixteen
  // fit inside 640 by 480.
  int y = 0;
  for (const TCase& c : cases) {
    TAuObject& o = AddObject(*page.PanelObject, c.Kind, QString::fromLatin1(c.Name),
                             {10 + (y % 4) * 150, 10 + (y / 4) * 100, 140, 90});
    ++y;
    // Each kind keeps its text in its own payload type, and the text kind in Lines rather than
    // Caption; images, slide shows, bevels and the default of a shape without a case stay without
    // text.
    switch (c.Kind) {
      case otFadeButton:
        PayloadOf<TFadeButtonPayload>(o).Caption = c.Text;
        break;
      case otImageButton:
        PayloadOf<TImageButtonPayload>(o).Caption = c.Text;
        break;
      case otShape:
        PayloadOf<TShapePayload>(o).Caption = c.Text;
        break;
      case otLabel:
        PayloadOf<TFadeLabelPayload>(o).Caption = c.Text;
        break;
      case otText:
        PayloadOf<TFadeTextPayload>(o).Lines = c.Text;
        break;
      case otMultilineText:
        PayloadOf<TMultilineTextPayload>(o).Caption = c.Text;
        break;
      case otSimpleText:
        PayloadOf<TSimpleTextPayload>(o).Caption = c.Text;
        break;
      case otNote:
        PayloadOf<TNotePayload>(o).Caption = c.Text;
        break;
      case otBalloon:
        PayloadOf<TBalloonPayload>(o).Caption = c.Text;
        break;
      default:
        break;
    }
    o.Hint = c.Hint;
    o.Enable = c.Enabled;
    o.Visible = c.Visible;
    // At most one of these three matches, so each object gets one list of click actions or none.
    if (c.Actions == Message) o.OnClickActions = List({Say(QStringLiteral("clicked"))});
    if (c.Actions == Web) o.OnClickActions = List({Act(ctVisitWebsite, QStringLiteral("https://example.com"))});
    if (c.Actions == Mail) o.OnClickActions = List({Act(ctSendEmail, QStringLiteral("info@example.com"))});
  }
  auto form = ShowActive(page);

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QObject* control = ControlObjectOf(*form, QString::fromLatin1(c.Name));
    ASSERT_TRUE(control);
    // Every kind in the table must be painted by a host widget rather than be a widget itself.
    auto* graphic = dynamic_cast<TGraphicControl*>(control);
    ASSERT_TRUE(graphic);
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(graphic->HostWidget());
    ASSERT_TRUE(host);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(iface) << "no accessible interface";
    // Listed under the widget that paints it, or left out when it only decorates.
    EXPECT_EQ(host->indexOfChild(iface) >= 0, c.Listed);
    // Nothing more is asked of an object the tree leaves out.
    if (!c.Listed) continue;
    EXPECT_EQ(iface->parent(), host);
    EXPECT_EQ(iface->role(), c.Role);
    EXPECT_EQ(iface->text(QAccessible::Name), c.SpokenName);
    EXPECT_EQ(iface->text(QAccessible::Description), c.Description);
    EXPECT_EQ(iface->state().disabled, !c.Enabled);
    EXPECT_EQ(iface->state().invisible, !c.Visible);
    // Only an enabled object with actions takes the keyboard: "Off" has a message but is disabled,
    // and "Title" has none, so neither is focusable.
    EXPECT_EQ(iface->state().focusable, c.Actions != None && c.Enabled);
    // Where it is on the screen.
    if (c.Visible) {
      // The geometry is in the host's coordinates, so its corner is mapped to the screen; a hidden
      // object such as "Hidden" has no screen place to check.
      EXPECT_EQ(iface->rect(),
                QRect(graphic->HostWidget()->mapToGlobal(graphic->Geometry().topLeft()), graphic->Geometry().size()));
    }
    // A button or link can be pressed by a screen reader too.
    EXPECT_EQ(iface->actionInterface() != nullptr, c.Actions != None);
    // Plain text also offers a text interface whose whole text is the spoken name, "Line one\nLine
    // two" for "Lines".
    if (c.Role == QAccessible::StaticText) {
      ASSERT_TRUE(iface->textInterface());
      EXPECT_EQ(iface->textInterface()->text(0, -1), c.SpokenName);
    }
  }
  // Pressing through the interface runs the click actions.
  QAccessibleInterface* start = QAccessible::queryAccessibleInterface(ControlObjectOf(*form, QStringLiteral("Start")));
  ASSERT_TRUE(start && start->actionInterface());
  start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("clicked")});
}

// In the designer, painted objects are not given accessible interfaces and the keyboard walk finds
// nothing to focus.
TEST_F(PageAccess, TheDesignersCanvasIsLeftAsItIs) {
  TPageData page = MakePage(QStringLiteral("Canvas"));
  TAuObject& b = AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Start"));
  b.OnClickActions = List({Say(QStringLiteral("clicked"))});
  // The returned index picks the stored form out of the project.
  const int index = AddPage(QStringLiteral("Canvas"), page);
  IsDesigner = true;
  IsDesignPreview = false;
  // The canvas is loaded straight from the stored form, not through ShowPage, as the designer
  // holds it.
  TAutoRunForm canvas;
  ASSERT_TRUE(canvas.LoadFormData(*Project.Forms[index]));
  QObject* control = canvas.GetAuObjectFromName(QStringLiteral("Start"))->Control;
  ASSERT_TRUE(control);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(control), nullptr);
  // MoveFocus(true) reports false when no object took the focus.
  EXPECT_FALSE(canvas.MoveFocus(true));
}

// ---- the keyboard ----

TEST_F(PageAccess, TabVisitsClickableObjectsAndControlsInReadingOrderThroughTheWebObject) {
  TPageData page = MakePage(QStringLiteral("Keys"));
  page.Width = 480;
  page.Height = 400;
  TAuObject& panel = *page.PanelObject;
  // Giving an object a click action that says its own name makes it a Tab stop and lets the log
  // show which one ran.
  auto clickable = [](TAuObject& o) { o.OnClickActions = List({Say(o.ObjectName)}); };
  // Stored in an order unlike the reading order, windowless and windowed mixed.
  clickable(AddObject(panel, otFadeButton, QStringLiteral("Right"), {240, 10, 100, 30}));
  clickable(AddObject(panel, otImageButton, QStringLiteral("Left"), {10, 10, 100, 30}));
  // "JustText" has no actions and "Disabled" is disabled, so the expected walk leaves both out;
  // the group box itself is no stop either, only what it holds.
  AddObject(panel, otLabel, QStringLiteral("JustText"), {10, 50, 100, 30});  // says, does not click
  TAuObject& off = AddObject(panel, otShape, QStringLiteral("Disabled"), {120, 50, 100, 30});
  clickable(off);
  off.Enable = false;
  AddObject(panel, otStandardButton, QStringLiteral("Standard"), {10, 90, 100, 30});
  TAuObject& box = AddObject(panel, otGroupBox, QStringLiteral("Box"), {10, 130, 300, 80});
  // Places inside the group box are relative to it: "InBoxLeft" is at (20, 150) on the page.
  clickable(AddObject(box, otNote, QStringLiteral("InBoxRight"), {150, 20, 100, 40}));
  clickable(AddObject(box, otBalloon, QStringLiteral("InBoxLeft"), {10, 20, 100, 40}));
  TAuObject& web = AddObject(panel, otWebBrowser, QStringLiteral("Web"), {10, 220, 300, 120});
  {
    // The file lives in the fixture's temporary folder and is loaded from disk. Its script writes
    // the id of the focused link into the document title, which the test reads back through the
    // view's "title" property.
    QDir(Folder.path()).mkpath(QStringLiteral("doc"));
    QFile f(Folder.filePath(QStringLiteral("doc/index.htm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The page's title tells which of its links has the focus.
    f.write(
        "<html><head><title>Links</title></head><body><a id='one' href='#a'>one</a> <a id='two' href='#b'>two</a>"
        "<script>document.addEventListener('focusin', (e) => { document.title = e.target.id || 'page'; });"
        "</script></body></html>");
  }
  auto& w = PayloadOf<TWebBrowserPayload>(web);
  w.BrowserType = btWebsite;
  w.URL = QUrl::fromLocalFile(Folder.filePath(QStringLiteral("doc/index.htm"))).toString();
  // "Last" lies below the web object, so leaving the web page forwards must reach it.
  clickable(AddObject(panel, otFadeButton, QStringLiteral("Last"), {10, 350, 100, 30}));

  auto form = ShowActive(page);
  auto* shell = dynamic_cast<TAuMediaShell*>(ControlObjectOf(*form, QStringLiteral("Web")));
  ASSERT_TRUE(shell && shell->Engine()) << "the web plugin of this build did not load";
  // Waits up to 30 seconds for the title "Links", so the page is loaded before any Tab is sent
  // into it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return shell->EngineView() && shell->EngineView()->property("title").toString() == "Links"; }, 30000));
  const QStringList forward = {QStringLiteral("Left"),      QStringLiteral("Right"),      QStringLiteral("Standard"),
                               QStringLiteral("InBoxLeft"), QStringLiteral("InBoxRight"), QStringLiteral("Web")};
  QStringList visited;
  // The first step calls MoveFocus because nothing has the keyboard yet, so there is no widget to
  // send a Tab to.
  for (int i = 0; i < forward.size(); ++i) {
    if (i == 0)
      form->MoveFocus(true);  // the first Tab from nowhere
    else
      Key(Qt::Key_Tab);
    visited << FocusedObject();
  }
  EXPECT_EQ(visited, forward);
  // Tab goes through the web page's links, from its first, and past its last on to the next object.
  QWidget* view = shell->EngineView();
  auto webFocus = [&] { return view->property("title").toString(); };
  // Entering the web object puts the engine's focus on its first link "one"; the engine may change
  // focus later, hence the waits.
  ASSERT_TRUE(QTest::qWaitFor([&] { return webFocus() == QStringLiteral("one"); }, 20000)) << webFocus().toStdString();
  Key(Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return webFocus() == QStringLiteral("two"); }, 20000)) << webFocus().toStdString();
  Key(Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedObject() == QStringLiteral("Last"); }, 20000))
      << FocusedObject().toStdString();
  // From the last object Tab wraps round to the first, "Left".
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusedObject(), QStringLiteral("Left"));
  // And back: Shift+Tab comes in at the page's last link and leaves past its first.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusedObject(), QStringLiteral("Last"));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusedObject(), QStringLiteral("Web"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return webFocus() == QStringLiteral("two"); }, 20000)) << webFocus().toStdString();
  // (Shift+Tab between the page's own links is the engine's business; the synthetic key events of
  // a test do not reach its renderer as a keyboard's do, so that step is left to the engine.)
  Key(Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(FocusedObject(), QStringLiteral("InBoxRight"));
  // Ctrl+Tab leaves the web page at once, either way.
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedObject(), QStringLiteral("Web"));
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(FocusedObject(), QStringLiteral("Last"));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(FocusedObject(), QStringLiteral("Web"));
  Key(Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(FocusedObject(), QStringLiteral("InBoxRight"));
  // The focused painted object shows it: a dark and a light ring at its edge.
  auto* note = dynamic_cast<TGraphicControl*>(ControlObjectOf(*form, QStringLiteral("Box - InBoxRight")));
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->HasFocus());
  // The host is grabbed because it paints the object. At the middle of the note's top edge, 50
  // pixels in for its width of 100, the outer pixel must be black and the one FocusRingWidth below
  // it white.
  const QImage shot = note->HostWidget()->grab().toImage();
  const QRect r = note->Geometry();
  EXPECT_EQ(shot.pixelColor(r.left() + r.width() / 2, r.top()), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(r.left() + r.width() / 2, r.top() + TGraphicHost::FocusRingWidth), QColor(Qt::white));
}

TEST_F(PageAccess, TabSkipsTheSheetsANotebookDoesNotShow) {
  TPageData page = MakePage(QStringLiteral("Sheets"));
  page.Width = 400;
  page.Height = 300;
  TAuObject& panel = *page.PanelObject;
  // Both sheets hold a button at the same place; only "Shown" is expected to count for the walk.
  TAuObject& notebook = AddObject(panel, otTabNotebook, QStringLiteral("Tabs"), {10, 10, 300, 200});
  TAuObject& shown = AddObject(notebook, otTabSheet, QStringLiteral("Shown"), {0, 0, 290, 170});
  TAuObject& hidden = AddObject(notebook, otTabSheet, QStringLiteral("Hidden"), {0, 0, 290, 170});
  AddObject(shown, otStandardButton, QStringLiteral("OnShown"), {10, 10, 100, 30});
  AddObject(hidden, otStandardButton, QStringLiteral("OnHidden"), {10, 10, 100, 30});
  AddObject(panel, otFadeButton, QStringLiteral("After"), {10, 250, 100, 30}).OnClickActions = List({Say("after")});
  auto form = ShowActive(page);
  QStringList visited;
  ASSERT_TRUE(form->MoveFocus(true));
  // Records before each Tab, six names in all, more than the three reachable stops, so the walk
  // wraps; only membership is checked, not order.
  for (int i = 0; i < 6; ++i) {
    visited << FocusedObject();
    Key(Qt::Key_Tab);
  }
  EXPECT_FALSE(visited.contains(QStringLiteral("OnHidden"))) << visited.join(u' ').toStdString();
  EXPECT_TRUE(visited.contains(QStringLiteral("OnShown"))) << visited.join(u' ').toStdString();
  EXPECT_TRUE(visited.contains(QStringLiteral("After"))) << visited.join(u' ').toStdString();
}

TEST_F(PageAccess, EnterAndSpaceClickAsTheMouseDoesAndEscapeClosesAModalPage) {
  TPageData page = MakePage(QStringLiteral("Keys"));
  TAuObject& b = AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Button"), {10, 10, 100, 30});
  b.OnMouseDownActions = List({Say(QStringLiteral("down"))});
  b.OnClickActions = List({Say(QStringLiteral("click"))});
  b.OnMouseUpActions = List({Say(QStringLiteral("up"))});
  b.OnEnterActions = List({Say(QStringLiteral("enter"))});
  auto& fade = PayloadOf<TFadeButtonPayload>(b).FadeParam;
  // With the fade off, the alpha set by mouse-over is read at once after the focus moves.
  fade.Fade = false;
  fade.MouseAlphaEnabled = true;
  fade.NormalAlpha = 40;
  fade.MouseOverAlpha = 100;
  auto form = ShowActive(page);
  auto* button = dynamic_cast<TFadingControl*>(ControlObjectOf(*form, QStringLiteral("Button")));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->Alpha(), 40);
  ASSERT_TRUE(form->MoveFocus(true));
  // Lit as under the mouse, without running what the pointer's coming runs.
  EXPECT_EQ(button->Alpha(), 100);
  EXPECT_TRUE(ShownTexts().isEmpty());
  const QStringList click = {QStringLiteral("down"), QStringLiteral("click"), QStringLiteral("up")};
  // Return runs the mouse-down, click and mouse-up actions, in that order, as a click would.
  Key(Qt::Key_Return);
  EXPECT_EQ(ShownTexts(), click);
  // The log is cleared so that Space is judged on its own three entries.
  Recorded().Shown.clear();
  Key(Qt::Key_Space);
  EXPECT_EQ(ShownTexts(), click);

  // Escape closes only a modal page; the wait allows the close to come after the key event.
  form->IsModal = true;
  Key(Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->Closed; }));
}

// ---- announcements ----

std::vector<std::pair<QObject*, QAccessible::Event>>& Heard() {
  // Shared store for the events heard; a function-local static lets capture-less lambdas record
  // into it, and each test clears it before listening.
  static std::vector<std::pair<QObject*, QAccessible::Event>> heard;
  return heard;
}

TEST_F(PageAccess, TextChangesAreAnnounced) {
  TPageData page = MakePage(QStringLiteral("Speak"));
  TAuObject& label = AddObject(*page.PanelObject, otLabel, QStringLiteral("Status"), {10, 10, 200, 30});
  PayloadOf<TFadeLabelPayload>(label).Caption = QStringLiteral("Ready");
  PayloadOf<TFadeLabelPayload>(label).FadeParam.Fade = false;
  TAuObject& text = AddObject(*page.PanelObject, otSimpleText, QStringLiteral("Plain"), {10, 50, 200, 30});
  PayloadOf<TSimpleTextPayload>(text).Caption = QStringLiteral("One");
  auto form = ShowActive(page);

  Heard().clear();
  // The previous listener is kept and put back once both texts are set, so events from later code
  // are not recorded.
  const auto old = SetAccessibleListener([](QAccessibleEvent* e) { Heard().emplace_back(e->object(), e->type()); });
  form->SetObjectText(QStringLiteral("Copying"), QStringLiteral("Status"));
  form->SetObjectText(QStringLiteral("Two"), QStringLiteral("Plain"));
  SetAccessibleListener(old);

  auto heardFor = [](QObject* o) {
    std::vector<QAccessible::Event> events;
    // Keeps only the events sent for the given object, in the order heard.
    for (const auto& [who, what] : Heard())
      if (who == o) events.push_back(what);
    return events;
  };
  for (const char* name : {"Status", "Plain"}) {
    SCOPED_TRACE(name);
    QObject* control = ControlObjectOf(*form, QString::fromLatin1(name));
    const auto events = heardFor(control);
    // Both a name change and a text update are required for each object; their order is not
    // checked.
    EXPECT_NE(std::find(events.begin(), events.end(), QAccessible::NameChanged), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), QAccessible::TextUpdated), events.end());
  }
  QAccessibleInterface* status =
      QAccessible::queryAccessibleInterface(ControlObjectOf(*form, QStringLiteral("Status")));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Copying"));
}

TEST_F(PageAccess, AnotherPageInTheSameWindowIsAnnounced) {
  TPageData first = MakePage(QStringLiteral("First page"));
  AddObject(*first.PanelObject, otFadeButton, QStringLiteral("Go"), {10, 10, 100, 30});
  const int firstIndex = AddPage(QStringLiteral("First"), first);
  TPageData second = MakePage(QStringLiteral("Second page"));
  AddObject(*second.PanelObject, otFadeButton, QStringLiteral("Back"), {10, 10, 100, 30});
  AddPage(QStringLiteral("Second"), second);
  auto form = ShowPage(firstIndex);
  // The window's interface is taken before the switch and asked again after it, so the same
  // interface must carry the new name.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("First page"));

  Heard().clear();
  const auto old = SetAccessibleListener([](QAccessibleEvent* e) { Heard().emplace_back(e->object(), e->type()); });
  form->GoToPage(1);
  const bool switched = QTest::qWaitFor([&] { return form->FormIndex == 1; });
  // The listener is restored before the ASSERT, which would otherwise return from the test with it
  // still installed.
  SetAccessibleListener(old);
  ASSERT_TRUE(switched);
  // The window keeps its place and takes the new page's caption as its name, and says so.
  EXPECT_NE(std::find(Heard().begin(), Heard().end(),
                      std::pair<QObject*, QAccessible::Event>(form.get(), QAccessible::NameChanged)),
            Heard().end());
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Second page"));
}

TEST_F(PageAccess, F10AndAltReachTheMenuBar) {
  TPageData page = MakePage(QStringLiteral("Menus"));
  TMenuItem file;
  // "&" marks the letter that opens a menu with Alt, F for "&File".
  file.Caption = QStringLiteral("&File");
  TMenuItem exit;
  exit.Caption = QStringLiteral("E&xit");
  file.Items = {exit};
  TMenuItem help;
  help.Caption = QStringLiteral("&Help");
  page.MainMenu = {file, help};
  TAuObject& b = AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Button"), {10, 10, 100, 30});
  b.OnClickActions = List({Say(QStringLiteral("click"))});
  auto form = ShowActive(page);
  auto* bar = qobject_cast<QMenuBar*>(form->menuWidget());
  ASSERT_TRUE(bar);
  // Each case presses one way of reaching the menu bar from a focused page object.
  struct TCase {
    const char* What;
    std::function<void()> Press;
  };
  const TCase cases[] = {
      {"F10", [] { Key(Qt::Key_F10); }},
      {"Alt alone",
       [] {
         QWidget* focus = QApplication::focusWidget();
         // A press and release of Alt alone, with no other key between them.
         QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
         QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // (A menu that opened takes the activation with it on this platform; the window gets it back.)
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(form->MoveFocus(true));
    ASSERT_EQ(FocusedObject(), QStringLiteral("Button"));
    c.Press();
    // The menu bar has the keyboard, its first menu lit (or open).
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == bar->actions().constFirst(); }));
    EXPECT_TRUE(bar->hasFocus() || QApplication::activePopupWidget() == bar->actions().constFirst()->menu());
    // Escape leaves the menus and does not close the page.
    for (int i = 0; i < 3 && bar->activeAction(); ++i)
      QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar, Qt::Key_Escape);
    // Escape used on the menus must not reach the page and close it.
    EXPECT_FALSE(form->Closed);
  }
  // Alt with a menu's letter opens that menu.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_TRUE(form->MoveFocus(true));
  // Alt+F opens "&File", the first menu of the bar.
  Key(Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return bar->activeAction() && bar->activeAction()->menu() && bar->activeAction()->menu()->isVisible(); }));
  EXPECT_EQ(bar->activeAction(), bar->actions().constFirst());
  // Closes the opened menu so no popup outlives the test.
  bar->activeAction()->menu()->close();
}

// ---- the media player ----

TEST_F(PageAccess, TheMediaPlayerNamesItsPartsAndTakesTheKeyboard) {
  TPageData page = MakePage(QStringLiteral("Media"));
  AddObject(*page.PanelObject, otMediaPlayer, QStringLiteral("Player"), {10, 10, 260, 150});
  auto form = ShowActive(page);
  auto* player = dynamic_cast<TAuMediaPlayer*>(ControlObjectOf(*form, QStringLiteral("Player")));
  ASSERT_TRUE(player);
  // Each part of the player must have a readable name; the slider is called "Position".
  const std::pair<QWidget*, QString> parts[] = {{player->PlayButton(), QStringLiteral("Play")},
                                                {player->PauseButton(), QStringLiteral("Pause")},
                                                {player->StopButton(), QStringLiteral("Stop")},
                                                {player->TrackBar(), QStringLiteral("Position")}};
  for (const auto& [part, name] : parts) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(part);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->text(QAccessible::Name), name);
  }
  ASSERT_TRUE(form->MoveFocus(true));
  // The keyboard goes to the player widget itself, not to one of its buttons.
  EXPECT_EQ(QApplication::focusWidget(), player);
}

}  // namespace
