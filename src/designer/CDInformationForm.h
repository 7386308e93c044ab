// The disc label and icon dialog: edits the "label" and "icon" of the project folder's autorun.inf
// (and the same in .xdg-volume-info for Linux desktops).
#pragma once

#include <QDialog>

#include "publish/DiscContent.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TCDInformationForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCDInformationForm(QWidget* parent = nullptr);

  // Reads the label and icon of projectFolder, shows the dialog modally and writes what changed on
  // OK; true when something was written.
  bool DoCDInformation(const QString& projectFolder);

  // The steps of DoCDInformation around the modal part.
  bool Load(const QString& projectFolder);
  bool Apply();

  bool Ok = false;
  bool LabelChanged = false;
  QString IconFile;
  bool IconFileChanged = false;

  QLabel* DiscLabelCaption = nullptr;
  QLineEdit* DiscLabelEdit = nullptr;
  QLabel* IconCaption = nullptr;
  QLabel* IconPreview = nullptr;
  QPushButton* SelectIconButton = nullptr;  // &Select...
  QPushButton* OkButton = nullptr;          // &OK
  QPushButton* CancelButton = nullptr;      // &Cancel

  void SelectIconClick();
  void OkClick();

 private:
  void ShowIcon(const QString& file);
  QString FFolder;
  TCDInformation FRead;
};

// Creates the dialog, runs DoCDInformation and releases it.
bool ShowCDInformation(const QString& projectFolder);
