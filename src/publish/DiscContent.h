// What goes on a disc for a project: the project folder's whole content at the root, without the
// project file; and the disc's label and icon, kept in the folder's autorun.inf (for Windows) and
// given to the medium's .xdg-volume-info (for Linux desktops) when it is published.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class TDataImage;
class TDiscDevice;
struct TWebExportReport;

// One entry at the root of a disc: a folder (added with everything below it) or a file.
struct TDiscRootEntry {
  QByteArray Path;  // local path, bytes as the file system has them
  QString Name;     // the name as shown
  bool Folder = false;
};

// The entries of dir, sub-folders first and then files, each group by name; the file projectFile is
// left out (compared without regard to case).
std::vector<TDiscRootEntry> DiscRootEntries(const QString& dir, const QString& projectFile);

// The source pattern of a folder tree: the folder without a trailing delimiter followed by "/*.*",
// or just "*.*" after a path shorter than 4 characters (a root).
QString FolderTreePattern(const QString& folder);

// A project's disc content with the menu built for it, leaving the project folder as it was: the
// player, autorun.inf and the engine plugins are built into a staging folder and take the place of
// the project folder's own copies.
struct TDiscContent {
  std::unique_ptr<QTemporaryDir> Staging;
  std::vector<TDiscRootEntry> Entries;
  QString Label;  // "label" of autorun.inf's "autorun" section
};
// Builds the menu of Project (loaded from projectFile) with programFile as the program to copy,
// self-contained (with the libraries a desktop without Qt lacks) unless told otherwise; warnings of
// the runtime go to warnings. False with message when the build fails.
// With everySystem the disc also carries the web menu and START HERE.html (AddEverySystemFiles),
// whose report goes to webReport when given.
bool PrepareDiscContent(const QString& projectFile, const QString& programFile, TDiscContent& content, QString& message,
                        bool selfContained = true, QStringList* warnings = nullptr, bool everySystem = false,
                        TWebExportReport* webReport = nullptr);

// ---- free space ----

// "12.34 MB": bytes in megabytes of 1048576 bytes with two decimals.
QString FormatMegabytes(qint64 bytes);
// The check before writing: the medium present and writable, and the image no larger than its free
// space. Ok, or the message to show (caption "Information"); no message without a device.
struct TSpaceCheck {
  bool Ok = false;
  QString Message;
};
TSpaceCheck CheckFreeSpace(TDiscDevice* device, TDataImage& image);

// ---- label and icon ----

namespace CDInformationNames {
inline const QString AutorunInf = QStringLiteral("autorun.inf");
inline const QString Section = QStringLiteral("autorun");
inline const QString LabelKey = QStringLiteral("label");
inline const QString IconKey = QStringLiteral("icon");
inline const QString IconFile = QStringLiteral("autorun.ico");
inline const QString VolumeInfo = QStringLiteral(".xdg-volume-info");
inline const QString VolumeInfoGroup = QStringLiteral("Volume Info");
}  // namespace CDInformationNames

struct TCDInformation {
  QString Label;
  QString Icon;  // as autorun.inf names it
};
TCDInformation ReadCDInformation(const QString& projectFolder);

enum class TCDInformationResult { Unchanged, Written, IconCopyFailed, WriteFailed };
// Writes what the dialog changed into the project folder's autorun.inf: the label (without blanks
// at its ends) when labelChanged and it differs from what was read; the icon when iconChanged:
// iconFile copied to autorun.ico (replacing it) and named as the icon. An icon copy that fails
// leaves the old autorun.ico.
TCDInformationResult WriteCDInformation(const QString& projectFolder, const TCDInformation& read, bool labelChanged,
                                        const QString& label, bool iconChanged, const QString& iconFile);

// Gives folder's .xdg-volume-info the label and icon of folder's autorun.inf (made in a medium's
// folder, not in the project folder: the desktop reads it at the root of a disc or stick). Other
// lines of an existing file stay; a key without a value is removed. False when it cannot be written.
bool WriteVolumeInfo(const QString& folder);
// Whether file is a .xdg-volume-info as this program makes it: the one group with only the label
// and icon (what a publish, or an earlier version's disc information dialog, wrote), not one with
// an author's own lines.
bool IsMadeVolumeInfo(const QString& file);
