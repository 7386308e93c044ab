// menuvia-cli as a user runs it (the real binary through QProcess): rendering pages to PNG, its
// output hygiene and the atomic writing of the files it produces; and the offscreen page renderer
// under it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "AllKindsFixture.h"
#include "TestSupport.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectFile.h"
#include "objects/ObjectControl.h"
#include "objects/PageRender.h"

namespace {

// Exit stays -1 when the run timed out and becomes -2 when the process crashed. A normal exit
// stores the tool's own code.
struct TCliRun {
  int Exit = -1;
  QString Out, Err;
};

TCliRun RunCli(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(TestPaths::CliBinary(), args);
  TCliRun r;
  // Waits up to 120 seconds. On timeout the process is killed and reaped, and Err holds a marker
  // that makes the checks for empty output fail with a readable message.
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    r.Err = QStringLiteral("<timed out>");
    return r;
  }
  // Both streams are read only after the process has finished.
  r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  r.Err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QByteArray Slurp(const QString& name) {
  QFile f(name);
  // An unreadable file yields a marker instead of empty bytes, so it cannot match empty or old
  // content by chance.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Put(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  // True only when the file opened and every byte was written.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int CountColor(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
  return n;
}

int DistinctColors(const QImage& image) {
  QSet<QRgb> colors;
  // Samples every second row and column, a quarter of the pixels, and counts full ARGB values.
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colors.insert(image.pixel(x, y));
  return int(colors.size());
}

// The size the render line reports: "Page N "Name": W x H (window ...) -> FILE".
QSize PrintedSize(const QString& out, int page, const QString& name, const QString& file) {
  // Name and file are escaped because paths hold dots and page names may hold other pattern
  // characters. MultilineOption lets ^ and $ match at each line of the output.
  const QRegularExpression line(QStringLiteral("^Page %1 \"%2\": (\\d+) x (\\d+) \\(window \\d+ x \\d+\\) -> %3$")
                                    .arg(page)
                                    .arg(QRegularExpression::escape(name), QRegularExpression::escape(file)),
                                QRegularExpression::MultilineOption);
  const auto m = line.match(out);
  // No match gives an invalid QSize, which differs from any picture's size.
  return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The all-kinds project written once, with its two renderings, for the whole suite.
class CliRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // MENUVIA_RENDER_OUT keeps the project and its pictures in that folder, for looking at them.
    const QString keep = qEnvironmentVariable("MENUVIA_RENDER_OUT");
    // Dir is a static raw pointer so that it outlives every test of the suite, and
    // TearDownTestSuite deletes it. With MENUVIA_RENDER_OUT set, the folder is made there and kept
    // after the run.
    Dir = keep.isEmpty() ? new QTemporaryDir : new QTemporaryDir(keep + QStringLiteral("/run-XXXXXX"));
    Dir->setAutoRemove(keep.isEmpty());
    QString error;
    ProjectPath = WriteAllKindsProject(Dir->path(), &error);
    // Stops the setup when the all-kinds project could not be written.
    ASSERT_FALSE(ProjectPath.isEmpty()) << error.toStdString();
    // Renders page 0 twice, once as the player shows it and once with --editing. Each run and its
    // picture are kept for all tests of the suite.
    for (const bool editing : {false, true}) {
      const QString png = Path(editing ? "editing.png" : "live.png");
      QStringList args{QStringLiteral("render"), ProjectPath,          QStringLiteral("--page"),
                       QStringLiteral("0"),      QStringLiteral("-o"), png};
      if (editing) args << QStringLiteral("--editing");
      (editing ? Editing : Live) = RunCli(args);
      (editing ? EditingImage : LiveImage) = QImage(png);
    }
  }
  static void TearDownTestSuite() {
    delete Dir;
    Dir = nullptr;
  }
  // A path inside the suite's temporary folder.
  static QString Path(const char* name) { return Dir->filePath(QLatin1String(name)); }

  static inline QTemporaryDir* Dir = nullptr;
  static inline QString ProjectPath;
  static inline TCliRun Live, Editing;
  static inline QImage LiveImage, EditingImage;
};

