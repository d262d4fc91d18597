// Monitor mode's text path of the line session: the echo, the prompt, the
// text handed over as raw bytes, and the frames again once it ends.
#include <gtest/gtest.h>

#include "LineSession.h"
#include "RegisterModel.h"
#include "kktwire.h"

namespace {

// A dialogue of two commands: "AB" answers OK, "Q" ends monitor mode; a
// byte that starts neither is dropped unanswered.
class TextPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    session.attach(1);
    model.beginText([this](std::string_view t, bool) -> kktemu::TextReply {
      seen.emplace_back(t);
      if (t.starts_with("AB")) return {2, "\r\nOK\r\n"};
      if (t.starts_with("Q")) {
        model.endText();
        return {1, "", false};
      }
      if (t == "A") return {};
      return {1, "", false};
    });
  }
  std::string feed(std::string_view bytes) {
    session.feed(1, bytes, kktemu::LineSession::Clock::now());
    return std::exchange(session.output(1), {});
  }

  kktemu::RegisterModel model{"KWTB"};
  kktemu::LineSession session{model, false};
  std::vector<std::string> seen;
};

TEST_F(TextPathTest, EchoesEachByteAndPromptsAfterAWholeCommand) {
  EXPECT_TRUE(model.state().monitorMode);
  EXPECT_EQ(feed("A"), "A");  // no answer to a part
  EXPECT_EQ(feed("B"), "B\r\nOK\r\n->");
  // two commands in one read: each answered after its own echo
  EXPECT_EQ(feed("ABAB"), "AB\r\nOK\r\n->AB\r\nOK\r\n->");
  EXPECT_EQ(seen.back(), "AB");  // the first one's bytes were taken off
  EXPECT_EQ(session.raw(), "ABABAB");
  EXPECT_TRUE(session.received().empty());
}

TEST_F(TextPathTest, FramesAreTextUntilTheDialogueEndsThenFramesAgain) {
  const std::string frame = kktwire::encodeCommand({"KWTB", '!', 0x02, {}});
  EXPECT_EQ(feed(frame), frame);  // a frame is only echoed
  EXPECT_EQ(model.state().sessions, 0u);
  EXPECT_EQ(feed("Q"), "Q");  // leaves with no prompt
  EXPECT_FALSE(model.state().monitorMode);
  const std::string out = feed(frame);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], kktwire::ACK);
  EXPECT_EQ(model.state().sessions, 1u);
}

TEST_F(TextPathTest, SilenceEchoesNothing) {
  session.faults().silent = true;
  EXPECT_EQ(feed("AB"), "");
  EXPECT_EQ(session.raw(), "AB");
}

}  // namespace
