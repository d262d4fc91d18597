// The chain a service engineer runs against the emulator: the FLASH and CMOS
// dumps through monitor mode, HEX to BIN, then the fiscal-memory dump
// analysis and the image viewer with the description file the repository
// ships for the emulator's control memory.
#include "ShellFixture.h"

#include "Dialogs.h"
#include "Dumps.h"
#include "FlashAnalysis.h"
#include "Globals.h"
#include "ImageViewer.h"
#include "MainDef.h"
#include "Monitor.h"
#include "Unit120.h"
#include "Unit54.h"
#include "Unit55.h"
#include "Unit67.h"
#include "Unit82.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class ToolChain : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    Monitor = MonitorState{};
    emu->setDate(2024, 3, 15);
  }
  QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
  // A dump into name through the switch (no jumper): every block's progress
  // window left to its timer until the block ends.
  void dump(const char* name, int blocks, void (*handler)()) {
    ui.file(path(name)).answer(QMessageBox::No);
    for (int i = 0; i < blocks; ++i)
      ui.dialog([](QDialog& d) {
        for (int k = 0; k < 1000 && !Monitor.Done &&
                        (Monitor.WaitEcho || Monitor.WaitAnswer || Monitor.Capture);
             ++k)
          QTest::qWait(10);
        return d.result();
      });
    handler();
  }
  // HEX to BIN of name; the binary image.
  QByteArray toBin(const char* name) {
    const int before = int(ui.messages.size());
    ui.file(path(name));
    HEXBIN1Click();
    EXPECT_EQ(ui.texts().mid(before), QStringList{"Преобразование файла завершено!"});
    return readFile(ConvertedFileName(path(name), QStringLiteral("BIN")));
  }
};

TEST_F(ToolChain, AFlashDumpConvertedAndAnalysedListsTheRegistrationsAndZReports) {
  ASSERT_EQ(drv::call(::FiscalizationNew, QStringLiteral("0"), QStringLiteral("1234"),
                      QStringLiteral("0001234567"), QStringLiteral("7701234567"), QString(), 1, 1),
            0);
  ASSERT_EQ(drv::call(::EKLActivization), 0);
  cashReceipt(0, "12.34");
  cashReceipt(4, "5.00");
  ASSERT_EQ(drv::call(::ShiftClose), 0);
  emu->setDate(2024, 3, 16);
  cashReceipt(0, "100.00");
  ASSERT_EQ(drv::call(::ShiftClose), 0);
  // a second registration: a period of its own from shift 3
  ASSERT_EQ(drv::call(::FiscalizationNew, QStringLiteral("1234"), QStringLiteral("5678"),
                      QStringLiteral("0007654321"), QStringLiteral("7707654321"), QString(), 0, 0),
            0);
  cashReceipt(0, "7.00");
  ASSERT_EQ(drv::call(::ShiftClose), 0);

  dump("flash.hex", 33, &FLASH1Click);
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Данные записаны в файл!"));
  const QByteArray bin = toBin("flash.hex");
  ASSERT_EQ(bin.size(), 33 * 0x10000);
  const std::vector<uint8_t> fm = emu->fiscalMemory();
  EXPECT_EQ(bin.left(qsizetype(fm.size())),
            QByteArray(reinterpret_cast<const char*>(fm.data()), qsizetype(fm.size())));

  ui.file(path("flash.BIN"));
  QStringList fiscal, first, second, eklz;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm67&>(d);
    fiscal = listLines(f.ListBox1);
    for (int row : {0, 1}) {
      f.ListBox1->setCurrentRow(row);
      QTest::keyClick(f.ListBox1, Qt::Key_Return);
    }
    f.EklzButton->click();
    f.ExitButton->click();
    return d.result();
  });
  for (QStringList* z : {&first, &second})
    ui.dialog([z](QDialog& d) {
      *z = listLines(static_cast<TForm82&>(d).ListBox1);
      return int(mrCancel);
    });
  ui.dialog([&](QDialog& d) {
    eklz = listLines(static_cast<TForm120&>(d).ListBox1);
    return int(mrCancel);
  });
  FLASH2Click();

  ASSERT_EQ(fiscal.size(), 5);
  EXPECT_EQ(fiscal[0].left(45), QStringLiteral("1234") + QString(15, u' ') + "0001234567" +
                                    QString(3, u' ') + "7701234567   ");
  EXPECT_EQ(fiscal[0].mid(45, 6), "150324");
  EXPECT_EQ(fiscal[0].mid(56, 6), "Услуги");
  EXPECT_EQ(fiscal[0].mid(78), "1");
  EXPECT_TRUE(fiscal[1].startsWith(QStringLiteral("5678") + QString(15, u' ') + "0007654321"));
  EXPECT_EQ(fiscal[1].mid(45, 6), "160324");
  EXPECT_EQ(fiscal[1].mid(56, 8), "Магазины");
  EXPECT_EQ(fiscal[1].mid(78), "3");
  // the columns of the list
  const auto z = [](const char* n, const char* date, const char* sales, const char* purchases) {
    return QString::fromLatin1(n).rightJustified(7) + QString::fromLatin1(date).rightJustified(9) +
           QString::fromLatin1(sales).rightJustified(15) +
           QString::fromLatin1(purchases).rightJustified(15);
  };
  // the walk reads on while the number last read is below the next period's
  // first, so the period's list ends with that first record
  EXPECT_EQ(first,
            (QStringList{z("1", "150324", "12,34", "5,00"), z("2", "160324", "100,00", "0,00"),
                         z("3", "160324", "7,00", "0,00")}));
  EXPECT_EQ(second, (QStringList{z("3", "160324", "7,00", "0,00"), "СВОБ"}));
  ASSERT_EQ(eklz.size(), 1);
  EXPECT_EQ(eklz[0].mid(10, 6), "150324") << eklz[0].toStdString();
  EXPECT_TRUE(eklz[0].endsWith(QStringLiteral("0000012345")));
}

