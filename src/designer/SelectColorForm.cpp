/*
 * Picks a colour from a 10 × 7 palette, a list of named colours or the platform's colour dialog.
 * Every route ends in SelectColor, which stores FSelected, points the colour box at the matching
 * name or the custom entry, and refreshes the preview and components. FShowing stops the colour
 * box's own change signal from running while SelectColor moves it. Result reports a colour only
 * after OK, and only if it differs from the one passed in.
 */
#include "designer/SelectColorForm.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"
#include "render/ColorNames.h"
#include "render/Colors.h"

const std::array<TColor, ColorPalette::Columns * ColorPalette::Rows> ColorPalette::Colors{{
    0xFFFFFF, 0xCCCCFF, 0x99CCFF, 0x99FFFF, 0xCCFFFF, 0x99FF99, 0xFFFF99, 0xFFFFCC, 0xFFCCCC, 0xFFCCFF,  //
    0xCCCCCC, 0x6666FF, 0x6699FF, 0x66FFFF, 0x33FFFF, 0x99FF66, 0xFFFF33, 0xFFFF66, 0xFF9999, 0xFF99FF,  //
    0xC0C0C0, 0x0000FF, 0x0099FF, 0x66CCFF, 0x00FFFF, 0x33FF33, 0xCCCC66, 0xFFCC33, 0xCC6666, 0xCC66CC,  //
    0x999999, 0x0000CC, 0x0066FF, 0x33CCFF, 0x00CCFF, 0x00CC33, 0xCCCC00, 0xFF6633, 0xFF3366, 0xCC33CC,  //
    0x666666, 0x000099, 0x0066CC, 0x3399CC, 0x009999, 0x009900, 0x999933, 0xFF3333, 0xCC0066, 0x993399,  //
    0x333333, 0x000066, 0x003399, 0x336699, 0x006666, 0x006600, 0x666633, 0x990000, 0x993333, 0x663366,  //
    0x000000, 0x000033, 0x003366, 0x333366, 0x003333, 0x003300, 0x333300, 0x660000, 0x990033, 0x330033,  //
}};

QString ColorInfoText(TColor color) {
  const QRgb rgb = ColorToRGB(color);
  // The components come from ColorToRGB. The hex part is the stored value padded to eight
  // upper-case digits, so a stored 0xFF shows as "000000FF".
  return SelectColorTexts::Info.arg(qRed(rgb))
      .arg(qGreen(rgb))
      .arg(qBlue(rgb))
      .arg(QStringLiteral("%1").arg(color, 8, 16, QChar(u'0')).toUpper());
}

// ---- palette ----

TColorPaletteView::TColorPaletteView(QWidget* parent)
    : QWidget(parent),
      FPalette(ColorPalette::Columns, ColorPalette::Rows, QImage::Format_RGB32),
      FShown(ColorPalette::Columns * ColorPalette::SwatchW + 1, ColorPalette::Rows * ColorPalette::SwatchH + 1,
             QImage::Format_RGB32) {
  using namespace ColorPalette;
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c) FPalette.setPixel(c, r, ColorToRGB(Colors[r * Columns + c]));
  // The whole picture starts in the outline colour. Each swatch then leaves its first row and
  // column, plus the one extra row and column at the end, as outline. For column 0, x runs from 1
  // to 34, so x = 0 and x = 35 stay outline.
  FShown.fill(ToQColor(Outline));
  QPainter p(&FShown);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c)
      p.fillRect(c * SwatchW + 1, r * SwatchH + 1, SwatchW - 1, SwatchH - 1, QColor(FPalette.pixel(c, r)));
  p.end();
  setFixedSize(FShown.size());
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(SelectColorTexts::PaletteName);
}

std::optional<TColor> TColorPaletteView::ColorAt(QPoint point) const {
  // Outside the drawn picture nothing is picked.
  if (!FShown.rect().contains(point)) return std::nullopt;
  const TColor color = RGBToColor(FShown.pixel(point));
  // Pixels on the lines between swatches read as Outline and are refused, like the Ignored grey.
  if (color == ColorPalette::Outline || color == ColorPalette::Ignored) return std::nullopt;
  return color;
}

void TColorPaletteView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, FShown);
  if (hasFocus()) {
    using namespace ColorPalette;
    // The swatch rectangle includes its surrounding outline. For FFocus 12 it is column 2, row 1:
    // (70, 30), size 36 × 31. The dotted frame is then drawn inset inside it.
    const QRect swatch((FFocus % Columns) * SwatchW, (FFocus / Columns) * SwatchH, SwatchW + 1, SwatchH + 1);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(swatch.adjusted(2, 2, -3, -3));
  }
}

void TColorPaletteView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // Only the left button picks.
  if (event->button() != Qt::LeftButton) return;
  if (const auto color = ColorAt(point)) {
    using namespace ColorPalette;
    // The focus follows the clicked swatch, so arrow keys continue from it. A click at (80, 65)
    // gives row 2, column 2, so FFocus is 22. The clamps keep the index inside the grid on the
    // extra last pixel row and column.
    FFocus = std::clamp(point.y() / SwatchH, 0, Rows - 1) * Columns + std::clamp(point.x() / SwatchW, 0, Columns - 1);
    update();
    Q_EMIT ColorPicked(*color);
  }
}

void TColorPaletteView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press that came before has already picked the colour, so a double click only closes the
  // dialog with OK.
  if (event->button() == Qt::LeftButton) Q_EMIT DoubleClicked();
}

