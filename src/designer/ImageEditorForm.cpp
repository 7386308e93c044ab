/*
 * Turns a file's bytes into a stored picture by testing its leading bytes, names the file suffix
 * and info text for a picture, and holds the image editor dialog with its checkerboard preview.
 * The dialog works on its own copy in FPicture. Load, Clear and Save As act on that copy, and
 * ShowPicture refreshes the preview, the label and the buttons after each change. In Result, the
 * Changed flag and the accepted result decide whether the caller's picture is replaced.
 * EditImageValue runs the dialog over the active window and reads Result afterwards.
 */
#include "designer/ImageEditorForm.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "render/PictureDecode.h"

namespace {
// The enhanced check needs at least 44 bytes, so reading offsets 40 to 43 stays inside the data.
bool IsMetafile(const QByteArray& b) {
  // A placeable Windows metafile, or an enhanced one (" EMF" at offset 40).
  return b.startsWith("\xD7\xCD\xC6\x9A") ||
         (b.size() >= 44 && b.startsWith(QByteArray("\x01\0\0\0", 4)) && b.mid(40, 4) == " EMF");
}

// The formats Qt reads here, as an open dialog's filter.
QString PictureFilter() {
  // Each format QImageReader reports becomes a "*.ext" pattern. The two metafile patterns are
  // added because PictureFromBytes keeps metafiles without decoding them. removeDuplicates drops
  // any repeat.
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  patterns << QStringLiteral("*.emf") << QStringLiteral("*.wmf");
  patterns.removeDuplicates();
  return QStringLiteral("All pictures (%1);;All Files (*)").arg(patterns.join(u' '));
}
}  // namespace

TPicture PictureFromBytes(const QByteArray& bytes) {
  TPicture picture;
  TGraphicKind kind = TGraphicKind::None;
  // The signatures are tested in a fixed order and the first match decides the kind. Only bytes
  // that match none of them are offered to QImageReader, so empty bytes end as an empty picture.
  if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
    kind = TGraphicKind::Png;
  else if (bytes.startsWith("\xFF\xD8\xFF"))
    kind = TGraphicKind::JPEG;
  else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
    kind = TGraphicKind::GIF;
  else if (bytes.startsWith("BM"))
    kind = TGraphicKind::Bitmap;
  else if (bytes.startsWith(QByteArray("\0\0\1\0", 4)))
    kind = TGraphicKind::Icon;
  else if (IsMetafile(bytes))
    kind = TGraphicKind::Metafile;
  else {
    // QBuffer takes a non-const QByteArray pointer, hence the copy. A format Qt can read but none
    // of the above becomes WIC; anything else returns the picture still empty.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (!QImageReader(&buffer).canRead()) return picture;
    kind = TGraphicKind::WIC;
  }
  picture.Kind = kind;
  picture.Data = bytes;
  // Metafiles are kept as they are (nothing here draws them); every other kind must decode.
  if (kind != TGraphicKind::Metafile && DecodePicture(picture).isNull()) picture.Clear();
  return picture;
}

QString PictureFileSuffix(const TPicture& picture) {
  switch (picture.Kind) {
    case TGraphicKind::Png:
      return QStringLiteral("png");
    case TGraphicKind::JPEG:
      return QStringLiteral("jpg");
    case TGraphicKind::GIF:
      return QStringLiteral("gif");
    case TGraphicKind::Bitmap:
      return QStringLiteral("bmp");
    case TGraphicKind::Icon:
      return QStringLiteral("ico");
    case TGraphicKind::Metafile:
      // A metafile that starts with the placeable signature is saved as wmf; any other (the
      // enhanced layout IsMetafile also accepts) is saved as emf.
      return picture.Data.startsWith("\xD7\xCD\xC6\x9A") ? QStringLiteral("wmf") : QStringLiteral("emf");
    default: {
      // WIC pictures take their suffix from the format name QImageReader detects in the stored
      // bytes, or "img" when it detects none.
      QByteArray copy = picture.Data;
      QBuffer buffer(&copy);
      buffer.open(QIODevice::ReadOnly);
      const QByteArray format = QImageReader(&buffer).format();
      return format.isEmpty() ? QStringLiteral("img") : QString::fromLatin1(format);
    }
  }
}

QString PictureInfoText(const TPicture& picture) {
  if (picture.IsEmpty()) return ImageEditorTexts::None;
  const QImage image = DecodePicture(picture);
  // For example, a PNG of 32 by 16 gives its kind name followed by "  [32 X 16]".
  return GraphicKindName(picture) + QStringLiteral("  [%1 X %2]").arg(image.width()).arg(image.height());
}

// ---- preview ----

TImagePreview::TImagePreview(QSize box, QWidget* parent) : QWidget(parent), FBoard(box, QImage::Format_RGB32) {
  setFixedSize(box);
  setAccessibleName(ImageEditorTexts::PreviewName);
  // Drawn once: 8 × 8 squares, white and silver.
  FBoard.fill(Qt::white);
  QPainter p(&FBoard);
  // Rows of 8 alternate their first column: the row at y 0 starts silver at x 8, the row at y 8 at
  // x 0. Each step of 16 leaves a white square between two silver ones.
  for (int y = 0; y < box.height(); y += 8)
    for (int x = (y / 8 % 2) ? 0 : 8; x < box.width(); x += 16) p.fillRect(x, y, 8, 8, QColor(0xC0, 0xC0, 0xC0));
}

void TImagePreview::SetImage(const QImage& image) {
  FImage = image;
  update();
}

