#include "picture.h"

#include "kktdrv.h"
#include "kktdrv_errors.h"
#include "session.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>

namespace kktdrv {

namespace {

// The decoder of a format by the file's first bytes; nullptr: not one the
// driver reads (EMF among them).
const char* formatOf(std::span<const std::uint8_t> b) {
  auto starts = [&](std::initializer_list<std::uint8_t> magic) {
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
  };
  if (starts({'B', 'M'})) return "bmp";
  if (starts({0x00, 0x00, 0x01, 0x00})) return "ico";
  if (starts({0xD7, 0xCD, 0xC6, 0x9A}) || starts({0x01, 0x00, 0x09, 0x00}) ||
      starts({0x02, 0x00, 0x09, 0x00}))
    return "wmf";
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
  const char* format = formatOf(bytes);
  if (!format) return KKT_E_PICTURE_FORMAT;
  GError* error = nullptr;
  std::unique_ptr<GdkPixbufLoader, Unref> loader(gdk_pixbuf_loader_new_with_type(format, &error));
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

extern "C" int DownloadGraphHeader(const char* path) {
  kktdrv::Session& s = kktdrv::Session::get();
  kktdrv::Picture picture;
  if (int rc = kktdrv::loadPicture(path, picture)) return s.fail(rc);
  const std::array<kktdrv::Arg, 3> args = {
      kktdrv::Arg::word(picture.width), kktdrv::Arg::word(picture.height),
      kktdrv::Arg::binary(picture.dots.data(), std::int32_t(picture.dots.size()))};
  return kktdrv::runCommand(kktdrv::code::DownloadGraphHeader, args);
}
