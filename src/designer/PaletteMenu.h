// The object palette from the keyboard. The palette's strip holds tool buttons, which the keyboard
// does not visit; Edit ▸ Insert Object offers the same kinds under the same names, and choosing
// one inserts an object at once (no press on the surface needed): at the top left of the selected
// container, or of the page, one grid step in. The new object is selected, so Ctrl+arrows move it
// and Shift+arrows size it.
//
// The template palette is dragged from with the mouse; Enter on a template does the same from the
// keyboard.
#pragma once

class QMenu;
class TMainForm;

namespace PaletteMenuTexts {
inline constexpr const char* Title = "I&nsert Object";
}

// Adds the menu to parent.
QMenu* AddInsertObjectMenu(TMainForm& form, QMenu* parent);

// The object template palette from the keyboard: Enter on a template inserts it at the same place
// a keyboard insertion goes, as a drop there would.
void InstallTemplateKeys(TMainForm& form);
