// A menu's texts as gettext catalogues: the PO reader and writer, the template's entries for every
// kind that holds text, what gettext's own tools say of what is written, merging a translation
// with a changed project, the language a session asks for, and translations applied to pages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "AllKindsFixture.h"
#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/Rtf.h"
#include "player/PageLanguage.h"
#include "texts/Catalogue.h"
#include "texts/Po.h"

namespace {
// Returns the first live entry with this context. Entries without a context, such as the header
// and the plural entry, are skipped, and so are obsolete ones, so a text kept obsolete after an
// update yields nullptr; the update test searches Entries itself to reach those.
const TPoEntry* Find(const TPoFile& po, const QString& context) {
  for (const TPoEntry& e : po.Entries)
    if (e.HasContext && e.Context == context && !e.Obsolete) return &e;
  return nullptr;
}

// The all-kinds project lives in the global Project, so the title is read before ResetProject
// clears it. EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT macros need a
// function that returns void.
TPoFile AllKindsTemplate() {
  MakeAllKindsProject();
  std::vector<TMenuText> texts;
  QString error;
  EXPECT_TRUE(CollectProjectTexts(texts, error)) << error.toStdString();
  TPoFile po = MakeTemplate(texts, Project.AppTitle);
  ResetProject(false);
  return po;
}

// Every entry given a translation that keeps the source's leading and trailing line breaks, as
// translators' tools insist.
void TranslateAll(TPoFile& po, const QString& mark) {
  // With mark " [de]", "Install" becomes "Install [de]", while "Line\n" becomes " [de]Line\n", so
  // a trailing break stays last. A leading break stays first because the mark is then appended.
  // The header is skipped so its fields are not overwritten.
  for (TPoEntry& e : po.Entries)
    if (!e.IsHeader()) e.MsgStr = {e.MsgId.endsWith(u'\n') ? mark + e.MsgId : e.MsgId + mark};
}

// Both tools are needed: msgfmt checks files and msgmerge merges them. The tests that use them
// skip when either is absent.
bool HaveGettext() { return HaveTool("msgfmt") && HaveTool("msgmerge"); }

// msgfmt's --check validates the file, and the compiled output goes to /dev/null, so only the exit
// code and messages matter.
TProgramRun Msgfmt(const QString& file) {
  return RunProgram(QStringLiteral("msgfmt"),
                    {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file});
}
}  // namespace

// ---- the PO form ----

