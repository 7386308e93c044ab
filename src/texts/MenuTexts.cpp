/*
 * Walks every translatable text of the project settings and of one page. Each text goes to a
 * TTextVisitor with a TTextPlace naming its context, reference, translator comment and kind, and
 * whatever the visitor changes is written back. TWalker holds the page name and visitor and
 * descends recursively through menus, action lists with their nested sub-lists, object payloads
 * and child objects. Plain texts go through VisitLines, which normalises line breaks, and rich
 * texts go through VisitRich, which re-encodes them as RTF. CollectProjectTexts runs the same walk
 * over the global Project with a visitor that only copies, reading each page afresh.
 */
#include "texts/MenuTexts.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/Rtf.h"

namespace {
// Joins a child's name to its parent's path, e.g. "Panel1 - Button3"; children of the walker's
// Root start a fresh path with only their own name.
const QString ObjectSeparator = QStringLiteral(" - ");

// Texts stored with CR LF line breaks go out with "\n" and come back with the breaks they had.
void VisitLines(const TTextPlace& place, QString& stored, const TTextVisitor& visit) {
  // The CR LF check covers the whole text. When it holds and the visitor changed the text, every
  // "\n" goes back out as CR LF, including any break that was a bare "\n" before.
  const bool crlf = stored.contains(QStringLiteral("\r\n"));
  QString text = stored;
  if (crlf) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString before = text;
  visit(place, text);
  // An unchanged text leaves stored untouched, so collecting or checking never rewrites the breaks
  // a project has.
  if (text == before) return;
  if (crlf) text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  stored = text;
}

// A rich text goes out as its plain text; a translation keeps the formatting of the first
// paragraph and run (the reading order of a translated text rarely keeps the runs' places).
void VisitRich(const TTextPlace& place, TRichTextPayload& rich, const TTextVisitor& visit) {
  // Reading RTF takes fonts, which only a program with a user interface has.
  if (!qGuiApp) return;
  QTextDocument doc;
  // The loaded document's plain text has its paragraphs separated by "\n", the form the visitor
  // sees.
  LoadRichTextBytes(rich.Document, rich.PlainText, doc);
  QString text = doc.toPlainText();
  const QString before = text;
  visit(place, text);
  // An unchanged text keeps its original bytes and its PlainText flag; nothing is re-encoded.
  if (text == before) return;
  const QTextBlock first = doc.begin();
  const QTextBlockFormat blockFormat = first.blockFormat();
  QTextCharFormat charFormat = first.charFormat();
  // An empty first paragraph has no fragment, so the block's own char format is kept as the
  // fall-back.
  if (first.begin() != first.end()) charFormat = first.begin().fragment().charFormat();
  QTextDocument translated;
  QTextCursor cursor(&translated);
  cursor.setBlockFormat(blockFormat);
  cursor.setBlockCharFormat(charFormat);
  const QStringList paragraphs = text.split(u'\n');
  for (int i = 0; i < paragraphs.size(); ++i) {
    // Each "\n" in the translation starts a new paragraph with the same formats, so "A\nB" becomes
    // two paragraphs both styled like the original's first run.
    if (i > 0) cursor.insertBlock(blockFormat, charFormat);
    cursor.insertText(paragraphs[i], charFormat);
  }
  rich.Document = DocumentToRtf(translated);
  // After a change the payload always holds RTF, even if it held plain text before.
  rich.PlainText = false;
}

// Visit is held by reference, so the visitor must outlive the walker. Page prefixes every context,
// and Root names the object whose children restart the object path.
struct TWalker {
  const TTextVisitor& Visit;
  QString Page;

  void Text(const QString& where, const QString& field, const QString& comment, QString& text,
            TTextKind kind = TTextKind::Text, const TAuObject* object = nullptr) {
    // Empty texts are never offered, so they get no template entry and a translation cannot fill
    // them in.
    if (text.isEmpty()) return;
    TTextPlace place;
    // With Page "Main", where "Panel1 - Button3" and field "Caption", Context becomes "Main/Panel1
    // - Button3/Caption" and Reference "Main:Panel1 - Button3". With an empty where, AppTitle
    // gives "Project/AppTitle" and "Project".
    place.Context = Page + u'/' + (where.isEmpty() ? field : where + u'/' + field);
    place.Reference = where.isEmpty() ? Page : Page + u':' + where;
    place.Comment = comment;
    place.Kind = kind;
    place.Object = object;
    VisitLines(place, text, Visit);
  }

