// The image editor: a picture shown on a checkerboard, loaded from a file, saved or cleared. In icon
// mode it accepts only an icon (or no picture).
#pragma once

#include <QDialog>
#include <QImage>

#include "model/Stream.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace ImageEditorTexts {
inline const QString Caption = QStringLiteral("Image Editor");
inline const QString None = QStringLiteral("[None]");
inline const QString Clear = QStringLiteral("&Clear");
inline const QString Cancel = QStringLiteral("Cancel");
inline const QString IconFilter = QStringLiteral("Icons (*.ico)");
inline const QString NotAnIcon = QStringLiteral("The image is not an icon.");
inline const QString NotAPicture = QStringLiteral("The file \"%1\" is not a picture.");
inline const QString PreviewName = QStringLiteral("Picture");
}  // namespace ImageEditorTexts

// The stored picture of a file's bytes, its kind told by the bytes themselves (PNG, JPEG, GIF,
// bitmap, icon, metafile; any other format Qt reads is kept as a WIC picture). Empty when the bytes
// are no picture.
TPicture PictureFromBytes(const QByteArray& bytes);
// The file extension ("png") a picture is saved under.
QString PictureFileSuffix(const TPicture& picture);
// "[None]", or the kind name, two spaces and "[W X H]".
QString PictureInfoText(const TPicture& picture);

// The checkerboard of 8 × 8 squares, white and silver, with the picture on top: centred at its own
// size when it fits, else scaled down into the box keeping its proportions.
class TImagePreview : public QWidget {
  Q_OBJECT

 public:
  TImagePreview(QSize box, QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  // Where the picture is drawn (empty without one).
  QRect ImageRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FBoard;
  QImage FImage;
};

class TImageEditorForm : public QDialog {
  Q_OBJECT

 public:
  TImageEditorForm(const TPicture& picture, bool iconOnly, QWidget* parent = nullptr);

  QScrollArea* PictureArea = nullptr;
  TImagePreview* PicturePreview = nullptr;
  QLabel* InfoLabel = nullptr;          // kind and size
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel
  QPushButton* LoadButton = nullptr;    // Load
  QPushButton* SaveAsButton = nullptr;  // Save As
  QPushButton* ClearButton = nullptr;   // Clear

  bool Changed = false;
  const TPicture& Picture() const { return FPicture; }

  void LoadClick();
  void SaveAsClick();
  void ClearClick();
  void OkClick();

  // On OK after a change: the dialog's picture (possibly empty) and true.
  bool Result(TPicture& picture) const;

  static constexpr int BoxW = 320, BoxH = 240;

 private:
  void ShowPicture();

  TPicture FPicture;
  bool FIconOnly;
};

bool EditImageValue(TPicture& picture, bool iconOnly);
