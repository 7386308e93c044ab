/*
 * Reads the headers of an ELF file, 32- or 64-bit in either byte order, from the file or from its
 * bytes in memory, into lists of segments and sections. ReadElfInfo then collects the interpreter,
 * needed libraries, soname, search path and debug section names. FindElfDataSymbol finds where a
 * defined dynamic symbol's bytes lie in the file. ElfWithSmallerData returns a copy of the file
 * with one symbol's data replaced by data no longer than it, with the rest of the file moved back
 * and the headers rewritten to match. Every table read goes through ReadAt, which refuses ranges
 * outside the file or above MaxTableBytes.
 */
#include "publish/ElfFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Standard ELF values: program header types, dynamic tags and section types.
constexpr quint32 PtLoad = 1, PtDynamic = 2, PtInterp = 3;
constexpr qint64 DtNull = 0, DtNeeded = 1, DtStrtab = 5, DtStrsz = 10, DtSoname = 14, DtRpath = 15, DtRunpath = 29;
constexpr quint32 ShtDynsym = 11, ShtNobits = 8;
// Far above any real table: a hostile header cannot make us read or allocate much.
constexpr qint64 MaxTableBytes = 64 << 20;
// ElfWithSmallerData reads the whole file into memory, so files above this size are refused before
// reading.
constexpr qint64 MaxWholeFile = 512ll << 20;

// HeaderAt lets ElfWithSmallerData rewrite this program header in place in its copy of the file.
struct TSegment {
  quint32 Type = 0;
  quint64 Offset = 0, VAddr = 0, FileSize = 0, MemSize = 0, Align = 0;
  qint64 HeaderAt = 0;  // where its program header is in the file
};

struct TSection {
  quint32 Name = 0, Type = 0, Link = 0;
  quint64 Offset = 0, Size = 0, EntSize = 0;
  qint64 HeaderAt = 0;
};

// One ELF file's headers, read from the file or from its bytes in memory.
class TElfParser {
 public:
  // The file stays open and is read only where ReadAt asks; FWhole stays null, which is what
  // selects that path.
  bool OpenFile(const QString& file, QString& error) {
    FFile.setFileName(file);
    if (!FFile.open(QIODevice::ReadOnly)) {
      error = FFile.errorString();
      return false;
    }
    FSize = FFile.size();
    return Parse(error);
  }

  // A non-null FWhole makes every later ReadAt slice these bytes instead of touching FFile.
  bool OpenBytes(const QByteArray& bytes, QString& error) {
    FWhole = bytes;
    FSize = bytes.size();
    return Parse(error);
  }

  bool Is64 = false, Little = true;
  quint16 Type = 0, Machine = 0, ShStrIndex = 0;
  quint64 ShOff = 0;
  std::vector<TSegment> Segments;
  std::vector<TSection> Sections;

  bool ReadAt(quint64 offset, quint64 size, QByteArray& out, QString& error) {
    // The end is checked as size against FSize - offset, not offset + size, so a huge offset
    // cannot wrap around; offset 100 with size 50 in a 120-byte file fails because 50 > 20.
    if (size > quint64(MaxTableBytes) || offset > quint64(FSize) || size > quint64(FSize) - offset) {
      error = QStringLiteral("the file is damaged (a table lies outside it)");
      return false;
    }
    if (!FWhole.isNull()) {
      out = FWhole.mid(qsizetype(offset), qsizetype(size));
      return true;
    }
    if (!FFile.seek(qint64(offset))) {
      error = FFile.errorString();
      return false;
    }
    out = FFile.read(qint64(size));
    if (out.size() != qsizetype(size)) {
      error = QStringLiteral("the file could not be read to its end");
      return false;
    }
    return true;
  }

