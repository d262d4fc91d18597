// Money on the wire: texts of rubles with up to two kopeck digits, kept as
// hundredths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kktemu {

// The largest money argument: 32 bits of hundredths.
inline constexpr int64_t kMaxMoneyArg = 0xFFFFFFFFLL;

// "25", "25.5", "25,50", "25." -> hundredths; nullopt for anything else or a
// value above kMaxMoneyArg.
std::optional<int64_t> parseMoney(std::string_view text);
// 2100 -> "21.00", -50 -> "-0.50".
std::string formatMoney(int64_t hundredths);
// a * b / d rounded half up (away from zero for negatives); d > 0.
int64_t mulDivRound(int64_t a, int64_t b, int64_t d);

}  // namespace kktemu
