// The text editor: a multi-line text edited in a memo, loaded from or saved to a text file.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace TextEditorTexts {
inline const QString Caption = QStringLiteral("Text Editor");
inline const QString Filter = QStringLiteral("Text file (*.txt)");
inline const QString MemoName = QStringLiteral("Text");
}  // namespace TextEditorTexts

// Text from a text file's bytes: UTF-8 or UTF-16 by their byte order mark, else UTF-8 when the bytes
// are valid UTF-8, else one byte a character in the Windows Western code page.
QString DecodeTextFile(const QByteArray& bytes);

class TTextEditorForm : public QDialog {
  Q_OBJECT

 public:
  // text: lines separated by CR LF (a lone CR or LF also breaks a line).
  explicit TTextEditorForm(const QString& text, QWidget* parent = nullptr);

  QPlainTextEdit* TextEdit = nullptr;
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel
  QPushButton* LoadButton = nullptr;    // Load
  QPushButton* SaveAsButton = nullptr;  // Save As
  QPushButton* ClearButton = nullptr;   // Clear

  bool Changed = false;

  void LoadClick();
  void SaveAsClick();
  void ClearClick();

  // On OK after a change: the memo's lines joined with CR LF, and true.
  bool Result(QString& text) const;

 private:
  bool FShowing = false;
};

bool EditTextValue(QString& text);
