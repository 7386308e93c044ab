/*
 * Checks a project before a build and returns its problems as errors, warnings and notes, each
 * with the place it lies. TChecker walks the project's page settings, start and exit actions and
 * every page: its actions, menu items, objects and their payloads, recording "go to page" actions,
 * pages shown in windows of their own and each page's window frame along the way. After the walk
 * it reports pages a go-to shows in another page's window, and names in the project folder that
 * discs or Windows refuse. Given a reference list, the same walk records every file and folder
 * reference instead of checking anything. CheckProject adds the screen, medium, translation and
 * font checks, then moves accessibility findings last.
 */
#include "publish/Preflight.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <deque>
#include <optional>

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/PageStream.h"
#include "model/Paths.h"
#include "model/PayloadsFading.h"
#include "objects/MenuBuilder.h"
#include "plugins/PluginPaths.h"
#include "publish/AccessibilityCheck.h"
#include "publish/BuildPlayer.h"
#include "publish/LanguageFonts.h"
#include "publish/MediumSystems.h"
#include "publish/PreflightLanguages.h"
#include "publish/ScreenCheck.h"

// Empty parts are left out: page "Start" with event OnClick gives `page "Start", OnClick`, and no
// part at all gives "project".
QString TCheckProblem::Where() const {
  QStringList parts;
  if (!Page.isEmpty()) parts << QStringLiteral("page \"") + Page + u'"';
  if (!Object.isEmpty()) parts << QStringLiteral("object \"") + Object + u'"';
  if (!Event.isEmpty()) parts << Event;
  if (!Action.isEmpty()) parts << Action;
  return parts.isEmpty() ? QStringLiteral("project") : parts.join(QStringLiteral(", "));
}

// The severity word, then the place, then the text, separated by ": ".
QString TCheckProblem::Line() const {
  return (Severity == TCheckSeverity::Error     ? CheckTexts::Error
          : Severity == TCheckSeverity::Warning ? CheckTexts::Warning
                                                : CheckTexts::Note) +
         QStringLiteral(": ") + Where() + QStringLiteral(": ") + Text;
}

// Notes and warnings never count; an empty list has no errors.
bool HasErrors(const std::vector<TCheckProblem>& problems) {
  for (const auto& p : problems)
    if (p.Severity == TCheckSeverity::Error) return true;
  return false;
}

namespace {
// Where the walk is: each level fills in what it knows.
struct TPlace {
  // Names stay empty where the level is not known, and Where leaves them out.
  QString Page, Object, Event, Action;
  int PageIndex = -1;                   // -1 for the project's own lists
  const TPageData* PageData = nullptr;  // null for the project's own lists
  QHash<QString, int> ObjectNames;      // full names on the page, with how many objects bear each
};

// What of a window a "go to page" keeps while the content changes.
struct TWindowFrame {
  // Known stays false for a page that could not be read, and such pages are skipped when frames
  // are compared.
  bool Known = false;
  int Width = 0, Height = 0;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  uint8_t BorderIcons = 0;
  QString Menu;  // the menu bar's captions, in order and nesting
  bool HasMenu = false;
};

// Captions in order with their sub-items in brackets: File with Open and Quit gives
// "File(Open()Quit())", so two menu bars compare equal only with the same captions and nesting.
QString MenuShape(const std::vector<TMenuItem>& items) {
  QString shape;
  for (const TMenuItem& item : items) shape += item.Caption + u'(' + MenuShape(item.Items) + u')';
  return shape;
}

// A "go to page" action: which page it runs on, where it is and which page it shows.
struct TGoTo {
  // Both indexes are pages; CheckAction records only go-tos whose target exists and that run on a
  // page.
  int From = -1, To = -1;
  TPlace Place;
};

// Characters and names the file systems of Windows (and so its discs and sticks) refuse.
bool WindowsRefuses(const QString& name) {
  static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
  for (const QChar c : name)
    if (c.unicode() < 32 || forbidden.contains(c)) return true;
  if (name.endsWith(u' ') || name.endsWith(u'.')) return true;
  static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
  const QString stem = name.section(u'.', 0, 0).toUpper();
  if (devices.contains(stem)) return true;
  return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
         stem[3] >= u'1' && stem[3] <= u'9';
}

// One walk of the project; problems are appended to the caller's vector, or with references set,
// references are collected and nothing is checked.
class TChecker {
 public:
  TChecker(const TCheckInput& input, std::vector<TCheckProblem>& problems,
           std::vector<TFileReference>* references = nullptr)
      : FIn(input), FProblems(problems), FReferences(references) {
    // Cleaned and absolute, so that CheckReference can test resolved paths by prefix.
    FFolder = QDir::cleanPath(QDir(input.ProjectFolder).absolutePath());
  }

