// The image viewer's display forms opened from the structured view: the
// clock, the status bits, the array forms' paging and the journal walker.
#include "ShellFixture.h"

#include "ImageForms.h"
#include "ImageViewer.h"
#include "Unit54.h"
#include "Unit55.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

QByteArray Line(const char* name, const char* offset, const char* type) {
  return QByteArray(name).leftJustified(35, ' ') + offset + ' ' + type + "\r\n";
}

QByteArray Description() {
  return "VERSION TEST\r\n" + Line("RECORD", "0", "0 CMOS") + Line("Clock", "$100", "18") +
         Line("Currencies", "$200", "21") + Line("Tanks", "$300", "31") + Line("Fills", "$1000", "32") +
         Line("Journal", "$4000", "15") + Line("Pages", "$110", "24") + Line("User buffer", "$120", "16") +
         Line("Far away", "$C000", "26") + Line("END", "0", "0") + "END.\r\n";
}

QByteArray Image() {
  QByteArray img(0x5000, 0);
  const char clock[] = {0x00, 0x05, 0x30, 0x12, 0x03, 0x09, 0x01, 0x04};
  img.replace(0x100, 8, QByteArray(clock, 8));
  img[0x110] = char(0x21);  // Init bit 0, Work bit 5-4 = bit 1 of the second half
  img.replace(0x120, 5, "\x8F\xE0\xA8\xA2\xA5");  // "Приве" in CP866
  img[0x200] = 1;  // currency 0 prints its fraction digits
  img.replace(0x201, 3, "RUB");
  img[0x200 + 7 + 5] = 2;
  img[0x300 + 36 * 1 + 32] = char(0xDC);  // tank of department 1: 1.500
  img[0x300 + 36 * 1 + 33] = 0x05;
  img[0x1000] = 0x01;  // column 0 status 0A01h
  img[0x1001] = 0x0A;
  // journal: two records, the third has a zero second byte
  auto record = [&](int p, quint8 kinds, quint16 number, const QByteArray& text) {
    img[p] = char(kinds);
    img[p + 1] = char(number & 0xFF);
    img[p + 2] = char(number >> 8);
    img.replace(p + 17, text.size(), text);
    img[p + 17 + text.size()] = 0;
    return p + 17 + int(text.size()) + 1;
  };
  int p = record(0x4000, 0x12, 7, "first");
  p = record(p, 0x04, 8, "second");
  record(p, 0, 0, "");
  return img;
}

class ImageFormsTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    cmos = dir->filePath(QStringLiteral("cmos.bin"));
    writeFile(cmos, Image());
    writeFile(ImageDescriptionFileName(), Description());
  }
  // Opens the field of that row, the forms answered by the scripts queued.
  void open(std::initializer_list<int> rows) {
    ui.file(cmos);
    ui.dialog([](QDialog&) { return int(mrOk); });  // the first version
    const QList<int> list(rows);
    ui.dialog([list](QDialog& d) {
      auto& f = static_cast<TForm54&>(d);
      for (int row : list) {
        f.ListBox1->setCurrentRow(row);
        QTest::keyClick(f.ListBox1, Qt::Key_Return);
      }
      return int(mrCancel);
    });
  }
  QString cmos;
};

TEST_F(ImageFormsTest, SingleForms) {
  QStringList clock, user;
  QList<bool> pages;
  QString userCaption;
  open({0, 5, 6});
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<ImageForm&>(d);
    for (int i = 0; i < 4; ++i) clock << f.valueText(i);
    return int(mrOk);
  });
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<ImageForm&>(d);
    for (int i = 0; i < 16; ++i) pages << f.boxChecked(i);
    return int(mrOk);
  });
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<ImageForm&>(d);
    userCaption = f.windowTitle();
    user << f.Edit1->text() << QString::number(f.Edit1->isReadOnly());
    return int(mrOk);
  });
  CMOS2Click();
  EXPECT_EQ(clock, (QStringList{"9.1.4", "12.30.5", "3", "0"}));
  QList<bool> expected(16, false);
  expected[0] = true;  // Init: bit 0
  expected[5] = true;  // Work: bit 5, its second box
  EXPECT_EQ(pages, expected);
  EXPECT_EQ(userCaption, "Буфер пользователя");
  EXPECT_EQ(user, (QStringList{"Приве", "1"}));
}

TEST_F(ImageFormsTest, ArrayFormsPageAndWrap) {
  open({1, 2, 3, 7});
  QStringList currencies, tanks;
  for (int i = 0; i < 3; ++i)
    ui.dialog([&, i](QDialog& d) {
      auto& f = static_cast<ImageForm&>(d);
      currencies << f.valueText(0) + "|" + f.valueText(1) + "|" + f.valueText(2) + "|" +
                        QString::number(f.boxChecked(0));
      return i < 2 ? int(mrOk) : int(mrCancel);
    });
  for (int i = 0; i < 11; ++i)
    ui.dialog([&, i](QDialog& d) {
      auto& f = static_cast<ImageForm&>(d);
      tanks << f.valueText(0) + "|" + f.valueText(1);
      return i < 10 ? int(mrOk) : int(mrCancel);
    });
  QString status;
  ui.dialog([&](QDialog& d) {
    status = static_cast<ImageForm&>(d).valueText(1);
    return int(mrCancel);
  });
  CMOS2Click();
  EXPECT_EQ(currencies, (QStringList{"0|RUB|0|1", "1||2|0", "0|RUB|0|1"}));
  ASSERT_EQ(tanks.size(), 11);
  EXPECT_EQ(tanks[0], "1|1.500");  // record 0 is never shown
  EXPECT_EQ(tanks[9].left(3), "10|");
  EXPECT_EQ(tanks[10], tanks[0]);
  EXPECT_EQ(status, "0A01");
  // the department parameters at C000h lie outside the image
  EXPECT_EQ(ui.texts(), QStringList{"Поле лежит за пределами образа!"});
}

TEST_F(ImageFormsTest, JournalWalker) {
  open({4});
  QStringList shown;
  const int presses[] = {mrNo, mrOk, mrOk, mrNo, mrNo, mrCancel};
  for (int r : presses)
    ui.dialog([&, r](QDialog& d) {
      auto& f = static_cast<ImageForm&>(d);
      shown << f.valueText(2) + "|" + f.valueText(0) + "|" + f.valueText(1) + "|" + f.valueText(6);
      return r;
    });
  CMOS2Click();
  const QString first = "7|Кредит|Возврат|first", second = "8|Наличные|Покупка|second";
  // Back at the first stays; Forward at the last (its successor's second
  // byte is 0) stays
  EXPECT_EQ(shown, (QStringList{first, first, second, second, first, first}));
}

TEST_F(ImageFormsTest, OnlyTheButtonsCloseTheDepartmentForms) {
  for (const char* name : {"TForm91", "TForm92", "TForm58"}) {
    ImageForm* f = ImageFormByName(name);
    ASSERT_TRUE(f) << name;
    f->show();
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(f->isVisible(), QByteArray(name) != "TForm58") << name;
    f->hide();
  }
}

}  // namespace
