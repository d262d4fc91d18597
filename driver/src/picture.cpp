#include "picture.h"

#include "kktdrv_errors.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kktdrv {

namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint16_t(b[at] | b[at + 1] << 8);
}

// A device-independent bitmap's header at `at` (its size field first): one
// of the known sizes, within the bytes, with a palette of at most 256
// colours (KKT_E_PICTURE_FORMAT otherwise) and dimensions the register
// prints (KKT_E_PICTURE_SIZE). The decoders would otherwise take sizes from
// the file as they stand.
int checkDib(std::span<const std::uint8_t> b, std::size_t at, bool inIcon) {
  if (b.size() < at + 16) return KKT_E_PICTURE_FORMAT;
  const std::uint32_t size = le32(b, at);
  std::int64_t w = 0, h = 0;
  if (size == 12) {
    w = le16(b, at + 4);
    h = le16(b, at + 6);
  } else {
    constexpr std::uint32_t kSizes[] = {40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kSizes), std::end(kSizes), size) == std::end(kSizes) || b.size() < at + size)
      return KKT_E_PICTURE_FORMAT;
    const std::uint16_t bits = le16(b, at + 14);
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        le32(b, at + 32) > 256)
      return KKT_E_PICTURE_FORMAT;
    w = std::int32_t(le32(b, at + 4));
    h = std::abs(std::int64_t(std::int32_t(le32(b, at + 8))));
  }
  if (inIcon) h /= 2;  // an icon's bitmap holds its mask below it
  if (w < 1 || h < 1) return KKT_E_PICTURE_FORMAT;
  return w > kMaxPictureWidth || h > kMaxPictureHeight ? KKT_E_PICTURE_SIZE : KKT_OK;
}

int checkBmp(std::span<const std::uint8_t> b) {
  if (b.size() < 30 || le32(b, 10) >= b.size()) return KKT_E_PICTURE_FORMAT;
  if (int rc = checkDib(b, 14, false)) return rc;
  // uncompressed rows must all be there
  if (le32(b, 14) >= 40 && le32(b, 30) == 0) {
    const std::uint64_t w = le32(b, 18), bits = le16(b, 28);
    const std::uint64_t h = std::uint64_t(std::abs(std::int64_t(std::int32_t(le32(b, 22)))));
    if (le32(b, 10) + (w * bits + 31) / 32 * 4 * h > b.size()) return KKT_E_PICTURE_FORMAT;
  }
  return KKT_OK;
}

// An icon's directory and each image it names within the file; the images
// are bitmaps (an icon holding a compressed picture is not read).
int checkIco(std::span<const std::uint8_t> b) {
  constexpr std::size_t kEntry = 16;
  constexpr int kMaxImages = 64;
  if (b.size() < 6) return KKT_E_PICTURE_FORMAT;
  const int count = le16(b, 4);
  const std::size_t directory = 6 + kEntry * std::size_t(count);
  if (count < 1 || count > kMaxImages || b.size() < directory) return KKT_E_PICTURE_FORMAT;
  for (int i = 0; i < count; ++i) {
    const std::size_t e = 6 + kEntry * std::size_t(i);
    const std::uint64_t bytes = le32(b, e + 8), offset = le32(b, e + 12);
    if (offset < directory || offset + bytes > b.size()) return KKT_E_PICTURE_FORMAT;
    if (int rc = checkDib(b, std::size_t(offset), true)) return rc;
  }
  return KKT_OK;
}

struct Format {
  const char* loader;
  int (*check)(std::span<const std::uint8_t>);
};

// The decoder of a format by the file's first bytes; nullptr: not one the
// driver reads (EMF and WMF among them).
const Format* formatOf(std::span<const std::uint8_t> b) {
  static const Format kBmp{"bmp", &checkBmp}, kIco{"ico", &checkIco};
  auto starts = [&](std::initializer_list<std::uint8_t> magic) {
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
  };
  if (starts({'B', 'M'})) return &kBmp;
  if (starts({0x00, 0x00, 0x01, 0x00})) return &kIco;
  return nullptr;
}

struct Unref {
  void operator()(void* p) const { g_object_unref(p); }
};

struct Prepared {
  bool tooLarge = false;
};

// Refuses a picture too large before its pixels are allocated.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  if (width > 0 && width <= kMaxPictureWidth && height > 0 && height <= kMaxPictureHeight) return;
  static_cast<Prepared*>(data)->tooLarge = true;
  gdk_pixbuf_loader_set_size(loader, 1, 1);
}

}  // namespace

int decodePicture(std::span<const std::uint8_t> bytes, Picture& out) {
  const Format* format = formatOf(bytes);
  if (!format) return KKT_E_PICTURE_FORMAT;
  if (int rc = format->check(bytes)) return rc;
  GError* error = nullptr;
  std::unique_ptr<GdkPixbufLoader, Unref> loader(gdk_pixbuf_loader_new_with_type(format->loader, &error));
  if (!loader) {
    g_clear_error(&error);
    return KKT_E_PICTURE_FORMAT;
  }
  Prepared prepared;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(onSizePrepared), &prepared);
  bool ok = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &error);
  g_clear_error(&error);
  ok = gdk_pixbuf_loader_close(loader.get(), &error) && ok;
  g_clear_error(&error);
  if (prepared.tooLarge) return KKT_E_PICTURE_SIZE;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  if (!pixbuf || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_n_channels(pixbuf) < 3)
    return KKT_E_PICTURE_FORMAT;
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  if (w < 1 || w > kMaxPictureWidth || h < 1 || h > kMaxPictureHeight) return KKT_E_PICTURE_SIZE;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  const int rowBytes = (w + 7) / 8;
  out.width = w;
  out.height = h;
  out.dots.assign(std::size_t(rowBytes) * std::size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    const guint8* row = pixels + std::ptrdiff_t(y) * stride;
    for (int x = 0; x < w; ++x) {
      const guint8* p = row + std::ptrdiff_t(x) * channels;
      const int luminance = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
      const bool dark = luminance < 128 && (!alpha || p[3] >= 128);
      if (dark) out.dots[std::size_t(y) * rowBytes + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
  }
  return KKT_OK;
}

int loadPicture(const char* path, Picture& out) {
  if (!path || !*path) return KKT_E_BAD_ARG;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return KKT_E_FILE;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return KKT_E_FILE;
  if (st.st_size < 0 || std::uint64_t(st.st_size) > kMaxPictureFile) return KKT_E_FILE_TOO_LARGE;
  // the file may grow meanwhile: never more than the limit is read
  std::vector<std::uint8_t> bytes(kMaxPictureFile + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return KKT_E_FILE;
    if (n == 0) break;
    got += std::size_t(n);
  }
  if (got > kMaxPictureFile) return KKT_E_FILE_TOO_LARGE;
  bytes.resize(got);
  return decodePicture(bytes, out);
}

}  // namespace kktdrv
