// The burn dialog driven as a user drives it: its layout log, its enabling when idle and busy, a
// write to a file standing in for a disc, an ISO file, the free-space message, and closing it while
// a job runs. Messages are answered by the recorder.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DesignerTestSupport.h"
#include "DiscTestSupport.h"
#include "TestSupport.h"
#include "designer/CDBurnerForm.h"
#include "model/Globals.h"
#include "publish/DiscTexts.h"

using namespace DiscTest;

namespace {
// One row of the dialog's DiscInfoList, kept as its text and whether the row carries an icon; the
// section heading is checked to have none.
struct TLogLine {
  QString Text;
  bool HasIcon;
};

// Reads every row from 0 to count() - 1, so an index here is the row's place in the dialog; an
// empty list gives an empty vector.
std::vector<TLogLine> Log(const TCDBurnerForm& form) {
  std::vector<TLogLine> lines;
  for (int i = 0; i < form.DiscInfoList->count(); ++i)
    lines.push_back({form.DiscInfoList->item(i)->text(), !form.DiscInfoList->item(i)->icon().isNull()});
  return lines;
}

// The same rows as text only, in the same order, so tests can use indexOf, mid, contains and back
// on them.
QStringList LogTexts(const TCDBurnerForm& form) {
  QStringList texts;
  for (const TLogLine& l : Log(form)) texts << l.Text;
  return texts;
}

// Which of Write, Abort, Save ISO, Quick Erase, Eject, Close Tray, Close, the drive list and the
// speed list are enabled, in that order.
QString Enabled(const TCDBurnerForm& form) {
  // One character per widget, '1' when enabled and '0' when not, always nine long; for example
  // "001000100" means only Save ISO (third) and Close (seventh) can be used, and "010000000" means
  // only Abort.
  QString s;
  for (const QWidget* w : std::initializer_list<const QWidget*>{
           form.WriteButton, form.AbortButton, form.SaveIsoButton, form.QuickEraseButton, form.EjectButton,
           form.CloseTrayButton, form.CloseButton, form.DriveBox, form.SpeedBox})
    s += w->isEnabled() ? u'1' : u'0';
  return s;
}

// Both conditions must hold: the dialog allows closing and the engine reports no running job. The
// tests wait on this before checking messages and button states after a job.
bool Idle(const TCDBurnerForm& form) { return form.mblnUnloadOk && !form.Engine->Busy(); }

class CDBurner : public ::testing::Test {
 protected:
  // Clears the shared message record so each test counts only its own messages, then installs a
  // recording dialogs object; Dialogs keeps a raw pointer to it so tests can set its answers.
  void SetUp() override {
    Recorded().Shown.clear();
    auto recorder = std::make_unique<TRecordingDesignerDialogs>();
    Dialogs = recorder.get();
    // Ownership moves to SetDesignerDialogs, and the one it replaces is kept so TearDown can put
    // it back.
    FPrevious = SetDesignerDialogs(std::move(recorder));
    Folder = Dir.filePath(QStringLiteral("project"));
    MakeProjectFolder(Folder);
  }
  // Restores the previous dialogs object, so the recorder never outlives this fixture.
  void TearDown() override { SetDesignerDialogs(std::move(FPrevious)); }
  // The dialog set up on the project folder as BurnCD does, with the drives named (files standing in
  // for discs), shown but not modal.
  std::unique_ptr<TCDBurnerForm> Open(const QStringList& drives = {}) {
    auto form = std::make_unique<TCDBurnerForm>();
    // The engine must be set up before drives can be added to it.
    EXPECT_TRUE(form->SetupEngine());
    // Each path is added with the "stdio:" prefix so a plain file acts as a drive; a null result
    // fails the test, but the loop still adds the rest.
    for (const QString& drive : drives) EXPECT_NE(form->Engine->AddDrive(QStringLiteral("stdio:") + drive), nullptr);
    // ProjectFile is set before the layout is built because DiscRootEntries takes it, and the
    // layout test expects that file to be left off the disc.
    form->ProjectFile = Folder + QStringLiteral("/autorun.mvdsk");
    form->BuildLayout(DiscRootEntries(Folder, form->ProjectFile));
    // The label is read when writing; WritesAndVerifies checks it comes out as volume id MY_DISC.
    form->VLabel = QStringLiteral("My Disc");
    // The drive list is filled only after the drives are added; with none, this is where "There is
    // no compatible device!" is shown.
    form->FillDriveList();
    form->show();
    return form;
  }
  // Returns true only when a fresh engine initializes and none of its devices is a writer; a
  // failed initialization also gives false, so tests needing this are skipped then as well.
  bool NoWriterHere() {
    TDiscEngine engine;
    if (!engine.Initialize()) return false;
    for (int i = 0; i < engine.GetDeviceCount(); ++i)
      if (engine.GetDevice(i)->IsWriter()) return false;
    return true;
  }

