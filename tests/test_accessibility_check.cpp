// The check's accessibility section: the contrast of known colour pairs as the web's guidelines
// compute it, the findings on small pages (clickable objects without a name, images without a
// hint, text too faint on its background, what is left out because its colours are not known),
// the same naming verdict as the live page's screen-reader names, and menuvia-cli check
// --accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BuildTestSupport.h"
#include "PageTestSupport.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "publish/AccessibilityCheck.h"
#include "publish/Preflight.h"
#include "render/Colors.h"
#include "render/Contrast.h"

namespace {
// Named colours the model has no constants for ($00BBGGRR).
constexpr TColor Navy = 0x800000, Silver = 0xC0C0C0, Yellow = 0x00FFFF;

// Builds a font from the model's default with only size and colour replaced; bold is ORed into the
// default style, so any style bits already set stay on.
TFont Font(int32_t size, bool bold = false, TColor color = clBlack) {
  TFont f;
  f.Size = size;
  f.Color = color;
  if (bold) f.Style |= fsBold;
  return f;
}

// The reference form of dynamic_cast throws std::bad_cast when the object's payload is of another
// kind, so a case that names the wrong payload type fails loudly and never writes through a wrong
// pointer.
template <class P>
P& PayloadOf(TAuObject& o) {
  return dynamic_cast<P&>(*o.Payload);
}

// Opaque text in colour on a box of its own in back.
TAuObject& BoxedText(TAuObject& parent, const QString& name, TColor color, TColor back, TFont font = Font(10)) {
  // Transparent is cleared so the check compares the font colour with this object's own box
  // colour, not with whatever lies behind it; cases that need the page behind the text set
  // Transparent back to true afterwards.
  TAuObject& o = AddObject(parent, otSimpleText, name, {10, 10, 200, 40});
  auto& p = PayloadOf<TSimpleTextPayload>(o);
  p.Caption = QStringLiteral("Welcome");
  p.Transparent = false;
  p.Color = back;
  p.Font = font;
  p.Font.Color = color;
  return o;
}
}  // namespace

// Ratios follow the relative-luminance formula (L1 + 0.05) / (L2 + 0.05) with the lighter colour
// on top: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and the order of the pair does not
// change the result.
TEST(Contrast, KnownPairsAndTheThresholdsOfLargeText) {
  struct TPair {
    QRgb A, B;
    double Ratio;
  };
  const TPair pairs[] = {
      {qRgb(0, 0, 0), qRgb(255, 255, 255), 21.0},           {qRgb(255, 255, 255), qRgb(0, 0, 0), 21.0},
      {qRgb(0x77, 0x77, 0x77), qRgb(255, 255, 255), 4.478}, {qRgb(255, 255, 255), qRgb(255, 255, 255), 1.0},
      {qRgb(0xFF, 0, 0), qRgb(255, 255, 255), 3.998},       {qRgb(0x90, 0x90, 0x90), qRgb(255, 255, 255), 3.19},
  };
  // A tolerance of 0.005 is enough to pin the third decimal the messages rely on, such as 4.478
  // being told as 4.47.
  for (const TPair& p : pairs) EXPECT_NEAR(ContrastRatio(p.A, p.B), p.Ratio, 0.005) << std::hex << p.A << " on " << p.B;
  // The grey pair must stay under the 4.5 limit itself, not only near 4.478, because the findings
  // test uses this same grey as its "just under" case.
  EXPECT_LT(ContrastRatio(qRgb(0x77, 0x77, 0x77), qRgb(255, 255, 255)), 4.5);

  struct TSize {
    TFont Font;
    bool Large;
  };
  // Large text needs 3:1 and other text 4.5:1; the boundary is 18 points plain or 14 points bold.
  // The negative sizes fit pixel heights at 96 per inch: -24 × 72 / 96 = 18 is large, -23 gives
  // 17.25 and is not, bold -19 gives 14.25 and is large. Size 0 is never large.
  const TSize sizes[] = {
      {Font(18), true},  {Font(17), false},  {Font(14, true), true},  {Font(14), false},      {Font(13, true), false},
      {Font(-24), true}, {Font(-23), false}, {Font(-19, true), true}, {Font(0, true), false},
  };
  for (const TSize& s : sizes) {
    EXPECT_EQ(IsLargeText(s.Font), s.Large) << s.Font.Size << (s.Font.Style & fsBold ? " bold" : "");
    EXPECT_EQ(RequiredContrast(s.Font), s.Large ? 3.0 : 4.5) << s.Font.Size;
  }
  // Told with one decimal, never rounded up to what a failing ratio needs.
  EXPECT_EQ(ContrastText(1.358, 4.5), QStringLiteral("1.4"));
  // With one decimal 4.478 would read 4.5, which looks like a pass against a 4.5 requirement, so a
  // second decimal is shown and truncated rather than rounded; in the same way 2.96 against 3.0
  // stays "2.96" instead of "3.0".
  EXPECT_EQ(ContrastText(4.478, 4.5), QStringLiteral("4.47"));
  EXPECT_EQ(ContrastText(2.96, 3.0), QStringLiteral("2.96"));
}

