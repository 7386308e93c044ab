/*
 * Edits a multi-line value in a plain-text dialog with Load, Save As, Clear, OK and Cancel. Inside
 * the memo, lines are separated by LF; CR LF and lone CR are turned into LF on the way in, and LF
 * into CR LF on the way out. Changed records whether the user changed anything, and FShowing keeps
 * the initial fill from counting. EditTextValue runs the dialog and writes the text back only
 * after OK with a change.
 */
#include "designer/TextEditorForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"

QString DecodeTextFile(const QByteArray& bytes) {
  // encodingForData recognises a file only by its byte order mark.
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*bom);
    return decoder(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8(bytes);
  // The strict UTF-8 attempt decides the fallback: any malformed sequence, such as a single byte
  // above 0x7F between ASCII letters, sends the whole file to the Western code page.
  if (!utf8.hasError()) return text;
  QStringDecoder western("windows-1252");
  // windows-1252 is used only if this Qt build has a converter for that name; otherwise every byte
  // maps to the code point of the same value.
  if (western.isValid()) return western(bytes);
  return QString::fromLatin1(bytes);
}

TTextEditorForm::TTextEditorForm(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TextEditorForm"));
  setWindowTitle(TextEditorTexts::Caption);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  TextEdit = new QPlainTextEdit(this);
  TextEdit->setObjectName(QStringLiteral("TextEdit"));
  TextEdit->setAccessibleName(TextEditorTexts::MemoName);
  TextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  TextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the buttons, as in any dialog.
  TextEdit->setTabChangesFocus(true);
  QString lines = text;
  // The CR LF pairs are replaced first, so that the lone CR pass does not turn each pair into two
  // line breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  // setPlainText emits textChanged, and FShowing stops that first fill from setting Changed.
  FShowing = true;
  TextEdit->setPlainText(lines);
  FShowing = false;
  layout->addWidget(TextEdit);

  layout->addLayout(MakeEditorButtons(this, {LoadButton, SaveAsButton, ClearButton, OkButton, CancelButton}));
  // Enter makes a new line in the memo; Ctrl+Enter is OK from anywhere.
  OkButton->setDefault(true);
  OkButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));

  connect(TextEdit, &QPlainTextEdit::textChanged, this, [this] {
    if (!FShowing) Changed = true;
  });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(LoadButton, &QPushButton::clicked, this, &TTextEditorForm::LoadClick);
  connect(SaveAsButton, &QPushButton::clicked, this, &TTextEditorForm::SaveAsClick);
  connect(ClearButton, &QPushButton::clicked, this, &TTextEditorForm::ClearClick);
  resize(520, 380);
}

void TTextEditorForm::LoadClick() {
  QString file;
  if (!DesignerDialogs().ChooseFile(QString(), TextEditorTexts::Filter, QString(), file)) return;
  QByteArray bytes;
  if (!ReadEditorFile(file, bytes)) return;
  QString text = DecodeTextFile(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  TextEdit->setPlainText(text);
  // Loading counts as an edit even when the text is the same.
  Changed = true;
}

void TTextEditorForm::SaveAsClick() {
  QString file;
  if (!DesignerDialogs().ChooseSaveFile(QString(), TextEditorTexts::Filter, QString(), file)) return;
  // The memo is saved as UTF-8 with LF line ends, not CR LF.
  WriteEditorFile(file, TextEdit->toPlainText().toUtf8());
}

void TTextEditorForm::ClearClick() {
  TextEdit->clear();
  Changed = true;
}

// The result is false after Cancel, or after OK with no edit, and text is left as it was.
// Otherwise "a\nb" is returned as "a\r\nb".
bool TTextEditorForm::Result(QString& text) const {
  if (result() != QDialog::Accepted || !Changed) return false;
  text = TextEdit->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
  return true;
}

bool EditTextValue(QString& text) {
  TTextEditorForm form(text, QApplication::activeWindow());
  RunDialog(form);
  // Result leaves text unchanged when it returns false, so the caller's value survives a cancelled
  // edit.
  return form.Result(text);
}
