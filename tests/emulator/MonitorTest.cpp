// Monitor mode: the switch (93h), the echo and the prompt, the memory
// display and upload, the HEX load into the CMOS, the clock, the reset, the
// reinitialisation with its refusals, and leaving.
#include <gtest/gtest.h>

#include "Cmos.h"
#include "IntelHex.h"
#include "LineSession.h"
#include "RegisterModel.h"
#include "Tape.h"
#include "areas/MonitorArea.h"
#include "areas/ProgrammingArea.h"
#include "kktwire.h"

namespace {

using kktemu::MonitorArea;

// Drives a RegisterModel through a LineSession in memory: bytes go in with feed() and whatever the
// session put out comes back from the same call. command() wraps that in a wire frame and decodes
// the answer, and enter() uses it to switch to monitor mode, after which tests feed plain typed
// text and compare echo, reply and prompt byte for byte. A test that types commands must first
// call enter() or set the jumper. Each test has its own model and session.
class Monitor : public ::testing::Test {
protected:
  void SetUp() override { session.attach(1); }
  std::string feed(std::string_view bytes) {
    session.feed(1, bytes, kktemu::LineSession::Clock::now());
    // Taking the output with exchange leaves it empty, so each call returns only what its own
    // bytes caused.
    return std::exchange(session.output(1), {});
  }
  // A command frame; its answer frame's fields.
  std::vector<std::string> command(uint8_t code, std::vector<std::string> args = {}) {
    // The frame ids run from 0x21 to 0x7A and then start again, so two commands in a row never
    // carry the same one.
    const std::string out = feed(kktwire::encodeCommand({"KWTB", char(0x21 + sent++ % 90), code, std::move(args)}));
    kktwire::Decoder d;
    for (char c : out)
      if (auto e = d.push(c); e.kind == kktwire::Decoder::Kind::Frame) return kktwire::decodeAnswer(kktwire::bodyOf(e.frame))->fields;
    // Without an answer frame the list is empty, so a test checks the size before it reads a field
    // by index.
    return {};
  }
  void enter() {
    auto f = command(0x93);
    // A failed ASSERT returns from enter() only, not from the test that called it.
    ASSERT_GE(f.size(), 4u);
    ASSERT_EQ(f[3], "0");
    ASSERT_EQ(f[1], "8");  // monitor mode
  }
  MonitorArea& area() { return model.area<MonitorArea>(); }

  // Declared before session, which is built on it: members are constructed in this order and
  // destroyed in the reverse one.
  kktemu::RegisterModel model{"KWTB"};
  kktemu::LineSession session{model, false};
  int sent = 0;
};

TEST_F(Monitor, DisplayEchoesTheCommandAndAnswersRowsOfHexPairsThenThePrompt) {
  enter();
  const std::string out = feed("DBHFFE00010");
  std::string row = "FFE0  ";
  for (char c : MonitorArea::kFirmware) row += kktemu::upperHex(static_cast<unsigned char>(c), 2) + " ";
  EXPECT_EQ(out, "DBHFFE00010\r\n" + row + "\r\n->");
  // two rows, the second cut at the end of the memory
  const std::string two = feed("DBCFFF0" "0020");
  EXPECT_EQ(two, "DBCFFF00020\r\nERROR: BAD ADDRESS\r\n->");
  const std::string cmos = feed("DBC60200010");  // cut at the end of the CMOS
  EXPECT_EQ(cmos, "DBC60200010\r\n6020  43 4D 4F 53 \r\n->");
}

TEST_F(Monitor, TheLongFormOfFAndSTakesEightAddressDigitsWhenMoreFollowInTheSameRead) {
  enter();
  model.area<MonitorArea>();
  // the short form alone is answered at once
  EXPECT_EQ(feed("DBF000C0001").substr(11), "\r\n000C  30 \r\n->");  // the serial number
  // the long form reaches the high FLASH, "a" of the short form
  const std::string out = feed("DBF0020BFF00002");
  EXPECT_EQ(out, "DBF0020BFF00002\r\n0020BFF0  37 30 \r\n->");
  EXPECT_EQ(feed("DBaBFF00002").substr(11), "\r\nBFF0  37 30 \r\n->");
}

TEST_F(Monitor, UploadSendsIntelHexRecordsOfSixteenBytesEndingWithTheEndRecord) {
  enter();
  const std::string out = feed("UHC00000020\n");
  const std::string prefix = "UHC00000020\n\r\nINTEL HEX, 10 BYTES A RECORD ...\r\n";
  ASSERT_EQ(out.substr(0, prefix.size()), prefix);
  std::vector<std::string> lines;
  std::string rest = out.substr(prefix.size());
  for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos; rest.erase(0, at + 2)) lines.push_back(rest.substr(0, at));
  EXPECT_EQ(rest, "->");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], ":020000040000FA");  // the address record first
  EXPECT_EQ(lines[1].size(), 43u);
  EXPECT_EQ(lines[1].substr(0, 17), ":10000000928E9082");  // the family word "ТОРВ" (CP866)
  EXPECT_EQ(lines[2].substr(0, 9), ":10001000");
  EXPECT_EQ(lines[3], ":00000001FF");
  auto rec = kktemu::parseHexRecord(lines[2]);
  ASSERT_TRUE(rec);
  EXPECT_EQ(uint8_t(rec->data[0]), kktemu::cmos::kType);
}

