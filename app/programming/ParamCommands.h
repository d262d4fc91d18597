// The register's parameter words and its cash drawer: the commands of
// "Ус&тановка параметров", "Запрос пара&метров" and the drawer submenu of
// "&Техник".
#pragma once

void N81Click();  // "Ус&тановка параметров"
void N82Click();  // "Запрос пара&метров"
void N78Click();  // drawer "&Установка параметров"
void N79Click();  // drawer "&Запрос параметров"
void N80Click();  // "&Открыть ящик"
