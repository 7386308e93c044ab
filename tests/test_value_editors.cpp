// The small value editors: each gives its value back only for OK after a change. Files are real,
// pictures are encoded by Qt, and the nested platform colour dialog is worked like any other.
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "EditorTestSupport.h"
#include "designer/GridSizeForm.h"
#include "designer/ImageEditorForm.h"
#include "designer/SelectColorForm.h"
#include "designer/SelectObjectForm.h"
#include "designer/TextEditorForm.h"
#include "render/ColorNames.h"
#include "render/Colors.h"
#include "render/PictureDecode.h"

namespace {

// Fixture for the small editors: Dir holds the real files they load and save, and Dialogs answers
// their file dialogs.
class ValueEditors : public EditorTest {
 protected:
  // A failed open is recorded as a test failure, but the path is still returned and the test goes
  // on.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = Dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Gives an empty array for a file that cannot be opened.
  QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The open dialog answers with file.
  void Choose(const QString& file) {
    // The stub ignores the title, filter and folder it is given, and answers as if OK had been
    // pressed.
    Dialogs->OnChooseFile = [file](const QString&, const QString&, const QString&, QString& chosen) {
      chosen = file;
      return true;
    };
  }
  QTemporaryDir Dir;
};

// Fills an ARGB image of one colour and keeps only the bytes EncodePicture gives for the kind.
QByteArray Encoded(QSize size, QColor color, TGraphicKind kind) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return EncodePicture(image, kind).Data;
}

}  // namespace

// ---- text editor ----

TEST_F(ValueEditors, TextEditorCountsLoadAndClearAsEdits) {
  // Stored text uses CR LF. The editor shows it with LF only, and Result turns the lines back into
  // CR LF.
  const QString text = QStringLiteral("first line\r\nsecond line");
  {
    TTextEditorForm form(text);
    EXPECT_EQ(form.TextEdit->toPlainText(), "first line\nsecond line");
    form.OkButton->click();
    QString out = text;
    EXPECT_FALSE(form.Result(out)) << "OK without an edit";
  }
  {
    TTextEditorForm form(text);
    form.TextEdit->moveCursor(QTextCursor::End);
    // Return then "third" adds a line, so Result gives "first line\r\nsecond line\r\nthird".
    QTest::keyClick(form.TextEdit, Qt::Key_Return);
    QTest::keyClicks(form.TextEdit, "third");
    form.OkButton->click();
    QString out;
    ASSERT_TRUE(form.Result(out));
    EXPECT_EQ(out, "first line\r\nsecond line\r\nthird") << "lines joined with CR LF";
  }
  {
    // Loading the same text is an edit.
    Choose(WriteFile("same.txt", "first line\r\nsecond line"));
    // The loaded file holds exactly the starting text, yet Result is true: loading marks the text
    // changed without comparing it.
    TTextEditorForm form(text);
    form.LoadButton->click();
    EXPECT_EQ(Dialogs->Calls.last(), "ChooseFile");
    form.OkButton->click();
    QString out;
    ASSERT_TRUE(form.Result(out));
    EXPECT_EQ(out, text);
  }
  {
    // Braces, because "form(QString())" would be parsed as the declaration of a function.
    TTextEditorForm form{QString()};
    form.ClearButton->click();
    form.OkButton->click();
    QString out = "x";
    ASSERT_TRUE(form.Result(out)) << "Clear is an edit even on an empty text";
    EXPECT_EQ(out, QString());
  }
  {
    TTextEditorForm form(text);
    QTest::keyClicks(form.TextEdit, "edit");
    // Typing counts for nothing once Cancel is pressed: Result is false and out is left as passed
    // in.
    form.CancelButton->click();
    QString out = text;
    EXPECT_FALSE(form.Result(out));
    EXPECT_EQ(out, text);
  }
}