// What translators' tools write reads and writes back byte for byte: the header, contexts,
// comments of every kind, flags, previous strings, plural forms, escapes, strings over several
// lines and obsolete entries.
TEST(TextsPo, ReadsAndWritesBackEverythingToolsWrite) {
  // The file holds five entries: the header, a fuzzy caption with a previous msgid, a memo whose
  // strings span lines and use every escape, a plural entry without a context, and an obsolete
  // "#~" entry. The writer must reproduce these exact bytes, including the header's value split
  // over lines after an empty msgstr.
  const QByteArray file =
      "# Translator's note\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Language: de\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
      "\n"
      "#. Button caption\n"
      "#: Main:Button3\n"
      "#, fuzzy\n"
      "#| msgid \"Instal\"\n"
      "msgctxt \"Main/Button3/Caption\"\n"
      "msgid \"&Install\"\n"
      "msgstr \"&Installieren\"\n"
      "\n"
      "msgctxt \"Main/Memo1/Lines\"\n"
      "msgid \"\"\n"
      "\"Line one\\n\"\n"
      "\"Tab\\there \\\"quoted\\\" back\\\\slash\"\n"
      "msgstr \"\"\n"
      "\"Zeile eins\\n\"\n"
      "\"Tab\\thier \\\"zitiert\\\" Rück\\\\strich\"\n"
      "\n"
      "msgid \"%d file\"\n"
      "msgid_plural \"%d files\"\n"
      "msgstr[0] \"%d Datei\"\n"
      "msgstr[1] \"%d Dateien\"\n"
      "\n"
      "#~ msgctxt \"Main/Old/Caption\"\n"
      "#~ msgid \"Gone\"\n"
      "#~ msgstr \"Weg\"\n";
  TPoFile po;
  QString error;
  ASSERT_TRUE(ReadPo(file, po, error)) << error.toStdString();
  // The header is counted as entry 0, and the translator's comment above it belongs to it.
  ASSERT_EQ(po.Entries.size(), 5u);
  EXPECT_EQ(po.HeaderField(QStringLiteral("Language")), QStringLiteral("de"));
  EXPECT_EQ(po.Entries[0].TranslatorComments, QStringList{QStringLiteral("Translator's note")});
  const TPoEntry& button = po.Entries[1];
  EXPECT_EQ(button.Context, QStringLiteral("Main/Button3/Caption"));
  EXPECT_TRUE(button.IsFuzzy());
  // A fuzzy entry counts as untranslated even though its msgstr holds text.
  EXPECT_FALSE(button.IsTranslated());
  EXPECT_EQ(button.ExtractedComments, QStringList{QStringLiteral("Button caption")});
  EXPECT_EQ(button.References, QStringList{QStringLiteral("Main:Button3")});
  EXPECT_EQ(po.Entries[2].MsgId, QStringLiteral("Line one\nTab\there \"quoted\" back\\slash"));
  EXPECT_EQ(po.Entries[2].Translation(), QString::fromUtf8("Zeile eins\nTab\thier \"zitiert\" Rück\\strich"));
  // The plural entry keeps its forms in index order as the MsgStr list.
  EXPECT_EQ(po.Entries[3].MsgStr, (QStringList{QStringLiteral("%d Datei"), QStringLiteral("%d Dateien")}));
  EXPECT_TRUE(po.Entries[4].Obsolete);
  // An obsolete entry is parsed in full, so its translation stays readable.
  EXPECT_EQ(po.Entries[4].Translation(), QStringLiteral("Weg"));
  // The written catalogue must equal the input byte for byte, comments, flags and line splits
  // included.
  EXPECT_EQ(WritePo(po), file);
  SaveFuzzSeed("po", QStringLiteral("tools"), file);
}

// Damaged catalogues are refused with the line and the fault, and leave what was read before.
TEST(TextsPo, RefusesDamagedCataloguesNamingTheLine) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    QString Expected;
  } cases[] = {
      {"unterminated", "msgid \"a\"\nmsgstr \"b\n", QStringLiteral("line 2: a string without its closing quote")},
      {"bad escape", "msgid \"a\\q\"\nmsgstr \"\"\n", QStringLiteral("line 1: an unknown escape \\q")},
      {"msgstr first", "\n\nmsgstr \"x\"\n", QStringLiteral("line 3: msgstr without a msgid before it")},
      {"no msgstr", "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n",
       QStringLiteral("line 1: the entry for \"a\" has no msgstr")},
      {"stray string", "\"loose\"\n", QStringLiteral("line 1: a string continues no msgid, msgstr or msgctxt")},
      {"garbage", "msgid \"a\"\nmsgstr \"b\"\nhello\n", QStringLiteral("line 3: unexpected text \"hello\"")},
      {"text after string", "msgid \"a\" x\nmsgstr \"\"\n", QStringLiteral("line 1: unexpected text \"x\"")},
      {"plural order", "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"\"\n",
       QStringLiteral("line 3: msgstr[1] is out of order")},
      {"duplicate", "msgctxt \"c\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgctxt \"c\"\nmsgid \"a\"\nmsgstr \"\"\n",
       QStringLiteral("line 5: the entry for \"a\" (context \"c\") comes twice")},
      {"not UTF-8", "msgid \"\xff\xfe\"\nmsgstr \"\"\n", PoTexts::NotUtf8},
      {"other charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
       PoTexts::OtherCharset.arg(QStringLiteral("ISO-8859-1"))},
  };
  // Each read starts from a catalogue holding one entry "kept". A failed read must leave that
  // entry as it was, so the reader may only replace po's contents once the whole file is accepted.
  for (const Case& c : cases) {
    TPoFile po;
    po.Entries.resize(1);
    po.Entries[0].MsgId = QStringLiteral("kept");
    QString error;
    EXPECT_FALSE(ReadPo(c.Bytes, po, error)) << c.Name;
    EXPECT_EQ(error, c.Expected) << c.Name;
    ASSERT_EQ(po.Entries.size(), 1u) << c.Name;
    EXPECT_EQ(po.Entries[0].MsgId, QStringLiteral("kept")) << c.Name;
  }
}

