// Payment types, taxes, the register group, the customer display, the
// presenter and the graphic header end to end against the emulator.
#include "ProgFixture.h"

#include "DisplayCommands.h"
#include "Unit114.h"
#include "Unit115.h"
#include "Unit35.h"
#include "Unit41.h"
#include "Unit43.h"
#include "Unit47.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The helpers only queue a script for a dialog that trigger opens later. They must be called
// before the trigger, in the order in which the dialogs will appear.
class PaymentCommands : public ProgFixture {
protected:
  // TForm43 filled for programming.
  void fillPayment(const QString& index, const QString& name, bool twoLines, bool change, int ops,
                   const QString& rate = QStringLiteral("1")) {
    // Captured by value, because the script runs after fillPayment has returned and its parameters
    // are gone.
    fill<TForm43>([=](TForm43& f) {
      // The same form also shows a payment read back, with its boxes disabled and another button
      // text, so the script first makes sure it is in programming mode.
      EXPECT_TRUE(f.Edit2->isEnabled());
      EXPECT_EQ(f.Button1->text(), QStringLiteral("Выполнить"));
      f.Edit1->setText(index);
      f.Edit2->setText(name);
      f.CheckBox1->setChecked(twoLines);
      f.CheckBox2->setChecked(change);
      f.Edit3->setText(QStringLiteral("0"));
      f.setOperations(ops);
      f.Edit4->setText(rate);
      return int(mrOk);
    });
  }
  void askIndex(const QString& index) {
    fill<TForm41>([=](TForm41& f) {
      f.Edit1->setText(index);
      return int(mrOk);
    });
  }
};

TEST_F(PaymentCommands, APaymentTypeIsProgrammedReadBackAndNamedOnTheTender) {
  fillPayment(QStringLiteral("3"), QStringLiteral("ТАЛОНЫ"), true, false, 7);
  trigger("N74");
  // In the order index, name, two lines, change, currency, operations, rate.
  EXPECT_EQ(lastArgs("3C"), (QStringList{"3", "ТАЛОНЫ", "1", "0", "0", "7", "1"}));
  // N75 opens two dialogs, the index first and then the parameters read, so two scripts are queued
  // before it.
  askIndex(QStringLiteral("3"));
  fill<TForm43>([](TForm43& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("ТАЛОНЫ"));
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.CheckBox2->isChecked());
    EXPECT_EQ(f.operations(), 7);
    EXPECT_FALSE(f.Edit2->isEnabled());
    EXPECT_FALSE(f.CheckBox3->isEnabled());
    EXPECT_EQ(f.Button1->text(), QStringLiteral("Возврат"));
    return int(mrOk);
  });
  trigger("N75");
  EXPECT_EQ(Form41->windowTitle(), QStringLiteral("Запрос параметров платежа"));
  EXPECT_EQ(Form41->Label1->text(), QStringLiteral("Индекс платежа[0..15]:"));
  // Pays with the type 3 just programmed, so its name has to turn up once on the tape.
  receipt("10.00", 3);
  EXPECT_EQ(tape().filter(QStringLiteral("ТАЛОНЫ")).size(), 1);
  // the next programming starts with the name emptied and the rate "1"
  fill<TForm43>([](TForm43& f) {
    EXPECT_TRUE(f.Edit2->text().isEmpty());
    EXPECT_EQ(f.Edit4->text(), QStringLiteral("1"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("3"));  // kept
    EXPECT_TRUE(f.Edit2->isEnabled());
    return int(mrCancel);
  });
  trigger("N74");
  EXPECT_EQ(countCode("3C"), 1);
}

// The index dialog opens on its box with the last index selected, so digits
// typed replace it, however the last use left the focus.
TEST_F(PaymentCommands, TheIndexDialogReopenedTakesTypedDigits) {
  // The answer to the query opens TForm43, which needs a script of its own in each round.
  const auto answered = [this] { fill<TForm43>([](TForm43&) { return int(mrOk); }); };
  // Each round starts from the index the last one left. Without the selection, "1" typed at the 0
  // and "12" typed at the 1 would be added to the old digits; no digit at all sends the 0 already
  // there.
  for (const auto& [keys, sent] : {std::pair{"\r\r", "0"}, {"1\r\r", "1"}, {"12\r\r", "12"}}) {
    ui.dialog(ScriptedUi::typing(QString::fromLatin1(keys)));
    answered();
    trigger("N75");
    EXPECT_EQ(lastArgs("3D"), QStringList{QString::fromLatin1(sent)}) << keys;
  }
  // the tax query shares it
  ui.dialog(ScriptedUi::typing(QStringLiteral("5\r\r")));
  fill<TForm114>([](TForm114&) { return int(mrOk); });
  trigger("N157");
  EXPECT_EQ(lastArgs("3F"), QStringList{"5"});
}

