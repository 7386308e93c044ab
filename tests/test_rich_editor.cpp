// The rich text editor: its toolbar edits the selection, its document goes out through the
// program's own RTF writer, and what it writes reads back the same in the program's RTF reader and
// in another word processor (LibreOffice, when installed).
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "EditorTestSupport.h"
#include "designer/RichEditorForm.h"
#include "objects/Rtf.h"

namespace {

class RichEditor : public EditorTest {};

// Anchor at from and cursor at to; equal values place a caret, and the toolbar tests use that to
// probe the format at one point.
void SelectRange(QTextEdit* edit, int from, int to) {
  QTextCursor c = edit->textCursor();
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  edit->setTextCursor(c);
}

// A plain-text index can be used as a cursor position because each block break counts as one
// character in both.
int Find(QTextEdit* edit, const QString& text) { return edit->toPlainText().indexOf(text); }

// A missing text fails inside this helper, which then returns without changing the selection.
void SelectText(QTextEdit* edit, const QString& text) {
  const int at = Find(edit, text);
  ASSERT_GE(at, 0) << text.toStdString();
  SelectRange(edit, at, at + text.size());
}

// setCurrentIndex does not emit activated, so the signal is emitted by hand to run the form's
// handler that colours the selection.
void ChooseColor(TRichEditorForm& form, const QString& name) {
  const int index = form.FontColor->findText(name);
  ASSERT_GE(index, 0);
  form.FontColor->setCurrentIndex(index);
  Q_EMIT form.FontColor->activated(index);
}

// Holds ü, ß and € so that the round trip covers characters outside ASCII.
const QString Title = QStringLiteral("Title Gr\u00FC\u00DFe \u20AC");

// The document of the round trip, made as an author makes it: a centred title with a bold word and
// characters outside ASCII, a word in red, and a bullet list of two items.
QByteArray AuthorDocument(TRichEditorForm& form) {
  QTextEdit* e = form.TextEdit;
  // Starts from an empty rich document, so Result later reports rich text.
  form.SetDocument({}, false);
  e->setFocus();
  e->insertPlainText(Title);
  SelectText(e, "Title");
  form.BoldButton->trigger();
  // Bold goes only on the selected word, but centring applies to the whole first paragraph.
  form.CenterAlign->trigger();
  e->moveCursor(QTextCursor::End);
  e->insertPlainText("\nRed text\nFirst item\nSecond item");
  // The new paragraphs took the title's centring; they go back to the left.
  SelectRange(e, Find(e, "Red"), e->toPlainText().size());
  form.LeftAlign->trigger();
  SelectText(e, "Red");
  ChooseColor(form, "Red");
  // Both items are selected together, so one trigger puts them into a single list.
  SelectRange(e, Find(e, "First"), e->toPlainText().size());
  form.BulletsButton->trigger();
  // Result gives a document back only after accept and a change (see
  // OnlyAModifiedTextIsGivenBack).
  form.accept();
  QByteArray rtf;
  bool plain = true;
  EXPECT_TRUE(form.Result(rtf, plain));
  EXPECT_FALSE(plain);
  return rtf;
}

// The character format at the first character of text.
QTextCharFormat FormatAt(QTextDocument& doc, const QString& text) {
  QTextCursor c(&doc);
  // The +1 is needed because a cursor's charFormat is the format of the character before it.
  c.setPosition(doc.toPlainText().indexOf(text) + 1);
  return c.charFormat();
}

}  // namespace

TEST_F(RichEditor, WhatIsEditedReadsBackWithTheSameFormatting) {
  TRichEditorForm form;
  const QByteArray rtf = AuthorDocument(form);
  ASSERT_TRUE(rtf.startsWith("{\\rtf")) << rtf.left(40).toStdString();
  QTextDocument doc;
  ASSERT_TRUE(RtfToDocument(rtf, doc));
  EXPECT_EQ(doc.toPlainText(), Title + "\nRed text\nFirst item\nSecond item");
  EXPECT_EQ(doc.blockCount(), 4);
  // Only the horizontal bits are compared, since the alignment may also carry vertical flags.
  EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  for (int i = 1; i < 4; ++i)
    EXPECT_FALSE(doc.findBlockByNumber(i).blockFormat().alignment() & (Qt::AlignHCenter | Qt::AlignRight)) << i;
  EXPECT_GE(FormatAt(doc, "Title").fontWeight(), QFont::Bold);
  // "Gr" follows "Title" in the same paragraph, so this shows that bold stopped at the selection's
  // end.
  EXPECT_LT(FormatAt(doc, "Gr").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatAt(doc, "Red").foreground().color(), QColor(Qt::red));
  // The rest of the line has no foreground property at all, not merely a black one.
  EXPECT_FALSE(FormatAt(doc, "text").hasProperty(QTextFormat::ForegroundBrush));
  const QTextBlock first = doc.findBlockByNumber(2), second = doc.findBlockByNumber(3);
  ASSERT_NE(first.textList(), nullptr);
  // Both items share one list object, so they were written as one list, not two.
  EXPECT_EQ(first.textList(), second.textList());
  EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(doc.findBlockByNumber(1).textList(), nullptr);
}

