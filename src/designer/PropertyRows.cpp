/*
 * Builds, caches and serves the inspector rows for the project, a page and each object kind, and
 * reads and writes the record fields behind them. A field key names a domain and a dotted path;
 * WithField walks that domain's record through its static Visit to reach the field, and GetField
 * and SwapField copy or exchange it with a TFieldValue. Row tables list named rows with tweaks,
 * and AppendRows turns each entry into a TRowSpec typed by its field on sample default records,
 * then adds rows for any field that no entry uses and the table does not hide. Codecs turn a row's
 * field values into cell text and back, from typed text or from an editor dialog. Row lists are
 * built once and cached; RowsFor copies the cached list for a target and lets each row's Adapt
 * reshape it for the current values.
 */
#include "designer/PropertyRows.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include "designer/DesignerDialogs.h"
#include "designer/EditorCommands.h"
#include "designer/SurfaceCommands.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/Paths.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "player/AutoRunForm.h"
#include "render/ColorNames.h"

// ---- field access ----

namespace {

// Calls Do on the field at Rest (names joined by '.'); a nested record is a field too.
template <class Fn>
struct TFieldAt {
  // The part of the path still to match, relative to the record now being visited.
  std::string_view Rest;
  // Held by reference so nested visitors call the same callable; it runs at most once per walk.
  Fn& Do;
  // Once set, every later field and nested record is skipped, so the first field that matches
  // wins.
  bool Found = false;

  // Reports every field as present, so Visit offers all of them to this visitor.
  bool Has(int32_t) const { return true; }
  template <class T>
  void operator()(const char* name, T& field) {
    // Only a whole-path match counts here; a plain field named "Font" does not match the path
    // "Font.Color".
    if (!Found && Rest == name) {
      Found = true;
      Do(field);
    }
  }
  template <class R>
  void Nested(const char* name, R& record) {
    // An earlier match ends the walk, even from inside a nested record.
    if (Found) return;
    // A path equal to the record's own name hands the whole record to Do; for example "FontEffect"
    // yields the nested effect record itself.
    if (Rest == name) {
      Found = true;
      Do(record);
      return;
    }
    const std::string_view n(name);
    // Descends only when the path starts with the name followed by '.'; the size test keeps
    // Rest[n.size()] in range. For example, "FontEffect.Shadow.Color" with name "FontEffect"
    // continues with "Shadow.Color".
    if (Rest.size() <= n.size() || Rest.substr(0, n.size()) != n || Rest[n.size()] != '.') return;
    // The inner visitor shares Do, and its Found result is copied back so the outer walk stops.
    TFieldAt inner{Rest.substr(n.size() + 1), Do};
    R::Visit(record, inner);
    Found = inner.Found;
  }
};

// Returns whether any field matched; Do is not called when none does.
template <class R, class Fn>
bool WithRecordField(R& record, std::string_view path, Fn& fn) {
  TFieldAt<Fn> v{path, fn};
  R::Visit(record, v);
  return v.Found;
}

// The payload as its kind's class, for the kind's field list.
template <class Fn>
bool WithPayload(TObjectPayload& p, Fn&& fn) {
  // Casts the payload to the class of its Kind() so Visit sees that class's fields; a kind not
  // listed returns false without calling fn, so fn must return bool.
  switch (p.Kind()) {
    case otPanel:
      return fn(static_cast<TPanelPayload&>(p));
    case otTabNotebook:
      return fn(static_cast<TTabNotebookPayload&>(p));
    case otTabSheet:
      return fn(static_cast<TTabSheetPayload&>(p));
    case otGroupBox:
      return fn(static_cast<TGroupBoxPayload&>(p));
    case otScrollBox:
      return fn(static_cast<TScrollBoxPayload&>(p));
    case otSplitter:
      return fn(static_cast<TSplitterPayload&>(p));
    case otStandardButton:
      return fn(static_cast<TStandardButtonPayload&>(p));
    case otImageButton:
      return fn(static_cast<TImageButtonPayload&>(p));
    case otSimpleText:
      return fn(static_cast<TSimpleTextPayload&>(p));
    case otImage:
      return fn(static_cast<TImagePayload&>(p));
    case otBevel:
      return fn(static_cast<TBevelPayload&>(p));
    case otFadeButton:
      return fn(static_cast<TFadeButtonPayload&>(p));
    case otLabel:
      return fn(static_cast<TFadeLabelPayload&>(p));
    case otText:
      return fn(static_cast<TFadeTextPayload&>(p));
    case otShape:
      return fn(static_cast<TShapePayload&>(p));
    case otBalloon:
      return fn(static_cast<TBalloonPayload&>(p));
    case otNote:
      return fn(static_cast<TNotePayload&>(p));
    case otSlideShow:
      return fn(static_cast<TSlideShowPayload&>(p));
    case otMemo:
      return fn(static_cast<TMemoPayload&>(p));
    case otRichText:
      return fn(static_cast<TRichTextPayload&>(p));
    case otWebBrowser:
      return fn(static_cast<TWebBrowserPayload&>(p));
    case otMediaPlayer:
      return fn(static_cast<TMediaPlayerPayload&>(p));
    case otFlashPlayer:
      return fn(static_cast<TFlashPlayerPayload&>(p));
    case otPDFReader:
      return fn(static_cast<TPDFReaderPayload&>(p));
    case otMultilineText:
      return fn(static_cast<TMultilineTextPayload&>(p));
  }
  return false;
}

// Runs fn on the field at key of records.
template <class Fn>
bool WithField(const TTargetRecords& records, const TFieldKey& key, Fn& fn) {
  // A view over key.Path's bytes, not a copy, so key must outlive the call.
  const std::string_view path(key.Path.constData(), key.Path.size());
  switch (key.Domain) {
    case TDomain::Project:
      return records.Project && WithRecordField(*records.Project, path, fn);
    case TDomain::Entry:
      // The entry domain has a single field, FormName; any other path fails.
      if (!records.Entry || path != "FormName") return false;
      fn(records.Entry->FormName);
      return true;
    case TDomain::Page:
      return records.Page && WithRecordField(*records.Page, path, fn);
    case TDomain::Object:
      // Object fields come from Props(); payload fields need both an object and its payload.
      return records.Object && WithRecordField(records.Object->Props(), path, fn);
    case TDomain::Payload:
      return records.Object && records.Object->Payload &&
             WithPayload(*records.Object->Payload, [&](auto& payload) { return WithRecordField(payload, path, fn); });
  }
  return false;
}

}  // namespace

// Clears records first, so a failed resolve leaves only Project set. A non-project target also
// takes its entry from the path's page, the page properties from the state's edited page, and the
// resolved object.
bool ResolveTarget(TDesignerState& state, const TRowTarget& target, TTargetRecords& records) {
  records = {};
  records.Project = &Project;
  if (target.Kind == TTargetKind::Project) return true;
  TAuObject* object = state.Resolve(target.Path);
  if (!object) return false;
  records.Entry = target.Path.Page;
  records.Page = &state.EditPage().Page.Props();
  records.Object = object;
  return true;
}

// Leaves value untouched when the field is not found.
bool GetField(const TTargetRecords& records, const TFieldKey& key, TFieldValue& value) {
  auto get = [&](auto& field) { value = TFieldValue::Of(field); };
  return WithField(records, key, get);
}

// Exchanges only when value already holds the field's exact type, so after a true result value
// holds the field's previous content. It returns false if the field is missing or the types
// differ.
bool SwapField(const TTargetRecords& records, const TFieldKey& key, TFieldValue& value) {
  bool swapped = false;
  auto swap = [&](auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    if (T* held = value.Mutable<T>()) {
      std::swap(field, *held);
      swapped = true;
    }
  };
  return WithField(records, key, swap) && swapped;
}

// ---- helpers ----

std::optional<int64_t> ParseInteger(const QString& text) {
  // Accepts surrounding whitespace, one optional sign and ASCII digits only. Empty text, a sign
  // alone, inner spaces or a decimal point give nullopt. Magnitudes too large saturate: twenty
  // nines give INT64_MAX, or INT64_MIN with '-'.
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  if (i >= t.size()) return std::nullopt;
  int64_t value = 0;
  bool saturated = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    const int digit = c.unicode() - u'0';
    // Checks before multiplying: value > (max - digit) / 10 exactly when value * 10 + digit would
    // pass the maximum. Later digits are still validated after saturation.
    if (!saturated && value > (std::numeric_limits<int64_t>::max() - digit) / 10) saturated = true;
    if (!saturated) value = value * 10 + digit;
  }
  if (saturated) return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  // The unsaturated value is at most INT64_MAX, so negating it cannot overflow.
  return negative ? -value : value;
}

// Parallel to CursorValues by index; both hold 21 entries, and the cursor rows use them as their
// Entries and EntryValues.
const QStringList& CursorNames() {
  static const QStringList names{QStringLiteral("Default"),  QStringLiteral("Arrow"),     QStringLiteral("HandPoint"),
                                 QStringLiteral("IBeam"),    QStringLiteral("Help"),      QStringLiteral("HourGlass"),
                                 QStringLiteral("Cross"),    QStringLiteral("Size"),      QStringLiteral("UpArrow"),
                                 QStringLiteral("Drag"),     QStringLiteral("MultiDrag"), QStringLiteral("NoDrop"),
                                 QStringLiteral("AppStart"), QStringLiteral("No"),        QStringLiteral("HSplit"),
                                 QStringLiteral("VSplit"),   QStringLiteral("SizeNESW"),  QStringLiteral("SizeNS"),
                                 QStringLiteral("SizeNWSE"), QStringLiteral("SizeWE"),    QStringLiteral("None")};
  return names;
}

const std::vector<int64_t>& CursorValues() {
  static const std::vector<int64_t> values{0,   -2,  -21, -4,  -20, -11, -3, -22, -10, -12, -16,
                                           -13, -19, -18, -14, -15, -6,  -7, -8,  -9,  -1};
  return values;
}

namespace {
// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }
}  // namespace

// Clamps to 0..100, then scales to 0..255 and rounds halves to even: 50 gives 127.5, stored as
// 128; 10 gives 25.5, stored as 26.
int NoiseFromPercent(int64_t percent) {
  return static_cast<int>(RoundHalfEven(double(std::clamp<int64_t>(percent, 0, 100)) / 100.0 * 255.0));
}

// Inverse scaling: 128 gives 50.196, shown as 50; 26 gives 10.196, shown as 10.
int NoiseToPercent(int noise) { return static_cast<int>(RoundHalfEven(double(noise) / 255.0 * 100.0)); }

// Only tab sheets lack both the align group and the location group, since MakeObjectRows tests
// this for both.
bool HasAlignGroup(TObjectType kind) { return kind != otTabSheet; }

