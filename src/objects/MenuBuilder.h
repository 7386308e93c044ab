// Qt menus from the program's menu records, built in one place for every menu the program shows:
// a page's menu bar, an object's popup menu, the design surface's menu strip and the menu editor's
// preview. Also the stored short cuts in Qt's terms and as the menu editor writes them.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/Project.h"

class QMenuBar;
class QWidget;

// Modifier flags of a stored short cut; the low byte is the platform's virtual key code.
namespace ShortCutFlags {
constexpr TShortCut Shift = 0x2000, Ctrl = 0x4000, Alt = 0x8000;
}

// The short cut as Qt's key sequence; empty for none or a key without a Qt equivalent.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
// The short cut as text: modifiers "Shift+", "Ctrl+", "Alt+" in that order, then the key ("A",
// "F1", "Ins", "BkSp"); empty for none or a key without a name.
QString ShortCutToText(TShortCut shortCut);
// The text's short cut, modifiers in any order and letter case; 0 for empty or unknown text.
TShortCut TextToShortCut(const QString& text);
// The short cuts the menu editor offers, in its order.
const QStringList& MenuShortCutTexts();

// The caption as a menu shows it, for screen readers and plain text: each "&" that marks an access
// key dropped, "&&" as one "&".
QString CaptionWithoutAccessKeys(const QString& caption);

// What choosing an item does. The item is a copy made when the menu was built, so the records may
// change, or go, while a menu is open.
using TMenuItemClick = std::function<void(const TMenuItem& item)>;

// Adds items, with their sub-items as sub-menus, to menu (a QMenu or a QMenuBar): caption, enabled,
// visible, check mark, radio groups (by GroupIndex, within one level), the default item in bold,
// the bitmap as icon and the short cut. An item captioned "-" is a separator (none in a bar). Only
// an item marked AutoCheck changes its check mark when chosen. A chosen item without sub-items calls
// click, when given.
void AddMenuItems(QWidget& menu, const std::vector<TMenuItem>& items, const TMenuItemClick& click = {});

// A menu bar of items in the system menu colours, never the platform's native one; null when no
// item would show in it.
QMenuBar* BuildMenuBar(const std::vector<TMenuItem>& items, const TMenuItemClick& click, QWidget* parent);
