// Gettext catalogues: the template a menu's texts go out as and the translations that come back
// from any translator's tool. Reads what those tools write (contexts, plural forms, flags, previous
// strings, obsolete entries, multi-line strings, escapes) and writes the same form back, keeping
// what it does not use.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct TPoEntry {
  QStringList TranslatorComments;  // "# " lines, without the marker
  QStringList ExtractedComments;   // "#." lines
  QStringList References;          // "#:" lines
  QStringList Flags;               // "#," flags, one each ("fuzzy", "c-format", ...)
  QStringList PreviousLines;       // "#|" lines, as read
  bool HasContext = false;
  QString Context;
  QString MsgId;
  bool HasPlural = false;
  QString MsgIdPlural;
  QStringList MsgStr;  // one string, or one per plural form
  bool Obsolete = false;

  bool IsHeader() const { return !HasContext && MsgId.isEmpty() && !Obsolete; }
  bool IsFuzzy() const { return Flags.contains(QStringLiteral("fuzzy")); }
  void SetFuzzy(bool fuzzy);
  QString Translation() const { return MsgStr.isEmpty() ? QString() : MsgStr.first(); }
  // Translated: a first string that is not empty and not fuzzy.
  bool IsTranslated() const { return !IsFuzzy() && !Translation().isEmpty(); }
};

struct TPoFile {
  std::vector<TPoEntry> Entries;  // in file order; the header (empty msgid) first when there is one

  TPoEntry* Header();
  const TPoEntry* Header() const;
  // A header field's value ("Language", "Content-Type"), or empty.
  QString HeaderField(const QString& name) const;
  // Sets (or adds) a header field, making the header when there is none.
  void SetHeaderField(const QString& name, const QString& value);
};

// The reasons a catalogue is refused, each with its line number.
namespace PoTexts {
inline const QString LineError = QStringLiteral("line %1: %2");
inline const QString NotUtf8 = QStringLiteral("the file is not UTF-8 text");
inline const QString OtherCharset = QStringLiteral("the catalogue's charset is %1; only UTF-8 is read");
inline const QString Unterminated = QStringLiteral("a string without its closing quote");
inline const QString BadEscape = QStringLiteral("an unknown escape \\%1");
inline const QString Unexpected = QStringLiteral("unexpected text \"%1\"");
inline const QString StringWithoutKeyword = QStringLiteral("a string continues no msgid, msgstr or msgctxt");
inline const QString MsgStrWithoutMsgId = QStringLiteral("msgstr without a msgid before it");
inline const QString MissingMsgStr = QStringLiteral("the entry for \"%1\" has no msgstr");
inline const QString BadPluralIndex = QStringLiteral("msgstr[%1] is out of order");
inline const QString Duplicate = QStringLiteral("the entry for \"%1\" (context \"%2\") comes twice");
inline const QString TooLarge = QStringLiteral("the file is too large for a catalogue (%1 bytes)");
}  // namespace PoTexts

// Far beyond any menu's texts; a larger file is not a catalogue.
constexpr qsizetype MaxPoBytes = 64 * 1024 * 1024;

// Reads a catalogue. False with error naming the line and the fault; po is then left as it was.
bool ReadPo(const QByteArray& bytes, TPoFile& po, QString& error);
// Writes a catalogue as the gettext tools do (long strings and strings with line breaks split over
// lines after the breaks), UTF-8.
QByteArray WritePo(const TPoFile& po);

// Reads a file; false with error naming the file (and the line).
bool ReadPoFile(const QString& fileName, TPoFile& po, QString& error);
// Writes beside and replaces, so a failed write leaves the old file.
bool WritePoFile(const QString& fileName, const TPoFile& po, QString& error);

// The string quoted and escaped as one PO string literal ("a\"b\n").
QString PoQuote(const QString& text);
