#include "ServiceCentreCommands.h"

#include "Command.h"
#include "IniRdWr.h"
#include "Monitor.h"
#include "Ui.h"
#include "Unit19.h"

void NSertClick() {
  TForm19& f = *Form19;
  f.showSerial(UseInfo.SerNo);
  if (ui::exec(f) != mrOk) return;
  UseInfo.SerNo = f.serial();
  if (!ui::confirm(QStringLiteral("Вы проводите сертификацию ККМ.\nСерийный номер ККМ:") +
                   f.serial() + QStringLiteral("\nПродолжить операцию?")))
    return;
  drv::call(::Sertification, UseInfo.SerNo.str());
  CheckDllResult();
}

namespace {

// A step's error, with the link's message when the link failed.
void stepFailed(const QString& text) {
  ui::error(Monitor.LinkError.isEmpty() ? text : text + u'\n' + Monitor.LinkError);
}

}  // namespace

// Each wait runs the receive pump in the wait window and ends at the
// register's answer, at Esc or "&Прервать", or, when the register stays
// silent, after kMonitorAnswerLimitMs with the step's error. With the link
// closed nothing is sent and that is said at once.
void N97Click() {
  const QString clockFailed = QStringLiteral("Не прошла установка системного времени!");
  Monitor.CurrentLine.clear();
  Monitor.Done = false;
  Monitor.Capture = false;
  if (!ui::confirm(QStringLiteral("Перемычка на фискальной плате установлена?"))) return;
  if (!MonitorLinkOpen()) {
    stepFailed(clockFailed);
    return;
  }
  if (!SystemDateTime()) return;
  if (!WaitMonitorAnswer(kMonitorAnswerLimitMs)) {
    stepFailed(clockFailed);
    return;
  }
  ActivKKM(QByteArrayLiteral("HC0\r0\r"));
  if (!WaitMonitorAnswer(kMonitorAnswerLimitMs))
    stepFailed(QStringLiteral("Не прошла реинициализация контрольной памяти!"));
  else
    ui::warning(QStringLiteral("Реинициализация контрольной памяти проведена!"));
}
