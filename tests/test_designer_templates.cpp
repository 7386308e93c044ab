// The template library in the running designer: the palette of object template groups and what it
// leaves out, dropping an object template on the surface, applying a page template, the "Form
// Templates" dialog, making templates from the designer, the gesture that shows the authoring
// commands, and the help command. Undo of every change is compared byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>

#include "DesignerTestSupport.h"
#include "designer/EditForm.h"
#include "designer/TemplateCommands.h"
#include "designer/TemplateForm.h"
#include "designer/TemplateLibrary.h"
#include "model/ObjectStream.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/TemplatePictures.h"
#include "player/AutoRunForm.h"
#include "player/PageObjects.h"
#include "player/Shell.h"

// Generated with this build's folders.
QString BuildTreeTemplatesFolder();

namespace {

// Depth-first, pre-order search: each child's own name is checked before its subtree, and the
// subtree before the next sibling. The first match wins and nullptr means no match anywhere below.
// In StartWithPage's page, "Card" is found inside Box because the root itself holds no child of
// that name.
TAuObject* Find(TAuObject& at, const QString& name) {
  for (const auto& child : at.Objects) {
    if (child->ObjectName == name) return child.get();
    if (TAuObject* found = Find(*child, name)) return found;
  }
  return nullptr;
}

// Only direct children, in their stored order, so the tests can check stacking order as well as
// membership.
QStringList Names(const TAuObject& container) {
  QStringList names;
  for (const auto& child : container.Objects) names << child->ObjectName;
  return names;
}

// Texts in list order, read without any of the checks that ItemNames makes.
QStringList ItemTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// Each item's text, tip and accessible name, when the three agree.
QStringList ItemNames(const QListWidget& list) {
  QStringList names;
  for (int i = 0; i < list.count(); ++i) {
    const QListWidgetItem& item = *list.item(i);
    // These EXPECTs record a mismatch but do not stop the loop, so the returned list is still
    // whole for the caller's comparison.
    EXPECT_EQ(item.toolTip(), item.text());
    EXPECT_EQ(item.data(Qt::AccessibleTextRole).toString(), item.text());
    names << item.text();
  }
  return names;
}

// Recursive and files only, so empty subfolders are not recreated. Each file keeps its path
// relative to the source. The first failed mkpath or copy stops the walk and returns false, and
// QFile::copy fails when the target already exists.
bool CopyFolder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + u'/' + QDir(from).relativeFilePath(file);
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
  }
  return true;
}

// Truncates any existing file and succeeds only when every byte is written. An empty array writes
// zero of zero bytes and still succeeds, which is how the Empty001 file below gets made.
bool Put(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An empty array stands for both an unreadable file and an empty one; callers only read files they
// have just written.
QByteArray Slurp(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A shape template: a note on a rounded blue card.
std::unique_ptr<TAuObject> CardObject(const QString& name) {
  // A 120 × 60 card holding a note at (10, 10). The drop test uses the child to check that
  // children come along with the dropped object.
  auto card = NewAuObject(otShape, name);
  card->Width = 120;
  card->Height = 60;
  // Relies on NewAuObject(otShape) giving a shape payload; the cast is unchecked.
  auto& shape = static_cast<TShapePayload&>(*card->Payload);
  shape.Shape = shRoundRect;
  shape.Color = 0xB4783C;
  shape.Caption = QStringLiteral("Card");
  auto note = NewAuObject(otNote, QStringLiteral("Pin"));
  note->Left = 10;
  note->Top = 10;
  note->Width = 40;
  note->Height = 30;
  card->Objects.push_back(std::move(note));
  return card;
}

// The icon is made first, and a null icon returns false without writing anything. Otherwise the
// result is SaveObjectTemplate's.
bool WriteObjectTemplate(const QString& file, const TAuObject& object) {
  TError error;
  const QImage icon = ObjectTemplateIcon(object);
  return !icon.isNull() && SaveObjectTemplate(file, object, TemplateBitmapBytes(icon), error);
}

// A page template: a dark page with a title, larger than the pages of the tests.
TPageData TemplatePage() {
  // Width 500 and the dialog border are the values the page-template test expects to replace the
  // page's own, while the caption "Template caption" is expected to be discarded.
  TPageData page = MakePage(QStringLiteral("Template caption"));
  page.Width = 500;
  page.Height = 360;
  page.BorderStyle = TFormBorderStyle::bsDialog;
  auto& panel = static_cast<TPanelPayload&>(*page.PanelObject->Payload);
  panel.Color = 0x402010;
  AddObject(*page.PanelObject, otLabel, QStringLiteral("Title"), {20, 20, 300, 40});
  AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Go"), {20, 280, 160, 40});
  return page;
}

// Same order as WriteObjectTemplate: no thumbnail means no file and false.
bool WritePageTemplate(const QString& file, const TPageData& page) {
  TError error;
  const QImage thumbnail = PageTemplateThumbnail(page);
  return !thumbnail.isNull() && SavePageTemplate(file, page, TemplateBitmapBytes(thumbnail), error);
}

// Records what the help command asks the desktop to open.
class TRecordingOpener : public TDesktopOpener {
 public:
  // Every URL is kept in order and success is reported, so the help command goes on as if a
  // browser had opened it.
  bool OpenUrl(const QUrl& url) override {
    Urls << url;
    return true;
  }
  // Printing is not exercised here; it just reports success.
  bool Print(const QString&) override { return true; }
  QList<QUrl> Urls;
};

class DesignerTemplates : public DesignerTest {
 protected:
  // The library sits under the test's own Home folder and is the only templates folder. Nothing is
  // created here, so a test sees an empty or missing library unless it makes folders itself.
  void SetUp() override {
    DesignerTest::SetUp();
    Library = Home.path() + QStringLiteral("/Library/Templates");
    SetTemplatesFolders({Library});
  }
  // Both folder lists are cleared after the base teardown, so later tests in the same process do
  // not pick up this test's folders.
  void TearDown() override {
    DesignerTest::TearDown();
    SetTemplatesFolders({});
    SetHelpDocumentFolders({});
  }

  // Page templates live in Forms; each object template group is a subfolder of Objects.
  QString Forms() const { return Library + QStringLiteral("/Forms"); }
  QString Group(const QString& name) const { return Library + QStringLiteral("/Objects/") + name; }

  // A page "Home" of 640 × 480 holding a button A and a panel Box with a button Inner.
  TMainForm& StartWithPage() {
    // Page size as stored; the objects below are placed within it.
    TPageData page = MakePage(QStringLiteral("Home caption"));
    page.Width = 656;
    page.Height = 531;
    TAuObject& root = *page.PanelObject;
    AddObject(root, otStandardButton, QStringLiteral("A"), {40, 40, 80, 30});
    TAuObject& box = AddObject(root, otPanel, QStringLiteral("Box"), {200, 40, 240, 200});
    // Box's button is named Card, the same name the card template carries. A card dropped into Box
    // must therefore be renamed, while one dropped on the page need not be.
    AddObject(box, otStandardButton, QStringLiteral("Card"), {16, 16, 80, 30});
    // S1, S2 and F1 are the objects the add-to-template tests save.
    AddObject(root, otShape, QStringLiteral("S1"), {40, 300, 60, 40});
    AddObject(root, otShape, QStringLiteral("S2"), {120, 300, 60, 40});
    AddObject(root, otFadeButton, QStringLiteral("F1"), {200, 300, 90, 40});
    // G holds a splitter beside a memo, for the test that splitters are not saved as templates.
    TAuObject& group = AddObject(root, otGroupBox, QStringLiteral("G"), {460, 40, 160, 120});
    AddObject(group, otSplitter, QStringLiteral("Split"), {10, 20, 5, 90});
    AddObject(group, otMemo, QStringLiteral("M"), {30, 20, 100, 90});
    // A second page, whose stream the page-template test checks is untouched.
    TPageData second = MakePage(QStringLiteral("Second caption"));
    const QString file = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Home"), std::move(page)},
                                                                       {QStringLiteral("Second"), std::move(second)}});
    TMainForm& form = Start(file);
    // Waits until the edit surface is visible and PageRoot reports a loaded page. A timeout only
    // records a failure, so later steps may then fail on their own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.EditForm->isVisible() && PageRoot(); }));
    return form;
  }

  // nullptr while no page is loaded, which the wait in StartWithPage depends on.
  TAuObject* PageRoot() { return State().LoadedPage() ? State().EditPage().PanelObject() : nullptr; }
  // The name must exist in the current page. A miss is reported with the name, but the reference
  // is still formed from the result.
  TAuObject& Obj(const QString& name) {
    TAuObject* o = Find(*PageRoot(), name);
    EXPECT_NE(o, nullptr) << name.toStdString();
    return *o;
  }
  // The serialized bytes of the given page, or of the loaded page by default. These arrays are
  // what undo and redo are compared against.
  QByteArray Stream(TFormData* page = nullptr) {
    QByteArray bytes;
    EXPECT_TRUE(State().PageBytes(page ? *page : *State().LoadedPage(), bytes));
    return bytes;
  }
  // The palette's list once every picture of its group has been looked at.
  QStringList PaletteItems() {
    // Forces the background filler to finish, so the list read next is complete rather than
    // partial.
    Form->PaletteFiller->FinishNow();
    return ItemTexts(*Form->ObjectTemplateList);
  }
  QStringList Tabs() {
    QStringList tabs;
    // Tab captions in tab order, which the tests compare directly with group folder names.
    for (int i = 0; i < Form->TemplateTabs->count(); ++i) tabs << Form->TemplateTabs->tabText(i);
    return tabs;
  }

  // Set in SetUp; everything the tests write goes under it.
  QString Library;
};