  void Actions(const QString& where, const QString& listName, TAuActions& list) {
    for (size_t i = 0; i < list.Actions.size(); ++i) {
      TAuAction& a = list.Actions[i];
      // Actions are named by list and index, e.g. "OnClickActions/2" or
      // "OnClickActions/2/Actions1/0", so inserting an action shifts the contexts of those after
      // it.
      const QString at = listName + u'/' + QString::number(i);
      const QString path = where.isEmpty() ? at : where + u'/' + at;
      switch (a.Command) {
        case ctShowMessage:
          Text(path, QStringLiteral("Param1"), QStringLiteral("Message text"), a.Param1);
          break;
        case ctSetObjectText:
          // Param2 is put in the comment so the translator sees which object receives the text.
          Text(path, QStringLiteral("Param1"), QStringLiteral("New text of %1").arg(a.Param2), a.Param1);
          break;
        case ctOpenRunFile:
          Text(path, QStringLiteral("Param1"), QStringLiteral("File to open (a file of this language may replace it)"),
               a.Param1, TTextKind::File);
          break;
        case ctPrintDocument:
          Text(path, QStringLiteral("Param1"),
               QStringLiteral("Document to print (a file of this language may replace it)"), a.Param1, TTextKind::File);
          break;
        case ctPlaySound:
        case ctPlayBackMusic:
          Text(path, QStringLiteral("Param1"), QStringLiteral("Sound to play (a file of this language may replace it)"),
               a.Param1, TTextKind::File);
          break;
        default:
          break;
      }
      // Both sub-lists are walked whatever the command, so texts in nested actions are reached at
      // any depth.
      Actions(path, QStringLiteral("Actions1"), a.Actions1);
      Actions(path, QStringLiteral("Actions2"), a.Actions2);
    }
  }

  void Menu(const QString& where, std::vector<TMenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      TMenuItem& item = items[i];
      // An item's name stays when items are added or moved; its place is the fall-back.
      const QString name = HintToName(item.Hint);
      // An unnamed item at index 1 under "MainMenu" gives "MainMenu/1"; an item named "File" gives
      // "MainMenu/File".
      const QString path = where + u'/' + (name.isEmpty() ? QString::number(i) : name);
      // A caption of exactly "-" is not offered for translation.
      if (item.Caption != QStringLiteral("-"))
        Text(path, QStringLiteral("Caption"), QStringLiteral("Menu item; & marks the access key"), item.Caption,
             TTextKind::AccessKey);
      TAuActions actions;
      // The item's click actions are encoded in its Hint. They are decoded and walked, and
      // re-encoded into Hint only when the visitor changed one and encoding succeeds; otherwise
      // the Hint stays as it was.
      if (HintToActions(item.Hint, actions)) {
        const TAuActions before = actions;
        Actions(path, QStringLiteral("OnClickActions"), actions);
        QString hint;
        if (!(actions == before) && ActionsToHint(name, actions, hint)) item.Hint = hint;
      }
      Menu(path, item.Items);
    }
  }

