/*
 * Fills template lists and provides the palette's drag source. Fill lists a folder and reads its
 * titles file, then a zero-interval timer calls LoadBatch on idle turns of the event loop, adding
 * up to BatchSize items each time until FNext reaches the end of FFiles, and then emits Filled.
 * Stop and FinishNow end a fill early, leaving or completing the items. Each item stores its file
 * path under Qt::UserRole, which is where TemplateFileOf and the palette's drag data read it from.
 */
#include "designer/TemplateLists.h"

#include <QDir>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "model/ProjectFile.h"
#include "objects/TemplatePictures.h"

QString TemplateFileOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toString() : QString(); }

TTemplateListFiller::TTemplateListFiller(QListWidget& list, TTemplateKind kind, QObject* parent)
    : QObject(parent), FList(list), FKind(kind) {
  // An interval of zero makes the timer fire whenever the event loop has no other events waiting,
  // so loading goes on between user input.
  FTimer.setInterval(0);
  connect(&FTimer, &QTimer::timeout, this, &TTemplateListFiller::LoadBatch);
}

void TTemplateListFiller::Fill(const QString& folder) {
  Stop();
  FList.clear();
  // An empty folder name is not listed at all, because an empty path would otherwise mean the
  // current folder.
  FFiles = folder.isEmpty() ? QStringList() : TemplateFiles(folder);
  // The titles file sits in the Templates folder: above Forms, two above an object group.
  FTitles = FFiles.isEmpty() ? TTemplateTitles()
                             : TTemplateTitles(QDir(folder).filePath(
                                   FKind == TTemplateKind::Page ? QStringLiteral("..") : QStringLiteral("../..")));
  // If nothing was found, Filled is emitted at once and synchronously, before Fill returns.
  FNext = 0;
  if (Filling())
    FTimer.start();
  else
    Q_EMIT Filled();
}

// Clearing FFiles makes Filling false, so a pending timeout does no more work; the items already
// added stay in the list.
void TTemplateListFiller::Stop() {
  FTimer.stop();
  FFiles.clear();
  FNext = 0;
}

// Filled is emitted only if a timed fill was still running. An empty fill already emitted it in
// Fill, and a stopped one emits nothing.
void TTemplateListFiller::FinishNow() {
  while (Filling()) LoadOne(FFiles[FNext++]);
  if (FTimer.isActive()) {
    FTimer.stop();
    Q_EMIT Filled();
  }
}

void TTemplateListFiller::LoadBatch() {
  // Each turn loads up to BatchSize files. For example, 30 files load as 12, 12 and then 6 over
  // three turns, and Filled follows the last batch.
  for (int i = 0; i < BatchSize && Filling(); ++i) LoadOne(FFiles[FNext++]);
  if (Filling()) return;
  FTimer.stop();
  Q_EMIT Filled();
}

// A file whose icon cannot be read, or whose bitmap does not decode, is skipped and adds no item.
void TTemplateListFiller::LoadOne(const QString& file) {
  QByteArray bitmap;
  TError error;
  const bool read = FKind == TTemplateKind::Page ? LoadPageTemplateIcon(file, bitmap, error)
                                                 : LoadObjectTemplateIcon(file, bitmap, error);
  if (!read) return;
  QImage picture = TemplateBitmapImage(bitmap);
  if (picture.isNull()) return;
  // A picture far larger than its place is kept only at the size it is shown.
  const QSize shown =
      FKind == TTemplateKind::Page ? TemplatePictures::PageThumbnailSize : TemplatePictures::ObjectIconSize;
  // Scaling only happens past twice the shown size in either direction. For example, if the shown
  // size were 100 by 75, a 250 by 100 picture would be kept at 100 by 40.
  if (picture.width() > 2 * shown.width() || picture.height() > 2 * shown.height())
    picture = picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QString title = FTitles.TitleOf(file);
  auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)), title);
  item->setData(Qt::UserRole, file);
  item->setToolTip(title);
  item->setData(Qt::AccessibleTextRole, title);
  FList.addItem(item);
}

namespace {
// Each item takes its whole cell: the name is laid out in the cell's width, not the icon's, so
// "FadeButton001" shows whole.
class TCellDelegate : public QStyledItemDelegate {
 public:
  explicit TCellDelegate(QListView* view) : QStyledItemDelegate(view), FView(view) {}
  // Every cell reports the view's grid size, so the text is laid out across the cell's width.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return FView->gridSize(); }

 private:
  QListView* FView;
};
}  // namespace

TTemplateList::TTemplateList(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setIconSize(TemplatePictures::ObjectIconSize);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWrapping(true);
  // One cell per template: laying out hundreds of them stays cheap.
  setGridSize(TemplatePictures::ObjectIconSize + QSize(64, 30));
  setUniformItemSizes(true);
  // The delegate keeps a pointer to this view, and the view is its parent.
  setItemDelegate(new TCellDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  // Items can be dragged out but nothing can be dropped here, and the default action is to copy.
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setToolTip(TemplateListTexts::PaletteHint);
  setAccessibleName(QStringLiteral("Object templates"));
  setAccessibleDescription(TemplateListTexts::PaletteHint);
}

QStringList TTemplateList::mimeTypes() const { return {TemplateListTexts::DragFormat}; }

// Only the first item's path is carried, as UTF-8 under DragFormat. An empty selection returns
// null, so no drag starts.
QMimeData* TTemplateList::mimeData(const QList<QListWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  data->setData(TemplateListTexts::DragFormat, TemplateFileOf(items.first()).toUtf8());
  return data;
}