// ---- naming ----

TEST_F(DesignerTemplates, NextFreeNames) {
  ASSERT_TRUE(QDir().mkpath(Forms()));
  // An existing but empty folder starts at 001.
  EXPECT_EQ(NextPageTemplateName(Forms()), QStringLiteral("001"));
  // A folder that does not exist counts as empty.
  EXPECT_EQ(NextPageTemplateName(Library + QStringLiteral("/none")), QStringLiteral("001")) << "no folder yet";
  ASSERT_TRUE(Put(Forms() + QStringLiteral("/001"), "x"));
  ASSERT_TRUE(Put(Forms() + QStringLiteral("/003"), "x"));
  // The lowest free number is taken, not one past the highest: with 001 and 003 present the answer
  // is 002.
  EXPECT_EQ(NextPageTemplateName(Forms()), QStringLiteral("002"));
  ASSERT_TRUE(Put(Forms() + QStringLiteral("/002"), "x"));
  // With 001 to 003 all present the next is 004.
  EXPECT_EQ(NextPageTemplateName(Forms()), QStringLiteral("004"));
  // Object names are a kind prefix plus three digits. The numeric page files 001 to 003 do not
  // block Shape001.
  EXPECT_EQ(NextObjectTemplateName(Forms(), otShape), QStringLiteral("Shape001"));
  // The label kind's prefix is FadeLabel, not the kind's own name.
  EXPECT_EQ(NextObjectTemplateName(Forms(), otLabel), QStringLiteral("FadeLabel001"));
  // Every number taken: no name rather than one that replaces a template.
  const QString full = Library + QStringLiteral("/Full");
  ASSERT_TRUE(QDir().mkpath(full));
  // arg(n, 3, 10, '0') pads to three digits (7 becomes "007"), so this fills 001 to 999, every
  // number the scheme allows.
  for (int n = 1; n <= 999; ++n) ASSERT_TRUE(Put(full + QStringLiteral("/%1").arg(n, 3, 10, QLatin1Char('0')), ""));
  // An empty name means no free number.
  EXPECT_EQ(NextPageTemplateName(full), QString());
}

// ---- the palette ----

