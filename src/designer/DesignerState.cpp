#include "designer/DesignerState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>

#include "designer/SurfaceLogic.h"
#include "designer/UndoCommands.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/PageStream.h"
#include "model/ProjectStream.h"
#include "model/SourceFile.h"
#include "objects/ObjectControl.h"
#include "objects/PageRender.h"
#include "player/AutoRunForm.h"

namespace {
// The page's bytes in the project file, read as one range: from the file the project was loaded
// from when it is held, whatever now bears its name.
bool ReadSourceRange(const TFormData& entry, QByteArray& bytes, TError& error) {
  if (SourceFile().Holds(SourceFileName))
    return SourceFile().ReadRange(entry.Position, entry.Length, bytes, PageCodes::SourceFileRead, error);
  QFile file(SourceFileName);
  errno = 0;
  if (SourceFileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    error = TError::File(PageCodes::SourceFileRead, SourceFileName, errno != 0 ? errno : ENOENT);
    return false;
  }
  if (entry.Position < 0 || entry.Length <= 0 || entry.Length > file.size() - entry.Position ||
      !file.seek(entry.Position)) {
    error = TError::File(PageCodes::SourceFileRead, SourceFileName, EndOfDataError());
    return false;
  }
  bytes = file.read(entry.Length);
  if (bytes.size() != entry.Length) {
    error = TError::File(PageCodes::SourceFileRead, SourceFileName, EndOfDataError());
    return false;
  }
  return true;
}

bool ReadPage(const QByteArray& bytes, TPageData& page, TError& error) {
  TFormData holder;
  holder.FormInfoData = bytes;
  return LoadFormData(holder, page, &error);
}
}  // namespace

TDesignerState::TDesignerState(TAutoRunForm& editPage, QObject* parent) : QObject(parent), FEditPage(editPage) {
  connect(&FUndoStack, &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (clean && !FResetting) ForgetChanges();
    Q_EMIT MarksChanged();
  });
}

TDesignerState::~TDesignerState() {
  // Commands hold entries taken out of the table; they go before the project does.
  FResetting = true;
  FUndoStack.clear();
}

// ---- the loaded page ----

bool TDesignerState::LoadPage(TFormData* entry) {
  if (entry == FLoaded) return entry != nullptr;
  if (FLoaded && FEditPage.DataChanged && !StoreLoadedPage()) return false;
  // A page that lies in a project file changed since it was loaded is not read from it.
  const bool readable = !entry || entry->FormInfoData || SourceIntact();
  TFormData* previous = FLoaded;
  FLoaded = nullptr;
  FSelection.Clear();
  bool ok = readable;
  if (entry && readable) {
    ok = FEditPage.LoadFormData(*entry);
    if (ok) {
      FLoaded = entry;
      FitEditPage();
    }
  }
  FEditPage.DataChanged = false;
  Q_EMIT LoadedPageChanged(previous, FLoaded);
  return ok;
}

void TDesignerState::UnlinkPage() {
  if (!FLoaded) return;
  TFormData* previous = FLoaded;
  FLoaded = nullptr;
  FSelection.Clear();
  FEditPage.DataChanged = false;
  Q_EMIT LoadedPageChanged(previous, nullptr);
}

bool TDesignerState::StoreLoadedPage() {
  if (!FLoaded || !FEditPage.DataChanged) return true;
  return FEditPage.StoreFormData(*FLoaded);
}

void TDesignerState::FitEditPage() {
  const QSize size = RenderedPageSize(FEditPage.Page).boundedTo(QSize(MaxControlExtent, MaxControlExtent));
  if (FEditPage.windowState() != Qt::WindowNoState) FEditPage.setWindowState(Qt::WindowNoState);
  if (FEditPage.size() == size) return;
  FEditPage.setMinimumSize(0, 0);
  FEditPage.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  FEditPage.resize(size);
}

// ---- pages ----

int TDesignerState::PageIndex(const TFormData* entry) const {
  for (size_t i = 0; i < Project.Forms.size(); ++i)
    if (Project.Forms[i].get() == entry) return static_cast<int>(i);
  return -1;
}

TFormData* TDesignerState::PageAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Project.Forms.size())) return nullptr;
  return Project.Forms[index].get();
}

bool TDesignerState::PageBytes(TFormData& entry, QByteArray& bytes, bool report) {
  TError error;
  bool ok = true;
  if (&entry == FLoaded && FEditPage.PanelObject()) {
    StoreControlsToRecords(*FEditPage.PanelObject());
    ok = WriteToBytes(bytes, &error, [&](TStream& s) { return WritePageStream(s, FEditPage.Page); });
  } else if (entry.FormInfoData) {
    bytes = *entry.FormInfoData;
  } else {
    // A refused source has been reported already.
    if (!SourceIntact(report)) return false;
    ok = ReadSourceRange(entry, bytes, error);
  }
  if (!ok && report) ReportError(error);
  return ok;
}

