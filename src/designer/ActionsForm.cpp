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
#include "designer/EditorTexts.h"
#include "model/Actions.h"
#include "model/ClipboardBlock.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "objects/Clipboard.h"

namespace {

constexpr std::array<const char*, CommandTypeCount> CommandNames{
    "OpenRunFile",         "VisitWebsite",   "SendEmail", "PrintDocument", "BrowseCD",
    "ShowMessage",         "Exit",           "PlaySound", "StopSound",     "PlayBackgroundMusic",
    "StopBackgroundMusic", "CloseForm",      "ShowForm",  "ShowFormModal", "GotoForm",
    "SetObjectText",       "SetObjectImage",
};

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
    p->fillRect(QRect(r.left(), r.top(), 19, r.height()), Qt::white);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    icon.paint(p, QRect(r.left() + 1, r.top() + (r.height() - 16) / 2, 16, 16));
    p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p->drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + 20, 18};
  }
};

QIcon CommandIcon(TCommandType command) { return DesignerIcons::TreeImage(GetActionImageIndex(command)); }

}  // namespace

// ---- command table ----

QString GetCommandName(TCommandType command) {
  const int i = static_cast<int>(command);
  return i >= 0 && i < CommandTypeCount ? QLatin1String(CommandNames[i]) : QString();
}

TCommandType GetCommandType(const QString& name) {
  for (int i = 0; i < CommandTypeCount; ++i)
    if (name == QLatin1String(CommandNames[i])) return static_cast<TCommandType>(i);
  return ctOpenRunFile;
}

std::vector<TCommandType> OfferedCommands(bool projectAction) {
  std::vector<TCommandType> commands;
  for (int c = ctOpenRunFile; c <= ctStopBackMusic; ++c) commands.push_back(static_cast<TCommandType>(c));
  commands.push_back(ctShowPage);
  commands.push_back(ctShowPageModal);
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
  setDragDropMode(QAbstractItemView::InternalMove);
  setHeaderLabels({ActionsTexts::ActionType, ActionsTexts::Settings});
  header()->setStretchLastSection(false);
  setColumnWidth(TypeColumn, 120);
  setColumnWidth(SettingsColumn, 290);
}

void TActionList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QTreeWidget::dragEnterEvent(event);
}

void TActionList::dragMoveEvent(QDragMoveEvent* event) {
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
  setColumnWidth(SettingsColumn, std::max(40, width() - columnWidth(TypeColumn) - 30));
}

// ---- the dialog ----