// Each case builds a fresh page called "Main", runs only the accessibility walk on it and compares
// every finding line in order; an empty Expected list means the page must produce no finding at
// all.
TEST(AccessibilityCheck, FindingsOnASmallPage) {
  // Only objects with OnClick actions are asked for a name, so each naming case attaches one
  // action through this helper.
  const auto click = [](TAuObject& o) { o.OnClickActions = List({Say(QStringLiteral("clicked"))}); };
  struct TCase {
    const char* What;
    std::function<void(TPageData&)> Make;
    QStringList Expected;  // the findings' lines
  };
  const QString where = QStringLiteral("warning: page \"Main\", object ");
  // Every finding begins with the same "warning: page, object" prefix; the page name comes from
  // the name handed to CheckPageAccessibility, not from the page's caption.
  const TCase cases[] = {
      {"a painted button without caption or hint",
       [&](TPageData& page) { click(AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Go"))); },
       {where + "\"Go\": runs actions when clicked but has neither a caption nor a hint, so a screen reader cannot "
                "name it"}},
      {"a painted button named by its hint",
       [&](TPageData& page) {
         // A hint alone is enough to name a painted button, unlike a StandardButton further down.
         TAuObject& o = AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Go"));
         o.Hint = QStringLiteral("Start the tour");
         click(o);
       },
       {}},
      {"a painted button named by its caption, inside a panel",
       [&](TPageData& page) {
         // The panel wraps the shape to show that the walk descends into child objects and still
         // accepts a caption as the name.
         TAuObject& panel = AddObject(*page.PanelObject, otPanel, QStringLiteral("Panel1"), {0, 0, 300, 200});
         TAuObject& o = AddObject(panel, otShape, QStringLiteral("Go"));
         PayloadOf<TShapePayload>(o).Caption = QStringLiteral("Go on");
         click(o);
       },
       {}},
      {"a standard button named only by its hint",
       [&](TPageData& page) {
         // A StandardButton gets its spoken name from its caption only, so a hint does not satisfy
         // the check here.
         TAuObject& o = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("Button3"));
         o.Hint = QStringLiteral("Install");
         click(o);
       },
       {where + "\"Button3\": runs actions when clicked but has no caption, and a screen reader names a "
                "StandardButton by its caption only, not by its hint"}},
      {"a clickable panel",
       [&](TPageData& page) { click(AddObject(*page.PanelObject, otPanel, QStringLiteral("Card"))); },
       {where + "\"Card\": runs actions when clicked, but a screen reader learns no name for a Panel: put the "
                "actions on a button"}},
      {"an object without click actions needs no name",
       [&](TPageData& page) { AddObject(*page.PanelObject, otFadeButton, QStringLiteral("Quiet")); },
       {}},
      {"an image with actions and no hint",
       [&](TPageData& page) { click(AddObject(*page.PanelObject, otImage, QStringLiteral("Photo"))); },
       {where + "\"Photo\": the image runs actions when clicked but has no hint, so a screen reader cannot say "
                "what it does"}},
      {"an image with actions and a hint",
       [&](TPageData& page) {
         // For images the hint is the only accepted name, since an image has no caption.
         TAuObject& o = AddObject(*page.PanelObject, otImage, QStringLiteral("Photo"));
         o.Hint = QStringLiteral("Open the photo");
         click(o);
       },
       {}},
      {"white text on light grey",
       [](TPageData& page) { BoxedText(*page.PanelObject, QStringLiteral("Button3"), clWhite, 0xDDDDDD); },
       {where + "\"Button3\": white text on #DDDDDD has contrast 1.4:1, needs 4.5:1"}},
      {"grey text on white, just under",
       [](TPageData& page) { BoxedText(*page.PanelObject, QStringLiteral("T"), 0x777777, clWhite); },
       {where + "\"T\": #777777 text on white has contrast 4.47:1, needs 4.5:1"}},
      {"large text passing at 3.2:1",
       [](TPageData& page) { BoxedText(*page.PanelObject, QStringLiteral("T"), 0x909090, clWhite, Font(18)); },
       {}},
      {"bold 14-point text passing at 3.2:1",
       [](TPageData& page) { BoxedText(*page.PanelObject, QStringLiteral("T"), 0x909090, clWhite, Font(14, true)); },
       {}},
      {"plain 14-point text at 3.2:1",
       [](TPageData& page) { BoxedText(*page.PanelObject, QStringLiteral("T"), 0x909090, clWhite, Font(14)); },
       {where + "\"T\": #909090 text on white has contrast 3.2:1, needs 4.5:1"}},
      {"transparent text on the page's colour",
       [](TPageData& page) {
         // The page panel's colour is the background for transparent text lying directly on the
         // page: black on navy is reported although the box colour given to BoxedText is white.
         PayloadOf<TPanelPayload>(*page.PanelObject).Color = Navy;
         TAuObject& o = BoxedText(*page.PanelObject, QStringLiteral("T"), clBlack, clWhite);
         PayloadOf<TSimpleTextPayload>(o).Transparent = true;
       },
       {where + "\"T\": black text on navy has contrast 1.3:1, needs 4.5:1"}},
      {"a system colour resolved as the controls paint it",
       [](TPageData& page) {
         // The button's face colour is not stored on the object; the check resolves it as the
         // control paints it, which the expected message shows as #F0F0F0.
         TAuObject& o = AddObject(*page.PanelObject, otStandardButton, QStringLiteral("B"));
         PayloadOf<TStandardButtonPayload>(o).Caption = QStringLiteral("&Install");
         PayloadOf<TStandardButtonPayload>(o).Font.Color = Silver;
       },
       {where + "\"B\": silver text on #F0F0F0 has contrast 1.6:1, needs 4.5:1"}},
      {"transparent text on a gradient panel is skipped",
       [](TPageData& page) {
         // A gradient panel has no single background colour, so even white on white inside it is
         // left out rather than reported.
         TAuObject& panel = AddObject(*page.PanelObject, otPanel, QStringLiteral("P"), {0, 0, 300, 200});
         auto& back = PayloadOf<TPanelPayload>(panel);
         back.Color = clWhite;
         back.PanelBack.Caption.clear();
         back.PanelBack.GradientStyle = gsTopBottom;
         TAuObject& o = BoxedText(panel, QStringLiteral("T"), clWhite, clWhite);
         PayloadOf<TSimpleTextPayload>(o).Transparent = true;
       },
       {}},
      {"a shape with a gradient fill is skipped",
       [](TPageData& page) {
         // A gradient fill on a shape likewise leaves its background unknown and suppresses the
         // finding that the solid case below produces.
         TAuObject& o = AddObject(*page.PanelObject, otShape, QStringLiteral("S"));
         auto& s = PayloadOf<TShapePayload>(o);
         s.Caption = QStringLiteral("Hello");
         s.Font.Color = Yellow;
         s.Gradient = brGradientTopBottom;
       },
       {}},
      {"the same shape filled solid",
       [](TPageData& page) {
         // Without a gradient the shape's fill colour evidently equals the yellow font colour, so
         // the ratio is exactly 1.0.
         TAuObject& o = AddObject(*page.PanelObject, otShape, QStringLiteral("S"));
         auto& s = PayloadOf<TShapePayload>(o);
         s.Caption = QStringLiteral("Hello");
         s.Font.Color = Yellow;
       },
       {where + "\"S\": yellow text on yellow has contrast 1.0:1, needs 4.5:1"}},
      {"text over another object is skipped",
       [](TPageData& page) {
         // The transparent text sits over an image whose pixels the check does not know, so no
         // comparison is made.
         AddObject(*page.PanelObject, otImage, QStringLiteral("Photo"), {0, 0, 300, 200});
         TAuObject& o = BoxedText(*page.PanelObject, QStringLiteral("T"), clWhite, clWhite);
         PayloadOf<TSimpleTextPayload>(o).Transparent = true;
       },
       {}},
      {"text inside a bevel's frame is compared with the page",
       [](TPageData& page) {
         // A bevel only draws a frame and does not hide what lies behind it, so transparent text
         // inside it is compared with the page colour.
         AddObject(*page.PanelObject, otBevel, QStringLiteral("Frame"), {0, 0, 300, 200});
         TAuObject& o = BoxedText(*page.PanelObject, QStringLiteral("T"), clWhite, clWhite);
         PayloadOf<TSimpleTextPayload>(o).Transparent = true;
         // The page colour is set after the text is added and still used, so the colour is read
         // when the check runs, not when objects are created.
         PayloadOf<TPanelPayload>(*page.PanelObject).Color = 0xEEEEEE;
       },
       {where + "\"T\": white text on #EEEEEE has contrast 1.2:1, needs 4.5:1"}},
      {"a faded balloon mixes with the page",
       [](TPageData& page) {
         // The balloon's black fill is blended with the white page at NormalAlpha 20; the expected
         // #CCCCCC fits 20 % black over white: 255 × 0.8 = 204 = 0xCC.
         PayloadOf<TPanelPayload>(*page.PanelObject).Color = clWhite;
         TAuObject& o = AddObject(*page.PanelObject, otBalloon, QStringLiteral("B"));
         auto& b = PayloadOf<TBalloonPayload>(o);
         b.Color = clBlack;
         b.Font.Color = clWhite;
         b.FadeParam.NormalAlpha = 20;
       },
       {where + "\"B\": white text on #CCCCCC has contrast 1.6:1, needs 4.5:1"}},
      {"a disabled object's greyed text asks for nothing",
       [](TPageData& page) { BoxedText(*page.PanelObject, QStringLiteral("T"), clWhite, clWhite).Enable = false; },
       {}},
  };
  // Severity and section are checked for every finding, so a finding that lands in another section
  // or at error level fails even when its text matches.
  for (const TCase& c : cases) {
    TPageData page = MakePage(QStringLiteral("Main"));
    c.Make(page);
    std::vector<TCheckProblem> problems;
    CheckPageAccessibility(page, QStringLiteral("Main"), problems);
    QStringList lines;
    for (const TCheckProblem& p : problems) {
      EXPECT_EQ(p.Severity, TCheckSeverity::Warning) << c.What;
      EXPECT_EQ(p.Section, TCheckSection::Accessibility) << c.What;
      lines << p.Line();
    }
    // Lines are joined with newlines before comparing, so both order and count matter and an empty
    // expectation compares as an empty string.
    EXPECT_EQ(lines.join(u'\n'), c.Expected.join(u'\n')) << c.What;
  }
}

namespace {
// The page fixture shows a real player page, so the check's naming verdict can be compared with
// the names Qt's accessibility layer reports.
class AccessibilityCheckLive : public PageTestBase {};
}  // namespace

// "Cannot be named" exactly when the live page tells a screen reader no name.
TEST_F(AccessibilityCheckLive, TheCheckNamesWhatThePlayerNames) {
  struct TCase {
    TObjectType Kind;
    const char* Name;
    QString Text, Hint;
  };
  // Text and hint vary per object kind; every object gets click actions, so the naming rule
  // applies to each one.
  const TCase cases[] = {
      {otFadeButton, "FadeCaption", "Start", ""}, {otFadeButton, "FadeHint", "", "Start"},
      {otFadeButton, "FadeNone", "", ""},         {otShape, "ShapeNone", "", ""},
      {otImage, "ImageHint", "", "A lake"},       {otImage, "ImageNone", "", ""},
      {otSimpleText, "Blank", "  ", ""},          {otStandardButton, "ButtonCaption", "&Go", ""},
      {otStandardButton, "ButtonHint", "", "Go"}, {otGroupBox, "BoxCaption", "Choices", ""},
      {otGroupBox, "BoxHint", "", "Choices"},     {otPanel, "PanelCaption", "Card", "A card"},
      {otMemo, "MemoText", "Read me", "Notes"},
  };
  TPageData page = MakePage(QStringLiteral("Live"));
  page.Width = 640;
  page.Height = 480;
  int i = 0;
  for (const TCase& c : cases) {
    // Objects are laid out four per row, 150 apart across and 100 apart down, so none overlaps
    // another; the last of the 13 starts at y 310 and ends at 400, inside the 640 × 480 page.
    TAuObject& o = AddObject(*page.PanelObject, c.Kind, QString::fromLatin1(c.Name),
                             {10 + (i % 4) * 150, 10 + (i / 4) * 100, 140, 90});
    ++i;
    o.Payload->SetFirstText(c.Text);
    // The shape's caption is set directly as well, so the shape also carries c.Text as its
    // caption.
    if (c.Kind == otShape) PayloadOf<TShapePayload>(o).Caption = c.Text;
    o.Hint = c.Hint;
    o.OnClickActions = List({Say(QStringLiteral("clicked"))});
  }
  auto form = ShowPage(AddPage(QStringLiteral("Live"), page));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAuObject* o = form->GetAuObjectFromName(QString::fromLatin1(c.Name));
    ASSERT_TRUE(o && o->Control);
    // queryAccessibleInterface may return null; an object without an interface counts as spoken
    // with no name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o->Control.data());
    const QString spoken = iface ? iface->text(QAccessible::Name) : QString();
    // The check's verdict and the player must agree both ways: named by the check exactly when the
    // control reports a non-empty accessible name.
    EXPECT_EQ(PlayerNamesObject(*o), !spoken.isEmpty()) << "the player says \"" << spoken.toStdString() << '"';
  }
}

