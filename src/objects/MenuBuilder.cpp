/*
 * Turns the program's menu records into Qt menus and menu bars, and converts stored short cuts
 * between their packed form (virtual key in the low byte, modifier flags above it), Qt key
 * sequences and editor text. AddMenuItems walks the records recursively, making a sub-menu for
 * each item with children and connecting each leaf's triggered signal to the caller's click
 * callback. Check marks are kept as the records say by TCheckMarks, which radio items of one
 * GroupIndex share through one QActionGroup per level. BuildMenuBar wraps AddMenuItems in a
 * non-native bar in the system menu colours, with a proxy style that draws a bar item's bitmap
 * beside its caption.
 */
#include "objects/MenuBuilder.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <map>
#include <memory>

#include "render/Colors.h"
#include "render/PictureDecode.h"

namespace {

// One row of NamedKeys, tying a stored virtual key code to its Qt key and to the name the editor
// text uses for it.
struct TKeyName {
  int VirtualKey;
  Qt::Key Key;
  const char* Name;
};

// Keys other than letters, digits and function keys that a short cut may use.
constexpr TKeyName NamedKeys[] = {
    {0x08, Qt::Key_Backspace, "BkSp"}, {0x09, Qt::Key_Tab, "Tab"},     {0x0D, Qt::Key_Return, "Enter"},
    {0x1B, Qt::Key_Escape, "Esc"},     {0x20, Qt::Key_Space, "Space"}, {0x21, Qt::Key_PageUp, "PgUp"},
    {0x22, Qt::Key_PageDown, "PgDn"},  {0x23, Qt::Key_End, "End"},     {0x24, Qt::Key_Home, "Home"},
    {0x25, Qt::Key_Left, "Left"},      {0x26, Qt::Key_Up, "Up"},       {0x27, Qt::Key_Right, "Right"},
    {0x28, Qt::Key_Down, "Down"},      {0x2D, Qt::Key_Insert, "Ins"},  {0x2E, Qt::Key_Delete, "Del"},
};

constexpr int FirstFunctionKey = 0x70, LastFunctionKey = 0x87;  // F1 … F24

// Only upper-case letters count, so KeyFromName upper-cases a one-character name before it tests
// it.
bool IsLetterOrDigit(int vk) { return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A); }

// Letters and digits name themselves, function keys are numbered from F1, and the rest come from
// NamedKeys; an empty result means the key has no name, which ShortCutToText turns into an empty
// text.
QString KeyName(int vk) {
  if (IsLetterOrDigit(vk)) return QString(QChar(vk));
  if (vk >= FirstFunctionKey && vk <= LastFunctionKey) return QStringLiteral("F%1").arg(vk - FirstFunctionKey + 1);
  for (const TKeyName& k : NamedKeys)
    if (k.VirtualKey == vk) return QLatin1String(k.Name);
  return {};
}

int KeyFromName(const QString& name) {
  if (name.size() == 1) {
    const QChar c = name[0].toUpper();
    if (IsLetterOrDigit(c.unicode())) return c.unicode();
    return 0;
  }
  // A name such as "F5" gives n = 5 and so code 0x70 + 4; "F25", "F0" or "Fx" fall through to the
  // table lookup and end as 0.
  if (name.size() > 1 && (name[0] == u'F' || name[0] == u'f')) {
    bool ok = false;
    const int n = name.mid(1).toInt(&ok);
    if (ok && n >= 1 && n <= LastFunctionKey - FirstFunctionKey + 1) return FirstFunctionKey + n - 1;
  }
  for (const TKeyName& k : NamedKeys)
    if (name.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) return k.VirtualKey;
  return 0;
}

