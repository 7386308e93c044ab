#include "designer/CDBurnerForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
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
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    base.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);
    const QRect r = option.rect;
    ImageListIcon(0).paint(painter, QRect(r.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16));
    painter->setPen(
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
  }
};

// "Name (*.ext)|*.ext" as a file dialog filter.
QString DialogFilter(const QString& filter) { return filter.section(u'|', 0, 0); }

void ShowDiscError(const QString& text) { ShowMessageBox(DiscTexts::ErrorCaption, text, TMsgIcon::Error); }
void ShowDiscInformation(const QString& text) {
  ShowMessageBox(DiscTexts::InformationCaption, text, TMsgIcon::Information);
}
}  // namespace

TCDBurnerForm::TCDBurnerForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CDBurnerForm"));
  setWindowTitle(DiscTexts::Caption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  Label1 = new QLabel(QStringLiteral("&Device:"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setItemDelegate(new TDriveItemDelegate(ComboBox1));
  ComboBox1->setAccessibleName(QStringLiteral("Device"));
  Label1->setBuddy(ComboBox1);
  Label3 = new QLabel(QStringLiteral("Write S&peed:"), this);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setAccessibleName(QStringLiteral("Write Speed"));
  Label3->setBuddy(ComboBox2);

  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setAccessibleName(QStringLiteral("Log"));
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setIconSize(QSize(16, 16));
  ListView1->setUniformItemSizes(true);

  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setAccessibleName(QStringLiteral("Status"));
  Panel1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setAccessibleName(QStringLiteral("Progress"));

  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  Button1 = button(QStringLiteral("&Write"), "Button1");
  Button1->setDefault(true);
  Button2 = button(QStringLiteral("&Abort"), "Button2");
  Button8 = button(QStringLiteral("&Save ISO File..."), "Button8");
  Button3 = button(QStringLiteral("&Quick Erase"), "Button3");
  Button4 = button(QStringLiteral("&Eject"), "Button4");
  Button5 = button(QStringLiteral("Close &Tray"), "Button5");
  Button6 = button(QStringLiteral("&Close"), "Button6");

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(ComboBox1, 1);
  top->addSpacing(8);
  top->addWidget(Label3);
  top->addWidget(ComboBox2);
  ComboBox2->setMinimumWidth(90);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  for (QPushButton* b : {Button1, Button2, Button8, Button3, Button4, Button5}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(Button6);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  layout->addLayout(top);
  layout->addWidget(ListView1, 1);
  layout->addWidget(Panel1);
  layout->addWidget(ProgressBar1);
  layout->addLayout(buttons);
  setFixedSize(595, 385);

  connect(Button1, &QPushButton::clicked, this, &TCDBurnerForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TCDBurnerForm::Button2Click);
  connect(Button8, &QPushButton::clicked, this, &TCDBurnerForm::Button8Click);
  connect(Button3, &QPushButton::clicked, this, &TCDBurnerForm::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TCDBurnerForm::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TCDBurnerForm::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TCDBurnerForm::close);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TCDBurnerForm::ComboBox1Change);

  SaveDialog2 = [this](QString& fileName) {
    fileName = QFileDialog::getSaveFileName(this, QString(), QString(), DialogFilter(DiscTexts::IsoFilter));
    return !fileName.isEmpty();
  };
  Panel1->clear();
  SetIdle();
  Button1->setEnabled(false);
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  Button5->setEnabled(false);
}

TCDBurnerForm::~TCDBurnerForm() {
  // The engine ends a running job before the image it writes goes.
  if (DVDEngineX1) {
    disconnect(DVDEngineX1.get(), nullptr, this, nullptr);
    DVDEngineX1.reset();
  }
}

bool TCDBurnerForm::SetupEngine() {
  DVDEngineX1 = std::make_unique<TDiscEngine>();
  if (!DVDEngineX1->Load()) {
    ShowDiscError(DiscTexts::CreateEngineFailed);
    DVDEngineX1.reset();
    return false;
  }
  connect(DVDEngineX1.get(), &TDiscEngine::OnWriteStatus, this, &TCDBurnerForm::WriteStatus);
  connect(DVDEngineX1.get(), &TDiscEngine::OnWriteError, this, &TCDBurnerForm::WriteError);
  connect(DVDEngineX1.get(), &TDiscEngine::OnTrackFileWarning, this, &TCDBurnerForm::TrackFileWarning);
  connect(DVDEngineX1.get(), &TDiscEngine::OnEraseStatus, this, &TCDBurnerForm::EraseStatus);
  connect(DVDEngineX1.get(), &TDiscEngine::OnEraseError, this, &TCDBurnerForm::EraseError);
  if (!DVDEngineX1->Initialize(false)) {
    ShowDiscError(DiscTexts::DevicesCannotBeInitialized);
    close();
    return false;
  }
  mobjDataImage = DVDEngineX1->CreateDataImage();
  mobjFileLayout = &mobjDataImage->FileLayout();
  mobjFileLayout->Prepare();
  return true;
}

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
  ComboBox1->blockSignals(true);
  ComboBox1->clear();
  for (int i = 0; i < DVDEngineX1->GetDeviceCount(); ++i) {
    TDiscDevice* device = DVDEngineX1->GetDevice(i);
    if (device && device->IsWriter())
      ComboBox1->addItem(ImageListIcon(0), device->GetDescription(),
                         QVariant::fromValue(TKVPair{i, device->GetDescription()}));
  }
  ComboBox1->blockSignals(false);
  if (ComboBox1->count() == 0) {
    ShowDiscInformation(DiscTexts::NoCompatibleDevice);
  } else {
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
  }
  SetIdle();
}

bool TCDBurnerForm::BurnCD(const QString& Dir, const QString& CDLabel, const QString& ProFileName) {
  if (!SetupEngine()) return false;
  ProjectFile = ProFileName;
  BuildLayout(DiscRootEntries(Dir, ProjectFile));
  Panel1->clear();
  VLabel = CDLabel;
  FillDriveList();
  RunDialog(*this);
  return true;
}

bool TCDBurnerForm::BurnContent(const TDiscContent& content) {
  if (!SetupEngine()) return false;
  BuildLayout(content.Entries);
  Panel1->clear();
  VLabel = content.Label;
  FillDriveList();
  RunDialog(*this);
  return true;
}

void TCDBurnerForm::AddLog(const QString& text, int icon) {
  auto* item = new QListWidgetItem(ImageListIcon(icon), text);
  ListView1->addItem(item);
  ListView1->scrollToItem(item);
  Panel1->setText(text);
}

void TCDBurnerForm::ComboBox1Change() {
  if (mobjDevice) mobjDevice->Release();
  mobjDevice = nullptr;
  ComboBox2->clear();
  const int entry = ComboBox1->currentIndex();
  if (entry < 0) return;
  mobjDevice = DVDEngineX1->GetDevice(ComboBox1->itemData(entry).value<TKVPair>().GetValue());
  if (!mobjDevice) return;
  const int count = mobjDevice->GetWriteSpeedCount();
  if (count == 0) {
    // No speeds reported: the fastest the drive and medium allow.
    ComboBox2->addItem(DiscTexts::MaxSpeed, QVariant::fromValue(TKVPair{0, DiscTexts::MaxSpeed}));
  }
  for (int i = 0; i < count; ++i) {
    const int value = mobjDevice->GetWriteSpeed(i);
    const QString text = QString::number(mobjDevice->GetSpeedFactor(value), 'f', 2) + u'x';
    ComboBox2->addItem(text, QVariant::fromValue(TKVPair{value, text}));
  }
  ComboBox2->setCurrentIndex(0);
}

void TCDBurnerForm::SetIdle() {
  mblnUnloadOk = true;
  const bool drive = mobjDevice != nullptr;
  for (QPushButton* b : {Button1, Button3, Button4, Button5}) b->setEnabled(drive);
  Button8->setEnabled(true);
  Button6->setEnabled(true);
  ComboBox1->setEnabled(ComboBox1->count() > 0);
  ComboBox2->setEnabled(ComboBox1->count() > 0);
  Button2->setEnabled(false);
}

void TCDBurnerForm::SetBusy() {
  mblnUnloadOk = false;
  for (QWidget* w :
       std::initializer_list<QWidget*>{Button1, Button3, Button4, Button5, Button8, Button6, ComboBox1, ComboBox2})
    w->setEnabled(false);
  Button2->setEnabled(true);
  Button2->setFocus();
}

void TCDBurnerForm::Button1Click() {
  if (!mblnUnloadOk || !mobjDevice) return;
  const TSpaceCheck check = CheckFreeSpace(mobjDevice, *mobjDataImage);
  if (!check.Ok) {
    if (!check.Message.isEmpty()) ShowDiscInformation(check.Message);
    return;
  }
  mobjDataImage->SetVolumeLabel(VLabel);
  TWriteOptions options;
  options.Speed = ComboBox2->currentData().value<TKVPair>().GetValue();
  AddLog(DiscTexts::WriteHeading);
  FVerifyLogged = false;
  ProgressBar1->setValue(0);
  if (DVDEngineX1->StartWrite(*mobjDataImage, *mobjDevice, options)) {
    Writing = true;
    SetBusy();
  } else {
    ShowDiscError(DiscTexts::WriteNotStarted);
  }
}

void TCDBurnerForm::Button8Click() {
  if (!mblnUnloadOk) return;
  QString fileName;
  if (!SaveDialog2 || !SaveDialog2(fileName) || fileName.isEmpty()) return;
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".iso");
  mobjDataImage->SetVolumeLabel(VLabel);
  AddLog(DiscTexts::SaveIsoHeading);
  AddLog(DiscTexts::FileNamePrefix + fileName, liFile);
  ProgressBar1->setValue(0);
  if (DVDEngineX1->StartSaveIso(*mobjDataImage, fileName)) {
    Writing = false;
    SetBusy();
  } else {
    ShowDiscError(DiscTexts::IsoNotStarted);
  }
}