TEST(AccessibilityCheck, TheCommandLineListsTheSectionAlone) {
  QTemporaryDir dir;
  TPageData main = MakePage(QStringLiteral("Main"));
  // The missing target file yields an error in the full check; the button also lacks a caption and
  // hint, so it yields the accessibility warning too.
  AddObject(*main.PanelObject, otFadeButton, QStringLiteral("Go")).OnClickActions =
      List({Act(ctOpenRunFile, QStringLiteral("\\missing.pdf"))});
  // Faint is moved to Top 100 so it lies apart from Go; the check skips text over another object,
  // and its warning would then be missing.
  BoxedText(*main.PanelObject, QStringLiteral("Faint"), clWhite, 0xDDDDDD).Top = 100;
  // Over a picture nothing is compared, also when the page is read without its pictures' bytes.
  TAuObject& card = AddObject(*main.PanelObject, otPanel, QStringLiteral("Card"), {0, 150, 300, 80});
  // Card starts at 150, below Faint's box at 100 to 140. White text on a white panel would fail if
  // it were compared, so a missing line proves that text over the picture is skipped.
  auto& back = PayloadOf<TPanelPayload>(card);
  back.Color = clWhite;
  back.PanelBack.Caption = QStringLiteral("On the picture");
  back.PanelBack.Picture = {TGraphicKind::Png, PngPicture(8, 1)};
  // Tiled, so the screen findings have nothing to say about it.
  back.PanelBack.BackImageStyle = psTile;
  back.Font.Color = clWhite;
  const QString file = SaveTestProject(dir.path(), {{QStringLiteral("Main"), &main}});
  const QString go = QStringLiteral(
      "warning: page \"Main\", object \"Go\": runs actions when clicked but has neither a caption nor a hint, so a "
      "screen reader cannot name it");
  const QString faint =
      QStringLiteral("warning: page \"Main\", object \"Faint\": white text on #DDDDDD has contrast 1.4:1, needs 4.5:1");

  // The whole check: its error first, the accessibility section after, and the error fails it.
  const TProgramRun all = RunCliTool({QStringLiteral("check"), file});
  // The error makes the full check exit with 1; the warnings alone do not.
  EXPECT_EQ(all.Exit, 1);
  EXPECT_EQ(all.Err, QString());
  const QStringList lines = all.Out.split(u'\n', Qt::SkipEmptyParts);
  // Exactly three lines: the error and then the two warnings, with the accessibility section after
  // every other finding.
  ASSERT_EQ(lines.size(), 3) << all.Out.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QLatin1String("error: page \"Main\", object \"Go\", OnClick")))
      << lines[0].toStdString();
  EXPECT_EQ(lines.mid(1), (QStringList{go, faint}));

  // The section alone: warnings, so the status is 0.
  const TProgramRun access = RunCliTool({QStringLiteral("check"), file, QStringLiteral("--accessibility")});
  // With --accessibility only warnings are printed, so the exit status is 0 although the project
  // still contains the error.
  EXPECT_EQ(access.Exit, 0);
  EXPECT_EQ(access.Err, QString());
  EXPECT_EQ(access.Out, go + u'\n' + faint + u'\n');

  // A project without findings prints nothing.
  QTemporaryDir clean;
  TPageData plain = MakePage(QStringLiteral("Main"));
  BoxedText(*plain.PanelObject, QStringLiteral("Clear"), clBlack, clWhite);
  // The option is placed before the file here, so the two orders are both accepted.
  const TProgramRun none = RunCliTool({QStringLiteral("check"), QStringLiteral("--accessibility"),
                                       SaveTestProject(clean.path(), {{QStringLiteral("Main"), &plain}})});
  EXPECT_EQ(none.Exit, 0);
  EXPECT_EQ(none.Out, QString());
}

