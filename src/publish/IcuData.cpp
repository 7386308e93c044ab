/*
 * Reads an ICU common data package and builds a smaller one holding only chosen items, then puts
 * it back into the data library. The package has a header, a 32-bit item count, one entry per item
 * giving its name and data offsets from the header's end, the names, and the items.
 * IcuDataLibraryWith finds the package through the library's data symbol, reads it, and passes it
 * to IcuPackageWith. That function lists the items with ReadIcuPackage, filters and sorts them,
 * writes a new table, and hands it to ElfWithSmallerData. Any step's failure returns nullopt with
 * error set.
 */
#include "publish/IcuData.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "publish/ElfFile.h"

namespace {
// The package's own header: its size, ICU's magic bytes, then the data info whose format is
// "CmnD" (common data) and whose byte order and character family the items share.
constexpr qsizetype InfoAt = 4, BigEndianAt = InfoAt + 4, FormatAt = InfoAt + 8;
// Each new item starts at a multiple of 16 from the package's start.
constexpr int ItemAlignment = 16;

// The caller has checked that four bytes lie at at. Bytes 01 02 03 04 read 0x01020304 when big and
// 0x04030201 otherwise.
quint32 Read32(const QByteArray& b, qsizetype at, bool big) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v |= quint32(quint8(b[at + i])) << (8 * (big ? 3 - i : i));
  return v;
}

void Append32(QByteArray& b, quint32 v, bool big) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * (big ? 3 - i : i))) & 0xff));
}

// The header size is 16 bits in the package's own byte order. It must cover the format field and
// leave room for the item count that follows it.
bool ReadHeader(const QByteArray& package, qsizetype& headerSize, bool& big, QString& error) {
  if (package.size() < FormatAt + 8 || quint8(package[2]) != 0xda || quint8(package[3]) != 0x27 ||
      package.mid(FormatAt, 4) != "CmnD") {
    error = QStringLiteral("not an ICU data package");
    return false;
  }
  big = package[BigEndianAt] != 0;
  headerSize = big ? (quint8(package[0]) << 8 | quint8(package[1])) : (quint8(package[1]) << 8 | quint8(package[0]));
  if (headerSize < FormatAt + 8 || headerSize + 4 > package.size()) {
    error = QStringLiteral("the ICU data package is damaged");
    return false;
  }
  return true;
}

// The name without the package's prefix ("icudt72l/").
QByteArray ShortName(const QByteArray& name) {
  const qsizetype slash = name.indexOf('/');
  return slash < 0 ? name : name.mid(slash + 1);
}
}  // namespace

bool IsIcuDataLibrary(const QString& soname) {
  static const QRegularExpression pattern(QStringLiteral("^libicudata\\.so\\.\\d+$"));
  return pattern.match(soname).hasMatch();
}

bool ReadIcuPackage(const QByteArray& package, std::vector<TIcuItem>& items, QString& error) {
  items.clear();
  qsizetype base = 0;
  bool big = false;
  if (!ReadHeader(package, base, big, error)) return false;
  const quint32 count = Read32(package, base, big);
  // Each entry takes 8 bytes after the 4-byte count. A 1000-byte package with a 32-byte header
  // allows at most (1000-32-4)/8 = 120 items.
  if (count > quint32((package.size() - base - 4) / 8)) {
    error = QStringLiteral("the ICU data package is damaged (its table of contents)");
    return false;
  }
  std::vector<qsizetype> starts;
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype entry = base + 4 + qsizetype(i) * 8;
    const qsizetype name = base + Read32(package, entry, big), data = base + Read32(package, entry + 4, big);
    // A name must start inside the package and end with a zero byte there. A data offset may equal
    // the size, giving an empty item.
    const qsizetype end = name < package.size() ? package.indexOf('\0', name) : -1;
    if (end < 0 || data > package.size()) {
      error = QStringLiteral("the ICU data package is damaged (an item lies outside it)");
      return false;
    }
    items.push_back({package.mid(name, end - name), data, 0});
    starts.push_back(data);
  }
  // An item ends where the next one in the package starts (the table is in name order).
  std::sort(starts.begin(), starts.end());
  for (TIcuItem& item : items) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), item.Offset);
    // An item's size runs to the next larger start, or to the package's end for the last one. With
    // starts 100, 148 and 200 in 260 bytes, the item at 148 gets 52 and the one at 200 gets 60.
    // upper_bound skips equal starts, so two items at one offset share that extent.
    item.Size = (next == starts.end() ? package.size() : *next) - item.Offset;
  }
  return true;
}

std::optional<QByteArray> IcuPackageWith(const QByteArray& package, const std::function<bool(const QByteArray&)>& keep,
                                         QString& error) {
  std::vector<TIcuItem> items;
  if (!ReadIcuPackage(package, items, error)) return std::nullopt;
  qsizetype base = 0;
  bool big = false;
  // The header was checked by ReadIcuPackage; this only fetches its size and byte order again.
  ReadHeader(package, base, big, error);
  std::vector<TIcuItem> kept;
  std::copy_if(items.begin(), items.end(), std::back_inserter(kept),
               [&](const TIcuItem& item) { return keep(ShortName(item.Name)); });
  // ICU looks names up by halving the table: keep them in order.
  std::sort(kept.begin(), kept.end(), [](const TIcuItem& a, const TIcuItem& b) { return a.Name < b.Name; });
  QByteArray names;
  std::vector<quint32> nameOffsets;
  // The count and eight bytes per entry. With three items this is 28, so the first name sits 28
  // bytes past the header.
  const qsizetype tableSize = 4 + qsizetype(kept.size()) * 8;
  for (const TIcuItem& item : kept) {
    nameOffsets.push_back(quint32(tableSize + names.size()));
    names.append(item.Name).append('\0');
  }
  // Rounds up to 16: 33 becomes 48, and 48 stays 48.
  auto aligned = [](qsizetype at) { return (at + ItemAlignment - 1) / ItemAlignment * ItemAlignment; };
  std::vector<quint32> dataOffsets;
  qsizetype at = aligned(base + tableSize + names.size());
  for (const TIcuItem& item : kept) {
    // Table offsets are counted from the header's end, not the package's start.
    dataOffsets.push_back(quint32(at - base));
    at = aligned(at + item.Size);
  }
  QByteArray out = package.left(base);
  Append32(out, quint32(kept.size()), big);
  for (size_t i = 0; i < kept.size(); ++i) {
    Append32(out, nameOffsets[i], big);
    Append32(out, dataOffsets[i], big);
  }
  out.append(names);
  for (size_t i = 0; i < kept.size(); ++i) {
    // Zeros fill the gap up to each item's aligned start.
    out.append(QByteArray(base + dataOffsets[i] - out.size(), '\0'));
    out.append(package.mid(kept[i].Offset, kept[i].Size));
  }
  return out;
}

