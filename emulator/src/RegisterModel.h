// The register itself: its state, its command rows and the areas that
// handle them (Area.h).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Clock.h"
#include "CommandNames.h"
#include "Eklz.h"
#include "FiscalMemory.h"
#include "Journal.h"
#include "Receipt.h"
#include "Reply.h"
#include "Shift.h"
#include "StateFile.h"
#include "StateSaver.h"
#include "Tape.h"
#include "kktwire.h"

namespace kktemu {

// The serial number a register comes with (Options::serialNumber).
inline constexpr const char* kFactorySerial = "00000012345";

struct RegisterState {
  // CP866; given by the certification (empty: not certified), kept in the
  // state file once given
  std::string serialNumber = kFactorySerial;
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
  Journal journal;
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

class Area;

// What monitor mode's text dialogue makes of the text received so far:
// used, how many of its bytes make a whole command (0: none yet); text, the
// answer, sent as it is (lines end with CR LF); then the prompt, unless
// prompt is false; echo false: the byte just received is not echoed (an
// Esc). more: further bytes of the same read follow (a command that may
// still grow, such as "HC" before "HC0", waits for them).
struct TextReply {
  std::size_t used = 0;
  std::string text;
  bool prompt = true;
  bool echo = true;
};
using TextDialogue = std::function<TextReply(std::string_view received, bool more)>;

class RegisterModel {
public:
  // password: up to 4 bytes; inspectorPassword (the factory one, UTF-8): up
  // to 16 CP866 bytes; throws std::invalid_argument otherwise.
  // stateFile: loaded now when it exists (throws std::runtime_error on a
  // broken file); empty = none. A change of the state is written when it
  // touches the fiscal memory, the EKLZ or a document number: at once,
  // flushed to disk, before the command is answered; any other change is
  // written by flushState() (the server calls it at saveDeadline() and when
  // it stops) or by the destructor.
  using SaveClock = StateSaver::SaveClock;
  static constexpr std::chrono::milliseconds kSaveDelay = StateSaver::kSaveDelay;
  // serialNumber: the one it comes with ("" not certified), unless the state
  // file holds one.
  explicit RegisterModel(std::string password, const std::string& stateFile = {},
                         const std::string& inspectorPassword = "0",
                         const std::string& serialNumber = kFactorySerial);
  // The state kept in store instead of a file (none: an empty store).
  RegisterModel(std::string password, StateStore store, const std::string& inspectorPassword = "0",
                const std::string& serialNumber = kFactorySerial);
  ~RegisterModel();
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

  // The body as it may be shown: password and secret arguments as "****".
  std::string maskedBody(std::string_view body) const;

  // Monitor mode: from beginText() to endText() the line is a text
  // dialogue (LineSession echoes each byte and hands what it received to
  // text()) instead of frames.
  void beginText(TextDialogue dialogue);
  void endText();
  bool inText() const { return static_cast<bool>(text_); }
  // The dialogue's reply to the text received; the state counts as changed
  // after a whole command.
  TextReply text(std::string_view received, bool more = false);

  // Writes a change not yet written.
  void flushState() { saver_.flush(); }
  // What the state file would hold now.
  std::string stateText() const;
  // What a save writes now: a document open is written as cancelled, since
  // a restart does not keep it.
  std::string keptText() { return saver_.keptText(); }
  // When flushState() is due; none when nothing waits.
  std::optional<SaveClock::time_point> saveDeadline() const { return saver_.deadline(); }

  const RegisterState& state() const { return state_; }
  const Tape& tape() const { return tape_; }
  const Receipt& receipt() const { return receipt_; }
  Clock& clock() { return clock_; }
  void setLineMs(int ms) { lineMs_ = ms < 0 ? 0 : ms; }
  // How many printed lines the tape keeps (Tape::kMaxLines unless set).
  void keepTapeLines(std::size_t lines) { tape_.keep(lines); }
  // The area of class A (areas/AreaList.h).
  template <typename A>
  A& area() {
    for (const auto& a : areas_)
      if (auto* found = dynamic_cast<A*>(a.get())) return *found;
    throw std::logic_error("no such area");
  }
  template <typename A>
  const A& area() const {
    return const_cast<RegisterModel*>(this)->area<A>();
  }

  struct CommandRow;
  static const std::vector<CommandRow>& table();
  // The file of the handler of code (empty: none handles it).
  std::string handlerFile(uint8_t code) const;

private:
  friend class Area;
  // An area's member that answers a row.
  using Handler = Reply (Area::*)(const Args&);
  struct Handling {
    Area* area = nullptr;
    Handler run = nullptr;
    std::optional<int> longPrinting;  // work lines before printing
    const char* file = nullptr;
  };
  static const CommandRow* find(uint8_t code);
  // Whether the fields fit the row's arguments; read into *out when given.
  static bool readArgs(const CommandRow& s, const std::vector<std::string>& fields, Args* out);
  void handle(Code code, Area* area, Handler run, std::optional<int> longPrinting, const char* file);
  // After a change: the saver is told.
  void changed() { saver_.changed(); }
  // f() run on the state as a save keeps it: a document open counted as
  // cancelled.
  void asKept(const std::function<void()>& f);
  // The areas' state rows, made when first needed (a register without a
  // store may never need them).
  const StateRows& stateRows() const;
  // Throws std::runtime_error, naming the key's place, when the state read
  // holds a contradiction.
  void checkLoaded(const StatePlaces& places) const;
  // Opens the shift when it is closed, printing its opening.
  unsigned ensureShift(std::string_view lines);
  bool passwordMatches(const std::string& given) const;

  std::string password_;
  // Once the register's password was changed: "salt:digest" (hex) of it, kept
  // in the state file in place of the text; it then decides.
  std::string passwordDigest_;
  std::string factoryPassword_;  // CP866
  RegisterState state_;
  Tape tape_;
  Receipt receipt_{tape_};
  Clock clock_;
  int lineMs_ = 100;
  std::array<Handling, 256> handlers_;
  TextDialogue text_;
  std::vector<std::unique_ptr<Area>> areas_;
  mutable StateRows stateRows_;  // see stateRows()
  // how the register is kept between runs
  StateSaver saver_;
};

struct RegisterModel::CommandRow {
  const char* name;
  uint8_t code;
  std::vector<ArgRule> args;
  bool own;  // the emulator's row (kktemu_commands.h), not the driver's
};

// The ten line speeds the register knows.
bool isKnownBaud(std::string_view baud);

}  // namespace kktemu
