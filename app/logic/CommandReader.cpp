/*
 * Splits a command file into items: next() takes one byte, kindOf() turns it into a kind, and the
 * kind picks the routine that reads on from there. The routines share the position in file_, so an
 * item begins where the last one stopped. Items of one byte are finished in next() itself; a "+"
 * or "-" among them switches multiLine_, which frame() looks at later. A read error inside an item
 * drops the bytes gathered so far and gives a bare ReadError item.
 */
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

// What the first byte of an item makes it; any byte not here starts a raw line.
struct FirstByte {
  char byte;
  ItemKind kind;
};
constexpr FirstByte kFirstBytes[] = {
    {'!', ItemKind::Comment},     {'+', ItemKind::MultiLineOn},  {'-', ItemKind::MultiLineOff},
    {'A', ItemKind::PresetAbort}, {'a', ItemKind::PresetAbort},  {'R', ItemKind::PresetRetry},
    {'r', ItemKind::PresetRetry}, {'I', ItemKind::PresetIgnore}, {'i', ItemKind::PresetIgnore},
    {'>', ItemKind::Frame},       {'?', ItemKind::Nak},          {':', ItemKind::Delay},
    {'^', ItemKind::Loop},        {'~', ItemKind::WaitLoop},     {'.', ItemKind::LoopEnd},
};

ItemKind kindOf(int b) {
  for (const FirstByte& f : kFirstBytes)
    if (b == static_cast<unsigned char>(f.byte)) return f.kind;
  return ItemKind::Raw;
}

}  // namespace

int CommandReader::get() {
  char c;
  // The cast keeps byte FFh at 255; as a signed char it would come out as -1 and be taken for
  // kEof.
  if (file_.getChar(&c)) return static_cast<unsigned char>(c);
  return file_.atEnd() ? kEof : kError;
}

qint64 CommandReader::pos() const { return file_.pos(); }

// multiLine_ stays as it is, so jumping over a "+" or "-" does not change the mode.
void CommandReader::seek(qint64 pos) { file_.seek(std::clamp<qint64>(pos, 0, file_.size())); }

QString CommandReader::errorString() const { return file_.errorString(); }

Item CommandReader::next() {
  const int b = get();
  if (b == kEof) return {};
  if (b == kError) return readError();
  const qint64 start = pos();
  const ItemKind kind = kindOf(b);
  switch (kind) {
    case ItemKind::Comment:
      return comment(start);
    case ItemKind::Frame:
      return frame();
    case ItemKind::Delay:
    case ItemKind::Loop:
    case ItemKind::WaitLoop:
      return ReadCmdNumber(kind, start);
    case ItemKind::Raw:
      return raw(char(b), start);
    default:
      break;  // an item of its one byte
  }
  if (kind == ItemKind::MultiLineOn || kind == ItemKind::MultiLineOff)
    multiLine_ = kind == ItemKind::MultiLineOn;
  return {kind, kind == ItemKind::Nak ? QByteArray(1, kNak) : QByteArray(), -1, start};
}

Item CommandReader::frame() {
  Item it{ItemKind::Frame, QByteArray(1, kStx), -1, pos()};
  QByteArray& f = it.bytes;
  for (int n = 0; n < kMaxFrameRead; ++n) {
    const int b = get();
    if (b == kEof) break;
    if (b == kError) return readError();
    // For ">ab<1234" and LF, f holds STX a b ETX 1 2 3 4: eight bytes with the ETX at f[3], so the
    // frame ends. With three check characters the LF is dropped and the next line joins the frame.
    if (b == '\n') {
      // the ETX and exactly four check characters end the frame at its LF
      if (!multiLine_ && f.size() >= 5 && f[f.size() - 5] == kEtx) break;
      continue;
    }
    if (b == '\r') continue;
    f += b == '#' ? kFs : b == '<' ? kEtx : b == '>' ? kStx : char(b);
  }
  // Cut after the loop, so that a zero byte does not stop the reading and the file position still
  // moves past the whole frame.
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
    // "2147483648" has ten digits and converts to qint64, but it is above the limit, so number
    // stays -1.
    if (ok && v <= 2147483647) it.number = v;
  }
  return it;
}

Item CommandReader::raw(char first, qint64 start) {
  Item it{ItemKind::Raw, QByteArray(1, first), -1, start};
  // The rest of a longer line is left for next(), which takes it as a new item.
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
