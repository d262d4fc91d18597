// libFuzzer target: the exchange log loader. Any bytes read as at most the
// model's capacity of lines, none holding a line end, the last lines of the
// whole file decoded at once and split; written and read again, the lines
// are the same.
#include "FuzzCheck.h"
#include "ProtocolModel.h"

#include <QBuffer>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

using fuzzcheck::check;

namespace {

// The log as a whole: UTF-8 when all of it is (a byte order mark dropped),
// else CP1251; lines at LF, one CR before it dropped, no line after a last LF.
QStringList wholeFile(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QStringDecoder("windows-1251").decode(bytes);
  QStringList lines = text.split(u'\n');
  if (lines.last().isEmpty()) lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith(u'\r')) l.chop(1);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  QBuffer in(&bytes);
  check(in.open(QIODevice::ReadOnly), "the buffer opens");
  ProtocolModel model;
  model.setCapacity(1 + data[0] % 64);
  check(model.read(in), "a buffer reads");
  check(model.rowCount() <= model.capacity(), "no more lines than the capacity");
  const QStringList lines = model.lines();
  for (const QString& l : lines) check(!l.contains(u'\n'), "a line holds no line end");
  QStringList whole = wholeFile(bytes);
  if (whole.size() > model.capacity()) whole = whole.mid(whole.size() - model.capacity());
  check(lines == whole, "read as a stream as the whole file at once");

  QByteArray saved;
  QBuffer out(&saved);
  check(out.open(QIODevice::WriteOnly), "the buffer opens");
  check(model.write(out), "the lines are written");
  out.close();
  QBuffer again(&saved);
  check(again.open(QIODevice::ReadOnly), "the buffer opens");
  ProtocolModel back;
  back.setCapacity(model.capacity());
  check(back.read(again), "the written lines read");
  check(back.lines() == lines, "the lines read back the same");
  return 0;
}
