// Shared helpers of the designer tests: a home folder of their own (documents and settings), the
// designer's dialogs answered by a recorder, projects written to disk, and the model written out
// as bytes so that two states can be compared exactly.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PageTestSupport.h"
#include "designer/DesignerDialogs.h"
#include "designer/DesignerSettings.h"
#include "designer/DesignerState.h"
#include "designer/MainForm.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyGrid.h"
#include "designer/UndoCommands.h"
#include "model/ProjectFile.h"
#include "model/ProjectStream.h"
#include "player/Shell.h"
#include "player/Startup.h"

// The name a screen reader reads for o.
inline QString AccessibleName(QObject* o) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
  return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// Records what the desktop was asked to open instead of opening it.
class TOpenedUrls : public TDesktopOpener {
 public:
  explicit TOpenedUrls(QList<QUrl>& urls) : FUrls(urls) {}
  bool OpenUrl(const QUrl& url) override {
    FUrls << url;
    return true;
  }
  bool Print(const QString&) override { return false; }

 private:
  QList<QUrl>& FUrls;
};

// Answers the designer's dialogs from queues; an empty queue answers Cancel.
class TRecordingDesignerDialogs : public TDesignerDialogs {
 public:
  bool ChooseFolder(const QString& caption, const QString& startFolder, QString& folder) override {
    FolderCalls.push_back({caption, startFolder});
    if (Folders.empty()) return false;
    const std::optional<QString> answer = Folders.front();
    Folders.erase(Folders.begin());
    if (!answer) return false;
    folder = *answer;
    return true;
  }
  bool ProjectOptions(TProjectOptions& options) override {
    ++OptionsCalls;
    if (Options.empty()) return false;
    options = Options.front();
    Options.erase(Options.begin());
    return true;
  }
  bool GridSize(int& gridX, int& gridY) override {
    if (!Grid) return false;
    gridX = Grid->first;
    gridY = Grid->second;
    return true;
  }
  bool SelectColor(TColor& color) override {
    if (!Color) return false;
    color = *Color;
    return true;
  }

  // The value editors and the file chooser answer through these when set (Cancel otherwise); each
  // call is counted by its name in Calls.
  bool EditActions(TAuActions& actions, const QString& caption, const TActionsContext& context) override {
    Calls << QStringLiteral("EditActions:") + caption;
    return OnEditActions && OnEditActions(actions, caption, context);
  }
  bool MenuEdit(std::vector<TMenuItem>& items, const TActionsContext& context) override {
    Calls << QStringLiteral("MenuEdit");
    return OnMenuEdit && OnMenuEdit(items, context);
  }
  bool EditStatusBar(std::vector<TStatusPanel>& panels) override {
    Calls << QStringLiteral("EditStatusBar");
    return OnEditStatusBar && OnEditStatusBar(panels);
  }
  bool EditText(QString& text) override {
    Calls << QStringLiteral("EditText");
    return OnEditText && OnEditText(text);
  }
  bool EditImage(TPicture& picture, bool iconOnly) override {
    Calls << QStringLiteral("EditImage");
    return OnEditImage && OnEditImage(picture, iconOnly);
  }
  bool GetFont(TFont& font) override {
    Calls << QStringLiteral("GetFont");
    return OnGetFont && OnGetFont(font);
  }
  bool EditRichText(QByteArray& document, bool& plainText) override {
    Calls << QStringLiteral("EditRichText");
    return OnEditRichText && OnEditRichText(document, plainText);
  }
  bool SelectObject(const QStringList& names, int& index) override {
    Calls << QStringLiteral("SelectObject");
    return OnSelectObject && OnSelectObject(names, index);
  }
  bool CDInformation(const QString& projectFolder) override {
    Calls << QStringLiteral("CDInformation");
    return OnCDInformation && OnCDInformation(projectFolder);
  }
  bool CheckReport(const std::vector<TCheckProblem>& problems) override {
    Calls << QStringLiteral("CheckReport");
    Reported = problems;
    return OnCheckReport && OnCheckReport(problems);
  }
  bool PublishTarget(const QString& projectFolder, QString& target) override {
    Calls << QStringLiteral("PublishTarget");
    return OnPublishTarget && OnPublishTarget(projectFolder, target);
  }
  void ShowReport(const QString& caption, const QString& text) override {
    Calls << QStringLiteral("ShowReport");
    Reports.push_back({caption, text});
  }
  bool ChooseFile(const QString& caption, const QString& filter, const QString& startFile, QString& file) override {
    Calls << QStringLiteral("ChooseFile");
    return OnChooseFile && OnChooseFile(caption, filter, startFile, file);
  }

  bool ChooseSaveFile(const QString& caption, const QString& filter, const QString& startFile, QString& file) override {
    Calls << QStringLiteral("ChooseSaveFile");
    return OnChooseSaveFile && OnChooseSaveFile(caption, filter, startFile, file);
  }

