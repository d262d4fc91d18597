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

#include <QLabel>
#include <QLineEdit>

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

// TForm117 for the numbers: both converted into Num1 and Num2, then the report.
void numberReport(const std::function<void()>& beforeShow, const std::function<void()>& converted) {
  TForm117& f = *Form117;
  f.Edit1->clear();
  f.Edit3->setText(QString::number(UseInfo.Num1));
  f.Edit4->setText(QString::number(UseInfo.Num2));
  beforeShow();
  f.Label1->setText(QStringLiteral("Номера док."));
  qint32 first = 0, last = 0;
  const int result = ExecUntilConverted(f, [&] {
    if (!Converted(f.Edit3, ConvertNumber(f.Edit3->text(), first))) return false;
    UseInfo.Num1 = quint16(first);
    if (!Converted(f.Edit4, ConvertNumber(f.Edit4->text(), last))) return false;
    UseInfo.Num2 = quint16(last);
    return true;
  });
  if (result != mrOk) return;
  converted();
  RunLongReport(::EJNoReport, int(UseInfo.Num1), int(UseInfo.Num2));
}

}  // namespace

const std::span<const AnswerLayout> kJournalAnswers(kAnswers);

void N29Click() { CommandOk(drv::call(::PrintEjournal)); }

void N5Click() {
  bool empty = false;
  qint32 shift = 0;
  if (!AskNumber(QStringLiteral("Номер смены"), 0, [&](const QString& t) {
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
  f.Label1->setText(QStringLiteral("Время(") + ShortTimePattern() + u')');
  f.Label2->setText(QStringLiteral("Дата(") + ShortDatePattern() + u')');
  f.Label2->show();
  f.Edit1->show();
  if (withDate)
    f.Edit1->setText(ShortDateText(UseInfo.Date1));
  else
    f.Edit1->clear();
  f.Edit1->setEnabled(withDate);
  f.Edit3->setText(ShortTimeText(UseInfo.Time1));
  f.Edit4->setText(ShortTimeText(UseInfo.Time2));
  const int result = ExecUntilConverted(f, [&] {
    const auto t1 = ParseShortTime(f.Edit3->text());
    if (!Converted(f.Edit3, t1.has_value())) return false;
    UseInfo.Time1 = TimeValue(*t1);
    const auto t2 = ParseShortTime(f.Edit4->text());
    if (!Converted(f.Edit4, t2.has_value())) return false;
    UseInfo.Time2 = TimeValue(*t2);
    if (f.Edit1->text().isEmpty()) return true;
    const auto d = ParseShortDate(f.Edit1->text());
    if (d) UseInfo.Date1 = DateValue(*d);
    return Converted(f.Edit1, d.has_value());
  });
  if (result != mrOk) return;
  const QString first = TimeToHhnn(UseInfo.Time1), last = TimeToHhnn(UseInfo.Time2);
  if (f.Edit1->text().isEmpty())
    RunLongReport(::EJTimeReport, first, last);
  else
    RunLongReport(::EJDateTimeReport, first, last, DateToDdmmyy(UseInfo.Date1));
}

void N34Click() { EJTimeReportDialog(true); }

void N11Click() {
  TForm117& f = *Form117;
  f.Edit1->clear();
  f.Edit1->setReadOnly(true);
  EJTimeReportDialog(false);
  f.Edit1->setReadOnly(false);
}

void N107Click() {
  TForm117& f = *Form117;
  numberReport(
      [&f] {
        f.Edit1->hide();
        f.Label2->clear();
      },
      [] {});
}

void N106Click() {
  TForm117& f = *Form117;
  numberReport(
      [&f] {
        f.Edit1->hide();
        f.Label2->hide();
      },
      [&f] {
        f.Edit1->show();
        f.Label2->show();
      });
}

void N105aClick() {
  TForm135& f = *Form135;
  qint32 n = 0;
  if (ExecUntilConverted(f, [&] { return ConvertNumber(f.Edit3->text(), n); }) != mrOk) return;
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
        page = t;
        return IsTypedNumber(t, std::numeric_limits<qint32>::max());
      }))
    return;
  CommandOk(drv::call(::EJReadPageEx, page));
}
