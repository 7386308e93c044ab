/*
 * Carries out the template library's edits on the designer state: a page template applied to a
 * page, an object template dropped on the surface, and the page or the selected objects saved as
 * new templates. Page contents travel as serialised bytes read through PageBytes and
 * ReadPageStream. The edits that change the page push an undo command holding either the new bytes
 * or the bytes from before. Each function reports a failure through ReportError where it occurs
 * and returns false, null or empty, and the drop reads the whole template before it touches the
 * container.
 */
#include "designer/TemplateCommands.h"

#include <QBuffer>
#include <QDir>
#include <cerrno>

#include "designer/SurfaceCommands.h"
#include "designer/TemplateLibrary.h"
#include "designer/UndoCommands.h"
#include "model/Errors.h"
#include "model/ObjectStream.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectFile.h"
#include "objects/ObjectControl.h"
#include "objects/TemplatePictures.h"
#include "player/AutoRunForm.h"
#include "player/PageObjects.h"

namespace TemplateCommands {

namespace {

bool ReadPageBytes(const QByteArray& bytes, TPageData& page, TError& error) {
  // QBuffer needs a modifiable byte array, so the const input is copied; on a failed read the
  // stream's error is handed back.
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  TStream s(&buffer);
  if (ReadPageStream(s, page)) return true;
  error = s.Error();
  return false;
}

// The page as it stands now (the loaded page's controls included).
bool CurrentPage(TDesignerState& state, TFormData& entry, TPageData& page) {
  QByteArray bytes;
  // A failed PageBytes returns false without a report here; only a read failure is reported.
  if (!state.PageBytes(entry, bytes)) return false;
  TError error;
  if (ReadPageBytes(bytes, page, error)) return true;
  ReportError(error);
  return false;
}

// A folder that may not exist yet: templates made in the designer create their folder.
bool MakeFolder(const QString& folder, int code) {
  // mkpath also succeeds when the folder already exists; any failure is reported with EACCES,
  // whatever the cause.
  if (QDir().mkpath(folder)) return true;
  ReportError(TError::File(code, folder, EACCES));
  return false;
}

}  // namespace

bool ApplyPageTemplate(TDesignerState& state, TFormData& page, const QString& file) {
  // The page is loaded first unless it already is, so PageBytes reads its current state.
  if (state.LoadedPage() != &page && !state.LoadPage(&page)) return false;
  QByteArray before;
  if (!state.PageBytes(page, before)) return false;
  TPageData content;
  TError error;
  // The current content is read first so that LoadPageTemplate lays the template over it.
  if (!ReadPageBytes(before, content, error)) {
    ReportError(error);
    return false;
  }
  // Everything but the caption comes from the template; name and place belong to the entry.
  if (!LoadPageTemplate(file, content, error)) {
    ReportError(error);
    return false;
  }
  QByteArray after;
  if (!WriteToBytes(after, &error, [&](TStream& s) { return WritePageStream(s, content); })) {
    ReportError(error);
    return false;
  }
  // This function itself does not change the page: the command receives the new bytes, and every
  // earlier failure returns before anything is pushed.
  state.Push(new TPageContentCommand(state, TemplateCommandTexts::LoadTemplate, page, std::move(after)));
  return true;
}

TAuObject* DropObjectTemplate(TDesignerState& state, const QString& file, QPoint point, const Surface::TGrid& grid) {
  TAuObject* root = SurfaceCommands::PageRoot(state);
  if (!root) return nullptr;
  // The container is found by the same hit rules as insertion, among showing objects only.
  TAuObject& container = Surface::GetTopParentObject(*root, point, state.Selection());
  TAuControl* host = ControlOf(container);
  QByteArray before;
  // before holds the page as it was, for the undo step pushed at the end.
  if (!host || !state.PageBytes(*state.LoadedPage(), before)) return nullptr;

  // Read in full before anything of the page changes: a damaged template leaves it as it was.
  auto object = NewAuObject();
  TError error;
  if (!LoadObjectTemplate(file, *object, error, container.ObjectType)) {
    ReportError(error);
    return nullptr;
  }
  // A dropped image gets AutoSize off and Stretch on.
  if (object->ObjectType == otImage)
    if (auto* image = dynamic_cast<TImagePayload*>(object->Payload.get())) {
      image->AutoSize = false;
      image->Stretch = true;
    }
  const QPoint origin = Surface::GetControlPoint(*root, container);
  // Snapping rounds to the nearest grid point relative to the container's origin: grid 8, point
  // (53, 30) and origin (20, 10) give Left (53 + 4 − 20) / 8 × 8 = 32 and Top (30 + 4 − 10) / 8 ×
  // 8 = 24.
  if (grid.Snap) {
    object->Left = (point.x() + grid.SafeX() / 2 - origin.x()) / grid.SafeX() * grid.SafeX();
    object->Top = (point.y() + grid.SafeY() / 2 - origin.y()) / grid.SafeY() * grid.SafeY();
  } else {
    object->Left = point.x() - origin.x();
    object->Top = point.y() - origin.y();
  }
  MakeChildNameUnique(&container, *object, true);
  TAuObject* placed = object.get();
  container.Objects.push_back(std::move(object));
  // If the control cannot be created, the object is taken back out of the container before any
  // reordering, selection or undo step, so the tree stays as it was.
  if (!CreateObjectControl(*placed, host->ChildHost(), host->Context())) {
    container.Objects.pop_back();
    return nullptr;
  }
  ReSetObjectsOrder(container);
  state.Selection().SelectOnly(placed);
  state.Push(new TPageEditCommand(state, TemplateCommandTexts::DropTemplate.arg(GetObjectTypeName(placed->ObjectType)),
                                  *state.LoadedPage(), std::move(before)));
  return placed;
}

std::vector<const TAuObject*> ObjectsForTemplates(TDesignerState& state, const TAuObject& primary) {
  std::vector<const TAuObject*> objects;
  TAuObject* root = SurfaceCommands::PageRoot(state);
  if (!root) return objects;
  for (TAuObject* child : SurfaceCommands::SelectedSiblings(state, primary))
    if (child->ObjectType != otSplitter && child->ObjectType != otTabSheet) objects.push_back(child);
  return objects;
}

QStringList AddObjectTemplates(TDesignerState& state, const TAuObject& primary, const QString& folder) {
  QStringList written;
  TAuObject* root = SurfaceCommands::PageRoot(state);
  const std::vector<const TAuObject*> objects = ObjectsForTemplates(state, primary);
  if (!root || objects.empty() || !MakeFolder(folder, FileCodes::WriteObjectTemplate)) return written;
  // The records take what the controls changed, so the templates hold what the author sees.
  StoreControlsToRecords(*root);
  for (const TAuObject* object : objects) {
    QString pictureError;
    const QImage icon = ObjectTemplateIcon(*object, &pictureError);
    // An empty name means no free number is left, and it is reported as EEXIST against a path made
    // from the kind's name.
    const QString name = NextObjectTemplateName(folder, object->ObjectType);
    const QString file = QDir(folder).filePath(name.isEmpty() ? GetObjectTypeName(object->ObjectType) : name);
    TError error;
    if (name.isEmpty())
      error = TError::File(FileCodes::WriteObjectTemplate, file, EEXIST);
    else if (icon.isNull())
      error = TError::Plain(pictureError);
    else
      SaveObjectTemplate(file, *object, TemplateBitmapBytes(icon), error);
    if (error.IsSet()) {
      ReportError(error);
      // The first failure stops the loop; files already written stay and are returned.
      break;
    }
    written << file;
  }
  return written;
}

QString AddPageTemplate(TDesignerState& state, TFormData& page, const QString& folder) {
  TPageData content;
  if (!CurrentPage(state, page, content) || !MakeFolder(folder, FileCodes::WritePageTemplate)) return {};
  QString pictureError;
  const QImage thumbnail = PageTemplateThumbnail(content, &pictureError);
  const QString name = NextPageTemplateName(folder);
  const QString file = QDir(folder).filePath(name);
  TError error;
  // As for objects, an empty name is reported as EEXIST, here against the folder, and a missing
  // thumbnail is reported by its picture error.
  if (name.isEmpty())
    error = TError::File(FileCodes::WritePageTemplate, folder, EEXIST);
  else if (thumbnail.isNull())
    error = TError::Plain(pictureError);
  else
    SavePageTemplate(file, content, TemplateBitmapBytes(thumbnail), error);
  if (error.IsSet()) {
    ReportError(error);
    return {};
  }
  return file;
}

}  // namespace TemplateCommands
