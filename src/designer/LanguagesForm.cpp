/*
 * Provides the Languages window, which manages a project's translation files, and the read-only
 * view that shows the loaded page in one of those languages in the design area's place.
 * TLanguagesForm lists the files beside the saved project by merging each with a template built
 * from the current texts. It changes the language settings through undoable commands and adds or
 * updates files. ShowLanguage loads a translation, creates one TLanguageView and swaps it into the
 * main window's splitter; ShowProjectLanguage swaps back and clears the edit refusal. The window's
 * signal connections keep the view following the loaded page and its changes.
 */
#include "designer/LanguagesForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerSettings.h"
#include "designer/EditForm.h"
#include "designer/MainForm.h"
#include "designer/UndoCommands.h"
#include "model/Errors.h"
#include "model/Globals.h"
#include "model/Messages.h"
#include "objects/ObjectControl.h"
#include "objects/PageRender.h"
#include "player/AutoRunForm.h"
#include "player/Shell.h"

namespace {

// "German (Deutsch) [de]", or the code alone for a language not listed.
QString NameOf(const QString& code) {
  const QString name = LanguageListName(code);
  // LanguageListName gives back the code itself for a language it does not know, which is how the
  // two cases are told apart.
  return name == code ? code : QStringLiteral("%1 [%2]").arg(name, code);
}

// How many texts a page has.
int PageTextCount(const QString& pageName, TPageData& page) {
  int total = 0;
  // Counts only non-empty texts; with TranslatePage's count this gives the band's "translated of
  // total".
  WalkPageTexts(pageName, page, [&](const TTextPlace&, QString& text) { total += !text.isEmpty(); });
  return total;
}

// Fills a language chooser: the common languages as "German (Deutsch) - de", the code as data.
void FillLanguages(QComboBox& box, const QStringList& leaveOut) {
  for (const TCommonLanguage& l : CommonLanguages()) {
    const QString code = QString::fromLatin1(l.Code);
    if (leaveOut.contains(code)) continue;
    // The display text carries both name and code, while the item data holds the bare code that
    // ChosenCode returns.
    box.addItem(QStringLiteral("%1 - %2").arg(LanguageListName(code), code), code);
  }
}

// The code a chooser holds: the data of a listed language, else the text typed.
QString ChosenCode(const QComboBox& box) {
  const QString text = box.currentText().trimmed();
  // findText matches the whole display text exactly, so typing "de" alone finds no entry and "de"
  // is returned as typed. An entry with null data also yields its trimmed text.
  const int listed = box.findText(text);
  if (listed >= 0 && !box.itemData(listed).isNull()) return box.itemData(listed).toString();
  return text;
}

// Shows shown in hidden's place with the room hidden had, so the palette below keeps its size.
void SwapInSplitter(QWidget* hidden, QWidget* shown) {
  auto* splitter = qobject_cast<QSplitter*>(hidden->parentWidget());
  // Without a shared splitter, or when the pair is not in the expected shown and hidden state, it
  // only swaps visibility and leaves sizes alone.
  if (!splitter || shown->parentWidget() != splitter || !shown->isHidden() || hidden->isHidden()) {
    hidden->hide();
    shown->show();
    return;
  }
  QList<int> sizes = splitter->sizes();
  const int from = splitter->indexOf(hidden), to = splitter->indexOf(shown);
  // For example, with sizes [0, 500, 200], the shown widget at 0 and the hidden one at 1, the
  // sizes become [500, 0, 200], so the third pane keeps its 200.
  sizes[to] = sizes[from];
  sizes[from] = 0;
  hidden->hide();
  shown->show();
  splitter->setSizes(sizes);
}

// Why a file cannot be read, without its name in front (the list names it).
QString Fault(const TLanguageFile& f) {
  const QString prefix = f.FileName + QStringLiteral(": ");
  // With FileName "de.po" and Error "de.po: bad line" the result is "bad line"; an error without
  // that prefix is returned whole.
  return f.Error.startsWith(prefix) ? f.Error.mid(prefix.size()) : f.Error;
}

}  // namespace

// ---- the page in another language ----

