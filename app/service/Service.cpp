#include "Service.h"

#include "BillAcceptor.h"
#include "CommandBlockEdit.h"
#include "CommandBlockRun.h"
#include "Dumps.h"
#include "FlashAnalysis.h"
#include "ImageForms.h"
#include "ImageViewer.h"
#include "KktServ.h"
#include "Monitor.h"
#include "Startup.h"
#include "StatusCommands.h"
#include "Unit104.h"
#include "Unit120.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit45.h"
#include "Unit51.h"
#include "Unit54.h"
#include "Unit55.h"
#include "Unit67.h"
#include "Unit72.h"
#include "Unit79.h"
#include "Unit82.h"
#include "Unit83.h"
#include "Unit87.h"
#include "Unit88.h"
#include "Unit94.h"
#include "Unit95.h"

namespace {

const char* const kCommandBlock = "&Блок команд";

// clang-format off
const MenuItem kStatusItems[] = {
    {.caption = "З&апрос статуса", .name = "N39", .shortcut = "Shift+F1", .visible = false, .helpContext = 504, .slot = &N39Click},
    {.caption = "Запрос статуса аппаратур&ы", .name = "N41", .shortcut = "Shift+F3", .visible = false, .slot = &N41Click},
    {.caption = "Полный статус ККМ", .name = "N118", .visible = false, .helpContext = 503, .slot = &N118Click},
    {.caption = "&Информация о ресурсах", .name = "N64", .shortcut = "Ctrl+I", .helpContext = 507, .slot = &N64Click},
    {.caption = "Запрос сери&йного номера", .name = "N83", .visible = false, .helpContext = 517, .slot = &N83Click},
    {.caption = "Запрос информации о  ККМ", .name = "N141", .visible = false, .helpContext = 501, .slot = &N141Click},
};
// clang-format on

const MenuItem kTechnicianItems[] = {
    {"&Передача", "N76", "Ins", true, 512, &N76Click, false, kCommandBlock},
    {"&Создание", "N120", "", true, 510, &N120Click, false, kCommandBlock},
    {"&Коррекция", "N121", "", true, 511, &N121Click, false, kCommandBlock},
    {"Купюроприемник", "N26", "", true, 0, &N26Click},
};

// The service tools no menu item leads to, each by a key of the main window.
// clang-format off
const WindowKey kToolKeys[] = {
    {.keys = "Ctrl+Shift+F1", .what = "the monitor's terminal window", .slot = &N47Click},
    {.keys = "Ctrl+Shift+F2", .what = "monitor mode, then the terminal window", .slot = &N46Click},
    {.keys = "Ctrl+Shift+F3", .what = "the CMOS dump", .slot = &CMOS1Click},
    {.keys = "Ctrl+Shift+F4", .what = "the FLASH dump", .slot = &FLASH1Click},
    {.keys = "Ctrl+Shift+F5", .what = "the fiscal-memory ROM dump", .slot = &N55Click},
    // Ctrl+Shift+F6 is a standard key (the previous child window)
    {.keys = "Ctrl+Shift+F7", .what = "the control-tape ROM dump", .slot = &N56Click},
    {.keys = "Ctrl+Shift+F8", .what = "the program ROM dump", .slot = &N931Click},
    {.keys = "Ctrl+Shift+F9", .what = "Intel HEX to a binary image", .slot = &HEXBIN1Click},
    {.keys = "Ctrl+Shift+F10", .what = "a binary image to Intel HEX", .slot = &BINHEX1Click},
    {.keys = "Ctrl+Shift+F11", .what = "the control-memory image viewer", .slot = &CMOS2Click},
    {.keys = "Ctrl+Shift+F12", .what = "the fiscal-memory dump analysis", .slot = &FLASH2Click},
    {.keys = "Ctrl+Shift+Ins", .what = "the compare of two binary images", .slot = &N93Click},
};
// clang-format on

}  // namespace

void RegisterService() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm("TForm45", [] {
    auto* f = new TForm45;
    if (Form1) Form1->onCountdownTick(f, &Timer1Timer);
    return f;
  });
  RegisterForm<TForm94>();
  RegisterForm<TForm95>();
  RegisterForm<TForm51>();
  RegisterForm<TForm54>();
  RegisterForm<TForm55>();
  RegisterImageForms();
  RegisterForm<TForm67>();
  RegisterForm<TForm82>();
  RegisterForm<TForm120>();
  RegisterForm<TForm72>();
  RegisterForm<TForm79>();
  RegisterForm<TForm87>();
  RegisterForm<TForm88>();
  RegisterForm<TForm104>();
  // monitor mode: the terminal window (N47Click and N46Click are bound to no
  // menu item), its request and clock dialogs; the wait window (created
  // between them) runs the receive pump
  RegisterForm("TForm20", [] {
    auto* f = new TForm20;
    JoinTerminal(*f);
    return f;
  });
  RegisterForm<TForm21>();
  RegisterForm("TForm83", [] {
    auto* f = new TForm83;
    JoinMonitorToWaitWindow();
    return f;
  });
  JoinMonitor();
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
  RegisterAnswerWindows(kStatusWindows);
  RegisterMenuItems(MenuTechnician, kStatusItems);
  RegisterWindowKeys(kToolKeys);
  JoinCommandBlockRun();
}