// A null icon is returned for an empty bitmap or one that fails to decode, so setIcon leaves the
// action without an icon.
QIcon ItemIcon(const TPicture& bitmap) {
  if (bitmap.IsEmpty()) return {};
  const QImage image = DecodePicture(bitmap);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace

// The loop over NamedKeys has no break, but each code appears there once, so at most one row
// matches.
QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
  const int vk = shortCut & 0xFF;
  int key = 0;
  if (IsLetterOrDigit(vk)) {
    key = vk;  // digits and letters share their codes
  } else if (vk >= FirstFunctionKey && vk <= LastFunctionKey) {
    key = Qt::Key_F1 + (vk - FirstFunctionKey);
  } else {
    for (const TKeyName& k : NamedKeys)
      if (k.VirtualKey == vk) key = k.Key;
  }
  if (key == 0) return {};
  int modifiers = 0;
  if (shortCut & ShortCutFlags::Shift) modifiers |= Qt::SHIFT;
  if (shortCut & ShortCutFlags::Ctrl) modifiers |= Qt::CTRL;
  if (shortCut & ShortCutFlags::Alt) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

// Modifiers are always written Shift, Ctrl, Alt in that order. For example Shift and Ctrl with F5
// give "Shift+Ctrl+F5", which TextToShortCut reads back to the same value.
QString ShortCutToText(TShortCut shortCut) {
  const QString key = KeyName(shortCut & 0xFF);
  if (key.isEmpty()) return {};
  QString text;
  if (shortCut & ShortCutFlags::Shift) text += QStringLiteral("Shift+");
  if (shortCut & ShortCutFlags::Ctrl) text += QStringLiteral("Ctrl+");
  if (shortCut & ShortCutFlags::Alt) text += QStringLiteral("Alt+");
  return text + key;
}

// Each pass tries all three prefixes in turn. For example "ctrl+shift+f5" takes Ctrl in the first
// pass, Shift in the second and nothing in the third, leaving "f5", key code 0x74, so the result
// is 0x4000 | 0x2000 | 0x74 = 0x6074.
TShortCut TextToShortCut(const QString& text) {
  QString rest = text.trimmed();
  TShortCut flags = 0;
  // Modifiers first, each once, in any order; whatever follows the last '+' is the key ("Ctrl++"
  // has no key name and gives 0).
  for (;;) {
    bool found = false;
    for (const auto& [name, flag] : {std::pair{QStringLiteral("Shift+"), ShortCutFlags::Shift},
                                     std::pair{QStringLiteral("Ctrl+"), ShortCutFlags::Ctrl},
                                     std::pair{QStringLiteral("Alt+"), ShortCutFlags::Alt}}) {
      // The flag test keeps a repeated prefix ("Ctrl+Ctrl+A") from being taken twice, so the
      // second "Ctrl+" stays in the key name and the text gives 0.
      if (rest.startsWith(name, Qt::CaseInsensitive) && !(flags & flag)) {
        flags |= flag;
        rest = rest.mid(name.size());
        found = true;
      }
    }
    if (!found) break;
  }
  const int key = KeyFromName(rest);
  return key ? TShortCut(flags | key) : TShortCut(0);
}

// The list is built once, on first use, and holds 108 entries: 26 Ctrl letters, 26 Ctrl+Alt
// letters, 48 function keys under four prefixes, and 8 Ins, Del and BkSp combinations.
const QStringList& MenuShortCutTexts() {
  static const QStringList texts = [] {
    QStringList t;
    for (char c = 'A'; c <= 'Z'; ++c) t << QStringLiteral("Ctrl+") + QChar(c);
    for (char c = 'A'; c <= 'Z'; ++c) t << QStringLiteral("Ctrl+Alt+") + QChar(c);
    for (const char* prefix : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"})
      for (int f = 1; f <= 12; ++f) t << QLatin1String(prefix) + QStringLiteral("F%1").arg(f);
    t << QStringLiteral("Ins") << QStringLiteral("Shift+Ins") << QStringLiteral("Ctrl+Ins") << QStringLiteral("Del")
      << QStringLiteral("Shift+Del") << QStringLiteral("Ctrl+Del") << QStringLiteral("Alt+BkSp")
      << QStringLiteral("Shift+Alt+BkSp");
    return t;
  }();
  return texts;
}

// "&&File" gives "&File" (the first "&" is skipped and the second is copied), and "Save &As" gives
// "Save As".
QString CaptionWithoutAccessKeys(const QString& caption) {
  QString text;
  text.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && ++i == caption.size()) break;  // a trailing "&" marks nothing
    text += caption[i];
  }
  return text;
}

