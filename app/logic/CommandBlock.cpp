/*
 * Executes a command file one item at a time. run resets the shared state, then alternates window
 * events with reading, and item carries out what was read and returns false to end the run. Loops
 * are not nested calls: openLoop records a level's start and count in state_, and DecRepit or
 * ShowRepit moves the reader back or past the loop. A failed send is settled in exchange, by a
 * preset answer or by the operator.
 */
#include "CommandBlock.h"

#include "BlockText.h"

#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace cmdblock {

namespace {

const QString kPassesLeft = QStringLiteral("Осталось циклов  -  ");
const QString kRunTime = QStringLiteral("Время выполнения  -  ");

// The error box of a number that does not convert, by the item.
QString numberError(ItemKind kind, const QByteArray& digits) {
  const char* text = kind == ItemKind::Delay ? "Не корректно задан т/а задержки ("
                     : kind == ItemKind::Loop ? "Не корректно задано число повторов ("
                                              : "Не корректно задан т/а ожидания (";
  return QString::fromUtf8(text) + QString::fromLatin1(digits) + QStringLiteral(")!");
}

QString commandError(const QString& driverText) {
  return QStringLiteral("Ошибка при выполнении команды (") + driverText + QStringLiteral(").");
}

}  // namespace

void CommandBlockState::reset() {
  Depth = 0;
  Count.fill(0);
  LoopStart.fill(0);
  LoopEnd.fill(0);
  StartTime = QTime::currentTime();
  sinceStart.start();
  Total = Remaining = 0;
  Running = false;
}

QString CommandBlockInterpreter::elapsedText(qint64 ms) {
  // the long time format without its time zone
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format = format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b"))).trimmed();
  // 3,725,000 ms is 3725 s, shown as 1:02:05 in the locale's layout. The clamp stops at 23:59:59,
  // because QTime would wrap round to midnight.
  return QTime(0, 0).addSecs(int(std::clamp<qint64>(ms / 1000, 0, 86399))).toString(format);
}

void CommandBlockInterpreter::run(QIODevice& file) {
  // reset also clears Running, so it must come before the flag is set.
  state_.reset();
  state_.Running = true;
  presetAnswer_ = Answer::Ask;
  lastFramePos_ = 0;
  CommandReader reader(file);
  while (state_.Running) {
    windows_.events();
    // events() may have cleared Running, so it is tested again before another item is read and
    // sent.
    if (!state_.Running) break;
    if (!item(reader, reader.next())) break;
  }
  state_.Running = false;
}

// One item; false ends the run.
bool CommandBlockInterpreter::item(CommandReader& reader, Item it) {
  switch (it.kind) {
    case ItemKind::End:
      return DecRepit(reader);  // the end of the file closes the innermost loop
    case ItemKind::ReadError:
      windows_.error(QStringLiteral("Ошибка чтения файла команд (") + reader.errorString() +
                     QStringLiteral(")."));
      return false;
    case ItemKind::Comment:
      windows_.comment(AnsiText(it.bytes), true, state_.Depth);
      return true;
    case ItemKind::MultiLineOn:
    case ItemKind::MultiLineOff:
      return true;  // the reader keeps the mode
    case ItemKind::PresetAbort:
      presetAnswer_ = Answer::Abort;
      return true;
    case ItemKind::PresetRetry:
      presetAnswer_ = Answer::Retry;
      return true;
    case ItemKind::PresetIgnore:
      presetAnswer_ = Answer::Ignore;
      return true;
    case ItemKind::Frame:
    case ItemKind::Nak:
      return exchange(reader, std::move(it));
    case ItemKind::Delay:
      if (it.number < 0) {
        windows_.error(numberError(it.kind, it.bytes));
        return false;
      }
      // countdown takes its seconds from the state, so both are set first. An interrupted delay
      // ends the run, while an interrupted wait loop is merely left.
      state_.Remaining = state_.Total = int(it.number);
      return !windows_.countdown();
    case ItemKind::Loop:
    case ItemKind::WaitLoop:
      return openLoop(reader, it);
    case ItemKind::LoopEnd:
      // Stored before DecRepit, which may need it to leave the loop. Outside every loop it goes to
      // the unused slot 0, and DecRepit then ends the run.
      state_.LoopEnd[state_.Depth] = reader.pos() + 2;  // past the CR LF of the "."
      return DecRepit(reader);
    case ItemKind::Raw:
      return rawLine(it);
  }
  return false;
}

QByteArray CommandBlockInterpreter::outgoing(const QByteArray& bytes) const {
  return toOem_ ? AnsiToOem(bytes) : bytes;
}

