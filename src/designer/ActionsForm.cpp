/*
 * A dialog that edits a list of actions. Each row of the TActionList holds its own copy of an
 * action in a TActionItem. The fields below show the selected row's action, and each change
 * handler writes into that action at once, while ListToActions copies the rows back into the
 * caller's list only after OK. The Showing flag is raised whenever the form fills its own fields,
 * so the change signals this fires do not write back. The command table at the top gives each
 * TCommandType its name, icon, settings text and whether it is offered. Copy and paste use a
 * clipboard stream, and drag and drop inside the list moves rows through MoveItemTo.
 */
#include "designer/ActionsForm.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "designer/DesignerIcons.h"
#include "designer/DialogButtons.h"
#include "designer/EditorTexts.h"
#include "model/Actions.h"
#include "model/ClipboardBlock.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "objects/Clipboard.h"

namespace {

// A command's position here is its TCommandType value; GetCommandName and GetCommandType both
// index by it, so the order must match the enumeration.
constexpr std::array<const char*, CommandTypeCount> CommandNames{
    "OpenRunFile",         "VisitWebsite",   "SendEmail", "PrintDocument", "BrowseCD",
    "ShowMessage",         "Exit",           "PlaySound", "StopSound",     "PlayBackgroundMusic",
    "StopBackgroundMusic", "CloseForm",      "ShowForm",  "ShowFormModal", "GotoForm",
    "SetObjectText",       "SetObjectImage",
};

// The column indices of the action list.
enum { TypeColumn, SettingsColumn };

// The command list's entries: the group icon in a white column 19 pixels wide, the name 20 pixels
// from the left, 18 pixels a row.
class TCommandDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    p->save();
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    // The icon column is painted white 19 pixels wide whatever the selection; the 16 pixel icon
    // sits 1 pixel in and is centred vertically, so on an 18 pixel row its top is 1 pixel down.
    p->fillRect(QRect(r.left(), r.top(), 19, r.height()), Qt::white);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    icon.paint(p, QRect(r.left() + 1, r.top() + (r.height() - 16) / 2, 16, 16));
    p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p->drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Width grows by the 20 pixels the text is moved right; height is fixed at 18.
    return {QStyledItemDelegate::sizeHint(option, index).width() + 20, 18};
  }
};

QIcon CommandIcon(TCommandType command) { return DesignerIcons::TreeImage(GetActionImageIndex(command)); }

}  // namespace

// ---- command table ----

QString GetCommandName(TCommandType command) {
  const int i = static_cast<int>(command);
  // An out-of-range value gives an empty name.
  return i >= 0 && i < CommandTypeCount ? QLatin1String(CommandNames[i]) : QString();
}

TCommandType GetCommandType(const QString& name) {
  for (int i = 0; i < CommandTypeCount; ++i)
    if (name == QLatin1String(CommandNames[i])) return static_cast<TCommandType>(i);
  // An unknown name gives ctOpenRunFile, which is also the default from InitAction.
  return ctOpenRunFile;
}

std::vector<TCommandType> OfferedCommands(bool projectAction) {
  std::vector<TCommandType> commands;
  // Takes every value from ctOpenRunFile to ctStopBackMusic in enumeration order, so the combo box
  // lists them in that order.
  for (int c = ctOpenRunFile; c <= ctStopBackMusic; ++c) commands.push_back(static_cast<TCommandType>(c));
  commands.push_back(ctShowPage);
  commands.push_back(ctShowPageModal);
  // Project actions are not offered going to or closing a page or setting an object's text or
  // image.
  if (!projectAction)
    for (TCommandType c : {ctGoToPage, ctClosePage, ctSetObjectText, ctSetObjectImage}) commands.push_back(c);
  return commands;
}

int GetActionImageIndex(TCommandType command) {
  switch (command) {
    case ctPlaySound:
    case ctStopSound:
    case ctPlayBackMusic:
    case ctStopBackMusic:
      return DesignerIcons::SoundActionImage;
    case ctClosePage:
    case ctShowPage:
    case ctShowPageModal:
    case ctGoToPage:
      return DesignerIcons::PageImage;
    case ctSetObjectText:
    case ctSetObjectImage:
      return DesignerIcons::ObjectActionImage;
    default:
      return DesignerIcons::ShellActionImage;
  }
}

