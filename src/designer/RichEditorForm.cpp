/*
 * A dialog that edits rich text: a row of boxes for font name, size and colour, a row of format
 * buttons, the text control and Load, Save As, Clear, OK and Cancel. EditRichTextDocument loads
 * the bytes with SetDocument, runs the dialog and takes RTF back through Result only when it was
 * accepted and changed. Toolbar choices reach the text through MergeFormat, which merges into the
 * current character format. UpdateToolbar runs on every cursor or format change to show the format
 * at the cursor, and sets FShowing meanwhile; the format handlers return while it is set. Cut,
 * Copy, Undo and Paste are enabled from the text control's and clipboard's signals.
 */
#include "designer/RichEditorForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"
#include "designer/TextEditorForm.h"
#include "model/Globals.h"
#include "objects/Rtf.h"
#include "render/ColorNames.h"
#include "render/Colors.h"

namespace {

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  // A 1-pixel pen on a 15 by 11 rectangle covers the pixmap's outermost pixels, giving a black
  // frame around the colour.
  p.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

// A toolbar button; glyph is its text when it has no picture. The button is read out by name.
QAction* ToolAction(QToolBar* bar, const QString& glyph, const QString& name, const QKeySequence& key,
                    bool checkable = false, const QIcon& icon = {}) {
  QAction* action = bar->addAction(icon, glyph);
  // Example: the tooltip reads "name (Ctrl+B)" in the platform's own key text; with no key it is
  // the name alone.
  action->setToolTip(key.isEmpty() ? name
                                   : name + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + u')');
  action->setShortcut(key);
  action->setCheckable(checkable);
  action->setObjectName(name);
  // The tool button exists only once the action is on the bar, so it is looked up after addAction.
  if (QWidget* button = bar->widgetForAction(action)) button->setAccessibleName(name);
  return action;
}

// Paragraph pictures: lines aligned left, centred or right, or a bullet list.
QIcon ParagraphIcon(int kind) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(0x30, 0x30, 0x38), 1));
  // Four lines at y 3, 6, 9 and 12. Kind 0 starts at x 2; kind 1 centres on 8 (width 8 runs 4 to
  // 12); kind 2 ends at 14 (width 6 runs 8 to 14). Kind 3 draws a 2 by 2 bullet and a line from 6
  // to 14 instead.
  const int widths[] = {12, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int y = 3 + i * 3;
    if (kind == 3) {
      p.fillRect(2, y - 1, 2, 2, QColor(0x30, 0x30, 0x38));
      p.drawLine(6, y, 14, y);
      continue;
    }
    const int w = widths[i];
    const int x = kind == 0 ? 2 : kind == 1 ? 8 - w / 2 : 14 - w;
    p.drawLine(x, y, x + w, y);
  }
  return QIcon(pixmap);
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
  setViewportMargins(RichEditorTexts::Margin, 0, RichEditorTexts::Margin, 0);
  // The margins in the text's own background.
  setAutoFillBackground(true);
  // The auto-filled window area, which shows in the margins, takes the text's Base colour.
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  setPalette(p);
}