  void Payload(const QString& where, TAuObject& object) {
    if (!object.Payload) return;
    TObjectPayload& p = *object.Payload;
    // The type name feeds the default translator comment, "<type> caption".
    const QString kind = GetObjectTypeName(object.ObjectType);
    const QString caption = QStringLiteral("%1 caption").arg(kind);
    auto field = [&](QString& text, const char* name, const QString& comment, TTextKind k = TTextKind::Text) {
      Text(where, QLatin1String(name), comment, text, k, &object);
    };
    switch (p.Kind()) {
      case otPanel:
        field(static_cast<TPanelPayload&>(p).PanelBack.Caption, "Caption", caption);
        break;
      case otTabSheet:
        field(static_cast<TTabSheetPayload&>(p).Caption, "Caption",
              QStringLiteral("Tab caption; & marks the access key"), TTextKind::AccessKey);
        break;
      case otGroupBox:
        field(static_cast<TGroupBoxPayload&>(p).Caption, "Caption", caption);
        break;
      case otStandardButton:
        field(static_cast<TStandardButtonPayload&>(p).Caption, "Caption",
              QStringLiteral("Button caption; & marks the access key"), TTextKind::AccessKey);
        break;
      case otImageButton:
        field(static_cast<TImageButtonPayload&>(p).Caption, "Caption",
              QStringLiteral("Button caption; & marks the access key"), TTextKind::AccessKey);
        break;
      case otSimpleText:
        field(static_cast<TSimpleTextPayload&>(p).Caption, "Caption",
              QStringLiteral("Label; & marks the access key of the next control"), TTextKind::AccessKey);
        break;
      case otMultilineText:
        field(static_cast<TMultilineTextPayload&>(p).Caption, "Caption", caption);
        break;
      case otMemo:
        field(static_cast<TMemoPayload&>(p).Lines, "Lines", QStringLiteral("Memo text"));
        break;
      case otRichText: {
        auto& rich = static_cast<TRichTextPayload&>(p);
        // An empty document is skipped, matching the rule Text applies to empty texts.
        if (rich.Document.isEmpty()) break;
        TTextPlace place;
        // The place is built here rather than in Text because rich texts bypass VisitLines and its
        // line-break handling.
        place.Context = Page + u'/' + where + QStringLiteral("/Document");
        place.Reference = Page + u':' + where;
        place.Comment = QStringLiteral("Rich text; the formatting of its first paragraph is kept");
        place.Kind = TTextKind::Rich;
        place.Object = &object;
        VisitRich(place, rich, Visit);
        break;
      }
      case otFadeButton:
        field(static_cast<TFadeButtonPayload&>(p).Caption, "Caption", caption);
        break;
      case otLabel:
        field(static_cast<TFadeLabelPayload&>(p).Caption, "Caption", caption);
        break;
      case otText:
        field(static_cast<TFadeTextPayload&>(p).Lines, "Lines", QStringLiteral("FadeText lines"));
        break;
      case otShape:
        field(static_cast<TShapePayload&>(p).Caption, "Caption", caption);
        break;
      case otBalloon:
        field(static_cast<TBalloonPayload&>(p).Caption, "Caption", caption);
        break;
      case otNote:
        field(static_cast<TNotePayload&>(p).Caption, "Caption", caption);
        break;
      case otPDFReader:
        field(static_cast<TPDFReaderPayload&>(p).FileName, "FileName",
              QStringLiteral("PDF document (a file of this language may replace it)"), TTextKind::File);
        break;
      case otMediaPlayer:
        field(static_cast<TMediaPlayerPayload&>(p).MediaFile, "MediaFile",
              QStringLiteral("Media file (a file of this language may replace it)"), TTextKind::File);
        break;
      case otWebBrowser:
        field(static_cast<TWebBrowserPayload&>(p).URL, "URL",
              QStringLiteral("Web page (a page of this language may replace it)"), TTextKind::File);
        break;
      default:
        break;
    }
  }

  void Object(const QString& where, TAuObject& object) {
    // An object's texts are visited in a fixed order: hint, payload, the six action lists, popup
    // menu, then children depth first. That order sets the order of collected entries.
    Text(where, QStringLiteral("Hint"), QStringLiteral("Tooltip of %1").arg(GetObjectTypeName(object.ObjectType)),
         object.Hint, TTextKind::Text, &object);
    Payload(where, object);
    static const char* const Lists[] = {"OnClickActions", "OnDblClickActions",  "OnEnterActions",
                                        "OnLeaveActions", "OnMouseDownActions", "OnMouseUpActions"};
    TAuActions* lists[] = {&object.OnClickActions, &object.OnDblClickActions,  &object.OnEnterActions,
                           &object.OnLeaveActions, &object.OnMouseDownActions, &object.OnMouseUpActions};
    // 6 is the length of both Lists and lists, which pair by index.
    for (int i = 0; i < 6; ++i) Actions(where, QLatin1String(Lists[i]), *lists[i]);
    Menu(where + QStringLiteral("/PopupMenu"), object.PopupMenu);
    for (auto& child : object.Objects) {
      if (!child) continue;
      // Children of Root, or at an empty path, are named only by their own name; deeper ones get
      // the parent path, " - " and their name.
      Object(where.isEmpty() || &object == Root ? child->ObjectName : where + ObjectSeparator + child->ObjectName,
             *child);
    }
  }

