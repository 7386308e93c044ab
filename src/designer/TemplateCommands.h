// The template library's edits of the project and its files: a page template applied to a page,
// an object template dropped on the surface (each one undo step), and the page or the selected
// objects written as new templates. Nothing here opens a window; failures are reported through the
// messages service and change nothing.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include "designer/DesignerState.h"
#include "designer/SurfaceLogic.h"

namespace TemplateCommandTexts {
inline const QString LoadTemplate = QStringLiteral("Load Template");
inline const QString DropTemplate = QStringLiteral("Add %1");
}  // namespace TemplateCommandTexts

namespace TemplateCommands {

// Replaces the content of page (it is loaded first) by the page template in file: the page keeps
// its name, caption and place in the project; everything else comes from the template. One undo
// step. False, with the page unchanged, when the template cannot be read.
bool ApplyPageTemplate(TDesignerState& state, TFormData& page, const QString& file);

// Inserts the object template in file (with its children) into the container under point (surface
// coordinates) of the loaded page, at point, on the grid when snapping, renamed when its name is
// taken in the container; it becomes the only selected object. One undo step. Null, with the page
// unchanged, when the template cannot be read or its kind cannot sit in that container.
TAuObject* DropObjectTemplate(TDesignerState& state, const QString& file, QPoint point, const Surface::TGrid& grid);

// The objects "Add Object to Template..." saves: the selected children of the primary object's
// container, but no splitters and no tab sheets.
std::vector<const TAuObject*> ObjectsForTemplates(TDesignerState& state, const TAuObject& primary);
// Writes each of them into folder as the kind's name and the first free number, with its icon
// painted from the live object. Returns the files written; stops at the first failure (reported).
QStringList AddObjectTemplates(TDesignerState& state, const TAuObject& primary, const QString& folder);

// Writes the loaded page as the next free page template ("001", "002", ...) of folder, with its
// thumbnail. Returns the file written, or empty (the failure reported).
QString AddPageTemplate(TDesignerState& state, TFormData& page, const QString& folder);

}  // namespace TemplateCommands
