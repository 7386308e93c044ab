// Shared helpers of the property grid tests: a designer started on a page of chosen objects, the
// grid's rows driven as an author drives them, and fixed answers of every value editor.
#pragma once

#include <QString>
#include <ostream>

// Strings in failure messages as text (declared before any expectation on strings is compiled).
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include "DesignerTestSupport.h"
#include "designer/EditForm.h"
#include "designer/PropertyGrid.h"
#include "model/Actions.h"
#include "model/JsonForm.h"
#include "model/JsonSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/PageRender.h"

// What the recorded editors answer.
namespace Answers {
inline TFont Font() {
  TFont f;
  f.Name = QStringLiteral("Courier New");
  f.Color = 0x123456;
  f.Size = 13;
  f.Style = fsItalic;
  return f;
}
constexpr TColor Color = 0x808000;  // "Teal"
inline TPicture Picture() {
  QImage image(4, 3, QImage::Format_ARGB32);
  image.fill(QColor(200, 40, 90, 180));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {TGraphicKind::Png, bytes};
}
inline const QString Text = QStringLiteral("Line one\r\nLine two");
inline TAuActions Actions() {
  TAuAction a;
  a.Command = ctShowMessage;
  a.Param1 = QStringLiteral("Hello");
  a.OptionInt = 1;
  return TAuActions{{a}};
}
inline std::vector<TMenuItem> Menu() {
  TMenuItem item;
  item.Caption = QStringLiteral("Item");
  return {item};
}
inline std::vector<TStatusPanel> Panels() {
  TStatusPanel p;
  p.Text = QStringLiteral("Ready");
  p.Width = 120;
  return {p};
}
inline const QByteArray Document = QByteArray("{\\rtf1\\ansi Rich}");
}  // namespace Answers

class InspectorTest : public DesignerTest {
 public:
  // Starts the designer on a project whose first page holds what fill puts on its page panel (a
  // second page "Other" follows); objects are found by name afterwards.
  TMainForm& StartWith(const std::function<void(TAuObject& panel)>& fill) {
    TPageData page = MakePage(QStringLiteral("Page one"));
    fill(*page.PanelObject);
    File = WriteProject(Folder(QStringLiteral("Disc")), {{QStringLiteral("Main"), std::move(page)},
                                                         {QStringLiteral("Other"), MakePage(QStringLiteral("Two"))}});
    return Start(File);
  }

  // Every editor answers OK with the values of Answers.
  void AnswerEveryEditor() {
    Dialogs->OnGetFont = [](TFont& f) {
      f = Answers::Font();
      return true;
    };
    Dialogs->Color = Answers::Color;
    Dialogs->OnEditImage = [](TPicture& p, bool) {
      p = Answers::Picture();
      return true;
    };
    Dialogs->OnEditText = [](QString& t) {
      t = Answers::Text;
      return true;
    };
    Dialogs->OnEditActions = [](TAuActions& a, const QString&, const TActionsContext&) {
      a = Answers::Actions();
      return true;
    };
    Dialogs->OnMenuEdit = [](std::vector<TMenuItem>& items, const TActionsContext&) {
      items = Answers::Menu();
      return true;
    };
    Dialogs->OnEditStatusBar = [](std::vector<TStatusPanel>& panels) {
      panels = Answers::Panels();
      return true;
    };
    Dialogs->OnEditRichText = [](QByteArray& document, bool& plain) {
      document = Answers::Document;
      plain = true;
      return true;
    };
    Dialogs->OnChooseFile = [this](const QString&, const QString&, const QString&, QString& file) {
      file = ChosenFile();
      return true;
    };
    for (int i = 0; i < 8; ++i) Dialogs->Folders.push_back(ChosenFolder());
  }
  QString ProjectFolderPath() const { return Folder(QStringLiteral("Disc")); }
  QString ChosenFile() const { return ProjectFolderPath() + QStringLiteral("/media/clip.bin"); }
  QString ChosenFolder() const { return ProjectFolderPath() + QStringLiteral("/slides"); }

  TPropertyGrid& Grid() { return *Form->PropertyGridView; }

  static TAuObject* Find(TAuObject& root, const QString& name) {
    if (root.ObjectName == name) return &root;
    for (auto& child : root.Objects)
      if (TAuObject* found = Find(*child, name)) return found;
    return nullptr;
  }
  TAuObject* Object(const QString& name) {
    TAuObject* panel = Form->AutoRunForm->PanelObject();
    return panel ? Find(*panel, name) : nullptr;
  }
  void SelectObject(const QString& name) {
    TAuObject* object = Object(name);
    ASSERT_NE(object, nullptr) << name.toStdString();
    Select(Tree().ObjectItem(object));
    ASSERT_EQ(Form->PrimaryObject(), object);
  }

  int Row(const QString& name) {
    const int i = Grid().FindRow(name);
    EXPECT_GE(i, 0) << "no row " << name.toStdString() << " in " << Grid().RowNames().join(u',').toStdString();
    return i;
  }
  // A value typed (or chosen) and committed.
  bool Set(const QString& row, const QString& text) { return Grid().ApplyText(Row(row), text); }
  void Press(const QString& row) { Grid().RunButton(Row(row)); }

  // Opens the in-place editor of a row as F2 does.
  QWidget* OpenEditor(const QString& row) {
    const QModelIndex index = Grid().Model()->index(Row(row), 1);
    Grid().View()->setCurrentIndex(index);
    Grid().View()->edit(index);
    return Grid().View()->OpenEditor();
  }
  // Types text into a row's line editor key by key, as the author does.
  QLineEdit* Type(const QString& row, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(row));
    EXPECT_NE(line, nullptr) << row.toStdString();
    if (!line) return nullptr;
    line->selectAll();
    QTest::keyClicks(line, text);
    return line;
  }

  // Enter in an editor: the view takes the value once the key has been handled.
  void Enter(QWidget* editor) {
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().View()->OpenEditor() == nullptr; })) << "the editor closes";
  }

  // The loaded page as stored now.
  QByteArray LoadedPageBytes() {
    QByteArray bytes;
    EXPECT_TRUE(State().PageBytes(*State().LoadedPage(), bytes));
    return bytes;
  }
  QStringList ShownMessages() {
    QStringList texts;
    for (const TMessage& m : Recorded().Shown) texts << m.Caption + QStringLiteral(": ") + m.Text;
    return texts;
  }

  QString File;
};