// The starter set shows the names its sources give it; the author's own templates show their file
// names, also one saved under a number the starter set had used.
TEST_F(DesignerTemplates, StarterTemplatesShowTheirNamesAndTheAuthorsTheirOwn) {
  // The starter set must carry its Titles.json, or the titles checked below would all fall back to
  // file names.
  ASSERT_TRUE(QFileInfo::exists(BuildTreeTemplatesFolder() + QStringLiteral("/Titles.json")));
  ASSERT_TRUE(CopyFolder(BuildTreeTemplatesFolder(), Library));
  const QString buttons = Group(QStringLiteral("Buttons"));
  // Removing Shape001 frees its number for the add command later in the test.
  ASSERT_TRUE(QFile::remove(buttons + QStringLiteral("/Shape001")));
  // An author's template saved under a name that is not a kind and a number.
  ASSERT_TRUE(WriteObjectTemplate(buttons + QStringLiteral("/My banner"), *CardObject(QStringLiteral("Banner"))));
  StartWithPage();
  ASSERT_EQ(Tabs().value(0), QStringLiteral("Buttons"));
  Form->PaletteFiller->FinishNow();
  // Starter files show the titles listed for them; My banner has no entry and shows its file name.
  EXPECT_EQ(ItemNames(*Form->ObjectTemplateList), (QStringList{"Continue", "Install", "Exit", "Light", "Download",
                                                               "Website", "Documents", "My banner", "Pill"}));
  // Display text and file differ: the first item reads Continue but drags FadeButton001.
  EXPECT_EQ(TemplateFileOf(Form->ObjectTemplateList->item(0)), buttons + QStringLiteral("/FadeButton001"))
      << "the item still drags its file";

  // "Add Object to Template..." takes the freed number; the new template is the author's.
  Form->SelectObjectNode(&Obj(QStringLiteral("S1")));
  // The queued Yes answers the confirmation that the add command asks.
  Recorded().Answers = {mbYes};
  Form->AddObjectToTemplateClick();
  ASSERT_TRUE(QFileInfo::exists(buttons + QStringLiteral("/Shape001")));
  // The new Shape001 differs from the starter file that Titles.json described, so it shows its
  // file name, as the titles test explains.
  EXPECT_EQ(PaletteItems(), (QStringList{"Continue", "Install", "Exit", "Light", "Download", "Website", "Documents",
                                         "My banner", "Shape001", "Pill"}));
  // indexOf returns qsizetype, hence the cast to int.
  Form->TemplateTabs->setCurrentIndex(int(Tabs().indexOf(QStringLiteral("Titles"))));
  EXPECT_TRUE(PaletteItems().contains(QStringLiteral("Header band")));

  // Form > Load Template lists the page templates by name.
  TTemplateForm dialog(FormTemplateDir(), false);
  dialog.Filler->FinishNow();
  EXPECT_EQ(ItemNames(*dialog.TemplateList),
            (QStringList{"Software installation", "Photo and video", "Company presentation", "Product catalogue",
                         "Event conference", "Plain dark", "Plain light"}));
  // The sixth item, Plain dark, maps to file 006, so titles do not hide which file is chosen.
  dialog.TemplateList->item(5)->setSelected(true);
  EXPECT_EQ(dialog.SelectedFile(), Forms() + QStringLiteral("/006"));
  // Building the palette and the dialog shows no messages of its own.
  EXPECT_EQ(Recorded().Shown.size(), 1u) << "only the question of Add Object to Template";
}

TEST_F(DesignerTemplates, TitlesNameOnlyTheFilesTheyWereWrittenFor) {
  ASSERT_TRUE(QDir().mkpath(Forms()));
  const QByteArray body("a page template, as far as the titles go");
  // The listed entry carries the body's size and SHA-1 hex, so only that exact content earns the
  // title.
  const QByteArray sha1 = QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex();
  const QString listed =
      QStringLiteral(R"("Forms/001": {"Name": "Plain dark", "Size": %1, "Sha1": "%2"})").arg(body.size()).arg(sha1);
  // Each case is a file content, a titles file (or none) and the text TitleOf should return.
  const struct {
    const char* Case;
    QByteArray File;  // Forms/001
    QString Titles;   // Titles.json; null for none
    const char* Shown;
  } cases[] = {
      {"listed", body, u'{' + listed + u'}', "Plain dark"},
      {"other content, same size", QByteArray(body).replace('a', 'b'), u'{' + listed + u'}', "001"},
      {"other size", body + "!", u'{' + listed + u'}', "001"},
      {"not listed", body, QStringLiteral(R"({"Forms/002": {"Name": "Plain", "Size": 1, "Sha1": "00"}})"), "001"},
      {"no titles file", body, QString(), "001"},
      {"damaged titles file", body, QStringLiteral("{\"Forms/001\": {\"Name\": "), "001"},
      {"titles file of another form", body, QStringLiteral("[1, 2, 3]"), "001"},
      {"empty name", body,
       QStringLiteral(R"({"Forms/001": {"Name": " ", "Size": %1, "Sha1": "%2"}})").arg(body.size()).arg(sha1), "001"},
  };
  // Every case rewrites Forms/001 and Titles.json from scratch, so no case sees another case's
  // files.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    ASSERT_TRUE(Put(Forms() + QStringLiteral("/001"), c.File));
    // The result is ignored because the first case and the no-file case start without a
    // Titles.json.
    QFile::remove(Library + QStringLiteral("/Titles.json"));
    // A null Titles means the file is left absent for this case.
    if (!c.Titles.isNull()) {
      ASSERT_TRUE(Put(Library + QStringLiteral("/Titles.json"), c.Titles.toUtf8()));
    }
    // The title when size, SHA-1 and a non-blank name all fit, else the file name. For example,
    // "other content, same size" keeps the size but fails the hash and shows 001.
    EXPECT_EQ(TTemplateTitles(Library).TitleOf(Forms() + QStringLiteral("/001")), QLatin1String(c.Shown));
  }
  // A titles object built without a folder knows no titles and falls back to the file name.
  EXPECT_EQ(TTemplateTitles().TitleOf(Forms() + QStringLiteral("/001")), QStringLiteral("001"));
}

TEST_F(DesignerTemplates, MissingTemplatesFolderGivesAnEmptyPaletteAndAnEmptyDialog) {
  // SetUp made no folders, so the library path does not exist at all.
  StartWithPage();
  EXPECT_EQ(Form->TemplateTabs->count(), 0);
  EXPECT_FALSE(Form->ObjectTemplateList->isVisible());
  // An empty path means no active group.
  EXPECT_EQ(Form->ActiveTemplateGroupFolder(), QString());
  TTemplateForm dialog(FormTemplateDir(), false);
  dialog.Filler->FinishNow();
  EXPECT_EQ(dialog.TemplateList->count(), 0);
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  // With no group, saving objects as templates has nowhere to go and asks nothing.
  Form->SelectObjectNode(&Obj(QStringLiteral("S1")));
  Form->AddObjectToTemplateClick();
  EXPECT_TRUE(Recorded().Shown.empty());
}

