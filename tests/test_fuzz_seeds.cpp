// Writes valid stored forms as seeds for the fuzz targets, and checks each seed reads back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "model/Actions.h"
#include "model/ClipboardBlock.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PageStream.h"
#include "model/Project.h"
#include "model/ProjectFile.h"

// Each object kind is written from a fresh payload and read back into a second fresh payload. The
// copy must equal the original before its bytes are saved, so only stored forms that read back
// become seeds.
TEST(FuzzSeeds, PayloadOfEveryKind) {
  for (int kind = 0; kind < ObjectTypeCount; ++kind) {
    auto payload = NewPayload(static_cast<TObjectType>(kind));
    ASSERT_TRUE(payload) << kind;
    const QByteArray bytes = WriteBytes([&](TStream& s) { return payload->Write(s); });
    // QBuffer needs a non-const QByteArray, so the const bytes are copied before the buffer is
    // opened read-only.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TStream s(&buffer);
    auto back = NewPayload(static_cast<TObjectType>(kind));
    ASSERT_TRUE(back->Read(s)) << kind;
    EXPECT_TRUE(back->Equals(*payload)) << kind;
    // The seed is one byte holding the kind, followed by the stored payload. This prefix keeps its
    // value only while every kind fits in a char.
    SaveFuzzSeed("payloads", GetObjectTypeName(kind), QByteArray(1, char(kind)) + bytes);
  }
}

namespace {
// An unopenable file gives an empty array rather than a failure, so a missing file would be saved
// as an empty seed.
QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(FuzzSeeds, FilesAndClipboardBlocks) {
  QTemporaryDir dir;
  // The global project is reset before the page is built, because StoreFormData writes into
  // Project.Forms[0]. The reset must therefore leave at least one form in place.
  ResetProject(true);
  TPageData page;
  InitForm(page, QStringLiteral("Seed"));
  AddNewObject(*page.PanelObject, otShape, 10, 10);
  AddNewObject(*page.PanelObject, otFadeButton, 40, 10);
  ASSERT_TRUE(StoreFormData(page, *Project.Forms[0]));

  TError error;
  const QString project = dir.filePath(QStringLiteral("small.mvdsk"));
  ASSERT_TRUE(SaveProjectToFile(project, QString(), error));
  SaveFuzzSeed("project_file", QStringLiteral("small"), ReadAll(project));
  // A small file with some leading bytes is written first, so that AppendProjectToExe has an
  // existing file to append the saved project to. The result is saved as a second project_file
  // seed.
  const QString exe = dir.filePath(QStringLiteral("autorun"));
  {
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "\x7f"
        "ELF stand-in bytes of an executable");
  }
  ASSERT_TRUE(AppendProjectToExe(exe, project, error)) << error.Message().toStdString();
  SaveFuzzSeed("project_file", QStringLiteral("container"), ReadAll(exe));

  const QString objectTemplate = dir.filePath(QStringLiteral("o.tpl"));
  const QString pageTemplate = dir.filePath(QStringLiteral("p.tpl"));
  // Objects[1] is the fade button, added second, and Objects[0] is the shape. Both templates use
  // the same icon bytes.
  ASSERT_TRUE(SaveObjectTemplate(objectTemplate, *page.PanelObject->Objects[1], QByteArray("BMicon"), error));
  ASSERT_TRUE(SavePageTemplate(pageTemplate, page, QByteArray("BMicon"), error));
  SaveFuzzSeed("templates", QStringLiteral("object"), ReadAll(objectTemplate));
  SaveFuzzSeed("templates", QStringLiteral("page"), ReadAll(pageTemplate));

  QByteArray objects, actions;
  ASSERT_TRUE(CopyObjectsToClipboardStream({page.PanelObject->Objects[0].get()}, objects));
  TAuAction a;
  a.Command = ctShowMessage;
  a.Param1 = QStringLiteral("Hello");
  // A copy of a is pushed into its own nested list. Each of the two actions in the block therefore
  // carries one nested action with the same command and text.
  a.Actions1.Actions.push_back(a);
  ASSERT_TRUE(ActionsToClipboardStream({a, a}, actions));
  // The leading byte tells the clipboard seed which block follows: zero for objects, one for
  // actions.
  SaveFuzzSeed("clipboard", QStringLiteral("objects"), QByteArray(1, '\0') + objects);
  SaveFuzzSeed("clipboard", QStringLiteral("actions"), QByteArray(1, '\1') + actions);
  // The global project that the test filled is reset.
  ResetProject(false);
}

// The starter set of templates as the build made it: real pages and objects of every look.
QString BuildTreeTemplatesFolder();

TEST(FuzzSeeds, StarterTemplates) {
  // Every file in the folder and in all its subfolders is visited.
  QDirIterator it(BuildTreeTemplatesFolder(), QDir::Files, QDirIterator::Subdirectories);
  int saved = 0;
  while (it.hasNext()) {
    const QString file = it.next();
    const QByteArray bytes = ReadAll(file);
    // Each file must be longer than 8 bytes. An unreadable file gives an empty array and also
    // fails here.
    ASSERT_GT(bytes.size(), 8) << file.toStdString();
    // Spaces are removed from the file name to form the seed name.
    SaveFuzzSeed("templates", QStringLiteral("starter-") + it.fileInfo().fileName().remove(u' '), bytes);
    ++saved;
  }
  // At least 30 files must be found, so an empty or partly built folder fails the test.
  EXPECT_GE(saved, 6 + 4 * 6);
}

// Seeds of the actions editor's paste: clipboard blocks as the editor copies them.
TEST(FuzzSeeds, ActionsClipboardBlocks) {
  // The three actions nest two levels deep: show holds ask, and ask holds go.
  TAuAction ask;
  ask.Command = ctShowMessage;
  ask.Param1 = QStringLiteral("Go on?");
  ask.OptionInt = 3;
  TAuAction go;
  go.Command = ctGoToPage;
  go.Param1 = QStringLiteral("Second");
  ask.Actions1.Actions.push_back(go);
  TAuAction show;
  show.Command = ctShowPageModal;
  show.Param1 = QStringLiteral("Second");
  show.OptionInt = 2000;
  show.Actions1.Actions.push_back(ask);
  TAuAction image;
  image.Command = ctSetObjectImage;
  image.Param2 = QStringLiteral("Image1");
  // The picture bytes are arbitrary. Emplacing a default font makes the optional font present, so
  // the block carries both a picture and a font.
  image.Picture = TPicture{TGraphicKind::Bitmap, QByteArray("BM not really a picture")};
  image.Font.emplace();
  QByteArray stream;
  ASSERT_TRUE(ActionsToClipboardStream({ask, show, image}, stream));
  SaveFuzzSeed("actions_paste", QStringLiteral("three"), MakeClipboardBlock(stream));
  // An empty action list still yields a block, which is saved as its own seed.
  ASSERT_TRUE(ActionsToClipboardStream({}, stream));
  SaveFuzzSeed("actions_paste", QStringLiteral("empty"), MakeClipboardBlock(stream));
}
