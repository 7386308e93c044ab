/*
 * Keeps the runtime's list of files as a JSON document inside the runtime folder beside the
 * player. ReadBundleManifest checks the file's size, its format number and each file's path before
 * it fills a TBundleManifest. WriteBundleManifest writes the same keys back under the current
 * format number. Both functions reach the list only through BundleManifestFile.
 */
#include "plugins/BundleLayout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// Generated with the build's settings.
QString RuntimeFolderName();

namespace {
constexpr int ManifestFormat = 1;
// A list far longer than any runtime's is not one.
constexpr qint64 MaxManifestBytes = 4 << 20;
}  // namespace

QString BundleLayout::FolderName() { return RuntimeFolderName(); }

QString BundleFolder(const QString& playerFolder) { return QDir(playerFolder).filePath(BundleLayout::FolderName()); }

QString BundleManifestFile(const QString& playerFolder) {
  return QDir(BundleFolder(playerFolder)).filePath(BundleLayout::ManifestName);
}

bool ReadBundleManifest(const QString& playerFolder, TBundleManifest& manifest, QString& error) {
  // Reset first, so nothing from an earlier list remains; on failure the manifest may still hold
  // the entries read before the bad one.
  manifest = {};
  QFile file(BundleManifestFile(playerFolder));
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return false;
  }
  if (file.size() > MaxManifestBytes) {
    error = QStringLiteral("the list of the runtime's files is too large");
    return false;
  }
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
  const QJsonObject root = document.object();
  // A document that is not an object gives an empty object, whose missing format reads as 0 and is
  // refused like a parse error.
  if (parse.error != QJsonParseError::NoError || root.value(QLatin1String("format")).toInt() != ManifestFormat) {
    error = QStringLiteral("the list of the runtime's files is damaged");
    return false;
  }
  // A list without "complete" counts as incomplete.
  manifest.Complete = root.value(QLatin1String("complete")).toBool(false);
  for (const QJsonValue& part : root.value(QLatin1String("parts")).toArray()) manifest.Parts << part.toString();
  for (const QJsonValue& value : root.value(QLatin1String("files")).toArray()) {
    const QJsonObject o = value.toObject();
    TBundleFile f;
    f.Path = o.value(QLatin1String("path")).toString();
    // A missing size becomes -1 and is refused below.
    f.Size = o.value(QLatin1String("size")).toInteger(-1);
    f.Modified = o.value(QLatin1String("modified")).toInteger();
    f.Part = o.value(QLatin1String("part")).toString();
    f.Origin = o.value(QLatin1String("origin")).toString();
    // Only names inside the player's folder: a damaged list must not make anyone look elsewhere.
    if (f.Path.isEmpty() || f.Size < 0 || QDir::isAbsolutePath(f.Path) || QDir::cleanPath(f.Path) != f.Path ||
        f.Path.startsWith(QLatin1String(".."))) {
      // For example, "a/../b" cleans to "b" and "./x" to "x", so both are refused, as is "../x".
      error = QStringLiteral("the list of the runtime's files is damaged");
      return false;
    }
    manifest.Files.push_back(f);
  }
  return true;
}

bool WriteBundleManifest(const QString& playerFolder, const TBundleManifest& manifest, QString& error) {
  QJsonArray files;
  for (const TBundleFile& f : manifest.Files)
    files.append(QJsonObject{{QStringLiteral("path"), f.Path},
                             {QStringLiteral("size"), f.Size},
                             {QStringLiteral("modified"), f.Modified},
                             {QStringLiteral("part"), f.Part},
                             {QStringLiteral("origin"), f.Origin}});
  const QJsonObject root{{QStringLiteral("format"), ManifestFormat},
                         {QStringLiteral("complete"), manifest.Complete},
                         {QStringLiteral("parts"), QJsonArray::fromStringList(manifest.Parts)},
                         {QStringLiteral("files"), files}};
  // A failed write or commit leaves any earlier list untouched.
  QSaveFile file(BundleManifestFile(playerFolder));
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 ||
      !file.commit()) {
    error = file.errorString();
    return false;
  }
  // The owner may write and everyone may read; the result is not checked, so the write still
  // counts as done.
  QFile::setPermissions(file.fileName(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
  return true;
}
