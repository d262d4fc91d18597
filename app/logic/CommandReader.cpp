#include "CommandReader.h"

#include "BlockText.h"

#include <QIODevice>
#include <algorithm>

namespace cmdblock {

namespace {

void cutAtZero(QByteArray& bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
}

bool isDigit(int b) { return b >= '0' && b <= '9'; }

Item readError() { return {ItemKind::ReadError, {}, -1, 0}; }

}  // namespace

int CommandReader::get() {
  char c;
  if (file_.getChar(&c)) return static_cast<unsigned char>(c);
  return file_.atEnd() ? kEof : kError;
}

qint64 CommandReader::pos() const { return file_.pos(); }

void CommandReader::seek(qint64 pos) { file_.seek(std::clamp<qint64>(pos, 0, file_.size())); }

QString CommandReader::errorString() const { return file_.errorString(); }

Item CommandReader::next() {
  const int b = get();
  if (b == kEof) return {};
  if (b == kError) return readError();
  const qint64 start = pos();
  switch (b) {
    case '!': return comment(start);
    case '+': multiLine_ = true; return {ItemKind::MultiLineOn, {}, -1, start};
    case '-': multiLine_ = false; return {ItemKind::MultiLineOff, {}, -1, start};
    case 'A': case 'a': return {ItemKind::PresetAbort, {}, -1, start};
    case 'R': case 'r': return {ItemKind::PresetRetry, {}, -1, start};
    case 'I': case 'i': return {ItemKind::PresetIgnore, {}, -1, start};
    case '>': return frame();
    case '?': return {ItemKind::Nak, QByteArray(1, kNak), -1, start};
    case ':': return ReadCmdNumber(ItemKind::Delay, start);
    case '^': return ReadCmdNumber(ItemKind::Loop, start);
    case '~': return ReadCmdNumber(ItemKind::WaitLoop, start);
    case '.': return {ItemKind::LoopEnd, {}, -1, start};
    default: return raw(char(b), start);
  }
}

Item CommandReader::frame() {
  Item it{ItemKind::Frame, QByteArray(1, kStx), -1, pos()};
  QByteArray& f = it.bytes;
  for (int n = 0; n < kMaxFrameRead; ++n) {
    const int b = get();
    if (b == kEof) break;
    if (b == kError) return readError();
    if (b == '\n') {
      // the ETX and exactly four check characters end the frame at its LF
      if (!multiLine_ && f.size() >= 5 && f[f.size() - 5] == kEtx) break;
      continue;
    }
    if (b == '\r') continue;
    f += b == '#' ? kFs : b == '<' ? kEtx : b == '>' ? kStx : char(b);
  }
  cutAtZero(f);
  return it;
}

Item CommandReader::comment(qint64 start) {
  Item it{ItemKind::Comment, {}, -1, start};
  for (int n = 0; n < kMaxCommentRead; ++n) {
    const int b = get();
    if (b == kError) return readError();
    if (b == kEof || b == '!') break;
    it.bytes += char(b);
  }
  for (int n = 0; n < kMaxCommentTail; ++n) {  // the rest of the line
    const int b = get();
    if (b == kError) return readError();
    if (b == kEof || b == '\n') break;
  }
  cutAtZero(it.bytes);
  return it;
}

// The digits up to the first byte that is none (consumed); CR is skipped.
Item CommandReader::ReadCmdNumber(ItemKind kind, qint64 start) {
  Item it{kind, {}, -1, start};
  for (int n = 0; n < kMaxNumberRead; ++n) {
    const int b = get();
    if (b == kError) return readError();
    if (b == '\r') continue;
    if (!isDigit(b)) break;  // the end of the file too
    it.bytes += char(b);
  }
  if (!it.bytes.isEmpty()) {
    bool ok = false;
    const qint64 v = it.bytes.toLongLong(&ok);
    if (ok && v <= 2147483647) it.number = v;
  }
  return it;
}

Item CommandReader::raw(char first, qint64 start) {
  Item it{ItemKind::Raw, QByteArray(1, first), -1, start};
  for (int n = 0; n < kMaxLineRead; ++n) {
    const int b = get();
    if (b == kError) return readError();
    if (b == kEof || b == '\n') break;
    if (b == '\r') continue;
    it.bytes += char(b);
  }
  cutAtZero(it.bytes);
  return it;
}

}  // namespace cmdblock
