/*
 * Offers the viewer's language choice in two forms: a checkable Language menu added to a menu bar,
 * or a list placed in a corner of a page without one. Both defer the choice through ChooseLater to
 * SwitchPlayerLanguage. That call puts the translation in force, remembers it, and has each live
 * page reload its texts and its corner list refresh. The corner list watches the page and its
 * client host, and re-places itself one event-loop turn after a resize, show, direction change or
 * new child. It takes the first corner whose rectangle, mapped back to design size, overlaps none
 * of the page's reachable objects.
 */
#include "player/LanguageSwitch.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "model/Globals.h"
#include "model/Paths.h"
#include "objects/GraphicControl.h"
#include "player/AutoRunForm.h"
#include "player/PageKeyboard.h"
#include "player/PageLanguage.h"
#include "texts/Catalogue.h"
#include "texts/LanguageChoices.h"
#include "texts/LanguageSettings.h"

namespace {
// LanguageSwitchOf finds the corner list by this name, which is also what keeps a page from
// getting a second one.
const QString CornerName = QStringLiteral("LanguageSwitch");
constexpr int CornerMargin = 6;  // as far from the page's edges as the web menu's switch

// Gives an empty code when no translation is in force, the same code that stands for the menu's
// own texts.
QString CurrentCode() {
  const TTranslation* t = PlayerTranslation();
  return t ? t->Language() : QString();
}

// What the switch offers here: nothing in the designer.
std::vector<TLanguageChoice> OfferedChoices() {
  if (IsDesigner) return {};
  return SwitchChoices(GetProjectFolder(), LanguageSettingsOf(Project));
}

void ChooseLater(const QString& code) {
  // Never at once: the menu or list that asked is still handling its event, and the pages'
  // objects are about to be replaced.
  QTimer::singleShot(0, qApp, [code] { SwitchPlayerLanguage(code); });
}

// The list in a corner of a main page without a menu bar.
class TLanguageCorner : public QComboBox {
 public:
  TLanguageCorner(TAutoRunForm& page, const std::vector<TLanguageChoice>& choices) : QComboBox(&page), FPage(page) {
    setObjectName(CornerName);
    setAccessibleName(LanguageTexts::Caption);
    setToolTip(LanguageTexts::Caption);
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const TLanguageChoice& choice : choices) addItem(choice.Name, choice.Code);
    Refresh();
    // activated fires only on the viewer's choice, so Refresh's setCurrentIndex starts no switch.
    // Choosing the language already in force does nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
      const QString code = itemData(index).toString();
      if (code != CurrentCode()) ChooseLater(code);
    });
    page.installEventFilter(this);
    // Watching the client host as well catches a new content loaded into it.
    if (page.ClientHost()) page.ClientHost()->installEventFilter(this);
    PlaceSoon();
  }

  // A code missing from the list (findData gives -1) shows the first entry.
  void Refresh() {
    const int i = findData(CurrentCode());
    setCurrentIndex(i < 0 ? 0 : i);
  }

 protected:
  // Only notes events and passes them on, so the page's handling is unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::LayoutDirectionChange:
      case QEvent::ChildAdded:  // a new content (a page loaded, a go to page, a fitted view)
        PlaceSoon();
        break;
      default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
  }

 private:
  // FPlacing folds several events in one turn, such as a resize and a show, into a single Place.
  void PlaceSoon() {
    if (FPlacing) return;
    FPlacing = true;
    QTimer::singleShot(0, this, [this] {
      FPlacing = false;
      Place();
    });
  }

  // The design rectangles of what the viewer can click or reach with Tab on the page (not the page
  // itself, which is everywhere).
  std::vector<QRect> BusyRects() const {
    std::vector<QRect> rects;
    TAuObject* panel = FPage.PanelObject();
    QWidget* host = FPage.ClientHost();
    if (!panel || !host) return rects;
    // With a scaled content the scroll box sits in the view's scene rather than under the page, so
    // its tab stops are gathered from the scroll box.
    QWidget& root = FPage.ContentScale() != 1.0 ? static_cast<QWidget&>(*FPage.ScrollBox()) : FPage;
    for (const TTabStop& stop : PageTabStops(*panel, root)) {
      if (stop.Object == panel) continue;
      // Maps each stop into the host's coordinates: painted under the host, offset by its host
      // widget's position; painted on the host itself, as is; a widget under the host, at its
      // mapped position.
      if (stop.Painted && stop.Painted->HostWidget() && host->isAncestorOf(stop.Painted->HostWidget()))
        rects.push_back(stop.Painted->Geometry().translated(stop.Painted->HostWidget()->mapTo(host, QPoint())));
      else if (stop.Painted && stop.Painted->HostWidget() == host)
        rects.push_back(stop.Painted->Geometry());
      else if (stop.Widget && host->isAncestorOf(stop.Widget))
        rects.push_back(QRect(stop.Widget->mapTo(host, QPoint()), stop.Widget->size()));
    }
    return rects;
  }

  void Place() {
    const QSize size = sizeHint();
    const QRect area = FPage.PageArea() ? FPage.PageArea()->geometry() : FPage.rect();
    const double scale = FPage.ContentScale() > 0 ? FPage.ContentScale() : 1.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int start = area.left() + CornerMargin;
    const int end = area.right() + 1 - CornerMargin - size.width();
    const int top = area.top() + CornerMargin;
    const int bottom = area.bottom() + 1 - CornerMargin - size.height();
    // The top at the reading side's end first, as the web menu's; then the other corners.
    const QPoint corners[] = {
        {rtl ? start : end, top}, {rtl ? end : start, top}, {rtl ? start : end, bottom}, {rtl ? end : start, bottom}};
    const std::vector<QRect> busy = BusyRects();
    // When every corner is busy, the first corner is used.
    QPoint chosen = corners[0];
    for (const QPoint& corner : corners) {
      const QRect shown(corner, size);
      // Maps back to design size: at scale 0.5, a corner 200,10 from the area's top-left gives a
      // design rectangle at 400,20, twice as large.
      const QRect design((shown.topLeft() - area.topLeft()) / scale, shown.size() / scale);
      const bool free = std::none_of(busy.begin(), busy.end(), [&](const QRect& r) { return r.intersects(design); });
      if (free) {
        chosen = corner;
        break;
      }
    }
    setGeometry(QRect(chosen, size));
    // Raised so that content added later, such as a fitted view, does not cover it.
    raise();
    show();
  }

  TAutoRunForm& FPage;
  bool FPlacing = false;
};
}  // namespace

