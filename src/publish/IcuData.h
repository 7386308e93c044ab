// ICU's data library, made smaller. Qt itself reads only a little of ICU's data (the character set
// converters, the root collation); the locale, time zone, unit and dictionary data are for the web
// engine and PDF reader, which need nearly all of it.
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

// The items a player with document engines reads: all but the transliterators and Unicode's character
// names (no engine of a menu uses them), and the names of languages, regions, currencies, units and
// time zones in languages other than `languages` (ICU's codes: "en", "de"), whose lookups fall back to
// the root names. Number, date and collation data stay for every locale.
bool IsIcuItemForDocuments(const QByteArray& name, const QStringList& languages);

// The ICU languages of the web engine's own texts a menu carries: English and the system's
// `uiLanguages` ("de-DE", "zh-Hant-TW").
QStringList IcuLanguagesFor(const QStringList& uiLanguages);

// The bytes of ICU's data library `library` holding only the items keep accepts. False with error
// when the library is not laid out as expected (the caller then copies it whole).
std::optional<QByteArray> IcuDataLibraryWith(const QString& library, const std::function<bool(const QByteArray&)>& keep,
                                             QString& error);
// The bytes of ICU's data library `library` holding only the items for text. False with error when
// the library is not laid out as expected (the caller then copies it whole).
std::optional<QByteArray> IcuDataLibraryForText(const QString& library, QString& error);