// Close-after choices in milliseconds, "Never" first; SetCloseAfterField shows any value of 10 or
// less as Never.
const QStringList& CloseAfterItems() {
  static const QStringList items{
      ActionsTexts::Never,      QStringLiteral("500"),    QStringLiteral("700"),    QStringLiteral("1000"),
      QStringLiteral("1500"),   QStringLiteral("2000"),   QStringLiteral("3000"),   QStringLiteral("5000"),
      QStringLiteral("7000"),   QStringLiteral("10000"),  QStringLiteral("15000"),  QStringLiteral("20000"),
      QStringLiteral("30000"),  QStringLiteral("50000"),  QStringLiteral("70000"),  QStringLiteral("100000"),
      QStringLiteral("150000"), QStringLiteral("200000"), QStringLiteral("300000"),
  };
  return items;
}

// The text of the settings column: nothing for commands without settings, the target object for
// the two set-object commands, else the first parameter.
QString ActionSettingsText(const TAuAction& action) {
  switch (action.Command) {
    case ctExit:
    case ctStopSound:
    case ctStopBackMusic:
    case ctClosePage:
      return {};
    case ctSetObjectText:
    case ctSetObjectImage:
      return action.Param2;
    default:
      return action.Param1;
  }
}

// OptionInt starts at 1, which the close-after field shows as Never.
void InitAction(TAuAction& action) {
  action.Command = ctOpenRunFile;
  action.Param1.clear();
  action.Param2.clear();
  action.Param3.clear();
  action.OptionBool = false;
  action.OptionInt = 1;
  ClearActions(action.Actions1);
  ClearActions(action.Actions2);
  action.Picture.reset();
  action.Font.reset();
}

// Deep copy through the action stream: the action is written to bytes and read back. On either
// failure the error is reported and target is left untouched.
bool CopyAction(const TAuAction& source, TAuAction& target) {
  QByteArray bytes;
  TError error;
  if (!WriteToBytes(bytes, &error, [&](TStream& s) { return WriteAction(s, source); })) {
    ReportError(error);
    return false;
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TStream s(&buffer);
  TAuAction copy;
  if (!ReadAction(s, copy)) {
    ReportError(s.Error());
    return false;
  }
  // target is replaced only after the whole action has been read.
  target = std::move(copy);
  return true;
}

// ---- the list ----

TActionList::TActionList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  // Drops are handled by dropEvent, which reports the target row instead of letting the view move
  // anything.
  setDragDropMode(QAbstractItemView::InternalMove);
  setHeaderLabels({ActionsTexts::ActionType, ActionsTexts::Settings});
  header()->setStretchLastSection(false);
  setColumnWidth(TypeColumn, 120);
  setColumnWidth(SettingsColumn, 290);
}

void TActionList::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that start in this list are accepted.
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QTreeWidget::dragEnterEvent(event);
}

void TActionList::dragMoveEvent(QDragMoveEvent* event) {
  // Positions that are not over a row are refused, so a drop always has a target row.
  if (event->source() != this || !itemAt(event->position().toPoint())) {
    event->ignore();
    return;
  }
  QTreeWidget::dragMoveEvent(event);
}

void TActionList::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // The editor moves the row; the view must neither move nor remove anything itself.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (event->source() == this && target) Q_EMIT ItemDropped(target);
}

void TActionList::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  // The settings column takes what remains after the type column and 30 pixels, never less than
  // 40: a 450 pixel wide list gives 450 - 120 - 30 = 300.
  setColumnWidth(SettingsColumn, std::max(40, width() - columnWidth(TypeColumn) - 30));
}

// ---- the dialog ----