TEST_F(CliRender, AllKindsPageInBothModes) {
  for (const auto* run : {&Live, &Editing}) {
    const bool editing = run == &Editing;
    SCOPED_TRACE(editing ? "editing" : "live");
    ASSERT_EQ(run->Exit, 0) << run->Err.toStdString();
    EXPECT_TRUE(run->Err.isEmpty()) << run->Err.toStdString();
    const QImage& image = editing ? EditingImage : LiveImage;
    ASSERT_FALSE(image.isNull());
    const QSize printed = PrintedSize(run->Out, 0, AllKinds::PageName, Path(editing ? "editing.png" : "live.png"));
    // The size the tool prints must match the written picture. The next line fixes it at 1024 − 16
    // by 720 − 51, that is 1008 × 669.
    EXPECT_EQ(printed, image.size()) << run->Out.toStdString();
    // A framed 1024 × 720 window less its frame.
    EXPECT_EQ(image.size(), QSize(1024 - 16, 720 - 51));
    // Gradients, pictures and text, not an empty canvas.
    EXPECT_GT(DistinctColors(image), 500);
  }
  // The two modes must differ. The editing picture must hold over 300 more $808080 pixels, which
  // are its object outlines.
  EXPECT_NE(LiveImage, EditingImage);
  // The editing canvas outlines its windowless objects in dotted $808080.
  EXPECT_GT(CountColor(EditingImage, qRgb(0x80, 0x80, 0x80)), CountColor(LiveImage, qRgb(0x80, 0x80, 0x80)) + 300);
}

