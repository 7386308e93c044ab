// Every editor window as an author sees it: every control it lets the keyboard reach is named for
// screen readers and lies inside the window. With MENUVIA_EDITOR_SHOTS naming a folder, each window
// is also saved there as a picture, for looking at.
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

#include "EditorTestSupport.h"
#include "designer/ActionsForm.h"
#include "designer/GridSizeForm.h"
#include "designer/ImageEditorForm.h"
#include "designer/MenuEditorForm.h"
#include "designer/RichEditorForm.h"
#include "designer/SelectColorForm.h"
#include "designer/SelectObjectForm.h"
#include "designer/StatusBarForm.h"
#include "designer/TextEditorForm.h"
#include "model/Actions.h"
#include "render/PictureDecode.h"

namespace {

// Hint is filled by ActionsToHint from the caption and an empty second argument; a false return
// fails the test, but the item is still returned. Children are moved in, so nested calls build a
// whole menu tree in one expression.
TMenuItem Item(const QString& caption, std::vector<TMenuItem> items = {}) {
  TMenuItem item;
  item.Caption = caption;
  EXPECT_TRUE(ActionsToHint(caption, {}, item.Hint));
  item.Items = std::move(items);
  return item;
}

// Name appears in the trace and as the picture's file name; Make builds a fresh dialog each time
// it is called.
struct TWindow {
  const char* Name;
  std::function<std::unique_ptr<QDialog>()> Make;
};

// Each factory fills its form with sample content so its controls have something to show; context
// gives the actions and menu editors page, text and image names to offer.
std::vector<TWindow> Windows() {
  TActionsContext context;
  context.PageNames = {"Main", "Contents", "Credits"};
  context.TextNames = {"Title", "Panel1 - Label1"};
  context.ImageNames = {"Logo"};
  return {
      {"actions",
       [context] {
         auto form = std::make_unique<TActionsForm>(context);
         TAuAction show = Act(ctShowPage, "Contents");
         show.OptionInt = 2000;
         show.OptionBool = true;
         form->ShowActions(TAuActions{{Act(ctPlayBackMusic, "\\music\\intro.mp3"), show,
                                       Act(ctSetObjectText, "Welcome", "Title"), Act(ctExit)}});
         form->setWindowTitle("Actions (OnClick)");
         // Row 1 is the ShowPage action whose options were set above, so the window is checked
         // with that action selected.
         form->ActionList->setCurrentItem(form->ActionList->topLevelItem(1));
         return std::unique_ptr<QDialog>(std::move(form));
       }},
      {"menu",
       [context] {
         TMenuItem exit = Item("E&xit");
         exit.ShortCut = 0x8073;  // Alt+F4
         std::vector<TMenuItem> menu{Item("&File", {Item("&Open..."), Item("-"), exit}),
                                     Item("&Help", {Item("Contents", {Item("Getting started"), Item("Index")})})};
         auto form = std::make_unique<TMenuEditorForm>(menu, context);
         // child(2) of "&File" is the Exit item, after "&Open..." and the "-" separator; it is
         // made current and also selected.
         QTreeWidgetItem* node = form->ItemTree->topLevelItem(0)->child(2);
         form->ItemTree->setCurrentItem(node);
         node->setSelected(true);
         return std::unique_ptr<QDialog>(std::move(form));
       }},
      {"statusbar",
       [] {
         auto form = std::make_unique<TStatusBarForm>(std::vector<TStatusPanel>{
             {taLeftJustify, "Ready", 200}, {taCenter, "Page 1 of 3", 120}, {taRightJustify, "12:00", 60}});
         form->PanelList->setCurrentItem(form->PanelList->topLevelItem(1));
         return std::unique_ptr<QDialog>(std::move(form));
       }},
      {"text",
       [] {
         return std::unique_ptr<QDialog>(std::make_unique<TTextEditorForm>(
             "Welcome to the disc.\r\nInsert it and the menu starts by itself.\r\n\r\nGr\u00FC\u00DFe!"));
       }},
      {"image",
       [] {
         // A 32×32 transparent picture with a filled circle, encoded as an icon, gives the image
         // editor real data to open; end() finishes painting before the image is encoded.
         QImage icon(32, 32, QImage::Format_ARGB32);
         icon.fill(Qt::transparent);
         QPainter p(&icon);
         p.setRenderHint(QPainter::Antialiasing);
         p.setBrush(QColor(0x2F, 0x6F, 0xC8));
         p.drawEllipse(2, 2, 28, 28);
         p.end();
         return std::unique_ptr<QDialog>(
             std::make_unique<TImageEditorForm>(EncodePicture(icon, TGraphicKind::Icon), true));
       }},
      {"color", [] { return std::unique_ptr<QDialog>(std::make_unique<TSelectColorForm>(0x0099FF)); }},
      {"object",
       [] {
         return std::unique_ptr<QDialog>(
             std::make_unique<TSelectObjectForm>(QStringList{"Title", "Panel1 - Label1", "Panel1 - Note1"}, 1));
       }},
      {"grid", [] { return std::unique_ptr<QDialog>(std::make_unique<TGridSizeForm>(8, 8)); }},
      {"rich",
       [] {
         auto form = std::make_unique<TRichEditorForm>();
         form->SetDocument(
             "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs28\\qc{\\b Welcome} to "
             "the {\\cf1 disc}\\par\\pard\\fs20 Gr\\u252?\\u223?e from the menu.\\par"
             "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360\\li720 Play the film\\par"
             "{\\pntext\\'b7\\tab}\\fi-360\\li720 Read the manual\\par}",
             false);
         return std::unique_ptr<QDialog>(std::move(form));
       }},
  };
}

}  // namespace