TEST_F(Monitor, LongUploadCrossingSixtyFourKiBWritesExtendedAddressRecords) {
  enter();
  const std::string out = feed("UHF0000FFF00020\n");
  const std::string start = "...\r\n:020000040000FA\r\n:10FFF000";  // the address record first
  EXPECT_NE(out.find(start), std::string::npos);
  EXPECT_NE(out.find(":02000004000" "1F9\r\n"), std::string::npos);
  EXPECT_NE(out.find(":00000001FF\r\n->"), std::string::npos);
  // a block of the 33 the FLASH holds starts with its own upper address
  const std::string last = feed("UHF002000000010\n");
  EXPECT_NE(last.find("...\r\n:020000040020DA\r\n:10000000"), std::string::npos);
  EXPECT_NE(feed("UHF002100000010\n").find("ERROR: BAD ADDRESS"), std::string::npos);
}

TEST_F(Monitor, TheFlashHoldsTheFiscalMemoryAsItsDumpWritesIt) {
  enter();
  const std::vector<uint8_t> fm = model.state().fm.dump(model.state().serialNumber);
  const kktemu::MemoryArea* flash = MonitorArea::memory('F');
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->size, 33u * 0x10000);
  const std::string bytes = area().contents(*flash, 0, uint32_t(fm.size()) + 16);
  EXPECT_EQ(bytes.substr(0, fm.size()), std::string(fm.begin(), fm.end()));
  EXPECT_EQ(bytes.substr(fm.size()), std::string(16, '\xFF'));  // free beyond it
  EXPECT_EQ(bytes.substr(12, 11), "00000012345");               // the serial number in its header
}

