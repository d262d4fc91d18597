// The menu tables' mechanism, on a table of its own: what each field of a row
// gives the item of the real main window, separators, the shortcut of a hidden
// item, submenus, and a table joined while the window exists.
#include "ShellFixture.h"

#include "KktServ.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

int g_shown = 0, g_hidden = 0, g_late = 0;
void shownClick() { ++g_shown; }
void hiddenClick() { ++g_hidden; }
void lateClick() { ++g_late; }

// clang-format off
const MenuItem kTable[] = {
    {.caption = "&Видимый", .name = "TestShown", .shortcut = "Alt+Shift+F5", .helpContext = 901,
     .slot = &shownClick},
    {},
    {.caption = "Скрытый", .name = "TestHidden", .shortcut = "Alt+Shift+F6", .visible = false,
     .helpContext = 902, .slot = &hiddenClick, .checkable = true},
    {.visible = false},
    {.caption = "В подменю", .name = "TestSub", .submenu = "Подменю"},
};
const MenuItem kLate[] = {
    {.caption = "Позже", .name = "TestLate", .slot = &lateClick},
};
// clang-format on

class Menus : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    static const bool joined = (RegisterMenuItems(MenuJournal, kTable), true);
    (void)joined;
    startProgram();
  }
};

TEST_F(Menus, EachFieldOfARowReachesItsItem) {
  QMenu* menu = Form1->menu(MenuJournal);
  QAction* shown = item("TestShown");
  QAction* hidden = item("TestHidden");
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(shown->text(), "&Видимый");
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(shown->isCheckable());
  EXPECT_EQ(shown->shortcut(), QKeySequence(QStringLiteral("Alt+Shift+F5")));
  EXPECT_EQ(shown->property("helpContext").toInt(), 901);
  EXPECT_EQ(hidden->text(), "Скрытый");
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_TRUE(hidden->isCheckable());
  EXPECT_EQ(hidden->property("helpContext").toInt(), 902);
  // a hidden item takes no keys itself: a window shortcut fires it
  EXPECT_TRUE(hidden->shortcut().isEmpty());

  // the rows in order: separators where the table has them, hidden or not
  const QList<QAction*> actions = menu->actions();
  const qsizetype first = actions.indexOf(shown);
  ASSERT_GE(first, 0);
  ASSERT_GE(actions.size(), first + 5);
  EXPECT_TRUE(actions[first + 1]->isSeparator());
  EXPECT_TRUE(actions[first + 1]->isVisible());
  EXPECT_EQ(actions[first + 2], hidden);
  EXPECT_TRUE(actions[first + 3]->isSeparator());
  EXPECT_FALSE(actions[first + 3]->isVisible());
  // a row with a submenu goes into the submenu of that caption
  QMenu* sub = actions[first + 4]->menu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(actions[first + 4]->text(), "Подменю");
  ASSERT_EQ(sub->actions().size(), 1);
  EXPECT_EQ(sub->actions()[0], item("TestSub"));
  EXPECT_EQ(item("TestSub")->text(), "В подменю");
}

TEST_F(Menus, ItemsFireByTriggerAndBothShortcuts) {
  const int shown = g_shown, hidden = g_hidden;
  item("TestShown")->trigger();
  EXPECT_EQ(g_shown, shown + 1);
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  QTest::keyClick(Form1, Qt::Key_F5, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(g_shown, shown + 2);
  QTest::keyClick(Form1, Qt::Key_F6, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(g_hidden, hidden + 1);
  item("TestSub")->trigger();  // no slot: nothing happens
}

TEST_F(Menus, ATableJoinedWhileTheWindowExistsJoinsAtOnce) {
  static bool joined = false;
  if (!joined) {
    joined = true;
    RegisterMenuItems(MenuJournal, kLate);
    ASSERT_NE(item("TestLate"), nullptr);
    EXPECT_EQ(Form1->menu(MenuJournal)->actions().back(), item("TestLate"));
  }
  const int late = g_late;
  item("TestLate")->trigger();
  EXPECT_EQ(g_late, late + 1);
}

}  // namespace