TActionsForm::TActionsForm(const TActionsContext& context, QWidget* parent) : QDialog(parent), FContext(context) {
  setObjectName(QStringLiteral("ActionsForm"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  ListView1 = new TActionList(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setAccessibleName(ActionsTexts::ListName);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  left->addWidget(ListView1, 1);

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
  Label1 = label(ActionsTexts::ActionTypeLabel, "Label1");
  ComboBox1 = field("ComboBox1");
  ComboBox1->setMaxVisibleItems(12);
  ComboBox1->setItemDelegate(new TCommandDelegate(ComboBox1));
  Label2 = label(ActionsTexts::FileName, "Label2");
  ComboBox2 = field("ComboBox2");
  Button6 = picker("Button6");
  ScrollBox5 = new QFrame(this);
  ScrollBox5->setObjectName(QStringLiteral("ScrollBox5"));
  ScrollBox5->setFrameShape(QFrame::StyledPanel);
  ScrollBox5->setFrameShadow(QFrame::Sunken);
  ScrollBox5->setCursor(Qt::PointingHandCursor);
  ScrollBox5->installEventFilter(this);
  auto* boxLayout = new QHBoxLayout(ScrollBox5);
  boxLayout->setContentsMargins(2, 2, 2, 2);
  Label7 = new QLabel(ScrollBox5);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->setAlignment(Qt::AlignCenter);
  boxLayout->addWidget(Label7);
  ScrollBox5->hide();
  Label3 = label(ActionsTexts::Parameter, "Label3");
  ComboBox3 = field("ComboBox3");
  Button8 = picker("Button8");
  Label4 = label(ActionsTexts::DefaultDirectory, "Label4");
  ComboBox4 = field("ComboBox4");
  ComboBox4->setEditable(true);
  Button7 = picker("Button7");
  CheckBox1 = new QCheckBox(ActionsTexts::Option, this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Label1->setBuddy(ComboBox1);
  Label2->setBuddy(ComboBox2);
  Label3->setBuddy(ComboBox3);
  Label4->setBuddy(ComboBox4);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(ComboBox2, 1, 1);
  grid->addWidget(ScrollBox5, 1, 1);
  grid->addWidget(Button6, 1, 2);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(ComboBox3, 2, 1);
  grid->addWidget(Button8, 2, 2);
  grid->addWidget(Label4, 3, 0);
  grid->addWidget(ComboBox4, 3, 1);
  grid->addWidget(Button7, 3, 2);
  grid->addWidget(CheckBox1, 4, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  left->addLayout(grid);
  layout->addLayout(left, 1);

  auto* side = new QVBoxLayout;
  Button3 = new QPushButton(ActionsTexts::Add, this);
  Button4 = new QPushButton(ActionsTexts::Delete, this);
  Button10 = new QPushButton(EditorTexts::Clear, this);
  Button11 = new QPushButton(ActionsTexts::Up, this);
  Button12 = new QPushButton(ActionsTexts::Down, this);
  for (QPushButton* b : {Button3, Button4, Button10, Button11, Button12}) side->addWidget(b);
  side->addStretch();
  Button1 = new QPushButton(EditorTexts::Ok, this);
  Button2 = new QPushButton(EditorTexts::Cancel, this);
  Button1->setDefault(true);
  side->addWidget(Button1);
  side->addWidget(Button2);
  layout->addLayout(side);

  // Copy and paste from the list's menu, and from the keyboard while the list has the focus.
  PopupMenu1 = new QMenu(this);
  Copy1 = PopupMenu1->addAction(ActionsTexts::Copy);
  Paste1 = PopupMenu1->addAction(ActionsTexts::Paste);
  Copy1->setShortcut(QKeySequence::Copy);
  Paste1->setShortcut(QKeySequence::Paste);
  for (QAction* a : {Copy1, Paste1}) {
    a->setShortcutContext(Qt::WidgetShortcut);
    ListView1->addAction(a);
  }
  auto* del = new QAction(this);
  del->setShortcut(QKeySequence::Delete);
  del->setShortcutContext(Qt::WidgetShortcut);
  ListView1->addAction(del);
  connect(del, &QAction::triggered, this, &TActionsForm::DeleteClick);
  connect(Copy1, &QAction::triggered, this, &TActionsForm::CopyClick);
  connect(Paste1, &QAction::triggered, this, &TActionsForm::PasteClick);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TActionsForm::UpdatePopup);
  connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    UpdatePopup();
    PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos));
  });

  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ShowAction(SelectedAction()); });
  connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { ShowAction(SelectedAction()); });
  connect(ListView1, &TActionList::ItemDropped, this,
          [this](QTreeWidgetItem* target) { MoveItemTo(SelectedItem(), ListView1->indexOfTopLevelItem(target)); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TActionsForm::CommandChanged);
  for (QComboBox* box : {ComboBox2, ComboBox3, ComboBox4}) {
    const auto handler = box == ComboBox2   ? &TActionsForm::FirstFieldChanged
                         : box == ComboBox3 ? &TActionsForm::SecondFieldChanged
                                            : &TActionsForm::ThirdFieldChanged;
    connect(box, &QComboBox::currentTextChanged, this, handler);
    connect(box, &QComboBox::editTextChanged, this, handler);
  }
  connect(CheckBox1, &QCheckBox::toggled, this, &TActionsForm::CheckBoxChanged);
  connect(Button6, &QPushButton::clicked, this, &TActionsForm::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TActionsForm::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TActionsForm::Button8Click);
  connect(Button3, &QPushButton::clicked, this, &TActionsForm::AddClick);
  connect(Button4, &QPushButton::clicked, this, &TActionsForm::DeleteClick);
  connect(Button10, &QPushButton::clicked, this, &TActionsForm::ClearClick);
  connect(Button11, &QPushButton::clicked, this, &TActionsForm::UpClick);
  connect(Button12, &QPushButton::clicked, this, &TActionsForm::DownClick);
  connect(Button1, &QPushButton::clicked, this, [this] {
    Ok = true;
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  FillActionTypeComboBox(context.ProjectAction);
  ShowAction(nullptr);
  resize(656, 468);
}

void TActionsForm::FillActionTypeComboBox(bool projectAction) {
  PA = projectAction;
  Showing = true;
  ComboBox1->clear();
  for (TCommandType c : OfferedCommands(projectAction))
    ComboBox1->addItem(CommandIcon(c), GetCommandName(c), static_cast<int>(c));
  ComboBox1->setCurrentIndex(-1);
  Showing = false;
}

QTreeWidgetItem* TActionsForm::AddItem(TAuAction action) {
  auto* item = new TActionItem(std::move(action));
  ListView1->addTopLevelItem(item);
  ShowListItem(item);
  return item;
}

void TActionsForm::ShowActions(const TAuActions& actions) {
  for (const TAuAction& action : actions.Actions) {
    TAuAction copy;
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
  QTreeWidgetItem* current = ListView1->currentItem();
  if (current && current->isSelected()) return static_cast<TActionItem*>(current);
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->isSelected()) return static_cast<TActionItem*>(ListView1->topLevelItem(i));
  return nullptr;
}

TAuAction* TActionsForm::SelectedAction() const {
  TActionItem* item = SelectedItem();
  return item ? &item->Action : nullptr;
}

int TActionsForm::Count() const { return ListView1->topLevelItemCount(); }

TAuAction& TActionsForm::ActionAt(int index) const {
  return static_cast<TActionItem*>(ListView1->topLevelItem(index))->Action;
}

void TActionsForm::SetField(QComboBox* box, bool editable, const QStringList& items, const QString& text) {
  box->clear();
  box->setEditable(editable);
  box->addItems(items);
  const int index = items.indexOf(text);
  box->setCurrentIndex(index);
  if (editable) box->setEditText(text);
}

void TActionsForm::SetPageComboBox(const QString& pageName) {
  SetField(ComboBox2, false, FContext.PageNames, pageName);
}

void TActionsForm::SetShowSubPageModalComboBox3(int closeAfterMs) {
  const QString number = QString::number(closeAfterMs);
  SetField(ComboBox3, true, CloseAfterItems(), closeAfterMs <= 10 ? ActionsTexts::Never : number);
  // The field shows the number even when no entry matches it.
  if (closeAfterMs > 10 && !CloseAfterItems().contains(number)) ComboBox3->setEditText(number);
}

void TActionsForm::ShowAction(const TAuAction* action) {
  Showing = true;
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, ComboBox1, Label2, ComboBox2, Button6, Label3, ComboBox3,
                                                    Button8, Label4, ComboBox4, Button7, CheckBox1, ScrollBox5})
    w->setEnabled(false);
  Label2->setText(ActionsTexts::FileName);
  Label3->setText(ActionsTexts::Parameter);
  Label4->setText(ActionsTexts::DefaultDirectory);
  for (QPushButton* b : {Button6, Button7, Button8}) b->setText(EditorTexts::Select);
  CheckBox1->setText(ActionsTexts::Option);
  for (QComboBox* box : {ComboBox2, ComboBox3, ComboBox4}) SetField(box, true, {}, {});
  ComboBox2->show();
  ScrollBox5->hide();
  Label2->setBuddy(ComboBox2);
  CheckBox1->setChecked(false);
  if (!action) {
    ComboBox1->setCurrentIndex(-1);
    Showing = false;
    return;
  }
  Label1->setEnabled(true);
  ComboBox1->setEnabled(true);
  ComboBox1->setCurrentIndex(ComboBox1->findData(static_cast<int>(action->Command)));
  CheckBox1->setChecked(action->OptionBool);
  const auto first = [&](const QString& label, bool enablePicker) {
    Label2->setText(label);
    Label2->setEnabled(true);
    ComboBox2->setEnabled(true);
    ComboBox2->setEditText(action->Param1);
    Button6->setEnabled(enablePicker);
  };
  switch (action->Command) {
    case ctOpenRunFile:
      first(ActionsTexts::FileName, true);
      Label3->setEnabled(true);
      ComboBox3->setEnabled(true);
      ComboBox3->setEditText(action->Param2);
      Label4->setEnabled(true);
      ComboBox4->setEnabled(true);
      ComboBox4->setEditText(action->Param3);
      Button7->setEnabled(true);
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
      CheckBox1->setText(ActionsTexts::Loop);
      CheckBox1->setEnabled(true);
      break;
    case ctShowPage:
    case ctShowPageModal:
      Label2->setText(ActionsTexts::FormName);
      Label2->setEnabled(true);
      ComboBox2->setEnabled(true);
      SetPageComboBox(action->Param1);
      Label3->setText(ActionsTexts::CloseAfter);
      Label3->setEnabled(true);
      ComboBox3->setEnabled(true);
      SetShowSubPageModalComboBox3(action->OptionInt);
      CheckBox1->setText(ActionsTexts::AnyKeyClose);
      CheckBox1->setEnabled(true);
      break;
    case ctGoToPage:
      Label2->setText(ActionsTexts::FormName);
      Label2->setEnabled(true);
      ComboBox2->setEnabled(true);
      SetPageComboBox(action->Param1);
      break;
    case ctSetObjectText:
      first(ActionsTexts::Text, true);
      // A long text stays in the action without being shown.
      if (action->Param1.size() >= LongActionText) ComboBox2->setEditText(QString());
      Button6->setText(ActionsTexts::EditText);
      Label3->setText(ActionsTexts::TextObject);
      Label3->setEnabled(true);
      ComboBox3->setEnabled(true);
      SetField(ComboBox3, true, FContext.TextNames, action->Param2);
      Button8->setEnabled(true);
      break;
    case ctSetObjectImage:
      Label2->setText(ActionsTexts::Image);
      Label2->setEnabled(true);
      ComboBox2->hide();
      ScrollBox5->show();
      ScrollBox5->setEnabled(true);
      Label2->setBuddy(Button6);
      Label7->setText(GraphicKindName(action->Picture ? *action->Picture : TPicture()));
      Button6->setEnabled(true);
      Label3->setText(ActionsTexts::ImageObject);
      Label3->setEnabled(true);
      ComboBox3->setEnabled(true);
      SetField(ComboBox3, true, FContext.ImageNames, action->Param2);
      Button8->setEnabled(true);
      break;
    default:
      break;
  }
  // The pickers are read out with what they pick.
  Button6->setAccessibleName(Label2->text() + u' ' + Button6->text());
  Button8->setAccessibleName(Label3->text() + u' ' + Button8->text());
  Button7->setAccessibleName(Label4->text() + u' ' + Button7->text());
  Showing = false;
}

