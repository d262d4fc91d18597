#include "ParamCommands.h"

#include "Helpers.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit22.h"
#include "Unit24.h"
#include "Unit25.h"

#include <QLineEdit>
#include <limits>

const AnswerLayout kDrawerAnswer = {
    "TForm96",
    "Параметры денежного ящика",
    "&Выйти",
    {{nullptr, {QStringLiteral("Длина On-импульса"), QStringLiteral("Длина Off-импульса")}}},
};

namespace {

// A decimal integer of 32 bits, of which the low 8 are kept.
bool convertPulse(const QLineEdit& edit, quint8& into) {
  const auto n = ParseDecimal(edit.text());
  if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
    return false;
  into = quint8(*n);
  return true;
}

}  // namespace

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
  drv::call(::SetParamDoc, int(UseInfo.DocParam), int(UseInfo.DocParam1), int(UseInfo.SlipTim));
  CheckDllResult();
}

void N82Click() {
  const int rc = drv::call(::GetParamDoc);
  CheckDllResult();
  if (rc != 0) return;
  UseInfo.DocParam = drv::GetFldWord(5);
  UseInfo.DocParam1 = drv::GetFldWord(6);
  UseInfo.SlipTim = drv::GetFldWord(7);
  FillParamsDialog(false);
  Form24->setProperty("helpContext", 605);
  ui::exec(*Form24);
}

void N78Click() {
  TForm22& f = *Form22;
  f.setWindowTitle(QStringLiteral("Установка параметров денежного ящика"));
  f.Edit1->setText(QString::number(UseInfo.DrawOn));
  f.Edit2->setText(QString::number(UseInfo.DrawOff));
  // each pulse is stored as soon as it converts
  const int result = ExecUntilConverted(f, [&] {
    return convertPulse(*f.Edit1, UseInfo.DrawOn) && convertPulse(*f.Edit2, UseInfo.DrawOff);
  });
  if (result != mrOk) return;
  drv::call(::SetDrawerParam, int(UseInfo.DrawOn), int(UseInfo.DrawOff), int(UseInfo.DocParam));
  CheckDllResult();
}

void N79Click() {
  const int rc = drv::call(::GetDrawerParam);
  CheckDllResult();
  if (rc != 0) return;
  if (AnswerWindow* w = AnswerForm(QString::fromLatin1(kDrawerAnswer.name))) w->showAnswer(5);
}

void N80Click() {
  // as it stands: no time prefix, no conversion, no split, no selection
  ProtocolLines().append(QStringLiteral(">открытие денежного ящика Hex[05]"));
  drv::call(::CashDriverOpen);
  CheckDllResult();
}
