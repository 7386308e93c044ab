// The property grid's rows, made from the records' field lists (model/PayloadBase.h).
//
// A row reads and writes one or more fields of one record: the project's settings, a page-table
// entry, a page's values, an object's common values or its kind's payload. Its style and the way
// it shows and parses values follow the field's type (text, integer, Boolean, enumeration,
// colour, font, picture, action list, menu items, ...); a small table per kind adds only what a
// type cannot say: the row's name where it differs from the field's, bounds, the texts of integer
// codes, the order, and the few rows that join several fields. A field that a kind's table does not
// mention gets its row from its type, after the listed ones.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "designer/DesignerState.h"
#include "designer/EditorTexts.h"
#include "model/Messages.h"
#include "model/PageStream.h"
#include "model/Project.h"

namespace InspectorTexts {
inline const QString NameTitle = QStringLiteral("Name");
inline const QString ValueTitle = QStringLiteral("Value");
inline const QString False = QStringLiteral("False");
inline const QString True = QStringLiteral("True");
inline const QString Text = QStringLiteral("[Text]");
inline const QString& None = EditorTexts::NoActions;  // every empty summary
inline const QString& Actions = EditorTexts::SomeActions;
inline const QString Items = QStringLiteral("[Items]");
inline const QString List = QStringLiteral("[List]");
inline const QString CDInformation = QStringLiteral("[CD Label and Icon]");
inline const QString NotAValue = QStringLiteral("\"%1\" is not a valid value.");
inline const QString InvalidFileName = QStringLiteral("Invalid file name!");
inline const QString FileNameCaption = QStringLiteral("File Name");
inline const QString ResetToDefault = QStringLiteral("Reset to default");
inline const QString Filter = QStringLiteral("Filter properties");
inline const QString GridName = QStringLiteral("Properties");
inline const QString ChangeRow = QStringLiteral("Change %1");
inline const QString ResetRow = QStringLiteral("Reset %1");
}  // namespace InspectorTexts

enum class TRowStyle : uint8_t { Text, Number, List, OpenList, Button };

// The groups of rows, each drawn with its image at its first row shown.
enum class TRowGroup : uint8_t {
  None,
  Alpha,        // fade and alpha rows
  Location,     // Left / Top / Width / Height
  Action,       // event rows
  FormMenuBar,  // page menu bar and status bar
  Cursor,       // Cursor / Hint / PopupMenu
  Align,        // Align / Enabled / Visible / Locked
  FormPanel,    // page background
  Security,     // login rows
  Shape,        // shape outline
  FontEffect,   // text effect
  ProjectForm,  // the project's special pages
  Anim,         // animation
};
constexpr int RowGroupCount = 13;

// How a value cell is painted.
enum class TCellLook : uint8_t { Plain, Color, Font };

// The record a field lives in.
enum class TDomain : uint8_t {
  Project,  // the project's settings
  Entry,    // the page-table entry (its name)
  Page,     // the page's values
  Object,   // the object's common values (for a page: its page panel's)
  Payload,  // the object's kind's own fields (for a page: its page panel's)
};

struct TFieldKey {
  TDomain Domain = TDomain::Payload;
  QByteArray Path;  // field names joined by '.', as the field lists name them

  bool operator==(const TFieldKey&) const = default;
};

// One field's value, whatever its type, comparable with a value of the same field.
class TFieldValue {
 public:
  TFieldValue() = default;
  template <class T>
  static TFieldValue Of(T value) {
    TFieldValue v;
    v.FValue = std::move(value);
    v.FEquals = [](const std::any& a, const std::any& b) { return *std::any_cast<T>(&a) == *std::any_cast<T>(&b); };
    return v;
  }
  template <class T>
  const T* As() const {
    return std::any_cast<T>(&FValue);
  }
  template <class T>
  T* Mutable() {
    return std::any_cast<T>(&FValue);
  }
  const std::type_info& Type() const { return FValue.type(); }
  bool operator==(const TFieldValue& o) const {
    return FValue.has_value() && o.FValue.has_value() && FValue.type() == o.FValue.type() && FEquals(FValue, o.FValue);
  }

 private:
  std::any FValue;
  bool (*FEquals)(const std::any&, const std::any&) = nullptr;
};

using TFieldValues = std::vector<TFieldValue>;

// What the grid edits: the project, one page (its values, its entry and its page panel) or one
// object of the loaded page.
enum class TTargetKind : uint8_t { Project, Page, Object };

struct TRowTarget {
  TTargetKind Kind = TTargetKind::Project;
  TObjectPath Path;  // a page: the page and no indexes (its page panel); an object: its place

  bool operator==(const TRowTarget&) const = default;
};

// The records of a target once found.
struct TTargetRecords {
  TMenuProject* Project = nullptr;
  TFormData* Entry = nullptr;
  TPageProps* Page = nullptr;
  TAuObject* Object = nullptr;
};