TLanguageView::TLanguageView(TMainForm& form, QWidget* parent) : QWidget(parent), FForm(form) {
  setObjectName(QStringLiteral("LanguageView"));
  FBand = new QLabel(this);
  FBand->setObjectName(QStringLiteral("LanguageBand"));
  FBand->setWordWrap(true);
  FBand->setMargin(6);
  FBand->setAutoFillBackground(true);
  // A band that does not look like part of the page: the page below it is not the one edited.
  QPalette band = FBand->palette();
  band.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0x82));
  band.setColor(QPalette::WindowText, Qt::black);
  FBand->setPalette(band);
  FBack = new QPushButton(QStringLiteral("Show in the project's &language"), this);
  FBack->setObjectName(QStringLiteral("LanguageBack"));
  connect(FBack, &QPushButton::clicked, this, &TLanguageView::BackRequested);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(FBand, 1);
  top->addWidget(FBack);

  // The translated page is a player form that never appears on screen by itself and does not quit
  // the application when closed. It is handed to the edit surface that FArea hosts.
  FPage = new TAutoRunForm(this);
  FPage->setObjectName(QStringLiteral("LanguagePage"));
  FPage->setAttribute(Qt::WA_DontShowOnScreen);
  FPage->setAttribute(Qt::WA_QuitOnClose, false);
  FArea = new TDesignArea(this);
  FArea->setObjectName(QStringLiteral("LanguageArea"));
  FArea->SetBackColor(DesignSettings.DesignBackColor);
  FSurface = new TEditForm;
  FSurface->setObjectName(QStringLiteral("LanguageSurface"));
  FSurface->SetPage(FPage);
  FArea->SetForm(FSurface);
  FSurface->setFocusPolicy(Qt::StrongFocus);
  // Drops are off and the event filter catches input, so the copy can be looked at and tabbed
  // through but not edited.
  FSurface->setAcceptDrops(false);
  FSurface->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top);
  layout->addWidget(FArea, 1);
}

TLanguageView::~TLanguageView() {
  // The surface lets go of the page before the page's controls go.
  FSurface->SetPage(nullptr);
}

bool TLanguageView::Show(const TTranslation& translation) {
  FTranslation = translation;
  TDesignerState& state = FForm.State();
  TFormData* entry = state.LoadedPage();
  const QString language = NameOf(translation.Language());
  FSurface->setAccessibleName(QStringLiteral("Design area in %1, read only").arg(language));
  // With no page loaded, the surface is hidden and the band asks for a page. This still counts as
  // success, so the view stays up.
  if (!entry) {
    FSurface->hide();
    FBand->setText(QStringLiteral("Shown in %1, read only. Select a page in the project tree.").arg(language));
    return true;
  }
  // A copy of the page as it stands, edits not yet stored included.
  TFormData copy;
  copy.FormName = entry->FormName;
  QByteArray bytes;
  // Failing to get the page's bytes, or to load them, returns false; ShowLanguage then falls back
  // to the project's language.
  if (!state.PageBytes(*entry, bytes)) return false;
  copy.FormInfoData = bytes;
  TPageData page;
  TError error;
  if (!LoadFormData(copy, page, &error)) {
    ReportError(error);
    return false;
  }
  const int total = PageTextCount(entry->FormName, page);
  // total is counted before translating, so the band reads like "12 of 15" from TranslatePage's
  // own count.
  const int translated = translation.TranslatePage(entry->FormName, page);
  if (!FPage->LoadPage(std::move(page))) return false;
  // The page takes the size it renders to, capped at MaxControlExtent each way. Its size limits
  // are cleared first, so a limit left by an earlier page cannot clamp the resize.
  const QSize size = RenderedPageSize(FPage->Page).boundedTo(QSize(MaxControlExtent, MaxControlExtent));
  FPage->setMinimumSize(0, 0);
  FPage->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  FPage->resize(size);
  FBand->setText(LanguagesTexts::Band.arg(language).arg(translated).arg(total));
  FBand->setAccessibleName(FBand->text());
  FSurface->UpdateForm();
  FSurface->show();
  FArea->RangeForm();
  return true;
}

// Show assigns its argument to FTranslation, so a copy is passed to keep the argument apart from
// the field being assigned.
bool TLanguageView::Refresh() { return Show(TTranslation(FTranslation)); }

