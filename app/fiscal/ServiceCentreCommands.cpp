#include "ServiceCentreCommands.h"

#include "Command.h"
#include "IniRdWr.h"
#include "Monitor.h"
#include "Ui.h"
#include "Unit19.h"

#include <QLineEdit>

void NSertClick() {
  TForm19& f = *Form19;
  f.Edit3->setText(UseInfo.SerNo);
  if (ui::exec(f) != mrOk) return;
  UseInfo.SerNo = f.Edit3->text();
  if (!ui::confirm(QStringLiteral("Вы проводите сертификацию ККМ.\nСерийный номер ККМ:") + f.Edit3->text() +
                   QStringLiteral("\nПродолжить операцию?")))
    return;
  drv::call(::Sertification, UseInfo.SerNo.str());
  CheckDllResult();
}

// Each wait calls the receive pump directly, processing no window
// messages, and ends at the register's answer or, when it stays silent,
// after kMonitorAnswerLimitMs with the step's error.
void N97Click() {
  Monitor.CurrentLine.clear();
  Monitor.Done = false;
  Monitor.Capture = false;
  if (!ui::confirm(QStringLiteral("Перемычка на фискальной плате установлена?"))) return;
  if (!SystemDateTime()) return;
  if (!WaitMonitorAnswer(kMonitorAnswerLimitMs)) {
    ui::error(QStringLiteral("Не прошла установка системного времени!"));
    return;
  }
  ActivKKM(QByteArrayLiteral("HC0\r0\r"));
  if (!WaitMonitorAnswer(kMonitorAnswerLimitMs))
    ui::error(QStringLiteral("Не прошла реинициализация контрольной памяти!"));
  else
    ui::warning(QStringLiteral("Реинициализация контрольной памяти проведена!"));
}
