#include "player/PageKeyboard.h"

#include <QHash>
#include <algorithm>

#include "objects/Accessibility.h"
#include "objects/Containers.h"
#include "objects/GraphicControl.h"
#include "objects/ObjectControl.h"

namespace {

// The control a widget is part of: the nearest one at or above it.
TAuControl* OwnerControl(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (TAuControl* c = AsAuControl(p)) return c;
  return nullptr;
}

bool TakesTab(QWidget* w, QWidget& window) {
  return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
         w->isVisibleTo(&window);
}

class TStopCollector {
 public:
  explicit TStopCollector(QWidget& window) : FWindow(window) {
    // Qt's own focus chain orders a control's parts (the order the control set for them).
    int i = 0;
    QWidget* w = &window;
    do {
      FChainIndex.insert(w, i++);
      w = w->nextInFocusChain();
    } while (w && w != &window && i < 1000000);
  }

  void Visit(TAuObject& o) {
    TAuControl* c = ControlOf(o);
    if (!c) return;
    if (QWidget* w = c->Widget()) {
      if (!w->isVisibleTo(&FWindow) || !w->isEnabled()) return;
      AddOwnWidgets(*w, c, o);
    } else {
      auto* g = dynamic_cast<TGraphicControl*>(c);
      if (g && g->Live() && g->IsShown() && g->isEnabled() && g->HostWidget()->isVisibleTo(&FWindow) &&
          HasClickActions(o))
        Stops.push_back({nullptr, g, &o});
      return;
    }
    std::vector<TAuObject*> children;
    // Of a notebook only the sheet shown: the others' objects are out of sight, and a hidden web or
    // Flash object would take the keyboard where nobody sees it.
    auto* notebook = o.ObjectType == otTabNotebook ? dynamic_cast<TAuTabNotebook*>(c) : nullptr;
    int sheet = 0;
    for (auto& child : o.Objects) {
      if (notebook && child->ObjectType == otTabSheet && sheet++ != notebook->ActivePageIndex()) continue;
      children.push_back(child.get());
    }
    std::stable_sort(children.begin(), children.end(), [](TAuObject* a, TAuObject* b) {
      const TAuControl* ca = ControlOf(*a);
      const TAuControl* cb = ControlOf(*b);
      const QRect ra = ca ? ca->Geometry() : QRect(), rb = cb ? cb->Geometry() : QRect();
      return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    for (TAuObject* child : children) Visit(*child);
  }

  std::vector<TTabStop> Stops;

 private:
  // The widgets of w's subtree that take Tab and are this control's own (not a nested object's),
  // in focus chain order.
  void AddOwnWidgets(QWidget& w, TAuControl* c, TAuObject& o) {
    std::vector<QWidget*> own;
    if (TakesTab(&w, FWindow)) own.push_back(&w);
    for (QWidget* x : w.findChildren<QWidget*>())
      if (TakesTab(x, FWindow) && OwnerControl(x) == c) own.push_back(x);
    std::stable_sort(own.begin(), own.end(),
                     [this](QWidget* a, QWidget* b) { return FChainIndex.value(a) < FChainIndex.value(b); });
    for (QWidget* x : own) Stops.push_back({x, nullptr, &o});
  }

  QWidget& FWindow;
  QHash<QWidget*, int> FChainIndex;
};

}  // namespace

std::vector<TTabStop> PageTabStops(TAuObject& root, QWidget& window) {
  TStopCollector collector(window);
  collector.Visit(root);
  return std::move(collector.Stops);
}

int FocusedStop(const std::vector<TTabStop>& stops, QWidget* focus) {
  if (!focus) return -1;
  if (const TGraphicHost* host = TGraphicHost::Find(focus); host && host->Focused()) {
    for (size_t i = 0; i < stops.size(); ++i)
      if (stops[i].Painted == host->Focused()) return int(i);
  }
  for (size_t i = 0; i < stops.size(); ++i)
    if (stops[i].Widget == focus) return int(i);
  // Inside a control's part that is no stop of its own (a web page's view).
  for (size_t i = 0; i < stops.size(); ++i)
    if (stops[i].Widget && stops[i].Widget->isAncestorOf(focus)) return int(i);
  return -1;
}

void FocusStop(const TTabStop& stop, Qt::FocusReason reason) {
  if (stop.Painted) {
    if (TGraphicHost* host = TGraphicHost::Find(stop.Painted->HostWidget())) host->SetFocused(stop.Painted, reason);
  } else if (stop.Widget) {
    stop.Widget->setFocus(reason);
  }
}

bool InEngineObject(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (TAuControl* c = AsAuControl(p)) {
      if (!c->AuObject) return false;
      const TObjectType kind = c->AuObject->ObjectType;
      return kind == otWebBrowser || kind == otPDFReader || kind == otFlashPlayer;
    }
  return false;
}
