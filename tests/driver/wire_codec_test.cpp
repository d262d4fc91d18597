// The frame codec on buffers: the same events whatever the bytes' split,
// and the field splitter's edge cases.
#include "kktwire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kktwire::Decoder;

std::string describe(const Decoder::Event& e) {
  switch (e.kind) {
    case Decoder::Kind::None: return "none";
    case Decoder::Kind::Frame: return "frame " + e.frame;
    case Decoder::Kind::BadFrame: return "bad " + e.frame;
    case Decoder::Kind::Overrun: return "overrun";
    case Decoder::Kind::Control:
      // The cast makes the byte print as a decimal number: 0x15 becomes "control 21".
      return std::string(e.poll ? "poll " : "control ") + std::to_string(int(e.control));
  }
  return "?";
}

// Every event of the input taken in pieces of at most step bytes.
std::vector<std::string> eventsInPieces(const std::string& in, std::size_t step) {
  // One decoder serves all the pieces, since a frame cut between two of them has to be carried
  // over in its state.
  Decoder d;
  std::vector<std::string> out;
  for (std::size_t at = 0; at < in.size(); at += step) {
    std::string_view piece = std::string_view(in).substr(at, step);
    // A piece may hold several events, and next() moves the view past what it took. None is left
    // out because how often it comes depends on the split.
    while (!piece.empty()) {
      auto e = d.next(piece);
      if (e.kind != Decoder::Kind::None) out.push_back(describe(e));
    }
  }
  return out;
}

std::string bigBody(std::size_t n) {
  std::string b;
  // A separator at every 97th byte, starting with the first, and letters between; no other control
  // byte that could end the frame early.
  for (std::size_t i = 0; i < n; ++i) b += (i % 97 == 0) ? kktwire::FS : char('A' + i % 26);
  return b;
}

TEST(WireDecoder, SameEventsWhateverTheSplit) {
  // The literals are broken after \x1c because a hex escape takes every hex digit that follows, so
  // a joined "\x1c0" would not be a separator and a zero.
  const std::string good = kktwire::frame("!02\x1c" "0\x1c" "0\x1c" "0\x1c" "0\x1c" "1");
  std::string badCheck = good;
  // The last character is changed to one that surely differs, and the length stays the same, so
  // the frame still ends where it should and only the check fails.
  badCheck.back() = badCheck.back() == '0' ? '1' : '0';
  // A bad frame ends with the byte that broke it, so "CD" after \x07 gives no event. A new STX
  // drops the unfinished "AB" silently, and a lone DLE or noise outside a frame is skipped. The
  // two limit cases differ by one body byte.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;  // empty: only compared between splits
  } cases[] = {
      {"ACK then a frame", "\x06" + good, {"control 6", "frame " + good}},
      {"bad check", badCheck, {"bad " + badCheck}},
      {"control byte in a body", "\x02" "AB\x07" "CD", {"bad \x02" "AB\x07"}},
      {"new STX restarts", "\x02" "AB" + good, {"frame " + good}},
      {"lone DLE before a frame", "\x10" + good, {"frame " + good}},
      {"poll and NAK", "\x10\x30\x15\x1b", {"poll 48", "control 21", "control 27"}},
      {"DLE and FS stand in a body", kktwire::frame("A\x10\x41\x1c" "B"), {}},
      {"long frame", kktwire::frame(bigBody(20000)), {"frame " + kktwire::frame(bigBody(20000))}},
      {"frame at the limit", kktwire::frame(bigBody(kktwire::kMaxFrame - 6)), {}},
      {"frame over the limit", kktwire::frame(bigBody(kktwire::kMaxFrame - 5)), {"overrun"}},
      {"noise between frames", "xyz" + good + "\x01" + good, {"frame " + good, "frame " + good}},
  };
  for (const auto& c : cases) {
    auto whole = eventsInPieces(c.bytes, c.bytes.size());
    if (!c.expected.empty()) {
      EXPECT_EQ(whole, c.expected) << c.name;
    }
    // Tiny steps cut inside the two-byte poll and the frame's ending; 31, 32 and 33 fall on either
    // side of a 32-byte boundary. Every split must match the result for the whole input.
    for (std::size_t step : {1u, 2u, 3u, 7u, 31u, 32u, 33u, 4096u})
      EXPECT_EQ(eventsInPieces(c.bytes, step), whole) << c.name << ", pieces of " << step;
  }
}

TEST(WireDecoder, FrameAtTheLimitIsWholeAndOneMoreByteOverruns) {
  auto at = eventsInPieces(kktwire::frame(bigBody(kktwire::kMaxFrame - 6)), 4096);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].rfind("frame ", 0), 0u);
  // Framing adds 6 bytes to the body, so a body of kMaxFrame - 6 fills the limit exactly.
  EXPECT_EQ(at[0].size(), std::string("frame ").size() + kktwire::kMaxFrame);
}