// A frame or a negative acknowledgement, its answer and the answer to its failure.
bool CommandBlockInterpreter::exchange(CommandReader& reader, Item it) {
  for (;;) {
    // Only a frame moves the retry position, so a failed negative acknowledgement is retried from
    // the frame before it.
    if (it.kind == ItemKind::Frame) lastFramePos_ = it.start;
    QByteArray logged;
    const int rc = port_.comWrite(outgoing(it.bytes), logged);
    windows_.protocol(logged);
    windows_.protocol(port_.answer());
    if (rc == 0) return true;
    // Tested before the preset answer, so a preset Ignore cannot carry the run on over a lost
    // link.
    if (port_.lost(rc)) {
      windows_.error(commandError(port_.errorText()));
      return false;
    }
    const Answer a = presetAnswer_ != Answer::Ask
                         ? presetAnswer_
                         : windows_.askFailure(commandError(port_.errorText()));
    // A preset serves one failure: if a frame fails again after a preset Retry, the operator is
    // asked.
    presetAnswer_ = Answer::Ask;
    if (a == Answer::Abort) return false;
    if (a != Answer::Retry) return true;
    // the last frame again, and the items after it
    reader.seek(lastFramePos_);
    it = reader.frame();
    if (it.kind == ItemKind::ReadError) return item(reader, std::move(it));
  }
}

bool CommandBlockInterpreter::rawLine(const Item& it) {
  const QByteArray line = outgoing(it.bytes);
  if (!port_.writeLine(line)) {
    windows_.error(QStringLiteral("Ошибка при записи в порт (") + port_.errorText() +
                   QStringLiteral(")."));
    return false;
  }
  // Logged only after a successful write, and in the code page that was sent.
  windows_.protocol(line);
  return true;
}

void CommandBlockInterpreter::showCount(int level) {
  windows_.comment(kPassesLeft + QString::number(state_.Count[level]), false, level);
}

bool CommandBlockInterpreter::openLoop(CommandReader& reader, const Item& it) {
  if (it.number < 0) {
    windows_.error(numberError(it.kind, it.bytes));
    return false;
  }
  if (state_.Depth >= CommandBlockState::kMaxDepth) {
    windows_.error(QStringLiteral("Слишком много вложенных циклов (больше %1)!")
                       .arg(CommandBlockState::kMaxDepth));
    return false;
  }
  const int d = ++state_.Depth;
  const int n = int(it.number);
  // The sign tells the two kinds apart: three passes are stored as 3, a five second wait as -5.
  // Zero is 0 for both, so the body runs once and DecRepit then ends the run.
  state_.Count[d] = it.kind == ItemKind::Loop ? n : -n;
  // An earlier loop at this level may have left its end here; zero means that no "." has been met
  // yet.
  state_.LoopEnd[d] = 0;
  state_.LoopStart[d] = reader.pos();
  if (it.kind == ItemKind::Loop) showCount(d);
  return true;
}

// The end of the innermost loop; false ends the run.
bool CommandBlockInterpreter::DecRepit(CommandReader& reader) {
  const int d = state_.Depth;
  if (d == 0) return false;
  if (state_.Count[d] < 0) return ShowRepit(reader);
  if (state_.Count[d] == 0) return false;  // opened with no passes
  // A count of 3 runs the body three times: the passes leave 2 and 1, each jumping back to the
  // start, then 0, which closes the level.
  --state_.Count[d];
  reader.seek(state_.LoopStart[d]);
  if (state_.Count[d] > 0) {
    showCount(d);
    return true;
  }
  state_.Depth = d - 1;
  windows_.comment(kRunTime + elapsedText(state_.sinceStart.elapsed()), state_.Depth == 0,
                   state_.Depth);
  if (state_.Depth == 0) return false;  // the outermost counted loop ends the run
  // The reader now stands at the loop's start and must be moved on. With no end recorded the file
  // itself ended the loop, so the enclosing level gets its turn.
  if (state_.LoopEnd[d] > 0) {
    reader.seek(state_.LoopEnd[d]);
    return true;
  }
  return DecRepit(reader);  // ended by the end of the file
}

// The pause at the end of a timed wait loop.
bool CommandBlockInterpreter::ShowRepit(CommandReader& reader) {
  const int d = state_.Depth;
  // A stored -5 becomes a five second pause. Passes are not counted here: a pause that runs out
  // starts another one, and an interrupted pause closes the level.
  state_.Remaining = state_.Total = -state_.Count[d];
  if (!windows_.countdown()) {
    reader.seek(state_.LoopStart[d]);
    return true;
  }
  state_.Depth = d - 1;
  if (state_.LoopEnd[d] > 0) {
    reader.seek(state_.LoopEnd[d]);
    return true;
  }
  return DecRepit(reader);
}

}  // namespace cmdblock
