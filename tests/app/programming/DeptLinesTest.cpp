// Goods-mode lines read back into the department table, and goods entries
// added to a row.
#include "DeptLines.h"

#include <gtest/gtest.h>

namespace {

// Feeds text lines to ParseDeptGoodsLine and fills a row through AddDeptGoods, then looks at the
// TDeptTable that results. Every parsed line gets a fresh table, so its department lands in row 0
// and NumDep becomes 1. A row with fewer than six goods is closed by an entry whose Index is
// GoodsRecord::kEnd, while a full row has no room for one.
TEST(DeptLines, ALineGivesItsDepartmentAndUpToSixGoods) {
  struct Case {
    const char* line;
    int number;
    std::vector<std::tuple<int, int, const char*>> goods;
  };
  // The goods number is hexadecimal (0A gives 10, 0F gives 15), and a name is cut to 20
  // characters, as the last case shows.
  const Case cases[] = {
      {"Отдел №12  : 0A/0/БАТОН,0F/1/ДРОЖЖИ", 12, {{10, 0, "БАТОН"}, {15, 1, "ДРОЖЖИ"}}},
      {"Отдел №5  : 01/0/МОЛОКО", 5, {{1, 0, "МОЛОКО"}}},
      {"Отдел №7  : ", 7, {}},
      {"Отдел №3  : 01/0/ОЧЕНЬ ДЛИННОЕ НАЗВАНИЕ ТОВАРА", 3, {{1, 0, "ОЧЕНЬ ДЛИННОЕ НАЗВАН"}}},
  };
  for (const Case& c : cases) {
    TDeptTable t;
    QString message;
    ASSERT_TRUE(ParseDeptGoodsLine(t, QString::fromUtf8(c.line), message)) << c.line << message.toStdString();
    EXPECT_EQ(t.NumDep, 1);
    EXPECT_EQ(t.Departments[0].Index, c.number) << c.line;
    for (std::size_t i = 0; i < c.goods.size(); ++i) {
      EXPECT_EQ(t.Goods[0][i].Index, std::get<0>(c.goods[i])) << c.line;
      EXPECT_EQ(t.Goods[0][i].Flag, std::get<1>(c.goods[i])) << c.line;
      EXPECT_EQ(t.Goods[0][i].Name.str(), QString::fromUtf8(std::get<2>(c.goods[i]))) << c.line;
    }
    EXPECT_EQ(t.Goods[0][c.goods.size()].Index, GoodsRecord::kEnd) << c.line;
  }
  // six goods leave no end mark
  TDeptTable t;
  QString message;
  ASSERT_TRUE(ParseDeptGoodsLine(t, QStringLiteral("Отдел №1  : 01/0/A,02/0/B,03/0/C,04/0/D,05/0/E,06/1/F"), message));
  for (const GoodsRecord& g : t.Goods[0]) EXPECT_NE(g.Index, GoodsRecord::kEnd);
  EXPECT_EQ(t.Goods[0][5].Name.str(), QStringLiteral("F"));
}

TEST(DeptLines, LinesThatDoNotParseSayWhy) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The lines fail at successive points: no "№", no colon after the number, and a flag that is no
  // digit, which the message quotes.
  const Case cases[] = {
      {"Отдел 12  : 0A/0/X", "Сбойная строка - нет символа \"№\""},
      {"Отдел №12 без двоеточия", "Сбойная строка - нет номера отдела и символа \":\""},
      {"Отдел №1  : 01/x/X", "Сбой преобразования - символа (x) не цифра"},
  };
  for (const Case& c : cases) {
    TDeptTable t;
    QString message;
    EXPECT_FALSE(ParseDeptGoodsLine(t, QString::fromUtf8(c.line), message)) << c.line;
    EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.line;
  }
}

TEST(DeptLines, GoodsGoIntoTheFirstFreeSlotAndAFullRowTakesNoMore) {
  TDeptTable t;
  // The end mark in slot 0 makes row 2 an empty one.
  t.Goods[2][0].Index = GoodsRecord::kEnd;
  // Seven goods for six slots: G7 must be dropped without overwriting G6 in the last slot.
  for (int i = 1; i <= 7; ++i) AddDeptGoods(t, 2, quint8(i), 0, QStringLiteral("G%1").arg(i));
  for (int i = 0; i < TDeptTable::kGoods; ++i) EXPECT_EQ(t.Goods[2][i].Index, i + 1);
  EXPECT_EQ(t.Goods[2][5].Name.str(), QStringLiteral("G6"));
}

}  // namespace
