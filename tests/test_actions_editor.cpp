// The actions editor on working copies: the commands offered per list, the fields of each command,
// the list operations, copy and paste through the clipboard, and what OK, Cancel and Escape give
// back.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "EditorTestSupport.h"
#include "designer/ActionsForm.h"
#include "model/Actions.h"
#include "model/ClipboardBlock.h"
#include "objects/Clipboard.h"
#include "render/PictureDecode.h"

namespace {

// Builds the page-level context: three page names, three text objects and two image objects. Later
// tests compare combo contents against these exact lists, so changing an entry changes their
// expectations. ProjectAction is not set here; the command test sets it on a copy to get the
// shorter project list.
TActionsContext PageContext() {
  TActionsContext c;
  c.PageNames = {QStringLiteral("Main"), QStringLiteral("Second"), QStringLiteral("Third")};
  c.TextNames = {QStringLiteral("Label1"), QStringLiteral("Panel1 - Button1"), QStringLiteral("StatusBar - Panel[0]")};
  c.ImageNames = {QStringLiteral("Image1"), QStringLiteral("Shape1")};
  return c;
}

// Makes count ShowMessage actions whose Param1 is m0, m1, and so on, so order can be read back
// from the texts. For example, Numbered(3) reads back as m0, m1, m2.
TAuActions Numbered(int count) {
  TAuActions list;
  for (int i = 0; i < count; ++i) list.Actions.push_back(Act(ctShowMessage, QStringLiteral("m%1").arg(i)));
  return list;
}

// Reads Param1 of each row through ActionAt, which reflects the form's working copy rather than
// the list handed to the form.
QStringList Params(const TActionsForm& form) {
  QStringList p;
  for (int i = 0; i < form.Count(); ++i) p << form.ActionAt(i).Param1;
  return p;
}

// The same read-out for a plain list, used to check what DoEditActions wrote back to the caller.
QStringList Params(const TAuActions& list) {
  QStringList p;
  for (const TAuAction& a : list.Actions) p << a.Param1;
  return p;
}

// Collects the item texts in combo order; the edit text of an editable combo is not included.
QStringList ComboTexts(const QComboBox* box) {
  QStringList t;
  for (int i = 0; i < box->count(); ++i) t << box->itemText(i);
  return t;
}

// Clears the selection and then selects the given rows, with only the first one made the current
// item; an empty list just deselects everything. The current row is the first one named, not the
// lowest: with {3, 1}, row 3 becomes current.
void Select(TActionsForm& form, std::initializer_list<int> rows) {
  form.ActionList->clearSelection();
  bool first = true;
  for (int row : rows) {
    QTreeWidgetItem* item = form.ActionList->topLevelItem(row);
    if (first) form.ActionList->setCurrentItem(item);
    item->setSelected(true);
    first = false;
  }
}

// Picks the command by its display name, so it relies on GetCommandName matching the text shown in
// CommandBox.
void ChooseCommand(TActionsForm& form, TCommandType command) {
  form.CommandBox->setCurrentIndex(form.CommandBox->findText(GetCommandName(command)));
}

class ActionsEditor : public EditorTest {};

}  // namespace

// Every command name must map back to its own command.
TEST_F(ActionsEditor, CommandNamesAndTheCommandsEachListOffers) {
  for (int c = 0; c < CommandTypeCount; ++c)
    EXPECT_EQ(GetCommandType(GetCommandName(TCommandType(c))), TCommandType(c)) << c;
  EXPECT_EQ(GetCommandName(ctBrowse), QStringLiteral("BrowseCD"));
  EXPECT_EQ(GetCommandName(ctPlayBackMusic), QStringLiteral("PlayBackgroundMusic"));
  // The lookup is case-sensitive: "gotoform" does not match "GotoForm" and falls back to
  // ctOpenRunFile.
  EXPECT_EQ(GetCommandType(QStringLiteral("gotoform")), ctOpenRunFile);

  // Project lists offer these thirteen commands in this order. Page lists append four page-only
  // commands after them.
  const QStringList common{
      "OpenRunFile", "VisitWebsite", "SendEmail",           "PrintDocument",       "BrowseCD", "ShowMessage",  "Exit",
      "PlaySound",   "StopSound",    "PlayBackgroundMusic", "StopBackgroundMusic", "ShowForm", "ShowFormModal"};
  TActionsContext project = PageContext();
  project.ProjectAction = true;
  TActionsForm projectForm(project);
  EXPECT_EQ(ComboTexts(projectForm.CommandBox), common);
  TActionsForm pageForm(PageContext());
  EXPECT_EQ(ComboTexts(pageForm.CommandBox),
            (common + QStringList{"GotoForm", "CloseForm", "SetObjectText", "SetObjectImage"}));

  EXPECT_EQ(GetActionImageIndex(ctExit), 6);
  EXPECT_EQ(GetActionImageIndex(ctStopBackMusic), 23);
  EXPECT_EQ(GetActionImageIndex(ctGoToPage), 2);
  EXPECT_EQ(GetActionImageIndex(ctSetObjectImage), 40);
}