// ---- the template ----

// Every kind that holds text gives its entries, under a context of page, object path and field;
// kinds without text give none, and line breaks go out as "\n".
TEST(TextsTemplate, EntriesForEveryKindThatHoldsText) {
  // A context is the page, then the object path joined with " - " for nested objects, then the
  // field. Menu items are addressed by index: "MainMenu/0/0" is the first item under the first
  // top-level menu. An empty Begins checks only that the entry exists and is not empty.
  const TPoFile po = AllKindsTemplate();
  struct Case {
    const char* Context;
    const char* Begins;
  } cases[] = {
      {"Project/AppTitle", "Northwind Studio Suite 2.1"},
      {"Welcome/Caption", "Northwind Studio Suite 2.1"},
      {"Welcome/MainMenu/0/Caption", "&File"},
      {"Welcome/MainMenu/0/0/Caption", "E&xit"},
      {"Welcome/MainMenu/2/1/Caption", "&Release notes"},
      {"Welcome/StatusBar - Panel[1]/Text", "Disc NWS-2.1"},
      {"Welcome/OnShowActions/0/Param1", "\\media\\welcome.wav"},
      {"Welcome/HeaderPanel - TitleLabel/Caption", "Northwind Studio Suite 2.1"},            // otLabel
      {"Welcome/HeaderPanel - SubtitleText/Caption", "Installation and documentation"},      // otSimpleText
      {"Welcome/NavPanel - InstallButton/Caption", "Install"},                               // otFadeButton
      {"Welcome/NavPanel - InstallButton/Hint", "Install Northwind Studio Suite on this"},   // hints
      {"Welcome/NavPanel - InstallButton/OnClickActions/0/Param1", "\\setup\\setup.exe"},    // open action
      {"Welcome/NavPanel - WebsiteButton/Caption", "Visit our website"},                     // otImageButton
      {"Welcome/MainTabs - OverviewSheet/Caption", "Overview"},                              // otTabSheet
      {"Welcome/MainTabs - OverviewSheet - OverviewText/Caption", ""},                       // otMultilineText
      {"Welcome/MainTabs - OverviewSheet - SetupGroup/Caption", "Setup type"},               // otGroupBox
      {"Welcome/MainTabs - OverviewSheet - SetupGroup - TypicalButton/Caption", "Typical"},  // otStandardButton
      {"Welcome/MainTabs - OverviewSheet - NewsText/Lines", ""},                             // otText
      {"Welcome/MainTabs - NotesSheet - ReleaseNotes/Document", "Release notes 2.1\n\nNew: project browser"},
      {"Welcome/MainTabs - ManualSheet - ManualPdf/FileName", "\\docs\\manual.pdf"},  // otPDFReader
      {"Welcome/UpdatesBadge/Caption", "Free updates for a year"},                    // otShape
      {"Welcome/StartBalloon/Caption", "Click Install to begin!"},                    // otBalloon
      {"Welcome/ReminderNote/Caption", "Close all running programs"},                 // otNote
      {"Welcome/LicenseMemo/Lines", ""},                                              // otMemo
      {"Welcome/NewsBrowser/URL", ""},                                                // otWebBrowser
      {"Welcome/WelcomeSound/MediaFile", ""},                                         // otMediaPlayer
      {"About & Credits/Caption", "About Northwind Studio Suite"},
      {"About & Credits/Credits/Lines", ""},
      {"About & Credits/CloseButton/Caption", "Close"},
  };
  // Each listed context must exist with a non-empty source and no CR, since stored CR LF breaks go
  // out as "\n". It must also start untranslated and carry references and an extracted comment for
  // translators.
  for (const Case& c : cases) {
    const TPoEntry* e = Find(po, QString::fromUtf8(c.Context));
    ASSERT_NE(e, nullptr) << c.Context;
    EXPECT_FALSE(e->MsgId.isEmpty()) << c.Context;
    EXPECT_TRUE(e->MsgId.startsWith(QString::fromUtf8(c.Begins))) << c.Context << ": " << e->MsgId.toStdString();
    EXPECT_FALSE(e->MsgId.contains(u'\r')) << c.Context;
    EXPECT_TRUE(e->Translation().isEmpty()) << c.Context;
    EXPECT_FALSE(e->References.isEmpty()) << c.Context;
    EXPECT_FALSE(e->ExtractedComments.isEmpty()) << c.Context;
  }
  // Kinds that hold no text a viewer reads (a popup menu of theirs has its own).
  for (const char* silent :
       {"LogoImage", "NavBevel", "NavSplitter", "Screenshots", "DiagramBox/", "IntroMovie", "MainTabs/"})
    for (const TPoEntry& e : po.Entries) {
      // Popup menus of the silent kinds have their own entries under "/PopupMenu/", so those are
      // exempt. "DiagramBox/" and "MainTabs/" end in a slash, which rules out only fields on those
      // objects themselves; children such as "MainTabs - OverviewSheet" still have entries.
      if (!e.Context.contains(QStringLiteral("/PopupMenu/"))) {
        EXPECT_FALSE(e.Context.contains(QLatin1String(silent))) << e.Context.toStdString();
      }
    }
  // The template names its charset, so every tool reads it as written.
  EXPECT_TRUE(po.HeaderField(QStringLiteral("Content-Type")).endsWith(QStringLiteral("charset=UTF-8")));
}

