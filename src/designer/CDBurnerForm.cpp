/*
 * Runs the burn dialog. It builds a disc layout from folder and file entries and lists the writer
 * drives with their speeds. It then starts a disc write, an ISO save or a quick erase through the
 * engine, and routes the engine's status and error signals into the log list, status line and
 * progress bar. SetupEngine must run before BuildLayout and FillDriveList, because both use the
 * engine and the file layout it creates; BurnCD and BurnContent call them in that order and then
 * show the dialog modally. SetIdle and SetBusy switch the buttons and mblnUnloadOk, which the
 * write, save, erase and abort handlers check. Closing during a job aborts the job and delays the
 * close until JobEnded.
 */
#include "designer/CDBurnerForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerSettings.h"
#include "designer/MainForm.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"
#include "publish/BuildPlayer.h"
#include "publish/DiscTexts.h"
#include "publish/Publish.h"

namespace {
// The dialog's image list: 0 drive, 1 folder added, 2 file added, 3 progress or information,
// 4 error, 5 success.
QIcon ImageListIcon(int index) {
  // The indexes match TLogIcon, so AddLog(text, liError) shows the critical icon. Any other index,
  // including liNone (-1), returns a null icon, and that log entry has no picture.
  QStyle* style = QApplication::style();
  switch (index) {
    case 0:
      return style->standardIcon(QStyle::SP_DriveCDIcon);
    case 1:
      return style->standardIcon(QStyle::SP_DirIcon);
    case 2:
      return style->standardIcon(QStyle::SP_FileIcon);
    case 3:
      return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 4:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 5:
      return style->standardIcon(QStyle::SP_DialogApplyButton);
    default:
      return {};
  }
}

// The drive list draws each entry itself: the drive picture, then the name 20 pixels in.
class TDriveItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The option is copied with its text and icon cleared, so the style draws only the row
    // background and selection. The icon and name are then painted by hand on top.
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    base.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);
    const QRect r = option.rect;
    // Centres the 16-pixel icon vertically, 2 pixels from the left. In a 24-pixel row it starts 4
    // pixels below the row top.
    ImageListIcon(0).paint(painter, QRect(r.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16));
    // Selected rows use the highlighted-text colour so the name stays readable on the selection
    // background.
    painter->setPen(
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
  }
};

// "Name (*.ext)|*.ext" as a file dialog filter.
QString DialogFilter(const QString& filter) { return filter.section(u'|', 0, 0); }

// Both helpers fix the caption and icon, so every disc message in this dialog uses one of these
// two forms.
void ShowDiscError(const QString& text) { ShowMessageBox(DiscTexts::ErrorCaption, text, TMsgIcon::Error); }
void ShowDiscInformation(const QString& text) {
  ShowMessageBox(DiscTexts::InformationCaption, text, TMsgIcon::Information);
}
}  // namespace