bool IsIcuItemForText(const QByteArray& name) {
  // Top-level items kept: converters (.cnv), normalisation data (.nrm) and the listed tables.
  // Inside subtrees, only the root collation files.
  if (!name.contains('/'))
    return name.endsWith(".cnv") || name.endsWith(".nrm") || name == "cnvalias.icu" || name == "root.res" ||
           name == "res_index.res" || name == "pool.res" || name == "icuver.res" || name == "icustd.res" ||
           name == "likelySubtags.res" || name == "supplementalData.res" || name == "keyTypeData.res" ||
           name == "metadata.res" || name == "ulayout.icu" || name == "uemoji.icu";
  return name == "coll/root.res" || name == "coll/ucadata.icu" || name == "coll/res_index.res" ||
         name == "coll/pool.res";
}

bool IsIcuItemForDocuments(const QByteArray& name, const QStringList& languages) {
  if (name.startsWith("translit/") || name == "unames.icu") return false;
  const qsizetype slash = name.indexOf('/');
  // Items other than a single tree/file.res, and files of trees other than the five name trees,
  // are kept.
  if (slash < 0 || name.indexOf('/', slash + 1) >= 0 || !name.endsWith(".res")) return true;
  static const QByteArrayList namesTrees{"lang", "region", "curr", "unit", "zone"};
  if (!namesTrees.contains(name.left(slash))) return true;
  // A locale's file is named by its language, then script and region ("de_CH", "zh_Hant_HK"); the
  // trees' shared files (root, pool, res_index, tzdbNames, supplementalData) are not.
  static const QRegularExpression locale(QStringLiteral("^([a-z]{2,3})(_[A-Za-z0-9]+)*$"));
  // The stem drops ".res". For "lang/de_CH.res" the stem is "de_CH" and "de" decides. "root",
  // "pool" and "tzdbNames" do not match and stay.
  const QString stem = QString::fromLatin1(name.mid(slash + 1, name.size() - slash - 1 - 4));
  const auto match = locale.match(stem);
  // "res_index" matches the pattern ("res" then "_index"), so it is kept by name.
  if (!match.hasMatch() || stem == QLatin1String("res_index")) return true;
  return languages.contains(match.captured(1));
}

QStringList IcuLanguagesFor(const QStringList& uiLanguages) {
  QStringList languages{QStringLiteral("en")};
  for (const QString& ui : uiLanguages) {
    // "de-DE" and "zh_Hant" give "de" and "zh"; "C" gives "c", which is skipped. English stays
    // first, and later duplicates are removed.
    const QString language = ui.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    if (language.isEmpty() || language == QLatin1String("c")) continue;
    languages << language;
    // Norwegian is named by its written form too.
    if (language == QLatin1String("no")) languages << QStringLiteral("nb");
    if (language == QLatin1String("nb")) languages << QStringLiteral("no");
  }
  languages.removeDuplicates();
  return languages;
}

std::optional<QByteArray> IcuDataLibraryForText(const QString& library, QString& error) {
  return IcuDataLibraryWith(library, IsIcuItemForText, error);
}

std::optional<QByteArray> IcuDataLibraryWith(const QString& library, const std::function<bool(const QByteArray&)>& keep,
                                             QString& error) {
  // The package is the library's one exported symbol, named after ICU's version: icudt72_dat.
  static const QRegularExpression version(QStringLiteral("\\.so\\.(\\d+)"));
  // Only the file name is matched, so the digits cannot come from a folder in the path.
  const auto match = version.match(QFileInfo(library).fileName());
  QString why;
  if (!match.hasMatch()) {
    error = QStringLiteral("not an ICU data library: ") + library;
    return std::nullopt;
  }
  const QByteArray symbol = "icudt" + match.captured(1).toLatin1() + "_dat";
  const auto range = FindElfDataSymbol(library, symbol, why);
  QFile file(library);
  if (!range || !file.open(QIODevice::ReadOnly) || !file.seek(range->FileOffset)) {
    // The symbol lookup's message comes first; without one, the file's own error is reported.
    error = why.isEmpty() ? file.errorString() : why;
    return std::nullopt;
  }
  const QByteArray package = file.read(range->Size);
  // A short read means the file ends before the symbol's bytes do.
  if (package.size() != range->Size) {
    error = QStringLiteral("the ICU data library could not be read");
    return std::nullopt;
  }
  const auto smaller = IcuPackageWith(package, keep, error);
  if (!smaller) return std::nullopt;
  // ElfWithSmallerData reads the library again from its path and puts the smaller package in place
  // of the symbol's data.
  return ElfWithSmallerData(library, symbol, *smaller, error);
}
