// The Intel-HEX and binary image conversions and the compare as the main
// window runs them: files chosen, questions answered, messages read.
#include "ShellFixture.h"

#include "Dialogs.h"
#include "Dumps.h"
#include "Globals.h"
#include "IntelHex.h"
#include "MainDef.h"
#include "Monitor.h"

#include <QFile>
#include <QTest>

namespace {

// Runs the image conversions, the file compare and the memory dumps by calling the main window's
// handlers directly. File names and answers are queued in ui beforehand, because a handler takes
// them one after another as it asks; afterwards the tests read the files written, the messages and
// whether WorkFile was closed. The conversions need only files, while the dumps also talk to the
// emulator and share the global Monitor state with the progress windows.
class ConversionTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
  }
  QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
  // Byte i is i * 13 + 1 modulo 256: 1, 14, 27 and so on. As 13 is odd, values repeat only after
  // 256 bytes, so a shifted or swapped record shows up in a comparison.
  static QByteArray image(int size) {
    QByteArray b;
    for (int i = 0; i < size; ++i) b += char(i * 13 + 1);
    return b;
  }
};

TEST_F(ConversionTest, ABinaryImageBecomesHexBesideItAndComesBack) {
  // Twenty bytes do not fill two records of sixteen, so a short last record is covered as well.
  const QByteArray bytes = image(20);
  writeFile(path("dump.bin"), bytes);
  ui.file(path("dump.bin"));
  BINHEX1Click();
  EXPECT_EQ(ui.lastFilterIndex, 5);
  EXPECT_EQ(ui.texts(), QStringList{"Преобразование файла завершено!"});
  const QByteArray hex = readFile(path("dump.HEX"));
  // The file opens with an address record of type 02 for base 0000. Its checksum is FC because 02
  // + 02 + FC is 100 hex, whose low byte is zero. The first data record follows with 10 hex, that
  // is 16, bytes at address 0000.
  EXPECT_TRUE(hex.startsWith(":020000020000FC\r\n:10000000"));
  EXPECT_TRUE(hex.endsWith("\r\n:00000001FF\r\n"));
  EXPECT_FALSE(WorkFile.isOpen());

  ui.file(path("dump.HEX")).answer(QMessageBox::Yes);
  // The output name ends in capital BIN, so where file names are case-sensitive this is a second
  // file beside the source dump.bin.
  writeFile(path("dump.BIN"), "old");
  HEXBIN1Click();
  EXPECT_EQ(ui.lastFilterIndex, 4);
  // Messages pile up over both conversions: index 0 is still the first one's, so the question is
  // at 1.
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Файл ") + path("dump.BIN") + QStringLiteral(" существует! Заменить?"));
  EXPECT_EQ(ui.texts().value(2), QStringLiteral("Преобразование файла завершено!"));
  EXPECT_EQ(readFile(path("dump.BIN")), bytes);
  EXPECT_FALSE(WorkFile.isOpen());
}

