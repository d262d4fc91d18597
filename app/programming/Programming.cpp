#include "Programming.h"

#include "AnswerWindow.h"
#include "KktServ.h"
#include "DeptCommands.h"
#include "DisplayCommands.h"
#include "OperationCommands.h"
#include "PaymentCommands.h"
#include "ParamCommands.h"
#include "Startup.h"
#include "TextCommands.h"
#include "Unit17.h"
#include "Unit18.h"
#include "Unit22.h"
#include "Unit24.h"
#include "Unit25.h"
#include "Unit28.h"
#include "Unit29.h"
#include "Unit30.h"
#include "Unit35.h"
#include "Unit36.h"
#include "Unit41.h"
#include "Unit43.h"
#include "Unit46.h"
#include "Unit47.h"
#include "Unit106.h"
#include "Unit114.h"
#include "Unit115.h"

namespace {

// Shared by the three drawer items below, so that they name one and the same submenu.
const char kDrawer[] = "Д&енежный ящик";

// The numbers run from 601 to 618 in table order; 612 and 614 are also the helpContext values that
// TForm114 and TForm115 set for themselves, so they have to change together.
const MenuItem kSetupItems[] = {
    {"&Пароль на связь", "N42", "", true, 601, &N42Click},
    {"&Установка даты/времени", "N43", "", true, 602, &N43Click},
    {"&Чтение даты/времени", "N44", "", true, 603, &N44Click},
    {"Ус&тановка параметров", "N81", "", true, 604, &N81Click},
    {"Запрос пара&метров", "N82", "", true, 605, &N82Click},
    {"За&головок документов", "N68", "", true, 606, &N68Click},
    {"О&кончание документа", "N69", "", true, 607, &N69Click},
    {"&Полный заголовок документа", "N70", "", true, 608, &N70Click},
    {"Наименование опера&ций", "N71", "", true, 609, &N71Click},
    {"Прогр&аммирование платежей", "N74", "", true, 610, &N74Click},
    {"Запро&с параметров платежей", "N75", "", true, 611, &N75Click},
    {"Программирование налогов", "N156", "", true, 612, &N156Click},
    {"Запрос параметров налогов", "N157", "", true, 613, &N157Click},
    {"Программирование группы ККМ", "N158", "", true, 614, &N158Click},
    {"Программирование отделов", "N96", "", true, 615, &N96Click},
    {"Запрос параметров отделов", "N94", "", true, 616, &N94Click},
    {"Программирование товаров", "N99", "", false, 617, &N99Click},
    {"Запрос параметров товаров", "N100", "", false, 618, &N100Click},
};

// Only the drawer items name a parent caption; the others leave that member at its default.
const MenuItem kTechnicianItems[] = {
    {"&Установка параметров", "N78", "", true, 514, &N78Click, false, kDrawer},
    {"&Запрос параметров", "N79", "", true, 515, &N79Click, false, kDrawer},
    {"&Открыть ящик", "N80", "", true, 516, &N80Click, false, kDrawer},
    {"Сброс &дисплея", "N85", "", true, 518, &N85Click},
    {"В&ывод на дисплей ", "N137", "", true, 519, &N137Click},
    {"Установки презентера", "N112", "", false, 0, &N112Click},
    {"Графический заголовок", "N115", "", false, 0, &N115Click},
};

// The answer windows of the subsystem's commands.
const AnswerLayout kAnswers[] = {
    {.name = "TForm96",
     .caption = "Параметры денежного ящика",
     .button = "&Выйти",
     .groups = {{nullptr,
                 {QStringLiteral("Длина On-импульса"), QStringLiteral("Длина Off-импульса")}}}},
    {.name = "TForm90",
     .caption = "Ответ на запрос Даты/Времени",
     .button = "&Выйти",
     .groups = {{nullptr,
                 {QStringLiteral("Текущая дата (DDMMYY)"),
                  QStringLiteral("Текущее время (MMНН)")}}}},
};

}  // namespace

void RegisterProgramming() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made during registration would return at once too.
  done = true;
  RegisterForm<TForm17>();
  RegisterForm<TForm18>();
  RegisterForm<TForm22>();
  // TForm24 and TForm25 use each other, but test the other's global pointer at the moment of use,
  // so their constructors don't depend on this order.
  RegisterForm<TForm24>();
  RegisterForm<TForm25>();
  RegisterForm<TForm28>();
  RegisterForm<TForm29>();
  RegisterForm<TForm30>();
  RegisterForm<TForm36>();
  RegisterForm<TForm43>();
  RegisterForm<TForm46>();
  RegisterForm<TForm47>();
  RegisterForm<TForm106>();
  RegisterForm<TForm114>();
  RegisterForm<TForm115>();
  RegisterForm<TForm41>();
  RegisterForm<TForm35>();
  // N44Click looks its window up as "TForm90" and shows nothing when the lookup gives null, so the
  // names in kAnswers must match those the commands ask for.
  RegisterAnswerWindows(kAnswers);
  RegisterMenuItems(MenuSetup, kSetupItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}
