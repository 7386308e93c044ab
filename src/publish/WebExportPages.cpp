/*
 * Turns one page of the project into the JSON that the browser runtime draws. Write first gathers
 * what the page's set-text and set-image actions can put on its objects, including those in every
 * page's menu bar. It then builds a live snapshot of the page with the real object controls,
 * writes the page's own settings and walks its objects through Object. Object places each visible
 * object relative to its parent and adds its events and popup menu. Painted kinds and panels go to
 * Painted (pictures of the control, fade settings, one look per text or picture an action sets,
 * animation frames, slides); other kinds go to Standard, which writes the properties the runtime
 * rebuilds in HTML. Pictures pass through FFiles and are finished before Write returns. FChanges
 * and FClient are valid only while Write runs.
 */
#include "publish/WebExportPages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/KindFacts.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/Containers.h"
#include "objects/FadingKinds.h"
#include "objects/GraphicControl.h"
#include "objects/MenuBuilder.h"
#include "objects/PageRender.h"
#include "objects/Rtf.h"
#include "publish/WebAccess.h"
#include "publish/WebExportSharp.h"
#include "publish/WebExportSupport.h"
#include "render/AAControls.h"
#include "render/PaintedMultiline.h"
#include "render/PictureDecode.h"
#include "render/ShapeAnimation.h"
#include "render/SlideShow.h"

// What the actions of a page change on one of its objects: the texts and pictures it may be given.
struct TWebPageWriter::TChanges {
  // The distinct texts that set-text actions give the object, in the order first met.
  QStringList Texts;
  // The distinct PictureKey values that set-image actions give the object; "0" stands for an
  // action that clears the picture.
  QStringList PictureKeys;
  std::vector<TPicture> Pictures;  // in the order of PictureKeys
};

namespace {

// The most looks an object gets when text and picture pairs are drawn; the variant list itself
// stops at twice this number.
constexpr int MaxVariants = 48;
// The seed given to the effect text's random generator before each animation frame, so repeated
// exports draw the same frames.
constexpr uint32_t FrameSeed = 0x4d56;

// Returns the payload only when its kind matches the object's type and the cast succeeds;
// otherwise null, so a payload of another kind is ignored.
template <class P>
P* PayloadAs(TAuObject& object) {
  return object.Payload && object.Payload->Kind() == object.ObjectType ? dynamic_cast<P*>(object.Payload.get())
                                                                       : nullptr;
}

// The key of a picture an action sets: "0" for none, else a digest of its bytes.
QString PictureKey(const std::optional<TPicture>& picture) {
  // The kind byte is hashed ahead of the data, so equal bytes of different picture kinds get
  // different keys; the key is the first 16 hex digits of the SHA-1.
  if (!picture || picture->IsEmpty()) return QStringLiteral("0");
  QCryptographicHash hash(QCryptographicHash::Sha1);
  const char kind = static_cast<char>(picture->Kind);
  hash.addData(QByteArrayView(&kind, 1));
  hash.addData(picture->Data);
  return QString::fromLatin1(hash.result().toHex().left(16));
}

// The object of a page with this full path name, as the player looks it up.
TAuObject* FindByPath(TAuObject& object, const QString& prefix, const QString& name) {
  // Paths join object names with " - ": a button "OK" inside a panel "Box" is "Box - OK".
  const QString path = prefix.isEmpty() ? object.ObjectName : prefix + QStringLiteral(" - ") + object.ObjectName;
  if (path == name) return &object;
  for (auto& child : object.Objects)
    if (TAuObject* found = FindByPath(*child, path, name)) return found;
  return nullptr;
}

// The page panel's own name is not part of any path: the search starts at its children with an
// empty prefix.
TAuObject* FindByPath(TAuObject& panel, const QString& name) {
  for (auto& child : panel.Objects)
    if (TAuObject* found = FindByPath(*child, QString(), name)) return found;
  return nullptr;
}

// Every action list reachable from the lists of a page, nested lists and menu items included.
void ForEachAction(const TAuActions& actions, const std::function<void(const TAuAction&)>& f, int depth = 0) {
  // Nesting deeper than StreamLimits::MaxDepth is not walked.
  if (depth > StreamLimits::MaxDepth) return;
  for (const TAuAction& a : actions.Actions) {
    f(a);
    // Actions1 and Actions2 are an action's nested lists, such as the yes and no branches of a
    // message.
    ForEachAction(a.Actions1, f, depth + 1);
    ForEachAction(a.Actions2, f, depth + 1);
  }
}

void ForEachMenuAction(const std::vector<TMenuItem>& items, const std::function<void(const TAuAction&)>& f,
                       int depth = 0) {
  if (depth > StreamLimits::MaxDepth) return;
  for (const TMenuItem& item : items) {
    TAuActions actions;
    // A menu item's actions are stored in its Hint; an item whose hint does not decode gives none,
    // but its submenu is still walked.
    if (HintToActions(item.Hint, actions)) ForEachAction(actions, f);
    ForEachMenuAction(item.Items, f, depth + 1);
  }
}

void ForEachObjectAction(const TAuObject& object, const std::function<void(const TAuAction&)>& f) {
  // The six mouse and event lists of each object, then its popup menu, then all its children in
  // turn.
  for (const TAuActions* list : {&object.OnClickActions, &object.OnDblClickActions, &object.OnEnterActions,
                                 &object.OnLeaveActions, &object.OnMouseDownActions, &object.OnMouseUpActions})
    ForEachAction(*list, f);
  ForEachMenuAction(object.PopupMenu, f);
  for (const auto& child : object.Objects) ForEachObjectAction(*child, f);
}

// Draws the windowless control on a canvas of its size at the given ratio, clipped to the canvas.
QImage PaintGraphic(TGraphicControl& g, qreal ratio = 1) {
  QImage image = SharpCanvas(g.size(), ratio);
  {
    QPainter p(&image);
    p.setClipRect(image.rect());
    g.Paint(p);
  }
  return image;
}

// A windowed control's own painting without its windowed children; for a panel, its client's
// background too, with the windowless objects on it left out.
QImage PaintBackground(TAuControl& control, qreal ratio = 1) {
  QWidget* w = control.Widget();
  QImage image = SharpCanvas(w->size(), ratio);
  // Leaving out DrawChildren keeps the windowed children out of the picture.
  w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  QWidget* client = control.ChildHost();
  // The client is drawn separately only when it is a direct child widget distinct from the control
  // itself.
  if (client && client != w && client->parentWidget() == w) {
    std::vector<TGraphicControl*> hidden;
    if (TGraphicHost* host = TGraphicHost::Find(client))
      for (TGraphicControl* g : host->Controls())
        if (g->IsShown()) {
          // Only controls shown before are hidden and later shown again, so controls that were
          // already hidden stay hidden.
          g->SetShown(false);
          hidden.push_back(g);
        }
    // The client is drawn at its own position inside the control, so a border or caption area
    // around it stays as painted above.
    client->render(&image, client->pos(), QRegion(), QWidget::DrawWindowBackground);
    for (TGraphicControl* g : hidden) g->SetShown(true);
  }
  return image;
}

// Where a control is, in the page client's coordinates.
QRect PageRect(TAuControl& control, QWidget* client) {
  // A windowed control maps its widget's origin; a windowless one maps its geometry from its host
  // widget, and without a host its geometry is used as it is.
  if (QWidget* w = control.Widget()) return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
  QWidget* host = control.HostWidget();
  const QRect g = control.Geometry();
  return host ? QRect(host->mapTo(client, g.topLeft()), g.size()) : g;
}

// The point that the children's coordinates start from: the origin of the child host when there is
// one, otherwise the control's own top-left corner.
QPoint ChildOrigin(TAuControl& control, QWidget* client) {
  QWidget* host = control.ChildHost();
  return host ? host->mapTo(client, QPoint(0, 0)) : PageRect(control, client).topLeft();
}

// Any alignment other than right-justify or center is written as "left".
QString AlignmentName(TAlignment a) {
  return a == taRightJustify ? QStringLiteral("right")
         : a == taCenter     ? QStringLiteral("center")
                             : QStringLiteral("left");
}

// For example, "\docs\guide.pdf" becomes "docs/guide.pdf", which is how the file is looked up
// under the project folder and named in findings.
QString Display(const QString& stored) {
  QString s = stored;
  s.replace(u'\\', u'/');
  while (s.startsWith(u'/')) s.remove(0, 1);
  return s;
}

}  // namespace

