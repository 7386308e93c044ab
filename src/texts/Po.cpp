/*
 * Reads and writes gettext PO catalogues. ReadPo decodes UTF-8 and feeds each line to TParser, a
 * line-driven state machine. TParser builds one TPoEntry in Current and moves it into Result when
 * Finish runs, either because the next entry has begun or because input has ended. It rejects a
 * repeated context and msgid among live entries, and the header's charset must be a UTF-8 or ASCII
 * name. WritePo writes entries in order, using PoQuote for escaping and WriteString for wrapping.
 * The file wrappers put the file name in front of errors, and writing goes through QSaveFile so
 * the file is replaced only on commit.
 */
#include "texts/Po.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace {
// Gives the value 0 to 15 of a hex digit, or -1 for any other character; \x escapes stop at the
// first -1.
int HexDigit(QChar c) {
  const char16_t v = c.unicode();
  if (v >= u'0' && v <= u'9') return v - u'0';
  if (v >= u'a' && v <= u'f') return v - u'a' + 10;
  if (v >= u'A' && v <= u'F') return v - u'A' + 10;
  return -1;
}

// Which string of Current a following bare quoted line is appended to.
enum class TField { None, Context, Id, IdPlural, Str };

struct TParser {
  TPoFile Result;
  TPoEntry Current;
  bool Started = false;  // Current holds something
  // SeenStr marks an entry complete enough that a new keyword or comment ends it; SeenId marks
  // that its msgid was read.
  bool SeenId = false, SeenStr = false;
  // The entry's first line, so errors found at Finish point to where the entry began.
  int EntryLine = 0;
  TField Field = TField::None;
  int StrIndex = 0;
  QString Error;
  QSet<QString> Keys;

  bool Fail(int line, const QString& why) {
    Error = PoTexts::LineError.arg(line).arg(why);
    return false;
  }

  // Only an entry with an msgid is stored, so comment lines with no msgid are dropped. All state
  // is reset either way. Finish is called when the next entry starts and once at end of input.
  bool Finish() {
    if (Started && SeenId) {
      if (!SeenStr) return Fail(EntryLine, PoTexts::MissingMsgStr.arg(Current.MsgId.left(40)));
      if (!Current.Obsolete) {
        // The key joins context and msgid with U+0004; obsolete entries are left out, so one may
        // repeat a live entry.
        const QString key = (Current.HasContext ? Current.Context : QString()) + u'\x04' + Current.MsgId;
        if (Keys.contains(key)) return Fail(EntryLine, PoTexts::Duplicate.arg(Current.MsgId.left(40), Current.Context));
        Keys.insert(key);
      }
      Result.Entries.push_back(std::move(Current));
    }
    // Comments after the last entry belong to none and are dropped.
    Current = TPoEntry();
    Started = SeenId = SeenStr = false;
    Field = TField::None;
    return true;
  }

  // Reads one quoted string at text[pos...], appending it to out; only blanks may follow.
  bool ReadString(const QString& text, qsizetype pos, QString& out, int line) {
    while (pos < text.size() && text[pos].isSpace()) ++pos;
    if (pos >= text.size() || text[pos] != u'"')
      return Fail(line, PoTexts::Unexpected.arg(text.mid(pos, 40).trimmed()));
    ++pos;
    for (;;) {
      if (pos >= text.size()) return Fail(line, PoTexts::Unterminated);
      const QChar c = text[pos++];
      if (c == u'"') break;
      if (c != u'\\') {
        out += c;
        continue;
      }
      if (pos >= text.size()) return Fail(line, PoTexts::Unterminated);
      const QChar e = text[pos++];
      switch (e.unicode()) {
        case 'n':
          out += u'\n';
          break;
        case 't':
          out += u'\t';
          break;
        case 'r':
          out += u'\r';
          break;
        case 'a':
          out += u'\a';
          break;
        case 'b':
          out += u'\b';
          break;
        case 'f':
          out += u'\f';
          break;
        case 'v':
          out += u'\v';
          break;
        case '"':
          out += u'"';
          break;
        case '\\':
          out += u'\\';
          break;
        case '\'':
          out += u'\'';
          break;
        case '?':
          out += u'?';
          break;
        case 'x': {
          int value = 0, digits = 0;
          // \x reads at most two hex digits, so "\x7f" gives character 127, while a bare "\x"
          // followed by a non-hex character fails.
          while (pos < text.size() && digits < 2 && HexDigit(text[pos]) >= 0) {
            value = value * 16 + HexDigit(text[pos++]);
            ++digits;
          }
          if (digits == 0) return Fail(line, PoTexts::BadEscape.arg(e));
          out += QChar(value);
          break;
        }
        default:
          if (e >= u'0' && e <= u'7') {
            int value = e.unicode() - '0', digits = 1;
            while (pos < text.size() && digits < 3 && text[pos] >= u'0' && text[pos] <= u'7') {
              value = value * 8 + (text[pos++].unicode() - '0');
              ++digits;
            }
            // Octal reads up to three digits and keeps the low byte, so "\101" gives 65 and "\777"
            // gives 511 & 0xFF = 255.
            out += QChar(value & 0xFF);
            break;
          }
          return Fail(line, PoTexts::BadEscape.arg(e));
      }
    }
    while (pos < text.size() && text[pos].isSpace()) ++pos;
    // Only one quoted string may stand on a line, so msgid "a" "b" fails here.
    if (pos < text.size()) return Fail(line, PoTexts::Unexpected.arg(text.mid(pos, 40)));
    return true;
  }