// The second column summarises each action. OpenRunFile and GotoForm show Param1, and
// SetObjectText shows its target object (Param2) rather than the text. Exit shows nothing even
// though its Param1 is set.
TEST_F(ActionsEditor, TheListShowsEachActionsSettings) {
  TActionsForm form(PageContext());
  TAuActions list{{Act(ctOpenRunFile, "\\setup.exe", "/s"), Act(ctExit, "ignored"),
                   Act(ctSetObjectText, "Hello", "Label1"), Act(ctGoToPage, "Second")}};
  form.ShowActions(list);
  ASSERT_EQ(form.Count(), 4);
  // Joins both columns of a row with '|' so one comparison checks the command and its summary.
  const auto row = [&](int i) {
    return form.ActionList->topLevelItem(i)->text(0) + u'|' + form.ActionList->topLevelItem(i)->text(1);
  };
  EXPECT_EQ(row(0), QStringLiteral("OpenRunFile|\\setup.exe"));
  EXPECT_EQ(row(1), QStringLiteral("Exit|"));
  EXPECT_EQ(row(2), QStringLiteral("SetObjectText|Label1"));
  EXPECT_EQ(row(3), QStringLiteral("GotoForm|Second"));
  // Nothing selected: nothing to edit.
  EXPECT_FALSE(form.CommandBox->isEnabled());
  EXPECT_FALSE(form.FirstField->isEnabled());
  EXPECT_FALSE(form.FirstPicker->isEnabled());
}

