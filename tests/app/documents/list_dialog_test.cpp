// The list dialog in each of its modes: adding, changing and deleting
// entries through the editors, against the data in memory, with the bounds
// of the tables.
#include "DeptTable.h"
#include "DocSections.h"
#include "FreeDocLayout.h"
#include "ListModes.h"
#include "ScriptedUi.h"
#include "TempFiles.h"
#include "Unit11.h"
#include "Unit13.h"
#include "Unit33.h"
#include "Unit70.h"
#include "Unit71.h"
#include "Unit85.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The tests compare it with the whole list of messages shown, so a second warning or a different
// text fails them as well.
const QString kConvertError = QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!");

// Drives TForm13 through its real buttons and checks the global tables, the lines on screen and
// the messages together. A test queues the scripts of the editors it expects, then clicks; an
// editor whose text does not convert comes up again, so one click can use up two scripts.
class ListDialogTest : public ::testing::Test {
protected:
  // The three globals outlive a test, so they are set back to their initial state here. Otherwise
  // the counts left by one test would shift the rows and the refusals of the next.
  void SetUp() override {
    UseInfo = TUseInfo{};
    FreeDocLayout = TFreeDocLayout{};
    FreeDocNF = TFreeDocNF{};
    list = std::make_unique<TForm13>();
    editors = {new TForm33, new TForm11, new TForm70, new TForm71, new TForm85};
  }
  void TearDown() override {
    for (QWidget* w : editors) delete w;
    list.reset();
  }

  // The list dialog of the mode, filled from the data, as a caller shows it.
  void show(quint8 mode) {
    // The mode is stored as well as used, because expectInStep() reads it back later. The lines
    // are those of this moment: a test that writes to the tables directly has to call show()
    // again.
    ListEditMode = mode;
    list->setLines(ListLines(mode));
  }
  // The list's lines equal those of the data.
  void expectInStep() { EXPECT_EQ(list->lines(), ListLines(ListEditMode)); }
  void select(int row) { list->ListBox1->setCurrentRow(row); }
  void add() { list->Button3->click(); }
  void change(int row) {
    select(row);
    list->Button1->click();
  }
  void remove(int row) {
    select(row);
    list->Button2->click();
  }
  // The next editor: fill(editor) then the result.
  template <class Form>
  void editor(std::function<void(Form&)> fill, int result = mrOk) {
    // fill and result are captured by value because the script runs at a later click, when the
    // arguments of editor() are gone.
    ui.dialog([fill, result](QDialog& d) {
      // The cast gives null when another dialog comes up; the test then fails with that window's
      // title, and the script still returns a result so that the click can finish.
      auto* f = qobject_cast<Form*>(&d);
      EXPECT_NE(f, nullptr) << d.windowTitle().toStdString();
      if (f) fill(*f);
      return result;
    });
  }

  ScriptedUi ui;
  std::unique_ptr<TForm13> list;
  std::vector<QWidget*> editors;
};

