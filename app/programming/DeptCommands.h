// Department and goods programming: the department table of [DEPART]
// programmed into the register and read back through the list dialog.
#pragma once

void N96Click();   // "Программирование отделов"
void N94Click();   // "Запрос параметров отделов"
void N99Click();   // "Программирование товаров" (hidden)
void N100Click();  // "Запрос параметров товаров" (hidden)

// GetDept into the department table: true when the answer was taken whole
// (also with no department); false after a failed call or a refused answer.
// Each department read keeps the goods row it had in the table.
bool ReadDeptAnswer();