TEST_F(DesignerTemplates, PaletteShowsTemplatesAndLeavesEverythingElseOut) {
  ASSERT_TRUE(QDir().mkpath(Group(QStringLiteral("Shapes"))));
  ASSERT_TRUE(QDir().mkpath(Group(QStringLiteral("Buttons"))));
  // Nested is a folder inside a group; the palette makes no tab for it and does not list it.
  ASSERT_TRUE(QDir().mkpath(Group(QStringLiteral("Buttons/Nested"))));
  const QString buttons = Group(QStringLiteral("Buttons"));
  ASSERT_TRUE(WriteObjectTemplate(buttons + QStringLiteral("/Shape001"), *CardObject(QStringLiteral("Card"))));
  ASSERT_TRUE(WriteObjectTemplate(buttons + QStringLiteral("/Shape002"), *CardObject(QStringLiteral("Other"))));
  // Each file below is one way of not being an object template that the palette must skip
  // silently.
  ASSERT_TRUE(Put(buttons + QStringLiteral("/readme.txt"), "Templates made for the autumn fair.\n"));
  ASSERT_TRUE(Put(buttons + QStringLiteral("/Empty001"), QByteArray()));
  // Four bytes, too short to hold a template.
  ASSERT_TRUE(Put(buttons + QStringLiteral("/Short001"), QByteArray("\x27\x78\x0F\x02", 4)));
  ASSERT_TRUE(WritePageTemplate(buttons + QStringLiteral("/Page001"), TemplatePage())) << "the other magic";
  QByteArray badOffset = Slurp(buttons + QStringLiteral("/Shape001"));
  // The little-endian word at offset 4 is where the picture starts; it is pointed 10 bytes past
  // the end of the file.
  qToLittleEndian<int32_t>(badOffset.size() + 10, badOffset.data() + 4);
  ASSERT_TRUE(Put(buttons + QStringLiteral("/Offset001"), badOffset));
  QByteArray badPicture = Slurp(buttons + QStringLiteral("/Shape001"));
  // The same offset word read back, so the cut keeps the record and only the start of the picture.
  const int32_t iconAt = qFromLittleEndian<int32_t>(badPicture.constData() + 4);
  badPicture.truncate(iconAt + 20);  // a bitmap header and nothing more
  ASSERT_TRUE(Put(buttons + QStringLiteral("/Picture001"), badPicture));
  // A named pipe would block whoever opens it: it is no template and is never opened.
  ASSERT_EQ(mkfifo(QFile::encodeName(buttons + QStringLiteral("/Pipe001")).constData(), 0600), 0);
  // A link to a file that does not exist.
  ASSERT_TRUE(QFile::link(buttons + QStringLiteral("/Gone"), buttons + QStringLiteral("/Dangling001")));
  const QString locked = buttons + QStringLiteral("/Locked001");
  ASSERT_TRUE(WriteObjectTemplate(locked, *CardObject(QStringLiteral("Locked"))));
  // With every permission cleared, an ordinary user cannot read the file.
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
  // Whether this process can still read it decides whether Locked001 is expected in the list.
  const bool rootReads = ::access(QFile::encodeName(locked).constData(), R_OK) == 0;

  StartWithPage();
  // Buttons comes first although Shapes was made first.
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("Buttons"), QStringLiteral("Shapes")}));
  EXPECT_EQ(Form->TemplateTabs->currentIndex(), 0);
  EXPECT_TRUE(Form->ObjectTemplateList->isVisible());
  // One list widget serves all tabs and is reparented into the current tab's page.
  EXPECT_EQ(Form->ObjectTemplateList->parentWidget(), Form->TemplateTabs->widget(0));
  EXPECT_EQ(Form->ObjectTemplateList->toolTip(),
            QStringLiteral("You can drag and drop an object template item to the form"));
  EXPECT_EQ(Form->ObjectTemplateList->iconSize(), QSize(64, 48));
  QStringList expected{QStringLiteral("Shape001"), QStringLiteral("Shape002")};
  // Locked001 sorts ahead of Shape001, hence prepend.
  if (rootReads) expected.prepend(QStringLiteral("Locked001"));  // permissions do not stop the superuser
  EXPECT_EQ(PaletteItems(), expected);
  EXPECT_TRUE(Recorded().Shown.empty()) << "files left out are left out without a word";
  // The first card's index shifts by one when Locked001 is listed.
  const QIcon icon = Form->ObjectTemplateList->item(rootReads ? 1 : 0)->icon();
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 48)});

  // The other tab: the list moves there and shows its (empty) group.
  Form->TemplateTabs->setCurrentIndex(1);
  // Switching tabs moves the list into the new page and refills it from that group.
  EXPECT_EQ(Form->ObjectTemplateList->parentWidget(), Form->TemplateTabs->widget(1));
  EXPECT_EQ(PaletteItems(), QStringList());
  EXPECT_EQ(Form->ActiveTemplateGroupFolder(), Group(QStringLiteral("Shapes")));
}

TEST_F(DesignerTemplates, ThousandsOfFilesFillThePaletteInTheBackground) {
  const QString group = Group(QStringLiteral("Many"));
  ASSERT_TRUE(QDir().mkpath(group));
  // One good file is written and its bytes reused. Every copy has the same content, so the only
  // variation comes from the loop below.
  const auto card = CardObject(QStringLiteral("Card"));
  ASSERT_TRUE(WriteObjectTemplate(group + QStringLiteral("/Shape001"), *card));
  const QByteArray good = Slurp(group + QStringLiteral("/Shape001"));
  QByteArray damaged = good;
  damaged[9] = char(0x7F);  // in the object record, not the picture
  // For each i: a multiple of 100 gets the good bytes; otherwise i % 3 == 0 gets an empty file, 1
  // gets the first i % 97 damaged bytes, and 2 gets all the damaged bytes. For example, i = 300 is
  // good despite 300 % 3 == 0 because the first test wins, and i = 4 gets 4 bytes.
  for (int i = 0; i < 3000; ++i) {
    const QString name = group + QStringLiteral("/F%1").arg(i, 4, 10, QLatin1Char('0'));
    ASSERT_TRUE(Put(name, i % 100 == 0 ? good
                          : i % 3 == 0 ? QByteArray()
                          : i % 3 == 1 ? damaged.left(i % 97)
                                       : damaged));
  }
  StartWithPage();
  // The designer is up (its start-up project open) whether or not the list is complete; the list
  // completes in the background.
  QSignalSpy filled(Form->PaletteFiller, &TTemplateListFiller::Filled);
  // The wait runs only when filling is still going, so an already emitted Filled signal is not
  // waited for.
  if (Form->PaletteFiller->Filling()) {
    ASSERT_TRUE(filled.wait(60000));
  }
  // 1 + 30 good copies, and the damaged records whose pictures are whole (their bodies are read only
  // when dropped): i % 3 == 2, 1000 of them less those that are multiples of 100.
  int expected = 1 + 30;
  for (int i = 0; i < 3000; ++i)
    if (i % 100 != 0 && i % 3 == 2) ++expected;
  EXPECT_EQ(Form->ObjectTemplateList->count(), expected);
  EXPECT_TRUE(Recorded().Shown.empty());
}

