// The graphic header's picture decoder: bitmaps and icons into rows of dots,
// headers the decoders would trust refused first.
#include "kktdrv_errors.h"
#include "picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, so 54 goes out as 0x36 0x00; the cast drops whatever lies above each byte.
void put16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A 24-bit bitmap header of w x h (bottom row first), headerSize as given.
Bytes dib(int w, int h, std::uint32_t headerSize = 40) {
  Bytes b;
  put32(b, headerSize);
  put32(b, std::uint32_t(w));
  put32(b, std::uint32_t(h));
  put16(b, 1);
  put16(b, 24);
  // The fields so far take 16 bytes and these zeros 24, so 40 bytes are written whatever
  // headerSize claims. That lets a test lie about the size without moving the pixels.
  for (int i = 0; i < 6; ++i) put32(b, 0);
  return b;
}

// Rows of w pixels, bottom row first; dark(x, y) with y from the top.
template <class Dark>
Bytes pixels(int w, int h, Dark dark) {
  Bytes b;
  // Bitmap rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and get 2 more, 4
  // pixels take 12 and get none.
  const int pad = (4 - (w * 3) % 4) % 4;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) b.push_back(dark(x, y) ? 0 : 255);
    for (int p = 0; p < pad; ++p) b.push_back(0);
  }
  return b;
}

// A 14-byte file header, the 40-byte bitmap header, then the rows. The pixel offset stays 54 even
// when headerSize is false, so that field is the only wrong one.
Bytes bmp(int w, int h, const Bytes& rows, std::uint32_t headerSize = 40) {
  Bytes b{'B', 'M'};
  put32(b, std::uint32_t(14 + 40 + rows.size()));
  put32(b, 0);
  put32(b, 14 + 40);
  Bytes d = dib(w, h, headerSize);
  b.insert(b.end(), d.begin(), d.end());
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

TEST(Picture, ABitmapBecomesRowsOfDotsLeftDotInTheHighBit) {
  const Bytes file = bmp(10, 2, pixels(10, 2, [](int x, int y) { return (y == 0 && x == 0) || (y == 1 && x == 9); }));
  kktdrv::Picture p;
  ASSERT_EQ(kktdrv::decodePicture(file, p), KKT_OK);
  EXPECT_EQ(p.width, 10);
  EXPECT_EQ(p.height, 2);
  // Ten dots need two bytes a row. The top row's dot 0 is 0x80 in its first byte; the second row's
  // dot 9 is the second bit of its second byte, 0x40.
  EXPECT_EQ(p.dots, (Bytes{0x80, 0x00, 0x00, 0x40}));
}

TEST(Picture, AnIconIsReadFromItsBitmap) {
  const int w = 4, h = 4;
  // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
  // height.
  Bytes image = dib(w, h * 2);
  Bytes rows = pixels(w, h, [](int x, int y) { return x == y; });
  image.insert(image.end(), rows.begin(), rows.end());
  image.insert(image.end(), std::size_t(4) * std::size_t(h), 0);  // the mask: all shown
  Bytes file;
  put16(file, 0);
  put16(file, 1);
  put16(file, 1);
  file.insert(file.end(), {std::uint8_t(w), std::uint8_t(h), 0, 0});
  put16(file, 1);
  put16(file, 24);
  put32(file, std::uint32_t(image.size()));
  // The image starts after the 6-byte icon header and one 16-byte directory entry. Adding an entry
  // would move this offset.
  put32(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  kktdrv::Picture p;
  ASSERT_EQ(kktdrv::decodePicture(file, p), KKT_OK);
  EXPECT_EQ(p.dots, (Bytes{0x80, 0x40, 0x20, 0x10}));
}

TEST(Picture, FormatsAndHeadersTheDriverDoesNotTrustAreRefused) {
  const auto white = [](int, int) { return false; };
  struct Case {
    const char* what;
    Bytes file;
    int error;
  };
  Bytes truncated = bmp(8, 8, pixels(8, 8, white));
  // Leaves both headers (54 bytes) and only 6 of the 192 pixel bytes, so the headers alone look
  // right.
  truncated.resize(60);
  const Case cases[] = {
      {"empty", {}, KKT_E_PICTURE_FORMAT},
      {"text", {'h', 'e', 'l', 'l', 'o'}, KKT_E_PICTURE_FORMAT},
      {"metafile", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}, KKT_E_PICTURE_FORMAT},
      {"header size from nowhere", bmp(2, 2, pixels(2, 2, white), 0xFFFF0000u), KKT_E_PICTURE_FORMAT},
      {"truncated rows", truncated, KKT_E_PICTURE_FORMAT},
      {"too wide", bmp(513, 1, pixels(513, 1, white)), KKT_E_PICTURE_SIZE},
      {"too high", bmp(8, 257, pixels(8, 257, white)), KKT_E_PICTURE_SIZE},
      {"no width", bmp(0, 1, {}), KKT_E_PICTURE_FORMAT},
  };
  // The oversized bitmaps carry all their rows, so their dimensions are the only ground for
  // refusal and must give the size error, not the format one.
  for (const Case& c : cases) {
    kktdrv::Picture p;
    EXPECT_EQ(kktdrv::decodePicture(c.file, p), c.error) << c.what;
  }
}

// A missing file and a device that never ends both give the file error, while a null path is an
// argument error.
TEST(Picture, AFileIsRefusedOverItsLimitBeforeItIsRead) {
  kktdrv::Picture p;
  EXPECT_EQ(kktdrv::loadPicture("/no/such/picture.bmp", p), KKT_E_FILE);
  EXPECT_EQ(kktdrv::loadPicture("/dev/zero", p), KKT_E_FILE);  // not a plain file
  EXPECT_EQ(kktdrv::loadPicture(nullptr, p), KKT_E_BAD_ARG);
}

}  // namespace