// FFiles writes its picture files into the output folder.
TWebPageWriter::TWebPageWriter(QString outputFolder, QString projectFolder, TWebExportReport& report)
    : FOut(std::move(outputFolder)), FProject(std::move(projectFolder)), FReport(report), FFiles(FOut) {}

void TWebPageWriter::Issue(TWebExportIssue::TLevel level, const QString& where, const QString& text) {
  FReport.Issues.push_back({level, where, text});
}

QString TWebPageWriter::Picture(const QImage& image) { return FFiles.Add(image); }

// The result is a single URL string when the picture at twice the size adds no detail or is stored
// as the same file; otherwise it is an array [normal, sharp], so the runtime must accept both
// forms.
QJsonValue TWebPageWriter::Sharp(const std::function<QImage(qreal)>& paint) {
  const QImage one = paint(1);
  const QString url = Picture(one);
  // When the normal picture gives no URL, that empty value is returned and no sharp version is
  // drawn.
  if (url.isEmpty()) return url;
  const QImage two = paint(WebSharp::Ratio);
  if (!AddsDetail(one, two)) return url;
  const QString sharp = Picture(two);
  if (sharp.isEmpty() || sharp == url) return url;
  FSharp.insert(sharp);
  return QJsonArray{url, sharp};
}

QString TWebPageWriter::FileReference(const QString& stored, const QString& where, const QString& what,
                                      bool mustExist) {
  // Both an address with a scheme and an empty value give an empty result; callers that need to
  // tell the two apart check the scheme again.
  QString scheme;
  const QString url = WebFileUrl(stored, &scheme);
  // Any stored value that WebFileUrl reads as an address with a scheme is refused here, since only
  // the menu's own files are opened this way.
  if (!scheme.isEmpty()) {
    Issue(TWebExportIssue::Refused, where,
          QStringLiteral("The %1 \"%2\" names a \"%3:\" address; a menu opens only its own files and http, https "
                         "and mailto addresses.")
              .arg(what, stored, scheme));
    return {};
  }
  if (url.isEmpty()) return {};
  // A missing file only draws a warning: its URL is still returned and the action is still
  // written.
  if (mustExist && !QFileInfo::exists(QDir(FProject).filePath(Display(stored))))
    Issue(TWebExportIssue::Warning, where,
          QStringLiteral("The %1 \"%2\" is not in the project folder.").arg(what, Display(stored)));
  return url;
}

// Each command the runtime knows becomes an object with "c" naming it. A command that is not
// listed, lacks its first parameter or was refused is dropped (continue skips the append), so the
// list holds only what a browser can do.
QJsonArray TWebPageWriter::Actions(const TAuActions& actions, const QString& where) {
  QJsonArray list;
  for (const TAuAction& a : actions.Actions) {
    QJsonObject j;
    switch (a.Command) {
      case ctOpenRunFile: {
        if (a.Param1.isEmpty()) continue;
        const QString url = FileReference(a.Param1, where, QStringLiteral("file"));
        if (url.isEmpty()) continue;
        const QString name = Display(a.Param1);
        const bool program = IsExecutableFile(name);
        if (program)
          Issue(TWebExportIssue::Warning, where,
                QStringLiteral("A browser cannot start the program \"%1\"; the menu names its place on the medium "
                               "instead.")
                    .arg(name));
        else if (!BrowserShowsFile(name))
          Issue(TWebExportIssue::Note, where,
                QStringLiteral("A browser does not show \"%1\" itself; it offers to download or open it.").arg(name));
        // A browser passes nothing to a program and knows no working folder: a page keeps its query
        // and fragment, a PDF document its fragment, and whatever else is given is left out.
        const QString parameters = a.Param2.trimmed();
        // WebOpenParameters returns the part of the parameters a browser keeps, and it is added
        // straight to the URL below; a program gets nothing added.
        const QString appended = program ? QString() : WebOpenParameters(name, parameters);
        if (!appended.isEmpty())
          Issue(TWebExportIssue::Note, where,
                QStringLiteral("The parameters \"%1\" of \"%2\" are added to its address.").arg(parameters, name));
        else if (!parameters.isEmpty())
          Issue(program ? TWebExportIssue::Note : TWebExportIssue::Warning, where,
                QStringLiteral("The parameters \"%1\" of \"%2\" are left out: %3")
                    .arg(parameters, name,
                         program ? QStringLiteral("a browser passes no parameters to a program.")
                                 : QStringLiteral("a browser opens a file without parameters; only \"?\" and \"#\" "
                                                  "after a web page and \"#\" after a PDF document are kept.")));
        // Whatever working folder is given, it only produces a note.
        if (!a.Param3.trimmed().isEmpty())
          Issue(TWebExportIssue::Note, where,
                QStringLiteral("The default directory \"%1\" of \"%2\" is left out: a browser opens files without "
                               "one.")
                    .arg(Display(a.Param3), name));
        // "program" tells the runtime to name the file's place on the medium rather than open it.
        j = {{QStringLiteral("c"), QStringLiteral("open")},
             {QStringLiteral("url"), url + appended},
             {QStringLiteral("name"), name},
             {QStringLiteral("program"), program}};
        break;
      }
      case ctVisitWebsite: {
        if (a.Param1.isEmpty()) continue;
        QString scheme;
        // WebSiteUrl returns empty when it rejects an address; the scheme it reports picks which
        // of the two messages is used.
        const QString url = WebSiteUrl(a.Param1, &scheme);
        if (url.isEmpty()) {
          Issue(TWebExportIssue::Refused, where,
                scheme.isEmpty() ? QStringLiteral("\"%1\" is not a web address.").arg(a.Param1)
                                 : QStringLiteral("The address \"%1\" uses \"%2:\"; a menu visits only http and https "
                                                  "addresses.")
                                       .arg(a.Param1, scheme));
          continue;
        }
        j = {{QStringLiteral("c"), QStringLiteral("web")}, {QStringLiteral("url"), url}};
        break;
      }
      case ctSendEmail: {
        if (a.Param1.isEmpty()) continue;
        const QString url = WebMailUrl(a.Param1);
        if (url.isEmpty()) {
          Issue(TWebExportIssue::Refused, where, QStringLiteral("\"%1\" is not an e-mail address.").arg(a.Param1));
          continue;
        }
        j = {{QStringLiteral("c"), QStringLiteral("mail")}, {QStringLiteral("url"), url}};
        break;
      }
      case ctPrintDocument: {
        if (a.Param1.isEmpty()) continue;
        const QString url = FileReference(a.Param1, where, QStringLiteral("document"));
        if (url.isEmpty()) continue;
        const QString name = Display(a.Param1);
        // "how" is "picture" when MenuPrintsFile accepts the file, "open" when a browser shows it,
        // and "none" otherwise.
        QString how = QStringLiteral("picture");
        if (!MenuPrintsFile(name)) {
          how = BrowserShowsFile(name) ? QStringLiteral("open") : QStringLiteral("none");
          Issue(TWebExportIssue::Warning, where,
                how == u"open" ? QStringLiteral("A browser cannot print \"%1\" by itself: the menu opens it and the "
                                                "user prints it with the browser's Print command.")
                                     .arg(name)
                               : QStringLiteral("A browser cannot print \"%1\"; the menu names its place on the "
                                                "medium instead.")
                                     .arg(name));
        }
        j = {{QStringLiteral("c"), QStringLiteral("print")},
             {QStringLiteral("url"), url},
             {QStringLiteral("name"), name},
             {QStringLiteral("how"), how}};
        break;
      }
      case ctBrowse: {
        // An empty folder parameter gives an empty URL, which becomes "./", the folder of
        // index.html.
        QString url = FileReference(a.Param1, where, QStringLiteral("folder"));
        QString scheme;
        // The scheme is checked again because FileReference returns empty both for a refused
        // address and for an empty value, and only a refused address drops the action.
        WebFileUrl(a.Param1, &scheme);
        if (!scheme.isEmpty()) continue;
        j = {{QStringLiteral("c"), QStringLiteral("browse")},
             {QStringLiteral("url"), url.isEmpty() ? QStringLiteral("./") : url + u'/'},
             {QStringLiteral("name"), Display(a.Param1)}};
        break;
      }
      case ctShowMessage:
        if (a.Param1.isEmpty()) continue;
        // The yes and no branches are converted recursively with the same place for findings;
        // "kind" is OptionInt as stored.
        j = {{QStringLiteral("c"), QStringLiteral("message")},
             {QStringLiteral("text"), a.Param1},
             {QStringLiteral("kind"), a.OptionInt},
             {QStringLiteral("yes"), Actions(a.Actions1, where)},
             {QStringLiteral("no"), Actions(a.Actions2, where)}};
        break;
      case ctExit:
        j = {{QStringLiteral("c"), QStringLiteral("exit")}};
        break;
      case ctPlaySound:
      case ctPlayBackMusic: {
        if (a.Param1.isEmpty()) continue;
        const QString url = FileReference(a.Param1, where, QStringLiteral("sound"));
        if (url.isEmpty()) continue;
        if (MediaElementOf(Display(a.Param1)) == TMediaElement::None)
          Issue(TWebExportIssue::Warning, where,
                QStringLiteral("Browsers may not play the sound \"%1\" (they play WAV, MP3, OGG, M4A and similar).")
                    .arg(Display(a.Param1)));
        // FSound is set even for a sound that browsers may not play.
        FSound = true;
        j = {{QStringLiteral("c"), a.Command == ctPlaySound ? QStringLiteral("sound") : QStringLiteral("music")},
             {QStringLiteral("url"), url},
             {QStringLiteral("loop"), a.OptionBool}};
        break;
      }
      case ctStopSound:
        j = {{QStringLiteral("c"), QStringLiteral("stopSound")}};
        break;
      case ctStopBackMusic:
        j = {{QStringLiteral("c"), QStringLiteral("stopMusic")}};
        break;
      case ctClosePage:
        j = {{QStringLiteral("c"), QStringLiteral("close")}};
        break;
      case ctShowPage:
      case ctShowPageModal: {
        // An unknown page name draws a warning but the action is still written, with page -1.
        const int page = Project.FindForm(a.Param1);
        if (page < 0) Issue(TWebExportIssue::Warning, where, QStringLiteral("No page is named \"%1\".").arg(a.Param1));
        j = {{QStringLiteral("c"), a.Command == ctShowPage ? QStringLiteral("show") : QStringLiteral("modal")},
             {QStringLiteral("page"), page},
             {QStringLiteral("anyKey"), a.OptionBool},
             {QStringLiteral("after"), a.OptionInt}};
        // Only the modal form carries "then", the actions run after the page closes.
        if (a.Command == ctShowPageModal) j.insert(QStringLiteral("then"), Actions(a.Actions1, where));
        break;
      }
      case ctGoToPage: {
        const int page = Project.FindForm(a.Param1);
        if (page < 0) Issue(TWebExportIssue::Warning, where, QStringLiteral("No page is named \"%1\".").arg(a.Param1));
        j = {{QStringLiteral("c"), QStringLiteral("goto")}, {QStringLiteral("page"), page}};
        break;
      }
      case ctSetObjectText:
        // The target is the object path that FindByPath matches, as collected in Write.
        j = {{QStringLiteral("c"), QStringLiteral("text")},
             {QStringLiteral("text"), a.Param1},
             {QStringLiteral("target"), a.Param2}};
        break;
      case ctSetObjectImage:
        // "pic" uses the same keys as the "p" of each variant that Painted writes, so the runtime
        // can find the look drawn for that picture.
        j = {{QStringLiteral("c"), QStringLiteral("image")},
             {QStringLiteral("target"), a.Param2},
             {QStringLiteral("pic"), PictureKey(a.Picture)}};
        break;
      default:
        continue;
    }
    list.append(j);
  }
  return list;
}