// ---- dropping an object template ----

TEST_F(DesignerTemplates, DropOntoAPanelInsertsIntoItAtTheDropPointAsOneStep) {
  const QString group = Group(QStringLiteral("Cards"));
  ASSERT_TRUE(QDir().mkpath(group));
  ASSERT_TRUE(WriteObjectTemplate(group + QStringLiteral("/Shape001"), *CardObject(QStringLiteral("Card"))));
  StartWithPage();
  // The palette lists the group's one template, which gives the item whose file is dragged.
  ASSERT_EQ(PaletteItems(), QStringList{QStringLiteral("Shape001")});
  const QString file = TemplateFileOf(Form->ObjectTemplateList->item(0));
  EXPECT_EQ(file, group + QStringLiteral("/Shape001"));

  // Taken before the drop, for the byte-for-byte undo check.
  const QByteArray before = Stream();
  const int steps = State().UndoStack().count();
  // Box is at (200, 40); with an 8 × 8 grid, (253, 91) lands on the nearest grid point inside it.
  TAuObject* dropped = Form->DropObjectTemplate(file, {253, 91});
  ASSERT_NE(dropped, nullptr);
  TAuObject& box = Obj(QStringLiteral("Box"));
  // Painted kinds stack below the windowed ones, so the shape comes first.
  EXPECT_EQ(Names(box), (QStringList{QStringLiteral("Shape1"), QStringLiteral("Card")}))
      << "the name Card is taken in Box: the kind's name and the first free number";
  EXPECT_EQ(QPoint(dropped->Left, dropped->Top), QPoint(56, 48));
  EXPECT_EQ(Names(*dropped), QStringList{QStringLiteral("Pin")}) << "children come along";
  // The child is not only in the model; it has a live control on the surface.
  ASSERT_NE(ControlOf(*dropped->Objects[0]), nullptr);
  // The drop leaves only the dropped object selected and primary, in a single undo step.
  EXPECT_EQ(State().Selection().ObjectsUnder(*PageRoot()), std::vector<TAuObject*>{dropped});
  EXPECT_EQ(Form->PrimaryObject(), dropped);
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  const QByteArray after = Stream();

  // Undo restores the exact earlier bytes and redo the exact later ones, so the drop is a single
  // reversible command.
  State().UndoStack().undo();
  EXPECT_EQ(Stream(), before) << "undo gives the page stream back byte for byte";
  EXPECT_EQ(Names(Obj(QStringLiteral("Box"))), QStringList{QStringLiteral("Card")});
  State().UndoStack().redo();
  EXPECT_EQ(Stream(), after);

  // Without snapping the point is taken as it is; on the page (outside Box) it goes to the page.
  DesignSettings.SnapToGrid = false;
  // (503, 401) is outside Box, which spans x 200–440 and y 40–240, so the page root is the parent
  // and the point is used unchanged.
  TAuObject* second = Form->DropObjectTemplate(file, {503, 401});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Surface::ParentOf(*PageRoot(), *second), PageRoot());
  EXPECT_EQ(QPoint(second->Left, second->Top), QPoint(503, 401));
  // Box's Card lives inside Box, so the page level has no Card and the template's name is kept.
  EXPECT_EQ(second->ObjectName, QStringLiteral("Card")) << "free among the page's own children";
}

TEST_F(DesignerTemplates, DamagedTemplateBodyReportsAndLeavesThePageUnchanged) {
  const QString group = Group(QStringLiteral("Cards"));
  ASSERT_TRUE(QDir().mkpath(group));
  const QString file = group + QStringLiteral("/Shape001");
  ASSERT_TRUE(WriteObjectTemplate(file, *CardObject(QStringLiteral("Card"))));
  // Only the object record is changed; the picture stays whole, so the file still shows in the
  // palette.
  QByteArray bytes = Slurp(file);
  bytes[8] = 1;  // the object record's version word
  ASSERT_TRUE(Put(file, bytes));
  // A page template written in the library root and then cut to 40 bytes.
  ASSERT_TRUE(WritePageTemplate(Library + QStringLiteral("/damaged-page"), TemplatePage()));
  QByteArray page = Slurp(Library + QStringLiteral("/damaged-page"));
  page.truncate(40);  // the page stream cut short, no picture left either
  ASSERT_TRUE(Put(Library + QStringLiteral("/damaged-page"), page));

  StartWithPage();
  EXPECT_EQ(PaletteItems(), QStringList{QStringLiteral("Shape001")}) << "its picture is whole";
  const QByteArray before = Stream();
  const int steps = State().UndoStack().count();
  // Earlier messages are cleared so the count below is the drop's alone.
  Recorded().Shown.clear();
  // A failed drop returns nullptr, shows one message and adds no undo step.
  EXPECT_EQ(Form->DropObjectTemplate(file, {100, 100}), nullptr);
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("Invalid data, maybe software version problem."));
  EXPECT_EQ(Stream(), before);
  EXPECT_EQ(State().UndoStack().count(), steps);

  // A file that is not an object template at all.
  Recorded().Shown.clear();
  // A page template offered as an object template gets the format error, not the version message.
  EXPECT_EQ(Form->DropObjectTemplate(Library + QStringLiteral("/damaged-page"), {100, 100}), nullptr);
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("File format error."));
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Error"));

  // The damaged page template, applied: its error, and the page as it was.
  Recorded().Shown.clear();
  // The dialog hook answers as if the author had picked the damaged page template.
  Dialogs->OnFormTemplates = [&](bool, const QString&, const std::function<bool()>&, QString& chosen) {
    chosen = Library + QStringLiteral("/damaged-page");
    return true;
  };
  // Applying it shows one message and leaves both the stream and the undo count as they were.
  Form->LoadTemplateClick();
  ASSERT_EQ(Recorded().Shown.size(), 1u) << "one message for the damaged page";
  EXPECT_EQ(Stream(), before);
  EXPECT_EQ(State().UndoStack().count(), steps);
}

