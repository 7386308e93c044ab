// The viewer's language switch, offered when the project asks for one (LanguageSettings.h) and the
// menu has a translation beside it: a "Language" menu at the end of each page window's menu bar,
// and on a main page without a menu bar a small list in a corner of the page that holds no object
// the viewer can click or reach with Tab (the one at the top on the reading side's end first), last
// in the page's Tab order. Choosing a language puts it in force, re-reads the open pages in it and
// remembers the choice for the menu's next start.
#pragma once

#include <QString>

class QMenuBar;
class QWidget;
class TAutoRunForm;

// Adds the "Language" menu to a live page's menu bar when the switch is offered.
void AddLanguageMenu(QMenuBar& bar);
// Gives the main page its corner switch when the switch is offered and the page has no menu bar.
void AttachLanguageSwitch(TAutoRunForm& page);
// The page's corner switch, or null.
QWidget* LanguageSwitchOf(const QWidget& page);

// Puts code in force (empty: the menu's own texts), remembers it for the menu, and re-reads every
// open page window in it. False when its file cannot be read (reported; the own texts show then).
bool SwitchPlayerLanguage(const QString& code);
