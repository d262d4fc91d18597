#include "Finance.h"

#include "AnswerWindow.h"
#include "Connection.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Startup.h"
#include "Ui.h"
#include "Unit116.h"
#include "Unit27.h"
#include "Unit37.h"
#include "Unit48.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <iterator>

namespace {

const MenuItem kFinanceItems[] = {
    {"&Внесение денег", "N66", "Ctrl+O", true, 1001, &N66Click},
    {"Изъ&ятие денег", "N67", "Ctrl+W", true, 1002, &N67Click},
    {nullptr, nullptr},
    {"&X-отчет", "X1", "Ctrl+X", true, 1003, &X1Click},
    {"&Z-отчет", "Z1", "Ctrl+Z", true, 1004, &Z1Click},
    {nullptr, nullptr},
    {"&Электронный отчет", "N30", "Ctrl+E", true, 1005, &N30Click},
    {"&Отчет по видам оплат...", "N31", "", true, 1006, &N31Click},
    {"&Расширенный отчет", "N32", "", true, 1007, &N32Click},
    {"Запрос количества чеков", "N24", "", true, 1008, &N24Click},
};

const MenuItem kTechnicianItems[] = {
    {"&Открыть смену", "N63", "", true, 506, &N63Click},
    {"&Запрос посл.номеров", "N65", "", true, 508, &N65Click},
};

const QStringList kDocumentTypes = {"Продажа", "Сторн.продажа", "Возврат",
                                    "Сторн.возврат", "Покупка", "Сторн.покупка"};

const AnswerLayout kAnswerWindows[] = {
    {"TForm89",
     "Ответ на команду Внесение/Инкассация",
     "&Выйти",
     {{nullptr, {"Сумма наличных до операции", "Сумма наличных после операции"}}}},
    {"TForm44",
     "Последние номера документов",
     "&Выйти",
     {{nullptr,
       {"Сквозной номер последнего документа", "Номер последнего чека",
        "Номер последнего подкладного документа"}}},
     true},
    {"TForm38", "Отчет по виду оплаты", "&Возврат", {{nullptr, kDocumentTypes}}},
    {"TForm39",
     "Электронный отчет",
     "&Возврат",
     {{"Наличные", kDocumentTypes},
      {"Кредит", {"Продажа", "Сторн.продажа"}},
      {"Платежная карта", {"Продажа", "Сторн.продажа"}},
      {"Итого",
       {"Продажа", "в т.ч.тара", "Сторн.продажа", "в т.ч.тара", "Возврат тары",
        "Сторн.возвр.тары"}},
      {"Касса", {"Подкрепление", "Инкассация", "Сумма"}}}},
    {"TForm40",
     "Расширенный электронный отчет",
     "&Возврат",
     {{"Итого", kDocumentTypes},
      {"В т.ч.тара", kDocumentTypes},
      {"Касса", {"Подкрепление", "Инкассация", "Сумма"}},
      {"Нарастающий итог", {"Продажа", "Возврат", "Покупка"}}}},
};

// GetCounters: the names of fields 5 to 18.
constexpr int kFirstCounterField = 5;
const char* const kCounterNames[] = {
    "ОФОРМЛЕНО ДОКУМЕНТОВ:",
    "В Т.Ч. ЧЕКОВ:",
    "В Т.Ч. АННУЛ. ЧЕКОВ:",
    "В Т.Ч. ПОДКЛ. ДОКУМЕНТОВ:",
    "В Т.Ч. АННУЛ. ПОДКЛ. ДОКУМЕНТОВ:",
    "В Т.Ч. ПРОИЗВ. ДОК. ЧЕК. ЛЕНТА:",
    "В Т.Ч. ПОДКЛ. ПРОИЗВ. ДОК.:",
    "ПРОДАЖА",
    "СТОРН. ПРОДАЖА",
    "ВОЗВРАТ",
    "ПОКУПКА",
    "СТОРН. ПОКУПКА",
    "ВНЕСЕНИЕ",
    "ИНКАССАЦИЯ",
};
constexpr int kCounterLineLength = 40;

// A command whose answer fields from 5 fill an answer window.
void showAnswerOf(int rc, const char* window) {
  CheckDllResult();
  if (rc == 0) AnswerForm(QString::fromLatin1(window))->showAnswer(5);
}

// X and Z reports run under the long time-out pair; the normal pair is set
// again whatever the outcome.
void RunLongReport(int (*report)()) {
  const ScopedTimeouts longPair(RXmax, TXmax);
  drv::call(report);
  CheckDllResult();
}

}  // namespace

