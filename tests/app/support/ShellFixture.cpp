/*
 * Gives each test a temporary working folder, a fresh emulator on a local TCP port and a settings
 * file that leads the program to it. SetUp leaves the program stopped, so a test can change the
 * settings or the emulator before it calls startProgram(). What the program sent is read back from
 * the emulator's received commands, decoded anew on each request. TearDown also fails a test whose
 * script was not used up or that met a question without an answer.
 */
#include "ShellFixture.h"

#include "Globals.h"
#include "Protocol.h"
#include "Join.h"
#include "KktServ.h"
#include "Startup.h"

#include "MainDef.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QStringDecoder>
#include <QWidget>

void ShellFixture::SetUp() {
  RegisterSubsystems();
  dir = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir->isValid());
  oldDir = QDir::currentPath();
  QDir::setCurrent(dir->path());
  iniPath = dir->filePath(ExeBaseName() + QStringLiteral(".ini"));
  logPath = dir->filePath(ExeBaseName() + QStringLiteral(".log"));
  // COM1 is never a real port here
  qputenv("KKTDRV_COM1", QFile::encodeName(dir->filePath(QStringLiteral("no-such-port"))));
  startEmulator();
  // The protocol model is reached through a global function and outlives the fixture, so capacity
  // and lines left by an earlier test are reset.
  ProtocolLines().setCapacity(ProtocolModel::kDefaultCapacity);
  ProtocolLines().clear();
  writeIni(portSection());
}

// The program stops while the emulator still answers, and the script is checked after that so
// questions asked during shut-down count. The working folder is left before it is deleted.
void ShellFixture::TearDown() {
  if (running) stopProgram();
  checkScript();
  emu.reset();
  QDir::setCurrent(oldDir);
  dir.reset();
}

void ShellFixture::checkScript() {
  if (ui.pending())
    ADD_FAILURE() << "scripted answers left unused: " << ui.pendingCount();
  for (const QString& q : ui.unscriptedQuestions)
    ADD_FAILURE() << "unscripted question: " << q.toStdString();
  ui.forget();
}

QAction* ShellFixture::item(const char* name) {
  return Form1 ? Form1->item(QString::fromLatin1(name)) : nullptr;
}

// extra lands right after TPORT, so it can add keys to [Port] or open a section of its own.
QString ShellFixture::portSection(const QString& extra) const {
  return QStringLiteral("[Port]\nDevName=TCP\nTSERVER=127.0.0.1\nTPORT=%1\n").arg(port) + extra;
}

void ShellFixture::writeIni(const QString& text) { writeFile(iniPath, text.toUtf8()); }

void ShellFixture::startEmulator() {
  emu = std::make_unique<kktemu::Server>();
  port = emu->listenTcp();
  emu->setLineMs(0);  // printing takes no time unless a test asks for it
  emu->start();
}

void ShellFixture::startProgram() {
  StartUp();
  CreateForms();
  running = true;
  if (QWidget* main = MainForm()) main->show();
  pump(10);
}

void ShellFixture::stopProgram() {
  // Cleared first, so TearDown won't shut the program down a second time.
  running = false;
  ShutDown();
}

QStringList ShellFixture::protocol() const { return ProtocolLines().lines(); }

std::vector<kktwire::Command> ShellFixture::receivedFrames() const {
  std::vector<kktwire::Command> frames;
  for (const std::string& body : emu->receivedCommands())
    frames.push_back(kktwire::decodeCommand(body).value_or(kktwire::Command{}));
  return frames;
}

std::vector<std::string> ShellFixture::receivedCodes() const {
  std::vector<std::string> codes;
  for (const kktwire::Command& c : receivedFrames()) codes.push_back(kktwire::hex2(c.code));
  return codes;
}

std::vector<QStringList> ShellFixture::argsOf(const std::string& code,
                                              const char* codePage) const {
  std::vector<QStringList> out;
  for (const kktwire::Command& c : receivedFrames()) {
    if (kktwire::hex2(c.code) != code) continue;
    // A new decoder for each command, since it keeps state and a cut-off character could spill
    // into the next one.
    QStringDecoder decode(codePage);
    QStringList args;
    for (const std::string& a : c.args) args << decode(QByteArray::fromStdString(a));
    out.push_back(args);
  }
  return out;
}

QStringList ShellFixture::lastArgs(const std::string& code, const char* codePage) const {
  const auto all = argsOf(code, codePage);
  // The placeholder makes a comparison fail with readable text and keeps back() off an empty
  // vector.
  return all.empty() ? QStringList{QStringLiteral("not sent")} : all.back();
}

QByteArray ShellFixture::unescaped(const std::string& field) {
  const auto data = kktwire::unescape(field);
  return data ? QByteArray::fromStdString(*data) : QByteArray("not escaped data");
}

int ShellFixture::countCode(const std::string& code) const {
  int n = 0;
  for (const std::string& c : receivedCodes()) n += c == code;
  return n;
}

// Runs at least one round, even for 0 ms; the 10 only caps a single round.
void ShellFixture::pump(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < ms);
}

QStringList ShellFixture::listLines(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// The steps must run in this order, and the first that fails ends the helper with the receipt
// unfinished. price serves as both the item's price and the sum tendered.
void ShellFixture::cashReceipt(int docType, const char* price) {
  const QString sum = QString::fromLatin1(price);
  ASSERT_EQ(drv::call(::StartReceiptPlus, docType, 1, QString(), QString(), QString(), QString()),
            0);
  ASSERT_EQ(drv::call(::ItemReceiptEx, QStringLiteral("Товар"), QString(), QString(), QString(),
                      QString(), sum, 1000, 1),
            0);
  ASSERT_EQ(drv::call(::TotalReceiptPlus, QString()), 0);
  ASSERT_EQ(drv::call(::TenderReceiptEx, 0, sum, QString(), QString()), 0);
  ASSERT_EQ(drv::call(::CloseReceipt), 0);
}
