// The grid size dialog: the design grid's width and height, 2 to 99 pixels each.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace GridSizeTexts {
inline const QString Caption = QStringLiteral("Grid Size");
inline const QString GridX = QStringLiteral("Grid Size &X:");
inline const QString GridY = QStringLiteral("Grid Size &Y:");
constexpr int Minimum = 2, Maximum = 99;
}  // namespace GridSizeTexts

class TGridSizeForm : public QDialog {
  Q_OBJECT

 public:
  TGridSizeForm(int gridX, int gridY, QWidget* parent = nullptr);

  QSpinBox* XEdit = nullptr;            // X
  QSpinBox* YEdit = nullptr;            // Y
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel

  // On OK with either value changed: both values and true.
  bool Result(int& gridX, int& gridY) const;

 private:
  int FX, FY;
};

// Runs the dialog; true with both values when either was changed.
bool EditGridSize(int& gridX, int& gridY);
