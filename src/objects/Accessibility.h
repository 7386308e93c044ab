// What a screen reader learns of a live page's objects. The windowed kinds are Qt widgets and speak
// for themselves; the windowless ones have no window, so the widget that paints them lists them as
// children of its own, each with a role, a name and a state, at its place on the screen.
//
// Qt makes these interfaces only when an assistive technology asks for them (through the factory
// installed here), so a page that nobody reads with one pays nothing for them. The designer's
// editing canvas is left as it is.
#pragma once

#include <QAccessible>
#include <QString>

#include "model/Project.h"

// Installs the factory once; later calls do nothing.
void InstallObjectAccessibility();

// What an object tells a screen reader.
struct TAccessibleFacts {
  // False for a decorative object (no text, hint or actions): left out of what is read.
  bool Listed = false;
  QAccessible::Role Role = QAccessible::NoRole;
  QString Name;
  QString Description;
  // It runs actions when clicked: a push button or a link, on the keyboard's way.
  bool Clickable = false;
};

// For the windowless kinds; other kinds give an unlisted result.
TAccessibleFacts AccessibleFactsOf(const TAuObject& object);

// The object's text as plain text (caption, lines; line breaks as "\n"); empty when its kind has none.
QString ObjectPlainText(const TAuObject& object);

// Whether a click on the object runs anything: its click, press or release list.
bool HasClickActions(const TAuObject& object);

// Tells an assistive technology that the object's text (and so perhaps its name) changed. Nothing
// when none listens.
void AnnounceObjectText(const TAuObject& object);

// Tells an assistive technology that window shows another page now (its name is the new caption).
void AnnouncePageShown(QWidget& window);

// Also hands the announcements to listener (null: none), as if an assistive technology were there:
// a platform without an accessibility bridge (offscreen) has nobody to hear them. Returns the one
// before.
using TAccessibleListener = void (*)(QAccessibleEvent* event);
TAccessibleListener SetAccessibleListener(TAccessibleListener listener);
