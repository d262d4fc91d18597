// The section [Operation]: the six operation names and the mode flag.
#pragma once

#include "Types.h"

#include <array>

// Start-up and shut-down sequence members.
void ReadOperationSection();
void WriteOperationSection();

// The six names of UseInfo in the order of the document types.
std::array<ShortText<40>*, 6> OperationNames();