void TCDBurnerForm::Button3Click() {
  if (!mblnUnloadOk || !mobjDevice) return;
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
    ProgressBar1->setValue(0);
    if (!mobjDevice->StartQuickErase()) ShowDiscError(DiscTexts::EraseNotStarted);
  }
}

void TCDBurnerForm::Button2Click() {
  if (!DVDEngineX1 || mblnUnloadOk) return;
  DVDEngineX1->Abort();
  AddLog(DiscTexts::Aborting, liInfo);
}

void TCDBurnerForm::Button4Click() {
  if (mobjDevice) mobjDevice->Eject();
}

void TCDBurnerForm::Button5Click() {
  if (mobjDevice) mobjDevice->CloseTray();
}

// ---- engine events ----

void TCDBurnerForm::WriteStatus(TWriteStatus status, int percent) {
  switch (status) {
    case TWriteStatus::PreparingImage:
      AddLog(DiscTexts::PreparingImage, liInfo);
      break;
    case TWriteStatus::Writing:
      ProgressBar1->setValue(percent);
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
      if (!FVerifyLogged) AddLog(DiscTexts::Verifying, liInfo);
      FVerifyLogged = true;
      ProgressBar1->setValue(percent);
      break;
    case TWriteStatus::Completed:
      ProgressBar1->setValue(100);
      if (Writing) {
        AddLog(DiscTexts::WriteCompletedLog, liSuccess);
        if (mobjDevice) mobjDevice->Eject();
        ShowDiscInformation(mobjDataImage->WasVerified() ? DiscTexts::WriteAndVerifyComplete
                                                         : DiscTexts::WriteComplete);
      } else {
        AddLog(DiscTexts::SaveIsoCompletedLog, liSuccess);
        ShowDiscInformation(DiscTexts::SaveIsoCompleted);
      }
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
      ProgressBar1->setValue(percent);
      break;
    case TEraseStatus::Completed:
      ProgressBar1->setValue(100);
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
  const QString text = DiscTexts::DeviceError + details.value(0) + QStringLiteral("\r\n") + details.value(1) +
                       QStringLiteral(" - ") + details.value(2);
  ShowDiscError(text);
  AddLog(text, liError);
}

void TCDBurnerForm::JobEnded() {
  SetIdle();
  if (FCloseRequested) {
    FCloseRequested = false;
    close();
  }
}

bool TCDBurnerForm::HoldClose() {
  if (mblnUnloadOk) return false;
  if (!FCloseRequested) {
    FCloseRequested = true;
    AddLog(DiscTexts::CloseWaits, liInfo);
    Button2Click();
  }
  return true;
}

void TCDBurnerForm::closeEvent(QCloseEvent* event) {
  if (HoldClose()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TCDBurnerForm::reject() {
  if (HoldClose()) return;
  QDialog::reject();
}

bool BurnCD(const QString& Dir, const QString& CDLabel, const QString& ProFileName) {
  TCDBurnerForm form(QApplication::activeWindow());
  return form.BurnCD(Dir, CDLabel, ProFileName);
}

void PublishToDiscTarget(const TPublishContext& context) {
  // The disc gets what a folder publish gets, the medium's own files included, built in a staging
  // folder beside the project folder's files rather than into it.
  TDiscContent content;
  QString message;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool prepared =
      PrepareDiscContent(SourceFileName, context.Form.BuiltProgram(), content, message, DesignSettings.SelfContained);
  QGuiApplication::restoreOverrideCursor();
  if (!prepared) {
    ShowMessageBox(PublishTexts::Caption, message, TMsgIcon::Error);
    return;
  }
  TCDBurnerForm form(QApplication::activeWindow());
  form.ProjectFile = SourceFileName;
  form.BurnContent(content);
}