bool TLanguageView::eventFilter(QObject* watched, QEvent* event) {
  // Only the surface is filtered; events for any other object go to the base handler.
  if (watched != FSurface) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::KeyPress:
      // Tab goes on past the surface; everything else would edit the copy, which is not the page.
      if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
      }
      // Moves and releases are swallowed silently. Presses, double clicks, context menus, drags,
      // drops and keys other than Tab emit EditRefused with the current refusal text, which the
      // window puts in the status bar.
      if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
        Q_EMIT FForm.State().EditRefused(FForm.State().EditRefusal());
      event->accept();
      return true;
    default:
      // Every other event reaches the surface unchanged, so painting and focus still work.
      return false;
  }
}

// ---- the Languages window ----

TLanguagesForm::TLanguagesForm(TMainForm& form) : QDialog(&form), FForm(form) {
  setObjectName(QStringLiteral("LanguagesForm"));
  setWindowTitle(LanguagesTexts::Caption);
  // Non-modal, so the main window stays usable while the list is open.
  setModal(false);

  ProjectLanguage = new QComboBox(this);
  ProjectLanguage->setObjectName(QStringLiteral("ProjectLanguage"));
  ProjectLanguage->setEditable(true);
  // Typed codes are never added to the list. The first entry, NotSaid with empty data, stands for
  // "no project language".
  ProjectLanguage->setInsertPolicy(QComboBox::NoInsert);
  ProjectLanguage->addItem(LanguagesTexts::NotSaid, QString());
  FillLanguages(*ProjectLanguage, {});
  ProjectLanguage->setAccessibleName(QStringLiteral("The project's own language"));
  connect(ProjectLanguage, &QComboBox::activated, this, &TLanguagesForm::ProjectLanguageChosen);
  // Choosing an entry and finishing typed text both apply the choice. FShowing keeps ShowSettings'
  // own writes to the box from applying it again.
  connect(ProjectLanguage->lineEdit(), &QLineEdit::editingFinished, this, &TLanguagesForm::ProjectLanguageChosen);
  OfferSwitch = new QCheckBox(QStringLiteral("Offer the viewer a language &switch"), this);
  OfferSwitch->setObjectName(QStringLiteral("OfferSwitch"));
  connect(OfferSwitch, &QCheckBox::clicked, this, [this](bool on) {
    // The switch goes through SetSettings like the language, so it can be undone.
    TLanguageSettings settings = LanguageSettingsOf(Project);
    settings.OfferSwitch = on;
    SetSettings(settings, LanguagesTexts::SwitchUndo);
  });
  auto* settings = new QFormLayout;
  auto* languageLabel = new QLabel(QStringLiteral("The project's own l&anguage:"), this);
  languageLabel->setBuddy(ProjectLanguage);
  settings->addRow(languageLabel, ProjectLanguage);
  settings->addRow(QString(), OfferSwitch);

  auto* listLabel = new QLabel(QStringLiteral("&Translations:"), this);
  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("LanguageList"));
  List->setAccessibleName(QStringLiteral("Translations"));
  List->setRootIsDecorated(false);
  List->setAllColumnsShowFocus(true);
  List->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Language"), QStringLiteral("Complete"),
                         QStringLiteral("Translated"), QStringLiteral("Fuzzy"), QStringLiteral("Missing"),
                         QStringLiteral("File")});
  List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  List->header()->setStretchLastSection(true);
  listLabel->setBuddy(List);
  connect(List, &QTreeWidget::currentItemChanged, this, &TLanguagesForm::UpdateButtons);
  // Activating a row (double click or Enter) shows the page in that language.
  connect(List, &QTreeWidget::itemActivated, this, &TLanguagesForm::ShowClicked);

  Note = new QLabel(this);
  Note->setObjectName(QStringLiteral("LanguagesNote"));
  Note->setWordWrap(true);

  const auto button = [this](const QString& text, const QString& name, const QString& hint) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Not auto-default, so Enter in the window does not press whichever side button last had
    // focus.
    b->setAutoDefault(false);
    b->setToolTip(hint);
    b->setAccessibleDescription(hint);
    return b;
  };
  AddButton = button(QStringLiteral("A&dd..."), QStringLiteral("AddLanguage"),
                     QStringLiteral("A new translation of the project's current texts"));
  UpdateButton = button(QStringLiteral("&Update"), QStringLiteral("UpdateLanguages"),
                        QStringLiteral("Brings every translation up to date with the project's current texts"));
  OpenButton = button(QStringLiteral("&Open"), QStringLiteral("OpenLanguage"),
                      QStringLiteral("Opens the selected translation in the system's editor"));
  ShowButton = button(QStringLiteral("S&how in this language"), QStringLiteral("ShowLanguage"),
                      QStringLiteral("Shows the page being designed in the selected language, read only"));
  BackButton = button(QStringLiteral("Show in the &project's language"), QStringLiteral("ShowProjectLanguage"),
                      QStringLiteral("The design area shows the project's own texts again, for editing"));
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  CloseButton->setObjectName(QStringLiteral("CloseLanguages"));
  connect(AddButton, &QPushButton::clicked, this, &TLanguagesForm::AddClicked);
  connect(UpdateButton, &QPushButton::clicked, this, &TLanguagesForm::UpdateClicked);
  connect(OpenButton, &QPushButton::clicked, this, &TLanguagesForm::OpenClicked);
  connect(ShowButton, &QPushButton::clicked, this, &TLanguagesForm::ShowClicked);
  connect(BackButton, &QPushButton::clicked, this, &TLanguagesForm::ShowProjectLanguage);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {AddButton, UpdateButton, OpenButton, ShowButton, BackButton}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  auto* middle = new QHBoxLayout;
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(listLabel);
  listColumn->addWidget(List, 1);
  listColumn->addWidget(Note);
  middle->addLayout(listColumn, 1);
  middle->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(settings);
  layout->addLayout(middle, 1);
  resize(720, 380);

  TDesignerState& state = FForm.State();
  connect(&state, &TDesignerState::ProjectSettingsChanged, this, &TLanguagesForm::ShowSettings);
  // The view's refusals end up in the main window's status bar.
  connect(&state, &TDesignerState::EditRefused, this,
          [this](const QString& reason) { FForm.statusBar()->showMessage(reason); });
  // The page shown in another language follows the page selected and every change of it.
  const auto follow = [this] {
    // Another project opened while the window is up: its languages.
    if (isVisible() && ProjectFolder() != FListedFolder) Refresh();
    // The view is refreshed after any of these signals; with no view shown, only the list is
    // checked.
    TLanguageView* view = View();
    if (!view) return;
    // Another project (or its language file gone): back to the project's own texts.
    if (!QFileInfo::exists(LanguageFile(ProjectFolder(), view->Language())))
      ShowProjectLanguage();
    else if (view->Refresh())
      FForm.statusBar()->showMessage(view->BandLabel().text());
  };
  // Switching pages, and content, object or area changes, all re-translate the shown page.
  connect(&state, &TDesignerState::LoadedPageChanged, this, follow);
  connect(&state, &TDesignerState::PageContentChanged, this, follow);
  connect(&state, &TDesignerState::ObjectChanged, this, follow);
  connect(&state, &TDesignerState::ObjectAreaChanged, this, follow);
}

