// The rich text editor: a rich-text object's document edited with a toolbar for the font, its size,
// colour and style, paragraph alignment and bullets. Documents come in and go out through the RTF
// reader and writer the rich-text object itself uses, so the object shows what was edited.
#pragma once

#include <QDialog>
#include <QTextEdit>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTextCharFormat;
class QToolBar;

namespace RichEditorTexts {
inline const QString Caption = QStringLiteral("Rich Editor");
inline const QString Note = QStringLiteral(
    "Note:               To change font properties, select part of the text first, then change the font properties "
    "of the selected item ");
inline const QString Filter = QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)");
inline const QString DefaultFont = QStringLiteral("MS Sans Serif");
inline const QString FontName = QStringLiteral("Font name");
inline const QString FontSize = QStringLiteral("Font size");
inline const QString FontColor = QStringLiteral("Font colour");
inline const QString EditorName = QStringLiteral("Rich text");
inline const QString Bold = QStringLiteral("Bold");
inline const QString Italic = QStringLiteral("Italic");
inline const QString Underline = QStringLiteral("Underline");
inline const QString AlignLeft = QStringLiteral("Align Left");
inline const QString AlignCenter = QStringLiteral("Center");
inline const QString AlignRight = QStringLiteral("Align Right");
inline const QString Bullets = QStringLiteral("Bullets");
inline const QString Cut = QStringLiteral("Cut");
inline const QString Copy = QStringLiteral("Copy");
inline const QString Paste = QStringLiteral("Paste");
inline const QString Undo = QStringLiteral("Undo");
inline const QString Font = QStringLiteral("Font...");
inline const QString CustomColor = QStringLiteral("Custom...");
constexpr int Margin = 6;
}  // namespace RichEditorTexts

// The edit control: 6 pixels free left and right of the text.
class TRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit TRichEdit(QWidget* parent = nullptr);
  QMargins Margins() const { return viewportMargins(); }
};

class TRichEditorForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRichEditorForm(QWidget* parent = nullptr);

  QToolBar* FontBar = nullptr;    // font name, size and colour
  QToolBar* FormatBar = nullptr;  // style, paragraph, clipboard and font buttons
  QComboBox* FontName = nullptr;
  QComboBox* FontSize = nullptr;
  QComboBox* FontColor = nullptr;
  QAction *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr;
  QAction *LeftAlign = nullptr, *CenterAlign = nullptr, *RightAlign = nullptr, *BulletsButton = nullptr;
  QAction *CutButton = nullptr, *CopyButton = nullptr, *PasteButton = nullptr, *UndoButton = nullptr;
  QAction* FontButton = nullptr;
  TRichEdit* TextEdit = nullptr;
  QLabel* NoteLabel = nullptr;          // the note
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel
  QPushButton* LoadButton = nullptr;    // Load
  QPushButton* SaveAsButton = nullptr;  // Save As
  QPushButton* ClearButton = nullptr;   // Clear

  // The document of a rich-text object (RTF, or plain text) into the editor; not modified yet.
  void SetDocument(const QByteArray& document, bool plainText);
  // On OK after the text was modified: the document as RTF (no longer plain text) and true.
  bool Result(QByteArray& document, bool& plainText) const;

  void LoadClick();
  void SaveAsClick();
  void ClearClick();
  void FontClick();
  void BulletsClick();

  // Applies format to the selection, or to what is typed next when nothing is selected.
  void MergeFormat(const QTextCharFormat& format);

 private:
  void UpdateToolbar();
  void UpdatePaste();
  void ApplyFontName();
  void ApplyFontSize();
  void ApplyColor(int index);

  bool FShowing = false;
};

bool EditRichTextDocument(QByteArray& document, bool& plainText);