bool TDesignerState::SourceIntact(bool report, bool* reload) {
  TSourceFile& source = SourceFile();
  if (!source.IsOpen() || source.Intact()) return true;
  // The page on the canvas is the one loaded copy of it there is now.
  if (FLoaded && !FLoaded->FormInfoData && FEditPage.StoreFormData(*FLoaded)) Q_EMIT MarksChanged();
  if (FAskedSource == source.Generation()) {
    if (report) ReportError(TSourceFile::ChangedError());
    return false;
  }
  FAskedSource = source.Generation();
  const int answer =
      ShowMessageBox(ErrorTexts::InformationCaption,
                     SourceFileTexts::Changed + QStringLiteral("\n\n") + DesignerStateTexts::ReloadQuestion,
                     TMsgIcon::Question, mbYes | mbNo, mbYes);
  if (reload) *reload = answer == mbYes;
  if (answer == mbYes) Q_EMIT ReloadRequested();
  return false;
}

bool TDesignerState::PagesNeedFile() const {
  for (const auto& form : Project.Forms)
    if (!form->FormInfoData && !(form.get() == FLoaded && FEditPage.DataChanged)) return true;
  return false;
}

bool TDesignerState::PagesReadable() {
  bool reload = false;
  if (!PagesNeedFile() || SourceIntact(false, &reload)) return true;
  if (reload) return false;  // the file is loaded again instead
  // The page on the canvas is held in memory by now: the file may not be needed any more.
  if (!PagesNeedFile()) return true;
  ReportError(TSourceFile::ChangedError());
  return false;
}

bool TDesignerState::SetPageBytes(TFormData& entry, const QByteArray& bytes) {
  TPageData page;
  TError error;
  if (!ReadPage(bytes, page, error)) {
    ReportError(error);
    return false;
  }
  if (&entry == FLoaded) {
    FSelection.Clear();
    if (!FEditPage.LoadPage(std::move(page))) {
      // What could be built is shown; the page keeps its stream so nothing of it is lost.
      entry.FormInfoData = bytes;
      UnlinkPage();
    } else {
      FitEditPage();
      FEditPage.DataChanged = true;
    }
  } else {
    auto outline = std::make_unique<TObjectInfo>();
    BuildObjectInfo(*page.PanelObject, *outline);
    entry.ObjectInfo = std::move(outline);
    entry.FormInfoData = bytes;
  }
  Q_EMIT PageContentChanged(&entry);
  Q_EMIT MarksChanged();
  return true;
}

bool TDesignerState::KeepPageInMemory(TFormData& entry, bool report) {
  if (&entry == FLoaded) {
    if (FEditPage.DataChanged) return StoreLoadedPage();
  }
  if (entry.FormInfoData) return true;
  QByteArray bytes;
  if (!PageBytes(entry, bytes, report)) return false;
  entry.FormInfoData = std::move(bytes);
  return true;
}

void TDesignerState::InsertPage(int index, std::unique_ptr<TFormData> entry) {
  index = std::clamp(index, 0, static_cast<int>(Project.Forms.size()));
  TFormData* inserted = entry.get();
  Project.Forms.insert(Project.Forms.begin() + index, std::move(entry));
  Q_EMIT PageInserted(inserted, index);
  LoadPage(inserted);
}

std::unique_ptr<TFormData> TDesignerState::TakePage(int index, TFormData* loadNext) {
  TFormData* entry = PageAt(index);
  if (!entry) return nullptr;
  // Whatever happens to the file from now on, the entry keeps its page. A page that could not be
  // read goes without it (taking it out is how an author drops a page the file no longer holds)
  // and without its place, which means nothing in any later file: a negative length, which every
  // reader and writer refuses, so that it is never saved.
  if (!KeepPageInMemory(*entry, false)) {
    entry->Position = 0;
    entry->Length = -1;
  }
  const bool wasLoaded = entry == FLoaded;
  if (wasLoaded) UnlinkPage();
  auto taken = std::move(Project.Forms[index]);
  Project.Forms.erase(Project.Forms.begin() + index);
  Q_EMIT PageRemoved(entry);
  if (wasLoaded) {
    TFormData* next = loadNext && PageIndex(loadNext) >= 0 ? loadNext : nullptr;
    if (!next) next = PageAt(index) ? PageAt(index) : PageAt(index - 1);
    if (next) LoadPage(next);
  }
  return taken;
}

bool TDesignerState::MovePage(int from, int to) {
  TFormData* entry = PageAt(from);
  if (!::MovePage(from, to)) return false;
  Q_EMIT PageMoved(entry, from, to);
  return true;
}

// ---- project settings and objects ----

void TDesignerState::SwapProjectSettings(TMenuProject& other) {
  std::swap(Project.Forms, other.Forms);
  std::swap(Project, other);
  Q_EMIT ProjectSettingsChanged();
}

TMenuProject TDesignerState::CopyProjectSettings() {
  // Through the stored form: every setting is copied without naming any of them here.
  TMenuProject copy;
  std::swap(Project.Forms, copy.Forms);
  QByteArray bytes;
  WriteToBytes(bytes, nullptr, [&](TStream& s) { return WriteProjectSettings(s, Project, nullptr); });
  std::swap(Project.Forms, copy.Forms);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TStream s(&buffer);
  TMenuProject read;
  if (ReadProjectSettings(s, read, false)) copy = std::move(read);
  // Menuvia's own settings are not part of the block.
  copy.Extras = Project.Extras;
  return copy;
}