TEST_F(ConversionTest, AnExistingOutputIsKeptUnlessReplaced) {
  writeFile(path("a.bin"), image(4));
  writeFile(path("a.HEX"), "keep");
  ui.file(path("a.bin")).answer(QMessageBox::No);
  BINHEX1Click();
  EXPECT_EQ(readFile(path("a.HEX")), "keep");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(WorkFile.isOpen());
  ui.file({});  // cancelled: nothing at all
  BINHEX1Click();
  ui.file({});
  HEXBIN1Click();
  // The one message is the replace question from above; the two cancelled choosers added none.
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ConversionTest, BadHexFilesAreReportedWithTheLineNumber) {
  writeFile(path("data.hex"), ":0100000022DD\r\n:00000001FF\r\n");  // 15 characters, a data record
  ui.file(path("data.hex"));
  HEXBIN1Click();
  EXPECT_EQ(ui.texts().value(0), QStringLiteral("Формат файла не соответствует HEX-формату!"));
  EXPECT_FALSE(QFile::exists(path("data.BIN")));

  writeFile(path("sum.hex"), ":020000020000FC\r\n:0100000022DD\r\n:0100000033CD\r\n:00000001FF\r\n");
  ui.file(path("sum.hex"));
  HEXBIN1Click();
  EXPECT_EQ(ui.texts().value(1),
            QStringLiteral("Контрольная сумма строки №2\n:0100000033CD\n не корректна! (01)"));
  EXPECT_EQ(readFile(path("sum.BIN")), QByteArray("\x22", 1));  // what came before stays

  writeFile(path("char.hex"), ":020000020000FC\r\n:01000000G2DD\r\n");
  ui.file(path("char.hex"));
  HEXBIN1Click();
  EXPECT_EQ(ui.texts().value(2),
            QStringLiteral("Формат строки №1\n:01000000G2DD\n не соответствует HEX-формату!"));
  EXPECT_EQ(ui.messages.back().icon, QMessageBox::Critical);

  // CR alone at the line ends: no record on the first line, nothing converted
  writeFile(path("cr.hex"), ":020000020000FC\r:0100000022DD\r:00000001FF\r");
  ui.file(path("cr.hex"));
  HEXBIN1Click();
  EXPECT_EQ(ui.texts().value(3), QStringLiteral("Формат файла не соответствует HEX-формату!"));
  EXPECT_FALSE(QFile::exists(path("cr.BIN")));
}

