// The Intel-HEX and binary image conversions and the compare as the main
// window runs them: files chosen, questions answered, messages read.
#include "ShellFixture.h"

#include "Dumps.h"
#include "Globals.h"

#include <QFile>

namespace {

class ConversionTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
  }
  QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
  static QByteArray image(int size) {
    QByteArray b;
    for (int i = 0; i < size; ++i) b += char(i * 13 + 1);
    return b;
  }
};

TEST_F(ConversionTest, ABinaryImageBecomesHexBesideItAndComesBack) {
  const QByteArray bytes = image(20);
  writeFile(path("dump.bin"), bytes);
  ui.file(path("dump.bin"));
  BINHEX1Click();
  EXPECT_EQ(ui.lastFilterIndex, 5);
  EXPECT_EQ(ui.texts(), QStringList{"Преобразование файла завершено!"});
  const QByteArray hex = readFile(path("dump.HEX"));
  EXPECT_TRUE(hex.startsWith(":020000020000FC\r\n:10000000"));
  EXPECT_TRUE(hex.endsWith("\r\n:00000001FF\r\n"));
  EXPECT_FALSE(WorkFile.isOpen());

  ui.file(path("dump.HEX")).answer(QMessageBox::Yes);
  writeFile(path("dump.BIN"), "old");
  HEXBIN1Click();
  EXPECT_EQ(ui.lastFilterIndex, 4);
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
}

TEST_F(ConversionTest, TheCompareReportsTheMatchingPartOrIdenticalFiles) {
  QByteArray a = image(3000), b = a;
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
  EXPECT_EQ(ui.texts().value(3), QStringLiteral("Файлы идентичны!"));

  ui.messages.clear();
  ui.file(path("short.bin")).file(path("long.etl")).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
  ui.answer(QMessageBox::No);
  N93Click();
  EXPECT_EQ(ui.messages.size(), 3u);  // stopped at the question
  ui.messages.clear();
  ui.file({});
  N93Click();
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
