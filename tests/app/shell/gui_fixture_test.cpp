// The fixture's own check at a test's end: every scripted answer used, and
// no question of the program left to the default answer.
#include "ShellFixture.h"

#include "KktServ.h"

#include <QAction>

#include <gtest/gtest-spi.h>

#include <functional>

namespace {

using FixtureCheck = ShellFixture;

// The failures the check reports, caught instead of failing this test.
std::vector<std::string> failuresOf(const std::function<void()>& check) {
  ::testing::TestPartResultArray caught;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &caught);
    check();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < caught.size(); ++i) messages.push_back(caught.GetTestPartResult(i).message());
  return messages;
}

TEST_F(FixtureCheck, AnUnscriptedQuestionAndAnUnusedAnswerFailTheTest) {
  startProgram();
  // "&Параметры связи" shows its dialog, which no script answers
  item("N89")->trigger();
  ASSERT_EQ(ui.dialogsShown.size(), 1u);
  auto failures = failuresOf([this] { checkScript(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unscripted question: dialog"), std::string::npos) << failures[0];

  // an answer scripted for a question that never comes
  ui.answer(QMessageBox::Yes);
  item("N101")->trigger();  // clears the protocol, asks nothing
  failures = failuresOf([this] { checkScript(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("scripted answers left unused: 1"), std::string::npos) << failures[0];

  // a message that only informs is no question
  ui::warning(QStringLiteral("Только сообщение"));
  EXPECT_TRUE(failuresOf([this] { checkScript(); }).empty());
}

}  // namespace