void RegisterFinance() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm37>("TForm37");
  RegisterForm<TForm48>("TForm48");
  RegisterForm<TForm27>("TForm27");
  RegisterForm<TForm116>("TForm116");
  RegisterAnswerWindows(kAnswerWindows);
  RegisterMenuItems(MenuFinance, kFinanceItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}

void CashInOut(bool cashIn) {
  TForm48& f = *Form48;
  f.setProperty("helpContext", cashIn ? 1001 : 1002);
  LineToMemo(*f.Memo1, UseInfo.AdditCash);
  for (;;) {
    if (ui::exec(f) != mrOk) return;
    if (!f.Edit1->text().isEmpty()) break;
    ui::warning(QStringLiteral("Сумма не введена!"));
  }
  UseInfo.CashSum = f.Edit1->text();
  const QString lines = MemoToLine(*f.Memo1);
  const int rc = drv::call(cashIn ? ::ToCashEx : ::FromCashEx, UseInfo.CashSum.str(), lines);
  showAnswerOf(rc, "TForm89");
}

void N66Click() { CashInOut(true); }
void N67Click() { CashInOut(false); }

void X1Click() { RunLongReport(::XReport); }
void Z1Click() { RunLongReport(::ShiftClose); }
void Z2Click() { RunLongReport(::ShiftCloseEx); }

void N63Click() {
  TForm27& f = *Form27;
  f.Memo1->clear();
  LineToMemo(*f.Memo1, UseInfo.AdditShift);
  if (ui::exec(f) != mrOk) return;
  drv::call(::ShiftOpen, MemoToLine(*f.Memo1));
  CheckDllResult();
}

void FRS1Click() { ui::exec(*Form27); }

void N65Click() { showAnswerOf(drv::call(::GetNumbers), "TForm44"); }
void N30Click() { showAnswerOf(drv::call(::GetMony), "TForm39"); }
void N32Click() { showAnswerOf(drv::call(::GetEReport, 55, 0), "TForm40"); }

void N31Click() {
  TForm37& f = *Form37;
  f.setWindowTitle(QStringLiteral("Отчет по виду платежа"));
  int index = 0;
  if (!f.execForIndex(index)) return;
  const int rc = drv::call(::GetEReport, 54, index);
  CheckDllResult();
  if (rc != 0) return;
  AnswerWindow& answer = *AnswerForm(QStringLiteral("TForm38"));
  answer.setWindowTitle(QStringLiteral("Отчет по виду оплаты (") + f.Edit4->text() +
                        QStringLiteral(")"));
  answer.showAnswer(5);
}

QString CounterName(int field) {
  const int i = field - kFirstCounterField;
  if (i >= 0 && i < int(std::size(kCounterNames))) return QString::fromUtf8(kCounterNames[i]);
  return QStringLiteral("ПОЛЕ ") + QString::number(field);
}

QString CounterLine(const QString& name, quint16 value) {
  return JoinPadded(name, QString::number(value), kCounterLineLength - 1);
}

void N24Click() {
  const int rc = drv::call(::GetCounters);
  CheckDllResult();
  if (rc != 0) return;
  QStringList lines;
  const int count = drv::GetFldsCount();
  for (int i = kFirstCounterField; i < count; ++i)
    lines << CounterLine(CounterName(i), drv::GetFldWord(i));
  TForm116& f = *Form116;
  f.setList(QStringLiteral("Количество чеков в смене"), lines);
  ui::exec(f);
}
