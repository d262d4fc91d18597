#include "FiscalCommands.h"

#include "Command.h"
#include "Connection.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "InspectorSection.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit16.h"

#include <utility>

const AnswerLayout kFiscalReportAnswer = {.name = "TForm78",
                                          .caption = "Ответ на команду фискального отчета",
                                          .button = "&Выйти",
                                          .groups = {{nullptr,
                                                      {QStringLiteral("Сумма продаж за период"),
                                                       QStringLiteral("Сумма покупок за период")}}},
                                          .bold = true};

namespace {

// Report kind byte.
int reportKind(bool full) { return full ? 1 : 0; }

// The report time-out pair.
constexpr int kReportAnswerSec = 1;
constexpr int kReportSendSec = 2;

// Shows the report dialog until its values convert: after OK the question,
// then the password is stored and convert() stores the interval. False when
// the user cancels or declines.
bool AskReport(FiscalReportDialog& dialog, const std::function<bool()>& convert) {
  bool declined = false;
  const int result = ExecUntilConverted(dialog, [&] {
    if (!ui::confirm(QStringLiteral("Вы запрашиваете фискальные данные\n"
                                    "Если пароль указан не правильно, могут быть проблемы!\n"
                                    "Продолжить операцию?"))) {
      declined = true;
      return true;
    }
    UseInfo.InspPsw = dialog.password();
    return convert();
  });
  return result == mrOk && !declined;
}

// The report under the report pair. Shows the answer when the register
// reports success.
template <class... Args>
void RunReport(bool full, int (*report)(Args...), auto&&... args) {
  const int rc = RunUnderReportPair([&] {
    return drv::call(report, reportKind(full), UseInfo.InspPsw.str(),
                     std::forward<decltype(args)>(args)...);
  });
  if (rc == 0) ShowFiscalReportAnswer();
}

// A decimal integer of 32 bits, of which the low 16 are kept.
bool convertNumber(const QString& text, quint16& into) {
  const auto n = ParseInt32(text);
  if (!n) return false;
  into = quint16(*n);
  return true;
}

bool convertDate(const QString& text, QDateTime& into) {
  const auto d = ParseShortDate(text);
  if (d) into = DateValue(*d);
  return d.has_value();
}

}  // namespace

int RunUnderReportPair(const std::function<int()>& call) {
  ScopedTimeouts timeouts(kReportAnswerSec, kReportSendSec);
  const int rc = call();
  CommandOk(rc);
  return rc;
}

// The century is dropped: 2 January 2003 gives "020103". Upper-case MM is the month, while the
// lower-case mm in TimeToHhnn is the minutes.
QString DateToDdmmyy(const QDateTime& value) { return value.date().toString(u"ddMMyy"); }

QString TimeToHhnn(const QDateTime& value) { return value.time().toString(u"HHmm"); }

void N59Click() {
  TForm14& f = *Form14;
  f.clearInputs();
  for (;;) {
    if (ui::exec(f) != mrOk) return;
    if (f.passwordConfirmed()) break;
    ui::error(QStringLiteral("Не правильно введен пароль. Повторите ввод!"));
  }
  const RegistrationInput in = f.input();
  const std::pair<const char*, QString> shown[] = {
      {"Рег. номер:", in.regNo},
      {"ИНН:", in.inn},
      {"КПП:", in.kpp},
  };
  QStringList question{QStringLiteral("Вы проводите регистрацию ККМ"),
                       QStringLiteral("со следующими параметрами:")};
  for (const auto& [label, value] : shown)
    question << QString::fromUtf8(label) + u'\t' + value;  // in columns
  question << QStringLiteral("Продолжить операцию?");
  if (!ui::confirm(question.join(u'\n'))) return;

  UseInfo.InspPsw = in.newPassword;
  UseInfo.RegNo = in.regNo;
  UseInfo.INN = in.inn;
  UseInfo.KPP = in.kpp;
  drv::call(::FiscalizationNew, in.oldPassword, UseInfo.InspPsw.str(), UseInfo.RegNo.str(),
            UseInfo.INN.str(), UseInfo.KPP.str(), in.group, in.purchaseTotals);
  CheckDllResult();
}

void FiscalReportByDate(bool full) {
  TForm15& f = *Form15;
  f.prepare(full ? 1103 : 1102);
  f.setDatePattern(ShortDatePattern());
  const bool go = AskReport(f, [&] {
    return convertDate(f.firstValue(), UseInfo.Date1) && convertDate(f.lastValue(), UseInfo.Date2);
  });
  if (!go) return;
  RunReport(full, ::GetDateReport, DateToDdmmyy(UseInfo.Date1), DateToDdmmyy(UseInfo.Date2));
}

void FiscalReportByNumber(bool full) {
  TForm16& f = *Form16;
  f.prepare(full ? 1105 : 1104);
  const bool go = AskReport(f, [&] {
    return convertNumber(f.firstValue(), UseInfo.Num1) &&
           convertNumber(f.lastValue(), UseInfo.Num2);
  });
  if (!go) return;
  RunReport(full, ::GetNumReport, int(UseInfo.Num1), int(UseInfo.Num2));
}

void ShowFiscalReportAnswer() {
  ShowAnswerWindow(kFiscalReportAnswer.name, ans::GetDateReport::sales);
}

void N73Click() { FiscalReportByDate(false); }
void N84Click() { FiscalReportByDate(true); }
void N61Click() { FiscalReportByNumber(false); }
void N87Click() { FiscalReportByNumber(true); }
