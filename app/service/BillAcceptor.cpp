#include "BillAcceptor.h"

#include "Bills.h"
#include "Command.h"
#include "Helpers.h"
#include "Ui.h"
#include "Unit51.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <iterator>

bool AcceptRunning = false;

namespace {

struct BillCommand {
  const char* caption;
  quint8 code;
};
// The order is that of the radio buttons, and the codes have gaps, so a button's index is not its
// code: index 3 is Stack with code 5.
constexpr BillCommand kCommands[] = {
    {"Reset", 0}, {"Status", 1},   {"Poll", 3}, {"Stack", 5},    {"Return", 6},
    {"Identify", 7}, {"Hold", 8}, {"Ack", 10}, {"Запрос", 11},
};

constexpr quint8 kPoll = 3, kStack = 5, kAck = 10, kQuery = 11;
enum : int { kEscrow = 0x80, kStacked = 0x81, kReturned = 0x82 };

// How long RunBillAcceptorWait tries, and its pause after a failed try.
constexpr int kWaitMs = 2000;
constexpr int kRetryPauseMs = 20;

bool SetBillTypes(quint8 mask, qint32 limit) { return CommandOk(drv::call(::SetBillType, mask, limit)); }

}  // namespace

QStringList BillCommandCaptions() {
  QStringList captions;
  for (const auto& c : kCommands) captions << QString::fromUtf8(c.caption);
  return captions;
}

quint16 RunBillAcceptorWait(quint8 code) {
  QElapsedTimer clock;
  clock.start();
  // The call is made at least once, and the time is checked after a failure, so a slow last call
  // can run past the limit. The caller is not told whether the wait succeeded or was given up.
  while (drv::call(::RunBillAcceptor, code) != 0 && clock.elapsed() < kWaitMs)
    QThread::msleep(kRetryPauseMs);
  return code == kPoll ? drv::GetFldWord(5) : 0;
}

void N26Click() { ui::exec(*Form51); }

void SetAcceptorModeClick() {
  const TForm51& f = *Form51;
  if (f.port() < 0) {
    ui::warning(QStringLiteral("Не введен номер порта! Проверьте ввод."));
    return;
  }
  CommandOk(drv::call(::SetBillAcceptor, quint8(f.changeMode()), qint32(f.port())));
}

void SetBillTypesClick() {
  const TForm51& f = *Form51;
  const auto limit = f.limit();
  if (!limit) {
    ShowConvertError();
    return;
  }
  SetBillTypes(f.billMask(), *limit);
}

void ForbidBillsClick() { SetBillTypes(0, 0); }

void SendAcceptorCommandClick() {
  const int index = Form51->command();
  if (index < 0 || index >= int(std::size(kCommands))) return;
  const quint8 code = kCommands[index].code;
  const int rc = drv::call(::RunBillAcceptor, code);
  CommandOk(rc);
  if (code == kQuery && rc == 0)
    ui::warning(QStringLiteral("Принято купюр на сумму -") + drv::GetFldStr(5));
}

void StartAcceptingClick() {
  if (AcceptRunning) return;  // the loop of an earlier press still runs
  TForm51& f = *Form51;
  qint64 total = 0;
  AcceptRunning = true;
  const drv::KeepInput keepStop;  // "Стоп" is read between the polls
  f.showTotal(0);
  SetBillTypes(255, 5000);
  while (AcceptRunning) {
    const quint16 w = RunBillAcceptorWait(kPoll);
    const int state = w & 0xFF, bill = w >> 8;
    if (state == kEscrow) {
      RunBillAcceptorWait(kStack);
      CheckDllResult();
      total += BillValue(bill);
      f.showTotal(total);
    } else if (state == kStacked || state == kReturned) {
      RunBillAcceptorWait(kAck);
      CheckDllResult();
    }
    QCoreApplication::processEvents();
  }
  SetBillTypes(0, 0);
}

void StopAcceptingClick() { AcceptRunning = false; }