  // Returns 0 for a field outside b rather than failing, so a short table yields zeros.
  // Little-endian reads from the last byte down: bytes 01 02 with size 2 give 0x0201.
  quint64 Get(const QByteArray& b, qsizetype at, int size) const {
    if (at < 0 || at + size > b.size()) return 0;
    quint64 v = 0;
    for (int i = 0; i < size; ++i) {
      const quint64 byte = quint8(b[at + (Little ? size - 1 - i : i)]);
      v = (v << 8) | byte;
    }
    return v;
  }
  quint64 Word(const QByteArray& b, qsizetype at) const { return Get(b, at, Is64 ? 8 : 4); }

  // The file offset of a loaded address, when a segment holds it in the file.
  std::optional<quint64> OffsetOf(quint64 address, quint64 size = 0) const {
    for (const TSegment& s : Segments) {
      if (s.Type != PtLoad) continue;
      // Written as differences so nothing overflows: the range [address, address + size) must lie
      // within the segment's file bytes. With VAddr 0x1000 and FileSize 0x200, address 0x1100 with
      // size 0x100 maps to Offset + 0x100, while size 0x101 fails. Bytes that exist only in memory
      // (past FileSize) are not found.
      if (address >= s.VAddr && address - s.VAddr <= s.FileSize && size <= s.FileSize - (address - s.VAddr))
        return s.Offset + (address - s.VAddr);
    }
    return std::nullopt;
  }

  // Without a usable name table the call succeeds and leaves name unchanged. The table is read
  // once and kept in FNames.
  bool SectionName(const TSection& section, QByteArray& name, QString& error) {
    if (ShStrIndex == 0 || ShStrIndex >= Sections.size()) return true;
    if (FNames.isNull()) {
      const TSection& table = Sections[ShStrIndex];
      if (!ReadAt(table.Offset, table.Size, FNames, error)) return false;
    }
    name = CString(FNames, section.Name);
    return true;
  }

  // An offset past the table gives an empty name; a name with no terminator runs to the table's
  // end.
  static QByteArray CString(const QByteArray& table, quint64 at) {
    if (at >= quint64(table.size())) return {};
    const qsizetype end = table.indexOf('\0', qsizetype(at));
    return table.mid(qsizetype(at), end < 0 ? -1 : end - qsizetype(at));
  }