// A context stays when other objects, actions and texts around it change.
TEST(TextsTemplate, ContextsStayAcrossEditsElsewhere) {
  // Texts are collected before and after the page is edited in the global Project, and every
  // context except the changed caption must keep its text.
  MakeAllKindsProject();
  std::vector<TMenuText> before, after;
  QString error;
  ASSERT_TRUE(CollectProjectTexts(before, error));
  TPageData page;
  ASSERT_TRUE(LoadFormData(*Project.Forms[0], page));
  // A new object first in the page and a changed caption elsewhere.
  AddObject(*page.PanelObject, otStandardButton, QStringLiteral("NewButton"));
  auto& objects = page.PanelObject->Objects;
  // AddObject appends, so the rotation moves the new button to the front. Every existing object
  // shifts one place, which would move any context built from an object's position.
  std::rotate(objects.begin(), objects.end() - 1, objects.end());
  // The page caption changes on purpose, which is why its context is skipped in the comparison
  // below.
  page.Caption = QStringLiteral("Changed");
  ASSERT_TRUE(StoreFormData(page, *Project.Forms[0]));
  ASSERT_TRUE(CollectProjectTexts(after, error));
  // The project is reset once both collections are taken; the comparison uses only the two local
  // vectors.
  ResetProject(false);
  QHash<QString, QString> now;
  // A context missing after the edit gives an empty QString from value(), so the comparison fails
  // for it.
  for (const TMenuText& t : after) now.insert(t.Place.Context, t.Text);
  for (const TMenuText& t : before) {
    if (t.Place.Context == QStringLiteral("Welcome/Caption")) continue;
    EXPECT_EQ(now.value(t.Place.Context), t.Text) << t.Place.Context.toStdString();
  }
}