  // Set by WalkPageTexts to the page panel; it stays null for the settings walk.
  const TAuObject* Root = nullptr;
};
}  // namespace

namespace {
// Declared ahead so that WalkSettingsTexts can call it before its definition.
void WalkLoginTexts(TWalker& w, TMenuProject& project);
}

void WalkSettingsTexts(TMenuProject& project, const TTextVisitor& visit) {
  // Every settings text has a context starting with "Project/".
  TWalker w{visit, QStringLiteral("Project")};
  w.Text({}, QStringLiteral("AppTitle"), QStringLiteral("Title of the menu and caption of its messages"),
         project.AppTitle);
  // The login's texts only where the menu asks for a login.
  if (project.SecurityType != stNone) WalkLoginTexts(w, project);
  w.Actions({}, QStringLiteral("OnStartActions"), project.OnStartActions);
  w.Actions({}, QStringLiteral("OnExitActions"), project.OnExitActions);
}

namespace {
void WalkLoginTexts(TWalker& w, TMenuProject& project) {
  w.Text({}, QStringLiteral("SecurityTitle"), QStringLiteral("Login prompt"), project.SecurityTitle);
  w.Text({}, QStringLiteral("SecurityUserAuthLabel"), QStringLiteral("Login: label of the user name"),
         project.SecurityUserAuthLabel);
  w.Text({}, QStringLiteral("SecurityPasswordLabel"), QStringLiteral("Login: label of the password"),
         project.SecurityPasswordLabel);
  w.Text({}, QStringLiteral("SecurityErrorMessage"), QStringLiteral("Login: message after a failed login"),
         project.SecurityErrorMessage);
  w.Text({}, QStringLiteral("SecurityOKButtonCaption"), QStringLiteral("Login: confirm button"),
         project.SecurityOKButtonCaption);
  w.Text({}, QStringLiteral("SecurityCancelButtonCaption"), QStringLiteral("Login: cancel button"),
         project.SecurityCancelButtonCaption);
}
}  // namespace

void WalkPageTexts(const QString& pageName, TPageData& page, const TTextVisitor& visit) {
  TWalker w{visit, pageName};
  w.Text({}, QStringLiteral("Caption"), QStringLiteral("Page title"), page.Caption);
  w.Menu(QStringLiteral("MainMenu"), page.MainMenu);
  for (size_t i = 0; i < page.StatusBar.Panels.size(); ++i)
    w.Text(QStringLiteral("StatusBar - Panel[%1]").arg(i), QStringLiteral("Text"), QStringLiteral("Status bar text"),
           page.StatusBar.Panels[i].Text);
  w.Actions({}, QStringLiteral("OnShowActions"), page.OnShowActions);
  w.Actions({}, QStringLiteral("OnCloseActions"), page.OnCloseActions);
  if (page.PanelObject) {
    // The page panel's children are named from the page; the panel itself by its own name.
    w.Root = page.PanelObject.get();
    const QString name =
        page.PanelObject->ObjectName.isEmpty() ? QStringLiteral("PagePanel") : page.PanelObject->ObjectName;
    w.Object(name, *page.PanelObject);
  }
}

bool CollectProjectTexts(std::vector<TMenuText>& texts, QString& error) {
  texts.clear();
  // The object pointers would outlive the pages read here.
  auto collect = [&](const TTextPlace& place, QString& text) {
    // The visitor leaves text unchanged, so nothing is ever written back to the project.
    texts.push_back({place, text});
    texts.back().Place.Object = nullptr;
  };
  WalkSettingsTexts(Project, collect);
  for (const auto& form : Project.Forms) {
    // Each page is read into a fresh local copy, so the walk touches only that copy.
    TPageData page;
    TError readError;
    // The first unreadable page stops the collection, and texts then holds only what was gathered
    // before it.
    if (!LoadFormData(*form, page, &readError)) {
      error = QStringLiteral("page \"%1\" cannot be read: %2").arg(form->FormName, readError.Message());
      return false;
    }
    WalkPageTexts(form->FormName, page, collect);
  }
  return true;
}
