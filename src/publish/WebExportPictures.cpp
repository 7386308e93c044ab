#include "publish/WebExportPictures.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Pixels kept to compare pictures whose hashes meet; past this, a new picture is told apart by its
// hash alone and gets a file of its own when the hash meets another's.
constexpr qint64 KeptBytesLimit = 256ll << 20;
// Pictures waiting for a worker; past this the interface thread encodes too, so memory stays bounded.
constexpr qint64 QueuedBytesLimit = 96ll << 20;

// A fast 64-bit hash of the pixels (the file name); the same on every run and machine of one byte
// order. Meeting hashes are settled by comparing the pixels.
class TPixelHash {
 public:
  void Add(const uchar* data, qsizetype size) {
    while (size >= 8) {
      quint64 word;
      std::memcpy(&word, data, 8);
      Step(word);
      data += 8;
      size -= 8;
    }
    if (size > 0) {
      quint64 word = 0;
      std::memcpy(&word, data, size_t(size));
      Step(word ^ (quint64(size) << 59));
    }
  }
  void Add(quint64 value) { Step(value); }
  quint64 Result() const {
    quint64 h = FHash;
    h ^= h >> 47;
    h *= M;
    h ^= h >> 47;
    return h;
  }

 private:
  static constexpr quint64 M = 0xc6a4a7935bd1e995ull;
  void Step(quint64 word) {
    word *= M;
    word ^= word >> 47;
    word *= M;
    FHash ^= word;
    FHash *= M;
  }

  quint64 FHash = 0x8ebc6af09c88c6e3ull;
};

qsizetype RowBytes(const QImage& image) { return qsizetype(image.width()) * image.depth() / 8; }

quint64 HashOf(const QImage& image) {
  TPixelHash hash;
  hash.Add(quint64(image.width()) << 32 | quint64(image.height()));
  hash.Add(quint64(image.format()));
  const qsizetype row = RowBytes(image);
  for (int y = 0; y < image.height(); ++y) hash.Add(image.constScanLine(y), row);
  return hash.Result();
}

bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  const qsizetype row = RowBytes(a);
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(row)) != 0) return false;
  return true;
}

bool AnyVisible(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) return true;
  }
  return false;
}

void PutBe32(QByteArray& out, quint32 v) {
  const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(bytes, 4);
}

void PutChunk(QByteArray& png, const char* type, const char* data, qsizetype size) {
  PutBe32(png, quint32(size));
  const qsizetype start = png.size();
  png.append(type, 4);
  png.append(data, size);
  PutBe32(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start), uInt(size + 4))));
}

// What the encoder needs to know of a picture: whether it is opaque all over, and whether it is
// mostly runs of one colour (drawn text, shapes and flat fills), which deflate best unfiltered,
// rather than photographs and gradients, which deflate best with the "Paeth" filter.
struct TPictureTraits {
  bool Opaque = true;
  bool Flat = false;
};

TPictureTraits TraitsOf(const QImage& image) {
  TPictureTraits traits;
  qint64 same = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) != 255) traits.Opaque = false;
      if (x > 0 && line[x] == line[x - 1]) ++same;
    }
  }
  traits.Flat = same * 2 >= qint64(image.width()) * image.height();
  return traits;
}

