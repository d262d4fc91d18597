// The free-form fiscal documents of "УФ&Д" against the emulator: each built
// from the default layout and from an edited one, the calls in the protocol,
// the printed document's lines and columns and the number shown; a refused
// building call or print closes the document, and a sum that does not
// convert is not sent.
#include "ReceiptsFixture.h"

#include "FreeDocLayout.h"
#include "FreeForm.h"
#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "Protocol.h"
#include "Unit12.h"
#include "Unit13.h"
#include "Unit31.h"
#include "Unit32.h"
#include "Unit33.h"
#include "Unit68.h"
#include "Unit69.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace {

const QString kConvertError = QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!");

// Starts the program against the emulator before a test body runs. Dialog scripts queue up in the
// order they are added and run as the program opens its dialogs, so a test queues them ahead of
// the trigger or click that opens them.
class FreeForm : public ReceiptsFixture {
protected:
  void SetUp() override {
    ReceiptsFixture::SetUp();
    startProgram();
  }
  // Command codes of the frames in the protocol list, from the first
  // CloseFreeDoc of any family on.
  QStringList protocolCodes() const {
    // A frame line begins with the five characters ">****"; one more character is skipped and the
    // two after it are the command code.
    QStringList codes;
    for (const QString& l : protocol())
      if (l.startsWith(QStringLiteral(">****"))) codes << l.mid(6, 2);
    // Frames before the first 80, 88 or 90, such as the connection exchange, are dropped. With
    // none of the three present, first equals the end and the list is empty.
    const auto first = std::find_if(codes.begin(), codes.end(), [](const QString& c) {
      return c == "80" || c == "88" || c == "90";
    });
    return QStringList(first, codes.end());
  }
  // The last count lines printed.
  QStringList tail(int count) const {
    const auto printed = emu->printed();
    QStringList lines;
    // std::min keeps the unsigned subtraction from wrapping: with 5 lines printed and 11 asked
    // for, the start is 5 - 5 = 0 and all five come back.
    for (auto i = printed.size() - std::min<std::size_t>(printed.size(), std::size_t(count));
         i < printed.size(); ++i)
      lines << QString::fromStdString(printed[i]);
    return lines;
  }
  // The number the register answered for the last document.
  QString lastDocNumber() const { return QString::number(emu->snapshot().lastDocument); }
};

