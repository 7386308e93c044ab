/*
 * Shows a report in a read-only, keyboard-selectable text box with Copy and Close buttons. Copy
 * puts the selection on the clipboard, or the whole text when nothing is selected. Close rejects
 * the dialog, and the tab order runs from the text to Copy to Close.
 */
#include "designer/TextReportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextReportDialog::TTextReportDialog(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TextReport"));
  setWindowTitle(caption);
  Text = new QPlainTextEdit(this);
  Text->setObjectName(QStringLiteral("ReportText"));
  Text->setAccessibleName(caption);
  Text->setReadOnly(true);
  // Read-only text is otherwise selectable only with the mouse.
  Text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // With strong focus the box can be tabbed into; with Tab changing focus, Tab also leaves it
  // again.
  Text->setFocusPolicy(Qt::StrongFocus);
  Text->setTabChangesFocus(true);
  Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Text->setPlainText(text);
  CopyButton = new QPushButton(TextReportTexts::Copy, this);
  CopyButton->setObjectName(QStringLiteral("CopyReport"));
  CloseButton = new QPushButton(TextReportTexts::Close, this);
  CloseButton->setObjectName(QStringLiteral("CloseReport"));
  // Close is the default button, so Enter closes the report.
  CloseButton->setDefault(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(CopyButton, QDialogButtonBox::ActionRole);
  buttons->addButton(CloseButton, QDialogButtonBox::RejectRole);
  // Copies the whole report, or what the author selected of it.
  connect(CopyButton, &QPushButton::clicked, this, [this] {
    const QString selected = Text->textCursor().selectedText();
    QApplication::clipboard()->setText(
        selected.isEmpty() ? Text->toPlainText() : QString(selected).replace(QChar::ParagraphSeparator, u'\n'));
  });
  // Close uses reject, so it ends the dialog the same way Escape and the window's close button do.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(buttons);
  setTabOrder(Text, CopyButton);
  setTabOrder(CopyButton, CloseButton);
  resize(640, 360);
}
