// A scripted port and window side for the command-block interpreter: what
// reaches the port and what the windows show, written to one transcript.
#pragma once

#include "CommandBlock.h"

#include <QBuffer>
#include <QStringList>
#include <deque>
#include <functional>

// Frames and lines as symbols: 02h ">", 03h "<", 1Ch "#", 15h "N", CR "\r",
// LF "\n", other bytes below 20h as "{XX}".
inline QString Symbols(const QByteArray& bytes) {
  QString s;
  for (char c : bytes) {
    switch (c) {
      case '\x02':
        s += u'>';
        break;
      case '\x03':
        s += u'<';
        break;
      case '\x1c':
        s += u'#';
        break;
      case '\x15':
        s += u'N';
        break;
      case '\r':
        s += QStringLiteral("\\r");
        break;
      case '\n':
        s += QStringLiteral("\\n");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          s += QStringLiteral("{%1}").arg(int(c), 2, 16, QLatin1Char('0'));
        else
          s += QChar(static_cast<unsigned char>(c));  // Latin-1 for the rest
    }
  }
  return s;
}

class ScriptedBlock : public cmdblock::CommandPort, public cmdblock::CommandWindows {
public:
  // Results of the next comWrite calls (0 once used up).
  std::deque<int> results;
  bool linesFail = false;
  // Answers of the next countdowns (true: "&Прервать"; false once used up)
  // and of the next failure boxes (Ignore once used up).
  std::deque<bool> interrupts;
  std::deque<cmdblock::Answer> answers;
  // Run before every item: may clear Running (Esc); a budget ends endless files.
  std::function<void()> onEvents;
  long budget = 100000;

  cmdblock::CommandBlockState state;
  QStringList transcript;
  QStringList protocolLines;

  // Runs the file's bytes.
  QStringList run(const QByteArray& file, bool toOem = false) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    cmdblock::CommandBlockInterpreter interpreter(state, *this, *this);
    interpreter.setToOem(toOem);
    interpreter.run(buffer);
    return transcript;
  }

  int comWrite(const QByteArray& frame, QByteArray& logged) override {
    transcript << QStringLiteral("send ") + Symbols(frame);
    logged = frame;
    if (results.empty()) return 0;
    const int r = results.front();
    results.pop_front();
    return r;
  }
  QByteArray answer() override {
    return QByteArray(
        "\x02"
        "answer\x03",
        8);
  }
  static constexpr int kLost = -1;  // a result that means the link is gone
  bool lost(int result) const override { return result == kLost; }
  bool writeLine(const QByteArray& bytes) override {
    transcript << QStringLiteral("line ") + Symbols(bytes);
    return !linesFail;
  }
  QString errorText() override { return QStringLiteral("no luck"); }

  void protocol(const QByteArray& text) override { protocolLines << Symbols(text); }
  void comment(const QString& text, bool modal, int level) override {
    transcript
        << QStringLiteral("comment %1 %2 %3").arg(level).arg(modal ? "modal" : "count", text);
  }
  bool countdown() override {
    transcript << QStringLiteral("countdown %1").arg(state.Total);
    if (interrupts.empty()) return false;
    const bool i = interrupts.front();
    interrupts.pop_front();
    return i;
  }
  cmdblock::Answer askFailure(const QString& text) override {
    transcript << QStringLiteral("ask ") + text;
    if (answers.empty()) return cmdblock::Answer::Ignore;
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
  void error(const QString& text) override { transcript << QStringLiteral("error ") + text; }
  void events() override {
    if (--budget <= 0) state.Running = false;
    if (onEvents) onEvents();
  }
};
