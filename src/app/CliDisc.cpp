// menuvia-cli iso and burn: the finished menu as an ISO image file, or written to a disc. The menu
// is built into a staging folder first, so the project folder stays as it was.
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/CliProject.h"
#include "model/Globals.h"
#include "publish/DiscContent.h"
#include "publish/DiscEngine.h"
#include "publish/DiscTexts.h"
#include "publish/EverySystem.h"
#include "publish/PlayerName.h"
#include "render/StockFonts.h"

namespace {
// The only state the signal handler touches; the job loop in RunJob reads and clears it.
std::atomic<bool> Interrupted{false};
void OnInterrupt(int) { Interrupted = true; }

// From the start of a command: an interrupt (Ctrl+C) aborts the job instead of ending the process,
// which would leave a half-written image behind.
class TInterruptGuard {
 public:
  // The constructor clears any interrupt left from an earlier command, then installs the handler
  // for both signals and keeps the previous handlers to restore.
  TInterruptGuard() {
    Interrupted = false;
    FInt = std::signal(SIGINT, OnInterrupt);
    FTerm = std::signal(SIGTERM, OnInterrupt);
  }
  // As a local in RunIso and RunBurn, the guard restores the previous handlers on every return
  // path, early failures included.
  ~TInterruptGuard() {
    std::signal(SIGINT, FInt);
    std::signal(SIGTERM, FTerm);
  }
  // Copying would restore the saved handlers twice, so copies are forbidden.
  TInterruptGuard(const TInterruptGuard&) = delete;
  TInterruptGuard& operator=(const TInterruptGuard&) = delete;