// Each flag is written only when it differs from the usual value, which keeps the data small.
QJsonArray TWebPageWriter::Menu(const std::vector<TMenuItem>& items, const QString& where) {
  QJsonArray menu;
  for (const TMenuItem& item : items) {
    QJsonObject j{{QStringLiteral("cap"), item.Caption}};
    if (!item.Visible) j.insert(QStringLiteral("hidden"), true);
    if (!item.Enabled) j.insert(QStringLiteral("disabled"), true);
    if (item.Checked) j.insert(QStringLiteral("checked"), true);
    if (item.RadioItem) j.insert(QStringLiteral("radio"), item.GroupIndex);
    if (item.AutoCheck) j.insert(QStringLiteral("autoCheck"), true);
    if (item.Default) j.insert(QStringLiteral("default"), true);
    // The item's bitmap is decoded and stored as a picture file; an item whose picture gives no
    // URL gets no "bmp".
    if (!item.Bitmap.IsEmpty())
      if (const QString bitmap = Picture(DecodePicture(item.Bitmap)); !bitmap.isEmpty())
        j.insert(QStringLiteral("bmp"), bitmap);
    if (const QString shortCut = ShortCutToText(item.ShortCut); !shortCut.isEmpty()) {
      j.insert(QStringLiteral("sc"), shortCut);
      // A shortcut that the browser keeps for itself is marked "scKept" and gets a note, since
      // pressing it will not choose the item.
      if (BrowserKeepsShortCut(shortCut)) {
        j.insert(QStringLiteral("scKept"), true);
        Issue(TWebExportIssue::Note, where,
              QStringLiteral("The short cut %1 of the menu item \"%2\" is the browser's own; in a browser only a "
                             "click chooses the item.")
                  .arg(shortCut, CaptionWithoutAccessKeys(item.Caption)));
      }
    }
    // An item with a submenu gets "items" and no actions of its own; a "-" caption is a separator
    // and gets no actions either.
    if (!item.Items.empty()) {
      j.insert(QStringLiteral("items"), Menu(item.Items, where));
    } else if (item.Caption != QLatin1String("-")) {
      TAuActions actions;
      if (HintToActions(item.Hint, actions))
        j.insert(QStringLiteral("acts"),
                 Actions(actions, where + QStringLiteral(": menu item \"") + item.Caption + u'"'));
    }
    menu.append(j);
  }
  return menu;
}

// Empty lists are left out, and each list's findings name the event, as in where + ": click".
QJsonObject TWebPageWriter::Events(const TAuObject& o, const QString& where) {
  QJsonObject events;
  const std::pair<const char*, const TAuActions*> lists[] = {
      {"click", &o.OnClickActions}, {"dbl", &o.OnDblClickActions},   {"enter", &o.OnEnterActions},
      {"leave", &o.OnLeaveActions}, {"down", &o.OnMouseDownActions}, {"up", &o.OnMouseUpActions}};
  for (const auto& [name, list] : lists)
    if (!list->IsEmpty())
      events.insert(QLatin1String(name), Actions(*list, where + QStringLiteral(": ") + QLatin1String(name)));
  return events;
}

// ---- painted objects ----

QJsonObject TWebPageWriter::Look(TAuObject& o, TAuControl& c) {
  // Each drawing below saves the control's state (fader alpha, hover, press) and restores it, so
  // the live control is left as it was found.
  QJsonObject look;
  auto* g = dynamic_cast<TGraphicControl*>(&c);
  switch (o.ObjectType) {
    case otFadeButton: {
      auto* f = dynamic_cast<TAuFadeButton*>(&c);
      if (!f) break;
      // The face fades; caption and picture are drawn over it at full strength.
      look.insert(QStringLiteral("img"), Picture(f->Image().Picture()));
      const int alpha = f->Fader().Alpha();
      f->Fader().Reset(0);
      look.insert(QStringLiteral("content"), Sharp([&](qreal r) { return PaintGraphic(*f, r); }));
      f->Fader().Reset(alpha);
      break;
    }
    case otShape:
    case otBalloon:
    case otNote:
    case otSlideShow:
      // These kinds get their stored image picture as it is, drawn once and not at twice the size.
      if (auto* f = dynamic_cast<TFadePngControl*>(&c))
        look.insert(QStringLiteral("img"), Picture(f->Image().Picture()));
      break;
    case otLabel:
    case otText:
      if (auto* f = dynamic_cast<TFadingControl*>(&c)) {
        // Drawn at full strength; the browser applies the opacity.
        const int alpha = f->Fader().Alpha();
        f->Fader().Reset(100);
        look.insert(QStringLiteral("img"), Sharp([&](qreal r) { return PaintGraphic(*f, r); }));
        f->Fader().Reset(alpha);
      }
      break;
    case otImageButton:
      if (g) {
        look.insert(QStringLiteral("img"), Sharp([&](qreal r) { return PaintGraphic(*g, r); }));
        // A disabled button gets only its resting look.
        if (o.Enable) {
          const QPointF at(1, 1);
          QEnterEvent enter(at, at, at);
          // The handlers are called directly with made-up events at (1, 1). "over" is drawn after
          // the enter event, and "down" after the press while still hovered.
          g->enterEvent(&enter);
          look.insert(QStringLiteral("over"), Sharp([&](qreal r) { return PaintGraphic(*g, r); }));
          QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
          g->mousePressEvent(&press);
          look.insert(QStringLiteral("down"), Sharp([&](qreal r) { return PaintGraphic(*g, r); }));
          QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
          // Release and leave bring the button back to rest before the next object or variant is
          // drawn.
          g->mouseReleaseEvent(&release);
          QEvent leave(QEvent::Leave);
          g->leaveEvent(&leave);
        }
      }
      break;
    case otPanel:
      // A panel is drawn as its background only; its objects are written as children.
      look.insert(QStringLiteral("img"), Sharp([&](qreal r) { return PaintBackground(c, r); }));
      break;
    default:
      // Any other windowless control is drawn with its current state.
      if (g) look.insert(QStringLiteral("img"), Sharp([&](qreal r) { return PaintGraphic(*g, r); }));
      break;
  }
  return look;
}

