#include "Monitor.h"

#include "Command.h"
#include "Globals.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "TerminalList.h"
#include "Ui.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit53.h"
#include "Unit83.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QFile>
#include <array>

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

constexpr int kLoadBlock = 512;

// The progress window until the end record, an interrupt, a refusal or a
// lost link; an upload that did not end well closes the file, and one that
// failed says why.
void uploadWindow(const QString& command, QChar letter, qint64 address, qint64 count, bool closeWhenDone) {
  FindString(command.toLatin1(), QLatin1String(kCaptureMarker));
  Monitor.CloseWhenDone = closeWhenDone;
  Monitor.AreaName = MonitorAreaName(letter);
  TForm53* f = Form53;
  if (!f) return;
  f->showUpload(QStringLiteral("Чтение дампа ") + Monitor.AreaName + u'(' + HexDigits(address, 4) +
                    u'-' + HexDigits(address + count, 4) + QStringLiteral(")в файл"),
                int(qMin<qint64>(count / 16 * kMonitorRecordChars, INT_MAX)));
  bool failed = MonitorExchangeFailed();
  f->setTimerHandler([f, &failed] {
    MonitorPump();
    if (!MonitorExchangeFailed()) return;
    failed = true;
    f->done(mrCancel);
  });
  if (!failed) f->execTicking();
  f->stopTicking();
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
  if (!f.area(address, count)) {
    ShowConvertError();
    return false;
  }
  extended = f.extended() && (letter == u'F' || letter == u'S');
  return true;
}

}  // namespace

// Upper and lower case letters give the same name; a letter outside the table gives an empty
// string.
QString MonitorAreaName(QChar letter) {
  const QChar up = letter.toUpper();
  for (const AreaName& a : kMonitorAreas)
    if (up == QLatin1Char(a.letter)) return QString::fromUtf8(a.name);
  return {};
}

bool SystemDateTime() {
  TForm83& f = *Form83;
  f.showClock(QDateTime::currentDateTime());
  for (;;) {
    if (ui::exec(f) != mrOk) return false;
    if (f.complete()) break;
    ui::error(QStringLiteral("Некорректно введены данные. Проверьте ввод!"));
  }
  FindString(("SCY" + f.clockText()).toLatin1(), QLatin1String(kMonitorPrompt));
  return true;
}

bool ActivKKM(const QByteArray& command) {
  FindString(command, QStringLiteral("OK"));
  return true;
}

// Sends the request without arming the matcher. The short form has 2 + 1 + 4 + 4 = 11 characters,
// the length left(11) holds it to; the extended form has an eight-digit address.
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

// WorkFile must be open before the upload starts, since the sink writes to it; cancelling either
// dialog sends nothing. The short form keeps the low 16 bits of the address, so 0x12345 becomes
// 0x2345.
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

// Loading has to be set after FindString, which clears it. A file of 1200 bytes goes out as 512,
// 512 and 176 bytes, and the next, empty read ends the loop; a short write ends it early.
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

QString TerminalListFileName() { return MakeProgramFileName(QStringLiteral("mon")); }

void JoinTerminal(TForm20& f) {
  f.onTick([] {
    if (Form53 && Form53->receivePump()) Form53->receivePump()();
  });
  QObject::connect(&f, &TForm20::typed, &f,
                   [](const QString& text) { drv::WriteComm(MonitorEncode(text)); });
  QObject::connect(&f, &TForm20::interrupted, &f, [] {
    drv::WriteComm(QByteArray(1, '\x1B'));
    Monitor.Done = true;
  });
  QObject::connect(&f, &TForm20::quitChosen, &f, [] { drv::WriteComm(QByteArrayLiteral("Q")); });
  QObject::connect(&f, &TForm20::resetChosen, &f, [] {
    ActivKKM(QByteArrayLiteral("HC"));
    ui::warning(QStringLiteral("Реинициализация ККМ проведена!"));
  });
  QObject::connect(&f, &TForm20::clockReadChosen, &f,
                   [] { drv::WriteComm(QByteArrayLiteral("SCN")); });
  QObject::connect(&f, &TForm20::clockSetChosen, &f, [] { SystemDateTime(); });
  QObject::connect(&f, &TForm20::displayChosen, &f, &ReadDump);
  QObject::connect(&f, &TForm20::uploadChosen, &f, &ReadDumpF);
  QObject::connect(&f, &TForm20::loadChosen, &f, &HexLoad);
}

void N47Click() {
  TForm20* f = Form20;
  if (!f) return;
  drv::SetCommTimeoutMs(100, 5000);
  QFile kept(TerminalListFileName());
  const bool loaded = kept.open(QIODevice::ReadOnly);  // else the list stays as it was
  if (loaded) f->setLines(TerminalListLines(kept.readAll()));
  const QStringList shown = f->lines();
  Monitor.CurrentLine = loaded && !shown.isEmpty() ? shown.last() : QString();
  f->selectLast();
  Monitor.Done = false;
  Monitor.Capture = false;
  f->execTicking();
  if (!SaveFileWhole(TerminalListFileName(), TerminalListBytes(f->lines())))
    ui::error(QStringLiteral("Ошибка записи в файл ") + TerminalListFileName());
  drv::SetCommTimeout(RXmin, TXmin);
}

void N46Click() {
  const int rc = SwitchToMonitor();
  CheckDllResult();
  if (rc == 0) N47Click();
}
