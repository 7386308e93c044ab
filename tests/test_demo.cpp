// The demo project, the first thing a newcomer sees: every menu command does something, every file it
// names is there, the animated shapes stay once they have entered, and its video plays.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include "ControlTestSupport.h"
#include "MediaTestSupport.h"
#include "PageTestSupport.h"
#include "model/JsonForm.h"
#include "model/Paths.h"
#include "model/PayloadsFading.h"
#include "objects/MediaShells.h"
#include "player/MediaEngines.h"
#include "render/ShapeAnimation.h"

namespace {

// The demo sits beside the tests, relative to the test source folder given by
// QT_TESTCASE_SOURCEDIR; cleanPath folds away the "..".
QString DemoFolder() { return QDir::cleanPath(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../examples/demo")); }

// Reads the demo into Project.
void LoadDemo() {
  // A failed ASSERT here returns from LoadDemo only, and the test goes on; SetUp then checks that
  // Forms is not empty.
  QFile file(DemoFolder() + QStringLiteral("/demo.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QJsonParseError parse;
  const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
  ASSERT_EQ(parse.error, QJsonParseError::NoError) << parse.errorString().toStdString();
  QString error;
  ASSERT_TRUE(ProjectFromJson(json.object(), error)) << error.toStdString();
}

// EXPECT, not ASSERT, because the function returns a value; on failure the caller gets an empty
// page.
TPageData DemoPage(int index) {
  TPageData page;
  TError error;
  EXPECT_TRUE(LoadFormData(*Project.Forms[index], page, &error)) << error.Message().toStdString();
  return page;
}

// Every object of a tree, depth first.
void ForEachObject(TAuObject& object, const std::function<void(TAuObject&)>& f) {
  // Pre-order: the object itself, then each child's whole subtree in order.
  f(object);
  for (auto& child : object.Objects) ForEachObject(*child, f);
}

class Demo : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    LoadDemo();
    ASSERT_FALSE(Project.Forms.empty());
  }

  // What an action needs is there: the file it opens, the page it shows.
  static void ExpectTargetExists(const TAuAction& a, const std::string& where) {
    // File commands check that Param1, resolved against the demo folder, exists; page commands
    // check that FindForm finds the named page. Every other command is left unchecked.
    switch (a.Command) {
      case ctOpenRunFile:
      case ctPrintDocument:
      case ctPlaySound:
      case ctPlayBackMusic:
        EXPECT_TRUE(QFileInfo::exists(MakeAbsolutePathIn(DemoFolder(), a.Param1)))
            << where << ": " << a.Param1.toStdString();
        break;
      case ctShowPage:
      case ctShowPageModal:
      case ctGoToPage:
        EXPECT_GE(Project.FindForm(a.Param1), 0) << where << ": " << a.Param1.toStdString();
        break;
      default:
        break;
    }
  }
};

TEST_F(Demo, EveryMenuCommandDoesSomething) {
  int commands = 0;
  for (size_t i = 0; i < Project.Forms.size(); ++i) {
    const TPageData page = DemoPage(int(i));
    // A std::function, so the lambda can call itself for submenus; only leaf items count as
    // commands.
    const std::function<void(const std::vector<TMenuItem>&)> walk = [&](const std::vector<TMenuItem>& items) {
      for (const TMenuItem& item : items) {
        if (!item.Items.empty()) {
          walk(item.Items);
          continue;
        }
        const std::string where = Project.Forms[i]->FormName.toStdString() + " " + item.Caption.toStdString();
        TAuActions actions;
        // A leaf's Hint must decode into at least one action, or the item does nothing.
        EXPECT_TRUE(HintToActions(item.Hint, actions) && !actions.IsEmpty()) << where << " does nothing";
        for (const TAuAction& a : actions.Actions) ExpectTargetExists(a, where);
        // Each of the three main-window pages carries the five-item menu, so 3 × 5 = 15 leaves are
        // expected in all.
        ++commands;
      }
    };
    walk(page.MainMenu);
  }
  // The main window's pages (Welcome and the Features and Media pages it goes to) share one menu bar.
  EXPECT_EQ(commands, 3 * 5) << "Exit, Install, Manual, Release notes, About";
}

TEST_F(Demo, EveryFileItNamesIsThere) {
  for (size_t i = 0; i < Project.Forms.size(); ++i) {
    TPageData page = DemoPage(int(i));
    const std::string name = Project.Forms[i]->FormName.toStdString();
    // The page's OnShow actions are checked as well as every event list of every object in the
    // page's tree.
    for (const TAuAction& a : page.OnShowActions.Actions) ExpectTargetExists(a, name);
    ForEachObject(*page.PanelObject, [&](TAuObject& o) {
      const std::string where = name + " - " + o.ObjectName.toStdString();
      for (const TAuActions* list : {&o.OnClickActions, &o.OnDblClickActions, &o.OnEnterActions, &o.OnLeaveActions,
                                     &o.OnMouseDownActions, &o.OnMouseUpActions})
        for (const TAuAction& a : list->Actions) ExpectTargetExists(a, where);
      QString file;
      // Only these three kinds name a file in their payload; for other kinds file stays empty and
      // is skipped.
      if (o.ObjectType == otMediaPlayer) file = static_cast<const TMediaPlayerPayload&>(*o.Payload).MediaFile;
      if (o.ObjectType == otPDFReader) file = static_cast<const TPDFReaderPayload&>(*o.Payload).FileName;
      if (o.ObjectType == otFlashPlayer) file = static_cast<const TFlashPlayerPayload&>(*o.Payload).MovieFile;
      if (!file.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(MakeAbsolutePathIn(DemoFolder(), file))) << where;
      }
    });
  }
}

TEST_F(Demo, AnimatedShapesStayOnceTheyHaveEntered) {
  // A minute of the shapes' own timers, played tick by tick as their controls play them: whatever
  // entered is still to be seen at the end.
  int animated = 0;
  for (size_t i = 0; i < Project.Forms.size(); ++i) {
    TPageData page = DemoPage(int(i));
    ForEachObject(*page.PanelObject, [&](TAuObject& o) {
      if (o.ObjectType != otShape) return;
      const TShapeFields& s = static_cast<const TShapePayload&>(*o.Payload);
      if (!s.AnimActive) return;
      ++animated;
      TShapeAnimation anim;
      // The animation starts from the shape's payload, and the first frame is taken before any
      // tick.
      anim.Start(s);
      TShapeFrame frame = anim.Frame(s, o.Width, o.Height);
      bool entered = false;
      // Ticks are taken at multiples of the shape's own interval, up to 60000 ms, a minute.
      for (qint64 ms = anim.Interval; ms <= 60000; ms += anim.Interval) {
        // A finite repeat count that has run out, while waiting, ends the loop, as the control
        // would stop its timer there.
        if (s.AnimRepeatCount > 0 && anim.AnimState == ShapeAnimState::Waiting && anim.AnimCount > s.AnimRepeatCount)
          break;  // the control stops its timer here
        // A new frame is built only when the tick asks for a rebuild; otherwise the last frame
        // stays in view.
        if (anim.Tick(s).Rebuild) frame = anim.Frame(s, o.Width, o.Height);
        entered = entered || anim.AnimState == ShapeAnimState::Shown;
      }
      EXPECT_TRUE(entered) << o.ObjectName.toStdString();
      // The frame left after the loop must still be visible, and the animation must not be
      // leaving.
      EXPECT_TRUE(frame.Visible) << o.ObjectName.toStdString() << " is gone after a minute";
      EXPECT_NE(anim.AnimState, ShapeAnimState::Leaving) << o.ObjectName.toStdString();
    });
  }
  EXPECT_GE(animated, 4) << "the cards of the Features page";
}

class DemoVideo : public MediaTestBase {
 protected:
  // The host and its controls go first, then the object tree, then the media engines and the
  // project, undoing what the test set up.
  void TearDown() override {
    Host.reset();
    Root.reset();
    RemoveMediaEngines();
    ResetProject(false);
    MediaTestBase::TearDown();
  }
  std::unique_ptr<TAuObject> Root;
  std::unique_ptr<TControlHost> Host;
};

TEST_F(DemoVideo, Plays) {
  LoadDemo();
  // The demo's own media player, in a live page of its size, its files in the demo folder.
  QString mediaFile;
  // The search stops at the first page that holds the object named IntroVideo.
  for (size_t i = 0; i < Project.Forms.size() && mediaFile.isEmpty(); ++i) {
    TPageData page = DemoPage(int(i));
    ForEachObject(*page.PanelObject, [&](TAuObject& o) {
      if (o.ObjectName == QStringLiteral("IntroVideo"))
        mediaFile = static_cast<const TMediaPlayerPayload&>(*o.Payload).MediaFile;
    });
  }
  ASSERT_FALSE(mediaFile.isEmpty());
  InstallMediaEngines();
  // A bare live page of the demo player's size, holding only the player, with files resolved
  // against the demo folder through the context.
  Root = MakeObject(otPanel, QStringLiteral("Page"), {0, 0, 480, 320}, alClient);
  TAuObject& o = AddChild(*Root, MakeObject(otMediaPlayer, QStringLiteral("IntroVideo"), {10, 10, 440, 290}));
  static_cast<TMediaPlayerPayload&>(*o.Payload).MediaFile = mediaFile;
  Host = std::make_unique<TControlHost>(QSize(480, 320));
  TControlContext context;
  context.Events = &Host->Events;
  context.ProjectFolder = DemoFolder();
  ASSERT_TRUE(CreateObjectControl(*Root, Host->Window.get(), context));
  Host->Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Host->Window.get()));
  auto& player = *static_cast<TAuMediaPlayer*>(ControlOf(o));
  // Playback is started on the player directly, and the test then waits for the media to report
  // itself.
  player.StartAfterFadeIn();
  ASSERT_TRUE(player.Media());
  // Waits up to 10 seconds until the player either fails or knows a length.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.Error() || player.Media()->Length() > 0; }, 10000));
  // The length of at least 3000 is checked below as a clip of a few seconds.
  EXPECT_FALSE(player.Error());
  EXPECT_GE(player.Media()->Length(), 3000) << "a clip of a few seconds";
  // Its picture: a blue sky behind the middle of the display area.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QColor c = CentreColor(player.ContentArea());
        // The centre counts as sky when blue is above 120, beats red by more than 60 and is above
        // green.
        return c.blue() > 120 && c.blue() > c.red() + 60 && c.blue() > c.green();
      },
      10000))
      << CentreColor(player.ContentArea()).name().toStdString();
}

}  // namespace