// The first add takes two showings of the editor. The first leaves 12 and the name in their boxes
// and fails on "x"; the second does not touch these two, and the record still gets them, so a
// failed conversion must not clear the boxes.
TEST_F(ListDialogTest, FreeRequisitesAddChangeDelete) {
  show(ListFreeFields);
  Form33->CheckBox2->setChecked(true);  // the boxes keep their last state
  editor<TForm33>([](TForm33& f) {
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Edit2->text(), "0");
    EXPECT_EQ(f.Edit3->text(), "0");
    EXPECT_EQ(f.Edit4->text(), "");
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(f.RadioGroup2->itemIndex(), 1);
    EXPECT_TRUE(f.CheckBox2->isChecked());
    f.Edit1->setText("12");
    f.Edit2->setText("x");  // does not convert: the warning, the editor again
    f.Edit4->setText("Первый");
  });
  editor<TForm33>([](TForm33& f) {
    f.Edit2->setText("7");
    f.Edit3->setText("300");  // a byte keeps its low bits
    f.RadioGroup1->setItemIndex(1);
    f.CheckBox4->setChecked(true);
    f.RadioGroup2->setItemIndex(2);
  });
  add();
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  ASSERT_EQ(FreeDocLayout.FRecs_RecNum, 1);
  const FreeDocField& e = FreeDocLayout.FRecs[0];
  EXPECT_EQ(e.Line, 12);
  EXPECT_EQ(e.Col, 7);
  EXPECT_EQ(e.JourNo, 44);
  EXPECT_EQ(e.Info.str(), "Первый");
  // The three flags match the three controls set: item 1 of RadioGroup1, CheckBox2 ticked before
  // the add and CheckBox4 ticked in the second showing.
  EXPECT_EQ(e.Font, LineAttr::Font7x9 | LineAttr::DoubleHeight | LineAttr::Underline);
  // PrintMode counts from 1: item 2 of RadioGroup2 is stored as 3, and the record with mode 1
  // below opens at item 0.
  EXPECT_EQ(e.PrintMode, 3);
  expectInStep();

  editor<TForm33>([](TForm33&) {}, mrCancel);  // a cancelled add adds nothing
  add();
  EXPECT_EQ(FreeDocLayout.FRecs_RecNum, 1);

  // Line, column, attribute byte, print mode, JourNo and text, in this order. The attribute 0x28
  // has two bits set, which the editor must show as CheckBox1 and CheckBox3 ticked; the other two
  // boxes must lose the ticks of the add before.
  FreeDocLayout.FRecs[1] = {3, 4, 0x28, 1, 5, "Второй"};
  FreeDocLayout.FRecs[2] = {5, 6, 0x00, 2, 0, "Третий"};
  FreeDocLayout.FRecs_RecNum = 3;
  show(ListFreeFields);
  editor<TForm33>([](TForm33& f) {
    EXPECT_EQ(f.Edit1->text(), "3");
    EXPECT_EQ(f.Edit2->text(), "4");
    EXPECT_EQ(f.Edit3->text(), "5");
    EXPECT_EQ(f.Edit4->text(), "Второй");
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 0);
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.CheckBox2->isChecked());
    EXPECT_TRUE(f.CheckBox3->isChecked());
    EXPECT_FALSE(f.CheckBox4->isChecked());
    EXPECT_EQ(f.RadioGroup2->itemIndex(), 0);
    f.Edit4->setText("Новый текст");
  });
  change(1);
  EXPECT_EQ(list->lines().at(1), "Новый текст");
  expectInStep();

  // The records behind the deleted one move down: 1 and 2 become 0 and 1, and the count goes from
  // 3 to 2. The next removal takes the last record, where nothing has to move.
  remove(0);
  ASSERT_EQ(FreeDocLayout.FRecs_RecNum, 2);
  EXPECT_EQ(FreeDocLayout.FRecs[0].Info.str(), "Новый текст");
  EXPECT_EQ(FreeDocLayout.FRecs[1].Info.str(), "Третий");
  remove(1);
  EXPECT_EQ(FreeDocLayout.FRecs_RecNum, 1);
  expectInStep();

  select(-1);  // nothing selected: change and delete do nothing
  list->ListBox1->clearSelection();
  list->Button1->click();
  list->Button2->click();
  EXPECT_EQ(FreeDocLayout.FRecs_RecNum, 1);
  EXPECT_FALSE(ui.pending());
}

// A full table refuses an add before the editor opens: the message appears, the count stays and no
// dialog is shown.
TEST_F(ListDialogTest, TablesAreNeverExceeded) {
  struct Case {
    quint8 mode;
    std::function<void()> fill;
    std::function<int()> count;
    int expected;
    QString message;
  };
  const Case cases[] = {
      {ListFreeFields, [] { FreeDocLayout.FRecs_RecNum = 32; }, [] { return FreeDocLayout.FRecs_RecNum; },
       32, "Число реквизитов не может быть более 32!"},
      {ListFreeLines, [] { FreeDocNF.Count = 41; }, [] { return int(FreeDocNF.Count); }, 41,
       "Число строк не может быть более 41!"},
      {ListDepartments, [] { UseInfo.DeptTable.NumDep = 10; }, [] { return int(UseInfo.DeptTable.NumDep); },
       10, "Число отделов не может быть более 10!"},
      {ListComponents, [] { UseInfo.DeptDocSums.TailCount = 6; },
       [] { return int(UseInfo.DeptDocSums.TailCount); }, 6, "Число составляющих не может быть более 6!"},
  };
  for (const Case& c : cases) {
    // Messages are cleared for every case since exactly one is expected. dialogsShown is not
    // cleared: it has to stay empty through the whole loop.
    ui.messages.clear();
    c.fill();
    show(c.mode);
    add();
    EXPECT_EQ(c.count(), c.expected) << int(c.mode);
    EXPECT_EQ(ui.texts(), QStringList{c.message});
    EXPECT_TRUE(ui.dialogsShown.isEmpty()) << int(c.mode);
    expectInStep();
  }
}

