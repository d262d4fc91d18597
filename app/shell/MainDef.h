// The driver's functions for the program: texts as QString, converted to and
// from the driver's code page (CP866 with FlagOem 0, CP1251 with 1) and kept
// within the 304-byte argument buffer; frame texts as raw bytes. The program
// calls the driver only through these.
#pragma once

#include "kktdrv.h"
#include "kktdrv_answer_names.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <type_traits>

namespace drv {

// Code page of the driver's texts: the flag of the last opening (before any,
// UseInfo.FlagOem).
int codePageFlag();
// QString to the driver's code page, at most KKT_MAX_TEXT_ARG bytes.
QByteArray toDriver(const QString& text);
QString fromDriver(const QByteArray& bytes);
QString fromDriver(const char* text);

namespace detail {
// An argument as the C function takes it: a QString becomes a converted text
// that lives until the call returns; anything else passes unchanged.
template <class T>
struct Arg {
  T value;
  T get() const { return value; }
};
template <>
struct Arg<QString> {
  QByteArray bytes;
  const char* get() const { return bytes.constData(); }
};
template <class T>
auto makeArg(T&& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, QString>)
    return Arg<QString>{toDriver(v)};
  else
    return Arg<D>{v};
}
}  // namespace detail

// While a driver call blocks the window thread: the wait cursor, shown at
// once (the outermost call sets it, its end restores it).
class BusyCursor {
public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// While the calls made in its scope last longer than a moment, a small window
// shows this text (the start-up connection: the user sees it is connecting).
class CallNote {
public:
  explicit CallNote(const QString& text);
  ~CallNote();
  CallNote(const CallNote&) = delete;
  CallNote& operator=(const CallNote&) = delete;

private:
  QString before_;
};

// Within its scope, keys and clicks made during a driver call wait for the
// running loop, which reads them between its calls (a command block's Esc,
// the bill acceptor's "Стоп"); elsewhere they are dropped after the call.
class KeepInput {
public:
  KeepInput();
  ~KeepInput();
  KeepInput(const KeepInput&) = delete;
  KeepInput& operator=(const KeepInput&) = delete;
};

// True while a driver call runs on the call thread.
bool callInProgress();
// The last drv::call returned 64609 and was waited out.
bool lastCallWaitedOut();

namespace detail {
using AnyFunction = void (*)();
// Runs a driver call: on the call thread while the window thread keeps
// painting, one call at a time (the window thread waits for it; timers wait
// too, and user input is dropped, so no command starts meanwhile or after it
// and nothing else reaches the driver). A command that returns 64609 (still
// running) is waited out in the wait window, and its result is the end the
// register reports; for the functions that do not end that way (the
// connection, the last answer, raw frames, the bill acceptor) 64609 is left
// to the caller.
int run(const std::function<int()>& call, AnyFunction which);
}  // namespace detail

// Calls a command function of kktdrv.h, converting QString arguments:
// drv::call(::ChangeBaudrate, QStringLiteral("9600")).
template <class... P, class... A>
int call(int (*function)(P...), A&&... args) {
  static_assert(sizeof...(P) == sizeof...(A), "wrong number of arguments");
  return [&](auto&&... converted) {
    return detail::run([&] { return function(static_cast<P>(converted.get())...); },
                       reinterpret_cast<detail::AnyFunction>(function));
  }(detail::makeArg(std::forward<A>(args))...);
}

// Connection.
int OpenDLLPlus(const QString& oper, const QString& psw, const QString& port, const QString& baud,
                qint32 flagOem);
int OpenTCPDLL(const QString& oper, const QString& psw, const QString& server, qint32 port,
               qint32 flagOem);
int CloseDLL();
int SetCommTimeout(qint32 answerSec, qint32 sendSec);
int SetCommTimeoutMs(qint32 answerMs, qint32 sendMs);

// Answer fields, by their names: GetFldWord(ans::GetNumbers::receipt).
qint32 GetFldsCount();
QString GetFldStr(qint32 index);
quint16 GetFldWord(qint32 index);
quint8 GetFldByte(qint32 index);

// Frame texts of the last exchange, raw bytes in the driver's code page.
// GetCommand: false when no frame is available.
bool GetCommand(QByteArray& frame);
QByteArray GetAnswer();
int GetLastAnswer();

// Errors.
qint32 GetLastDllError();
QString GetErrorMessage();
QString GetErrorMessageNo(qint32 code);

// Raw port.
qint32 WriteComm(const QByteArray& bytes);
qint32 ReadComm(char* buffer, qint32 count);
// Bytes received and waiting; 0 when the status cannot be read (rc, when
// given, receives the driver's result).
qint32 GetCommStatus(int* rc = nullptr);
int DllComWrite(const QByteArray& frame);
int GRunCommand(qint32 code, const QByteArray& data);

// Commands of this shell.
int StartSeans();
int CashDriverEnable(qint32 enable);
int ChangeBaudrate(const QString& baud);
int SetInterfaceParam(const QString& baud, quint8 fiveWire, quint8 dateTime);

}  // namespace drv