TEST_F(ValueEditors, TextEditorFiles) {
  // Non-Latin-1 characters (the euro sign) show that Save As writes the text back as UTF-8.
  const QString text = QStringLiteral("Gr\u00FC\u00DFe\n\u20AC 5");
  {
    TTextEditorForm form{QString()};
    const QString saved = Dir.filePath("saved.txt");
    Dialogs->OnChooseSaveFile = [&](const QString&, const QString& filter, const QString&, QString& file) {
      EXPECT_EQ(filter, "Text file (*.txt)");
      file = saved;
      return true;
    };
    form.TextEdit->setPlainText(text);
    form.SaveAsButton->click();
    EXPECT_EQ(QString::fromUtf8(ReadFile(saved)), text);
  }
  // Encodings: byte order marks, UTF-8, else the Western code page.
  EXPECT_EQ(DecodeTextFile(QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                                      "e")),
            QStringLiteral("Gr\u00FC\u00DFe"));
  // The length 6 is given because the bytes hold a NUL, which would end a plain C string.
  EXPECT_EQ(DecodeTextFile(QByteArray("\xFF\xFE"
                                      "A\0\xAC\x20",
                                      6)),
            QStringLiteral("A\u20AC"));
  // The literals are split before "e" because "e" is a hex digit and would otherwise extend the
  // preceding \x escape.
  EXPECT_EQ(DecodeTextFile(QByteArray("Gr\xFC\xDF"
                                      "e \x80")),
            QStringLiteral("Gr\u00FC\u00DFe \u20AC"));
  // A file that cannot be read is reported and changes nothing.
  Choose(Dir.filePath("missing.txt"));
  // Loading a missing file shows exactly one message naming it, leaves Changed false and keeps the
  // text.
  TTextEditorForm form("kept");
  form.LoadButton->click();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_TRUE(Recorded().Shown[0].Text.contains("missing.txt"));
  EXPECT_FALSE(form.Changed);
  EXPECT_EQ(form.TextEdit->toPlainText(), "kept");
}

// ---- image editor ----

TEST_F(ValueEditors, ImageEditorInIconMode) {
  // Both files hold real encoded bytes: a 4 × 4 bitmap and a 16 × 16 icon.
  const QString bitmap = WriteFile("picture.bmp", Encoded({4, 4}, Qt::red, TGraphicKind::Bitmap));
  const QString icon = WriteFile("picture.ico", Encoded({16, 16}, Qt::blue, TGraphicKind::Icon));
  QString filter;
  // The stub records the filter the editor offers, then answers with the bitmap.
  Dialogs->OnChooseFile = [&](const QString&, const QString& f, const QString&, QString& chosen) {
    filter = f;
    chosen = bitmap;
    return true;
  };
  // The second argument true is the mode whose load dialog filters for icons, as the filter check
  // below shows.
  TImageEditorForm form(TPicture{}, true);
  EXPECT_EQ(form.InfoLabel->text(), "[None]");
  EXPECT_FALSE(form.SaveAsButton->isEnabled());
  EXPECT_FALSE(form.ClearButton->isEnabled());
  form.LoadButton->click();
  EXPECT_EQ(filter, "Icons (*.ico)");
  // In this mode a bitmap is still loaded; it is refused only at OK, with a message, while the
  // dialog stays open.
  EXPECT_EQ(form.Picture().Kind, TGraphicKind::Bitmap);
  EXPECT_EQ(form.InfoLabel->text(), "Bitmap  [4 X 4]");
  // Shown, so that the check after OK can see the dialog stays visible.
  form.show();
  form.OkButton->click();
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Text, "The image is not an icon.");
  EXPECT_EQ(Recorded().Shown[0].Caption, "Information");
  EXPECT_EQ(Recorded().Shown[0].Icon, TMsgIcon::Information);
  EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
  EXPECT_NE(form.result(), QDialog::Accepted);
  form.ClearButton->click();
  form.OkButton->click();
  // out starts as a non-empty icon, so an empty out afterwards proves that Result wrote to it.
  TPicture out = PictureFromBytes(ReadFile(icon));
  ASSERT_FALSE(out.IsEmpty());
  ASSERT_TRUE(form.Result(out));
  EXPECT_TRUE(out.IsEmpty()) << "Clear then OK gives no picture";

  // An icon is taken as it is.
  TImageEditorForm iconForm(TPicture{}, true);
  // An icon loads in this mode and comes back with its file's bytes unchanged.
  Choose(icon);
  iconForm.LoadButton->click();
  iconForm.OkButton->click();
  ASSERT_TRUE(iconForm.Result(out));
  EXPECT_EQ(out.Kind, TGraphicKind::Icon);
  EXPECT_EQ(out.Data, ReadFile(icon));
}

