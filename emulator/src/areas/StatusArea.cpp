#include "areas/StatusArea.h"

#include <chrono>

#include "Tape.h"
#include "areas/MonitorArea.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

// Keeps the last two digits: 7 gives "07", 123 gives "23".
std::string two(unsigned n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

// Status bits: printer bytes 1..5, then the command byte.
constexpr unsigned kPrintStopped = 0x20;     // byte 2
constexpr unsigned kReceiptTapeOut = 0x40;   // byte 4
constexpr unsigned kNoSlip = 0x04 | 0x20 | 0x40;  // byte 5: none chosen, no paper at the sensors
constexpr unsigned kRecognised = 0x04, kExecuted = 0x08, kPrinterReady = 0x20;  // byte 6

}  // namespace

std::unique_ptr<Area> makeStatusArea(RegisterModel& model) { return std::make_unique<StatusArea>(model); }

StatusArea::StatusArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::GetStatusPlus, &StatusArea::GetStatusPlus);
  on(Code::HardwareStatus, &StatusArea::HardwareStatus);
  on(Code::GetResource, &StatusArea::GetResource);
  on(Code::GetFiscalNums, &StatusArea::GetFiscalNums);
}

Reply StatusArea::GetStatusPlus(const Args&) {
  const bool out = state_.paperOut;
  const unsigned bytes[6] = {0, out ? kPrintStopped : 0, 0, out ? kReceiptTapeOut : 0, kNoSlip,
                             kRecognised | kExecuted | (out ? 0 : kPrinterReady)};
  std::vector<std::string> texts;
  for (unsigned b : bytes) texts.push_back(std::to_string(b));
  return Answer<ans::GetStatusPlus>().from(ans::GetStatusPlus::printer1, std::move(texts));
}

// No error is modelled: the error words 0, their times empty.
Reply StatusArea::HardwareStatus(const Args&) {
  using F = ans::HardwareStatus;
  return Answer<F>()
      .set(F::status, "00")
      .set(F::lastStatus, "00")
      .set(F::storageErrors, "0")
      .set(F::pageErrors, "0000")
      .set(F::memoryErrors, "0000")
      .set(F::cmosErrorTime, "")
      .set(F::flashErrorTime, "")
      .set(F::interruptErrorTime, "");
}

Reply StatusArea::GetResource(const Args&) {
  const Shift& s = state_.shift;
  const uint32_t closed = s.open ? s.number - 1 : s.number;
  std::string date = "000000", time = "0000";
  if (s.open) {
    using namespace std::chrono;
    const sys_days day{days{s.openedAt / (24 * 60)}};
    const year_month_day ymd{day};
    const int64_t minute = s.openedAt % (24 * 60);
    date = two(unsigned(ymd.day())) + two(unsigned(ymd.month())) + two(unsigned(int(ymd.year()) % 100));
    time = two(unsigned(minute / 60)) + two(unsigned(minute % 60));
  }
  using F = ans::GetResource;
  return Answer<F>()
      .set(F::registrationsLeft, std::to_string(kRegistrations - state_.fm.registrations()))
      .set(F::shiftsLeft, std::to_string(FiscalMemory::kMaxShifts - closed))
      .set(F::lastShift, std::to_string(closed))
      .set(F::shiftDate, date)
      .set(F::shiftTime, time);
}

Reply StatusArea::GetFiscalNums(const Args&) {
  const int n = state_.fm.registrations();
  if (n == 0) return refused(KKT_R_NO_FISCAL_NUMS);
  const auto r = state_.fm.registration(n - 1);
  const std::string_view fw = MonitorArea::kFirmware;
  using F = ans::GetFiscalNums;
  return Answer<F>()
      .set(F::type, toCp866(kType))
      .set(F::version, std::string(fw.substr(0, 8)) + " " + std::string(fw.substr(8)))
      .set(F::serial, state_.serialNumber)
      .set(F::regNo, r ? r->regNo : "")
      .set(F::inn, r ? r->inn : "")
      .set(F::storageSerial, std::string(MonitorArea::kStorageSerial))
      .set(F::eklzSerial, state_.eklz.number());
}

}  // namespace kktemu