// Selects each row in turn and records which labels, fields, pickers and options the command
// brings up.
TEST_F(ActionsEditor, EachCommandsFields) {
  TAuAction show = Act(ctShowPageModal, "Second");
  show.OptionBool = true;
  show.OptionInt = 2000;
  TAuAction sound = Act(ctPlayBackMusic, "\\music.wav");
  sound.OptionBool = true;
  TActionsForm form(PageContext());
  form.ShowActions(TAuActions{{Act(ctOpenRunFile, "\\a.exe", "-x"), show, sound, Act(ctSetObjectText, "Hi", "Label1"),
                               Act(ctSetObjectImage, {}, "Shape1"), Act(ctStopSound)}});
  // Snapshot of the editing area. Texts are empty for disabled widgets, so an unused field reads
  // as an empty string.
  struct TShown {
    QString FirstLabel, FirstField, SecondLabel, SecondField, ThirdLabel, Check;
    bool FirstPicker, TargetPicker, FolderPicker, CheckOn, PictureKind;
  };
  // isVisibleTo(&form) is used because the form is never shown on screen, so plain isVisible would
  // always be false. FirstField counts only when it is also visible, because picture commands swap
  // it for PictureKindBox.
  const auto shown = [&](int row) {
    Select(form, {row});
    return TShown{form.FirstLabel->isEnabled() ? form.FirstLabel->text() : QString(),
                  form.FirstField->isEnabled() && form.FirstField->isVisibleTo(&form) ? form.FirstField->currentText()
                                                                                      : QString(),
                  form.SecondLabel->isEnabled() ? form.SecondLabel->text() : QString(),
                  form.SecondField->isEnabled() ? form.SecondField->currentText() : QString(),
                  form.ThirdLabel->isEnabled() ? form.ThirdLabel->text() : QString(),
                  form.OptionCheck->isEnabled() ? form.OptionCheck->text() : QString(),
                  form.FirstPicker->isEnabled(),
                  form.TargetPicker->isEnabled(),
                  form.FolderPicker->isEnabled(),
                  form.OptionCheck->isChecked(),
                  form.PictureKindBox->isVisibleTo(&form)};
  };
  // OpenRunFile uses all three fields, with the file and folder pickers enabled and no object
  // picker.
  TShown s = shown(0);
  EXPECT_EQ(s.FirstLabel, "File Name:");
  EXPECT_EQ(s.FirstField, "\\a.exe");
  EXPECT_EQ(s.SecondLabel, "Parameter:");
  EXPECT_EQ(s.SecondField, "-x");
  EXPECT_EQ(s.ThirdLabel, "Default Directory:");
  EXPECT_TRUE(s.FirstPicker && s.FolderPicker && !s.TargetPicker);
  // The modal show uses a fixed, non-editable list of page names. OptionBool drives the
  // close-on-key check box, and the close time goes in the second field.
  s = shown(1);
  EXPECT_EQ(s.FirstLabel, "Form Name:");
  EXPECT_EQ(s.FirstField, "Second");
  EXPECT_EQ(ComboTexts(form.FirstField), PageContext().PageNames);
  EXPECT_FALSE(form.FirstField->isEditable());
  EXPECT_EQ(s.SecondLabel, "Close after (ms):");
  EXPECT_EQ(s.Check, "Press any key or click to close form");
  EXPECT_TRUE(s.CheckOn);
  EXPECT_FALSE(s.FirstPicker || s.TargetPicker || s.FolderPicker);
  // Background music offers Loop and a file picker, and no second field.
  s = shown(2);
  EXPECT_EQ(s.Check, "Loop");
  EXPECT_TRUE(s.CheckOn && s.FirstPicker);
  EXPECT_EQ(s.SecondLabel, QString());
  // SetObjectText edits its text through the "Edit Text..." picker. The second field lists the
  // text objects of the context.
  s = shown(3);
  EXPECT_EQ(s.FirstLabel, "Text:");
  EXPECT_EQ(form.FirstPicker->text(), "Edit Text...");
  EXPECT_EQ(s.SecondLabel, "Text Object:");
  EXPECT_EQ(s.SecondField, "Label1");
  EXPECT_EQ(ComboTexts(form.SecondField), PageContext().TextNames);
  EXPECT_TRUE(s.TargetPicker);
  // SetObjectImage with no picture data shows the kind box, reading "None", in place of the first
  // field. The second field lists image objects.
  s = shown(4);
  EXPECT_TRUE(s.PictureKind);
  EXPECT_EQ(s.FirstLabel, "Image:");
  EXPECT_EQ(form.PictureKindLabel->text(), "None");
  EXPECT_EQ(s.SecondLabel, "Image Object:");
  EXPECT_EQ(ComboTexts(form.SecondField), PageContext().ImageNames);
  EXPECT_EQ(form.FirstPicker->text(), "Select...");
  // StopSound has no fields at all, yet the command box stays enabled for changing the command.
  s = shown(5);
  EXPECT_EQ(s.FirstLabel + s.SecondLabel + s.ThirdLabel + s.Check, QString());
  EXPECT_TRUE(form.CommandBox->isEnabled());
  // Filling the widgets on selection must not mark the form changed.
  EXPECT_FALSE(form.Changed) << "showing actions is no edit";
}

// Changing the command resets the whole action to that command's defaults. Parameters, options,
// font and the nested Actions1 list are all dropped, so the result equals a bare
// Act(ctShowMessage).
TEST_F(ActionsEditor, ACommandChangeErasesTheParameters) {
  TAuAction full = Act(ctOpenRunFile, "\\a.exe", "-x");
  full.Param3 = "\\bin";
  full.OptionBool = true;
  full.OptionInt = 7;
  full.Font.emplace();
  full.Actions1.Actions.push_back(Act(ctExit));
  TActionsForm form(PageContext());
  form.ShowActions(TAuActions{{full}});
  Select(form, {0});
  ChooseCommand(form, ctShowMessage);
  TAuAction expected = Act(ctShowMessage);
  EXPECT_EQ(form.ActionAt(0), expected);
  EXPECT_TRUE(form.Changed);
  EXPECT_EQ(form.ActionList->topLevelItem(0)->text(0), "ShowMessage");
  EXPECT_EQ(form.FirstLabel->text(), "Message:");
  EXPECT_EQ(form.FirstField->currentText(), QString());
  // A picture command starts with an empty picture.
  ChooseCommand(form, ctSetObjectImage);
  ASSERT_TRUE(form.ActionAt(0).Picture.has_value());
  EXPECT_TRUE(form.ActionAt(0).Picture->IsEmpty());
}