  // Every page is walked before CheckGoToFrames, which needs all frames and all go-tos; FFrames is
  // sized first so that CheckPage can store each frame by index.
  void Run() {
    CheckPageName(Project.SplashScreenName, QStringLiteral("SplashScreenName"));
    CheckPageName(Project.FullScreenName, QStringLiteral("FullScreenName"));
    CheckPageName(Project.ExitFormName, QStringLiteral("ExitFormName"));
    TPlace project;
    CheckList(Project.OnStartActions, With(project, QStringLiteral("OnStart")));
    CheckList(Project.OnExitActions, With(project, QStringLiteral("OnExit")));
    FFrames.resize(Project.Forms.size());
    for (size_t i = 0; i < Project.Forms.size(); ++i) CheckPage(*Project.Forms[i], int(i));
    // Collecting the references is the walk alone.
    if (FReferences) return;
    CheckGoToFrames();
    CheckFolderNames();
  }

 private:
  // place is taken by value, so the caller's place is left as it was.
  static TPlace With(TPlace place, const QString& event) {
    place.Event = event;
    return place;
  }

  void Report(TCheckSeverity severity, const TPlace& place, const QString& text) {
    FProblems.push_back({severity, place.Page, place.Object, place.Event, place.Action, text});
  }

  // An empty name means the setting is unused, so only a name no page bears is an error.
  void CheckPageName(const QString& name, const QString& setting) {
    if (!name.isEmpty() && Project.FindForm(name) < 0)
      Report(TCheckSeverity::Error, With({}, setting),
             QStringLiteral("names the page \"") + name + QStringLiteral("\", which does not exist"));
  }

  // Full names join ancestors with " - ", as in "Panel1 - Button1"; names counts each full name,
  // and order keeps first appearances so reports follow the page.
  void CollectNames(const TAuObject& object, const QString& prefix, QHash<QString, int>& names, QStringList& order) {
    for (const auto& child : object.Objects) {
      const QString name = prefix.isEmpty() ? child->ObjectName : prefix + QStringLiteral(" - ") + child->ObjectName;
      if (names[name]++ == 0) order << name;
      CollectNames(*child, name, names, order);
    }
  }

