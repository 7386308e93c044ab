/*
 * Sends the designer's modal dialogs through one replaceable TDesignerDialogs object, which by
 * default is the widget implementation, and adds a second hook, SetDialogRunner, that stands in
 * for exec on some of the designer's own dialogs. The widget methods whose bodies are shown return
 * false on cancel and then leave their out parameter unchanged. The free helpers at the end turn
 * stored paths into starting points for a dialog and turn the chosen path back into a relative
 * one. They go through DesignerDialogs(), so a replacement implementation receives these calls
 * too.
 */
#include "designer/DesignerDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include "designer/ActionsForm.h"
#include "designer/CDInformationForm.h"
#include "designer/CheckReportDialog.h"
#include "designer/GridSizeForm.h"
#include "designer/ImageEditorForm.h"
#include "designer/MenuEditorForm.h"
#include "designer/ProjectOptionsDialog.h"
#include "designer/PublishForm.h"
#include "designer/RichEditorForm.h"
#include "designer/SelectColorForm.h"
#include "designer/SelectObjectForm.h"
#include "designer/StatusBarForm.h"
#include "designer/TextEditorForm.h"
#include "designer/TextReportDialog.h"
#include "model/Globals.h"
#include "model/Paths.h"
#include "render/Caption.h"
#include "render/Colors.h"

namespace {
// The function-local static is built on first use, so a default implementation exists before any
// SetDesignerDialogs call.
std::unique_ptr<TDesignerDialogs>& Installed() {
  static std::unique_ptr<TDesignerDialogs> dialogs = std::make_unique<TWidgetDesignerDialogs>();
  return dialogs;
}
}  // namespace

TDesignerDialogs& DesignerDialogs() { return *Installed(); }

// A null argument reinstalls the widget default, so DesignerDialogs() never holds null; returning
// the previous object lets a caller put it back.
std::unique_ptr<TDesignerDialogs> SetDesignerDialogs(std::unique_ptr<TDesignerDialogs> dialogs) {
  auto previous = std::move(Installed());
  Installed() = dialogs ? std::move(dialogs) : std::make_unique<TWidgetDesignerDialogs>();
  return previous;
}

bool TWidgetDesignerDialogs::ChooseFolder(const QString& caption, const QString& startFolder, QString& folder) {
  // An empty result means the dialog was cancelled, and folder is left unchanged.
  const QString chosen =
      QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, startFolder, QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return false;
  folder = chosen;
  return true;
}

