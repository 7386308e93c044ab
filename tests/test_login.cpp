// The login dialog: its texts, the check of entries without spaces, three attempts, giving up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <tuple>

#include "TestSupport.h"
#include "model/Globals.h"
#include "player/LoginForm.h"

namespace {
// TLoginForm takes its texts and its list of entries from the global Project. Each test therefore
// saves the fields it changes in SetUp and writes them back in TearDown. Recorded().Shown collects
// the messages the form showed and is cleared first.
class LoginTest : public ::testing::Test {
 protected:
  // The project settings these tests change.
  static auto Fields() {
    return std::tie(Project.SecurityType, Project.SecurityUserAuthList, Project.AppTitle, Project.SecurityTitle,
                    Project.SecurityUserAuthLabel, Project.SecurityPasswordLabel, Project.SecurityErrorMessage,
                    Project.SecurityOKButtonCaption, Project.SecurityCancelButtonCaption);
  }

  void SetUp() override {
    Saved = Fields();
    // A fixed AppTitle lets the window title and the message captions be compared.
    Project.AppTitle = QStringLiteral("Holiday Disc");
    Recorded().Shown.clear();
  }
  void TearDown() override { Fields() = Saved; }

  // Opens a prepared dialog without a modal loop.
  static void Open(TLoginForm& form, TSecurityType type, const QString& list) {
    Project.SecurityType = type;
    Project.SecurityUserAuthList = list;
    form.Prepare();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Both edits are cleared first, so text from an earlier attempt does not join the new one.
  static void Try(TLoginForm& form, const QString& user, const QString& password = {}) {
    form.UserEdit->clear();
    form.PasswordEdit->clear();
    QTest::keyClicks(form.UserEdit, user);
    QTest::keyClicks(form.PasswordEdit, password);
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
  }

  std::tuple<TSecurityType, QString, QString, QString, QString, QString, QString, QString, QString> Saved;
};
}  // namespace

TEST_F(LoginTest, TextsFromTheProject) {
  {
    TLoginForm form;
    EXPECT_EQ(form.TitleLabel->text(), QStringLiteral("Login"));
    EXPECT_EQ(form.UserLabel->text(), QStringLiteral("User Name:"));
    EXPECT_EQ(form.PasswordLabel->text(), QStringLiteral("Password:"));
    EXPECT_EQ(form.OkButton->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(form.size(), QSize(505, 155));
    EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form.OkButton->isDefault());

    Project.SecurityTitle = QStringLiteral("Members only");
    Project.SecurityUserAuthLabel = QStringLiteral("Member: ");
    Project.SecurityPasswordLabel = QStringLiteral("Secret: ");
    Project.SecurityOKButtonCaption = QStringLiteral("Enter");
    Project.SecurityCancelButtonCaption.clear();  // keeps the built-in caption
    Open(form, stUser, QStringLiteral("a,b"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Holiday Disc"));
    EXPECT_EQ(form.TitleLabel->text(), QStringLiteral("Members only"));
    EXPECT_EQ(form.UserLabel->text(), QStringLiteral("Member: "));
    EXPECT_EQ(form.PasswordLabel->text(), QStringLiteral("Secret: "));
    EXPECT_EQ(form.OkButton->text(), QStringLiteral("Enter"));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(form.PasswordEdit->isVisible());
  }
  {
    TLoginForm form;
    // In stAuthentication mode the password row is hidden, and the one code is typed into the user
    // field.
    Open(form, stAuthentication, QStringLiteral("code"));
    EXPECT_FALSE(form.PasswordLabel->isVisible());
    EXPECT_FALSE(form.PasswordEdit->isVisible());
    EXPECT_TRUE(form.UserEdit->isVisible());
  }
}

// Spaces are dropped from both the typed entries and the list lines before comparing, and case is
// kept. " al ice " matches "alice", and "mypassword" matches "my pass word". Only the plain space
// is dropped, so a trailing no-break space fails. A blank code of three spaces becomes empty and
// does not match a blank line.
TEST_F(LoginTest, EntriesCompareWithoutSpacesAndWithCase) {
  struct Case {
    const char* name;
    TSecurityType type;
    const char* list;
    const char* user;
    const char* password;
    bool accepted;
  };
  const Case cases[] = {
      {"exact", stUser, "alice,Secret", "alice", "Secret", true},
      {"space after comma in list", stUser, "alice, Secret", "alice", "Secret", true},
      {"spaces typed", stUser, "alice,Secret", " al ice ", "Sec ret ", true},
      {"password with spaces typed without", stUser, "alice,my pass word", "alice", "mypassword", true},
      {"later line", stUser, "bob,1\nalice,Secret\ncarol,3", "alice", "Secret", true},
      {"CR LF lines", stUser, "bob,1\r\nalice,Secret\r\n", "alice", "Secret", true},
      {"user in other case", stUser, "alice,Secret", "Alice", "Secret", false},
      {"password in other case", stUser, "alice,Secret", "alice", "secret", false},
      {"wrong pairing", stUser, "alice,1\nbob,2", "alice", "2", false},
      {"empty password matches a line ending in a comma", stUser, "guest,", "guest", "", true},
      {"empty password against a password", stUser, "guest,x", "guest", "", false},
      {"no-break space is not a space", stUser, "alice,Secret", "alice\xc2\xa0", "Secret", false},
      {"code", stAuthentication, "AB-12\nCD-34", "CD-34", "", true},
      {"code with spaces", stAuthentication, "AB 12", " AB12", "", true},
      {"code in other case", stAuthentication, "AB-12", "ab-12", "", false},
      {"password ignored for codes", stAuthentication, "AB-12", "AB-12", "anything", true},
      {"user line is no code", stAuthentication, "alice,Secret", "alice", "Secret", false},
      {"blank code against a blank line", stAuthentication, "AB-12\n\nCD-34", "   ", "", false},
  };
  for (const Case& c : cases) {
    Recorded().Shown.clear();
    TLoginForm form;
    Open(form, c.type, QString::fromUtf8(c.list));
    Try(form, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
    // An accepted entry hides the form and shows no message. A rejected one keeps the form open,
    // counts one error and shows one message.
    EXPECT_EQ(form.Ok, c.accepted) << c.name;
    EXPECT_EQ(form.isVisible(), !c.accepted) << c.name;
    EXPECT_EQ(form.ErrorCount, c.accepted ? 0 : 1) << c.name;
    EXPECT_EQ(Recorded().Shown.size(), c.accepted ? 0u : 1u) << c.name;
  }
}

TEST_F(LoginTest, ThreeRejectionsEndTheDialog) {
  Project.SecurityErrorMessage = QStringLiteral("No entry.");
  TLoginForm form;
  Open(form, stUser, QStringLiteral("alice,Secret"));

  // An empty first field is no attempt.
  Try(form, QString(), QStringLiteral("Secret"));
  // With the user field empty, OK counts no attempt and shows no message.
  EXPECT_EQ(form.ErrorCount, 0);
  EXPECT_TRUE(Recorded().Shown.empty());

  for (int attempt = 1; attempt <= 3; ++attempt) {
    Try(form, QStringLiteral("alice"), QStringLiteral("wrong"));
    EXPECT_EQ(form.ErrorCount, attempt);
    // The form stays open after the first and second rejection. The third closes it with Rejected.
    EXPECT_EQ(form.isVisible(), attempt < 3) << attempt;
  }
  EXPECT_FALSE(form.Ok);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  ASSERT_EQ(Recorded().Shown.size(), 3u);
  // Each rejection message has the AppTitle as caption, the project's error text, an information
  // icon and only an OK button.
  for (const TMessage& m : Recorded().Shown) {
    EXPECT_EQ(m.Caption, QStringLiteral("Holiday Disc"));
    EXPECT_EQ(m.Text, QStringLiteral("No entry."));
    EXPECT_EQ(m.Icon, TMsgIcon::Information);
    EXPECT_EQ(m.Buttons, mbOK);
  }
}

TEST_F(LoginTest, TwoRejectionsThenTheRightEntry) {
  TLoginForm form;
  Open(form, stAuthentication, QStringLiteral("OPEN-SESAME"));
  // Case counts, and so does punctuation: "OPEN SESAME!" loses its space but keeps the "!", so it
  // still fails. Return in the user field then presses the default OK. ErrorCount keeps the 2
  // earlier rejections after the success.
  Try(form, QStringLiteral("open-sesame"));
  Try(form, QStringLiteral("OPEN SESAME!"));
  EXPECT_TRUE(form.isVisible());
  // Enter presses the default button.
  form.UserEdit->clear();
  QTest::keyClicks(form.UserEdit, QStringLiteral("OPEN-SESAME"));
  QTest::keyClick(form.UserEdit, Qt::Key_Return);
  EXPECT_TRUE(form.Ok);
  EXPECT_EQ(form.ErrorCount, 2);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(LoginTest, GivingUp) {
  enum How { CancelButton, Escape, CloseBox };
  // Cancel, Escape and the close box each end the dialog as Rejected without a message, even with
  // a correct entry typed.
  for (const How how : {CancelButton, Escape, CloseBox}) {
    TLoginForm form;
    Open(form, stUser, QStringLiteral("alice,Secret"));
    QTest::keyClicks(form.UserEdit, QStringLiteral("alice"));
    QTest::keyClicks(form.PasswordEdit, QStringLiteral("Secret"));
    if (how == CancelButton) QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    if (how == Escape) QTest::keyClick(form.PasswordEdit, Qt::Key_Escape);
    if (how == CloseBox) form.close();
    EXPECT_FALSE(form.isVisible()) << how;
    EXPECT_FALSE(form.Ok) << how;
    EXPECT_EQ(form.result(), QDialog::Rejected) << how;
    EXPECT_TRUE(Recorded().Shown.empty()) << how;
  }
}

TEST_F(LoginTest, ExecuteLoginAsksOnlyWhenTheProjectDoes) {
  const std::tuple<TSecurityType, const char*> open[] = {
      {stNone, "alice,Secret"},
      {stUser, ""},
      {stAuthentication, ""},
      {static_cast<TSecurityType>(9), "alice,Secret"},
  };
  // stNone, an empty list, and an unknown type value 9 each make ExecuteLogin return true and
  // leave no modal dialog behind.
  for (const auto& [type, list] : open) {
    Project.SecurityType = type;
    Project.SecurityUserAuthList = QString::fromUtf8(list);
    EXPECT_TRUE(ExecuteLogin()) << int(type) << list;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(LoginTest, ExecuteLoginRunsTheModalDialog) {
  struct Case {
    const char* typed;
    bool cancel;
    bool result;
  };
  const Case cases[] = {{"CD-34", false, true}, {"CD-34", true, false}};
  // ExecuteLogin blocks in the dialog's modal loop, so the answer comes from a 10 ms timer. The
  // timer polls the active modal widget until it is a TLoginForm, then either cancels or types the
  // code and clicks OK. After 500 polls, about 5 s, it gives up; the last check then fails.
  for (const Case& c : cases) {
    Project.SecurityType = stAuthentication;
    Project.SecurityUserAuthList = QStringLiteral("AB-12\nCD-34");
    // Answers the dialog from inside its modal loop; gives up on it should the typing fail.
    int polls = 0;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      auto* login = dynamic_cast<TLoginForm*>(form);
      if (!login) {
        if (++polls > 500) driver.stop();
        return;
      }
      driver.stop();
      if (c.cancel) {
        QTest::mouseClick(login->CancelButton, Qt::LeftButton);
        return;
      }
      QTest::keyClicks(login->UserEdit, QString::fromUtf8(c.typed));
      QTest::mouseClick(login->OkButton, Qt::LeftButton);
      // If OK did not close the dialog, reject it so the modal loop ends and the result check
      // fails instead of the test hanging.
      if (login->isVisible()) login->reject();
    });
    driver.start();
    EXPECT_EQ(ExecuteLogin(), c.result) << c.typed << c.cancel;
    EXPECT_LE(polls, 500);
  }
}