// The view belongs to the main window's splitter and goes with it.
TLanguagesForm::~TLanguagesForm() = default;

QString TLanguagesForm::ProjectFolder() const {
  // Empty until the project is saved to an existing file. Languages live beside the project file,
  // so every file action needs this folder.
  if (SourceFileName.isEmpty() || !QFileInfo(SourceFileName).isFile()) return {};
  return QFileInfo(SourceFileName).absolutePath();
}

bool TLanguagesForm::NeedFolder() {
  if (!ProjectFolder().isEmpty()) return true;
  // Explains that the project must be saved first and reports false, so callers simply stop.
  ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::NeedsFolder, TMsgIcon::Information);
  return false;
}

bool TLanguagesForm::Template(TPoFile& templ) {
  // The page on the canvas counts with its latest edits.
  if (!FForm.State().StoreLoadedPage()) return false;
  QString error;
  // CurrentTemplate builds the catalogue of the current texts. On failure its error is shown and
  // false is returned.
  if (CurrentTemplate(templ, error)) return true;
  ShowMessageBox(LanguagesTexts::Caption, error, TMsgIcon::Error);
  return false;
}

void TLanguagesForm::Refresh() {
  // The selection is remembered by code, so it survives the list being rebuilt.
  const QString selected = SelectedCode();
  ShowSettings();
  FFiles.clear();
  List->clear();
  const QString folder = ProjectFolder();
  FListedFolder = folder;
  TPoFile templ;
  // Merging only happens for a saved project with at least one language, so otherwise no template
  // is built and the loaded page is not stored.
  if (!folder.isEmpty() && !AvailableLanguages(folder).isEmpty() && Template(templ))
    FFiles = MergeLanguages(folder, templ);
  for (const TLanguageFile& f : FFiles) {
    auto* item = new QTreeWidgetItem(List);
    item->setText(0, f.Code);
    item->setData(0, Qt::UserRole, f.Code);
    item->setText(1, LanguageListName(f.Code));
    item->setText(6, QFileInfo(f.FileName).fileName());
    if (f.Readable()) {
      // Columns 2 to 5 hold the percent complete and the translated, fuzzy and missing counts,
      // right-aligned.
      item->setText(2, QStringLiteral("%1%").arg(PercentTranslated(f.Status)));
      item->setText(3, QString::number(f.Status.Translated));
      item->setText(4, QString::number(f.Status.Fuzzy));
      item->setText(5, QString::number(f.Status.Missing));
      for (int c = 2; c <= 5; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    } else {
      // Damaged: listed with the reason, so the author can open and mend it.
      item->setText(2, QStringLiteral("cannot be read"));
      item->setText(6, QFileInfo(f.FileName).fileName() + QStringLiteral(": ") + Fault(f));
      item->setToolTip(6, f.Error);
      item->setForeground(2, QBrush(Qt::red));
    }
  }
  // The note says the project is unsaved, or that it has no languages, or is left blank.
  Note->setText(folder.isEmpty() ? LanguagesTexts::NotSaved
                                 : (FFiles.empty() ? LanguagesTexts::NoLanguages : QString()));
  if (!selected.isEmpty()) SelectCode(selected);
  // Falls back to the first row when the old code is gone or nothing was selected.
  if (!List->currentItem() && List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));
  UpdateButtons();
}