// Each field writes its parameter as soon as its text changes, and the list's summary column
// follows Param1.
TEST_F(ActionsEditor, FieldsWriteTheirParameters) {
  TActionsForm form(PageContext());
  form.ShowActions(TAuActions{{Act(ctOpenRunFile), Act(ctGoToPage)}});
  Select(form, {0});
  form.FirstField->setEditText("\\readme.txt");
  form.SecondField->setEditText("/quiet");
  form.ThirdField->setEditText("\\docs");
  EXPECT_EQ(form.ActionAt(0).Param1, "\\readme.txt");
  EXPECT_EQ(form.ActionAt(0).Param2, "/quiet");
  EXPECT_EQ(form.ActionAt(0).Param3, "\\docs");
  EXPECT_EQ(form.ActionList->topLevelItem(0)->text(1), "\\readme.txt");
  Select(form, {1});
  // Index 2 of the page list is "Third". Only the selected action takes the change.
  form.FirstField->setCurrentIndex(2);
  EXPECT_EQ(form.ActionAt(1).Param1, "Third");
  EXPECT_EQ(form.ActionAt(0).Param1, "\\readme.txt") << "only the selected action changes";
}

// Maps a stored close time to the combo's text and selected entry. Values found in CloseAfterItems
// select that entry, for example 2000 selects index 5. Other values appear as plain text with no
// entry selected (-1). Both 1 and 10 show "Never" at index 0, while 11 shows as the number 11.
TEST_F(ActionsEditor, CloseTimes) {
  const struct {
    int Stored;
    const char* Shown;
    int Index;  // of the list entry selected; -1 none
  } cases[] = {{2000, "2000", 5}, {2500, "2500", -1}, {1, "Never", 0},
               {10, "Never", 0},  {11, "11", -1},     {300000, "300000", 18}};
  for (const auto& c : cases) {
    TAuAction show = Act(ctShowPage, "Main");
    show.OptionInt = c.Stored;
    TActionsForm form(PageContext());
    form.ShowActions(TAuActions{{show}});
    Select(form, {0});
    EXPECT_EQ(form.SecondField->currentText(), QString::fromUtf8(c.Shown)) << c.Stored;
    EXPECT_EQ(form.SecondField->currentIndex(), c.Index) << c.Stored;
    // An unlisted value is shown as text but never added as an item.
    EXPECT_EQ(ComboTexts(form.SecondField), CloseAfterItems());
    EXPECT_FALSE(form.Changed);
  }
  TActionsForm form(PageContext());
  TAuAction show = Act(ctShowPage, "Main");
  show.OptionInt = 2500;
  form.ShowActions(TAuActions{{show}});
  Select(form, {0});
  // Choosing "Never" (index 0) stores 1.
  form.SecondField->setCurrentIndex(0);
  EXPECT_EQ(form.ActionAt(0).OptionInt, 1) << "Never is stored as 1";
  form.SecondField->setEditText("3500");
  EXPECT_EQ(form.ActionAt(0).OptionInt, 3500);
  // Text that does not parse as a number leaves the last stored value, here 3500.
  form.SecondField->setEditText("soon");
  EXPECT_EQ(form.ActionAt(0).OptionInt, 3500) << "text that is no number changes nothing";
  // Nineteen entries, so 300000 at index 18 is the last one.
  EXPECT_EQ(CloseAfterItems().size(), 19);
}

// Runs at the LongActionText limit and one below it. At the limit the text is kept in Param1 while
// the field shows nothing; one below, the field shows it in full.
TEST_F(ActionsEditor, ALongTextIsStoredThoughTheFieldStaysEmpty) {
  for (int length : {LongActionText, LongActionText - 1}) {
    TActionsForm form(PageContext());
    form.ShowActions(TAuActions{{Act(ctSetObjectText, "short", "Label1")}});
    Select(form, {0});
    const QString text(length, u'x');
    QString offered;
    // The text editor is offered the current Param1 ("short") and replaces it with the long
    // string.
    Dialogs->OnEditText = [&](QString& t) {
      offered = t;
      t = text;
      return true;
    };
    form.FirstPicker->click();
    EXPECT_EQ(offered, "short");
    EXPECT_EQ(form.ActionAt(0).Param1, text) << length;
    EXPECT_EQ(form.FirstField->currentText().size(), length >= LongActionText ? 0 : length) << length;
    EXPECT_TRUE(form.Changed);
    // Shown again, a long text stays out of the field and in the action.
    Select(form, {});
    Select(form, {0});
    EXPECT_EQ(form.FirstField->currentText().size(), length >= LongActionText ? 0 : length) << length;
    EXPECT_EQ(form.ActionAt(0).Param1.size(), length);
  }
}

