/*
 * Reads a program file, checks that it is an ELF or PE executable carrying the player signature,
 * and produces the bytes a menu starts with. ExecutableFormatOf reads the headers through
 * ElfLayoutOf, which picks the 32- or 64-bit field offsets. ElfWithoutUnloadedSections uses the
 * same layout to copy an ELF program up to the end of its loaded content and append a new
 * section-name table and section header table. Get and Put read and write little-endian fields at
 * offsets the callers have bounded with Inside. ReadPlayerProgram maps or reads the file and keeps
 * the whole copy whenever stripping declines.
 */
#include "publish/PlayerProgram.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/PlayerSignature.h"

namespace {
// Little-endian fields at an offset already checked to lie inside the data.
uint64_t Get(QByteArrayView b, qsizetype at, int width) {
  // Bytes are read from the highest down, each shifting the value left: bytes 34 12 at width 2
  // give 0x1234.
  uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

void Put(QByteArray& b, qsizetype at, int width, uint64_t v) {
  // Low byte first, the inverse of Get; operator[] does not grow the array, so b must already
  // reach at + width.
  for (int i = 0; i < width; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Written as size <= total - offset so that offset + size cannot wrap: offset 10, size 5, total 12
// fails because 5 > 2.
bool Inside(uint64_t offset, uint64_t size, uint64_t total) { return offset <= total && size <= total - offset; }

constexpr uint16_t EtExec = 2, EtDyn = 3;
constexpr uint32_t ShtNobits = 8, ShtStrtab = 3;
constexpr uint64_t ShfAlloc = 2;
constexpr uint16_t ShnLoreserve = 0xff00;

// Where the fields of the two ELF classes lie.
struct TElfLayout {
  int Word;  // width of addresses, offsets and section flags
  // Byte offsets of ELF header fields from the start of the file.
  qsizetype PhOff, ShOff, EhSize, PhEntSize, PhNum, ShEntSize, ShNum, ShStrNdx;
  // Sizes of the ELF header, of one section header entry and of one program header entry.
  qsizetype HeaderSize, SectionSize, ProgramSize;
  // Section header fields.
  qsizetype ShName, ShType, ShFlags, ShOffset, ShSize, ShLink, ShAddrAlign;
  // Program header fields.
  qsizetype POffset, PFileSz;
};
// The 64-bit layout: 8-byte words push every later field further out than in Elf32.
constexpr TElfLayout Elf64{.Word = 8,
                           .PhOff = 32,
                           .ShOff = 40,
                           .EhSize = 52,
                           .PhEntSize = 54,
                           .PhNum = 56,
                           .ShEntSize = 58,
                           .ShNum = 60,
                           .ShStrNdx = 62,
                           .HeaderSize = 64,
                           .SectionSize = 64,
                           .ProgramSize = 56,
                           .ShName = 0,
                           .ShType = 4,
                           .ShFlags = 8,
                           .ShOffset = 24,
                           .ShSize = 32,
                           .ShLink = 40,
                           .ShAddrAlign = 48,
                           .POffset = 8,
                           .PFileSz = 32};
constexpr TElfLayout Elf32{.Word = 4,
                           .PhOff = 28,
                           .ShOff = 32,
                           .EhSize = 40,
                           .PhEntSize = 42,
                           .PhNum = 44,
                           .ShEntSize = 46,
                           .ShNum = 48,
                           .ShStrNdx = 50,
                           .HeaderSize = 52,
                           .SectionSize = 40,
                           .ProgramSize = 32,
                           .ShName = 0,
                           .ShType = 4,
                           .ShFlags = 8,
                           .ShOffset = 16,
                           .ShSize = 20,
                           .ShLink = 24,
                           .ShAddrAlign = 32,
                           .POffset = 4,
                           .PFileSz = 16};

// Null for anything that is not a little-endian ELF file; 52 bytes is the smaller, 32-bit header,
// and a 64-bit file must then hold 64.
const TElfLayout* ElfLayoutOf(QByteArrayView b) {
  if (b.size() < 52 || std::memcmp(b.data(),
                                   "\x7f"
                                   "ELF",
                                   4) != 0)
    return nullptr;
  if (b[5] != 1) return nullptr;  // little-endian only
  // The class byte: 2 selects the 64-bit layout, 1 the 32-bit one, anything else is refused.
  const TElfLayout* l = b[4] == 2 ? &Elf64 : b[4] == 1 ? &Elf32 : nullptr;
  if (!l || b.size() < l->HeaderSize) return nullptr;
  return l;
}
}  // namespace

TExecutableFormat ExecutableFormatOf(QByteArrayView b) {
  if (const TElfLayout* l = ElfLayoutOf(b)) {
    // e_type, at offset 16 in both classes.
    const uint64_t type = Get(b, 16, 2);
    if (type != EtExec && type != EtDyn) return TExecutableFormat::Unknown;
    // A shared library is ET_DYN too, but only a program names an interpreter or an entry point.
    const uint64_t phoff = Get(b, l->PhOff, l->Word), phnum = Get(b, l->PhNum, 2), phent = Get(b, l->PhEntSize, 2);
    // phent must be at least one whole entry so that each entry's 4-byte type read stays in the
    // table; phnum * phent is at most 65535 squared, so it cannot overflow 64 bits.
    if (phent < uint64_t(l->ProgramSize) || !Inside(phoff, phnum * phent, uint64_t(b.size())))
      return TExecutableFormat::Unknown;
    bool interpreter = false;
    for (uint64_t i = 0; i < phnum; ++i)
      if (Get(b, qsizetype(phoff + i * phent), 4) == 3) interpreter = true;  // PT_INTERP
    // ET_EXEC passes with or without an interpreter, so static programs are accepted too.
    if (type == EtDyn && !interpreter) return TExecutableFormat::Unknown;
    return TExecutableFormat::Elf;
  }
  // The 4-byte value at 0x3c points to the PE signature; 24 bytes from there cover the signature
  // and the file header up to the characteristics at pe + 22.
  if (b.size() >= 0x40 && b[0] == 'M' && b[1] == 'Z') {
    const uint64_t pe = Get(b, 0x3c, 4);
    if (!Inside(pe, 24, uint64_t(b.size())) || std::memcmp(b.data() + pe, "PE\0\0", 4) != 0)
      return TExecutableFormat::Unknown;
    const uint64_t characteristics = Get(b, qsizetype(pe + 22), 2);
    // Only a file marked as an image and not as a DLL counts as a program.
    const bool image = characteristics & 0x0002, dll = characteristics & 0x2000;
    return image && !dll ? TExecutableFormat::Pe : TExecutableFormat::Unknown;
  }
  return TExecutableFormat::Unknown;
}

std::optional<QByteArray> ElfWithoutUnloadedSections(QByteArrayView b) {
  const TElfLayout* l = ElfLayoutOf(b);
  if (!l) return std::nullopt;
  const uint64_t size = uint64_t(b.size());
  const uint64_t shoff = Get(b, l->ShOff, l->Word), shent = Get(b, l->ShEntSize, 2), shnum = Get(b, l->ShNum, 2);
  const uint64_t shstrndx = Get(b, l->ShStrNdx, 2);
  const uint64_t phoff = Get(b, l->PhOff, l->Word), phent = Get(b, l->PhEntSize, 2), phnum = Get(b, l->PhNum, 2);
  // Extended numbering (counts kept in section 0) is left to the whole copy.
  if (shnum == 0 || shnum >= ShnLoreserve || shstrndx == 0 || shstrndx >= shnum) return std::nullopt;
  if (shent < uint64_t(l->SectionSize) || !Inside(shoff, shnum * shent, size)) return std::nullopt;
  if (phent < uint64_t(l->ProgramSize) || !Inside(phoff, phnum * phent, size)) return std::nullopt;
  // Reads a field of the section header with the given index; the table was bounded by the check
  // above.
  const auto field = [&](uint64_t index, qsizetype at, int width) {
    return Get(b, qsizetype(shoff + index * shent) + at, width);
  };
  const int word = l->Word;
  // The loaded sections come first; everything from the first unloaded one on goes.
  uint64_t kept = 1;
  while (kept < shnum && (field(kept, l->ShFlags, word) & ShfAlloc)) ++kept;
  // A loaded section after the first unloaded one would be lost, so the whole copy is used
  // instead.
  for (uint64_t i = kept; i < shnum; ++i)
    if (field(i, l->ShFlags, word) & ShfAlloc) return std::nullopt;
  // The old section names, to copy those of the kept sections.
  const uint64_t namesAt = field(shstrndx, l->ShOffset, word), namesSize = field(shstrndx, l->ShSize, word);
  if (!Inside(namesAt, namesSize, size)) return std::nullopt;

  // end becomes the furthest byte the copy must keep: the ELF header, the program header table,
  // every segment's file bytes and each kept section's bytes.
  uint64_t end = std::max<uint64_t>(Get(b, l->EhSize, 2), phoff + phnum * phent);
  for (uint64_t i = 0; i < phnum; ++i) {
    const qsizetype at = qsizetype(phoff + i * phent);
    const uint64_t offset = Get(b, at + l->POffset, word), filesz = Get(b, at + l->PFileSz, word);
    if (!Inside(offset, filesz, size)) return std::nullopt;
    end = std::max(end, offset + filesz);
  }
  // The table starts with a zero byte, so offset 0 is the empty name that section 0 keeps.
  QByteArray names(1, '\0');
  std::vector<uint64_t> nameOffsets(kept, 0);
  for (uint64_t i = 1; i < kept; ++i) {
    // NOBITS sections take no bytes in the file, so their offset and size do not move end.
    if (field(i, l->ShType, 4) != ShtNobits) {
      const uint64_t offset = field(i, l->ShOffset, word), length = field(i, l->ShSize, word);
      if (!Inside(offset, length, size)) return std::nullopt;
      end = std::max(end, offset + length);
    }
    // A link to a dropped section would dangle in the copy.
    if (field(i, l->ShLink, 4) >= kept) return std::nullopt;
    const uint64_t name = field(i, l->ShName, 4);
    if (name >= namesSize) return std::nullopt;
    const char* text = b.data() + namesAt + name;
    // strnlen is bounded by the table's end; a name that reaches it without a terminator is
    // refused on the next line.
    const qsizetype length = qsizetype(::strnlen(text, size_t(namesSize - name)));
    if (uint64_t(length) == namesSize - name) return std::nullopt;  // no terminator
    nameOffsets[i] = uint64_t(names.size());
    names.append(text, length).append('\0');
  }
  // The new table names itself as well, at ownName.
  const uint64_t ownName = uint64_t(names.size());
  names.append(".shstrtab").append('\0');
  // The ELF header size was read unchecked from the header, so end can still lie past the file.
  if (end > size) return std::nullopt;

  QByteArray out(b.data(), qsizetype(end));
  const uint64_t namesOffset = uint64_t(out.size());
  out.append(names);
  while (out.size() % word) out.append('\0');
  const uint64_t tableOffset = uint64_t(out.size());
  // Kept headers are copied unchanged except sh_name, which is moved to the new table's offsets;
  // section 0 keeps name 0.
  for (uint64_t i = 0; i < kept; ++i) {
    out.append(b.data() + shoff + i * shent, l->SectionSize);
    if (i > 0) Put(out, qsizetype(tableOffset + i * l->SectionSize) + l->ShName, 4, nameOffsets[i]);
  }
  // The header of the new name table: a string table with no flags, so not loaded, and alignment
  // 1.
  QByteArray own(l->SectionSize, '\0');
  Put(own, l->ShName, 4, ownName);
  Put(own, l->ShType, 4, ShtStrtab);
  Put(own, l->ShOffset, word, namesOffset);
  Put(own, l->ShSize, word, uint64_t(names.size()));
  Put(own, l->ShAddrAlign, word, 1);
  out.append(own);
  // The ELF header now points at the new table; the name table is its last entry: with kept 3,
  // shnum becomes 4 and shstrndx 3.
  Put(out, l->ShOff, word, tableOffset);
  Put(out, l->ShEntSize, 2, uint64_t(l->SectionSize));
  Put(out, l->ShNum, 2, kept + 1);
  Put(out, l->ShStrNdx, 2, kept);
  return out;
}

bool ReadPlayerProgram(const QString& programFile, TPlayerProgram& program, QString& error) {
  // Reset first so every failure leaves program empty.
  program = {};
  QFile file(programFile);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read \"") + programFile + QStringLiteral("\": ") + file.errorString();
    return false;
  }
  const qint64 size = file.size();
  // An empty file is not mapped; it gives an empty view, which ExecutableFormatOf rejects as
  // Unknown.
  const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
  QByteArray whole;
  // When mapping fails the file is read instead, and a short read is reported as an error.
  if (!mapped && size > 0) {
    whole = file.readAll();
    if (whole.size() != size) {
      error = QStringLiteral("cannot read \"") + programFile + QStringLiteral("\": ") + file.errorString();
      return false;
    }
  }
  // The mapped view lives as long as file, which lasts to the end of this call; the bytes kept are
  // copied into program.Bytes.
  const QByteArrayView bytes = mapped ? QByteArrayView(mapped, size) : QByteArrayView(whole);
  program.Format = ExecutableFormatOf(bytes);
  if (program.Format == TExecutableFormat::Unknown) {
    error = PlayerProgramTexts::NotAProgram.arg(programFile);
    return false;
  }
  std::optional<QByteArray> stripped;
  if (program.Format == TExecutableFormat::Elf) stripped = ElfWithoutUnloadedSections(bytes);
  // A PE file, and an ELF file that stripping declines, are copied whole.
  program.Bytes = stripped ? std::move(*stripped) : bytes.toByteArray();
  // The signature is looked for in the bytes the menu will carry, so one left only in a dropped
  // section is refused.
  if (QByteArrayMatcher(PlayerSignature()).indexIn(program.Bytes) < 0) {
    program = {};
    error = PlayerProgramTexts::NotMenuvia.arg(programFile);
    return false;
  }
  return true;
}