// ---- writing back ----

void TActionsForm::ActionEdited() {
  Changed = true;
  ShowListItem(SelectedItem());
}

void TActionsForm::CommandChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action || ComboBox1->currentIndex() < 0) return;
  const auto command = static_cast<TCommandType>(ComboBox1->currentData().toInt());
  InitAction(*action);
  action->Command = command;
  if (command == ctSetObjectImage) action->Picture.emplace();
  ActionEdited();
  ShowAction(action);
}

void TActionsForm::FirstFieldChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  const QString text = ComboBox2->currentText();
  if (action->Param1 == text) return;
  action->Param1 = text;
  ActionEdited();
}

void TActionsForm::SecondFieldChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  const QString text = ComboBox3->currentText();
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
  const QString text = ComboBox4->currentText();
  if (action->Param3 == text) return;
  action->Param3 = text;
  ActionEdited();
}

void TActionsForm::CheckBoxChanged() {
  TAuAction* action = SelectedAction();
  if (Showing || !action) return;
  action->OptionBool = CheckBox1->isChecked();
  ActionEdited();
}

void TActionsForm::Button6Click() {
  TAuAction* action = SelectedAction();
  if (!action) return;
  QString name = ComboBox2->currentText();
  switch (action->Command) {
    case ctOpenRunFile:
    case ctPrintDocument:
      if (GetFileName(name, TFileChooserKind::Any)) ComboBox2->setEditText(name);
      break;
    case ctBrowse:
      if (GetFolderName(name)) ComboBox2->setEditText(name);
      break;
    case ctPlaySound:
    case ctPlayBackMusic:
      if (GetFileName(name, TFileChooserKind::Sound)) ComboBox2->setEditText(name);
      break;
    case ctSetObjectText: {
      QString text = action->Param1;
      if (!DesignerDialogs().EditText(text)) break;
      if (text.size() >= LongActionText) {
        // Too long for the field: stored directly, the field stays empty.
        action->Param1 = text;
        Showing = true;
        ComboBox2->setEditText(QString());
        Showing = false;
        ActionEdited();
      } else {
        ComboBox2->setEditText(text);
        FirstFieldChanged();
      }
      break;
    }
    case ctSetObjectImage: {
      if (!action->Picture) action->Picture.emplace();
      if (!DesignerDialogs().EditImage(*action->Picture, false)) break;
      Label7->setText(GraphicKindName(*action->Picture));
      ActionEdited();
      break;
    }
    default:
      break;
  }
}

