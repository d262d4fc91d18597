// libFuzzer target: the protocol log read as a stream (ProtocolModel::read)
// against the whole file decoded at once and split, and written back.
#include "ProtocolModel.h"

#include <QBuffer>
#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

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
  const int capacity = 1 + data[0] % 64;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  ProtocolModel m;
  m.setCapacity(capacity);
  QBuffer in;
  in.setData(bytes);
  if (!in.open(QIODevice::ReadOnly) || !m.read(in)) std::abort();
  QStringList expected = wholeFile(bytes);
  if (expected.size() > capacity) expected = expected.mid(expected.size() - capacity);
  if (m.lines() != expected) std::abort();

  // written back and read again the same (but a first line that begins
  // with U+FEFF: read again, that is the file's byte order mark)
  if (!m.lines().isEmpty() && m.lines().first().startsWith(QChar(0xFEFF))) return 0;
  QBuffer out;
  if (!out.open(QIODevice::WriteOnly) || !m.write(out)) std::abort();
  ProtocolModel again;
  QBuffer back;
  back.setData(out.data());
  if (!back.open(QIODevice::ReadOnly) || !again.read(back) || again.lines() != m.lines()) std::abort();
  return 0;
}