TEST(EditorWindows, KeyboardControlsAreNamedAndInside) {
  const QString shots = qEnvironmentVariable("MENUVIA_EDITOR_SHOTS");
  {
    // A bare list widget must read as unnamed; if AccessibleName returned text for every control,
    // the checks below would pass without proving anything.
    QDialog plain;
    auto* unnamed = new QListWidget(&plain);
    EXPECT_TRUE(AccessibleName(unnamed).isEmpty()) << "the check must tell an unnamed control";
  }
  for (const TWindow& window : Windows()) {
    SCOPED_TRACE(window.Name);
    std::unique_ptr<QDialog> dialog = window.Make();
    // Visibility and geometry are checked only after the window is shown and exposed.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QRect inside = dialog->rect();
    int reachable = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      // Only controls visible within the dialog that take Tab focus count; one with a focus proxy
      // is skipped, because the proxy receives the focus and is checked on its own.
      if (!w->isVisibleTo(dialog.get()) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
      // A combo box's own line edit is read out as the combo box.
      if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
      ++reachable;
      EXPECT_FALSE(AccessibleName(w).isEmpty())
          << w->metaObject()->className() << " " << w->objectName().toStdString() << " has no name";
      // The control's rectangle in dialog coordinates must lie wholly inside the dialog: a 100×20
      // control at x 350 in a 400-wide dialog reaches x 449 and fails.
      const QRect r(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
      EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString() << " lies outside the window";
    }
    // More than two reachable controls, so a window that built almost nothing still fails.
    EXPECT_GT(reachable, 2);
    // Every dialog has an OK button that Enter reaches.
    QPushButton* ok = nullptr;
    // The button is found by its exact text, mnemonic included; if several match, the last one is
    // kept.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "&OK") ok = b;
    ASSERT_NE(ok, nullptr);
    // Pictures are saved only when the variable is set; the folder is created if missing and each
    // file is named after its window with ".png".
    if (!shots.isEmpty()) {
      QDir().mkpath(shots);
      EXPECT_TRUE(dialog->grab().save(QDir(shots).filePath(QLatin1String(window.Name) + ".png")));
    }
  }
}