 private:
  // 52 bytes is the smallest 32-bit header and 64 the 64-bit one. Byte 4 gives the class and byte
  // 5 the byte order, and every later read depends on both.
  bool Parse(QString& error) {
    QByteArray head;
    if (!ReadAt(0, std::min<qint64>(FSize, 64), head, error)) return false;
    if (head.size() < 52 || !head.startsWith("\x7f"
                                             "ELF")) {
      error = QStringLiteral("not an ELF file");
      return false;
    }
    const int elfClass = quint8(head[4]), data = quint8(head[5]);
    if ((elfClass != 1 && elfClass != 2) || (data != 1 && data != 2)) {
      error = QStringLiteral("an ELF file of an unknown kind");
      return false;
    }
    Is64 = elfClass == 2;
    Little = data == 1;
    if (Is64 && head.size() < 64) {
      error = QStringLiteral("the file is damaged (its header is cut short)");
      return false;
    }
    Type = quint16(Get(head, 16, 2));
    Machine = quint16(Get(head, 18, 2));
    const quint64 phoff = Word(head, Is64 ? 32 : 28);
    ShOff = Word(head, Is64 ? 40 : 32);
    const quint16 phentsize = quint16(Get(head, Is64 ? 54 : 42, 2)), phnum = quint16(Get(head, Is64 ? 56 : 44, 2));
    const quint16 shentsize = quint16(Get(head, Is64 ? 58 : 46, 2));
    quint64 shnum = Get(head, Is64 ? 60 : 48, 2);
    ShStrIndex = quint16(Get(head, Is64 ? 62 : 50, 2));
    // Entries may be larger than the standard size; the stride is phentsize, so extra bytes are
    // skipped.
    if (phnum > 0) {
      if (phentsize < (Is64 ? 56 : 32)) {
        error = QStringLiteral("the file is damaged (program headers)");
        return false;
      }
      QByteArray table;
      if (!ReadAt(phoff, quint64(phentsize) * phnum, table, error)) return false;
      for (int i = 0; i < phnum; ++i) {
        const qsizetype at = qsizetype(i) * phentsize;
        TSegment s;
        s.HeaderAt = qint64(phoff) + at;
        s.Type = quint32(Get(table, at, 4));
        s.Offset = Word(table, at + (Is64 ? 8 : 4));
        s.VAddr = Word(table, at + (Is64 ? 16 : 8));
        s.FileSize = Word(table, at + (Is64 ? 32 : 16));
        s.MemSize = Word(table, at + (Is64 ? 40 : 20));
        s.Align = Word(table, at + (Is64 ? 48 : 28));
        Segments.push_back(s);
      }
    }
    if (ShOff != 0) {
      if (shentsize < (Is64 ? 64 : 40)) {
        error = QStringLiteral("the file is damaged (section headers)");
        return false;
      }
      if (shnum == 0) {  // more sections than the header can count: the first one holds the number
        QByteArray first;
        if (!ReadAt(ShOff, shentsize, first, error)) return false;
        // In this case the count is the size field of section 0.
        shnum = Word(first, Is64 ? 32 : 20);
      }
      QByteArray table;
      if (!ReadAt(ShOff, quint64(shentsize) * shnum, table, error)) return false;
      for (quint64 i = 0; i < shnum; ++i) {
        const qsizetype at = qsizetype(i) * shentsize;
        TSection s;
        s.HeaderAt = qint64(ShOff) + at;
        s.Name = quint32(Get(table, at, 4));
        s.Type = quint32(Get(table, at + 4, 4));
        s.Offset = Word(table, at + (Is64 ? 24 : 16));
        s.Size = Word(table, at + (Is64 ? 32 : 20));
        s.Link = quint32(Get(table, at + (Is64 ? 40 : 24), 4));
        s.EntSize = Word(table, at + (Is64 ? 56 : 36));
        Sections.push_back(s);
      }
    }
    return true;
  }

  QFile FFile;
  QByteArray FWhole, FNames;
  qint64 FSize = 0;
};

// If several interpreter headers are present, the last one wins. The path is cut at its first NUL.
bool ReadDynamic(TElfParser& elf, TElfInfo& info, QString& error) {
  for (const TSegment& s : elf.Segments) {
    if (s.Type == PtInterp) {
      QByteArray path;
      if (!elf.ReadAt(s.Offset, s.FileSize, path, error)) return false;
      info.Interpreter = QFile::decodeName(TElfParser::CString(path, 0));
    }
  }
  const auto dynamic =
      std::find_if(elf.Segments.begin(), elf.Segments.end(), [](const TSegment& s) { return s.Type == PtDynamic; });
  if (dynamic == elf.Segments.end()) return true;  // linked statically: it needs nothing
  QByteArray entries;
  if (!elf.ReadAt(dynamic->Offset, dynamic->FileSize, entries, error)) return false;
  // Each dynamic entry is two address-sized words, a tag and a value. Reading stops at DT_NULL or
  // at the segment's end.
  const int entry = elf.Is64 ? 16 : 8, half = entry / 2;
  quint64 strtab = 0, strsz = 0;
  std::optional<quint64> soname, rpath, runpath;
  std::vector<quint64> needed;
  for (qsizetype at = 0; at + entry <= entries.size(); at += entry) {
    const qint64 tag = qint64(elf.Get(entries, at, half));
    const quint64 value = elf.Get(entries, at + half, half);
    if (tag == DtNull) break;
    if (tag == DtNeeded) needed.push_back(value);
    if (tag == DtStrtab) strtab = value;
    if (tag == DtStrsz) strsz = value;
    if (tag == DtSoname) soname = value;
    if (tag == DtRpath) rpath = value;
    if (tag == DtRunpath) runpath = value;
  }
  // With none of these names present, the string table is never needed, so its absence is no
  // error.
  if (needed.empty() && !soname && !rpath && !runpath) return true;
  // DT_STRTAB holds an address, not an offset; it is mapped through the loaded segments and must
  // lie whole in the file.
  const std::optional<quint64> at = elf.OffsetOf(strtab, strsz);
  QByteArray strings;
  if (!at || !elf.ReadAt(*at, strsz, strings, error)) {
    // ReadAt may already have set a more specific reason, which is kept.
    if (error.isEmpty()) error = QStringLiteral("the file is damaged (its string table is not loaded)");
    return false;
  }
  auto text = [&](quint64 offset, QString& out) {
    if (offset >= quint64(strings.size())) {
      error = QStringLiteral("the file is damaged (a name lies outside its string table)");
      return false;
    }
    out = QFile::decodeName(TElfParser::CString(strings, offset));
    return true;
  };
  for (quint64 n : needed) {
    QString name;
    if (!text(n, name)) return false;
    info.Needed << name;
  }
  if (soname && !text(*soname, info.Soname)) return false;
  // The newer kind wins: the loader ignores the older one when both are there.
  if (const auto path = runpath ? runpath : rpath) {
    QString joined;
    if (!text(*path, joined)) return false;
    // "a::b:" gives ["a", "b"]; empty parts are dropped.
    info.SearchPath = joined.split(u':', Qt::SkipEmptyParts);
    info.SearchPathIsRunpath = runpath.has_value();
  }
  return true;
}