  void CheckPage(const TFormData& form, int index) {
    TPlace place;
    place.Page = form.FormName;
    place.PageIndex = index;
    // No action and no setting can name a page without a name.
    if (form.FormName.isEmpty())
      Report(TCheckSeverity::Error, With({}, QStringLiteral("page %1").arg(index + 1)),
             QStringLiteral("the page has no name, so no action or setting can show it"));
    TPageData page;
    TError error;
    // A page that cannot be read keeps an unknown frame, and nothing on it is checked.
    if (!SkimFormData(form, page, &error)) {
      Report(TCheckSeverity::Error, place, QStringLiteral("the page cannot be read: ") + error.Message());
      return;
    }
    // CheckObjectName reads the status bar panels through this.
    place.PageData = &page;
    QStringList order;
    if (page.PanelObject) CollectNames(*page.PanelObject, QString(), place.ObjectNames, order);
    TWindowFrame& frame = FFrames[size_t(index)];
    frame = {true,
             page.Width,
             page.Height,
             page.BorderStyle,
             page.BorderIcons,
             MenuShape(page.MainMenu),
             !page.MainMenu.empty()};
    // Cleared before the page's walk so that CheckSameNames sees only names this page's actions
    // use.
    FNamedObjects.clear();
    CheckList(page.OnShowActions, With(place, QStringLiteral("OnShow")));
    CheckList(page.OnCloseActions, With(place, QStringLiteral("OnClose")));
    CheckMenu(page.MainMenu, place, QStringLiteral("menu item"), QString());
    if (page.PanelObject)
      for (const auto& child : page.PanelObject->Objects) CheckObject(*child, place, QString());
    // After the walk, since it needs every object name the page's actions used.
    CheckSameNames(place, order);
    // Accessibility is a check, so the collecting walk leaves it out.
    if (!FReferences) CheckPageAccessibility(page, form.FormName, FProblems);
  }

  // Objects of one full name: an action that names it reaches the first of them only.
  void CheckSameNames(const TPlace& page, const QStringList& order) {
    for (const QString& name : order) {
      const int count = page.ObjectNames.value(name);
      // A name borne once is reached without doubt; a repeated one is an error when an action
      // names it, a warning otherwise.
      if (count < 2) continue;
      TPlace place = page;
      place.Object = name;
      if (FNamedObjects.contains(name))
        Report(TCheckSeverity::Error, place,
               QStringLiteral("%1 objects on the page bear this name, and an action names it: it reaches only the "
                              "first of them")
                   .arg(count));
      else
        Report(TCheckSeverity::Warning, place,
               QStringLiteral("%1 objects on the page bear this name: an action naming it would reach only the first "
                              "of them")
                   .arg(count));
    }
  }

  // A page reached by "go to page" shows in the window it goes to: that window keeps its size,
  // frame and menu bar, where the designer shows the page in a window of its own.
  void CheckGoToFrames() {
    // The origins: page 0, the splash, full-screen and exit pages (-1 when unset or missing,
    // skipped below), then every page an action shows in a window of its own.
    std::vector<int> windows = {0};
    for (const QString* name : {&Project.SplashScreenName, &Project.FullScreenName, &Project.ExitFormName})
      windows.push_back(Project.FindForm(*name));
    windows.insert(windows.end(), FShown.begin(), FShown.end());
    QSet<int> origins;
    // Keyed by go-to and window, so each go-to is reported at most once per origin even when
    // several paths reach it.
    QSet<QPair<int, int>> reported;  // (go-to, window)
    const int pages = int(FFrames.size());
    for (const int window : windows) {
      // Out-of-range, unread and already handled origins are skipped.
      if (window < 0 || window >= pages || !FFrames[size_t(window)].Known || origins.contains(window)) continue;
      origins.insert(window);
      // Breadth-first over the go-tos: every page reached shows in the origin's window. With
      // go-tos 0→2 and 2→3, both are compared against page 0's frame; a go-to back to the origin
      // is not reported.
      QSet<int> reached = {window};
      std::deque<int> queue = {window};
      while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        for (size_t g = 0; g < FGoTos.size(); ++g) {
          const TGoTo& go = FGoTos[g];
          if (go.From != at || go.To < 0 || go.To >= pages) continue;
          if (go.To != window && !reported.contains({int(g), window})) {
            reported.insert({int(g), window});
            ReportFrame(go, window);
          }
          if (!reached.contains(go.To)) {
            reached.insert(go.To);
            queue.push_back(go.To);
          }
        }
      }
    }
  }

