// Each answer window shows as many values as the row of the command it is
// filled from names fields (driver/include/kktdrv_answers.h), from the
// field its command reads on.
#include "ShellFixture.h"

#include "AnswerWindow.h"
#include "MainDef.h"

namespace {

using AnswerFieldsTest = ShellFixture;

struct Case {
  const char* window;
  int first;  // the field the window is filled from
  int end;    // the row's end_
};

template <class Row>
Case shows(const char* window, typename Row::Field first) {
  return {window, first, Row::end_};
}

TEST_F(AnswerFieldsTest, EachAnswerWindowShowsTheFieldsItsCommandsRowNames) {
  startProgram();
  const Case cases[] = {
      shows<ans::ToCashEx>("TForm89", ans::ToCashEx::cashBefore),
      shows<ans::GetNumbers>("TForm44", ans::GetNumbers::document),
      shows<ans::StartReceiptPlus>("TForm73", ans::StartReceiptPlus::receiptInShift),
      shows<ans::PrintFiscalReceipt>("TForm73", ans::PrintFiscalReceipt::document),
      shows<ans::ItemReceiptEx>("TForm74", ans::ItemReceiptEx::operationSum),
      shows<ans::TotalReceiptPlus>("TForm75", ans::TotalReceiptPlus::documentSum),
      shows<ans::TenderReceiptEx>("TForm76", ans::TenderReceiptEx::due),
      shows<ans::ComissionReceiptEx>("TForm77", ans::ComissionReceiptEx::percent),
      shows<ans::GetDrawerParam>("TForm96", ans::GetDrawerParam::onPulse),
      shows<ans::GetSerialNum>("TForm97", ans::GetSerialNum::serial),
      shows<ans::GetDateReport>("TForm78", ans::GetDateReport::sales),
      shows<ans::HardwareStatus>("TForm2", ans::HardwareStatus::status),
      shows<ans::GetFiscalNums>("TForm105", ans::GetFiscalNums::type),
      shows<ans::GetLastKPK>("TForm118", ans::GetLastKPK::kpk),
      shows<ans::EklzCorrections>("TForm121", ans::EklzCorrections::sales),
      shows<ans::GetDate>("TForm90", ans::GetDate::date),
      shows<ans::GetResource>("TForm34", ans::GetResource::registrationsLeft),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    AnswerWindow* w = AnswerForm(QString::fromUtf8(c.window));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->valueCount(), c.end - c.first);
  }
  stopProgram();
}

}  // namespace
