/*
 * Builds the publish dialog: a white side panel, a group with one radio button per entry of
 * PublishTargets(), and a disc group that shows the project's executable name and an Edit...
 * button for the CD label and icon. Each radio button stores its target's id in a "target"
 * property, and Target() reads it back from whichever button is checked. The first target that has
 * a publish action starts checked. OK is enabled only when such a target exists, and it sets Ok
 * before accepting, so a caller can read both Ok and Target() once the dialog closes.
 */
#include "designer/PublishForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerIcons.h"
#include "designer/DialogButtons.h"
#include "designer/PublishTargets.h"
#include "model/Globals.h"
#include "publish/EverySystem.h"
#include "publish/Publish.h"

TPublishForm::TPublishForm(const QString& projectFolder, QWidget* parent)
    : QDialog(parent), FProjectFolder(projectFolder) {
  setObjectName(QStringLiteral("PublishForm"));
  setWindowTitle(PublishTexts::Caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  // The white side panel: two pictures and the word "Publish".
  auto* side = new QWidget(this);
  side->setObjectName(QStringLiteral("Panel1"));
  side->setAutoFillBackground(true);
  QPalette white = side->palette();
  white.setColor(QPalette::Window, Qt::white);
  side->setPalette(white);
  side->setFixedWidth(120);
  auto* image1 = new QLabel(side);
  image1->setPixmap(DesignerIcons::AppIcon().pixmap(64, 64));
  image1->setAccessibleName(QStringLiteral("Menuvia"));
  auto* image3 = new QLabel(side);
  image3->setPixmap(DesignerIcons::ToolIcon(DesignerIcons::TTool::Publish).pixmap(48, 48));
  image3->setAccessibleName(PublishFormTexts::Side);
  auto* label3 = new QLabel(PublishFormTexts::Side, side);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(20);
  label3->setFont(bold);
  QPalette silver = label3->palette();
  silver.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
  label3->setPalette(silver);
  auto* sideLayout = new QVBoxLayout(side);
  for (QLabel* l : {image1, image3, label3}) {
    l->setAlignment(Qt::AlignCenter);
    sideLayout->addWidget(l);
  }
  sideLayout->addStretch();

  // Where the menu goes: a radio button per target, those without an action greyed.
  auto* targets = new QGroupBox(PublishFormTexts::TargetGroup, this);
  targets->setObjectName(QStringLiteral("Targets"));
  auto* targetsLayout = new QVBoxLayout(targets);
  QRadioButton* first = nullptr;
  for (const TPublishTarget& t : PublishTargets()) {
    auto* radio = new QRadioButton(t.Caption, targets);
    radio->setObjectName(QStringLiteral("RadioButton_") + t.Id);
    // The id is kept as a dynamic property, so Target() returns the id and never depends on the
    // caption shown.
    radio->setProperty("target", t.Id);
    // A target whose Publish function is empty is still listed but cannot be chosen.
    radio->setEnabled(bool(t.Publish));
    if (t.Id == PublishTargetIds::EverySystem || t.Id == PublishTargetIds::EverySystemDisc) {
      radio->setToolTip(EverySystemTexts::Description);
      radio->setAccessibleDescription(EverySystemTexts::Description);
    }
    // Only an enabled button can become the default. If no target has an action, nothing is
    // checked and OK stays disabled below.
    if (!first && t.Publish) first = radio;
    targetsLayout->addWidget(radio);
    RadioButtons.push_back(radio);
  }
  if (first) first->setChecked(true);

  // The disc's information.
  auto* disc = new QGroupBox(PublishFormTexts::DiscGroup, this);
  disc->setObjectName(QStringLiteral("Disc"));
  auto* label4 = new QLabel(PublishFormTexts::ExecutableLabel, disc);
  label4->setEnabled(false);
  // The name is read from the project once, when the dialog is built, and the label is not
  // refreshed afterwards.
  ProgramNameLabel = new QLabel(Project.AppOutputFileName, disc);
  ProgramNameLabel->setObjectName(QStringLiteral("ProgramNameLabel"));
  ProgramNameLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QPalette grey = ProgramNameLabel->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  ProgramNameLabel->setPalette(grey);
  ProgramNameLabel->setAccessibleName(PublishFormTexts::ExecutableLabel);
  label4->setBuddy(ProgramNameLabel);
  auto* label1 = new QLabel(PublishFormTexts::LabelAndIcon, disc);
  EditNameButton = new QPushButton(PublishFormTexts::Edit, disc);
  EditNameButton->setObjectName(QStringLiteral("EditNameButton"));
  EditNameButton->setAccessibleName(PublishFormTexts::LabelAndIcon + u' ' + PublishFormTexts::Edit);
  label1->setBuddy(EditNameButton);
  // The CD information dialog gets the folder passed to the constructor, which is kept in
  // FProjectFolder for this purpose.
  connect(EditNameButton, &QPushButton::clicked, this, [this] { DesignerDialogs().CDInformation(FProjectFolder); });
  auto* discLayout = new QGridLayout(disc);
  discLayout->addWidget(label4, 0, 0);
  discLayout->addWidget(ProgramNameLabel, 0, 1, 1, 2);
  discLayout->addWidget(label1, 1, 0);
  discLayout->addWidget(EditNameButton, 1, 2);
  discLayout->setColumnStretch(1, 1);

  const TOkCancel okCancel = MakeOkCancel(this);
  OkButton = okCancel.Ok;
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setEnabled(first != nullptr);
  CancelButton = okCancel.Cancel;
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // Ok is set only here. Cancel, Escape and the title bar's close button all reject and leave it
    // false.
    Ok = true;
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* right = new QVBoxLayout;
  right->addWidget(targets);
  right->addWidget(disc);
  right->addStretch();
  right->addWidget(okCancel.Box);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 10, 10);
  layout->addWidget(side);
  layout->addLayout(right);
  // The client area of the classic dialog; more targets make it taller.
  setMinimumSize(484, 307);
  // The width stays at 484 while the height is the larger of 307 and the layout's hint; a hint of
  // 340 from extra targets gives 484 by 340. setFixedSize then locks that size, so the dialog
  // cannot be resized.
  resize(484, std::max(307, sizeHint().height()));
  setFixedSize(size());
}

QString TPublishForm::Target() const {
  // The buttons share one group box, so they are auto-exclusive and at most one is checked. The
  // result is empty when none is checked, which happens when no target has an action.
  for (QRadioButton* radio : RadioButtons)
    if (radio->isChecked()) return radio->property("target").toString();
  return {};
}
