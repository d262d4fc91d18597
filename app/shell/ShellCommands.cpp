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

#include <QCheckBox>
#include <QLineEdit>

namespace {

const MenuItem kSettingsItems[] = {
    {"&Параметры связи", "N89", "", true, 304, &N89Click},
    {"Протокол связи", "Ghjnjrjkcdzpb1", "", true, 0, &Ghjnjrjkcdzpb1Click},
    {nullptr, nullptr},
    {"Про&токол обмена", "N92", "Shift+Ins", true, 303, &N92Click, true},
    {"Время события", "N126", "", false, 303, &N126Click, true},
    {"О&чистить протокол", "N101", "Shift+Del", true, 303, &N101Click},
    {"&Запись в файл", "N103", "Shift+F11", false, 303, &N103Click},
    {nullptr, nullptr, "", false},
    {"От&вет обязателен", "N88", "", false, 303, &N88Click, true},
    {nullptr, nullptr, "", false},
    {"Таймауты", "N54", "", false, 303, &N54Click},
};

const MenuItem kTechnicianItems[] = {
    {"Запр&ос последнего ответа", "N40", "Shift+F2", true, 502, &N40Click},
    {"&Новый сеанс регистратора", "N62", "Ctrl+S", true, 505, &N62Click},
};

}  // namespace

void RegisterShell() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm1>("TForm1");
  RegisterForm<TForm26>("TForm26");
  RegisterForm<TForm23>("TForm23");
  RegisterForm<TForm53>("TForm53");
  RegisterForm<TForm17a>("TForm17a");
  RegisterForm<TForm9>("TForm9");
  RegisterForm<TForm42>("TForm42");
  RegisterMenuItems(MenuSettings, kSettingsItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}

void N89Click() {
  TForm26& f = *Form26;
  f.RadioGroup1->chooseText(UseInfo.Baud);
  f.showPort(UseInfo.DevName);
  f.RadioGroup3->setItemIndex(UseInfo.FlagOem);
  const int result = ui::exec(f);
  if (result == mrYes) {
    ConnectDevice();
    const QString baud = f.RadioGroup1->itemText();
    const int rc = drv::ChangeBaudrate(baud);
    CheckDllResult();
    if (rc != 0) return;
    UseInfo.Baud = baud;
    ConnectDevice();
    return;
  }
  if (result != mrOk) return;
  UseInfo.Baud = f.RadioGroup1->itemText();
  UseInfo.FlagOem = qMax(0, f.RadioGroup3->itemIndex());
  UseInfo.DevName = f.portName();
  if (IsTcpDevice(UseInfo.DevName)) {
    TForm17a& a = *Form17a;
    a.Edit1->setText(UseInfo.TSERVER);
    a.Edit2->setText(UseInfo.TPORT);
    if (ui::exec(a) != mrOk) return;
    UseInfo.TSERVER = a.Edit1->text();
    UseInfo.TPORT = a.Edit2->text();
  }
  ConnectDevice();
}

void Ghjnjrjkcdzpb1Click() {
  TForm42& f = *Form42;
  f.RadioGroup1->chooseText(UseInfo.Baud);
  if (ui::exec(f) != mrYes) return;
  const QString baud = f.RadioGroup1->itemText();
  const int rc =
      drv::SetInterfaceParam(baud, f.CheckBox1->isChecked() ? 1 : 0, f.CheckBox4->isChecked() ? 1 : 0);
  CheckDllResult();
  if (rc == 0) UseInfo.Baud = baud;  // a refused speed is not the register's
}

void N54Click() {
  TForm9& f = *Form9;
  f.fill({RXmin, TXmin, RXmax, TXmax});
  std::array<int, 4> v{};
  // numbers the driver takes as time-outs
  const int result = ExecUntilConverted(f, [&] {
    const auto read = f.values();
    if (!read) return false;
    v = *read;
    const bool taken = drv::SetCommTimeout(v[0], v[1]) == 0 && drv::SetCommTimeout(v[2], v[3]) == 0;
    drv::SetCommTimeout(RXmin, TXmin);
    return taken;
  });
  if (result != mrOk) return;
  RXmin = v[0];
  TXmin = v[1];
  RXmax = v[2];
  TXmax = v[3];
  WritePortSection();
  if (SettingsIni && SettingsIni->writeFailed())
    ui::error(QStringLiteral("Не удалось записать файл параметров ") + SettingsIni->path() +
              QStringLiteral("."));
  ConnectDevice();
}
