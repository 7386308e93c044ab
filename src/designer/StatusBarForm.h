// The status bar editor: one row per panel of a page's status bar, with its caption, alignment and
// width; written back on OK after a change.
#pragma once

#include <QDialog>
#include <vector>

#include "model/PageStream.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace StatusBarTexts {
inline const QString Caption = QStringLiteral("Status Bar Panels Editor");
inline const QString Name = QStringLiteral("Name");
inline const QString PanelCaption = QStringLiteral("Caption");
inline const QString Alignment = QStringLiteral("Alignment");
inline const QString Width = QStringLiteral("Width");
inline const QString PanelPrefix = QStringLiteral("Panel");
inline const QString Left = QStringLiteral("Left");
inline const QString Center = QStringLiteral("Center");
inline const QString Right = QStringLiteral("Right");
inline const QString CaptionLabel = QStringLiteral("Caption:");
inline const QString AlignmentLabel = QStringLiteral("Alignment:");
inline const QString WidthLabel = QStringLiteral("Width:");
inline const QString Add = QStringLiteral("&Add");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString Clear = QStringLiteral("C&lear");
inline const QString ListName = QStringLiteral("Panels");
constexpr int NewWidth = 100;
constexpr int MinWidth = 1, MaxWidth = 9999;
}  // namespace StatusBarTexts

class TStatusBarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TStatusBarForm(const std::vector<TStatusPanel>& panels, QWidget* parent = nullptr);

  // Columns: Name, Caption, Alignment, Width.
  QTreeWidget* PanelList = nullptr;
  QLineEdit* CaptionEdit = nullptr;     // caption
  QComboBox* AlignmentBox = nullptr;    // alignment
  QSpinBox* WidthEdit = nullptr;        // width
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel
  QPushButton* AddButton = nullptr;     // Add
  QPushButton* DeleteButton = nullptr;  // Delete
  QPushButton* ClearButton = nullptr;   // Clear

  bool Changed = false;

  void AddClick();
  void DeleteClick();
  void ClearClick();

  // The panels the rows describe.
  std::vector<TStatusPanel> Panels() const;
  // On OK after a change: the panels and true.
  bool Result(std::vector<TStatusPanel>& panels) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelected();
  // The caption box's text into the selected row (typing, Enter, leaving the box).
  void CommitCaption();
  void Renumber();
  void UpdateButtons();

  bool FShowing = false;
};

bool EditStatusBarPanels(std::vector<TStatusPanel>& panels);