 private:
  void (*FInt)(int) = SIG_DFL;
  void (*FTerm)(int) = SIG_DFL;
};

// Same rule as in build: only an empty --player falls back to the player beside this executable.
QString ProgramFile(const QString& given) {
  if (!given.isEmpty()) return given;
  return DefaultPlayerProgram(QCoreApplication::applicationDirPath());
}

// The options both commands share.
struct TDiscArguments {
  // Output is used only by iso and Drive only by burn; ParseArguments accepts -o only for iso and
  // --drive only for burn, and requires the matching one.
  QString Project, Output, Label, Drive, Program;
  bool LabelGiven = false;
  // Zero means no speed was asked for; ParseArguments refuses a given value that does not parse or
  // is not above zero.
  double Speed = 0;
  bool Dummy = false;
  bool SelfContained = true;  // what goes to people carries its libraries unless told otherwise
  bool EverySystem = false;   // the web menu and START HERE.html beside the player
};

// Loads and builds the project and lays its disc out; warnings go to err as they come.
bool PrepareImage(const TDiscArguments& a, TDiscEngine& engine, TDiscContent& content,
                  std::unique_ptr<TDataImage>& image, QTextStream& out, QTextStream& err) {
  // Like build, the player is checked before the project is read.
  const QString program = ProgramFile(a.Program);
  if (!QFileInfo(program).isFile()) {
    err << "menuvia-cli: the program to copy, \"" << program << "\", does not exist (name it with --player)\n";
    return false;
  }
  QString error;
  if (!LoadCliProject(a.Project, false, error)) {
    err << "menuvia-cli: cannot read \"" << a.Project << "\": " << error << '\n';
    return false;
  }
  // A JSON project has no file to copy unedited pages from: all its pages are in memory.
  if (std::all_of(Project.Forms.begin(), Project.Forms.end(),
                  [](const auto& f) { return f->FormInfoData.has_value(); }))
    SourceFileName.clear();
  QStringList warnings;
  // Stock fonts are registered only when the every-system content, with its web menu, is made.
  if (a.EverySystem) RegisterStockFonts();
  TWebExportReport report;
  // The engine is loaded only after the content is prepared. Warnings and the web report lines are
  // printed even when preparation fails, so they come before the error.
  const bool prepared = PrepareDiscContent(QFileInfo(a.Project).absoluteFilePath(), program, content, error,
                                           a.SelfContained, &warnings, a.EverySystem, &report);
  for (const QString& warning : warnings) err << "menuvia-cli: warning: " << warning << '\n';
  // What the web menu does differently, as export-web says it.
  for (const QString& line : report.Lines()) out << line << '\n';
  if (!prepared) {
    err << "menuvia-cli: " << error << '\n';
    return false;
  }
  if (!engine.Load()) {
    err << "menuvia-cli: " << DiscTexts::CreateEngineFailed << '\n';
    return false;
  }
  // Err is flushed at once, so a track warning shows up while a long job is still running.
  QObject::connect(&engine, &TDiscEngine::OnTrackFileWarning, [&err](const QString& file, const QString& text) {
    err << "menuvia-cli: warning: " << file << ": " << text << '\n';
    err.flush();
  });
  // The caller owns the image through the unique_ptr; the layout is filled in place through the
  // image.
  image = engine.CreateDataImage();
  TFileLayout& layout = image->FileLayout();
  for (const TDiscRootEntry& e : content.Entries) {
    const QString disc = u'/' + e.Name;
    // Each root entry goes under "/" plus its name. A file or folder that cannot be added is
    // reported, but preparation goes on and still returns true, so the disc is written without it.
    const bool added = e.Folder ? layout.AddLocalFolderTree(e.Path, disc) : layout.AddLocalFile(e.Path, disc);
    if (!added) {
      err << "menuvia-cli: "
          << (e.Folder ? u'"' + QFile::decodeName(e.Path) + u'"' + DiscTexts::FolderNotAddedSuffix
                       : DiscTexts::FileNotAddedPrefix + u'"' + QFile::decodeName(e.Path) + u'"' +
                             DiscTexts::FileNotAddedSuffix)
          << '\n';
    }
  }
  // A given --label wins even when empty: --label "" leaves the volume unlabelled instead of using
  // the content's label.
  image->SetVolumeLabel(a.LabelGiven ? a.Label : content.Label);
  return true;
}

// Runs the started job to its end: a progress line on a terminal, Ctrl+C aborts. The final status.
TWriteStatus RunJob(TDiscEngine& engine, QTextStream& out, QTextStream& err) {
  // The progress line is drawn only on a terminal, so redirected output carries no carriage-return
  // lines.
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  // Stays Error unless a completed, cancelled or error status arrives; only those statuses end the
  // loop.
  TWriteStatus final = TWriteStatus::Error;
  QEventLoop loop;
  QObject context;
  // Every connection is made with context as its receiver, so all of them are cut when context is
  // destroyed on return, and later engine signals never reach lambdas that point at the finished
  // loop or local status.
  QObject::connect(&engine, &TDiscEngine::OnWriteStatus, &context, [&](TWriteStatus status, int percent) {
    if (terminal && (status == TWriteStatus::Writing || status == TWriteStatus::Verifying)) {
      // The trailing spaces cover leftovers from a longer line: after "Writing 100%", "Writing 5%
      // " hides the extra "0%".
      out << '\r' << (status == TWriteStatus::Writing ? "Writing" : "Verifying") << ' ' << percent << "%   ";
      out.flush();
    }
    if (status == TWriteStatus::Completed || status == TWriteStatus::Cancelled || status == TWriteStatus::Error) {
      if (terminal) out << '\n';
      final = status;
      loop.quit();
    }
  });
  // Maps each error kind to its text prefix; any other kind falls to the general write error. The
  // details are joined with "; " on one line.
  QObject::connect(&engine, &TDiscEngine::OnWriteError, &context, [&err](TWriteErrorKind kind, const QStringList& d) {
    const QString prefix = kind == TWriteErrorKind::Device       ? DiscTexts::DeviceError
                           : kind == TWriteErrorKind::OutputFile ? DiscTexts::OutputFileError
                           : kind == TWriteErrorKind::SourceFile ? DiscTexts::SourceFileError
                           : kind == TWriteErrorKind::System     ? DiscTexts::SystemError
                                                                 : DiscTexts::WriteError;
    err << "menuvia-cli: " << prefix << d.join(QStringLiteral("; ")) << '\n';
  });
  // An interrupted job is aborted and ends as cancelled.
  QTimer watch;
  // Polls every 100 ms. The exchange clears the flag, so one Ctrl+C calls Abort once, and a second
  // press aborts again.
  QObject::connect(&watch, &QTimer::timeout, &context, [&engine] {
    if (Interrupted.exchange(false)) engine.Abort();
  });
  watch.start(100);
  // The guard is in place before preparation, so a Ctrl+C pressed while the project was loading is
  // caught here and aborts the job as soon as it starts.
  if (Interrupted.exchange(false)) engine.Abort();
  loop.exec();
  // A cancelled job is reported, and like any status other than completed it makes the caller
  // return 1.
  if (final == TWriteStatus::Cancelled) err << "menuvia-cli: " << DiscTexts::WriteCancelled << '\n';
  return final;
}

// Returns false for a malformed line. Burn-only options given to iso, or -o given to burn, fall
// through to the dash test and are refused.
bool ParseArguments(const QStringList& args, bool burn, TDiscArguments& a) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // An option that needs a value is recognised only when another argument follows; otherwise the
    // dash test below refuses it.
    const bool value = i + 1 < args.size();
    if (!burn && (arg == QLatin1String("-o") || arg == QLatin1String("--output")) && value) {
      a.Output = args[++i];
    } else if (arg == QLatin1String("--label") && value) {
      a.Label = args[++i];
      a.LabelGiven = true;
    } else if (arg == QLatin1String("--player") && value) {
      a.Program = args[++i];
    } else if (burn && arg == QLatin1String("--drive") && value) {
      a.Drive = args[++i];
    } else if (burn && arg == QLatin1String("--speed") && value) {
      bool ok = false;
      a.Speed = args[++i].toDouble(&ok);
      if (!ok || a.Speed <= 0) return false;
    } else if (burn && arg == QLatin1String("--dummy")) {
      a.Dummy = true;
    } else if (arg == QLatin1String("--self-contained")) {
      a.SelfContained = true;
    } else if (arg == QLatin1String("--system-libraries")) {
      a.SelfContained = false;
    } else if (arg == EverySystemTexts::Option) {
      a.EverySystem = true;
    } else if (arg.startsWith(u'-') || !a.Project.isEmpty()) {
      return false;
    } else {
      a.Project = arg;
    }
  }
  // Iso needs a project and -o; burn needs a project and --drive. For example, "burn menu.mnv"
  // alone gives the usage text.
  return !a.Project.isEmpty() && (burn ? !a.Drive.isEmpty() : !a.Output.isEmpty());
}
}  // namespace

