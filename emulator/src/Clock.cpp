/*
 * Checks, packs and prints the register's calendar dates and tells its current time. isValidDate()
 * is the gate that parseDdmmyy() and Clock::setDate() apply to their input, while packDate() and
 * formatDate() take a date as it comes. Clock::now() builds a Stamp from the host's clock, the
 * offset and the fixed date.
 */
#include "Clock.h"

#include <chrono>

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace kktemu {

bool isValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<Date> parseDdmmyy(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    char a = text[2 * i], b = text[2 * i + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    v[i] = (a - '0') * 10 + (b - '0');
  }
  // The text runs day, month, year, so v is turned round here: "290224" gives 29.02.2024, while
  // "290223" names no real day and gives nullopt.
  Date d{2000 + v[2], v[1], v[0]};
  if (!isValidDate(d.year, d.month, d.day)) return std::nullopt;
  return d;
}

uint16_t packDate(const Date& d) {
  // 29.02.2024 packs as 29 + (2 << 5) + (28 << 9) = 14429. The masks keep a field from spilling
  // into its neighbour's bits.
  return static_cast<uint16_t>((d.day & 0x1F) | (d.month & 0x0F) << 5 | ((d.year - kFirstYear) & 0x7F) << 9);
}

Date unpackDate(uint16_t packed) {
  return {kFirstYear + (packed >> 9), (packed >> 5) & 0x0F, packed & 0x1F};
}

std::string formatDate(const Date& d) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%02d.%02d.%d", d.day % 100, d.month % 100, d.year);
  return std::string(buf, std::size_t(n));
}

std::string Stamp::text() const {  // made for every document: one allocation
  std::string s = formatDate(date);
  char time[16];
  const int n = std::snprintf(time, sizeof time, " %02d:%02d", hour % 100, minute % 100);
  s.append(time, std::size_t(n));
  return s;
}

void Clock::setDate(int year, int month, int day) {
  if (!isValidDate(year, month, day))
    throw std::invalid_argument("the register's date must be a real date of the years 1996 to 2123");
  fixed_ = Date{year, month, day};
}

int64_t Stamp::minutes() const {
  using namespace std::chrono;
  const sys_days day{year_month_day{year{date.year}, month(unsigned(date.month)), std::chrono::day(unsigned(date.day))}};
  return int64_t(day.time_since_epoch().count()) * 24 * 60 + hour * 60 + minute;
}

Stamp Clock::now() const {
  std::time_t t = std::time(nullptr) + offset_;
  std::tm tm{};
  localtime_r(&t, &tm);
  Stamp s{{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min};
  // The offset is already in the time by now, so it can move the hour past midnight but never a
  // fixed date.
  if (fixed_) s.date = *fixed_;
  return s;
}

}  // namespace kktemu
