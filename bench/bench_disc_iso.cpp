// menuvia-cli iso of a project folder against xorriso -as mkisofs -R -J -o of the same folder: both
// are real processes writing a real image. The folder is made at run time: a project file, the
// menu built into it once (so both images hold the same files), a few large media files, many
// medium and small ones, all of incompressible content. --data_mb=N sets its size (default 1024).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/Globals.h"
#include "model/ProjectFile.h"

namespace {

qint64 DataMegabytes = 1024;

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "bench_disc_iso: %s\n", qPrintable(why));
  std::exit(1);
}

void WriteRandom(const QString& file, qint64 size, quint64& seed) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot write ") + file);
  QByteArray chunk(1024 * 1024, Qt::Uninitialized);
  for (qint64 left = size; left > 0;) {
    auto* words = reinterpret_cast<quint64*>(chunk.data());
    for (qsizetype i = 0; i < chunk.size() / 8; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      words[i] = seed;
    }
    const qint64 n = std::min<qint64>(left, chunk.size());
    if (f.write(chunk.constData(), n) != n) Fail(QStringLiteral("cannot write ") + file);
    left -= n;
  }
}

double Run(const QString& program, const QStringList& args, const QString& output) {
  QFile::remove(output);
  QProcess process;
  const auto t0 = std::chrono::steady_clock::now();
  process.start(program, args);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    Fail(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  QFile::remove(output);
  return seconds;
}

struct Fixture {
  QTemporaryDir Dir;
  QString Folder, ProjectFile, Output;
  qint64 Bytes = 0;

  Fixture() {
    if (!Dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    Folder = Dir.filePath(QStringLiteral("project"));
    Output = Dir.filePath(QStringLiteral("out.iso"));
    QDir().mkpath(Folder + QStringLiteral("/media"));
    QDir().mkpath(Folder + QStringLiteral("/docs/pages"));
    ResetProject(true);
    TError error;
    ProjectFile = Folder + QStringLiteral("/autorun.mvdsk");
    if (!SaveProjectToFile(ProjectFile, QString(), error)) Fail(error.Message());
    ResetProject(false);
    // About half in four large files, a third in medium ones, the rest in small ones.
    quint64 seed = 0x9E3779B97F4A7C15ull;
    const qint64 total = DataMegabytes * 1024 * 1024;
    for (int i = 0; i < 4; ++i) Add(QStringLiteral("/media/video%1.mp4").arg(i), total / 8, seed);
    const qint64 medium = 1024 * 1024;
    for (int i = 0; i < total / 3 / medium; ++i) Add(QStringLiteral("/docs/doc%1.pdf").arg(i), medium, seed);
    const qint64 small = 12 * 1024;
    for (int i = 0; Bytes < total; ++i) Add(QStringLiteral("/docs/pages/page%1.html").arg(i), small, seed);
    // The menu built into the folder, as publishing leaves it: both images then hold the same files.
    QProcess build;
    build.start(QStringLiteral(MENUVIA_CLI_BINARY),
                {QStringLiteral("build"), ProjectFile, QStringLiteral("--player"), QStringLiteral(MENUVIA_PLAYER)});
    if (!build.waitForFinished(-1) || build.exitCode() != 0) Fail(QStringLiteral("menuvia-cli build failed"));
    // Both read their input from memory from the first timed run on.
    MenuviaCli();
    Xorriso();
  }
  void Add(const QString& name, qint64 size, quint64& seed) {
    WriteRandom(Folder + name, size, seed);
    Bytes += size;
  }
  double MenuviaCli() {
    return Run(QStringLiteral(MENUVIA_CLI_BINARY),
               {QStringLiteral("iso"), ProjectFile, QStringLiteral("-o"), Output, QStringLiteral("--player"),
                QStringLiteral(MENUVIA_PLAYER)},
               Output);
  }
  double Xorriso() {
    return Run(QStringLiteral("xorriso"),
               {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"), QStringLiteral("-R"),
                QStringLiteral("-J"), QStringLiteral("-o"), Output, Folder},
               Output);
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

// Both in turn within each iteration, the order alternating, so the ratio compares like with like.
void BM_IsoRatio(benchmark::State& state) {
  Fixture& f = TheFixture();
  double xorriso = 0, menuvia = 0;
  bool menuviaFirst = false;
  for (auto _ : state) {
    if (menuviaFirst) menuvia += f.MenuviaCli();
    xorriso += f.Xorriso();
    if (!menuviaFirst) menuvia += f.MenuviaCli();
    menuviaFirst = !menuviaFirst;
  }
  state.counters["menuvia_over_xorriso"] = menuvia / xorriso;
  state.counters["xorriso_s"] = xorriso / double(state.iterations());
  state.counters["menuvia_s"] = menuvia / double(state.iterations());
  state.counters["data_mb"] = double(f.Bytes) / (1024 * 1024);
}
BENCHMARK(BM_IsoRatio)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
  // Our own option, taken out before the benchmark library sees the command line.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data_mb=", 10) == 0)
      DataMegabytes = std::max(1LL, std::atoll(argv[i] + 10));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