QString TLanguagesForm::SelectedCode() const {
  const QTreeWidgetItem* item = List ? List->currentItem() : nullptr;
  return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TLanguagesForm::SelectCode(const QString& code) {
  for (int i = 0; i < List->topLevelItemCount(); ++i)
    if (List->topLevelItem(i)->data(0, Qt::UserRole).toString() == code) List->setCurrentItem(List->topLevelItem(i));
}

void TLanguagesForm::UpdateButtons() {
  const QString code = SelectedCode();
  const bool selected = !code.isEmpty();
  // A damaged file's whole fault, which its row has too little room for.
  for (const TLanguageFile& f : FFiles)
    if (f.Code == code && !f.Readable()) Note->setText(LanguagesTexts::Damaged.arg(code, Fault(f)));
  OpenButton->setEnabled(selected);
  ShowButton->setEnabled(selected);
  UpdateButton->setEnabled(!FFiles.empty());
  // Back is only enabled while a language view exists.
  BackButton->setEnabled(View() != nullptr);
}

void TLanguagesForm::ShowSettings() {
  // Set while the controls are written, so ProjectLanguageChosen ignores the signals this causes.
  FShowing = true;
  const TLanguageSettings settings = LanguageSettingsOf(Project);
  // An empty code selects row 0, the NotSaid entry. A code not in the list (findData gives -1) is
  // shown as typed text.
  const int listed = settings.Code.isEmpty() ? 0 : ProjectLanguage->findData(settings.Code);
  if (listed >= 0)
    ProjectLanguage->setCurrentIndex(listed);
  else
    ProjectLanguage->setEditText(settings.Code);
  OfferSwitch->setChecked(settings.OfferSwitch);
  FShowing = false;
}

void TLanguagesForm::ProjectLanguageChosen() {
  if (FShowing) return;
  QString code = ChosenCode(*ProjectLanguage);
  // Choosing the NotSaid entry by its text means no language, stored as an empty code.
  if (code == LanguagesTexts::NotSaid) code.clear();
  // An invalid code gets a warning, and the box is reset to the stored settings.
  if (!code.isEmpty() && !IsLanguageCode(code)) {
    ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::NotACode.arg(code), TMsgIcon::Warning);
    ShowSettings();
    return;
  }
  TLanguageSettings settings = LanguageSettingsOf(Project);
  settings.Code = code;
  SetSettings(settings, LanguagesTexts::ProjectLanguageUndo);
}