// Makes the form act as the designer with the project file in a temporary folder. Files chosen
// inside that folder are stored relative to it, with backslashes and a leading backslash:
// media/setup.exe becomes \media\setup.exe. The two globals are restored at the end of the test.
TEST_F(ActionsEditor, PickersGoThroughTheDesignerDialogs) {
  QTemporaryDir project;
  const QString savedSource = SourceFileName;
  IsDesigner = true;
  SourceFileName = project.filePath(QStringLiteral("autorun.mvdsk"));
  QDir(project.path()).mkpath(QStringLiteral("media"));
  TActionsForm form(PageContext());
  form.ShowActions(TAuActions{
      {Act(ctOpenRunFile), Act(ctPlaySound), Act(ctSetObjectText, {}, "Label1"), Act(ctSetObjectImage, {}, "Image1")}});

  Select(form, {0});
  QString filter;
  Dialogs->OnChooseFile = [&](const QString&, const QString& f, const QString&, QString& file) {
    filter = f;
    file = project.filePath(QStringLiteral("media/setup.exe"));
    return true;
  };
  form.FirstPicker->click();
  EXPECT_EQ(form.ActionAt(0).Param1, "\\media\\setup.exe");
  EXPECT_EQ(form.FirstField->currentText(), "\\media\\setup.exe");
  // Queues the folder the folder dialog will return; it is stored the same way as \media.
  Dialogs->Folders = {project.filePath(QStringLiteral("media"))};
  form.FolderPicker->click();
  EXPECT_EQ(form.ActionAt(0).Param3, "\\media");
  // Outside the project folder: refused, nothing changes.
  Dialogs->OnChooseFile = [&](const QString&, const QString&, const QString&, QString& file) {
    file = QStringLiteral("/somewhere/else.exe");
    return true;
  };
  Recorded().Answers = {mbOK};
  form.FirstPicker->click();
  EXPECT_EQ(form.ActionAt(0).Param1, "\\media\\setup.exe");

  Select(form, {1});
  // The sound picker passes a filter that includes *.wav.
  Dialogs->OnChooseFile = [&](const QString&, const QString& f, const QString&, QString& file) {
    filter = f;
    file = project.filePath(QStringLiteral("media/ding.wav"));
    return true;
  };
  form.FirstPicker->click();
  EXPECT_EQ(form.ActionAt(1).Param1, "\\media\\ding.wav");
  EXPECT_TRUE(filter.contains(QStringLiteral("*.wav"))) << filter.toStdString();

  Select(form, {2});
  QStringList offered;
  // The object picker is offered the text object names, starting at index 0 because Label1 is the
  // current target. Choosing 2 stores "StatusBar - Panel[0]" in Param2.
  Dialogs->OnSelectObject = [&](const QStringList& names, int& index) {
    offered = names;
    EXPECT_EQ(index, 0);
    index = 2;
    return true;
  };
  form.TargetPicker->click();
  EXPECT_EQ(offered, PageContext().TextNames);
  EXPECT_EQ(form.ActionAt(2).Param2, "StatusBar - Panel[0]");

  Select(form, {3});
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(Qt::green);
  // The image editor is asked for a full picture, not an icon. The PNG it returns is stored, and
  // the kind label reads "PngImage".
  Dialogs->OnEditImage = [&](TPicture& picture, bool iconOnly) {
    EXPECT_FALSE(iconOnly);
    picture = EncodePicture(image, TGraphicKind::Png);
    return true;
  };
  form.FirstPicker->click();
  ASSERT_TRUE(form.ActionAt(3).Picture.has_value());
  EXPECT_EQ(form.ActionAt(3).Picture->Kind, TGraphicKind::Png);
  EXPECT_EQ(form.PictureKindLabel->text(), "PngImage");
  SourceFileName = savedSource;
  IsDesigner = false;
}