// Web browser, Flash and PDF objects get no cursor group and no event rows.
bool HasCursorAndEvents(TObjectType kind) {
  return kind != otWebBrowser && kind != otFlashPlayer && kind != otPDFReader;
}

// ---- codecs ----

TParsed TRowCodec::Parse(const TRowSpec&, const QString&, TFieldValues&) const { return {}; }
// Codecs that take no typed text or have no editor inherit these; a false Edit reports that
// nothing changed.
bool TRowCodec::Edit(const TRowSpec&, TFieldValues&, const TRowContext&) const { return false; }

namespace {

// A change with no caption or message.
TParsed Changed() { return {TParsed::Changed, {}, {}}; }
// A rejection whose message quotes the typed text.
TParsed NotANumber(const QString& text) {
  return {TParsed::Rejected, ErrorTexts::InformationCaption, InspectorTexts::NotAValue.arg(text)};
}

// The list entry of a stored value; "" when it has none.
QString EntryOf(const TRowSpec& row, int64_t value) {
  // Scans only as far as the shorter of the two lists; the first entry whose value matches wins.
  for (size_t i = 0; i < row.EntryValues.size() && i < size_t(row.Entries.size()); ++i)
    if (row.EntryValues[i] == value) return row.Entries[int(i)];
  return {};
}
// The stored value of a list entry, compared exactly.
std::optional<int64_t> ValueOf(const TRowSpec& row, const QString& text) {
  // The whole entry must match case-sensitively; an entry with no value at its index gives
  // nullopt.
  const int i = row.Entries.indexOf(text);
  if (i < 0 || size_t(i) >= row.EntryValues.size()) return std::nullopt;
  return row.EntryValues[i];
}

// A number typed into a number row: clamped to the row's bounds.
std::optional<int64_t> ParseNumber(const TRowSpec& row, const QString& text) {
  // Out-of-range numbers are clamped rather than rejected: with Min 1, typing "0" stores 1. Text
  // that is not an integer gives nullopt.
  const std::optional<int64_t> n = ParseInteger(text);
  if (!n) return std::nullopt;
  return std::clamp(*n, row.Min, row.Max);
}

// Dereferences without a check, so values[i] must hold a T; the order of a row's Fields must match
// the types its codec reads.
template <class T>
const T& At(const TFieldValues& values, size_t i) {
  return *values[i].As<T>();
}
// Same precondition as At; writes go into the row's value copies, not into the records.
template <class T>
T& MutableAt(TFieldValues& values, size_t i) {
  return *values[i].Mutable<T>();
}

// Shows the given placeholder when the field holds something, otherwise the "None" text.
QString Summary(bool has, const QString& text) { return has ? text : InspectorTexts::None; }

class TStringCodec : public TRowCodec {
 public:
  // Any typed text is stored as it is and reported as a change, even when it equals the old value.
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override { return At<QString>(v, 0); }
  TParsed Parse(const TRowSpec&, const QString& text, TFieldValues& v) const override {
    MutableAt<QString>(v, 0) = text;
    return Changed();
  }
};

// The output file name: checked when it differs, stored trimmed.
class TFileNameTextCodec : public TStringCodec {
 public:
  // The comparison uses the untrimmed text, so " a.exe" against "a.exe" still goes through
  // validation and is then stored trimmed.
  TParsed Parse(const TRowSpec&, const QString& text, TFieldValues& v) const override {
    QString& name = MutableAt<QString>(v, 0);
    if (text == name) return {};
    if (!IsValidFileName(text))
      return {TParsed::Rejected, InspectorTexts::FileNameCaption, InspectorTexts::InvalidFileName};
    name = text.trimmed();
    return Changed();
  }
};

template <class T>
class TIntegerCodec : public TRowCodec {
 public:
  // Number rows show the decimal value; list rows show the entry for the value, or "" when none
  // matches.
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext&) const override {
    const int64_t value = At<T>(v, 0);
    return row.Style == TRowStyle::Number ? QString::number(value) : EntryOf(row, value);
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    // In a list row, text that is no entry is ignored, not rejected.
    if (row.Style != TRowStyle::Number) {
      const std::optional<int64_t> value = ValueOf(row, text);
      if (!value) return {};
      MutableAt<T>(v, 0) = static_cast<T>(*value);
      return Changed();
    }
    // Min and Max start at T's limits in TypedRow and the Min and Range tweaks only narrow them,
    // so the cast below keeps the clamped value.
    const std::optional<int64_t> n = ParseNumber(row, text);
    if (!n) return NotANumber(text);
    MutableAt<T>(v, 0) = static_cast<T>(*n);
    return Changed();
  }
};

template <class E>
class TEnumCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext&) const override {
    // Looks up the enumeration's value as int64_t among the row's entry values.
    return EntryOf(row, static_cast<int64_t>(At<E>(v, 0)));
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const std::optional<int64_t> value = ValueOf(row, text);
    // Text outside the entries leaves the field unchanged and reports no result.
    if (!value) return {};
    MutableAt<E>(v, 0) = static_cast<E>(*value);
    return Changed();
  }
};

class TBoolCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return At<bool>(v, 0) ? InspectorTexts::True : InspectorTexts::False;
  }
  TParsed Parse(const TRowSpec&, const QString& text, TFieldValues& v) const override {
    // Text other than the two list entries is ignored, not rejected.
    if (text != InspectorTexts::True && text != InspectorTexts::False) return {};
    MutableAt<bool>(v, 0) = text == InspectorTexts::True;
    return Changed();
  }
};

class TColorCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return GetColorName(At<TColor>(v, 0));
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    // The colour dialog edits the value in place; its result is the change flag.
    return DesignerDialogs().SelectColor(MutableAt<TColor>(v, 0));
  }
  std::optional<TColor> Swatch(const TFieldValues& v) const override { return At<TColor>(v, 0); }
};

// The colour of a font field.
class TFontColorCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // The row holds the whole font; only its colour is shown and edited.
    return GetColorName(At<TFont>(v, 0).Color);
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    return DesignerDialogs().SelectColor(MutableAt<TFont>(v, 0).Color);
  }
  void Carry(const TFieldValues& edited, TFieldValues& target) const override {
    // Copies only the colour into target, so each target keeps its own face, size and style.
    MutableAt<TFont>(target, 0).Color = At<TFont>(edited, 0).Color;
  }
  std::optional<TColor> Swatch(const TFieldValues& v) const override { return At<TFont>(v, 0).Color; }
};

class TFontCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return At<TFont>(v, 0).Name;
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    TFont font = At<TFont>(v, 0);
    // A dialog confirmed with an unchanged font reports no change, and the value is left as it
    // was.
    if (!DesignerDialogs().GetFont(font) || font == At<TFont>(v, 0)) return false;
    MutableAt<TFont>(v, 0) = font;
    return true;
  }
  // The face, size and style; each object keeps its own colour.
  void Carry(const TFieldValues& edited, TFieldValues& target) const override {
    TFont& font = MutableAt<TFont>(target, 0);
    const TColor color = font.Color;
    font = At<TFont>(edited, 0);
    font.Color = color;
  }
  // Lets the cell draw its text in the font it shows.
  std::optional<TFont> CellFont(const TFieldValues& v) const override { return At<TFont>(v, 0); }
};

class TPictureCodec : public TRowCodec {
 public:
  explicit TPictureCodec(bool iconOnly) : FIconOnly(iconOnly) {}
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // Shows the picture's graphic kind in brackets.
    return u'[' + GraphicKindName(At<TPicture>(v, 0)) + u']';
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    // FIconOnly is passed to the image editor; IconOnly() builds the codec with true.
    return DesignerDialogs().EditImage(MutableAt<TPicture>(v, 0), FIconOnly);
  }

 private:
  bool FIconOnly;
};

// A multi-line text edited in the text editor: "[Text]" or, for the project's user list, "[List]".
class TTextBodyCodec : public TRowCodec {
 public:
  explicit TTextBodyCodec(QString summary) : FSummary(std::move(summary)) {}
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // The placeholder shows only when the text is not empty.
    return Summary(!At<QString>(v, 0).isEmpty(), FSummary);
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    return DesignerDialogs().EditText(MutableAt<QString>(v, 0));
  }

 private:
  QString FSummary;
};

// The actions editor's context for the target being edited: the project's lists have no page
// commands.
TActionsContext ActionsContextFor(const TRowContext& context) {
  // No records or no object means a project target, whose action lists get no page commands.
  const bool projectAction = !context.Records || !context.Records->Object;
  // With a designer state the context comes from ActionsContextOf; without one, only ProjectAction
  // is set on a default context.
  if (context.State) return ActionsContextOf(*context.State, projectAction);
  TActionsContext c;
  c.ProjectAction = projectAction;
  return c;
}

// The actions editor's caption for an event row.
QString ActionsCaptionOf(const QString& row) {
  static const QHash<QString, QString> captions = {
      {QStringLiteral("OnClick"), EditorTexts::OnClick},
      {QStringLiteral("OnDoubleClick"), EditorTexts::OnDoubleClick},
      {QStringLiteral("OnMouseEnter"), EditorTexts::OnMouseEnter},
      {QStringLiteral("OnMouseLeave"), EditorTexts::OnMouseLeave},
      {QStringLiteral("OnStart"), EditorTexts::OnStart},
      {QStringLiteral("OnExit"), EditorTexts::OnExit},
      {QStringLiteral("OnShow"), EditorTexts::OnShow},
      {QStringLiteral("OnClose"), EditorTexts::OnClose},
  };
  // A row name outside the table is its own caption.
  return captions.value(row, row);
}

class TActionsCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return Summary(!At<TAuActions>(v, 0).IsEmpty(), InspectorTexts::Actions);
  }
  bool Edit(const TRowSpec& row, TFieldValues& v, const TRowContext& context) const override {
    // Edits the action list in place under the row's caption, with the context of the target being
    // edited.
    return DesignerDialogs().EditActions(MutableAt<TAuActions>(v, 0), ActionsCaptionOf(row.Name),
                                         ActionsContextFor(context));
  }
};

class TMenuCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return Summary(!At<std::vector<TMenuItem>>(v, 0).empty(), InspectorTexts::Items);
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext& context) const override {
    // Menu items are edited with the same actions context as the target's event rows.
    return DesignerDialogs().MenuEdit(MutableAt<std::vector<TMenuItem>>(v, 0), ActionsContextFor(context));
  }
};

class TStatusPanelsCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return Summary(!At<std::vector<TStatusPanel>>(v, 0).empty(), InspectorTexts::Items);
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    return DesignerDialogs().EditStatusBar(MutableAt<std::vector<TStatusPanel>>(v, 0));
  }
};

