// The main window's part of the template library and of the help: the palette of object template
// groups, "Load Template...", the authoring commands (the gesture that shows them is the actions
// registry's), the drop of an object template on the surface, and "Help Document...".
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

#include "designer/DesignerActions.h"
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
// The %1 receives the guide's relative path, the help folder and help file joined by a slash, as
// HelpDocumentClick builds it.
inline const QString Missing = QStringLiteral("The user guide (%1) is not installed with this copy of the program.");
inline const QString Caption = QStringLiteral("Help");
}  // namespace HelpTexts

// Must run before BuildTemplatePalette, which calls Stop on the filler. The one filler is bound to
// the one list, and each tab switch moves that list and refills it.
void TMainForm::CreateTemplatePalette() {
  PaletteFiller = new TTemplateListFiller(*ObjectTemplateList, TTemplateKind::Object, this);
  connect(TemplateTabs, &QTabWidget::currentChanged, this, &TMainForm::TemplateTabChanged);
}

// ---- the palette ----

void TMainForm::BuildTemplatePalette() {
  // One tab per object template group; the one list moves onto the active tab.
  PaletteFiller->Stop();
  // The list is moved onto the window before the tab pages are deleted, because deleting a page
  // would also delete the list while it is still that page's child.
  ObjectTemplateList->hide();
  ObjectTemplateList->setParent(this);
  {
    // Without the blocker, each removeTab and addTab would call TemplateTabChanged while the list
    // is detached. The explicit call below fills the list once.
    const QSignalBlocker block(TemplateTabs);
    // QTabWidget::clear would keep the old pages alive.
    while (TemplateTabs->count() > 0) {
      QWidget* page = TemplateTabs->widget(0);
      TemplateTabs->removeTab(0);
      delete page;
    }
    // Each group name becomes a tab's text, and ActiveTemplateGroupFolder later uses that text as
    // the group's folder name.
    for (const QString& name : ObjectTemplateGroups()) {
      auto* page = new QWidget;
      auto* layout = new QVBoxLayout(page);
      layout->setContentsMargins(0, 0, 0, 0);
      TemplateTabs->addTab(page, DesignerIcons::TreeImage(32), name);
    }
  }
  // With no groups the list stays hidden and empty, and no fill is started.
  ObjectTemplateList->clear();
  if (TemplateTabs->count() > 0) {
    TemplateTabs->setCurrentIndex(0);
    TemplateTabChanged(0);
  }
}

// The list gets a new parent only when it is not already on this page. An index with no page, such
// as -1 on an empty tab bar, does nothing.
void TMainForm::TemplateTabChanged(int index) {
  QWidget* page = TemplateTabs->widget(index);
  if (!page) return;
  if (ObjectTemplateList->parentWidget() != page) {
    ObjectTemplateList->setParent(page);
    if (page->layout()) page->layout()->addWidget(ObjectTemplateList);
  }
  ObjectTemplateList->show();
  PaletteFiller->Fill(ActiveTemplateGroupFolder());
}

QString TMainForm::ActiveTemplateGroupFolder() const {
  const int index = TemplateTabs->currentIndex();
  if (index < 0) return {};
  // For a tab named Buttons, the result is ObjectTemplateDir() joined with Buttons.
  return QDir(ObjectTemplateDir()).filePath(TemplateTabs->tabText(index));
}

// ---- page templates ----

void TMainForm::LoadTemplateClick() {
  TFormData* page = SelectedPage();
  if (!page) return;
  // The page itself is selected (and so loaded) before its content goes.
  SelectPage(page);
  // SelectPage may not end with this page's own node selected and loaded (for example, when an
  // object node stays selected). The template is applied only when both hold.
  if (SelectedPageNode() != page || FState->LoadedPage() != page) return;
  QString file;
  // The dialog is opened in its choosing mode (false). A cancel, or no file chosen, leaves the
  // page untouched.
  if (!DesignerDialogs().FormTemplates(false, FormTemplateDir(), {}, file) || file.isEmpty()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool applied = TemplateCommands::ApplyPageTemplate(*FState, *page, file);
  QGuiApplication::restoreOverrideCursor();
  if (!applied) return;
  // The page is selected again after the template replaced its content, so the tree, design and
  // grid show the new objects.
  SelectPage(page);
  RefreshDesign();
  ShowProperties();
  UpdateCommandStates();
}

void TMainForm::FormTemplatesClick() {
  // When no page is selected, the function stays empty and the dialog gets no way to add the
  // current page.
  std::function<bool()> addCurrentPage;
  if (SelectedPage())
    addCurrentPage = [this] {
      TFormData* page = SelectedPage();
      // The selection is checked again when the dialog calls this. The dialog's add reports
      // success only when the selected page is the loaded one, the author answers Yes, and
      // AddPageTemplate returns a file name.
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

void TMainForm::AddObjectToTemplateClick() {
  TAuObject* primary = PrimaryObject();
  const QString group = ActiveTemplateGroupFolder();
  if (!primary || group.isEmpty()) return;
  if (ShowMessageBox(TemplateFormTexts::ConfirmCaption, TemplateFormTexts::AddObjectsQuestion, TMsgIcon::Question,
                     mbYes | mbNo, mbYes) != mbYes)
    return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  TemplateCommands::AddObjectTemplates(*FState, *primary, group);
  QGuiApplication::restoreOverrideCursor();
  // The active group's list is refilled, so the templates just added appear in the palette.
  TemplateTabChanged(TemplateTabs->currentIndex());
}

TAuObject* TMainForm::DropObjectTemplate(const QString& file, QPoint point) {
  // A pending property edit that cannot be committed stops the drop, and nothing is created.
  if (!FActions->CommitPendingEdit() || file.isEmpty()) return nullptr;
  UnselectAuObjects();
  // The grid comes from the design settings, so the dropped object snaps to it when SnapToGrid is
  // on.
  const Surface::TGrid grid{DesignSettings.GridSizeX, DesignSettings.GridSizeY, DesignSettings.SnapToGrid};
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  TAuObject* object = TemplateCommands::DropObjectTemplate(*FState, file, point, grid);
  QGuiApplication::restoreOverrideCursor();
  if (object) SelectObjectNode(object);
  // Focus goes back to KeySink so that the keyboard move and resize commands act on the dropped
  // object.
  KeySink->setFocus();
  return object;
}

// ---- help ----

void TMainForm::HelpDocumentClick() {
  // An empty path means the guide was not found, and the author is told where it is expected.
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
