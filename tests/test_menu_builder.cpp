// One builder turns menu records into Qt menus for every menu the program shows; short cuts are
// read and written as the menu editor lists them.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "model/Actions.h"
#include "objects/MenuBuilder.h"
#include "player/AutoRunForm.h"
#include "render/PictureDecode.h"

namespace {
// Builds a menu item with its caption and sub-items, and expects a hint made from no actions to
// convert.
TMenuItem Item(const QString& caption, std::vector<TMenuItem> items = {}) {
  TMenuItem item;
  item.Caption = caption;
  item.Items = std::move(items);
  EXPECT_TRUE(ActionsToHint(caption, {}, item.Hint));
  return item;
}

// Lists the captions of the widget's actions in order, with "-" for separators, so that whole
// menus can be compared at once.
QStringList Texts(const QWidget& menu) {
  QStringList texts;
  for (const QAction* a : menu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}
}  // namespace

TEST(MenuShortCuts, TextsAndValues) {
  const struct {
    const char* Text;
    TShortCut Value;
    // nullptr means the text is written back unchanged; an empty string means the text is
    // rejected, with value 0 and an empty text.
    const char* Written;  // the text written back, when not the same
  } cases[] = {
      {"Ctrl+A", 0x4041, nullptr},
      {"Ctrl+Alt+Z", 0xC05A, nullptr},
      {"Alt+Ctrl+Z", 0xC05A, "Ctrl+Alt+Z"},
      {"ctrl+alt+z", 0xC05A, "Ctrl+Alt+Z"},
      {"F1", 0x70, nullptr},
      {"Shift+Ctrl+F12", 0x607B, nullptr},
      {"Ins", 0x2D, nullptr},
      {"Shift+Del", 0x202E, nullptr},
      {"Alt+BkSp", 0x8008, nullptr},
      {"Shift+Alt+BkSp", 0xA008, nullptr},
      {"Ctrl+5", 0x4035, nullptr},
      {"F24", 0x87, nullptr},
      {"", 0, nullptr},
      {"Ctrl+", 0, ""},
      {"Ctrl++", 0, ""},
      {"Ctrl+Ctrl+A", 0, ""},
      {"Ctrl+Foo", 0, ""},
      {"F25", 0, ""},
  };
  // Each case is checked in both directions: the text is read to a value, and the value is written
  // back to the canonical text. For example, "Alt+Ctrl+Z" and "ctrl+alt+z" both give 0xC05A, which
  // is written as "Ctrl+Alt+Z".
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.Text);
    EXPECT_EQ(TextToShortCut(text), c.Value) << c.Text;
    EXPECT_EQ(ShortCutToText(c.Value), QString::fromUtf8(c.Written ? c.Written : c.Text)) << c.Text;
  }
  // A key without a name is no short cut, whatever its modifiers.
  EXPECT_EQ(ShortCutToText(0x40FF), QString());
  // A value with no name gives no key sequence either, so it can never bind a key.
  EXPECT_TRUE(ShortCutToKeySequence(0x40FF).isEmpty());
  EXPECT_EQ(ShortCutToKeySequence(0x4041), QKeySequence(Qt::CTRL | Qt::Key_A));
  EXPECT_EQ(ShortCutToKeySequence(0xA008), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
  EXPECT_EQ(ShortCutToKeySequence(0x7B), QKeySequence(Qt::Key_F12));
}

TEST(MenuShortCuts, TheEditorsListInItsOrder) {
  const QStringList& texts = MenuShortCutTexts();
  // The list has 108 entries: Ctrl with 26 letters (0–25), Ctrl+Alt with 26 letters (26–51), then
  // F1–F12 plain (52), with Ctrl (64), Shift (76) and Shift+Ctrl (88), and finally 8 editing keys
  // (100–107).
  ASSERT_EQ(texts.size(), 26 + 26 + 4 * 12 + 8);
  EXPECT_EQ(texts.first(), QStringLiteral("Ctrl+A"));
  EXPECT_EQ(texts[25], QStringLiteral("Ctrl+Z"));
  EXPECT_EQ(texts[26], QStringLiteral("Ctrl+Alt+A"));
  EXPECT_EQ(texts[52], QStringLiteral("F1"));
  EXPECT_EQ(texts[64], QStringLiteral("Ctrl+F1"));
  EXPECT_EQ(texts[76], QStringLiteral("Shift+F1"));
  EXPECT_EQ(texts[88], QStringLiteral("Shift+Ctrl+F1"));
  EXPECT_EQ(texts.mid(100), (QStringList{"Ins", "Shift+Ins", "Ctrl+Ins", "Del", "Shift+Del", "Ctrl+Del", "Alt+BkSp",
                                         "Shift+Alt+BkSp"}));
  // Every entry reads back as itself.
  for (const QString& text : texts) {
    // No listed entry may be rejected, and each must round-trip unchanged through its value.
    EXPECT_NE(TextToShortCut(text), 0) << text.toStdString();
    EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
  }
}

