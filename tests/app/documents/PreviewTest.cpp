// The image of a free-form document: its items (line, column, attribute,
// text) from a layout, where they are drawn, the copies and the size of the
// image, and the numbers the register gives for it.
#include "ReceiptsFixture.h"

#include "FreeDocLayout.h"
#include "FreeForm.h"
#include "IniRdWr.h"
#include "Preview.h"
#include "Unit12.h"
#include "Unit86.h"
#include "kktdrv_errors.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

struct Item {
  qint32 line, col;
  int attr;
  QString text;
  bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Item& i) {
  return os << "{" << i.line << ", " << i.col << ", " << i.attr << ", " << i.text.toStdString() << "}";
}

const QString kTapeControl = QStringLiteral("ХХХХХХХХ #ХХХХXX         ЭКЛЗ ХХХХХХХХXX");

class Preview : public ReceiptsFixture {
protected:
  void SetUp() override {
    ReceiptsFixture::SetUp();
    startProgram();
    ReadFreeDocLayout(KindReceipt);  // no section: the defaults
    numbers.serial = "00000012345";
    numbers.document = 7;
    numbers.receipt = 2;
    numbers.slip = 9;
    numbers.date = QDate(2026, 12, 21);
    numbers.time = QTime(10, 5);
    in.docType = "Продажа";
    in.sum = "1.11";
  }
  DocPreview make() {
    DocPreview p(FreeDocLayout, sums, table, "Оператор", in, numbers);
    p.build();
    return p;
  }
  static std::vector<Item> itemsOf(const DocPreview& p) {
    std::vector<Item> out;
    for (const StrFormat& s : p.items) out.push_back({s.Line, s.Col, s.Attr, s.Text});
    return out;
  }
  // Dark pixels in the rectangle.
  static int ink(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
  }
  static QRect cell(int line, int col, int cols = 1) { return QRect((col + 1) * 8, (line + 1) * 14, cols * 8, 14); }

  PreviewInput in;
  PreviewNumbers numbers;
  TDeptDocSums sums;
  TDeptTable table;
};

TEST_F(Preview, DefaultReceiptLayoutFillsLinesOneToThirteen) {
  DocPreview p = make();
  const std::vector<Item> expected = {
      {1, 1, 3, "00000012345"}, {2, 1, 3, "00002"},        {4, 1, 3, "21-12-2026"},
      {5, 1, 3, "10:05"},       {6, 1, 3, "ХХХХХХХХХХХХ"}, {10, 1, 3, "Оператор"},
      {10, 1, 1, "Строка0"},    {11, 1, 3, "1.11"},        {12, 1, 3, "ПРОДАЖА"},
      {13, 1, 3, kTapeControl},
  };
  EXPECT_EQ(itemsOf(p), expected);
  EXPECT_EQ(p.lastLine, 14);
  const QImage img = p.render();
  EXPECT_EQ(img.size(), QSize(336, 16 * 14));
  // ink where the serial number and the free requisite stand, none on line 3
  EXPECT_GT(ink(img, cell(1, 1, 11)), 20);
  EXPECT_EQ(ink(img, QRect(16, 4 * 14, 320, 14)), 0);
  // the free requisite continues after the operator on line 10 (overlap avoided)
  ASSERT_EQ(p.drawn.size(), 10u);
  EXPECT_EQ(p.drawn[6].left(), p.drawn[5].left() + p.drawn[5].width());
  EXPECT_EQ(p.drawn[5].width(), 8 * 8);  // 7x9: one cell a character
  EXPECT_GT(ink(img, p.drawn[6]), 10);
}

TEST_F(Preview, ColumnZeroAttributesAndDoubleHeight) {
  TFreeDocLayout& l = FreeDocLayout;
  l.NoCol[PosSerialNo] = 0;
  l.Font[PosDocNo] = 0x03;              // bit 1 already set: it stays 03h
  l.Font[PosDate] = 0x01 | 0x10;        // double height on line 4
  l.FRecs[0].Line = 4;                  // the free requisite joins line 4
  l.FRecs[0].Col = 30;
  l.Font[PosTime] = 0x00;               // 9x9
  DocPreview p = make();
  const std::vector<Item> items = itemsOf(p);
  EXPECT_EQ(items[0], (Item{1, 1, 3, "00000012345"}));
  EXPECT_EQ(items[1].attr, 0x03);
  EXPECT_EQ(items[2], (Item{4, 1, 0x13, "21-12-2026"}));
  EXPECT_EQ(items[3], (Item{5, 30, 1, "Строка0"}));  // moved below the double-height line
  EXPECT_EQ(items[4], (Item{6, 1, 2, "10:05"}));     // every later line one down
  EXPECT_EQ(items.back().line, 14);
  EXPECT_EQ(p.lastLine, 15);
  p.render();
  EXPECT_EQ(p.drawn[0].left(), 16);  // column 0 drawn in column 1
  EXPECT_EQ(p.drawn[2].height(), 28);
  EXPECT_EQ(p.drawn[4].width(), 5 * 8 * 9 / 7);  // 9x9: the 7x9 width widened
}

