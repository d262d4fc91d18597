#include "ShellFixture.h"

#include "Globals.h"
#include "Protocol.h"
#include "Join.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
  ProtocolLines().setCapacity(ProtocolModel::kDefaultCapacity);
  ProtocolLines().clear();
  writeIni(portSection());
}

void ShellFixture::TearDown() {
  if (running) stopProgram();
  emu.reset();
  QDir::setCurrent(oldDir);
  dir.reset();
}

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
  running = false;
  ShutDown();
}

QStringList ShellFixture::protocol() const { return ProtocolLines().lines(); }

std::vector<std::string> ShellFixture::receivedCodes() const {
  std::vector<std::string> codes;
  for (const std::string& body : emu->receivedCommands())
    codes.push_back(body.size() >= 7 ? body.substr(5, 2) : std::string());
  return codes;
}

int ShellFixture::countCode(const std::string& code) const {
  int n = 0;
  for (const std::string& c : receivedCodes()) n += c == code;
  return n;
}

void ShellFixture::pump(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < ms);
}