TEST_F(ValueEditors, ImageEditorShowsSavesAndKeepsTheBytes) {
  // The preview box these numbers imply is 320 × 240: a 300 × 60 picture centred in it sits at
  // ((320−300)/2, (240−60)/2) = (10, 90).
  const QByteArray png = Encoded({300, 60}, Qt::green, TGraphicKind::Png);
  const TPicture picture = PictureFromBytes(png);
  ASSERT_EQ(picture.Kind, TGraphicKind::Png);
  TImageEditorForm form(picture, false);
  EXPECT_EQ(form.InfoLabel->text(), "PngImage  [300 X 60]");
  EXPECT_EQ(form.PicturePreview->ImageRect(), QRect(10, 90, 300, 60)) << "a picture that fits is centred at its size";
  QString suggested;
  Dialogs->OnChooseSaveFile = [&](const QString&, const QString& filter, const QString&, QString& file) {
    suggested = filter;
    // The chosen name has no extension; the editor adds the picture's own, so the file is
    // copy.png.
    file = Dir.filePath("copy");
    return true;
  };
  form.SaveAsButton->click();
  EXPECT_EQ(suggested, "PngImage (*.png)");
  EXPECT_EQ(ReadFile(Dir.filePath("copy.png")), png) << "saved byte for byte under its own extension";
  form.OkButton->click();
  TPicture out;
  EXPECT_FALSE(form.Result(out)) << "OK without a change";

  // A larger picture is scaled into the box keeping its proportions.
  Choose(WriteFile("wide.jpg", Encoded({1280, 320}, Qt::yellow, TGraphicKind::JPEG)));
  // 1280 × 320 is scaled to fit 320 wide, a factor of 1/4, giving 320 × 80 placed at y =
  // (240−80)/2 = 80.
  TImageEditorForm wide(picture, false);
  wide.LoadButton->click();
  EXPECT_EQ(wide.InfoLabel->text(), "JPEGImage  [1280 X 320]");
  EXPECT_EQ(wide.PicturePreview->ImageRect(), QRect(0, 80, 320, 80));
  wide.OkButton->click();
  ASSERT_TRUE(wide.Result(out));
  EXPECT_EQ(out.Kind, TGraphicKind::JPEG);

  // What is not a picture is refused with a message and changes nothing.
  Choose(WriteFile("notes.png", "just some text"));
  // Bytes that do not decode are refused: Changed stays false, the picture is kept, and the
  // message names the file.
  TImageEditorForm refused(picture, false);
  refused.LoadButton->click();
  EXPECT_FALSE(refused.Changed);
  EXPECT_EQ(refused.Picture(), picture);
  ASSERT_FALSE(Recorded().Shown.empty());
  EXPECT_TRUE(Recorded().Shown.back().Text.contains("notes.png"));
}

TEST_F(ValueEditors, ImageEditorCheckerboard) {
  TImageEditorForm form(TPicture{}, false);
  // The grab is in device pixels, so its size is the box scaled by the device pixel ratio.
  const QImage shot = form.PicturePreview->grab().toImage();
  ASSERT_EQ(shot.size(),
            QSize(TImageEditorForm::BoxW, TImageEditorForm::BoxH) * form.PicturePreview->devicePixelRatio());
  const QRgb white = qRgb(255, 255, 255), silver = qRgb(0xC0, 0xC0, 0xC0);
  const struct {
    int X, Y;
    QRgb Color;
  } cases[] = {{0, 0, white}, {7, 7, white},  {8, 0, silver}, {0, 8, silver},
               {8, 8, white}, {15, 9, white}, {23, 3, white}, {31, 3, silver}};
  // Only the RGB bits are compared; the alpha byte is masked off.
  for (const auto& c : cases) EXPECT_EQ(shot.pixel(c.X, c.Y) & 0xFFFFFF, c.Color & 0xFFFFFF) << c.X << "," << c.Y;
}

