// For the map of the house (docs/map.md): every command row the emulator
// knows, with the source file of its handler and its answer fields
// (driver/include/kktdrv_answers.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kktemu {

struct HandledRow {
  std::string name;  // the driver function, or the emulator's own name
  uint8_t code = 0;
  bool driverRow = false;  // a row of kktdrv_commands.h, else of kktemu_commands.h
  std::string file;        // from the repository's root: "emulator/src/areas/ShiftArea.cpp"
  std::string answer;      // its answer fields ("5 `session`"); empty: none
};

// Every row, by code.
std::vector<HandledRow> handledRows();

}  // namespace kktemu