void TActionsForm::Button7Click() {
  if (!SelectedAction()) return;
  QString name = ComboBox4->currentText();
  if (GetFolderName(name)) ComboBox4->setEditText(name);
}

void TActionsForm::Button8Click() {
  if (!SelectedAction()) return;
  QStringList names;
  for (int i = 0; i < ComboBox3->count(); ++i) names << ComboBox3->itemText(i);
  int index = ComboBox3->currentIndex();
  if (!DesignerDialogs().SelectObject(names, index) || index < 0 || index >= names.size()) return;
  ComboBox3->setCurrentIndex(index);
  SecondFieldChanged();
}

bool TActionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox5 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && ScrollBox5->isEnabled()) {
    Button6Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- list operations ----

void TActionsForm::AddClick() {
  TAuAction action;
  InitAction(action);
  QTreeWidgetItem* item = AddItem(std::move(action));
  Changed = true;
  ListView1->clearSelection();
  ListView1->setCurrentItem(item);
  item->setSelected(true);
  ListView1->scrollToItem(item);
  if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) {
    ComboBox1->setCurrentIndex(0);
    CommandChanged();
  }
}

void TActionsForm::DeleteClick() {
  bool any = false;
  for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
    if (!ListView1->topLevelItem(i)->isSelected()) continue;
    delete ListView1->takeTopLevelItem(i);
    any = true;
  }
  if (!any) return;
  Changed = true;
  ShowAction(SelectedAction());
}

