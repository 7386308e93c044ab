// Slide show: folder listing, navigation with and without Loop, the fade-swap and immediate
// paths, and the slide picture's opacity.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "model/Globals.h"
#include "model/Paths.h"
#include "render/PictureDecode.h"
#include "render/SlideShow.h"

namespace {
// Writes the bytes as given; a failed ASSERT here returns only from this helper, so the test goes
// on but is marked as failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Fills the whole picture with one colour, so any pixel sampled later tells which file is on show;
// format picks the encoder, which lets one folder hold both PNG and BMP slides.
void WritePicture(const QString& path, QRgb colour, const char* format, int w = 8, int h = 8) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, format));
}

// A project folder with a "slides" folder of three pictures.
struct SlideFolder {
  QTemporaryDir dir;
  QStringList files;
  // Builds the three pictures plus a text file, then lists the folder so that files keeps the same
  // order the show sees, and files[i] names the slide at Index i.
  SlideFolder() {
    QDir(dir.path()).mkdir(QStringLiteral("slides"));
    const QString slides = dir.path() + QStringLiteral("/slides/");
    WritePicture(slides + QStringLiteral("red.png"), qRgb(255, 0, 0), "PNG");
    WritePicture(slides + QStringLiteral("green.bmp"), qRgb(0, 255, 0), "BMP");
    WritePicture(slides + QStringLiteral("blue.png"), qRgb(0, 0, 255), "PNG");
    WriteFile(slides + QStringLiteral("notes.txt"), "x");
    ListFolderEntries(dir.path() + QStringLiteral("/slides"), false, true, files);
    // The text file is dropped here because the show's own filter leaves it out too (see
    // FolderListing).
    files.removeAll(QStringLiteral("notes.txt"));
  }
};

// Wraps a slide show pointed at the folder's "slides" folder and counts each OnChange it raises.
struct Show {
  TSlideShow show;
  int changes = 0;
  explicit Show(const SlideFolder& folder, bool loop = true, bool fade = false) {
    // A leading backslash makes the folder relative to the path given to DoFileListIn, so
    // FolderPath becomes that path plus "/slides".
    show.Settings.Folder = QStringLiteral("\\slides");
    show.Settings.Loop = loop;
    show.Settings.FadeParam.Fade = fade;
    // The size matches the 8×8 pictures, so pixel (4,4) in Shown() lies inside the slide.
    show.SetSize({8, 8});
    show.OnChange = [this] { ++changes; };
    // Gives the fader a visible level; ImmediateChangeShowsTheFile resets it to 0 to get the
    // immediate path even with fading on.
    show.Fader.Reset(100);
    show.Fader.SetFade(fade);
    // Only lists the files: Index stays -1 until a navigation call or SetIndex picks a slide.
    show.DoFileListIn(folder.dir.path());
  }
  QRgb Shown() const { return show.Image.Shown().pixel(4, 4); }
};
}  // namespace

// Only names with a picture extension, in any letter case, are slides; names with no extension,
// .txt, .exe, a .bak after .png, and a folder named like a picture are all skipped.
TEST(RenderSlideShow, FolderListing) {
  QTemporaryDir dir;
  for (const char* name : {"a.png", "b.txt", "c.JPG", "d.jpeg", "e.Tiff", "f", "autorun.exe", "g.wmf", "h.png.bak"})
    WriteFile(dir.path() + u'/' + QString::fromLatin1(name), "x");
  QDir(dir.path()).mkdir(QStringLiteral("sub.png"));  // folders are not slides

  TSlideShow show;
  // A lone backslash means the given folder itself, so FolderPath equals dir.path().
  show.Settings.Folder = QStringLiteral("\\");
  show.DoFileListIn(dir.path());
  // Sorted on a copy only for the comparison, because FileList keeps the listing's order.
  QStringList sorted = show.FileList;
  sorted.sort();
  EXPECT_EQ(sorted, (QStringList{"a.png", "c.JPG", "d.jpeg", "e.Tiff", "g.wmf"}));
  EXPECT_EQ(show.FolderPath, dir.path());
  EXPECT_EQ(show.Index, -1);

  // The file system's order is kept: the list is the folder listing filtered, not re-sorted.
  QStringList listed;
  ListFolderEntries(dir.path(), false, true, listed);
  QStringList filtered;
  for (const auto& n : listed)
    if (IsSlidePictureName(n)) filtered << n;
  EXPECT_EQ(show.FileList, filtered);

  // Missing folder, empty folder name: nothing.
  show.Settings.Folder = QStringLiteral("\\missing");
  show.DoFileListIn(dir.path());
  EXPECT_TRUE(show.FileList.isEmpty());
  show.Settings.Folder.clear();
  show.DoFileListIn(dir.path());
  EXPECT_TRUE(show.FileList.isEmpty());
  EXPECT_TRUE(show.FolderPath.isEmpty());
}