TCDBurnerForm::TCDBurnerForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CDBurnerForm"));
  setWindowTitle(DiscTexts::Caption);
  // Only the title, system menu and close button are requested, so the window has no minimise or
  // maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  DriveLabel = new QLabel(QStringLiteral("&Device:"), this);
  DriveBox = new QComboBox(this);
  DriveBox->setObjectName(QStringLiteral("DriveBox"));
  // The delegate is parented to DriveBox, so Qt deletes it together with the combo box.
  DriveBox->setItemDelegate(new TDriveItemDelegate(DriveBox));
  DriveBox->setAccessibleName(QStringLiteral("Device"));
  DriveLabel->setBuddy(DriveBox);
  SpeedLabel = new QLabel(QStringLiteral("Write S&peed:"), this);
  SpeedBox = new QComboBox(this);
  SpeedBox->setObjectName(QStringLiteral("SpeedBox"));
  SpeedBox->setAccessibleName(QStringLiteral("Write Speed"));
  SpeedLabel->setBuddy(SpeedBox);

  DiscInfoList = new QListWidget(this);
  DiscInfoList->setObjectName(QStringLiteral("DiscInfoList"));
  DiscInfoList->setAccessibleName(QStringLiteral("Log"));
  DiscInfoList->setSelectionBehavior(QAbstractItemView::SelectRows);
  DiscInfoList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DiscInfoList->setIconSize(QSize(16, 16));
  DiscInfoList->setUniformItemSizes(true);

  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StatusLabel->setAccessibleName(QStringLiteral("Status"));
  StatusLabel->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setRange(0, 100);
  Progress->setValue(0);
  Progress->setTextVisible(false);
  Progress->setAccessibleName(QStringLiteral("Progress"));

  // Each button has autoDefault switched off so Enter does not press whichever button has focus.
  // Only WriteButton is made the default button.
  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  WriteButton = button(QStringLiteral("&Write"), "WriteButton");
  WriteButton->setDefault(true);
  AbortButton = button(QStringLiteral("&Abort"), "AbortButton");
  SaveIsoButton = button(QStringLiteral("&Save ISO File..."), "SaveIsoButton");
  QuickEraseButton = button(QStringLiteral("&Quick Erase"), "QuickEraseButton");
  EjectButton = button(QStringLiteral("&Eject"), "EjectButton");
  CloseTrayButton = button(QStringLiteral("Close &Tray"), "CloseTrayButton");
  CloseButton = button(QStringLiteral("&Close"), "CloseButton");

  auto* top = new QHBoxLayout;
  top->addWidget(DriveLabel);
  top->addWidget(DriveBox, 1);
  top->addSpacing(8);
  top->addWidget(SpeedLabel);
  top->addWidget(SpeedBox);
  SpeedBox->setMinimumWidth(90);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  for (QPushButton* b : {WriteButton, AbortButton, SaveIsoButton, QuickEraseButton, EjectButton, CloseTrayButton})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  layout->addLayout(top);
  layout->addWidget(DiscInfoList, 1);
  layout->addWidget(StatusLabel);
  layout->addWidget(Progress);
  layout->addLayout(buttons);
  setFixedSize(595, 385);

  connect(WriteButton, &QPushButton::clicked, this, &TCDBurnerForm::WriteClick);
  connect(AbortButton, &QPushButton::clicked, this, &TCDBurnerForm::AbortClick);
  connect(SaveIsoButton, &QPushButton::clicked, this, &TCDBurnerForm::SaveIsoClick);
  connect(QuickEraseButton, &QPushButton::clicked, this, &TCDBurnerForm::QuickEraseClick);
  connect(EjectButton, &QPushButton::clicked, this, &TCDBurnerForm::EjectClick);
  connect(CloseTrayButton, &QPushButton::clicked, this, &TCDBurnerForm::CloseTrayClick);
  // Close goes through close() rather than reject(), so closeEvent and its HoldClose check also
  // apply to this button.
  connect(CloseButton, &QPushButton::clicked, this, &TCDBurnerForm::close);
  // FillDriveList blocks this signal while it refills the box and then calls DriveChanged itself.
  connect(DriveBox, &QComboBox::currentIndexChanged, this, &TCDBurnerForm::DriveChanged);

  StatusLabel->clear();
  // At this point mobjDevice is null and DriveBox is empty, so SetIdle leaves the drive buttons
  // and both combo boxes disabled until FillDriveList runs.
  SetIdle();
  WriteButton->setEnabled(false);
  QuickEraseButton->setEnabled(false);
  EjectButton->setEnabled(false);
  CloseTrayButton->setEnabled(false);
}

TCDBurnerForm::~TCDBurnerForm() {
  // The engine ends a running job before the image it writes goes.
  if (Engine) {
    // Disconnects first so signals the engine emits while it stops cannot reach slots that touch
    // this form's widgets.
    disconnect(Engine.get(), nullptr, this, nullptr);
    Engine.reset();
  }
}

bool TCDBurnerForm::SetupEngine() {
  Engine = std::make_unique<TDiscEngine>();
  // If Load fails, the engine is dropped and nothing is connected. BurnCD and BurnContent then
  // return false without showing the dialog.
  if (!Engine->Load()) {
    ShowDiscError(DiscTexts::CreateEngineFailed);
    Engine.reset();
    return false;
  }
  connect(Engine.get(), &TDiscEngine::OnWriteStatus, this, &TCDBurnerForm::WriteStatus);
  connect(Engine.get(), &TDiscEngine::OnWriteError, this, &TCDBurnerForm::WriteError);
  connect(Engine.get(), &TDiscEngine::OnTrackFileWarning, this, &TCDBurnerForm::TrackFileWarning);
  connect(Engine.get(), &TDiscEngine::OnEraseStatus, this, &TCDBurnerForm::EraseStatus);
  connect(Engine.get(), &TDiscEngine::OnEraseError, this, &TCDBurnerForm::EraseError);
  // Initialize runs after the signals are connected, so any status it reports already reaches the
  // form. If it fails, close() is safe because no job is running and HoldClose lets it through.
  if (!Engine->Initialize(false)) {
    ShowDiscError(DiscTexts::DevicesCannotBeInitialized);
    close();
    return false;
  }
  // mobjFileLayout points into the data image, so it stays valid only while mobjDataImage lives.
  // It is prepared here, before BuildLayout adds entries.
  mobjDataImage = Engine->CreateDataImage();
  mobjFileLayout = &mobjDataImage->FileLayout();
  mobjFileLayout->Prepare();
  return true;
}

