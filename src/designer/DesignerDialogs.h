// The designer's own choosers and small dialogs behind one service, as messages are: the program
// installs the real dialogs, tests install a recorder that answers, so no test waits on a modal
// window.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "model/PageStream.h"
#include "model/Project.h"
#include "model/ScreenSettings.h"
#include "model/Types.h"
#include "publish/Preflight.h"

// What the project options dialog gives back.
struct TProjectOptions {
  QString Folder;                                // as typed
  QString FileName = QStringLiteral("autorun");  // the executable's name, trimmed
  QString Title = QStringLiteral("CD Menu");     // the application title, trimmed (may be empty)
  TScreenSettings Screen;                        // how the menu meets the viewer's screen
};

// Where an action list being edited belongs: what the actions editor offers depends on it.
struct TActionsContext {
  bool ProjectAction = false;  // the project's start or exit list: no page commands
  QStringList PageNames;       // every page, in page order
  QStringList TextNames;       // objects of the editing page whose text an action may set
  QStringList ImageNames;      // objects of the editing page whose picture an action may set
};

// The kinds of file the project-relative file choosers look for.
enum class TFileChooserKind { Any, Sound, Media, Flash, Pdf, Icon, Text, RichText };

class TDesignerDialogs {
 public:
  virtual ~TDesignerDialogs() = default;

  // ---- value editors: each works on the caller's value and returns true only for OK after a
  // change, leaving the value untouched otherwise ----

  // The actions editor, captioned caption ("Actions (OnClick)").
  virtual bool EditActions(TAuActions& actions, const QString& caption, const TActionsContext& context) = 0;
  // The menu editor on a main menu or popup menu (top-level items).
  virtual bool MenuEdit(std::vector<TMenuItem>& items, const TActionsContext& context) = 0;
  // The status bar editor on a status bar's panels.
  virtual bool EditStatusBar(std::vector<TStatusPanel>& panels) = 0;
  // The text editor on a multi-line text (lines separated by CR LF).
  virtual bool EditText(QString& text) = 0;
  // The image editor; in icon mode only an icon (or no picture) is accepted.
  virtual bool EditImage(TPicture& picture, bool iconOnly) = 0;
  // The platform font dialog; true on OK.
  virtual bool GetFont(TFont& font) = 0;
  // The rich text editor on an RTF document (plainText: the document is plain text).
  virtual bool EditRichText(QByteArray& document, bool& plainText) = 0;
  // The object chooser: true with index set to the chosen entry on OK.
  virtual bool SelectObject(const QStringList& names, int& index) = 0;

  // The disc label and icon dialog on the project folder's autorun.inf; true when it wrote a change.
  virtual bool CDInformation(const QString& projectFolder) = 0;

  // ---- build and publish ----

  // The check's problems before a build, with "Build anyway" and "Cancel": true to build anyway.
  virtual bool CheckReport(const std::vector<TCheckProblem>& problems) = 0;
  // The publish dialog (TPublishForm) for the project in projectFolder: true on OK, with target set
  // to the chosen target's id (PublishTargets.h).
  virtual bool PublishTarget(const QString& projectFolder, QString& target) = 0;
  // A report to read and copy (TTextReportDialog), captioned caption.
  virtual void ShowReport(const QString& caption, const QString& text) = 0;

  // ---- templates ----

  // The "Form Templates" dialog on the page templates of folder. Choosing (manage false): true with
  // file set to the template chosen. Managing: addCurrentPage, when set, is what "&Add..." does (it
  // asks its own question and adds the page being edited); returns false.
  virtual bool FormTemplates(bool manage, const QString& folder, const std::function<bool()>& addCurrentPage,
                             QString& file) = 0;

  // ---- platform choosers, answering absolute paths (the callers make them project-relative) ----

  // The open-file dialog, starting at startFile (a file or folder); true with the chosen file.
  virtual bool ChooseFile(const QString& caption, const QString& filter, const QString& startFile, QString& file) = 0;
  // The save-file dialog (it asks before replacing a file); true with the chosen file.
  virtual bool ChooseSaveFile(const QString& caption, const QString& filter, const QString& startFile,
                              QString& file) = 0;