namespace {

// Puts a text on an object as the set-text action does, without a fade.
void ApplyText(TAuObject& o, TAuControl& c, const QString& text) {
  // Kinds with a payload caption are changed in the record and then told of the change; fading
  // kinds show the text through ShowCaption and return early. Other kinds are left unchanged.
  switch (o.ObjectType) {
    case otPanel:
      if (auto* p = PayloadAs<TPanelPayload>(o)) p->PanelBack.Caption = text;
      break;
    case otImageButton:
      if (auto* p = PayloadAs<TImageButtonPayload>(o)) p->Caption = text;
      break;
    case otSimpleText:
      if (auto* p = PayloadAs<TSimpleTextPayload>(o)) p->Caption = text;
      break;
    case otMultilineText:
      if (auto* p = PayloadAs<TMultilineTextPayload>(o)) p->Caption = text;
      break;
    case otLabel:
    case otText:
    case otShape:
    case otBalloon:
    case otNote:
      if (auto* f = dynamic_cast<TFadingControl*>(&c)) f->ShowCaption(text);
      return;
    default:
      return;
  }
  c.RecordChanged(TRecordChange::Payload);
}

// The text an object shows now, read from its payload (for otText, its Lines); empty for kinds
// that take no text or whose payload does not match.
QString TextOf(TAuObject& o) {
  switch (o.ObjectType) {
    case otPanel:
      if (auto* p = PayloadAs<TPanelPayload>(o)) return p->PanelBack.Caption;
      break;
    case otImageButton:
      if (auto* p = PayloadAs<TImageButtonPayload>(o)) return p->Caption;
      break;
    case otSimpleText:
      if (auto* p = PayloadAs<TSimpleTextPayload>(o)) return p->Caption;
      break;
    case otMultilineText:
      if (auto* p = PayloadAs<TMultilineTextPayload>(o)) return p->Caption;
      break;
    case otLabel:
      if (auto* p = PayloadAs<TFadeLabelPayload>(o)) return p->Caption;
      break;
    case otText:
      if (auto* p = PayloadAs<TFadeTextPayload>(o)) return p->Lines;
      break;
    case otShape:
      if (auto* p = PayloadAs<TShapePayload>(o)) return p->Caption;
      break;
    case otBalloon:
      if (auto* p = PayloadAs<TBalloonPayload>(o)) return p->Caption;
      break;
    case otNote:
      if (auto* p = PayloadAs<TNotePayload>(o)) return p->Caption;
      break;
    default:
      break;
  }
  return {};
}

// The same kinds that ApplyText can change.
bool TakesText(TObjectType kind) {
  switch (kind) {
    case otPanel:
    case otImageButton:
    case otSimpleText:
    case otMultilineText:
    case otLabel:
    case otText:
    case otShape:
    case otBalloon:
    case otNote:
      return true;
    default:
      return false;
  }
}

// Only image and shape payloads hold a picture; any other kind gives an empty TPicture.
TPicture PictureOf(TAuObject& o) {
  if (auto* p = PayloadAs<TImagePayload>(o)) return p->Picture;
  if (auto* p = PayloadAs<TShapePayload>(o)) return p->Picture;
  return {};
}

// For a shape the image-payload cast fails on the kind check, so the shape control's ChangePicture
// is used instead.
void ApplyPicture(TAuObject& o, TAuControl& c, const TPicture& picture) {
  if (auto* p = PayloadAs<TImagePayload>(o)) {
    p->Picture = picture;
    c.RecordChanged(TRecordChange::Payload);
  } else if (auto* shape = dynamic_cast<TAuShape*>(&c)) {
    shape->ChangePicture(picture);
  }
}

// The value an effect-text animation style drives, read from and written to the record.
int AnimValueOf(const TFont& font, const TAAEffect& effect, int style) {
  // Style 1 is the font size, 2 the angle, 3 spray and 4 blur; every other style reads as 0.
  switch (style) {
    case 1:
      return font.Size;
    case 2:
      return effect.Angle;
    case 3:
      return effect.Spray;
    case 4:
      return effect.Blur;
    default:
      return 0;
  }
}

void SetAnimValue(TFont& font, TAAEffect& effect, int style, int value) {
  switch (style) {
    case 1:
      // Values are clamped to the field's range: a spray of 150 becomes 100, the angle fits into
      // 16 bits, and a size never goes below 0.
      font.Size = std::max(value, 0);
      break;
    case 2:
      effect.Angle = static_cast<int16_t>(std::clamp(value, -32768, 32767));
      break;
    case 3:
      effect.Spray = static_cast<uint8_t>(std::clamp(value, 0, 100));
      break;
    case 4:
      effect.Blur = static_cast<uint8_t>(std::clamp(value, 0, 100));
      break;
    default:
      break;
  }
}

// Frames an animation of a drawn property takes at most; between them the nearest is shown.
constexpr int MaxAnimFrames = 16;

}  // namespace

