// Project > Languages: the menu's languages (the PO files in the project's languages folder) with how
// complete each is, the project's own language and the viewer's language switch, adding a
// language, bringing every file up to date with the current texts, opening a file in the system's
// editor, and showing the page being designed in one of the languages on the design area, read
// only, so that a translation too long for its box shows.
//
// The files are handled by the same functions as menuvia-cli texts (texts/LanguageFiles.h); the
// page in another language is a copy of the loaded page translated as the player translates it,
// drawn by a surface of its own in place of the design area. The project's records never change.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "texts/Catalogue.h"
#include "texts/LanguageFiles.h"
#include "texts/LanguageSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TAutoRunForm;
class TDesignArea;
class TEditForm;
class TMainForm;

namespace LanguagesTexts {
inline const QString Command = QStringLiteral("&Languages...");
inline const QString Caption = QStringLiteral("Languages");
inline const QString AddCaption = QStringLiteral("Add Language");
inline const QString NeedsFolder = QStringLiteral(
    "Save the project first: its languages are kept in the folder \"languages\" beside the project file.");
inline const QString NotACode = QStringLiteral("\"%1\" is not a language code (de, pt_BR, sr_Latn).");
inline const QString Exists =
    QStringLiteral("The project has the language \"%1\" already. Update brings its file up to date.");
inline const QString CannotWrite = QStringLiteral("\"%1\" cannot be written: %2");
inline const QString Damaged = QStringLiteral("The file of \"%1\" cannot be read: %2");
inline const QString Added = QStringLiteral("%1 added: %2 texts to translate in \"%3\".");
inline const QString Updated = QStringLiteral("The languages now hold the project's current texts:\n\n%1");
inline const QString UpdatedOne = QStringLiteral("%1: %2 new, %3 changed (marked fuzzy), %4 gone (kept obsolete)");
inline const QString UpToDate = QStringLiteral("%1: up to date");
inline const QString NotUpdated = QStringLiteral("%1: not updated, %2");
inline const QString NoLanguages = QStringLiteral("The project has no languages yet: Add makes one.");
inline const QString NotSaved =
    QStringLiteral("The project is not saved yet: save it to give it a folder for its languages.");
inline const QString Band = QStringLiteral("Shown in %1, read only: %2 of %3 texts of this page translated.");
inline const QString Refused = QStringLiteral(
    "The page is shown in %1 and cannot be edited: choose \"Show in the project's language\" under Project > "
    "Languages to edit it.");
inline const QString ProjectLanguageUndo = QStringLiteral("Project Language");
inline const QString SwitchUndo = QStringLiteral("Language Switch");
inline const QString NotSaid = QStringLiteral("(not said)");
}  // namespace LanguagesTexts

// The page being designed as it reads in another language, drawn in place of the design area.
class TLanguageView : public QWidget {
  Q_OBJECT

 public:
  explicit TLanguageView(TMainForm& form, QWidget* parent = nullptr);
  ~TLanguageView() override;

  // Shows the loaded page with translation applied; false (reported) when the page cannot be read.
  bool Show(const TTranslation& translation);
  // Draws the loaded page again with the translation shown (after the project changed).
  bool Refresh();
  const QString& Language() const { return FTranslation.Language(); }
  // The hidden page window holding the translated copy, and the surface that draws it.
  TAutoRunForm& Page() const { return *FPage; }
  TEditForm& Surface() const { return *FSurface; }
  QLabel& BandLabel() const { return *FBand; }
  QPushButton& BackButton() const { return *FBack; }

 Q_SIGNALS:
  void BackRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMainForm& FForm;
  TTranslation FTranslation;
  TAutoRunForm* FPage = nullptr;
  TEditForm* FSurface = nullptr;
  TDesignArea* FArea = nullptr;
  QLabel* FBand = nullptr;
  QPushButton* FBack = nullptr;
};

class TLanguagesForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLanguagesForm(TMainForm& form);
  ~TLanguagesForm() override;

  // Reads the languages again and fills the list and the settings.
  void Refresh();
  // The list's rows, as Refresh found them (in the list's order).
  const std::vector<TLanguageFile>& Files() const { return FFiles; }
  // The code of the selected row, or empty.
  QString SelectedCode() const;
  void SelectCode(const QString& code);

  // The buttons' work.
  void AddClicked();
  void UpdateClicked();
  void OpenClicked();
  void ShowClicked();
  // Shows the loaded page in code; false (reported) when its file cannot be read.
  bool ShowLanguage(const QString& code);
  // Back to the project's own records: editing again.
  void ShowProjectLanguage();
  // The language view while it is shown, else null.
  TLanguageView* View() const;

  QTreeWidget* List = nullptr;
  QComboBox* ProjectLanguage = nullptr;
  QCheckBox* OfferSwitch = nullptr;
  QLabel* Note = nullptr;
  QPushButton *AddButton = nullptr, *UpdateButton = nullptr, *OpenButton = nullptr, *ShowButton = nullptr,
              *BackButton = nullptr, *CloseButton = nullptr;

 private:
  // The project's folder, or empty while the project has never been saved.
  QString ProjectFolder() const;
  bool NeedFolder();
  bool Template(TPoFile& templ);
  void ShowSettings();
  void ProjectLanguageChosen();
  void SetSettings(const TLanguageSettings& settings, const QString& undoText);
  void UpdateButtons();

  TMainForm& FForm;
  std::vector<TLanguageFile> FFiles;
  QString FListedFolder;  // the project folder the list was read from
  QPointer<TLanguageView> FView;
  bool FShowing = false;  // the settings are being filled, not chosen
};

// Adds "Languages..." to the Project menu.
void AddLanguagesCommand(TMainForm& form);
// The form's Languages window, made and shown on first use.
TLanguagesForm& ShowLanguagesForm(TMainForm& form);

// The Add Language dialog: a common language from the list or a code typed. True on OK with code
// set (as typed, trimmed: the caller checks it).
bool ChooseNewLanguage(QWidget* parent, const QStringList& existing, QString& code);
