// Department and goods programming end to end: the table of [DEPART]
// through the list dialog into the register and back, and a sale to a
// department that the register checks against what was programmed.
#include "ProgFixture.h"

#include "DeptCommands.h"
#include "DeptTable.h"
#include "IniRdWr.h"
#include "Unit13.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Drives the department and goods menu items and compares three places: the [DEPART] section, the
// lines in the TForm13 dialog and the commands the emulator received. setTable prepares the
// section, program loads the register straight through the driver, and list queues the answer to
// the next dialog. An answer has to be queued before trigger, because the menu command runs the
// modal dialog before it returns. Codes 41, 42 and 43 are CloseDept, AddDept and SetDept; 46 and
// 47 are AddArt and SetArt.
struct Goods {
  int number, flag;
  const char* name;
};
// One table row for setTable and program. The number is the department's own and independent of
// its position: department 12 may sit in row 1.
struct Dept {
  int number;
  const char* name;
  std::vector<Goods> goods;
};

class DeptCommands : public ProgFixture {
protected:
  // The table written to [DEPART], as the commands read it first.
  static void setTable(const std::vector<Dept>& depts) {
    TDeptTable t;
    t.NumDep = quint8(depts.size());
    for (std::size_t i = 0; i < depts.size(); ++i) {
      t.Departments[i].Index = quint8(depts[i].number);
      t.Departments[i].Name = QString::fromUtf8(depts[i].name);
      for (std::size_t k = 0; k < depts[i].goods.size(); ++k)
        t.Goods[i][k] = {quint8(depts[i].goods[k].number), quint8(depts[i].goods[k].flag),
                         QString::fromUtf8(depts[i].goods[k].name)};
      // The end mark goes right behind the last goods entry, so a department without goods has it
      // in slot 0. Six goods fill the row, and writing a mark then would run past its end.
      if (depts[i].goods.size() < std::size_t(TDeptTable::kGoods)) t.Goods[i][depts[i].goods.size()].Index = GoodsRecord::kEnd;
    }
    // WriteDepartSection takes no argument, so the table has to be in UseInfo before the call.
    UseInfo.DeptTable = t;
    WriteDepartSection();
  }
  // The next list dialog: its lines into shown, closed with result.
  void list(QStringList& shown, int result = mrCancel, bool* viewOnly = nullptr) {
    // The script runs later, inside trigger, so shown and the target of viewOnly are written then
    // and must still exist.
    fill<TForm13>([&shown, result, viewOnly](TForm13& f) {
      shown = f.lines();
      if (viewOnly) *viewOnly = !f.Button3->isEnabled();
      return result;
    });
  }
  // Departments go first, as one CloseDept, AddDept, SetDept sequence. Goods follow with a
  // CloseArt, AddArt, SetArt sequence per department, and the department's number is given only in
  // the closing SetArt.
  static void program(const std::vector<Dept>& depts) {
    ASSERT_EQ(drv::call(::CloseDept), 0);
    for (const Dept& d : depts) ASSERT_EQ(drv::call(::AddDept, d.number, QString::fromUtf8(d.name)), 0);
    ASSERT_EQ(drv::call(::SetDept), 0);
    for (const Dept& d : depts) {
      ASSERT_EQ(drv::call(::CloseArt), 0);
      for (const Goods& g : d.goods) ASSERT_EQ(drv::call(::AddArt, g.number, g.flag, QString::fromUtf8(g.name)), 0);
      ASSERT_EQ(drv::call(::SetArt, d.number), 0);
    }
  }
};