// In the designer with no project file name there is no folder to resolve, so DoFileList shows an
// information message and lists nothing.
TEST(RenderSlideShow, UnsavedProjectInDesigner) {
  IsDesigner = true;
  SourceFileName.clear();
  Recorded().Shown.clear();
  TSlideShow show;
  show.Settings.Folder = QStringLiteral("\\slides");
  show.DoFileList();
  // The global is reset before the ASSERT below, so a failed assertion cannot leave the designer
  // flag set for later tests.
  IsDesigner = false;
  ASSERT_EQ(Recorded().Shown.size(), 1u);
  EXPECT_EQ(Recorded().Shown[0].Caption, QStringLiteral("Project Folder"));
  EXPECT_EQ(Recorded().Shown[0].Text,
            QStringLiteral("The project has not been saved. Please save your project first."));
  EXPECT_EQ(Recorded().Shown[0].Icon, TMsgIcon::Information);
  EXPECT_TRUE(show.FileList.isEmpty());
  EXPECT_TRUE(show.FolderPath.isEmpty());

  // Saved: resolved next to the project file.
  SlideFolder folder;
  IsDesigner = true;
  // The project file need not exist: only its folder is used, so "\slides" resolves to the
  // folder's slides folder.
  SourceFileName = folder.dir.path() + QStringLiteral("/autorun.mvdsk");
  show.DoFileList();
  IsDesigner = false;
  SourceFileName.clear();
  EXPECT_EQ(show.FileList.size(), 3);
  EXPECT_EQ(show.FolderPath, folder.dir.path() + QStringLiteral("/slides"));
}

// Cases read: Next from nothing goes to 0 and wraps 2→0 only with Loop; Prior from nothing goes to
// the last slide even without Loop; First, Last or SetIndex onto the current slide raise no
// OnChange; SetIndex to -1 or 3 is ignored.
TEST(RenderSlideShow, NavigationTable) {
  SlideFolder folder;
  ASSERT_EQ(folder.files.size(), 3);
  enum Op { Next, Prior, First, Last, Set0, Set2, SetMinus, Set3 };
  struct Case {
    bool loop;
    int start;  // index reached first (through SetIndex), -1 for none
    Op op;
    int expected;
    int changes;  // OnChange raised by the operation
  };
  const Case cases[] = {
      {true, -1, Next, 0, 1},  {true, 0, Next, 1, 1},    {true, 2, Next, 0, 1},     {false, 2, Next, 2, 0},
      {true, -1, Prior, 2, 1}, {false, -1, Prior, 2, 1}, {true, 0, Prior, 2, 1},    {false, 0, Prior, 0, 0},
      {true, 2, Prior, 1, 1},  {true, 0, First, 0, 0},   {true, 1, First, 0, 1},    {true, 2, Last, 2, 0},
      {true, -1, Last, 2, 1},  {true, 1, Set0, 0, 1},    {true, 1, SetMinus, 1, 0}, {true, 1, Set3, 1, 0},
      {true, 2, Set2, 2, 0},
  };
  for (const auto& c : cases) {
    Show s(folder, c.loop);
    // The start is reached first, and the counter is then cleared, so only the operation under
    // test is counted.
    if (c.start >= 0) s.show.SetIndex(c.start);
    s.changes = 0;
    switch (c.op) {
      case Next:
        s.show.DoNext();
        break;
      case Prior:
        s.show.DoPrior();
        break;
      case First:
        s.show.DoFirst();
        break;
      case Last:
        s.show.DoLast();
        break;
      case Set0:
        s.show.SetIndex(0);
        break;
      case Set2:
        s.show.SetIndex(2);
        break;
      case SetMinus:
        s.show.SetIndex(-1);
        break;
      case Set3:
        s.show.SetIndex(3);
        break;
    }
    EXPECT_EQ(s.show.Index, c.expected) << "loop " << c.loop << " start " << c.start << " op " << int(c.op);
    EXPECT_EQ(s.changes, c.changes) << "loop " << c.loop << " start " << c.start << " op " << int(c.op);
  }

  // Without files navigation does nothing.
  TSlideShow empty;
  empty.DoNext();
  empty.DoPrior();
  empty.DoFirst();
  empty.DoLast();
  EXPECT_EQ(empty.Index, -1);
}

