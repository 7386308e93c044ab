/*
 * Answers a TMessage in one of two ways. TWidgetMessages asks the user in a modal message box and
 * maps the pressed button back to the program's mb values. TFileLogMessages appends the caption
 * and text as one tab-separated line to a file and at once answers with the default button.
 * InstallGuiMessages picks the log when the environment variable it reads names a file, and the
 * box otherwise.
 */
#include "objects/WidgetMessages.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon ToIcon(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::Information:
      return QMessageBox::Information;
    case TMsgIcon::Warning:
      return QMessageBox::Warning;
    case TMsgIcon::Error:
      return QMessageBox::Critical;
    case TMsgIcon::Question:
      return QMessageBox::Question;
    case TMsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonMap {
  int Ours;
  QMessageBox::StandardButton Qt;
};
// Buttons are added in this order; each Ours value is tested as a bit of TMessage::Buttons.
constexpr ButtonMap Buttons[] = {
    {mbOK, QMessageBox::Ok},         {mbCancel, QMessageBox::Cancel}, {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},         {mbAbort, QMessageBox::Abort},   {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore}, {mbOpen, QMessageBox::Open},
};
}  // namespace

int TWidgetMessages::Show(const TMessage& message) {
  QMessageBox box(ToIcon(message.Icon), message.Caption, message.Text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  for (const auto& b : Buttons) {
    if (message.Buttons & b.Ours) {
      QPushButton* button = box.addButton(b.Qt);
      // A default button that is not among the message's buttons is never set.
      if (message.DefaultButton == b.Ours) box.setDefaultButton(button);
    }
  }
  const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
  // A standard button pressed in the box comes back from exec as its own value and is mapped back
  // here.
  for (const auto& b : Buttons)
    if (b.Qt == chosen) return b.Ours;
  // A result that matches no entry gives Cancel when the message offers it, and its default button
  // otherwise.
  return message.Buttons & mbCancel ? mbCancel : message.DefaultButton;
}

int TFileLogMessages::Show(const TMessage& message) {
  QFile file(FFileName);
  // A file that cannot be opened drops the line, and the default button is still returned.
  if (file.open(QIODevice::Append | QIODevice::Text))
    file.write((message.Caption + QStringLiteral("\t") + message.Text + QStringLiteral("\n")).toUtf8());
  return message.DefaultButton;
}

void InstallGuiMessages() {
  const QString log = qEnvironmentVariable("MENUVIA_MESSAGE_LOG");
  if (!log.isEmpty())
    SetMessages(std::make_unique<TFileLogMessages>(log));
  else
    SetMessages(std::make_unique<TWidgetMessages>());
}
