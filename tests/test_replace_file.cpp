// The step that gives a finished menu (or any file the build writes) its name: whatever stands
// under the name before, afterwards it is the new file, nothing is left beside it, and nothing
// but the name is touched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "publish/BuildPlayer.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {
QByteArray Read(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Write(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

TEST(ReplaceFile, TheNewFileTakesTheNameOfWhateverWasThere) {
  enum class TOld { None, File, SymbolicLink };
  const struct {
    const char* Name;
    TOld Old;
  } cases[] = {{"no old file", TOld::None}, {"an old file", TOld::File}, {"a link to a file", TOld::SymbolicLink}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("menu"));
    const QString partial = PartialFileName(target);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(Write(elsewhere, "the file a link points at"));
    if (c.Old == TOld::File) {
      ASSERT_TRUE(Write(target, "old menu"));
    } else if (c.Old == TOld::SymbolicLink) {
      ASSERT_TRUE(QFile::link(elsewhere, target));
    }
    ASSERT_TRUE(Write(partial, "new menu"));

    QString reason;
    ASSERT_TRUE(ReplaceFileInOneStep(partial, target, reason)) << reason.toStdString();
    EXPECT_EQ(Read(target), "new menu");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    // Neither the new file's old name nor the old file stays behind, and a linked file is kept.
    EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("elsewhere"), QStringLiteral("menu")}));
    EXPECT_EQ(Read(elsewhere), "the file a link points at");
  }
}

// A menu that runs while it is rebuilt keeps reading its own file, whole.
TEST(ReplaceFile, AnOpenOldFileKeepsItsBytes) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("menu"));
  const QString partial = PartialFileName(target);
  ASSERT_TRUE(Write(target, "old menu"));
  QFile held(target);
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  ASSERT_TRUE(Write(partial, "new menu"));
  QString reason;
  ASSERT_TRUE(ReplaceFileInOneStep(partial, target, reason)) << reason.toStdString();
  EXPECT_EQ(held.readAll(), "old menu");
  EXPECT_EQ(Read(target), "new menu");
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("menu")});
}

// A folder under the name is never replaced, nor swapped away: the call fails with the system's
// reason and both stay as they were.
TEST(ReplaceFile, AFolderUnderTheNameIsRefused) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("menu"));
  const QString partial = PartialFileName(target);
  ASSERT_TRUE(QDir().mkpath(target));
  ASSERT_TRUE(Write(QDir(target).filePath(QStringLiteral("inside")), "kept"));
  ASSERT_TRUE(Write(partial, "new menu"));
  QString reason;
  EXPECT_FALSE(ReplaceFileInOneStep(partial, target, reason));
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_EQ(Read(QDir(target).filePath(QStringLiteral("inside"))), "kept");
  EXPECT_EQ(Read(partial), "new menu");
}

#ifndef Q_OS_WIN
// What a killed build left under the partial name is removed before the new file is written, not
// written through: were it a second name of another file, that file would be overwritten.
TEST(ReplaceFile, ALeftOverPartialFileIsNotWrittenThrough) {
  QTemporaryDir dir;
  const QString program = QStandardPaths::findExecutable(QStringLiteral("true"));
  ASSERT_FALSE(program.isEmpty());
  const QString target = dir.filePath(QStringLiteral("menu"));
  const QString other = dir.filePath(QStringLiteral("other"));
  ASSERT_TRUE(Write(other, "another file"));
  ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(PartialFileName(target)).constData()), 0);
  QString message;
  ASSERT_TRUE(CopyFileReplacing(program, target, true, message)) << message.toStdString();
  EXPECT_EQ(Read(other), "another file");
  EXPECT_TRUE(QFileInfo(target).isExecutable());
  EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("menu"), QStringLiteral("other")}));
}
#endif
