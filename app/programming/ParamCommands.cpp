#include "ParamCommands.h"

#include "Command.h"
#include "Helpers.h"
#include "Numbers.h"
#include "IniRdWr.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit22.h"
#include "Unit24.h"
#include "Unit25.h"

void N81Click() {
  FillParamsDialog(true);
  TForm24& f = *Form24;
  f.setProperty("helpContext", 604);
  std::optional<quint16> wait;
  for (;;) {
    if (ui::exec(f) != mrOk) return;
    wait = f.slipTime();
    if (wait) break;
    // the dialog again, with what the user typed
    ui::error(QStringLiteral("Не корректно введен т/а ожидания слипа!"));
  }
  UseInfo.SlipTim = *wait;
  UseInfo.DocParam = f.docParam();
  CommandOk(drv::call(::SetParamDoc, int(UseInfo.DocParam), int(UseInfo.DocParam1), int(UseInfo.SlipTim)));
}

void N82Click() {
  if (!CommandOk(drv::call(::GetParamDoc))) return;
  UseInfo.DocParam = drv::GetFldWord(ans::GetParamDoc::docParam);
  UseInfo.DocParam1 = drv::GetFldWord(ans::GetParamDoc::docParam1);
  UseInfo.SlipTim = drv::GetFldWord(ans::GetParamDoc::slipTime);
  FillParamsDialog(false);
  Form24->setProperty("helpContext", 605);
  ui::exec(*Form24);
}

void N78Click() {
  TForm22& f = *Form22;
  f.setWindowTitle(QStringLiteral("Установка параметров денежного ящика"));
  f.showPulses(UseInfo.DrawOn, UseInfo.DrawOff);
  // each pulse is stored as soon as it converts
  const int result =
      ExecUntilConverted(f, [&] { return f.storePulses(UseInfo.DrawOn, UseInfo.DrawOff); });
  if (result != mrOk) return;
  CommandOk(drv::call(::SetDrawerParam, int(UseInfo.DrawOn), int(UseInfo.DrawOff), int(UseInfo.DocParam)));
}

void N79Click() {
  CommandAnswer(drv::call(::GetDrawerParam), "TForm96", ans::GetDrawerParam::onPulse);
}

void N80Click() {
  // as it stands: no time prefix, no conversion, no split, no selection
  ProtocolLines().append(QStringLiteral(">открытие денежного ящика Hex[05]"));
  CommandOk(drv::call(::CashDriverOpen));
}