// A byte block shown by whether it holds anything; no editor of its own.
class TBytesCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // Has no Edit override, so the button does nothing and the base Edit reports no change.
    return Summary(!At<QByteArray>(v, 0).isEmpty(), InspectorTexts::Text);
  }
};

// The rich text: its document and whether it is plain text, edited together.
class TRichTextCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    return Summary(!At<QByteArray>(v, 0).isEmpty(), InspectorTexts::Text);
  }
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    // Reads two fields, the document bytes and the PlainText flag, in the order Joined gives them
    // in KindTable.
    return DesignerDialogs().EditRichText(MutableAt<QByteArray>(v, 0), MutableAt<bool>(v, 1));
  }
};

// A project-relative file or folder name: chosen with the chooser, or typed.
class TPathCodec : public TStringCodec {
 public:
  TPathCodec(bool folder, TFileChooserKind kind) : FFolder(folder), FKind(kind) {}
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    QString name = At<QString>(v, 0);
    // A cancelled chooser or an unchanged name returns false and leaves the field as it was; the
    // chooser updates name only when it returns true.
    if (!(FFolder ? GetFolderName(name) : GetFileName(name, FKind)) || name == At<QString>(v, 0)) return false;
    MutableAt<QString>(v, 0) = name;
    return true;
  }

 private:
  bool FFolder;
  TFileChooserKind FKind;
};

class TCDInformationCodec : public TRowCodec {
 public:
  // Shows the same text for any value; the row's Fields are cleared in MakeProjectRows, so values
  // are empty.
  QString Text(const TRowSpec&, const TFieldValues&, const TRowContext&) const override {
    return InspectorTexts::CDInformation;
  }
  bool Edit(const TRowSpec&, TFieldValues&, const TRowContext&) const override {
    // The dialog writes the disc's files itself; the project does not change.
    const QString folder = GetProjectFolder();
    // With no project folder the dialog is not shown.
    if (!folder.isEmpty()) DesignerDialogs().CDInformation(folder);
    return false;
  }
};

// A notebook's "AddTabSheet": adds a sheet as the surface's command does and selects it.
class TAddTabSheetCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues&, const TRowContext& context) const override {
    // Shows the placeholder while the notebook has at least one sheet.
    const TAuObject* book = context.Records ? context.Records->Object : nullptr;
    return Summary(book && !TabSheetsOf(*book).empty(), InspectorTexts::Items);
  }
  bool Edit(const TRowSpec&, TFieldValues&, const TRowContext& context) const override {
    TAuObject* book = context.Records ? context.Records->Object : nullptr;
    if (!book || !context.State) return false;
    // Selects the new sheet only when one was made and the context has a selection callback. False
    // is returned because the row's values are untouched; the command changes the notebook itself.
    if (TAuObject* sheet = SurfaceCommands::AddTabSheet(*context.State, *book); sheet && context.SelectObject)
      context.SelectObject(sheet);
    return false;
  }
};

// ---- rows that join fields ----

// Panel "Border": its own sunken border (TBorderStyle) or a painted one (PanelBack.Border).
class TPanelBorderCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext&) const override {
    // A standard border is shown by its list position (entry 1, "Standard"), not by value.
    if (At<TBorderStyle>(v, 0) == TBorderStyle::bsSingle) return row.Entries.value(1);
    // A painted border is listed as 100 plus its value: pbbBox shows the entry whose value is 100
    // + pbbBox, "Box".
    return EntryOf(row, 100 + At<TPanelBackBorder>(v, 1));
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const std::optional<int64_t> value = ValueOf(row, text);
    if (!value) return {};
    // Value 1 sets bsSingle and clears the painted border; any other entry sets bsNone and
    // subtracts 100, so "None" (100 + pbbNone) gives bsNone with pbbNone.
    const bool standard = *value == 1;
    MutableAt<TBorderStyle>(v, 0) = standard ? TBorderStyle::bsSingle : TBorderStyle::bsNone;
    MutableAt<TPanelBackBorder>(v, 1) = standard ? pbbNone : static_cast<TPanelBackBorder>(*value - 100);
    return Changed();
  }
};

// Image "ImageStyle": Stretch, Center and AutoSize, at most one of them on; shown in that order of
// precedence. The entries are "Normal", "Center", "Stretch", "AutoSize".
class TImageStyleCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext&) const override {
    // Tests the flags in the order Stretch, Center, AutoSize and shows the first one set; with
    // none set, entry 0, "Normal".
    for (int field = 0; field < 3; ++field)
      if (At<bool>(v, field)) return row.Entries.value(EntryOfField[field]);
    return row.Entries.value(0);
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const int entry = row.Entries.indexOf(text);
    if (entry < 0) return {};
    // Sets at most one flag: "AutoSize" (entry 3) turns on only field 2, and "Normal" (entry 0)
    // matches no field and turns all three off.
    for (int field = 0; field < 3; ++field) MutableAt<bool>(v, field) = EntryOfField[field] == entry;
    return Changed();
  }

 private:
  // The entry index for each field index; fields come from Joined as Stretch, Center, AutoSize.
  static constexpr int EntryOfField[3] = {2, 1, 3};  // Stretch, Center, AutoSize
};

// Text effect "GradientStyle": "None" switches the gradual fill off, a style switches it on.
class TGradualCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext&) const override {
    // A disabled fill shows entry 0, "None", whatever the stored style.
    if (!At<bool>(v, 0)) return row.Entries.value(0);
    return EntryOf(row, At<TGradualStyle>(v, 1));
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const std::optional<int64_t> value = ValueOf(row, text);
    if (!value) return {};
    // The "None" entry has value -1; a negative value disables the fill and leaves the stored
    // style as it was.
    MutableAt<bool>(v, 0) = *value >= 0;
    if (*value >= 0) MutableAt<TGradualStyle>(v, 1) = static_cast<TGradualStyle>(*value);
    return Changed();
  }
};

// Page "BorderIcons": the system menu alone or with minimise, maximise or both.
class TBorderIconsCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext&) const override {
    // Reads individual bits, so other bits do not change the text; without the system menu bit the
    // text is entry 0 whatever else is set.
    const uint8_t icons = At<uint8_t>(v, 0);
    if (!(icons & biSystemMenu)) return row.Entries.value(0);
    if ((icons & biMinimize) && (icons & biMaximize)) return row.Entries.value(4);
    if (icons & biMinimize) return row.Entries.value(2);
    if (icons & biMaximize) return row.Entries.value(3);
    return row.Entries.value(1);
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const std::optional<int64_t> value = ValueOf(row, text);
    if (!value) return {};
    // Stores the entry's whole value, replacing every bit; "Maximize" stores biSystemMenu |
    // biMaximize.
    MutableAt<uint8_t>(v, 0) = static_cast<uint8_t>(*value);
    return Changed();
  }
};

// Page "StayOnTop": the window style.
class TStayOnTopCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // Any style other than fsStayOnTop shows False, and choosing False stores fsNormal.
    return At<TFormStyle>(v, 0) == TFormStyle::fsStayOnTop ? InspectorTexts::True : InspectorTexts::False;
  }
  TParsed Parse(const TRowSpec&, const QString& text, TFieldValues& v) const override {
    if (text != InspectorTexts::True && text != InspectorTexts::False) return {};
    MutableAt<TFormStyle>(v, 0) = text == InspectorTexts::True ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal;
    return Changed();
  }
};

// "Border" as a Boolean: a single border or none.
class TBorderBoolCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // Any style other than bsSingle shows False; choosing True stores bsSingle, and False stores
    // bsNone.
    return At<TBorderStyle>(v, 0) == TBorderStyle::bsSingle ? InspectorTexts::True : InspectorTexts::False;
  }
  TParsed Parse(const TRowSpec&, const QString& text, TFieldValues& v) const override {
    if (text != InspectorTexts::True && text != InspectorTexts::False) return {};
    MutableAt<TBorderStyle>(v, 0) = text == InspectorTexts::True ? TBorderStyle::bsSingle : TBorderStyle::bsNone;
    return Changed();
  }
};

// "Noise (%)": a byte 0..255 shown and typed as a percentage.
class TNoiseCodec : public TRowCodec {
 public:
  QString Text(const TRowSpec&, const TFieldValues& v, const TRowContext&) const override {
    // Shows the stored byte as a percentage: 128 shows "50".
    return QString::number(NoiseToPercent(At<uint8_t>(v, 0)));
  }
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    // The Range(0, 100) tweak makes ParseNumber clamp the percent first; "150" stores 255.
    const std::optional<int64_t> n = ParseNumber(row, text);
    if (!n) return NotANumber(text);
    MutableAt<uint8_t>(v, 0) = static_cast<uint8_t>(NoiseFromPercent(*n));
    return Changed();
  }
};

// The same value into every field (an image button keeps copies of the object's hint and cursor).
template <class T>
class TCopiesCodec : public TRowCodec {
 public:
  // Wraps the codec the row had before, which reads and writes field 0.
  explicit TCopiesCodec(std::shared_ptr<const TRowCodec> first) : FFirst(std::move(first)) {}
  QString Text(const TRowSpec& row, const TFieldValues& v, const TRowContext& c) const override {
    return FFirst->Text(row, v, c);
  }
  // After a change, field 0's value is copied into every later field; the text comes from field 0
  // alone. For the image button's cursor row, field 0 is the object's Cursor and field 1 the
  // payload's.
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const TParsed parsed = FFirst->Parse(row, text, v);
    if (parsed.Result == TParsed::Changed)
      for (size_t i = 1; i < v.size(); ++i) MutableAt<T>(v, i) = At<T>(v, 0);
    return parsed;
  }

 private:
  std::shared_ptr<const TRowCodec> FFirst;
};

// Splitter "Align": the control takes the sizing cursor of its new side into the object.
class TSplitterAlignCodec : public TEnumCodec<TAlign> {
 public:
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    const TParsed parsed = TEnumCodec<TAlign>::Parse(row, text, v);
    // Unchanged or ignored text leaves the cursor field alone.
    if (parsed.Result != TParsed::Changed) return parsed;
    const TAlign align = At<TAlign>(v, 0);
    // Left or right alignment gives crHSplit; any other alignment stores cursor code -15.
    MutableAt<TCursor>(v, 1) = align == alLeft || align == alRight ? crHSplit : TCursor(-15);
    return parsed;
  }
};

// Web browser "BrowserType": another type clears the stored target.
class TBrowserTypeCodec : public TEnumCodec<TBrowserType> {
 public:
  TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& v) const override {
    // The type before parsing is kept, so choosing the same type keeps the stored target.
    const TBrowserType before = At<TBrowserType>(v, 0);
    const TParsed parsed = TEnumCodec<TBrowserType>::Parse(row, text, v);
    if (parsed.Result == TParsed::Changed && At<TBrowserType>(v, 0) != before) MutableAt<QString>(v, 1).clear();
    return parsed;
  }
};

