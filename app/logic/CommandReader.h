// The item reader of command files: reads one item at a time from a file
// position, as the first byte of the item decides. Needs only Qt Core.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace cmdblock {

inline constexpr int kMaxFrameRead = 10000;   // bytes read for one frame, line ends too
inline constexpr int kMaxLineRead = 10000;    // bytes of a raw line after its first
inline constexpr int kMaxCommentRead = 5000;  // bytes of a comment up to its closing "!"
inline constexpr int kMaxCommentTail = 1000;  // bytes skipped after it, to its LF
inline constexpr int kMaxNumberRead = 10;     // bytes of a number after its sign

enum class ItemKind {
  End,           // the end of the file
  ReadError,     // the file could not be read
  Comment,       // "!": bytes = the text
  MultiLineOn,   // "+"
  MultiLineOff,  // "-"
  PresetAbort,   // "A" "a"
  PresetRetry,   // "R" "r"
  PresetIgnore,  // "I" "i"
  Frame,         // ">": bytes = STX and the frame
  Nak,           // "?": bytes = 15h
  Delay,         // ":" and a number
  Loop,          // "^" and a number
  WaitLoop,      // "~" and a number
  LoopEnd,       // "."
  Raw,           // any other first byte: bytes = the line without its LF
};

struct Item {
  ItemKind kind = ItemKind::End;
  // What the item carries, cut at its first 00h; for a number its digits.
  QByteArray bytes;
  // A number's value; -1 when its digits do not convert (none, or above
  // 2147483647).
  qint64 number = -1;
  // File position just after the item's first byte (for a frame: after ">").
  qint64 start = 0;
};

class CommandReader {
public:
  explicit CommandReader(QIODevice& file) : file_(file) {}

  Item next();
  // A frame read from the current position, as if a ">" stood just before it.
  Item frame();

  // "+" and "-" set it as they are read: no LF ends a frame while it is on.
  bool multiLine() const { return multiLine_; }

  qint64 pos() const;
  // A position beyond the end is the end.
  void seek(qint64 pos);
  QString errorString() const;

private:
  static constexpr int kEof = -1;
  static constexpr int kError = -2;
  int get();
  Item comment(qint64 start);
  // The decimal number after ":", "^" or "~".
  Item ReadCmdNumber(ItemKind kind, qint64 start);
  Item raw(char first, qint64 start);

  QIODevice& file_;
  bool multiLine_ = false;
};

}  // namespace cmdblock
