#include "Monitor.h"

#include "Command.h"
#include "Connection.h"
#include "Globals.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit53.h"
#include "Unit83.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>
#include <array>

MonitorState Monitor;

namespace {

struct AreaName {
  char letter;
  const char* name;
};
// The eight letters an upload looks its caption's name up by.
constexpr std::array<AreaName, 8> kMonitorAreas = {{
    {'H', "старш ПЗУ"}, {'L', "младш ПЗУ"}, {'F', "ФН"}, {'A', "ФН"},
    {'S', "Flash СКЛ"}, {'C', "CMOS"}, {'K', "ПЗУ СКЛ"}, {'G', "ПЗУ ФН"},
}};

constexpr int kSwitchCode = 147;
constexpr int kLoadBlock = 512;
// Two records' worth of characters per 16 bytes of an upload line.
constexpr int kRecordChars = 43;

const char* textCodec() { return drv::codePageFlag() == 0 ? "IBM 866" : "windows-1251"; }

QString decode(const QByteArray& bytes) {
  QStringDecoder dec(textCodec());
  return dec.decode(bytes);
}
QByteArray encode(const QString& text) {
  QStringEncoder enc(textCodec());
  return enc.encode(text);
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

// The exchange ended as a failure: refused, the prompt without the answer,
// or the link lost.
bool exchangeFailed() {
  return !Monitor.LinkError.isEmpty() || (Monitor.Done && (Monitor.WaitEcho || Monitor.WaitAnswer));
}

// The terminal list, the capture file and the progress window.
class TerminalSink : public MonitorSink {
public:
  void showLine(const QString& text) override {
    QListWidget* list = Form20 ? Form20->ListBox1 : nullptr;
    if (!list) return;
    if (list->count() == 0)
      list->addItem(text);
    else
      list->item(list->count() - 1)->setText(text);
  }
  void newLine() override {
    if (Form20) Form20->ListBox1->addItem(QString());
  }
  bool writeCaptured(const QString& lineWithCr) override {
    const QByteArray bytes = encode(lineWithCr) + '\n';
    return WorkFile.isOpen() && WorkFile.isWritable() && WorkFile.write(bytes) == bytes.size();
  }
  void captured(int length) override {
    TForm53* f = Form53;
    if (!f || !f->isVisible()) return;
    f->ProgressBar1->setValue(f->ProgressBar1->value() + length);
    const int pos = f->ProgressBar1->value();
    const int max = qMax(1, f->ProgressBar1->maximum());
    f->Label2->setText(pos <= 0 ? QStringLiteral("0") : QString::number(pos / kRecordChars * 16));
    f->Label1->setText(pos <= 0 ? QStringLiteral("0%") : QString::number(qint64(pos) * 100 / max) + u'%');
    f->repaint();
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

// The progress window until the end record, an interrupt, a refusal or a
// lost link; an upload that did not end well closes the file, and one that
// failed says why.
void uploadWindow(const QString& command, QChar letter, qint64 address, qint64 count, bool closeWhenDone) {
  FindString(command.toLatin1(), QLatin1String(kCaptureMarker));
  Monitor.CloseWhenDone = closeWhenDone;
  Monitor.AreaName = MonitorAreaName(letter);
  TForm53* f = Form53;
  if (!f) return;
  f->setWindowTitle(QStringLiteral("Чтение дампа ") + Monitor.AreaName + u'(' + HexDigits(address, 4) + u'-' +
                    HexDigits(address + count, 4) + QStringLiteral(")в файл"));
  f->ProgressBar1->setRange(0, int(qMin<qint64>(count / 16 * kRecordChars, INT_MAX)));
  f->ProgressBar1->setValue(0);
  f->Label1->setText(QStringLiteral("0%"));
  f->Label2->setText(QStringLiteral("0"));
  bool failed = exchangeFailed();
  f->setTimerHandler([f, &failed] {
    MonitorPump();
    if (!exchangeFailed()) return;
    failed = true;
    f->done(mrCancel);
  });
  if (!failed) {
    f->Timer1->start();
    ui::exec(*f);
  }
  f->Timer1->stop();
  f->setTimerHandler({});
  if (!Monitor.Done && !Monitor.Capture) return;  // the end record, or the next block follows
  // interrupted, failed, or the window closed otherwise: the rest is only shown
  Monitor.Capture = false;
  Monitor.Done = true;
  WorkFile.close();
  if (!failed) return;  // interrupted by the user
  const QString why = Monitor.LinkError.isEmpty() ? Monitor.Refusal : Monitor.LinkError;
  ui::error(
      QStringLiteral("Выгрузка не выполнена") +
      (why.isEmpty() ? QStringLiteral("!") : QStringLiteral(" (") + why + QStringLiteral(").")));
}

// The request dialog; false when cancelled or a field does not convert.
bool askRequest(quint32& address, quint32& count, bool& extended, QChar letter) {
  TForm21& f = *Form21;
  if (ui::exec(f) != mrOk) return false;
  bool okA = false, okC = false;
  address = f.Edit1->text().toUInt(&okA, 16);
  count = f.Edit2->text().toUInt(&okC, 16);
  if (!okA || !okC) {
    ShowConvertError();
    return false;
  }
  extended = f.CheckBox1->isChecked() && (letter == u'F' || letter == u'S');
  return true;
}

}  // namespace

QString MonitorAreaName(QChar letter) {
  const QChar up = letter.toUpper();
  for (const AreaName& a : kMonitorAreas)
    if (up == QLatin1Char(a.letter)) return QString::fromUtf8(a.name);
  return {};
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
  if (Form20 && Form20->ListBox1->count() > 0) Form20->ListBox1->setCurrentRow(Form20->ListBox1->count() - 1);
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
    f.setWindowTitle(QStringLiteral("Ожидание ответа регистратора"));
    f.ProgressBar1->setRange(0, 100);
    f.ProgressBar1->setValue(0);
    f.Label1->hide();
    f.Label2->hide();
    f.setTimerHandler([&f, &deadline] {
      MonitorPump();
      f.ProgressBar1->setValue((f.ProgressBar1->value() + 1) % 100);
      if (Monitor.Done)
        f.done(mrOk);
      else if (deadline.hasExpired())
        f.interrupt(mrCancel);
    });
    f.Timer1->start();
    ui::exec(f);
    f.Timer1->stop();
    f.setTimerHandler({});
    f.Label1->show();
    f.Label2->show();
    Monitor.Done = true;  // also when the window was closed otherwise
  }
  return Monitor.Done && !exchangeFailed();
}

bool MonitorLinkOpen() {
  Monitor.LinkError.clear();
  MonitorPump();
  return Monitor.LinkError.isEmpty();
}

bool SystemDateTime() {
  TForm83& f = *Form83;
  const QDateTime now = QDateTime::currentDateTime();
  f.Edit1->setText(now.toString(u"HHmm") + QStringLiteral("00"));
  f.Edit2->setText(now.toString(u"ddMMyy"));
  f.Edit3->setText(HexDigits(now.date().dayOfWeek() % 7 + 1, 2));
  for (;;) {
    if (ui::exec(f) != mrOk) return false;
    if (f.Edit1->text().size() == 6 && f.Edit2->text().size() == 6 && f.Edit3->text().size() == 2) break;
    ui::error(QStringLiteral("Некорректно введены данные. Проверьте ввод!"));
  }
  FindString(("SCY" + f.Edit1->text() + f.Edit2->text() + f.Edit3->text()).toLatin1(),
             QLatin1String(kMonitorPrompt));
  return true;
}

bool ActivKKM(const QByteArray& command) {
  FindString(command, QStringLiteral("OK"));
  return true;
}

void ReadDump(QChar letter) {
  quint32 address = 0, count = 0;
  bool extended = false;
  if (!askRequest(address, count, extended, letter)) return;
  const QString l(letter);
  if (extended)
    drv::WriteComm(("DB" + l + HexDigits(address, 8) + HexDigits(count, 4)).toLatin1());
  else
    drv::WriteComm(("DB" + l + HexDigits(address, 4) + HexDigits(count, 4)).toLatin1().left(11));
}

void ReadDumpF(QChar letter) {
  quint32 address = 0, count = 0;
  bool extended = false;
  if (!askRequest(address, count, extended, letter)) return;
  if (!OpenFileDialog(WorkFile, 4, true)) return;
  if (extended)
    ReadDumperLong(letter, address, true, int(count));
  else
    ReadDumper(letter, quint16(address % 65536), true, quint16(count));
}

void ReadDumper(QChar letter, quint16 address, bool closeWhenDone, quint16 count) {
  uploadWindow("UH" + QString(letter) + HexDigits(address, 4) + HexDigits(count, 4) + u'\n', letter, address,
               count, closeWhenDone);
}

void ReadDumperLong(QChar letter, quint32 address, bool closeWhenDone, int count) {
  uploadWindow("UH" + QString(letter) + HexDigits(address, 8) + HexDigits(count % 65536, 4) + u'\n', letter,
               address, count, closeWhenDone);
}

void HexLoad() {
  if (!OpenFileDialog(WorkFile, 4, false)) return;
  FindString("LH", QLatin1String(kCaptureMarker));
  Monitor.Loading = true;  // the file is read, not captured into
  QByteArray block;
  do {
    block = WorkFile.read(kLoadBlock);
    if (block.isEmpty()) break;
  } while (drv::WriteComm(block) >= block.size());
  WorkFile.close();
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

void N47Click() {
  if (Form20) Form20->showTerminal();
}

void N46Click() {
  const int rc = SwitchToMonitor();
  CheckDllResult();
  if (rc == 0) N47Click();
}