  // The "Form Templates" dialog: OnFormTemplates answers (Cancel when unset).
  bool FormTemplates(bool manage, const QString& folder, const std::function<bool()>& addCurrentPage,
                     QString& file) override {
    Calls << (manage ? QStringLiteral("FormTemplates:manage") : QStringLiteral("FormTemplates:choose"));
    return OnFormTemplates && OnFormTemplates(manage, folder, addCurrentPage, file);
  }

  QStringList Calls;
  std::function<bool(bool, const QString&, const std::function<bool()>&, QString&)> OnFormTemplates;
  std::function<bool(TAuActions&, const QString&, const TActionsContext&)> OnEditActions;
  std::function<bool(std::vector<TMenuItem>&, const TActionsContext&)> OnMenuEdit;
  std::function<bool(std::vector<TStatusPanel>&)> OnEditStatusBar;
  std::function<bool(QString&)> OnEditText;
  std::function<bool(TPicture&, bool)> OnEditImage;
  std::function<bool(TFont&)> OnGetFont;
  std::function<bool(QByteArray&, bool&)> OnEditRichText;
  std::function<bool(const QStringList&, int&)> OnSelectObject;
  std::function<bool(const QString&)> OnCDInformation;
  std::function<bool(const QString&, const QString&, const QString&, QString&)> OnChooseFile;
  std::function<bool(const QString&, const QString&, const QString&, QString&)> OnChooseSaveFile;
  std::function<bool(const std::vector<TCheckProblem>&)> OnCheckReport;  // true: "Build anyway"
  std::function<bool(const QString&, QString&)> OnPublishTarget;
  std::vector<TCheckProblem> Reported;  // the problems of the last check report
  struct TReport {
    QString Caption, Text;
  };
  std::vector<TReport> Reports;  // every report shown, in order

  struct TFolderCall {
    QString Caption, Start;
  };
  std::vector<TFolderCall> FolderCalls;
  std::vector<std::optional<QString>> Folders;  // nullopt: Cancel
  int OptionsCalls = 0;
  std::vector<TProjectOptions> Options;
  std::optional<std::pair<int, int>> Grid;
  std::optional<TColor> Color;
};

// A page entry holding page in memory.
inline std::unique_ptr<TFormData> PageEntry(const QString& name, const TPageData& page) {
  auto entry = std::make_unique<TFormData>();
  entry->FormName = name;
  EXPECT_TRUE(StoreFormData(page, *entry));
  return entry;
}

// Writes a project of the given pages (names and contents) to folder/autorun.mvdsk. It goes through
// Project, so it runs before the designer starts; Project is the default one-page project
// afterwards. Returns the file's name.
inline QString WriteProject(const QString& folder, std::initializer_list<std::pair<QString, TPageData>> pages,
                            const QString& title = QStringLiteral("Test Menu")) {
  ResetProject(false);
  Project.AppTitle = title;
  for (const auto& [name, page] : pages) Project.Forms.push_back(PageEntry(name, page));
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("/autorun.mvdsk");
  TError error;
  EXPECT_TRUE(SaveProjectToFile(file, {}, error)) << error.Message().toStdString();
  // The designer's own start-up project again, as the program makes it.
  ResetProject(true);
  ProjectChanged = false;
  return file;
}

// Everything the model holds, written out: the project settings, then each page's name, its
// current stream and its outline (the editing page's live content for the loaded page). One line
// per part, with its size and a digest, so that a difference names the part.
inline std::string ModelBytes(TDesignerState& state) {
  const auto line = [](const QString& part, const QByteArray& bytes) {
    return part + QStringLiteral(": %1 bytes ").arg(bytes.size()) +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
  };
  QStringList out;
  TMenuProject settings = TDesignerState::CopyProjectSettings();
  QByteArray block;
  EXPECT_TRUE(WriteToBytes(block, nullptr, [&](TStream& s) { return WriteProjectSettings(s, settings, nullptr); }));
  out << line(QStringLiteral("settings"), block);
  for (auto& form : Project.Forms) {
    QByteArray page;
    EXPECT_TRUE(state.PageBytes(*form, page)) << form->FormName.toStdString();
    out << line(QStringLiteral("page ") + form->FormName, page);
    TObjectInfo live;
    const TObjectInfo* info = form->ObjectInfo.get();
    if (form.get() == state.LoadedPage()) {
      BuildObjectInfo(*state.EditPage().PanelObject(), live);
      info = &live;
    }
    QByteArray outline;
    if (info) {
      EXPECT_TRUE(WriteToBytes(outline, nullptr, [&](TStream& s) { return WriteObjectInfo(s, *info); }));
    }
    out << line(QStringLiteral("outline ") + form->FormName, outline);
  }
  return out.join(u'\n').toStdString() + '\n';
}