TEST_F(DesignerTemplates, SurfaceTakesOnlyThePalettesDrags) {
  StartWithPage();
  EXPECT_TRUE(Form->EditForm->acceptDrops());
  // The data carries the template MIME type with an arbitrary path. The type alone is not enough
  // for the surface to accept the drag.
  QMimeData data;
  data.setData(QStringLiteral("application/x-menuvia-object-template"), "/etc/passwd");
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form->EditForm, &enter);
  EXPECT_FALSE(enter.isAccepted()) << "a drag from another program or widget is refused";
}

// ---- page templates ----

TEST_F(DesignerTemplates, PageTemplateKeepsNameCaptionAndPlaceAndReplacesTheRest) {
  ASSERT_TRUE(QDir().mkpath(Forms()));
  const QString file = Forms() + QStringLiteral("/001");
  ASSERT_TRUE(WritePageTemplate(file, TemplatePage()));
  StartWithPage();
  // Kept as a raw pointer to check that the same page object stays in the same slot.
  TFormData* home = Project.Forms[0].get();
  const QByteArray before = Stream(home);
  // The untouched second page, compared after the template is applied.
  const QByteArray second = Stream(Project.Forms[1].get());
  // An object of the page selected: the command acts on its page.
  Form->SelectObjectNode(&Obj(QStringLiteral("A")));
  QString offeredFolder;
  // The hook checks it is called in choosing mode, records the offered folder, and picks the
  // template.
  Dialogs->OnFormTemplates = [&](bool manage, const QString& folder, const std::function<bool()>& add,
                                 QString& chosen) {
    EXPECT_FALSE(manage);
    // In choosing mode the add callback is empty.
    EXPECT_FALSE(add) << "choosing mode adds nothing";
    offeredFolder = folder;
    chosen = file;
    return true;
  };
  const int steps = State().UndoStack().count();
  Form->LoadTemplateClick();
  EXPECT_EQ(offeredFolder, Forms());
  ASSERT_EQ(Project.Forms[0].get(), home) << "the page keeps its place";
  EXPECT_EQ(home->FormName, QStringLiteral("Home"));
  const TPageData& now = State().EditPage().Page;
  // Name and caption stay the page's own; size, border and objects come from the template, so A,
  // Box and the rest are gone.
  EXPECT_EQ(now.Caption, QStringLiteral("Home caption"));
  EXPECT_EQ(now.Width, 500);
  EXPECT_EQ(now.BorderStyle, TFormBorderStyle::bsDialog);
  EXPECT_EQ(Names(*PageRoot()), (QStringList{QStringLiteral("Title"), QStringLiteral("Go")}));
  EXPECT_EQ(Form->SelectedPageNode(), home) << "the page node is selected";
  EXPECT_EQ(PageNode(0)->childCount(), 2) << "the tree shows the new objects";
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
  EXPECT_EQ(Stream(Project.Forms[1].get()), second);
  // The project counts as modified after applying a template.
  ExpectChanged("after a template");
  const QByteArray after = Stream(home);

  State().UndoStack().undo();
  EXPECT_EQ(Stream(home), before) << "byte for byte";
  EXPECT_EQ(State().EditPage().Page.Caption, QStringLiteral("Home caption"));
  State().UndoStack().redo();
  EXPECT_EQ(Stream(home), after);

  // Cancel changes nothing.
  Dialogs->OnFormTemplates = {};
  Form->LoadTemplateClick();
  EXPECT_EQ(Stream(home), after);
  EXPECT_EQ(State().UndoStack().count(), steps + 1);
}

