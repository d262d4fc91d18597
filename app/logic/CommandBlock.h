// The command-block interpreter: runs a command file item by item, sending
// frames, negative acknowledgements and raw lines through a port and showing
// comments, loop counters, countdowns and errors through a window side. Both
// are small interfaces, so the language runs without a window. Needs only
// Qt Core.
#pragma once

#include "CommandReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTime>
#include <array>

class QIODevice;

namespace cmdblock {

// The run state, one for the program; reset at the start of every run.
struct CommandBlockState {
  static constexpr int kMaxDepth = 100;  // loop levels 1..100

  int Depth = 0;                           // 0 outside every loop
  std::array<int, kMaxDepth + 1> Count{};  // > 0 passes left, < 0 minus a wait's pause, 0 ended
  std::array<qint64, kMaxDepth + 1> LoopStart{};  // where every new pass begins
  std::array<qint64, kMaxDepth + 1> LoopEnd{};    // where reading goes on after the loop; 0 none
  QTime StartTime;
  QElapsedTimer sinceStart;  // the run's age, immune to clock changes
  int Total = 0;             // seconds of the countdown shown
  int Remaining = 0;         // seconds still to count down
  bool Running = false;      // the run stops before its next item once false

  void reset();
};

// What the run asks of the driver.
class CommandPort {
public:
  virtual ~CommandPort() = default;
  // DllComWrite: 0, or the driver's error code. logged: the frame text for
  // the protocol as the driver took it (secrets masked); empty when nothing
  // was sent.
  virtual int comWrite(const QByteArray& frame, QByteArray& logged) = 0;
  // GetAnswer: the last answer's text, empty when there is none.
  virtual QByteArray answer() = 0;
  // A result of comWrite that means the link itself is gone or was never
  // there: the run ends, since nothing more can be sent.
  virtual bool lost(int result) const = 0;
  // WriteComm; false when the port failed.
  virtual bool writeLine(const QByteArray& bytes) = 0;
  // GetDllErrorText.
  virtual QString errorText() = 0;
};

// The answer to a failing frame or negative acknowledgement.
enum class Answer { Ask, Abort, Retry, Ignore };

// What the run shows.
class CommandWindows {
public:
  virtual ~CommandWindows() = default;
  // AddToProtocol with control bytes shown as symbols.
  virtual void protocol(const QByteArray& text) = 0;
  // CommentDlg: the text in the window of a level, the run waits when modal.
  virtual void comment(const QString& text, bool modal, int level) = 0;
  // The countdown of state.Total seconds (from state.Remaining); true when
  // the operator pressed "&Прервать".
  virtual bool countdown() = 0;
  // "Abort, Retry, Ignore" box; any other way of closing it is Ignore.
  virtual Answer askFailure(const QString& text) = 0;
  // An error box with OK.
  virtual void error(const QString& text) = 0;
  // Lets window events run between items (Esc may clear state.Running).
  virtual void events() = 0;
};

class CommandBlockInterpreter {
public:
  CommandBlockInterpreter(CommandBlockState& state, CommandPort& port, CommandWindows& windows)
      : state_(state), port_(port), windows_(windows) {}

  // Frames and raw lines are converted from CP1251 to CP866 before they are
  // sent (FlagOem 0).
  void setToOem(bool on) { toOem_ = on; }

  // Runs the file from its first byte to the end of the run; Running is
  // true meanwhile and false after.
  void run(QIODevice& file);

  // "Время выполнения  -  " shows the run's age so.
  static QString elapsedText(qint64 ms);

private:
  bool item(CommandReader& reader, Item it);
  bool exchange(CommandReader& reader, Item it);
  bool rawLine(const Item& it);
  bool openLoop(CommandReader& reader, const Item& it);
  bool DecRepit(CommandReader& reader);
  bool ShowRepit(CommandReader& reader);
  QByteArray outgoing(const QByteArray& bytes) const;
  void showCount(int level);

  CommandBlockState& state_;
  CommandPort& port_;
  CommandWindows& windows_;
  bool toOem_ = false;
  Answer presetAnswer_ = Answer::Ask;
  qint64 lastFramePos_ = 0;
};

}  // namespace cmdblock
