#include "MainDef.h"

#include "Globals.h"
#include "IniRdWr.h"
#include "Ui.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace drv {

namespace {

// Empty until an opening passes 0 or 1; CloseDLL does not clear it, so texts read after closing
// still decode the same way.
std::optional<int> g_openedFlag;

// Frame texts and field texts can be as long as the exchange buffer.
constexpr int kTextBuffer = kExchangeBufferSize;
constexpr int kErrorBuffer = 201;

const char* codecName() { return codePageFlag() == 1 ? "windows-1251" : "IBM 866"; }

// The zero fill makes a buffer that fill leaves untouched come back empty, and qstrnlen stays
// within size when no terminator was written. The result ends at the first zero byte: "AB\0C"
// gives two bytes.
QByteArray readText(const auto& fill, int size) {
  QByteArray buffer(size, '\0');
  fill(buffer.data(), size);
  buffer.truncate(qsizetype(qstrnlen(buffer.constData(), size)));
  return buffer;
}

}  // namespace

namespace {
// Number of live BusyCursor objects. A plain int, so they must all be on one thread.
int g_busyDepth = 0;

}  // namespace

BusyCursor::BusyCursor() {
  // The depth is counted even without a GUI application, so constructor and destructor stay
  // balanced.
  if (g_busyDepth++ > 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  // The blocking call that follows keeps the event loop from running, so the new cursor has to be
  // pushed out here.
  ui::flushWindowSystem();
}

BusyCursor::~BusyCursor() {
  if (--g_busyDepth > 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::restoreOverrideCursor();
}

// Once an opening has recorded its flag, a change of UseInfo.FlagOem has no effect here.
int codePageFlag() { return g_openedFlag.value_or(UseInfo.FlagOem); }

QByteArray toDriver(const QString& text) {
  QStringEncoder enc(codecName());
  QByteArray bytes = enc.encode(text);
  // a text cut inside the buffer size; single-byte code pages cut cleanly
  bytes.truncate(KKT_MAX_TEXT_ARG);
  return bytes;
}

QString fromDriver(const QByteArray& bytes) {
  QStringDecoder dec(codecName());
  return dec.decode(bytes);
}

// A null pointer gives an empty text.
QString fromDriver(const char* text) { return fromDriver(QByteArray(text ? text : "")); }

int OpenDLLPlus(const QString& oper, const QString& psw, const QString& port, const QString& baud,
                qint32 flagOem) {
  // Stored before the call because converting oper, psw, port and baud already reads it. Another
  // value leaves the previous code page in force but still reaches the driver.
  if (flagOem == 0 || flagOem == 1) g_openedFlag = flagOem;
  return call(::OpenDLLPlus, oper, psw, port, baud, flagOem);
}

int OpenTCPDLL(const QString& oper, const QString& psw, const QString& server, qint32 port,
               qint32 flagOem) {
  // As in OpenDLLPlus, the flag must be in place before the texts are converted.
  if (flagOem == 0 || flagOem == 1) g_openedFlag = flagOem;
  return call(::OpenTCPDLL, oper, psw, server, port, flagOem);
}

int CloseDLL() { return ::CloseDLL(); }
int SetCommTimeout(qint32 a, qint32 s) { return ::SetCommTimeout(a, s); }
int SetCommTimeoutMs(qint32 a, qint32 s) { return ::SetCommTimeoutMs(a, s); }

qint32 GetFldsCount() { return ::GetFldsCount(); }
QString GetFldStr(qint32 index) {
  return fromDriver(readText([&](char* b, int n) { ::GetFldStr(index, b, n); }, kTextBuffer));
}
quint16 GetFldWord(qint32 index) { return ::GetFldWord(index); }
quint8 GetFldByte(qint32 index) { return ::GetFldByte(index); }

bool GetCommand(QByteArray& frame) {
  bool available = false;
  // frame is overwritten even when the result is false.
  frame = readText([&](char* b, int n) { available = ::GetCommand(b, n) != 0; }, kTextBuffer);
  return available;
}

QByteArray GetAnswer() {
  return readText([](char* b, int n) { ::GetAnswer(b, n); }, kTextBuffer);
}

int GetLastAnswer() { return call(::GetLastAnswer); }

qint32 GetLastDllError() { return ::GetLastDllError(); }
QString GetErrorMessage() {
  return fromDriver(readText([](char* b, int n) { ::GetErrorMessage(b, n); }, kErrorBuffer));
}
QString GetErrorMessageNo(qint32 code) {
  return fromDriver(
      readText([code](char* b, int n) { ::GetErrorMessageNo(b, n, code); }, kErrorBuffer));
}

qint32 WriteComm(const QByteArray& bytes) {
  return ::WriteComm(bytes.constData(), static_cast<int32_t>(bytes.size()));
}
qint32 ReadComm(char* buffer, qint32 count) { return ::ReadComm(buffer, count); }
qint32 GetCommStatus(int* rc) {
  int32_t in = 0, out = 0;
  const int status = ::GetCommStatus(&in, &out);
  if (rc) *rc = status;
  return status == 0 ? in : 0;
}
int DllComWrite(const QByteArray& frame) {
  return call(::DllComWrite, frame.constData(), static_cast<int32_t>(frame.size()));
}
int GRunCommand(qint32 code, const QByteArray& data) {
  return call(::GRunCommand, code, data.constData(), static_cast<int32_t>(data.size()));
}

int StartSeans() { return call(::StartSeans); }
int CashDriverEnable(qint32 enable) { return call(::CashDriverEnable, enable); }
int ChangeBaudrate(const QString& baud) { return call(::ChangeBaudrate, baud); }
int SetInterfaceParam(const QString& baud, quint8 fiveWire, quint8 dateTime) {
  return call(::SetInterfaceParam, baud, fiveWire, dateTime);
}

}  // namespace drv
