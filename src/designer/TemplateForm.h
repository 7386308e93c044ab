// The "Form Templates" dialog (TTemplateForm): the page templates of the library as thumbnails.
// Choosing mode ("Load Template...") returns the template chosen; managing mode ("Form
// Templates...") adds the page being edited as a new template.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "designer/TemplateLists.h"

class QPushButton;
class TAutoRunForm;

namespace TemplateFormTexts {
inline const QString Caption = QStringLiteral("Form Templates");
inline const QString Close = QStringLiteral("&Close");
inline const QString Preview = QStringLiteral("Preview...");
inline const QString Add = QStringLiteral("&Add...");
inline const QString AddQuestion = QStringLiteral("Add current form as a template, continue?");
inline const QString AddObjectsQuestion =
    QStringLiteral("Add selected object(s) to current object template group, continue?");
inline const QString ConfirmCaption = QStringLiteral("Confirm");
inline const QString PreviewCaption = QStringLiteral("Form Template");
}  // namespace TemplateFormTexts

class TTemplateForm : public QDialog {
  Q_OBJECT

 public:
  // folder: the page templates' folder. addCurrentPage (managing mode only, may be unset): adds
  // the page being edited as a template; true when one was written.
  TTemplateForm(const QString& folder, bool editTemplates, std::function<bool()> addCurrentPage = {},
                QWidget* parent = nullptr);

  QListWidget* TemplateList = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* PreviewButton = nullptr;
  QPushButton* AddButton = nullptr;
  TTemplateListFiller* Filler = nullptr;

  const bool EditTemplates;
  bool Ok = false;

  // The dialog run modally: in choosing mode the chosen template's path, else empty.
  QString DoTemplate();
  // The template selected in the list, or empty.
  QString SelectedFile() const;

  void OkClick();
  void PreviewClick();
  void AddClick();
  // Lists the folder's templates again.
  void Reload();

 private:
  void UpdateButtons();

  QString FFolder;
  std::function<bool()> FAddCurrentPage;
};

// A live page window showing the page template, captioned "Form Template"; null when the template
// cannot be read (the failure is reported). The caller shows it and owns it.
std::unique_ptr<TAutoRunForm> NewTemplatePreview(const QString& file);
