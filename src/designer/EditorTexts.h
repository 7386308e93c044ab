// Texts the designer's editor windows share.
#pragma once

#include <QByteArray>
#include <QString>

namespace EditorTexts {
inline const QString Ok = QStringLiteral("&OK");
inline const QString Cancel = QStringLiteral("&Cancel");
inline const QString Load = QStringLiteral("&Load...");
inline const QString SaveAs = QStringLiteral("&Save As...");
inline const QString Select = QStringLiteral("Select...");
inline const QString Clear = QStringLiteral("Clear");
// The actions editor's captions, by the list it edits.
inline const QString OnClick = QStringLiteral("Actions (OnClick)");
inline const QString OnDoubleClick = QStringLiteral("Actions (OnDoubleClick)");
inline const QString OnMouseEnter = QStringLiteral("Actions (OnMouseEnter)");
inline const QString OnMouseLeave = QStringLiteral("Actions (OnMouseLeave)");
inline const QString OnStart = QStringLiteral("Actions (OnStart)");
inline const QString OnExit = QStringLiteral("Actions (OnExit)");
inline const QString OnShow = QStringLiteral("Actions (OnShow)");
inline const QString OnClose = QStringLiteral("Actions (OnClose)");
// Shown in a summary of an action list.
inline const QString SomeActions = QStringLiteral("[Actions]");
inline const QString NoActions = QStringLiteral("[None]");
// A text file too large to edit is refused instead of filling the memory.
inline const QString FileTooLarge = QStringLiteral("The file \"%1\" is too large to open.");
inline const QString CannotRead = QStringLiteral("The file \"%1\" cannot be read: %2");
inline const QString CannotWrite = QStringLiteral("The file \"%1\" cannot be written: %2");
}  // namespace EditorTexts

// Files an editor loads are read whole; larger ones are refused.
constexpr qint64 MaxEditorFileBytes = 64ll * 1024 * 1024;

// Reads a whole file for an editor: false after showing why (missing, unreadable, too large).
bool ReadEditorFile(const QString& fileName, QByteArray& bytes);
// Writes a whole file for an editor, replacing it only once written: false after showing why.
bool WriteEditorFile(const QString& fileName, const QByteArray& bytes);