  // Null when no keyword has opened a field, for instance right after a comment line.
  QString* Target() {
    switch (Field) {
      case TField::Context:
        return &Current.Context;
      case TField::Id:
        return &Current.MsgId;
      case TField::IdPlural:
        return &Current.MsgIdPlural;
      case TField::Str:
        return &Current.MsgStr[StrIndex];
      case TField::None:
        break;
    }
    return nullptr;
  }

  void Begin(int line) {
    if (!Started) EntryLine = line;
    Started = true;
  }

  bool Keyword(const QString& text, bool obsolete, int line) {
    static const QString Ctx = QStringLiteral("msgctxt"), Id = QStringLiteral("msgid"),
                         IdPlural = QStringLiteral("msgid_plural"), Str = QStringLiteral("msgstr");
    // A bare quoted line continues whichever field the last keyword opened.
    if (text.startsWith(u'"')) {
      QString* target = Target();
      if (!target) return Fail(line, PoTexts::StringWithoutKeyword);
      return ReadString(text, 0, *target, line);
    }
    qsizetype end = 0;
    while (end < text.size() && (text[end].isLetter() || text[end] == u'_')) ++end;
    const QString word = text.left(end);
    if (word == Ctx || (word == Id && text.mid(end, 1) != u"_")) {
      // A context or msgid after a complete entry (or a second msgid) begins the next entry.
      if (SeenStr || (word == Id && SeenId) || (word == Ctx && (SeenId || Current.HasContext)))
        if (!Finish()) return false;
      Begin(line);
      Current.Obsolete = obsolete;
      if (word == Ctx) {
        Current.HasContext = true;
        Field = TField::Context;
      } else {
        SeenId = true;
        Field = TField::Id;
      }
      return ReadString(text, end, *Target(), line);
    }
    if (word == IdPlural) {
      // msgid_plural is accepted only after msgid and before any msgstr.
      if (!SeenId || SeenStr) return Fail(line, PoTexts::Unexpected.arg(word));
      Current.HasPlural = true;
      Field = TField::IdPlural;
      return ReadString(text, end, Current.MsgIdPlural, line);
    }
    if (word == Str) {
      if (!SeenId) return Fail(line, PoTexts::MsgStrWithoutMsgId);
      if (text.mid(end, 1) == u"[") {
        const qsizetype close = text.indexOf(u']', end);
        bool ok = false;
        const int index = close < 0 ? -1 : text.mid(end + 1, close - end - 1).toInt(&ok);
        // Indexed forms must come in order, because each index must equal the count of forms read
        // so far: msgstr[1] before msgstr[0] fails.
        if (!ok || index != Current.MsgStr.size())
          return Fail(line, PoTexts::BadPluralIndex.arg(text.mid(end + 1, close < 0 ? 3 : close - end - 1)));
        end = close + 1;
      } else if (SeenStr) {
        return Fail(line, PoTexts::Unexpected.arg(word));
      }
      SeenStr = true;
      Current.MsgStr.append(QString());
      StrIndex = static_cast<int>(Current.MsgStr.size()) - 1;
      Field = TField::Str;
      return ReadString(text, end, Current.MsgStr[StrIndex], line);
    }
    return Fail(line, PoTexts::Unexpected.arg(text.left(40)));
  }

