// An area of the register: the handlers of a group of command rows and the
// state they keep. Each area is a file pair under areas/ and one line in
// areas/AreaList.h; its constructor names the rows it handles (on()), and
// stateRows() gives its part of the state file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CommandNames.h"
#include "RegisterModel.h"
#include "PasswordDigest.h"
#include "StateFile.h"

namespace kktemu {

// A handler whose answer waits until its printing ends: workLines, the lines'
// worth of time the register works through its memory before printing.
inline std::optional<int> printsLong(int workLines = 0) { return workLines; }

class Area {
public:
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
  virtual ~Area() = default;

  // Its part of the state file, in the order written.
  virtual void stateRows(StateRows&) {}
  // After a state file was read into the rows: what follows from them.
  virtual void loaded() {}

protected:
  // file: __FILE__ of the area's handlers, for the map of the house.
  Area(RegisterModel& model, const char* file)
      : model_(model),
        state_(model.state_),
        tape_(model.tape_),
        receipt_(model.receipt_),
        clock_(model.clock_),
        factoryPassword_(model.factoryPassword_),
        passwordDigest_(model.passwordDigest_),
        file_(file) {}

  // handler answers the row of code, which gets its arguments checked.
  template <typename A>
  void on(Code code, Reply (A::*handler)(const Args&),
          std::optional<int> longPrinting = std::nullopt) {
    // the member of A called on this area, which is an A
    model_.handle(code, this, static_cast<RegisterModel::Handler>(handler), longPrinting, file_);
  }

  static Reply refused(unsigned error) { return {error, {}}; }
  // The link password the following commands must carry (up to 4 bytes,
  // blanks added).
  void setLinkPassword(std::string password) {
    password.resize(kktwire::kPasswordLength, ' ');
    model_.passwordDigest_ = passwordDigest(password);
    model_.password_ = std::move(password);
  }
  // Opens the shift when it is closed, printing its opening.
  unsigned ensureShift(std::string_view lines) { return model_.ensureShift(lines); }

  RegisterModel& model_;
  RegisterState& state_;
  Tape& tape_;
  Receipt& receipt_;
  Clock& clock_;
  const std::string& factoryPassword_;  // CP866
  std::string& passwordDigest_;

private:
  const char* file_;
};

}  // namespace kktemu
