// The publish dialog: where the built menu goes (one radio button per publish target) and the
// disc's information (the executable's name, the label and icon through "Edit...").
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace PublishFormTexts {
inline const QString Side = QStringLiteral("Publish");
inline const QString TargetGroup = QStringLiteral("Build && Publish Target");
inline const QString DiscGroup = QStringLiteral("CD Information");
inline const QString ExecutableLabel = QStringLiteral("Executable File Name:");
inline const QString LabelAndIcon = QStringLiteral("CD Label and CD Icon:");
inline const QString Edit = QStringLiteral("Edit...");
}  // namespace PublishFormTexts

class TPublishForm : public QDialog {
  Q_OBJECT

 public:
  TPublishForm(const QString& projectFolder, QWidget* parent = nullptr);

  // The chosen target's id.
  QString Target() const;
  bool Ok = false;  // closed with OK

  std::vector<QRadioButton*> RadioButtons;  // one per target, in PublishTargets() order
  QLabel* ProgramNameLabel = nullptr;       // the executable's name
  QPushButton* EditNameButton = nullptr;    // "Edit..."
  QPushButton* OkButton = nullptr;          // OK
  QPushButton* CancelButton = nullptr;      // Cancel

 private:
  QString FProjectFolder;
};
