// Shared helpers of the self-contained menu tests: projects built in code or from the demo, menus
// built with the command-line tool, programs run and folders measured and compared.
#pragma once

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "TestPaths.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PageStream.h"
#include "model/PayloadsFading.h"
#include "model/ProjectFile.h"
#include "plugins/BundleLayout.h"
#include "plugins/PluginPaths.h"
#include "publish/ElfFile.h"

namespace BundleTest {

// Built with AddressSanitizer (and UndefinedBehaviorSanitizer with it): every file is bigger and the
// sanitizers' runtimes are among the libraries.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif

inline QByteArray ReadBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct TRun {
  int ExitCode = -1;
  bool Finished = false;
  QString Out, Err;
};

inline TRun RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env = {},
                       int timeoutMs = 300000, const QString& folder = {}) {
  QProcess p;
  if (!env.isEmpty()) p.setProcessEnvironment(env);
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(program, args);
  TRun r;
  r.Finished = p.waitForFinished(timeoutMs);
  if (!r.Finished) {
    p.kill();
    p.waitForFinished();
  }
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.Err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// The program and its engine plugins as a build without debug information copies them (what every
// finished menu carries), so that sizes are those of a real menu; the build's own files when strip
// is missing.
inline QString StrippedProgram() {
  static QTemporaryDir dir;
  static QString program;
  if (program.isEmpty()) {
    const QString file = dir.filePath(QStringLiteral("menuvia-player"));
    const TRun strip = RunProgram(QStringLiteral("strip"), {QStringLiteral("-o"), file, TestPaths::PlayerBinary()});
    program = strip.ExitCode == 0 ? file : TestPaths::PlayerBinary();
    const QDir built(EnginePluginFolders(QString()).last());
    for (const QString& plugin : built.entryList({QStringLiteral("*.so")}, QDir::Files)) {
      QDir(dir.path()).mkpath(EnginePlugins::FolderName);
      RunProgram(
          QStringLiteral("strip"),
          {QStringLiteral("-o"), dir.filePath(EnginePlugins::FolderName + u'/' + plugin), built.filePath(plugin)});
    }
  }
  return program;
}

// Saves Project as folder/autorun.mvdsk and resets the model.
inline QString SaveProject(const QString& folder) {
  const QString file = QDir(folder).filePath(QStringLiteral("autorun.mvdsk"));
  TError error;
  const bool saved = SaveProjectToFile(file, QString(), error);
  EXPECT_TRUE(saved) << error.Message().toStdString();
  ResetProject(false);
  return file;
}

// A one-page project of 640 × 480 pixels named "Bundle test" whose page fill fills in.
inline QString MakeProject(const QString& folder, const std::function<void(TPageData&)>& fill) {
  ResetProject(true);
  const bool designer = IsDesigner;
  IsDesigner = true;
  Project.AppOutputFileName = QStringLiteral("autorun");
  Project.AppTitle = QStringLiteral("Bundle test");
  TPageData page;
  TError error;
  EXPECT_TRUE(LoadFormData(*Project.Forms[0], page, &error));
  page.FormFade = false;
  page.Width = 640;
  page.Height = 480;
  page.Caption = QStringLiteral("Bundle test");
  fill(page);
  EXPECT_TRUE(StoreFormData(page, *Project.Forms[0], &error)) << error.Message().toStdString();
  const QString file = SaveProject(folder);
  IsDesigner = designer;
  return file;
}

inline TAuObject& AddPageObject(TPageData& page, TObjectType kind, const QString& name, QRect bounds) {
  auto o = NewAuObject(kind, name);
  o->Align = alNone;
  o->Left = bounds.x();
  o->Top = bounds.y();
  o->Width = bounds.width();
  o->Height = bounds.height();
  page.PanelObject->Objects.push_back(std::move(o));
  return *page.PanelObject->Objects.back();
}

inline TAuAction Action(TCommandType command, const QString& param1 = {}, const QString& param2 = {}) {
  TAuAction a;
  a.Command = command;
  a.Param1 = param1;
  a.Param2 = param2;
  a.OptionInt = 1;
  return a;
}

inline bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

// The demo project with its files in folder.
inline QString MakeDemoProject(const QString& folder) {
  const QString demo = TestPaths::SourceDir() + QStringLiteral("/examples/demo");
  EXPECT_TRUE(CopyFolder(demo, folder));
  const QString project = QDir(folder).filePath(QStringLiteral("autorun.mvdsk"));
  const TRun load = RunProgram(
      TestPaths::CliBinary(),
      {QStringLiteral("load-json"), QDir(folder).filePath(QStringLiteral("demo.json")), QStringLiteral("-o"), project});
  EXPECT_EQ(load.ExitCode, 0) << load.Err.toStdString();
  QFile::remove(QDir(folder).filePath(QStringLiteral("demo.json")));
  return project;
}

// Builds the project into outputFolder; the player's full name, or empty (with output) on failure.
inline QString BuildMenu(const QString& project, const QString& outputFolder, bool selfContained,
                         QString* output = nullptr) {
  const TRun build = RunProgram(
      TestPaths::CliBinary(),
      {QStringLiteral("build"), project, QStringLiteral("-o"), outputFolder, QStringLiteral("--player"),
       StrippedProgram(), selfContained ? QStringLiteral("--self-contained") : QStringLiteral("--system-libraries")});
  if (output) *output = build.Out + build.Err;
  EXPECT_EQ(build.ExitCode, 0) << (build.Out + build.Err).toStdString();
  return build.ExitCode == 0 ? QDir(outputFolder).filePath(QStringLiteral("autorun")) : QString();
}

inline QString Runtime(const QString& folder) { return BundleFolder(folder); }

// Every file below folder, relative, with its size and modification time.
inline std::map<QString, std::pair<qint64, qint64>> Listing(const QString& folder) {
  std::map<QString, std::pair<qint64, qint64>> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    files[QDir(folder).relativeFilePath(it.filePath())] = {it.fileInfo().size(),
                                                           it.fileInfo().lastModified().toMSecsSinceEpoch()};
  }
  return files;
}