namespace {
// The check marks of one radio group, or of one check item, as the records say they are: Qt toggles
// every checkable action it triggers, so an item without AutoCheck puts them back after its click.
struct TCheckMarks {
  // Actions and Checked are parallel and are pushed together in AddMenuItems; Checked holds the
  // marks the records want.
  std::vector<QAction*> Actions;
  std::vector<bool> Checked;

  // Used after an AutoCheck item's click: Qt's toggle becomes the wanted state, so a later
  // non-AutoCheck click in the same group restores to it.
  void Record() {
    for (size_t i = 0; i < Actions.size(); ++i) Checked[i] = Actions[i]->isChecked();
  }
  // Unchecks before it checks, so the group's exclusivity, which unchecks the others when one is
  // checked, cannot undo a mark just set back.
  void Restore() {
    for (size_t i = 0; i < Actions.size(); ++i)
      if (!Checked[i]) Actions[i]->setChecked(false);
    for (size_t i = 0; i < Actions.size(); ++i)
      if (Checked[i]) Actions[i]->setChecked(true);
  }
};
// A menu bar item with a bitmap shows the bitmap and then its caption, as the item's own menus do;
// the styles draw a bar item's icon instead of its text.
class TMenuBarStyle : public QProxyStyle {
 public:
  static constexpr int Gap = 4;  // between bitmap and caption

  // Takes over only for a bar item with both an icon and a caption; any other item is sized by the
  // base style.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || !item || item->icon.isNull() || item->text.isEmpty())
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const int icon = IconSize(option, widget);
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
    // The contents passed on are icon, gap and text side by side; for a 16-pixel icon and 30×14
    // text that is 50×16, to which the base style adds its margins.
    return QProxyStyle::sizeFromContents(type, option, QSize(icon + Gap + text.width(), std::max(icon, text.height())),
                                         widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item || item->icon.isNull() || item->text.isEmpty()) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    // The item's face as the style draws it, then bitmap and caption side by side in its middle.
    QStyleOptionMenuItem face = *item;
    // Icon and text are cleared so the base style paints only the item's background and highlight.
    face.icon = QIcon();
    face.text.clear();
    QProxyStyle::drawControl(element, &face, painter, widget);
    const int icon = IconSize(option, widget);
    const int textWidth = item->fontMetrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, item->text).width();
    // The icon and caption are centred together: a 70-pixel item with 50 pixels of contents starts
    // them 10 pixels in.
    const int left = item->rect.left() + (item->rect.width() - (icon + Gap + textWidth)) / 2;
    const bool enabled = item->state & State_Enabled;
    const QRect iconRect(left, item->rect.top() + (item->rect.height() - icon) / 2, icon, icon);
    painter->drawPixmap(iconRect, item->icon.pixmap(QSize(icon, icon), enabled ? QIcon::Normal : QIcon::Disabled));
    int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // The style decides whether access-key underlines show, for example only while Alt is held.
    if (!styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
    const bool highlighted = (item->state & State_Selected) && enabled;
    drawItemText(painter, QRect(iconRect.right() + 1 + Gap, item->rect.top(), textWidth + 1, item->rect.height()),
                 flags, item->palette, enabled, item->text,
                 highlighted ? QPalette::HighlightedText : QPalette::ButtonText);
  }

 private:
  int IconSize(const QStyleOption* option, const QWidget* widget) const {
    return pixelMetric(PM_SmallIconSize, option, widget);
  }
};
}  // namespace

