// The actions editor: one action list (the project's start or exit actions, a page's show or close
// actions, an object's event actions, a menu item's click actions) edited on working copies that are
// written back only on OK after a change.
#pragma once

#include <QDialog>
#include <QTreeWidget>
#include <vector>

#include "designer/DesignerDialogs.h"
#include "model/Project.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace ActionsTexts {
inline const QString ActionType = QStringLiteral("Action Type");
inline const QString Settings = QStringLiteral("Settings");
inline const QString ActionTypeLabel = QStringLiteral("Action Type:");
inline const QString FileName = QStringLiteral("File Name:");
inline const QString Parameter = QStringLiteral("Parameter:");
inline const QString DefaultDirectory = QStringLiteral("Default Directory:");
inline const QString Option = QStringLiteral("Option");
inline const QString WebsiteUrl = QStringLiteral("Website URL:");
inline const QString EmailAddress = QStringLiteral("Email Address:");
inline const QString FolderName = QStringLiteral("Folder Name:");
inline const QString Message = QStringLiteral("Message:");
inline const QString Loop = QStringLiteral("Loop");
inline const QString FormName = QStringLiteral("Form Name:");
inline const QString CloseAfter = QStringLiteral("Close after (ms):");
inline const QString AnyKeyClose = QStringLiteral("Press any key or click to close form");
inline const QString Text = QStringLiteral("Text:");
inline const QString EditText = QStringLiteral("Edit Text...");
inline const QString TextObject = QStringLiteral("Text Object:");
inline const QString Image = QStringLiteral("Image:");
inline const QString ImageObject = QStringLiteral("Image Object:");
inline const QString Add = QStringLiteral("&Add...");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString Up = QStringLiteral("Up");
inline const QString Down = QStringLiteral("Down");
inline const QString Copy = QStringLiteral("Copy");
inline const QString Paste = QStringLiteral("Paste");
inline const QString ClearQuestion = QStringLiteral("Delete all the actions?");
inline const QString ClearCaption = QStringLiteral("Clear");
inline const QString Never = QStringLiteral("Never");
inline const QString ListName = QStringLiteral("Actions");
}  // namespace ActionsTexts

// A text this long or longer is kept by the action but not shown in the text field.
constexpr int LongActionText = 10000;

// The command's name as the editor lists it ("OpenRunFile"); empty outside the table.
QString GetCommandName(TCommandType command);
// The command named exactly name; ctOpenRunFile for any other text.
TCommandType GetCommandType(const QString& name);
// The commands offered for a list: a project list has no page commands.
std::vector<TCommandType> OfferedCommands(bool projectAction);
// The designer's image slot of the command's group.
int GetActionImageIndex(TCommandType command);
// The "Close after (ms):" entries, "Never" first.
const QStringList& CloseAfterItems();
// What the list's "Settings" column shows for the action.
QString ActionSettingsText(const TAuAction& action);
// A new action: ctOpenRunFile, empty texts, OptionBool false, OptionInt 1, no picture, no font, no
// nested actions.
void InitAction(TAuAction& action);
// target becomes a copy of source made through the action's stored form; false (reported) when
// source cannot be written or read back.
bool CopyAction(const TAuAction& source, TAuAction& target);

// One row of the list: it owns its working copy of an action.
class TActionItem : public QTreeWidgetItem {
 public:
  explicit TActionItem(TAuAction action) : Action(std::move(action)) {}
  TAuAction Action;
};

// The list: a row dropped onto another row moves the selected row there; drops come only from the
// list itself.
class TActionList : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TActionList(QWidget* parent = nullptr);

 Q_SIGNALS:
  void ItemDropped(QTreeWidgetItem* target);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

class TActionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TActionsForm(const TActionsContext& context, QWidget* parent = nullptr);

  TActionList* ActionList = nullptr;
  QPushButton* OkButton = nullptr;      // OK
  QPushButton* CancelButton = nullptr;  // Cancel
  QPushButton* AddButton = nullptr;     // Add
  QPushButton* DeleteButton = nullptr;  // Delete
  QPushButton* ClearButton = nullptr;   // Clear
  QPushButton* UpButton = nullptr;      // Up
  QPushButton* DownButton = nullptr;    // Down
  QMenu* ListMenu = nullptr;
  QAction* CopyItem = nullptr;
  QAction* PasteItem = nullptr;
  QLabel* CommandLabel = nullptr;
  QComboBox* CommandBox = nullptr;  // command
  QLabel* FirstLabel = nullptr;
  QComboBox* FirstField = nullptr;     // first field
  QPushButton* FirstPicker = nullptr;  // first picker
  QLabel* SecondLabel = nullptr;
  QComboBox* SecondField = nullptr;     // second field
  QPushButton* TargetPicker = nullptr;  // target picker
  QLabel* ThirdLabel = nullptr;
  QComboBox* ThirdField = nullptr;      // third field
  QPushButton* FolderPicker = nullptr;  // folder picker
  QCheckBox* OptionCheck = nullptr;
  QFrame* PictureKindBox = nullptr;  // the picture's kind, in place of the first field
  QLabel* PictureKindLabel = nullptr;

  bool Ok = false;
  bool Changed = false;
  bool Showing = false;

  // Edits actions under caption: true when the list was replaced (OK after a change).
  bool DoEditActions(TAuActions& actions, const QString& caption);

  void FillActionTypeComboBox(bool projectAction);
  // Fills the list with working copies; stops at the first copy that fails.
  void ShowActions(const TAuActions& actions);
  // Fills the parameter controls from action; none: all disabled.
  void ShowAction(const TAuAction* action);
  void ShowListItem(QTreeWidgetItem* item);
  // The selected row (the current one when selected, else the first selected) and its action.
  TActionItem* SelectedItem() const;
  TAuAction* SelectedAction() const;
  int Count() const;
  TAuAction& ActionAt(int index) const;
  void SetPageComboBox(const QString& pageName);
  void SetCloseAfterField(int closeAfterMs);
  void MoveItemTo(QTreeWidgetItem* item, int index);
  // Copies of the rows' actions, in list order.
  bool ListToActions(TAuActions& actions) const;

  void AddClick();
  void DeleteClick();
  void ClearClick();
  void UpClick();
  void DownClick();
  void CopyClick();
  void PasteClick();
  // Appends the actions of a clipboard stream: those read before a failing one stay.
  void PasteStream(const QByteArray& stream);
  void FirstPickerClick();
  void FolderPickerClick();
  void TargetPickerClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CommandChanged();
  void FirstFieldChanged();
  void SecondFieldChanged();
  void ThirdFieldChanged();
  void CheckBoxChanged();
  void ActionEdited();
  void UpdatePopup();
  QTreeWidgetItem* AddItem(TAuAction action);
  static void SetField(QComboBox* box, bool editable, const QStringList& items, const QString& text);

  TActionsContext FContext;
};

bool EditActionList(TAuActions& actions, const QString& caption, const TActionsContext& context);
