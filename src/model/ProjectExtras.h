// Menuvia's own project settings, beyond the stored forms: fitting pages to the screen, languages
// and whatever comes next. They live in TMenuProject::Extras, one top-level key per feature, each
// read and written through typed accessors in the feature's own file; keys this build does not
// know are kept as they are.
//
// In a file they are a trailer after the settings block (after the last page stream): a magic
// word, a length and the settings as compact UTF-8 JSON. Readers that do not know the trailer
// never reach it (pages are found through the page table), so a project that uses these settings
// still opens there; a project without any keeps exactly the bytes it always had.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>

#include "model/Stream.h"

struct TMenuProject;

constexpr uint32_t ProjectExtrasMagic = 0x5845564D;  // "MVEX"
// Settings, not content: anything larger is damage.
constexpr qint64 MaxProjectExtrasBytes = 4 * 1024 * 1024;

// The value under key, or undefined.
QJsonValue ProjectExtra(const TMenuProject& project, const QString& key);
// Sets (or, with a null or undefined value, removes) key. True when something changed.
bool SetProjectExtra(TMenuProject& project, const QString& key, const QJsonValue& value);
// The same on the open project, marking it changed when something did.
bool SetProjectExtra(const QString& key, const QJsonValue& value);

// Where the settings block that project was read from ends: after the last page stream, or at
// afterTable (the reader's position past the page table or the outlines) when that lies further.
qint64 SettingsBlockEnd(const TMenuProject& project, qint64 afterTable);

// Writes the trailer for extras at the stream's position; nothing at all when extras is empty.
void WriteProjectExtras(TStream& output, const QJsonObject& extras);

enum class TExtrasRead { None, Read, Damaged };
// Reads a trailer lying in [blockEnd, end) of device into extras. None when the bytes there are
// not a trailer (an older file, or nothing follows the block); Damaged when a trailer begins there
// but its length or its JSON is not sound.
TExtrasRead ReadProjectExtras(QIODevice& device, qint64 blockEnd, qint64 end, QJsonObject& extras);

namespace ProjectExtrasTexts {
inline const QString Damaged =
    QStringLiteral("The Menuvia settings at the end of \"%1\" are damaged; the file was not opened.");
}