TRichEditorForm::TRichEditorForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RichEditorForm"));
  setWindowTitle(RichEditorTexts::Caption);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);

  FontBar = new QToolBar(this);
  FontBar->setObjectName(QStringLiteral("FontBar"));
  FontName = new QComboBox(FontBar);
  FontName->setObjectName(QStringLiteral("FontName"));
  FontName->setAccessibleName(RichEditorTexts::FontName);
  // Editable with NoInsert: a typed name or size is applied on Return but never added to the list.
  FontName->setEditable(true);
  FontName->setInsertPolicy(QComboBox::NoInsert);
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  FontName->addItems(families);
  FontName->setMinimumContentsLength(12);
  FontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FontBar->addWidget(FontName);
  FontSize = new QComboBox(FontBar);
  FontSize->setObjectName(QStringLiteral("FontSize"));
  FontSize->setAccessibleName(RichEditorTexts::FontSize);
  FontSize->setEditable(true);
  FontSize->setInsertPolicy(QComboBox::NoInsert);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    FontSize->addItem(QString::number(size));
  FontSize->setMinimumContentsLength(3);
  FontBar->addWidget(FontSize);
  FontColor = new QComboBox(FontBar);
  FontColor->setObjectName(QStringLiteral("FontColor"));
  FontColor->setAccessibleName(RichEditorTexts::FontColor);
  // Each item's data is the colour as a uint; ApplyColor and UpdateToolbar compare against it.
  for (const TNamedColor& named : NamedColors()) {
    if (named.Value == clNone) continue;
    FontColor->addItem(Swatch(named.Value), named.Name, QVariant::fromValue(uint(named.Value)));
  }
  // The custom colour must stay the last item: ApplyColor and UpdateToolbar find it as count() -
  // 1.
  FontColor->addItem(RichEditorTexts::CustomColor);
  FontColor->setMaxVisibleItems(16);
  FontBar->addWidget(FontColor);
  layout->addWidget(FontBar);
  // The buttons on a second row, so that everything shows in the window's first size.
  FormatBar = new QToolBar(this);
  FormatBar->setObjectName(QStringLiteral("FormatBar"));
  layout->addWidget(FormatBar);

  BoldButton = ToolAction(FormatBar, QStringLiteral("B"), RichEditorTexts::Bold, QKeySequence::Bold, true);
  ItalicButton = ToolAction(FormatBar, QStringLiteral("I"), RichEditorTexts::Italic, QKeySequence::Italic, true);
  UnderlineButton =
      ToolAction(FormatBar, QStringLiteral("U"), RichEditorTexts::Underline, QKeySequence::Underline, true);
  QFont bold = BoldButton->font();
  bold.setBold(true);
  BoldButton->setFont(bold);
  QFont italic = ItalicButton->font();
  italic.setItalic(true);
  ItalicButton->setFont(italic);
  QFont underline = UnderlineButton->font();
  underline.setUnderline(true);
  UnderlineButton->setFont(underline);
  for (QAction* a : {BoldButton, ItalicButton, UnderlineButton})
    if (QWidget* button = FormatBar->widgetForAction(a)) button->setFont(a->font());
  FormatBar->addSeparator();
  // The group makes the three alignment buttons exclusive: checking one unchecks the others.
  auto* alignments = new QActionGroup(this);
  LeftAlign = ToolAction(FormatBar, RichEditorTexts::AlignLeft, RichEditorTexts::AlignLeft,
                         QKeySequence(Qt::CTRL | Qt::Key_L), true, ParagraphIcon(0));
  CenterAlign = ToolAction(FormatBar, RichEditorTexts::AlignCenter, RichEditorTexts::AlignCenter,
                           QKeySequence(Qt::CTRL | Qt::Key_E), true, ParagraphIcon(1));
  RightAlign = ToolAction(FormatBar, RichEditorTexts::AlignRight, RichEditorTexts::AlignRight,
                          QKeySequence(Qt::CTRL | Qt::Key_R), true, ParagraphIcon(2));
  for (QAction* a : {LeftAlign, CenterAlign, RightAlign}) alignments->addAction(a);
  BulletsButton = ToolAction(FormatBar, RichEditorTexts::Bullets, RichEditorTexts::Bullets,
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), true, ParagraphIcon(3));
  FormatBar->addSeparator();
  // The edit control handles the clipboard and undo keys itself; these buttons only click.
  CutButton = ToolAction(FormatBar, RichEditorTexts::Cut, RichEditorTexts::Cut, {});
  CopyButton = ToolAction(FormatBar, RichEditorTexts::Copy, RichEditorTexts::Copy, {});
  PasteButton = ToolAction(FormatBar, RichEditorTexts::Paste, RichEditorTexts::Paste, {});
  UndoButton = ToolAction(FormatBar, RichEditorTexts::Undo, RichEditorTexts::Undo, {});
  FormatBar->addSeparator();
  FontButton = ToolAction(FormatBar, RichEditorTexts::Font, RichEditorTexts::Font, QKeySequence(Qt::CTRL | Qt::Key_D));

  TextEdit = new TRichEdit(this);
  TextEdit->setObjectName(QStringLiteral("TextEdit"));
  TextEdit->setAccessibleName(RichEditorTexts::EditorName);
  // Tab types a tab in the text instead of moving focus.
  TextEdit->setTabChangesFocus(false);
  QFont defaultFont(RichEditorTexts::DefaultFont);
  // The default family at the application font's size, used wherever the text sets no font of its
  // own.
  defaultFont.setPointSizeF(QApplication::font().pointSizeF());
  TextEdit->document()->setDefaultFont(defaultFont);
  layout->addWidget(TextEdit, 1);

  NoteLabel = new QLabel(RichEditorTexts::Note, this);
  NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
  NoteLabel->setWordWrap(true);
  layout->addWidget(NoteLabel);
  layout->addLayout(MakeEditorButtons(this, {LoadButton, SaveAsButton, ClearButton, OkButton, CancelButton}));
  // Enter belongs to the text and to the toolbar's boxes; Ctrl+Enter is OK.
  OkButton->setDefault(false);
  for (QPushButton* b : {OkButton, CancelButton, LoadButton, SaveAsButton, ClearButton}) b->setAutoDefault(false);
  // Ctrl+Return triggers OK even from inside the text.
  OkButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));

  connect(FontName, &QComboBox::activated, this, &TRichEditorForm::ApplyFontName);
  // A name or size is applied when picked from the list or typed and confirmed with Return.
  connect(FontName->lineEdit(), &QLineEdit::returnPressed, this, &TRichEditorForm::ApplyFontName);
  connect(FontSize, &QComboBox::activated, this, &TRichEditorForm::ApplyFontSize);
  connect(FontSize->lineEdit(), &QLineEdit::returnPressed, this, &TRichEditorForm::ApplyFontSize);
  connect(FontColor, &QComboBox::activated, this, &TRichEditorForm::ApplyColor);
  connect(BoldButton, &QAction::triggered, this, [this](bool on) {
    if (FShowing) return;
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeFormat(f);
  });
  connect(ItalicButton, &QAction::triggered, this, [this](bool on) {
    if (FShowing) return;
    QTextCharFormat f;
    f.setFontItalic(on);
    MergeFormat(f);
  });
  connect(UnderlineButton, &QAction::triggered, this, [this](bool on) {
    if (FShowing) return;
    QTextCharFormat f;
    f.setFontUnderline(on);
    MergeFormat(f);
  });
  // AlignAbsolute keeps left and right from swapping in right-to-left text.
  connect(LeftAlign, &QAction::triggered, this, [this] { TextEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
  connect(CenterAlign, &QAction::triggered, this, [this] { TextEdit->setAlignment(Qt::AlignHCenter); });
  connect(RightAlign, &QAction::triggered, this,
          [this] { TextEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
  connect(BulletsButton, &QAction::triggered, this, &TRichEditorForm::BulletsClick);
  connect(CutButton, &QAction::triggered, TextEdit, &QTextEdit::cut);
  connect(CopyButton, &QAction::triggered, TextEdit, &QTextEdit::copy);
  connect(PasteButton, &QAction::triggered, TextEdit, &QTextEdit::paste);
  connect(UndoButton, &QAction::triggered, TextEdit, &QTextEdit::undo);
  connect(FontButton, &QAction::triggered, this, &TRichEditorForm::FontClick);
  // copyAvailable reports whether there is a selection, so Cut and Copy follow it.
  connect(TextEdit, &QTextEdit::copyAvailable, CutButton, &QAction::setEnabled);
  connect(TextEdit, &QTextEdit::copyAvailable, CopyButton, &QAction::setEnabled);
  connect(TextEdit, &QTextEdit::undoAvailable, UndoButton, &QAction::setEnabled);
  connect(TextEdit, &QTextEdit::currentCharFormatChanged, this, &TRichEditorForm::UpdateToolbar);
  connect(TextEdit, &QTextEdit::cursorPositionChanged, this, &TRichEditorForm::UpdateToolbar);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TRichEditorForm::UpdatePaste);
  connect(LoadButton, &QPushButton::clicked, this, &TRichEditorForm::LoadClick);
  connect(SaveAsButton, &QPushButton::clicked, this, &TRichEditorForm::SaveAsClick);
  connect(ClearButton, &QPushButton::clicked, this, &TRichEditorForm::ClearClick);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // No selection and no undo yet at the start, so these begin disabled.
  CutButton->setEnabled(false);
  CopyButton->setEnabled(false);
  UndoButton->setEnabled(false);
  UpdatePaste();
  UpdateToolbar();
  resize(640, 460);
}

void TRichEditorForm::SetDocument(const QByteArray& document, bool plainText) {
  LoadRichTextBytes(document, plainText, *TextEdit->document());
  // Without clearing, Undo could step back to the empty document; unmodified means Result reports
  // only the author's changes.
  TextEdit->document()->clearUndoRedoStacks();
  TextEdit->document()->setModified(false);
  TextEdit->moveCursor(QTextCursor::Start);
  UpdateToolbar();
}

bool TRichEditorForm::Result(QByteArray& document, bool& plainText) const {
  // Cancelled or untouched gives false and leaves the caller's bytes as they were. The result is
  // always RTF, even for a plain text loaded.
  if (result() != QDialog::Accepted || !TextEdit->document()->isModified()) return false;
  document = DocumentToRtf(*TextEdit->document());
  plainText = false;
  return true;
}

void TRichEditorForm::MergeFormat(const QTextCharFormat& format) {
  TextEdit->mergeCurrentCharFormat(format);
  // Focus goes back to the text after a toolbar click, so typing continues there.
  TextEdit->setFocus();
}

void TRichEditorForm::ApplyFontName() {
  // An empty or blank name is ignored.
  if (FShowing || FontName->currentText().trimmed().isEmpty()) return;
  QTextCharFormat f;
  f.setFontFamilies({FontName->currentText().trimmed()});
  MergeFormat(f);
}

void TRichEditorForm::ApplyFontSize() {
  if (FShowing) return;
  bool ok = false;
  const double size = FontSize->currentText().toDouble(&ok);
  // Only a number above 0 and up to 1638 is applied: "10.5" is, "0" or "abc" is not.
  if (!ok || size <= 0 || size > 1638) return;
  QTextCharFormat f;
  f.setFontPointSize(size);
  MergeFormat(f);
}

void TRichEditorForm::ApplyColor(int index) {
  if (FShowing || index < 0) return;
  QTextCharFormat f;
  // The custom item starts the colour dialog from the colour at the cursor; on Cancel
  // UpdateToolbar puts the box back to that colour.
  if (index == FontColor->count() - 1) {
    TColor color = RGBToColor(TextEdit->currentCharFormat().foreground().color().rgb());
    if (!DesignerDialogs().SelectColor(color)) {
      UpdateToolbar();
      return;
    }
    f.setForeground(ToQColor(color));
  } else if (FontColor->itemData(index).toUInt() == clDefault) {
    // The object's own text colour shows through.
    QTextCursor cursor = TextEdit->textCursor();
    QTextCharFormat current = TextEdit->currentCharFormat();
    // A merge cannot remove a property, so the foreground is cleared from the whole format
    // instead. With a selection the selection gets that format; without one only the format for
    // the next typing changes.
    current.clearForeground();
    if (cursor.hasSelection())
      cursor.setCharFormat(current);
    else
      TextEdit->setCurrentCharFormat(current);
    TextEdit->setFocus();
    return;
  } else {
    f.setForeground(ToQColor(FontColor->itemData(index).toUInt()));
  }
  MergeFormat(f);
}

void TRichEditorForm::BulletsClick() {
  QTextCursor cursor = TextEdit->textCursor();
  // One edit block, so a single Undo reverses the whole list change.
  cursor.beginEditBlock();
  if (QTextList* list = cursor.currentList()) {
    // Out of the list, every selected paragraph.
    const int end = cursor.selectionEnd();
    QTextBlock block = TextEdit->document()->findBlock(cursor.selectionStart());
    // Every paragraph from the selection's start to its end leaves its list and loses its indent.
    while (block.isValid() && block.position() <= end) {
      if (QTextList* in = block.textList()) in->remove(block);
      QTextCursor c(block);
      QTextBlockFormat f = block.blockFormat();
      f.setIndent(0);
      c.setBlockFormat(f);
      block = block.next();
    }
    (void)list;
  } else {
    // Not in a list: the cursor's paragraphs become one disc bullet list indented one level.
    QTextListFormat f;
    f.setStyle(QTextListFormat::ListDisc);
    f.setIndent(1);
    cursor.createList(f);
  }
  cursor.endEditBlock();
  UpdateToolbar();
}

void TRichEditorForm::FontClick() {
  const QTextCharFormat current = TextEdit->currentCharFormat();
  TFont font;
  const QStringList families = current.fontFamilies().toStringList();
  // Family and size fall back to the document's default font when the format sets none; a size of
  // 10.5 rounds to 11.
  font.Name = families.isEmpty() ? TextEdit->document()->defaultFont().family() : families.first();
  font.Size = current.fontPointSize() > 0 ? qRound(current.fontPointSize())
                                          : qRound(TextEdit->document()->defaultFont().pointSizeF());
  font.Color =
      current.hasProperty(QTextFormat::ForegroundBrush) ? RGBToColor(current.foreground().color().rgb()) : clWindowText;
  font.Style = (current.fontWeight() >= QFont::Bold ? fsBold : 0) | (current.fontItalic() ? fsItalic : 0) |
               (current.fontUnderline() ? fsUnderline : 0) | (current.fontStrikeOut() ? fsStrikeOut : 0);
  if (!DesignerDialogs().GetFont(font)) return;
  QTextCharFormat f;
  f.setFontFamilies({font.Name});
  if (font.Size > 0) f.setFontPointSize(font.Size);
  // Every style is set, on or off, so styles unchecked in the dialog are removed.
  f.setFontWeight(font.Style & fsBold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(font.Style & fsItalic);
  f.setFontUnderline(font.Style & fsUnderline);
  f.setFontStrikeOut(font.Style & fsStrikeOut);
  // clWindowText is not merged, so text without its own colour keeps none.
  if (font.Color != clWindowText) f.setForeground(ToQColor(font.Color));
  MergeFormat(f);
}

void TRichEditorForm::UpdateToolbar() {
  FShowing = true;
  const QTextCharFormat f = TextEdit->currentCharFormat();
  const QStringList families = f.fontFamilies().toStringList();
  FontName->setEditText(families.isEmpty() ? TextEdit->document()->defaultFont().family() : families.first());
  const double size = f.fontPointSize() > 0 ? f.fontPointSize() : TextEdit->document()->defaultFont().pointSizeF();
  FontSize->setEditText(QString::number(size));
  int colorIndex = -1;
  if (f.hasProperty(QTextFormat::ForegroundBrush)) {
    const TColor color = RGBToColor(f.foreground().color().rgb());
    // Only the named colours are searched, not the custom item; a colour not among them leaves the
    // box blank (-1).
    for (int i = 0; i < FontColor->count() - 1 && colorIndex < 0; ++i)
      if (FontColor->itemData(i).toUInt() == color) colorIndex = i;
  } else {
    // Text with no colour of its own shows the default colour item.
    colorIndex = FontColor->findData(QVariant::fromValue(uint(clDefault)));
  }
  FontColor->setCurrentIndex(colorIndex);
  BoldButton->setChecked(f.fontWeight() >= QFont::Bold);
  ItalicButton->setChecked(f.fontItalic());
  UnderlineButton->setChecked(f.fontUnderline());
  const Qt::Alignment a = TextEdit->alignment() & Qt::AlignHorizontal_Mask;
  // Left is checked unless centre or right is set, so justified text shows as left.
  LeftAlign->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
  CenterAlign->setChecked(a & Qt::AlignHCenter);
  RightAlign->setChecked(a & Qt::AlignRight);
  BulletsButton->setChecked(TextEdit->textCursor().currentList() != nullptr);
  FShowing = false;
}

void TRichEditorForm::UpdatePaste() { PasteButton->setEnabled(TextEdit->canPaste()); }

void TRichEditorForm::LoadClick() {
  QString file;
  if (!DesignerDialogs().ChooseFile(QString(), RichEditorTexts::Filter, ExeFolder, file)) return;
  QByteArray bytes;
  if (!ReadEditorFile(file, bytes)) return;
  QTextDocument& doc = *TextEdit->document();
  // A .txt file, or bytes that do not read as RTF, are shown as decoded plain text.
  if (QFileInfo(file).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 || !RtfToDocument(bytes, doc))
    TextEdit->setPlainText(DecodeTextFile(bytes));
  // Marked modified so that OK returns the loaded text even if it is not edited.
  doc.setModified(true);
  UpdateToolbar();
}

void TRichEditorForm::SaveAsClick() {
  QString file;
  if (!DesignerDialogs().ChooseSaveFile(QString(), RichEditorTexts::Filter, ExeFolder, file)) return;
  // The type is decided from the name as chosen: a name with no suffix gets ".rtf" and is saved as
  // RTF, a .txt name as UTF-8 plain text.
  const bool text = QFileInfo(file).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".rtf");
  WriteEditorFile(file, text ? TextEdit->toPlainText().toUtf8() : DocumentToRtf(*TextEdit->document()));
}

void TRichEditorForm::ClearClick() {
  TextEdit->clear();
  // Marked modified so that OK returns the empty text even when it was empty already.
  TextEdit->document()->setModified(true);
  UpdateToolbar();
}

// Overwrites document and plainText, and returns true, only when the author pressed OK after a
// change.
bool EditRichTextDocument(QByteArray& document, bool& plainText) {
  TRichEditorForm form(QApplication::activeWindow());
  form.SetDocument(document, plainText);
  RunDialog(form);
  return form.Result(document, plainText);
}
