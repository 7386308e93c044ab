/*
 * A modal login dialog that lets the player go on only when the typed user name and password, or a
 * single access code, match a line of the project's security list. ExecuteLogin decides whether a
 * login is needed at all. DoLogin calls Prepare to load texts, the list and the counters from
 * Project, then runs the dialog. The OK handler compares the entry and sets Ok before accepting.
 * Prepare must run before exec, since it resets Ok and ErrorCount and fills UserList.
 */
#include "player/LoginForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include "model/Globals.h"
#include "model/Messages.h"

// Spaces are dropped on both sides of the comparison. The list line "anna, secret" and the typed
// pair "anna" and " secret" both become "anna,secret".
QString NormaliseLoginEntry(const QString& entry) {
  QString s = entry;
  s.remove(u' ');
  return s;
}

TLoginForm::TLoginForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(505, 155);

  IconPicture = new QLabel(this);
  IconPicture->setGeometry(16, 16, 32, 32);
  TitleLabel = new QLabel(QStringLiteral("Login"), this);
  TitleLabel->setGeometry(64, 16, 425, 32);
  TitleLabel->setWordWrap(true);
  UserLabel = new QLabel(QStringLiteral("User Name:"), this);
  UserLabel->setGeometry(64, 63, 150, 13);
  UserEdit = new QLineEdit(this);
  UserEdit->setGeometry(216, 59, 273, 21);
  PasswordLabel = new QLabel(QStringLiteral("Password:"), this);
  PasswordLabel->setGeometry(64, 91, 150, 13);
  PasswordEdit = new QLineEdit(this);
  PasswordEdit->setGeometry(216, 87, 273, 21);
  PasswordEdit->setEchoMode(QLineEdit::Password);
  PasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*' for each character
  UserLabel->setBuddy(UserEdit);
  PasswordLabel->setBuddy(PasswordEdit);

  // The author's captions replace the standard ones in Prepare; the row keeps the platform's order.
  auto* buttons = new QDialogButtonBox(this);
  buttons->setGeometry(216, 119, 273, 25);  // the buttons keep to its right edge
  OkButton = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  OkButton->setDefault(true);
  CancelButton = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  // Without auto-default, Cancel does not become the default while it has the focus, so Enter
  // still goes to OK.
  CancelButton->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TLoginForm::OkClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &TLoginForm::CancelClick);
}

void TLoginForm::Prepare() {
  setWindowTitle(Project.AppTitle);
  TitleLabel->setText(Project.SecurityTitle);
  UserLabel->setText(Project.SecurityUserAuthLabel);
  PasswordLabel->setText(Project.SecurityPasswordLabel);
  // An empty caption keeps the standard "&OK" or "&Cancel" set in the constructor.
  if (!Project.SecurityOKButtonCaption.isEmpty()) OkButton->setText(Project.SecurityOKButtonCaption);
  if (!Project.SecurityCancelButtonCaption.isEmpty()) CancelButton->setText(Project.SecurityCancelButtonCaption);
  // Only stAuthentication hides the password row; it then asks for one code, which is compared
  // alone.
  const bool withPassword = Project.SecurityType != stAuthentication;
  PasswordLabel->setVisible(withPassword);
  PasswordEdit->setVisible(withPassword);
  // \r\n is tried first so that a Windows line end counts as one break, not two breaks with an
  // empty line between.
  UserList = Project.SecurityUserAuthList.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  IconPicture->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  // Reset on every preparation so a dialog shown again starts with its full tries and no earlier
  // success.
  ErrorCount = 0;
  Ok = false;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

bool TLoginForm::DoLogin() {
  Prepare();
  exec();
  return Ok;
}

void TLoginForm::OkClick() {
  // An empty user name does nothing and costs no try.
  if (UserEdit->text().isEmpty()) return;
  const QString candidate = NormaliseLoginEntry(
      Project.SecurityType == stUser ? UserEdit->text() + u',' + PasswordEdit->text() : UserEdit->text());
  for (const QString& line : UserList) {
    const QString entry = NormaliseLoginEntry(line);
    // A blank line in the list is no entry: it must not let a blank code in.
    if (!entry.isEmpty() && entry == candidate) {
      Ok = true;
      accept();
      return;
    }
  }
  ShowMessageBox(windowTitle(), Project.SecurityErrorMessage, TMsgIcon::Information);
  // The third wrong entry closes the dialog with Ok still false, so DoLogin returns false.
  if (++ErrorCount > 2) reject();
}

void TLoginForm::CancelClick() { reject(); }

bool ExecuteLogin() {
  if (Project.SecurityType != stUser && Project.SecurityType != stAuthentication) return true;
  // An empty list means nobody could log in, so the login is skipped rather than shown.
  if (Project.SecurityUserAuthList.isEmpty()) return true;
  TLoginForm form;
  return form.DoLogin();
}
