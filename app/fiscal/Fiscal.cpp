#include "Fiscal.h"

#include "EklzCommands.h"
#include "FiscalCommands.h"
#include "KktServ.h"
#include "Startup.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit16.h"
#include "Unit98.h"
#include "Unit100.h"

namespace {

// The main window gives the five items their shortcuts when it is shown.
// clang-format off
const MenuItem kInspectorItems[] = {
    {.caption = "Регистрация", .name = "N59", .helpContext = 1101, .slot = &N59Click},
    {.caption = "Краткий отчет по дате", .name = "N73", .helpContext = 1102, .slot = &N73Click},
    {.caption = "Полный отчет по дате", .name = "N84", .helpContext = 1103, .slot = &N84Click},
    {.caption = "Краткий отчет по номеру", .name = "N61", .helpContext = 1104, .slot = &N61Click},
    {.caption = "Полный отчет по номеру", .name = "N87", .helpContext = 1105, .slot = &N87Click},
};
// clang-format on

const MenuItem kEklzItems[] = {
    {"Активизация", "N131", "", true, 1201, &N131Click},
    {"Закрытие архива", "N142", "", true, 1202, &N142Click},
    {nullptr, nullptr},
    {"Итог активизации", "N146", "", true, 1203, &N146Click},
    {"Итоги смены", "N147", "", true, 1204, &N147Click},
    {"Контрольная лента", "N133", "", true, 1205, &N133Click},
    {"Отчет по датам", "N128", "", true, 1206, &N128Click},
    {"Отчет по номерам смен", "N129", "", true, 1207, &N129Click},
    {"Запрос документа", "N130", "", true, 1208, &N130Click},
    {nullptr, nullptr},
    {"Запрос последнего КПК", "N23", "", true, 1209, &N23Click},
    {"Запрос Документа (Эл)", "N35", "", true, 1210, &N35Click},
    {"Запрос коррекций", "N1", "", false, 0, &N1Click},
    {"Сброс коррекций", "N109", "", false, 0, &N109Click},
};

}  // namespace

void RegisterFiscal() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm14>("TForm14");
  RegisterForm<TForm15>("TForm15");
  RegisterForm<TForm16>("TForm16");
  RegisterForm<TForm98>("TForm98");
  RegisterForm<TForm100>("TForm100");
  RegisterAnswerWindows({&kFiscalReportAnswer, 1});
  RegisterAnswerWindows(kEklzAnswers);
  RegisterMenuItems(MenuInspector, kInspectorItems);
  RegisterMenuItems(MenuEklz, kEklzItems);
}