TActionsForm::TActionsForm(const TActionsContext& context, QWidget* parent) : QDialog(parent), FContext(context) {
  setObjectName(QStringLiteral("ActionsForm"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // A fixed 11 pixel Tahoma font for the whole dialog.
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  ActionList = new TActionList(this);
  ActionList->setObjectName(QStringLiteral("ActionList"));
  ActionList->setAccessibleName(ActionsTexts::ListName);
  ActionList->setContextMenuPolicy(Qt::CustomContextMenu);
  left->addWidget(ActionList, 1);

  auto* grid = new QGridLayout;
  const auto label = [&](const QString& text, const char* name) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  const auto field = [&](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(20);
    return box;
  };
  const auto picker = [&](const char* name) {
    auto* b = new QPushButton(EditorTexts::Select, this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  CommandLabel = label(ActionsTexts::ActionTypeLabel, "CommandLabel");
  CommandBox = field("CommandBox");
  CommandBox->setMaxVisibleItems(12);
  // The command box draws its entries with the icon column delegate above.
  CommandBox->setItemDelegate(new TCommandDelegate(CommandBox));
  FirstLabel = label(ActionsTexts::FileName, "FirstLabel");
  FirstField = field("FirstField");
  FirstPicker = picker("FirstPicker");
  // Shown instead of FirstField for the set-image command, in the same grid cell. A click on it
  // acts like the picker through eventFilter.
  PictureKindBox = new QFrame(this);
  PictureKindBox->setObjectName(QStringLiteral("PictureKindBox"));
  PictureKindBox->setFrameShape(QFrame::StyledPanel);
  PictureKindBox->setFrameShadow(QFrame::Sunken);
  PictureKindBox->setCursor(Qt::PointingHandCursor);
  PictureKindBox->installEventFilter(this);
  auto* boxLayout = new QHBoxLayout(PictureKindBox);
  boxLayout->setContentsMargins(2, 2, 2, 2);
  PictureKindLabel = new QLabel(PictureKindBox);
  PictureKindLabel->setObjectName(QStringLiteral("PictureKindLabel"));
  PictureKindLabel->setAlignment(Qt::AlignCenter);
  boxLayout->addWidget(PictureKindLabel);
  PictureKindBox->hide();
  SecondLabel = label(ActionsTexts::Parameter, "SecondLabel");
  SecondField = field("SecondField");
  TargetPicker = picker("TargetPicker");
  ThirdLabel = label(ActionsTexts::DefaultDirectory, "ThirdLabel");
  ThirdField = field("ThirdField");
  ThirdField->setEditable(true);
  FolderPicker = picker("FolderPicker");
  OptionCheck = new QCheckBox(ActionsTexts::Option, this);
  OptionCheck->setObjectName(QStringLiteral("OptionCheck"));
  CommandLabel->setBuddy(CommandBox);
  FirstLabel->setBuddy(FirstField);
  SecondLabel->setBuddy(SecondField);
  ThirdLabel->setBuddy(ThirdField);
  grid->addWidget(CommandLabel, 0, 0);
  grid->addWidget(CommandBox, 0, 1);
  grid->addWidget(FirstLabel, 1, 0);
  grid->addWidget(FirstField, 1, 1);
  // Same cell as FirstField; ShowAction shows only one of the two.
  grid->addWidget(PictureKindBox, 1, 1);
  grid->addWidget(FirstPicker, 1, 2);
  grid->addWidget(SecondLabel, 2, 0);
  grid->addWidget(SecondField, 2, 1);
  grid->addWidget(TargetPicker, 2, 2);
  grid->addWidget(ThirdLabel, 3, 0);
  grid->addWidget(ThirdField, 3, 1);
  grid->addWidget(FolderPicker, 3, 2);
  grid->addWidget(OptionCheck, 4, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  left->addLayout(grid);
  layout->addLayout(left, 1);

  auto* side = new QVBoxLayout;
  AddButton = new QPushButton(ActionsTexts::Add, this);
  DeleteButton = new QPushButton(ActionsTexts::Delete, this);
  ClearButton = new QPushButton(EditorTexts::Clear, this);
  UpButton = new QPushButton(ActionsTexts::Up, this);
  DownButton = new QPushButton(ActionsTexts::Down, this);
  for (QPushButton* b : {AddButton, DeleteButton, ClearButton, UpButton, DownButton}) side->addWidget(b);
  side->addStretch();
  const TOkCancel okCancel = MakeOkCancel(this, Qt::Vertical);
  OkButton = okCancel.Ok;
  CancelButton = okCancel.Cancel;
  side->addWidget(okCancel.Box);
  layout->addLayout(side);

  // Copy and paste from the list's menu, and from the keyboard while the list has the focus.
  ListMenu = new QMenu(this);
  CopyItem = ListMenu->addAction(ActionsTexts::Copy);
  PasteItem = ListMenu->addAction(ActionsTexts::Paste);
  // WidgetShortcut makes copy and paste react only while the list has the focus; the actions are
  // also added to the list for that reason.
  CopyItem->setShortcut(QKeySequence::Copy);
  PasteItem->setShortcut(QKeySequence::Paste);
  for (QAction* a : {CopyItem, PasteItem}) {
    a->setShortcutContext(Qt::WidgetShortcut);
    ActionList->addAction(a);
  }
  // Delete has a shortcut on the list but no entry in its menu.
  auto* del = new QAction(this);
  del->setShortcut(QKeySequence::Delete);
  del->setShortcutContext(Qt::WidgetShortcut);
  ActionList->addAction(del);
  connect(del, &QAction::triggered, this, &TActionsForm::DeleteClick);
  connect(CopyItem, &QAction::triggered, this, &TActionsForm::CopyClick);
  connect(PasteItem, &QAction::triggered, this, &TActionsForm::PasteClick);
  // UpdatePopup runs before the menu is shown so Copy and Paste match the selection and the
  // clipboard.
  connect(ListMenu, &QMenu::aboutToShow, this, &TActionsForm::UpdatePopup);
  connect(ActionList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    UpdatePopup();
    ListMenu->popup(ActionList->viewport()->mapToGlobal(pos));
  });

  // Both signals redisplay, since the selection and the current row can change independently.
  connect(ActionList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowAction(SelectedAction()); });
  connect(ActionList, &QTreeWidget::currentItemChanged, this, [this] { ShowAction(SelectedAction()); });
  connect(ActionList, &TActionList::ItemDropped, this,
          [this](QTreeWidgetItem* target) { MoveItemTo(SelectedItem(), ActionList->indexOfTopLevelItem(target)); });
  connect(CommandBox, &QComboBox::currentIndexChanged, this, &TActionsForm::CommandChanged);
  for (QComboBox* box : {FirstField, SecondField, ThirdField}) {
    // Each field's handler runs both for a picked entry and for typed text.
    const auto handler = box == FirstField    ? &TActionsForm::FirstFieldChanged
                         : box == SecondField ? &TActionsForm::SecondFieldChanged
                                              : &TActionsForm::ThirdFieldChanged;
    connect(box, &QComboBox::currentTextChanged, this, handler);
    connect(box, &QComboBox::editTextChanged, this, handler);
  }
  connect(OptionCheck, &QCheckBox::toggled, this, &TActionsForm::CheckBoxChanged);
  connect(FirstPicker, &QPushButton::clicked, this, &TActionsForm::FirstPickerClick);
  connect(FolderPicker, &QPushButton::clicked, this, &TActionsForm::FolderPickerClick);
  connect(TargetPicker, &QPushButton::clicked, this, &TActionsForm::TargetPickerClick);
  connect(AddButton, &QPushButton::clicked, this, &TActionsForm::AddClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TActionsForm::DeleteClick);
  connect(ClearButton, &QPushButton::clicked, this, &TActionsForm::ClearClick);
  connect(UpButton, &QPushButton::clicked, this, &TActionsForm::UpClick);
  connect(DownButton, &QPushButton::clicked, this, &TActionsForm::DownClick);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // Ok records that OK was pressed; DoEditActions checks it along with the dialog result.
    Ok = true;
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // The offered commands depend on whether a project action is being edited.
  FillActionTypeComboBox(context.ProjectAction);
  // Starts with every field disabled, since no row is selected yet.
  ShowAction(nullptr);
  resize(656, 468);
}

void TActionsForm::FillActionTypeComboBox(bool projectAction) {
  Showing = true;
  CommandBox->clear();
  for (TCommandType c : OfferedCommands(projectAction))
    CommandBox->addItem(CommandIcon(c), GetCommandName(c), static_cast<int>(c));
  // No command is shown until an action is selected.
  CommandBox->setCurrentIndex(-1);
  Showing = false;
}

// Appends the action as the last row and fills its two columns.
QTreeWidgetItem* TActionsForm::AddItem(TAuAction action) {
  auto* item = new TActionItem(std::move(action));
  ActionList->addTopLevelItem(item);
  ShowListItem(item);
  return item;
}

void TActionsForm::ShowActions(const TAuActions& actions) {
  for (const TAuAction& action : actions.Actions) {
    TAuAction copy;
    // Stops at the first action that cannot be copied; CopyAction has already reported it, and the
    // later actions are not listed.
    if (!CopyAction(action, copy)) break;
    AddItem(std::move(copy));
  }
}

void TActionsForm::ShowListItem(QTreeWidgetItem* item) {
  if (!item) return;
  const TAuAction& action = static_cast<TActionItem*>(item)->Action;
  item->setIcon(TypeColumn, CommandIcon(action.Command));
  item->setText(TypeColumn, GetCommandName(action.Command));
  item->setText(SettingsColumn, ActionSettingsText(action));
}

TActionItem* TActionsForm::SelectedItem() const {
  // Prefers the current row when it is selected, else the first selected row in list order; null
  // when nothing is selected. With several rows selected, the fields show only this one.
  QTreeWidgetItem* current = ActionList->currentItem();
  if (current && current->isSelected()) return static_cast<TActionItem*>(current);
  for (int i = 0; i < ActionList->topLevelItemCount(); ++i)
    if (ActionList->topLevelItem(i)->isSelected()) return static_cast<TActionItem*>(ActionList->topLevelItem(i));
  return nullptr;
}

TAuAction* TActionsForm::SelectedAction() const {
  TActionItem* item = SelectedItem();
  return item ? &item->Action : nullptr;
}

int TActionsForm::Count() const { return ActionList->topLevelItemCount(); }

// index is not checked; it must lie from 0 to Count() - 1.
TAuAction& TActionsForm::ActionAt(int index) const {
  return static_cast<TActionItem*>(ActionList->topLevelItem(index))->Action;
}

void TActionsForm::SetField(QComboBox* box, bool editable, const QStringList& items, const QString& text) {
  box->clear();
  box->setEditable(editable);
  box->addItems(items);
  // Text that is no entry gives index -1, so no entry is picked; an editable box still shows the
  // text through setEditText.
  const int index = items.indexOf(text);
  box->setCurrentIndex(index);
  if (editable) box->setEditText(text);
}

void TActionsForm::SetPageComboBox(const QString& pageName) {
  // The page box is not editable, so a page name missing from the list shows as empty.
  SetField(FirstField, false, FContext.PageNames, pageName);
}

void TActionsForm::SetCloseAfterField(int closeAfterMs) {
  const QString number = QString::number(closeAfterMs);
  // 1, the default, shows Never; 3000 picks the entry "3000"; 2500 matches no entry and is put in
  // as edit text below.
  SetField(SecondField, true, CloseAfterItems(), closeAfterMs <= 10 ? ActionsTexts::Never : number);
  // The field shows the number even when no entry matches it.
  if (closeAfterMs > 10 && !CloseAfterItems().contains(number)) SecondField->setEditText(number);
}

void TActionsForm::ShowAction(const TAuAction* action) {
  // Showing stays set until the end, so the setCurrentIndex, setEditText and setChecked calls
  // below do not write back into the action.
  Showing = true;
  // Every control is disabled and reset first; the switch below enables only what the command
  // uses.
  for (QWidget* w : std::initializer_list<QWidget*>{CommandLabel, CommandBox, FirstLabel, FirstField, FirstPicker,
                                                    SecondLabel, SecondField, TargetPicker, ThirdLabel, ThirdField,
                                                    FolderPicker, OptionCheck, PictureKindBox})
    w->setEnabled(false);
  FirstLabel->setText(ActionsTexts::FileName);
  SecondLabel->setText(ActionsTexts::Parameter);
  ThirdLabel->setText(ActionsTexts::DefaultDirectory);
  for (QPushButton* b : {FirstPicker, FolderPicker, TargetPicker}) b->setText(EditorTexts::Select);
  OptionCheck->setText(ActionsTexts::Option);
  for (QComboBox* box : {FirstField, SecondField, ThirdField}) SetField(box, true, {}, {});
  FirstField->show();
  PictureKindBox->hide();
  FirstLabel->setBuddy(FirstField);
  OptionCheck->setChecked(false);
  if (!action) {
    CommandBox->setCurrentIndex(-1);
    Showing = false;
    return;
  }
  CommandLabel->setEnabled(true);
  CommandBox->setEnabled(true);
  // A command that is not offered, such as going to a page in a project action, finds no entry and
  // leaves the box blank.
  CommandBox->setCurrentIndex(CommandBox->findData(static_cast<int>(action->Command)));
  OptionCheck->setChecked(action->OptionBool);
  const auto first = [&](const QString& label, bool enablePicker) {
    FirstLabel->setText(label);
    FirstLabel->setEnabled(true);
    FirstField->setEnabled(true);
    // The first field shows Param1 for every command that uses this helper.
    FirstField->setEditText(action->Param1);
    FirstPicker->setEnabled(enablePicker);
  };
  switch (action->Command) {
    case ctOpenRunFile:
      first(ActionsTexts::FileName, true);
      SecondLabel->setEnabled(true);
      SecondField->setEnabled(true);
      SecondField->setEditText(action->Param2);
      ThirdLabel->setEnabled(true);
      ThirdField->setEnabled(true);
      ThirdField->setEditText(action->Param3);
      FolderPicker->setEnabled(true);
      break;
    case ctVisitWebsite:
      first(ActionsTexts::WebsiteUrl, false);
      break;
    case ctSendEmail:
      first(ActionsTexts::EmailAddress, false);
      break;
    case ctPrintDocument:
      first(ActionsTexts::FileName, true);
      break;
    case ctBrowse:
      first(ActionsTexts::FolderName, true);
      break;
    case ctShowMessage:
      first(ActionsTexts::Message, false);
      break;
    case ctPlaySound:
    case ctPlayBackMusic:
      first(ActionsTexts::FileName, true);
      OptionCheck->setText(ActionsTexts::Loop);
      OptionCheck->setEnabled(true);
      break;
    case ctShowPage:
    case ctShowPageModal:
      FirstLabel->setText(ActionsTexts::FormName);
      FirstLabel->setEnabled(true);
      FirstField->setEnabled(true);
      SetPageComboBox(action->Param1);
      SecondLabel->setText(ActionsTexts::CloseAfter);
      SecondLabel->setEnabled(true);
      SecondField->setEnabled(true);
      // The close-after time is shown from OptionInt, not from a parameter.
      SetCloseAfterField(action->OptionInt);
      OptionCheck->setText(ActionsTexts::AnyKeyClose);
      OptionCheck->setEnabled(true);
      break;
    case ctGoToPage:
      FirstLabel->setText(ActionsTexts::FormName);
      FirstLabel->setEnabled(true);
      FirstField->setEnabled(true);
      SetPageComboBox(action->Param1);
      break;
    case ctSetObjectText:
      first(ActionsTexts::Text, true);
      // A long text stays in the action without being shown.
      if (action->Param1.size() >= LongActionText) FirstField->setEditText(QString());
      FirstPicker->setText(ActionsTexts::EditText);
      SecondLabel->setText(ActionsTexts::TextObject);
      SecondLabel->setEnabled(true);
      SecondField->setEnabled(true);
      SetField(SecondField, true, FContext.TextNames, action->Param2);
      TargetPicker->setEnabled(true);
      break;
    case ctSetObjectImage:
      FirstLabel->setText(ActionsTexts::Image);
      FirstLabel->setEnabled(true);
      FirstField->hide();
      PictureKindBox->show();
      PictureKindBox->setEnabled(true);
      // The field is hidden here, so the label's shortcut goes to the picker.
      FirstLabel->setBuddy(FirstPicker);
      // An action without a picture shows the kind name of an empty picture.
      PictureKindLabel->setText(GraphicKindName(action->Picture ? *action->Picture : TPicture()));
      FirstPicker->setEnabled(true);
      SecondLabel->setText(ActionsTexts::ImageObject);
      SecondLabel->setEnabled(true);
      SecondField->setEnabled(true);
      SetField(SecondField, true, FContext.ImageNames, action->Param2);
      TargetPicker->setEnabled(true);
      break;
    default:
      break;
  }
  // The pickers are read out with what they pick.
  FirstPicker->setAccessibleName(FirstLabel->text() + u' ' + FirstPicker->text());
  TargetPicker->setAccessibleName(SecondLabel->text() + u' ' + TargetPicker->text());
  FolderPicker->setAccessibleName(ThirdLabel->text() + u' ' + FolderPicker->text());
  Showing = false;
}

// ---- writing back ----

void TActionsForm::ActionEdited() {
  // Marks the list as changed and refreshes the selected row's columns.
  Changed = true;
  ShowListItem(SelectedItem());
}

void TActionsForm::CommandChanged() {
  TAuAction* action = SelectedAction();
  // Ignored while the form fills itself, with no selection, or when the box is cleared to no
  // entry.
  if (Showing || !action || CommandBox->currentIndex() < 0) return;
  const auto command = static_cast<TCommandType>(CommandBox->currentData().toInt());
  // A new command resets every setting of the action, so what was entered for the old command is
  // lost.
  InitAction(*action);
  action->Command = command;
  // The set-image command always gets a picture to edit.
  if (command == ctSetObjectImage) action->Picture.emplace();
  ActionEdited();
  // Redisplays the fields for the new command.
  ShowAction(action);
}

void TActionsForm::FirstFieldChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  const QString text = FirstField->currentText();
  // Unchanged text leaves Changed alone, so only a real edit counts.
  if (action->Param1 == text) return;
  action->Param1 = text;
  ActionEdited();
}

void TActionsForm::SecondFieldChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  const QString text = SecondField->currentText();
  // Param2 is written only for these three commands; the page commands keep the close-after time
  // in OptionInt, and the others ignore this field.
  switch (action->Command) {
    case ctOpenRunFile:
    case ctSetObjectText:
    case ctSetObjectImage:
      if (action->Param2 == text) return;
      action->Param2 = text;
      break;
    case ctShowPage:
    case ctShowPageModal: {
      int value = 0;
      if (text == ActionsTexts::Never) {
        // Never is stored as 1. "1500" stores 1500, while "abc" leaves the old value.
        value = 1;
      } else {
        bool ok = false;
        value = text.toInt(&ok);
        // Text that is no number leaves the value as it was.
        if (!ok) return;
      }
      if (action->OptionInt == value) return;
      action->OptionInt = value;
      break;
    }
    default:
      return;
  }
  ActionEdited();
}

void TActionsForm::ThirdFieldChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  const QString text = ThirdField->currentText();
  if (action->Param3 == text) return;
  action->Param3 = text;
  ActionEdited();
}