bool TWidgetDesignerDialogs::ProjectOptions(TProjectOptions& options) {
  TCDMenuProjectForm form(QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return false;
  options = form.Options();
  return true;
}

// ---- the designer's own dialogs ----

namespace {
// Empty by default, in which case RunDialog falls back to exec.
TDialogRunner& Runner() {
  static TDialogRunner runner;
  return runner;
}
}  // namespace

// Passing an empty runner brings back plain exec.
TDialogRunner SetDialogRunner(TDialogRunner runner) {
  TDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

// Only CheckReport, PublishTarget and ShowReport go through here; ProjectOptions calls exec
// directly, and the file and font choosers use the static Qt dialogs, so the runner never sees
// those.
int RunDialog(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

bool TWidgetDesignerDialogs::GridSize(int& gridX, int& gridY) { return EditGridSize(gridX, gridY); }
bool TWidgetDesignerDialogs::SelectColor(TColor& color) { return SelectColorValue(color); }
bool TWidgetDesignerDialogs::EditActions(TAuActions& actions, const QString& caption, const TActionsContext& context) {
  return EditActionList(actions, caption, context);
}
bool TWidgetDesignerDialogs::MenuEdit(std::vector<TMenuItem>& items, const TActionsContext& context) {
  return EditMenuItems(items, context);
}
bool TWidgetDesignerDialogs::EditStatusBar(std::vector<TStatusPanel>& panels) { return EditStatusBarPanels(panels); }
bool TWidgetDesignerDialogs::EditText(QString& text) { return EditTextValue(text); }
bool TWidgetDesignerDialogs::EditImage(TPicture& picture, bool iconOnly) { return EditImageValue(picture, iconOnly); }
bool TWidgetDesignerDialogs::EditRichText(QByteArray& document, bool& plainText) {
  return EditRichTextDocument(document, plainText);
}
bool TWidgetDesignerDialogs::SelectObject(const QStringList& names, int& index) {
  return SelectObjectFrom(names, index);
}
bool TWidgetDesignerDialogs::CDInformation(const QString& projectFolder) { return ShowCDInformation(projectFolder); }

bool TWidgetDesignerDialogs::CheckReport(const std::vector<TCheckProblem>& problems) {
  TCheckReportDialog dialog(problems, QApplication::activeWindow());
  // True only when the report dialog ends as accepted; any other outcome, closing the window
  // included, counts as a refusal.
  return RunDialog(dialog) == QDialog::Accepted;
}

bool TWidgetDesignerDialogs::PublishTarget(const QString& projectFolder, QString& target) {
  TPublishForm form(projectFolder, QApplication::activeWindow());
  // The return code is ignored; form.Ok alone decides the result.
  RunDialog(form);
  if (!form.Ok) return false;
  target = form.Target();
  return true;
}

void TWidgetDesignerDialogs::ShowReport(const QString& caption, const QString& text) {
  TTextReportDialog dialog(caption, text, QApplication::activeWindow());
  RunDialog(dialog);
}

bool TWidgetDesignerDialogs::GetFont(TFont& font) {
  bool ok = false;
  QFont initial = ToQFont(font);
  // A size of zero or below opens the dialog at 8 points.
  initial.setPointSize(font.Size > 0 ? font.Size : 8);
  const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
  if (!ok) return false;
  TFont result = font;
  result.Name = chosen.family();
  // pointSize is -1 for a pixel-sized font, in which case the old size is kept; fields the dialog
  // does not cover come over from the copy.
  if (chosen.pointSize() > 0) result.Size = chosen.pointSize();
  // Style is rebuilt from four flags, so any other bits of the old style are dropped; bold plus
  // underline gives fsBold | fsUnderline.
  result.Style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                 (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
  font = result;
  return true;
}

bool TWidgetDesignerDialogs::ChooseFile(const QString& caption, const QString& filter, const QString& startFile,
                                        QString& file) {
  const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, startFile, filter);
  if (chosen.isEmpty()) return false;
  file = chosen;
  return true;
}

bool TWidgetDesignerDialogs::ChooseSaveFile(const QString& caption, const QString& filter, const QString& startFile,
                                            QString& file) {
  const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, startFile, filter);
  if (chosen.isEmpty()) return false;
  file = chosen;
  return true;
}

// The start is the given folder if it exists, otherwise MyDocumentsFolder with CdromFolder
// appended, then with ProjectsFolder appended, taking the first that is a directory; otherwise the
// result is empty.
QString ProjectFolderStart(const QString& folder) {
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  if (MyDocumentsFolder.isEmpty()) return {};
  for (const QString& below : {FolderTexts::CdromFolder, FolderTexts::ProjectsFolder})
    if (QFileInfo(MyDocumentsFolder + below).isDir()) return MyDocumentsFolder + below;
  return {};
}

bool SelectProjectFolder(const QString& folder, QString& chosen) {
  QString picked;
  // An empty pick is treated as a cancel as well.
  if (!DesignerDialogs().ChooseFolder(FolderTexts::SelectProjectFolder, ProjectFolderStart(folder), picked) ||
      picked.isEmpty())
    return false;
  chosen = ExcludeTrailingDelimiter(picked);
  return true;
}

namespace {
// Each filter ends with All Files, and the return after the switch covers values outside the enum.
QString ChooserFilter(TFileChooserKind kind) {
  const QString all = QStringLiteral("All Files (*)");
  switch (kind) {
    case TFileChooserKind::Any:
      return all;
    case TFileChooserKind::Sound:
      return QStringLiteral("Sound Files (*.wav *.mp3 *.ogg *.oga *.flac *.wma *.mid *.midi);;") + all;
    case TFileChooserKind::Media:
      return QStringLiteral(
                 "Media Files (*.avi *.mpg *.mpeg *.mp4 *.m4v *.mkv *.webm *.ogv *.mov *.wmv *.mp3 *.wav *.ogg "
                 "*.flac);;") +
             all;
    case TFileChooserKind::Flash:
      return QStringLiteral("Flash Movies (*.swf);;") + all;
    case TFileChooserKind::Pdf:
      return QStringLiteral("PDF Documents (*.pdf);;") + all;
    case TFileChooserKind::Icon:
      return QStringLiteral("Icons (*.ico);;") + all;
    case TFileChooserKind::Text:
      return QStringLiteral("Text Files (*.txt);;") + all;
    case TFileChooserKind::RichText:
      return QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt);;") + all;
  }
  return all;
}
}  // namespace

// Without a project folder no dialog opens. An empty name or a lone delimiter starts in the
// project folder; otherwise a name without a leading delimiter gets one (e.g. "a.png" becomes the
// delimiter plus "a.png") before it is made absolute.
bool GetFileName0(QString& name, const QString& filter) {
  const QString folder = GetProjectFolder();
  if (folder.isEmpty()) return false;
  QString value = name.trimmed();
  if (value == QString(StoredPathDelimiter)) value.clear();
  QString start = folder;
  if (!value.isEmpty()) {
    if (!value.startsWith(StoredPathDelimiter)) value.prepend(StoredPathDelimiter);
    start = MakeAbsolutePathIn(folder, value);
  }
  QString chosen;
  if (!DesignerDialogs().ChooseFile({}, filter, start, chosen)) return false;
  const QString relative = MakeRelativePath(chosen);
  // An empty relative path fails the call, and name is left as it was.
  if (relative.isEmpty()) return false;
  name = relative;
  return true;
}

bool GetFileName(QString& name, TFileChooserKind kind) { return GetFileName0(name, ChooserFilter(kind)); }

bool GetFolderName(QString& name) {
  const QString folder = GetProjectFolder();
  if (folder.isEmpty()) return false;
  QString value = name.trimmed();
  if (value == QString(StoredPathDelimiter)) value.clear();
  // Unlike GetFileName0, no leading delimiter is added before the path is made absolute.
  const QString start = value.isEmpty() ? folder : MakeAbsolutePathIn(folder, value);
  QString chosen;
  // A start that is not an existing directory falls back to the project folder.
  if (!DesignerDialogs().ChooseFolder({}, QFileInfo(start).isDir() ? start : folder, chosen)) return false;
  // The trailing delimiter is removed before the path is made relative, so stored folder names
  // carry none.
  const QString relative = MakeRelativePath(ExcludeTrailingDelimiter(chosen));
  if (relative.isEmpty()) return false;
  name = relative;
  return true;
}