TEST_F(ActionsEditor, AddDeleteClearAndMoves) {
  TActionsForm form(PageContext());
  form.ShowActions(Numbered(5));
  Select(form, {0, 2, 4});
  form.DeleteButton->click();
  EXPECT_EQ(Params(form), (QStringList{"m1", "m3"})) << "deleting three of five keeps the other two in order";

  // Changed is reset so the moves that should do nothing can be checked on their own.
  form.Changed = false;
  Select(form, {0});
  form.UpButton->click();
  EXPECT_EQ(Params(form), (QStringList{"m1", "m3"}));
  Select(form, {1});
  form.DownButton->click();
  EXPECT_EQ(Params(form), (QStringList{"m1", "m3"}));
  EXPECT_FALSE(form.Changed) << "up on the first and down on the last do nothing";
  form.UpButton->click();
  EXPECT_EQ(Params(form), (QStringList{"m3", "m1"}));
  EXPECT_EQ(form.SelectedItem(), form.ActionList->topLevelItem(0)) << "the moved action stays selected";
  EXPECT_TRUE(form.Changed);
  // Out-of-range targets (5 and -1) and a null item leave the order untouched.
  form.MoveItemTo(form.ActionList->topLevelItem(0), 5);
  form.MoveItemTo(form.ActionList->topLevelItem(0), -1);
  form.MoveItemTo(nullptr, 0);
  EXPECT_EQ(Params(form), (QStringList{"m3", "m1"}));
  // A drop onto a row moves the selected row there.
  Select(form, {1});
  // A drop onto row 0 with row 1 selected moves that row to the top: m3, m1 becomes m1, m3.
  Q_EMIT form.ActionList->ItemDropped(form.ActionList->topLevelItem(0));
  EXPECT_EQ(Params(form), (QStringList{"m1", "m3"}));

  // Add appends an InitAction default at the end and makes it the only selected row. Its command
  // shows as OpenRunFile.
  form.AddButton->click();
  ASSERT_EQ(form.Count(), 3);
  TAuAction fresh;
  InitAction(fresh);
  EXPECT_EQ(form.ActionAt(2), fresh);
  EXPECT_EQ(form.SelectedItem(), form.ActionList->topLevelItem(2));
  EXPECT_EQ(form.CommandBox->currentText(), "OpenRunFile");
  EXPECT_EQ(form.ActionList->selectedItems().size(), 1);

  // Clear first asks a Yes/No question; answering No keeps all three rows.
  Recorded().Answers = {mbNo};
  form.ClearButton->click();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, "Clear");
  EXPECT_EQ(Recorded().Shown[0].Text, "Delete all the actions?");
  EXPECT_EQ(Recorded().Shown[0].Icon, TMsgIcon::Question);
  EXPECT_EQ(Recorded().Shown[0].Buttons, mbYes | mbNo);
  EXPECT_EQ(form.Count(), 3);
  // Yes empties the list, which leaves no selection, so the command box is disabled.
  Recorded().Answers = {mbYes};
  form.ClearButton->click();
  EXPECT_EQ(form.Count(), 0);
  EXPECT_FALSE(form.CommandBox->isEnabled());
  Recorded().Shown.clear();
  form.ClearButton->click();
  EXPECT_TRUE(Recorded().Shown.empty()) << "an empty list is not asked about";
}

