#include "Finance.h"

#include "AnswerWindow.h"
#include "Command.h"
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

#include <iterator>

namespace {

// clang-format off
const MenuItem kFinanceItems[] = {
    {.caption = "&Внесение денег", .name = "N66", .shortcut = "Ctrl+O", .helpContext = 1001,
     .slot = &N66Click},
    {.caption = "Изъ&ятие денег", .name = "N67", .shortcut = "Ctrl+W", .helpContext = 1002,
     .slot = &N67Click},
    {},
    {.caption = "&X-отчет", .name = "X1", .shortcut = "Ctrl+X", .helpContext = 1003,
     .slot = &X1Click},
    {.caption = "&Z-отчет", .name = "Z1", .shortcut = "Ctrl+Z", .helpContext = 1004,
     .slot = &Z1Click},
    {},
    {.caption = "&Электронный отчет", .name = "N30", .shortcut = "Ctrl+E", .helpContext = 1005,
     .slot = &N30Click},
    {.caption = "&Отчет по видам оплат...", .name = "N31", .helpContext = 1006, .slot = &N31Click},
    {.caption = "&Расширенный отчет", .name = "N32", .helpContext = 1007, .slot = &N32Click},
    {.caption = "Запрос количества чеков", .name = "N24", .helpContext = 1008, .slot = &N24Click},
};
// clang-format on

// clang-format off
const MenuItem kTechnicianItems[] = {
    {.caption = "&Открыть смену", .name = "N63", .helpContext = 506, .slot = &N63Click},
    {.caption = "&Запрос посл.номеров", .name = "N65", .helpContext = 508, .slot = &N65Click},
};
// clang-format on

const QStringList kDocumentTypes = {"Продажа", "Сторн.продажа", "Возврат",
                                    "Сторн.возврат", "Покупка", "Сторн.покупка"};

const AnswerLayout kAnswerWindows[] = {
    {.name = "TForm89",
     .caption = "Ответ на команду Внесение/Инкассация",
     .button = "&Выйти",
     .groups = {{nullptr, {"Сумма наличных до операции", "Сумма наличных после операции"}}}},
    {.name = "TForm44",
     .caption = "Последние номера документов",
     .button = "&Выйти",
     .groups = {{nullptr,
                 {"Сквозной номер последнего документа", "Номер последнего чека",
                  "Номер последнего подкладного документа"}}},
     .words = true},
    {.name = "TForm38",
     .caption = "Отчет по виду оплаты",
     .button = "&Возврат",
     .groups = {{nullptr, kDocumentTypes}}},
    {.name = "TForm39",
     .caption = "Электронный отчет",
     .button = "&Возврат",
     .groups = {{"Наличные", kDocumentTypes},
                {"Кредит", {"Продажа", "Сторн.продажа"}},
                {"Платежная карта", {"Продажа", "Сторн.продажа"}},
                {"Итого",
                 {"Продажа", "в т.ч.тара", "Сторн.продажа", "в т.ч.тара", "Возврат тары",
                  "Сторн.возвр.тары"}},
                {"Касса", {"Подкрепление", "Инкассация", "Сумма"}}},
     .columns = 2},
    {.name = "TForm40",
     .caption = "Расширенный электронный отчет",
     .button = "&Возврат",
     .groups = {{"Итого", kDocumentTypes},
                {"В т.ч.тара", kDocumentTypes},
                {"Касса", {"Подкрепление", "Инкассация", "Сумма"}},
                {"Нарастающий итог", {"Продажа", "Возврат", "Покупка"}}},
     .columns = 2},
};

// GetCounters: the names of its counters, from its first field on.
constexpr int kFirstCounterField = ans::GetCounters::counters;
// The position gives the field: the first name belongs to field 5 and the fourteenth to field 18.
// A name inserted in the middle shifts the labels of all later fields.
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

// X and Z reports run under the long time-out pair; the normal pair is set
// again whatever the outcome.
void RunLongReport(int (*report)()) {
  // Lasts to the end of the function, so the result is also checked under the long pair.
  const ScopedTimeouts longPair(RXmax, TXmax);
  drv::call(report);
  CheckDllResult();
}

}  // namespace

