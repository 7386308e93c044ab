/*
 * Shows one page, rendered from a copy of its stream, as it would look on a chosen screen. The
 * screen list and the own-size controls feed ChosenScreen, and any change to them calls Redraw.
 * Redraw reads the stored bytes into a page again, asks PreviewOnScreen for a picture and summary,
 * keeps the picture in FShown, then calls ShowPicture. ShowPicture fits FShown to the label and
 * also runs on every resize. InstallScreenPreview adds the command that opens a new, non-modal
 * window for the page loaded at that moment.
 */
#include "designer/ScreenPreviewDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "designer/DesignerState.h"
#include "designer/EditForm.h"
#include "designer/MainForm.h"
#include "model/Globals.h"
#include "model/Paths.h"
#include "player/ScreenPreview.h"

namespace {
constexpr int Scalings[] = {100, 125, 150, 175, 200, 250, 300};
}  // namespace

TScreenPreviewDialog::TScreenPreviewDialog(const QString& pageName, QByteArray pageBytes, int pageIndex,
                                           const TScreenSettings& settings, const QString& projectFolder,
                                           QWidget* parent)
    : QDialog(parent),
      FPageName(pageName),
      FPageBytes(std::move(pageBytes)),
      FPageIndex(pageIndex),
      FSettings(settings),
      FFolder(projectFolder) {
  setObjectName(QStringLiteral("ScreenPreviewDialog"));
  setWindowTitle(ScreenPreviewTexts::Caption + QStringLiteral(" - ") + pageName);
  setAccessibleName(windowTitle());

  ScreenList = new QComboBox(this);
  ScreenList->setObjectName(QStringLiteral("ScreenList"));
  for (const TScreenProfile& s : CommonScreens()) ScreenList->addItem(s.Name, s.Key);
  // The own-size entry carries an empty key; both the enabling lambda and ChosenScreen test for
  // that empty key.
  ScreenList->addItem(ScreenPreviewTexts::OwnScreen, QString());
  OwnWidth = new QSpinBox(this);
  OwnWidth->setObjectName(QStringLiteral("OwnWidth"));
  OwnWidth->setRange(200, 8192);
  OwnWidth->setValue(1600);
  OwnHeight = new QSpinBox(this);
  OwnHeight->setObjectName(QStringLiteral("OwnHeight"));
  OwnHeight->setRange(200, 8192);
  OwnHeight->setValue(900);
  OwnScaling = new QComboBox(this);
  OwnScaling->setObjectName(QStringLiteral("OwnScaling"));
  // Each item's data is its percent; ChosenScreen divides it by 100, so "150 %" becomes a scaling
  // of 1.5.
  for (int percent : Scalings) OwnScaling->addItem(QStringLiteral("%1 %").arg(percent), percent);
  // Sizes are logical pixels, as the desktop's settings give them.
  OwnWidth->setSuffix(QStringLiteral(" px"));
  OwnHeight->setSuffix(QStringLiteral(" px"));

  auto* screenLabel = new QLabel(ScreenPreviewTexts::ScreenLabel, this);
  screenLabel->setBuddy(ScreenList);
  auto* widthLabel = new QLabel(ScreenPreviewTexts::WidthLabel, this);
  widthLabel->setBuddy(OwnWidth);
  auto* heightLabel = new QLabel(ScreenPreviewTexts::HeightLabel, this);
  heightLabel->setBuddy(OwnHeight);
  auto* scalingLabel = new QLabel(ScreenPreviewTexts::ScalingLabel, this);
  scalingLabel->setBuddy(OwnScaling);
  // Named for screen readers by their labels' words, without the access key marks.
  for (auto [w, label] : {std::pair<QWidget*, QLabel*>{ScreenList, screenLabel},
                          {OwnWidth, widthLabel},
                          {OwnHeight, heightLabel},
                          {OwnScaling, scalingLabel}})
    w->setAccessibleName(label->text().remove(u'&').remove(u':'));

  auto* choice = new QHBoxLayout;
  choice->addWidget(screenLabel);
  choice->addWidget(ScreenList, 1);
  for (QWidget* w :
       std::initializer_list<QWidget*>{widthLabel, OwnWidth, heightLabel, OwnHeight, scalingLabel, OwnScaling})
    choice->addWidget(w);

  PictureLabel = new QLabel(this);
  PictureLabel->setObjectName(QStringLiteral("PictureLabel"));
  PictureLabel->setAlignment(Qt::AlignCenter);
  PictureLabel->setMinimumSize(480, 300);
  // Ignored size policy: the layout decides the label's size, and ShowPicture fits the pixmap to
  // that size, so a large pixmap does not make the label ask for more room.
  PictureLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  PictureLabel->setAccessibleName(ScreenPreviewTexts::Picture);
  SummaryLabel = new QLabel(this);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
  SummaryLabel->setWordWrap(true);
  SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Strong focus, together with the tab order below, lets keyboard users reach the summary and
  // select its text.
  SummaryLabel->setFocusPolicy(Qt::StrongFocus);
  SummaryLabel->setAccessibleName(QStringLiteral("What the viewer sees"));

  auto* buttons = new QDialogButtonBox(this);
  CloseButton = buttons->addButton(ScreenPreviewTexts::Close, QDialogButtonBox::RejectRole);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setAccessibleName(ScreenPreviewTexts::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(PictureLabel, 1);
  layout->addWidget(SummaryLabel);
  layout->addWidget(buttons);
  setTabOrder(ScreenList, OwnWidth);
  setTabOrder(OwnWidth, OwnHeight);
  setTabOrder(OwnHeight, OwnScaling);
  setTabOrder(OwnScaling, SummaryLabel);
  setTabOrder(SummaryLabel, CloseButton);
  resize(900, 640);

  // Enables width, height and scaling only while the own-size entry is chosen.
  const auto own = [this] {
    const bool on = ScreenList->currentData().toString().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{OwnWidth, OwnHeight, OwnScaling}) w->setEnabled(on);
  };
  connect(ScreenList, &QComboBox::currentIndexChanged, this, [this, own] {
    own();
    Redraw();
  });
  connect(OwnWidth, &QSpinBox::valueChanged, this, &TScreenPreviewDialog::Redraw);
  connect(OwnHeight, &QSpinBox::valueChanged, this, &TScreenPreviewDialog::Redraw);
  connect(OwnScaling, &QComboBox::currentIndexChanged, this, &TScreenPreviewDialog::Redraw);
  // Run once by hand, because setting up the lists emitted no signal to these handlers.
  own();
  Redraw();
  ScreenList->setFocus();
}

