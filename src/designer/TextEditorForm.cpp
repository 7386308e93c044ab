#include "designer/TextEditorForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/EditorTexts.h"

QString DecodeTextFile(const QByteArray& bytes) {
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*bom);
    return decoder(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder western("windows-1252");
  if (western.isValid()) return western(bytes);
  return QString::fromLatin1(bytes);
}

TTextEditorForm::TTextEditorForm(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TextEditorForm"));
  setWindowTitle(TextEditorTexts::Caption);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setAccessibleName(TextEditorTexts::MemoName);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the buttons, as in any dialog.
  Memo1->setTabChangesFocus(true);
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  FShowing = true;
  Memo1->setPlainText(lines);
  FShowing = false;
  layout->addWidget(Memo1);

  auto* buttons = new QHBoxLayout;
  Button3 = new QPushButton(EditorTexts::Load, this);
  Button4 = new QPushButton(EditorTexts::SaveAs, this);
  Button5 = new QPushButton(EditorTexts::Clear, this);
  Button1 = new QPushButton(EditorTexts::Ok, this);
  Button2 = new QPushButton(EditorTexts::Cancel, this);
  for (QPushButton* b : {Button3, Button4, Button5}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  // Enter makes a new line in the memo; Ctrl+Enter is OK from anywhere.
  Button1->setDefault(true);
  Button1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));

  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    if (!FShowing) Changed = true;
  });
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TTextEditorForm::LoadClick);
  connect(Button4, &QPushButton::clicked, this, &TTextEditorForm::SaveAsClick);
  connect(Button5, &QPushButton::clicked, this, &TTextEditorForm::ClearClick);
  resize(520, 380);
}

void TTextEditorForm::LoadClick() {
  QString file;
  if (!DesignerDialogs().ChooseFile(QString(), TextEditorTexts::Filter, QString(), file)) return;
  QByteArray bytes;
  if (!ReadEditorFile(file, bytes)) return;
  QString text = DecodeTextFile(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  Memo1->setPlainText(text);
  // Loading counts as an edit even when the text is the same.
  Changed = true;
}

void TTextEditorForm::SaveAsClick() {
  QString file;
  if (!DesignerDialogs().ChooseSaveFile(QString(), TextEditorTexts::Filter, QString(), file)) return;
  WriteEditorFile(file, Memo1->toPlainText().toUtf8());
}

void TTextEditorForm::ClearClick() {
  Memo1->clear();
  Changed = true;
}

bool TTextEditorForm::Result(QString& text) const {
  if (result() != QDialog::Accepted || !Changed) return false;
  text = Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
  return true;
}

bool EditTextValue(QString& text) {
  TTextEditorForm form(text, QApplication::activeWindow());
  RunDialog(form);
  return form.Result(text);
}
