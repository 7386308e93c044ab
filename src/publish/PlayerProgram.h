// The program a finished menu is a copy of: checked to be this program's executable, and read
// as the player should carry it (an ELF program without the sections that are never loaded, so a
// menu built from a build with debug information is as small as one from a release).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

enum class TExecutableFormat { Unknown, Elf, Pe };

// The executable format of the bytes, from their headers; Unknown for anything else (a text file,
// an ELF object file or shared library, a PE library).
TExecutableFormat ExecutableFormatOf(QByteArrayView bytes);

// An ELF executable keeping only its loaded sections: the program's headers and every section
// the loader maps, then a fresh section-name table and section header table. Debug information,
// the symbol table and anything appended after the program are left out. nullopt when the layout
// is not the usual one (a loaded section after an unloaded one, a link to a dropped section): the
// caller then copies the file whole.
std::optional<QByteArray> ElfWithoutUnloadedSections(QByteArrayView elf);

struct TPlayerProgram {
  TExecutableFormat Format = TExecutableFormat::Unknown;
  QByteArray Bytes;  // what the player file starts with
};

namespace PlayerProgramTexts {
inline const QString NotAProgram = QStringLiteral("\"%1\" is not a program (neither an ELF nor a PE executable)");
inline const QString NotMenuvia =
    QStringLiteral("\"%1\" is a program, but not Menuvia: a menu is a copy of the Menuvia program");
}  // namespace PlayerProgramTexts

// Reads programFile into program: refused with error when it is not an executable, or not one
// that carries the player (PlayerSignature.h).
bool ReadPlayerProgram(const QString& programFile, TPlayerProgram& program, QString& error);
