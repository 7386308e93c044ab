/*
 * Edits the disc label and icon of a project folder. Load reads the current values with
 * ReadCDInformation into the fields and keeps them in FRead. While the dialog runs, user edits set
 * LabelChanged and IconFileChanged. Apply writes through WriteCDInformation, passing the old
 * values and both flags, and only after OK. DoCDInformation runs Load, exec and Apply in that
 * order, and ShowCDInformation wraps it in a dialog on the stack.
 */
#include "designer/CDInformationForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "model/Messages.h"
#include "publish/DiscTexts.h"

TCDInformationForm::TCDInformationForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CDInformationForm"));
  setWindowTitle(DiscTexts::InformationFormCaption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  DiscLabelCaption = new QLabel(QStringLiteral("CD &Label:"), this);
  DiscLabelEdit = new QLineEdit(this);
  DiscLabelEdit->setObjectName(QStringLiteral("DiscLabelEdit"));
  DiscLabelEdit->setAccessibleName(QStringLiteral("CD Label"));
  DiscLabelCaption->setBuddy(DiscLabelEdit);
  IconCaption = new QLabel(DiscTexts::IconLabel, this);

  // The 32 by 32 picture in a sunken panel.
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The 40-pixel panel around a 32-pixel preview leaves the 4-pixel border that setGeometry below
  // relies on.
  panel->setFixedSize(40, 40);
  IconPreview = new QLabel(panel);
  IconPreview->setObjectName(QStringLiteral("IconPreview"));
  IconPreview->setGeometry(4, 4, 32, 32);
  IconPreview->setAlignment(Qt::AlignCenter);
  IconPreview->setAccessibleName(QStringLiteral("CD Icon"));
  SelectIconButton = new QPushButton(QStringLiteral("&Select..."), this);
  SelectIconButton->setObjectName(QStringLiteral("SelectIconButton"));
  SelectIconButton->setAccessibleName(QStringLiteral("Select CD Icon"));
  const TOkCancel okCancel = MakeOkCancel(this);
  OkButton = okCancel.Ok;
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton = okCancel.Cancel;
  CancelButton->setObjectName(QStringLiteral("CancelButton"));

  auto* icon = new QHBoxLayout;
  icon->addWidget(panel);
  icon->addWidget(SelectIconButton);
  icon->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->addWidget(DiscLabelCaption);
  layout->addWidget(DiscLabelEdit);
  layout->addSpacing(8);
  layout->addWidget(IconCaption);
  layout->addLayout(icon);
  layout->addStretch();
  layout->addWidget(okCancel.Box);
  setFixedSize(453, 204);

  // textEdited fires only on user edits, not on the setText in Load, so loading the current label
  // never marks it as changed.
  connect(DiscLabelEdit, &QLineEdit::textEdited, this, [this] { LabelChanged = true; });
  connect(SelectIconButton, &QPushButton::clicked, this, &TCDInformationForm::SelectIconClick);
  connect(OkButton, &QPushButton::clicked, this, &TCDInformationForm::OkClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TCDInformationForm::ShowIcon(const QString& file) {
  const QIcon icon(file);
  // A file that yields a null icon clears the preview rather than keeping the old picture.
  IconPreview->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

bool TCDInformationForm::Load(const QString& projectFolder) {
  FFolder = projectFolder;
  // An empty folder stops here, so DoCDInformation returns false without showing the dialog.
  if (FFolder.isEmpty()) return false;
  FRead = ReadCDInformation(FFolder);
  DiscLabelEdit->setText(FRead.Label);
  IconFile = FRead.Icon;
  // The stored icon name is relative to the project folder. It is previewed only if that path is
  // an existing file.
  const QString icon = IconFile.isEmpty() ? QString() : QDir(FFolder).filePath(IconFile);
  if (!icon.isEmpty() && QFileInfo(icon).isFile()) ShowIcon(icon);
  LabelChanged = false;
  IconFileChanged = false;
  Ok = false;
  return true;
}

void TCDInformationForm::SelectIconClick() {
  QString file;
  // The chooser starts at the current icon, or at the project folder when there is none.
  const QString start = IconFile.isEmpty() ? FFolder : QDir(FFolder).filePath(IconFile);
  if (!DesignerDialogs().ChooseFile(QStringLiteral("Open"), DiscTexts::IconFilter.section(u'|', 0, 0), start, file))
    return;
  // A picked icon is stored as an absolute path, unlike the relative name Load read.
  // IconFileChanged tells WriteCDInformation to use it.
  IconFile = QFileInfo(file).absoluteFilePath();
  ShowIcon(IconFile);
  IconFileChanged = true;
}

void TCDInformationForm::OkClick() {
  // Only this button sets Ok. Cancel, Escape or the window close leave it false, so Apply writes
  // nothing.
  Ok = true;
  accept();
}

bool TCDInformationForm::Apply() {
  if (!Ok) return false;
  const TCDInformationResult result =
      WriteCDInformation(FFolder, FRead, LabelChanged, DiscLabelEdit->text(), IconFileChanged, IconFile);
  if (result == TCDInformationResult::IconCopyFailed)
    ShowMessageBox(DiscTexts::IconCaption, DiscTexts::IconCopyFailed, TMsgIcon::Error);
  else if (result == TCDInformationResult::WriteFailed)
    ShowMessageBox(DiscTexts::IconCaption,
                   QStringLiteral("Unable to write ") + QDir(FFolder).filePath(CDInformationNames::AutorunInf),
                   TMsgIcon::Error);
  // True only when the file was written. A copy or write failure shows its box and gives false.
  return result == TCDInformationResult::Written;
}

bool TCDInformationForm::DoCDInformation(const QString& projectFolder) {
  if (!Load(projectFolder)) return false;
  exec();
  return Apply();
}

bool ShowCDInformation(const QString& projectFolder) {
  TCDInformationForm form(QApplication::activeWindow());
  return form.DoCDInformation(projectFolder);
}