TEST_F(ListDialogTest, FreeLinesAddChangeDelete) {
  FreeDocNF.Count = 2;
  FreeDocNF.Lines[0] = "первая";
  FreeDocNF.Lines[1] = "вторая";
  show(ListFreeLines);
  // The editor is not blanked for an add: it opens with the text left in it, and accepting that
  // unchanged stores it as the new line.
  Form11->Edit3->setText("прежний");
  editor<TForm11>([](TForm11& f) { EXPECT_EQ(f.Edit3->text(), "прежний"); }, mrYes);
  add();
  ASSERT_EQ(FreeDocNF.Count, 3);
  EXPECT_EQ(FreeDocNF.Lines[2], "прежний");

  editor<TForm11>([](TForm11& f) { EXPECT_EQ(f.Edit3->text(), "вторая"); f.Edit3->setText("2-я"); },
                  mrYes);
  change(1);
  EXPECT_EQ(FreeDocNF.Lines[1], "2-я");
  editor<TForm11>([](TForm11& f) { f.Edit3->setText("отменено"); }, mrCancel);
  change(1);
  EXPECT_EQ(FreeDocNF.Lines[1], "2-я");
  EXPECT_EQ(list->lines(), QStringList({"первая", "2-я", "прежний"}));

  remove(0);
  EXPECT_EQ(FreeDocNF.Count, 2);
  EXPECT_EQ(list->lines(), QStringList({"2-я", "прежний"}));
  expectInStep();
}

TEST_F(ListDialogTest, DepartmentsAddChangeDelete) {
  show(ListDepartments);
  editor<TForm70>([](TForm70& f) {
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Edit2->text(), "");
    f.Edit1->setText("a5");
    f.Edit2->setText("Бакалея");
  });
  editor<TForm70>([](TForm70& f) { f.Edit1->setText("5"); });
  add();
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  ASSERT_EQ(UseInfo.DeptTable.NumDep, 1);
  EXPECT_EQ(list->lines(), QStringList{QStringLiteral("№5") + QString(10, u' ') + "Отдел: Бакалея"});

  // The editor presets the number with the index of the record to be added, so these two get 1 and
  // 2 without typing. The pointer is captured by value, as the loop variable is gone when the
  // script runs.
  for (const char* name : {"Молоко", "Овощи"})
    editor<TForm70>([name](TForm70& f) { f.Edit2->setText(name); });
  add();
  add();
  ASSERT_EQ(UseInfo.DeptTable.NumDep, 3);
  EXPECT_EQ(UseInfo.DeptTable.Departments[2].Index, 2);  // preset: the record's index
  // The second argument is a department's number, not its row: 5 is the number of row 0.
  ParseGoodsListText("01/0/Хлеб", 5);
  ParseGoodsListText("02/0/Кефир", 1);
  ParseGoodsListText("03/1/Ящик", 2);

  editor<TForm70>([](TForm70& f) {
    EXPECT_EQ(f.Edit1->text(), "1");
    EXPECT_EQ(f.Edit2->text(), "Молоко");
    f.Edit1->setText("8");
    f.Edit2->setText(QString(30, u'М'));
  });
  change(1);
  EXPECT_EQ(UseInfo.DeptTable.Departments[1].Index, 8);
  EXPECT_EQ(UseInfo.DeptTable.Departments[1].Name.str(), QString(22, u'М'));
  expectInStep();

  remove(0);
  ASSERT_EQ(UseInfo.DeptTable.NumDep, 2);
  // The goods stay with their record, not with its number or row. Those given to number 1 are
  // found under 8 after the renumbering, though the deletion has moved the record from row 1 to
  // row 0.
  EXPECT_EQ(FormatDeptGoods(8), "02/0/Кефир");
  EXPECT_EQ(FormatDeptGoods(2), "03/1/Ящик");
  expectInStep();
}