// The same page read from its JSON form and from a player executable draws the same picture.
TEST_F(CliRender, JsonProjectAndPlayerExecutableDrawTheSamePage) {
  // dump --json prints the project as JSON on standard output, which is saved as the JSON form.
  const TCliRun dump = RunCli({QStringLiteral("dump"), QStringLiteral("--json"), ProjectPath});
  ASSERT_EQ(dump.Exit, 0) << dump.Err.toStdString();
  const QString json = Path("project.json");
  ASSERT_TRUE(Put(json, dump.Out.toUtf8()));

  const QString exe = Path("setup-menu");
  // A 4004-byte file into which AppendProjectToExe writes the loaded project; render then reads
  // the project back from it.
  ASSERT_TRUE(Put(exe, QByteArray("\x7f"
                                  "ELF") +
                           QByteArray(4000, '\x90')));
  TError error;
  ASSERT_TRUE(LoadProjectFromFile(ProjectPath, error)) << error.Message().toStdString();
  ASSERT_TRUE(AppendProjectToExe(exe, ProjectPath, error)) << error.Message().toStdString();
  // Clears the global project loaded above. The renders run in their own processes and read the
  // files.
  ResetProject(false);

  for (const QString& source : {json, exe}) {
    SCOPED_TRACE(source.toStdString());
    const QString png = source + QStringLiteral(".png");
    const TCliRun r = RunCli(
        {QStringLiteral("render"), source, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"), png});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(PrintedSize(r.Out, 0, AllKinds::PageName, png), LiveImage.size()) << r.Out.toStdString();
    // Both pictures must equal the live render of the project file pixel for pixel.
    EXPECT_TRUE(QImage(png) == LiveImage);
  }
}

TEST_F(CliRender, AllPagesWithSafeNames) {
  // Neither "all" nor "pages" exists yet, so the tool must create both.
  const QString folder = Path("all/pages");  // created on the way
  const TCliRun r = RunCli({QStringLiteral("render"), ProjectPath, QStringLiteral("--all"), folder});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  const struct {
    const char* File;
    QString Page;
    QSize Size;
  } pages[] = {{"0-Welcome.png", AllKinds::PageName, {1008, 669}},
               {"1-About_Credits.png", AllKinds::SecondPageName, {420 - 16, 300 - 51}}};
  // Exactly two files, so nothing else is left in the folder.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QString file = QDir(folder).filePath(QLatin1String(pages[i].File));
    const QImage image(file);
    EXPECT_EQ(image.size(), pages[i].Size) << pages[i].File;
    EXPECT_EQ(PrintedSize(r.Out, i, pages[i].Page, file), pages[i].Size) << r.Out.toStdString();
  }
}

TEST_F(CliRender, ErrorsWriteNothing) {
  // A copy whose second page is damaged: the page table still reads, the page does not.
  const QString damaged = Path("damaged.mvdsk");
  TProjectFileSummary summary;
  TError error;
  // InspectProjectFile gives each page's byte range without loading the pages.
  ASSERT_TRUE(InspectProjectFile(ProjectPath, summary, error));
  QByteArray bytes = Slurp(ProjectPath);
  const TFormData& second = *summary.Project.Forms[1];
  // Overwrites only the second page's bytes and keeps their length, so the page table still points
  // at the same ranges.
  bytes.replace(second.Position, second.Length, QByteArray(second.Length, '\xFF'));
  ASSERT_TRUE(Put(damaged, bytes));
  const QString junk = Path("junk.bin");
  // Three thousand bytes of 'x', a file that is no project in any form.
  ASSERT_TRUE(Put(junk, QByteArray(3000, 'x')));
  // An output that exists already is left as it was by a failing run.
  const QString kept = Path("kept.png");
  ASSERT_TRUE(Put(kept, "old picture"));

  const QString out = Path("err.png");
  const QString render = QStringLiteral("render");
  // Each case gives its arguments, the exit status, a part of the error message, and the output
  // that must not appear or, for kept, must keep its old bytes. Exit 2 marks a usage error, and
  // exit 1 marks a failed run.
  const struct {
    const char* What;
    QStringList Args;
    int Exit;
    QString Err;
    QString Output;
  } cases[] = {
      {"page out of range",
       {render, ProjectPath, QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("-o"), out},
       1,
       QStringLiteral("page 2 does not exist; the project has 2 pages"),
       out},
      {"negative page",
       {render, ProjectPath, QStringLiteral("--page"), QStringLiteral("-1"), QStringLiteral("-o"), kept},
       1,
       QStringLiteral("page -1 does not exist"),
       kept},
      {"missing file",
       {render, Path("none.mvdsk"), QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"), out},
       1,
       QStringLiteral("is not a file"),
       out},
      {"not a project",
       {render, junk, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"), out},
       1,
       QStringLiteral("Invalid file format."),
       out},
      {"unreadable page",
       {render, damaged, QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("-o"), kept},
       1,
       QStringLiteral("page 1 \"About & Credits\" cannot be read: "),
       kept},
      {"unwritable output",
       {render, ProjectPath, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"),
        Path("no/such/folder/x.png")},
       1,
       QStringLiteral("cannot write \"") + Path("no/such/folder/x.png") + u'"',
       Path("no/such/folder/x.png")},
      {"no output named",
       {render, ProjectPath, QStringLiteral("--page"), QStringLiteral("0")},
       2,
       QStringLiteral("usage: menuvia-cli render"),
       out},
      {"page and all together",
       {render, ProjectPath, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("--all"), Path("both")},
       2,
       QStringLiteral("usage: menuvia-cli render"),
       Path("both")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TCliRun r = RunCli(c.Args);
    EXPECT_EQ(r.Exit, c.Exit) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.toStdString();
    // No failure prints anything on standard output.
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    // kept held "old picture" before and must still do so; every other output must not exist at
    // all.
    if (c.Output == kept) {
      EXPECT_EQ(Slurp(kept), QByteArray("old picture"));
    } else {
      EXPECT_FALSE(QFileInfo::exists(c.Output));
    }
  }
  // --all goes on past a page it cannot read, and says so in its status.
  const QString folder = Path("partial");
  const TCliRun all = RunCli({render, damaged, QStringLiteral("--all"), folder});
  // Exit 1 although page 0 was written: --all carries on past the damaged page 1, reports it, and
  // leaves only 0-Welcome.png.
  EXPECT_EQ(all.Exit, 1);
  EXPECT_TRUE(all.Err.contains(QStringLiteral("page 1 \"About & Credits\" cannot be read"))) << all.Err.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("0-Welcome.png")});
}

// Every command takes every form of a project, and reads the same project from each.
TEST_F(CliRender, EveryCommandTakesEveryProjectForm) {
  const TCliRun dump = RunCli({QStringLiteral("dump"), QStringLiteral("--json"), ProjectPath});
  ASSERT_EQ(dump.Exit, 0) << dump.Err.toStdString();
  const QString json = Path("forms.json");
  ASSERT_TRUE(Put(json, dump.Out.toUtf8()));
  const QString exe = Path("forms-player");
  // The same kind of 4004-byte file as in the JSON test, into which the loaded project is written
  // below.
  ASSERT_TRUE(Put(exe, QByteArray("\x7f"
                                  "ELF") +
                           QByteArray(4000, '\x90')));
  TError error;
  ASSERT_TRUE(LoadProjectFromFile(ProjectPath, error)) << error.Message().toStdString();
  ASSERT_TRUE(AppendProjectToExe(exe, ProjectPath, error)) << error.Message().toStdString();
  ResetProject(false);

  const struct {
    QString File;
    const char* Kind;
  } forms[] = {{ProjectPath, "project file"}, {json, "JSON project"}, {exe, "player executable with project"}};
  // The pages as info lists them, without the byte ranges that differ between the forms.
  auto pages = [](const QString& info) {
    // Takes each page line's index and name and its trailing object count, and drops the byte
    // range between them, which differs between a project file, a JSON project and an executable.
    static const QRegularExpression page(QStringLiteral("^  (\\d+ \"[^\"]*\") .*(, objects \\d+)$"),
                                         QRegularExpression::MultilineOption);
    QStringList list;
    for (auto it = page.globalMatch(info); it.hasNext();) {
      const auto m = it.next();
      list << m.captured(1) + m.captured(2);
    }
    return list;
  };
  // Every form must turn back into this same file.
  const QByteArray original = Slurp(ProjectPath);
  for (const auto& f : forms) {
    SCOPED_TRACE(f.Kind);
    const TCliRun info = RunCli({QStringLiteral("info"), f.File});
    ASSERT_EQ(info.Exit, 0) << info.Err.toStdString();
    // info names which of the three forms it read.
    EXPECT_TRUE(info.Out.contains(QStringLiteral("Kind: ") + QLatin1String(f.Kind) + u'\n')) << info.Out.toStdString();
    EXPECT_EQ(pages(info.Out), (QStringList{QStringLiteral("0 \"Welcome\", objects 37"),
                                            QStringLiteral("1 \"About & Credits\", objects 3")}))
        << info.Out.toStdString();

    const TCliRun again = RunCli({QStringLiteral("dump"), QStringLiteral("--json"), f.File});
    ASSERT_EQ(again.Exit, 0) << again.Err.toStdString();
    // Every form must dump to the same JSON as the project file.
    EXPECT_EQ(again.Out, dump.Out);

    // The same project file from each: pages of a file are copied, those of a JSON project rebuilt.
    const QString saved = f.File + QStringLiteral(".saved.mvdsk");
    const TCliRun load = RunCli({QStringLiteral("load-json"), f.File, QStringLiteral("-o"), saved});
    ASSERT_EQ(load.Exit, 0) << load.Err.toStdString();
    // load-json writes a project file, which must be byte for byte the original whatever form it
    // came from.
    EXPECT_TRUE(Slurp(saved) == original);

    const QString folder = f.File + QStringLiteral(".built");
    const TCliRun build = RunCli({QStringLiteral("build"), f.File, QStringLiteral("-o"), folder});
    ASSERT_EQ(build.Exit, 0) << build.Err.toStdString();
    // The built player's path is the text between "Built " and the page count with the size, such
    // as "(2 pages, 12.3 KB)".
    static const QRegularExpression builtLine(QStringLiteral("^Built (.+) \\(2 pages, [0-9.]+ [KM]?B\\)$"),
                                              QRegularExpression::MultilineOption);
    const QString player = builtLine.match(build.Out).captured(1);
    // The player is written inside the folder named by -o.
    EXPECT_EQ(QFileInfo(player).absolutePath(), QFileInfo(folder).absoluteFilePath()) << build.Out.toStdString();
    const TCliRun built = RunCli({QStringLiteral("info"), player});
    ASSERT_EQ(built.Exit, 0) << built.Err.toStdString();
    // The built player holds the same pages, with the same object counts, as the form it came
    // from.
    EXPECT_EQ(pages(built.Out), pages(info.Out));
  }
}

// ---- JSON projects with faults, through every command ----

class CliJsonFaults : public ::testing::Test {
 protected:
  // The fixture is made anew for each test, so each test gets a fresh folder.
  QTemporaryDir Dir;
  QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }
  // A failed write is recorded by EXPECT_TRUE and does not stop the test; the path is returned
  // either way.
  QString Write(const char* name, const QByteArray& text) const {
    EXPECT_TRUE(Put(Path(name), text));
    return Path(name);
  }
  // Each reading command with the project; the files they would write go under stem.
  std::vector<QStringList> Commands(const QString& project, const QString& stem) const {
    // Every command gets the same project, and the outputs are named stem.png, stem.mvdsk and
    // stem-built. A failing project must leave none of them.
    return {{QStringLiteral("info"), project},
            {QStringLiteral("dump"), QStringLiteral("--json"), project},
            {QStringLiteral("render"), project, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"),
             stem + QStringLiteral(".png")},
            {QStringLiteral("load-json"), project, QStringLiteral("-o"), stem + QStringLiteral(".mvdsk")},
            {QStringLiteral("build"), project, QStringLiteral("-o"), stem + QStringLiteral("-built")}};
  }
};

TEST_F(CliJsonFaults, ErrorsNameTheirPlace) {
  // In the syntax case the third line lacks the colon after "AppTitle", which is reported at
  // column 14. The unknown value case must list the three values that are accepted.
  const struct {
    const char* What;
    QByteArray Text;
    QString Expected;
  } cases[] = {
      {"syntax", "{\n  \"Format\": \"Menuvia project\",\n  \"AppTitle\" \"x\"\n}\n",
       QStringLiteral("invalid JSON at line 3, column 14: missing name separator")},
      {"unknown value", R"({"Format": "Menuvia project", "SecurityType": "stMaybe"})",
       QStringLiteral(R"(SecurityType: unknown value "stMaybe"; accepted values: stNone, stUser, stAuthentication)")},
  };
  for (const auto& c : cases) {
    // Both cases write the same file name, so the second overwrites the first, and the folder
    // check below expects one file.
    const QString project = Write("faulty.json", c.Text);
    for (const QStringList& args : Commands(project, Path("out"))) {
      SCOPED_TRACE(c.What + (u' ' + args[0]).toStdString());
      const TCliRun r = RunCli(args);
      // Every command exits 1 on either fault.
      EXPECT_EQ(r.Exit, 1);
      // One line naming the command's tool, the file and the place of the fault.
      EXPECT_TRUE(r.Err.startsWith(QLatin1String("menuvia-cli")) && r.Err.count(u'\n') == 1 &&
                  r.Err.contains(QStringLiteral("\"%1\": ").arg(project)) && r.Err.contains(c.Expected))
          << r.Err.toStdString();
      EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    }
    // After all five commands the folder holds only the project, so no command wrote an output on
    // failure.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("faulty.json")});
  }
}

TEST_F(CliJsonFaults, UnknownKeysWarnOrRefuseUnderStrict) {
  // Three misspelled keys at three depths: AppTitel at the top, Captoin in a page, and Colour in a
  // payload.
  const QString project = Write("typo.json", R"({"Format": "Menuvia project", "AppTitel": "Typo",
      "Forms": [{"FormName": "A", "Page": {"Captoin": "A", "PanelObject": {"Payload": {"Colour": "0x00FF0000"}}}}]})");
  // The warnings are expected with the nested keys first and the top-level key last.
  const QString warnings = QStringLiteral(
                               "menuvia-cli: warning: \"%1\": Forms[0].Page.PanelObject.Payload.Colour: unknown key, "
                               "ignored\n"
                               "menuvia-cli: warning: \"%1\": Forms[0].Page.Captoin: unknown key, ignored\n"
                               "menuvia-cli: warning: \"%1\": AppTitel: unknown key, ignored\n")
                               .arg(project);
  for (const QStringList& args : Commands(project, Path("out"))) {
    SCOPED_TRACE(args[0].toStdString());
    const TCliRun r = RunCli(args);
    // Unknown keys alone fail no command.
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    // The warnings come first; build adds its own about the Flash runtime only when a page needs it.
    EXPECT_EQ(r.Err.toStdString(), warnings.toStdString());
  }
  // The outputs are written despite the warnings.
  EXPECT_TRUE(QFileInfo(Path("out.mvdsk")).isFile());
  EXPECT_TRUE(QFileInfo(Path("out.png")).isFile());

  // --strict anywhere makes them errors: nothing is written.
  for (QStringList args : Commands(project, Path("strict"))) {
    SCOPED_TRACE(args[0].toStdString());
    // For info, --strict goes before the command name; for the others it goes after the second
    // argument. This shows that the flag is taken in either place.
    args.insert(args[0] == QLatin1String("info") ? 0 : 2, QStringLiteral("--strict"));
    const TCliRun r = RunCli(args);
    EXPECT_EQ(r.Exit, 1);
    // The one error line lists every unknown key in the same order as the warnings.
    EXPECT_TRUE(r.Err.endsWith(QStringLiteral("\"%1\": unknown keys Forms[0].Page.PanelObject.Payload.Colour, "
                                              "Forms[0].Page.Captoin, AppTitel (--strict)\n")
                                   .arg(project)))
        << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QLatin1String("warning"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
  }
  // No command wrote anything under the strict stem.
  EXPECT_TRUE(QDir(Dir.path()).entryList({QStringLiteral("strict*")}, QDir::AllEntries).isEmpty());
}

// A text full of them is reported by its first twenty.
TEST_F(CliJsonFaults, ManyUnknownKeysAreCounted) {
  QByteArray text = R"({"Format": "Menuvia project")";
  // Keys K00 to K24, zero-padded to two digits, each with the value 1: 25 unknown keys.
  for (int i = 0; i < 25; ++i) text += QStringLiteral(R"(, "K%1": 1)").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
  const QString project = Write("many.json", text + '}');
  const TCliRun r = RunCli({QStringLiteral("info"), project});
  EXPECT_EQ(r.Exit, 0);
  const QStringList lines = r.Err.split(u'\n', Qt::SkipEmptyParts);
  // Twenty lines for K00 to K19, and one summary line for the remaining five.
  ASSERT_EQ(lines.size(), 21) << r.Err.toStdString();
  EXPECT_TRUE(lines[19].endsWith(QLatin1String("\": K19: unknown key, ignored"))) << lines[19].toStdString();
  EXPECT_TRUE(lines[20].endsWith(QLatin1String("\": 5 more unknown keys, ignored"))) << lines[20].toStdString();
  const TCliRun strict = RunCli({QStringLiteral("info"), QStringLiteral("--strict"), project});
  EXPECT_EQ(strict.Exit, 1);
  // Under --strict the error names the first twenty, ending with K19, and counts the remaining
  // five.
  EXPECT_TRUE(strict.Err.endsWith(QLatin1String(", K19 and 5 more (--strict)\n"))) << strict.Err.toStdString();
}

// A file written into a folder that does not exist is refused by naming the folder, not a
// temporary file beside the target.
TEST_F(CliJsonFaults, MissingOutputFolderIsNamed) {
  const QString project = Write("ok.json", R"({"Format": "Menuvia project",
      "Forms": [{"FormName": "A", "Page": {"PanelObject": {}}}]})");
  const QString missing = Path("missing");
  // Three writing commands: two read the project, and schema reads none.
  const QStringList cases[] = {
      {QStringLiteral("load-json"), project, QStringLiteral("-o"), missing + QStringLiteral("/x.mvdsk")},
      {QStringLiteral("render"), project, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"),
       missing + QStringLiteral("/x.png")},
      {QStringLiteral("schema"), QStringLiteral("-o"), missing + QStringLiteral("/schema.json")},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args[0].toStdString());
    const TCliRun r = RunCli(args);
    EXPECT_EQ(r.Exit, 1);
    // The message names the missing folder and not a temporary file beside the target.
    EXPECT_EQ(r.Err.toStdString(), QStringLiteral("menuvia-cli %1: cannot write \"%2\": folder \"%3\" does not exist\n")
                                       .arg(args[0], args.last(), missing)
                                       .toStdString());
    // The tool must not create the folder.
    EXPECT_FALSE(QFileInfo::exists(missing));
  }
}