TEST_F(Preview, ATextPastTheRightEdgeContinuesOnTheNextLine) {
  FreeDocLayout.FRecs[0] = {.Line = 8, .Col = 30, .Font = 1, .PrintMode = 3, .JourNo = 0,
                            .Info = QString(20, u'Ж')};
  DocPreview p = make();
  ASSERT_EQ(p.items[5].Line, 8);
  const int before = p.lastLine;
  const QImage img = p.render();
  EXPECT_EQ(p.items[6].Line, 11);  // the operator, was 10
  EXPECT_EQ(p.lastLine, before + 1);
  EXPECT_EQ(img.height(), (p.lastLine + 2) * 14);
  EXPECT_GT(ink(img, QRect(16, 10 * 14, 40, 14)), 10);  // the rest at x 16, line 9
  // printed only on the copy: not on a receipt-tape image, but it runs past
  // the edge all the same, so the later items move down
  FreeDocLayout.FRecs[0].PrintMode = 2;
  DocPreview copyOnly = make();
  const QImage none = copyOnly.render();
  EXPECT_TRUE(copyOnly.drawn[5].isNull());
  EXPECT_EQ(copyOnly.items[6].Line, 11);
  EXPECT_EQ(copyOnly.lastLine, before + 1);
  EXPECT_EQ(ink(none, QRect(16, 10 * 14, 40, 14)), 0);
}

TEST_F(Preview, KpkVariantWithTheFixedNumbersOfAFailedRequest) {
  ReadFreeDocLayout(KindSlip77);
  in.variant = 2;
  in.onReceiptTape = false;
  numbers = PreviewNumbers{};
  DocPreview p = make();
  const std::vector<Item> items = itemsOf(p);
  EXPECT_EQ(items[0].text, "XXXXXXXXXXX");
  EXPECT_EQ(items[1].text, "00123");  // the document number
  EXPECT_EQ(items[2].text, "00003");  // the slip number
  // the check code position: two lines, no control lines appended
  EXPECT_EQ(items[7], (Item{8, 1, 3, "ЭКЛЗ XХХХХХХХХХ"}));
  EXPECT_EQ(items[8], (Item{9, 1, 3, "ХХХХХХХХ #ХХХХXX"}));
  EXPECT_EQ(items.back().text, "ПРОДАЖА");  // the operation name, line 12
  EXPECT_EQ(items.size(), 14u);
}

TEST_F(Preview, SlipCopiesDownRepeatTheLinesAfterTheGap) {
  ReadFreeDocLayout(KindSlip71);
  FreeDocLayout.VCopyNum = 2;
  FreeDocLayout.VGap = 3;
  in.onReceiptTape = false;
  DocPreview p = make();
  EXPECT_EQ(p.items.back().Text, "ХХХХХХХХ #ХХХХXX");
  EXPECT_EQ(p.items.back().Line, 13);
  EXPECT_EQ(p.items[p.items.size() - 2].Text, "ЭКЛЗ ХХХХХХХХXX");
  const int L = p.lastLine;
  EXPECT_EQ(L, 13);
  const QImage img = p.render();
  EXPECT_EQ(p.imageLines(), 2 * L + 3);
  EXPECT_EQ(img.size(), QSize(720, (2 * L + 3 + 2) * 14));
  // line 1 again on line L + 4
  EXPECT_EQ(img.copy(cell(1, 1, 30)), img.copy(cell(L + 4, 1, 30)));
  EXPECT_GT(ink(img, cell(L + 4, 1, 11)), 20);
}

TEST_F(Preview, PaymentLinesAndTheImageHeightStayBounded) {
  ReadFreeDocLayout(KindReceiptDep);
  in.variant = 1;
  in.payChecked[0] = true;
  in.payChecked[9] = true;
  sums.PaySum[0] = 1000;
  FreeDocLayout.NoLine[PosPayment0] = 40;
  DocPreview p = make();
  bool found = false;
  for (const StrFormat& s : p.items) found |= s.Line == 40 && s.Text == "НАЛИЧНЫЕ 10.00";
  EXPECT_TRUE(found);
  EXPECT_EQ(std::count_if(p.items.begin(), p.items.end(),
                          [](const StrFormat& s) { return s.Text == "ВИД ОПЛАТЫ 9 0.00"; }),
            1);
  const QImage img = p.render();
  EXPECT_GE(img.height(), 42 * 14);  // the payment line lies inside
  FreeDocLayout.NoLine[PosSum] = 60000;
  DocPreview tall = make();
  EXPECT_EQ(tall.render().height(), (DocPreview::kMaxLines + 2) * 14);
}

TEST_F(Preview, TheRegisterGivesItsNumbersAndTheButtonShowsTheImage) {
  PreviewNumbers n = RegisterPreviewNumbers();
  EXPECT_EQ(n.serial, "00000012345");
  EXPECT_EQ(n.document, emu->snapshot().lastDocument);
  emu->refuseCommand(1, KKT_R_MODE);
  n = RegisterPreviewNumbers();
  EXPECT_EQ(n.document, 123);
  EXPECT_EQ(n.receipt, 3);
  EXPECT_TRUE(ui.messages.empty());  // neither request is reported

  ui.dialog(fill<TForm12>(
      [this](TForm12& f) {
        ui.dialog([](QDialog& d) {
          auto& w = static_cast<TForm86&>(d);
          EXPECT_EQ(w.windowTitle(), "Образ оттиска на документе");
          EXPECT_EQ(w.image().width(), 336);
          return int(mrOk);
        });
        f.Button12->click();
      },
      mrCancel));
  item("N27")->trigger();
}

}  // namespace