  // Removed with the fixture, together with the project folder, images and drive files made under
  // it.
  QTemporaryDir Dir;
  QString Folder;
  TRecordingDesignerDialogs* Dialogs = nullptr;
  std::unique_ptr<TDesignerDialogs> FPrevious;
};
}  // namespace

// The layout of a project folder: the folders as trees, then the files, never the project file.
TEST_F(CDBurner, LayoutLogsFoldersAndFilesButNotTheProjectFile) {
  auto form = Open({Dir.filePath(QStringLiteral("disc.img"))});
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Burn CD/DVD"));
  EXPECT_EQ(form->size(), QSize(595, 385));
  const std::vector<TLogLine> log = Log(*form);
  // At least the heading plus the seven names checked below.
  ASSERT_GE(log.size(), 8u);
  EXPECT_EQ(log[0].Text, QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... "));
  EXPECT_FALSE(log[0].HasIcon);
  QStringList shown;
  // Row 0 is the heading; rows starting with the file warning are left out, so only the logged
  // names remain.
  for (size_t i = 1; i < log.size(); ++i)
    if (!log[i].Text.startsWith(DiscTexts::FileWarning)) shown << log[i].Text;
  EXPECT_EQ(shown,
            (QStringList{LongFolderName, QStringLiteral("docs"), QStringLiteral("empty"), EmojiName,
                         QStringLiteral("autorun"), QStringLiteral("autorun.ico"), QStringLiteral("autorun.inf")}));
  // The one name Windows will show shortened is said so.
  EXPECT_TRUE(LogTexts(*form).contains(DiscTexts::FileWarning + Folder + u'/' + LongFolderName +
                                       DiscTexts::FileWarningSeparator + DiscTexts::LongJolietName));
  QStringList disc;
  for (const TLayoutEntry& e : form->mobjFileLayout->Entries()) disc << QString::fromUtf8(e.DiscPath);
  EXPECT_TRUE(disc.contains(QStringLiteral("/docs/manual.pdf")));
  EXPECT_TRUE(disc.contains(QStringLiteral("/autorun")));
  EXPECT_TRUE(disc.contains(QStringLiteral("/autorun.inf")));
  EXPECT_FALSE(disc.contains(QStringLiteral("/autorun.mvdsk")));
  // Building the layout with a drive present shows no message.
  EXPECT_TRUE(Recorded().Shown.empty());
}

// No writer drive: the dialog says so, only Save ISO File... and Close can be used, and saving works.
TEST_F(CDBurner, NoCompatibleDeviceStillSavesIso) {
  if (!NoWriterHere()) GTEST_SKIP() << "this machine has a writer drive";
  auto form = Open();
  // Exactly one message: the no-device notice from FillDriveList.
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Information"));
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("There is no compatible device!"));
  EXPECT_EQ(form->DriveBox->count(), 0);
  EXPECT_EQ(Enabled(*form), QStringLiteral("001000100"));

  // Given without an extension; the log below expects ".iso" appended to it.
  const QString iso = Dir.filePath(QStringLiteral("saved"));  // the extension is added
  Dialogs->OnChooseSaveFile = [&iso](const QString&, const QString&, const QString&, QString& fileName) {
    fileName = iso;
    return true;
  };
  QTest::mouseClick(form->SaveIsoButton, Qt::LeftButton);
  // Right after the click, only Abort can be used while the save runs.
  EXPECT_EQ(Enabled(*form), QStringLiteral("010000000"));
  // Waits up to 60000 ms; a second message means the save has reported its end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Idle(*form) && Recorded().Shown.size() == 2; }, 60000));
  EXPECT_EQ(Recorded().Shown[1].Text, QStringLiteral("Save ISO image completed!"));
  EXPECT_EQ(Recorded().Shown[1].Caption, QStringLiteral("Information"));
  EXPECT_EQ(Enabled(*form), QStringLiteral("001000100"));
  EXPECT_EQ(form->Progress->value(), 100);
  const QStringList log = LogTexts(*form);
  // Rows before the heading belong to the layout and are ignored by taking mid from it.
  const qsizetype heading = log.indexOf(QStringLiteral("========== SAVE IMAGE AS ISO FILE ... "));
  ASSERT_GE(heading, 0);
  EXPECT_EQ(log.mid(heading),
            (QStringList{QStringLiteral("========== SAVE IMAGE AS ISO FILE ... "),
                         QStringLiteral("File name: ") + iso + QStringLiteral(".iso"),
                         QStringLiteral("Preparing image..."), QStringLiteral("Save ISO image file completed!")}));
  EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Save ISO image file completed!"));
  const TVerifyResult verified = VerifyImageFile(form->mobjFileLayout->Entries(), iso + QStringLiteral(".iso"));
  EXPECT_TRUE(verified.Ok) << verified.Error.toStdString();
  // Cancelling the file name does nothing.
  Dialogs->OnChooseSaveFile = nullptr;
  const int rows = form->DiscInfoList->count();
  QTest::mouseClick(form->SaveIsoButton, Qt::LeftButton);
  EXPECT_EQ(form->DiscInfoList->count(), rows);
  EXPECT_EQ(Enabled(*form), QStringLiteral("001000100"));
}