TEST(WireDecoder, NextStopsAtTheEventAndLeavesTheRest) {
  const std::string good = kktwire::frame("!02\x1c" "0\x1c" "0\x1c" "0\x1c" "0");
  const std::string in = good + "\x06" + "tail";
  std::string_view v(in);
  Decoder d;
  EXPECT_EQ(describe(d.next(v)), "frame " + good);
  // The control byte right behind the frame must still be in the view, or a caller handling one
  // event at a time would lose it.
  EXPECT_EQ(v, "\x06" "tail");
  EXPECT_EQ(describe(d.next(v)), "control 6");
  EXPECT_EQ(v, "tail");
  // Plain letters outside a frame are used up without an event, so the caller's loop still comes
  // to an end.
  EXPECT_EQ(d.next(v).kind, Decoder::Kind::None);
  EXPECT_TRUE(v.empty());
}

TEST(WireFields, SplitAtEverySeparator) {
  const std::string longField(40, 'x');
  const struct {
    std::string body;
    std::vector<std::string> fields;
  } cases[] = {
      {"", {""}},
      {"abc", {"abc"}},
      {"\x1c", {"", ""}},
      {"a\x1c\x1c"
       "b\x1c",
       {"a", "", "b", ""}},
      {longField + "\x1c" + longField, {longField, longField}},
      {std::string(15, 'y') + "\x1c" + std::string(16, 'z') + "\x1c" + std::string(17, 'w'),
       {std::string(15, 'y'), std::string(16, 'z'), std::string(17, 'w')}},
      {std::string(16, '\x1c'), std::vector<std::string>(17)},      // a whole block of separators
      {std::string(31, 'v') + "\x1c", {std::string(31, 'v'), ""}},  // the last of a block
      {std::string(32, 'u') + "\x1c"
                              "t",
       {std::string(32, 'u'), "t"}},  // the first of one
  };
  // There is always one field more than there are separators: an empty body gives one empty field,
  // and 16 separators give 17.
  for (const auto& c : cases) EXPECT_EQ(kktwire::splitFields(c.body), c.fields) << c.body;
  // one-byte fields over many blocks: each at its place
  std::string body;
  std::vector<std::string> fields;
  for (int i = 0; i < 100; ++i) {
    fields.emplace_back(1, char('A' + i % 26));
    // The separator goes before each field but the first, so 100 fields make 199 bytes with no
    // empty field at either end.
    body += (i ? "\x1c" : "") + fields.back();
  }
  EXPECT_EQ(kktwire::splitFields(body), fields);
}

// Padding fields made in the frame are the fields given one by one.
TEST(WireAnswer, PaddingMakesTheFramesOwnFields) {
  // The cases include a count of zero, which adds no field, and a width of zero, which still adds
  // an empty one.
  const struct {
    std::vector<std::string> data;
    kktwire::Padding padding;
  } cases[] = {
      {{}, {0, 5, '0'}},     {{"a"}, {1, 0, '0'}},   {{"a", "bc"}, {3, 2, '0'}},
      {{}, {10000, 1, '0'}}, {{"x"}, {7, 100, 'z'}}, {{}, {1, 3, '0'}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> whole = c.data;
    // The expected answer has the padding written out as ordinary fields after the data, so the
    // two encodings must agree byte for byte.
    whole.resize(whole.size() + c.padding.count, std::string(c.padding.width, c.padding.fill));
    const std::string padded = kktwire::encodeAnswer('!', 0x22, 1, 2, 0, 0, c.data, c.padding);
    EXPECT_EQ(padded, kktwire::encodeAnswer('!', 0x22, 1, 2, 0, 0, whole))
        << c.padding.count << " x " << c.padding.width;
    // Equality alone would also hold if both encodings carried the same wrong check, so the check
    // is tested by itself.
    EXPECT_TRUE(kktwire::checkOk(padded));
  }
}

TEST(WireFields, AnswerViewsReuseTheirVectorAndCheckTheHeader) {
  kktwire::AnswerView v;
  std::string body = "!0A\x1c" "1\x1c" "2\x1c" "3\x1c" "4\x1c" "data";
  ASSERT_TRUE(kktwire::viewAnswer(body, v));
  EXPECT_EQ(v.seq, '!');
  EXPECT_EQ(v.code, 0x0A);
  // The count takes in the header: five leading fields, then the data from index 5 on.
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v.field(0), "!0A");
  EXPECT_EQ(v.field(4), "4");
  EXPECT_EQ(v.field(5), "data");
  // The last four bytes of body are "data", and the field points right at them, so body must
  // outlive the view and stay unchanged while it is used.
  EXPECT_EQ(v.field(5).data(), body.data() + body.size() - 4);  // a view, not a copy
  // a shorter answer after it: its own fields only
  std::string again = "!0B\x1c\x1c\x1c\x1c";
  // The same view held six fields before; a leftover would show up as a size above five.
  ASSERT_TRUE(kktwire::viewAnswer(again, v));
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v.field(4), "");
  // Refused in turn: four fields where five are needed, a code of one digit, and a code with a
  // character that is not hexadecimal.
  for (const char* bad : {"!0A\x1c" "1\x1c" "2\x1c" "3", "!0\x1c" "1\x1c" "2\x1c" "3\x1c" "4",
                          "!0g\x1c" "1\x1c" "2\x1c" "3\x1c" "4"})
    EXPECT_FALSE(kktwire::viewAnswer(bad, v)) << bad;
}

}  // namespace
