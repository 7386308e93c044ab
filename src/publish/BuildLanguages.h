// A built menu carries its translations: the PO files of the project's languages/ folder go beside
// the player, where it reads them at each start (so they can be edited there without a rebuild).
#pragma once

#include <QString>

#include "model/Errors.h"

// Copies projectFolder/languages/*.po into outputFolder/languages when the two folders differ;
// files already there of languages the project no longer has stay (a translator may have put them
// there). False with error naming the file that could not be copied.
bool CopyLanguages(const QString& projectFolder, const QString& outputFolder, TError& error);
