// The PO reader over arbitrary bytes: it never crashes or hangs, and what it reads writes out as a
// catalogue that reads back to the same entries and writes again to the same bytes.
#include "texts/Po.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TPoFile po;
  QString error;
  if (!ReadPo(bytes, po, error)) {
    if (error.isEmpty()) __builtin_trap();
    return 0;
  }
  const QByteArray written = WritePo(po);
  TPoFile back;
  if (!ReadPo(written, back, error)) __builtin_trap();
  if (back.Entries.size() != po.Entries.size()) __builtin_trap();
  if (WritePo(back) != written) __builtin_trap();
  return 0;
}