  // Compares the origin window's frame w with the target page's own frame p and reports the
  // differences in one warning; nothing when the target was unread or nothing differs.
  void ReportFrame(const TGoTo& go, int window) {
    const TWindowFrame& w = FFrames[size_t(window)];
    const TWindowFrame& p = FFrames[size_t(go.To)];
    if (!p.Known) return;
    QStringList kept;
    if (w.Width != p.Width || w.Height != p.Height)
      kept << QStringLiteral("its size %1 × %2 (the page's own: %3 × %4)")
                  .arg(w.Width)
                  .arg(w.Height)
                  .arg(p.Width)
                  .arg(p.Height);
    if (w.Menu != p.Menu)
      kept << (w.HasMenu ? QStringLiteral("its menu bar") : QStringLiteral("its lack of a menu bar")) +
                  (p.HasMenu ? QStringLiteral(" (the page's own does not show)") : QString());
    if (w.BorderStyle != p.BorderStyle) {
      const QStringList& names = EnumValueNames<TFormBorderStyle>();
      kept << QStringLiteral("its border style %1 (the page's own: %2)")
                  .arg(names.value(int(w.BorderStyle)), names.value(int(p.BorderStyle)));
    }
    if (w.BorderIcons != p.BorderIcons) kept << QStringLiteral("its title bar buttons");
    if (kept.isEmpty()) return;
    // Two or more items read "a, b and c".
    const QString list = kept.size() == 1 ? kept.front()
                                          : kept.mid(0, kept.size() - 1).join(QStringLiteral(", ")) +
                                                QStringLiteral(" and ") + kept.back();
    Report(TCheckSeverity::Warning, go.Place,
           QStringLiteral("goes to the page \"") + Project.Forms[size_t(go.To)]->FormName +
               QStringLiteral("\", which then shows in the window of the page \"") +
               Project.Forms[size_t(window)]->FormName + QStringLiteral("\" and keeps ") + list +
               QStringLiteral(", unlike the designer, which shows the page in a window of its own"));
  }

  // Menu items keep their actions in the hint; here builds a path such as "File > Open", which
  // names the item in the reports of its actions and sub-items.
  void CheckMenu(const std::vector<TMenuItem>& items, const TPlace& place, const QString& kind, const QString& path) {
    for (const TMenuItem& item : items) {
      const QString caption = CaptionWithoutAccessKeys(item.Caption);
      const QString here = path.isEmpty() ? caption : path + QStringLiteral(" > ") + caption;
      TAuActions actions;
      // Items whose hint holds no actions are skipped, but their sub-items are still walked.
      if (HintToActions(item.Hint, actions))
        CheckList(actions, With(place, kind + QStringLiteral(" \"") + here + u'"'));
      CheckMenu(item.Items, place, kind, here);
    }
  }

  // place is a copy, so each object sets its own Object; children take the full name as prefix,
  // matching the names CollectNames counts.
  void CheckObject(const TAuObject& object, TPlace place, const QString& prefix) {
    place.Object = prefix.isEmpty() ? object.ObjectName : prefix + QStringLiteral(" - ") + object.ObjectName;
    const std::pair<const TAuActions*, const char*> lists[] = {
        {&object.OnClickActions, "OnClick"},         {&object.OnDblClickActions, "OnDblClick"},
        {&object.OnEnterActions, "OnEnter"},         {&object.OnLeaveActions, "OnLeave"},
        {&object.OnMouseDownActions, "OnMouseDown"}, {&object.OnMouseUpActions, "OnMouseUp"},
    };
    for (const auto& [list, event] : lists) CheckList(*list, With(place, QLatin1String(event)));
    CheckMenu(object.PopupMenu, place, QStringLiteral("popup menu item"), QString());
    CheckPayload(object, place);
    for (const auto& child : object.Objects) CheckObject(*child, place, place.Object);
  }

