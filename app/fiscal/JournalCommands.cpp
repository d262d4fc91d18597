#include "JournalCommands.h"

#include "Command.h"
#include "EklzCommands.h"
#include "FiscalCommands.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "InspectorSection.h"
#include "MainDef.h"
#include "Numbers.h"
#include "Ui.h"
#include "Unit117.h"
#include "Unit135.h"

#include <optional>

namespace {

const AnswerLayout kAnswers[] = {
    {.name = "TForm119",
     .caption = "Состояние архива СКЛ",
     .button = "&Выйти",
     .groups = {{nullptr, {"Всего страниц", "Испорченных блоков", "Текущая страница"}}},
     .bold = true},
};

// The answer fields of GetEJParam.
constexpr int kPagesField = ans::GetEJParam::pages, kBadBlocksField = ans::GetEJParam::badBlocks,
              kCurrentPageField = ans::GetEJParam::currentPage;

// A shift or document number in TForm100, sent as its low 16 bits.
bool askWord(const QString& label, quint16& into) {
  qint32 n = 0;
  if (!AskNumber(label, 0, [&](const QString& t) { return ConvertNumber(t, n); })) return false;
  into = quint16(n);
  return true;
}

// TForm117 for the numbers, the date box hidden and its label too
// (hideLabel) or blanked: both converted into Num1 and Num2, then the report;
// restore shows the date row again once they converted.
void numberReport(bool hideLabel, bool restore) {
  TForm117& f = *Form117;
  f.hideDate(hideLabel);
  const bool ok = f.askInterval(QStringLiteral("Номера док."), QString::number(UseInfo.Num1),
                                QString::number(UseInfo.Num2), [](const QString& t, bool first) {
                                  qint32 n = 0;
                                  if (!ConvertNumber(t, n)) return false;
                                  (first ? UseInfo.Num1 : UseInfo.Num2) = quint16(n);
                                  return true;
                                });
  if (!ok) return;
  if (restore) f.restoreDate();
  RunLongReport(::EJNoReport, int(UseInfo.Num1), int(UseInfo.Num2));
}

}  // namespace

const std::span<const AnswerLayout> kJournalAnswers(kAnswers);

void N29Click() { CommandOk(drv::call(::PrintEjournal)); }

void N5Click() {
  bool empty = false;
  qint32 shift = 0;
  if (!AskNumber(QStringLiteral("Номер смены"), 0, [&](const QString& t) {
        // An empty box is a valid answer here and prints through EJPrint, without a number; "12"
        // goes to EJPrintEx as 12. The flag is set anew at each attempt, so an earlier empty text
        // does not count.
        empty = t.isEmpty();
        return empty || ConvertNumber(t, shift);
      }))
    return;
  if (empty)
    RunLongReport(::EJPrint);
  else
    RunLongReport(::EJPrintEx, int(shift));
}

void N25Click() { RunLongReport(::EJPrint); }

void EJTimeReportDialog(bool withDate) {
  TForm117& f = *Form117;
  f.showDate(QStringLiteral("Дата(") + ShortDatePattern() + u')',
             withDate ? std::optional(ShortDateText(UseInfo.Date1)) : std::nullopt);
  const bool ok = f.askWithDate(
      QStringLiteral("Время(") + ShortTimePattern() + u')', ShortTimeText(UseInfo.Time1),
      ShortTimeText(UseInfo.Time2),
      [](const QString& t, bool first) {
        const auto time = ParseShortTime(t);
        if (time) (first ? UseInfo.Time1 : UseInfo.Time2) = TimeValue(*time);
        return time.has_value();
      },
      [](const QString& t) {
        const auto d = ParseShortDate(t);
        if (d) UseInfo.Date1 = DateValue(*d);
        return d.has_value();
      });
  if (!ok) return;
  const QString first = TimeToHhnn(UseInfo.Time1), last = TimeToHhnn(UseInfo.Time2);
  if (f.date().isEmpty())
    RunLongReport(::EJTimeReport, first, last);
  else
    RunLongReport(::EJDateTimeReport, first, last, DateToDdmmyy(UseInfo.Date1));
}

void N34Click() { EJTimeReportDialog(true); }

void N11Click() {
  TForm117& f = *Form117;
  f.setDateReadOnly(true);
  EJTimeReportDialog(false);
  f.setDateReadOnly(false);
}

void N107Click() { numberReport(false, false); }

void N106Click() { numberReport(true, true); }

void N105aClick() {
  qint32 n = 0;
  if (!Form135->askNumber([&](const QString& t) { return ConvertNumber(t, n); })) return;
  CommandOk(drv::call(::EJNoDoc, int(quint16(n))));
}

void N19Click() {
  quint16 n = 0;
  if (!askWord(QStringLiteral("Номер документа"), n)) return;
  CommandOk(drv::call(::EJNoDoc, int(n)));
}

void N110Click() {
  quint16 shift = 0;
  if (!askWord(QStringLiteral("Номер смены"), shift)) return;
  CommandOk(drv::call(::EJZreport, int(shift)));
}

void N21Click() { CommandOk(drv::call(::EJErase)); }

void N930Click() {
  if (!CommandOk(drv::call(::GetEJParam))) return;
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm119"));
  if (!w) return;
  // the count the register gives, also beyond a word; no count is no window
  const auto badBlocks =
      ParseDecimalIn(drv::GetFldStr(kBadBlocksField), 0, std::numeric_limits<qint64>::max());
  if (!badBlocks) {
    ShowAnswerFormatError();
    return;
  }
  w->setValue(0, drv::GetFldStr(kPagesField));
  w->setValue(1, QString::number(*badBlocks));
  w->setValue(2, drv::GetFldStr(kCurrentPageField));
  ui::exec(*w);
}

void N113Click() {
  QString page;
  if (!AskNumber(QStringLiteral("Номер страницы"), 0, [&](const QString& t) {
        // page takes the text before the check, but it is used only after a text has been
        // accepted. The driver gets it as typed, so "007" keeps its zeros.
        page = t;
        return IsTypedNumber(t, std::numeric_limits<qint32>::max());
      }))
    return;
  CommandOk(drv::call(::EJReadPageEx, page));
}
