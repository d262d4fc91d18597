// The analysis of a fiscal-memory dump: the fiscalization records listed in
// TForm67, the Z-reports of a period in TForm82, the EKLZ activations in
// TForm120, and the dump as hex lines in the memory viewer.
#pragma once

#include <QByteArray>

extern QByteArray FlashDumpBytes;  // the dump being analysed

void FLASH2Click();  // bound to no menu item
void FlashDumpDialog();
void ShowZReports();         // for the selected line of TForm67
void ShowEklzActivations();  // "&Акт ЭКЛЗ"