void TActionsForm::ClearClick() {
  if (ListView1->topLevelItemCount() == 0) return;
  if (ShowMessageBox(ActionsTexts::ClearCaption, ActionsTexts::ClearQuestion, TMsgIcon::Question, mbYes | mbNo, mbNo) !=
      mbYes)
    return;
  ListView1->clear();
  Changed = true;
  ShowAction(nullptr);
}

void TActionsForm::UpClick() {
  if (TActionItem* item = SelectedItem()) MoveItemTo(item, ListView1->indexOfTopLevelItem(item) - 1);
}

void TActionsForm::DownClick() {
  if (TActionItem* item = SelectedItem()) MoveItemTo(item, ListView1->indexOfTopLevelItem(item) + 1);
}

void TActionsForm::MoveItemTo(QTreeWidgetItem* item, int index) {
  if (!item) return;
  const int from = ListView1->indexOfTopLevelItem(item);
  if (from < 0 || index == from || index < 0 || index >= ListView1->topLevelItemCount()) return;
  Showing = true;
  ListView1->takeTopLevelItem(from);
  ListView1->insertTopLevelItem(index, item);
  ListView1->clearSelection();
  ListView1->setCurrentItem(item);
  item->setSelected(true);
  Showing = false;
  Changed = true;
  ShowAction(SelectedAction());
}

void TActionsForm::UpdatePopup() {
  Copy1->setEnabled(!ListView1->selectedItems().isEmpty());
  QByteArray stream;
  Paste1->setEnabled(GetStreamFromClipboard(stream, ClipboardFormats::Actions));
}

void TActionsForm::CopyClick() {
  std::vector<TAuAction> selected;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->isSelected()) selected.push_back(ActionAt(i));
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
  for (TAuAction& action : pasted.Actions) AddItem(std::move(action));
  Changed = true;
}

bool TActionsForm::ListViewToActions(TAuActions& actions) const {
  TAuActions result;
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
  if (!Ok || !Changed || result() != QDialog::Accepted) return false;
  return ListViewToActions(actions);
}

bool EditActionList(TAuActions& actions, const QString& caption, const TActionsContext& context) {
  TActionsForm form(context, QApplication::activeWindow());
  return form.DoEditActions(actions, caption);
}