// After a refused box the dialog opens again on that box.
TEST_F(PaymentCommands, TheDialogOpensAgainOnTheBoxRefused) {
  // The form is one object opened again and again, so the pointers to its boxes in the table can
  // be compared with the focus found later.
  TForm43& f = *Form43;
  const struct {
    const char* index;
    const char* currency;
    QLineEdit* refused;
  } cases[] = {
      {"3", "", f.Edit3},    // the currency does not convert
      {"16", "0", f.Edit1},  // the index beyond its range
      {"", "0", f.Edit1},    // the index does not convert
  };
  for (const auto& c : cases) {
    fill<TForm43>([&c](TForm43& d) {
      d.Edit1->setText(QString::fromLatin1(c.index));
      d.Edit3->setText(QString::fromLatin1(c.currency));
      return int(mrOk);
    });
    // One trigger uses up three scripts: the dialog with the wrong value, the message about it,
    // and the dialog opened again, where the focus is looked up.
    ui.answer(QMessageBox::Ok);
    QWidget* focused = nullptr;
    ui.dialog(ScriptedUi::looking([&](QDialog& d) { focused = d.focusWidget(); }));
    trigger("N74");
    EXPECT_EQ(focused, c.refused) << c.index << " " << c.currency;
  }
  EXPECT_EQ(countCode("3C"), 0);
}

TEST_F(PaymentCommands, NoOperationSendsZeroAndIndexesOutOfRangeAreRefusedBeforeSending) {
  // A single trigger goes through three openings: 16 is out of range, the empty index does not
  // convert, and 15 is sent.
  fillPayment(QStringLiteral("16"), QStringLiteral("X"), false, false, 0);
  fill<TForm43>([](TForm43& f) {
    f.Edit1->clear();  // does not convert
    return int(mrOk);
  });
  // Just the index is changed here. The name "X" in the arguments below shows that the other boxes
  // keep their values over the refusals.
  fill<TForm43>([](TForm43& f) {
    f.Edit1->setText(QStringLiteral("15"));
    return int(mrOk);
  });
  trigger("N74");
  EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Индекс платежа должен быть от 0 до 15!"),
                                     QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!")}));
  EXPECT_EQ(countCode("3C"), 1);
  EXPECT_EQ(lastArgs("3C"), (QStringList{"15", "X", "0", "0", "0", "0", "1"}));
  // reading: 16 and -1 are refused, nothing sent
  ui.messages.clear();
  askIndex(QStringLiteral("-1"));
  // The refused index brings the dialog up again, and cancelling it is the way out without
  // sending.
  fill<TForm41>([](TForm41&) { return int(mrCancel); });
  trigger("N75");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Индекс платежа должен быть от 0 до 15!")});
  EXPECT_EQ(countCode("3D"), 0);
}

TEST_F(PaymentCommands, ATaxIsProgrammedReadBackAndAppliedInAReceipt) {
  // The values the dialog starts with; the name, the rate and the last box are then sent as they
  // stand.
  fill<TForm114>([](TForm114& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("НДС"));
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("20"));
    EXPECT_EQ(f.Edit4->text(), QStringLiteral("0"));
    f.Edit1->setText(QStringLiteral("2"));
    f.RadioGroup1->setItemIndex(1);
    return int(mrOk);
  });
  trigger("N156");
  // In the order index, kind, name, rate and the last box. The kind is the item index of the radio
  // group.
  EXPECT_EQ(lastArgs("3E"), (QStringList{"2", "1", "НДС", "20", "0"}));
  askIndex(QStringLiteral("2"));
  fill<TForm114>([](TForm114& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("20"));
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);
    // Read back, the parameters are for looking at, so their controls are disabled.
    EXPECT_FALSE(f.Edit2->isEnabled());
    EXPECT_FALSE(f.RadioGroup1->isEnabled());
    return int(mrCancel);
  });
  trigger("N157");
  EXPECT_EQ(Form41->windowTitle(), QStringLiteral("Запрос параметров налогов"));
  // the programming dialog starts from its defaults again, with the kind read
  fill<TForm114>([](TForm114& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);
    EXPECT_TRUE(f.Edit2->isEnabled());
    f.Edit1->setText(QStringLiteral("8"));
    return int(mrOk);
  });
  // After the refusal of 8 the dialog opens once more and has to be cancelled.
  fill<TForm114>([](TForm114&) { return int(mrCancel); });
  trigger("N156");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Индекс налога должен быть от 0 до 7!")});
  // Still the one command from the start of the test: the refused index sent nothing.
  EXPECT_EQ(countCode("3E"), 1);
  // a receipt with the tax: 20 % added to 100.00
  ASSERT_EQ(drv::call(::StartReceiptPlus, 0, 1, QString(), QString(), QString(), QString()), 0);
  ASSERT_EQ(drv::call(::ItemReceiptEx, QStringLiteral("Товар"), QString(), QString(), QString(), QString(),
                      QStringLiteral("100"), 1000, 1),
            0);
  // The 2 is the index programmed above, which ties the receipt to that tax.
  ASSERT_EQ(drv::call(::TaxReceiptPlus, 2, QString()), 0);
  ASSERT_EQ(drv::call(::TotalReceiptPlus, QString()), 0);
  // 100.00 and 20 % of it, 20.00, make 120.00.
  EXPECT_EQ(drv::GetFldStr(ans::TotalReceiptPlus::documentSum), QStringLiteral("120.00"));
  EXPECT_EQ(tape().filter(QStringLiteral("НДС 20.00%")).size(), 1);
}

