/*
 * Shows the page templates of one folder as a grid of thumbnails and runs in one of two modes
 * fixed at construction. In choosing mode, OK or a double click returns the selected file's path.
 * In managing mode, Cancel is hidden, OK closes the dialog and returns nothing, and Add runs the
 * caller's callback. A TTemplateListFiller owned by the dialog fills the list in batches and is
 * stopped when the modal run ends. UpdateButtons keeps OK and Preview in step with the selection.
 */
#include "designer/TemplateForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/ProjectFile.h"
#include "objects/TemplatePictures.h"
#include "player/AutoRunForm.h"

TTemplateForm::TTemplateForm(const QString& folder, bool editTemplates, std::function<bool()> addCurrentPage,
                             QWidget* parent)
    : QDialog(parent), EditTemplates(editTemplates), FFolder(folder), FAddCurrentPage(std::move(addCurrentPage)) {
  setObjectName(QStringLiteral("TemplateForm"));
  setWindowTitle(TemplateFormTexts::Caption);
  TemplateList = new QListWidget(this);
  TemplateList->setObjectName(QStringLiteral("TemplateList"));
  TemplateList->setViewMode(QListView::IconMode);
  TemplateList->setIconSize(TemplatePictures::PageThumbnailSize);
  // Each cell is the thumbnail plus 24 by 36 pixels, which leaves room for the caption under the
  // picture.
  TemplateList->setGridSize(TemplatePictures::PageThumbnailSize + QSize(24, 36));
  TemplateList->setMovement(QListView::Static);
  TemplateList->setResizeMode(QListView::Adjust);
  TemplateList->setWrapping(true);
  TemplateList->setUniformItemSizes(true);
  TemplateList->setSelectionMode(QAbstractItemView::SingleSelection);
  TemplateList->setAccessibleName(QStringLiteral("Page templates"));
  // The list is never smaller than three cells across and two down, plus a margin for the frame
  // and scroll bars.
  TemplateList->setMinimumSize(3 * TemplateList->gridSize().width() + 40, 2 * TemplateList->gridSize().height() + 20);
  // The filler is parented to the dialog, so it is destroyed with it, and it reads the pictures
  // from FFolder whenever Reload runs.
  Filler = new TTemplateListFiller(*TemplateList, TTemplateKind::Page, this);

  const TOkCancel okCancel =
      MakeOkCancel(this, Qt::Horizontal, EditTemplates ? TemplateFormTexts::Close : EditorTexts::Ok);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  PreviewButton = new QPushButton(TemplateFormTexts::Preview, this);
  AddButton = new QPushButton(TemplateFormTexts::Add, this);
  OkButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
  AddButton->setObjectName(QStringLiteral("AddButton"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton);
  buttons->addWidget(PreviewButton);
  buttons->addWidget(okCancel.Box, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TemplateList, 1);
  layout->addLayout(buttons);

  // Managing: "&Add..." shown, no "&Cancel", "&OK" is "&Close" and cancels.
  AddButton->setVisible(EditTemplates);
  // Add is greyed out when no callback was given, even when it is shown in managing mode.
  AddButton->setEnabled(static_cast<bool>(FAddCurrentPage));
  CancelButton->setVisible(!EditTemplates);

  connect(OkButton, &QPushButton::clicked, this, &TTemplateForm::OkClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(PreviewButton, &QPushButton::clicked, this, &TTemplateForm::PreviewClick);
  connect(AddButton, &QPushButton::clicked, this, &TTemplateForm::AddClick);
  // The list starts empty and fills in later, so OK and Preview are enabled only once an item is
  // selected.
  connect(TemplateList, &QListWidget::itemSelectionChanged, this, &TTemplateForm::UpdateButtons);
  // A double click is a shortcut for choosing, so managing mode ignores it. The item is made
  // current first, so OkClick finds it as the selection.
  connect(TemplateList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!EditTemplates && item) {
      TemplateList->setCurrentItem(item);
      OkClick();
    }
  });
  // This only starts the fill; the thumbnails arrive over later turns of the event loop.
  Reload();
  // Four thumbnails a row to begin with: the starter set shows whole.
  resize(sizeHint().expandedTo(QSize(4 * TemplateList->gridSize().width() + 64, 420)));
}

void TTemplateForm::Reload() {
  Filler->Fill(FFolder);
  UpdateButtons();
}

QString TTemplateForm::SelectedFile() const {
  const QList<QListWidgetItem*> selected = TemplateList->selectedItems();
  return selected.isEmpty() ? QString() : TemplateFileOf(selected.first());
}

// In managing mode OK is the Close button, so it stays enabled with nothing selected; Preview
// always needs a selected file.
void TTemplateForm::UpdateButtons() {
  const bool chosen = !SelectedFile().isEmpty();
  OkButton->setEnabled(EditTemplates || chosen);
  PreviewButton->setEnabled(chosen);
}

// In managing mode this rejects, so DoTemplate returns empty. In choosing mode it accepts only
// with a selection and records that in Ok.
void TTemplateForm::OkClick() {
  if (EditTemplates) {
    reject();
    return;
  }
  if (SelectedFile().isEmpty()) return;
  Ok = true;
  accept();
}

// The preview runs modally with IsDesignPreview raised for its whole run and lowered afterwards on
// every path. ExitRequested is cleared after a preview that opened, so nothing the preview set in
// it lasts beyond it.
void TTemplateForm::PreviewClick() {
  const QString file = SelectedFile();
  if (file.isEmpty()) return;
  IsDesignPreview = true;
  if (std::unique_ptr<TAutoRunForm> preview = NewTemplatePreview(file)) {
    // CloseFree is turned off because the unique_ptr here owns and deletes the window.
    preview->CloseFree = false;
    preview->ShowModal();
    ExitRequested = false;
  }
  IsDesignPreview = false;
}

// The list is read again only when the callback reports that a template was written; a refusal or
// failure leaves it as it is.
void TTemplateForm::AddClick() {
  if (!EditTemplates || !FAddCurrentPage) return;
  if (!FAddCurrentPage()) return;
  Reload();
}

// Ok is reset before exec so a form that is run again cannot return an earlier choice. The filler
// is stopped afterwards so its timer does not keep loading after the dialog closes.
QString TTemplateForm::DoTemplate() {
  Ok = false;
  exec();
  Filler->Stop();
  return !EditTemplates && Ok ? SelectedFile() : QString();
}

// InitForm captions the page before the template is read into it. A load failure is reported to
// the user, but a failed LoadPage just returns null.
std::unique_ptr<TAutoRunForm> NewTemplatePreview(const QString& file) {
  TPageData page;
  InitForm(page, TemplateFormTexts::PreviewCaption);
  TError error;
  // The template keeps the page's caption, so the window says what it shows.
  if (!LoadPageTemplate(file, page, error)) {
    ReportError(error);
    return nullptr;
  }
  auto preview = std::make_unique<TAutoRunForm>();
  if (!preview->LoadPage(std::move(page))) return nullptr;
  return preview;
}

// The result is true only for a chosen file, so managing mode always gives false and leaves file
// empty.
bool TWidgetDesignerDialogs::FormTemplates(bool manage, const QString& folder,
                                           const std::function<bool()>& addCurrentPage, QString& file) {
  TTemplateForm form(folder, manage, addCurrentPage, QApplication::activeWindow());
  file = form.DoTemplate();
  return !file.isEmpty();
}
