#include "MonitorLink.h"

#include "Connection.h"
#include "Globals.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit20.h"
#include "Unit53.h"

#include <QDeadlineTimer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

MonitorState Monitor;

namespace {

constexpr int kSwitchCode = 147;

const char* textCodec() { return drv::codePageFlag() == 0 ? "IBM 866" : "windows-1251"; }

QString decode(const QByteArray& bytes) {
  QStringDecoder dec(textCodec());
  return dec.decode(bytes);
}

// The link failed: its first message kept, the exchange ended.
void linkFailed() {
  if (Monitor.LinkError.isEmpty()) Monitor.LinkError = GetDllErrorText();
  Monitor.Done = true;
}

// What is waiting, read into the exchange buffer (never more than it holds);
// lost is set when the link failed, which the read tells also when nothing
// is waiting.
QByteArray readWaiting(bool& lost) {
  const qint32 waiting = drv::GetCommStatus();
  const qint32 got =
      drv::ReadComm(ExchangeBuffer.data(), waiting > 0 ? qMin(waiting, kExchangeBufferSize) : 1);
  lost = got < 0;
  return got > 0 ? QByteArray(ExchangeBuffer.data(), got) : QByteArray();
}

// False when the link failed.
bool drain(bool& lost) {
  while (!readWaiting(lost).isEmpty()) {}
  return !lost;
}

// The terminal list, the capture file and the progress window.
class TerminalSink : public MonitorSink {
public:
  void showLine(const QString& text) override {
    if (Form20) Form20->showLine(text);
  }
  void newLine() override {
    if (Form20) Form20->newLine();
  }
  bool writeCaptured(const QString& lineWithCr) override {
    const QByteArray bytes = MonitorEncode(lineWithCr) + '\n';
    return WorkFile.isOpen() && WorkFile.isWritable() && WorkFile.write(bytes) == bytes.size();
  }
  void captured(int length) override {
    TForm53* f = Form53;
    if (!f || !f->isVisible()) return;
    int max = 1;
    const int pos = f->advanceUpload(length, max);
    if (pos <= 0)
      f->showUploaded(0, 0);
    else
      f->showUploaded(pos / kMonitorRecordChars * 16, qint64(pos) * 100 / max);
  }
  void captureFailed() override {
    WorkFile.close();
    ui::error(QStringLiteral("Сбой при записи в файл!"));
  }
  void captureEnded() override {
    if (Monitor.CloseWhenDone) {
      WorkFile.close();
      ui::warning(QStringLiteral("Файл записан!"));
    }
    if (Form53 && Form53->isVisible()) Form53->done(mrOk);
  }
};

TerminalSink& sink() {
  static TerminalSink s;
  return s;
}

}  // namespace

QByteArray MonitorEncode(const QString& text) {
  QStringEncoder enc(textCodec());
  return enc.encode(text);
}

bool MonitorExchangeFailed() {
  return !Monitor.LinkError.isEmpty() || (Monitor.Done && (Monitor.WaitEcho || Monitor.WaitAnswer));
}

void FindString(const QByteArray& command, const QString& expected) {
  MonitorPump();  // what came before belongs to the exchange before
  Monitor.Loading = false;
  ArmMonitorExchange(Monitor, QString::fromLatin1(command), expected);
  if (drv::WriteComm(command) < 0) linkFailed();
}

void MonitorPump() {
  bool lost = false;
  const QByteArray bytes = readWaiting(lost);
  if (lost) linkFailed();
  if (bytes.isEmpty()) return;
  PumpMonitorText(Monitor, decode(bytes), sink());
  if (Form20) Form20->selectLast();
}

bool WaitMonitorAnswer(int limitMs) {
  QDeadlineTimer deadline(limitMs);
  if (!Form53) {
    while (!Monitor.Done && !deadline.hasExpired()) {
      MonitorPump();
      if (!Monitor.Done) QThread::msleep(10);
    }
  } else if (!Monitor.Done) {
    TForm53& f = *Form53;
    f.showAnswerWait(QStringLiteral("Ожидание ответа регистратора"));
    f.setTimerHandler([&f, &deadline] {
      MonitorPump();
      f.stepAnswerWait();
      if (Monitor.Done)
        f.done(mrOk);
      else if (deadline.hasExpired())
        f.interrupt(mrCancel);
    });
    f.execTicking();
    f.setTimerHandler({});
    f.endAnswerWait();
    Monitor.Done = true;  // also when the window was closed otherwise
  }
  return Monitor.Done && !MonitorExchangeFailed();
}

bool MonitorLinkOpen() {
  Monitor.LinkError.clear();
  MonitorPump();
  return Monitor.LinkError.isEmpty();
}

int SwitchToMonitor() { return drv::GRunCommand(kSwitchCode, {}); }

bool EnterMonitorMode() {
  Monitor.Jumper = true;
  if (!ui::confirm(QStringLiteral("Перемычка на фискальной плате установлена?"))) {
    const int rc = SwitchToMonitor();
    CheckDllResult();
    if (rc != 0) return false;
    bool lost = false;
    drain(lost);
    Monitor.CurrentLine.clear();
    Monitor.Done = false;
    Monitor.Capture = false;
    Monitor.Jumper = false;
  }
  drv::SetCommTimeoutMs(100, 5000);
  return true;
}

void LeaveMonitorMode() {
  if (!Monitor.Jumper) drv::WriteComm(QByteArrayLiteral("Q"));
  drv::SetCommTimeout(RXmin, TXmin);
}

QString ReadMonitorMemory(QChar letter, int address) {
  bool lost = false;
  if (!drain(lost) ||
      drv::WriteComm(
          ("DB" + QString(letter) + HexDigits(address, 4) + QStringLiteral("0010")).toLatin1()) < 0)
    return {};
  QString answer;
  QDeadlineTimer deadline(kMonitorAnswerLimitMs);
  while (!answer.contains(QLatin1String(kMonitorPrompt))) {
    if (deadline.hasExpired()) return {};
    const QByteArray got = readWaiting(lost);
    if (lost) return {};
    if (got.isEmpty())
      QThread::msleep(5);
    else
      answer += decode(got);
  }
  return MonitorAnswerAfterAddress(answer, address);
}

QString HexPairsToText(const QString& text, int n) {
  QStringDecoder dec("IBM 866");
  return dec.decode(HexPairsToBytes(text, n));
}

void JoinMonitor() {
  static bool done = false;
  if (done) return;
  done = true;
  AddEscapeHook(10, [] {
    if (!Monitor.WaitEcho && !Monitor.WaitAnswer) return false;
    Monitor.Done = true;
    return true;
  });
}

void JoinMonitorToWaitWindow() {
  if (!Form53) return;
  Form53->setReceivePump(&MonitorPump);
  Form53->setInterruptHook([] { Monitor.Done = true; });
}