void RegisterFinance() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm37>();
  RegisterForm<TForm48>();
  RegisterForm<TForm27>();
  RegisterForm<TForm116>();
  RegisterAnswerWindows(kAnswerWindows);
  RegisterMenuItems(MenuFinance, kFinanceItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}

void CashInOut(bool cashIn) {
  TForm48& f = *Form48;
  f.setProperty("helpContext", cashIn ? 1001 : 1002);
  f.showExtraLines(UseInfo.AdditCash);
  for (;;) {
    if (ui::exec(f) != mrOk) return;
    if (!f.sum().isEmpty()) break;
    ui::warning(QStringLiteral("Сумма не введена!"));
  }
  UseInfo.CashSum = f.sum();
  const QString lines = f.extraLines();
  const int rc = drv::call(cashIn ? ::ToCashEx : ::FromCashEx, UseInfo.CashSum.str(), lines);
  CommandAnswer(rc, "TForm89", ans::ToCashEx::cashBefore);
}

void N66Click() { CashInOut(true); }
void N67Click() { CashInOut(false); }

void X1Click() { RunLongReport(::XReport); }
void Z1Click() { RunLongReport(::ShiftClose); }
void Z2Click() { RunLongReport(::ShiftCloseEx); }

void N63Click() {
  TForm27& f = *Form27;
  f.showExtraLines(UseInfo.AdditShift);
  if (ui::exec(f) != mrOk) return;
  drv::call(::ShiftOpen, f.extraLines());
  CheckDllResult();
}

void FRS1Click() { ui::exec(*Form27); }

void N65Click() { CommandAnswer(drv::call(::GetNumbers), "TForm44", ans::GetNumbers::document); }
void N30Click() { CommandAnswer(drv::call(::GetMony), "TForm39", ans::GetMony::totals); }
void N32Click() {
  CommandAnswer(drv::call(::GetEReport, 55, 0), "TForm40", ans::GetEReport::totals);
}

void N31Click() {
  TForm37& f = *Form37;
  f.setWindowTitle(QStringLiteral("Отчет по виду платежа"));
  int index = 0;
  if (!f.execForIndex(index)) return;
  if (!CommandOk(drv::call(::GetEReport, 54, index))) return;
  if (AnswerWindow* answer = AnswerForm(QStringLiteral("TForm38")))
    answer->setWindowTitle(QStringLiteral("Отчет по виду оплаты (") + f.indexText() +
                           QStringLiteral(")"));
  ShowAnswerWindow("TForm38", ans::GetEReport::totals);
}

// Field 5 gives index 0 and the first name. A field outside the list, such as 19 with index 14,
// gets the substitute "ПОЛЕ 19".
QString CounterName(int field) {
  const int i = field - kFirstCounterField;
  if (i >= 0 && i < int(std::size(kCounterNames))) return QString::fromUtf8(kCounterNames[i]);
  return QStringLiteral("ПОЛЕ ") + QString::number(field);
}

QString CounterLine(const QString& name, quint16 value) {
  return JoinPadded(name, QString::number(value), kCounterLineLength - 1);
}

void N24Click() {
  if (!CommandOk(drv::call(::GetCounters))) return;
  QStringList lines;
  // The answer itself sets the number of lines: with 20 fields the loop covers 5 to 19 and shows
  // 15 lines, while 5 fields or fewer leave the list empty.
  const int count = drv::GetFldsCount();
  for (int i = kFirstCounterField; i < count; ++i)
    lines << CounterLine(CounterName(i), drv::GetFldWord(i));
  TForm116& f = *Form116;
  f.setList(QStringLiteral("Количество чеков в смене"), lines);
  ui::exec(f);
}