QRect TImagePreview::ImageRect() const {
  if (FImage.isNull()) return {};
  QSize size = FImage.size();
  // Only a picture larger than the box in either direction is scaled. For example, 640 × 240 in
  // the 320 × 240 box becomes 320 × 120, placed at y 60. Smaller pictures stay at their own size,
  // centred.
  if (size.width() > width() || size.height() > height()) size = size.scaled(this->size(), Qt::KeepAspectRatio);
  // expandedTo keeps at least one pixel each way, so a very thin picture scaled down still gets a
  // non-empty rectangle.
  return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size.expandedTo({1, 1}));
}

void TImagePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The board is painted first on every paint, so transparent parts of the picture show the
  // checkerboard beneath.
  p.drawImage(0, 0, FBoard);
  if (FImage.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(ImageRect(), FImage);
}

// ---- the dialog ----

TImageEditorForm::TImageEditorForm(const TPicture& picture, bool iconOnly, QWidget* parent)
    : QDialog(parent), FPicture(picture), FIconOnly(iconOnly) {
  setObjectName(QStringLiteral("ImageEditorForm"));
  setWindowTitle(ImageEditorTexts::Caption);
  auto* layout = new QVBoxLayout(this);
  PictureArea = new QScrollArea(this);
  PictureArea->setObjectName(QStringLiteral("PictureArea"));
  PictureArea->setAlignment(Qt::AlignCenter);
  PictureArea->setMinimumSize(BoxW + 8, BoxH + 8);
  PictureArea->setFocusPolicy(Qt::NoFocus);
  // No parent is given here because setWidget hands the preview to the scroll area.
  PicturePreview = new TImagePreview(QSize(BoxW, BoxH));
  PicturePreview->setObjectName(QStringLiteral("PicturePreview"));
  PictureArea->setWidget(PicturePreview);
  layout->addWidget(PictureArea, 1);
  InfoLabel = new QLabel(this);
  InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
  layout->addWidget(InfoLabel);

  layout->addLayout(MakeEditorButtons(this, {LoadButton, SaveAsButton, ClearButton, OkButton, CancelButton},
                                      ImageEditorTexts::Clear, ImageEditorTexts::Cancel));
  connect(OkButton, &QPushButton::clicked, this, &TImageEditorForm::OkClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(LoadButton, &QPushButton::clicked, this, &TImageEditorForm::LoadClick);
  connect(SaveAsButton, &QPushButton::clicked, this, &TImageEditorForm::SaveAsClick);
  connect(ClearButton, &QPushButton::clicked, this, &TImageEditorForm::ClearClick);
  ShowPicture();
}

void TImageEditorForm::ShowPicture() {
  // The picture is decoded again on every refresh; an empty picture shows the bare board.
  PicturePreview->SetImage(FPicture.IsEmpty() ? QImage() : DecodePicture(FPicture));
  InfoLabel->setText(PictureInfoText(FPicture));
  SaveAsButton->setEnabled(!FPicture.IsEmpty());
  ClearButton->setEnabled(!FPicture.IsEmpty());
}

void TImageEditorForm::LoadClick() {
  QString file;
  // In icon mode the open dialog offers only .ico files. Cancelling, or a failed read, leaves the
  // picture and Changed as they were.
  if (!DesignerDialogs().ChooseFile(QString(), FIconOnly ? ImageEditorTexts::IconFilter : PictureFilter(), QString(),
                                    file))
    return;
  QByteArray bytes;
  if (!ReadEditorFile(file, bytes)) return;
  TPicture loaded = PictureFromBytes(bytes);
  // Bytes that are no picture get an error message and keep the current picture.
  if (loaded.IsEmpty()) {
    ShowError(ImageEditorTexts::NotAPicture.arg(file));
    return;
  }
  FPicture = std::move(loaded);
  Changed = true;
  ShowPicture();
}

void TImageEditorForm::SaveAsClick() {
  if (FPicture.IsEmpty()) return;
  const QString suffix = PictureFileSuffix(FPicture);
  QString file;
  if (!DesignerDialogs().ChooseSaveFile(QString(), QStringLiteral("%1 (*.%2)").arg(GraphicKindName(FPicture), suffix),
                                        QString(), file))
    return;
  // A name typed without an extension gets the picture's own suffix, so "logo" for a PNG becomes
  // "logo.png". The stored bytes are written as they are.
  if (QFileInfo(file).suffix().isEmpty()) file += u'.' + suffix;
  WriteEditorFile(file, FPicture.Data);
}

void TImageEditorForm::ClearClick() {
  FPicture.Clear();
  // Clearing counts as a change, so OK then hands an empty picture back to the caller.
  Changed = true;
  ShowPicture();
}

void TImageEditorForm::OkClick() {
  // In icon mode, OK refuses a non-icon picture and keeps the dialog open; an empty picture is let
  // through.
  if (FIconOnly && !FPicture.IsEmpty() && FPicture.Kind != TGraphicKind::Icon) {
    ShowMessageBox(ErrorTexts::InformationCaption, ImageEditorTexts::NotAnIcon, TMsgIcon::Information);
    return;
  }
  accept();
}

bool TImageEditorForm::Result(TPicture& picture) const {
  // Load and Clear set Changed even when the bytes end up the same, so loading the same file again
  // still reports a change.
  if (result() != QDialog::Accepted || !Changed) return false;
  picture = FPicture;
  return true;
}

bool EditImageValue(TPicture& picture, bool iconOnly) {
  TImageEditorForm form(picture, iconOnly, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(picture);
}
