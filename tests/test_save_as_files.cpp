// Save As into another folder offers to take along the files the project uses, each to the same
// place relative to the project: declining copies nothing, another file of a name at the target is
// replaced only when the author says so, and a copy that fails says which file and why.
#include "BuildTestSupport.h"
#include "DesignerTestSupport.h"
#include "model/PayloadsFading.h"

namespace {
class SaveAsFiles : public DesignerTest {
 public:
  // A project in Old using a document, a sound (named in another letter case) and a slide show
  // folder with a subfolder; Old also holds a file nothing uses.
  void StartProject() {
    Old = Folder(QStringLiteral("Old"));
    WriteAll(Old + QStringLiteral("/docs/manual.pdf"), "manual");
    WriteAll(Old + QStringLiteral("/media/song.wav"), "RIFF");
    WriteAll(Old + QStringLiteral("/slides/2.png"), "two");
    WriteAll(Old + QStringLiteral("/slides/more/1.png"), "one");
    WriteAll(Old + QStringLiteral("/unused.txt"), "not used");
    TPageData page = MakePage(QStringLiteral("Main"));
    TAuObject& button = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button1"));
    button.OnClickActions.Actions = {
        Act(ctOpenRunFile, QStringLiteral("\\docs\\manual.pdf")), Act(ctPlaySound, QStringLiteral("\\MEDIA\\Song.wav")),
        // The project folder itself stands for no file.
        Act(ctBrowse, QStringLiteral("\\")), Act(ctOpenRunFile, QStringLiteral("\\docs\\missing.pdf"))};
    TAuObject& slides = AddObject(*page.PanelObject, otSlideShow, QStringLiteral("Slides1"));
    static_cast<TSlideShowPayload&>(*slides.Payload).Folder = QStringLiteral("\\slides");
    Start(WriteProject(Old, {{QStringLiteral("Main"), std::move(page)}}));
    Recorded().Shown.clear();
  }

  // Save As into folder, answering the questions in order.
  bool SaveAs(const QString& folder, std::vector<int> answers) {
    QDir().mkpath(folder);
    Dialogs->Folders = {folder};
    Recorded().Shown.clear();
    Recorded().Answers = std::move(answers);
    Form->Actions().SaveAsAction->trigger();
    return SourceFileName == folder + QStringLiteral("/autorun.mvdsk");
  }

  static QByteArray Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  // Every file below folder, relative and sorted.
  static QStringList Files(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
  }

  QString Old;
};

const QStringList Used = {"docs/manual.pdf", "media/song.wav", "slides/2.png", "slides/more/1.png"};
}  // namespace

TEST_F(SaveAsFiles, TheFilesGoAlongToTheSamePlaces) {
  StartProject();
  const QString target = Folder(QStringLiteral("New"));
  ASSERT_TRUE(SaveAs(target, {mbYes}));
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Save As"));
  EXPECT_EQ(Recorded().Shown[0].Text,
            QStringLiteral("The project uses 4 files in its folder:\n\n") + Used.join(u'\n') +
                QStringLiteral("\n\nCopy them into the new folder, each at the same place, so that the menu finds "
                               "them there?"));
  EXPECT_EQ(Files(target), QStringList{"autorun.mvdsk"} + Used);
  for (const QString& name : Used) EXPECT_EQ(Read(target + u'/' + name), Read(Old + u'/' + name)) << name.toStdString();
  EXPECT_EQ(Files(Old).size(), 6) << "the old folder keeps everything";
}

TEST_F(SaveAsFiles, DecliningCopiesNothing) {
  StartProject();
  const QString target = Folder(QStringLiteral("New"));
  ASSERT_TRUE(SaveAs(target, {mbNo}));
  EXPECT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Files(target), QStringList{"autorun.mvdsk"});
}

TEST_F(SaveAsFiles, AnotherFileOfTheNameIsReplacedOnlyWhenTheAuthorSaysSo) {
  StartProject();
  struct Case {
    const char* Folder;
    int Replace;
    QByteArray Expected;
  };
  // Each case saves from where the one before saved to: the project's file is "manual" in both.
  for (const Case& c : {Case{"Replace", mbYes, "manual"}, Case{"Keep", mbNo, "other"}}) {
    const QString target = Folder(QLatin1String(c.Folder));
    WriteAll(target + QStringLiteral("/docs/manual.pdf"), "other");
    // The same content already there is no clash.
    WriteAll(target + QStringLiteral("/slides/2.png"), "two");
    ASSERT_TRUE(SaveAs(target, {mbYes, c.Replace})) << c.Folder;
    ASSERT_EQ(Recorded().Shown.size(), 2u) << c.Folder;
    EXPECT_EQ(Recorded().Shown[1].Text,
              QStringLiteral("The new folder already holds another file \"docs/manual.pdf\". Replace it with the "
                             "project's?"));
    EXPECT_EQ(Recorded().Shown[1].DefaultButton, mbNo);
    EXPECT_EQ(Read(target + QStringLiteral("/docs/manual.pdf")), c.Expected) << c.Folder;
    EXPECT_EQ(Read(target + QStringLiteral("/media/song.wav")), "RIFF") << c.Folder;
    EXPECT_EQ(Files(target), QStringList{"autorun.mvdsk"} + Used) << c.Folder;
  }
}

TEST_F(SaveAsFiles, AFailedCopySaysWhichFileAndWhyAndTheOthersGo) {
  StartProject();
  const QString target = Folder(QStringLiteral("New"));
  // A file where the folder of the sound should be.
  WriteAll(target + QStringLiteral("/media"), "in the way");
  ASSERT_TRUE(SaveAs(target, {mbYes}));
  ASSERT_EQ(Recorded().Shown.size(), 2u);
  EXPECT_EQ(Recorded().Shown[1].Icon, TMsgIcon::Error);
  EXPECT_TRUE(Recorded().Shown[1].Text.contains(QStringLiteral("\n\nmedia/song.wav: the folder \"") + target +
                                                QStringLiteral("/media\" cannot be made")))
      << Recorded().Shown[1].Text.toStdString();
  EXPECT_EQ(Read(target + QStringLiteral("/media")), "in the way");
  EXPECT_EQ(Read(target + QStringLiteral("/docs/manual.pdf")), "manual");
  EXPECT_EQ(Read(Old + QStringLiteral("/media/song.wav")), "RIFF");
}