  // The platform's folder chooser with the new-folder button; true and the chosen folder on OK.
  virtual bool ChooseFolder(const QString& caption, const QString& startFolder, QString& folder) = 0;
  // The project options dialog; true with the options on OK.
  virtual bool ProjectOptions(TProjectOptions& options) = 0;
  // The grid size dialog (2 to 99 each way); true when the values were changed.
  virtual bool GridSize(int& gridX, int& gridY) = 0;
  // The colour picker; true when the colour was changed.
  virtual bool SelectColor(TColor& color) = 0;
};

// The installed service (the real dialogs until another is installed).
TDesignerDialogs& DesignerDialogs();
// Installs a service and returns the previous one.
std::unique_ptr<TDesignerDialogs> SetDesignerDialogs(std::unique_ptr<TDesignerDialogs> dialogs);

class QDialog;

// Runs one of the designer's own dialog windows modally and returns its result (QDialog::Accepted
// or Rejected). Tests install a runner that works the dialog's controls and closes it, so the real
// windows are tested without a modal loop; null puts back the modal run.
using TDialogRunner = std::function<int(QDialog& dialog)>;
TDialogRunner SetDialogRunner(TDialogRunner runner);
int RunDialog(QDialog& dialog);

class TWidgetDesignerDialogs : public TDesignerDialogs {
 public:
  bool EditActions(TAuActions& actions, const QString& caption, const TActionsContext& context) override;
  bool MenuEdit(std::vector<TMenuItem>& items, const TActionsContext& context) override;
  bool EditStatusBar(std::vector<TStatusPanel>& panels) override;
  bool EditText(QString& text) override;
  bool EditImage(TPicture& picture, bool iconOnly) override;
  bool GetFont(TFont& font) override;
  bool EditRichText(QByteArray& document, bool& plainText) override;
  bool SelectObject(const QStringList& names, int& index) override;
  bool CDInformation(const QString& projectFolder) override;
  bool CheckReport(const std::vector<TCheckProblem>& problems) override;
  bool PublishTarget(const QString& projectFolder, QString& target) override;
  void ShowReport(const QString& caption, const QString& text) override;
  bool FormTemplates(bool manage, const QString& folder, const std::function<bool()>& addCurrentPage,
                     QString& file) override;
  bool ChooseFile(const QString& caption, const QString& filter, const QString& startFile, QString& file) override;
  bool ChooseSaveFile(const QString& caption, const QString& filter, const QString& startFile, QString& file) override;
  bool ChooseFolder(const QString& caption, const QString& startFolder, QString& folder) override;
  bool ProjectOptions(TProjectOptions& options) override;
  bool GridSize(int& gridX, int& gridY) override;
  bool SelectColor(TColor& color) override;
};

namespace FolderTexts {
inline const QString SelectProjectFolder = QStringLiteral("Select project folder");
inline const QString ProjectsFolder = QStringLiteral("/Menuvia Projects");
inline const QString CdromFolder = QStringLiteral("/Menuvia Projects/CDROM");
}  // namespace FolderTexts

// Where the project folder chooser starts: folder when it exists, else the CDROM projects folder
// under the documents, else the projects folder, else nowhere in particular ("").
QString ProjectFolderStart(const QString& folder);
// The project folder chooser ("Select project folder"); on OK true and the folder without a
// trailing delimiter.
bool SelectProjectFolder(const QString& folder, QString& chosen);

// The project-relative file and folder choosers: name is a stored reference ("\docs\a.pdf") in and
// out; false when cancelled, when the project has no folder yet or when the choice lies outside it
// (which MakeRelativePath reports).
bool GetFileName0(QString& name, const QString& filter);
bool GetFileName(QString& name, TFileChooserKind kind = TFileChooserKind::Any);
bool GetFolderName(QString& name);