TEST_F(RichEditor, AnotherWordProcessorReadsTheSameText) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  // Skipped rather than failed when soffice is missing, so the other tests still run.
  if (soffice.isEmpty())
    GTEST_SKIP() << "needs LibreOffice's soffice (scripts/setup.sh installs libreoffice-writer-nogui)";
  TRichEditorForm form;
  const QByteArray rtf = AuthorDocument(form);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("edited.rtf"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
  }
  QProcess office;
  office.setProcessChannelMode(QProcess::MergedChannels);
  // The profile in the temporary folder keeps the conversion away from the user's own profile; the
  // filter writes UTF-8 text as edited.txt into dir.
  office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                         QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), file});
  ASSERT_TRUE(office.waitForFinished(180000)) << "LibreOffice did not finish";
  QFile text(dir.filePath(QStringLiteral("edited.txt")));
  // Channels are merged, so on failure the message carries all of LibreOffice's output.
  ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << office.readAll().toStdString();
  QString converted = QString::fromUtf8(text.readAll());
  // Drops a byte order mark, which would otherwise sit in front of the title.
  converted.remove(QChar(0xFEFF));
  QStringList lines;
  // Empty lines are skipped, so paragraph spacing in the converted text does not matter.
  for (QString line : converted.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
    line = line.trimmed();
    // A list item comes with its bullet.
    if (line.startsWith(QChar(0x2022))) line = line.mid(1).trimmed();
    lines << line;
  }
  EXPECT_EQ(lines, (QStringList{Title, "Red text", "First item", "Second item"}));
}

TEST_F(RichEditor, TheToolbarFollowsTheSelection) {
  TRichEditorForm form;
  AuthorDocument(form);
  QTextEdit* e = form.TextEdit;
  // Collapses the selection first, so each probe below starts from a plain caret.
  e->setTextCursor(QTextCursor(e->document()));
  SelectRange(e, 2, 2);
  EXPECT_TRUE(form.BoldButton->isChecked());
  EXPECT_TRUE(form.CenterAlign->isChecked());
  EXPECT_FALSE(form.BulletsButton->isChecked());
  // Inside "Red": not bold, left aligned, and the colour box follows the red text.
  SelectRange(e, Find(e, "Red") + 1, Find(e, "Red") + 1);
  EXPECT_FALSE(form.BoldButton->isChecked());
  EXPECT_TRUE(form.LeftAlign->isChecked());
  EXPECT_EQ(form.FontColor->currentText(), "Red");
  SelectRange(e, Find(e, "Second") + 2, Find(e, "Second") + 2);
  EXPECT_TRUE(form.BulletsButton->isChecked());
  // Bullets off again.
  form.BulletsButton->trigger();
  EXPECT_EQ(e->textCursor().currentList(), nullptr);
  EXPECT_FALSE(form.BulletsButton->isChecked());
  // Font name and size apply to the selection.
  SelectText(e, "text");
  // The edited text is applied only when activated is emitted; the index passed is not what sets
  // the size here.
  form.FontSize->setEditText("20");
  Q_EMIT form.FontSize->activated(0);
  EXPECT_EQ(FormatAt(*e->document(), "text").fontPointSize(), 20);
  EXPECT_EQ(form.FontSize->currentText(), "20");
}

