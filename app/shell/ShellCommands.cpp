/*
 * Joins the shell's forms and menu tables to the program and carries out the menu commands. The
 * handlers follow one pattern: fill a dialog from the global settings, run it, and copy the
 * answers back when its result code asks for that. Changes to the link end in ConnectDevice, and
 * answers of the register go through CheckDllResult. The dialogs are reached through global form
 * pointers, so the forms must have been created before a command that opens one runs.
 */
#include "ShellCommands.h"

#include "Connection.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "Globals.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Startup.h"
#include "Ui.h"
#include "Unit17a.h"
#include "Unit23.h"
#include "Unit26.h"
#include "Unit42.h"
#include "Unit53.h"
#include "Unit9.h"

#include <QAction>

namespace {

// clang-format off
const MenuItem kSettingsItems[] = {
    {.caption = "&Параметры связи", .name = "N89", .helpContext = 304, .slot = &N89Click},
    {.caption = "Протокол связи", .name = "Ghjnjrjkcdzpb1", .slot = &Ghjnjrjkcdzpb1Click},
    {},
    {.caption = "Про&токол обмена", .name = "N92", .shortcut = "Shift+Ins", .helpContext = 303,
     .slot = &N92Click, .checkable = true},
    {.caption = "Время события", .name = "N126", .visible = false, .helpContext = 303,
     .slot = &N126Click, .checkable = true},
    {.caption = "О&чистить протокол", .name = "N101", .shortcut = "Shift+Del", .helpContext = 303,
     .slot = &N101Click},
    {.caption = "&Запись в файл", .name = "N103", .shortcut = "Shift+F11", .visible = false,
     .helpContext = 303, .slot = &N103Click},
    {.visible = false},
    {.caption = "От&вет обязателен", .name = "N88", .visible = false, .helpContext = 303,
     .slot = &N88Click, .checkable = true},
    {.visible = false},
    {.caption = "Таймауты", .name = "N54", .visible = false, .helpContext = 303, .slot = &N54Click},
};
// clang-format on

// clang-format off
const MenuItem kTechnicianItems[] = {
    {.caption = "Запр&ос последнего ответа", .name = "N40", .shortcut = "Shift+F2",
     .helpContext = 502, .slot = &N40Click},
    {.caption = "&Новый сеанс регистратора", .name = "N62", .shortcut = "Ctrl+S",
     .helpContext = 505, .slot = &N62Click},
};
// clang-format on

QAction* item(const char* name) { return Form1 ? Form1->item(QString::fromLatin1(name)) : nullptr; }

// Does nothing while the main form or the item does not exist, so handlers need not test for
// either.
void setChecked(const char* name, bool on) {
  if (QAction* a = item(name)) a->setChecked(on);
}

bool protocolVisible() { return Form1 && Form1->protocolShown(); }

}  // namespace

// Must run before CreateForms, which makes only forms that have a factory by then. The order of
// the calls here does not set the creation order for names already in the registry's list; that
// list does.
void RegisterShell() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm1>();
  RegisterForm<TForm26>();
  RegisterForm<TForm23>();
  RegisterForm<TForm53>();
  RegisterForm<TForm17a>();
  RegisterForm<TForm9>();
  RegisterForm<TForm42>();
  RegisterMenuItems(MenuSettings, kSettingsItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}

// The dialog has two accepting results: mrYes tells the connected register to change its speed,
// mrOk takes the edited link settings for this program. Any other result changes nothing.
void N89Click() {
  TForm26& f = *Form26;
  f.showLink(UseInfo.Baud, UseInfo.DevName, UseInfo.FlagOem);
  const int result = ui::exec(f);
  if (result == mrYes) {
    // The command has to travel over the link as it is now, so the connection is made with the old
    // settings first. UseInfo.Baud changes only after the register has accepted, and the second
    // connection then uses the new speed. The device name and flag in the dialog are not taken on
    // this path.
    ConnectDevice();
    const QString baud = f.baud();
    const int rc = drv::ChangeBaudrate(baud);
    CheckDllResult();
    if (rc != 0) return;
    UseInfo.Baud = baud;
    ConnectDevice();
    return;
  }
  if (result != mrOk) return;
  UseInfo.Baud = f.baud();
  UseInfo.FlagOem = f.flagOem();
  UseInfo.DevName = f.portName();
  // A TCP device also needs a server and port, which a second dialog asks for before connecting.
  if (IsTcpDevice(UseInfo.DevName)) {
    TForm17a& a = *Form17a;
    a.showAddress(UseInfo.TSERVER, UseInfo.TPORT);
    if (ui::exec(a) != mrOk) return;
    UseInfo.TSERVER = a.server();
    UseInfo.TPORT = a.port();
  }
  ConnectDevice();
}

