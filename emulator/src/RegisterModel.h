// The register itself: its state and one handler per command code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Clock.h"
#include "Eklz.h"
#include "FiscalMemory.h"
#include "Receipt.h"
#include "Reply.h"
#include "Shift.h"
#include "Tape.h"
#include "kktwire.h"

namespace kktemu {

struct RegisterState {
  std::string operatorName;
  std::string baud = "9600";
  bool fiveWire = false;
  bool dateTimeInCommand = false;
  std::optional<int32_t> drawerEnable;  // none until CashDriverEnable
  uint32_t sessions = 0;
  uint32_t commands = 0;
  bool monitorMode = false;
  bool paperOut = false;
  Shift shift;
  FiscalMemory fm;
  Eklz eklz;
};

enum class ArgKind { Int, Byte, Word, Text, Secret, Data };
struct ArgRule {
  ArgKind kind;
  std::size_t maxLength;  // Text and Secret
  bool optional = false;  // may be left off (trailing arguments only)
};

// A checked argument: the number for Int/Byte/Word, the text (unescaped for
// Data) otherwise.
struct Arg {
  int64_t number = 0;
  std::string text;
};
using Args = std::vector<Arg>;

class RegisterModel {
public:
  // password: up to 4 bytes; inspectorPassword (the factory one, UTF-8): up
  // to 16 CP866 bytes; throws std::invalid_argument otherwise.
  // stateFile: loaded now when it exists (throws std::runtime_error on a
  // broken file), saved after every executed command; empty = none.
  explicit RegisterModel(std::string password, std::string stateFile = {},
                         const std::string& inspectorPassword = "0");
  RegisterModel(const RegisterModel&) = delete;  // the receipt prints on its own tape
  RegisterModel& operator=(const RegisterModel&) = delete;

  // Refusal code (0 = may run) for the frame's password, code and arguments.
  unsigned check(const kktwire::Command& c) const;
  // Runs a checked command (not 00h) and counts it. A command that prints
  // long gets printMs: its printed lines times the line time.
  Reply run(const kktwire::Command& c);
  // The answer frame to c with the register's current status.
  std::string answer(char seq, uint8_t code, const Reply& r, bool longRunning = false) const;
  std::string refusal(char seq, uint8_t code, unsigned error, bool longRunning = false) const {
    return answer(seq, code, Reply{error, {}}, longRunning);
  }

  // The body as it may be shown: password and secret arguments as '*'.
  std::string maskedBody(std::string_view body) const;

  const RegisterState& state() const { return state_; }
  const Tape& tape() const { return tape_; }
  const Receipt& receipt() const { return receipt_; }
  Clock& clock() { return clock_; }
  void setLineMs(int ms) { lineMs_ = ms < 0 ? 0 : ms; }

  struct CommandRow;

private:
  using Handler = Reply (RegisterModel::*)(const Args&);
  static const std::vector<CommandRow>& table();
  static const CommandRow* find(uint8_t code);
  static std::optional<Args> parseArgs(const CommandRow& s, const std::vector<std::string>& fields);
  // Writes the state file; a document open now is written as cancelled,
  // since a restart does not keep it.
  void save();
  // Opens the shift when it is closed, printing its opening.
  unsigned ensureShift(std::string_view lines);
  Reply cashDocument(bool in, const std::string& sum, const std::string& lines);
  // The fiscal memory reports: a[0] kind, a[1] password; interval: first and
  // last date keys or numbers, none when they did not read.
  using Interval = std::pair<int, int>;
  Reply fiscalReport(const Args& a, std::optional<Interval> interval, bool byDate,
                     const std::string& range);

  // One per command code; the names are the driver functions'.
  Reply Connect(const Args& a);
  Reply CutPaper(const Args& a);  // 1Dh, the register's own: after a slip
  Reply StartSeans(const Args& a);
  Reply CashDriverEnable(const Args& a);
  Reply ChangeBaudrate(const Args& a);
  Reply SetInterfaceParam(const Args& a);
  Reply StartReceiptPlus(const Args& a);
  Reply ItemReceiptEx(const Args& a);
  Reply ItemDepReceiptEx(const Args& a);
  Reply TotalReceiptPlus(const Args& a);
  Reply SubTotalReceiptPlus(const Args& a);
  Reply TenderReceiptEx(const Args& a);
  Reply ComissionReceiptEx(const Args& a);
  Reply TaxReceiptPlus(const Args& a);
  Reply BarcodeReceipt(const Args& a);
  Reply CommentReceipt(const Args& a);
  Reply CloseReceipt(const Args& a);
  Reply CancelReceipt(const Args& a);
  Reply FreeDoc(const Args& a);
  Reply ToCashEx(const Args& a);
  Reply FromCashEx(const Args& a);
  Reply XReport(const Args& a);
  Reply ShiftClose(const Args& a);
  Reply ShiftCloseEx(const Args& a);
  Reply ShiftOpen(const Args& a);
  Reply GetNumbers(const Args& a);
  Reply GetMony(const Args& a);
  Reply GetEReport(const Args& a);
  Reply GetCounters(const Args& a);
  Reply FiscalizationNew(const Args& a);
  Reply GetDateReport(const Args& a);
  Reply GetNumReport(const Args& a);

  // The EKLZ (EklzCommands.cpp). eklzDocument writes a fiscal document into
  // an active EKLZ and gives the check code line it prints (none otherwise).
  std::vector<std::string> eklzDocument(Eklz::Document d);
  // Refusal of a request that reads the archive (9, 30).
  unsigned eklzReadable() const;
  Reply eklzShiftsReport(const Args& a, std::optional<Interval> interval, bool byDate,
                         const std::string& range);
  Reply EKLActivization(const Args& a);
  Reply EKLClose(const Args& a);
  Reply EKLActivizationReport(const Args& a);
  Reply EKLEJournalTotal(const Args& a);
  Reply EKLEJournalReport(const Args& a);
  Reply EKLShiftsDateReport(const Args& a);
  Reply EKLShiftsNumReport(const Args& a);
  Reply EKLKPKReport(const Args& a);
  Reply GetLastKPK(const Args& a);
  Reply GetLastDoc(const Args& a);
  Reply EklzCorrections(const Args& a);       // 0Ah, the register's own
  Reply EklzResetCorrections(const Args& a);  // 0Bh: one byte, the payment

  std::string password_;
  std::string stateFile_;
  std::string factoryPassword_;  // CP866
  RegisterState state_;
  Tape tape_;
  Receipt receipt_{tape_};
  Clock clock_;
  int lineMs_ = 100;
};

struct RegisterModel::CommandRow {
  const char* name;
  uint8_t code;
  std::vector<ArgRule> args;
  Handler handler;  // null for 00h, which the line session answers
};

// The ten line speeds the register knows.
bool isKnownBaud(std::string_view baud);

}  // namespace kktemu
