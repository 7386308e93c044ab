// The main window's part of the template library and of the help: the palette of object template
// groups, "Load Template...", the hidden authoring commands and their gesture, the drop of an
// object template on the surface, and "Help Document...".
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "designer/DesignerDialogs.h"
#include "designer/DesignerIcons.h"
#include "designer/DesignerSettings.h"
#include "designer/EditForm.h"
#include "designer/MainForm.h"
#include "designer/ProjectTree.h"
#include "designer/TemplateCommands.h"
#include "designer/TemplateForm.h"
#include "designer/TemplateLibrary.h"
#include "model/Messages.h"
#include "player/Shell.h"

namespace HelpTexts {
inline const QString Missing = QStringLiteral("The user guide (%1) is not installed with this copy of the program.");
inline const QString Caption = QStringLiteral("Help");
}  // namespace HelpTexts

void TMainForm::CreateTemplateCommands() {
  PaletteFiller = new TTemplateListFiller(*ListView1, TTemplateKind::Object, this);
  connect(PageControl2, &QTabWidget::currentChanged, this, &TMainForm::PageControl2Change);
  connect(LoadTemplate1, &QAction::triggered, this, &TMainForm::LoadTemplate1Click);
  connect(FormTemplates1, &QAction::triggered, this, &TMainForm::FormTemplates1Click);
  connect(AddObjectToTemplate1, &QAction::triggered, this, &TMainForm::AddObjecttoTemplate1Click);
  for (QAction* a : {LoadTemplate1, FormTemplates1, AddObjectToTemplate1}) a->setEnabled(true);
  // The authoring commands stay out of sight until the gesture shows them.
  FormTemplates1->setVisible(false);
  AddObjectToTemplate1->setVisible(false);
  if (TemplatesSeparator) TemplatesSeparator->setVisible(false);
  ToolBar1->installEventFilter(this);
  for (QToolButton* button : ToolBar1->findChildren<QToolButton*>()) button->installEventFilter(this);
}

bool TMainForm::TemplateGesture(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != ToolBar1 && widget->parentWidget() != ToolBar1)) return false;
  const Qt::KeyboardModifiers wanted = Qt::ControlModifier | Qt::ShiftModifier;
  if ((static_cast<QMouseEvent*>(event)->modifiers() & wanted) != wanted) return false;
  ToggleTemplateCommands();
  return true;  // the button under the press does not run its command
}

void TMainForm::ToggleTemplateCommands() {
  const bool show = !FormTemplates1->isVisible();
  FormTemplates1->setVisible(show);
  AddObjectToTemplate1->setVisible(show);
  if (TemplatesSeparator) TemplatesSeparator->setVisible(show);
}

// ---- the palette ----

void TMainForm::BuildTemplatePalette() {
  // One tab per object template group; the one list moves onto the active tab.
  PaletteFiller->Stop();
  ListView1->hide();
  ListView1->setParent(this);
  {
    const QSignalBlocker block(PageControl2);
    // QTabWidget::clear would keep the old pages alive.
    while (PageControl2->count() > 0) {
      QWidget* page = PageControl2->widget(0);
      PageControl2->removeTab(0);
      delete page;
    }
    for (const QString& name : ObjectTemplateGroups()) {
      auto* page = new QWidget;
      auto* layout = new QVBoxLayout(page);
      layout->setContentsMargins(0, 0, 0, 0);
      PageControl2->addTab(page, DesignerIcons::TreeImage(32), name);
    }
  }
  ListView1->clear();
  if (PageControl2->count() > 0) {
    PageControl2->setCurrentIndex(0);
    PageControl2Change(0);
  }
}

void TMainForm::PageControl2Change(int index) {
  QWidget* page = PageControl2->widget(index);
  if (!page) return;
  if (ListView1->parentWidget() != page) {
    ListView1->setParent(page);
    if (page->layout()) page->layout()->addWidget(ListView1);
  }
  ListView1->show();
  PaletteFiller->Fill(ActiveTemplateGroupFolder());
}

QString TMainForm::ActiveTemplateGroupFolder() const {
  const int index = PageControl2->currentIndex();
  if (index < 0) return {};
  return QDir(ObjectTemplateDir()).filePath(PageControl2->tabText(index));
}

// ---- page templates ----

void TMainForm::LoadTemplate1Click() {
  if (!UpdateValueEdit()) return;
  TFormData* page = SelectedPage();
  if (!page) return;
  // The page itself is selected (and so loaded) before its content goes.
  SelectPage(page);
  if (SelectedPageNode() != page || FState->LoadedPage() != page) return;
  QString file;
  if (!DesignerDialogs().FormTemplates(false, FormTemplateDir(), {}, file) || file.isEmpty()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool applied = TemplateCommands::ApplyPageTemplate(*FState, *page, file);
  QGuiApplication::restoreOverrideCursor();
  if (!applied) return;
  SelectPage(page);
  RefreshDesign();
  ShowProperties();
  UpdateCommandStates();
}

void TMainForm::FormTemplates1Click() {
  if (!UpdateValueEdit()) return;
  std::function<bool()> addCurrentPage;
  if (SelectedPage())
    addCurrentPage = [this] {
      TFormData* page = SelectedPage();
      if (!page || FState->LoadedPage() != page) return false;
      if (ShowMessageBox(TemplateFormTexts::ConfirmCaption, TemplateFormTexts::AddQuestion, TMsgIcon::Question,
                         mbYes | mbNo, mbYes) != mbYes)
        return false;
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      const QString file = TemplateCommands::AddPageTemplate(*FState, *page, FormTemplateDir());
      QGuiApplication::restoreOverrideCursor();
      return !file.isEmpty();
    };
  QString none;
  DesignerDialogs().FormTemplates(true, FormTemplateDir(), addCurrentPage, none);
}

// ---- object templates ----

void TMainForm::AddObjecttoTemplate1Click() {
  if (!UpdateValueEdit()) return;
  TAuObject* primary = PrimaryObject();
  const QString group = ActiveTemplateGroupFolder();
  if (!primary || group.isEmpty()) return;
  if (ShowMessageBox(TemplateFormTexts::ConfirmCaption, TemplateFormTexts::AddObjectsQuestion, TMsgIcon::Question,
                     mbYes | mbNo, mbYes) != mbYes)
    return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  TemplateCommands::AddObjectTemplates(*FState, *primary, group);
  QGuiApplication::restoreOverrideCursor();
  PageControl2Change(PageControl2->currentIndex());
}

TAuObject* TMainForm::DropObjectTemplate(const QString& file, QPoint point) {
  if (!UpdateValueEdit() || file.isEmpty()) return nullptr;
  UnselectAuObjects();
  const Surface::TGrid grid{DesignSettings.GridSizeX, DesignSettings.GridSizeY, DesignSettings.SnapToGrid};
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  TAuObject* object = TemplateCommands::DropObjectTemplate(*FState, file, point, grid);
  QGuiApplication::restoreOverrideCursor();
  if (object) SelectObjectNode(object);
  Edit2->setFocus();
  return object;
}

// ---- help ----

void TMainForm::HelpDocument1Click() {
  const QString guide = HelpDocumentFile();
  if (guide.isEmpty()) {
    ShowMessageBox(HelpTexts::Caption,
                   HelpTexts::Missing.arg(TemplateNames::HelpFolder + u'/' + TemplateNames::HelpFile),
                   TMsgIcon::Information);
    return;
  }
  // The desktop's browser shows it; the designer stays as it is.
  if (!DesktopOpener().OpenUrl(QUrl::fromLocalFile(guide))) ReportShellResult(seNoAssoc);
}
