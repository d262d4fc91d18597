#include "EklzCommands.h"

#include "FiscalCommands.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "InspectorSection.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit100.h"
#include "Unit116.h"
#include "Unit37.h"
#include "Unit98.h"

namespace {

const AnswerLayout kAnswers[] = {
    {.name = "TForm118",
     .caption = "Последний номер КПК",
     .button = "&Выйти",
     .groups = {{nullptr, {"Номер КПК"}}},
     .bold = true},
    {.name = "TForm121",
     .caption = "Суммы коррекций из ЭКЛЗ",
     .button = "&Выйти",
     .groups = {{nullptr,
                 {"Коррекция продаж", "Коррекция покупок", "Коррекция возврата",
                  "Коррекция возвр. покупок"}}},
     .bold = true},
};

// GRunCommand codes of the correction sums and their reset.
constexpr int kCorrectionsCode = 10;
constexpr int kResetCorrectionsCode = 11;
// The largest check code number.
constexpr qint32 kMaxKpk = 99999999;
// The first answer field of the lines of a document.
constexpr int kFirstLineField = ans::GetLastDoc::lines;

// A check code number typed into TForm100; empty when the user cancels.
QString askKpk(int helpContext, qint32 max) {
  // The lambda copies the text at each attempt, so after OK kpk holds the accepted one.
  // IsTypedNumber refuses an empty text, which leaves the empty result free to mean a cancel.
  QString kpk;
  const bool ok = AskNumber(QStringLiteral("Номер КПК"), helpContext, [&](const QString& text) {
    kpk = text;
    return IsTypedNumber(text, max);
  });
  return ok ? kpk : QString();
}

// The EKLZ report dialog: title, the two values, until convert takes both
// (its flag: the first box).
bool askInterval(int helpContext, const QString& title, const QString& first, const QString& last,
                 const std::function<bool(const QString&, bool)>& convert) {
  Form98->setProperty("helpContext", helpContext);
  return Form98->askInterval(title, first, last, convert);
}

}  // namespace

const std::span<const AnswerLayout> kEklzAnswers(kAnswers);

// n keeps its old value when the text does not convert.
bool ConvertNumber(const QString& text, qint32& n) {
  const auto v = ParseInt32(text);
  if (v) n = *v;
  return v.has_value();
}

bool IsTypedNumber(const QString& text, qint32 max) {
  qint32 n = 0;
  const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= u'0' && c <= u'9';
  });
  // With max 99999999, "00000042" passes, "100000000" fails on max, and "+42" fails on its sign
  // before any conversion. The digit test also rules out negative numbers, so no lower bound is
  // checked here.
  return digits && ConvertNumber(text, n) && n <= max;
}

bool AskNumber(const QString& label, int helpContext,
               const std::function<bool(const QString&)>& convert) {
  if (helpContext) Form100->setProperty("helpContext", helpContext);
  return Form100->askNumber(label, convert);
}

void N131Click() {
  drv::call(::EKLActivization);
  CheckDllResult();
}

void N146Click() {
  drv::call(::EKLActivizationReport);
  CheckDllResult();
}

void N142Click() {
  // Yes to the first question, then an explicit No to the second; Enter on
  // the second one's default "Да", Esc or its close box leave the archive open.
  if (!ui::confirm(QStringLiteral("Вы закрываете архив ЭКЛЗ! Продолжить операцию?"))) return;
  if (!ui::onlyNoGoesOn(QStringLiteral("Вы закрываете архив ЭКЛЗ! Вы изменили свое решение?")))
    return;
  drv::call(::EKLClose);
  CheckDllResult();
}

void N23Click() {
  const int rc = drv::call(::GetLastKPK);
  CheckDllResult();
  if (rc == 0) AnswerForm(QStringLiteral("TForm118"))->showAnswer(ans::GetLastKPK::kpk);
}

void N128Click() {
  const QString pattern = ShortDatePattern();
  QDate first, last;
  const bool ok =
      askInterval(1206, QStringLiteral("Дата(") + pattern + u')', ShortDateText(UseInfo.Date1),
                  ShortDateText(UseInfo.Date2), [&](const QString& text, bool isFirst) {
                    const auto d = ParseShortDate(text);
                    if (d) (isFirst ? first : last) = *d;
                    return d.has_value();
                  });
  if (!ok) return;
  UseInfo.Date1 = DateValue(first);
  UseInfo.Date2 = DateValue(last);
  RunLongReport(::EKLShiftsDateReport, Form98->reportKind(), DateToDdmmyy(UseInfo.Date1),
                DateToDdmmyy(UseInfo.Date2));
}

void N129Click() {
  qint32 first = 0, last = 0;
  const bool ok =
      askInterval(1207, QStringLiteral("  Номера смен  "), QString::number(UseInfo.Num1),
                  QString::number(UseInfo.Num2), [&](const QString& text, bool isFirst) {
                    return ConvertNumber(text, isFirst ? first : last);
                  });
  if (!ok) return;
  UseInfo.Num1 = quint16(first);
  UseInfo.Num2 = quint16(last);
  RunLongReport(::EKLShiftsNumReport, Form98->reportKind(), int(UseInfo.Num1), int(UseInfo.Num2));
}

void N147Click() {
  qint32 shift = 0;
  if (!AskNumber(QStringLiteral("Номер смены"), 1204,
                 [&](const QString& t) { return ConvertNumber(t, shift); }))
    return;
  // The shift is cut to 16 bits for this call, so 65537 asks for shift 1; N133Click passes the
  // whole 32-bit number to its report.
  drv::call(::EKLEJournalTotal, int(quint16(shift)));
  CheckDllResult();
}

void N133Click() {
  qint32 shift = 0;
  if (!AskNumber(QStringLiteral("Номер смены"), 1205,
                 [&](const QString& t) { return ConvertNumber(t, shift); }))
    return;
  RunLongReport(::EKLEJournalReport, int(shift));
}

void N130Click() {
  // The driver gets the text itself, not a number made from it, so leading zeros are sent as
  // typed.
  const QString kpk = askKpk(1208, kMaxKpk);
  if (kpk.isEmpty()) return;
  drv::call(::EKLKPKReport, kpk);
  CheckDllResult();
}

void N35Click() {
  const QString kpk = askKpk(0, std::numeric_limits<qint32>::max());
  if (kpk.isEmpty()) return;
  const int rc = drv::call(::GetLastDoc, kpk);
  CheckDllResult();
  if (rc != 0) return;
  QStringList lines;
  // Fields below kFirstLineField are left out of the list: a count of 8 gives fields 5, 6 and 7.
  // With a count of 5 or less the list is empty, and the window opens all the same.
  const int count = drv::GetFldsCount();
  for (int i = kFirstLineField; i < count; ++i) lines << drv::GetFldStr(i);
  TForm116& f = *Form116;
  f.setList(QStringLiteral("Документ по номеру КПК из ЭКЛЗ"), lines);
  ui::exec(f);
}

void N1Click() {
  const int rc = drv::GRunCommand(kCorrectionsCode, {});
  if (rc == 0) AnswerForm(QStringLiteral("TForm121"))->showAnswer(ans::EklzCorrections::sales);
  CheckDllResult();
}

void N109Click() {
  TForm37& f = *Form37;
  f.setWindowTitle(QStringLiteral("Вид платежа для коррекций"));
  int payment = 0;
  if (!f.execForIndex(payment)) return;
  // The argument of the command is a single byte, the low 8 bits of the chosen index: index 2 is
  // sent as the one byte 0x02.
  drv::GRunCommand(kResetCorrectionsCode, QByteArray(1, char(payment & 0xFF)));
  CheckDllResult();
}