TEST_F(FreeForm, ItemsStandInTheMenuWithTheirHelpContexts) {
  const QList<QAction*> items = Form1->menu(MenuFreeDoc)->actions();
  const char* const names[] = {"N27", "N28", "N52"};
  const char* const captions[] = {"УФД на чеке...", "УФД на подкладном...", "УФД с позицион. КПК..."};
  ASSERT_GE(items.size(), 3);
  // The help contexts follow the menu order, 901, 902 and 903, so moving an item means moving its
  // context too.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->objectName(), names[i]);
    EXPECT_EQ(items[i]->text(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(items[i]->property("helpContext").toInt(), 901 + i);
  }
}

TEST_F(FreeForm, ReceiptFromTheDefaultLayout) {
  // The checks run while the dialog is open; without a second argument fill then confirms it,
  // which lets the print go on.
  ui.dialog(fill<TForm12>([](TForm12& f) {
    EXPECT_EQ(f.windowTitle(), "Универсальный фискальный документ на чековой ленте");
    EXPECT_EQ(f.property("helpContext").toInt(), 901);
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(f.Edit2->text(), "1.11");
    EXPECT_EQ(f.Edit3->text(), "1");
    EXPECT_EQ(f.Edit4->text(), "0");
    // The form is shared with N52, which shows these two buttons; here they must stay hidden.
    EXPECT_TRUE(f.Button13->isHidden());
    EXPECT_TRUE(f.Button14->isHidden());
    EXPECT_TRUE(OnReceiptTape);
  }));
  ui.dialog(press(mrOk));  // the document number
  item("N27")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  // 80 closes, 81 opens, 82 sends the positions, 86 sends a free requisite and 84 prints on the
  // receipt tape.
  EXPECT_EQ(protocolCodes(), (QStringList{"80", "81", "82", "86", "84"}));
  // The last argument is the sum in hundredths, 1.11 as 111, and the one before it is the line
  // spacing.
  EXPECT_EQ(lastArgs("81"), (QStringList{"0", "0", "0", "1", "2", "1", "44", "3", "24", "111"}));
  EXPECT_EQ(lastArgs("82"), (QStringList{"1", "1", "1", "2", "1", "1", "4", "1", "1", "5", "1", "1",
                                         "6", "1", "1", "10", "1", "1", "11", "1", "1"}));
  EXPECT_EQ(lastArgs("86"), (QStringList{"10", "1", "1", "3", "0", "Строка0"}));
  EXPECT_EQ(answerValue("TForm73", 0), lastDocNumber());
  // lines 1 to 11 of the document: the serial number, the document number,
  // an empty line 3, the date, the time, the taxpayer number, empty 7 to 9,
  // the operator followed by the free requisite, the sum
  const QStringList doc = tail(11);
  EXPECT_TRUE(doc[0].startsWith("ЗН ")) << doc[0].toStdString();
  EXPECT_EQ(doc[1], "ДОК. " + lastDocNumber().rightJustified(5, u'0'));
  EXPECT_EQ(doc[2], "");
  EXPECT_EQ(doc[5], "ИНН 000000000000");
  EXPECT_EQ(doc[9], UseInfo.OperName.str() + "Строка0");
  EXPECT_EQ(doc[10], "ИТОГ =1.11");
  // the layout was written
  EXPECT_EQ(SettingsIni->readString("RECEIPT", "Sum", ""), "1.11");
}

TEST_F(FreeForm, KpkVariantFromAnEditedLayoutSendsItsNinePositions) {
  // Scripts for the inner dialogs are queued from inside this one, each before the click that
  // opens its dialog. The script for the document number has to come last: queued ahead of the
  // trigger, it would be taken by the first inner dialog.
  ui.dialog(fill<TForm12>([this](TForm12& f) {
    EXPECT_EQ(f.property("helpContext").toInt(), 903);
    EXPECT_FALSE(f.Button13->isHidden());
    EXPECT_FALSE(f.Button14->isHidden());
    EXPECT_FALSE(OnReceiptTape);
    f.RadioGroup1->setItemIndex(3);  // no cash out of the drawer
    f.Edit2->setText("25,50");
    // the operation name to line 3, column 20, double width and underlined
    ui.dialog(fill<TForm32>([](TForm32& e) {
      EXPECT_EQ(e.windowTitle(), "Параметры для наименования операции");
      EXPECT_EQ(e.Edit1->text(), "12");
      e.Edit1->setText("3");
      e.Edit2->setText("20");
      // CheckBox3 and CheckBox4 together add 0x20 and 0x80 to the attribute, sent below as 0x01 |
      // 0x20 | 0x80 = 161.
      e.CheckBox3->setChecked(true);
      e.CheckBox4->setChecked(true);
    }));
    f.Button13->click();
    // the page values: line spacing 300 goes out as its low byte
    ui.dialog(fill<TForm31>([](TForm31& p) {
      EXPECT_EQ(p.Edit5->text(), "24");
      // 300 is 12Ch, and its low byte 2Ch is 44, the ninth argument of 89 below.
      p.Edit5->setText("300");
    }));
    f.Button11->click();
    // no free requisites
    ui.dialog([](QDialog& d) {
      // The script receives a plain QDialog; the cast holds because the requisites list is the
      // next dialog to open.
      auto& list = static_cast<TForm13&>(d);
      EXPECT_EQ(list.windowTitle(), "Дополнительные реквизиты УФД");
      EXPECT_EQ(list.lines(), QStringList{"Строка0"});
      // Button2Click works on the selected row, so the selection comes first. The removal stands
      // although the dialog then ends with mrCancel: FRecs_RecNum is stored as 0.
      list.ListBox1->setCurrentRow(0);
      list.Button2Click();
      return int(mrCancel);
    });
    f.Button8->click();
    ui.dialog(press(mrOk));  // the document number
  }));
  item("N52")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  // In this family 88 closes, 89 opens, 8A sends the positions and 8C prints. 8B, which carries a
  // free requisite, is absent because the list was emptied.
  EXPECT_EQ(protocolCodes(), (QStringList{"88", "89", "8A", "8C"}));
  // The first argument is the index chosen in RadioGroup1, and 25,50 goes out as 2550, so a comma
  // is accepted as the decimal sign.
  EXPECT_EQ(lastArgs("89"), (QStringList{"3", "0", "0", "1", "2", "1", "44", "3", "44", "2550"}));
  const QStringList pos = lastArgs("8A");
  // Nine positions of line, column and attribute make 27 values. Position n starts at index 3 * (n
  // - 1), so the operation name, the sixth, starts at 15.
  ASSERT_EQ(pos.size(), 27);
  EXPECT_EQ(pos.mid(15, 3), (QStringList{"3", "20", QString::number(0x01 | 0x20 | 0x80)}));
  EXPECT_EQ(pos.mid(18, 3), (QStringList{"8", "1", "1"}));  // the check code line, position 7
  EXPECT_EQ(SettingsIni->readString("SLIP_77", "NoLine11", ""), "3");
  EXPECT_EQ(SettingsIni->readString("SLIP_77", "FRecs_RecNum", ""), "0");
  const QStringList doc = tail(11);
  EXPECT_EQ(doc[2], QString(19, u' ') + "СТОРН.ВОЗВРАТ");  // line 3 from column 20
  EXPECT_TRUE(FreeDocLayout.Font[PosOperationName] & 0x20);
  EXPECT_TRUE(Form12->Button13->isHidden());  // hidden again after the command
  EXPECT_EQ(answerValue("TForm73", 0), lastDocNumber());
}

TEST_F(FreeForm, SlipOfTwoFreeRequisitesPrintsAsASlip) {
  // The settings are written before the trigger because the layout is read when the dialog opens.
  // Requisites count from 0: only the second is given here, and the first is left to its defaults.
  SettingsIni->writeString("SLIP_71", "FRecs_RecNum", "2");
  SettingsIni->writeString("SLIP_71", "FRecs_Line1", "12");
  SettingsIni->writeString("SLIP_71", "FRecs_Col1", "50");
  SettingsIni->writeString("SLIP_71", "FRecs_Info1", "справа");
  ui.dialog(press(mrOk));
  ui.dialog(press(mrOk));
  item("N28")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  // One 86 goes out for each of the two requisites, and 85 takes the place of 84 to print on a
  // slip.
  EXPECT_EQ(protocolCodes(), (QStringList{"80", "81", "82", "86", "86", "85"}));
  EXPECT_EQ(emu->snapshot().documentState, "none");
  const QStringList doc = tail(12);
  EXPECT_EQ(doc[11], QString(49, u' ') + "справа");  // a slip is 90 columns wide
}

TEST_F(FreeForm, ARefusedFreeFieldStopsTheBuildShowsTheTextAndCloses) {
  emu->refuseCommand(4, KKT_R_MODE);  // close, open, positions pass; the free field not
  // One script is enough: the build stops before the window with the document number would open.
  ui.dialog(press(mrOk));
  item("N27")->trigger();
  EXPECT_EQ(ui.texts(), QStringList{"Не прошло формирование ПФД(Команда недопустима в текущем режиме)."});
  EXPECT_EQ(protocolCodes(), (QStringList{"80", "81", "82", "86", "80"}));
  EXPECT_EQ(countCode("84"), 0);

  // a refused print is reported and closes the document too
  ui.messages.clear();
  // protocolCodes starts at the first closing frame it finds, so the frames of the first attempt
  // have to go or they would be listed ahead of the second.
  ProtocolLines().clear();
  // The count starts from this call: close, open, positions, free field, and the fifth command is
  // the print.
  emu->refuseCommand(5, KKT_R_SHIFT_OVER);
  ui.dialog(press(mrOk));
  item("N27")->trigger();
  ASSERT_EQ(ui.texts().size(), 1);
  // A refused print gives the general command error, while the refused building call above gives
  // the text about forming the document.
  EXPECT_TRUE(ui.texts()[0].startsWith("Ошибка при выполнении команды (")) << ui.texts()[0].toStdString();
  EXPECT_EQ(protocolCodes(), (QStringList{"80", "81", "82", "86", "84", "80"}));
  EXPECT_EQ(emu->snapshot().documentState, "none");
}

TEST_F(FreeForm, SumsAndNumbersThatDoNotConvertBringTheWarningAndTheDialogAgain) {
  for (const char* field : {"sum", "copies", "payment"}) {
    // Taken before the dialog opens, so the comparison below covers just this round.
    const auto sent = emu->receivedCommands().size();
    ui.messages.clear();
    // Confirming with abc brings the warning and then the same dialog again, which is why a second
    // script that cancels follows.
    ui.dialog(fill<TForm12>([field](TForm12& f) {
      (QString(field) == "sum" ? f.Edit2 : QString(field) == "copies" ? f.Edit3 : f.Edit4)->setText("abc");
    }));
    ui.dialog(press(mrCancel));
    item("N27")->trigger();
    EXPECT_EQ(ui.texts(), QStringList{kConvertError}) << field;
    EXPECT_EQ(emu->receivedCommands().size(), sent) << field << ": nothing sent";
  }
  // cancelled: nothing written
  EXPECT_EQ(SettingsIni->readString("RECEIPT", "Sum", "none"), "none");
}

TEST_F(FreeForm, CancellingAfterEditingPositionsWritesNothing) {
  ui.dialog(fill<TForm12>(
      [this](TForm12& f) {
        ui.dialog(fill<TForm32>([](TForm32& e) { e.Edit1->setText("7"); }));
        f.Button1->click();
        EXPECT_EQ(FreeDocLayout.NoLine[PosSerialNo], 7);
      },
      mrCancel));
  item("N28")->trigger();
  EXPECT_FALSE(SettingsIni->sectionExists("SLIP_71"));
  // the next opening shows the stored layout again
  ui.dialog(fill<TForm12>([](TForm12&) { EXPECT_EQ(FreeDocLayout.NoLine[PosSerialNo], 1); }, mrCancel));
  item("N28")->trigger();
}

// After the warning the dialog opens again on the box that did not convert,
// its text selected.
TEST_F(FreeForm, TheDialogShownAgainIsOnTheBoxThatDidNotConvert) {
  TForm31& f = *Form31;
  const std::vector<QLineEdit*> boxes = {f.Edit6, f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5};
  for (QLineEdit* bad : boxes) {
    ui.dialog(fill<TForm31>([bad](TForm31&) { bad->setText("x"); }));
    ui.answer(QMessageBox::Ok);
    QWidget* focused = nullptr;
    QString selected;
    ui.dialog(ScriptedUi::looking([&](QDialog& d) {
      focused = d.focusWidget();
      selected = bad->selectedText();
    }));
    EditPageValues();
    EXPECT_EQ(focused, bad) << bad->objectName().toStdString();
    EXPECT_EQ(selected, "x");
    EXPECT_EQ(ui.texts().value(0), kConvertError);
    ui.messages.clear();
  }
  // the line editor: the column after a line that converted
  TForm32& e = *Form32;
  ui.dialog(fill<TForm32>([](TForm32& p) { p.Edit2->setText("c"); }));
  ui.answer(QMessageBox::Ok);
  QWidget* focused = nullptr;
  ui.dialog(ScriptedUi::looking([&](QDialog& d) { focused = d.focusWidget(); }));
  EditPositionParams(QStringLiteral("Параметры для даты"), PosDate);
  EXPECT_EQ(focused, e.Edit2);
}

TEST_F(FreeForm, TheLineEditorStoresTheLineBeforeAColumnThatDoesNotConvert) {
  // EditPositionParams is called directly, without the main dialog that would load a layout, so
  // the test fills the global one itself.
  FreeDocLayout.NoLine[PosDate] = 4;
  FreeDocLayout.NoCol[PosDate] = 1;
  FreeDocLayout.Font[PosDate] = 0x42;  // a bit no editor sets
  ui.dialog(fill<TForm32>([](TForm32& e) {
    EXPECT_EQ(e.windowTitle(), "Параметры для даты");
    // The bit 0x01 is clear in 0x42, so the first item is selected.
    EXPECT_EQ(e.RadioGroup1->itemIndex(), 0);
    e.Edit1->setText("9");
    e.Edit2->setText("x");
  }));
  // Serves the editor when it opens again after the warning, within the same EditPositionParams
  // call.
  ui.dialog(press(mrCancel));
  EditPositionParams(QStringLiteral("Параметры для даты"), PosDate);
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  // The line is stored before the column is converted, so 9 stays although the column failed and
  // the editor was then cancelled.
  EXPECT_EQ(FreeDocLayout.NoLine[PosDate], 9);
  EXPECT_EQ(FreeDocLayout.Font[PosDate], 0x42);  // cancelled: the attribute as it was
  ui.dialog(fill<TForm32>([](TForm32& e) {
    e.Edit2->setText("3");
    e.RadioGroup1->setItemIndex(1);
    e.CheckBox2->setChecked(true);
  }));
  EditPositionParams(QStringLiteral("Параметры для даты"), PosDate);
  EXPECT_EQ(FreeDocLayout.NoCol[PosDate], 3);
  // The attribute is rebuilt from the controls, not merged with the old one: item 1 gives 0x01,
  // CheckBox2 gives 0x10, and nothing of 0x42 remains.
  EXPECT_EQ(FreeDocLayout.Font[PosDate], 0x01 | 0x10);
}

}  // namespace

