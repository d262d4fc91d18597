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
#include "Cmos.h"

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
  static constexpr uint32_t kCmosSize = cmos::kSize;
  static constexpr uint16_t kEklzAt = 0x0111;     // RAM M: the EKLZ number, 5 BCD bytes
  // FLASH F: the fiscal memory's dump from 0 (the serial number at 000Ch),
  // as large as 33 blocks of 64 KiB; its last 64 KiB are "a".
  static constexpr uint32_t kFlashSize = 33 * 0x10000;
  static constexpr uint32_t kFlashHigh = kFlashSize - 0x10000;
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
  // count bytes of a memory from address, as the register holds them now
  // (0xFF outside it).
  std::string contents(const MemoryArea& m, uint32_t address, uint32_t count) const;
  static const MemoryArea* memory(char letter);
  // The CMOS as stored (what a HEX load wrote), and as read: with the
  // fields the register keeps elsewhere and the sums written in.
  const std::string& cmos() const { return cmos_; }
  std::string cmosImage() const;

private:
  Reply SwitchToMonitor(const Args& a);
  void enter();

  TextReply display(std::string_view r, bool more);
  TextReply upload(std::string_view r);
  TextReply load(std::string_view r, bool more);
  TextReply clock(std::string_view r);
  TextReply reset(std::string_view r, bool more);
  std::string reinitialise();

  uint8_t byteAt(const MemoryArea& m, uint32_t address) const;

  std::string cmos_ = cmos::initial();
  bool jumper_ = false;
  // A HEX load under way: the CMOS as it will be at the end record.
  std::optional<std::string> loading_;
  uint32_t loadBase_ = 0;
};

}  // namespace kktemu