// Writes what a painted object or panel looks like and how it moves. That is its base look and
// fade settings, one extra look for each text or picture the page's actions can give it, and the
// frames or settings of its animations and slides.
void TWebPageWriter::Painted(TAuObject& o, TAuControl& c, const QString& path, QJsonObject& json) {
  json.insert(QStringLiteral("look"), Look(o, c));
  if (TFadingControl* f = dynamic_cast<TFadingControl*>(&c)) {
    const TFadeParam& p = f->FadeParam();
    json.insert(QStringLiteral("fade"), QJsonObject{{QStringLiteral("normal"), p.NormalAlpha},
                                                    {QStringLiteral("mouse"), p.MouseAlphaEnabled},
                                                    {QStringLiteral("over"), p.MouseOverAlpha},
                                                    {QStringLiteral("down"), p.MouseDownAlpha},
                                                    {QStringLiteral("fade"), p.Fade},
                                                    {QStringLiteral("in"), p.FadeInStep},
                                                    {QStringLiteral("out"), p.FadeOutStep}});
  }

  // The looks the page's actions can give it: each text and picture they set, and their pairs.
  const auto it = FChanges->constFind(path);
  // Only objects that some action targets, and that can take a text or are images, get variants.
  if (it != FChanges->cend() && (TakesText(o.ObjectType) || o.ObjectType == otImage)) {
    const TChanges& changes = it.value();
    // Index 0 in both lists stands for leaving that part unchanged: the object's own text or
    // picture.
    QStringList texts{QString()};
    if (TakesText(o.ObjectType)) texts << changes.Texts;
    QStringList keys{QString()};
    std::vector<TPicture> pictures{TPicture()};
    // Only images and shapes take pictures; every other kind keeps just index 0 of the keys.
    if (o.ObjectType == otImage || o.ObjectType == otShape) {
      keys << changes.PictureKeys;
      pictures.insert(pictures.end(), changes.Pictures.begin(), changes.Pictures.end());
    }
    // For example, an original text plus 3 set texts with an original picture plus 12 keys gives 4
    // × 13 = 52 > 48. Then no pairs are drawn, only the 3 + 12 = 15 looks that change one of the
    // two.
    const bool pairs = qsizetype(texts.size()) * keys.size() <= MaxVariants;
    if (!pairs)
      Issue(TWebExportIssue::Note, FPageName + QStringLiteral(" - ") + path,
            QStringLiteral("Actions give this object more than %1 looks; a text and a picture set one after the other "
                           "show only the later of the two.")
                .arg(MaxVariants));
    const QString text0 = TextOf(o);
    const TPicture picture0 = PictureOf(o);
    QJsonArray variants;
    for (qsizetype t = 0; t < texts.size(); ++t)
      for (qsizetype k = 0; k < keys.size(); ++k) {
        // The (0, 0) look is the base "look" already written; without pairs, looks that change
        // both text and picture are skipped.
        if ((t == 0 && k == 0) || (!pairs && t != 0 && k != 0)) continue;
        if (variants.size() >= MaxVariants * 2) break;
        // Every variant sets both text and picture from scratch, so it never carries over the
        // previous variant's changes.
        ApplyText(o, c, t == 0 ? text0 : texts[t]);
        if (o.ObjectType == otImage || o.ObjectType == otShape) ApplyPicture(o, c, k == 0 ? picture0 : pictures[k]);
        // Posted events are handled so that the updates queued by the change reach the control
        // before it is drawn.
        QCoreApplication::sendPostedEvents();
        // A new text starts an animated text over; the look is the one it comes to rest in.
        c.SettleForSnapshot();
        QJsonObject v{{QStringLiteral("look"), Look(o, c)}};
        if (t != 0) v.insert(QStringLiteral("t"), texts[t]);
        if (k != 0) v.insert(QStringLiteral("p"), keys[k]);
        variants.append(v);
      }
    // The original text and picture are restored and the control settled, so later objects and the
    // page are drawn unchanged.
    if (TakesText(o.ObjectType)) ApplyText(o, c, text0);
    if (o.ObjectType == otImage || o.ObjectType == otShape) ApplyPicture(o, c, picture0);
    QCoreApplication::sendPostedEvents();
    c.SettleForSnapshot();
    if (!variants.isEmpty()) json.insert(QStringLiteral("vars"), variants);
  }

  if (const auto* s = PayloadAs<TShapePayload>(o); s && s->AnimActive) {
    // The margins are the distances from the resting box to each edge. For a 200 × 100 control
    // with the box (20, 10, 180, 90), they are [20, 10, 20, 10].
    const TShapeBox box = RestingShapeBox(*s, c.Size().width(), c.Size().height());
    json.insert(QStringLiteral("anim"),
                QJsonObject{{QStringLiteral("active"), true},
                            {QStringLiteral("inStyle"), s->AnimInStyle},
                            {QStringLiteral("inStep"), s->AnimInStep},
                            {QStringLiteral("inInterval"), s->AnimInInterval},
                            {QStringLiteral("inDelay"), s->AnimInDelay},
                            {QStringLiteral("inFromMargin"), s->AnimInFromMargin},
                            {QStringLiteral("outStyle"), s->AnimOutStyle},
                            {QStringLiteral("outStep"), s->AnimOutStep},
                            {QStringLiteral("outInterval"), s->AnimOutInterval},
                            {QStringLiteral("outDelay"), s->AnimOutDelay},
                            {QStringLiteral("outToMargin"), s->AnimOutToMargin},
                            {QStringLiteral("repeat"), s->AnimRepeatCount},
                            {QStringLiteral("normal"), s->FadeParam.NormalAlpha},
                            {QStringLiteral("margins"), QJsonArray{box.Left, box.Top, c.Size().width() - box.Right,
                                                                   c.Size().height() - box.Bottom}},
                            {QStringLiteral("box"), QJsonArray{box.Left, box.Top, box.Right, box.Bottom}}});
  }

  if (o.ObjectType == otLabel || o.ObjectType == otText) TextAnimation(o, c, json);
  // Only multi-line texts whose animation is active get "textLines".
  if (const auto* m = PayloadAs<TMultilineTextPayload>(o); m && m->AnimActive) MultilineAnimation(*m, c, json);

  if (o.ObjectType == otSlideShow)
    if (auto* s = dynamic_cast<TAuSlideShow*>(&c)) {
      const TSlideShow& slides = s->Slides();
      const auto* p = PayloadAs<TSlideShowPayload>(o);
      QJsonArray list;
      // Each slide is loaded from the show's folder and drawn at the control's size with the
      // frame; an unreadable slide draws a warning and is skipped, so the list can be shorter.
      for (const QString& file : slides.FileList) {
        TPicture picture;
        if (!LoadPictureFile(slides.FolderPath + u'/' + file, picture)) {
          Issue(TWebExportIssue::Warning, FPageName + QStringLiteral(" - ") + path,
                QStringLiteral("The slide \"%1\" cannot be read.").arg(file));
          continue;
        }
        list.append(Picture(
            BuildSlideShowImage(c.Size(), slides.Frame, DecodePicture(picture), picture.Kind == TGraphicKind::Png)));
      }
      // Without a matching payload the slides run every 2000 ms, do not play and do not loop.
      json.insert(QStringLiteral("slides"), QJsonObject{{QStringLiteral("list"), list},
                                                        {QStringLiteral("interval"), p ? p->Interval : 2000},
                                                        {QStringLiteral("play"), p ? p->Play : false},
                                                        {QStringLiteral("loop"), p ? p->Loop : false}});
    }
}

// ---- standard controls and media ----

