// The files a project uses, taken along when the project is saved into another folder: the
// project refers to them relative to its folder, so a project file copied alone names files that
// are not beside it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The files inside folder that Project uses, relative to folder with "/" as they are on disk,
// sorted and each once. A folder named (a slide show's, a folder to browse) stands for the files
// in it at any depth; the project folder itself named as a folder stands for nothing. Names outside
// folder or not there, the project file and files a killed build left half written are left out.
QStringList UsedFilesInFolder(const QString& folder, const QString& projectFile);

struct TCarryResult {
  QStringList Copied;    // written at the target
  QStringList Same;      // already there with the same content
  QStringList Kept;      // another file of the name is there and was kept
  QStringList Failures;  // "docs/a.pdf: the reason", one for each file that could not be copied
};

// Copies each of files (relative to from) to the same place relative to to, making the folders
// on the way. A different file already there is replaced only when replace(name) says so; each
// file is written beside its name first and then takes it, so a failure leaves what was there. A
// failure does not stop the others.
TCarryResult CarryFiles(const QString& from, const QString& to, const QStringList& files,
                        const std::function<bool(const QString& name)>& replace);