TEST_F(PaymentCommands, AnEmptyOperatorBoxSendsNoOperatorField) {
  fill<TForm115>([](TForm115& f) {
    f.RadioGroup1->setItemIndex(2);
    f.Edit1->clear();
    return int(mrOk);
  });
  trigger("N158");
  // The empty box drops the field altogether; it is not sent as an empty text.
  EXPECT_EQ(lastArgs("40"), QStringList{"2"});
  fill<TForm115>([](TForm115& f) {
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 2);  // kept
    f.RadioGroup1->setItemIndex(1);
    f.Edit1->setText(QStringLiteral("ИВАНОВ"));
    return int(mrOk);
  });
  trigger("N158");
  EXPECT_EQ(lastArgs("40"), (QStringList{"1", "ИВАНОВ"}));
  EXPECT_EQ(emu->snapshot().group, 1);
  EXPECT_EQ(emu->snapshot().groupOperator, "ИВАНОВ");
  fill<TForm115>([](TForm115&) { return int(mrCancel); });
  trigger("N158");
  // The cancelled dialog adds no command to the two before.
  EXPECT_EQ(countCode("40"), 2);
}

using DeviceCommands = ProgFixture;

TEST_F(DeviceCommands, TheDisplayShowsTheTextWithItsLengthAndIsReset) {
  fill<TForm47>([](TForm47& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("Проверка дисплея"));
    f.Edit1->setText(QStringLiteral("ИТОГ 5.00"));
    return int(mrOk);
  });
  trigger("N137");
  // The second field is the length in characters: 4 letters, a blank and 4 more make 9, although
  // the Cyrillic letters take two bytes each in UTF-8.
  EXPECT_EQ(lastArgs("4A"), (QStringList{"ИТОГ 5.00", "9"}));
  EXPECT_EQ(emu->snapshot().display, "ИТОГ 5.00");
  // an empty text goes with the length 0; the unbound handler does the same
  fill<TForm47>([](TForm47& f) {
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("ИТОГ 5.00"));  // kept
    f.Edit1->clear();
    return int(mrOk);
  });
  // Called directly, not through a menu item; it opens the same dialog and uses up the script
  // queued before.
  N86Click();
  EXPECT_EQ(lastArgs("4A"), (QStringList{"", "0"}));
  fill<TForm47>([](TForm47&) { return int(mrCancel); });
  trigger("N137");
  EXPECT_EQ(countCode("4A"), 2);
  // The last text sent was empty, so the driver puts an X on the display first; otherwise the
  // reset would have nothing to clear.
  ASSERT_EQ(drv::call(::ShowDisplay, QStringLiteral("X"), 1), 0);
  trigger("N85");
  EXPECT_EQ(emu->snapshot().display, "");
  EXPECT_TRUE(ui.texts().isEmpty());
}

