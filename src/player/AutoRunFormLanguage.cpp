// A page window read again in another language: the content as a go to page loads it, the menu bar
// and close actions from the page the window was opened with, as they came with it.
#include <QPointer>
#include <QTimer>

#include "model/Globals.h"
#include "objects/Accessibility.h"
#include "player/AutoRunForm.h"

void TAutoRunForm::ReloadTexts() {
  if (!FLive || CloseEvented) return;
  // Objects whose actions run now, or a go to page on its way, come first.
  if (FBusy > 0 || GoToPageTimer.isActive()) {
    QTimer::singleShot(PageTimerMs, this, &TAutoRunForm::ReloadTexts);
    return;
  }
  const auto read = [](int index, TPageData& page) {
    return index >= 0 && index < static_cast<int>(Project.Forms.size()) &&
           ReadShownPage(*Project.Forms[size_t(index)], page);
  };
  TPageData content;
  if (!read(FormIndex, content)) return;
  std::vector<TMenuItem> menu = content.MainMenu;
  TAuActions closing = content.OnCloseActions;
  if (FrameIndex >= 0 && FrameIndex != FormIndex) {
    TPageData frame;
    if (read(FrameIndex, frame)) {
      menu = std::move(frame.MainMenu);
      closing = std::move(frame.OnCloseActions);
    } else {
      menu = Page.MainMenu;
      closing = Page.OnCloseActions;
    }
  }
  // The focus stays where the viewer chose the language (the switch); in the content it goes to the
  // first object, as after a go to page.
  QPointer<QWidget> focus = focusWidget();
  const bool focusInContent = focus && PageArea()->isAncestorOf(focus);
  if (!LoadPage(std::move(content), true)) return;
  ClearActions(Page.OnCloseActions);
  Page.OnCloseActions = std::move(closing);
  Page.MainMenu = std::move(menu);
  RebuildMenu();
  AnnouncePageShown(*this);
  if (focusInContent && FKeyboardUsed)
    MoveFocus(true);
  else if (focus && !focusInContent && focus != this)
    focus->setFocus(Qt::OtherFocusReason);
  // The media players get their files (a translation may name its own) and start, as after a go to
  // page.
  if (TAuObject* panel = PanelObject()) AfterLoadDoObjects(*panel, false);
}