// Makes two passes: all folders first, then all files. Each entry lands at the disc root as a
// backslash plus its name, so the name "docs" becomes "\docs". A failed entry shows its own error
// box and the loop goes on with the rest.
void TCDBurnerForm::BuildLayout(const std::vector<TDiscRootEntry>& entries) {
  AddLog(DiscTexts::AddFilesHeading);
  for (const TDiscRootEntry& e : entries) {
    if (!e.Folder) continue;
    // The folder by its pattern, unless its name is not text (then by its bytes, which a pattern
    // cannot carry).
    const QString path = QFile::decodeName(e.Path);
    const bool added = QFile::encodeName(path) == e.Path
                           ? mobjFileLayout->AddFolderTree(FolderTreePattern(path), u'\\' + e.Name)
                           : mobjFileLayout->AddLocalFolderTree(e.Path, u'\\' + e.Name);
    if (added)
      AddLog(e.Name, liFolder);
    else
      ShowDiscError(u'"' + QFile::decodeName(e.Path) + u'"' + DiscTexts::FolderNotAddedSuffix);
  }
  for (const TDiscRootEntry& e : entries) {
    if (e.Folder) continue;
    if (mobjFileLayout->AddLocalFile(e.Path, u'\\' + e.Name))
      AddLog(e.Name, liFile);
    else
      ShowDiscError(DiscTexts::FileNotAddedPrefix + u'"' + QFile::decodeName(e.Path) + u'"' +
                    DiscTexts::FileNotAddedSuffix);
  }
}

void TCDBurnerForm::FillDriveList() {
  // Signals are blocked so clearing and adding items does not call DriveChanged once for every
  // item.
  DriveBox->blockSignals(true);
  DriveBox->clear();
  for (int i = 0; i < Engine->GetDeviceCount(); ++i) {
    TDiscDevice* device = Engine->GetDevice(i);
    // Only writers are listed. Each item stores the engine's device index, not its combo position:
    // with device 0 a reader and device 1 a writer, combo entry 0 carries 1.
    if (device && device->IsWriter())
      DriveBox->addItem(ImageListIcon(0), device->GetDescription(),
                        QVariant::fromValue(TKVPair{i, device->GetDescription()}));
  }
  DriveBox->blockSignals(false);
  if (DriveBox->count() == 0) {
    ShowDiscInformation(DiscTexts::NoCompatibleDevice);
  } else {
    // Adding the first item already makes index 0 current, so setCurrentIndex(0) emits no change.
    // The direct DriveChanged call is what loads the device and its speeds.
    DriveBox->setCurrentIndex(0);
    DriveChanged();
  }
  // Refreshes the buttons to match the device DriveChanged picked, or the lack of one.
  SetIdle();
}

// Returns true once the modal dialog has closed, whatever the user did in it. False only means the
// engine could not be set up.
bool TCDBurnerForm::BurnCD(const QString& Dir, const QString& CDLabel, const QString& ProFileName) {
  if (!SetupEngine()) return false;
  // ProjectFile is set before DiscRootEntries reads it. VLabel is stored now and applied to the
  // image only when a write or save starts.
  ProjectFile = ProFileName;
  BuildLayout(DiscRootEntries(Dir, ProjectFile));
  StatusLabel->clear();
  VLabel = CDLabel;
  FillDriveList();
  RunDialog(*this);
  return true;
}

bool TCDBurnerForm::BurnContent(const TDiscContent& content) {
  if (!SetupEngine()) return false;
  BuildLayout(content.Entries);
  StatusLabel->clear();
  VLabel = content.Label;
  FillDriveList();
  RunDialog(*this);
  return true;
}

// The status line always shows the newest log text, and scrollToItem keeps that entry visible in
// the list.
void TCDBurnerForm::AddLog(const QString& text, int icon) {
  auto* item = new QListWidgetItem(ImageListIcon(icon), text);
  DiscInfoList->addItem(item);
  DiscInfoList->scrollToItem(item);
  StatusLabel->setText(text);
}