void AddLanguageMenu(QMenuBar& bar) {
  const std::vector<TLanguageChoice> choices = OfferedChoices();
  if (choices.empty()) return;
  QMenu* menu = bar.addMenu(LanguageTexts::Caption);
  menu->setObjectName(CornerName);
  menu->setAccessibleName(LanguageTexts::Caption);
  auto* group = new QActionGroup(menu);
  const QString current = CurrentCode();
  for (const TLanguageChoice& choice : choices) {
    QAction* action = menu->addAction(choice.Name);
    action->setCheckable(true);
    action->setChecked(choice.Code == current);
    group->addAction(action);
    const QString code = choice.Code;
    // The menu is the lambda's context, so the connection ends with the menu. The code is copied
    // so it outlives the loop.
    QObject::connect(action, &QAction::triggered, menu, [code] {
      if (code != CurrentCode()) ChooseLater(code);
    });
  }
}

void AttachLanguageSwitch(TAutoRunForm& page) {
  // No corner list for a page with a menu bar or one that already has a list.
  if (page.menuWidget() || LanguageSwitchOf(page)) return;
  const std::vector<TLanguageChoice> choices = OfferedChoices();
  if (!choices.empty()) new TLanguageCorner(page, choices);
}

QWidget* LanguageSwitchOf(const QWidget& page) {
  return page.findChild<QComboBox*>(CornerName, Qt::FindDirectChildrenOnly);
}

bool SwitchPlayerLanguage(const QString& code) {
  const bool used = UsePlayerLanguage(GetProjectFolder(), code);
  if (used) RememberLanguage(SourceFileName, code);
  QCoreApplication::setApplicationName(Project.AppTitle);
  // QPointer lets a window destroyed while an earlier page reloads be skipped.
  std::vector<QPointer<TAutoRunForm>> pages;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* page = qobject_cast<TAutoRunForm*>(w); page && page->Live()) pages.emplace_back(page);
  for (const QPointer<TAutoRunForm>& page : pages) {
    if (!page) continue;
    page->ReloadTexts();
    // dynamic_cast because LanguageSwitchOf returns any direct child list with that name.
    if (auto* corner = dynamic_cast<TLanguageCorner*>(LanguageSwitchOf(*page))) corner->Refresh();
  }
  return used;
}
