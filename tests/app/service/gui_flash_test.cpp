// The fiscal-memory dump analysis as a user meets it, on the image the
// emulator's fiscal memory gives (what kktemu --fm-dump writes) after a
// registration, an EKLZ activation and Z-reports: the fiscalization list, the
// Z-reports of a period, the EKLZ activations and the hex view.
#include "ShellFixture.h"

#include "FlashAnalysis.h"
#include "Globals.h"
#include "ImageViewer.h"
#include "MainDef.h"
#include "Unit120.h"
#include "Unit54.h"
#include "Unit67.h"
#include "Unit82.h"

#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class FlashTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    dump = dir->filePath(QStringLiteral("flash.bin"));
  }
  // The emulator's fiscal memory after the register's life so far.
  void writeDump() {
    const std::vector<uint8_t> fm = emu->fiscalMemory();
    writeFile(dump, QByteArray(reinterpret_cast<const char*>(fm.data()), qsizetype(fm.size())));
  }
  QString dump;
};

TEST_F(FlashTest, TheEmulatorsFiscalMemoryListed) {
  emu->setDate(2024, 3, 15);
  ASSERT_EQ(drv::call(::FiscalizationNew, QStringLiteral("0"), QStringLiteral("1234"),
                      QStringLiteral("0001234567"), QStringLiteral("7701234567"), QString(), 1, 1),
            0);
  ASSERT_EQ(drv::call(::EKLActivization), 0);
  for (int shift = 0; shift < 2; ++shift) {
    ASSERT_EQ(drv::call(::ShiftOpen, QString()), 0);
    ASSERT_EQ(drv::call(::ShiftClose), 0);
  }
  writeDump();

  ui.file(dump);
  QStringList fiscal, z, eklz, hex;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm67&>(d);
    fiscal = listLines(f.ListBox1);
    f.ListBox1->setCurrentRow(0);
    QTest::keyClick(f.ListBox1, Qt::Key_Return);  // the Z-reports of the period
    f.ListBox1->setCurrentRow(1);
    QTest::keyClick(f.ListBox1, Qt::Key_Return);  // a free line opens nothing
    f.EklzButton->click();
    f.DumpButton->click();
    return f.result();
  });
  ui.dialog([&](QDialog& d) {
    z = listLines(static_cast<TForm82&>(d).ListBox1);
    return int(mrCancel);
  });
  ui.dialog([&](QDialog& d) {
    eklz = listLines(static_cast<TForm120&>(d).ListBox1);
    return int(mrCancel);
  });
  QString hexCaption;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm54&>(d);
    hexCaption = f.windowTitle();
    hex = listLines(f.ListBox1);
    f.Button1->click();  // "&Образ": back to the list, still filled
    return f.result();
  });
  QStringList again;
  ui.dialog([&](QDialog& d) {
    again = listLines(static_cast<TForm67&>(d).ListBox1);
    static_cast<TForm67&>(d).ExitButton->click();
    return d.result();
  });
  FLASH2Click();

  EXPECT_TRUE(NewMemoryFormat);  // the emulator's header holds the family word
  ASSERT_EQ(fiscal.size(), 5);
  EXPECT_TRUE(fiscal[0].startsWith(QStringLiteral("1234") + QString(15, u' ') + "0001234567"))
      << fiscal[0].toStdString();
  EXPECT_EQ(fiscal[0].mid(45, 6), "150324");
  EXPECT_EQ(fiscal[0].mid(56, 6), "Услуги");
  EXPECT_EQ(fiscal[0].mid(70, 2), "Да");
  EXPECT_EQ(fiscal[0].mid(78), "1");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(fiscal[i], "Свободен");
  ASSERT_EQ(z.size(), 2) << z.join('|').toStdString();
  EXPECT_EQ(z[0].left(16), QString(6, u' ') + "1" + QString(3, u' ') + "150324");
  EXPECT_TRUE(z[1].startsWith(QString(6, u' ') + "2"));
  ASSERT_EQ(eklz.size(), 1);
  EXPECT_EQ(eklz[0].mid(10, 6), "150324") << eklz[0].toStdString();
  EXPECT_EQ(hexCaption, "Дамп фискальной памяти (FLASH)");
  EXPECT_EQ(hex.size(), qsizetype(emu->fiscalMemory().size() / 16));
  EXPECT_EQ(again, fiscal);
  EXPECT_FALSE(WorkFile.isOpen());
}

TEST_F(FlashTest, OldLayoutDumpsAndDamagedRecords) {
  // no family word: base 256, 32-byte Z-reports, EKLZ records from 110,592
  QByteArray old(1024 + 32 * 4, char(0xFF));
  old.replace(0, 80, QByteArray(80, 0));
  old[256] = 'F';
  old[256 + 47] = 0x12;  // the sum of bytes 1..46 (FFh each) is 46*FFh = D2h
  old[256 + 48] = 'x';
  writeFile(dump, old);
  ui.file(dump);
  QStringList fiscal;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm67&>(d);
    fiscal = listLines(f.ListBox1);
    f.ListBox1->setCurrentRow(0);
    QTest::keyClick(f.ListBox1, Qt::Key_Return);  // a damaged line opens nothing
    f.EklzButton->click();
    return int(mrCancel);
  });
  FLASH2Click();
  EXPECT_FALSE(NewMemoryFormat);
  ASSERT_EQ(fiscal.size(), 5);
  EXPECT_EQ(fiscal[0], "Некорректная КС (12) вместо (D2)");
  EXPECT_EQ(fiscal[1], "Испорчен");
  EXPECT_EQ(ui.texts(), QStringList{"Файл не содержит записей активизации ЭКЛЗ!"});
}

}  // namespace
