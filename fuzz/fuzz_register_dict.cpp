// Writes fuzz_register's dictionary (every command code with its arguments
// in their usual forms, and the forms of numbers and texts) and a seed of
// whole days of documents, in the input form fuzz_register reads.
// usage: fuzz_register_dict DICT SEED_FOLDER
#include "RegisterModel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kktemu::ArgKind;
using kktemu::RegisterModel;

constexpr char kClockCode = char(0xFE);

// A text as fuzz_register's Input::text() reads it: length, then each
// character as the byte whose low four bits pick it.
std::string text(const std::string& plain) {
  static const std::string alphabet = "0123456789.,;|-\n";
  std::string out(1, char(plain.size()));
  for (char c : plain) out += char(0x30 + alphabet.find(c));
  return out;
}

// A number beyond 0..31: F0h, then four bytes, high first.
std::string number(std::int32_t v) {
  std::string out(1, char(0xF0));
  for (int shift = 24; shift >= 0; shift -= 8) out += char(std::uint32_t(v) >> shift & 0xFF);
  return out;
}

std::string usualArgs(const RegisterModel::CommandRow& row) {
  std::string out;
  for (const kktemu::ArgRule& rule : row.args) {
    if (rule.optional) out += '\x01';  // given
    switch (rule.kind) {
      case ArgKind::Int: out += '\x01'; break;
      case ArgKind::Byte: out += '\x00'; break;
      case ArgKind::Word: out += '\x01'; break;
      case ArgKind::Text: out += text("10.00"); break;
      case ArgKind::Secret: out += text("0"); break;
      case ArgKind::Data: out += text(""); break;
    }
  }
  return out;
}

std::string quoted(const std::string& bytes) {
  std::string out = "\"";
  char hex[8];
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  }
  return out + "\"";
}

std::string command(const char* name) {
  for (const auto& row : RegisterModel::table())
    if (std::string(name) == row.name) return char(row.code) + usualArgs(row);
  std::fprintf(stderr, "fuzz_register_dict: no row %s\n", name);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_register_dict DICT SEED_FOLDER\n");
    return 2;
  }
  std::vector<std::string> entries;
  for (const auto& row : RegisterModel::table()) {
    entries.push_back(std::string(1, char(row.code)));
    entries.push_back(char(row.code) + usualArgs(row));
  }
  for (std::int32_t v : {100, 1000, 10000, 100000, 1000000, 2147483647, -1, -100})
    entries.push_back(number(v));
  for (const char* t : {"10.00", "0.01", "1", "-5", "99999999.99", "0,5", "1.005", "12345678901234567890"})
    entries.push_back(text(t));
  entries.push_back(std::string{kClockCode, 0, 5});
  std::ofstream dict(argv[1], std::ios::trunc);
  for (const auto& e : entries) dict << quoted(e) << '\n';

  // three days: receipts, cash in and out, the reports, the night
  std::string days;
  for (int day = 0; day < 3; ++day) {
    days += command("StartSeans") + command("ShiftOpen") + command("ToCashEx");
    for (int i = 0; i < 20; ++i)
      days += command("StartReceiptPlus") + command("ItemReceiptEx") + command("TotalReceiptPlus") +
              command("TenderReceiptEx") + command("CloseReceipt");
    days += command("FromCashEx") + command("XReport") + command("ShiftClose");
    days += std::string{kClockCode, 0, char(day + 2)};
  }
  std::filesystem::create_directories(argv[2]);
  std::ofstream(std::filesystem::path(argv[2]) / "days", std::ios::binary | std::ios::trunc) << days;
  return dict && days.size() > 0 ? 0 : 1;
}
