// The program's main icon in a PE executable: the icon group resource "MAINICON" and the icon
// images it lists, replaced by the images of an icon file. A portable resource writer: the whole
// resource tree is read, changed in memory and written back as a new resource section, so the
// same code serves every platform the build runs on, and a failure at any step leaves the
// executable exactly as it was.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace IconTexts {
inline const QString ErrorPrefix = QStringLiteral("Resource update error: ");
inline const QString TooLarge = QStringLiteral("Icon file is too large");
inline const QString Invalid = QStringLiteral("Icon file is invalid");
// Followed by " (" and the system's error number ")".
inline const QString BeginUpdateFailed = QStringLiteral("BeginUpdateResource failed (1)");
inline const QString LoadLibraryFailed = QStringLiteral("LoadLibraryEx failed (1)");
inline const QString FindResourceFailed = QStringLiteral("FindResource failed (1)");
inline const QString LoadResourceFailed = QStringLiteral("LoadResource failed (1)");
inline const QString LockResourceFailed = QStringLiteral("LockResource failed (1)");
inline const QString EndUpdateFailed = QStringLiteral("EndUpdateResource failed");
// Stand alone.
inline const QString IconLanguageFailed = QStringLiteral("GetResourceLanguage failed (2)");
// The group's name, and the language the new group and images are written under.
inline const QString MainIconName = QStringLiteral("MAINICON");
constexpr uint16_t NewLanguage = 1033;
// Icon files larger than this are refused.
constexpr qint64 MaxIconFileSize = 0x100000;
}  // namespace IconTexts

// Resource type ids.
constexpr uint16_t RtIcon = 3, RtGroupIcon = 14;

// One image of an icon file: the first 12 bytes of its directory entry (width, height, colour
// count, reserved, planes, bit count, byte count) and its bytes.
struct TIconImage {
  QByteArray Entry;
  QByteArray Data;
};

// Reads an icon file's images with the build's checks: at least 6 bytes, not an executable ("MZ"),
// room for the directory of N entries, every image inside the file without 32-bit overflow, and at
// least one image. False with the reason (IconTexts::Invalid) otherwise.
bool ReadIconImages(QByteArrayView icon, std::vector<TIconImage>& images, QString& reason);

// A resource's type or name: a number, or a string when Name is not null.
struct TResourceId {
  uint16_t Id = 0;
  QString Name;

  bool IsName() const { return !Name.isNull(); }
  bool operator==(const TResourceId& other) const;
};

struct TPeResource {
  TResourceId Type, Name;
  uint16_t Language = 0;
  uint32_t CodePage = 0;
  QByteArray Data;
};

// Every resource of a PE image, in directory order; false with the failure's reason (the texts
// above, with the error number where they take one) when the image or its resource tree is
// malformed. An image without resources gives an empty list.
bool ReadPeResources(QByteArrayView image, std::vector<TPeResource>& resources, QString& reason);

// Replaces "MAINICON" and its images in a PE image held in memory: the old group (under its first
// language) and the images it lists (each under its first language) go, the new images become
// icon resources 1 … N (numbers another group's images still use are skipped) and the new group
// lists them, all under language 1033; the group keeps the old group's reserved and type words. On failure image is
// untouched and error holds the full "Resource update error: …" text.
bool ReplaceMainIconInImage(QByteArray& image, QByteArrayView icon, QString& error);

// Reads an icon file for ReplaceMainIcon: at most 1 MiB. False with the full error text.
bool ReadIconFile(const QString& iconFile, QByteArray& icon, QString& error);

// The file operation: replaces the main icon of exeFile by the images of iconFile. The new
// executable is written beside the old one and renamed over it, so nothing is changed on any
// error. False with the full "Resource update error: …" text.
bool ReplaceMainIcon(const QString& exeFile, const QString& iconFile, QString& error);