struct TFolderSize {
  qint64 Bytes = 0;
  std::vector<std::pair<qint64, QString>> Largest;  // biggest first
};

inline TFolderSize FolderSize(const QString& folder, size_t largest = 10) {
  TFolderSize size;
  for (const auto& [path, info] : Listing(folder)) {
    size.Bytes += info.first;
    size.Largest.emplace_back(info.first, path);
  }
  std::sort(size.Largest.begin(), size.Largest.end(), std::greater<>());
  if (size.Largest.size() > largest) size.Largest.resize(largest);
  return size;
}

// The ELF files of a menu's folder (player, engine plugins, runtime), relative.
inline QStringList ElfFiles(const QString& folder) {
  QStringList files;
  for (const auto& [path, info] : Listing(folder))
    if (IsElfFile(QDir(folder).filePath(path))) files << path;
  return files;
}

inline bool Near(QColor a, QColor b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// A one-page PDF filled with colour.
inline bool WriteColourPdf(const QString& file, QColor colour) {
  QPdfWriter writer(file);
  writer.setPageSize(QPageSize(QSizeF(120, 90), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  if (!painter.isActive()) return false;
  painter.fillRect(QRect(0, 0, writer.width(), writer.height()), colour);
  return painter.end();
}

// A page with a PDF reader at pdfBox showing a PDF of pdfColour and a web browser at webBox showing
// a local page of webColour, in folder.
inline QString MakeDocumentsProject(const QString& folder, QRect pdfBox, QColor pdfColour, QRect webBox,
                                    QColor webColour, const std::function<void(TPageData&)>& more = {}) {
  EXPECT_TRUE(WriteColourPdf(QDir(folder).filePath(QStringLiteral("doc.pdf")), pdfColour));
  // The page takes its colour only when the engine's locale services answer as they should: names in
  // English, German numbers, collation, line breaking of Thai.
  EXPECT_TRUE(WriteBytes(
      QDir(folder).filePath(QStringLiteral("site/index.htm")),
      "<html><head><meta charset='utf-8'><title>Bundle page</title></head><body style='margin:0'><script>\n"
      "var words = Array.from(new Intl.Segmenter('th', {granularity: 'word'}).segment('\u0e2a\u0e27\u0e31\u0e2a"
      "\u0e14\u0e35\u0e04\u0e23\u0e31\u0e1a'));\n"
      "var ok = new Intl.DisplayNames(['en'], {type: 'region'}).of('DE') === 'Germany' &&\n"
      "  (1234.5).toLocaleString('de-DE') === '1.234,5' && ['b', '\u00e4', 'a'].sort(new Intl.Collator('de').compare)"
      ".join('') === 'a\u00e4b' && words.length === 2;\n"
      "document.body.style.background = ok ? '" +
          webColour.name().toLatin1() + "' : '#000000';\n</script></body></html>"));
  return MakeProject(folder, [&](TPageData& page) {
    auto& pdf = AddPageObject(page, otPDFReader, QStringLiteral("Reader"), pdfBox);
    static_cast<TPDFReaderPayload&>(*pdf.Payload).FileName = QStringLiteral("\\doc.pdf");
    auto& web = AddPageObject(page, otWebBrowser, QStringLiteral("Browser"), webBox);
    auto& w = static_cast<TWebBrowserPayload&>(*web.Payload);
    w.BrowserType = btFile;
    w.URL = QStringLiteral("\\site\\index.htm");
    if (more) more(page);
  });
}

// An X server for one test, on a display it chooses itself. It names the display only once it
// accepts connections: its socket file appears before that, and a client started in between fails.
// It never resets: by default a server starts over when its last client leaves, and a client that
// connects meanwhile (a player, while the test's xdotool polls come and go) is refused.
class TXvfb {
 public:
  bool Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return false;
    FProcess.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1280x800x24")});
    if (!FProcess.waitForStarted()) return false;
    QByteArray number;
    (void)QTest::qWaitFor(
        [&] {
          number += FProcess.readAllStandardOutput();
          return number.contains('\n') || FProcess.state() == QProcess::NotRunning;
        },
        30000);
    if (number.trimmed().isEmpty()) return false;
    Display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
  }
  ~TXvfb() {
    FProcess.terminate();
    if (!FProcess.waitForFinished(5000)) FProcess.kill();
  }
  QString Display;

 private:
  QProcess FProcess;
};

}  // namespace BundleTest