  bool Comment(const QString& text, int line) {
    // A comment after a complete entry begins the next one.
    if (SeenStr && !Finish()) return false;
    Begin(line);
    Field = TField::None;
    // The body skips the two-character marker ("#.", "#:", "#,") and surrounding blanks.
    const QString body = text.mid(2).trimmed();
    const QChar kind = text.size() > 1 ? text[1] : QChar(u' ');
    if (kind == u'.')
      Current.ExtractedComments.append(body);
    else if (kind == u':')
      Current.References.append(body);
    else if (kind == u',') {
      // "#, fuzzy, c-format" gives the flags "fuzzy" and "c-format"; empty pieces are skipped.
      for (const QString& flag : body.split(u',', Qt::SkipEmptyParts)) Current.Flags.append(flag.trimmed());
    } else if (kind == u'|')
      Current.PreviousLines.append(text);
    else
      Current.TranslatorComments.append(text.mid(text.startsWith(QStringLiteral("# ")) ? 2 : 1));
    return true;
  }

  bool Line(const QString& raw, int line) {
    const QString text = raw.trimmed();
    // Blank lines are ignored; entries are separated by their keywords, not by blank lines.
    if (text.isEmpty()) return true;
    if (text.startsWith(QStringLiteral("#~"))) {
      const QString rest = text.mid(2);
      // Previous strings of an obsolete entry are kept as read.
      if (rest.startsWith(u'|')) {
        if (SeenStr && !Finish()) return false;
        Begin(line);
        Current.PreviousLines.append(text);
        return true;
      }
      // Obsolete "#~" lines are parsed like live ones, with Obsolete set on the entry they begin.
      return Keyword(rest.trimmed(), true, line);
    }
    if (text.startsWith(u'#')) return Comment(text, line);
    return Keyword(text, false, line);
  }
};

void WriteString(QString& out, const QString& prefix, const QString& keyword, const QString& value) {
  // Strings with inner line breaks or long ones go over several lines, broken after each "\n".
  const qsizetype inner = value.indexOf(u'\n');
  // "a\nb" is split over lines after msgid "", while "ab\n" with only a trailing break stays on
  // one line unless it passes 70 characters. A long text without breaks becomes one continuation
  // line.
  if ((inner >= 0 && inner < value.size() - 1) || value.size() > 70) {
    out += prefix + keyword + QStringLiteral(" \"\"\n");
    qsizetype start = 0;
    while (start < value.size()) {
      qsizetype end = value.indexOf(u'\n', start);
      end = end < 0 ? value.size() : end + 1;
      out += prefix + PoQuote(value.mid(start, end - start)) + u'\n';
      start = end;
    }
    return;
  }
  out += prefix + keyword + u' ' + PoQuote(value) + u'\n';
}
}  // namespace

void TPoEntry::SetFuzzy(bool fuzzy) {
  const QString name = QStringLiteral("fuzzy");
  // The fuzzy flag is put first and never added twice.
  if (fuzzy && !Flags.contains(name)) Flags.prepend(name);
  if (!fuzzy) Flags.removeAll(name);
}

TPoEntry* TPoFile::Header() {
  for (TPoEntry& e : Entries)
    if (e.IsHeader()) return &e;
  return nullptr;
}
// The const overload reuses the non-const search; the header is the first entry for which IsHeader
// holds.
const TPoEntry* TPoFile::Header() const { return const_cast<TPoFile*>(this)->Header(); }

QString TPoFile::HeaderField(const QString& name) const {
  const TPoEntry* header = Header();
  if (!header) return {};
  // Header lines have the form "Name: value"; names match without regard to case, and the first
  // match wins.
  for (const QString& line : header->Translation().split(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.mid(colon + 1).trimmed();
  }
  return {};
}

void TPoFile::SetHeaderField(const QString& name, const QString& value) {
  TPoEntry* header = Header();
  if (!header) {
    TPoEntry fresh;
    fresh.MsgStr = QStringList{QString()};
    // With no header, a new one with one empty msgstr is inserted at the front.
    Entries.insert(Entries.begin(), fresh);
    header = &Entries.front();
  }
  if (header->MsgStr.isEmpty()) header->MsgStr.append(QString());
  // Blank lines are dropped and every matching line is replaced; the rewritten header always ends
  // with "\n".
  QStringList lines = header->MsgStr[0].split(u'\n', Qt::SkipEmptyParts);
  bool found = false;
  for (QString& line : lines) {
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
      line = name + QStringLiteral(": ") + value;
      found = true;
    }
  }
  if (!found) lines.append(name + QStringLiteral(": ") + value);
  header->MsgStr[0] = lines.join(u'\n') + u'\n';
}

QString PoQuote(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\n':
        out += QStringLiteral("\\n");
        break;
      case '\t':
        out += QStringLiteral("\\t");
        break;
      case '\r':
        out += QStringLiteral("\\r");
        break;
      case '\a':
        out += QStringLiteral("\\a");
        break;
      case '\b':
        out += QStringLiteral("\\b");
        break;
      case '\f':
        out += QStringLiteral("\\f");
        break;
      case '\v':
        out += QStringLiteral("\\v");
        break;
      case '"':
        out += QStringLiteral("\\\"");
        break;
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      default:
        // Other control characters are written as three octal digits, e.g. U+0001 as "\001", which
        // ReadString reads back.
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QChar(u'0'));
        else
          out += c;
    }
  }
  out += u'"';
  return out;
}

