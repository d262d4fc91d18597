// The real program in a process of its own against the emulator: how the
// desktop stops it, the name it was started by, its settings file edited
// while it runs.
#include "TempFiles.h"
#include "kktemu.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

class ProgramProcess : public ::testing::Test {
protected:
  void SetUp() override {
    port = emu.listenTcp();
    emu.start();
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
    }
  }

  // The settings file of the program started as name (a link to the
  // program when it is not "kktserv").
  QString file(const QString& name, const char* extension) const {
    return tmp.path(name + u'.' + QString::fromLatin1(extension));
  }
  void writeSettings(const QString& name) {
    TempFiles::put(file(name, "ini"), QStringLiteral("[Port]\nDevName=TCP\nTSERVER=127.0.0.1\n"
                                                     "TPORT=%1\nBaud=4800\n")
                                          .arg(port)
                                          .toUtf8());
    TempFiles::put(file(name, "log"), "a line of an earlier run\r\n");
  }
  // Starts the program and waits until its forms exist (the main window's
  // create step reaches the register).
  void start(const QString& name) {
    QString exe = QStringLiteral(KKTSERV_PATH);
    if (name != QStringLiteral("kktserv")) {
      const QString link = tmp.path(name);
      ASSERT_TRUE(QFile::link(exe, link));
      exe = link;
    }
    program.setWorkingDirectory(tmp.dir().path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(exe, {});
    ASSERT_TRUE(program.waitForStarted());
    QDeadlineTimer deadline(20000);
    while (emu.snapshot().drawerEnable != 0 && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_EQ(emu.snapshot().drawerEnable, 0) << "the program did not come up";
    QThread::msleep(200);  // the main window shown, the loop running
  }
  void stopWith(int sig) {
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), sig), 0);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
  }

  TempFiles tmp;
  kktemu::Server emu;
  uint16_t port = 0;
  QProcess program;
};

// Every one of them ends in the normal shut-down: the settings written whole
// over the file as it stands (a section added by hand stays), the log of
// this run written.
TEST_F(ProgramProcess, TerminationSignalsRunTheNormalShutDown) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    writeSettings("kktserv");
    start("kktserv");
    QFile ini(file("kktserv", "ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Hand]\nAdded=1\n");
    ini.close();
    stopWith(sig);
    const QByteArray settings = TempFiles::get(file("kktserv", "ini"));
    EXPECT_TRUE(settings.contains("Protocol=0\n")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("TXmax=5\n"));
    EXPECT_TRUE(settings.contains("[Hand]\nAdded=1\n"));
    EXPECT_FALSE(TempFiles::get(file("kktserv", "log")).contains("earlier run"));
  }
}

TEST_F(ProgramProcess, FilesAreNamedAfterTheNameTheProgramWasStartedBy) {
  writeSettings("kasse");
  start("kasse");
  stopWith(SIGTERM);
  EXPECT_TRUE(TempFiles::get(file("kasse", "ini")).contains("TXmax=5"));
  EXPECT_FALSE(TempFiles::get(file("kasse", "log")).contains("earlier run"));
  EXPECT_FALSE(QFile::exists(file("kktserv", "ini")));
}

// A termination request while the start-up connection waits for a slow
// register ends the program once the call is over, through the normal
// shut-down.
TEST_F(ProgramProcess, ATerminationRequestDuringTheConnectionEndsTheProgramAfterIt) {
  writeSettings("kktserv");
  emu.delayAnswers(2000);
  QString exe = QStringLiteral(KKTSERV_PATH);
  program.setWorkingDirectory(tmp.dir().path());
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(exe, {});
  ASSERT_TRUE(program.waitForStarted());
  QDeadlineTimer deadline(20000);
  while (emu.receivedCommands().empty() && !deadline.hasExpired()) QThread::msleep(20);
  ASSERT_FALSE(emu.receivedCommands().empty()) << "the program did not connect";
  stopWith(SIGTERM);
  const QByteArray settings = TempFiles::get(file("kktserv", "ini"));
  EXPECT_TRUE(settings.contains("TXmax=5\n")) << settings.toStdString();
  EXPECT_FALSE(TempFiles::get(file("kktserv", "log")).contains("earlier run"));
}

}  // namespace
