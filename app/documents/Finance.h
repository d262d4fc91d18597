// Cash in and out, shift opening and closing, the X and Z reports and the
// register's electronic reports: the items of "&Финансы" and two of "&Техник".
#pragma once

#include <QString>
#include <QtGlobal>

// Joins the forms, answer windows and menu items (once).
void RegisterFinance();

// The cash dialog, then ToCashEx (cash in) or FromCashEx (cash out).
void CashInOut(bool cashIn);

void N66Click();   // "&Внесение денег"
void N67Click();   // "Изъ&ятие денег"
void X1Click();    // "&X-отчет"
void Z1Click();    // "&Z-отчет"
void N30Click();   // "&Электронный отчет"
void N31Click();   // "&Отчет по видам оплат..."
void N32Click();   // "&Расширенный отчет"
void N24Click();   // "Запрос количества чеков"
void N63Click();   // "&Открыть смену"
void N65Click();   // "&Запрос посл.номеров"
// Bound to no menu item.
void Z2Click();    // Z report through ShiftCloseEx
void FRS1Click();  // shows the shift-opening dialog, nothing more

// Name of a counter by its answer field: the register's 14 counters in fields
// 5 to 18; any later field is named "ПОЛЕ " and its number.
QString CounterName(int field);
// The name, blanks and the value so that the value ends in column 40; a line
// of 40 characters or more gets no blanks.
QString CounterLine(const QString& name, quint16 value);
