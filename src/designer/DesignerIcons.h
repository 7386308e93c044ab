// The designer's pictures, drawn in code: the program's icon, the tree image list (slots as the
// tree uses them) and the toolbar buttons.
#pragma once

#include <QIcon>

#include "model/Types.h"

namespace DesignerIcons {

// Tree image slots: the root and pages, unchanged and changed.
constexpr int RootImage = 0, RootChangedImage = 1, PageImage = 2, PageChangedImage = 3;
// The property grid's group images: fade and alpha, place and size, events, menu and status bar,
// cursor and hint, alignment, background, login, text effect and animation.
constexpr int AlphaImage = 4, LocationImage = 5, ActionImage = 6, MenuBarImage = 7, CursorImage = 8, AlignImage = 9,
              BackgroundImage = 22, SecurityImage = 24, FontEffectImage = 26, AnimationImage = 42;
// Action groups in the actions editor: shell commands (the events' picture, as an event runs
// actions), sounds, and the commands that change an object; the page commands show the page picture.
constexpr int ShellActionImage = ActionImage, SoundActionImage = 23, ObjectActionImage = 40;

// The program's icon.
QIcon AppIcon();
// The picture of a tree image slot; a null icon for a slot without one.
QIcon TreeImage(int slot);

enum class TTool {
  NewProject,
  Open,
  Save,
  Build,
  Run,
  Publish,
  Copy,
  Paste,
  AddForm,
  LoadTemplate,
  PreviewForm,
  Undo,
  Redo,
  Select,
};
QIcon ToolIcon(TTool tool);

}  // namespace DesignerIcons

// The tree image slot of an object kind; -1 for a value outside the kind table.
int GetObjectImageIndex(TObjectType kind);