// Findings that other parts of the check add after the page walk (a translation that cannot be
// read) still come before the accessibility section.
TEST(AccessibilityCheck, TheSectionComesAfterEveryOtherFinding) {
  QTemporaryDir dir;
  TPageData main = MakePage(QStringLiteral("Main"));
  AddObject(*main.PanelObject, otFadeButton, QStringLiteral("Go")).OnClickActions = List({Act(ctExit)});
  const QString file = SaveTestProject(dir.path(), {{QStringLiteral("Main"), &main}});
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("languages")));
  QFile po(dir.filePath(QStringLiteral("languages/de.po")));
  ASSERT_TRUE(po.open(QIODevice::WriteOnly));
  // A msgid whose quote is never closed makes the file unreadable, which produces the de.po
  // finding.
  po.write("msgid \"unterminated\n");
  po.close();
  const TProgramRun run = RunCliTool({QStringLiteral("check"), file});
  const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << run.Out.toStdString();
  EXPECT_TRUE(lines[0].contains(QLatin1String("de.po"))) << lines[0].toStdString();
  // The translation finding comes first and the accessibility warning second, so the section stays
  // last even after findings added late.
  EXPECT_TRUE(lines[1].contains(QLatin1String("cannot name it"))) << lines[1].toStdString();
}
