/*
 * Reads and writes whole files for the editors, showing each failure through ShowError before
 * returning false. Writing goes through QSaveFile, so the target is replaced only when commit
 * succeeds.
 */
#include "designer/EditorTexts.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include "model/Errors.h"
#include "model/Messages.h"

bool ReadEditorFile(const QString& fileName, QByteArray& bytes) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(EditorTexts::CannotRead.arg(fileName, file.errorString()));
    return false;
  }
  if (file.size() > MaxEditorFileBytes) {
    ShowError(EditorTexts::FileTooLarge.arg(fileName));
    return false;
  }
  // Reads at most one byte past the limit, so a file that grew after the size check is still
  // refused.
  bytes = file.read(MaxEditorFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    ShowError(EditorTexts::CannotRead.arg(fileName, file.errorString()));
    return false;
  }
  if (bytes.size() > MaxEditorFileBytes) {
    ShowError(EditorTexts::FileTooLarge.arg(fileName));
    return false;
  }
  return true;
}

bool WriteEditorFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ShowError(EditorTexts::CannotWrite.arg(fileName, file.errorString()));
    return false;
  }
  return true;
}