// ---- usage ----

// A command given arguments it does not take answers with its line of the help, worded alike for
// every command.
TEST(CliUsage, OneWordingForEveryCommand) {
  const TCliRun help = RunCli({QStringLiteral("--help")});
  ASSERT_EQ(help.Exit, 0);
  // Matches each help line indented by two spaces that starts with a command name. Capture 2 holds
  // the rest of the line, the command's arguments, and may be empty.
  static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]*)( [^\n]*)?$"),
                                          QRegularExpression::MultilineOption);
  int commands = 0;
  for (auto it = command.globalMatch(help.Out); it.hasNext();) {
    const auto m = it.next();
    // The help command itself is not tried with an unknown option.
    if (m.captured(1) == QLatin1String("help")) continue;
    SCOPED_TRACE(m.captured(1).toStdString());
    ++commands;
    // An unknown option must make each command answer on standard error with its usage line and
    // exit 2.
    const TCliRun r = RunCli({m.captured(1), QStringLiteral("--no-such-option"), QStringLiteral("x")});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err.toStdString(),
              (QStringLiteral("usage: menuvia-cli ") + m.captured(1) + m.captured(2) + u'\n').toStdString());
    EXPECT_TRUE(r.Out.isEmpty());
  }
  // At least six commands must be found, so a help text that the pattern no longer matches fails
  // here instead of passing with no checks.
  EXPECT_GE(commands, 6);
}