TEST_F(ValueEditors, PictureKindsFromTheirBytes) {
  const struct {
    const char* Name;
    QByteArray Bytes;
    TGraphicKind Kind;
  } cases[] = {
      {"png", Encoded({2, 2}, Qt::red, TGraphicKind::Png), TGraphicKind::Png},
      {"jpeg", Encoded({2, 2}, Qt::red, TGraphicKind::JPEG), TGraphicKind::JPEG},
      {"gif",
       Hex("474946383961 0100 0100 800000 FFFFFF 000000 21F904 01000000 00 2C 00000000 0100 0100 00 0202 4401 00 3B"),
       TGraphicKind::GIF},
      {"bitmap", Encoded({2, 2}, Qt::red, TGraphicKind::Bitmap), TGraphicKind::Bitmap},
      {"icon", Encoded({2, 2}, Qt::red, TGraphicKind::Icon), TGraphicKind::Icon},
      {"a bitmap header with nothing after it", QByteArray("BM\0\0", 4), TGraphicKind::None},
      {"text", QByteArray("hello"), TGraphicKind::None},
      {"nothing", QByteArray(), TGraphicKind::None},
  };
  // The kind is found from the bytes alone; each case that is recognised must keep its bytes
  // unchanged.
  for (const auto& c : cases) {
    const TPicture picture = PictureFromBytes(c.Bytes);
    EXPECT_EQ(picture.Kind, c.Kind) << c.Name;
    if (c.Kind != TGraphicKind::None) {
      EXPECT_EQ(picture.Data, c.Bytes) << c.Name;
    }
  }
}

// ---- colour picker ----

TEST_F(ValueEditors, ThePaletteHoldsExactlyTheListedColours) {
  // The palette picture holds one pixel per colour, 10 columns by 7 rows. Colors is read row by
  // row, so column 4 of row 1 is Colors[14].
  TColorPaletteView view;
  const QImage& palette = view.PalettePicture();
  ASSERT_EQ(palette.size(), QSize(10, 7));
  const struct {
    int C, R;
    TColor Color;
  } spots[] = {{0, 0, 0xFFFFFF}, {1, 0, 0xCCCCFF}, {9, 0, 0xFFCCFF}, {4, 1, 0x33FFFF}, {1, 2, 0x0000FF},
               {7, 3, 0xFF6633}, {8, 4, 0xCC0066}, {3, 5, 0x336699}, {0, 6, 0x000000}, {9, 6, 0x330033}};
  for (const auto& s : spots) {
    EXPECT_EQ(RGBToColor(palette.pixel(s.C, s.R)), s.Color) << s.C << "," << s.R;
    EXPECT_EQ(ColorPalette::Colors[s.R * 10 + s.C], s.Color);
  }
  // Each swatch picks its own colour; the outline picks nothing.
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 10; ++c)
      EXPECT_EQ(view.ColorAt(QPoint(c * 35 + 17, r * 30 + 15)), ColorPalette::Colors[r * 10 + c]) << c << "," << r;
  EXPECT_EQ(view.ColorAt(QPoint(35, 10)), std::nullopt);
  EXPECT_EQ(view.ColorAt(QPoint(10, 30)), std::nullopt);
  EXPECT_EQ(view.ColorAt(QPoint(0, 0)), std::nullopt);
  EXPECT_EQ(view.size(), QSize(351, 211));
}