namespace {

// A suite name of its own lets ReceiptFromTheDefaultLayout exist here as well as under FreeForm.
class DeptFreeForm : public FreeForm {};

TEST_F(DeptFreeForm, ItemsFollowTheOthersAndTheJournalItemEndsTheMenu) {
  QStringList names;
  for (QAction* a : Form1->menu(MenuFreeDoc)->actions()) names << a->objectName();
  // Only the first five items and the last are fixed; what stands between N86 and N29 is left
  // open.
  EXPECT_EQ(names.mid(0, 5), (QStringList{"N27", "N28", "N52", "N20", "N86"}));
  EXPECT_EQ(names.last(), "N29");
  EXPECT_EQ(item("N20")->text(), "УФД в отдел на чеке...");
  EXPECT_EQ(item("N86")->text(), "УФД в отдел на подладном...");
  EXPECT_EQ(item("N20")->property("helpContext").toInt(), 904);
  EXPECT_EQ(item("N86")->property("helpContext").toInt(), 905);
}

TEST_F(DeptFreeForm, ReceiptFromTheDefaultLayout) {
  ui.dialog(fill<TForm68>([this](TForm68& f) {
    EXPECT_EQ(f.windowTitle(), "Универсальный фискальный документ на чековой ленте (в отдел)");
    EXPECT_EQ(f.property("helpContext").toInt(), 904);
    // In this form Edit4 is the department and Edit7 the goods number, while in TForm12 Edit4
    // holds the payment.
    EXPECT_EQ(f.Edit4->text(), "0");
    EXPECT_EQ(f.Edit7->text(), "0");
    EXPECT_TRUE(OnReceiptTape);
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(f.payChecked(i)) << i;
    EXPECT_EQ(f.GroupBox1->item(3)->text(), "Вид оплаты 3");
    ui.dialog(press(mrOk));  // the document number
  }));
  item("N20")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  // In this family 90 closes, 91 opens, 92 sends the positions, 95 sends the free requisite and 96
  // prints on the receipt tape.
  EXPECT_EQ(protocolCodes(), (QStringList{"90", "91", "92", "95", "96"}));
  // Department, goods number and sum end the list. The sum goes out as the text 1.11, not in
  // hundredths as with 81.
  EXPECT_EQ(lastArgs("91"), (QStringList{"0", "0", "1", "2", "1", "44", "3", "24", "0", "0", "1.11"}));
  QStringList lines;
  const QStringList pos = lastArgs("92");
  for (int i = 0; i < pos.size(); i += 3) lines << pos[i];
  EXPECT_EQ(lines, (QStringList{"1", "2", "3", "4", "5", "6", "10", "7", "9", "11"}));
  EXPECT_EQ(answerValue("TForm73", 0), lastDocNumber());
  const QStringList doc = tail(11);
  EXPECT_EQ(doc[2], "№ 00001");
  EXPECT_EQ(doc[6], "ОТДЕЛ 0");
  EXPECT_EQ(doc[8], "ТОВАР 0");
  EXPECT_EQ(doc[9], UseInfo.OperName.str() + "Строка0");
  // Payments and components live in [DEPART], which the receipt and the slip share; the layout
  // goes to a section of its own, here RECEIPT_DEP.
  EXPECT_TRUE(SettingsIni->sectionExists("DEPART"));
  EXPECT_EQ(SettingsIni->readString("RECEIPT_DEP", "Depart", ""), "0");
}

TEST_F(DeptFreeForm, SlipWithPaymentsAndAComponentFromAnEditedLayout) {
  SettingsIni->writeString("SLIP_DEP", "FRecs_RecNum", "0");
  SettingsIni->writeString("SLIP_DEP", "Sum", "12.5");
  SettingsIni->writeString("SLIP_DEP", "NoLine13", "20");
  SettingsIni->writeString("DEPART", "PayCheck0", "1");
  // Sums in [DEPART] are in hundredths: 1000 prints as 10.00 and the component's 250 as 2.50.
  SettingsIni->writeString("DEPART", "PaySum0", "1000");
  SettingsIni->writeString("DEPART", "TailCount", "1");
  SettingsIni->writeString("DEPART", "Tail0", "7");
  SettingsIni->writeString("DEPART", "TailSum0", "250");
  ui.dialog(fill<TForm68>([this](TForm68& f) {
    EXPECT_FALSE(OnReceiptTape);
    EXPECT_TRUE(f.payChecked(0));
    f.Edit4->setText("3");
    f.Edit7->setText("4");
    // checking "Кредит" asks for its sum; checking and unchecking
    // "Плат. карта" keeps the sum typed but sends no line
    ui.dialog(fill<TForm69>([](TForm69& s) {
      EXPECT_EQ(s.windowTitle(), "Кредит");
      EXPECT_EQ(s.Edit1->text(), "0.00");
      s.Edit1->setText("2.50");
    }));
    // Changing the check state opens the sum dialog at once, so its script must already be queued.
    // Unchecking opens it too, and cancelling there leaves the 5 typed before, stored as PaySum2 =
    // 500.
    f.GroupBox1->item(1)->setCheckState(Qt::Checked);
    ui.dialog(fill<TForm69>([](TForm69& s) { s.Edit1->setText("5"); }));
    f.GroupBox1->item(2)->setCheckState(Qt::Checked);
    ui.dialog(press(mrCancel));
    f.GroupBox1->item(2)->setCheckState(Qt::Unchecked);
    ui.dialog(press(mrOk));
  }));
  item("N86")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  // 98 goes out once per checked payment, 94 carries the component and 97 prints the slip. 95 is
  // absent because FRecs_RecNum is 0.
  EXPECT_EQ(protocolCodes(), (QStringList{"90", "91", "92", "98", "98", "94", "97"}));
  EXPECT_EQ(lastArgs("91").mid(8), (QStringList{"3", "4", "12.5"}));  // the text as typed
  const auto pays = argsOf("98");
  ASSERT_EQ(pays.size(), 2u);
  // Line, column, attribute, kind of payment and its sum in hundredths.
  EXPECT_EQ(pays[0], (QStringList{"13", "1", "1", "0", "1000"}));
  EXPECT_EQ(pays[1], (QStringList{"20", "1", "1", "1", "250"}));  // line 20 from the layout
  EXPECT_EQ(lastArgs("94"), (QStringList{"7", "250"}));
  EXPECT_EQ(SettingsIni->readString("DEPART", "PaySum2", ""), "500");
  // The fallback is the opposite of the expected value, so a missing key fails the check as well.
  EXPECT_FALSE(SettingsIni->readBool("DEPART", "PayCheck2", true));
  EXPECT_TRUE(SettingsIni->readBool("DEPART", "PayCheck1", false));
  EXPECT_EQ(SettingsIni->readString("SLIP_DEP", "Depart", ""), "3");
  const QStringList doc = tail(21);
  EXPECT_EQ(doc[12], "НАЛИЧНЫМИ =10.00");
  EXPECT_EQ(doc[19], "КРЕДИТОМ =2.50");
  EXPECT_EQ(doc[20], "СОСТАВЛЯЮЩАЯ 7" + QString(21, u' ') + "=2.50");
  EXPECT_FALSE(doc.join('|').contains("ПЛАТ. КАРТОЙ"));  // unchecked: no line
}

TEST_F(DeptFreeForm, ARefusedPaymentLineIsShownAndTheDocumentClosed) {
  SettingsIni->writeString("DEPART", "PayCheck4", "1");
  emu->refuseCommand(4, KKT_R_PARAM);  // close, open, positions; the payment line
  ui.dialog(press(mrOk));
  item("N20")->trigger();
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].startsWith("Не прошло формирование ПФД(")) << ui.texts()[0].toStdString();
  // Payment lines go out before the free requisite, so the refused 98 leaves no 95 in the list,
  // just the closing 90.
  EXPECT_EQ(protocolCodes(), (QStringList{"90", "91", "92", "98", "90"}));
  EXPECT_EQ(emu->snapshot().documentState, "none");
}

