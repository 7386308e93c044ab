// Skimming a page: its structure as a full read gives it, its pictures and documents left unread
// and empty, and never a byte beyond the page's own range.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsStandard.h"

namespace {
// Names and actions of every object, depth first: what a scan of a project looks at.
QStringList Structure(const TPageData& page) {
  QStringList out;
  std::function<void(const TAuObject&, int)> walk = [&](const TAuObject& o, int depth) {
    QByteArray actions;
    EXPECT_TRUE(WriteToBytes(actions, nullptr, [&](TStream& s) { return WriteActions(s, o.OnClickActions); }));
    out << QString(depth, u' ') + o.ObjectName + u' ' + QString::fromLatin1(actions.toHex());
    for (const auto& child : o.Objects) walk(*child, depth + 1);
  };
  walk(*page.PanelObject, 0);
  QByteArray shown;
  EXPECT_TRUE(WriteToBytes(shown, nullptr, [&](TStream& s) { return WriteActions(s, page.OnShowActions); }));
  out << QString::fromLatin1(shown.toHex()) << page.Caption;
  return out;
}
}  // namespace

TEST(PageSkim, StructureWithoutPictures) {
  QTemporaryDir dir;
  TPageData page = MakePage(QStringLiteral("Skimmed"));
  TAuObject& image = AddObject(*page.PanelObject, otImage, QStringLiteral("Photo"));
  static_cast<TImagePayload&>(*image.Payload).Picture = {TGraphicKind::Png, PngPicture(300, 4)};
  TAuObject& panel = AddObject(*page.PanelObject, otPanel, QStringLiteral("Panel1"));
  TAuObject& button = AddObject(panel, otStandardButton, QStringLiteral("Play"));
  button.OnClickActions.Actions = {Act(ctPlaySound, QStringLiteral("\\a.wav")),
                                   Act(ctGoToPage, QStringLiteral("Next"))};
  page.OnShowActions.Actions = {Act(ctShowMessage, QStringLiteral("Hello"))};
  TPageData next = MakePage(QStringLiteral("Next"));
  const QString file = SaveTestProject(dir.path(), {{QStringLiteral("Main"), &page}, {QStringLiteral("Next"), &next}});
  TError error;
  ASSERT_TRUE(LoadProjectFromFile(file, error));
  SourceFileName = file;

  TPageData full, skimmed;
  ASSERT_TRUE(LoadFormData(*Project.Forms[0], full, &error)) << error.Message().toStdString();
  ASSERT_TRUE(SkimFormData(*Project.Forms[0], skimmed, &error)) << error.Message().toStdString();
  EXPECT_EQ(Structure(skimmed), Structure(full));
  const auto picture = [](const TPageData& p) {
    return static_cast<const TImagePayload&>(*p.PanelObject->Objects[0]->Payload).Picture.Data;
  };
  EXPECT_FALSE(picture(full).isEmpty());
  EXPECT_TRUE(picture(skimmed).isEmpty());

  // From memory too.
  TPageData fromMemory;
  TFormData held;
  ASSERT_TRUE(StoreFormData(full, held));
  ASSERT_TRUE(SkimFormData(held, fromMemory));
  EXPECT_EQ(Structure(fromMemory), Structure(full));

  // A range cut short ends the skim at its end, not in the next page's bytes.
  TFormData cut;
  cut.Position = Project.Forms[0]->Position;
  cut.Length = Project.Forms[0]->Length - 4;
  EXPECT_FALSE(SkimFormData(cut, skimmed, &error));
  EXPECT_FALSE(LoadFormData(cut, full));
  ResetProject(false);
  SourceFileName.clear();
}