TScreenProfile TScreenPreviewDialog::ChosenScreen() const {
  const QString key = ScreenList->currentData().toString();
  // A key that FindScreen does not know also falls through to the own-size screen.
  if (!key.isEmpty())
    if (const std::optional<TScreenProfile> s = FindScreen(key)) return *s;
  return CustomScreen({OwnWidth->value(), OwnHeight->value()}, OwnScaling->currentData().toInt() / 100.0);
}

// The page is read again from FPageBytes on every change, so the preview keeps showing the page as
// it was when the window opened, not later edits.
void TScreenPreviewDialog::Redraw() {
  const TScreenProfile screen = ChosenScreen();
  TPageData page;
  TFormData holder;
  holder.FormName = FPageName;
  holder.FormInfoData = FPageBytes;
  TError readError;
  QString error;
  TScreenPreview preview;
  if (!LoadFormData(holder, page, &readError)) {
    error = readError.Message();
  } else {
    TRenderOptions options;
    options.ProjectFolder = FFolder;
    preview = PreviewOnScreen(page, FPageIndex, FSettings, screen, options, &error);
  }
  FShown = preview.Picture;
  // With no picture, the summary shows the screen's name and the error from reading or rendering
  // the page.
  SummaryLabel->setText(FShown.isNull() ? screen.Name + QStringLiteral(": ") + error : preview.Summary);
  // Screen readers get the same words on the picture as on the summary.
  PictureLabel->setAccessibleDescription(SummaryLabel->text());
  ShowPicture();
}

void TScreenPreviewDialog::ShowPicture() {
  if (FShown.isNull()) {
    PictureLabel->clear();
    return;
  }
  // Shrunk to the room the window gives it, drawn at this display's own density.
  const qreal dpr = devicePixelRatioF();
  // The room is counted in device pixels. At a ratio of 1.5, a 600 × 400 label gives 900 × 600,
  // and the image is scaled to fit that while keeping its aspect ratio.
  const QSize room = PictureLabel->size() * dpr;
  QImage fitted = FShown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // Marking the ratio makes the 900 × 600 image paint into 600 × 400 logical pixels at full
  // sharpness.
  fitted.setDevicePixelRatio(dpr);
  PictureLabel->setPixmap(QPixmap::fromImage(fitted));
}

void TScreenPreviewDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Refits the kept picture to the new size without rendering the page again.
  ShowPicture();
}

void InstallScreenPreview(TMainForm& form) {
  auto* action = new QAction(ScreenPreviewTexts::Command, &form);
  action->setObjectName(QStringLiteral("PreviewOnScreenAction"));
  form.Actions().OnTrigger(action, [&form] {
    TDesignerState& state = form.State();
    TFormData* page = state.LoadedPage();
    QByteArray bytes;
    // Does nothing when no page is loaded or its bytes cannot be had.
    if (!page || !state.PageBytes(*page, bytes)) return;
    auto* dialog = new TScreenPreviewDialog(page->FormName, std::move(bytes), state.PageIndex(page),
                                            ScreenSettingsOf(Project), GetProjectFolder(), &form);
    // Not modal and deleted on close, so each trigger opens another independent window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
  });
  form.Actions().ViewMenu->addSeparator();
  form.Actions().ViewMenu->addAction(action);
  // The enabled state is refreshed each time the View menu opens. The action is the context, so
  // the connection ends when the action is destroyed.
  QObject::connect(form.Actions().ViewMenu, &QMenu::aboutToShow, action,
                   [&form, action] { action->setEnabled(form.State().LoadedPage() != nullptr); });
  // The design surface's context menu gets the command only when the edit form and that menu
  // exist.
  if (form.EditForm && form.EditForm->SurfaceMenu) {
    form.EditForm->SurfaceMenu->addSeparator();
    form.EditForm->SurfaceMenu->addAction(action);
  }
}
