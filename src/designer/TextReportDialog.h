// A report the author reads before going on and may want to keep (what a browser does differently
// in a web menu): the text in a read-only box that takes the keyboard, with "Copy" and "Close".
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace TextReportTexts {
inline const QString Copy = QStringLiteral("&Copy");
inline const QString Close = QStringLiteral("&Close");
}  // namespace TextReportTexts

class TTextReportDialog : public QDialog {
  Q_OBJECT

 public:
  TTextReportDialog(const QString& caption, const QString& text, QWidget* parent = nullptr);

  QPlainTextEdit* Text = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* CloseButton = nullptr;
};