void TCDBurnerForm::DriveChanged() {
  // The previous device is released before switching. mobjDevice stays null if the box is empty or
  // the engine returns no device for the stored index.
  if (mobjDevice) mobjDevice->Release();
  mobjDevice = nullptr;
  SpeedBox->clear();
  const int entry = DriveBox->currentIndex();
  if (entry < 0) return;
  // itemData holds the engine index that FillDriveList stored, not the combo position.
  mobjDevice = Engine->GetDevice(DriveBox->itemData(entry).value<TKVPair>().GetValue());
  if (!mobjDevice) return;
  const int count = mobjDevice->GetWriteSpeedCount();
  // With no reported speeds the box gets a single entry whose value is 0. WriteClick passes that 0
  // as the write speed.
  if (count == 0) {
    // No speeds reported: the fastest the drive and medium allow.
    SpeedBox->addItem(DiscTexts::MaxSpeed, QVariant::fromValue(TKVPair{0, DiscTexts::MaxSpeed}));
  }
  for (int i = 0; i < count; ++i) {
    const int value = mobjDevice->GetWriteSpeed(i);
    // Each entry shows the speed factor with two decimals, so a factor of 8 reads "8.00x". The raw
    // speed value goes into the item data.
    const QString text = QString::number(mobjDevice->GetSpeedFactor(value), 'f', 2) + u'x';
    SpeedBox->addItem(text, QVariant::fromValue(TKVPair{value, text}));
  }
  // Either branch leaves at least one entry when a device was found, so this always selects a real
  // speed.
  SpeedBox->setCurrentIndex(0);
}

// Saving an ISO needs no drive, so its button stays enabled. The write, erase, eject and tray
// buttons depend on a selected device.
void TCDBurnerForm::SetIdle() {
  mblnUnloadOk = true;
  const bool drive = mobjDevice != nullptr;
  for (QPushButton* b : {WriteButton, QuickEraseButton, EjectButton, CloseTrayButton}) b->setEnabled(drive);
  SaveIsoButton->setEnabled(true);
  CloseButton->setEnabled(true);
  DriveBox->setEnabled(DriveBox->count() > 0);
  SpeedBox->setEnabled(DriveBox->count() > 0);
  AbortButton->setEnabled(false);
}

// Everything except Abort is disabled, and mblnUnloadOk becomes false so the click handlers and
// HoldClose treat a job as running.
void TCDBurnerForm::SetBusy() {
  mblnUnloadOk = false;
  for (QWidget* w : std::initializer_list<QWidget*>{WriteButton, QuickEraseButton, EjectButton, CloseTrayButton,
                                                    SaveIsoButton, CloseButton, DriveBox, SpeedBox})
    w->setEnabled(false);
  AbortButton->setEnabled(true);
  AbortButton->setFocus();
}

void TCDBurnerForm::WriteClick() {
  // The guard stops a second job from starting while one runs, or a write with no device.
  if (!mblnUnloadOk || !mobjDevice) return;
  const TSpaceCheck check = CheckFreeSpace(mobjDevice, *mobjDataImage);
  // A failed check with an empty message returns silently and shows no box.
  if (!check.Ok) {
    if (!check.Message.isEmpty()) ShowDiscInformation(check.Message);
    return;
  }
  mobjDataImage->SetVolumeLabel(VLabel);
  TWriteOptions options;
  // The value is the speed stored in the SpeedBox item, or 0 for the maximum-speed entry.
  options.Speed = SpeedBox->currentData().value<TKVPair>().GetValue();
  AddLog(DiscTexts::WriteHeading);
  // Reset here so WriteStatus logs the verify heading only once per write, however many Verifying
  // updates arrive.
  FVerifyLogged = false;
  Progress->setValue(0);
  if (Engine->StartWrite(*mobjDataImage, *mobjDevice, options)) {
    // Writing is set only once the job has started. On Completed it decides between the disc
    // message (with eject) and the ISO message.
    Writing = true;
    SetBusy();
  } else {
    ShowDiscError(DiscTexts::WriteNotStarted);
  }
}

