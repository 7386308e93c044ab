// The burn dialog: writes a project folder to a CD, DVD or BD, or saves it as an ISO image file,
// with a log of what it does.
#pragma once

#include <QDialog>
#include <QMetaType>
#include <memory>
#include <vector>

#include "designer/PublishTargets.h"
#include "publish/DiscContent.h"
#include "publish/DiscEngine.h"

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// A list entry's engine value: a drive's index or a write speed.
struct TKVPair {
  int m_nValue = 0;
  QString m_sKey;
  QString GetKey() const { return m_sKey; }
  int GetValue() const { return m_nValue; }
};
Q_DECLARE_METATYPE(TKVPair)

class TCDBurnerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCDBurnerForm(QWidget* parent = nullptr);
  ~TCDBurnerForm() override;

  // Lays out the project folder dir (without the project file proFileName) and shows the dialog
  // modally; false when the engine could not be set up (the dialog is not shown then).
  bool BurnCD(const QString& Dir, const QString& CDLabel, const QString& ProFileName);
  // The same for content prepared elsewhere (a staged build).
  bool BurnContent(const TDiscContent& content);

  // The steps of BurnCD, for callers that show the dialog themselves.
  bool SetupEngine();
  void BuildLayout(const std::vector<TDiscRootEntry>& entries);
  void FillDriveList();

  // Log icons.
  enum TLogIcon { liNone = -1, liFolder = 1, liFile = 2, liInfo = 3, liError = 4, liSuccess = 5 };
  void AddLog(const QString& text, int icon = liNone);

  std::unique_ptr<TDiscEngine> Engine;
  TDiscDevice* mobjDevice = nullptr;
  std::unique_ptr<TDataImage> mobjDataImage;
  TFileLayout* mobjFileLayout = nullptr;
  bool mblnUnloadOk = true;  // no job is running
  bool Writing = false;      // the running job writes a disc (not an ISO file)
  QString VLabel;
  QString ProjectFile;

  QLabel* DriveLabel = nullptr;
  QComboBox* DriveBox = nullptr;
  QLabel* SpeedLabel = nullptr;
  QComboBox* SpeedBox = nullptr;
  QListWidget* DiscInfoList = nullptr;
  QLabel* StatusLabel = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* WriteButton = nullptr;       // &Write
  QPushButton* AbortButton = nullptr;       // &Abort
  QPushButton* SaveIsoButton = nullptr;     // &Save ISO File...
  QPushButton* QuickEraseButton = nullptr;  // &Quick Erase
  QPushButton* EjectButton = nullptr;       // &Eject
  QPushButton* CloseTrayButton = nullptr;   // Close &Tray
  QPushButton* CloseButton = nullptr;       // &Close

  void WriteClick();
  void AbortClick();
  void SaveIsoClick();
  void QuickEraseClick();
  void EjectClick();
  void CloseTrayClick();
  void DriveChanged();
  void SetIdle();
  void SetBusy();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void WriteStatus(TWriteStatus status, int percent);
  void WriteError(TWriteErrorKind kind, const QStringList& details);
  void TrackFileWarning(const QString& file, const QString& description);
  void EraseStatus(TEraseStatus status, int percent);
  void EraseError(const QStringList& details);
  // Closing while a job runs aborts it first; the dialog closes when the job has ended.
  bool HoldClose();
  void JobEnded();

  bool FCloseRequested = false;
  bool FVerifyLogged = false;
};

// Creates the burn dialog, runs it and destroys it.
bool BurnCD(const QString& Dir, const QString& CDLabel, const QString& ProFileName);

// The disc target of publishing: the burn dialog on the project folder the menu was just built
// into, with the label autorun.inf gives.
void PublishToDiscTarget(const TPublishContext& context);