// A write to a file standing in for a disc: busy while it runs, then "Write and verify complete!".
TEST_F(CDBurner, WritesAndVerifies) {
  const QString drive = Dir.filePath(QStringLiteral("disc.img"));
  auto form = Open({drive});
  ASSERT_GE(form->DriveBox->count(), 1);
  // File drives are listed as "File: " followed by their path.
  const int entry = form->DriveBox->findText(QStringLiteral("File: ") + drive);
  ASSERT_GE(entry, 0);
  form->DriveBox->setCurrentIndex(entry);
  // A file drive offers a single speed, "MAX".
  EXPECT_EQ(form->SpeedBox->count(), 1);
  EXPECT_EQ(form->SpeedBox->itemText(0), QStringLiteral("MAX"));
  // Everything except Abort is enabled while idle with a drive chosen.
  EXPECT_EQ(Enabled(*form), QStringLiteral("101111111"));
  QTest::mouseClick(form->WriteButton, Qt::LeftButton);
  // Writing is set at once by the click, before the job ends.
  EXPECT_TRUE(form->Writing);
  EXPECT_EQ(Enabled(*form), QStringLiteral("010000000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Idle(*form) && !Recorded().Shown.empty(); }, 60000));
  // On failure, prints the first message to show what went wrong.
  ASSERT_EQ(Recorded().Shown.size(), 1u) << Recorded().Shown[0].Text.toStdString();
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Information"));
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("Write and verify complete!"));
  EXPECT_EQ(Enabled(*form), QStringLiteral("101111111"));
  QStringList log = LogTexts(*form);
  log = log.mid(log.indexOf(QStringLiteral("========== WRITE DATA TO CD/DVD ... ")));
  EXPECT_EQ(log,
            (QStringList{QStringLiteral("========== WRITE DATA TO CD/DVD ... "), QStringLiteral("Preparing image..."),
                         QStringLiteral("Verifying written data..."), QStringLiteral("Write completed!")}));
  const TVerifyResult verified = VerifyImageFile(form->mobjFileLayout->Entries(), drive);
  EXPECT_TRUE(verified.Ok) << verified.Error.toStdString();
  // The volume id is checked only where the isoinfo tool is installed.
  if (HaveTool("isoinfo")) {
    const QString volume = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"), drive});
    EXPECT_TRUE(volume.contains(QStringLiteral("Volume id: MY_DISC"))) << volume.toStdString();
  }
}

// A disc too small for the image: both sizes in megabytes, and nothing is written.
TEST_F(CDBurner, TooSmallDisc) {
  // 256 * 1024 bytes, which is 262144 / 1048576 = 0.25 MB, the figure checked in the message
  // below.
  TSmallFileSystem small(256 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const QString drive = small.FilePath(QStringLiteral("disc.img"));
  auto form = Open({drive});
  form->DriveBox->setCurrentIndex(form->DriveBox->findText(QStringLiteral("File: ") + drive));
  const qint64 required = form->mobjDataImage->TotalSize();
  // Free space is counted in blocks of 2048 bytes.
  const qint64 free = form->mobjDevice->GetFreeBlocks() * 2048;
  ASSERT_GT(required, free);
  const int rows = form->DiscInfoList->count();
  QTest::mouseClick(form->WriteButton, Qt::LeftButton);
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Information"));
  // Both sizes are shown in megabytes of 1048576 bytes with two decimals, free space first.
  EXPECT_EQ(Recorded().Shown[0].Text,
            QStringLiteral("Free space on the loaded disc is ") + QString::number(free / 1048576.0, 'f', 2) +
                QStringLiteral(" MB\r\nThis data image requires ") + QString::number(required / 1048576.0, 'f', 2) +
                QStringLiteral(" MB of free space!"));
  EXPECT_TRUE(Recorded().Shown[0].Text.contains(QStringLiteral("0.25 MB")));
  // No log rows are added, the dialog is still idle, and no drive file is created.
  EXPECT_EQ(form->DiscInfoList->count(), rows);
  EXPECT_TRUE(Idle(*form));
  EXPECT_FALSE(QFile::exists(drive));
}

// Closing the dialog while it writes aborts the job first; the dialog closes when it has ended.
TEST_F(CDBurner, ClosingDuringAJobAbortsItFirst) {
  if (!NoWriterHere()) GTEST_SKIP() << "this machine has a writer drive";
  {
    // A 6 GiB file whose length is only set by resize, so the ISO job is still running when the
    // test tries to close the dialog.
    QFile big(Folder + QStringLiteral("/video.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(6) * 1024 * 1024 * 1024));
  }
  auto form = Open();
  // Drops the no-device notice that Open showed.
  Recorded().Shown.clear();
  const QString iso = Dir.filePath(QStringLiteral("out/disc.iso"));
  // The ISO gets its own folder so the test can check at the end that nothing was left in it.
  QDir().mkpath(QFileInfo(iso).absolutePath());
  Dialogs->OnChooseSaveFile = [&iso](const QString&, const QString&, const QString&, QString& fileName) {
    fileName = iso;
    return true;
  };
  QTest::mouseClick(form->SaveIsoButton, Qt::LeftButton);
  ASSERT_FALSE(form->mblnUnloadOk);
  // While busy, close is refused and the dialog stays open; it hides itself once the abort has
  // finished.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 60000));
  EXPECT_TRUE(Idle(*form));
  const QStringList log = LogTexts(*form);
  EXPECT_TRUE(log.contains(DiscTexts::CloseWaits));
  EXPECT_TRUE(log.contains(QStringLiteral("Aborting write...")));
  EXPECT_EQ(log.back(), QStringLiteral("Write cancelled!"));
  EXPECT_TRUE(Recorded().Shown.empty());
  // The cancelled save leaves no partial ISO behind.
  EXPECT_TRUE(QDir(QFileInfo(iso).absolutePath()).isEmpty());
}

// Abort: the job ends as cancelled and the dialog is idle again.
TEST_F(CDBurner, AbortWrite) {
  {
    // A 3 GiB file makes the write long enough for Abort to be clicked while it runs.
    QFile big(Folder + QStringLiteral("/video.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(3) * 1024 * 1024 * 1024));
  }
  const QString drive = Dir.filePath(QStringLiteral("disc.img"));
  auto form = Open({drive});
  form->DriveBox->setCurrentIndex(form->DriveBox->findText(QStringLiteral("File: ") + drive));
  // Drops any message from Open, so the check at the end covers only the write and the abort.
  Recorded().Shown.clear();
  QTest::mouseClick(form->WriteButton, Qt::LeftButton);
  ASSERT_FALSE(form->mblnUnloadOk);
  QTest::mouseClick(form->AbortButton, Qt::LeftButton);
  // Waits until the job has ended and the Write button is usable again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Idle(*form) && form->WriteButton->isEnabled(); }, 60000));
  const QStringList log = LogTexts(*form);
  EXPECT_EQ(log.back(), QStringLiteral("Write cancelled!"));
  // The cancel is logged exactly once.
  EXPECT_EQ(log.count(QStringLiteral("Write cancelled!")), 1);
  EXPECT_FALSE(log.contains(QStringLiteral("Write completed!")));
  EXPECT_TRUE(log.contains(QStringLiteral("Aborting write...")));
  EXPECT_TRUE(Recorded().Shown.empty());
}

// Quick erase on a medium that cannot be erased, and the other buttons of a file drive.
TEST_F(CDBurner, QuickEraseOfAFileDrive) {
  const QString drive = Dir.filePath(QStringLiteral("disc.img"));
  auto form = Open({drive});
  form->DriveBox->setCurrentIndex(form->DriveBox->findText(QStringLiteral("File: ") + drive));
  // A file drive holds no re-writable medium, so Quick Erase only shows a notice.
  QTest::mouseClick(form->QuickEraseButton, Qt::LeftButton);
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("The current media is not re-writable!"));
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Information"));
  // Eject and Close Tray on a file drive add no message; the count stays at one.
  QTest::mouseClick(form->EjectButton, Qt::LeftButton);
  QTest::mouseClick(form->CloseTrayButton, Qt::LeftButton);
  EXPECT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_TRUE(Idle(*form));
}
