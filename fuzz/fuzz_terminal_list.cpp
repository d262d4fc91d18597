// libFuzzer target: any bytes as the terminal window's list file. The lines
// read hold no CR LF, and what is written of them is UTF-8 that reads back
// as the same lines.
#include "FuzzCheck.h"
#include "TerminalList.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList lines = TerminalListLines(bytes);
  for (const QString& line : lines)
    check(!line.contains(QStringLiteral("\r\n")), "a line holds no line end");
  const QByteArray written = TerminalListBytes(lines);
  QStringDecoder utf8(QStringDecoder::Utf8);
  utf8.decode(written);
  check(!utf8.hasError(), "the list is written in UTF-8");
  check(TerminalListLines(written) == lines, "what is written reads back as the same lines");
  return 0;
}