// gettext's own compiler accepts the template and a translation of it as written.
TEST(TextsTemplate, GettextAcceptsTemplateAndTranslation) {
  // A missing tool skips the test rather than failing it.
  if (!HaveGettext()) GTEST_SKIP() << "gettext missing";
  QTemporaryDir dir;
  QString error;
  const QString project = WriteAllKindsProject(dir.path(), &error);
  ASSERT_FALSE(project.isEmpty()) << error.toStdString();
  const QString pot = dir.filePath(QStringLiteral("menu.pot"));
  // The command-line tool's "texts export" writes the template, and msgfmt must then accept it
  // unchanged.
  const TProgramRun exported =
      RunCliTool({QStringLiteral("texts"), QStringLiteral("export"), project, QStringLiteral("-o"), pot});
  ASSERT_EQ(exported.Exit, 0) << exported.Err.toStdString();
  const TProgramRun checkTemplate = Msgfmt(pot);
  EXPECT_EQ(checkTemplate.Exit, 0) << checkTemplate.Err.toStdString();

  // "texts add de" creates languages/de.po beside the project. Translating it with non-ASCII
  // letters checks that the declared UTF-8 charset holds for what is written.
  ASSERT_EQ(RunCliTool({QStringLiteral("texts"), QStringLiteral("add"), project, QStringLiteral("de")}).Exit, 0);
  const QString de = dir.filePath(QStringLiteral("languages/de.po"));
  TPoFile po;
  ASSERT_TRUE(ReadPoFile(de, po, error)) << error.toStdString();
  TranslateAll(po, QString::fromUtf8(" (de) äöü"));
  ASSERT_TRUE(WritePoFile(de, po, error));
  const TProgramRun checkTranslation = Msgfmt(de);
  EXPECT_EQ(checkTranslation.Exit, 0) << checkTranslation.Err.toStdString();
  // And gettext's merge reads our catalogues as its own: nothing is lost or doubled.
  const TProgramRun merged = RunProgram(
      QStringLiteral("msgmerge"), {QStringLiteral("--quiet"), QStringLiteral("-o"), QStringLiteral("-"), de, pot});
  ASSERT_EQ(merged.Exit, 0) << merged.Err.toStdString();
  TPoFile back;
  ASSERT_TRUE(ReadPo(merged.Out.toUtf8(), back, error)) << error.toStdString();
  EXPECT_EQ(CatalogueStatus(back).Translated, CatalogueStatus(po).Translated);
}

// ---- merging ----

// texts update keeps translations, marks changed sources fuzzy with their previous text, brings
// new texts in empty and keeps vanished ones obsolete; texts status counts them.
TEST(TextsUpdate, KeepsTranslationsAndMarksChangedOnes) {
  QTemporaryDir dir;
  QString error;
  const QString project = WriteAllKindsProject(dir.path(), &error);
  ASSERT_FALSE(project.isEmpty()) << error.toStdString();
  ASSERT_EQ(RunCliTool({QStringLiteral("texts"), QStringLiteral("add"), project, QStringLiteral("de")}).Exit, 0);
  const QString de = dir.filePath(QStringLiteral("languages/de.po"));
  TPoFile po;
  ASSERT_TRUE(ReadPoFile(de, po, error)) << error.toStdString();
  TranslateAll(po, QStringLiteral(" [de]"));
  // The total is taken from the first catalogue. The edits remove one text and add one, so the
  // updated catalogue's total stays the same for the status line below.
  const int total = CatalogueStatus(po).Total();
  ASSERT_TRUE(WritePoFile(de, po, error));

  // The author changes a caption, removes a balloon and adds a button.
  MakeAllKindsProject();
  TPageData page;
  ASSERT_TRUE(LoadFormData(*Project.Forms[0], page));
  auto& objects = page.PanelObject->Objects;
  for (auto& o : objects)
    if (o->ObjectName == QStringLiteral("UpdatesBadge"))
      static_cast<TShapePayload&>(*o->Payload).Caption = QStringLiteral("Free updates for two years");
  // Only top-level objects of the page are searched, and StartBalloon is one of them.
  std::erase_if(objects, [](const auto& o) { return o->ObjectName == QStringLiteral("StartBalloon"); });
  TAuObject& added = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("HelpButton"));
  static_cast<TStandardButtonPayload&>(*added.Payload).Caption = QStringLiteral("Get &support");
  ASSERT_TRUE(StoreFormData(page, *Project.Forms[0]));
  TError saveError;
  ASSERT_TRUE(SaveProjectToFile(project, QString(), saveError)) << saveError.Message().toStdString();
  // The project is reset after saving, so "texts update" reads the project only from the file.
  ResetProject(false);

  const TProgramRun update = RunCliTool({QStringLiteral("texts"), QStringLiteral("update"), project});
  ASSERT_EQ(update.Exit, 0) << update.Err.toStdString();
  TPoFile merged;
  ASSERT_TRUE(ReadPoFile(de, merged, error)) << error.toStdString();
  // An unchanged source keeps its translation and stays translated.
  const TPoEntry* kept = Find(merged, QStringLiteral("Welcome/NavPanel - InstallButton/Caption"));
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->IsTranslated());
  EXPECT_EQ(kept->Translation(), QStringLiteral("Install [de]"));
  // A changed source takes the new text as its msgid and keeps the old translation marked fuzzy.
  // Its previous lines quote the old source, as in the "#| msgid" line of the first test.
  const TPoEntry* changed = Find(merged, QStringLiteral("Welcome/UpdatesBadge/Caption"));
  ASSERT_NE(changed, nullptr);
  EXPECT_TRUE(changed->IsFuzzy());
  EXPECT_EQ(changed->MsgId, QStringLiteral("Free updates for two years"));
  EXPECT_EQ(changed->Translation(), QStringLiteral("Free updates for a year [de]"));
  EXPECT_TRUE(changed->PreviousLines.join(u'\n').contains(QStringLiteral("\"Free updates for a year\"")));
  // The new button sits directly on the page, so its context has no parent path.
  const TPoEntry* fresh = Find(merged, QStringLiteral("Welcome/HelpButton/Caption"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Translation().isEmpty());
  // Find skips obsolete entries, so the removed balloon gives nullptr there; the search below
  // finds it kept as obsolete with its translation.
  EXPECT_EQ(Find(merged, QStringLiteral("Welcome/StartBalloon/Caption")), nullptr);
  const auto gone = std::find_if(merged.Entries.begin(), merged.Entries.end(), [](const TPoEntry& e) {
    return e.Obsolete && e.Context == QStringLiteral("Welcome/StartBalloon/Caption");
  });
  ASSERT_NE(gone, merged.Entries.end());
  EXPECT_EQ(gone->Translation(), QStringLiteral("Click Install to begin! [de]"));

  const TProgramRun status = RunCliTool({QStringLiteral("texts"), QStringLiteral("status"), project});
  ASSERT_EQ(status.Exit, 0) << status.Err.toStdString();
  // Take a total of 50: the changed badge is fuzzy and the new button is missing, so 48 are
  // translated. The removed balloon, now obsolete, is not counted.
  EXPECT_EQ(status.Out, QStringLiteral("de: %1 translated, 1 fuzzy, 1 missing of %2\n").arg(total - 2).arg(total));
}