TEST_F(DeptFreeForm, ValuesThatDoNotConvertBringTheWarningAndCancellingWritesNothing) {
  for (const char* field : {"sum", "department", "goods"}) {
    ui.messages.clear();
    const auto sent = emu->receivedCommands().size();
    ui.dialog(fill<TForm68>([field](TForm68& f) {
      // An empty department or goods number must be refused like the malformed sum 1.2.3; it is
      // not taken as 0.
      const QString which = QString::fromLatin1(field);
      (which == "sum" ? f.Edit2 : which == "department" ? f.Edit4 : f.Edit7)->setText(which == "sum" ? "1.2.3" : "");
    }));
    ui.dialog(press(mrCancel));
    item("N20")->trigger();
    EXPECT_EQ(ui.texts(), QStringList{kConvertError}) << field;
    EXPECT_EQ(emu->receivedCommands().size(), sent) << field;
  }
  EXPECT_FALSE(SettingsIni->sectionExists("DEPART"));
  EXPECT_FALSE(SettingsIni->sectionExists("RECEIPT_DEP"));
}

}  // namespace

namespace {

class AllFreeForms : public FreeForm {};

// Every item of "УФ&Д" but the journal's prints its document on the tape
// from the default layout, and a changed letter case of the operator counts
// as a new name: the connection is opened again.
TEST_F(AllFreeForms, EachItemPrintsItsDocumentFromTheDefaultLayout) {
  struct Case {
    const char* item;
    QStringList codes;
    int lines;  // of the document on the tape
  };
  const Case cases[] = {
      {"N27", {"80", "81", "82", "86", "84"}, 11},
      {"N28", {"80", "81", "82", "86", "85"}, 11},
      {"N52", {"88", "89", "8A", "8B", "8C"}, 12},
      {"N20", {"90", "91", "92", "95", "96"}, 11},
      {"N86", {"90", "91", "92", "95", "97"}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ProtocolLines().clear();
    ui.messages.clear();
    const auto handshakes = countCode("01");
    // The letter case flips from round to round: an all-capitals name becomes lower case, any
    // other becomes capitals. Each item thus meets a name that differs from the current one.
    const QString renamed = UseInfo.OperName.str().isUpper() ? UseInfo.OperName.str().toLower()
                                                             : UseInfo.OperName.str().toUpper();
    ui.dialog([this, renamed](QDialog& d) {
      // The five items open two different forms; FreeDocDialog is the type used for both, and its
      // Edit1 holds the operator name.
      static_cast<FreeDocDialog&>(d).Edit1->setText(renamed);
      ui.dialog(press(mrOk));  // the document number
      return int(mrOk);
    });
    item(c.item)->trigger();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
    EXPECT_EQ(protocolCodes(), c.codes);
    // Exactly one more handshake than before the trigger: the changed name reopens the connection
    // once per document.
    EXPECT_EQ(countCode("01"), handshakes + 1);
    EXPECT_EQ(UseInfo.OperName.str(), renamed);
    EXPECT_EQ(answerValue("TForm73", 0), lastDocNumber());
    const QStringList doc = tail(c.lines);
    EXPECT_EQ(doc[0], "ЗН 00000012345");
    EXPECT_EQ(doc[1], "ДОК. " + lastDocNumber().rightJustified(5, u'0'));
    EXPECT_TRUE(doc.join('|').contains(renamed + "Строка0")) << doc.join('|').toStdString();
    EXPECT_EQ(emu->snapshot().documentState, "none");
  }
}

}  // namespace

namespace {

// The normal answer time-out is 1 s here: a document that prints longer
// runs under the long pair also when the operator's name changed (the
// connection is opened again, which sets the normal pair).
class SlowFreeForm : public FreeForm {
protected:
  void SetUp() override {
    ReceiptsFixture::SetUp();
    writeIni(portSection(QStringLiteral("RXmin=1\nTXmin=1\nRXmax=20\nTXmax=2\n")));
    startProgram();
  }
};

TEST_F(SlowFreeForm, APrintAfterAnOperatorChangeRunsUnderTheLongPairAndShowsItsNumber) {
  emu->setLineMs(200);  // 11 lines: over 2 s
  const auto handshakes = countCode("01");
  ui.dialog([this](QDialog& d) {
    static_cast<FreeDocDialog&>(d).Edit1->setText(QStringLiteral("Петров"));
    ui.dialog(press(mrOk));  // the document number
    return int(mrOk);
  });
  item("N27")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  EXPECT_EQ(countCode("01"), handshakes + 1);  // opened again for the new name
  ASSERT_EQ(ui.dialogsShown.size(), 2);        // no wait window: the answer came in time
  EXPECT_EQ(ui.dialogsShown[0], "Универсальный фискальный документ на чековой ленте");
  EXPECT_EQ(answerValue("TForm73", 0), lastDocNumber());
  EXPECT_TRUE(tail(11).join('|').contains(QStringLiteral("ПетровСтрока0")));
  // the normal pair once the command is done: 1.5 s is past it
  emu->makeLong(0x02, 1500);
  EXPECT_EQ(::StartSeans(), KKT_STILL_RUNNING);
}

}  // namespace
