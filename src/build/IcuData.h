// ICU's data library, made smaller for a menu that has no document engine. Qt itself reads only a
// little of ICU's data (the character set converters, the root collation); the locale, time zone,
// unit and dictionary data are for the web engine and PDF reader, which need ICU's data whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Whether a library of this name is ICU's data library (libicudata.so.72).
bool IsIcuDataLibrary(const QString& soname);

struct TIcuItem {
  QByteArray Name;                 // with the package's prefix ("icudt72l/coll/root.res")
  qsizetype Offset = 0, Size = 0;  // within the package
};

// The items of an ICU common data package (the bytes ICU's data library exports), by name.
bool ReadIcuPackage(const QByteArray& package, std::vector<TIcuItem>& items, QString& error);

// A package of the same kind with only the items keep accepts (given their names without the
// prefix), each at the alignment ICU expects.
std::optional<QByteArray> IcuPackageWith(const QByteArray& package, const std::function<bool(const QByteArray&)>& keep,
                                         QString& error);

// The items a player without document engines reads: the converters and their aliases, the
// normalisation data, the root locale and collation, and the few tables locale lookup starts from.
bool IsIcuItemForText(const QByteArray& name);

// The bytes of ICU's data library `library` holding only the items for text. False with error when
// the library is not laid out as expected (the caller then copies it whole).
std::optional<QByteArray> IcuDataLibraryForText(const QString& library, QString& error);