// Enter in the box moves the focus to "&Отсветить" and sends nothing; the
// next opening is on the box again, its text selected.
TEST_F(DeviceCommands, TheDisplayDialogTypesIntoItsBoxAndEnterOnlyMovesOn) {
  // The rounds build on each other: AB stays in the box unsent, and CD must replace it, not follow
  // it. The last case shows that a leading blank is kept.
  const struct {
    const char* keys;
    const char* shown;  // "": nothing sent
  } cases[] = {
      {"AB\r", ""},
      {"CD\r\r", "CD"},
      {"EF\r\r", "EF"},
      {" G\r\r", " G"},
  };
  int sent = 0;
  for (const auto& c : cases) {
    ui.dialog(ScriptedUi::typing(QString::fromLatin1(c.keys)));
    trigger("N137");
    if (*c.shown) {
      ++sent;
      EXPECT_EQ(emu->snapshot().display, c.shown) << c.keys;
    }
    // Compared in each round, so that a command sent by the single Enter of the first case would
    // be noticed at once.
    EXPECT_EQ(countCode("4A"), sent) << c.keys;
  }
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(DeviceCommands, ThePresenterTakesItsThreeItemIndexes) {
  // The menu item is hidden, yet the command behind it still works when triggered by name.
  EXPECT_FALSE(item("N112")->isVisible());
  fill<TForm35>([](TForm35& f) {
    EXPECT_EQ(f.RadioGroup3->itemIndex(), 0);
    f.RadioGroup1->setItemIndex(1);
    f.RadioGroup3->setItemIndex(2);
    // This dialog is accepted with mrYes, where the other scripts here return mrOk.
    return int(mrYes);
  });
  trigger("N112");
  // The second group was not touched and goes as 0.
  EXPECT_EQ(lastArgs("4B"), (QStringList{"1", "0", "2"}));
  EXPECT_EQ(emu->snapshot().presenter[2], 2);
  fill<TForm35>([](TForm35& f) {
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);  // kept
    return int(mrCancel);
  });
  trigger("N112");
  EXPECT_EQ(countCode("4B"), 1);
}

TEST_F(DeviceCommands, TheGraphicHeaderIsReadByTheDriverFromThePictureFile) {
  EXPECT_FALSE(item("N115")->isVisible());
  // cancelled: no call
  ui.file(QString());
  trigger("N115");
  EXPECT_EQ(countCode("4C"), 0);
  EXPECT_EQ(ui.lastFilterIndex, 1);
  EXPECT_EQ(ui.lastFilter.split(QStringLiteral(";;")).size(), 5);
  EXPECT_TRUE(ui.lastFilter.startsWith(u"All (*.bmp *.ico *.emf *.wmf)"));

  // A white picture with two dark dots in opposite corners, so that swapped rows or a reversed bit
  // order would show in the result.
  QImage picture(16, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  // Not quite black: a dark colour has to count as a dot too.
  picture.setPixel(15, 1, qRgb(10, 10, 10));
  const QString bmp = dir->filePath(QStringLiteral("шапка.bmp"));
  ASSERT_TRUE(picture.save(bmp, "BMP"));
  ui.file(bmp);
  trigger("N115");
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
  const kktemu::Snapshot s = emu->snapshot();
  EXPECT_EQ(s.graphWidth, 16);
  EXPECT_EQ(s.graphHeight, 2);
  // A row of 16 dots takes two bytes, the leftmost dot in the highest bit: dot 0 of the first row
  // gives 80 00, dot 15 of the second 00 01. The length is given because the text holds zero
  // bytes.
  EXPECT_EQ(s.graphDots, std::string("\x80\x00\x00\x01", 4));

  struct Bad {
    const char* name;
    QByteArray bytes;
    const char* message;
  };
  // A valid picture that is merely too wide; the message has to name the limit of 512.
  QImage wide(600, 1, QImage::Format_RGB32);
  wide.fill(Qt::white);
  const QString widePath = dir->filePath(QStringLiteral("wide.bmp"));
  ASSERT_TRUE(wide.save(widePath, "BMP"));
  // The cases differ in what stops them: a format not supported, bytes that are no picture, a file
  // two bytes over 1024 * 1024, and a file that does not exist.
  const Bad bad[] = {
      {"header.emf", QByteArray(40, '\1') + " EMF" + QByteArray(60, '\0'), "Формат рисунка не поддерживается"},
      {"text.bmp", "not a picture", "Формат рисунка не поддерживается"},
      {"big.bmp", "BM" + QByteArray(1024 * 1024, '\0'), "больше 1 Мбайт"},
      {"missing.bmp", {}, "Не удалось открыть или прочитать файл"},
  };
  for (const Bad& b : bad) {
    ui.messages.clear();
    const QString path = dir->filePath(QString::fromLatin1(b.name));
    // Empty bytes mean that the file is not created, which makes the missing one.
    if (!b.bytes.isEmpty()) writeFile(path, b.bytes);
    ui.file(path);
    trigger("N115");
    ASSERT_EQ(ui.messages.size(), 1u) << b.name;
    EXPECT_TRUE(ui.texts()[0].contains(QString::fromUtf8(b.message))) << ui.texts()[0].toStdString();
  }
  ui.messages.clear();
  ui.file(widePath);
  trigger("N115");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.texts()[0].contains(u"512")) << ui.texts()[0].toStdString();
  // The one command is that of the good picture.
  EXPECT_EQ(countCode("4C"), 1);  // none of them was sent
}

}  // namespace