// In this mode the number typed picks the department, whatever line was selected: an unknown
// number adds one, a known one gets its goods replaced.
TEST_F(ListDialogTest, GoodsOfDepartmentsStayLinkedToTheirLines) {
  show(ListDeptGoods);
  editor<TForm71>([](TForm71& f) {
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Edit2->text(), "");
    f.Edit1->clear();  // empty: the warning and the editor again
  });
  editor<TForm71>([](TForm71& f) {
    f.Edit1->setText("3");
    f.Edit2->setText("01/0/Хлеб,0A/1/Тара");
  });
  add();
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  EXPECT_EQ(list->lines(), QStringList{"Отдел №3  : 01/0/Хлеб,0A/1/Тара"});

  // the same department again: its goods are replaced, no second line
  editor<TForm71>([](TForm71& f) {
    f.Edit1->setText("3");
    f.Edit2->setText("02/0/Батон");
  });
  add();
  EXPECT_EQ(UseInfo.DeptTable.NumDep, 1);
  EXPECT_EQ(list->lines(), QStringList{"Отдел №3  : 02/0/Батон"});

  // a goods number of 255 is refused; what came before it stays
  ui.messages.clear();
  // The list is read from left to right: "05/0/Сыр" has already created department 4 when FF,
  // which is 255, is refused, so the count goes to 2. The editor does not come up again after this
  // message.
  editor<TForm71>([](TForm71& f) {
    f.Edit1->setText("4");
    f.Edit2->setText("05/0/Сыр,FF/0/Конец");
  });
  add();
  EXPECT_EQ(ui.texts(), QStringList{"Некорректно указан номер отдела(xx)!"});
  EXPECT_EQ(UseInfo.DeptTable.NumDep, 2);
  expectInStep();

  // changing line 0 to another department's number edits that department
  editor<TForm71>([](TForm71& f) {
    EXPECT_EQ(f.Edit1->text(), "3");
    EXPECT_EQ(f.Edit2->text(), "02/0/Батон");
    f.Edit1->setText("4");
    f.Edit2->setText("06/1/Пакет");
  });
  change(0);
  EXPECT_EQ(list->lines(), QStringList({"Отдел №3  : 02/0/Батон", "Отдел №4  : 06/1/Пакет"}));
  expectInStep();

  remove(0);
  EXPECT_EQ(list->lines(), QStringList{"Отдел №4  : 06/1/Пакет"});
  expectInStep();
}

TEST_F(ListDialogTest, ComponentsAddChangeDelete) {
  show(ListComponents);
  editor<TForm85>([](TForm85& f) {
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Edit2->text(), "0.00");
    f.Edit1->setText("4");
    f.Edit2->setText("1.234");  // does not convert: the warning, not -1000.00
  });
  // A comma is taken as the decimal separator and one decimal digit is enough: "12,5" becomes 1250
  // hundredths. The 4 typed in the first showing is still there.
  editor<TForm85>([](TForm85& f) { f.Edit2->setText("12,5"); });
  add();
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  ASSERT_EQ(UseInfo.DeptDocSums.TailCount, 1);
  EXPECT_EQ(UseInfo.DeptDocSums.Tail[0], 4);
  EXPECT_EQ(UseInfo.DeptDocSums.TailSum[0], 1250);
  EXPECT_EQ(list->lines(), QStringList{"Составляющая 4 : 12.50"});

  for (const char* n : {"5", "6"})
    editor<TForm85>([n](TForm85& f) { f.Edit1->setText(n); });
  add();
  add();
  editor<TForm85>([](TForm85& f) {
    EXPECT_EQ(f.Edit1->text(), "5");
    EXPECT_EQ(f.Edit2->text(), "0.00");
    f.Edit2->setText("-3.05");
  });
  change(1);
  EXPECT_EQ(list->lines().at(1), "Составляющая 5 : -3.05");
  // First the last record goes, with nothing behind it, then record 0, after which component 5
  // with its -305 must have moved into the free place.
  remove(2);  // the last one
  EXPECT_EQ(UseInfo.DeptDocSums.TailCount, 2);
  remove(0);
  EXPECT_EQ(UseInfo.DeptDocSums.TailCount, 1);
  EXPECT_EQ(UseInfo.DeptDocSums.Tail[0], 5);
  EXPECT_EQ(UseInfo.DeptDocSums.TailSum[0], -305);
  expectInStep();
}

// A double click on the first line of the dialog, shown for it.
void doubleClick(TForm13& f) {
  f.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
  // visualItemRect() is in viewport coordinates, so the mouse events go to the viewport and not to
  // the list box itself.
  const QPoint at = f.ListBox1->visualItemRect(f.ListBox1->item(0)).center();
  QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(f.ListBox1->viewport(), Qt::LeftButton, {}, at);
  f.hide();
}

