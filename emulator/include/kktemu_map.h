// For the map of the house (docs/map.md): every command row the emulator
// knows, with the source file of its handler.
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
};

// Every row, by code.
std::vector<HandledRow> handledRows();

}  // namespace kktemu
