// The parameter words and the cash drawer end to end: the real main window
// offscreen, the real driver, the emulator on a loopback port.
#include "ProgFixture.h"

#include "IniRdWr.h"
#include "Protocol.h"
#include "Unit22.h"
#include "Unit24.h"
#include "Unit25.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <set>

namespace {

// Drives the parameter and cash drawer menu commands through real dialogs and compares three
// things: what the dialogs show, what UseInfo keeps, and which arguments the emulator received. A
// test first registers a filler for each dialog it expects, then triggers the menu item; the
// filler runs while that dialog is open and its return value becomes the dialog's result. Dialogs
// and UseInfo are globals, so a test that depends on a stored value sets it itself.
class ParamCommands : public ProgFixture {
protected:
  void SetUp() override {
    ProgFixture::SetUp();
    // Cleared after the base set-up, so the words a test expects are made only of the bits and
    // values it enters.
    UseInfo.DocParam = UseInfo.DocParam1 = UseInfo.SlipTim = 0;
  }
  // TForm24 filled: the radio group's index, the wait value, and whether to
  // press "&Дополнительно..." on the way.
  void fillParams(int start, const QString& wait, const std::function<void(TForm24&)>& more = {},
                  int result = mrOk) {
    // Captured by value because the filler runs later, inside trigger(), when the arguments of
    // fillParams are already gone.
    fill<TForm24>([=](TForm24& f) {
      f.RadioGroup1->setItemIndex(start);
      f.Edit1->setText(wait);
      if (more) more(f);
      return result;
    });
  }
};

// Collects the leaf actions depth first; an action that only opens a submenu is replaced by that
// submenu's contents, so the result holds just the items that can be chosen.
QList<QAction*> allActions(const QMenu* m) {
  QList<QAction*> out;
  for (QAction* a : m->actions()) {
    if (a->menu()) out += allActions(a->menu());
    else out << a;
  }
  return out;
}

TEST_F(ParamCommands, ProgrammedWordsReachTheRegisterAndReadBackIntoTheReadOnlyDialogs) {
  fillParams(1, QStringLiteral("70000"), [](TForm24& f) {
    f.Boxes1[0]->setChecked(true);
    f.Boxes2[2]->setChecked(true);  // bit 12
    f.Button3->click();
  });
  // Registered before the trigger because Button3 is clicked inside the TForm24 filler: this
  // dialog opens and closes while the first one is still being filled.
  fill<TForm25>([](TForm25& f) {
    EXPECT_FALSE(f.Button1->isHidden());
    f.Boxes[1]->setChecked(true);
    return int(mrYes);
  });
  trigger("N81");
  // 4353 is 4096 + 256 + 1: bit 12 from Boxes2[2], start mode 1 in bits 8-9, and bit 0 from
  // Boxes1[0]. The second word is 2, from Boxes[1] of the additional dialog. The wait value keeps
  // 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(lastArgs("30"), (QStringList{"4353", "2", "4464"}));
  EXPECT_EQ(UseInfo.SlipTim, 4464);
  EXPECT_EQ(Form24->property("helpContext").toInt(), 604);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();

  // the register's words replace the stored ones
  UseInfo.DocParam = UseInfo.DocParam1 = UseInfo.SlipTim = 0;
  // The checks inside a filler run only if its dialog opens, so the flag proves that they were
  // reached.
  bool shown = false;
  fill<TForm24>([&](TForm24& f) {
    shown = true;
    EXPECT_TRUE(f.Button1->isHidden());
    EXPECT_FALSE(f.GroupBox1->isEnabled());
    EXPECT_FALSE(f.Edit1->isEnabled());
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);
    EXPECT_TRUE(f.Boxes1[0]->isChecked());
    EXPECT_TRUE(f.Boxes2[2]->isChecked());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("4464"));
    // The additional dialog can still be opened from the read-only one, and must be read-only too.
    f.Button3->click();
    return int(mrCancel);
  });
  fill<TForm25>([](TForm25& f) {
    EXPECT_TRUE(f.Button1->isHidden());
    EXPECT_FALSE(f.GroupBox1->isEnabled());
    EXPECT_TRUE(f.Boxes[1]->isChecked());
    return int(mrNo);
  });
  trigger("N82");
  EXPECT_TRUE(shown);
  EXPECT_EQ(Form24->property("helpContext").toInt(), 605);
  EXPECT_EQ(UseInfo.DocParam, 4353);
  EXPECT_EQ(UseInfo.DocParam1, 2);
  EXPECT_EQ(UseInfo.SlipTim, 4464);

  // the next programming dialog starts from them
  fill<TForm24>([](TForm24& f) {
    EXPECT_FALSE(f.Button1->isHidden());
    EXPECT_TRUE(f.GroupBox1->isEnabled());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("4464"));
    return int(mrCancel);
  });
  trigger("N81");
}