void TCDBurnerForm::SaveIsoClick() {
  if (!mblnUnloadOk) return;
  QString fileName;
  // A cancelled dialog or an empty name returns without any change.
  if (!DesignerDialogs().ChooseSaveFile(QString(), DialogFilter(DiscTexts::IsoFilter), QString(), fileName) ||
      fileName.isEmpty())
    return;
  // An extension is added only when the name has none: "backup" becomes "backup.iso", while
  // "backup.img" is kept.
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".iso");
  mobjDataImage->SetVolumeLabel(VLabel);
  AddLog(DiscTexts::SaveIsoHeading);
  AddLog(DiscTexts::FileNamePrefix + fileName, liFile);
  Progress->setValue(0);
  if (Engine->StartSaveIso(*mobjDataImage, fileName)) {
    // Writing is false here, so Completed reports an ISO save and does not eject the drive.
    Writing = false;
    SetBusy();
  } else {
    ShowDiscError(DiscTexts::IsoNotStarted);
  }
}

void TCDBurnerForm::QuickEraseClick() {
  if (!mblnUnloadOk || !mobjDevice) return;
  // The media info is refreshed first, so the checks below see the disc that is in the drive now.
  mobjDevice->RefreshMediaInfo();
  const TMediaInfo& media = mobjDevice->MediaInfo();
  if (!media.Present) {
    ShowDiscInformation(DiscTexts::NoMediaLoaded);
  } else if (!media.Rewritable) {
    ShowDiscInformation(DiscTexts::NotRewritable);
  } else if (!mobjDevice->CanRewrite(media.Profile)) {
    ShowDiscError(DiscTexts::DriveCannotRewrite);
  } else {
    AddLog(DiscTexts::EraseHeading);
    Progress->setValue(0);
    // SetBusy is not called here. The form goes busy only when the engine reports
    // TEraseStatus::Started.
    if (!mobjDevice->StartQuickErase()) ShowDiscError(DiscTexts::EraseNotStarted);
  }
}

void TCDBurnerForm::AbortClick() {
  // Acts only while a job runs. The dialog stays busy until the engine reports the job's end
  // through a status that calls JobEnded.
  if (!Engine || mblnUnloadOk) return;
  Engine->Abort();
  AddLog(DiscTexts::Aborting, liInfo);
}

void TCDBurnerForm::EjectClick() {
  if (mobjDevice) mobjDevice->Eject();
}

void TCDBurnerForm::CloseTrayClick() {
  if (mobjDevice) mobjDevice->CloseTray();
}

// ---- engine events ----

void TCDBurnerForm::WriteStatus(TWriteStatus status, int percent) {
  switch (status) {
    case TWriteStatus::PreparingImage:
      AddLog(DiscTexts::PreparingImage, liInfo);
      break;
    case TWriteStatus::Writing:
      Progress->setValue(percent);
      break;
    case TWriteStatus::ClosingTrack:
      AddLog(DiscTexts::ClosingTrack, liInfo);
      break;
    case TWriteStatus::WritingLeadIn:
      AddLog(DiscTexts::WritingLeadIn, liInfo);
      break;
    case TWriteStatus::WritingLeadOut:
      AddLog(DiscTexts::WritingLeadOut, liInfo);
      break;
    case TWriteStatus::UpdatingVolume:
      AddLog(DiscTexts::UpdatingVolume, liInfo);
      break;
    case TWriteStatus::Verifying:
      // Verifying arrives repeatedly with a new percent. The flag limits the log line to the first
      // of these updates, while the progress bar follows every one.
      if (!FVerifyLogged) AddLog(DiscTexts::Verifying, liInfo);
      FVerifyLogged = true;
      Progress->setValue(percent);
      break;
    case TWriteStatus::Completed:
      Progress->setValue(100);
      if (Writing) {
        AddLog(DiscTexts::WriteCompletedLog, liSuccess);
        // After a disc write the drive is ejected before the completion message. WasVerified picks
        // the text that mentions verification.
        if (mobjDevice) mobjDevice->Eject();
        ShowDiscInformation(mobjDataImage->WasVerified() ? DiscTexts::WriteAndVerifyComplete
                                                         : DiscTexts::WriteComplete);
      } else {
        AddLog(DiscTexts::SaveIsoCompletedLog, liSuccess);
        ShowDiscInformation(DiscTexts::SaveIsoCompleted);
      }
      // Completed, Cancelled and Error all end in JobEnded, which restores the idle buttons and
      // carries out a delayed close.
      JobEnded();
      break;
    case TWriteStatus::Cancelled:
      AddLog(DiscTexts::WriteCancelled, liError);
      JobEnded();
      break;
    case TWriteStatus::Error:
      AddLog(DiscTexts::WriteErrorLog, liError);
      JobEnded();
      break;
  }
}

