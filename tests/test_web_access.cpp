// The web menu reads and answers the keyboard as the player does: one page mixing painted buttons and
// links, texts, a picture, a decorative shape and standard controls, shown live in the player and
// exported and opened in headless Chromium (tests/web/access.js). Roles and names come from the
// same rule, decoration is hidden, Tab and Shift+Tab go the same way, Enter and Space click, Escape
// closes a modal page, and the focus ring is a dark and a light line.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include "PageTestSupport.h"
#include "TestPaths.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectFile.h"
#include "objects/GraphicControl.h"

namespace {

// Uses a checked dynamic_cast to a reference, so asking for the wrong payload type throws
// std::bad_cast and the test fails at that point rather than reading the payload as something it
// is not.
template <class P>
P& PayloadOf(TAuObject& o) {
  return dynamic_cast<P&>(*o.Payload);
}

// Runs a program and waits for it, then returns its standard output; standard error is echoed to
// the test log. exitCode stays -1 when the program never starts or runs longer than five minutes,
// and becomes -2 when it crashes, so only a normal run can match the 0 the callers expect.
QString RunTool(const QString& program, const QStringList& args, int* exitCode) {
  QProcess p;
  // The channels stay separate so that standard output holds only what the browser script prints,
  // since its last line is parsed as JSON further down.
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  *exitCode = -1;
  // If the program does not start within 20 seconds, the result is an empty string and exitCode
  // keeps -1.
  if (!p.waitForStarted(20000)) return {};
  // The wait is bounded at five minutes, so a browser that hangs cannot stall the whole test run.
  // The process is killed and reaped, and the marker text is returned in place of output.
  if (!p.waitForFinished(300000)) {
    p.kill();
    p.waitForFinished();
    return QStringLiteral("<timed out>");
  }
  *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  // Standard error is read only after the process has finished. It is printed and not returned, so
  // diagnostics stay out of the JSON line the caller parses.
  const QString err = QString::fromUtf8(p.readAllStandardError());
  if (!err.isEmpty()) std::cout << err.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// What a browser calls the player's roles.
QString WebRole(QAccessible::Role role) {
  // Static text and graphics both map to "image". Any other role becomes "role N", which no
  // browser reports, so an unexpected player role shows up by its number in the failure message.
  switch (role) {
    case QAccessible::Button:
      return QStringLiteral("button");
    case QAccessible::Link:
      return QStringLiteral("link");
    case QAccessible::StaticText:
    case QAccessible::Graphic:
      return QStringLiteral("image");
    case QAccessible::EditableText:
      return QStringLiteral("textbox");
    default:
      return QStringLiteral("role %1").arg(int(role));
  }
}

// The fixture skips the browser test when node or chromium is missing. Dir lives as long as one
// test and holds the saved project, the exported menu and, unless redirected, the screenshots.
class WebAccess : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    // node is looked up on PATH, but chromium only at its fixed path, because the browser script
    // is expected to launch that file.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
        !QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable())
      GTEST_SKIP() << "browser tests skipped: node or chromium is not installed (scripts/setup.sh installs them)";
  }

  // The object that has the player's keyboard.
  static QString FocusedObject() {
    // With no focus widget at all, the result is an empty name, which the tab walk then records as
    // a stop.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return {};
    // Painted controls share their host widget, so the focus widget is the host and only the
    // host's Focused() tells which painted control has the keyboard. That check comes first.
    if (const TGraphicHost* host = TGraphicHost::Find(focus); host && host->Focused())
      return host->Focused()->AuObject->ObjectName;
    // A standard control may hand its focus to an inner child widget, so the loop climbs parents
    // until it reaches a widget that belongs to a project object. A control with no project object
    // yields an empty name.
    for (QWidget* p = focus; p; p = p->parentWidget())
      if (TAuControl* c = AsAuControl(p)) return c->AuObject ? c->AuObject->ObjectName : QString();
    return {};
  }

  // Whether each step of sequence goes to the next (or previous) stop of cycle.
  static void ExpectWalk(const QStringList& sequence, const QStringList& cycle, int step, const char* what) {
    // SCOPED_TRACE labels every failure inside with the direction being checked.
    SCOPED_TRACE(what);
    // The sequence must be at least as long as the cycle, so that a walk which skips a stop cannot
    // pass by stopping early.
    ASSERT_GE(sequence.size(), cycle.size());
    // Each consecutive pair is checked: sequence[i + 1] must be the stop that is step places after
    // sequence[i] in the cycle.
    for (qsizetype i = 0; i + 1 < sequence.size(); ++i) {
      const qsizetype at = cycle.indexOf(sequence[i]);
      // A name that is not in the cycle fails at once, because indexOf would return -1 and the
      // index arithmetic below would be meaningless.
      ASSERT_GE(at, 0) << sequence[i].toStdString() << " is no stop of the player";
      // Adding cycle.size() keeps the left operand non-negative, because % in C++ keeps the sign
      // of a negative operand. With 6 stops and step -1 from "Start" at index 0, the index is (0 -
      // 1 + 6) % 6 = 5, which is "More".
      EXPECT_EQ(sequence[i + 1], cycle[(at + step + cycle.size()) % cycle.size()])
          << "after " << sequence[i].toStdString();
    }
  }

  QTemporaryDir Dir;
};