// Radio groups live in a map local to each call, so a sub-menu's recursive call starts its own,
// and equal GroupIndex values in different levels never share a group.
void AddMenuItems(QWidget& menu, const std::vector<TMenuItem>& items, const TMenuItemClick& click) {
  auto* asMenu = qobject_cast<QMenu*>(&menu);
  std::map<int, std::pair<QActionGroup*, std::shared_ptr<TCheckMarks>>> groups;
  for (const TMenuItem& item : items) {
    // A menu bar has no addSeparator, so a "-" item in a bar is dropped.
    if (item.Caption == QLatin1String("-")) {
      if (asMenu) asMenu->addSeparator()->setVisible(item.Visible);
      continue;
    }
    QAction* action = nullptr;
    if (!item.Items.empty()) {
      // The sub-menu is parented to menu, so it is deleted with it; its menuAction stands for it
      // in the parent.
      auto* sub = new QMenu(item.Caption, &menu);
      AddMenuItems(*sub, item.Items, click);
      action = sub->menuAction();
      menu.addAction(action);
    } else {
      action = new QAction(item.Caption, &menu);
      menu.addAction(action);
    }
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
    if (item.ShortCut) action->setShortcut(ShortCutToKeySequence(item.ShortCut));
    if (item.Default) {
      QFont font = action->font();
      font.setBold(true);
      action->setFont(font);
    }
    action->setIcon(ItemIcon(item.Bitmap));
    std::shared_ptr<TCheckMarks> marks;
    // Only items that can carry a mark are made checkable; the rest get no TCheckMarks and no mark
    // handler.
    if (item.Checked || item.AutoCheck || item.RadioItem) {
      action->setCheckable(true);
      if (item.RadioItem) {
        // The first radio item of a GroupIndex creates the group and its shared TCheckMarks; later
        // ones join both.
        auto& [group, shared] = groups[item.GroupIndex];
        if (!group) {
          group = new QActionGroup(&menu);
          // Radio marks, and a group may have none checked.
          group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
          shared = std::make_shared<TCheckMarks>();
        }
        group->addAction(action);
        marks = shared;
      } else {
        marks = std::make_shared<TCheckMarks>();
      }
      action->setChecked(item.Checked);
      marks->Actions.push_back(action);
      marks->Checked.push_back(item.Checked);
    }
    // An item with a sub-menu only opens it: no mark handler and no click callback.
    if (!item.Items.empty()) continue;
    if (marks) {
      // Connected before the click callback, so the marks are settled before click runs. The
      // action is the context, so the connection goes with the action.
      QObject::connect(action, &QAction::triggered, action, [marks, autoCheck = item.AutoCheck] {
        if (autoCheck)
          marks->Record();
        else
          marks->Restore();
      });
    }
    // The item is captured by value, which is why the callback may outlive the records it was
    // built from.
    if (click) QObject::connect(action, &QAction::triggered, &menu, [click, item] { click(item); });
  }
}

QMenuBar* BuildMenuBar(const std::vector<TMenuItem>& items, const TMenuItemClick& click, QWidget* parent) {
  bool shows = false;
  // A bar whose items are all hidden or separators would show nothing, so none is made.
  for (const TMenuItem& item : items) shows = shows || (item.Visible && item.Caption != QLatin1String("-"));
  if (!shows) return nullptr;
  auto bar = std::make_unique<QMenuBar>(parent);
  // Keeps the bar inside the window, where the palette and style below take effect.
  bar->setNativeMenuBar(false);
  QPalette palette = bar->palette();
  const QColor face = ToQColor(SystemColor(SysColor::Menu));
  const QColor text = ToQColor(SystemColor(SysColor::MenuText));
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Button, face);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::WindowText, text);
  bar->setPalette(palette);
  // QWidget::setStyle does not take ownership, so the style is parented to the bar and deleted
  // with it.
  auto* style = new TMenuBarStyle;
  style->setParent(bar.get());
  bar->setStyle(style);
  AddMenuItems(*bar, items, click);
  // The unique_ptr frees the bar if anything before here throws; from here the parent, or the
  // caller when parent is null, owns it.
  return bar.release();
}
