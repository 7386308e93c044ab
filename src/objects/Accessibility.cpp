/*
 * Makes the painted, windowless objects of live pages known to Qt accessibility. The installed
 * factory gives each graphic host widget a TAccessibleHost, whose children are its listed painted
 * objects in reading order followed by its real widget children. Each live TGraphicControl gets a
 * TAccessibleGraphic that reports name, role, state, press and focus actions, and read-only text,
 * all taken from AccessibleFactsOf. That function settles role, name and description from an
 * object's click actions, caption and hint. The Announce functions send events to Qt and to an
 * optional listener; AnnounceObjectText keeps the last text on the interface so the next change
 * can report old and new text.
 */
#include "objects/Accessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/GraphicControl.h"
#include "objects/ObjectControl.h"

namespace {

template <class P>
const P* PayloadAs(const TAuObject& o) {
  // Null when the payload is absent or of another type.
  return dynamic_cast<const P*>(o.Payload.get());
}

QString Plain(QString text) {
  // Line ends are brought to \n before trimming: " A\r\nB\r " becomes " A\nB\n " and then "A\nB".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.trimmed();
}

// The only thing a click does is to open a web address or a mail: a link to a screen reader.
bool IsLinkOnly(const TAuObject& o) {
  // Any mouse down or mouse up action makes the object a button, not a link.
  if (!o.OnMouseDownActions.IsEmpty() || !o.OnMouseUpActions.IsEmpty()) return false;
  const auto& actions = o.OnClickActions.Actions;
  // Exactly one click action is required; two actions, even two website visits, give a button.
  return actions.size() == 1 && (actions[0].Command == ctVisitWebsite || actions[0].Command == ctSendEmail);
}

// Kinds that are there to say something; the others are pictures unless they carry a caption.
bool IsTextKind(TObjectType kind) {
  // These kinds are static text even with an empty caption; any other kind without text is a
  // graphic.
  return kind == otSimpleText || kind == otMultilineText || kind == otLabel || kind == otText || kind == otBalloon ||
         kind == otNote;
}

// The windowless control object is, found through its host (the factory sees every kind of object,
// some of them half made or half gone, where a run-time cast is not safe).
// Qt asks the factory about every object, the web engine's own among them, which come from a
// library built without type information: an object is known to be ours by its address before
// anything is called on it.
TGraphicControl* GraphicOf(QObject* object) { return TGraphicHost::ControlByAddress(object); }

// A live windowless object that a screen reader is told about.
bool IsListed(const TGraphicControl& c) { return c.Live() && c.AuObject && AccessibleFactsOf(*c.AuObject).Listed; }

// The listed windowless objects of a host, in reading order: top to bottom, then left to right.
std::vector<TGraphicControl*> ListedControls(const TGraphicHost& host) {
  std::vector<TGraphicControl*> listed;
  for (TGraphicControl* c : host.Controls())
    if (IsListed(*c)) listed.push_back(c);
  // Sorted by top, then left: (top 10, left 50) comes before (top 20, left 0). Equal corners keep
  // the host's own order.
  std::stable_sort(listed.begin(), listed.end(), [](const TGraphicControl* a, const TGraphicControl* b) {
    const QRect ra = a->Geometry(), rb = b->Geometry();
    return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
  });
  return listed;
}

// Leaf interface for one painted object. Every answer is recomputed from AccessibleFactsOf on each
// call, so edits to the object show at once.
class TAccessibleGraphic : public QAccessibleObject,
                           public QAccessibleActionInterface,
                           public QAccessibleTextInterface {
 public:
  // FControl is a QPointer, so it turns null once the control is destroyed, and isValid then
  // answers false.
  explicit TAccessibleGraphic(TGraphicControl* c) : QAccessibleObject(c), FControl(c) {}

  bool isValid() const override { return QAccessibleObject::isValid() && FControl && FControl->AuObject; }
  TAccessibleFacts Facts() const { return isValid() ? AccessibleFactsOf(*FControl->AuObject) : TAccessibleFacts(); }

  QAccessibleInterface* parent() const override {
    // The parent is the host widget's interface, which lists this object among its painted
    // children.
    return isValid() ? QAccessible::queryAccessibleInterface(FControl->HostWidget()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect g = FControl->Geometry();
    // The geometry is relative to the host widget, so its corner is mapped to screen coordinates
    // for the screen reader.
    return QRect(FControl->HostWidget()->mapToGlobal(g.topLeft()), g.size());
  }

  QString text(QAccessible::Text t) const override {
    const TAccessibleFacts facts = Facts();
    switch (t) {
      case QAccessible::Name:
        return facts.Name;
      case QAccessible::Description:
        return facts.Description;
      case QAccessible::Value:
        // Only a link has a value: the address in its single click action. IsLinkOnly guarantees
        // that Actions[0] exists.
        return facts.Role == QAccessible::Link && isValid() ? FControl->AuObject->OnClickActions.Actions[0].Param1
                                                            : QString();
      default:
        return {};
    }
  }

  QAccessible::Role role() const override { return Facts().Role; }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const TAccessibleFacts facts = Facts();
    s.invisible = !FControl->isVisible();
    s.disabled = !FControl->isEnabled();
    // Only clickable, enabled objects take focus; anything without click actions is reported read
    // only.
    s.focusable = facts.Clickable && !s.disabled;
    s.focused = FControl->HasFocus();
    s.linked = facts.Role == QAccessible::Link;
    s.readOnly = !facts.Clickable;
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The action interface is offered only to clickable objects, and the text interface only to
    // static text.
    if (t == QAccessible::ActionInterface && Facts().Clickable) return static_cast<QAccessibleActionInterface*>(this);
    if (t == QAccessible::TextInterface && Facts().Role == QAccessible::StaticText)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleObject::interface_cast(t);
  }

  // ---- actions ----
  QStringList actionNames() const override {
    if (!Facts().Clickable) return {};
    return {pressAction(), setFocusAction()};
  }
  void doAction(const QString& name) override {
    if (!isValid() || !Facts().Clickable) return;
    TGraphicHost* host = TGraphicHost::Find(FControl->HostWidget());
    if (!host) return;
    // Press activates the object through its host, as a click would; the focus action moves the
    // host's focus to it.
    if (name == pressAction())
      host->Activate(*FControl);
    else if (name == setFocusAction())
      host->SetFocused(FControl, Qt::OtherFocusReason);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    // Space and Return are the keys listed for the press action.
    return name == pressAction() ? QStringList{QStringLiteral("Space"), QStringLiteral("Return")} : QStringList();
  }

  // ---- text: the object's own, read only ----
  QString Whole() const { return Facts().Name; }
  // The text has no selection and no caret; every setter is a no-op.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString whole = Whole();
    start = std::clamp(start, 0, int(whole.size()));
    // An end below 0 means the end of the text. For "Hello", text(2,-1) gives "llo"; text(4,2)
    // clamps end to 4 and gives "".
    end = std::clamp(end < 0 ? int(whole.size()) : end, start, int(whole.size()));
    return whole.mid(start, end - start);
  }
  int characterCount() const override { return int(Whole().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // The text last told to a screen reader, for the next change's old text (none before the first).
  QString Announced;

 private:
  QPointer<TGraphicControl> FControl;
};

// The widget a live page's windowless objects sit on: its own children and, before them, the
// objects it paints.
class TAccessibleHost : public QAccessibleWidget {
 public:
  TAccessibleHost(QWidget* w, QAccessible::Role role, const QString& name) : QAccessibleWidget(w, role, name) {}

  // Recomputed on every call, so indexes follow the host's current objects and shift when that
  // list changes.
  std::vector<TGraphicControl*> Painted() const {
    const TGraphicHost* host = TGraphicHost::Find(widget());
    return host ? ListedControls(*host) : std::vector<TGraphicControl*>();
  }

  // Painted objects come first, then the widget's own children.
  int childCount() const override { return int(Painted().size()) + QAccessibleWidget::childCount(); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    const auto painted = Painted();
    if (index < int(painted.size())) return QAccessible::queryAccessibleInterface(painted[size_t(index)]);
    // With 3 painted objects, index 4 is the widget's own child 1.
    return QAccessibleWidget::child(index - int(painted.size()));
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const auto painted = Painted();
    for (size_t i = 0; i < painted.size(); ++i)
      if (child->object() == painted[i]) return int(i);
    const int index = QAccessibleWidget::indexOfChild(child);
    // Widget children are shifted past the painted ones, which mirrors child().
    return index < 0 ? -1 : index + int(painted.size());
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    // Windowed children lie above the painted ones.
    if (QAccessibleInterface* w = QAccessibleWidget::childAt(x, y)) return w;
    // Qt passes screen coordinates, but Geometry is relative to the widget.
    const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
    const auto painted = Painted();
    // The search runs from the end of the reading order, so where two objects overlap, the later
    // one wins.
    for (auto it = painted.rbegin(); it != painted.rend(); ++it)
      if ((*it)->isVisible() && (*it)->Geometry().contains(p)) return QAccessible::queryAccessibleInterface(*it);
    return nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    const TGraphicHost* host = TGraphicHost::Find(widget());
    // The focused painted object is reported only while it really holds focus; otherwise the
    // widget's own focus child is used.
    if (host && host->Focused() && host->Focused()->HasFocus())
      return QAccessible::queryAccessibleInterface(host->Focused());
    return QAccessibleWidget::focusChild();
  }
};

QAccessibleInterface* ObjectAccessibleFactory(const QString&, QObject* object) {
  if (!object) return nullptr;
  // A host is recognised by its address before any windowless control is. A host with no live
  // control gets no interface of ours, which leaves the widget to Qt's default handling.
  if (const TGraphicHost* host = TGraphicHost::FindByAddress(object)) {
    QWidget* w = &host->Widget();
    const auto& controls = host->Controls();
    if (std::none_of(controls.begin(), controls.end(), [](const TGraphicControl* c) { return c->Live(); }))
      return nullptr;
    // A group box is a Grouping named by its title; any other host is a Client with no name.
    if (auto* box = qobject_cast<QGroupBox*>(w)) return new TAccessibleHost(w, QAccessible::Grouping, box->title());
    return new TAccessibleHost(w, QAccessible::Client, QString());
  }
  TGraphicControl* c = GraphicOf(object);
  // Unknown or no longer live objects get nullptr from this factory.
  if (!c || !c->Live()) return nullptr;
  return new TAccessibleGraphic(c);
}

}  // namespace

void InstallObjectAccessibility() {
  // The flag makes repeated calls install the factory only once.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(ObjectAccessibleFactory);
}

QString ObjectPlainText(const TAuObject& o) {
  // Caption kinds give their caption and otText gives its Lines. Any other kind, or a payload of
  // an unexpected type, gives an empty string.
  switch (o.ObjectType) {
    case otFadeButton:
      if (const auto* p = PayloadAs<TFadeButtonPayload>(o)) return Plain(p->Caption);
      break;
    case otImageButton:
      if (const auto* p = PayloadAs<TImageButtonPayload>(o)) return Plain(p->Caption);
      break;
    case otSimpleText:
      if (const auto* p = PayloadAs<TSimpleTextPayload>(o)) return Plain(p->Caption);
      break;
    case otMultilineText:
      if (const auto* p = PayloadAs<TMultilineTextPayload>(o)) return Plain(p->Caption);
      break;
    case otLabel:
      if (const auto* p = PayloadAs<TFadeLabelPayload>(o)) return Plain(p->Caption);
      break;
    case otText:
      if (const auto* p = PayloadAs<TFadeTextPayload>(o)) return Plain(p->Lines);
      break;
    case otShape:
      if (const auto* p = PayloadAs<TShapePayload>(o)) return Plain(p->Caption);
      break;
    case otBalloon:
      if (const auto* p = PayloadAs<TBalloonPayload>(o)) return Plain(p->Caption);
      break;
    case otNote:
      if (const auto* p = PayloadAs<TNotePayload>(o)) return Plain(p->Caption);
      break;
    default:
      break;
  }
  return {};
}

bool HasClickActions(const TAuObject& o) {
  // An action in any of the three lists makes the object clickable.
  return !o.OnClickActions.IsEmpty() || !o.OnMouseDownActions.IsEmpty() || !o.OnMouseUpActions.IsEmpty();
}

TAccessibleFacts AccessibleFactsOf(const TAuObject& o) {
  TAccessibleFacts f;
  // Kinds that are not painted get default facts.
  if (!IsPaintedKind(o.ObjectType)) return f;
  const QString text = ObjectPlainText(o);
  const QString hint = Plain(o.Hint);
  f.Clickable = HasClickActions(o);
  // The name falls back to the hint when the object shows no text.
  f.Name = text.isEmpty() ? hint : text;
  if (f.Clickable)
    f.Role = IsLinkOnly(o) ? QAccessible::Link : QAccessible::Button;
  else
    f.Role = text.isEmpty() && !IsTextKind(o.ObjectType) ? QAccessible::Graphic : QAccessible::StaticText;
  // A picture's hint describes it; a text's hint adds to what it says.
  if (f.Role == QAccessible::Graphic || hint != f.Name) f.Description = hint;
  // An object that cannot be clicked and has no name is left out of the tree.
  f.Listed = f.Clickable || !f.Name.isEmpty();
  return f;
}

namespace {
TAccessibleListener& Listener() {
  // Holds no listener until SetAccessibleListener is called.
  static TAccessibleListener listener = nullptr;
  return listener;
}

void Send(QAccessibleEvent& event) {
  QAccessible::updateAccessibility(&event);
  // Each event goes to Qt and, when one is set, to the listener as well.
  if (Listener()) Listener()(&event);
}
}  // namespace

// Returns the listener it replaces, so a caller can put it back afterwards.
TAccessibleListener SetAccessibleListener(TAccessibleListener listener) { return std::exchange(Listener(), listener); }

void AnnouncePageShown(QWidget& window) {
  // Nothing is built when no screen reader is active and no listener is set.
  if (!QAccessible::isActive() && !Listener()) return;
  QAccessibleEvent shown(&window, QAccessible::NameChanged);
  Send(shown);
}

void AnnounceObjectText(const TAuObject& o) {
  // An object that has no control yet has nothing to announce.
  if ((!QAccessible::isActive() && !Listener()) || !o.Control) return;
  QObject* c = o.Control;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
  if (!iface) return;
  QAccessibleEvent name(c, QAccessible::NameChanged);
  Send(name);
  // Only our own graphic interfaces keep Announced; host widgets send just the name change.
  if (auto* graphic = dynamic_cast<TAccessibleGraphic*>(iface)) {
    const QString now = graphic->Whole();
    if (iface->textInterface()) {
      // On the first change the old text is empty, because Announced starts empty.
      QAccessibleTextUpdateEvent update(c, 0, graphic->Announced, now);
      Send(update);
    }
    // Stored even when no text event was sent, so the next change's old text is current.
    graphic->Announced = now;
  }
}