void TWebPageWriter::Standard(TAuObject& o, TAuControl& c, const QString& where, QJsonObject& json) {
  // Writes the properties that the runtime rebuilds as ordinary page elements, with files checked
  // through FileReference and findings filed under where.
  switch (o.ObjectType) {
    case otTabNotebook:
      if (auto* p = PayloadAs<TTabNotebookPayload>(o)) {
        json.insert(QStringLiteral("font"), CssFont(p->Font));
        json.insert(QStringLiteral("color"), CssColor(p->Color));
      }
      if (auto* n = dynamic_cast<TAuTabNotebook*>(&c)) json.insert(QStringLiteral("active"), n->ActivePageIndex());
      break;
    case otTabSheet:
      if (auto* p = PayloadAs<TTabSheetPayload>(o)) json.insert(QStringLiteral("cap"), p->Caption);
      // The tab shows the notebook's picture of this page: white, of the icon size, with the icon
      // stretched over it.
      if (QWidget* sheet = c.Widget())
        for (QWidget* w = sheet->parentWidget(); w; w = w->parentWidget())
          if (auto* notebook = dynamic_cast<TAuTabNotebook*>(w)) {
            // The sheet's tab index within the first notebook found among its ancestors; only an
            // image index inside the notebook's icon list gives an icon.
            const int page = notebook->Tabs()->indexOf(sheet);
            const int image = notebook->ImageIndex(page);
            if (image >= 0 && image < int(notebook->IconImages().size())) {
              const QImage& icon = notebook->IconImages()[size_t(image)];
              if (const QString url = Picture(icon); !url.isEmpty())
                json.insert(QStringLiteral("icon"), QJsonObject{{QStringLiteral("img"), url},
                                                                {QStringLiteral("w"), icon.width()},
                                                                {QStringLiteral("h"), icon.height()}});
            }
            break;
          }
      break;
    case otGroupBox:
      if (auto* p = PayloadAs<TGroupBoxPayload>(o)) {
        json.insert(QStringLiteral("cap"), p->Caption);
        json.insert(QStringLiteral("font"), CssFont(p->Font));
        json.insert(QStringLiteral("color"), CssColor(p->Color));
      }
      break;
    case otScrollBox:
      if (auto* p = PayloadAs<TScrollBoxPayload>(o)) {
        json.insert(QStringLiteral("color"), CssColor(p->Color));
        // "border" is true only for a single border style.
        json.insert(QStringLiteral("border"), p->BorderStyle == TBorderStyle::bsSingle);
        // "inner" is the size of the scrolled area, taken from the child host.
        if (QWidget* inner = c.ChildHost())
          json.insert(QStringLiteral("inner"), QJsonArray{inner->width(), inner->height()});
      }
      break;
    case otSplitter:
      // A splitter is drawn once, at normal size, since it has no sharp variant.
      json.insert(QStringLiteral("look"), QJsonObject{{QStringLiteral("img"), Picture(PaintBackground(c))}});
      if (auto* p = PayloadAs<TSplitterPayload>(o))
        json.insert(QStringLiteral("split"), QJsonObject{{QStringLiteral("min"), p->MinSize},
                                                         {QStringLiteral("snap"), p->AutoSnap},
                                                         {QStringLiteral("live"), p->ResizeStyle == rsUpdate}});
      break;
    case otStandardButton:
      if (auto* p = PayloadAs<TStandardButtonPayload>(o)) {
        json.insert(QStringLiteral("cap"), p->Caption);
        json.insert(QStringLiteral("font"), CssFont(p->Font));
        json.insert(QStringLiteral("wrap"), p->WordWrap);
        json.insert(QStringLiteral("tab"), p->TabStop);
      }
      break;
    case otMemo:
      if (auto* p = PayloadAs<TMemoPayload>(o)) {
        json.insert(QStringLiteral("text"), p->Lines);
        json.insert(QStringLiteral("font"), CssFont(p->Font));
        json.insert(QStringLiteral("align"), AlignmentName(p->Alignment));
        json.insert(QStringLiteral("wrap"), p->WordWrap);
        json.insert(QStringLiteral("scroll"), int(p->ScrollBars));
        json.insert(QStringLiteral("color"), CssColor(p->Color));
        json.insert(QStringLiteral("border"), p->BorderStyle == TBorderStyle::bsSingle);
        json.insert(QStringLiteral("tab"), p->TabStop);
      }
      break;
    case otRichText:
      if (auto* p = PayloadAs<TRichTextPayload>(o)) {
        QTextDocument document;
        LoadRichTextBytes(p->Document, p->PlainText, document);
        // The stored rich text is loaded into a QTextDocument and passed to the runtime as the
        // tree that RichTextTree builds.
        json.insert(QStringLiteral("doc"), RichTextTree(document));
        json.insert(QStringLiteral("tab"), p->TabStop);
        json.insert(QStringLiteral("font"), CssFont(p->Font));
        json.insert(QStringLiteral("align"), AlignmentName(p->Alignment));
        json.insert(QStringLiteral("wrap"), p->WordWrap);
        json.insert(QStringLiteral("scroll"), int(p->ScrollBars));
        json.insert(QStringLiteral("color"), CssColor(p->Color));
        json.insert(QStringLiteral("border"), p->BorderStyle == TBorderStyle::bsSingle);
      }
      break;
    case otWebBrowser:
      if (auto* p = PayloadAs<TWebBrowserPayload>(o)) {
        if (p->URL.isEmpty()) break;
        // File and folder types are checked as project files; a folder gets a trailing slash.
        // "local" is set even when the reference was refused or was empty.
        if (NamesProjectFile(p->BrowserType)) {
          const QString url = FileReference(
              p->URL, where, p->BrowserType == btFile ? QStringLiteral("web page") : QStringLiteral("folder"));
          if (!url.isEmpty()) json.insert(QStringLiteral("url"), p->BrowserType == btFolder ? url + u'/' : url);
          json.insert(QStringLiteral("local"), true);
        } else {
          QString scheme;
          const QString url = WebSiteUrl(p->URL, &scheme);
          if (url.isEmpty())
            Issue(TWebExportIssue::Refused, where,
                  QStringLiteral("The web address \"%1\" is not an http or https address.").arg(p->URL));
          else
            json.insert(QStringLiteral("url"), url);
        }
      }
      break;
    case otMediaPlayer:
      if (auto* p = PayloadAs<TMediaPlayerPayload>(o)) {
        json.insert(QStringLiteral("bar"), p->ControlBar);
        json.insert(QStringLiteral("border"), p->Border);
        json.insert(QStringLiteral("loop"), p->IsRepeat);
        json.insert(QStringLiteral("play"), p->Active);
        const QString url = FileReference(p->MediaFile, where, QStringLiteral("media file"));
        // Without a URL, "url" and "audio" are left out, but the bar, border, loop and play
        // settings above are already written.
        if (url.isEmpty()) break;
        const TMediaElement element = MediaElementOf(Display(p->MediaFile));
        if (element == TMediaElement::None)
          Issue(TWebExportIssue::Warning, where,
                QStringLiteral("Browsers may not play \"%1\" (they play MP4, WebM, OGG, MP3, WAV and similar); the "
                               "player shows what the browser can.")
                    .arg(Display(p->MediaFile)));
        json.insert(QStringLiteral("url"), url);
        json.insert(QStringLiteral("audio"), element == TMediaElement::Audio);
        // Only a player that starts by itself sets FSound.
        if (p->Active) FSound = true;
      }
      break;
    case otFlashPlayer:
      if (auto* p = PayloadAs<TFlashPlayerPayload>(o)) {
        json.insert(QStringLiteral("color"), CssColor(p->Color));
        json.insert(QStringLiteral("border"), p->BorderStyle == TBorderStyle::bsSingle);
        json.insert(QStringLiteral("loop"), p->Loop);
        json.insert(QStringLiteral("menu"), p->ContextMenu);
        const QString url = FileReference(p->MovieFile, where, QStringLiteral("movie"));
        if (!url.isEmpty()) json.insert(QStringLiteral("url"), url);
        // This warning is issued for every Flash object, with or without a movie file.
        Issue(TWebExportIssue::Warning, where,
              QStringLiteral("Flash movies play in the menu's own player only; in a browser the object shows a note "
                             "instead."));
      }
      break;
    case otPDFReader:
      if (auto* p = PayloadAs<TPDFReaderPayload>(o)) {
        json.insert(QStringLiteral("color"), CssColor(p->Color));
        json.insert(QStringLiteral("border"), p->BorderStyle == TBorderStyle::bsSingle);
        const QString url = FileReference(p->FileName, where, QStringLiteral("document"));
        if (!url.isEmpty()) json.insert(QStringLiteral("url"), url);
        // "pdf" is decided by the file extension, in any case.
        json.insert(QStringLiteral("pdf"), Display(p->FileName).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
      }
      break;
    default:
      break;
  }
}

// Writes one object and its subtree as JSON. The result is empty when the object has no control or
// is not visible, and callers drop empty results, so its children are dropped too.
QJsonObject TWebPageWriter::Object(TAuObject& o, const QString& path, QPoint parentOrigin) {
  TAuControl* c = ControlOf(o);
  if (!c || !o.Visible) return {};
  const QRect r = PageRect(*c, FClient);
  const QPoint origin = ChildOrigin(*c, FClient);
  const QString where = path.isEmpty() ? FPageName : FPageName + QStringLiteral(" - ") + path;
  // x and y are relative to the parent's child origin; w and h are the control's size on the page.
  QJsonObject j{{QStringLiteral("k"), int(o.ObjectType)},
                {QStringLiteral("n"), o.ObjectName},
                {QStringLiteral("x"), r.x() - parentOrigin.x()},
                {QStringLiteral("y"), r.y() - parentOrigin.y()},
                {QStringLiteral("w"), r.width()},
                {QStringLiteral("h"), r.height()}};
  // "ox"/"oy" are written only when the children's origin differs from the object's top-left
  // corner, for example inside a border.
  if (origin != r.topLeft()) {
    j.insert(QStringLiteral("ox"), origin.x() - r.x());
    j.insert(QStringLiteral("oy"), origin.y() - r.y());
  }
  // Tab sheets are left out here, because their notebook places them.
  if (o.Align != alNone && o.Align != alCustom && o.ObjectType != otTabSheet) {
    // Docked: the runtime lays it out again from its stored size when a splitter moves.
    j.insert(QStringLiteral("al"), int(o.Align));
    j.insert(QStringLiteral("sw"), o.Width);
    j.insert(QStringLiteral("sh"), o.Height);
  }
  if (!o.Enable) j.insert(QStringLiteral("disabled"), true);
  if (!o.Hint.isEmpty()) j.insert(QStringLiteral("hint"), o.Hint);
  if (const QString cursor = CssCursor(o.Cursor); !cursor.isEmpty()) j.insert(QStringLiteral("cursor"), cursor);
  if (o.MoveHandle) j.insert(QStringLiteral("move"), true);
  if (const QJsonObject ev = Events(o, where); !ev.isEmpty()) j.insert(QStringLiteral("ev"), ev);
  if (!o.PopupMenu.empty()) j.insert(QStringLiteral("popup"), Menu(o.PopupMenu, where));

  if (IsPaintedKind(o.ObjectType) || o.ObjectType == otPanel) {
    j.insert(QStringLiteral("painted"), true);
    Painted(o, *c, path, j);
    // Panels are drawn like painted objects but get no accessibility entry.
    if (o.ObjectType != otPanel) j.insert(QStringLiteral("acc"), WebAccessOf(o));
  } else {
    Standard(o, *c, where, j);
  }

  // Children in the order they are seen: the windowless below the windowed, each in list order.
  std::vector<TAuObject*> order;
  // Painted children come first so that the windowed ones are drawn above them, each group in list
  // order.
  for (auto& child : o.Objects)
    if (IsPaintedKind(child->ObjectType)) order.push_back(child.get());
  for (auto& child : o.Objects)
    if (!IsPaintedKind(child->ObjectType)) order.push_back(child.get());
  // Where docked children go, and their order in the list, which decides how they share the room.
  const bool docking =
      o.ObjectType != otTabNotebook && std::any_of(o.Objects.begin(), o.Objects.end(), [](const auto& child) {
        return child->Align != alNone && child->Align != alCustom;
      });
  // "client" is the area the docked children share, in the object's own coordinates.
  if (docking && c->ChildHost()) {
    const QRect r = c->ChildClientRect();
    j.insert(QStringLiteral("client"), QJsonArray{r.x(), r.y(), r.width(), r.height()});
  }
  auto* notebook = o.ObjectType == otTabNotebook ? dynamic_cast<TAuTabNotebook*>(c) : nullptr;
  const int active = notebook ? notebook->ActivePageIndex() : -1;
  // Tab sheets are counted in the order they are visited, and the count is used as the page index
  // to show.
  int sheet = 0;
  QJsonArray children;
  for (TAuObject* child : order) {
    if (notebook && child->ObjectType == otTabSheet) {
      // A sheet is laid out when it is shown: each in turn, so its objects are where it puts them.
      notebook->SetActivePageIndex(sheet++);
      QCoreApplication::sendPostedEvents();
    }
    const QString childPath = path.isEmpty() ? child->ObjectName : path + QStringLiteral(" - ") + child->ObjectName;
    // Each child is placed relative to this object's child origin.
    QJsonObject cj = Object(*child, childPath, origin);
    // "di" is the child's place in the stored list, not its place in drawing order, because the
    // list order decides how docked children share the room.
    if (!cj.isEmpty() && docking)
      cj.insert(QStringLiteral("di"),
                int(std::find_if(o.Objects.begin(), o.Objects.end(), [&](const auto& p) { return p.get() == child; }) -
                    o.Objects.begin()));
    if (!cj.isEmpty()) children.append(cj);
  }
  // The notebook is switched back to the page it showed, so later drawings see it as it was.
  if (notebook && active >= 0) {
    notebook->SetActivePageIndex(active);
    QCoreApplication::sendPostedEvents();
  }
  if (!children.isEmpty()) j.insert(QStringLiteral("c"), children);
  return j;
}

// Fills json with page index's data. It fails with message when the page cannot be drawn or its
// picture files cannot be finished; on both exits FChanges and FClient are cleared.
bool TWebPageWriter::Write(int index, TPageData& source, QJsonObject& json, QString& message) {
  // FPageName heads the place of every finding made while the page is written.
  FPageName = Project.Forms[size_t(index)]->FormName;
  const QString where = QStringLiteral("Page \"%1\"").arg(FPageName);

  // What the page's actions set on its objects (the menu bars of every page included: a window
  // keeps its menu bar when it goes to another page).
  QHash<QString, TChanges> changes;
  if (source.PanelObject) {
    const auto collect = [&](const TAuAction& a) {
      if (a.Command != ctSetObjectText && a.Command != ctSetObjectImage) return;
      // Actions aimed at paths that do not exist on this page, such as a menu bar action for
      // another page's object, are ignored.
      if (!FindByPath(*source.PanelObject, a.Param2)) return;
      TChanges& c = changes[a.Param2];
      if (a.Command == ctSetObjectText) {
        if (!c.Texts.contains(a.Param1)) c.Texts << a.Param1;
      } else {
        const QString key = PictureKey(a.Picture);
        if (!c.PictureKeys.contains(key)) {
          c.PictureKeys << key;
          // Pictures stays parallel to PictureKeys, and a cleared picture is stored as an empty
          // TPicture.
          c.Pictures.push_back(a.Picture ? *a.Picture : TPicture());
        }
      }
    };
    ForEachAction(source.OnShowActions, collect);
    ForEachAction(source.OnCloseActions, collect);
    ForEachObjectAction(*source.PanelObject, collect);
    // The menu bar changes are read once per writer; a page that fails to load adds nothing here.
    if (!FMenuChangesRead) {
      // Read once for all pages: the changes the menu bars of all pages ask for.
      FMenuChangesRead = true;
      for (const auto& form : Project.Forms) {
        TPageData other;
        if (LoadFormData(*form, other))
          ForEachMenuAction(other.MainMenu, [&](const TAuAction& a) {
            if (a.Command == ctSetObjectText || a.Command == ctSetObjectImage) FMenuChanges.push_back(a);
          });
      }
    }
    for (const TAuAction& a : FMenuChanges) collect(a);
  }
  // FChanges points at this local table and is set back to null before Write returns, on both
  // exits.
  FChanges = &changes;

  TPageSnapshot snapshot;
  TRenderOptions options;
  options.Live = true;
  options.ProjectFolder = FProject;
  QString error;
  if (!snapshot.Build(source, options, &error)) {
    message = QStringLiteral("The page \"%1\" cannot be drawn: %2").arg(FPageName, error);
    FChanges = nullptr;
    return false;
  }
  // The snapshot's copy of the page is read from here on, since its controls are the ones that get
  // drawn.
  TPageData& page = *snapshot.Page();
  FClient = snapshot.Client();

  json = QJsonObject();
  json.insert(QStringLiteral("name"), FPageName);
  json.insert(QStringLiteral("caption"), page.Caption);
  json.insert(QStringLiteral("border"), int(page.BorderStyle));
  json.insert(QStringLiteral("icons"), int(page.BorderIcons));
  json.insert(QStringLiteral("w"), page.Width);
  json.insert(QStringLiteral("h"), page.Height);
  // A full-screen menu fills the bars beside its scaled main page with the page's own colour.
  if (const auto* panel = page.PanelObject ? PayloadAs<TPanelPayload>(*page.PanelObject) : nullptr)
    json.insert(QStringLiteral("back"), CssColor(panel->Color));
  // "cw"/"ch" are the client size as rendered, which can differ from the page's stored "w"/"h".
  const QSize client = RenderedPageSize(page);
  json.insert(QStringLiteral("cw"), client.width());
  json.insert(QStringLiteral("ch"), client.height());
  json.insert(QStringLiteral("position"), QJsonObject{{QStringLiteral("type"), int(page.FormPositionType)},
                                                      {QStringLiteral("margin"), page.FormPositionMargin},
                                                      {QStringLiteral("at"), int(page.FormPosition)},
                                                      {QStringLiteral("x"), page.FormPositionX},
                                                      {QStringLiteral("y"), page.FormPositionY}});
  json.insert(QStringLiteral("state"), int(page.FormWindowState));
  json.insert(QStringLiteral("alpha"), page.FormAlpha);
  json.insert(QStringLiteral("fade"), page.FormFade);
  json.insert(QStringLiteral("fadeIn"), page.FormFadeInStep);
  json.insert(QStringLiteral("fadeOut"), page.FormFadeOutStep);
  if (page.TransparentColor)
    Issue(TWebExportIssue::Note, where,
          QStringLiteral("Browsers show no see-through page windows; the page's transparent colour is shown as it "
                         "is."));
  if (!page.Image_Icon.IsEmpty()) json.insert(QStringLiteral("icon"), Picture(DecodePicture(page.Image_Icon)));
  json.insert(QStringLiteral("show"), Actions(page.OnShowActions, where + QStringLiteral(": show actions")));
  json.insert(QStringLiteral("close"), Actions(page.OnCloseActions, where + QStringLiteral(": close actions")));
  if (!page.MainMenu.empty()) {
    json.insert(QStringLiteral("menu"), Menu(page.MainMenu, where + QStringLiteral(": menu")));
    // The menu bar's height is taken from the snapshot, so the runtime leaves the same room.
    json.insert(QStringLiteral("menuHeight"), snapshot.MenuBarRect().height());
  }
  if (page.StatusBar.Visible()) {
    QJsonArray panels;
    for (const TStatusPanel& p : page.StatusBar.Panels)
      panels.append(QJsonObject{{QStringLiteral("text"), p.Text},
                                {QStringLiteral("width"), p.Width},
                                {QStringLiteral("align"), AlignmentName(p.Alignment)}});
    json.insert(QStringLiteral("status"), QJsonObject{{QStringLiteral("height"), snapshot.StatusBarRect().height()},
                                                      {QStringLiteral("font"), CssFont(page.StatusBar.Font)},
                                                      {QStringLiteral("panels"), panels}});
  }
  // The root panel has an empty path and the client's origin, so its children's paths start with
  // their own names.
  const QJsonObject root = Object(*page.PanelObject, QString(), QPoint(0, 0));
  json.insert(QStringLiteral("root"), root);
  FChanges = nullptr;
  FClient = nullptr;
  // The page's data names its pictures' files: they are all there before it is written.
  return FFiles.Finish(message);
}

// The entrance and exit of an effect label or text: the opacity style is the browser's to apply;
// the drawn styles (font size, angle, spray, blur) become frames drawn by the render layer at values
// along the way, of which the runtime shows the nearest.
void TWebPageWriter::TextAnimation(TAuObject& o, TAuControl& c, QJsonObject& json) {
  // Only effect labels and effect texts with a matching payload and a fading control go on; an
  // inactive animation writes nothing.
  TTextAnimParams* anim = nullptr;
  TFont* font = nullptr;
  TAAEffect* effect = nullptr;
  int normal = 100;
  if (auto* p = PayloadAs<TFadeLabelPayload>(o)) {
    anim = p;
    font = &p->Font;
    effect = &p->FontEffect;
    normal = p->FadeParam.NormalAlpha;
  } else if (auto* p = PayloadAs<TFadeTextPayload>(o)) {
    anim = p;
    font = &p->Font;
    effect = &p->FontEffect;
    normal = p->FadeParam.NormalAlpha;
  }
  auto* f = dynamic_cast<TFadingControl*>(&c);
  if (!anim || !f || !anim->AnimActive) return;
  // The parameters, font and effect are copied so the record can be put back after the frames are
  // drawn.
  const TTextAnimParams params = *anim;
  const TFont font0 = *font;
  const TAAEffect effect0 = *effect;
  // The resting value is the normal opacity for style 5, the record's own value for styles 1 to 4,
  // and 0 otherwise.
  const auto resting = [&](int style) {
    return style == 5 ? normal : style >= 1 && style <= 4 ? AnimValueOf(font0, effect0, style) : 0;
  };
  // Frames are drawn at rest, without the entrance's first look.
  anim->AnimActive = false;
  const auto frames = [&](int style, int from, int to) {
    QJsonArray list;
    // Styles outside 1 to 4, opacity included, get no frames, because the browser animates them.
    if (style < 1 || style > 4) return list;
    const qint64 span = qint64(to) - from;
    // The count is min(16, |span| + 1), rounded to the nearest value with the end points exact.
    // From 10 to 40: span 30, count 16, k = 1 gives 10 + (30 + 7) / 15 = 12, and k = 15 gives 40.
    const int count = int(std::min<qint64>(MaxAnimFrames, std::abs(span) + 1));
    for (int k = 0; k < count; ++k) {
      const int v = count == 1 ? from : int(from + (span * k + (span >= 0 ? 1 : -1) * (count - 1) / 2) / (count - 1));
      // Spray and noise scatter at random: seeded alike for every frame, so that an export repeats
      // byte for byte.
      if (auto* t = dynamic_cast<TFadeTextControl*>(f))
        const_cast<TAAControl&>(t->EffectText()).Renderer().Random().Seed(FrameSeed);
      *font = font0;
      *effect = effect0;
      // Each frame starts from the original record and changes only the animated value.
      SetAnimValue(*font, *effect, style, v);
      c.RecordChanged(TRecordChange::Payload);
      QCoreApplication::sendPostedEvents();
      const int alpha = f->Fader().Alpha();
      // Frames are drawn at full opacity, and the alpha is put back afterwards.
      f->Fader().Reset(100);
      list.append(QJsonObject{{QStringLiteral("v"), v}, {QStringLiteral("img"), Picture(PaintGraphic(*f))}});
      f->Fader().Reset(alpha);
    }
    return list;
  };
  // The entrance runs from AnimInFromValue to the rest value; the exit runs from the rest value to
  // AnimOutToValue.
  const int inOrg = resting(params.AnimInStyle), outOrg = resting(params.AnimOutStyle);
  QJsonObject j{{QStringLiteral("inStyle"), params.AnimInStyle},
                {QStringLiteral("inFrom"), params.AnimInFromValue},
                {QStringLiteral("inStep"), params.AnimInStep},
                {QStringLiteral("inInterval"), params.AnimInInterval},
                {QStringLiteral("inDelay"), params.AnimInDelay},
                {QStringLiteral("outStyle"), params.AnimOutStyle},
                {QStringLiteral("outTo"), params.AnimOutToValue},
                {QStringLiteral("outStep"), params.AnimOutStep},
                {QStringLiteral("outInterval"), params.AnimOutInterval},
                {QStringLiteral("outDelay"), params.AnimOutDelay},
                {QStringLiteral("repeat"), params.AnimRepeatCount},
                {QStringLiteral("inOrg"), inOrg},
                {QStringLiteral("outOrg"), outOrg}};
  j.insert(QStringLiteral("inFrames"), frames(params.AnimInStyle, params.AnimInFromValue, inOrg));
  j.insert(QStringLiteral("outFrames"), frames(params.AnimOutStyle, outOrg, params.AnimOutToValue));
  *font = font0;
  *effect = effect0;
  // The record and AnimActive are restored, and the control is settled so later drawings see it at
  // rest.
  anim->AnimActive = params.AnimActive;
  c.RecordChanged(TRecordChange::Payload);
  QCoreApplication::sendPostedEvents();
  f->SettleForSnapshot();
  json.insert(QStringLiteral("textAnim"), j);
}

// The multi-line text's typing or scrolling, drawn by the render layer's own animation: for typing,
// the text at character counts along the way (the runtime shows the last one reached); for
// scrolling, the background and the whole text once, which the runtime moves.
void TWebPageWriter::MultilineAnimation(const TMultilineTextPayload& text, TAuControl& c, QJsonObject& json) {
  const QSize size = c.Size();
  // A control of empty size gets no animation data.
  if (size.isEmpty()) return;
  const TMultilineAnimParams params = MultilineAnimParams(text);
  // The frame of an animation standing at position: waiting, then one tick running, then moved on.
  const auto frame = [&](const TMultilineTextPayload& payload, QSize client, int position) {
    TMultilineAnimParams p = params;
    p.Step = position;
    TMultilineAnimation anim(p);
    anim.Tick();
    anim.Tick();
    // Frames are drawn only at normal size, with no sharp variant.
    QImage image = SharpCanvas(client, 1);
    QPainter painter(&image);
    // The object's Enable state is used when the control has its object; otherwise the text is
    // drawn as enabled.
    PaintMultilineText(painter, client, payload, &anim, c.AuObject ? c.AuObject->Enable : true, false);
    painter.end();
    return image;
  };
  const int length = int(text.Caption.size());
  QJsonObject j{{QStringLiteral("style"), params.Style},
                {QStringLiteral("step"), params.Step},
                {QStringLiteral("interval"), params.IntervalMs},
                {QStringLiteral("delay"), params.DelayMs},
                {QStringLiteral("fromBottom"), params.FromBottom},
                {QStringLiteral("repeat"), params.RepeatCount},
                {QStringLiteral("length"), length}};
  if (params.Style == masInput) {
    QJsonArray frames;
    // At most 41 frames, with n spread evenly: for length 100, k = 1 gives n = 2 and k = 40 gives
    // 100. A text of 40 characters or fewer gets one frame per character, from n = 0.
    const int count = std::min(length, 40);
    for (int k = 0; k <= count; ++k) {
      const int n = count ? int(qint64(length) * k / count) : 0;
      frames.append(QJsonObject{{QStringLiteral("n"), n}, {QStringLiteral("img"), Picture(frame(text, size, n))}});
    }
    j.insert(QStringLiteral("frames"), frames);
  } else {
    // The text alone, from its top edge, on a strip as tall as it is.
    TMultilineTextPayload plain = text;
    plain.Transparent = true;
    // The strip is 4096 pixels tall, so only text within that height is drawn into it.
    const QSize tall(size.width(), 4096);
    // Text that scrolls from the bottom is positioned at the strip's full height, the other
    // direction at 0.
    QImage strip = frame(plain, tall, params.FromBottom ? tall.height() : 0);
    int bottom = 0;
    // Scans up from the last row for the first row with any visible pixel; bottom is that row + 1,
    // or 0 when the strip is empty.
    for (int y = strip.height() - 1; y >= 0 && !bottom; --y) {
      const auto* line = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
      for (int x = 0; x < strip.width(); ++x)
        if (qAlpha(line[x])) {
          bottom = y + 1;
          break;
        }
    }
    TMultilineTextPayload back = text;
    // With the caption cleared, the same payload draws the background alone.
    back.Caption.clear();
    j.insert(QStringLiteral("back"), Picture(frame(back, size, 0)));
    // The strip is cut to bottom + 2 rows and never below 1: a last inked row of 311 gives bottom
    // 312 and a height of 314.
    j.insert(QStringLiteral("strip"), Picture(strip.copy(0, 0, strip.width(), std::max(1, bottom + 2))));
    j.insert(QStringLiteral("height"), bottom + 2);
  }
  json.insert(QStringLiteral("textLines"), j);
}
