#include "Fiscal.h"

#include "FiscalCommands.h"
#include "KktServ.h"
#include "Startup.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit16.h"

namespace {

// The main window gives the five items their shortcuts when it is shown.
const MenuItem kInspectorItems[] = {
    {"Регистрация", "N59", "", true, 1101, &N59Click},
    {"Краткий отчет по дате", "N73", "", true, 1102, &N73Click},
    {"Полный отчет по дате", "N84", "", true, 1103, &N84Click},
    {"Краткий отчет по номеру", "N61", "", true, 1104, &N61Click},
    {"Полный отчет по номеру", "N87", "", true, 1105, &N87Click},
};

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