TEST_F(RichEditor, OnlyAModifiedTextIsGivenBack) {
  const QByteArray plain = "Hello\r\nWorld";
  {
    TRichEditorForm form;
    form.SetDocument(plain, true);
    // CRLF line breaks in plain input become single paragraph breaks in the editor.
    EXPECT_EQ(form.TextEdit->toPlainText(), "Hello\nWorld");
    form.accept();
    QByteArray out = plain;
    bool plainText = true;
    // Without a change Result returns false and leaves both the bytes and the plain flag as they
    // were.
    EXPECT_FALSE(form.Result(out, plainText)) << "OK without a change";
    EXPECT_EQ(out, plain);
    EXPECT_TRUE(plainText);
  }
  {
    TRichEditorForm form;
    form.SetDocument(plain, true);
    form.TextEdit->moveCursor(QTextCursor::End);
    form.TextEdit->insertPlainText("!");
    // Cancel gives nothing back, even after an edit.
    form.reject();
    QByteArray out = plain;
    bool plainText = true;
    EXPECT_FALSE(form.Result(out, plainText)) << "Cancel";
  }
  {
    TRichEditorForm form;
    form.SetDocument(plain, true);
    // Clearing counts as a change, and the empty result comes back as rich text.
    form.ClearButton->click();
    form.accept();
    QByteArray out;
    bool plainText = true;
    ASSERT_TRUE(form.Result(out, plainText)) << "Clear is a change";
    EXPECT_FALSE(plainText) << "what comes back is rich text";
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(out, doc));
    EXPECT_EQ(doc.toPlainText(), QString());
  }
  // Through the entry point, typing a word.
  TDialogDriver driver([](QDialog& d) {
    // A reference dynamic_cast throws if the dialog is not the rich editor form, so a wrong dialog
    // fails the test.
    auto& form = dynamic_cast<TRichEditorForm&>(d);
    form.TextEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.TextEdit, " again");
    form.OkButton->click();
  });
  QByteArray document = "{\\rtf1\\ansi Hello}";
  bool plainText = false;
  // On OK, EditRichText replaces document with the edited RTF.
  ASSERT_TRUE(RealDialogs().EditRichText(document, plainText));
  QTextDocument doc;
  ASSERT_TRUE(RtfToDocument(document, doc));
  EXPECT_EQ(doc.toPlainText(), "Hello again");
}

TEST_F(RichEditor, LoadSaveAndTheClipboardCommands) {
  QTemporaryDir dir;
  const QString rtfFile = dir.filePath("in.rtf"), txtFile = dir.filePath("in.txt");
  {
    QFile f(rtfFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi {\\b Loaded} text\\par}");
    QFile t(txtFile);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Looks like RTF but sits in a .txt file, so it must load as literal text.
    t.write("{\\rtf1 shown as it is}");
  }
  TRichEditorForm form;
  form.SetDocument({}, false);
  QString start, filter;
  // The hook stands in for the file dialog, records its filter and start folder, and answers with
  // the RTF file.
  Dialogs->OnChooseFile = [&](const QString&, const QString& f, const QString& s, QString& file) {
    filter = f;
    start = s;
    file = rtfFile;
    return true;
  };
  form.LoadButton->click();
  EXPECT_EQ(filter, "Rich Text Files (*.rtf);;Text Files (*.txt)");
  EXPECT_EQ(start, ExeFolder) << "the dialogs start in the program's folder";
  EXPECT_EQ(form.TextEdit->toPlainText(), "Loaded text");
  EXPECT_GE(FormatAt(*form.TextEdit->document(), "Loaded").fontWeight(), QFont::Bold);
  // Loading marks the document modified, so OK after a load gives the result back.
  EXPECT_TRUE(form.TextEdit->document()->isModified()) << "loading is a change";
  // A text file is text, whatever it holds.
  Dialogs->OnChooseFile = [&](const QString&, const QString&, const QString&, QString& file) {
    file = txtFile;
    return true;
  };
  form.LoadButton->click();
  EXPECT_EQ(form.TextEdit->toPlainText(), "{\\rtf1 shown as it is}");

  const QString saved = dir.filePath("out");
  Dialogs->OnChooseSaveFile = [&](const QString&, const QString&, const QString&, QString& file) {
    file = saved;
    return true;
  };
  form.SaveAsButton->click();
  // The name is chosen without an extension, and the form adds ".rtf".
  QFile out(saved + ".rtf");
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), DocumentToRtf(*form.TextEdit->document()));

  // Cut and copy need a selection, undo an edit to undo.
  form.SetDocument("{\\rtf1 abc}", false);
  EXPECT_FALSE(form.CopyButton->isEnabled());
  EXPECT_FALSE(form.CutButton->isEnabled());
  EXPECT_FALSE(form.UndoButton->isEnabled());
  SelectRange(form.TextEdit, 0, 2);
  EXPECT_TRUE(form.CopyButton->isEnabled());
  EXPECT_TRUE(form.CutButton->isEnabled());
  form.CutButton->trigger();
  // Cutting the first two characters of "abc" leaves "c" and enables Undo and Paste.
  EXPECT_EQ(form.TextEdit->toPlainText(), "c");
  EXPECT_TRUE(form.UndoButton->isEnabled());
  EXPECT_TRUE(form.PasteButton->isEnabled());
  form.UndoButton->trigger();
  EXPECT_EQ(form.TextEdit->toPlainText(), "abc");

  EXPECT_EQ(form.NoteLabel->text(), RichEditorTexts::Note);
  EXPECT_TRUE(form.NoteLabel->text().startsWith("Note:               To change"));
  EXPECT_EQ(form.TextEdit->Margins(), QMargins(6, 0, 6, 0));
  EXPECT_EQ(form.windowTitle(), "Rich Editor");
}