// The web browser's target: a web address typed, a file or a folder chosen.
class TBrowserTargetCodec : public TStringCodec {
 public:
  bool Edit(const TRowSpec&, TFieldValues& v, const TRowContext&) const override {
    QString name = At<QString>(v, 0);
    const TBrowserType type = At<TBrowserType>(v, 1);
    // Types that NamesProjectFile does not accept, such as a website, have no chooser.
    if (!NamesProjectFile(type)) return false;
    // A folder type uses the folder chooser and the other file types the file chooser; a cancel or
    // an unchanged name changes nothing.
    if (!(type == btFolder ? GetFolderName(name) : GetFileName(name)) || name == At<QString>(v, 0)) return false;
    MutableAt<QString>(v, 0) = name;
    return true;
  }
};

// ---- rows made from field types ----

template <class T>
inline constexpr bool IsColor = std::is_same_v<T, TColor>;

// The value name without its lower-case prefix ("taLeftJustify" → "LeftJustify").
QString StripPrefix(const QString& name) {
  // Skips leading lower-case letters; a name that is all lower case comes back whole.
  qsizetype i = 0;
  while (i < name.size() && name[i].isLower()) ++i;
  return i < name.size() ? name.mid(i) : name;
}

template <class T>
TRowSpec TypedRow(const QString& name, const TFieldKey& key) {
  TRowSpec row;
  row.Name = name;
  row.Fields = {key};
  if constexpr (std::is_same_v<T, QString>) {
    row.Style = TRowStyle::Text;
    row.Codec = std::make_shared<TStringCodec>();
  } else if constexpr (std::is_same_v<T, bool>) {
    row.Style = TRowStyle::List;
    row.Entries = {InspectorTexts::False, InspectorTexts::True};
    row.EntryValues = {0, 1};
    row.Codec = std::make_shared<TBoolCodec>();
  } else if constexpr (IsColor<T>) {
    row.Style = TRowStyle::Button;
    row.Look = TCellLook::Color;
    row.Codec = std::make_shared<TColorCodec>();
  } else if constexpr (std::is_integral_v<T>) {
    row.Style = TRowStyle::Number;
    // Bounds start at the type's own limits, for example 0..255 for uint8_t, and the tweaks narrow
    // them.
    row.Min = std::numeric_limits<T>::min();
    row.Max = std::numeric_limits<T>::max();
    row.Codec = std::make_shared<TIntegerCodec<T>>();
  } else if constexpr (std::is_enum_v<T>) {
    row.Style = TRowStyle::List;
    // Entry names and entry values are filled in the same order, so index i of each list refers to
    // the same enumeration value.
    for (const QString& name : EnumValueNames<T>()) row.Entries << StripPrefix(name);
    for (const int32_t code : EnumValueCodes<T>()) row.EntryValues.push_back(code);
    row.Codec = std::make_shared<TEnumCodec<T>>();
  } else if constexpr (std::is_same_v<T, TFont>) {
    row.Style = TRowStyle::Button;
    row.Look = TCellLook::Font;
    row.Codec = std::make_shared<TFontCodec>();
  } else if constexpr (std::is_same_v<T, TPicture>) {
    row.Style = TRowStyle::Button;
    row.Codec = std::make_shared<TPictureCodec>(false);
  } else if constexpr (std::is_same_v<T, TAuActions>) {
    row.Style = TRowStyle::Button;
    row.Group = TRowGroup::Action;
    row.Codec = std::make_shared<TActionsCodec>();
  } else if constexpr (std::is_same_v<T, std::vector<TMenuItem>>) {
    row.Style = TRowStyle::Button;
    row.Codec = std::make_shared<TMenuCodec>();
  } else if constexpr (std::is_same_v<T, std::vector<TStatusPanel>>) {
    row.Style = TRowStyle::Button;
    row.Codec = std::make_shared<TStatusPanelsCodec>();
  } else if constexpr (std::is_same_v<T, QByteArray>) {
    row.Style = TRowStyle::Button;
    row.Codec = std::make_shared<TBytesCodec>();
  }
  return row;
}

// The records a kind's rows are made from: defaults of every domain.
struct TSampleRecords {
  // Default-constructed records of every domain, plus a new object of the kind. Records points at
  // this struct's own members, so a sample is used where it is made.
  TMenuProject Project;
  TFormData Entry;
  TPageProps Page;
  std::unique_ptr<TAuObject> Object;
  TTargetRecords Records;

  explicit TSampleRecords(TObjectType kind) : Object(NewAuObject(kind)) {
    // Records lists project, entry, page and object in that order.
    Records = {&Project, &Entry, &Page, Object.get()};
  }
};

// The row its field's type makes; a row with no fields when the field does not exist.
TRowSpec MakeTypedRow(const TTargetRecords& sample, const QString& name, const TFieldKey& key) {
  // Fields of any type outside the listed tests leave row default-constructed: no Fields and no
  // codec.
  TRowSpec row;
  auto make = [&](auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_enum_v<T> ||
                  std::is_same_v<T, TFont> || std::is_same_v<T, TPicture> || std::is_same_v<T, TAuActions> ||
                  std::is_same_v<T, std::vector<TMenuItem>> || std::is_same_v<T, std::vector<TStatusPanel>> ||
                  std::is_same_v<T, QByteArray>)
      row = TypedRow<T>(name, key);
  };
  // The result is not checked, since a missing field simply leaves row empty.
  WithField(sample, key, make);
  return row;
}

// Every value field of a domain's record, nested ones by their full path.
struct TLeafPaths {
  // The dotted path of the enclosing records, for example "FontEffect.Shadow.", empty at the top.
  QByteArray Prefix;
  std::vector<QByteArray>* Out;

  bool Has(int32_t) const { return true; }
  template <class T>
  void operator()(const char* name, T&) {
    // Each plain field is listed under its full path.
    Out->push_back(Prefix + name);
  }
  template <class R>
  void Nested(const char* name, R& record) {
    // A nested record is not listed itself, only its leaves.
    TLeafPaths inner{Prefix + name + '.', Out};
    R::Visit(record, inner);
  }
};

// The Entry domain has the single path "FormName"; a payload is visited as the class of its kind.
std::vector<QByteArray> LeafPaths(const TTargetRecords& sample, TDomain domain) {
  std::vector<QByteArray> out;
  TLeafPaths v{{}, &out};
  switch (domain) {
    case TDomain::Project:
      TMenuProject::Visit(*sample.Project, v);
      break;
    case TDomain::Entry:
      out.push_back("FormName");
      break;
    case TDomain::Page:
      TPageProps::Visit(*sample.Page, v);
      break;
    case TDomain::Object:
      TAuObjectProps::Visit(sample.Object->Props(), v);
      break;
    case TDomain::Payload:
      WithPayload(*sample.Object->Payload, [&](auto& p) {
        std::remove_cvref_t<decltype(p)>::Visit(p, v);
        return true;
      });
      break;
  }
  return out;
}

// ---- the tables ----

using TTweak = std::function<void(TRowSpec&)>;

// One row of a table; Group is captured from the table's current group when Add is called.
struct TRowDef {
  QString Name;
  TFieldKey Key;
  TTweak Tweak;
  TRowGroup Group = TRowGroup::None;
};

// The rows of one domain's record in grid order; the fields named in Hidden get none.
class TRowTable {
 public:
  explicit TRowTable(TDomain domain) : FDomain(domain) {}

  // Rows from here on belong to group.
  TRowTable& Group(TRowGroup group) {
    // The group stays in force until changed again, which is why FadeGroup and the other helpers
    // reset it to None.
    FGroup = group;
    return *this;
  }
  // A row made from the field at path (the row's name when null) of this table's record.
  TRowTable& Add(const char* name, const char* path = nullptr, TTweak tweak = {}) {
    // With a null path, the row name is also the path: Add("Caption") reads the field "Caption".
    return Add(name, TFieldKey{FDomain, path ? QByteArray(path) : QByteArray(name)}, std::move(tweak));
  }
  TRowTable& Add(const char* name, TFieldKey key, TTweak tweak = {}) {
    // The row name is taken as Latin-1 text.
    Defs.push_back({QString::fromLatin1(name), std::move(key), std::move(tweak), FGroup});
    return *this;
  }
  // Hidden paths count as used, so neither they nor any field nested under them get a leftover
  // row.
  TRowTable& Hide(std::initializer_list<const char*> paths) {
    for (const char* p : paths) Hidden.emplace_back(p);
    return *this;
  }

  TDomain Domain() const { return FDomain; }
  std::vector<TRowDef> Defs;
  std::vector<QByteArray> Hidden;

 private:
  TDomain FDomain;
  TRowGroup FGroup = TRowGroup::None;
};

// While set, the paths of the tables that name no field of their record are listed here.
QStringList* UnmatchedPaths = nullptr;

// Does nothing unless UnmatchedPaths is set. Otherwise it records "row: path" for a key with no
// field, with the object type's name in parentheses when the sample has an object.
void NoteUnmatched(const TTargetRecords& sample, const QString& row, const TFieldKey& key) {
  if (!UnmatchedPaths) return;
  const auto ignore = [](auto&) {};
  auto fn = ignore;
  if (!WithField(sample, key, fn))
    UnmatchedPaths->append(
        row + QStringLiteral(": ") + QString::fromLatin1(key.Path) +
        (sample.Object ? QStringLiteral(" (") + GetObjectTypeName(sample.Object->ObjectType) + QStringLiteral(")")
                       : QString()));
}

