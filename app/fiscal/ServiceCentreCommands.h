// The commands of the menu "&ЦТО": certification, which sends the
// register's serial number, and the reinitialisation of its control memory
// through monitor mode (the jumper set).
#pragma once

void NSertClick();  // "Сертификация"
void N97Click();    // " &Реинициализация"