// ---- the session's language ----

TEST(TextsLanguage, SessionAsksInOrderWithFallBacks) {
  // Each locale is followed by its bare language, and encodings (".UTF-8") and modifiers ("@euro")
  // are dropped. A LANGUAGE list is followed by LANG's locale, while LC_ALL or LC_MESSAGES replace
  // LANG. "C" asks for nothing. The menu's own variable and the explicit argument each stand
  // alone, with no session fallbacks.
  struct Case {
    const char* Name;
    QString Explicit;
    QHash<QString, QString> Environment;
    QStringList Expected;
  } cases[] = {
      {"LANGUAGE list first",
       {},
       {{"LANGUAGE", "pt_BR:de"}, {"LANG", "fr_FR.UTF-8"}},
       {"pt_BR", "pt", "de", "fr_FR", "fr"}},
      {"LC_ALL over LANG", {}, {{"LC_ALL", "de_AT.UTF-8@euro"}, {"LANG", "fr_FR.UTF-8"}}, {"de_AT", "de"}},
      {"LC_MESSAGES over LANG", {}, {{"LC_MESSAGES", "es_ES"}, {"LANG", "fr_FR"}}, {"es_ES", "es"}},
      {"C asks for no language", {}, {{"LANG", "C.UTF-8"}}, {}},
      {"MENUVIA_LANGUAGE over the session", {}, {{"MENUVIA_LANGUAGE", "ar"}, {"LANGUAGE", "de"}}, {"ar"}},
      {"--language over everything", "he", {{"MENUVIA_LANGUAGE", "ar"}, {"LANGUAGE", "de"}}, {"he"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestedLanguages(c.Explicit, c.Environment), c.Expected) << c.Name;

  // Both catalogues hold only a header, which is enough for them to count as available.
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("languages")));
  ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("languages/pt.po")), "msgid \"\"\nmsgstr \"\"\n"));
  ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("languages/de.po")), "msgid \"\"\nmsgstr \"\"\n"));
  // ChooseLanguage returns the first requested language that has a file: pt_BR has none, so pt is
  // chosen. When nothing matches it returns an empty QString.
  EXPECT_EQ(ChooseLanguage(dir.path(), {QStringLiteral("pt_BR"), QStringLiteral("pt")}), QStringLiteral("pt"));
  EXPECT_EQ(ChooseLanguage(dir.path(), {QStringLiteral("fr"), QStringLiteral("de")}), QStringLiteral("de"));
  EXPECT_EQ(ChooseLanguage(dir.path(), {QStringLiteral("fr")}), QString());
  // The first element is the program name. Both "--language de" and "--language=pt_BR" forms are
  // read.
  EXPECT_EQ(LanguageArgument({QStringLiteral("autorun"), QStringLiteral("--language"), QStringLiteral("de")}),
            QStringLiteral("de"));
  EXPECT_EQ(LanguageArgument({QStringLiteral("autorun"), QStringLiteral("--language=pt_BR")}), QStringLiteral("pt_BR"));
}

