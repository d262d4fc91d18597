// libFuzzer target: the graphic header's picture decoder on any bytes. A
// picture it takes has its dimensions within the limits and exactly its
// rows of dots.
#include "picture.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kktdrv::Picture p;
  if (kktdrv::decodePicture({data, size}, p) != 0) return 0;
  if (p.width < 1 || p.width > kktdrv::kMaxPictureWidth || p.height < 1 || p.height > kktdrv::kMaxPictureHeight ||
      p.dots.size() != std::size_t((p.width + 7) / 8) * std::size_t(p.height))
    std::abort();
  return 0;
}
