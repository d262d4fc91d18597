// The graphic header's picture: a file read and decoded (BMP, ICO)
// into rows of dots the register prints.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kktdrv {

inline constexpr std::size_t kMaxPictureFile = 1024 * 1024;  // bytes
inline constexpr int kMaxPictureWidth = 512;                 // dots
inline constexpr int kMaxPictureHeight = 256;

struct Picture {
  int width = 0;
  int height = 0;
  // (width + 7) / 8 bytes a row, top row first; bit 7 is the left dot, a
  // set bit prints (dark pixels; transparent ones stay blank).
  std::vector<std::uint8_t> dots;
};

// Reads the file (refused over kMaxPictureFile before it is read) and
// decodes it; 0 or a driver error code.
int loadPicture(const char* path, Picture& out);
// Decodes picture bytes; 0 or a driver error code.
int decodePicture(std::span<const std::uint8_t> bytes, Picture& out);

}  // namespace kktdrv