// ---- translations applied to pages ----

class TextsPage : public PageTestBase {
 protected:
  void TearDown() override {
    // The player's translation is global, so it is cleared before the base teardown; otherwise a
    // failing test would leave it for the next one.
    SetPlayerTranslation(nullptr);
    PageTestBase::TearDown();
  }
};

// A translated page: texts with their line breaks as stored, rich text with its first run's
// formatting, files, and a text changed since it was translated keeps its own words.
TEST_F(TextsPage, TranslationReachesEveryRecordOfThePage) {
  auto page = MakeAllKindsPage();
  TPoFile po;
  // Each entry has a context and a single form, as the template writes them.
  auto add = [&](const QString& context, const QString& id, const QString& str) {
    TPoEntry e;
    e.HasContext = true;
    e.Context = context;
    e.MsgId = id;
    e.MsgStr = {str};
    po.Entries.push_back(e);
  };
  add(QStringLiteral("Welcome/NavPanel - InstallButton/Caption"), QStringLiteral("Install"),
      QStringLiteral("Installieren"));
  // The rich text's source is its plain text with "\n" breaks. Its three paragraphs become two
  // lines, and the formatting of the first run is expected to carry over.
  add(QStringLiteral("Welcome/MainTabs - NotesSheet - ReleaseNotes/Document"),
      QStringLiteral(
          "Release notes 2.1\n\nNew: project browser with previews.\nNew: dark theme.\nFixed: the timeline no "
          "longer jumps when zooming."),
      QString::fromUtf8("Versionshinweise 2.1\nNeu: Projektübersicht"));
  add(QStringLiteral("Welcome/NavPanel - InstallButton/OnClickActions/0/Param1"), QStringLiteral("\\setup\\setup.exe"),
      QStringLiteral("\\setup\\setup-de.exe"));
  // This source differs from the badge's current caption, so the entry is not applied and its own
  // words stay.
  add(QStringLiteral("Welcome/UpdatesBadge/Caption"), QStringLiteral("An older text"), QStringLiteral("Alter Text"));
  // The memo's stored lines break with CR LF; the catalogue's with "\n".
  TAuObject* memo = nullptr;
  for (auto& o : page->PanelObject->Objects)
    if (o->ObjectName == QStringLiteral("LicenseMemo")) memo = o.get();
  ASSERT_NE(memo, nullptr);
  const QString lines = static_cast<TMemoPayload&>(*memo->Payload).Lines;
  ASSERT_TRUE(lines.contains(QStringLiteral("\r\n")));
  // The stored lines use CR LF, but the catalogue's msgid uses "\n". Matching must therefore
  // compare with "\n", and the translation goes back with CR LF, as the check after TranslatePage
  // shows.
  add(QStringLiteral("Welcome/LicenseMemo/Lines"), QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
      QStringLiteral("Zeile 1\nZeile 2"));

  TTranslation translation;
  translation.Set(po, QStringLiteral("de"));
  // Five entries are added, and all but the badge's stale one apply, which gives 4.
  EXPECT_EQ(translation.TranslatePage(QStringLiteral("Welcome"), *page), 4);

  EXPECT_EQ(static_cast<TMemoPayload&>(*memo->Payload).Lines, QStringLiteral("Zeile 1\r\nZeile 2"));
  TAuObject* nav = nullptr;
  for (auto& o : page->PanelObject->Objects)
    if (o->ObjectName == QStringLiteral("NavPanel")) nav = o.get();
  ASSERT_NE(nav, nullptr);
  // InstallButton is taken as NavPanel's first child, following the order of MakeAllKindsPage.
  const TAuObject& install = *nav->Objects[0];
  EXPECT_EQ(static_cast<const TFadeButtonPayload&>(*install.Payload).Caption, QStringLiteral("Installieren"));
  EXPECT_EQ(install.OnClickActions.Actions[0].Param1, QStringLiteral("\\setup\\setup-de.exe"));
  for (auto& o : page->PanelObject->Objects) {
    if (o->ObjectName == QStringLiteral("UpdatesBadge")) {
      EXPECT_EQ(static_cast<TShapePayload&>(*o->Payload).Caption, QStringLiteral("Free updates for a year"));
    }
  }

  const TAuObject* rich = nullptr;
  for (auto& o : page->PanelObject->Objects)
    if (o->ObjectName == QStringLiteral("MainTabs")) rich = o->Objects[1]->Objects[0].get();
  ASSERT_NE(rich, nullptr);
  const auto& rp = static_cast<const TRichTextPayload&>(*rich->Payload);
  QTextDocument doc;
  ASSERT_TRUE(RtfToDocument(rp.Document, doc));
  EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Versionshinweise 2.1\nNeu: Projektübersicht"));
  // The heading's formatting (bold, 14 points) goes on with the translated text.
  const QTextCharFormat first = doc.begin().begin().fragment().charFormat();
  EXPECT_EQ(first.fontWeight(), QFont::Bold);
  EXPECT_EQ(first.fontPointSize(), 14);
}