TEST_F(ValueEditors, ColourPickerSelectsAndReports) {
  TSelectColorForm form(clRed);
  EXPECT_EQ(form.ColorBox->currentText(), "Red");
  // The HEX field shows the TColor with red in the low byte: clRed is 000000FF, and 0xCCCCFF reads
  // as R 255, G 204, B 204.
  EXPECT_EQ(form.ComponentsLabel->text(), "R: 255 G: 0 B: 0  HEX: 000000FF");
  QTest::mouseClick(form.Palette, Qt::LeftButton, {}, QPoint(35 + 17, 15));  // column 1 of row 0
  EXPECT_EQ(form.Selected(), 0xCCCCFFu);
  EXPECT_EQ(form.ColorBox->currentText(), "Custom") << "a colour without a name";
  EXPECT_EQ(form.ComponentsLabel->text(), "R: 255 G: 204 B: 204  HEX: 00CCCCFF");
  EXPECT_EQ(form.Preview->palette().color(QPalette::Window), QColor(255, 204, 204));
  // A click on the outline leaves the selection as it was.
  QTest::mouseClick(form.Palette, Qt::LeftButton, {}, QPoint(35, 15));  // the outline
  EXPECT_EQ(form.Selected(), 0xCCCCFFu);
  QTest::mouseClick(form.Palette, Qt::LeftButton, {}, QPoint(17, 6 * 30 + 15));
  EXPECT_EQ(form.ColorBox->currentText(), "Black");
  // The keyboard walks the swatches.
  form.Palette->setFocus();
  // From black at column 0 of row 6, Right moves to column 1 and Up to the row above.
  QTest::keyClick(form.Palette, Qt::Key_Right);
  EXPECT_EQ(form.Selected(), 0x000033u);
  QTest::keyClick(form.Palette, Qt::Key_Up);
  EXPECT_EQ(form.Selected(), 0x000066u);
  // The named colour box, system colours included.
  form.ColorBox->setCurrentIndex(form.ColorBox->findText("Button Face"));
  // For a system colour, the R, G and B fields show what ColorToRGB resolves it to, while HEX
  // shows the stored TColor value.
  EXPECT_EQ(form.Selected(), clBtnFace);
  const QRgb face = ColorToRGB(clBtnFace);
  EXPECT_EQ(form.ComponentsLabel->text(),
            QStringLiteral("R: %1 G: %2 B: %3  HEX: FF00000F").arg(qRed(face)).arg(qGreen(face)).arg(qBlue(face)));
  form.OkButton->click();
  TColor out = clRed;
  ASSERT_TRUE(form.Result(out));
  EXPECT_EQ(out, clBtnFace);
  // The box holds every named colour plus the one "Custom" entry.
  EXPECT_EQ(form.ColorBox->count(), int(NamedColors().size()) + 1);
}

TEST_F(ValueEditors, ColourPickerReturnsFalseForTheSameColour) {
  // 0x336699 is a palette colour (column 3, row 5) with no name. Clicking white and then back on
  // it ends at the starting value, so Result is false and out is untouched.
  TSelectColorForm form(0x336699);
  EXPECT_EQ(form.ColorBox->currentText(), "Custom");
  QTest::mouseClick(form.Palette, Qt::LeftButton, {}, QPoint(17, 15));
  QTest::mouseClick(form.Palette, Qt::LeftButton, {}, QPoint(3 * 35 + 17, 5 * 30 + 15));
  form.OkButton->click();
  TColor out = 0x336699;
  EXPECT_FALSE(form.Result(out));
  EXPECT_EQ(out, 0x336699u);
  // A double click on the palette is OK.
  TSelectColorForm doubled(clWhite);
  // Shown, so that the double click on the black swatch can accept the dialog.
  doubled.show();
  QTest::mouseClick(doubled.Palette, Qt::LeftButton, {}, QPoint(17, 6 * 30 + 15));
  QTest::mouseDClick(doubled.Palette, Qt::LeftButton, {}, QPoint(17, 6 * 30 + 15));
  EXPECT_EQ(doubled.result(), QDialog::Accepted);
  ASSERT_TRUE(doubled.Result(out));
  EXPECT_EQ(out, clBlack);
}

