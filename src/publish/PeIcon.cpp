#include "publish/PeIcon.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace {
constexpr int BadFormat = ENOEXEC;  // the system's word for "not a valid executable"
constexpr int NotFound = ENOENT;

// Limits on what a resource tree may make the reader do: far above any real program's.
constexpr int MaxResources = 65536;
constexpr int MaxDirectoryEntries = 1 << 20;
constexpr qint64 MaxResourceBytes = 256 * 1024 * 1024;

QString WithNumber(const QString& reason, int number) {
  return reason + QStringLiteral(" (") + QString::number(number) + u')';
}

QString Full(const QString& reason) { return IconTexts::ErrorPrefix + reason; }

struct TBytes {
  QByteArrayView B;
  bool Has(uint64_t at, uint64_t n) const { return at <= uint64_t(B.size()) && n <= uint64_t(B.size()) - at; }
  uint32_t U32(uint64_t at) const {
    const auto* p = reinterpret_cast<const uint8_t*>(B.data()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  uint16_t U16(uint64_t at) const {
    const auto* p = reinterpret_cast<const uint8_t*>(B.data()) + at;
    return uint16_t(p[0] | p[1] << 8);
  }
};

void Put32(QByteArray& b, qsizetype at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Put16(QByteArray& b, qsizetype at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
void Append16(QByteArray& b, uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}

uint64_t AlignUp(uint64_t v, uint64_t alignment) { return alignment ? (v + alignment - 1) / alignment * alignment : v; }
bool IsPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// ---- the headers ----

constexpr int SectionHeaderSize = 40;
constexpr int ResourceDirectory = 2, CertificateDirectory = 4;

struct TSection {
  qsizetype HeaderAt = 0;
  uint32_t VirtualSize = 0, VirtualAddress = 0, SizeOfRawData = 0, PointerToRawData = 0, Characteristics = 0;
  uint64_t VirtualEnd() const { return uint64_t(VirtualAddress) + std::max(VirtualSize, SizeOfRawData); }
};

struct TPeLayout {
  qsizetype Coff = 0, Opt = 0, SectionTable = 0;
  bool Plus = false;
  std::vector<TSection> Sections;
  uint32_t SectionAlignment = 0, FileAlignment = 0, SizeOfHeaders = 0;
  qsizetype Directories = 0;
  uint32_t DirectoryCount = 0;
  uint64_t SymbolsEnd = 0;  // end of the COFF symbol and string tables, 0 without
  uint64_t ImageEnd = 0;    // everything after it is appended data

  qsizetype CheckSumAt() const { return Opt + 64; }
  qsizetype SizeOfImageAt() const { return Opt + 56; }
  qsizetype InitializedDataAt() const { return Opt + 8; }
  qsizetype DirectoryAt(int index) const { return Directories + 8 * index; }
};

// Fails with the reason of the loader's call that would have refused the file.
bool ParsePe(TBytes b, TPeLayout& pe, QString& reason) {
  const QString notPe = WithNumber(IconTexts::BeginUpdateFailed, BadFormat);
  const QString malformed = WithNumber(IconTexts::LoadLibraryFailed, BadFormat);
  if (!b.Has(0, 0x40) || b.B[0] != 'M' || b.B[1] != 'Z') return reason = notPe, false;
  const uint32_t peAt = b.U32(0x3c);
  if (!b.Has(peAt, 24) || std::memcmp(b.B.data() + peAt, "PE\0\0", 4) != 0) return reason = notPe, false;
  pe.Coff = qsizetype(peAt) + 4;
  pe.Opt = pe.Coff + 20;
  const uint16_t sections = b.U16(pe.Coff + 2), optSize = b.U16(pe.Coff + 16);
  if (!b.Has(pe.Opt, optSize) || optSize < 2) return reason = malformed, false;
  const uint16_t magic = b.U16(pe.Opt);
  if (magic != 0x10b && magic != 0x20b) return reason = malformed, false;
  pe.Plus = magic == 0x20b;
  const qsizetype countAt = pe.Opt + (pe.Plus ? 108 : 92);
  if (optSize < (countAt - pe.Opt) + 4) return reason = malformed, false;
  pe.SectionAlignment = b.U32(pe.Opt + 32);
  pe.FileAlignment = b.U32(pe.Opt + 36);
  pe.SizeOfHeaders = b.U32(pe.Opt + 60);
  pe.DirectoryCount = b.U32(countAt);
  pe.Directories = countAt + 4;
  if (uint64_t(pe.Directories - pe.Opt) + uint64_t(pe.DirectoryCount) * 8 > optSize) return reason = malformed, false;
  if (!IsPowerOfTwo(pe.FileAlignment) || pe.FileAlignment > 0x10000 || !IsPowerOfTwo(pe.SectionAlignment) ||
      pe.SectionAlignment < pe.FileAlignment)
    return reason = malformed, false;
  pe.SectionTable = pe.Opt + optSize;
  if (!b.Has(pe.SectionTable, uint64_t(sections) * SectionHeaderSize)) return reason = malformed, false;
  if (!b.Has(0, pe.SizeOfHeaders)) return reason = malformed, false;
  pe.ImageEnd = std::max<uint64_t>(pe.SizeOfHeaders, pe.SectionTable + uint64_t(sections) * SectionHeaderSize);
  for (uint16_t i = 0; i < sections; ++i) {
    TSection s;
    s.HeaderAt = pe.SectionTable + qsizetype(i) * SectionHeaderSize;
    s.VirtualSize = b.U32(s.HeaderAt + 8);
    s.VirtualAddress = b.U32(s.HeaderAt + 12);
    s.SizeOfRawData = b.U32(s.HeaderAt + 16);
    s.PointerToRawData = b.U32(s.HeaderAt + 20);
    s.Characteristics = b.U32(s.HeaderAt + 36);
    if (s.SizeOfRawData && !b.Has(s.PointerToRawData, s.SizeOfRawData)) return reason = malformed, false;
    if (s.VirtualEnd() > 0xFFFFFFFFull) return reason = malformed, false;
    if (s.SizeOfRawData) pe.ImageEnd = std::max<uint64_t>(pe.ImageEnd, uint64_t(s.PointerToRawData) + s.SizeOfRawData);
    pe.Sections.push_back(s);
  }
  // Object files' symbol table, which linkers leave in unstripped programs: the string table
  // after it starts with its own size.
  const uint32_t symbols = b.U32(pe.Coff + 8), symbolCount = b.U32(pe.Coff + 12);
  if (symbols) {
    const uint64_t stringsAt = uint64_t(symbols) + uint64_t(symbolCount) * 18;
    if (!b.Has(stringsAt, 4) || !b.Has(stringsAt, b.U32(stringsAt))) return reason = malformed, false;
    pe.SymbolsEnd = stringsAt + std::max<uint32_t>(4, b.U32(stringsAt));
    pe.ImageEnd = std::max(pe.ImageEnd, pe.SymbolsEnd);
  }
  return true;
}

uint32_t Directory(TBytes b, const TPeLayout& pe, int index, uint32_t* size = nullptr) {
  if (uint32_t(index) >= pe.DirectoryCount) {
    if (size) *size = 0;
    return 0;
  }
  if (size) *size = b.U32(pe.DirectoryAt(index) + 4);
  return b.U32(pe.DirectoryAt(index));
}

// The file offset of size bytes at an address of the loaded image; -1 when they are not all in
// the file.
qint64 FileOffsetOf(const TPeLayout& pe, uint32_t rva, uint32_t size) {
  if (uint64_t(rva) + size <= pe.SizeOfHeaders) return rva;
  for (const TSection& s : pe.Sections)
    if (rva >= s.VirtualAddress && uint64_t(rva) + size <= uint64_t(s.VirtualAddress) + s.SizeOfRawData &&
        uint64_t(rva) + size <= s.VirtualEnd())
      return qint64(s.PointerToRawData) + (rva - s.VirtualAddress);
  return -1;
}

const TSection* SectionOf(const TPeLayout& pe, uint32_t rva) {
  for (const TSection& s : pe.Sections)
    if (rva >= s.VirtualAddress && rva < s.VirtualEnd()) return &s;
  return nullptr;
}

// ---- the resource tree ----

struct TLeaf {
  TPeResource Resource;
  bool DataInFile = true;  // false: its address lies outside the file's bytes
};

struct TTreeReader {
  TBytes B;
  const TPeLayout& Pe;
  qint64 Base = 0;     // file offset of the root directory
  uint64_t Limit = 0;  // bytes of the resource section from Base on
  int Entries = 0;
  qint64 DataBytes = 0;
  std::vector<TLeaf>& Leaves;
  QString Malformed = WithNumber(IconTexts::LoadLibraryFailed, BadFormat);

  bool Has(uint64_t offset, uint64_t n) const { return offset <= Limit && n <= Limit - offset; }

  bool ReadName(uint32_t field, TResourceId& id) const {
    if (!(field & 0x80000000u)) {
      id.Id = uint16_t(field & 0xFFFF);
      return true;
    }
    const uint32_t at = field & 0x7FFFFFFFu;
    if (!Has(at, 2)) return false;
    const uint16_t length = B.U16(Base + at);
    if (!Has(at + 2ull, uint64_t(length) * 2)) return false;
    id.Name = QString(qsizetype(length), Qt::Uninitialized);
    for (uint16_t i = 0; i < length; ++i) id.Name[i] = QChar(B.U16(Base + at + 2 + 2 * i));
    return true;
  }

  bool Read(uint32_t offset, int level, TPeResource leaf, QString& reason) {
    if (!Has(offset, 16)) return reason = Malformed, false;
    const uint64_t at = uint64_t(Base) + offset;
    const uint32_t count = uint32_t(B.U16(at + 12)) + B.U16(at + 14);
    if (!Has(offset + 16ull, uint64_t(count) * 8)) return reason = Malformed, false;
    for (uint32_t i = 0; i < count; ++i) {
      if (++Entries > MaxDirectoryEntries) return reason = Malformed, false;
      const uint32_t nameField = B.U32(at + 16 + 8 * i), dataField = B.U32(at + 20 + 8 * i);
      TResourceId id;
      if (level == 2) {
        if (nameField & 0x80000000u) return reason = Malformed, false;  // languages are numbers
        leaf.Language = uint16_t(nameField & 0xFFFF);
      } else if (!ReadName(nameField, id)) {
        return reason = Malformed, false;
      }
      if (level == 0) leaf.Type = id;
      if (level == 1) leaf.Name = id;
      const bool directory = dataField & 0x80000000u;
      if (directory != (level < 2)) return reason = Malformed, false;
      if (directory) {
        if (!Read(dataField & 0x7FFFFFFFu, level + 1, leaf, reason)) return false;
        continue;
      }
      if (!Has(dataField, 16) || int(Leaves.size()) >= MaxResources) return reason = Malformed, false;
      const uint64_t entry = uint64_t(Base) + dataField;
      const uint32_t rva = B.U32(entry), size = B.U32(entry + 4);
      TLeaf out{leaf, true};
      out.Resource.CodePage = B.U32(entry + 8);
      DataBytes += size;
      if (DataBytes > MaxResourceBytes) return reason = Malformed, false;
      const qint64 file = FileOffsetOf(Pe, rva, size);
      if (file < 0)
        out.DataInFile = false;
      else
        out.Resource.Data = B.B.sliced(file, size).toByteArray();
      Leaves.push_back(std::move(out));
    }
    return true;
  }
};

bool ReadLeaves(TBytes b, const TPeLayout& pe, std::vector<TLeaf>& leaves, QString& reason) {
  leaves.clear();
  uint32_t size = 0;
  const uint32_t rva = Directory(b, pe, ResourceDirectory, &size);
  if (!rva) return true;
  // The tree lies in the file bytes of the section that holds its address; nothing of it may lie
  // outside them.
  const TSection* section = SectionOf(pe, rva);
  if (!section || rva - section->VirtualAddress >= section->SizeOfRawData)
    return reason = WithNumber(IconTexts::LoadLibraryFailed, BadFormat), false;
  const uint32_t into = rva - section->VirtualAddress;
  TTreeReader reader{b, pe,    qint64(section->PointerToRawData) + into, uint64_t(section->SizeOfRawData - into), 0,
                     0, leaves};
  return reader.Read(0, 0, TPeResource{}, reason);
}

// Resource directories list named entries first, in the order of their upper-cased names, then
// numbered ones by number.
bool Before(const TResourceId& a, const TResourceId& b) {
  if (a.IsName() != b.IsName()) return a.IsName();
  if (!a.IsName()) return a.Id < b.Id;
  const int c = a.Name.toUpper().compare(b.Name.toUpper());
  return c != 0 ? c < 0 : a.Name < b.Name;
}

struct TIdLess {
  bool operator()(const TResourceId& a, const TResourceId& b) const { return Before(a, b); }
};

// The resource section's bytes for resources placed at address rva.
bool BuildResourceSection(const std::vector<TPeResource>& resources, uint32_t rva, QByteArray& out, QString& reason) {
  using TLanguages = std::map<uint16_t, const TPeResource*>;
  using TNames = std::map<TResourceId, TLanguages, TIdLess>;
  std::map<TResourceId, TNames, TIdLess> tree;
  for (const TPeResource& r : resources) tree[r.Type][r.Name][r.Language] = &r;

  // Sizes first: directory tables, then data entries, then strings, then the data.
  const auto table = [](size_t entries) { return uint64_t(16 + 8 * entries); };
  uint64_t tables = table(tree.size());
  size_t leaves = 0;
  for (const auto& [type, names] : tree) {
    tables += table(names.size());
    for (const auto& [name, languages] : names) {
      tables += table(languages.size());
      leaves += languages.size();
    }
  }
  const uint64_t entriesAt = tables;
  uint64_t stringsAt = entriesAt + 16 * leaves;
  std::map<QString, uint64_t> strings;
  uint64_t cursor = stringsAt;
  const auto addString = [&](const TResourceId& id) {
    if (id.IsName() && !strings.count(id.Name)) {
      strings[id.Name] = cursor;
      cursor += 2 + 2 * uint64_t(id.Name.size());
    }
  };
  for (const auto& [type, names] : tree) {
    addString(type);
    for (const auto& [name, languages] : names) addString(name);
  }
  uint64_t dataAt = AlignUp(cursor, 8);
  uint64_t end = dataAt;
  for (const TPeResource& r : resources) end = AlignUp(end + uint64_t(r.Data.size()), 8);
  if (end + rva > 0x7FFFFFFFull) return reason = WithNumber(IconTexts::EndUpdateFailed, EFBIG), false;

  out = QByteArray(qsizetype(end), '\0');
  uint64_t nextTable = 0, nextEntry = entriesAt, nextData = dataAt;
  const auto nameField = [&](const TResourceId& id) {
    return id.IsName() ? uint32_t(0x80000000u | strings.at(id.Name)) : uint32_t(id.Id);
  };
  // Breadth-first: the root, then every type's table, then every name's table.
  const auto writeHeader = [&](uint64_t at, size_t named, size_t numbered) {
    Put16(out, qsizetype(at + 12), uint16_t(named));
    Put16(out, qsizetype(at + 14), uint16_t(numbered));
  };
  // Named entries, then numbered ones, of a table keyed by resource ids.
  const auto counts = [](const auto& map) {
    size_t named = 0;
    for (const auto& entry : map) named += entry.first.IsName() ? 1 : 0;
    return std::pair<size_t, size_t>(named, map.size() - named);
  };
  if (tree.size() > 0xFFFF) return reason = WithNumber(IconTexts::EndUpdateFailed, EFBIG), false;
  const uint64_t root = nextTable;
  nextTable += table(tree.size());
  {
    const auto [named, numbered] = counts(tree);
    writeHeader(root, named, numbered);
  }
  std::vector<uint64_t> typeTables;
  size_t i = 0;
  for (const auto& [type, names] : tree) {
    typeTables.push_back(nextTable);
    Put32(out, qsizetype(root + 16 + 8 * i), nameField(type));
    Put32(out, qsizetype(root + 20 + 8 * i), uint32_t(0x80000000u | nextTable));
    const auto [named, numbered] = counts(names);
    writeHeader(nextTable, named, numbered);
    nextTable += table(names.size());
    ++i;
  }
  size_t t = 0;
  for (const auto& [type, names] : tree) {
    size_t n = 0;
    for (const auto& [name, languages] : names) {
      const uint64_t nameTable = nextTable;
      Put32(out, qsizetype(typeTables[t] + 16 + 8 * n), nameField(name));
      Put32(out, qsizetype(typeTables[t] + 20 + 8 * n), uint32_t(0x80000000u | nameTable));
      writeHeader(nameTable, 0, languages.size());
      nextTable += table(languages.size());
      size_t l = 0;
      for (const auto& [language, resource] : languages) {
        Put32(out, qsizetype(nameTable + 16 + 8 * l), language);
        Put32(out, qsizetype(nameTable + 20 + 8 * l), uint32_t(nextEntry));
        Put32(out, qsizetype(nextEntry), uint32_t(rva + nextData));
        Put32(out, qsizetype(nextEntry + 4), uint32_t(resource->Data.size()));
        Put32(out, qsizetype(nextEntry + 8), resource->CodePage);
        std::memcpy(out.data() + nextData, resource->Data.constData(), size_t(resource->Data.size()));
        nextData = AlignUp(nextData + uint64_t(resource->Data.size()), 8);
        nextEntry += 16;
        ++l;
      }
      ++n;
    }
    ++t;
  }
  for (const auto& [text, at] : strings) {
    Put16(out, qsizetype(at), uint16_t(text.size()));
    for (qsizetype c = 0; c < text.size(); ++c) Put16(out, qsizetype(at + 2 + 2 * c), text[c].unicode());
  }
  // Resources dropped by an update may leave the data shorter than measured; trim the tail.
  out.truncate(qsizetype(AlignUp(nextData, 8)));
  return true;
}

uint32_t PeCheckSum(const QByteArray& b, qsizetype checkSumAt) {
  uint64_t sum = 0;
  const qsizetype n = b.size();
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData());
  for (qsizetype i = 0; i + 1 < n; i += 2) {
    if (i == checkSumAt || i == checkSumAt + 2) continue;
    sum += uint32_t(p[i] | p[i + 1] << 8);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  if (n % 2) sum += p[n - 1];
  sum = (sum & 0xFFFF) + (sum >> 16);
  sum = (sum & 0xFFFF) + (sum >> 16);
  return uint32_t(sum + uint64_t(n));
}

// Writes the new resource section into a copy of the image: in place when the old one is the
// image's last section (nothing after it but appended data), else as a new last section (the
// old section's bytes stay, unreferenced). False with the reason when there is no room.
bool PlaceResources(TBytes b, const TPeLayout& pe, const std::vector<TPeResource>& resources, QByteArray& result,
                    QString& reason) {
  const QString noRoom = WithNumber(IconTexts::EndUpdateFailed, ENOSPC);
  const uint32_t oldRva = Directory(b, pe, ResourceDirectory);
  const TSection* old = oldRva ? SectionOf(pe, oldRva) : nullptr;
  uint64_t lastVirtual = 0, lastRaw = 0;
  for (const TSection& s : pe.Sections) {
    // A new section goes above every section, empty ones too.
    lastVirtual = std::max({lastVirtual, s.VirtualEnd(), uint64_t(s.VirtualAddress) + 1});
    if (s.SizeOfRawData) lastRaw = std::max<uint64_t>(lastRaw, uint64_t(s.PointerToRawData) + s.SizeOfRawData);
  }
  const bool inPlace =
      old && old->VirtualAddress == oldRva && old->SizeOfRawData &&
      uint64_t(old->PointerToRawData) + old->SizeOfRawData == lastRaw && pe.SymbolsEnd <= old->PointerToRawData &&
      std::all_of(pe.Sections.begin(), pe.Sections.end(), [&](const TSection& s) {
        // Everything else lies before it, in the image and in the file, so it can end the file.
        return &s == old ||
               (s.VirtualAddress < old->VirtualAddress && s.VirtualEnd() <= old->VirtualAddress &&
                (!s.SizeOfRawData || uint64_t(s.PointerToRawData) + s.SizeOfRawData <= old->PointerToRawData));
      });

  // A signature over the old bytes would be wrong: it goes, and so do its bytes when they close
  // the file, as they do.
  uint32_t certificateSize = 0;
  const uint32_t certificateAt = Directory(b, pe, CertificateDirectory, &certificateSize);
  QByteArray appended = b.B.sliced(qsizetype(std::min<uint64_t>(pe.ImageEnd, uint64_t(b.B.size())))).toByteArray();
  if (certificateAt && certificateAt >= pe.ImageEnd && b.Has(certificateAt, certificateSize) &&
      uint64_t(certificateAt) + certificateSize == uint64_t(b.B.size()))
    appended.truncate(qsizetype(certificateAt - pe.ImageEnd));

  uint32_t rva = 0;
  uint64_t rawAt = 0;
  qsizetype headerAt = 0;
  if (inPlace) {
    rva = old->VirtualAddress;
    rawAt = old->PointerToRawData;
    headerAt = old->HeaderAt;
  } else {
    // A new section header goes after the last one, in space the headers leave free.
    headerAt = pe.SectionTable + qsizetype(pe.Sections.size()) * SectionHeaderSize;
    uint64_t firstRaw = pe.SizeOfHeaders;
    for (const TSection& s : pe.Sections)
      if (s.SizeOfRawData) firstRaw = std::min<uint64_t>(firstRaw, s.PointerToRawData);
    if (uint64_t(headerAt) + SectionHeaderSize > firstRaw || pe.Sections.size() >= 0xFFFE)
      return reason = noRoom, false;
    for (int i = 0; i < SectionHeaderSize; ++i)
      if (b.B[headerAt + i] != 0) return reason = noRoom, false;
    for (uint32_t d = 0; d < pe.DirectoryCount; ++d) {
      uint32_t size = 0;
      const uint32_t at = Directory(b, pe, int(d), &size);
      if (d != CertificateDirectory && at && at < uint64_t(headerAt) + SectionHeaderSize &&
          uint64_t(at) + size > uint64_t(headerAt))
        return reason = noRoom, false;
    }
    rva = uint32_t(std::min<uint64_t>(AlignUp(lastVirtual, pe.SectionAlignment), 0xFFFFFFFFull));
    rawAt = AlignUp(pe.ImageEnd, pe.FileAlignment);
  }
  QByteArray section;
  if (!BuildResourceSection(resources, rva, section, reason)) return false;
  const uint64_t rawSize = AlignUp(uint64_t(section.size()), pe.FileAlignment);
  const uint64_t imageSize = AlignUp(uint64_t(rva) + uint64_t(section.size()), pe.SectionAlignment);
  if (imageSize > 0xFFFFFFFFull || rawAt + rawSize > 0xFFFFFFFFull)
    return reason = WithNumber(IconTexts::EndUpdateFailed, EFBIG), false;

  result = b.B.first(qsizetype(inPlace ? rawAt : std::min<uint64_t>(pe.ImageEnd, uint64_t(b.B.size())))).toByteArray();
  result.append(QByteArray(qsizetype(rawAt) - result.size(), '\0'));
  result.append(section);
  result.append(QByteArray(qsizetype(rawSize) - section.size(), '\0'));
  result.append(appended);

  const uint32_t oldRaw = inPlace ? old->SizeOfRawData : 0;
  if (inPlace) {
    Put32(result, headerAt + 8, uint32_t(section.size()));
    Put32(result, headerAt + 16, uint32_t(rawSize));
  } else {
    QByteArray header(SectionHeaderSize, '\0');
    std::memcpy(header.data(), ".rsrc", 5);
    Put32(header, 8, uint32_t(section.size()));
    Put32(header, 12, rva);
    Put32(header, 16, uint32_t(rawSize));
    Put32(header, 20, uint32_t(rawAt));
    Put32(header, 36, old ? old->Characteristics : 0x40000040u);  // initialised data, readable
    result.replace(headerAt, SectionHeaderSize, header);
    Put16(result, pe.Coff + 2, uint16_t(pe.Sections.size() + 1));
  }
  const uint64_t sizeOfImage = std::max<uint64_t>(TBytes{result}.U32(pe.SizeOfImageAt()), imageSize);
  Put32(result, pe.SizeOfImageAt(), uint32_t(inPlace ? imageSize : sizeOfImage));
  const uint64_t initialized = uint64_t(TBytes{result}.U32(pe.InitializedDataAt())) + rawSize - oldRaw;
  Put32(result, pe.InitializedDataAt(), uint32_t(std::min<uint64_t>(initialized, 0xFFFFFFFFull)));
  Put32(result, pe.DirectoryAt(ResourceDirectory), rva);
  Put32(result, pe.DirectoryAt(ResourceDirectory) + 4, uint32_t(section.size()));
  if (certificateAt && CertificateDirectory < int(pe.DirectoryCount)) {
    Put32(result, pe.DirectoryAt(CertificateDirectory), 0);
    Put32(result, pe.DirectoryAt(CertificateDirectory) + 4, 0);
  }
  if (TBytes{result}.U32(pe.CheckSumAt()) != 0) Put32(result, pe.CheckSumAt(), PeCheckSum(result, pe.CheckSumAt()));
  return true;
}

const TLeaf* FirstLanguage(const std::vector<TLeaf>& leaves, const TResourceId& type, const TResourceId& name) {
  const TLeaf* first = nullptr;
  for (const TLeaf& leaf : leaves)
    if (leaf.Resource.Type == type && leaf.Resource.Name == name &&
        (!first || leaf.Resource.Language < first->Resource.Language))
      first = &leaf;
  return first;
}

void Remove(std::vector<TPeResource>& list, const TResourceId& type, const TResourceId& name, uint16_t language);

// A damaged tree may list one resource twice: every copy goes, so the new one is the only one.
void Upsert(std::vector<TPeResource>& list, TPeResource resource) {
  Remove(list, resource.Type, resource.Name, resource.Language);
  list.push_back(std::move(resource));
}

void Remove(std::vector<TPeResource>& list, const TResourceId& type, const TResourceId& name, uint16_t language) {
  std::erase_if(list, [&](const TPeResource& r) { return r.Type == type && r.Name == name && r.Language == language; });
}
}  // namespace

bool TResourceId::operator==(const TResourceId& other) const {
  if (IsName() != other.IsName()) return false;
  return IsName() ? Name.compare(other.Name, Qt::CaseInsensitive) == 0 : Id == other.Id;
}

bool ReadIconImages(QByteArrayView icon, std::vector<TIconImage>& images, QString& reason) {
  images.clear();
  const TBytes b{icon};
  reason = IconTexts::Invalid;
  if (icon.size() < 6 || (icon[0] == 'M' && icon[1] == 'Z')) return false;
  const uint16_t count = b.U16(4);
  // An icon without images would leave the program without one.
  if (count == 0 || !b.Has(6, uint64_t(count) * 16)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint64_t entry = 6 + uint64_t(i) * 16;
    const uint32_t size = b.U32(entry + 8), offset = b.U32(entry + 12);
    if (uint64_t(offset) + size > 0xFFFFFFFFull || !b.Has(offset, size)) {
      images.clear();
      return false;
    }
    images.push_back({icon.sliced(qsizetype(entry), 12).toByteArray(), icon.sliced(offset, size).toByteArray()});
  }
  reason.clear();
  return true;
}

bool ReadPeResources(QByteArrayView image, std::vector<TPeResource>& resources, QString& reason) {
  resources.clear();
  TPeLayout pe;
  std::vector<TLeaf> leaves;
  if (!ParsePe(TBytes{image}, pe, reason) || !ReadLeaves(TBytes{image}, pe, leaves, reason)) return false;
  for (TLeaf& leaf : leaves) {
    if (!leaf.DataInFile) {
      resources.clear();
      reason = WithNumber(IconTexts::LoadResourceFailed, BadFormat);
      return false;
    }
    resources.push_back(std::move(leaf.Resource));
  }
  return true;
}

bool ReplaceMainIconInImage(QByteArray& image, QByteArrayView icon, QString& error) {
  error.clear();
  QString reason;
  std::vector<TIconImage> images;
  if (!ReadIconImages(icon, images, reason)) return error = Full(reason), false;
  const TBytes b{image};
  TPeLayout pe;
  std::vector<TLeaf> leaves;
  if (!ParsePe(b, pe, reason) || !ReadLeaves(b, pe, leaves, reason)) return error = Full(reason), false;

  const TResourceId groupType{RtGroupIcon, {}}, iconType{RtIcon, {}}, mainIcon{0, IconTexts::MainIconName};
  const TLeaf* group = FirstLanguage(leaves, groupType, mainIcon);
  if (!group) return error = Full(WithNumber(IconTexts::FindResourceFailed, NotFound)), false;
  if (!group->DataInFile) return error = Full(WithNumber(IconTexts::LoadResourceFailed, BadFormat)), false;
  const QByteArray& oldGroup = group->Resource.Data;
  const TBytes g{oldGroup};
  if (!g.Has(0, 6) || !g.Has(6, uint64_t(g.U16(4)) * 14))
    return error = Full(WithNumber(IconTexts::LockResourceFailed, BadFormat)), false;

  std::vector<TPeResource> resources;
  for (const TLeaf& leaf : leaves) {
    // Every resource is written again, so every one must be readable.
    if (!leaf.DataInFile) return error = Full(WithNumber(IconTexts::EndUpdateFailed, BadFormat)), false;
    resources.push_back(leaf.Resource);
  }
  Remove(resources, groupType, mainIcon, group->Resource.Language);
  for (uint16_t i = 0; i < g.U16(4); ++i) {
    const TResourceId id{g.U16(6 + 14 * uint64_t(i) + 12), {}};
    const TLeaf* listed = FirstLanguage(leaves, iconType, id);
    if (!listed) return error = Full(IconTexts::IconLanguageFailed), false;
    Remove(resources, iconType, id, listed->Resource.Language);
  }
  // The new images are numbered 1 … N; a number still used by another icon group's image is
  // skipped rather than overwritten, which would change that group's picture.
  std::set<uint16_t> taken;
  for (const TPeResource& r : resources)
    if (r.Type == iconType && !r.Name.IsName()) taken.insert(r.Name.Id);
  QByteArray newGroup = oldGroup.first(4);
  Append16(newGroup, uint16_t(images.size()));
  uint32_t next = 1;
  for (const TIconImage& image : images) {
    while (taken.count(uint16_t(next))) ++next;
    if (next > 0xFFFF) return error = Full(WithNumber(IconTexts::EndUpdateFailed, ENOSPC)), false;
    Upsert(resources, {iconType, {uint16_t(next), {}}, IconTexts::NewLanguage, 0, image.Data});
    newGroup.append(image.Entry);
    Append16(newGroup, uint16_t(next));
    ++next;
  }
  Upsert(resources, {groupType, mainIcon, IconTexts::NewLanguage, 0, newGroup});

  QByteArray result;
  if (!PlaceResources(b, pe, resources, result, reason)) return error = Full(reason), false;
  image = std::move(result);
  return true;
}

bool ReadIconFile(const QString& iconFile, QByteArray& icon, QString& error) {
  icon.clear();
  QFile file(iconFile);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    const int number = errno ? errno : EIO;
    error = Full(WithNumber(file.errorString(), number));
    return false;
  }
  if (file.size() > IconTexts::MaxIconFileSize) return error = Full(IconTexts::TooLarge), false;
  icon = file.read(IconTexts::MaxIconFileSize + 1);
  if (icon.size() > IconTexts::MaxIconFileSize) return icon.clear(), error = Full(IconTexts::TooLarge), false;
  return true;
}

bool ReplaceMainIcon(const QString& exeFile, const QString& iconFile, QString& error) {
  QByteArray icon;
  if (!ReadIconFile(iconFile, icon, error)) return false;
  QFile exe(exeFile);
  errno = 0;
  if (!exe.open(QIODevice::ReadOnly)) {
    error = Full(WithNumber(IconTexts::BeginUpdateFailed, errno ? errno : EIO));
    return false;
  }
  QByteArray image = exe.readAll();
  exe.close();
  if (!ReplaceMainIconInImage(image, icon, error)) return false;
  // Beside the old file, then one rename: the executable is the old one or the new one, whole.
  const QString temporary = QFileInfo(exeFile).absolutePath() + QStringLiteral("/.") + QFileInfo(exeFile).fileName() +
                            QStringLiteral(".icon~");
  QFile out(temporary);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(image) != image.size() || !out.flush()) {
    const int number = errno ? errno : EIO;
    out.close();
    QFile::remove(temporary);
    error = Full(WithNumber(IconTexts::EndUpdateFailed, number));
    return false;
  }
  out.close();
  QFile::setPermissions(temporary, QFile::permissions(exeFile));
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                          std::filesystem::path(exeFile.toStdU16String()), ec);
  if (ec) {
    QFile::remove(temporary);
    error = Full(WithNumber(IconTexts::EndUpdateFailed, ec.value()));
    return false;
  }
  return true;
}