void TLanguagesForm::SetSettings(const TLanguageSettings& settings, const QString& undoText) {
  // Unchanged settings push nothing, so choosing the current language again leaves the undo stack
  // alone.
  if (settings == LanguageSettingsOf(Project)) return;
  // A copy of the project settings is changed and pushed as a command, so applying and undoing
  // both go through the undo stack.
  TMenuProject changed = TDesignerState::CopyProjectSettings();
  SetLanguageSettings(changed, settings);
  FForm.State().Push(new TProjectSettingsCommand(FForm.State(), undoText, std::move(changed)));
}

void TLanguagesForm::AddClicked() {
  if (!NeedFolder()) return;
  const QString folder = ProjectFolder();
  QString code;
  // Languages that already have a file are left out of the chooser.
  if (!ChooseNewLanguage(this, AvailableLanguages(folder), code)) return;
  TPoFile templ;
  if (!IsLanguageCode(code)) {
    ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::NotACode.arg(code), TMsgIcon::Warning);
    return;
  }
  // An existing file is never overwritten; the author is told instead.
  if (QFileInfo::exists(LanguageFile(folder, code))) {
    ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::Exists.arg(code), TMsgIcon::Warning);
    return;
  }
  // The template, which stores the loaded page, is built only after the code and the file have
  // been checked.
  if (!Template(templ)) return;
  QString error;
  if (AddLanguage(folder, code, templ, error) != TAddLanguageResult::Added) {
    ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::CannotWrite.arg(LanguageFile(folder, code), error),
                   TMsgIcon::Error);
    return;
  }
  Refresh();
  SelectCode(code);
  // The note names the language, the number of texts in the template and the new file's name.
  Note->setText(LanguagesTexts::Added.arg(NameOf(code))
                    .arg(CatalogueStatus(templ).Total())
                    .arg(QFileInfo(LanguageFile(folder, code)).fileName()));
}

void TLanguagesForm::UpdateClicked() {
  if (!NeedFolder()) return;
  TPoFile templ;
  if (!Template(templ)) return;
  QStringList lines;
  // Each file is merged afresh. Readable files are written back and compared with their former
  // content; unreadable or unwritable ones report their error. For example, 3 new texts and 1 now
  // fuzzy give UpdatedOne with 3, 1 and 0.
  for (const TLanguageFile& f : MergeLanguages(ProjectFolder(), templ)) {
    const QString name = NameOf(f.Code);
    QString error = f.Error;
    if (f.Readable() && WritePoFile(f.FileName, f.Merged, error)) {
      const TMergeChanges c = CompareMerge(f.Original, f.Merged);
      lines << (c.Any() ? LanguagesTexts::UpdatedOne.arg(name).arg(c.New).arg(c.NowFuzzy).arg(c.NowObsolete)
                        : LanguagesTexts::UpToDate.arg(name));
    } else {
      lines << LanguagesTexts::NotUpdated.arg(name, error);
    }
  }
  Refresh();
  // A shown language is loaded again, so the view uses the rewritten file.
  if (TLanguageView* view = View()) ShowLanguage(view->Language());
  ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::Updated.arg(lines.join(u'\n')), TMsgIcon::Information);
}

void TLanguagesForm::OpenClicked() {
  const QString code = SelectedCode();
  if (code.isEmpty()) return;
  const QString file = LanguageFile(ProjectFolder(), code);
  // The system opens the file with its own handler, working in the file's folder.
  ShellRun(QStringLiteral("open"), file, QString(), QFileInfo(file).absolutePath());
}

void TLanguagesForm::ShowClicked() {
  if (const QString code = SelectedCode(); !code.isEmpty()) ShowLanguage(code);
}