TEST_F(ConversionTest, TheCompareReportsTheMatchingPartOrIdenticalFiles) {
  QByteArray a = image(3000), b = a;
  // One flipped bit at offset 1500 leaves bytes 0 to 1499 equal, hence the 1500 reported.
  b[1500] = char(b[1500] ^ 0x40);
  writeFile(path("a.bin"), a);
  writeFile(path("b.etl"), b);
  writeFile(path("short.bin"), a.left(100));
  writeFile(path("long.etl"), a.left(120));

  ui.file(path("a.bin")).file(path("b.etl"));
  N93Click();
  EXPECT_EQ(ui.texts(), (QStringList{"Выберите двоичный файл для сравнения.", "Выберите двоичный файл эталона.",
                                     "Сравнение файлов не прошло!\nРазмер совпавшей части - 1500байт."}));
  EXPECT_EQ(ui.lastFilterIndex, 6);

  ui.messages.clear();
  // every box takes the next answer: the two notes, then the question
  ui.file(path("short.bin")).file(path("long.etl")).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
  ui.answer(QMessageBox::Yes);
  N93Click();
  EXPECT_EQ(ui.texts().value(2), QStringLiteral("Размер файлов не совпадает! Продолжить сравнение?"));
  // After Yes only the common length counts: the 100 bytes of the short file equal the first 100
  // of the longer one.
  EXPECT_EQ(ui.texts().value(3), QStringLiteral("Файлы идентичны!"));

  ui.messages.clear();
  ui.file(path("short.bin")).file(path("long.etl")).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
  ui.answer(QMessageBox::No);
  N93Click();
  EXPECT_EQ(ui.messages.size(), 3u);  // stopped at the question
  ui.messages.clear();
  ui.file({});
  N93Click();
  // The first note comes before the first chooser; cancelling there ends the compare without the
  // second note.
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace

namespace {

// The dumps through monitor mode against the emulator: the switch asked
// for (the jumper is not set), each block's progress window run by its
// timer until the block ends.
class DumpTest : public ShellFixture {
protected:
  void start(const QString& extraIni = {}) {
    writeIni(portSection() + extraIni);
    startProgram();
    Monitor = MonitorState{};
  }
  QString file() const { return dir->filePath(QStringLiteral("dump.hex")); }
  // The file, the jumper question, then blocks progress windows.
  void script(int blocks, QMessageBox::StandardButton jumper = QMessageBox::No) {
    ui.file(file()).answer(jumper);
    for (int i = 0; i < blocks; ++i)
      ui.dialog([this](QDialog& d) {
        captions << d.windowTitle();
        for (int k = 0; k < 1000 && !Monitor.Done && (Monitor.WaitEcho || Monitor.WaitAnswer || Monitor.Capture);
             ++k)
          QTest::qWait(10);
        return int(mrCancel);
      });
  }
  // The data bytes of the file's records; every line a valid record, the
  // last the end record, no capture marker.
  qint64 dataBytes() const {
    const QByteArray hex = readFile(file());
    EXPECT_FALSE(hex.contains("..."));
    EXPECT_TRUE(hex.endsWith(QByteArray(kHexEndRecord) + "\r\n"));
    qint64 bytes = 0;
    for (const QByteArray& line : hex.split('\n')) {
      if (line.isEmpty()) continue;
      EXPECT_TRUE(line.endsWith('\r'));
      EXPECT_EQ(HexLineChecksum(line.chopped(1)), 0) << line.constData();
      if (line.mid(7, 2) == "00") bytes += line.mid(1, 2).toInt(nullptr, 16);
    }
    return bytes;
  }
  // Sets the jumper and loads the CMOS with these records (without their
  // checksums) by the monitor's HEX load.
  void loadCmos(const QByteArray& record) {
    emu->setJumper(true);
    ASSERT_GT(drv::WriteComm("LH" + AppendHexChecksum(record) + "\r\n:00000001FF\r\n"), 0);
    QByteArray answer;
    char buf[4096];
    for (int i = 0; i < 200 && !answer.contains("OK"); ++i) {
      QTest::qWait(10);
      if (drv::GetCommStatus() > 0) answer += QByteArray(buf, drv::ReadComm(buf, sizeof buf));
    }
    ASSERT_TRUE(answer.contains("OK")) << answer.constData();
  }
  // The register out of monitor mode once the "Q" sent has reached it.
  bool leftMonitor() const {
    for (int i = 0; i < 100 && emu->snapshot().monitorMode; ++i) QTest::qWait(10);
    return !emu->snapshot().monitorMode;
  }
  QStringList captions;
};

TEST_F(DumpTest, TheProgramRomIsUploadedInFourBlocksIntoOneFile) {
  start();
  script(4);
  N931Click();
  EXPECT_EQ(captions, (QStringList{"Чтение дампа младш ПЗУ(0000-8000)в файл", "Чтение дампа младш ПЗУ(8000-10000)в файл",
                                   "Чтение дампа старш ПЗУ(0000-8000)в файл",
                                   "Чтение дампа старш ПЗУ(8000-10000)в файл"}));
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Файл записан!"));
  EXPECT_FALSE(WorkFile.isOpen());
  // Four blocks of 8000 hex bytes, 131072 in all.
  EXPECT_EQ(dataBytes(), 4 * 0x8000);
  EXPECT_EQ(readFile(file()).count(kHexEndRecord), 4);  // each block's own end record
  EXPECT_TRUE(leftMonitor());  // "Q" sent
}

TEST_F(DumpTest, TheFiscalMemoryRomNeedsTheVersionsKey) {
  start();
  // No progress window is queued: the dump stops at the missing key, before any block.
  ui.file(file()).answer(QMessageBox::No);
  N55Click();
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Данная версия не имеет программируемый ФН!"));
  EXPECT_TRUE(readFile(file()).isEmpty());  // the new file stays, empty
  EXPECT_FALSE(WorkFile.isOpen());
  EXPECT_TRUE(leftMonitor());
}

TEST_F(DumpTest, TheControlTapeRomOfAVersionWithTheKey) {
  // The key is looked up in the section named after the register's version, here the emulator's.
  start(QStringLiteral("[EMU01.09]\r\nSKL=1\r\n"));
  script(1);
  N56Click();
  EXPECT_EQ(captions, QStringList{"Чтение дампа ПЗУ СКЛ(0000-2000)в файл"});
  EXPECT_EQ(dataBytes(), 0x2000);
  EXPECT_TRUE(leftMonitor());
}

TEST_F(DumpTest, TheCmosOfAVersionOtherThanFiveOrSixIs6024hBytesWhateverTheSettingsSay) {
  start(QStringLiteral("[EMU01.09]\r\nCMOS=4096\r\n"));
  script(1);
  CMOS1Click();
  EXPECT_EQ(captions, QStringList{"Чтение дампа CMOS(0000-6024)в файл"});
  // The request carries start and length as four hex digits each: from 0000, 6024 bytes. The 4096
  // from the settings does not appear in it.
  EXPECT_NE(emu->receivedRaw().find("UHC00006024\n"), std::string::npos);
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Файл записан!"));
  EXPECT_GT(dataBytes(), 0);  // what the register holds of it
  EXPECT_TRUE(leftMonitor());
}

TEST_F(DumpTest, AnInterruptedBlockEndsTheDumpWithWhatWasWritten) {
  start();
  ui.file(file()).answer(QMessageBox::No);
  ui.dialog([](QDialog&) {
    Monitor.Done = true;  // as Esc or "&Прервать" in the progress window
    return int(mrCancel);
  });
  N931Click();
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Прерывание чтения дампа!"));
  EXPECT_EQ(ui.messages.back().icon, QMessageBox::Critical);
  // This dump has four blocks; the interruption in the first keeps the other three from opening.
  EXPECT_EQ(ui.dialogsShown.size(), 1);  // no further block
  EXPECT_FALSE(WorkFile.isOpen());
  EXPECT_TRUE(leftMonitor());
}

TEST_F(DumpTest, TheFlashOfACmosWithoutTheFamilyWordIsFourBlocksOfBothHalves) {
  start();
  loadCmos(":04000000434D4F53");  // "CMOS" over the family word
  script(4, QMessageBox::Yes);    // the jumper is set: no switch, no "Q"
  FLASH1Click();
  EXPECT_EQ(captions, (QStringList{"Чтение дампа ФН(0000-8000)в файл", "Чтение дампа ФН(8000-10000)в файл",
                                   "Чтение дампа ФН(0000-8000)в файл", "Чтение дампа ФН(8000-10000)в файл"}));
  const std::string raw = emu->receivedRaw();
  EXPECT_NE(raw.find("DBC00000010"), std::string::npos);  // the CMOS's first bytes read
  for (const char* block : {"UHF00008000\n", "UHF80008000\n", "UHa00008000\n", "UHa80008000\n"})
    EXPECT_NE(raw.find(block), std::string::npos) << block;
  EXPECT_EQ(dataBytes(), 4 * 0x8000);
}

TEST_F(DumpTest, TheFlashOfTheFamilyIsRequestedInLongBlocksOf64KiBToItsEnd) {
  start();
  script(33);
  FLASH1Click();
  ASSERT_EQ(captions.size(), 33);
  EXPECT_EQ(captions.front(), QStringLiteral("Чтение дампа ФН(0000-10000)в файл"));
  EXPECT_EQ(captions.back(), QStringLiteral("Чтение дампа ФН(200000-210000)в файл"));
  const std::string raw = emu->receivedRaw();
  for (const char* block : {"UHF000000000000\n", "UHF000100000000\n", "UHF002000000000\n"})
    EXPECT_NE(raw.find(block), std::string::npos) << block;
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Данные записаны в файл!"));
  EXPECT_FALSE(WorkFile.isOpen());
  EXPECT_EQ(readFile(file()).count(kHexEndRecord), 33);
  EXPECT_EQ(dataBytes(), 33 * 0x10000);
  EXPECT_TRUE(leftMonitor());
}

TEST_F(DumpTest, AFailedSwitchLeavesTheNewFileEmpty) {
  start();
  // Armed after start, so the refusal does not fall on a start-up command.
  emu->refuseCommand(1, 9);
  ui.file(file()).answer(QMessageBox::No);
  CMOS1Click();
  EXPECT_TRUE(ui.texts().value(1).startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  EXPECT_TRUE(QFile::exists(file()));
  EXPECT_TRUE(readFile(file()).isEmpty());
  // The file is created before the switch to monitor mode is tried; the failure then ends the dump
  // without a progress window.
  EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

}  // namespace