// The player's page window shows the language in force, and a language written right to left
// lays its texts out right to left.
TEST_F(TextsPage, PageWindowShowsTheLanguageInForce) {
  // The ar case's caption is given as UTF-8 bytes and compared after decoding them as UTF-8.
  struct Case {
    const char* Language;
    const char* Caption;
    Qt::LayoutDirection Direction;
  } cases[] = {
      {"de", "Installieren", Qt::LeftToRight},
      {"ar", "\xd8\xaa\xd8\xab\xd8\xa8\xd9\x8a\xd8\xaa", Qt::RightToLeft},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh page "Main" with one button, so the context is
    // "Main/Button1/Caption".
    TPageData page = MakePage(QStringLiteral("Main"));
    TAuObject& button = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button1"));
    static_cast<TStandardButtonPayload&>(*button.Payload).Caption = QStringLiteral("Install");
    const int index = AddPage(QStringLiteral("Main"), page);
    TPoFile po;
    TPoEntry e;
    e.HasContext = true;
    e.Context = QStringLiteral("Main/Button1/Caption");
    e.MsgId = QStringLiteral("Install");
    e.MsgStr = {QString::fromUtf8(c.Caption)};
    po.Entries.push_back(e);
    auto translation = std::make_unique<TTranslation>();
    translation->Set(po, QLatin1String(c.Language));
    // The player takes ownership of the translation; it is in force for the page shown next.
    SetPlayerTranslation(std::move(translation));

    auto form = ShowPage(index);
    // The page has a single button, so the first QAbstractButton found is Button1.
    auto* shown = form->findChild<QAbstractButton*>();
    ASSERT_NE(shown, nullptr) << c.Language;
    EXPECT_EQ(shown->text(), QString::fromUtf8(c.Caption)) << c.Language;
    EXPECT_EQ(form->layoutDirection(), c.Direction) << c.Language;
    EXPECT_EQ(shown->layoutDirection(), c.Direction) << c.Language;
    // The window is destroyed before the translation is cleared and the project reset, so the next
    // case starts with no page and no language.
    form.reset();
    SetPlayerTranslation(nullptr);
    ResetProject(false);
  }
  // After a right-to-left page is shown and closed, the application's direction must be back to
  // left to right.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}