TEST(RenderSlideShow, ImmediateChangeShowsTheFile) {
  SlideFolder folder;
  Show s(folder);
  // Which file is second depends on the file system's order, so the expected colour and graphic
  // kind are worked out from its name.
  const QString name = folder.files[1];
  s.show.SetIndex(1);
  EXPECT_EQ(s.changes, 1);
  const QRgb expected = name.startsWith(u"red")     ? qRgb(255, 0, 0)
                        : name.startsWith(u"green") ? qRgb(0, 255, 0)
                                                    : qRgb(0, 0, 255);
  EXPECT_EQ(s.Shown(), expected);
  EXPECT_EQ(s.show.Picture.Kind, name.endsWith(u".png") ? TGraphicKind::Png : TGraphicKind::Bitmap);

  // Fading on but invisible: also at once.
  Show hidden(folder, true, true);
  // With the fader at level 0 nothing is visible, so there is no swap to wait for: the file is
  // shown at once and OnChange fires.
  hidden.show.Fader.Reset(0);
  hidden.show.SetIndex(0);
  EXPECT_EQ(hidden.changes, 1);
  EXPECT_FALSE(hidden.show.Fader.Swap.Pending());
}

TEST(RenderSlideShow, FadeSwapPath) {
  SlideFolder folder;
  Show s(folder, true, true);
  int overs = 0;
  s.show.OnFadeOver = [&] { ++overs; };
  // With fading on, each step only records the file for the swap; the second DoNext moves Index to
  // 1 and overwrites the recorded name.
  s.show.DoNext();
  s.show.DoNext();  // before the turn: replaces the recorded file
  EXPECT_EQ(s.show.Index, 1);
  EXPECT_TRUE(s.show.Fader.Swap.LoadFile);
  EXPECT_EQ(s.show.Fader.Swap.LoadFileName, s.show.FolderPath + u'/' + folder.files[1]);
  EXPECT_TRUE(s.show.Picture.IsEmpty());

  std::vector<int> blend;
  // Starting at 100, each tick lowers the blend by 10 until tick 10 reaches 0; tick 11 stays at 0
  // (the turn, where the file loads); ticks 12 to 21 climb back to 100, and it then holds there.
  for (int i = 0; i < 25; ++i) {
    s.show.Fader.Tick();
    blend.push_back(s.show.Image.AlphaBlend());
  }
  EXPECT_EQ(blend, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20,  10,  0,   0,   10, 20,
                                     30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100}));
  EXPECT_EQ(overs, 1);
  // The fading path reports only through OnFadeOver, once, and never through OnChange.
  EXPECT_EQ(s.changes, 0);  // no OnChange on the fading road
  EXPECT_FALSE(s.show.Fader.Swap.Pending());
  EXPECT_FALSE(s.show.Picture.IsEmpty());
  EXPECT_EQ(qAlpha(s.Shown()), 255);
}

TEST(RenderSlideShow, LoadedStartsLiveOnly) {
  SlideFolder folder;
  IsDesigner = true;
  SourceFileName = folder.dir.path() + QStringLiteral("/autorun.mvdsk");
  TSlideShow editing;
  editing.Settings.Folder = QStringLiteral("\\slides");
  editing.Settings.FadeParam.Fade = false;
  // Loaded(false) lists the files but picks no slide and leaves the timer stopped.
  editing.Loaded(false);
  EXPECT_EQ(editing.FileList.size(), 3);
  EXPECT_EQ(editing.Index, -1);
  EXPECT_FALSE(editing.TimerEnabled());

  TSlideShow live;
  live.Settings.Folder = QStringLiteral("\\slides");
  live.Settings.FadeParam.Fade = false;
  live.Settings.FadeParam.NormalAlpha = 60;
  // Loaded(true) shows the first slide, starts a 2000 ms timer with these settings, and gives both
  // the image and the fader the NormalAlpha of 60.
  live.Loaded(true);
  EXPECT_EQ(live.Index, 0);
  EXPECT_TRUE(live.TimerEnabled());
  EXPECT_EQ(live.TimerInterval(), 2000);
  EXPECT_EQ(live.Image.AlphaBlend(), 60);
  EXPECT_EQ(live.Fader.FadeAlpha(), 60);
  live.DoStop();
  EXPECT_FALSE(live.TimerEnabled());
  live.DoPlay();
  EXPECT_TRUE(live.TimerEnabled());

  TSlideShow paused;
  paused.Settings.Folder = QStringLiteral("\\slides");
  // With Play off, even a live load picks no slide and starts no timer.
  paused.Settings.Play = false;
  paused.Loaded(true);
  EXPECT_EQ(paused.Index, -1);
  EXPECT_FALSE(paused.TimerEnabled());
  IsDesigner = false;
  SourceFileName.clear();
}

