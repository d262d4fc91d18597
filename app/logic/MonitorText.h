// Monitor mode's text as the program reads it: the exchange state, arming
// the matcher for a command, the receive pump's handling of received text
// (line ends, the register's cursor sequences) and the line matcher, which
// recognises the echo, the answer and the prompt and starts and ends the
// capture of an Intel-HEX upload. The terminal list and the capture file
// sit behind MonitorSink, so this needs no windows.
#pragma once

#include "IntelHex.h"  // kHexEndRecord

#include <QByteArray>
#include <QString>

// The state of the current monitor exchange; all false, empty or 0 at first.
struct MonitorState {
  bool WaitEcho = false;    // the echo of the last command not seen yet
  bool WaitAnswer = false;  // the echo seen, the expected answer not
  bool Done = false;        // the exchange has ended (failed while a wait flag is set)
  bool Capture = false;     // complete lines go to the capture file
  QString EchoMarker;
  QString Expected;         // "..." (kCaptureMarker) starts a capture
  QString CurrentLine;      // not yet ended by CR
  int SkipCount = 0;        // bytes still to drop after an Esc
  int CursorBack = 0;       // the cursor's distance left of the line's end
  bool CloseWhenDone = false;
  QString AreaName;
  bool Jumper = false;      // monitor mode entered by the jumper: no "Q" on leaving
  // The capture began on a line not yet complete: that line, the marker's,
  // is not written when its CR comes.
  bool MarkerLineOpen = false;
  // A HEX load: its "..." answer starts no capture (the file is being read).
  bool Loading = false;
  // The register's "ERROR: ..." line that refused the command (empty: none).
  QString Refusal;
  // The link's message when a read or write failed (empty: the link is up).
  QString LinkError;
};

inline constexpr char kMonitorPrompt[] = "->";
inline constexpr char kCaptureMarker[] = "...";
// How the register's line begins when it refuses a command.
inline constexpr char kMonitorRefusal[] = "ERROR";

// The terminal list and the capture file.
class MonitorSink {
public:
  virtual ~MonitorSink() = default;
  // The last item of the list becomes text (the first item when it is empty).
  virtual void showLine(const QString& text) = 0;
  // An empty item after the last.
  virtual void newLine() = 0;
  // Writes a captured line (its CR and an LF after it); false when the write
  // failed.
  virtual bool writeCaptured(const QString& lineWithCr) = 0;
  // After a good write of a line of this length (its CR counted).
  virtual void captured(int length) = 0;
  // The write failed (Capture is cleared already).
  virtual void captureFailed() = 0;
  // The end record arrived (Capture is cleared already).
  virtual void captureEnded() = 0;
};

// FindString's first three steps: the state armed for command and expected
// (the command is then sent as it is); Refusal and LinkError emptied.
void ArmMonitorExchange(MonitorState& s, const QString& command, const QString& expected);

// The received text (already decoded), byte by byte: LF dropped, CR ends a
// line, Esc and the three bytes after it move the cursor one place left;
// the partial line is matched at the end.
void PumpMonitorText(MonitorState& s, const QString& received, MonitorSink& sink);

// Matches one line: complete (ending with CR) or partial. A refusal while
// the exchange waits stands for the echo, and after it no line is the
// answer: the prompt ends the exchange as a failure.
void AddOneStr(MonitorState& s, const QString& text, MonitorSink& sink);

// The 16-byte read's answer after the address: the text after the first
// H4(address) and two blanks, or without its first five characters.
QString MonitorAnswerAfterAddress(const QString& answer, int address);
// The first n "HH " pairs of text as n bytes; a pair that is not hex gives 0.
QByteArray HexPairsToBytes(const QString& text, int n);
// Upper-case hex of value with at least digits digits.
QString HexDigits(qint64 value, int digits);
