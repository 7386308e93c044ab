// View ▸ "Preview on Screen...": the page being designed as a viewer sees it on a chosen screen
// (a laptop, a high-density screen at its scaling, a phone in the web menu, or a size of the
// author's own), fitted, cut off or filling the screen as the player does it. A window of its own
// beside the designer, not modal: it draws the page as it was when the screen was chosen.
#pragma once

#include <QDialog>
#include <QImage>

#include "model/PageStream.h"
#include "model/ScreenSettings.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TMainForm;
struct TScreenProfile;

namespace ScreenPreviewTexts {
inline const QString Caption = QStringLiteral("Preview on Screen");
inline const QString Command = QStringLiteral("Preview on &Screen...");
inline const QString ScreenLabel = QStringLiteral("&Screen:");
inline const QString OwnScreen = QStringLiteral("Own size");
inline const QString WidthLabel = QStringLiteral("&Width:");
inline const QString HeightLabel = QStringLiteral("&Height:");
inline const QString ScalingLabel = QStringLiteral("Sc&aling:");
inline const QString Picture = QStringLiteral("The page on the screen");
inline const QString Close = QStringLiteral("Close");
}  // namespace ScreenPreviewTexts

class TScreenPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // pageBytes: the page's stream; pageIndex decides whether it fills a full-screen menu's screen.
  TScreenPreviewDialog(const QString& pageName, QByteArray pageBytes, int pageIndex, const TScreenSettings& settings,
                       const QString& projectFolder, QWidget* parent = nullptr);

  QComboBox* ScreenList = nullptr;  // the common screens, then the author's own size
  QSpinBox* OwnWidth = nullptr;
  QSpinBox* OwnHeight = nullptr;
  QComboBox* OwnScaling = nullptr;  // 100 % to 300 %
  QLabel* PictureLabel = nullptr;
  QLabel* SummaryLabel = nullptr;  // what the viewer gets: "shown at 80 %: ..."
  QPushButton* CloseButton = nullptr;

  // The screen chosen now.
  TScreenProfile ChosenScreen() const;
  // The picture drawn for it (at the screen's own pixels).
  const QImage& Shown() const { return FShown; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Redraw();
  void ShowPicture();

  QString FPageName;
  QByteArray FPageBytes;
  int FPageIndex = 0;
  TScreenSettings FSettings;
  QString FFolder;
  QImage FShown;
};

// Adds "Preview on Screen..." to the View menu and to the design surface's context menu: it shows
// the page being designed, as it is now, in a new preview window.
void InstallScreenPreview(TMainForm& form);