// One item for each property: a short cut, bold for Default, a bitmap as its icon, disabled,
// hidden, a "-" caption as a separator, and a submenu two levels deep.
TEST(MenuBuilder, EveryPropertyOfAnItemShows) {
  TMenuItem open = Item(QStringLiteral("&Open"));
  open.ShortCut = TextToShortCut(QStringLiteral("Ctrl+O"));
  open.Default = true;
  QImage red(4, 4, QImage::Format_ARGB32);
  red.fill(Qt::red);
  open.Bitmap = EncodePicture(red, TGraphicKind::Bitmap);
  ASSERT_FALSE(open.Bitmap.IsEmpty());
  TMenuItem off = Item(QStringLiteral("Off"));
  off.Enabled = false;
  TMenuItem hidden = Item(QStringLiteral("Hidden"));
  hidden.Visible = false;
  TMenuItem separator = Item(QStringLiteral("-"));
  TMenuItem sub = Item(QStringLiteral("More"), {Item(QStringLiteral("Deep"), {Item(QStringLiteral("Deepest"))})});

  QMenu menu;
  std::vector<QString> clicked;
  AddMenuItems(menu, {open, off, separator, hidden, sub},
               [&](const TMenuItem& item) { clicked.push_back(item.Caption); });
  // The hidden item is still an action in the menu, only not visible, so it keeps its place
  // between the separator and "More".
  EXPECT_EQ(Texts(menu), (QStringList{"&Open", "Off", "-", "Hidden", "More"}));
  const QList<QAction*> a = menu.actions();
  EXPECT_EQ(a[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_TRUE(a[0]->font().bold());
  EXPECT_FALSE(a[0]->icon().isNull());
  EXPECT_FALSE(a[1]->isEnabled());
  EXPECT_FALSE(a[3]->isVisible());
  ASSERT_NE(a[4]->menu(), nullptr);
  QAction* deep = a[4]->menu()->actions()[0];
  ASSERT_NE(deep->menu(), nullptr);
  // Triggering an action reaches the callback with its own item, even from the deepest submenu;
  // the recorded order follows the order of the triggers.
  deep->menu()->actions()[0]->trigger();
  a[0]->trigger();
  EXPECT_EQ(clicked, (std::vector<QString>{"Deepest", "&Open"}));
}

TEST(MenuBuilder, CheckMarksAndRadioGroups) {
  TMenuItem stays = Item(QStringLiteral("Stays"));
  stays.Checked = true;
  TMenuItem toggles = Item(QStringLiteral("Toggles"));
  toggles.AutoCheck = true;
  std::vector<TMenuItem> items{stays, toggles};
  // Two radio groups: 0 holds A and B (A checked), 1 holds C and D (C checked); all auto-check.
  for (const auto& [name, group, checked] :
       {std::tuple{"A", 0, true}, std::tuple{"B", 0, false}, std::tuple{"C", 1, true}, std::tuple{"D", 1, false}}) {
    TMenuItem r = Item(QString::fromUtf8(name));
    r.RadioItem = true;
    r.AutoCheck = true;
    r.GroupIndex = uint8_t(group);
    r.Checked = checked;
    items.push_back(r);
  }
  TMenuItem fixed = Item(QStringLiteral("Fixed"));  // a radio item that does not check itself
  fixed.RadioItem = true;
  items.push_back(fixed);

  QMenu menu;
  AddMenuItems(menu, items);
  const QList<QAction*> a = menu.actions();
  // One character for each action, in menu order (Stays, Toggles, A, B, C, D, Fixed): "x" when
  // checked and "." when not.
  const auto checks = [&] {
    QString s;
    for (QAction* action : a) s += action->isChecked() ? u'x' : u'.';
    return s;
  };
  EXPECT_EQ(checks(), QStringLiteral("x.x.x.."));
  ASSERT_NE(a[2]->actionGroup(), nullptr);
  // Radio items with the same GroupIndex share an action group, so only one of them can be
  // checked; plain items get no group.
  EXPECT_EQ(a[2]->actionGroup(), a[3]->actionGroup());
  EXPECT_EQ(a[4]->actionGroup(), a[5]->actionGroup());
  EXPECT_NE(a[2]->actionGroup(), a[4]->actionGroup());
  EXPECT_EQ(a[0]->actionGroup(), nullptr);

  a[0]->trigger();  // no AutoCheck: keeps its mark
  EXPECT_EQ(checks(), QStringLiteral("x.x.x.."));
  a[1]->trigger();
  EXPECT_EQ(checks(), QStringLiteral("xxx.x.."));
  a[3]->trigger();  // B takes over from A; the other group stays
  EXPECT_EQ(checks(), QStringLiteral("xx.xx.."));
  a[6]->trigger();  // no AutoCheck
  EXPECT_EQ(checks(), QStringLiteral("xx.xx.."));
}

TEST(MenuBuilder, ABarOnlyWhenSomethingShows) {
  QWidget parent;
  TMenuItem hidden = Item(QStringLiteral("Hidden"));
  hidden.Visible = false;
  // With no items, or only hidden items and separators, no bar is built and nullptr comes back.
  EXPECT_EQ(BuildMenuBar({}, {}, &parent), nullptr);
  EXPECT_EQ(BuildMenuBar({hidden, Item(QStringLiteral("-"))}, {}, &parent), nullptr);
  QMenuBar* bar = BuildMenuBar({hidden, Item(QStringLiteral("File"), {Item(QStringLiteral("Exit"))})}, {}, &parent);
  ASSERT_NE(bar, nullptr);
  // The bar is not native, so it is drawn inside the window rather than handed to the platform.
  EXPECT_FALSE(bar->isNativeMenuBar());
  EXPECT_EQ(Texts(*bar), (QStringList{"Hidden", "File"}));
}

// The page window's menu bar comes from the builder: what it shows includes the short cuts.
TEST(MenuBuilder, ThePageWindowsMenuBar) {
  TAutoRunForm form;
  TPageData page;
  InitForm(page, QStringLiteral("Menu"));
  TMenuItem open = Item(QStringLiteral("Open"));
  open.ShortCut = TextToShortCut(QStringLiteral("F5"));
  page.MainMenu = {Item(QStringLiteral("File"), {open})};
  ASSERT_TRUE(form.LoadPage(std::move(page)));
  auto* bar = qobject_cast<QMenuBar*>(form.menuWidget());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->actions()[0]->menu(), nullptr);
  EXPECT_EQ(bar->actions()[0]->menu()->actions()[0]->shortcut(), QKeySequence(Qt::Key_F5));
  // Clearing the menu and applying the page's properties again removes the bar from the window.
  form.Page.MainMenu.clear();
  form.ApplyPageProps();
  EXPECT_EQ(form.menuWidget(), nullptr);
}

// A bar item with a bitmap shows the bitmap and its caption beside it; the styles alone would draw
// the bitmap in place of the caption.
TEST(MenuBuilder, ABarItemShowsItsBitmapAndItsCaption) {
  QWidget parent;
  TMenuItem file = Item(QStringLiteral("File"), {Item(QStringLiteral("Exit"))});
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  file.Bitmap = EncodePicture(red, TGraphicKind::Bitmap);
  QMenuBar* bar = BuildMenuBar({file, Item(QStringLiteral("Help"), {Item(QStringLiteral("About"))})}, {}, &parent);
  ASSERT_NE(bar, nullptr);
  parent.resize(400, 60);
  // The bar is given a width so that both items are laid out, which lets actionGeometry report
  // their real extents.
  bar->setGeometry(0, 0, 400, bar->sizeHint().height());
  parent.show();
  const QRect withBitmap = bar->actionGeometry(bar->actions()[0]);
  const QRect plain = bar->actionGeometry(bar->actions()[1]);
  const int textWidth = bar->fontMetrics().horizontalAdvance(QStringLiteral("File"));
  EXPECT_GE(withBitmap.width(), textWidth + 16) << "room for bitmap and caption";

  const QImage shot = bar->grab().toImage();
  // Sampling 10 pixels right of the plain item gives the bar's background colour, used as the
  // reference for caption ink.
  const QColor face = shot.pixelColor(plain.right() + 10, plain.center().y());
  int redColumnsEnd = -1, inkRightOfBitmap = 0;
  for (int x = withBitmap.left(); x <= withBitmap.right(); ++x)
    for (int y = withBitmap.top(); y <= withBitmap.bottom(); ++y) {
      const QColor c = shot.pixelColor(x, y);
      // Records the rightmost column that holds pure red, which is where the 16-pixel bitmap ends.
      if (c == QColor(Qt::red)) redColumnsEnd = x;
    }
  ASSERT_GE(redColumnsEnd, 0) << "the bitmap is drawn";
  for (int x = redColumnsEnd + 1; x <= withBitmap.right(); ++x)
    for (int y = withBitmap.top(); y <= withBitmap.bottom(); ++y) {
      const QColor c = shot.pixelColor(x, y);
      // Pixels whose lightness differs from the background by more than 80 count as caption ink;
      // more than 20 such pixels right of the bitmap show that the caption is drawn.
      if (std::abs(c.lightness() - face.lightness()) > 80) ++inkRightOfBitmap;
    }
  EXPECT_GT(inkRightOfBitmap, 20) << "the caption is drawn beside the bitmap";
}