// ---- output hygiene ----

TEST(CliOutput, QtNoticesOnlyWithVerbose) {
  QTemporaryDir dir;
  // MakeAllKindsProject fills the global project, which is saved to a file and then reset.
  MakeAllKindsProject();
  const QString project = dir.filePath(QStringLiteral("p.mvdsk"));
  TError error;
  ASSERT_TRUE(SaveProjectToFile(project, QString(), error));
  ResetProject(false);

  // Without a runtime folder Qt warns as it starts.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Without XDG_RUNTIME_DIR, Qt warns as it starts, and the quiet runs must hide that warning.
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  const QString png = dir.filePath(QStringLiteral("p.png"));
  const QStringList commands[] = {
      {QStringLiteral("info"), project},
      {QStringLiteral("render"), project, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("-o"), png},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const TCliRun quiet = RunCli(args, env);
    EXPECT_EQ(quiet.Exit, 0);
    EXPECT_EQ(quiet.Err, QString());
    EXPECT_FALSE(quiet.Out.isEmpty());
    // --verbose may stand anywhere and changes nothing but the diagnostics.
    QStringList verboseArgs = args;
    // Inserted right after the command name, where the other tests put no flag.
    verboseArgs.insert(1, QStringLiteral("--verbose"));
    const TCliRun verbose = RunCli(verboseArgs, env);
    EXPECT_EQ(verbose.Exit, 0);
    EXPECT_TRUE(verbose.Err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << verbose.Err.toStdString();
    // --verbose changes only standard error, never standard output.
    EXPECT_EQ(verbose.Out, quiet.Out);
  }
}

TEST(CliOutput, HelpEndsWithNewline) {
  const TCliRun r = RunCli({QStringLiteral("--help")});
  EXPECT_EQ(r.Exit, 0);
  EXPECT_TRUE(r.Out.endsWith(u'\n')) << r.Out.toStdString();
  // The help must list render with FILE as its argument.
  EXPECT_TRUE(r.Out.contains(QStringLiteral("\n  render FILE"))) << r.Out.toStdString();
  EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
}

// ---- files are replaced whole ----

// Every file a command writes is written beside its name and renamed over it: a hard link to the
// old file keeps the old bytes (an edit in place would change both), and a write that fails
// leaves the old file as it was.
TEST(CliOutput, WrittenFilesReplaceTheOldOnesWhole) {
  QTemporaryDir dir;
  auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  // The old project: the all-kinds one; the new one: a project saved from the default project.
  MakeAllKindsProject();
  TError error;
  ASSERT_TRUE(SaveProjectToFile(path("old.mvdsk"), QString(), error));
  // ResetProject(true) leaves the default project, given a title here so that its file differs
  // from the old one.
  ResetProject(true);
  Project.AppTitle = QStringLiteral("Replacement");
  ASSERT_TRUE(SaveProjectToFile(path("new.mvdsk"), QString(), error));
  ResetProject(false);
  const TCliRun dump = RunCli({QStringLiteral("dump"), QStringLiteral("--json"), path("new.mvdsk")});
  ASSERT_EQ(dump.Exit, 0);
  ASSERT_TRUE(Put(path("new.json"), dump.Out.toUtf8()));
  const QByteArray oldBytes = Slurp(path("old.mvdsk")), newBytes = Slurp(path("new.mvdsk"));
  // The two files must differ, or the replacement could not be told from the original.
  ASSERT_NE(oldBytes, newBytes);

  const QString target = path("target.mvdsk");
  ASSERT_TRUE(Put(target, oldBytes));
  // The write fails: the name it writes beside the target is taken by a folder.
  ASSERT_TRUE(QDir().mkpath(path("target._/inside")));
  const TCliRun failed = RunCli({QStringLiteral("load-json"), path("new.json"), QStringLiteral("-o"), target});
  EXPECT_EQ(failed.Exit, 1);
  // The error must name the target and not the name written beside it.
  EXPECT_TRUE(failed.Err.contains(target)) << failed.Err.toStdString();
  EXPECT_EQ(Slurp(target), oldBytes);
  ASSERT_TRUE(QDir(path("target._")).removeRecursively());

  // A hard link shares the target's data. After the command writes, the link must still read the
  // old bytes, which holds only if a new file was renamed over the name.
  ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path("link.mvdsk")).constData()), 0);
  const TCliRun ok = RunCli({QStringLiteral("load-json"), path("new.json"), QStringLiteral("-o"), target});
  ASSERT_EQ(ok.Exit, 0) << ok.Err.toStdString();
  EXPECT_EQ(Slurp(target), newBytes);
  EXPECT_EQ(Slurp(path("link.mvdsk")), oldBytes);
  // A successful run leaves no file at the name written beside the target.
  EXPECT_FALSE(QFileInfo::exists(path("target._")));

  // The same for a rendered picture.
  const QString png = path("page.png");
  ASSERT_TRUE(Put(png, "old picture"));
  ASSERT_EQ(::link(QFile::encodeName(png).constData(), QFile::encodeName(path("link.png")).constData()), 0);
  // Renders page 1 of the old project to page.png, over the "old picture" file.
  const TCliRun render = RunCli({QStringLiteral("render"), path("old.mvdsk"), QStringLiteral("--page"),
                                 QStringLiteral("1"), QStringLiteral("-o"), png});
  ASSERT_EQ(render.Exit, 0) << render.Err.toStdString();
  EXPECT_FALSE(QImage(png).isNull());
  EXPECT_EQ(Slurp(path("link.png")), QByteArray("old picture"));
  // Only page.png matches, so no temporary file with that prefix is left.
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("page.png*")}, QDir::Files),
            QStringList{QStringLiteral("page.png")});
}