// Copies rows 3 and 1 into the clipboard's Actions format. A paste appends them after the existing
// rows in list order (m1, m3), not selection order. The existing Exit row shows as an empty
// Param1.
TEST_F(ActionsEditor, CopyAndPasteBetweenLists) {
  TActionsForm from(PageContext());
  from.ShowActions(Numbered(4));
  Select(from, {3, 1});
  from.CopyClick();
  QByteArray stream;
  // The copy must have put a readable stream in the Actions format.
  ASSERT_TRUE(GetStreamFromClipboard(stream, ClipboardFormats::Actions));

  TActionsForm to(PageContext());
  to.ShowActions(TAuActions{{Act(ctExit)}});
  to.PasteClick();
  EXPECT_EQ(Params(to), (QStringList{"", "m1", "m3"})) << "appended in list order";
  EXPECT_TRUE(to.Changed);
  EXPECT_EQ(to.ActionAt(1), Act(ctShowMessage, "m1"));

  // Pasting and then cancelling leaves the caller's list as it was.
  TAuActions list = Numbered(1);
  const TAuActions before = list;
  {
    // The driver's callback acts on the dialog while DoEditActions has it open. Runs confirms it
    // ran exactly once.
    TDialogDriver driver([](QDialog& d) {
      auto& form = dynamic_cast<TActionsForm&>(d);
      form.PasteClick();
      EXPECT_EQ(form.Count(), 3);
      form.CancelButton->click();
    });
    TActionsForm form(PageContext());
    EXPECT_FALSE(form.DoEditActions(list, "Actions (OnClick)"));
    EXPECT_EQ(driver.Runs, 1);
  }
  EXPECT_EQ(list, before);
  // The same paste confirmed.
  {
    TDialogDriver driver([](QDialog& d) {
      auto& form = dynamic_cast<TActionsForm&>(d);
      form.PasteClick();
      form.OkButton->click();
    });
    TActionsForm form(PageContext());
    // OK writes the working copy back: m0 plus the pasted m1, m3, still taken from the earlier
    // copy on the clipboard.
    EXPECT_TRUE(form.DoEditActions(list, "Actions (OnClick)"));
  }
  EXPECT_EQ(Params(list), (QStringList{"m0", "m1", "m3"}));
}

