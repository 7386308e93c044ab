// The colour picker: a palette of 70 colours, the named colours in a colour box, the platform's
// colour dialog for any other colour, and a preview with the colour's components.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <optional>

#include "model/Types.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace SelectColorTexts {
inline const QString Caption = QStringLiteral("Select Color");
inline const QString Custom = QStringLiteral("Custom...");
inline const QString Info = QStringLiteral("R: %1 G: %2 B: %3  HEX: %4");
inline const QString PaletteName = QStringLiteral("Colour palette");
inline const QString PreviewName = QStringLiteral("Selected colour");
inline const QString ColorBoxLabel = QStringLiteral("&Named colour:");
}  // namespace SelectColorTexts

namespace ColorPalette {
constexpr int Columns = 10, Rows = 7;
constexpr int SwatchW = 35, SwatchH = 30;
// The outline between swatches, and a grey that is never a choice either.
constexpr TColor Outline = 1, Ignored = 0x7F7F7F;
// Row by row, in stored colour notation ($BBGGRR).
extern const std::array<TColor, Columns * Rows> Colors;
}  // namespace ColorPalette

// "R: … G: … B: …  HEX: …": system colours give their current RGB; the hexadecimal is the stored
// value.
QString ColorInfoText(TColor color);

// The palette: swatches drawn from the 10 × 7 palette picture, outlined in colour 1. A click picks
// the colour under the pointer; the arrow keys move between swatches and Space picks one.
class TColorPaletteView : public QWidget {
  Q_OBJECT

 public:
  explicit TColorPaletteView(QWidget* parent = nullptr);
  // The 10 × 7 picture: one pixel a swatch.
  const QImage& PalettePicture() const { return FPalette; }
  // The colour a click at point picks; none on the outline or on ignored pixels.
  std::optional<TColor> ColorAt(QPoint point) const;

 Q_SIGNALS:
  void ColorPicked(TColor color);
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QImage FPalette;
  QImage FShown;  // what is drawn: swatches and outline
  int FFocus = 0;
};

class TSelectColorForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectColorForm(TColor color, QWidget* parent = nullptr);

  TColorPaletteView* Palette = nullptr;
  QComboBox* ColorBox = nullptr;
  QFrame* Preview = nullptr;            // preview
  QLabel* ComponentsLabel = nullptr;    // components
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel
  QPushButton* CustomButton = nullptr;  // Custom...

  TColor Selected() const { return FSelected; }
  void SelectColor(TColor color);
  void CustomClick();

  // On OK with a colour other than the one passed in: that colour and true.
  bool Result(TColor& color) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelected();

  TColor FInitial, FSelected;
  bool FShowing = false;
};

bool SelectColorValue(TColor& color);