bool ReadPo(const QByteArray& bytes, TPoFile& po, QString& error) {
  // The size is checked before decoding, so an oversized input is never decoded.
  if (bytes.size() > MaxPoBytes) {
    error = PoTexts::TooLarge.arg(bytes.size());
    return false;
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  // The decoder is stateless, so hasError reports invalid UTF-8 in this one call.
  if (decoder.hasError()) {
    error = PoTexts::NotUtf8;
    return false;
  }
  // A leading byte order mark is removed before parsing.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  TParser parser;
  int number = 0;
  qsizetype start = 0;
  // The "<=" also feeds the part after the last "\n", so n breaks give n+1 lines, numbered from 1.
  while (start <= text.size()) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    ++number;
    if (!parser.Line(text.mid(start, end - start), number)) {
      error = parser.Error;
      return false;
    }
    start = end + 1;
  }
  if (!parser.Finish()) {
    error = parser.Error;
    return false;
  }
  // A missing header or missing charset is accepted. "CHARSET" is the placeholder left in a fresh
  // template, and the name is compared in upper case.
  const QString type = parser.Result.HeaderField(QStringLiteral("Content-Type"));
  const qsizetype at = type.indexOf(QStringLiteral("charset="), 0, Qt::CaseInsensitive);
  if (at >= 0) {
    const QString charset = type.mid(at + 8).section(u';', 0, 0).trimmed();
    static const QStringList accepted{QStringLiteral("UTF-8"), QStringLiteral("UTF8"), QStringLiteral("CHARSET"),
                                      QStringLiteral("ASCII"), QStringLiteral("US-ASCII")};
    if (!accepted.contains(charset.toUpper())) {
      error = PoTexts::OtherCharset.arg(charset);
      return false;
    }
  }
  po = std::move(parser.Result);
  return true;
}

QByteArray WritePo(const TPoFile& po) {
  QString out;
  bool first = true;
  for (const TPoEntry& e : po.Entries) {
    // A blank line separates entries, not preceding the first.
    if (!first) out += u'\n';
    first = false;
    for (const QString& c : e.TranslatorComments)
      out += (c.isEmpty() ? QStringLiteral("#") : QStringLiteral("# ") + c) + u'\n';
    for (const QString& c : e.ExtractedComments) out += QStringLiteral("#. ") + c + u'\n';
    for (const QString& c : e.References) out += QStringLiteral("#: ") + c + u'\n';
    if (!e.Flags.isEmpty()) out += QStringLiteral("#, ") + e.Flags.join(QStringLiteral(", ")) + u'\n';
    for (const QString& c : e.PreviousLines) out += c + u'\n';
    const QString prefix = e.Obsolete ? QStringLiteral("#~ ") : QString();
    if (e.HasContext) WriteString(out, prefix, QStringLiteral("msgctxt"), e.Context);
    WriteString(out, prefix, QStringLiteral("msgid"), e.MsgId);
    if (e.HasPlural) {
      WriteString(out, prefix, QStringLiteral("msgid_plural"), e.MsgIdPlural);
      // A plural entry without forms is written with two empty forms.
      const QStringList forms = e.MsgStr.isEmpty() ? QStringList{QString(), QString()} : e.MsgStr;
      for (int i = 0; i < forms.size(); ++i) WriteString(out, prefix, QStringLiteral("msgstr[%1]").arg(i), forms[i]);
    } else {
      WriteString(out, prefix, QStringLiteral("msgstr"), e.Translation());
    }
  }
  return out.toUtf8();
}

bool ReadPoFile(const QString& fileName, TPoFile& po, QString& error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    return false;
  }
  // The size is checked before reading all the bytes into memory.
  if (file.size() > MaxPoBytes) {
    error = QStringLiteral("%1: %2").arg(fileName, PoTexts::TooLarge.arg(file.size()));
    return false;
  }
  QString why;
  if (!ReadPo(file.readAll(), po, why)) {
    error = QStringLiteral("%1: %2").arg(fileName, why);
    return false;
  }
  return true;
}

bool WritePoFile(const QString& fileName, const TPoFile& po, QString& error) {
  QSaveFile file(fileName);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(WritePo(po)) < 0 || !file.commit()) {
    error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    return false;
  }
  return true;
}