// Finds the records of target, loading its page when another is loaded. False when the target no
// longer leads anywhere.
bool ResolveTarget(TDesignerState& state, const TRowTarget& target, TTargetRecords& records);

// The field at key of the records; false when there is none.
bool GetField(const TTargetRecords& records, const TFieldKey& key, TFieldValue& value);
// Exchanges the field's value with value (of the field's type); false when there is no such field
// or value has another type.
bool SwapField(const TTargetRecords& records, const TFieldKey& key, TFieldValue& value);

// What a row may consult while it shows or edits values.
struct TRowContext {
  TDesignerState* State = nullptr;
  const TTargetRecords* Records = nullptr;
  // Makes an object the selection (a new tab sheet).
  std::function<void(TAuObject*)> SelectObject;
};

struct TRowSpec;

// Parsing a typed or chosen text: Changed with new values, Ignored (an entry the row does not know:
// nothing changes) or Rejected with the message that says why.
struct TParsed {
  enum TResult : uint8_t { Changed, Ignored, Rejected };
  TResult Result = Ignored;
  QString Caption, Message;
};

// How a row shows, parses and edits its values; chosen by the field's type or, for the rows that
// join fields, written for the row.
class TRowCodec {
 public:
  virtual ~TRowCodec() = default;
  virtual QString Text(const TRowSpec& row, const TFieldValues& values, const TRowContext& context) const = 0;
  // Text and list rows; the values hold the current ones and take the new ones.
  virtual TParsed Parse(const TRowSpec& row, const QString& text, TFieldValues& values) const;
  // Button rows: runs the row's editor on the values; true when they changed.
  virtual bool Edit(const TRowSpec& row, TFieldValues& values, const TRowContext& context) const;
  // A button row's edited values of one target carried over to another target's values (several
  // objects edited together): the whole values by default.
  virtual void Carry(const TFieldValues& edited, TFieldValues& target) const { target = edited; }
  // The colour of a colour cell's swatch, the font of a font cell.
  virtual std::optional<TColor> Swatch(const TFieldValues&) const { return std::nullopt; }
  virtual std::optional<TFont> CellFont(const TFieldValues&) const { return std::nullopt; }
};

struct TRowSpec {
  QString Name;
  TRowStyle Style = TRowStyle::Text;
  std::vector<TFieldKey> Fields;
  TRowGroup Group = TRowGroup::None;
  TCellLook Look = TCellLook::Plain;
  // Number rows: the bounds values are clamped to (the field's own range at most).
  int64_t Min = 0, Max = 0;
  // List and open-list rows: the entries and the stored value of each.
  QStringList Entries;
  std::vector<int64_t> EntryValues;
  // Entries that depend on the project or the object (page names, tab sheets).
  std::function<QStringList(const TRowContext&)> DynamicEntries;
  // Text rows that are checked and applied on commit, as number rows are.
  bool CheckedOnCommit = false;
  // Button rows whose value may also be typed (file and folder names).
  bool TypedToo = false;
  // False for rows no default can sensibly be put back into (names).
  bool Resettable = true;
  // Rows whose name and style follow the values (the web browser's target).
  std::function<void(TRowSpec&, const TFieldValues&)> Adapt;
  std::shared_ptr<const TRowCodec> Codec;

  bool AppliesWhileTyping() const {
    return (Style == TRowStyle::Text && !CheckedOnCommit) || Style == TRowStyle::OpenList;
  }
};

// The rows of a target in grid order, for the records found: the project's, a page's or an
// object's (its kind's rows, then the common groups its kind has).
std::vector<TRowSpec> RowsFor(const TRowTarget& target, const TTargetRecords& records);
// The field paths the row tables name that match no field of their record, each with its row
// and kind: such a row would be left out of the grid without a word.
QStringList UnmatchedRowFieldPaths();

// The values a row's fields hold in records; empty when one of them is missing.
TFieldValues ReadRowValues(const TRowSpec& row, const TTargetRecords& records);
// The text the row shows for the values.
QString RowText(const TRowSpec& row, const TFieldValues& values, const TRowContext& context);
// The values a new object of the kind (a new page, a new project) has for the row's fields; empty
// when there is no such default.
TFieldValues DefaultRowValues(const TRowSpec& row, const TRowTarget& target, const TTargetRecords& records);

// ---- helpers shared with the tests ----

// Parses a decimal integer (leading and trailing blanks allowed); a number beyond 64 bits saturates.
// None when the text is not a number.
std::optional<int64_t> ParseInteger(const QString& text);
// The cursor names of the Cursor row and their cursor numbers.
const QStringList& CursorNames();
const std::vector<int64_t>& CursorValues();
// The noise byte of a percentage and back, rounding halves to the even neighbour.
int NoiseFromPercent(int64_t percent);
int NoiseToPercent(int noise);
// The kinds that have the Align and Location groups, the Cursor group and the event rows.
bool HasAlignGroup(TObjectType kind);
bool HasCursorAndEvents(TObjectType kind);
