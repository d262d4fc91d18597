// Documents without fiscal content: a text file sent as a free document
// ("П&роизвольный документ" of "&Техник") and the non-fiscal receipt of free
// lines (four hidden items at the end of "&Чек").
#pragma once

#include <QString>

// Joins the forms and menu items (after the receipts, whose menu they end).
void RegisterNonFiscal();

// The free lines in the list dialog (mode 6) until they are applied with at
// least one line (true) or the user leaves (false); applied, they become
// FreeDocNF.
bool EditNfLines();
// A free line as it goes to the register: at most its first 80 characters.
QString FreeLineArg(const QString& line);

void N37Click();  // "Открыть документ"
void N48Click();  // "Передать строку"
void N49Click();  // "Передать строки"
void N45Click();  // "Закрыть документ"
void N72Click();  // "П&роизвольный документ"