// The inverse of Get: little-endian writes the lowest byte first.
void Put(QByteArray& b, qsizetype at, int size, quint64 value, bool little) {
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (little ? i : size - 1 - i);
    b[at + i] = char((value >> shift) & 0xff);
  }
}
}  // namespace

// Only the four magic bytes are checked; a file that passes here can still fail in ReadElfInfo.
bool IsElfFile(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray(
                                                         "\x7f"
                                                         "ELF");
}

// info is reset first, so a failed call leaves no fields from an earlier file. Debug sections are
// recognised only by their names.
bool ReadElfInfo(const QString& file, TElfInfo& info, QString& error) {
  info = {};
  TElfParser elf;
  if (!elf.OpenFile(file, error)) return false;
  info.Is64 = elf.Is64;
  info.LittleEndian = elf.Little;
  info.Type = elf.Type;
  info.Machine = elf.Machine;
  if (!ReadDynamic(elf, info, error)) return false;
  for (const TSection& s : elf.Sections) {
    QByteArray name;
    if (!elf.SectionName(s, name, error)) return false;
    if (name.startsWith(".debug") || name.startsWith(".zdebug")) info.DebugSections << QString::fromLatin1(name);
  }
  return true;
}

// Type (executable or library) and the rest of the info are not compared.
bool ElfCompatible(const TElfInfo& a, const TElfInfo& b) {
  return a.Is64 == b.Is64 && a.LittleEndian == b.LittleEndian && a.Machine == b.Machine;
}

namespace {
struct TFoundSymbol {
  quint64 Value = 0, Size = 0;
  qint64 EntryAt = 0;  // where its symbol table entry is in the file
};

// Searches every dynamic symbol table and returns the first defined entry with this exact name.
// The table's entry size must be exactly the standard one, and its Link must name its string
// table.
std::optional<TFoundSymbol> FindSymbol(TElfParser& elf, const QByteArray& name, QString& error) {
  for (const TSection& table : elf.Sections) {
    if (table.Type != ShtDynsym) continue;
    const int entry = elf.Is64 ? 24 : 16;
    if (table.EntSize != quint64(entry) || table.Link >= elf.Sections.size()) {
      error = QStringLiteral("the file is damaged (its symbol table)");
      return std::nullopt;
    }
    QByteArray symbols, strings;
    const TSection& names = elf.Sections[table.Link];
    if (!elf.ReadAt(table.Offset, table.Size, symbols, error) || !elf.ReadAt(names.Offset, names.Size, strings, error))
      return std::nullopt;
    for (qsizetype at = 0; at + entry <= symbols.size(); at += entry) {
      const quint64 shndx = elf.Get(symbols, at + (elf.Is64 ? 6 : 14), 2);
      // The section index sits at 6 in a 64-bit entry and at 14 in a 32-bit one.
      if (shndx == 0) continue;  // an undefined reference, not a definition
      if (TElfParser::CString(strings, elf.Get(symbols, at, 4)) != name) continue;
      TFoundSymbol found;
      found.Value = elf.Word(symbols, at + (elf.Is64 ? 8 : 4));
      found.Size = elf.Word(symbols, at + (elf.Is64 ? 16 : 8));
      found.EntryAt = qint64(table.Offset) + at;
      return found;
    }
  }
  error = QStringLiteral("the symbol %1 is not defined there").arg(QString::fromLatin1(name));
  return std::nullopt;
}
}  // namespace