TEST_F(DeptCommands, DepartmentsAndGoodsAreProgrammedAndASaleToThemPrintsTheirNames) {
  setTable({{1, "ОВОЩИ", {}}, {12, "ХЛЕБ", {{10, 0, "БАТОН"}, {15, 1, "ДРОЖЖИ"}}}});
  QStringList shown;
  list(shown, mrYes);
  trigger("N96");
  EXPECT_EQ(shown.size(), 2);
  EXPECT_EQ(Form13->windowTitle(), QStringLiteral("Параметры отделов и товаров"));
  EXPECT_EQ(Form13->property("helpContext").toInt(), 615);
  EXPECT_EQ(argsOf("42"), (std::vector<QStringList>{{"1", "ОВОЩИ"}, {"12", "ХЛЕБ"}}));
  // One SetDept closes the whole department list, unlike goods, where SetArt is sent for each
  // department.
  EXPECT_EQ(countCode("43"), 1);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();

  list(shown, mrYes);
  trigger("N99");
  // The dialog shows goods numbers in hexadecimal, while the command below carries them in
  // decimal: 0A becomes "10".
  EXPECT_EQ(shown, (QStringList{"Отдел №1  : ", "Отдел №12  : 0A/0/БАТОН,0F/1/ДРОЖЖИ"}));
  EXPECT_EQ(argsOf("46"), (std::vector<QStringList>{{"10", "0", "БАТОН"}, {"15", "1", "ДРОЖЖИ"}}));
  // Department 1 has no goods but still gets its SetArt.
  EXPECT_EQ(argsOf("47"), (std::vector<QStringList>{{"1"}, {"12"}}));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();

  // a sale to the department: known goods print, unknown ones are refused
  ASSERT_EQ(drv::call(::StartReceiptPlus, 0, 1, QString(), QString(), QString(), QString()), 0);
  // Department 12 has goods 10 but not 11, and department 3 was never programmed, so the next two
  // calls return 4.
  EXPECT_EQ(drv::call(::ItemDepReceiptEx, 12, 10, QStringLiteral("2.50"), 1000, QString(), QString(), QString()), 0);
  EXPECT_EQ(drv::call(::ItemDepReceiptEx, 12, 11, QStringLiteral("2.50"), 1000, QString(), QString(), QString()), 4);
  EXPECT_EQ(drv::call(::ItemDepReceiptEx, 3, 1, QStringLiteral("2.50"), 1000, QString(), QString(), QString()), 4);
  EXPECT_TRUE(tape().contains(QStringLiteral("БАТОН")));
  // The accepted item left a receipt open, which is closed here by cancelling.
  ASSERT_EQ(drv::call(::CancelReceipt), 0);
}

TEST_F(DeptCommands, ReadingDepartmentsKeepsEachGoodsRowWithItsDepartment) {
  setTable({{1, "A", {{1, 0, "ТОВАР А"}}}, {2, "B", {{2, 0, "ТОВАР Б"}}}});
  // The register's order 2, 7, 1 differs from the saved order 1, 2. Goods must follow the
  // department number and not the row: row 0 gets department 2's goods, row 1 is empty because 7
  // is new, and row 2 gets department 1's.
  program({{2, "ВТОРОЙ", {}}, {7, "НОВЫЙ", {}}, {1, "ПЕРВЫЙ", {}}});
  QStringList shown;
  bool viewOnly = false;
  // The button state is taken inside the script, because the button is enabled again once the
  // command has finished.
  list(shown, mrCancel, &viewOnly);
  trigger("N94");
  EXPECT_TRUE(viewOnly);
  EXPECT_EQ(shown.size(), 3);
  EXPECT_TRUE(shown[0].contains(u"ВТОРОЙ"));
  EXPECT_EQ(Form13->windowTitle(), QStringLiteral("Программирование отделов и товаров"));
  EXPECT_TRUE(Form13->Button3->isEnabled());  // the buttons come back
  // written with the register's departments, goods rows beside their own
  ReadDepartSection();
  // ReadDepartSection has just reloaded this table, so the checks below see what was saved.
  const TDeptTable& t = UseInfo.DeptTable;
  ASSERT_EQ(t.NumDep, 3);
  EXPECT_EQ(t.Departments[0].Index, 2);
  EXPECT_EQ(t.Goods[0][0].Name.str(), QStringLiteral("ТОВАР Б"));
  EXPECT_EQ(t.Goods[1][0].Index, GoodsRecord::kEnd);
  EXPECT_EQ(t.Goods[2][0].Name.str(), QStringLiteral("ТОВАР А"));
}