  // Each cast tests one payload type; a web browser's URL is checked only when NamesProjectFile
  // accepts its type, and must be a folder for btFolder.
  void CheckPayload(const TAuObject& object, const TPlace& place) {
    const TObjectPayload* payload = object.Payload.get();
    if (const auto* p = dynamic_cast<const TMediaPlayerPayload*>(payload))
      CheckReference(p->MediaFile, false, With(place, QStringLiteral("MediaFile")));
    if (const auto* p = dynamic_cast<const TPDFReaderPayload*>(payload))
      CheckReference(p->FileName, false, With(place, QStringLiteral("FileName")));
    if (const auto* p = dynamic_cast<const TSlideShowPayload*>(payload))
      CheckReference(p->Folder, true, With(place, QStringLiteral("Folder")));
    if (const auto* p = dynamic_cast<const TWebBrowserPayload*>(payload); p && NamesProjectFile(p->BrowserType))
      CheckReference(p->URL, p->BrowserType == btFolder, With(place, QStringLiteral("URL")));
    if (const auto* p = dynamic_cast<const TFlashPlayerPayload*>(payload)) {
      CheckReference(p->MovieFile, false, With(place, QStringLiteral("MovieFile")));
      if (!FlashRuntimeFound())
        Report(TCheckSeverity::Error, place,
               QStringLiteral("the Flash runtime is not installed beside the program, so the movie cannot play"));
    }
  }

  // Looked up once and cached; folders given in the input replace those derived from the program's
  // folder.
  bool FlashRuntimeFound() {
    if (!FRuntimeChecked) {
      FRuntimeChecked = true;
      const QStringList folders =
          FIn.FlashRuntimeFolders.isEmpty() ? FlashRuntimeFolders(FIn.ProgramFolder) : FIn.FlashRuntimeFolders;
      for (const QString& folder : folders)
        if (IsFlashRuntimeFolder(folder)) FRuntime = true;
    }
    return FRuntime;
  }

  // Each action is named by its number and the command's enum name without its first two
  // characters; path holds the prefix of the outer action for nested lists.
  void CheckList(const TAuActions& actions, const TPlace& place, const QString& path = {}) {
    for (size_t i = 0; i < actions.Actions.size(); ++i) {
      const TAuAction& a = actions.Actions[i];
      TPlace here = place;
      here.Action =
          path +
          QStringLiteral("action %1 (%2)").arg(i + 1).arg(EnumValueNames<TCommandType>().value(a.Command).mid(2));
      CheckAction(a, here);
      const QString nested = here.Action + QStringLiteral(", ");
      // Nested lists keep the outer place and extend the path; a message's Actions1 and Actions2
      // are walked only when OptionInt is 3 or 4.
      if (a.Command == ctShowPageModal) CheckList(a.Actions1, place, nested + QStringLiteral("on the modal page: "));
      if (a.Command == ctShowMessage && (a.OptionInt == 3 || a.OptionInt == 4)) {
        CheckList(a.Actions1, place, nested + QStringLiteral("Yes: "));
        CheckList(a.Actions2, place, nested + QStringLiteral("No: "));
      }
    }
  }

  void CheckAction(const TAuAction& a, const TPlace& place) {
    switch (a.Command) {
      case ctOpenRunFile:
        // Nothing happens at all: the click looks broken.
        if (a.Param1.isEmpty()) Report(TCheckSeverity::Error, place, QStringLiteral("names no file to open"));
        // Param1 may be a file or a folder; Param3 must be a folder.
        CheckReference(a.Param1, std::nullopt, place);
        CheckReference(a.Param3, true, place);
        break;
      case ctPrintDocument:
      case ctPlaySound:
      case ctPlayBackMusic:
        if (a.Param1.isEmpty())
          Report(TCheckSeverity::Error, place,
                 a.Command == ctPrintDocument ? QStringLiteral("names no file to print")
                                              : QStringLiteral("names no file to play"));
        CheckReference(a.Param1, false, place);
        break;
      case ctBrowse:
        // The menu's own folder opens then: a choice an author may make, but rarely on purpose.
        if (a.Param1.isEmpty())
          Report(TCheckSeverity::Warning, place,
                 QStringLiteral("names no folder, so the menu's own folder (the disc's top) opens"));
        CheckReference(a.Param1, true, place);
        break;
      case ctShowPage:
      case ctShowPageModal:
      case ctGoToPage: {
        // A page name that is empty or that no page bears gives a negative index, reported below
        // with its own text.
        const int target = Project.FindForm(a.Param1);
        if (target < 0)
          Report(TCheckSeverity::Error, place,
                 a.Param1.isEmpty()
                     ? QStringLiteral("names no page")
                     : QStringLiteral("names the page \"") + a.Param1 + QStringLiteral("\", which does not exist"));
        else if (a.Command == ctGoToPage && place.PageIndex >= 0)
          FGoTos.push_back({place.PageIndex, target, place});
        else if (a.Command != ctGoToPage)
          FShown.push_back(target);
        break;
      }
      case ctSetObjectText:
      case ctSetObjectImage:
        CheckObjectName(a, place);
        break;
      default:
        break;
    }
  }

