#include "picture.h"

#include "kktdrv_errors.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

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

// The decoders' library is opened at the first picture, not with the
// driver: it and the libraries under it would cost every start-up of a
// program that links the driver.
struct Pixbuf {
  decltype(&gdk_pixbuf_loader_new_with_type) loaderNew;
  decltype(&gdk_pixbuf_loader_set_size) loaderSetSize;
  decltype(&gdk_pixbuf_loader_write) loaderWrite;
  decltype(&gdk_pixbuf_loader_close) loaderClose;
  decltype(&gdk_pixbuf_loader_get_pixbuf) loaderPixbuf;
  decltype(&gdk_pixbuf_get_colorspace) colorspace;
  decltype(&gdk_pixbuf_get_bits_per_sample) bitsPerSample;
  decltype(&gdk_pixbuf_get_n_channels) channels;
  decltype(&gdk_pixbuf_get_width) width;
  decltype(&gdk_pixbuf_get_height) height;
  decltype(&gdk_pixbuf_get_has_alpha) hasAlpha;
  decltype(&gdk_pixbuf_get_rowstride) rowstride;
  decltype(&gdk_pixbuf_read_pixels) pixels;
  decltype(&g_object_unref) unref;
  decltype(&g_clear_error) clearError;
  decltype(&g_signal_connect_data) connect;
};

// nullptr when the library or one of its functions is missing.
const Pixbuf* pixbuf() {
  static const Pixbuf* const api = []() -> const Pixbuf* {
    void* lib = ::dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Pixbuf p;
    bool all = true;
    auto take = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
      all = all && fn;
    };
    take(p.loaderNew, "gdk_pixbuf_loader_new_with_type");
    take(p.loaderSetSize, "gdk_pixbuf_loader_set_size");
    take(p.loaderWrite, "gdk_pixbuf_loader_write");
    take(p.loaderClose, "gdk_pixbuf_loader_close");
    take(p.loaderPixbuf, "gdk_pixbuf_loader_get_pixbuf");
    take(p.colorspace, "gdk_pixbuf_get_colorspace");
    take(p.bitsPerSample, "gdk_pixbuf_get_bits_per_sample");
    take(p.channels, "gdk_pixbuf_get_n_channels");
    take(p.width, "gdk_pixbuf_get_width");
    take(p.height, "gdk_pixbuf_get_height");
    take(p.hasAlpha, "gdk_pixbuf_get_has_alpha");
    take(p.rowstride, "gdk_pixbuf_get_rowstride");
    take(p.pixels, "gdk_pixbuf_read_pixels");
    take(p.unref, "g_object_unref");
    take(p.clearError, "g_clear_error");
    take(p.connect, "g_signal_connect_data");
    return all ? &p : nullptr;
  }();
  return api;
}

struct Unref {
  void operator()(void* p) const { pixbuf()->unref(p); }
};

struct Prepared {
  bool tooLarge = false;
};

// Refuses a picture too large before its pixels are allocated.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  if (width > 0 && width <= kMaxPictureWidth && height > 0 && height <= kMaxPictureHeight) return;
  static_cast<Prepared*>(data)->tooLarge = true;
  pixbuf()->loaderSetSize(loader, 1, 1);
}

}  // namespace

int decodePicture(std::span<const std::uint8_t> bytes, Picture& out) {
  const Format* format = formatOf(bytes);
  if (!format) return KKT_E_PICTURE_FORMAT;
  if (int rc = format->check(bytes)) return rc;
  const Pixbuf* const api = pixbuf();
  if (!api) return KKT_E_PICTURE_FORMAT;  // no decoders: no format is known
  GError* error = nullptr;
  std::unique_ptr<GdkPixbufLoader, Unref> loader(api->loaderNew(format->loader, &error));
  if (!loader) {
    api->clearError(&error);
    return KKT_E_PICTURE_FORMAT;
  }
  Prepared prepared;
  api->connect(loader.get(), "size-prepared", G_CALLBACK(onSizePrepared), &prepared, nullptr,
               GConnectFlags(0));
  bool ok = api->loaderWrite(loader.get(), bytes.data(), bytes.size(), &error);
  api->clearError(&error);
  ok = api->loaderClose(loader.get(), &error) && ok;
  api->clearError(&error);
  if (prepared.tooLarge) return KKT_E_PICTURE_SIZE;
  GdkPixbuf* image = ok ? api->loaderPixbuf(loader.get()) : nullptr;
  if (!image || api->colorspace(image) != GDK_COLORSPACE_RGB || api->bitsPerSample(image) != 8 ||
      api->channels(image) < 3)
    return KKT_E_PICTURE_FORMAT;
  const int w = api->width(image), h = api->height(image);
  if (w < 1 || w > kMaxPictureWidth || h < 1 || h > kMaxPictureHeight) return KKT_E_PICTURE_SIZE;
  const int channels = api->channels(image);
  const bool alpha = api->hasAlpha(image);
  const int stride = api->rowstride(image);
  const guint8* pixels = api->pixels(image);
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