// ---- the offscreen page renderer ----

TEST(PageRender, SizeFromTheWindowAndLimits) {
  // Both 696 × 480 frames lose 16 × 51 alike. Frames larger than 10 × 10, and sizes of zero or
  // below, clamp to 1 × 1. A width of 16384 is accepted and 16385 refused. 9000 × 9000 keeps each
  // side within the limit but is refused for its 81 million pixels.
  const struct {
    int Width, Height;
    TFormBorderStyle Border;
    QSize Expected;  // empty: refused
  } cases[] = {
      {696, 480, TFormBorderStyle::bsSizeable, {680, 429}},
      {696, 480, TFormBorderStyle::bsToolWindow, {680, 429}},
      {300, 200, TFormBorderStyle::bsNone, {300, 200}},
      {10, 10, TFormBorderStyle::bsSingle, {1, 1}},
      {-5, 0, TFormBorderStyle::bsNone, {1, 1}},
      {16384, 300, TFormBorderStyle::bsNone, {16384, 300}},
      {16385, 300, TFormBorderStyle::bsNone, {}},
      {9000, 9000, TFormBorderStyle::bsNone, {}},  // 81 megapixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    TPageData page;
    InitForm(page, QStringLiteral("Sized"));
    page.Width = c.Width;
    page.Height = c.Height;
    page.BorderStyle = c.Border;
    if (c.Expected.isValid()) {
      EXPECT_EQ(RenderedPageSize(page), c.Expected);
      // Above a million pixels only the computed size is compared, so 16384 × 300 is not drawn.
      if (qint64(c.Expected.width()) * c.Expected.height() > 1000000) continue;  // sizes only
    }
    QString error;
    // A refused page must yield a null image with an error message, which the else branch checks.
    const QImage image = RenderPage(page, TRenderOptions{}, &error);
    if (c.Expected.isValid()) {
      EXPECT_EQ(image.size(), c.Expected) << error.toStdString();
    } else {
      EXPECT_TRUE(image.isNull());
      EXPECT_TRUE(error.contains(QStringLiteral("too large to draw"))) << error.toStdString();
      // Shrunk, it is still drawn at design size first, so the limit holds the same.
      TRenderOptions shrunk;
      // A quarter scale does not help, because the page is still refused.
      shrunk.Scale = 0.25;
      EXPECT_TRUE(RenderPage(page, shrunk, &error).isNull());
      EXPECT_TRUE(error.contains(QStringLiteral("too large to draw"))) << error.toStdString();
    }
  }
}

