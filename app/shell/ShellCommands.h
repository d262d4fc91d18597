// The shell's menu items: the link dialogs, the exchange protocol and the
// register session.
#pragma once

// Joins the shell's forms and menu items (once; later calls do nothing).
void RegisterShell();

void N89Click();               // "&Параметры связи"
void Ghjnjrjkcdzpb1Click();    // "Протокол связи"
void N54Click();               // "Таймауты"
void N92Click();               // "Про&токол обмена"
void N126Click();              // "Время события"
void N101Click();              // "О&чистить протокол"
void N103Click();              // "&Запись в файл"
void N88Click();               // "От&вет обязателен"
void N40Click();               // "Запр&ос последнего ответа"
void N62Click();               // "&Новый сеанс регистратора"
