// The electronic journal commands of the menu "Э&КЛ" and the item
// "&Печать электронного журнала" of "УФ&Д": the journal printed by shift,
// by time, by document numbers and one document, its state, a page read and
// its erasing; and five handlers no menu item invokes.
#pragma once

#include "AnswerWindow.h"

#include <span>

void N29Click();    // "&Печать электронного журнала" ("УФ&Д")
void N5Click();     // "Журнал смены"
void N34Click();    // "Отчет по времени"
void N107Click();   // "Отчет по номерам документов"
void N105aClick();  // "Запрос документа"
void N21Click();    // "Стирание архива"
void N930Click();   // "Запрос параметров"
void N113Click();   // "Дамп памяти" (hidden): one page read

// Bound to no menu item.
void N11Click();   // the report by time without a date
void N106Click();  // the report by document numbers, the date hidden
void N19Click();   // one document through TForm100
void N110Click();  // the journal's Z report of a shift
void N25Click();   // the journal of the shift, without a number

// The report by time; withDate: the date box filled from Date1 and open.
void EJTimeReportDialog(bool withDate);

// TForm119.
extern const std::span<const AnswerLayout> kJournalAnswers;