TEST_F(ToolChain, ACmosDumpInTheViewerShowsTheRegistersFieldsWithTheirSumsRight) {
  ASSERT_EQ(drv::call(::SetHeader, QStringLiteral("ООО РОМАШКА"), QString(), QString(), QString()),
            0);
  ASSERT_EQ(drv::call(::SetParamDoc, 0x0105, 3, 7), 0);
  ASSERT_EQ(drv::call(::ChangeService, 2, QString()), 0);
  ASSERT_EQ(drv::call(::ToCashEx, QStringLiteral("12.34"), QString()), 0);  // opens shift 1
  ASSERT_EQ(drv::call(::ShiftClose), 0);
  dump("cmos.hex", 1, &CMOS1Click);
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Файл записан!"));
  const QByteArray bin = toBin("cmos.hex");
  EXPECT_EQ(bin.size(), 0x6024);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KKT_SOURCE_DIR "/emulator/kktemu.img"),
                          ImageDescriptionFileName()));

  ui.file(path("cmos.BIN"));
  QStringList versions, top, start, shift, programming, header;
  ui.dialog([&](QDialog& d) {
    versions = listLines(static_cast<TForm55&>(d).ListBox1);
    return int(mrOk);
  });
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm54&>(d);
    top = listLines(f.ListBox1);
    for (auto [row, into] :
         {std::pair{0, &start}, std::pair{2, &shift}, std::pair{1, &programming}}) {
      f.ListBox1->setCurrentRow(row);
      QTest::keyClick(f.ListBox1, Qt::Key_Return);
      *into = listLines(f.ListBox1);
      if (into == &programming) {  // a record a level further down: the header
        f.ListBox1->setCurrentRow(4);
        QTest::keyClick(f.ListBox1, Qt::Key_Return);
        header = listLines(f.ListBox1);
        QTest::keyClick(f.ListBox1, Qt::Key_Escape);
      }
      QTest::keyClick(f.ListBox1, Qt::Key_Escape);
    }
    QTest::keyClick(f.ListBox1, Qt::Key_Escape);  // the top level: the viewer ends
    return f.result();
  });
  CMOS2Click();

  EXPECT_EQ(versions, QStringList{"EMU01.09 LPC"});
  ASSERT_EQ(top.size(), 4);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(top[i].contains(QStringLiteral(">CRC norma"))) << top[i].toStdString();
  EXPECT_TRUE(top[3].contains(QStringLiteral("CMOS")));
  const auto field = [](const QStringList& lines, const QString& name) {
    for (const QString& l : lines)
      if (l.startsWith(name)) return l.mid(27).trimmed();
    return QStringLiteral("(none)");
  };
  EXPECT_EQ(field(start, QStringLiteral("Семейство")), QStringLiteral("ТОРВ-ЭМУ"));
  EXPECT_EQ(field(start, QStringLiteral("Заводской номер")), QStringLiteral("00000012345"));
  EXPECT_EQ(field(start, QStringLiteral("Тип ККМ")), QStringLiteral("01"));
  EXPECT_EQ(field(shift, QStringLiteral("Номер смены")), QStringLiteral("1"));
  EXPECT_EQ(field(shift, QStringLiteral("Смена открыта")), QStringLiteral("False"));
  EXPECT_EQ(field(shift, QStringLiteral("Наличные в ящике")), QStringLiteral("12,34"));
  EXPECT_EQ(field(shift, QStringLiteral("Дата открытия смены")),
            QStringLiteral("150324"));  // the last one's
  EXPECT_EQ(field(programming, QStringLiteral("Параметры")), QStringLiteral("0105>"));
  EXPECT_EQ(field(programming, QStringLiteral("Группа ККМ")), QStringLiteral("2"));
  ASSERT_EQ(header.size(), 4);
  EXPECT_EQ(header[0],
            QStringLiteral("1 ООО РОМАШКА"));  // a long text: the name cut to 2 characters
  EXPECT_FALSE(WorkFile.isOpen());
}

}  // namespace
