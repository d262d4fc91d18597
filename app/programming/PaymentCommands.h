// Payment types, taxes and the register group: the commands of
// "Прогр&аммирование платежей" to "Программирование группы ККМ".
#pragma once

void N74Click();   // "Прогр&аммирование платежей"
void N75Click();   // "Запро&с параметров платежей"
void N156Click();  // "Программирование налогов"
void N157Click();  // "Запрос параметров налогов"
void N158Click();  // "Программирование группы ККМ"