TEST_F(ParamCommands, WaitValuesAndTheStartModeAsTheyAreSent) {
  struct Case {
    quint16 stored;
    const char* wait;
    const char* sentWord;
    const char* sentWait;
  };
  // bits 8-9 equal to 3 show the last item and go out as 0200h
  const Case cases[] = {{0x0300, "-1", "512", "65535"}, {0x0000, "70000", "0", "4464"},
                        {0x8001, "0", "32769", "0"}};
  for (const Case& c : cases) {
    UseInfo.DocParam = c.stored;
    fill<TForm24>([&](TForm24& f) {
      EXPECT_EQ(f.RadioGroup1->itemIndex(), c.stored == 0x0300 ? 2 : 0);
      f.Edit1->setText(QString::fromLatin1(c.wait));
      return int(mrOk);
    });
    trigger("N81");
    EXPECT_EQ(lastArgs("30"), (QStringList{c.sentWord, "0", c.sentWait})) << c.wait;
  }
}

TEST_F(ParamCommands, AWaitValueThatDoesNotConvertKeepsTheDialogAndCancelSendsNothing) {
  UseInfo.SlipTim = 7;
  // This filler answers OK with text that is no number; the command then reports the error and
  // opens the dialog a second time, which the next filler cancels.
  fillParams(0, QStringLiteral("12a"));
  fill<TForm24>([](TForm24& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("12a"));  // shown again as typed
    return int(mrCancel);
  });
  trigger("N81");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не корректно введен т/а ожидания слипа!")});
  EXPECT_EQ(ui.dialogsShown.size(), 2);
  EXPECT_EQ(countCode("30"), 0);
  EXPECT_EQ(UseInfo.SlipTim, 7);
}

TEST_F(ParamCommands, TheAdditionalDialogCommitsOnlyItsOwnRunButton) {
  // cancelled there: the word stays
  fillParams(0, QStringLiteral("0"), [](TForm24& f) { f.Button3->click(); }, mrCancel);
  fill<TForm25>([](TForm25& f) {
    f.Boxes[3]->setChecked(true);
    return int(mrNo);
  });
  trigger("N81");
  EXPECT_EQ(UseInfo.DocParam1, 0);
  // run there, the parameters dialog cancelled: the new word is kept, nothing sent
  fillParams(0, QStringLiteral("0"), [](TForm24& f) { f.Button3->click(); }, mrCancel);
  fill<TForm25>([](TForm25& f) {
    f.Boxes[3]->setChecked(true);
    return int(mrYes);
  });
  trigger("N81");
  // Boxes[3] is bit 3, hence 8. The additional dialog stores its word when it closes with mrYes,
  // so cancelling the outer dialog afterwards does not take it back.
  EXPECT_EQ(UseInfo.DocParam1, 8);
  EXPECT_EQ(countCode("30"), 0);
}

TEST_F(ParamCommands, AFailedReadingShowsNothingAndKeepsTheWords) {
  UseInfo.DocParam = 5;
  // The refusal must be set before the trigger, as it hits the reading command itself; the one
  // message expected below is its report.
  emu->refuseCommand(1, 4);
  trigger("N82");
  EXPECT_TRUE(ui.dialogsShown.isEmpty());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(UseInfo.DocParam, 5);
}

TEST_F(ParamCommands, TheVariantMenuSelectsEveryVariantAndSetsTheCaptions) {
  std::set<int> variants;
  QAction* eight = nullptr;
  for (QAction* a : allActions(Form24->PopupMenu1)) {
    // The variant is the number after the underscore. A name without one would give 0 and break
    // the comparison with the set 1 to 13.
    const int v = a->objectName().section(u'_', 1).toInt();
    variants.insert(v);
    if (v == 8) eight = a;
  }
  EXPECT_EQ(variants, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  ASSERT_NE(eight, nullptr);
  Form24->Boxes1[0]->setChecked(true);
  eight->trigger();
  EXPECT_EQ(UseInfo.ParamList, 8);
  // One choice relabels both parameter dialogs, although the menu belongs to Form24.
  EXPECT_EQ(Form24->Boxes1[4]->text(), QStringLiteral("Резерв"));
  EXPECT_EQ(Form24->Boxes2[3]->text(), QStringLiteral("Использовать СКЛ"));
  EXPECT_EQ(Form24->Label1->text(), QStringLiteral("Т/А ретракции"));
  EXPECT_EQ(Form25->Boxes[13]->text(), QStringLiteral("Выталкивание чека"));
  EXPECT_EQ(Form25->Boxes[7]->text(), QStringLiteral("Печать заголовка в ПФД"));
  EXPECT_TRUE(Form24->Boxes1[0]->isChecked());  // marks are not touched
  // a name without a number after "_" selects variant 1
  Form24->N0711Click(QStringLiteral("N07"));
  EXPECT_EQ(UseInfo.ParamList, 1);
  EXPECT_EQ(Form24->Boxes2[0]->text(), QStringLiteral("Копия пр.чека в журнале"));
  EXPECT_EQ(Form24->Label1->text(), QStringLiteral("Т/А ожидания"));
}

TEST_F(ParamCommands, ARightClickOpensTheVariantMenuInTheAdditionalDialogOnly) {
  FillParamsDialog(false);  // read-only: the boxes disabled
  auto rightClick = [](QWidget* w) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
  };
  Form24->show();
  rightClick(Form24->Boxes1[0]);
  EXPECT_FALSE(Form24->PopupMenu1->isVisible());
  Form24->hide();
  Form25->show();
  rightClick(Form25);
  EXPECT_TRUE(Form24->PopupMenu1->isVisible()) << "direct";
  // Hidden between the two clicks, otherwise the second check would pass on the menu left open by
  // the first.
  Form24->PopupMenu1->hide();
  // The box is disabled and does not handle the click itself; the event has to travel up through
  // its parents to the dialog.
  rightClick(Form25->Boxes[3]);
  EXPECT_TRUE(Form24->PopupMenu1->isVisible());
  Form24->PopupMenu1->hide();
  Form25->hide();
}