// PasteStream keeps every whole action it could read and drops a partly read one. A bad count or a
// stream cut inside the first action pastes nothing.
TEST_F(ActionsEditor, DamagedBlocksPasteWhatCouldBeRead) {
  QByteArray two;
  ASSERT_TRUE(ActionsToClipboardStream({Act(ctShowMessage, "a"), Act(ctShowMessage, "b")}, two));
  QByteArray three;
  ASSERT_TRUE(
      ActionsToClipboardStream({Act(ctShowMessage, "a"), Act(ctShowMessage, "b"), Act(ctShowMessage, "c")}, three));
  // A block of "a" and an action whose nested lists go depth levels deep, written by hand: the
  // writer refuses nesting beyond the limit.
  const auto nested = [](int depth) {
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    TStream s(&buffer);
    s.WriteInt(2);
    EXPECT_TRUE(WriteAction(s, Act(ctShowMessage, "a")));
    // Writes the fields by hand, in the order the reader takes them: version, command, three
    // strings, a flag and a number, the picture and font markers, then Actions1 and Actions2, each
    // as a version plus a count. Only Actions1 recurses; Actions2 stays empty.
    const auto action = [&s](const auto& self, int level) -> void {
      WriteVersion(s);
      s.WriteByte(ctShowMessage);
      EXPECT_TRUE(WriteString(s, QStringLiteral("deep")) && WriteString(s, {}) && WriteString(s, {}));
      s.WriteBool(false);
      s.WriteInt(1);
      s.WriteInt(0);    // no picture
      s.WriteInt(0);    // no font
      WriteVersion(s);  // Actions1
      s.WriteInt(level > 0 ? 1 : 0);
      if (level > 0) self(self, level - 1);
      WriteVersion(s);  // Actions2
      s.WriteInt(0);
    };
    action(action, depth);
    return body;
  };
  // Both variants overwrite only the leading four bytes, the action count, and keep the rest of
  // the two-action stream.
  QByteArray huge = two;
  huge.replace(0, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
  QByteArray negative = two;
  negative.replace(0, 4, QByteArray("\x00\x00\x00\x80", 4));
  const struct {
    const char* Name;
    QByteArray Stream;
    QStringList Pasted;
  } cases[] = {
      {"whole", two, {"a", "b"}},
      {"the third action cut short", three.left(three.size() - 5), {"a", "b"}},
      {"cut inside the first action", two.left(20), {}},
      {"a count of 2^31 - 1", huge, {}},
      {"a negative count", negative, {}},
      {"nesting within the limit", nested(40), {"a", "deep"}},
      {"nesting beyond the limit", nested(80), {"a"}},
      {"a count of 0", QByteArray(4, '\0'), {}},
      {"nothing", QByteArray(), {}},
  };
  // Nesting at depth 40 is read in full. At depth 80 the deep action is dropped while "a" before
  // it is kept.
  for (const auto& c : cases) {
    TActionsForm form(PageContext());
    form.ShowActions(TAuActions{{Act(ctExit)}});
    form.PasteStream(c.Stream);
    // mid(1) skips the Exit row that was already in the list.
    EXPECT_EQ(Params(form).mid(1), c.Pasted) << c.Name;
    // The form counts as changed only when at least one action was pasted.
    EXPECT_EQ(form.Changed, !c.Pasted.isEmpty()) << c.Name;
  }
  // Through the clipboard itself: a block shorter than its count pastes nothing.
  TActionsForm form(PageContext());
  // Wraps the stream in a clipboard block, then removes three bytes so the block is shorter than
  // its contents claim. PasteClick then pastes nothing, not even the two whole actions.
  QByteArray block = MakeClipboardBlock(two);
  block.chop(3);
  // QClipboard::setMimeData takes ownership of the data object.
  auto* data = new QMimeData;
  data->setData(ClipboardFormats::Actions, block);
  QGuiApplication::clipboard()->setMimeData(data);
  form.PasteClick();
  EXPECT_EQ(form.Count(), 0);
}

// Result is what DoEditActions returns. Only true writes the working copy back; otherwise the list
// must equal the original.
TEST_F(ActionsEditor, OkCancelEscapeAndTheCloseBox) {
  const TAuActions original{{Act(ctShowMessage, "keep"), Act(ctGoToPage, "Second")}};
  const struct {
    const char* Name;
    std::function<void(TActionsForm&)> Work;
    bool Result;
  } cases[] = {
      {"OK after only opening", [](TActionsForm& f) { f.OkButton->click(); }, false},
      {"OK after selecting and reselecting",
       [](TActionsForm& f) {
         // Changing the selection alone is not an edit.
         Select(f, {1});
         Select(f, {0});
         f.OkButton->click();
       },
       false},
      {"Enter after a change",
       [](TActionsForm& f) {
         Select(f, {0});
         f.FirstField->setEditText("changed");
         // Return with focus on the list closes the dialog as OK would, so the edit is returned.
         f.ActionList->setFocus();
         QTest::keyClick(f.ActionList, Qt::Key_Return);
       },
       true},
      {"Escape after a change",
       [](TActionsForm& f) {
         // Escape, the close box and Cancel all discard the added row.
         f.AddButton->click();
         QTest::keyClick(&f, Qt::Key_Escape);
       },
       false},
      {"the close box after a change",
       [](TActionsForm& f) {
         f.AddButton->click();
         f.close();
       },
       false},
      {"Cancel after a change",
       [](TActionsForm& f) {
         f.AddButton->click();
         f.CancelButton->click();
       },
       false},
  };
  for (const auto& c : cases) {
    TAuActions list = original;
    TDialogDriver driver([&](QDialog& d) { c.Work(dynamic_cast<TActionsForm&>(d)); });
    TActionsForm form(PageContext());
    EXPECT_EQ(form.DoEditActions(list, "Actions (OnShow)"), c.Result) << c.Name;
    // The window title comes from DoEditActions' second argument.
    EXPECT_EQ(form.windowTitle(), "Actions (OnShow)");
    if (c.Result)
      EXPECT_EQ(list.Actions[0].Param1, "changed") << c.Name;
    else
      EXPECT_EQ(list, original) << c.Name;
  }
}

// Nested lists and an encoded picture pass through the working copy unchanged when only an
// unrelated row is added.
TEST_F(ActionsEditor, NestedListsAndPicturesSurviveTheEditor) {
  TAuAction ask = Act(ctShowMessage, "Continue?");
  ask.OptionInt = 3;
  ask.Actions1.Actions.push_back(Act(ctGoToPage, "Second"));
  ask.Actions2.Actions.push_back(Act(ctExit));
  TAuAction image = Act(ctSetObjectImage, {}, "Image1");
  QImage pixels(2, 2, QImage::Format_ARGB32);
  pixels.fill(Qt::blue);
  image.Picture = EncodePicture(pixels, TGraphicKind::Png);
  TAuActions list{{ask, image}};
  const TAuActions before = list;
  TDialogDriver driver([](QDialog& d) {
    auto& f = dynamic_cast<TActionsForm&>(d);
    f.AddButton->click();
    f.OkButton->click();
  });
  TActionsForm form(PageContext());
  ASSERT_TRUE(form.DoEditActions(list, "Actions (OnClick)"));
  // Three rows: the two originals, still first and equal to before, plus the new one.
  ASSERT_EQ(list.Actions.size(), 3u);
  EXPECT_EQ(list.Actions[0], before.Actions[0]);
  EXPECT_EQ(list.Actions[1], before.Actions[1]);
}