TEST_F(WebAccess, NamesRolesTabOrderAndKeysMatchThePlayer) {
  TPageData page = MakePage(QStringLiteral("Start page"));
  page.Width = 520;
  page.Height = 360;
  TAuObject& panel = *page.PanelObject;
  // Each clicked object writes its own marker into Title. Reading Title's accessible name
  // afterwards then shows which object a key press actually clicked, both in the player and in the
  // browser.
  auto says = [](TAuObject& o, const QString& text) {
    o.OnClickActions = List({Act(ctSetObjectText, text, QStringLiteral("Title"))});
  };
  // Stored in an order unlike the reading order; painted and standard controls mixed.
  TAuObject& site = AddObject(panel, otImageButton, QStringLiteral("Site"), {300, 60, 120, 40});
  // The caption of an image button is what the name comparison below expects both sides to read.
  PayloadOf<TImageButtonPayload>(site).Caption = QStringLiteral("Our site");
  // The only click action visits a website, and the test later expects the player to give Site the
  // role "link" instead of "button".
  site.OnClickActions = List({Act(ctVisitWebsite, QStringLiteral("https://example.com"))});
  TAuObject& start = AddObject(panel, otFadeButton, QStringLiteral("Start"), {10, 60, 120, 40});
  PayloadOf<TFadeButtonPayload>(start).Caption = QStringLiteral("Start");
  says(start, QStringLiteral("Started"));
  // This shape has no hint and no click, and the test expects both the player and the browser to
  // leave it out of the accessibility tree.
  AddObject(panel, otShape, QStringLiteral("Frame"), {0, 0, 520, 8});  // decoration
  TAuObject& title = AddObject(panel, otLabel, QStringLiteral("Title"), {140, 10, 240, 40});
  PayloadOf<TFadeLabelPayload>(title).Caption = QStringLiteral("Welcome");
  // The label's fade is turned off.
  PayloadOf<TFadeLabelPayload>(title).FadeParam.Fade = false;
  TAuObject& help = AddObject(panel, otStandardButton, QStringLiteral("Help"), {150, 60, 120, 40});
  PayloadOf<TStandardButtonPayload>(help).Caption = QStringLiteral("Help");
  says(help, QStringLiteral("Helped"));
  TAuObject& photo = AddObject(panel, otImage, QStringLiteral("Photo"), {10, 120, 120, 80});
  // An image with a hint, listed among the objects whose role and name are compared with the
  // browser's.
  photo.Hint = QStringLiteral("A lake at dawn");
  // Unlike Frame, this shape has a hint and a click action. The test expects its name to come from
  // the hint, and the browser step presses Space on it.
  TAuObject& hinted = AddObject(panel, otShape, QStringLiteral("Hinted"), {150, 120, 120, 80});
  hinted.Hint = QStringLiteral("Next page");
  says(hinted, QStringLiteral("Spaced"));
  TAuObject& mail = AddObject(panel, otBalloon, QStringLiteral("Mail"), {300, 120, 120, 80});
  PayloadOf<TBalloonPayload>(mail).Caption = QStringLiteral("Write to us");
  mail.OnClickActions = List({Act(ctSendEmail, QStringLiteral("info@example.com"))});
  TAuObject& off = AddObject(panel, otFadeButton, QStringLiteral("Off"), {10, 220, 120, 40});
  PayloadOf<TFadeButtonPayload>(off).Caption = QStringLiteral("Not now");
  says(off, QStringLiteral("never"));
  // The disabled button is left out of the expected tab stops. Its marker "never" would appear in
  // Title only if a disabled object were clicked.
  off.Enable = false;
  TAuObject& more = AddObject(panel, otFadeButton, QStringLiteral("More"), {300, 300, 120, 40});
  PayloadOf<TFadeButtonPayload>(more).Caption = QStringLiteral("More");
  // Enter on this button opens the Dialog page modally in the browser. That dialog's aria-label
  // must be its caption "Dialog page" for the step's until condition to hold, and the next step's
  // Escape must close it.
  more.OnClickActions = List({Act(ctShowPageModal, QStringLiteral("Dialog"))});
  // A memo that is no tab stop: the browser passes it by as the player does.
  AddObject(panel, otMemo, QStringLiteral("Notes"), {10, 280, 200, 60});
  // The index of the start page is kept for ShowPage. The dialog is looked up by its form name
  // "Dialog" in the click action.
  const int startIndex = AddPage(QStringLiteral("Start"), page);

  TPageData dialog = MakePage(QStringLiteral("Dialog page"));
  TAuObject& close = AddObject(*dialog.PanelObject, otFadeButton, QStringLiteral("Close"), {10, 10, 120, 40});
  PayloadOf<TFadeButtonPayload>(close).Caption = QStringLiteral("Close");
  // Closing the page is this button's only action. The browser step instead checks that Escape
  // alone removes the dialog.
  close.OnClickActions = List({Act(ctClosePage)});
  AddPage(QStringLiteral("Dialog"), dialog);

  // The project is written to autorun.mvdsk because the CLI export reads the saved file, so saving
  // must happen before the export runs.
  const QString folder = Dir.filePath(QStringLiteral("project"));
  ASSERT_TRUE(QDir().mkpath(folder));
  TError error;
  ASSERT_TRUE(SaveProjectToFile(QDir(folder).filePath(QStringLiteral("autorun.mvdsk")), QString(), error));

  // ---- the player ----
  auto form = ShowPage(startIndex);
  // The window has to be active before any key is sent, or the Tab and Return clicks would not
  // reach the focus widget.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // The ten objects whose player and browser accessibility are compared, in reading order: top to
  // bottom, then left to right (Frame at y 0, Title at y 10, then Start, Help and Site at y 60 by
  // x, and so on). The Notes memo is left out.
  const QStringList names = {QStringLiteral("Frame"),  QStringLiteral("Title"), QStringLiteral("Start"),
                             QStringLiteral("Help"),   QStringLiteral("Site"),  QStringLiteral("Photo"),
                             QStringLiteral("Hinted"), QStringLiteral("Mail"),  QStringLiteral("Off"),
                             QStringLiteral("More")};
  // What the player exposes for one object. Role and Name are filled only when Listed is true.
  struct TRead {
    bool Listed = false;
    QString Role, Name;
  };
  // The player's readings are kept by object name, because the form is destroyed before the
  // browser results are compared.
  QHash<QString, TRead> player;
  for (const QString& name : names) {
    // Every name in the list is assumed to exist on the page, because the result is dereferenced
    // without a check.
    QObject* control = form->GetAuObjectFromName(name)->Control;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    TRead r;
    // A painted control is not a widget. It counts as listed only if its host widget's accessible
    // interface actually has it as a child; merely having an interface is not enough.
    if (auto* g = dynamic_cast<TGraphicControl*>(control)) {
      QAccessibleInterface* host = QAccessible::queryAccessibleInterface(g->HostWidget());
      r.Listed = iface && host && host->indexOfChild(iface) >= 0;
    } else {
      // For a widget-based control, having an accessible interface is enough to be listed.
      r.Listed = iface != nullptr;
    }
    if (r.Listed) {
      r.Role = WebRole(iface->role());
      r.Name = iface->text(QAccessible::Name);
    }
    player.insert(name, r);
  }
  QStringList playerTab;
  // MoveFocus(true) puts the keyboard on the first stop. The loop records each focused name and
  // presses Tab until a name repeats. The limit of 12 presses is above the ten objects, so a walk
  // that never returns to its start still ends.
  form->MoveFocus(true);
  for (int i = 0; i < 12 && !playerTab.contains(FocusedObject()); ++i) {
    playerTab << FocusedObject();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // Enter on the first stop clicks it in the player too (the walk ended where it began).
  ASSERT_EQ(FocusedObject(), QStringLiteral("Start"));
  QAccessibleInterface* titleFace =
      QAccessible::queryAccessibleInterface(form->GetAuObjectFromName(QStringLiteral("Title"))->Control);
  ASSERT_TRUE(titleFace);
  // Return goes to the focused Start button. Its click action sets Title's text, and the test
  // reads that through Title's accessible name, which must therefore follow text changes while the
  // page runs.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(titleFace->text(QAccessible::Name), QStringLiteral("Started"));
  // The player's window is closed before the browser part starts.
  form.reset();

  // ---- the browser ----
  const QString menu = Dir.filePath(QStringLiteral("menu"));
  int exit = -1;
  // --quiet keeps the export report out of the output. The output is still shown if the exit code
  // is not 0.
  const QString exported = RunTool(TestPaths::CliBinary(),
                                   {QStringLiteral("export-web"), folder + QStringLiteral("/autorun.mvdsk"),
                                    QStringLiteral("-o"), menu, QStringLiteral("--quiet")},
                                   &exit);
  ASSERT_EQ(exit, 0) << exported.toStdString();
  // This JavaScript expression finds the exported object whose data-name is "Title" and returns
  // its aria-label. It yields a falsy value when that object is absent, so the until conditions
  // built on it simply stay false.
  const QString titleName = QStringLiteral(
      "(() => { const t = Array.from(document.querySelectorAll('.mv-obj')).find((e) => "
      "e.getAttribute('data-name') === 'Title'); return t && t.getAttribute('aria-label'); })()");
  // Each step may focus a named object, then presses a key and waits until its expression is true.
  // The Escape step focuses nothing, so it acts on whatever holds focus inside the dialog that the
  // previous step opened.
  const QJsonArray steps = {
      QJsonObject{{"focus", "Start"}, {"key", "Enter"}, {"until", titleName + " === 'Started'"}},
      QJsonObject{{"focus", "Hinted"}, {"key", "Space"}, {"until", titleName + " === 'Spaced'"}},
      QJsonObject{{"focus", "More"},
                  {"key", "Enter"},
                  {"until", "!!document.querySelector('.mv-window[role=dialog][aria-label=\"Dialog page\"]')"}},
      QJsonObject{{"key", "Escape"}, {"until", "!document.querySelector('.mv-window[role=dialog]')"}},
  };
  // An environment variable can send the screenshots somewhere lasting. Otherwise they go inside
  // Dir and are deleted with it.
  const QString shots = qEnvironmentVariable("MENUVIA_WEB_OUT", Dir.filePath(QStringLiteral("shots")));
  // The script receives the menu folder, the comma-joined object names, the name of the page
  // expected to hold the first focus, a screenshot prefix and the steps as one line of compact
  // JSON.
  const QString out = RunTool(
      QStandardPaths::findExecutable(QStringLiteral("node")),
      {TestPaths::SourceDir() + QStringLiteral("/tests/web/access.js"), menu, names.join(u','), QStringLiteral("Start"),
       shots + QStringLiteral("/access"), QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact))},
      &exit);
  // The whole output is printed before the exit code is checked, so the script's log is visible
  // when it fails.
  std::cout << out.toStdString();
  ASSERT_EQ(exit, 0);
  // Only the last line of output is the result JSON; the lines before it are the script's log.
  // trimmed() drops the final newline, so the last element of the split is that JSON line and not
  // an empty string.
  const QJsonObject web = QJsonDocument::fromJson(out.trimmed().split(u'\n').constLast().toUtf8()).object();
  // An unparsable last line gives an empty object, which stops the test here.
  ASSERT_FALSE(web.isEmpty());
  // The result carries an "errors" member only when the page reported problems, so the member must
  // be absent.
  EXPECT_FALSE(web.contains(QStringLiteral("errors"))) << out.toStdString();
  EXPECT_EQ(web[QStringLiteral("lang")].toString(), QStringLiteral("en"));

  // Roles and names as the player gives them; decoration left out in both.
  const QJsonObject objects = web[QStringLiteral("objects")].toObject();
  // Collects the names the player lists, in the reading order of names. That makes it the order a
  // screen reader is expected to meet them in the browser tree.
  QStringList listed;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const TRead& p = player[name];
    const QJsonObject w = objects[name].toObject();
    // "missing" marks an object the script could not find in the exported page.
    ASSERT_FALSE(w.contains(QStringLiteral("missing")));
    // The browser must hide exactly the objects the player does not list, and show every object it
    // does.
    EXPECT_EQ(!w[QStringLiteral("ignored")].toBool(), p.Listed);
    if (!p.Listed) continue;
    listed << name;
    EXPECT_EQ(w[QStringLiteral("role")].toString(), p.Role);
    EXPECT_EQ(w[QStringLiteral("name")].toString(), p.Name);
  }
  EXPECT_FALSE(player[QStringLiteral("Frame")].Listed);
  EXPECT_EQ(player[QStringLiteral("Site")].Role, QStringLiteral("link"));
  EXPECT_EQ(player[QStringLiteral("Hinted")].Name, QStringLiteral("Next page"));
  // A screen reader reads them in reading order: top to bottom, then left to right.
  QStringList treeOrder;
  // The order in which the listed objects appear in the browser's accessibility tree.
  for (const QJsonValue& v : web[QStringLiteral("treeOrder")].toArray()) treeOrder << v.toString();
  EXPECT_EQ(treeOrder, listed);

  // The same way round with Tab and back with Shift+Tab (the window's own title bar aside).
  const QStringList expectedTab = {QStringLiteral("Start"),  QStringLiteral("Help"), QStringLiteral("Site"),
                                   QStringLiteral("Hinted"), QStringLiteral("Mail"), QStringLiteral("More")};
  EXPECT_EQ(playerTab, expectedTab);
  // Drops empty entries and "(chrome)" entries from a browser walk, so only stops on the menu's
  // objects are compared.
  auto stops = [&](const char* key) {
    QStringList s;
    for (const QJsonValue& v : web[QLatin1String(key)].toArray())
      if (!v.toString().isEmpty() && v.toString() != QStringLiteral("(chrome)")) s << v.toString();
    return s;
  };
  // Tab must step forward through the player's cycle, and Shift+Tab backward through it.
  ExpectWalk(stops("tab"), playerTab, 1, "Tab");
  ExpectWalk(stops("backtab"), playerTab, -1, "Shift+Tab");
  // ExpectWalk accepts a walk starting at any stop. This line also pins the browser's first Tab
  // stops to the player's order starting at Start.
  EXPECT_EQ(stops("tab").mid(0, playerTab.size()), playerTab);

  // Enter and Space ran the click actions; Escape closed the modal page.
  const QJsonArray keys = web[QStringLiteral("keys")].toArray();
  // The script answers each step with one boolean, in the order of the steps.
  ASSERT_EQ(keys.size(), steps.size());
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_TRUE(keys[i].toBool()) << QJsonDocument(steps[i].toObject()).toJson().toStdString();

  // The ring: a dark line at the edge, a light one inside it.
  const QJsonObject ring = web[QStringLiteral("ring")].toObject();
  // For each of the top and left sides, the script samples four pixels across the ring, from the
  // outside inward. The outer two must be black and the inner two white.
  for (const char* side : {"top", "left"}) {
    SCOPED_TRACE(side);
    const QJsonArray px = ring[QLatin1String(side)].toArray();
    ASSERT_EQ(px.size(), 4);
    EXPECT_EQ(px[0].toString(), QStringLiteral("#000000"));
    EXPECT_EQ(px[1].toString(), QStringLiteral("#000000"));
    EXPECT_EQ(px[2].toString(), QStringLiteral("#ffffff"));
    EXPECT_EQ(px[3].toString(), QStringLiteral("#ffffff"));
  }
}

}  // namespace