void Ghjnjrjkcdzpb1Click() {
  TForm42& f = *Form42;
  f.showBaud(UseInfo.Baud);
  // Here mrYes is the one result that sends anything; the other results leave both the register
  // and the settings alone.
  if (ui::exec(f) != mrYes) return;
  const QString baud = f.baud();
  const int rc = drv::SetInterfaceParam(baud, f.fiveWire() ? 1 : 0, f.dateTimeInCommand() ? 1 : 0);
  CheckDllResult();
  if (rc == 0) UseInfo.Baud = baud;  // a refused speed is not the register's
}

void N54Click() {
  TForm9& f = *Form9;
  // The order is receive and transmit minimum, then receive and transmit maximum. The array v
  // keeps the same order, so v[0] and v[1] form one driver call and v[2] and v[3] the other.
  f.fill({RXmin, TXmin, RXmax, TXmax});
  std::array<int, 4> v{};
  // numbers the driver takes as time-outs
  const int result = ExecUntilConverted(f, [&] {
    const auto read = f.values();
    if (!read) return false;
    v = *read;
    // The driver itself judges the numbers: both pairs are tried, the second only if the first was
    // taken.
    const bool taken = drv::SetCommTimeout(v[0], v[1]) == 0 && drv::SetCommTimeout(v[2], v[3]) == 0;
    // Trying the values changed the driver's time-outs, so the current minimum pair is set again,
    // whether or not the new ones were taken. The user may still cancel.
    drv::SetCommTimeout(RXmin, TXmin);
    return taken;
  });
  // The globals are untouched up to here, so a cancelled dialog keeps the old time-outs.
  if (result != mrOk) return;
  RXmin = v[0];
  TXmin = v[1];
  RXmax = v[2];
  TXmax = v[3];
  // Written at once and not left to shut-down, so that a failed write is reported while the user
  // is still at this setting.
  WritePortSection();
  if (SettingsIni && SettingsIni->writeFailed())
    ui::error(QStringLiteral("Не удалось записать файл параметров ") + SettingsIni->path() +
              QStringLiteral("."));
  ConnectDevice();
}

void N92Click() {
  if (!Form1) return;
  // The new state comes from what the window shows, not from the check mark, which a checkable
  // action flips by itself on a click. setChecked then brings the mark into line.
  const bool on = !protocolVisible();
  Form1->showProtocol(on);
  setChecked("N92", on);
  if (on)
    LoadProtocolLog();
  else
    SaveProtocolLog();
  UseInfo.Protocol = on;
}

void N126Click() {
  // The setting leads and the check mark follows it, so the two agree even if the mark had
  // drifted.
  UseInfo.TimeAns = !UseInfo.TimeAns;
  setChecked("N126", UseInfo.TimeAns);
}

void N101Click() { ProtocolLines().clear(); }

void N103Click() {
  // This test also ensures that Form1 exists for the focus call below.
  if (!protocolVisible()) return;
  if (ui::confirm(QStringLiteral("Сохранить весь протокол?"))) {
    WriteExtractFile(false);
    return;
  }
  ui::warning(
      QStringLiteral("Отметьте часть протокола для записи и нажмите ENTER!Для отмены операции "
                     "нажмите ESC!"));
  // Refusing the whole protocol means a part is wanted. Nothing is written here: the list gets the
  // keyboard for ENTER and ESC, marking mode is switched on and the handler returns.
  Form1->focusProtocol();
  SetMarkingMode(true);
}

void N88Click() {
  // the check mark is the item's own state; nothing else reads it
}

void N40Click() {
  // Asked first, because the message text is fetched from the driver's state after this call.
  drv::GetLastAnswer();
  ui::warning(QStringLiteral("Ответ на последнюю команду - ") + GetDllErrorText() +
              QStringLiteral("."));
}

void N62Click() {
  drv::StartSeans();
  CheckDllResult();
}
