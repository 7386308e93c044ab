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
#include "model/Messages.h"
#include "publish/DiscTexts.h"

TCDInformationForm::TCDInformationForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CDInformationForm"));
  setWindowTitle(DiscTexts::InformationFormCaption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  Label1 = new QLabel(QStringLiteral("CD &Label:"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setAccessibleName(QStringLiteral("CD Label"));
  Label1->setBuddy(Edit1);
  Label2 = new QLabel(DiscTexts::IconLabel, this);

  // The 32 by 32 picture in a sunken panel.
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setFixedSize(40, 40);
  Image1 = new QLabel(panel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(4, 4, 32, 32);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAccessibleName(QStringLiteral("CD Icon"));
  Button1 = new QPushButton(QStringLiteral("&Select..."), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAccessibleName(QStringLiteral("Select CD Icon"));
  Button2 = new QPushButton(QStringLiteral("&OK"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setDefault(true);
  Button3 = new QPushButton(QStringLiteral("&Cancel"), this);
  Button3->setObjectName(QStringLiteral("Button3"));

  auto* icon = new QHBoxLayout;
  icon->addWidget(panel);
  icon->addWidget(Button1);
  icon->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addSpacing(8);
  layout->addWidget(Label2);
  layout->addLayout(icon);
  layout->addStretch();
  layout->addLayout(buttons);
  setFixedSize(453, 204);

  connect(Edit1, &QLineEdit::textEdited, this, [this] { LabelChanged = true; });
  connect(Button1, &QPushButton::clicked, this, &TCDInformationForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TCDInformationForm::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TCDInformationForm::ShowIcon(const QString& file) {
  const QIcon icon(file);
  Image1->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

bool TCDInformationForm::Load(const QString& projectFolder) {
  FFolder = projectFolder;
  if (FFolder.isEmpty()) return false;
  FRead = ReadCDInformation(FFolder);
  Edit1->setText(FRead.Label);
  IconFile = FRead.Icon;
  const QString icon = IconFile.isEmpty() ? QString() : QDir(FFolder).filePath(IconFile);
  if (!icon.isEmpty() && QFileInfo(icon).isFile()) ShowIcon(icon);
  LabelChanged = false;
  IconFileChanged = false;
  Ok = false;
  return true;
}

void TCDInformationForm::Button1Click() {
  QString file;
  const QString start = IconFile.isEmpty() ? FFolder : QDir(FFolder).filePath(IconFile);
  if (!DesignerDialogs().ChooseFile(QStringLiteral("Open"), DiscTexts::IconFilter.section(u'|', 0, 0), start, file))
    return;
  IconFile = QFileInfo(file).absoluteFilePath();
  ShowIcon(IconFile);
  IconFileChanged = true;
}

void TCDInformationForm::Button2Click() {
  Ok = true;
  accept();
}

bool TCDInformationForm::Apply() {
  if (!Ok) return false;
  const TCDInformationResult result =
      WriteCDInformation(FFolder, FRead, LabelChanged, Edit1->text(), IconFileChanged, IconFile);
  if (result == TCDInformationResult::IconCopyFailed)
    ShowMessageBox(DiscTexts::IconCaption, DiscTexts::IconCopyFailed, TMsgIcon::Error);
  else if (result == TCDInformationResult::WriteFailed)
    ShowMessageBox(DiscTexts::IconCaption,
                   QStringLiteral("Unable to write ") + QDir(FFolder).filePath(CDInformationNames::AutorunInf),
                   TMsgIcon::Error);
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