void TColorPaletteView::keyPressEvent(QKeyEvent* event) {
  using namespace ColorPalette;
  int c = FFocus % Columns, r = FFocus / Columns;
  switch (event->key()) {
    case Qt::Key_Left:
      // At an edge the position stays put, but ColorPicked is still emitted for the same swatch
      // below.
      c = std::max(0, c - 1);
      break;
    case Qt::Key_Right:
      c = std::min(Columns - 1, c + 1);
      break;
    case Qt::Key_Up:
      r = std::max(0, r - 1);
      break;
    case Qt::Key_Down:
      r = std::min(Rows - 1, r + 1);
      break;
    case Qt::Key_Space:
      // Space picks the focused swatch without moving.
      Q_EMIT ColorPicked(Colors[FFocus]);
      return;
    default:
      // Other keys, such as Tab, go to the base handler so focus moves on as usual.
      QWidget::keyPressEvent(event);
      return;
  }
  FFocus = r * Columns + c;
  update();
  Q_EMIT ColorPicked(Colors[FFocus]);
}

// ---- the dialog ----

namespace {
QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  // The rectangle 0..15 × 0..11 outlines the outermost pixels of the 16 × 12 swatch.
  p.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}
}  // namespace

TSelectColorForm::TSelectColorForm(TColor color, QWidget* parent) : QDialog(parent), FInitial(color), FSelected(color) {
  setObjectName(QStringLiteral("SelectColorForm"));
  setWindowTitle(SelectColorTexts::Caption);
  auto* layout = new QHBoxLayout(this);
  Palette = new TColorPaletteView(this);
  Palette->setObjectName(QStringLiteral("Palette"));
  layout->addWidget(Palette, 0, Qt::AlignTop);

  auto* side = new QVBoxLayout;
  auto* boxLabel = new QLabel(SelectColorTexts::ColorBoxLabel, this);
  ColorBox = new QComboBox(this);
  ColorBox->setObjectName(QStringLiteral("ColorBox"));
  boxLabel->setBuddy(ColorBox);
  // The custom entry first, holding whatever colour has no name.
  ColorBox->addItem(Swatch(color), ColorNameTexts::Custom, QVariant::fromValue(uint(color)));
  for (const TNamedColor& named : NamedColors())
    ColorBox->addItem(Swatch(named.Value), named.Name, QVariant::fromValue(uint(named.Value)));
  ColorBox->setMaxVisibleItems(16);
  side->addWidget(boxLabel);
  side->addWidget(ColorBox);
  Preview = new QFrame(this);
  Preview->setObjectName(QStringLiteral("Preview"));
  Preview->setFrameShape(QFrame::Panel);
  Preview->setFrameShadow(QFrame::Sunken);
  Preview->setAutoFillBackground(true);
  Preview->setMinimumSize(120, 60);
  Preview->setAccessibleName(SelectColorTexts::PreviewName);
  Preview->setCursor(Qt::PointingHandCursor);
  Preview->installEventFilter(this);
  side->addWidget(Preview);
  ComponentsLabel = new QLabel(this);
  ComponentsLabel->setObjectName(QStringLiteral("ComponentsLabel"));
  side->addWidget(ComponentsLabel);
  CustomButton = new QPushButton(SelectColorTexts::Custom, this);
  side->addWidget(CustomButton);
  side->addStretch();
  const TOkCancel okCancel = MakeOkCancel(this, Qt::Vertical);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  side->addWidget(okCancel.Box);
  layout->addLayout(side);

  connect(Palette, &TColorPaletteView::ColorPicked, this, &TSelectColorForm::SelectColor);
  connect(Palette, &TColorPaletteView::DoubleClicked, this, &QDialog::accept);
  connect(ColorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Skipped while SelectColor moves the box, since SelectColor shows the colour itself
    // afterwards, and when the box reports no current entry.
    if (FShowing || index < 0) return;
    FSelected = ColorBox->itemData(index).toUInt();
    ShowSelected();
  });
  connect(CustomButton, &QPushButton::clicked, this, &TSelectColorForm::CustomClick);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Points the box and the preview at the starting colour.
  SelectColor(color);
}

void TSelectColorForm::SelectColor(TColor color) {
  FSelected = color;
  FShowing = true;
  int index = -1;
  // The search starts at 1 so the custom entry never counts as a name. The first named entry with
  // an equal value wins.
  for (int i = 1; i < ColorBox->count() && index < 0; ++i)
    if (ColorBox->itemData(i).toUInt() == color) index = i;
  if (index < 0) {
    index = 0;
    // A colour with no name goes into the custom entry, along with a swatch of it.
    ColorBox->setItemData(0, QVariant::fromValue(uint(color)));
    ColorBox->setItemIcon(0, Swatch(color));
  }
  ColorBox->setCurrentIndex(index);
  FShowing = false;
  ShowSelected();
}

void TSelectColorForm::ShowSelected() {
  QPalette palette = Preview->palette();
  palette.setColor(QPalette::Window, ToQColor(FSelected));
  Preview->setPalette(palette);
  ComponentsLabel->setText(ColorInfoText(FSelected));
}

void TSelectColorForm::CustomClick() {
  QColorDialog dialog(ToQColor(FSelected), this);
  // Cancelling the platform dialog keeps the current selection.
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const QColor chosen = dialog.currentColor();
  if (chosen.isValid()) SelectColor(RGBToColor(chosen.rgb()));
}

bool TSelectColorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Preview && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    CustomClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TSelectColorForm::Result(TColor& color) const {
  // False after Cancel or when the user ends on the colour passed in.
  if (result() != QDialog::Accepted || FSelected == FInitial) return false;
  color = FSelected;
  return true;
}

bool SelectColorValue(TColor& color) {
  TSelectColorForm form(color, QApplication::activeWindow());
  // The dialog's parent is whichever window is active. color is written only when Result reports a
  // new colour.
  RunDialog(form);
  return form.Result(color);
}