  // The name counts as used even when it is missing; a status bar panel passes as "StatusBar -
  // Panel[i]" with i below the panel count, so two panels allow Panel[0] and Panel[1].
  void CheckObjectName(const TAuAction& a, const TPlace& place) {
    const QString& name = a.Param2;
    if (!place.PageData) {
      Report(TCheckSeverity::Error, place,
             QStringLiteral("names the object \"") + name +
                 QStringLiteral("\", but the project's own actions run on no page, where no object is found"));
      return;
    }
    FNamedObjects.insert(name);
    if (place.ObjectNames.contains(name)) return;
    if (a.Command == ctSetObjectText && name.startsWith(QStringLiteral("StatusBar - Panel["))) {
      const int panels = int(place.PageData->StatusBar.Panels.size());
      for (int i = 0; i < panels; ++i)
        if (name == QStringLiteral("StatusBar - Panel[%1]").arg(i)) return;
    }
    Report(TCheckSeverity::Error, place,
           name.isEmpty()
               ? QStringLiteral("names no object")
               : QStringLiteral("names the object \"") + name + QStringLiteral("\", which is not on the page"));
  }

  // wantFolder: true a folder, false a file, nullopt either.
  void CheckReference(const QString& stored, std::optional<bool> wantFolder, const TPlace& place) {
    // An empty reference is not checked here; the actions that need a file report the empty name
    // themselves.
    if (stored.isEmpty()) return;
    // The reference is kept with its place as Where() text; its severity and empty text are used
    // only to build that text.
    if (FReferences) {
      FReferences->push_back(
          {stored, wantFolder,
           TCheckProblem{TCheckSeverity::Warning, place.Page, place.Object, place.Event, place.Action, QString()}
               .Where()});
      return;
    }
    TPathMatch match = TPathMatch::Missing;
    const QString resolved = ResolveProjectPath(FFolder, stored, &match);
    const QString clean = QDir::cleanPath(resolved);
    // The "/" keeps a sibling such as "/p/menu2" from passing as inside "/p/menu".
    if (clean != FFolder && !clean.startsWith(FFolder + u'/')) {
      Report(TCheckSeverity::Error, place,
             QStringLiteral("\"") + stored +
                 QStringLiteral("\" lies outside the project folder, so it is not on the disc"));
      return;
    }
    // "Either" (nullopt) is reported as a file.
    const QString what = wantFolder.value_or(false) ? QStringLiteral("folder") : QStringLiteral("file");
    if (match == TPathMatch::Missing) {
      Report(TCheckSeverity::Error, place,
             QStringLiteral("the %1 \"").arg(what) + stored + QStringLiteral("\" does not exist"));
      return;
    }
    const QFileInfo info(resolved);
    // Checked only when a kind is wanted; nullopt accepts both.
    if (wantFolder && *wantFolder != info.isDir()) {
      Report(TCheckSeverity::Error, place,
             QStringLiteral("\"") + stored + QStringLiteral("\" is a ") +
                 (info.isDir() ? QStringLiteral("folder, not a file") : QStringLiteral("file, not a folder")));
      return;
    }
    // The path matched only in another letter case, which a case-sensitive file system would not
    // find.
    if (match == TPathMatch::OtherCase)
      Report(TCheckSeverity::Warning, place,
             QStringLiteral("\"") + stored + QStringLiteral("\" is found only as \"") +
                 QDir(FFolder).relativeFilePath(clean) +
                 QStringLiteral("\", in another letter case: this works here, but not on every system"));
  }

