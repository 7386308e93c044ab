// Reading what decides how an ELF file is loaded (the libraries it needs, where it looks for
// them, its loader) and whether it carries debug information; and making a data library smaller.
// Every offset and count read from a file is checked against the file before it is used, so a
// damaged or hostile file ends with a message, never a crash or a huge allocation.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TElfInfo {
  bool Is64 = false;
  bool LittleEndian = true;
  quint16 Type = 0;  // 2 executable, 3 shared object (or position-independent executable)
  quint16 Machine = 0;
  QString Interpreter;  // the program loader an executable names; empty for a library
  QString Soname;
  QStringList Needed;  // the libraries it needs, in the order the loader loads them
  // Where it looks for them: its run path, or its older-style run path when it has none.
  QStringList SearchPath;
  bool SearchPathIsRunpath = false;  // the newer kind, which only its own direct needs use
  QStringList DebugSections;         // names of the sections of debug information it carries
};

namespace ElfTypes {
constexpr quint16 Executable = 2;
constexpr quint16 SharedObject = 3;
}  // namespace ElfTypes

// Whether the file starts like an ELF file.
bool IsElfFile(const QString& file);

// Reads the file's headers into info; false with error for a file that is not ELF or is damaged.
bool ReadElfInfo(const QString& file, TElfInfo& info, QString& error);

// Whether two files can be loaded into one process (same class, byte order and machine).
bool ElfCompatible(const TElfInfo& a, const TElfInfo& b);

struct TElfDataSymbol {
  qint64 FileOffset = 0;  // where the symbol's bytes start in the file
  qint64 Size = 0;
};
// A data symbol the file defines for other objects (its dynamic symbol table), by name.
std::optional<TElfDataSymbol> FindElfDataSymbol(const QString& file, const QByteArray& name, QString& error);

// The bytes of the shared library file with its data symbol name holding data instead (no larger
// than before). The symbol's segment keeps its addresses; its part in the file ends with the new
// bytes and the rest of it reads as zeros; what follows in the file moves down by whole pages.
// nullopt with error when the file is not laid out so (the symbol does not end its segment's
// non-zero bytes, the file is damaged).
std::optional<QByteArray> ElfWithSmallerData(const QString& file, const QByteArray& name, const QByteArray& data,
                                             QString& error);
