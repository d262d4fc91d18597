#include "Fiscal.h"

#include "FiscalCommands.h"
#include "KktServ.h"
#include "Startup.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit16.h"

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

}  // namespace

void RegisterFiscal() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm14>("TForm14");
  RegisterForm<TForm15>("TForm15");
  RegisterForm<TForm16>("TForm16");
  RegisterAnswerWindows({&kFiscalReportAnswer, 1});
  RegisterMenuItems(MenuInspector, kInspectorItems);
}
