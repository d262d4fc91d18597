#include "OperationCommands.h"

#include "Command.h"
#include "IniRdWr.h"
#include "OperationSection.h"
#include "Ui.h"
#include "Unit36.h"

void N71Click() {
  TForm36& f = *Form36;
  f.fill();
  if (ui::exec(f) != mrYes) return;
  const auto names = OperationNames();
  for (int i = 0; i < 6; ++i) *names[i] = f.name(i);  // cut to 40
  if (UseInfo.ThreeOrSix)
    CommandOk(drv::call(::SetOperNames, UseInfo.Sale.str(), UseInfo.ReFund.str(), UseInfo.Purchase.str(),
                        QString(), QString(), QString(), 0));
  else
    CommandOk(drv::call(::SetOperNames, UseInfo.Sale.str(), UseInfo.SaleRev.str(), UseInfo.ReFund.str(),
                        UseInfo.ReFundRev.str(), UseInfo.Purchase.str(), UseInfo.PurChaseRev.str(), 1));
}