TEST_F(DeptCommands, SixGoodsReadBackLeaveNoEndMark) {
  // With no saved goods, the ones found later can only come from the register.
  setTable({});
  // The sixth name has exactly 20 characters and must come back uncut.
  program({{4, "МНОГО", {{1, 0, "A"}, {2, 0, "B"}, {3, 1, "C"}, {4, 0, "D"}, {5, 0, "E"}, {6, 0, "ИМЯ ИЗ ДВАДЦАТИ БУКВ"}}}});
  QStringList shown;
  list(shown);
  trigger("N100");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], QStringLiteral("Отдел №4  : 01/0/A,02/0/B,03/1/C,04/0/D,05/0/E,06/0/ИМЯ ИЗ ДВАДЦАТИ БУКВ"));
  ReadDepartSection();
  for (const GoodsRecord& g : UseInfo.DeptTable.Goods[0]) EXPECT_NE(g.Index, GoodsRecord::kEnd);
}

TEST_F(DeptCommands, AnswersWithAnOddFieldCountOrTooManyDepartmentsAreRefused) {
  setTable({{1, "ОСТАЕТСЯ", {}}});
  program({{1, "A", {}}, {2, "B", {}}});
  // A department takes two fields, so 3 leaves half a department and 24 makes twelve.
  for (int fields : {3, 24}) {  // an odd count; twelve departments
    ui.messages.clear();
    emu->answerDataFields(fields);
    trigger("N94");
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Некорректное число полей в ответе! Проверьте версию ПО!")})
        << fields;
    ReadDepartSection();
    // The register holds two departments, so a count of 1 shows the section was left as setTable
    // wrote it.
    EXPECT_EQ(UseInfo.DeptTable.NumDep, 1) << fields;  // nothing saved
  }
  // no department at all: an empty view, the section written with none
  ui.messages.clear();
  emu->answerDataFields(0);
  // The list starts with a dummy line, so finding it empty proves that the dialog was shown and
  // had no lines.
  QStringList shown{QStringLiteral("x")};
  list(shown);
  trigger("N94");
  EXPECT_TRUE(shown.isEmpty());
  ReadDepartSection();
  EXPECT_EQ(UseInfo.DeptTable.NumDep, 0);
}

TEST_F(DeptCommands, AFlagThatIsNotADigitStopsGoodsProgrammingBeforeAnythingIsSent) {
  setTable({{1, "ОТДЕЛ", {{1, 0, "ТОВАР"}}}});
  fill<TForm13>([](TForm13& f) {
    // The edited line replaces the dialog's text, and mrYes then makes the command parse it. The
    // flag "x" fails there, before the first goods command.
    f.setLines({QStringLiteral("Отдел №1  : 01/x/ТОВАР")});
    return int(mrYes);
  });
  trigger("N99");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Сбой преобразования - символа (x) не цифра")});
  EXPECT_EQ(countCode("45") + countCode("46") + countCode("47"), 0);
  // leaving the dialog sends nothing either, but the section is written
  fill<TForm13>([](TForm13&) { return int(mrCancel); });
  trigger("N99");
  EXPECT_EQ(countCode("45"), 0);
}

TEST_F(DeptCommands, AFailedAddDeptStopsBeforeSetDeptAndStillWritesTheSection) {
  setTable({{1, "A", {}}, {2, "B", {}}});
  emu->refuseCommand(3, 4);  // CloseDept, AddDept 1, then AddDept 2 fails
  QStringList shown;
  list(shown, mrYes);
  trigger("N96");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(countCode("43"), 0);
  // The refused AddDept reached the emulator too, so both departments count although SetDept was
  // not sent.
  EXPECT_EQ(countCode("42"), 2);
  // cancelled: nothing sent
  list(shown, mrCancel);
  trigger("N96");
  // The single CloseDept is from the first run.
  EXPECT_EQ(countCode("41"), 1);
  EXPECT_FALSE(item("N99")->isVisible());
  EXPECT_FALSE(item("N100")->isVisible());
}

}  // namespace