// Appends the table's rows, then a row for each field of its record that no row uses and the
// table does not hide.
void AppendRows(std::vector<TRowSpec>& rows, const TRowTable& table, const TTargetRecords& sample) {
  // Hidden paths are marked used before any row, and each is checked under the row name "hidden".
  std::vector<QByteArray> used = table.Hidden;
  for (const QByteArray& hidden : table.Hidden)
    NoteUnmatched(sample, QStringLiteral("hidden"), {table.Domain(), hidden});
  for (const TRowDef& def : table.Defs) {
    // Name is set again because MakeTypedRow leaves it empty when the field does not exist.
    TRowSpec row = MakeTypedRow(sample, def.Name, def.Key);
    row.Name = def.Name;
    // A missing field keeps its key, so tweaks still run and the key is still reported below.
    if (row.Fields.empty()) row.Fields = {def.Key};
    if (def.Group != TRowGroup::None) row.Group = def.Group;
    // Tweaks run last, so they can override the typed style, group, fields and codec; Then applies
    // its first tweak before its second.
    if (def.Tweak) def.Tweak(row);
    // Checked after the tweaks, so it covers the fields a Joined tweak put in; a row whose tweak
    // cleared its fields checks nothing.
    for (const TFieldKey& key : row.Fields) NoteUnmatched(sample, def.Name, key);
    for (const TFieldKey& key : row.Fields)
      if (key.Domain == table.Domain()) used.push_back(key.Path);
    // Rows without a codec are dropped, for example a field of a type TypedRow does not handle.
    if (row.Codec) rows.push_back(std::move(row));
  }
  for (const QByteArray& path : LeafPaths(sample, table.Domain())) {
    const bool listed = std::any_of(used.begin(), used.end(), [&](const QByteArray& u) {
      // A used path covers itself and every path below it: "FontEffect" covers "FontEffect.Angle",
      // but "Font" does not, since the next character is 'E'. When path starts with u and is
      // longer, at(u.size()) is in range.
      return u == path || (path.startsWith(u) && path.at(u.size()) == '.');
    });
    if (listed) continue;
    // Leftover rows are named by their full path.
    TRowSpec row = MakeTypedRow(sample, QString::fromLatin1(path), {table.Domain(), path});
    if (row.Codec) rows.push_back(std::move(row));
  }
}

// ---- tweaks ----

TTweak Min(int64_t min) {
  // Only raises the lower bound; a bound already above min is kept.
  return [min](TRowSpec& r) { r.Min = std::max(r.Min, min); };
}
TTweak Range(int64_t min, int64_t max) {
  // Narrows the bounds from both sides, never widening them.
  return [min, max](TRowSpec& r) {
    r.Min = std::max(r.Min, min);
    r.Max = std::min(r.Max, max);
  };
}
// An enumeration or Boolean list with these entries, each the value of the same (prefixless) name.
TTweak Names(QStringList names) {
  // Keeps the given order and drops names that are not entries, taking each value from the
  // matching entry.
  return [names](TRowSpec& r) {
    QStringList entries;
    std::vector<int64_t> values;
    for (const QString& n : names) {
      const int i = r.Entries.indexOf(n);
      if (i < 0) continue;
      entries << n;
      values.push_back(r.EntryValues[i]);
    }
    r.Entries = entries;
    r.EntryValues = values;
  };
}
// An enumeration's list without these values, which the kind accepts but does not offer.
TTweak Without(std::vector<int64_t> values) {
  // Keeps the remaining entries in their order, dropping each whose value is listed.
  return [values](TRowSpec& r) {
    QStringList entries;
    std::vector<int64_t> kept;
    for (size_t i = 0; i < r.EntryValues.size(); ++i) {
      if (std::find(values.begin(), values.end(), r.EntryValues[i]) != values.end()) continue;
      entries << r.Entries[static_cast<qsizetype>(i)];
      kept.push_back(r.EntryValues[i]);
    }
    r.Entries = entries;
    r.EntryValues = kept;
  };
}
// A list of these entries with these stored values (integer codes, or enumeration values under
// other names).
TTweak Codes(std::vector<std::pair<QString, int64_t>> codes) {
  // Replaces the list and makes it a List, but keeps the codec; the typed codec then converts
  // through these entries with ValueOf and EntryOf.
  return [codes](TRowSpec& r) {
    r.Style = TRowStyle::List;
    r.Entries.clear();
    r.EntryValues.clear();
    for (const auto& [name, value] : codes) {
      r.Entries << name;
      r.EntryValues.push_back(value);
    }
  };
}
// Replaces the codec, and the style only when one is given.
TTweak Codec(std::shared_ptr<const TRowCodec> codec, std::optional<TRowStyle> style = std::nullopt) {
  return [codec, style](TRowSpec& r) {
    r.Codec = codec;
    if (style) r.Style = *style;
  };
}
// Replaces Fields; the codec reads its values in this order, by index.
TTweak Joined(std::vector<TFieldKey> fields, std::shared_ptr<const TRowCodec> codec,
              std::optional<TRowStyle> style = std::nullopt) {
  return [fields, codec, style](TRowSpec& r) {
    r.Fields = fields;
    r.Codec = codec;
    if (style) r.Style = *style;
  };
}
TTweak Then(TTweak a, TTweak b) {
  return [a, b](TRowSpec& r) {
    a(r);
    b(r);
  };
}

// The row keeps its whole font field, while TFontColorCodec shows and edits only the colour.
TTweak FontColor() {
  return [](TRowSpec& r) {
    r.Style = TRowStyle::Button;
    r.Look = TCellLook::Color;
    r.Codec = std::make_shared<TFontColorCodec>();
  };
}
// Shows "[Text]" by default; the project's user list passes the list text instead.
TTweak TextEditor(const QString& summary = InspectorTexts::Text) {
  return Codec(std::make_shared<TTextBodyCodec>(summary), TRowStyle::Button);
}
// The path codec inherits TStringCodec's Parse, so a typed name is stored too.
TTweak FileChooser(TFileChooserKind kind) {
  return [kind](TRowSpec& r) {
    r.Style = TRowStyle::Button;
    r.TypedToo = true;
    r.Codec = std::make_shared<TPathCodec>(false, kind);
  };
}
TTweak FolderChooser() {
  return [](TRowSpec& r) {
    r.Style = TRowStyle::Button;
    r.TypedToo = true;
    r.Codec = std::make_shared<TPathCodec>(true, TFileChooserKind::Any);
  };
}
TTweak IconOnly() { return Codec(std::make_shared<TPictureCodec>(true)); }
// DefaultRowValues returns nothing for such rows.
TTweak NotResettable() {
  return [](TRowSpec& r) { r.Resettable = false; };
}
TTweak BorderBool() { return Codec(std::make_shared<TBorderBoolCodec>(), TRowStyle::List); }

// Keys for another domain than the table's own, such as payload keys in the page table or object
// keys in a kind table.
TFieldKey P(const char* path) { return {TDomain::Payload, path}; }
TFieldKey O(const char* path) { return {TDomain::Object, path}; }