bool TLanguagesForm::ShowLanguage(const QString& code) {
  const QString folder = ProjectFolder();
  // Without a saved project, NeedFolder shows its message and returns false.
  if (folder.isEmpty()) return NeedFolder();
  TTranslation translation;
  QString error;
  // A file that cannot be loaded is reported with its fault, and the current view is left as it
  // was.
  if (!translation.Load(LanguageFile(folder, code), code, error)) {
    ShowMessageBox(LanguagesTexts::Caption, LanguagesTexts::Damaged.arg(code, error), TMsgIcon::Error);
    return false;
  }
  // The view takes the design area's place in its splitter until the project's language returns.
  TDesignArea* area = FForm.DesignAreaView;
  auto* splitter = qobject_cast<QSplitter*>(area->parentWidget());
  // The view is made once and placed, hidden, just before the design area in the splitter. Later
  // calls reuse it.
  if (!FView) {
    FView = new TLanguageView(FForm);
    FView->hide();
    connect(FView, &TLanguageView::BackRequested, this, &TLanguagesForm::ShowProjectLanguage);
    if (splitter) splitter->insertWidget(splitter->indexOf(area), FView);
  }
  // The refusal text is set before Show. If Show fails, ShowProjectLanguage clears it again and
  // puts the design area back.
  FForm.State().SetEditRefusal(LanguagesTexts::Refused.arg(NameOf(code)));
  if (!FView->Show(translation)) {
    ShowProjectLanguage();
    return false;
  }
  SwapInSplitter(area, FView);
  // The band's text also goes to the status bar.
  FForm.statusBar()->showMessage(FView->BandLabel().text());
  UpdateButtons();
  return true;
}

void TLanguagesForm::ShowProjectLanguage() {
  FForm.State().SetEditRefusal({});
  if (TLanguageView* view = FView) {
    // FView is cleared first, so View() reports no view while the swap and the redraw run.
    FView = nullptr;
    // Checked before the swap, because hiding the view moves focus elsewhere.
    const bool hadFocus = view->isAncestorOf(QApplication::focusWidget());
    SwapInSplitter(view, FForm.DesignAreaView);
    // Later: this may run in the signal of the view's own button.
    view->deleteLater();
    FForm.RefreshDesign();
    // Focus that was inside the view goes to the design area, not to whatever Qt picks.
    if (hadFocus) FForm.DesignAreaView->setFocus();
  }
  FForm.statusBar()->clearMessage();
  // Runs even with no view, so the status bar and buttons always end in the project-language
  // state.
  UpdateButtons();
}

TLanguageView* TLanguagesForm::View() const { return FView.data(); }

// ---- Add Language ----

bool ChooseNewLanguage(QWidget* parent, const QStringList& existing, QString& code) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("AddLanguageForm"));
  dialog.setWindowTitle(LanguagesTexts::AddCaption);
  auto* box = new QComboBox(&dialog);
  box->setObjectName(QStringLiteral("NewLanguage"));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  FillLanguages(*box, existing);
  // No entry is preselected, so the box starts empty and shows its placeholder.
  box->setCurrentIndex(-1);
  box->setAccessibleName(QStringLiteral("Language"));
  box->lineEdit()->setPlaceholderText(QStringLiteral("a language from the list, or a code such as pt_BR"));
  auto* label = new QLabel(QStringLiteral("&Language:"), &dialog);
  label->setBuddy(box);
  auto* hint = new QLabel(
      QStringLiteral("A new translation of the project's current texts, kept as languages/CODE.po beside the "
                     "project file."),
      &dialog);
  hint->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow(label, box);
  form->addRow(hint);
  form->addRow(buttons);
  box->setFocus();
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  // An empty choice counts as cancelled.
  code = ChosenCode(*box);
  return !code.isEmpty();
}

// ---- the menu ----

void AddLanguagesCommand(TMainForm& form) {
  QAction* languages = form.Actions().ProjectMenu->addAction(LanguagesTexts::Command);
  languages->setObjectName(QStringLiteral("LanguagesAction"));
  languages->setStatusTip(QStringLiteral("The menu's languages and their translations"));
  form.Actions().OnTrigger(languages, [&form] { ShowLanguagesForm(form); });
}

TLanguagesForm& ShowLanguagesForm(TMainForm& form) {
  // One window per main form: a direct child that already exists is reused, otherwise one is made.
  // Each call rebuilds its list.
  auto* window = form.findChild<TLanguagesForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (!window) window = new TLanguagesForm(form);
  window->Refresh();
  // The list first: the languages are what the window is about.
  window->List->setFocus();
  window->show();
  window->raise();
  window->activateWindow();
  return *window;
}
