// The C API of kktdrv.h (the command functions are in commands.cpp).
#include "kktdrv.h"

#include "errors.h"
#include "kktdrv_errors.h"
#include "session.h"

#include <algorithm>
#include <charconv>
#include <cstring>

using kktdrv::Session;

namespace {

// Stores rc as the session's last error and hands it back, so a function's return value and a
// later GetLastDllError agree.
int result(int rc) { return Session::get().lastError = rc; }

// Copies text into buffer, always zero-terminated; false when it was cut.
bool copyOut(const std::string& text, char* buffer, int32_t size) {
  // size must be at least 1, which the callers check first: 0 would wrap to a huge count. One byte
  // is kept for the zero, so size 4 and text "12345" copy "123" and return false.
  auto n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n == text.size();
}

int copyMessage(std::int32_t code, char* buffer, int32_t size, const std::string& detail = {}) {
  if (!buffer || size <= 0) return KKT_E_BUFFER;
  std::string text = kktdrv::errorText(code);
  if (!detail.empty()) text += " (" + detail + ")";
  return copyOut(Session::get().toCaller(text), buffer, size) ? KKT_OK : KKT_E_BUFFER;
}

// A decimal answer field no greater than max; sets the last error.
template <class T>
T numberField(int32_t index) {
  // Zero is returned for a failure as well as for a field holding 0; only the last error tells
  // them apart.
  Session& s = Session::get();
  if (index < 0 || static_cast<std::size_t>(index) >= s.fieldCount()) {
    s.lastError = KKT_E_NO_FIELD;
    return 0;
  }
  std::string_view text = s.field(static_cast<std::size_t>(index));
  T value = 0;
  // from_chars takes no leading space or plus sign and checks the range of T, so "300" read as
  // uint8_t is refused. The comparison of end with the field's end refuses a number with a tail,
  // such as "12a".
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    s.lastError = KKT_E_BAD_FIELD;
    return 0;
  }
  s.lastError = KKT_OK;
  return value;
}

}  // namespace

extern "C" {

int OpenDLLPlus(const char* oper, const char* psw, const char* port, const char* baud,
                int32_t flagOem) {
  return result(Session::get().openSerial(oper, psw, port, baud, flagOem));
}

int OpenTCPDLL(const char* oper, const char* psw, const char* server, int32_t port,
               int32_t flagOem) {
  return result(Session::get().openTcp(oper, psw, server, port, flagOem));
}

int CloseDLL(void) {
  // Both lines are given up here, the register's and the bill acceptor's, and the result is KKT_OK
  // in each case.
  Session::get().close();
  Session::get().closeBill();
  return result(KKT_OK);
}

int SetCommTimeout(int32_t answerSec, int32_t sendSec) {
  // Widened before the multiplication: 3000000 seconds make 3000000000 ms, more than an int32_t
  // holds.
  return result(Session::get().setTimeouts(std::int64_t(answerSec) * 1000, std::int64_t(sendSec) * 1000));
}

int SetCommTimeoutMs(int32_t answerMs, int32_t sendMs) {
  return result(Session::get().setTimeouts(answerMs, sendMs));
}

int32_t GetFldsCount(void) { return static_cast<int32_t>(Session::get().fieldCount()); }

// The buffer itself is returned, so the call can be used inside an expression. A missing field
// gives an empty string with KKT_E_NO_FIELD; a field too long for the buffer is delivered cut,
// with KKT_E_BUFFER.
const char* GetFldStr(int32_t index, char* buffer, int32_t size) {
  Session& s = Session::get();
  if (!buffer || size <= 0) {
    s.lastError = KKT_E_BUFFER;
    return buffer;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= s.fieldCount()) {
    buffer[0] = '\0';
    s.lastError = KKT_E_NO_FIELD;
    return buffer;
  }
  s.lastError = copyOut(s.toCaller(s.field(static_cast<std::size_t>(index))), buffer, size)
                    ? KKT_OK
                    : KKT_E_BUFFER;
  return buffer;
}

uint16_t GetFldWord(int32_t index) { return numberField<uint16_t>(index); }
uint8_t GetFldByte(int32_t index) { return numberField<uint8_t>(index); }

// Returns 1 when there is a command to show and 0 otherwise. A cut text still gives 1, and the
// last error is not set here.
int32_t GetCommand(char* buffer, int32_t size) {
  Session& s = Session::get();
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!s.hasCommand()) return 0;
  copyOut(s.toCaller(s.commandText()), buffer, size);
  return 1;
}

const char* GetAnswer(char* buffer, int32_t size) {
  if (!buffer || size <= 0) return buffer;
  copyOut(Session::get().toCaller(Session::get().answerText()), buffer, size);
  return buffer;
}

int32_t GetLastDllError(void) { return Session::get().lastError; }

int32_t GetErrorMessage(char* buffer, int32_t size) {
  return copyMessage(Session::get().lastError, buffer, size, Session::get().errorDetail());
}

int32_t GetErrorMessageNo(char* buffer, int32_t size, int32_t code) {
  return copyMessage(code, buffer, size);
}

// -1 marks a failure, whose code is then in the last error; a result of 0 or more is the count
// writeRaw reported.
int32_t WriteComm(const void* bytes, int32_t count) {
  int32_t written = 0;
  return result(Session::get().writeRaw(bytes, count, written)) == KKT_OK ? written : -1;
}

int32_t ReadComm(void* buffer, int32_t count) {
  int32_t got = 0;
  return result(Session::get().readRaw(buffer, count, got)) == KKT_OK ? got : -1;
}

int GetCommStatus(int32_t* inQueue, int32_t* outQueue) {
  return result(Session::get().status(inQueue, outQueue));
}

int DllComWrite(const void* frame, int32_t length) {
  return result(Session::get().sendRaw(frame, length));
}

// The bill acceptor's line (docs/wire-protocol.md, "The bill acceptor").
namespace {
enum BillCode : std::uint8_t { kBillMode = 0x40, kBillTypes = 0x41, kBillRun = 0x42 };
}

// The line is opened before the mode is sent, even for mode 0, because cancelling is itself a
// command that travels over that line.
int SetBillAcceptor(uint8_t changeMode, int32_t portIndex) {
  Session& s = Session::get();
  if (changeMode > 2) return s.fail(KKT_E_BAD_ARG);
  if (int rc = s.openBill(portIndex)) return s.fail(rc);
  const kktdrv::Arg args[] = {kktdrv::Arg::byte(changeMode)};
  int rc = result(s.billCommand(kBillMode, args));
  // Done only when the cancelling command succeeded; after a failure closeBill is not called, so
  // the cancel can be tried again.
  if (rc == KKT_OK && changeMode == 0) s.closeBill();  // cancelled: the line is given up
  return rc;
}

int SetBillType(uint8_t mask, int32_t limit) {
  const kktdrv::Arg args[] = {kktdrv::Arg::byte(mask), kktdrv::Arg::integer(limit)};
  return result(Session::get().billCommand(kBillTypes, args));
}

int RunBillAcceptor(uint8_t command) {
  const kktdrv::Arg args[] = {kktdrv::Arg::byte(command)};
  return result(Session::get().billCommand(kBillRun, args));
}

}  // extern "C"
