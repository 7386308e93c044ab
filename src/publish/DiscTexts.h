// The fixed texts of disc writing: the burn dialog's log and messages, the engine's reports and the
// disc label and icon dialog. The dialogs and menuvia-cli both speak with these.
#pragma once

#include <QString>

namespace DiscTexts {
inline const QString Caption = QStringLiteral("Burn CD/DVD");
inline const QString InformationCaption = QStringLiteral("Information");
inline const QString ErrorCaption = QStringLiteral("Error");

// Log section headings (no icon).
inline const QString AddFilesHeading = QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... ");
inline const QString WriteHeading = QStringLiteral("========== WRITE DATA TO CD/DVD ... ");
inline const QString SaveIsoHeading = QStringLiteral("========== SAVE IMAGE AS ISO FILE ... ");
inline const QString EraseHeading = QStringLiteral("========== ERASE DISC ... ");
inline const QString FileNamePrefix = QStringLiteral("File name: ");

// Set-up and layout.
inline const QString CreateEngineFailed = QStringLiteral("Create DVDEngine failed.");
inline const QString DevicesCannotBeInitialized = QStringLiteral("Devices cannot be initialized!");
inline const QString NoCompatibleDevice = QStringLiteral("There is no compatible device!");
inline const QString FolderNotAddedSuffix = QStringLiteral(" can not be added to the CD/DVD image!");
inline const QString FileNotAddedPrefix = QStringLiteral("Can not add ");
inline const QString FileNotAddedSuffix = QStringLiteral(" to the image!");

// Checks before a job.
inline const QString FreeSpacePrefix = QStringLiteral("Free space on the loaded disc is ");
inline const QString RequiredPrefix = QStringLiteral("This data image requires ");
inline const QString RequiredSuffix = QStringLiteral(" of free space!");
inline const QString InsertWritableMedia = QStringLiteral("Please insert writable media before continuing!");
inline const QString WriteNotStarted = QStringLiteral("Disc write can not be started!");
inline const QString IsoNotStarted = QStringLiteral("Error creating ISO File.");
inline const QString NoMediaLoaded = QStringLiteral("No media loaded!");
inline const QString NotRewritable = QStringLiteral("The current media is not re-writable!");
inline const QString DriveCannotRewrite =
    QStringLiteral("Selected drive does not support re-writable discs of this format.");
inline const QString EraseNotStarted = QStringLiteral("Can not start erase operation!");
inline const QString IsoFilter = QStringLiteral("ISO File (*.iso)|*.iso");
inline const QString MaxSpeed = QStringLiteral("MAX");

// Job progress and ends.
inline const QString Aborting = QStringLiteral("Aborting write...");
inline const QString PreparingImage = QStringLiteral("Preparing image...");
inline const QString ClosingTrack = QStringLiteral("Closing track...");
inline const QString WritingLeadIn = QStringLiteral("Writing lead-in...");
inline const QString WritingLeadOut = QStringLiteral("Writing lead-out...");
inline const QString UpdatingVolume = QStringLiteral("Updating volume...");
inline const QString Verifying = QStringLiteral("Verifying written data...");
inline const QString WriteCompletedLog = QStringLiteral("Write completed!");
inline const QString WriteAndVerifyComplete = QStringLiteral("Write and verify complete!");
inline const QString WriteComplete = QStringLiteral("Write complete!");
inline const QString SaveIsoCompletedLog = QStringLiteral("Save ISO image file completed!");
inline const QString SaveIsoCompleted = QStringLiteral("Save ISO image completed!");
inline const QString WriteCancelled = QStringLiteral("Write cancelled!");
inline const QString WriteErrorLog = QStringLiteral("Write error!");
inline const QString DeviceError = QStringLiteral("Device Error: ");
inline const QString OutputFileError = QStringLiteral("Output File Error: ");
inline const QString SourceFileError = QStringLiteral("Source File Error: ");
inline const QString SystemError = QStringLiteral("System Error: ");
inline const QString WriteError = QStringLiteral("Write Error: ");
inline const QString FileWarning = QStringLiteral("File Warning: ");
inline const QString FileWarningSeparator = QStringLiteral(" -- ");
inline const QString Erasing = QStringLiteral("Erasing disc, please wait...");
inline const QString EraseCompleteLog = QStringLiteral("Erase operation complete!");
inline const QString EraseComplete = QStringLiteral("Erase operation complete.");
inline const QString EraseErrorLog = QStringLiteral("Error erasing disc!");
// Closing the dialog while a job runs: the job is aborted first and the dialog closes when it ends.
inline const QString CloseWaits = QStringLiteral("The dialog closes when the running job has ended.");

// What the layout says about entries it had to skip or change (the file warning's description).
inline const QString CannotRead = QStringLiteral("The file cannot be read and is left out: ");
inline const QString FolderCannotRead = QStringLiteral("The folder's content cannot be read and is left out: ");
inline const QString BrokenLink = QStringLiteral("The symbolic link points to nothing and is left out.");
inline const QString LinkLoop =
    QStringLiteral("The symbolic link leads back into a folder that contains it (a loop) and is left out.");
inline const QString NotAFile = QStringLiteral("Not a file or folder (a device, pipe or socket); left out.");
inline const QString BadName = QStringLiteral("The name is not valid UTF-8; it is written as \"%1\".");
inline const QString LongJolietName = QStringLiteral(
    "The name is longer than 64 characters: Windows shows it shortened (Linux and macOS show it "
    "whole).");

// Verification after writing.
inline const QString VerifyMismatch = QStringLiteral("The written copy of \"%1\" differs from the original.");
inline const QString VerifyMissing = QStringLiteral("\"%1\" is missing from the written image.");
inline const QString VerifyUnreadable = QStringLiteral("The written image cannot be read back: %1");

// The disc label and icon dialog.
inline const QString InformationFormCaption = QStringLiteral("CD Information");
inline const QString LabelLabel = QStringLiteral("CD Label:");
inline const QString IconLabel = QStringLiteral("CD Icon  and Application Icon:");
inline const QString IconFilter = QStringLiteral("Icons (*.ico)|*.ico");
inline const QString IconCaption = QStringLiteral("CD Icon");
inline const QString IconCopyFailed = QStringLiteral("Failed to copy icon file.");
}  // namespace DiscTexts
