// The driver's texts as std::string, for test checks.
#pragma once

#include "kktdrv.h"

#include <gtest/gtest.h>

#include <string>

namespace drvtext {

// The last command's frame text; empty when none was sent.
inline std::string command() {
  std::string buf(60000, '\0');
  if (!GetCommand(buf.data(), static_cast<int32_t>(buf.size()))) return {};
  return buf.c_str();
}

inline std::string answer() {
  std::string buf(60000, '\0');
  return GetAnswer(buf.data(), static_cast<int32_t>(buf.size()));
}

// Text of the last error.
inline std::string message() {
  char buf[201];
  EXPECT_EQ(GetErrorMessage(buf, sizeof buf), 0);
  return buf;
}

inline std::string messageNo(int32_t code) {
  char buf[201];
  EXPECT_EQ(GetErrorMessageNo(buf, sizeof buf, code), 0);
  return buf;
}

inline std::string field(int32_t i) {
  char buf[1000];
  return GetFldStr(i, buf, sizeof buf);
}

}  // namespace drvtext