TTweak AlignmentList() {
  return Codes({{QStringLiteral("Left"), taLeftJustify},
                {QStringLiteral("Right"), taRightJustify},
                {QStringLiteral("Center"), taCenter}});
}
TTweak LayoutList() {
  return Codes(
      {{QStringLiteral("Top"), tlTop}, {QStringLiteral("Bottom"), tlBottom}, {QStringLiteral("Center"), tlCenter}});
}
TTweak GradientStyleList() {
  return Names({QStringLiteral("None"), QStringLiteral("TopBottom"), QStringLiteral("BottomTop"),
                QStringLiteral("LeftRight"), QStringLiteral("RightLeft"), QStringLiteral("MiddleTopBottom"),
                QStringLiteral("TopBottomMiddle"), QStringLiteral("MiddleLeftRight"),
                QStringLiteral("LeftRightMiddle")});
}
TTweak BackImageStyleList() {
  return Names({QStringLiteral("Normal"), QStringLiteral("Center"), QStringLiteral("Stretch"), QStringLiteral("Tile")});
}
TTweak ScrollBarsList() {
  return Names(
      {QStringLiteral("None"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Both")});
}

// The usual caption rows: font, its colour.
void FontRows(TRowTable& t, const char* font = "Font") {
  // Both rows read the same font field; the second shows and edits its colour.
  t.Add("Font", font);
  t.Add("FontColor", font, FontColor());
}

// Reads the object's MoveHandle; the common table hides MoveHandle, so it gets no second row.
void WindowTitleBar(TRowTable& t) { t.Add("WindowTitleBar", O("MoveHandle")); }

// The fade group of the fading kinds.
void FadeGroup(TRowTable& t) {
  t.Group(TRowGroup::Alpha);
  // The fade rows read the payload's FadeParam record; percentages are bounded 0..100 and steps
  // 1..100.
  t.Add("Alpha (%)", "FadeParam.NormalAlpha", Range(0, 100));
  t.Add("Fade", "FadeParam.Fade");
  t.Add("FadeInStep (%)", "FadeParam.FadeInStep", Range(1, 100));
  t.Add("FadeOutStep (%)", "FadeParam.FadeOutStep", Range(1, 100));
  t.Add("MouseAlphaEnabled", "FadeParam.MouseAlphaEnabled");
  t.Add("MouseOverAlpha", "FadeParam.MouseOverAlpha", Range(0, 100));
  t.Add("MouseDownAlpha", "FadeParam.MouseDownAlpha", Range(0, 100));
  t.Group(TRowGroup::None);
}

// The animation rows of effect labels and texts.
void TextAnimationRows(TRowTable& t) {
  t.Group(TRowGroup::Anim);
  t.Add("Animated", "AnimActive");
  t.Add("AnimInStyle");
  t.Add("AnimInFromValue");
  // Steps, intervals and delays are at least 1; the repeat count may be 0.
  t.Add("AnimInStep", nullptr, Min(1));
  t.Add("AnimInInterval", nullptr, Min(1));
  t.Add("AnimInDelay", nullptr, Min(1));
  t.Add("AnimOutStyle");
  t.Add("AnimOutToValue");
  t.Add("AnimOutStep", nullptr, Min(1));
  t.Add("AnimOutInterval", nullptr, Min(1));
  t.Add("AnimOutDelay", nullptr, Min(1));
  t.Add("AnimRepeatCount", nullptr, Min(0));
  t.Group(TRowGroup::None);
}

// The text effect group of effect labels and texts.
void TextEffectRows(TRowTable& t) {
  t.Group(TRowGroup::FontEffect);
  t.Add("TextAngle", "FontEffect.Angle", Range(-360, 360));
  t.Add("Spray (%)", "FontEffect.Spray", Range(0, 100));
  t.Add("Blur (%)", "FontEffect.Blur", Range(0, 100));
  // Range runs first, so the noise codec's ParseNumber clamps the typed percent to 0..100 before
  // converting it.
  t.Add("Noise (%)", "FontEffect.Noise", Then(Range(0, 100), Codec(std::make_shared<TNoiseCodec>())));
  t.Add("HorzMirror", "FontEffect.HorzMirror");
  t.Add("VertMirror", "FontEffect.VertMirror");
  t.Add("Outline", "FontEffect.Outline");
  // Codes builds the list with "None" as -1, then Joined makes the row read the Enabled flag and
  // the Style together.
  t.Add("GradientStyle", "FontEffect.Gradual.Style",
        Then(Codes({{QStringLiteral("None"), -1},
                    {QStringLiteral("LeftToRight"), gsLeftToRight},
                    {QStringLiteral("RightToLeft"), gsRightToLeft},
                    {QStringLiteral("TopToBottom"), gsTopToBottom},
                    {QStringLiteral("BottomToTop"), gsBottomToTop},
                    {QStringLiteral("CenterToLeftRight"), gsCenterToLR},
                    {QStringLiteral("CenterToTopBottom"), gsCenterToTB}}),
             Joined({P("FontEffect.Gradual.Enabled"), P("FontEffect.Gradual.Style")},
                    std::make_shared<TGradualCodec>())));
  t.Add("GradientColor", "FontEffect.Gradual.EndColor");
  t.Add("TextureImage", "FontEffect.Texture.Picture");
  t.Add("TextureStyle", "FontEffect.Texture.Mode",
        Codes({{QStringLiteral("Tile"), tmTiled},
               {QStringLiteral("Stretch"), tmStretched},
               {QStringLiteral("Center"), tmCenter},
               {QStringLiteral("Normal"), tmNormal}}));
  t.Add("Shadow", "FontEffect.Shadow.Enabled");
  t.Add("ShadowColor", "FontEffect.Shadow.Color");
  t.Add("ShadowAlpha (%)", "FontEffect.Shadow.Alpha", Range(0, 100));
  t.Add("ShadowBlur (%)", "FontEffect.Shadow.Blur", Range(0, 100));
  t.Add("ShadowXOff", "FontEffect.Shadow.OffsetX");
  t.Add("ShadowYOff", "FontEffect.Shadow.OffsetY");
  t.Group(TRowGroup::None);
  // Effect fields without a row are hidden, so no leftover rows appear for them.
  t.Hide({"FontEffect.Alpha", "FontEffect.Texture.Enabled", "FontEffect.Gradual.StartColor"});
}

// ---- the kinds' own rows ----

TRowTable KindTable(TObjectType kind) {
  // Every kind's table starts with the object's name, which cannot be reset.
  TRowTable t(TDomain::Payload);
  t.Add("Name", O("ObjectName"), NotResettable());
  switch (kind) {
    case otPanel:
      t.Add("Caption", "PanelBack.Caption");
      FontRows(t);
      t.Add("Alignment", "PanelBack.Alignment", AlignmentList());
      t.Add("Layout", "PanelBack.Layout", LayoutList());
      t.Add("BackColor", "Color");
      t.Add("GradientStyle", "PanelBack.GradientStyle", GradientStyleList());
      t.Add("GradientColor", "PanelBack.GradientColor");
      t.Add("BackImage", "PanelBack.Picture");
      t.Add("BackImageStyle", "PanelBack.BackImageStyle", BackImageStyleList());
      // Starts from the payload's BorderStyle; Joined adds PanelBack.Border, and the codes hold
      // painted borders as 100 plus their value, with Standard as 1.
      t.Add("Border", "BorderStyle",
            Then(Codes({{QStringLiteral("None"), 100 + pbbNone},
                        {QStringLiteral("Standard"), 1},
                        {QStringLiteral("Box"), 100 + pbbBox},
                        {QStringLiteral("Frame"), 100 + pbbFrame},
                        {QStringLiteral("LeftLine"), 100 + pbbLeftLine},
                        {QStringLiteral("TopLine"), 100 + pbbTopLine},
                        {QStringLiteral("RightLine"), 100 + pbbRightLine},
                        {QStringLiteral("BottomLine"), 100 + pbbBottomLine}}),
                 Joined({P("BorderStyle"), P("PanelBack.Border")}, std::make_shared<TPanelBorderCodec>())));
      t.Add("BorderStyle", "PanelBack.BorderStyle");
      t.Add("BorderColor", "PanelBack.HighlightColor");
      t.Add("ShadowColor", "PanelBack.ShadowColor");
      break;
    case otTabNotebook:
      // "TabStop" only gives the row a typed start; Joined with no fields leaves the codec with
      // empty values, and it works on the notebook itself.
      t.Add("AddTabSheet", "TabStop", Joined({}, std::make_shared<TAddTabSheetCodec>(), TRowStyle::Button));
      FontRows(t);
      t.Add("IconWidth", nullptr, Min(1));
      t.Add("IconHeight", nullptr, Min(1));
      // The list of sheet names is computed from the notebook in the current context each time it
      // is shown.
      t.Add("DefaultTabSheet", "DefaultActivePageIndex", [](TRowSpec& r) {
        r.Style = TRowStyle::List;
        r.DynamicEntries = [](const TRowContext& c) {
          QStringList names;
          if (c.Records && c.Records->Object)
            for (const TAuObject* sheet : TabSheetsOf(*c.Records->Object)) names << sheet->ObjectName;
          return names;
        };
      });
      t.Add("TabStop");
      t.Add("BackColor", "Color");
      break;
    case otTabSheet:
      t.Add("Caption");
      t.Add("Icon");
      break;
    case otGroupBox:
      t.Add("Caption");
      FontRows(t);
      t.Add("BackColor", "Color");
      break;
    case otScrollBox:
      FontRows(t);
      t.Add("BackColor", "Color");
      t.Add("Border", "BorderStyle", BorderBool());
      break;
    case otSplitter:
      t.Add("ResizeStyle", nullptr,
            Names({QStringLiteral("Line"), QStringLiteral("Pattern"), QStringLiteral("Update")}));
      t.Add("Beveled");
      // A plain cell look for this colour row.
      t.Add("Color", nullptr, [](TRowSpec& r) { r.Look = TCellLook::Plain; });
      t.Hide({"AutoSnap", "MinSize"});
      break;
    case otStandardButton:
      t.Add("Caption");
      FontRows(t);
      t.Add("Default");
      t.Add("Cancel");
      t.Add("TabStop");
      t.Add("WordWrap");
      break;
    case otImageButton:
      t.Add("Caption");
      FontRows(t);
      t.Add("Image");
      // Rows for the mouse-over font and its colour both read FontOver.
      t.Add("MouseOverFont", "FontOver");
      t.Add("MouseOverFontColor", "FontOver", FontColor());
      t.Add("MouseOverImage", "ImageOver");
      t.Add("ButtonStyle");
      t.Add("Margin", nullptr, Min(0));
      t.Add("Spacing", "Space");
      t.Add("ImageLayout", "Layout",
            Codes({{QStringLiteral("Left"), ilLeft},
                   {QStringLiteral("Top"), ilTop},
                   {QStringLiteral("Right"), ilRight},
                   {QStringLiteral("Bottom"), ilBottom},
                   {QStringLiteral("Center"), ilCenter},
                   {QStringLiteral("Stretch"), ilCenterStretch}}));
      t.Add("DownSlide", "Slide");
      // Copies of the common hint and cursor, which their rows keep in step.
      t.Hide({"Hint", "Cursor"});
      break;
    case otSimpleText:
      t.Add("Caption");
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("Layout", nullptr, LayoutList());
      t.Add("BackColor", "Color");
      t.Add("Transparent");
      WindowTitleBar(t);
      break;
    case otImage:
      t.Add("Image", "Picture");
      // "Stretch" only gives the row a typed start; Joined replaces it with the three flags in the
      // order the codec expects.
      t.Add("ImageStyle", "Stretch",
            Then(Codes({{QStringLiteral("Normal"), 0},
                        {QStringLiteral("Center"), 1},
                        {QStringLiteral("Stretch"), 2},
                        {QStringLiteral("AutoSize"), 3}}),
                 Joined({P("Stretch"), P("Center"), P("AutoSize")}, std::make_shared<TImageStyleCodec>())));
      t.Add("Transparent");
      WindowTitleBar(t);
      break;
    case otBevel:
      t.Add(
          "Shape", nullptr,
          Names({QStringLiteral("Box"), QStringLiteral("Frame"), QStringLiteral("LeftLine"), QStringLiteral("TopLine"),
                 QStringLiteral("RightLine"), QStringLiteral("BottomLine"), QStringLiteral("Spacer")}));
      t.Add("Style");
      t.Hide({"HighlightColor", "ShadowColor"});
      break;
    case otFadeButton:
      t.Add("Caption");
      FontRows(t);
      t.Add("Image", "Picture");
      t.Add("ImageLayout", "Layout",
            Codes({{QStringLiteral("Left"), ilLeft},
                   {QStringLiteral("Top"), ilTop},
                   {QStringLiteral("Right"), ilRight},
                   {QStringLiteral("Bottom"), ilBottom},
                   {QStringLiteral("Center"), ilCenter}}));
      t.Add("Spacing", "Space");
      t.Add("Margin", nullptr, Min(0));
      t.Add("BackColor");
      t.Add("BorderColor");
      FadeGroup(t);
      break;
    case otLabel:
      t.Add("Caption");
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("Layout", nullptr, LayoutList());
      t.Add("Margin", "Border", Min(0));
      WindowTitleBar(t);
      TextAnimationRows(t);
      TextEffectRows(t);
      FadeGroup(t);
      t.Hide({"AutoSize", "Transparent"});
      break;
    case otText:
      t.Add("Text", "Lines", TextEditor());
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("RowPitch");
      t.Add("Margin", "Border", Min(0));
      TextAnimationRows(t);
      TextEffectRows(t);
      FadeGroup(t);
      t.Hide({"AutoSize", "Transparent", "Color"});
      break;
    case otShape: {
      t.Add("Text", "Caption", TextEditor());
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("Layout", nullptr, LayoutList());
      t.Add("Margin", nullptr, Min(0));
      t.Group(TRowGroup::Shape);
      // These shapes are accepted in the field but left out of the list.
      t.Add("Shape", nullptr,
            Without({shPolygon12, shPolygon13, shPolygon14, sh3DFrameLowered, sh3DFrameRaised, sh3DBorderLowered,
                     sh3DBorderRaised, sh3DBoxLowered, sh3DBoxRaised, sh3DRoundBoxLowered, sh3DRoundBoxRaised}));
      t.Add("PenColor", "BorderColor");
      t.Add("PenWidth", "BorderWidth", Min(0));
      t.Add("BrushColor", "Color");
      // The brush style is stored in the Gradient field.
      t.Add("BrushStyle", "Gradient",
            Without({brHorizontal, brVertical, brFDiagonal, brBDiagonal, brCross, brDiagCross}));
      t.Add("GradientColor");
      t.Add("Round", nullptr, Min(0));
      t.Add("Image", "Picture");
      t.Group(TRowGroup::None);
      WindowTitleBar(t);
      t.Group(TRowGroup::Anim);
      t.Add("Animated", "AnimActive");
      t.Add("AnimInStyle");
      t.Add("AnimInStep", nullptr, Min(1));
      t.Add("AnimInInterval", nullptr, Min(1));
      t.Add("AnimInDelay", nullptr, Min(1));
      t.Add("AnimInFromMargin");
      t.Add("AnimOutStyle");
      t.Add("AnimOutStep", nullptr, Min(1));
      t.Add("AnimOutInterval", nullptr, Min(1));
      t.Add("AnimOutDelay", nullptr, Min(1));
      t.Add("AnimOutToMargin");
      t.Add("LeftMargin", nullptr, Min(0));
      t.Add("RightMargin", nullptr, Min(0));
      t.Add("TopMargin", nullptr, Min(0));
      t.Add("BottomMargin", nullptr, Min(0));
      t.Add("AnimRepeatCount", nullptr, Min(0));
      t.Group(TRowGroup::None);
      FadeGroup(t);
      break;
    }
    case otBalloon:
      t.Add("Text", "Caption", TextEditor());
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("Layout", nullptr, LayoutList());
      t.Add("Margin", nullptr, Min(0));
      t.Add("Arrow");
      t.Add("BackColor", "Color");
      t.Add("BorderColor");
      FadeGroup(t);
      break;
    case otNote:
      t.Add("Text", "Caption", TextEditor());
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("Margin", nullptr, Min(0));
      t.Add("Graphic");
      t.Add("Flat");
      t.Add("Shadow");
      t.Add("Round", nullptr, Min(0));
      t.Add("BackColor");
      FadeGroup(t);
      break;
    case otSlideShow:
      t.Add("Folder", nullptr, FolderChooser());
      t.Add("Interval (ms)", "Interval", Min(0));
      FadeGroup(t);
      t.Hide({"Play", "Loop"});
      break;
    case otMemo:
      t.Add("Text", "Lines", TextEditor());
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("WordWrap");
      t.Add("ScrollBars", nullptr, ScrollBarsList());
      t.Add("BackColor", "Color");
      t.Add("Border", "BorderStyle", BorderBool());
      t.Hide({"TabStop"});
      break;
    case otRichText:
      // Both fields are edited in one rich-text dialog.
      t.Add("RichText", "Document", Joined({P("Document"), P("PlainText")}, std::make_shared<TRichTextCodec>()));
      t.Add("WordWrap");
      t.Add("ScrollBars", nullptr, ScrollBarsList());
      t.Add("BackColor", "Color");
      t.Add("Border", "BorderStyle", BorderBool());
      t.Hide({"Font", "Alignment", "TabStop"});
      break;
    case otWebBrowser:
      // Joined gives the type first and the target second, the order TBrowserTypeCodec reads.
      t.Add("BrowserType", nullptr,
            Joined({P("BrowserType"), P("URL")}, std::make_shared<TBrowserTypeCodec>(), TRowStyle::List));
      // Fields come as URL then BrowserType, the order TBrowserTargetCodec reads. Adapt renames
      // and restyles the row for the stored type; other types leave it as built.
      t.Add("URL, FileName or Folder", "URL", [](TRowSpec& r) {
        r.Fields = {P("URL"), P("BrowserType")};
        r.Codec = std::make_shared<TBrowserTargetCodec>();
        r.Adapt = [](TRowSpec& row, const TFieldValues& v) {
          // Values are empty when a field could not be read; then the row stays as built.
          if (v.size() < 2 || !v[1].As<TBrowserType>()) return;
          switch (*v[1].As<TBrowserType>()) {
            case btWebsite:
              row.Name = QStringLiteral("WebsiteURL");
              row.Style = TRowStyle::Text;
              row.TypedToo = false;
              break;
            case btFile:
              row.Name = QStringLiteral("FileName");
              row.Style = TRowStyle::Button;
              row.TypedToo = true;
              break;
            case btFolder:
              row.Name = QStringLiteral("Folder");
              row.Style = TRowStyle::Button;
              row.TypedToo = true;
              break;
            default:
              break;
          }
        };
      });
      break;
    case otMediaPlayer:
      t.Add("FileName", "MediaFile", FileChooser(TFileChooserKind::Media));
      t.Add("Play", "Active");
      t.Add("Loop", "IsRepeat");
      t.Add("ControlBar");
      t.Add("Border");
      break;
    case otFlashPlayer:
      t.Add("FileName", "MovieFile", FileChooser(TFileChooserKind::Flash));
      t.Add("Loop");
      t.Add("ContextMenu");
      t.Add("Border", "BorderStyle", BorderBool());
      t.Hide({"Color"});
      break;
    case otPDFReader:
      t.Add("FileName", nullptr, FileChooser(TFileChooserKind::Pdf));
      t.Add("Border", "BorderStyle", BorderBool());
      t.Hide({"Color"});
      break;
    case otMultilineText:
      t.Add("Text", "Caption", TextEditor());
      FontRows(t);
      t.Add("Alignment", nullptr, AlignmentList());
      t.Add("BackColor", "Color");
      t.Add("Transparent");
      t.Group(TRowGroup::Anim);
      t.Add("Animated", "AnimActive");
      t.Add("AnimStyle");
      t.Add("AnimInterval(ms)", "AnimInterval", Min(1));
      t.Add("AnimStep", nullptr, Range(1, 9999));
      t.Add("AnimDelay(ms)", "AnimDelay", Min(1));
      t.Add("AnimFromBottom");
      t.Add("AnimRepeatCount", nullptr, Min(0));
      t.Group(TRowGroup::None);
      t.Hide({"Layout"});
      break;
  }
  return t;
}

// ---- the common groups ----

TTweak AlignList(TObjectType kind) {
  // Only splitters join the cursor field, so changing their side also sets the sizing cursor.
  const auto list = Codes({{QStringLiteral("None"), alNone},
                           {QStringLiteral("Left"), alLeft},
                           {QStringLiteral("Top"), alTop},
                           {QStringLiteral("Right"), alRight},
                           {QStringLiteral("Bottom"), alBottom},
                           {QStringLiteral("Client"), alClient}});
  if (kind != otSplitter) return list;
  return Then(list, Joined({O("Align"), O("Cursor")}, std::make_shared<TSplitterAlignCodec>()));
}

// The group is not reset here; the next group's helper sets its own.
void AlignGroup(TRowTable& t, TObjectType kind) {
  t.Group(TRowGroup::Align);
  t.Add("Align", "Align", AlignList(kind));
  t.Add("Enabled", "Enable");
  t.Add("Visible");
  t.Add("Locked");
}

void CursorGroup(TRowTable& t, TObjectType kind) {
  // An open list over the fixed cursor names and codes.
  TTweak cursor = [](TRowSpec& r) {
    r.Style = TRowStyle::OpenList;
    r.Entries = CursorNames();
    r.EntryValues = CursorValues();
  };
  TTweak hint;
  if (kind == otImageButton) {
    // On image buttons the row writes the object's cursor and the payload's copy. r.Codec here is
    // still the typed codec, since tweaks run after MakeTypedRow.
    cursor = Then(cursor, [](TRowSpec& r) {
      r.Fields = {O("Cursor"), P("Cursor")};
      r.Codec = std::make_shared<TCopiesCodec<TCursor>>(r.Codec);
    });
    hint = [](TRowSpec& r) {
      r.Fields = {O("Hint"), P("Hint")};
      r.Codec = std::make_shared<TCopiesCodec<QString>>(r.Codec);
    };
  }
  t.Group(TRowGroup::Cursor);
  t.Add("Cursor", "Cursor", cursor);
  // Other kinds pass an empty tweak, which AppendRows skips.
  t.Add("Hint", "Hint", hint);
  t.Add("PopupMenu");
}

void LocationGroup(TRowTable& t, bool page) {
  // Width and height are at least 2 and no larger than a control can be made.
  const TTweak size = Range(2, MaxControlExtent);
  // Pages store their position in FormPositionX and FormPositionY.
  t.Group(TRowGroup::Location);
  t.Add("Left", page ? "FormPositionX" : "Left");
  t.Add("Top", page ? "FormPositionY" : "Top");
  t.Add("Width", "Width", size);
  t.Add("Height", "Height", size);
}

void ObjectEvents(TRowTable& t) {
  t.Group(TRowGroup::Action);
  t.Add("OnClick", "OnClickActions");
  t.Add("OnDoubleClick", "OnDblClickActions");
  t.Add("OnMouseEnter", "OnEnterActions");
  t.Add("OnMouseLeave", "OnLeaveActions");
}

std::vector<TRowSpec> MakeObjectRows(TObjectType kind) {
  // Kind rows come first, then the common object rows, in grid order; a kind with no object gets
  // no rows.
  TSampleRecords sample(kind);
  std::vector<TRowSpec> rows;
  if (!sample.Object) return rows;
  AppendRows(rows, KindTable(kind), sample.Records);
  TRowTable common(TDomain::Object);
  // Group order: align, cursor, location, events; tab sheets get only the cursor and event rows.
  if (HasAlignGroup(kind)) AlignGroup(common, kind);
  if (HasCursorAndEvents(kind)) CursorGroup(common, kind);
  if (HasAlignGroup(kind)) LocationGroup(common, false);
  if (HasCursorAndEvents(kind)) ObjectEvents(common);
  // Tab sheets are placed by their notebook; web, Flash and PDF objects have no events.
  common.Hide({"ObjectName",
               "ObjectType",
               "OnMouseDownActions",
               "OnMouseUpActions",
               "Align",
               "Enable",
               "Visible",
               "Locked",
               "MoveHandle",
               "Cursor",
               "Hint",
               "PopupMenu",
               "Left",
               "Top",
               "Width",
               "Height",
               "OnClickActions",
               "OnDblClickActions",
               "OnEnterActions",
               "OnLeaveActions"});
  AppendRows(rows, common, sample.Records);
  return rows;
}

// ---- the project and the page ----

QStringList PageNameList(const TRowContext&) {
  // Read from the global project each time, so the list follows the current pages.
  QStringList names;
  for (const auto& form : Project.Forms) names << form->FormName;
  return names;
}

TTweak PageNames() {
  return [](TRowSpec& r) {
    r.Style = TRowStyle::OpenList;
    r.DynamicEntries = PageNameList;
  };
}

std::vector<TRowSpec> MakeProjectRows() {
  // A panel sample only provides the object the records need; the project rows use the project
  // record.
  TSampleRecords sample(otPanel);
  TRowTable t(TDomain::Project);
  t.Add("ApplicationTitle", "AppTitle");
  // The file name codec checks a changed name before storing it.
  t.Add("ExeFileName", "AppOutputFileName", [](TRowSpec& r) {
    r.CheckedOnCommit = true;
    r.Codec = std::make_shared<TFileNameTextCodec>();
  });
  // Same path as ExeFileName for a typed start; the cleared Fields give the codec no values and
  // make the row not resettable.
  t.Add("CDInformation", "AppOutputFileName", [](TRowSpec& r) {
    r.Fields.clear();
    r.Style = TRowStyle::Button;
    r.Resettable = false;
    r.Codec = std::make_shared<TCDInformationCodec>();
  });
  t.Group(TRowGroup::ProjectForm);
  t.Add("SplashScreen", "SplashScreenName", PageNames());
  t.Add("SplashScreenTime(ms)", "SplashScreenTime", Range(500, 99999));
  t.Add("FullScreenBackground", "FullScreenName", PageNames());
  t.Add("ExitForm", "ExitFormName", PageNames());
  t.Add("ExitFormTime(ms)", "ExitFormTime", Range(500, 99999));
  t.Group(TRowGroup::Security);
  // The user-list entry reads as a new project's user list does.
  t.Add("SecurityType", nullptr,
        Codes({{QStringLiteral("None"), stNone},
               {TMenuProject().SecurityUserAuthList, stUser},
               {QStringLiteral("AuthenticationCode"), stAuthentication}}));
  // The list editor shows the list placeholder instead of "[Text]".
  t.Add("User/AuthCodeList", "SecurityUserAuthList", TextEditor(InspectorTexts::List));
  t.Add("User/AuthCodeLabel", "SecurityUserAuthLabel");
  t.Add("PasswordLabel", "SecurityPasswordLabel");
  t.Add("SecurityErrorMessage");
  t.Add("SecurityTitle");
  t.Add("OKButtonCaption", "SecurityOKButtonCaption");
  t.Add("CancelButtonCaption", "SecurityCancelButtonCaption");
  t.Group(TRowGroup::Action);
  t.Add("OnStart", "OnStartActions");
  t.Add("OnExit", "OnExitActions");
  std::vector<TRowSpec> rows;
  AppendRows(rows, t, sample.Records);
  return rows;
}

std::vector<TRowSpec> MakePageRows() {
  // Three tables in grid order: the page's own rows, the page panel's cursor rows, then the page's
  // place, size and events.
  TSampleRecords sample(otPanel);
  std::vector<TRowSpec> rows;
  TRowTable t(TDomain::Page);
  // FormName comes from the page's entry record and cannot be reset.
  t.Add("FormName", TFieldKey{TDomain::Entry, "FormName"}, NotResettable());
  t.Add("Caption");
  t.Add("FormIcon", "Image_Icon", IconOnly());
  // Codes lists the bit combinations and the codec shows and stores them.
  t.Add("BorderIcons", nullptr,
        Then(Codes({{QStringLiteral("None"), 0},
                    {QStringLiteral("Basic"), biSystemMenu},
                    {QStringLiteral("Minimize"), biSystemMenu | biMinimize},
                    {QStringLiteral("Maximize"), biSystemMenu | biMaximize},
                    {QStringLiteral("All"), biSystemMenu | biMinimize | biMaximize}}),
             Codec(std::make_shared<TBorderIconsCodec>())));
  t.Add("BorderStyle", nullptr,
        Names({QStringLiteral("None"), QStringLiteral("Single"), QStringLiteral("Sizeable"),
               QStringLiteral("ToolWindow"), QStringLiteral("SizeToolWin")}));
  t.Add("WindowState", "FormWindowState");
  t.Add("PositionBy", "FormPositionType");
  t.Add("PositionMargin", "FormPositionMargin");
  t.Add("Position", "FormPosition");
  t.Add("StayOnTop", "FormStyle", Codec(std::make_shared<TStayOnTopCodec>(), TRowStyle::List));
  t.Add("Transparent", "TransparentColor");
  t.Add("TransparentColor", "TransparentColorValue");
  t.Group(TRowGroup::FormPanel);
  // These rows read the sample panel's payload, so they do not mark page fields as used.
  t.Add("Font", P("Font"));
  t.Add("FontColor", P("Font"), FontColor());
  t.Add("BackColor", P("Color"));
  t.Add("GradientStyle", P("PanelBack.GradientStyle"), GradientStyleList());
  t.Add("GradientColor", P("PanelBack.GradientColor"));
  t.Add("BackImage", P("PanelBack.Picture"));
  t.Add("BackImageStyle", P("PanelBack.BackImageStyle"), BackImageStyleList());
  t.Group(TRowGroup::Alpha);
  t.Add("Alpha (%)", "FormAlpha", Range(0, 100));
  t.Add("Fade", "FormFade");
  t.Add("FadeInStep (%)", "FormFadeInStep", Range(1, 100));
  t.Add("FadeOutStep (%)", "FormFadeOutStep", Range(1, 100));
  t.Group(TRowGroup::FormMenuBar);
  t.Add("MenuBarItems", "MainMenu");
  t.Add("StatusBarPanels", "StatusBar.Panels");
  t.Add("StatusBarFont", "StatusBar.Font");
  t.Add("StatusBarFontColor", "StatusBar.Font", FontColor());
  t.Add("StatusBarHeight", "StatusBar.Height", Min(1));
  // The page's place and size and its events come after the page panel's cursor rows.
  t.Hide({"FormPositionX", "FormPositionY", "Width", "Height", "OnShowActions", "OnCloseActions"});
  AppendRows(rows, t, sample.Records);
  TRowTable common(TDomain::Object);
  // Built as a panel, so the cursor and hint rows get no copies.
  CursorGroup(common, otPanel);
  common.Hide({"ObjectName", "ObjectType", "Align", "Enable", "Visible", "Locked", "MoveHandle", "Left", "Top", "Width",
               "Height", "OnClickActions", "OnDblClickActions", "OnEnterActions", "OnLeaveActions",
               "OnMouseDownActions", "OnMouseUpActions"});
  AppendRows(rows, common, sample.Records);
  TRowTable rest(TDomain::Page);
  // The location rows use the page's own fields, here in the page domain.
  LocationGroup(rest, true);
  rest.Group(TRowGroup::Action);
  rest.Add("OnShow", "OnShowActions");
  rest.Add("OnClose", "OnCloseActions");
  // Everything else of the page is in the rows above.
  rest.Hide({"Caption", "BorderIcons", "BorderStyle", "FormPositionType", "FormPositionMargin", "FormPosition",
             "FormWindowState", "FormStyle", "TransparentColor", "TransparentColorValue", "FormAlpha", "FormFade",
             "FormFadeInStep", "FormFadeOutStep", "Image_Icon", "MainMenu", "StatusBar"});
  // Page fields not named in the three tables still get leftover rows here.
  AppendRows(rows, rest, sample.Records);
  return rows;
}

// All three statics are built on the first call, whatever its target; each is built once.
const std::vector<TRowSpec>& CachedRows(const TRowTarget& target, TObjectType kind) {
  static const std::vector<TRowSpec> project = MakeProjectRows();
  static const std::vector<TRowSpec> page = MakePageRows();
  static std::vector<std::vector<TRowSpec>> objects = [] {
    std::vector<std::vector<TRowSpec>> all(ObjectTypeCount);
    for (int k = 0; k < ObjectTypeCount; ++k) all[k] = MakeObjectRows(static_cast<TObjectType>(k));
    return all;
  }();
  static const std::vector<TRowSpec> none;
  switch (target.Kind) {
    case TTargetKind::Project:
      return project;
    case TTargetKind::Page:
      return page;
    case TTargetKind::Object:
      // An object kind outside the table gets the empty list.
      return int(kind) < ObjectTypeCount ? objects[kind] : none;
  }
  return none;
}

}  // namespace

// ---- rows of a target ----

QStringList UnmatchedRowFieldPaths() {
  // Points the global at a local list only while fresh tables are built, so NoteUnmatched records
  // into it; the cached rows are not rebuilt.
  QStringList unmatched;
  UnmatchedPaths = &unmatched;
  (void)MakeProjectRows();
  (void)MakePageRows();
  for (int k = 0; k < ObjectTypeCount; ++k) (void)MakeObjectRows(static_cast<TObjectType>(k));
  UnmatchedPaths = nullptr;
  return unmatched;
}

std::vector<TRowSpec> RowsFor(const TRowTarget& target, const TTargetRecords& records) {
  // A project target has no object; otPanel only fills the argument.
  const TObjectType kind = records.Object ? records.Object->ObjectType : otPanel;
  // Rows are built for the object's type, so a missing payload, or a payload of another kind, gets
  // no rows.
  if (target.Kind != TTargetKind::Project &&
      (!records.Object || !records.Object->Payload || records.Object->Payload->Kind() != kind))
    return {};
  // A copy, so Adapt changes never reach the cached rows.
  std::vector<TRowSpec> rows = CachedRows(target, kind);
  for (TRowSpec& row : rows)
    if (row.Adapt) row.Adapt(row, ReadRowValues(row, records));
  return rows;
}

TFieldValues ReadRowValues(const TRowSpec& row, const TTargetRecords& records) {
  // One value per field, in row order; any missing field empties the whole result.
  TFieldValues values(row.Fields.size());
  for (size_t i = 0; i < row.Fields.size(); ++i)
    if (!GetField(records, row.Fields[i], values[i])) return {};
  return values;
}

QString RowText(const TRowSpec& row, const TFieldValues& values, const TRowContext& context) {
  // Mismatched sizes give "", but a row with no fields gets its text with empty values.
  if (!row.Codec || values.size() != row.Fields.size()) return {};
  return row.Codec->Text(row, values, context);
}

TFieldValues DefaultRowValues(const TRowSpec& row, const TRowTarget& target, const TTargetRecords& records) {
  // Rows marked not resettable, and rows with no fields, have no default.
  if (!row.Resettable || row.Fields.empty()) return {};
  // Defaults come from fresh records: a new project, a page set up by InitForm with an empty name,
  // and a new page panel or a new object of the target's type.
  TMenuProject project;
  TPageData page;
  InitForm(page, QString());
  std::unique_ptr<TAuObject> object;
  if (target.Kind == TTargetKind::Page)
    object = NewPagePanel();
  else if (records.Object)
    object = NewAuObject(records.Object->ObjectType);
  if (object && target.Kind == TTargetKind::Object) {
    // What a new object of the kind starts with (a splitter's side and cursor, a memo's cursor).
    if (object->ObjectType == otSplitter) {
      // A new splitter's side and cursor, and a new memo's or rich text's cursor, replace the
      // object's constructed values.
      object->Align = TSplitterPayload::NewObjectAlign;
      object->Cursor = TSplitterPayload::NewObjectCursor;
    } else if (object->ObjectType == otMemo) {
      object->Cursor = TMemoPayload::NewObjectCursor;
    } else if (object->ObjectType == otRichText) {
      object->Cursor = TRichTextPayload::NewObjectCursor;
    }
  }
  TFormData entry;
  // The entry record is default-constructed, so a FormName default reads its initial value.
  const TTargetRecords defaults{&project, &entry, &page.Props(), object.get()};
  return ReadRowValues(row, defaults);
}