// A page in one plain colour with a menu bar, a status bar and a windowless object without a
// picture: the strips take their places, the object shows only on the editing canvas, and every
// control is gone afterwards.
TEST(PageRender, LayoutModesAndRelease) {
  const QRgb green = qRgb(0, 200, 0);
  TPageData page;
  InitForm(page, QStringLiteral("Plain"));
  page.BorderStyle = TFormBorderStyle::bsNone;
  page.Width = 300;
  page.Height = 200;
  // The panel's colour. With bsNone there is no frame, so the picture is the full 300 × 200.
  static_cast<TPanelPayload&>(*page.PanelObject->Payload).Color = 0x00C800;
  // An image object with no picture, at 100, 60 in the panel and sized 50 × 40 below.
  PAuObject image = AddNewObject(*page.PanelObject, otImage, 100, 60);
  ASSERT_TRUE(image);
  image->Width = 50;
  image->Height = 40;

  QString error;
  const QImage bare = RenderPage(page, TRenderOptions{}, &error);
  ASSERT_EQ(bare.size(), QSize(300, 200)) << error.toStdString();
  // With default options each of the 60000 pixels is the panel's green: the picture-less image
  // draws nothing, and there is no menu or status bar yet.
  EXPECT_EQ(CountColor(bare, green), 300 * 200);

  page.MainMenu.resize(2);
  page.MainMenu[0].Caption = QStringLiteral("&File");
  page.MainMenu[1].Caption = QStringLiteral("Hidden");
  // Hidden, so the menu bar holds one visible caption.
  page.MainMenu[1].Visible = false;
  page.StatusBar.Panels = {{taLeftJustify, QStringLiteral("Ready"), 100}};
  page.StatusBar.Height = 23;
  for (const bool live : {true, false}) {
    SCOPED_TRACE(live ? "live" : "editing");
    TRenderOptions options;
    options.Live = live;
    const QImage full = RenderPage(page, options, &error);
    ASSERT_EQ(full.size(), QSize(300, 200)) << error.toStdString();
    int menu = 0;
    while (menu < 200 && full.pixel(150, menu) != green) ++menu;
    EXPECT_GT(menu, 10);
    EXPECT_LT(menu, 40);
    // The panel reaches exactly to the status bar.
    EXPECT_EQ(full.pixel(150, 200 - 24), green);
    for (int y = 200 - 23; y < 200; ++y) EXPECT_NE(full.pixel(150, y), green) << y;
    // The image's box, in panel coordinates below the menu bar.
    const int outline = CountColor(full.copy(100, menu + 60, 50, 40), qRgb(0x80, 0x80, 0x80));
    if (live) {
      EXPECT_EQ(outline, 0);
    } else {
      EXPECT_GT(outline, 50);
    }
  }
  std::vector<const TAuObject*> all{page.PanelObject.get(), image};
  // After rendering, neither the panel nor the image keeps a control.
  for (const TAuObject* o : all) EXPECT_TRUE(o->Control.isNull()) << o->ObjectName.toStdString();
}

// A page already shown elsewhere keeps its controls: the picture is drawn from a copy.
TEST(PageRender, PageShownElsewhereKeepsItsControls) {
  auto page = MakeAboutPage();
  QWidget window;
  TControlContext context;
  // The page gets real controls in a window before it is rendered.
  ASSERT_TRUE(CreateObjectControl(*page->PanelObject, &window, context));
  QObject* control = page->PanelObject->Control.data();
  ASSERT_TRUE(control);
  QString error;
  // The About page is 420 × 300 less its frame, as in the all-pages test.
  EXPECT_EQ(RenderPage(*page, TRenderOptions{}, &error).size(), QSize(420 - 16, 300 - 51)) << error.toStdString();
  // The panel keeps the very same control, and its first child still has one, so the rendering
  // used a copy.
  EXPECT_EQ(page->PanelObject->Control.data(), control);
  EXPECT_EQ(page->PanelObject->Objects.front()->Control.isNull(), false);
}

}  // namespace
