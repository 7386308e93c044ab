/*
 * Builds and checks the New Project options dialog: a picture column on the left, and on the right
 * a heading, a read-only explanation, the folder, file name and title fields, the screen settings
 * box and OK/Cancel. Select fills the folder field through the shared folder chooser, OK validates
 * before closing, and Options reads the fields back. The file name and title start as "autorun"
 * and "CD Menu".
 */
#include "designer/ProjectOptionsDialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/DesignerIcons.h"
#include "designer/DialogButtons.h"
#include "designer/ProjectSession.h"
#include "designer/ScreenSettingsBox.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "model/Paths.h"

TCDMenuProjectForm::TCDMenuProjectForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(ProjectOptionsTexts::Caption);
  setObjectName(QStringLiteral("CDMenuProjectForm"));

  auto* heading = new QLabel(ProjectOptionsTexts::Heading, this);
  QFont big = heading->font();
  big.setBold(true);
  // The heading is 1.4 times the default size, so a 9 point font becomes 12.6 points.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  heading->setFont(big);

  auto* explanation = new QPlainTextEdit(this);
  explanation->setReadOnly(true);
  explanation->setPlainText(
      QStringLiteral("The project folder holds the project file and every file the menu uses; it becomes the root "
                     "of the disc.\nThe executable file name is the name of the built menu program.\nThe project "
                     "title is the menu's application title, shown in its message boxes."));
  // Its height is capped at 84 pixels however the layout stretches.
  explanation->setMaximumHeight(84);

  // The decoration: the program's picture with its caption.
  auto* picture = new QLabel(this);
  picture->setPixmap(DesignerIcons::AppIcon().pixmap(64, 64));
  picture->setAlignment(Qt::AlignCenter);
  auto* pictureCaption = new QLabel(ProjectOptionsTexts::Picture, this);
  pictureCaption->setAlignment(Qt::AlignCenter);
  auto* decoration = new QVBoxLayout;
  decoration->addWidget(picture);
  decoration->addWidget(pictureCaption);
  decoration->addStretch();

  FolderEdit = new QLineEdit(this);
  FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
  SelectButton = new QPushButton(QStringLiteral("&Select..."), this);
  FileNameEdit = new QLineEdit(QStringLiteral("autorun"), this);
  FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
  TitleEdit = new QLineEdit(QStringLiteral("CD Menu"), this);
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));

  // Each label spans both columns. Only the folder row puts a field and the Select button side by
  // side.
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(ProjectOptionsTexts::FolderLabel, this), 0, 0, 1, 2);
  fields->addWidget(FolderEdit, 1, 0);
  fields->addWidget(SelectButton, 1, 1);
  fields->addWidget(new QLabel(ProjectOptionsTexts::FileNameLabel, this), 2, 0, 1, 2);
  fields->addWidget(FileNameEdit, 3, 0, 1, 2);
  fields->addWidget(new QLabel(ProjectOptionsTexts::TitleLabel, this), 4, 0, 1, 2);
  fields->addWidget(TitleEdit, 5, 0, 1, 2);

  auto* right = new QVBoxLayout;
  right->addWidget(heading);
  right->addWidget(explanation);
  right->addLayout(fields);
  ScreenBox = new TScreenSettingsBox(this);
  right->addWidget(ScreenBox);

  const TOkCancel okCancel = MakeOkCancel(this);
  OKButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  right->addWidget(okCancel.Box);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(decoration);
  // Stretch factor 1 gives any extra width to the right column and leaves the picture column at
  // its natural width.
  layout->addLayout(right, 1);
  // The dialog starts 520 pixels wide and exactly as tall as the laid-out contents ask for.
  resize(520, sizeHint().height());

  connect(SelectButton, &QPushButton::clicked, this, &TCDMenuProjectForm::SelectClick);
  // OK runs OKClick, which accepts only after its checks pass. Cancel rejects at once, with no
  // checks.
  connect(OKButton, &QPushButton::clicked, this, &TCDMenuProjectForm::OKClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TProjectOptions TCDMenuProjectForm::Options() const {
  TProjectOptions options;
  // Reads the widgets as they are at the time of the call, so the meaningful moment is after the
  // dialog has been accepted.
  options.Screen = ScreenBox->Settings();
  options.Folder = FolderEdit->text();
  options.FileName = FileNameEdit->text().trimmed();
  options.Title = TitleEdit->text().trimmed();
  return options;
}

void TCDMenuProjectForm::SelectClick() {
  QString folder;
  // Cancelling the chooser leaves the folder field unchanged.
  if (!SelectProjectFolder(FolderEdit->text(), folder)) return;
  // A folder that already holds a project file is taken only when the overwrite question is
  // answered Yes, which is the default button. No keeps the previous folder text.
  if (QFileInfo::exists(folder + u'/' + DefaultProjectFileName) &&
      ShowMessageBox(ProjectSessionTexts::OverwriteCaption, ProjectSessionTexts::Overwrite, TMsgIcon::Question,
                     mbYes | mbNo, mbYes) != mbYes)
    return;
  FolderEdit->setText(folder);
}

void TCDMenuProjectForm::OKClick() {
  const QString folder = FolderEdit->text();
  // Shows the reason and puts focus on the failing field. The caller then returns without accept,
  // so the dialog stays open for a correction.
  const auto refuse = [](QLineEdit* field, const QString& caption, const QString& text) {
    ShowMessageBox(caption, text, TMsgIcon::Information);
    field->setFocus();
  };
  // The checks run in order and stop at the first failure. A folder field of only spaces gets
  // InvalidFolder, and a path that is missing or is not a folder gets FolderNotFound. After that,
  // the trimmed file name must be non-empty and pass IsValidFileName. The title is not checked.
  if (folder.trimmed().isEmpty())
    return refuse(FolderEdit, ProjectSessionTexts::ProjectFolderCaption, ProjectOptionsTexts::InvalidFolder);
  if (!QFileInfo(folder).isDir())
    return refuse(FolderEdit, ProjectSessionTexts::ProjectFolderCaption, ProjectOptionsTexts::FolderNotFound);
  const QString fileName = FileNameEdit->text().trimmed();
  if (fileName.isEmpty() || !IsValidFileName(fileName))
    return refuse(FileNameEdit, ProjectOptionsTexts::FileNameCaption, ProjectOptionsTexts::InvalidFileName);
  accept();
}