  // Walks every entry, hidden ones included, stopping after 200000; the project file and partial
  // files are skipped, and each entry gets at most one problem, the refused name before the
  // length.
  void CheckFolderNames() {
    const QDir base(FFolder);
    const QString projectFile = QFileInfo(FIn.ProjectFile).absoluteFilePath();
    QDirIterator it(FFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext() && ++seen <= 200000) {
      const QString path = it.next();
      const QFileInfo info = it.fileInfo();
      if (info.absoluteFilePath() == projectFile || IsPartialFileName(info.fileName())) continue;
      const QString name = info.fileName();
      TPlace place;
      place.Event = CheckTexts::ProjectFolder;
      const QString what = (info.isDir() ? QStringLiteral("the folder \"") : QStringLiteral("the file \"")) +
                           base.relativeFilePath(path) + QStringLiteral("\": ");
      if (WindowsRefuses(name))
        Report(TCheckSeverity::Error, place,
               what + QStringLiteral("its name holds a character or form that Windows refuses, so it cannot go on a "
                                     "disc or a Windows drive"));
      else if (name.size() > CheckTexts::MaxDiscNameLength)
        Report(TCheckSeverity::Warning, place,
               what + QStringLiteral("its name is longer than %1 characters, more than a disc (Joliet) holds")
                          .arg(CheckTexts::MaxDiscNameLength));
    }
  }

  // A reference: the input must outlive the checker.
  const TCheckInput& FIn;
  std::vector<TCheckProblem>& FProblems;
  std::vector<TFileReference>* FReferences;  // set: the walk collects the references and checks nothing
  std::vector<TWindowFrame> FFrames;         // by page index
  std::vector<TGoTo> FGoTos;
  std::vector<int> FShown;      // pages shown in windows of their own by actions
  QSet<QString> FNamedObjects;  // object names the actions of the page being walked name
  QString FFolder;
  // FRuntime is valid only once FRuntimeChecked is set.
  bool FRuntimeChecked = false, FRuntime = false;
};
}  // namespace

// The project walk comes first, then the checks that append their own findings.
std::vector<TCheckProblem> CheckProject(const TCheckInput& input) {
  std::vector<TCheckProblem> problems;
  TChecker(input, problems).Run();
  CheckScreens(input, problems);
  if (input.EverySystem) AppendMediumSystemNotes(input, problems);
  // One walk of the translated pages serves both: the fonts take the characters the check found lacking.
  TLackingCharacters lacking;
  // When the translations were not walked, the font check gets no lacking characters.
  const bool walked = CheckTranslations(input, problems, &lacking);
  CheckLanguageFonts(input, walked ? &lacking : nullptr, problems);
  // The accessibility findings are a section of their own, after every other finding.
  std::stable_partition(problems.begin(), problems.end(),
                        [](const TCheckProblem& p) { return p.Section != TCheckSection::Accessibility; });
  return problems;
}

// The walk reads the pages from Project, not the input, so a default input serves; the references
// come back in walk order.
std::vector<TFileReference> ProjectFileReferences() {
  std::vector<TCheckProblem> unused;
  std::vector<TFileReference> references;
  TCheckInput input;
  // No runtime is looked for: only the references are wanted.
  input.FlashRuntimeFolders = {QString()};
  TChecker(input, unused, &references).Run();
  return references;
}