// The symbol must lie whole in the file bytes of a loaded segment; a symbol held only in memory
// (zero-filled) fails.
std::optional<TElfDataSymbol> FindElfDataSymbol(const QString& file, const QByteArray& name, QString& error) {
  TElfParser elf;
  if (!elf.OpenFile(file, error)) return std::nullopt;
  const auto symbol = FindSymbol(elf, name, error);
  if (!symbol) return std::nullopt;
  const auto offset = elf.OffsetOf(symbol->Value, symbol->Size);
  if (!offset) {
    error = QStringLiteral("the symbol's bytes are not in the file");
    return std::nullopt;
  }
  return TElfDataSymbol{qint64(*offset), qint64(symbol->Size)};
}

std::optional<QByteArray> ElfWithSmallerData(const QString& file, const QByteArray& name, const QByteArray& data,
                                             QString& error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
    return std::nullopt;
  }
  if (f.size() > MaxWholeFile) {
    error = QStringLiteral("the file is too large");
    return std::nullopt;
  }
  const QByteArray old = f.readAll();
  TElfParser elf;
  if (!elf.OpenBytes(old, error)) return std::nullopt;
  const auto symbol = FindSymbol(elf, name, error);
  if (!symbol) return std::nullopt;
  // Data of equal size is accepted; the segment then keeps its length.
  if (quint64(data.size()) > symbol->Size) {
    error = QStringLiteral("the new data is larger than the old");
    return std::nullopt;
  }
  // The loaded segment that holds the symbol in the file.
  auto holder = std::find_if(elf.Segments.begin(), elf.Segments.end(), [&](const TSegment& s) {
    // The same test as OffsetOf, but the segment itself is kept so its header can be rewritten.
    return s.Type == PtLoad && symbol->Value >= s.VAddr && symbol->Value - s.VAddr <= s.FileSize &&
           symbol->Size <= s.FileSize - (symbol->Value - s.VAddr);
  });
  if (holder == elf.Segments.end()) {
    error = QStringLiteral("the symbol's bytes are not in the file");
    return std::nullopt;
  }
  const TSegment segment = *holder;
  // start is the symbol's file offset, newEnd the end of the new data, and oldEnd the end of the
  // segment's file bytes.
  const quint64 start = segment.Offset + (symbol->Value - segment.VAddr);
  const quint64 newEnd = start + quint64(data.size()), oldEnd = segment.Offset + segment.FileSize;
  // What follows the symbol in its segment will read as zeros: it must be zeros already.
  for (quint64 i = start + symbol->Size; i < oldEnd; ++i)
    if (old[qsizetype(i)] != 0) {
      // The shortened segment's memory tail is zero-filled by the loader, so any nonzero byte
      // after the symbol would be lost.
      error = QStringLiteral("the symbol does not end its segment's data");
      return std::nullopt;
    }
  // Later segments keep their addresses, so they move by whole multiples of their alignment.
  quint64 align = 0x1000;
  // The step is the largest alignment of any loaded segment, never below 0x1000.
  for (const TSegment& s : elf.Segments)
    if (s.Type == PtLoad) align = std::max<quint64>(align, s.Align);
  // Rounded down so that moved content keeps its offset congruent to its address. With oldEnd
  // 0x5000, newEnd 0x2300 and align 0x1000, delta is 0x2000 and 0xD00 zero bytes stay as padding.
  const quint64 delta = (oldEnd - newEnd) / align * align;
  // True for a non-empty range that overlaps [newEnd, oldEnd), the bytes that are dropped or
  // turned into padding.
  auto inGap = [&](quint64 offset, quint64 size) { return size > 0 && offset < oldEnd && offset + size > newEnd; };
  for (const TSegment& s : elf.Segments)
    if (s.HeaderAt != segment.HeaderAt && s.Offset >= start && inGap(s.Offset, s.FileSize)) {
      error = QStringLiteral("another segment lies in the symbol's data");
      return std::nullopt;
    }
  // A section header table inside that range would be cut away.
  if (elf.ShOff != 0 && elf.ShOff < oldEnd && elf.ShOff >= newEnd) {
    error = QStringLiteral("the section headers lie in the symbol's data");
    return std::nullopt;
  }

  // The copy is: the bytes before the symbol, the new data, the padding zeros, then everything
  // after oldEnd.
  QByteArray out = old.left(qsizetype(start)) + data;
  out.append(QByteArray(qsizetype(oldEnd - delta - newEnd), '\0'));
  out.append(old.mid(qsizetype(oldEnd)));
  const bool little = elf.Little, is64 = elf.Is64;
  const int word = is64 ? 8 : 4;
  // Offsets at or past oldEnd move back by delta; earlier ones stay.
  auto moved = [&](quint64 offset) { return offset >= oldEnd ? offset - delta : offset; };
  // Every program header gets its moved offset. The symbol's segment also gets FileSize newEnd -
  // Offset while its MemSize is unchanged, so the loader fills the rest with zeros.
  for (const TSegment& s : elf.Segments) {
    Put(out, qsizetype(s.HeaderAt + (is64 ? 8 : 4)), word, moved(s.Offset), little);
    if (s.HeaderAt == segment.HeaderAt)
      Put(out, qsizetype(s.HeaderAt + (is64 ? 32 : 16)), word, newEnd - s.Offset, little);
  }
  // A section header is itself moved when the table lies after oldEnd. Sections are handled by
  // where they start: before the symbol or without file bytes, within the new data, within the
  // dropped range, or after it.
  for (const TSection& s : elf.Sections) {
    const qsizetype header = qsizetype(s.HeaderAt >= qint64(oldEnd) ? s.HeaderAt - qint64(delta) : s.HeaderAt);
    if (s.Type == ShtNobits || s.Offset < start) {
      Put(out, header + (is64 ? 24 : 16), word, moved(s.Offset), little);
    } else if (s.Offset < newEnd) {  // the symbol's own section now ends with the new data
      if (s.Offset + s.Size > newEnd) Put(out, header + (is64 ? 32 : 20), word, newEnd - s.Offset, little);
    } else if (s.Offset < oldEnd) {  // a section of the zeros after it: in memory only
      // Its bytes are gone from the file, so the section becomes SHT_NOBITS at newEnd and exists
      // in memory only.
      Put(out, header + 4, 4, ShtNobits, little);
      Put(out, header + (is64 ? 24 : 16), word, newEnd, little);
    } else {
      Put(out, header + (is64 ? 24 : 16), word, s.Offset - delta, little);
    }
  }
  // The ELF header's section header offset is at 40 (64-bit) or 32 (32-bit).
  if (elf.ShOff >= oldEnd) Put(out, is64 ? 40 : 32, word, elf.ShOff - delta, little);
  // The symbol's size field now gives the new data's length; the entry has moved if its table lay
  // after oldEnd.
  const qint64 entry = symbol->EntryAt >= qint64(oldEnd) ? symbol->EntryAt - qint64(delta) : symbol->EntryAt;
  Put(out, qsizetype(entry + (is64 ? 16 : 8)), word, quint64(data.size()), little);
  return out;
}