void PaethRow(const uchar* in, const uchar* up, uchar* out, qsizetype bytes, int channels) {
  for (qsizetype i = 0; i < channels; ++i) out[i] = uchar(in[i] - up[i]);
  for (qsizetype i = channels; i < bytes; ++i) {
    const int a = in[i - channels], b = up[i], c = up[i - channels];
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    out[i] = uchar(in[i] - (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
  }
}

// The PNG of a picture (ARGB32 or its premultiplied form): 8-bit RGB when it is opaque all over,
// else RGBA; every row filtered alike (none, or "Paeth", as TraitsOf tells) and the whole deflated at
// zlib's fastest level. Choosing once per picture rather than trying every filter on every row
// makes it several times faster, and the flat pictures of a menu come out smaller too.
QByteArray EncodePng(const QImage& image) {
  const TPictureTraits traits = TraitsOf(image);
  const QImage rows = image.convertToFormat(traits.Opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
  if (rows.isNull() || rows.height() == 0) return {};
  const int channels = traits.Opaque ? 3 : 4;
  const qsizetype rowBytes = qsizetype(rows.width()) * channels;

  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  QByteArray packed(qsizetype(deflateBound(&z, uLong((rowBytes + 1) * rows.height()))), Qt::Uninitialized);
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = uInt(packed.size());
  std::vector<uchar> line(size_t(rowBytes) + 1);
  const std::vector<uchar> zeros(static_cast<size_t>(rowBytes));
  line[0] = traits.Flat ? 0 : 4;
  bool ok = true;
  for (int y = 0; y < rows.height() && ok; ++y) {
    const uchar* in = rows.constScanLine(y);
    if (traits.Flat)
      std::memcpy(line.data() + 1, in, size_t(rowBytes));
    else
      PaethRow(in, y > 0 ? rows.constScanLine(y - 1) : zeros.data(), line.data() + 1, rowBytes, channels);
    z.next_in = line.data();
    z.avail_in = uInt(line.size());
    const bool last = y + 1 == rows.height();
    const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    ok = z.avail_in == 0 && (last ? result == Z_STREAM_END : result == Z_OK);
  }
  const qsizetype packedSize = qsizetype(z.total_out);
  deflateEnd(&z);
  if (!ok) return {};

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(packedSize + 64);
  QByteArray header;
  PutBe32(header, quint32(rows.width()));
  PutBe32(header, quint32(rows.height()));
  header.append(char(8));                      // bits per channel
  header.append(char(traits.Opaque ? 2 : 6));  // RGB or RGBA
  header.append(3, char(0));                   // deflate, the five filters, no interlace
  PutChunk(png, "IHDR", header.constData(), header.size());
  PutChunk(png, "IDAT", packed.constData(), packedSize);
  PutChunk(png, "IEND", nullptr, 0);
  return png;
}

// Encodes a picture and writes its file, removing what was written of it on a failure; the error,
// or "".
QString WritePng(const QImage& image, const QString& path) {
  const QByteArray png = EncodePng(image);
  if (png.isEmpty()) return QStringLiteral("The picture \"%1\" cannot be encoded.").arg(QDir::toNativeSeparators(path));
  // A plain file, not a synced one: the export is one step, and a failure anywhere fails it whole.
  QFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.flush()) return {};
  const QString error =
      QStringLiteral("Unable to write \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString());
  file.close();
  file.remove();
  return error;
}

}  // namespace

TWebPictureFiles::TWebPictureFiles(QString outputFolder) : FOut(std::move(outputFolder)) {
  FPool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

TWebPictureFiles::~TWebPictureFiles() {
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
    FQueue.clear();
    FQueuedBytes = 0;
  }
  FPool.waitForDone();
}

QString TWebPictureFiles::Find(const QImage& image, quint64 hash) const {
  const auto it = FEntries.constFind(hash);
  if (it == FEntries.cend()) return {};
  for (const TEntry& entry : it.value())
    if (!entry.Pixels.isNull() && SamePixels(entry.Pixels, image)) return entry.Name;
  return {};
}

QString TWebPictureFiles::Add(const QImage& source) {
  if (source.isNull()) return {};
  QImage image = source;
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32);
  if (!AnyVisible(image)) return {};

  const quint64 hash = HashOf(image);
  if (QString name = Find(image, hash); !name.isEmpty()) return name;

  // Named for the pixels, so the names do not depend on which worker ends first; a second picture
  // whose hash meets another's is numbered in the order the pictures were drawn.
  std::vector<TEntry>& same = FEntries[hash];
  QString name = QStringLiteral("menu/img/%1").arg(hash, 16, 16, QLatin1Char('0'));
  if (!same.empty()) name += QStringLiteral("-%1").arg(same.size() + 1);
  name += QStringLiteral(".png");
  TEntry entry{QImage(), name};
  if (FKeptBytes + image.sizeInBytes() <= KeptBytesLimit) {
    entry.Pixels = image;
    FKeptBytes += image.sizeInBytes();
  }
  same.push_back(std::move(entry));
  ++FCount;
  Queue({FOrder++, image, QDir(FOut).filePath(name)});
  return name;
}

void TWebPictureFiles::Queue(TJob job) {
  std::unique_lock lock(FMutex);
  FQueuedBytes += job.Image.sizeInBytes();
  FQueue.push_back(std::move(job));
  if (FWorkers < FPool.maxThreadCount()) {
    ++FWorkers;
    FPool.start([this] { Work(); });
  }
  while (FQueuedBytes > QueuedBytesLimit && RunOne(lock)) {
  }
}

bool TWebPictureFiles::RunOne(std::unique_lock<std::mutex>& lock) {
  if (FQueue.empty() || FStopping) return false;
  TJob job = std::move(FQueue.front());
  FQueue.pop_front();
  FQueuedBytes -= job.Image.sizeInBytes();
  ++FRunning;
  lock.unlock();
  const QString error = WritePng(job.Image, job.Path);
  job.Image = QImage();
  lock.lock();
  --FRunning;
  if (!error.isEmpty() && (FErrorOrder < 0 || job.Order < FErrorOrder)) {
    FErrorOrder = job.Order;
    FError = error;
  }
  FIdle.notify_all();
  return true;
}

void TWebPictureFiles::Work() {
  std::unique_lock lock(FMutex);
  while (RunOne(lock)) {
  }
  --FWorkers;
  FIdle.notify_all();
}

bool TWebPictureFiles::Finish(QString& message) {
  std::unique_lock lock(FMutex);
  // The interface thread has nothing else to do meanwhile: it encodes too.
  while (RunOne(lock)) {
  }
  FIdle.wait(lock, [this] { return FQueue.empty() && FRunning == 0; });
  if (FErrorOrder < 0) return true;
  message = FError;
  return false;
}