TEST_F(ListDialogTest, AViewOnlyListChangesNothing) {
  UseInfo.DeptTable.NumDep = 1;
  UseInfo.DeptTable.Departments[0] = {7, "Семь", 0};
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm13&>(d);
    EXPECT_EQ(f.windowTitle(), "Отделы");
    EXPECT_EQ(f.lines().size(), 1);
    for (QPushButton* b : {f.Button1, f.Button2, f.Button3, f.Button5}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(f.Button4->isEnabled());
    doubleClick(f);
    return int(mrCancel);
  });
  // The last argument makes the list view-only. The double click in the script must then open no
  // editor, and none is scripted for it.
  EXPECT_EQ(ShowListDialog(ListDepartments, "Отделы", 0, true), mrCancel);
  EXPECT_EQ(ui.dialogsShown, QStringList{"Отделы"});  // no editor came up

  // editable again: a double click changes the entry
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm13&>(d);
    doubleClick(f);
    return int(mrYes);
  });
  // Queued after the list's own script, since the list dialog opens first and the editor comes up
  // inside it, from the double click.
  editor<TForm70>([](TForm70& f) { f.Edit2->setText("Новое"); });
  list->setProperty("helpContext", 615);
  EXPECT_EQ(ShowListDialog(ListDepartments, QString()), mrYes);
  EXPECT_EQ(list->windowTitle(), "Отделы");  // the caption and help context it last had
  EXPECT_EQ(list->property("helpContext").toInt(), 615);
  EXPECT_EQ(UseInfo.DeptTable.Departments[0].Name.str(), "Новое");
}

}  // namespace

namespace {

// Shown; the focus is then the form's focus widget, whether or not the
// platform makes the window active.
void showExposed(QWidget& w) {
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// The editors' typing limits, key filters and Enter moves, on the shown forms.
TEST_F(ListDialogTest, EditorsKeepTheirLimitsAndKeys) {
  struct Limit {
    QLineEdit* edit;
    int max;
  };
  const Limit limits[] = {
      {Form33->Edit1, 2}, {Form33->Edit2, 2}, {Form33->Edit3, 3}, {Form33->Edit4, 88},
      {Form11->Edit3, 88}, {Form70->Edit1, 3}, {Form70->Edit2, 22}, {Form71->Edit1, 2},
  };
  for (const Limit& l : limits) {
    l.edit->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.edit->window()));
    l.edit->clear();
    l.edit->setFocus();
    QTest::keyClicks(l.edit, QString(l.max + 5, u'7'));
    EXPECT_EQ(l.edit->text().size(), l.max) << l.edit->window()->windowTitle().toStdString();
    l.edit->window()->hide();
  }

  // "Отдел" of the goods editor takes digits and Backspace only
  TForm71& goods = *Form71;
  showExposed(goods);
  goods.Edit1->setFocus();
  goods.Edit1->clear();
  QTest::keyClicks(goods.Edit1, QStringLiteral("a1-b"));
  QTest::keyClick(goods.Edit1, Qt::Key_Backspace);
  QTest::keyClicks(goods.Edit1, QStringLiteral("234"));
  EXPECT_EQ(goods.Edit1->text(), "23");  // "1" typed and deleted; "4" beyond the limit
  QTest::keyClick(goods.Edit1, Qt::Key_Return);
  EXPECT_TRUE(goods.focusWidget() == goods.Edit2);
  QTest::keyClick(goods.Edit2, Qt::Key_Return);
  EXPECT_TRUE(goods.focusWidget() == goods.Button1);
  EXPECT_TRUE(goods.isVisible());  // Enter only moves the focus
  goods.hide();

  // the department editor opens on its number; Enter walks to "&Сохранить"
  TForm70& dept = *Form70;
  showExposed(dept);
  EXPECT_TRUE(dept.focusWidget() == dept.Edit1);
  QTest::keyClick(dept.Edit1, Qt::Key_Return);
  EXPECT_TRUE(dept.focusWidget() == dept.Edit2);
  QTest::keyClick(dept.Edit2, Qt::Key_Return);
  EXPECT_TRUE(dept.focusWidget() == dept.Button1);
  EXPECT_FALSE(dept.windowFlags() & Qt::WindowCloseButtonHint);
  // The frame has no close button, but Escape is still a way out: it has to count as a cancel,
  // here with the focus on a button.
  QTest::keyClick(dept.Button1, Qt::Key_Escape);
  EXPECT_FALSE(dept.isVisible());
  EXPECT_EQ(dept.result(), int(mrCancel));

  // the list dialog opens with the focus on "&Выйти"
  showExposed(*list);
  EXPECT_TRUE(list->focusWidget() == list->Button4);
  list->hide();
}

}  // namespace