void TCDBurnerForm::WriteError(TWriteErrorKind kind, const QStringList& details) {
  QString text;
  switch (kind) {
    case TWriteErrorKind::Device:
      // Device errors join every detail, so {"a","b"} gives the device prefix plus "a; b". The
      // other kinds use only the first detail, and value(0) yields an empty string for an empty
      // list.
      text = DiscTexts::DeviceError + details.join(QStringLiteral("; "));
      break;
    case TWriteErrorKind::OutputFile:
      text = DiscTexts::OutputFileError + details.value(0);
      break;
    case TWriteErrorKind::SourceFile:
      text = DiscTexts::SourceFileError + details.value(0);
      break;
    case TWriteErrorKind::System:
      text = DiscTexts::SystemError + details.value(0);
      break;
    case TWriteErrorKind::Other:
      text = DiscTexts::WriteError + details.value(0);
      break;
  }
  // Also in the log, so the reason stays in view after the message is closed.
  AddLog(text, liError);
  ShowDiscError(text);
}

void TCDBurnerForm::TrackFileWarning(const QString& file, const QString& description) {
  AddLog(DiscTexts::FileWarning + file + DiscTexts::FileWarningSeparator + description, liInfo);
}

void TCDBurnerForm::EraseStatus(TEraseStatus status, int percent) {
  switch (status) {
    case TEraseStatus::Started:
      SetBusy();
      AddLog(DiscTexts::Erasing, liInfo);
      break;
    case TEraseStatus::Progress:
      Progress->setValue(percent);
      break;
    case TEraseStatus::Completed:
      Progress->setValue(100);
      AddLog(DiscTexts::EraseCompleteLog, liSuccess);
      ShowDiscInformation(DiscTexts::EraseComplete);
      JobEnded();
      break;
    case TEraseStatus::Error:
      AddLog(DiscTexts::EraseErrorLog, liError);
      JobEnded();
      break;
  }
}

void TCDBurnerForm::EraseError(const QStringList& details) {
  // Missing details come out as empty strings from value(), so a list with one entry still builds
  // the text with an empty second line.
  const QString text = DiscTexts::DeviceError + details.value(0) + QStringLiteral("\r\n") + details.value(1) +
                       QStringLiteral(" - ") + details.value(2);
  ShowDiscError(text);
  AddLog(text, liError);
}

void TCDBurnerForm::JobEnded() {
  // SetIdle runs first, making mblnUnloadOk true so the close below passes HoldClose. The flag is
  // cleared before closing.
  SetIdle();
  if (FCloseRequested) {
    FCloseRequested = false;
    close();
  }
}

// Returns true while a job runs, meaning the close is held. Only the first request logs and
// aborts; later ones are just held.
bool TCDBurnerForm::HoldClose() {
  if (mblnUnloadOk) return false;
  if (!FCloseRequested) {
    FCloseRequested = true;
    AddLog(DiscTexts::CloseWaits, liInfo);
    AbortClick();
  }
  return true;
}

void TCDBurnerForm::closeEvent(QCloseEvent* event) {
  // The window close button and close() both arrive here, so the event is ignored while a job
  // runs.
  if (HoldClose()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape reaches QDialog through reject(), which does not pass through closeEvent, so it needs its
// own hold.
void TCDBurnerForm::reject() {
  if (HoldClose()) return;
  QDialog::reject();
}

bool BurnCD(const QString& Dir, const QString& CDLabel, const QString& ProFileName) {
  // The form lives on the stack, parented to the active window, and is destroyed when BurnCD
  // returns.
  TCDBurnerForm form(QApplication::activeWindow());
  return form.BurnCD(Dir, CDLabel, ProFileName);
}

void PublishToDiscTarget(const TPublishContext& context) {
  // The disc gets what a folder publish gets, the medium's own files included, built in a staging
  // folder beside the project folder's files rather than into it.
  TDiscContent content;
  QString message;
  // The wait cursor covers only the preparation and is restored before any error box appears.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool prepared =
      PrepareDiscContent(SourceFileName, context.Form.BuiltProgram(), content, message, DesignSettings.SelfContained);
  QGuiApplication::restoreOverrideCursor();
  if (!prepared) {
    ShowMessageBox(PublishTexts::Caption, message, TMsgIcon::Error);
    return;
  }
  TCDBurnerForm form(QApplication::activeWindow());
  // ProjectFile is set directly because BurnContent, unlike BurnCD, does not take it.
  form.ProjectFile = SourceFileName;
  form.BurnContent(content);
}