TEST_F(Monitor, TheCmosShowsWhatTheRegisterKeepsWithItsThreeSumsRight) {
  ASSERT_EQ(command(0x20, {"12.34", ""})[3], "0");  // cash in: opens shift 1
  enter();
  const std::string m = area().cmosImage();
  ASSERT_EQ(m.size(), kktemu::cmos::kSize);
  for (const auto& a : kktemu::cmos::kAreas)
    EXPECT_EQ(kktemu::cmos::areaSum(m, a), kktemu::cmos::storedSum(m, a));
  EXPECT_EQ(m.substr(17, 12), std::string("00000012345") + '\0');  // the serial number
  const auto word = [&m](uint32_t at) { return uint8_t(m[at]) | uint8_t(m[at + 1]) << 8; };
  EXPECT_EQ(word(kktemu::cmos::kShift), 1);          // the shift's number
  EXPECT_EQ(m[kktemu::cmos::kShift + 2], 1);         // open
  EXPECT_EQ(word(kktemu::cmos::kShift + 16), 1234);  // the cash in the drawer
  const uint16_t today = kktemu::packDate(model.clock().now().date);
  EXPECT_EQ(word(kktemu::cmos::kShift + 4), today);  // the shift's opening
  EXPECT_EQ(m.substr(kktemu::cmos::kProgramming + 840, 9),
            kktemu::toCp866("НАЛИЧНЫМИ"));  // payment 0
  // written when read, not into what is stored
  EXPECT_EQ(area().cmos()[kktemu::cmos::kShift], '\0');
}

TEST_F(Monitor, HexLoadWritesTheCmosAtItsEndRecordAndDropsItOnABadRecord) {
  enter();
  EXPECT_EQ(feed("LH"), "LH\r\nINTEL HEX, 10 BYTES A RECORD ...\r\n");
  const std::string rec = kktemu::hexRecordLine({0, 0x0100, "ABC"});
  EXPECT_EQ(feed(rec + "\r\n"), rec + "\r\n");  // echoed, not yet taken
  EXPECT_EQ(area().cmos().substr(0x100, 3), std::string(3, '\0'));
  EXPECT_EQ(feed(":00000001FF\r\n"), ":00000001FF\r\n\r\nOK\r\n->");
  EXPECT_FALSE(area().jumper());
  EXPECT_EQ(area().cmos().substr(0x100, 3), "ABC");

  feed("LH");
  EXPECT_EQ(feed(kktemu::hexRecordLine({0, 0x0200, "X"}) + "\r\n:0100000041BF\r\n").substr(15),
            ":0100000041BF\r\n\r\nERROR: BAD RECORD\r\n->");
  EXPECT_EQ(area().cmos()[0x200], '\0');
  // beyond the CMOS
  feed("LH");
  EXPECT_NE(feed(kktemu::hexRecordLine({0, 0x6023, "XY"}) + "\r\n").find("ERROR: BAD ADDRESS"),
            std::string::npos);
}

TEST_F(Monitor, ClockSettingMovesTheRegistersClockAndAnswersOnlyThePrompt) {
  enter();
  // The digits begin with the time 12:30:00 and the date 15 06 10.
  EXPECT_EQ(feed("SCY12300015061003"), "SCY12300015061003\r\n->");
  const auto& p = model.area<kktemu::ProgrammingArea>().programming();
  EXPECT_NE(p.clockOffset, 0);
  const kktemu::Stamp now = model.clock().now();
  EXPECT_EQ(now.date, (kktemu::Date{2010, 6, 15}));
  // Only the hour is compared, since the clock runs on; starting at half past leaves it time to
  // stay 12.
  EXPECT_EQ(now.hour, 12);
  EXPECT_NE(feed("SCY25000015061003").find("ERROR: BAD CLOCK"), std::string::npos);
  const std::string read = feed("SCN");
  EXPECT_EQ(read.substr(0, 5), "SCN\r\n");
  // The eight characters between the echo and the date are not compared because the clock is
  // running.
  EXPECT_EQ(read.substr(13, 10), " 15.06.10\r");
}

TEST_F(Monitor, ResetAnswersOkAndReinitialisationNeedsTheJumperAndAClosedShift) {
  enter();
  EXPECT_EQ(feed("HC"), "HC\r\nOK\r\n->");
  EXPECT_EQ(feed("HC0\r0\r"), "HC0\r0\r\r\nERROR: NO JUMPER\r\n->");
  area().setJumper(true);
  feed("LH");
  feed(kktemu::hexRecordLine({0, 0x0100, "Z"}) + "\r\n:00000001FF\r\n");
  ASSERT_EQ(area().cmos()[0x100], 'Z');
  EXPECT_EQ(feed("HC0\r0\r"), "HC0\r0\r\r\nOK\r\n->");
  EXPECT_EQ(area().cmos()[0x100], '\0');
  EXPECT_EQ(area().cmos()[kktemu::cmos::kTypeAt], char(kktemu::cmos::kType));
}

