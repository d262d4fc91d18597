#include "Programming.h"

#include "AnswerWindow.h"
#include "KktServ.h"
#include "ParamCommands.h"
#include "Startup.h"
#include "Unit22.h"
#include "Unit24.h"
#include "Unit25.h"

namespace {

const char kDrawer[] = "Д&енежный ящик";

const MenuItem kSetupItems[] = {
    {"Ус&тановка параметров", "N81", "", true, 604, &N81Click},
    {"Запрос пара&метров", "N82", "", true, 605, &N82Click},
};

const MenuItem kTechnicianItems[] = {
    {"&Установка параметров", "N78", "", true, 514, &N78Click, false, kDrawer},
    {"&Запрос параметров", "N79", "", true, 515, &N79Click, false, kDrawer},
    {"&Открыть ящик", "N80", "", true, 516, &N80Click, false, kDrawer},
};

// The answer windows of the subsystem's commands.
const AnswerLayout kAnswers[] = {
    {"TForm96",
     "Параметры денежного ящика",
     "&Выйти",
     {{nullptr, {QStringLiteral("Длина On-импульса"), QStringLiteral("Длина Off-импульса")}}}},
};

}  // namespace

void RegisterProgramming() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm22>("TForm22");
  RegisterForm<TForm24>("TForm24");
  RegisterForm<TForm25>("TForm25");
  RegisterAnswerWindows(kAnswers);
  RegisterMenuItems(MenuSetup, kSetupItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}
