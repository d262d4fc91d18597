// The register's calendar: dates, their packed form in the fiscal memory,
// and the clock (the host's, or a date a test has set).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kktemu {

struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;
  // yyyymmdd, for ordering
  int key() const { return year * 10000 + month * 100 + day; }
  bool operator==(const Date&) const = default;
};

// The years a packed date holds: 1996 + 0..127.
inline constexpr int kFirstYear = 1996;
inline constexpr int kLastYear = kFirstYear + 127;

bool isValidDate(int year, int month, int day);
// "ddmmyy", year 2000 + yy; nullopt unless it is a real date.
std::optional<Date> parseDdmmyy(std::string_view text);
// Day bits 0-4, month bits 5-8, year - 1996 bits 9-15.
uint16_t packDate(const Date& d);
Date unpackDate(uint16_t packed);
std::string formatDate(const Date& d);  // "dd.mm.yyyy"

// Date and time of a document.
struct Stamp {
  Date date;
  int hour = 0;
  int minute = 0;
  std::string text() const;  // "dd.mm.yyyy hh:mm"
  int64_t minutes() const;   // since 1970-01-01 00:00
  bool operator==(const Stamp&) const = default;
};

class Clock {
public:
  // Throws std::invalid_argument for a date outside the packed range.
  void setDate(int year, int month, int day);
  void useHostDate() { fixed_.reset(); }
  // Seconds the register's clock runs ahead of the host's (negative: behind).
  void setOffset(int64_t seconds) { offset_ = seconds; }
  // The host's local date and time, with the set date in place of the date.
  Stamp now() const;

private:
  std::optional<Date> fixed_;
  int64_t offset_ = 0;
};

}  // namespace kktemu
