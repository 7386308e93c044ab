// Names of the files a build writes.
#pragma once

#include <QString>

// The player executable's file name for a project's output name: no extension here, ".exe" on
// Windows.
QString PlayerExecutableName(const QString& appOutputFileName);

// The program a menu is a copy of, among Menuvia's programs in folder: the player program, which
// holds nothing but the player, or else the designer's program, which plays under any other name.
QString DefaultPlayerProgram(const QString& folder);