int RunIso(const QStringList& args, QTextStream& out, QTextStream& err) {
  TDiscArguments a;
  if (!ParseArguments(args, false, a)) {
    return CliUsage(QStringLiteral("iso"), err);
  }
  const TInterruptGuard interrupts;
  TDiscEngine engine;
  TDiscContent content;
  std::unique_ptr<TDataImage> image;
  if (!PrepareImage(a, engine, content, image, out, err)) return 1;
  // The path is made absolute so the final message names the full path of the image.
  const QString output = QFileInfo(a.Output).absoluteFilePath();
  if (!engine.StartSaveIso(*image, output)) {
    err << "menuvia-cli: " << DiscTexts::IsoNotStarted << '\n';
    return 1;
  }
  // Any status other than completed has already been reported by RunJob, so only the exit status
  // is left to give.
  if (RunJob(engine, out, err) != TWriteStatus::Completed) return 1;
  out << "Wrote " << output << " (" << QFileInfo(output).size() << " bytes)\n";
  return 0;
}

int RunBurn(const QStringList& args, QTextStream& out, QTextStream& err) {
  TDiscArguments a;
  if (!ParseArguments(args, true, a)) {
    return CliUsage(QStringLiteral("burn"), err);
  }
  const TInterruptGuard interrupts;
  TDiscEngine engine;
  TDiscContent content;
  std::unique_ptr<TDataImage> image;
  if (!PrepareImage(a, engine, content, image, out, err)) return 1;
  // Devices are set up only for burn; iso writes the image file without them.
  if (!engine.Initialize(false)) {
    err << "menuvia-cli: " << DiscTexts::DevicesCannotBeInitialized << '\n';
    return 1;
  }
  TDiscDevice* device = engine.AddDrive(a.Drive);
  if (!device || !device->IsWriter()) {
    err << "menuvia-cli: " << DiscTexts::NoCompatibleDevice << " (" << a.Drive << ")\n";
    return 1;
  }
  // Free space is checked before the dummy and speed options, so a disc too small fails even with
  // --dummy.
  const TSpaceCheck check = CheckFreeSpace(device, *image);
  if (!check.Ok) {
    // The engine's message uses CRLF line breaks; they become plain newlines for the terminal.
    err << "menuvia-cli: " << QString(check.Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    return 1;
  }
  if (a.Dummy && !device->CanSimulate()) {
    err << "menuvia-cli: the drive cannot simulate a write (--dummy)\n";
    return 1;
  }
  // Options keep their defaults apart from simulation and, when --speed was given, a speed rounded
  // to the nearest whole value.
  TWriteOptions options;
  options.Simulate = a.Dummy;
  // A speed factor in kB/s: the drive takes the nearest speed it has.
  if (a.Speed > 0) options.Speed = int(a.Speed / device->GetSpeedFactor(1) + 0.5);
  if (!engine.StartWrite(*image, *device, options)) {
    err << "menuvia-cli: " << DiscTexts::WriteNotStarted << '\n';
    return 1;
  }
  if (RunJob(engine, out, err) != TWriteStatus::Completed) return 1;
  // The disc is ejected only after a completed job; a failed or cancelled one leaves it in the
  // drive.
  device->Eject();
  out << (image->WasVerified() ? DiscTexts::WriteAndVerifyComplete : DiscTexts::WriteComplete) << '\n';
  return 0;
}