TEST_F(ParamCommands, DrawerPulsesAreKeptInTheirLowByteAndReadBackOnlyShown) {
  UseInfo.DocParam = 16;
  fill<TForm22>([](TForm22& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Установка параметров денежного ящика"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("5"));
    f.Edit1->setText(QStringLiteral("300"));
    f.Edit2->setText(QStringLiteral("6"));
    return int(mrOk);
  });
  trigger("N78");
  // 300 is cut to its low byte, 300 - 256 = 44, and the cut value is also what UseInfo keeps. The
  // third argument equals the DocParam set above.
  EXPECT_EQ(lastArgs("32"), (QStringList{"44", "6", "16"}));
  EXPECT_EQ(UseInfo.DrawOn, 44);

  // Made different from the register's 44, so the checks can tell a value read from the register
  // from the stored one.
  UseInfo.DrawOn = 1;
  QStringList shown;
  readAnswer(shown);
  trigger("N79");
  EXPECT_EQ(shown, (QStringList{"44", "6"}));
  EXPECT_EQ(UseInfo.DrawOn, 1);  // reading only shows them
}

TEST_F(ParamCommands, ADrawerPulseThatDoesNotConvertKeepsTheDialogWithTheFirstOneStored) {
  UseInfo.DrawOn = UseInfo.DrawOff = 5;
  fill<TForm22>([](TForm22& f) {
    f.Edit1->setText(QStringLiteral("7"));
    f.Edit2->setText(QStringLiteral("x"));
    return int(mrOk);
  });
  fill<TForm22>([](TForm22& f) {
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("x"));
    return int(mrCancel);
  });
  trigger("N78");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!")});
  // The first field is converted and stored before the second one fails, and the later cancel does
  // not restore it: DrawOn stays 7 while DrawOff keeps 5.
  EXPECT_EQ(UseInfo.DrawOn, 7);
  EXPECT_EQ(UseInfo.DrawOff, 5);
  EXPECT_EQ(countCode("32"), 0);
}

TEST_F(ParamCommands, OpeningTheDrawerWritesItsLineAsItStandsThenTheFrame) {
  UseInfo.TimeAns = true;
  trigger("N80");
  const QStringList lines = protocol();
  // The search compares whole strings, so the line is found only if nothing is added before or
  // after it, even with TimeAns on.
  const qsizetype at = lines.indexOf(QStringLiteral(">открытие денежного ящика Hex[05]"));
  ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
  // Guards the access to the following line, which must be the command's frame.
  ASSERT_GT(lines.size(), at + 1);
  EXPECT_TRUE(lines[at + 1].contains(u"34")) << lines[at + 1].toStdString();
  EXPECT_EQ(emu->snapshot().drawerOpenings, 1u);
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(ParamCommands, DrawerItemsSitInTheirSubmenu) {
  QAction* open = Form1->item(QStringLiteral("N80"));
  ASSERT_NE(open, nullptr);
  // The cast gives null unless the action's parent object is a menu, so this relies on the item
  // being created as a child of its submenu.
  auto* sub = qobject_cast<QMenu*>(open->parent());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->title(), QStringLiteral("Д&енежный ящик"));
  EXPECT_EQ(open->property("helpContext").toInt(), 516);
  EXPECT_NE(Form1->itemByCaption(MenuSetup, QStringLiteral("Установка параметров")), nullptr);
}

}  // namespace