TObjectPath TDesignerState::PathOf(const TAuObject* object) const {
  TObjectPath path;
  if (!object || !FLoaded || !FEditPage.PanelObject()) return path;
  std::vector<int> indexes;
  const auto find = [&](const auto& self, const TAuObject& at) -> bool {
    if (&at == object) return true;
    for (size_t i = 0; i < at.Objects.size(); ++i) {
      indexes.push_back(static_cast<int>(i));
      if (self(self, *at.Objects[i])) return true;
      indexes.pop_back();
    }
    return false;
  };
  if (!find(find, *FEditPage.PanelObject())) return path;
  path.Page = FLoaded;
  path.Indexes = std::move(indexes);
  return path;
}

TAuObject* TDesignerState::Resolve(const TObjectPath& path) {
  if (!path.Page || PageIndex(path.Page) < 0) return nullptr;
  if (FLoaded != path.Page && !LoadPage(path.Page)) return nullptr;
  TAuObject* at = FEditPage.PanelObject();
  for (int i : path.Indexes) {
    if (!at || i < 0 || i >= static_cast<int>(at->Objects.size())) return nullptr;
    at = at->Objects[i].get();
  }
  return at;
}

void TDesignerState::ObjectRecordChanged(TAuObject& object) { Q_EMIT ObjectChanged(&object); }

void TDesignerState::ObjectValuesChanged(TAuObject& object, TObjectChange what, bool views) {
  // Where the object is on the surface; nothing for the page panel. Docking asked for by an
  // earlier change is done before anything is measured.
  const auto place = [this](const TAuObject& o) {
    TAuObject* root = FEditPage.PanelObject();
    if (!root || &o == root) return QRect();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return Surface::ObjectRect(*root, o);
  };
  const QRect before = views ? place(object) : QRect();
  Q_EMIT ObjectValuesFollow(&object, what);
  MarkPageEdited(true);
  if (!views) return;
  // A change that moved nothing redraws only the object's own rectangle.
  const QRect after = place(object);
  if (!before.isEmpty() && after == before)
    ObjectLookChanged(object, after);
  else
    ObjectRecordChanged(object);
}

void TDesignerState::ObjectLookChanged(TAuObject& object, const QRect& area) {
  Q_EMIT ObjectAreaChanged(&object, area);
}

void TDesignerState::PageValuesChanged() {
  if (!FLoaded) return;
  FEditPage.ApplyPageProps();
  FitEditPage();
  Q_EMIT PageContentChanged(FLoaded);
}

// ---- marks ----

void TDesignerState::MarkPageEdited(bool edited) {
  FEditPage.DataChanged = edited;
  if (edited) ProjectUntouched = false;
  Q_EMIT MarksChanged();
}

void TDesignerState::MarkProjectEdited(bool edited) {
  ProjectChanged = edited;
  if (edited) ProjectUntouched = false;
  Q_EMIT MarksChanged();
}

bool TDesignerState::ProjectEditChanged() const {
  if (ProjectChanged) return true;
  for (const auto& form : Project.Forms)
    if (form->FormInfoData) return true;
  return FLoaded && FEditPage.DataChanged;
}

bool TDesignerState::PageChanged(const TFormData& entry) const {
  return entry.FormInfoData.has_value() || (&entry == FLoaded && FEditPage.DataChanged);
}

// ---- history ----

void TDesignerState::Push(TDesignerCommand* command) {
  if (!FEditRefusal.isEmpty() && !command->AllowedWhileEditsRefused()) {
    RefuseEdit(command);
    return;
  }
  ProjectUntouched = false;
  FUndoStack.push(command);
}

void TDesignerState::RefuseEdit(TDesignerCommand* command) {
  // Some commands arrive with their change already made and take it back on undo; the others make
  // it on redo. Redo then undo leaves the model as it was either way.
  const std::unique_ptr<TDesignerCommand> held(command);
  const bool projectChanged = ProjectChanged, pageChanged = FEditPage.DataChanged, untouched = ProjectUntouched;
  held->redo();
  held->undo();
  ProjectUntouched = untouched;
  ProjectChanged = projectChanged;
  FEditPage.DataChanged = pageChanged;
  Q_EMIT MarksChanged();
  Q_EMIT EditRefused(FEditRefusal);
}

void TDesignerState::ResetHistory() {
  FResetting = true;
  FUndoStack.clear();
  FResetting = false;
  Q_EMIT MarksChanged();
}

void TDesignerState::MarkSaved() {
  FUndoStack.setClean();
  ForgetChanges();
  Q_EMIT MarksChanged();
}

void TDesignerState::ForgetChanges() {
  ProjectChanged = false;
  FEditPage.DataChanged = false;
  // Pages that lie in the project file are read from it again; a page never saved keeps its
  // stream, the only copy there is, and so does every page once the file has changed.
  if (SourceFile().Holds(SourceFileName) && SourceFile().Intact())
    for (auto& form : Project.Forms)
      if (form->FormInfoData && form->Length > 0) form->FormInfoData.reset();
}