void TActionsForm::CheckBoxChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  // The box is enabled only for commands that read OptionBool, so other commands never reach this.
  action->OptionBool = OptionCheck->isChecked();
  ActionEdited();
}

void TActionsForm::FirstPickerClick() {
  TAuAction* action = SelectedAction();
  if (!action) return;
  QString name = FirstField->currentText();
  switch (action->Command) {
    case ctOpenRunFile:
    case ctPrintDocument:
      // The chooser edits name in place; only a confirmed choice reaches the field, whose text
      // signal then stores it through FirstFieldChanged.
      if (GetFileName(name, TFileChooserKind::Any)) FirstField->setEditText(name);
      break;
    case ctBrowse:
      if (GetFolderName(name)) FirstField->setEditText(name);
      break;
    case ctPlaySound:
    case ctPlayBackMusic:
      if (GetFileName(name, TFileChooserKind::Sound)) FirstField->setEditText(name);
      break;
    case ctSetObjectText: {
      QString text = action->Param1;
      if (!DesignerDialogs().EditText(text)) break;
      // A text of at least LongActionText characters goes into the action directly. Showing blocks
      // FirstFieldChanged, which would otherwise overwrite Param1 with the empty field text.
      if (text.size() >= LongActionText) {
        // Too long for the field: stored directly, the field stays empty.
        action->Param1 = text;
        Showing = true;
        FirstField->setEditText(QString());
        Showing = false;
        ActionEdited();
      } else {
        FirstField->setEditText(text);
        // A repeat after the text signal stored the text does nothing, because equal text returns
        // early.
        FirstFieldChanged();
      }
      break;
    }
    case ctSetObjectImage: {
      if (!action->Picture) action->Picture.emplace();
      // The picture is edited in place in the action.
      if (!DesignerDialogs().EditImage(*action->Picture, false)) break;
      PictureKindLabel->setText(GraphicKindName(*action->Picture));
      ActionEdited();
      break;
    }
    default:
      break;
  }
}

