// The icon file reader and the PE resource writer on arbitrary bytes. The input is the icon file's
// length in two bytes, the icon file, then the program. A refused update leaves the program as it
// was; an accepted one gives a program whose resources read back with the new group listing the
// icon's images byte for byte, and which takes a second update. The program's bytes also go through
// the ELF reader that leaves out what is never loaded: doing that twice changes nothing more.
#include <cstdint>
#include <set>

#include "publish/PeIcon.h"
#include "publish/PlayerProgram.h"

namespace {
const TPeResource* Find(const std::vector<TPeResource>& list, uint16_t type, const TResourceId& name,
                        uint16_t language) {
  for (const auto& r : list)
    if (r.Type == TResourceId{type, {}} && r.Name == name && r.Language == language) return &r;
  return nullptr;
}

uint16_t U16(const QByteArray& b, qsizetype at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t iconSize = std::min<size_t>(size - 2, size_t(data[0] | data[1] << 8));
  const QByteArray icon(reinterpret_cast<const char*>(data + 2), qsizetype(iconSize));
  const QByteArray original(reinterpret_cast<const char*>(data + 2 + iconSize), qsizetype(size - 2 - iconSize));

  (void)ExecutableFormatOf(original);
  if (const auto loaded = ElfWithoutUnloadedSections(original)) {
    const auto again = ElfWithoutUnloadedSections(*loaded);
    if (!again || *again != *loaded) __builtin_trap();
  }

  std::vector<TIconImage> images;
  QString reason;
  const bool iconOk = ReadIconImages(icon, images, reason);
  if (iconOk == images.empty()) __builtin_trap();

  QByteArray image = original;
  QString error;
  if (!ReplaceMainIconInImage(image, icon, error)) {
    if (image != original || !error.startsWith(IconTexts::ErrorPrefix)) __builtin_trap();
    return 0;
  }
  if (!iconOk) __builtin_trap();
  std::vector<TPeResource> resources;
  if (!ReadPeResources(image, resources, reason)) __builtin_trap();
  const TPeResource* group = Find(resources, RtGroupIcon, {0, IconTexts::MainIconName}, IconTexts::NewLanguage);
  if (!group || group->Data.size() != 6 + 14 * qsizetype(images.size()) || U16(group->Data, 4) != images.size())
    __builtin_trap();
  std::set<uint16_t> ids;
  for (size_t i = 0; i < images.size(); ++i) {
    const qsizetype entry = 6 + 14 * qsizetype(i);
    if (group->Data.mid(entry, 12) != images[i].Entry) __builtin_trap();
    const uint16_t id = U16(group->Data, entry + 12);
    const TPeResource* picture = Find(resources, RtIcon, {id, {}}, IconTexts::NewLanguage);
    if (!picture || picture->Data != images[i].Data || !ids.insert(id).second) __builtin_trap();
  }
  QByteArray again = image;
  if (!ReplaceMainIconInImage(again, icon, error)) __builtin_trap();
  return 0;
}