TEST_F(Monitor, EscIsNotEchoedAndBadCommandsGetAnErrorAndThePrompt) {
  enter();
  EXPECT_EQ(feed("\x1b"), "\r\n->");
  EXPECT_EQ(feed("X"), "X\r\nERROR: BAD COMMAND\r\n->");
  EXPECT_EQ(feed("DBZ"), "DBZ\r\nERROR: BAD AREA\r\n->");
  EXPECT_EQ(feed("DBH"), "DBH");  // waits for the rest
  EXPECT_EQ(feed("\x1b"), "\r\n->");  // Esc drops what was typed
}

TEST_F(Monitor, QLeavesWithoutAPromptAndFramesWorkAgain) {
  enter();
  EXPECT_TRUE(model.state().monitorMode);
  EXPECT_EQ(feed("Q"), "Q\r\n");
  EXPECT_FALSE(model.state().monitorMode);
  auto f = command(0x02);
  ASSERT_GE(f.size(), 4u);
  // The mode field, which was 8 on entering, is 0 again.
  EXPECT_EQ(f[1], "0");
  EXPECT_EQ(f[3], "0");
}

TEST_F(Monitor, TheSwitchIsRefusedWhileADocumentIsOpen) {
  // Opens a document with a framed command, so that the switch is refused with 9 and the mode
  // stays as it was.
  ASSERT_EQ(command(0x10, {"0", "1", "", "", "", ""})[3], "0");
  auto f = command(0x93);
  ASSERT_GE(f.size(), 4u);
  EXPECT_EQ(f[3], "9");
  EXPECT_FALSE(model.state().monitorMode);
}

TEST_F(Monitor, TheJumperPutsTheRegisterIntoMonitorMode) {
  // No 93h is sent here: setting the jumper is enough.
  area().setJumper(true);
  EXPECT_TRUE(model.state().monitorMode);
  EXPECT_EQ(feed("HC"), "HC\r\nOK\r\n->");
}

TEST_F(Monitor, TheCmosIsKeptInTheStateFile) {
  const std::string path = ::testing::TempDir() + "monitor_state.txt";
  std::remove(path.c_str());
  {
    kktemu::RegisterModel m{"KWTB", path};
    kktemu::LineSession s{m, false};
    s.attach(1);
    m.area<MonitorArea>().setJumper(true);
    s.feed(1, "LH" + kktemu::hexRecordLine({0, 0x0040, "KEPT"}) + "\r\n:00000001FF\r\n", kktemu::LineSession::Clock::now());
    ASSERT_EQ(m.area<MonitorArea>().cmos().substr(0x40, 4), "KEPT");
  }
  kktemu::RegisterModel again{"KWTB", path};
  EXPECT_EQ(again.area<MonitorArea>().cmos().substr(0x40, 4), "KEPT");
  EXPECT_NE(again.stateText().find("\ncmos="), std::string::npos);
  // the image it starts with is left out of the file, and read back as such
  EXPECT_EQ(kktemu::RegisterModel{"KWTB"}.stateText().find("cmos="), std::string::npos);
  EXPECT_FALSE(again.state().monitorMode);  // the jumper is hardware: a start without it is in frames
  // an image of the 8 KiB layout before this one: the register starts from its first image
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(("cmos=" + std::string(0x2000 * 2, '4') + "\n").c_str(), f);
    std::fclose(f);
  }
  kktemu::RegisterModel old{"KWTB", path};
  EXPECT_EQ(old.area<MonitorArea>().cmos(), kktemu::cmos::initial());
  std::remove(path.c_str());
}

}  // namespace