TEST_F(ValueEditors, ColourPickerCustomColourThroughThePlatformDialog) {
  QColor offered;
  // The driver handles each dialog shown while it lives. Here it records the colour offered and
  // answers 0x12, 0x34, 0x56, which the form stores as 0x563412, blue in the high byte.
  TDialogDriver driver([&](QDialog& d) {
    auto* dialog = qobject_cast<QColorDialog*>(&d);
    ASSERT_NE(dialog, nullptr);
    offered = dialog->currentColor();
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
  });
  TSelectColorForm form(clGray);
  form.CustomButton->click();
  // clGray is offered to the platform dialog as 0x808080.
  EXPECT_EQ(offered, QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(form.Selected(), 0x563412u);
  EXPECT_EQ(form.ComponentsLabel->text(), "R: 18 G: 52 B: 86  HEX: 00563412");
  QTest::mouseClick(form.Preview, Qt::LeftButton);
  EXPECT_EQ(driver.Runs, 2) << "the preview opens the colour dialog too";
  // Through the entry point: the colour dialog, then OK.
  TDialogDriver outer([&](QDialog& d) {
    // Only the picker is handled: it clicks column 2 of row 2 and then OK.
    if (auto* picker = dynamic_cast<TSelectColorForm*>(&d)) {
      QTest::mouseClick(picker->Palette, Qt::LeftButton, {}, QPoint(2 * 35 + 17, 2 * 30 + 15));
      picker->OkButton->click();
    }
  });
  TColor value = clWhite;
  // The entry point returns true and writes the chosen colour into value.
  EXPECT_TRUE(RealDialogs().SelectColor(value));
  EXPECT_EQ(value, 0x0099FFu);
}

// ---- object chooser and grid size ----

TEST_F(ValueEditors, ObjectChooser) {
  const QStringList names{"Label1", "Panel1 - Button1", "Shape1"};
  {
    // The second argument is the starting row.
    TSelectObjectForm form(names, 1);
    EXPECT_EQ(form.ObjectList->currentRow(), 1);
    form.ObjectList->setCurrentRow(2);
    form.OkButton->click();
    int index = 1;
    ASSERT_TRUE(form.Result(index));
    EXPECT_EQ(index, 2);
  }
  {
    TSelectObjectForm form(names, 0);
    form.ObjectList->setCurrentRow(2);
    form.CancelButton->click();
    int index = 0;
    EXPECT_FALSE(form.Result(index));
    EXPECT_EQ(index, 0) << "Cancel keeps the index passed in";
  }
  {
    // Index 7 is past the list, so nothing starts selected; Down selects row 0, and Return accepts
    // it.
    TSelectObjectForm form(names, 7);
    EXPECT_TRUE(form.ObjectList->selectedItems().isEmpty());
    form.show();
    QTest::keyClick(form.ObjectList, Qt::Key_Down);
    QTest::keyClick(form.ObjectList, Qt::Key_Return);
    int index = 7;
    ASSERT_TRUE(form.Result(index)) << "Enter is OK";
    EXPECT_EQ(index, 0);
  }
}

TEST_F(ValueEditors, GridSize) {
  {
    TGridSizeForm form(8, 8);
    EXPECT_EQ(form.windowTitle(), "Grid Size");
    // The boxes hold 2 to 99.
    EXPECT_EQ(form.XEdit->minimum(), 2);
    EXPECT_EQ(form.XEdit->maximum(), 99);
    form.show();
    form.XEdit->setFocus();
    form.XEdit->selectAll();
    QTest::keyClicks(form.XEdit, "10");
    QTest::keyClick(form.XEdit, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted) << "Enter in a box is OK";
    int x = 8, y = 8;
    ASSERT_TRUE(form.Result(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 8);
  }
  {
    TGridSizeForm form(8, 8);
    form.show();
    form.YEdit->setValue(12);
    // Escape closes the dialog, so the change to 12 is dropped and y keeps 8.
    QTest::keyClick(form.YEdit, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    int x = 8, y = 8;
    EXPECT_FALSE(form.Result(x, y)) << "Escape is Cancel";
    EXPECT_EQ(y, 8);
  }
  {
    TGridSizeForm form(8, 8);
    form.XEdit->setValue(12);
    // Going back to the starting value is no change: Result compares values, unlike the text
    // editor, where a load counts as an edit.
    form.XEdit->setValue(8);
    form.OkButton->click();
    int x = 8, y = 8;
    EXPECT_FALSE(form.Result(x, y)) << "the same values";
  }
  TDialogDriver driver([](QDialog& d) {
    auto& form = dynamic_cast<TGridSizeForm&>(d);
    // QSpinBox clamps 150 to its maximum of 99.
    form.YEdit->setValue(150);
    form.OkButton->click();
  });
  int x = 8, y = 8;
  ASSERT_TRUE(RealDialogs().GridSize(x, y));
  EXPECT_EQ(y, 99) << "at most 99";
}