// The designer with a home folder of its own: documents under HOME, settings under
// XDG_CONFIG_HOME, both empty at the start.
class DesignerTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(Home.isValid());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
      FSavedEnv.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home.path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    FSavedFolders = {ExeFolder, MyDocumentsFolder, SettingsFileName, DefaultFolder};
    InitProcessState(Home.path() + QStringLiteral("/bin/Menuvia"));
    ResetProject(true);
    ProjectChanged = false;
    DesignSettings = {};
    Recorded().Shown.clear();
    Recorded().Answers.clear();
    auto dialogs = std::make_unique<TRecordingDesignerDialogs>();
    Dialogs = dialogs.get();
    FSavedDialogs = SetDesignerDialogs(std::move(dialogs));
    FQuitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
  }

  void TearDown() override {
    Form.reset();
    SetDesignerDialogs(std::move(FSavedDialogs));
    QApplication::setQuitOnLastWindowClosed(FQuitOnClose);
    ResetProject(false);
    ProjectChanged = false;
    SourceFileName.clear();
    ExeFolder = FSavedFolders[0];
    MyDocumentsFolder = FSavedFolders[1];
    SettingsFileName = FSavedFolders[2];
    DefaultFolder = FSavedFolders[3];
    IsDesigner = false;
    IsDesignPreview = false;
    ExitRequested = false;
    DesignSettings = {};
    Recorded().Shown.clear();
    Recorded().Answers.clear();
    for (const auto& [name, value] : FSavedEnv)
      if (value)
        qputenv(name, *value);
      else
        qunsetenv(name);
  }

  // Shows the designer (opening startupProject when given) and waits for its start-up project.
  TMainForm& Start(const QString& startupProject = {}) {
    Form = std::make_unique<TMainForm>();
    if (!startupProject.isEmpty()) Form->Session().SetStartupProject(startupProject);
    QSignalSpy started(Form.get(), &TMainForm::StartupDone);
    Form->show();
    EXPECT_TRUE(started.wait(10000)) << "the start-up project never opened";
    return *Form;
  }

  TDesignerState& State() { return Form->State(); }
  TProjectTree& Tree() { return *Form->ProjectTreeView; }
  QTreeWidgetItem* Root() { return Tree().RootItem(); }
  QTreeWidgetItem* PageNode(int i) { return Root() ? Root()->child(i) : nullptr; }

  // The page nodes' texts, in order.
  QStringList PageTexts() {
    QStringList texts;
    for (int i = 0; Root() && i < Root()->childCount(); ++i) texts << Root()->child(i)->text(0);
    return texts;
  }
  static QStringList PageNames() {
    QStringList names;
    for (const auto& form : Project.Forms) names << form->FormName;
    return names;
  }
  // The page names of a project file, read without touching the project being edited.
  static QStringList FilePageNames(const QString& file) {
    TProjectFileSummary summary;
    TError error;
    EXPECT_TRUE(InspectProjectFile(file, summary, error)) << error.Message().toStdString();
    QStringList names;
    for (const auto& form : summary.Project.Forms) names << form->FormName;
    return names;
  }

  // Selects a node as the author would.
  void Select(QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    Tree().setCurrentItem(item);
  }

  // The stack's clean state and every changed mark agree.
  void ExpectUnchanged(const char* when) {
    EXPECT_TRUE(State().UndoStack().isClean()) << when;
    EXPECT_FALSE(State().ProjectEditChanged()) << when;
    EXPECT_FALSE(Form->isWindowModified()) << when;
    EXPECT_EQ(TProjectTree::ImageSlot(Root()), 0) << when;
    for (int i = 0; i < Root()->childCount(); ++i)
      EXPECT_EQ(TProjectTree::ImageSlot(PageNode(i)), 2) << when << " page " << i;
  }
  void ExpectChanged(const char* when) {
    EXPECT_FALSE(State().UndoStack().isClean()) << when;
    EXPECT_TRUE(State().ProjectEditChanged()) << when;
    EXPECT_TRUE(Form->isWindowModified()) << when;
  }

  QString DocumentsProjects() const { return Home.path() + QStringLiteral("/Documents/Menuvia Projects/CDROM"); }
  QString Folder(const QString& name) const { return Home.path() + u'/' + name; }

  QTemporaryDir Home;
  std::unique_ptr<TMainForm> Form;
  TRecordingDesignerDialogs* Dialogs = nullptr;

 private:
  std::vector<std::pair<const char*, std::optional<QByteArray>>> FSavedEnv;
  std::unique_ptr<TDesignerDialogs> FSavedDialogs;
  bool FQuitOnClose = true;
  std::array<QString, 4> FSavedFolders;
};