TEST(RenderSlideShow, UnloadableFileKeepsTheSlide) {
  QTemporaryDir dir;
  WriteFile(dir.path() + QStringLiteral("/broken.png"), "not a picture");
  TSlideShow show;
  show.Settings.Folder = QStringLiteral("\\");
  // Fading is switched off so that DoNext loads the file at once instead of recording it for a
  // swap.
  show.Fader.SetFade(false);
  QStringList errors;
  int changes = 0;
  show.OnLoadError = [&](const QString& f) { errors << f; };
  show.OnChange = [&] { ++changes; };
  show.DoFileListIn(dir.path());
  // The broken file is reported once through OnLoadError; no OnChange fires and the picture stays
  // empty.
  show.DoNext();
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(show.Picture.IsEmpty());
}

TEST(RenderSlideShow, SlideOpacity) {
  // A default frame has no figure, so the picture alone decides the opacity below.
  const TSlideFrame frame;
  // Nothing to show: fully transparent.
  const QImage none = BuildSlideShowImage({6, 6}, frame, QImage(), false);
  EXPECT_EQ(qAlpha(none.pixel(3, 3)), 0);

  // A PNG keeps its own alpha and colours.
  QImage png(6, 6, QImage::Format_ARGB32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) png.setPixel(x, y, qRgba(10 * x, 20, 30 * y, 40 * x + y));
  const QImage kept = BuildSlideShowImage({6, 6}, frame, png, true);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(kept.pixel(x, y), png.pixel(x, y)) << x << "," << y;

  // Any other slide is opaque, stretched over the whole object.
  QImage bmp(2, 2, QImage::Format_RGB32);
  bmp.fill(qRgb(0, 0, 200));
  // A 2×2 picture fills the 10×7 object; both corners and the middle come out in its colour.
  const QImage opaque = BuildSlideShowImage({10, 7}, frame, bmp, false);
  for (auto [x, y] : {std::pair{0, 0}, {9, 6}, {5, 3}}) EXPECT_EQ(opaque.pixel(x, y), qRgb(0, 0, 200));

  // A frame figure gives the opacity when there is one.
  TSlideFrame rect = frame;
  rect.Shape = shRectangle;
  rect.Gradient = brSolid;
  // With no picture at all, a solid rectangle figure still fills the middle with the frame colour
  // while pixel (0,0) stays fully transparent.
  const QImage framed = BuildSlideShowImage({10, 10}, rect, QImage(), false);
  EXPECT_EQ(qAlpha(framed.pixel(0, 0)), 0);
  EXPECT_EQ(framed.pixel(4, 4), qRgb(255, 255, 0));  // Color $0000FFFF
}

// The swap record is filled by hand, and DoFadeCirculate(false) starts the fade; the picture and
// the caption must change only at the turn, on the 11th tick.
TEST(RenderSlideShow, PictureAndCaptionSwapAtTheTurn) {
  TSlideShow show;
  show.SetSize({4, 4});
  QImage green(4, 4, QImage::Format_ARGB32);
  green.fill(qRgb(0, 255, 0));
  show.Fader.Swap.ChangePicture = true;
  // The picture is handed over as encoded PNG bytes and decoded at the swap, which is why Kind
  // reads Png afterwards.
  show.Fader.Swap.PictureForChange = EncodePicture(green, TGraphicKind::Png);
  show.Fader.Swap.ShowText = true;
  show.Fader.Swap.ShowTextString = QStringLiteral("Hello");
  show.Fader.DoFadeCirculate(false);
  for (int i = 0; i < 10; ++i) show.Fader.Tick();
  EXPECT_TRUE(show.Picture.IsEmpty());  // not before the turn
  show.Fader.Tick();
  EXPECT_EQ(show.Picture.Kind, TGraphicKind::Png);
  EXPECT_EQ(show.Frame.Caption, QStringLiteral("Hello"));
  EXPECT_FALSE(show.Fader.Swap.Pending());
  EXPECT_EQ(show.Image.Picture().pixel(1, 1), qRgb(0, 255, 0));
}
