// The shell's menu items and the commands of the link dialogs.
#pragma once

// Joins the shell's forms and menu items (once; later calls do nothing).
void RegisterShell();

void N89Click();               // "&Параметры связи"
void Ghjnjrjkcdzpb1Click();    // "Протокол связи"
void N54Click();               // "Таймауты"