TEST_F(DesignerTemplates, TemplateDialogChoosesPreviewsAndManages) {
  ASSERT_TRUE(QDir().mkpath(Forms()));
  ASSERT_TRUE(WritePageTemplate(Forms() + QStringLiteral("/001"), TemplatePage()));
  ASSERT_TRUE(WritePageTemplate(Forms() + QStringLiteral("/002"), MakePage(QStringLiteral("Plain"))));
  ASSERT_TRUE(Put(Forms() + QStringLiteral("/notes.txt"), "not a template"));

  {
    // Scoped so this dialog is destroyed before the preview and managing dialogs are built.
    TTemplateForm dialog(Forms(), false);
    dialog.Filler->FinishNow();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Form Templates"));
    // notes.txt is not a template and is left out; only 001 and 002 are listed.
    EXPECT_EQ(ItemTexts(*dialog.TemplateList), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(dialog.TemplateList->iconSize(), QSize(144, 96));
    // In choosing mode the Add button is hidden now and would stay hidden if the dialog were
    // shown.
    EXPECT_FALSE(dialog.AddButton->isVisible() || dialog.AddButton->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.CancelButton->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.OkButton->text(), QStringLiteral("&OK"));
    // OK and Preview are enabled only while an item is selected.
    EXPECT_FALSE(dialog.OkButton->isEnabled()) << "no template selected";
    EXPECT_FALSE(dialog.PreviewButton->isEnabled());
    dialog.TemplateList->item(1)->setSelected(true);
    EXPECT_TRUE(dialog.OkButton->isEnabled());
    EXPECT_TRUE(dialog.PreviewButton->isEnabled());
    // A double click acts as OK.
    dialog.show();
    dialog.TemplateList->doItemsLayout();
    const QRect r = dialog.TemplateList->visualItemRect(dialog.TemplateList->item(0));
    ASSERT_TRUE(r.isValid());
    // The single click selects item 0, replacing item 1, so the double click accepts 001.
    QTest::mouseClick(dialog.TemplateList->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(dialog.TemplateList->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(dialog.Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedFile(), Forms() + QStringLiteral("/001"));
  }

  // The preview: a live page window of the template, captioned "Form Template".
  IsDesignPreview = true;
  std::unique_ptr<TAutoRunForm> preview = NewTemplatePreview(Forms() + QStringLiteral("/001"));
  IsDesignPreview = false;
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Form Template"));
  EXPECT_EQ(Names(*preview->PanelObject()), (QStringList{QStringLiteral("Title"), QStringLiteral("Go")}));

  // Managing: "&Close" cancels, no "&Cancel", "&Add..." adds the page being edited.
  int added = 0;
  // Managing mode with an add callback that writes 003 and reports success.
  TTemplateForm manage(Forms(), true, [&] {
    ++added;
    return WritePageTemplate(Forms() + QStringLiteral("/003"), MakePage(QStringLiteral("New")));
  });
  manage.Filler->FinishNow();
  // In managing mode OK is relabelled Close and is usable with nothing selected.
  EXPECT_EQ(manage.OkButton->text(), QStringLiteral("&Close"));
  EXPECT_TRUE(manage.OkButton->isEnabled());
  EXPECT_FALSE(manage.CancelButton->isVisibleTo(&manage));
  EXPECT_TRUE(manage.AddButton->isVisibleTo(&manage));
  EXPECT_TRUE(manage.AddButton->isEnabled());
  // AddClick runs the callback; the refill then shows three items.
  manage.AddClick();
  manage.Filler->FinishNow();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(manage.TemplateList->count(), 3);
  // Close rejects the dialog, so no choice is reported.
  manage.OkClick();
  EXPECT_EQ(manage.result(), QDialog::Rejected);
  EXPECT_FALSE(manage.Ok);
  // With no page to add, "&Add..." cannot be used.
  TTemplateForm none(Forms(), true);
  EXPECT_FALSE(none.AddButton->isEnabled());
}

// ---- making templates ----

TEST_F(DesignerTemplates, FormTemplatesAddsThePageAsTheNextFreeNumber) {
  ASSERT_TRUE(QDir().mkpath(Forms()));
  // 001 and 003 exist, leaving 002 as the lowest free number.
  ASSERT_TRUE(WritePageTemplate(Forms() + QStringLiteral("/001"), TemplatePage()));
  ASSERT_TRUE(WritePageTemplate(Forms() + QStringLiteral("/003"), TemplatePage()));
  StartWithPage();
  int questions = 0;
  // Called in managing mode. Without an add callback nothing can be tested, so it returns at once.
  Dialogs->OnFormTemplates = [&](bool manage, const QString&, const std::function<bool()>& add, QString&) {
    EXPECT_TRUE(manage);
    if (!add) return false;
    // No makes add() return false without writing; Yes then writes the file.
    Recorded().Answers = {mbNo};
    EXPECT_FALSE(add()) << "declined";
    Recorded().Answers = {mbYes};
    EXPECT_TRUE(add());
    // Two confirmations, one per add() call.
    questions = int(Recorded().Shown.size());
    return false;
  };
  const QByteArray before = Stream();
  Form->FormTemplatesClick();
  ASSERT_EQ(questions, 2);
  EXPECT_EQ(Recorded().Shown[0].Text, QStringLiteral("Add current form as a template, continue?"));
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Confirm"));
  const QString made = Forms() + QStringLiteral("/002");
  ASSERT_TRUE(QFileInfo::exists(made));
  // The gap is filled rather than going one past the highest number.
  EXPECT_FALSE(QFileInfo::exists(Forms() + QStringLiteral("/004")));
  // Writing a template leaves the page stream as it was.
  EXPECT_EQ(Stream(), before) << "making a template changes nothing of the project";

  // The template holds the page; its thumbnail is 144 × 96 with the light frame.
  TPageData read;
  TError error;
  ASSERT_TRUE(LoadPageTemplate(made, read, error)) << error.Message().toStdString();
  // The template holds the same top-level objects as the page being edited.
  EXPECT_EQ(Names(*read.PanelObject), Names(*PageRoot()));
  QByteArray bitmap;
  ASSERT_TRUE(LoadPageTemplateIcon(made, bitmap, error));
  const QImage thumbnail = TemplateBitmapImage(bitmap);
  EXPECT_EQ(thumbnail.size(), QSize(144, 96));
  // The mask drops the alpha byte. The corner pixel is the light frame colour and the pixel just
  // inside it is white.
  EXPECT_EQ(thumbnail.pixel(0, 0) & 0xFFFFFF, 0xE6E6E6u);
  EXPECT_EQ(thumbnail.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(DesignerTemplates, AddObjectToTemplateNamesByKindAndNumber) {
  const QString group = Group(QStringLiteral("Mine"));
  ASSERT_TRUE(QDir().mkpath(group));
  StartWithPage();
  // Mine is the only group, so it is the active one.
  ASSERT_EQ(Form->ActiveTemplateGroupFolder(), group);
  // Two shapes and a fade button, selected together.
  Form->SelectObjectNode(&Obj(QStringLiteral("S1")));
  State().Selection().Select(Obj(QStringLiteral("S2")));
  State().Selection().Select(Obj(QStringLiteral("F1")));
  State().Selection().Select(Obj(QStringLiteral("A")), false);
  Recorded().Answers = {mbYes};
  Form->AddObjectToTemplateClick();
  ASSERT_GE(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text,
            QStringLiteral("Add selected object(s) to current object template group, continue?"));
  // Each kind is numbered on its own: two shapes become Shape001 and Shape002 beside
  // FadeButton001.
  EXPECT_EQ(TemplateFiles(group),
            (QStringList{group + QStringLiteral("/FadeButton001"), group + QStringLiteral("/Shape001"),
                         group + QStringLiteral("/Shape002")}));
  EXPECT_EQ(PaletteItems(),
            (QStringList{QStringLiteral("FadeButton001"), QStringLiteral("Shape001"), QStringLiteral("Shape002")}))
      << "the palette shows them at once";
  // Each holds its object; the icon is 64 × 48.
  auto read = NewAuObject();
  TError error;
  ASSERT_TRUE(LoadObjectTemplate(group + QStringLiteral("/Shape002"), *read, error));
  // Shape002 holds S2, so the shapes are numbered in the order they were selected.
  EXPECT_EQ(read->ObjectName, QStringLiteral("S2"));
  QByteArray bitmap;
  ASSERT_TRUE(LoadObjectTemplateIcon(group + QStringLiteral("/Shape002"), bitmap, error));
  EXPECT_EQ(TemplateBitmapImage(bitmap).size(), QSize(64, 48));

  // Declined: nothing written. Again with Yes: the next numbers.
  Recorded().Answers = {mbNo};
  Form->AddObjectToTemplateClick();
  EXPECT_EQ(TemplateFiles(group).size(), 3);
  Recorded().Answers = {mbYes};
  // The same selection again takes the next free number of each kind.
  Form->AddObjectToTemplateClick();
  EXPECT_TRUE(QFileInfo::exists(group + QStringLiteral("/Shape003")));
  EXPECT_TRUE(QFileInfo::exists(group + QStringLiteral("/Shape004")));
  EXPECT_TRUE(QFileInfo::exists(group + QStringLiteral("/FadeButton002")));
}

TEST_F(DesignerTemplates, SplittersAreNoTemplates) {
  StartWithPage();
  // Memo and splitter selected together, with M as the primary object.
  Form->SelectObjectNode(&Obj(QStringLiteral("M")));
  State().Selection().Select(Obj(QStringLiteral("Split")));
  const std::vector<const TAuObject*> objects =
      TemplateCommands::ObjectsForTemplates(State(), Obj(QStringLiteral("M")));
  // The splitter is dropped from the objects to save, leaving only M.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0], &Obj(QStringLiteral("M")));
}

// ---- the gesture and the help ----

TEST_F(DesignerTemplates, CtrlShiftPressOnTheToolbarShowsTheAuthoringCommands) {
  StartWithPage();
  // The authoring commands and their separator start hidden.
  EXPECT_FALSE(Form->Actions().FormTemplatesAction->isVisible());
  EXPECT_FALSE(Form->Actions().AddObjectToTemplateAction->isVisible());
  EXPECT_FALSE(Form->Actions().TemplatesSeparator->isVisible());
  QToolBar& bar = *Form->Actions().MainToolBar;
  // A plain press does nothing of the kind; Ctrl alone neither.
  QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 3, bar.height() / 2));
  QTest::mousePress(&bar, Qt::LeftButton, Qt::ControlModifier, QPoint(bar.width() - 3, bar.height() / 2));
  EXPECT_FALSE(Form->Actions().FormTemplatesAction->isVisible());
  // Ctrl+Shift shows all three.
  QTest::mousePress(&bar, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier,
                    QPoint(bar.width() - 3, bar.height() / 2));
  EXPECT_TRUE(Form->Actions().FormTemplatesAction->isVisible());
  EXPECT_TRUE(Form->Actions().AddObjectToTemplateAction->isVisible());
  EXPECT_TRUE(Form->Actions().TemplatesSeparator->isVisible());
  // On a button the gesture toggles too, and the button's own command does not run.
  QToolButton* add = qobject_cast<QToolButton*>(bar.widgetForAction(Form->Actions().AddPageAction));
  ASSERT_NE(add, nullptr);
  const qsizetype pages = Project.Forms.size();
  // The second Ctrl+Shift press toggles the commands hidden again, and the page count stays the
  // same.
  QTest::mouseClick(add, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Form->Actions().FormTemplatesAction->isVisible());
  EXPECT_EQ(Project.Forms.size(), pages);
}

TEST_F(DesignerTemplates, HelpOpensTheGuideInTheBrowser) {
  const QString help = Home.path() + QStringLiteral("/share/help");
  ASSERT_TRUE(QDir().mkpath(help));
  // The first folder does not exist and the second starts empty, so at first no guide can be
  // found.
  SetHelpDocumentFolders({Home.path() + QStringLiteral("/nowhere"), help});
  auto opener = std::make_unique<TRecordingOpener>();
  TRecordingOpener* recorded = opener.get();
  // TRestore puts the previous opener back at scope end, even when an ASSERT leaves the test
  // early. SetDesktopOpener hands back the one it replaces.
  struct TRestore {
    std::unique_ptr<TDesktopOpener> Previous;
    ~TRestore() { SetDesktopOpener(std::move(Previous)); }
  } restore{SetDesktopOpener(std::move(opener))};
  StartWithPage();
  EXPECT_EQ(Form->Actions().HelpDocumentAction->text(), QStringLiteral("Help Document..."));
  EXPECT_EQ(Form->Actions().HelpDocumentAction->shortcut(), QKeySequence(Qt::Key_F1));
  Recorded().Shown.clear();
  // With no guide, nothing is opened and one message names the guide's path under help.
  Form->HelpDocumentClick();
  EXPECT_TRUE(recorded->Urls.isEmpty());
  ASSERT_EQ(Recorded().Shown.size(), 1u) << "no guide: said so";
  EXPECT_TRUE(Recorded().Shown[0].Text.contains(QStringLiteral("help/Menuvia.html")));
  // Once the file exists in the second folder, triggering the action opens its local URL once.
  ASSERT_TRUE(Put(help + QStringLiteral("/Menuvia.html"), "<html></html>"));
  Form->Actions().HelpDocumentAction->trigger();
  ASSERT_EQ(recorded->Urls.size(), 1);
  EXPECT_EQ(recorded->Urls[0], QUrl::fromLocalFile(help + QStringLiteral("/Menuvia.html")));
}

}  // namespace

// ---- the palette's look ----

TEST(TemplatePalette, NamesShowWholeBesideSmallIcons) {
  TTemplateList list;
  // Wide enough to lay the three cells out side by side.
  list.resize(700, 200);
  // One white icon of the palette's object size, used for every item.
  QImage icon(TemplatePictures::ObjectIconSize, QImage::Format_RGB32);
  icon.fill(Qt::white);
  // A short name first: the cells are alike, and a long name after it must not be cut short.
  const QStringList names{QStringLiteral("Note001"), QStringLiteral("ImageButton001"), QStringLiteral("FadeButton001")};
  for (const QString& name : names) list.addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(icon)), name));
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  // A focus frame margin plus one pixel on each side of the text.
  const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  for (int i = 0; i < list.count(); ++i) {
    const QRect cell = list.visualItemRect(list.item(i));
    // Each cell must fit its whole name plus margins. The long names would fail this if cells were
    // sized only from the short first one.
    EXPECT_GE(cell.width(), list.fontMetrics().horizontalAdvance(names[i]) + margins) << names[i].toStdString();
    // The height must fit the icon and one line of text below it.
    EXPECT_GE(cell.height(), TemplatePictures::ObjectIconSize.height() + list.fontMetrics().height());
  }
}