void TActionsForm::FolderPickerClick() {
  if (!SelectedAction()) return;
  QString name = ThirdField->currentText();
  if (GetFolderName(name)) ThirdField->setEditText(name);
}

void TActionsForm::TargetPickerClick() {
  if (!SelectedAction()) return;
  QStringList names;
  for (int i = 0; i < SecondField->count(); ++i) names << SecondField->itemText(i);
  int index = SecondField->currentIndex();
  // An index outside the list is ignored, as is a cancelled choice.
  if (!DesignerDialogs().SelectObject(names, index) || index < 0 || index >= names.size()) return;
  SecondField->setCurrentIndex(index);
  SecondFieldChanged();
}

bool TActionsForm::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on the enabled picture box counts; it opens the picture editor like
  // the picker.
  if (watched == PictureKindBox && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && PictureKindBox->isEnabled()) {
    FirstPickerClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- list operations ----

void TActionsForm::AddClick() {
  TAuAction action;
  InitAction(action);
  // The new action is added as the last row and selected.
  QTreeWidgetItem* item = AddItem(std::move(action));
  Changed = true;
  ActionList->clearSelection();
  ActionList->setCurrentItem(item);
  item->setSelected(true);
  ActionList->scrollToItem(item);
  // Selecting the row normally shows its command already; only when no entry was picked is the
  // first offered command chosen and applied.
  if (CommandBox->currentIndex() < 0 && CommandBox->count() > 0) {
    CommandBox->setCurrentIndex(0);
    CommandChanged();
  }
}

void TActionsForm::DeleteClick() {
  bool any = false;
  // Going backwards keeps the indices of rows not yet visited valid as rows are removed.
  for (int i = ActionList->topLevelItemCount() - 1; i >= 0; --i) {
    if (!ActionList->topLevelItem(i)->isSelected()) continue;
    delete ActionList->takeTopLevelItem(i);
    any = true;
  }
  if (!any) return;
  Changed = true;
  // After a deletion the selection may be empty, which clears the fields.
  ShowAction(SelectedAction());
}

void TActionsForm::ClearClick() {
  if (ActionList->topLevelItemCount() == 0) return;
  // Asks first, with No as the default answer.
  if (ShowMessageBox(ActionsTexts::ClearCaption, ActionsTexts::ClearQuestion, TMsgIcon::Question, mbYes | mbNo, mbNo) !=
      mbYes)
    return;
  ActionList->clear();
  Changed = true;
  ShowAction(nullptr);
}

void TActionsForm::UpClick() {
  if (TActionItem* item = SelectedItem()) MoveItemTo(item, ActionList->indexOfTopLevelItem(item) - 1);
}

void TActionsForm::DownClick() {
  if (TActionItem* item = SelectedItem()) MoveItemTo(item, ActionList->indexOfTopLevelItem(item) + 1);
}

void TActionsForm::MoveItemTo(QTreeWidgetItem* item, int index) {
  if (!item) return;
  const int from = ActionList->indexOfTopLevelItem(item);
  // Targets outside the list are ignored, so Up on the first row and Down on the last do nothing.
  if (from < 0 || index == from || index < 0 || index >= ActionList->topLevelItemCount()) return;
  // Showing is set while the row is taken out and put back, since the selection signals fire
  // during the move; the fields are redisplayed once at the end.
  Showing = true;
  ActionList->takeTopLevelItem(from);
  ActionList->insertTopLevelItem(index, item);
  ActionList->clearSelection();
  ActionList->setCurrentItem(item);
  item->setSelected(true);
  Showing = false;
  Changed = true;
  ShowAction(SelectedAction());
}

void TActionsForm::UpdatePopup() {
  CopyItem->setEnabled(!ActionList->selectedItems().isEmpty());
  QByteArray stream;
  // Paste is enabled only when the clipboard holds a stream in the actions format.
  PasteItem->setEnabled(GetStreamFromClipboard(stream, ClipboardFormats::Actions));
}

void TActionsForm::CopyClick() {
  std::vector<TAuAction> selected;
  for (int i = 0; i < ActionList->topLevelItemCount(); ++i)
    if (ActionList->topLevelItem(i)->isSelected()) selected.push_back(ActionAt(i));
  if (selected.empty()) return;
  QByteArray stream;
  if (!ActionsToClipboardStream(selected, stream)) return;
  PutStreamOnClipboard(stream, ClipboardFormats::Actions);
}

void TActionsForm::PasteClick() {
  QByteArray stream;
  if (!GetStreamFromClipboard(stream, ClipboardFormats::Actions)) return;
  PasteStream(stream);
}

void TActionsForm::PasteStream(const QByteArray& stream) {
  TAuActions pasted;
  // A damaged block pastes what could be read before the damage; nothing is reported.
  AppendActionsFromClipboardStream(stream, pasted);
  if (pasted.Actions.empty()) return;
  // Pasted actions go after the existing rows.
  for (TAuAction& action : pasted.Actions) AddItem(std::move(action));
  Changed = true;
}

bool TActionsForm::ListToActions(TAuActions& actions) const {
  TAuActions result;
  // Presized, then filled one by one; any failed copy returns false and leaves the caller's list
  // as it was.
  result.Actions.resize(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i)
    if (!CopyAction(ActionAt(i), result.Actions[static_cast<size_t>(i)])) return false;
  actions = std::move(result);
  return true;
}

bool TActionsForm::DoEditActions(TAuActions& actions, const QString& caption) {
  ShowActions(actions);
  ShowAction(SelectedAction());
  setWindowTitle(caption);
  Ok = false;
  Changed = false;
  RunDialog(*this);
  // The caller's list is written only after OK with at least one change. Cancel, closing the
  // window or OK without an edit returns false.
  if (!Ok || !Changed || result() != QDialog::Accepted) return false;
  return ListToActions(actions);
}

bool EditActionList(TAuActions& actions, const QString& caption, const TActionsContext& context) {
  // The dialog lives on the stack, parented to the active window, and is gone when the call
  // returns.
  TActionsForm form(context, QApplication::activeWindow());
  return form.DoEditActions(actions, caption);
}
