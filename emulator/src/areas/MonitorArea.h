// Monitor mode: the switch into it (93h) and its text dialogue (echo, the
// prompt "->"): memory display ("DB") and upload as Intel HEX ("UH"), the
// HEX load into the CMOS ("LH"), the system clock ("SCN", "SCY"), the reset
// ("HC"), the control memory's reinitialisation ("HC0" CR "0" CR) and
// leaving ("Q"). Its state is the CMOS image; the jumper on the fiscal
// board is hardware, not state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Area.h"

namespace kktemu {

// The register's memories by the letter monitor mode names them with.
struct MemoryArea {
  char letter;
  uint32_t size;      // bytes; the short form reaches the first 64 KiB
  bool extended;      // takes the eight-digit address form
};

class MonitorArea : public Area {
public:
  // The firmware version at H:FFE0 (16 bytes; its first 8 name the
  // program's settings section of this firmware).
  static constexpr std::string_view kFirmware = "EMU01.09R2612.21";
  static constexpr uint16_t kFirmwareAt = 0xFFE0;
  static constexpr uint32_t kCmosSize = 0x2000;
  static constexpr uint16_t kTypeAt = 0x0010;     // CMOS: the register-type byte
  static constexpr uint8_t kType = 0x01;
  static constexpr uint16_t kEklzAt = 0x0111;     // RAM M: the EKLZ number, 5 BCD bytes
  static constexpr uint16_t kSerialAt = 0x000C;   // FLASH F: the serial number, 12 bytes
  static constexpr uint16_t kStorageAt = 0xBFF0;  // FLASH a: the storage's serial, 7 bytes
  static constexpr std::string_view kStorageSerial = "7000123";

  explicit MonitorArea(RegisterModel& model);
  void stateRows(StateRows& rows) override;

  // The jumper on the fiscal board: setting it puts the register into
  // monitor mode (as it starts with the jumper set); the reinitialisation
  // needs it.
  void setJumper(bool on);
  bool jumper() const { return jumper_; }

  // What monitor mode makes of the text received (RegisterModel::beginText).
  TextReply dialogue(std::string_view received, bool more);
  // A byte of a memory (0xFF outside it).
  uint8_t byteAt(const MemoryArea& m, uint32_t address) const;
  static const MemoryArea* memory(char letter);
  const std::string& cmos() const { return cmos_; }

private:
  Reply SwitchToMonitor(const Args& a);
  void enter();

  TextReply display(std::string_view r, bool more);
  TextReply upload(std::string_view r);
  TextReply load(std::string_view r, bool more);
  TextReply clock(std::string_view r);
  TextReply reset(std::string_view r, bool more);
  std::string reinitialise();

  static const std::string& initialCmos();

  std::string cmos_ = initialCmos();
  bool jumper_ = false;
  // A HEX load under way: the CMOS as it will be at the end record.
  std::optional<std::string> loading_;
  uint32_t loadBase_ = 0;
};

}  // namespace kktemu
