// The text helpers of the department table: list lines, the goods-list text
// and its parser, and removing a department.
#include "DeptTable.h"
#include "IniRdWr.h"
#include "TempFiles.h"

namespace {

// Each test starts from a freshly constructed UseInfo, since the department table lives in that
// global. Departments go straight into the table, then the goods text is parsed into it and
// formatted back out. DeptListLine and RemoveDepartment take a position in the table, while
// ParseGoodsListText and FormatDeptGoods take the department's own number.
class DeptTableTest : public ::testing::Test {
protected:
  void SetUp() override { UseInfo = TUseInfo{}; }
  TDeptTable& table() { return UseInfo.DeptTable; }
  // Does not check for room, so the caller must keep NumDep below kDepartments.
  void addDepartment(quint8 number, const QString& name) {
    TDeptTable& t = table();
    t.Departments[t.NumDep] = {number, name, 0};
    // A goods list ends at its mark, not at a count, so the mark in the first record makes the new
    // list empty.
    t.Goods[t.NumDep][0].Index = GoodsRecord::kEnd;
    ++t.NumDep;
  }
};

TEST_F(DeptTableTest, ListLinePadsTheNumberToTwelveCharacters) {
  addDepartment(5, "Бакалея");
  addDepartment(255, "");
  EXPECT_EQ(DeptListLine(0), QStringLiteral("№5") + QString(10, u' ') + "Отдел: Бакалея");
  EXPECT_EQ(DeptListLine(1), QStringLiteral("№255") + QString(8, u' ') + "Отдел: ");
}

TEST_F(DeptTableTest, GoodsTextReadsBackUnchanged) {
  addDepartment(3, "Хлебный");
  EXPECT_EQ(FormatDeptGoods(3), "");
  // All the texts go to the same department, so each parse must replace the goods of the one
  // before, and the empty text must clear them. Item numbers are hexadecimal: 0A is 10, and FE is
  // the highest one accepted because FF is the end mark.
  const QStringList texts = {"01/0/Хлеб,0A/1/Тара", "FE/0/Beef,0B/1/Cafe", "",
                             "01/0/a,02/0/b,03/1/c,04/0/d,05/0/e,06/1/f"};
  for (const QString& text : texts) {
    EXPECT_EQ(ParseGoodsListText(text, 3), "") << text.toStdString();
    EXPECT_EQ(FormatDeptGoods(3), text);
  }
  EXPECT_EQ(table().NumDep, 1);
  EXPECT_EQ(FormatDeptGoods(4), "");  // no such department
}

TEST_F(DeptTableTest, ParserCases) {
  struct Case {
    QString text;
    QString error;      // empty: parsed
    QString goods;      // FormatDeptGoods afterwards
  };
  const QString flagError = QStringLiteral("Некорректно указан тип \"товар/составляющая\"(0/1)!");
  const QString numberError = QStringLiteral("Некорректно указан номер отдела(xx)!");
  const Case cases[] = {
      {"01/0/Хлеб", "", "01/0/Хлеб"},
      {"01/2/X", flagError, ""},
      {"01//X", flagError, ""},
      {"01", flagError, ""},
      {"///", flagError, ""},
      {"01/1/", "", "01/1/"},
      {" 1/0/a, 2/1/b", "", "01/0/a,02/1/b"},
      {"01/0/" + QString(25, u'Я'), "", "01/0/" + QString(20, u'Я')},
      {"FF/0/end", numberError, ""},
      {"1FF/0/end", numberError, ""},
      {"123456789/0/big", numberError, ""},
      {"1/0/a,2/0/b,3/0/c,4/0/d,5/0/e,6/0/f,7/0/g",
       QStringLiteral("В отделе не может быть более 6 товаров!"), "01/0/a,02/0/b,03/0/c,04/0/d,05/0/e,06/0/f"},
  };
  for (const Case& c : cases) {
    UseInfo = TUseInfo{};
    addDepartment(1, "x");
    const std::string name = c.text.toStdString();
    EXPECT_EQ(ParseGoodsListText(c.text, 1), c.error) << name;
    // Only the case of seven items has both an error and goods: the first six stay in the table
    // although the parse fails. For the other errors the goods left behind are not checked.
    if (c.error.isEmpty() || !c.goods.isEmpty()) {
      EXPECT_EQ(FormatDeptGoods(1), c.goods) << name;
    }
    if (c.error.isEmpty()) {
      // No name in the cases holds a comma, so commas plus one is the item count. Two items put
      // the end mark in record 2.
      const int items = c.goods.isEmpty() ? 0 : int(c.goods.count(u',')) + 1;
      EXPECT_EQ(table().Goods[0][items].Index, GoodsRecord::kEnd) << name;
    }
  }
  UseInfo = TUseInfo{};
  EXPECT_EQ(ParseGoodsListText("", 9), "");
  EXPECT_EQ(table().Goods[0][0].Index, GoodsRecord::kEnd);
}

TEST_F(DeptTableTest, ParserAppendsADepartmentOnlyWhileTheTableHasRoom) {
  addDepartment(1, "Первый");
  EXPECT_EQ(ParseGoodsListText("02/0/Молоко", 7), "");
  ASSERT_EQ(table().NumDep, 2);
  EXPECT_EQ(table().Departments[1].Index, 7);
  EXPECT_EQ(FormatDeptGoods(7), "02/0/Молоко");
  EXPECT_EQ(FormatDeptGoods(1), "");

  // Fills positions 2 to 10 with the numbers 102 to 110, which makes the table full at eleven.
  for (int n = 2; n < TDeptTable::kDepartments; ++n) addDepartment(quint8(100 + n), "");
  ASSERT_EQ(table().NumDep, 11);
  EXPECT_EQ(ParseGoodsListText("01/0/a", 50), "Число отделов не может быть более 11!");
  EXPECT_EQ(table().NumDep, 11);
  EXPECT_EQ(ParseGoodsListText("01/0/a", 7), "");  // one already there
}

TEST_F(DeptTableTest, RemovingADepartmentMovesTheLaterOnesWithTheirGoods) {
  addDepartment(1, "A");
  addDepartment(2, "B");
  addDepartment(3, "C");
  ParseGoodsListText("01/0/a", 1);
  ParseGoodsListText("02/0/b", 2);
  ParseGoodsListText("03/1/c", 3);
  RemoveDepartment(0);
  ASSERT_EQ(table().NumDep, 2);
  EXPECT_EQ(table().Departments[0].Name.str(), "B");
  EXPECT_EQ(FormatDeptGoods(2), "02/0/b");
  EXPECT_EQ(table().Departments[1].Name.str(), "C");
  EXPECT_EQ(FormatDeptGoods(3), "03/1/c");
  // Going from the last position down keeps the remaining index valid after each removal.
  RemoveDepartment(1);
  RemoveDepartment(0);
  EXPECT_EQ(table().NumDep, 0);
  RemoveDepartment(0);  // nothing left
  EXPECT_EQ(table().NumDep, 0);
}

}  // namespace
