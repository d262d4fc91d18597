// The fiscal registration and the fiscal memory reports: the commands of
// the menu "&Инспектор", their answer window and the date and time texts of
// driver arguments.
#pragma once

#include "AnswerWindow.h"

#include "MainDef.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

void N59Click();  // "Регистрация"
void N73Click();  // "Краткий отчет по дате"
void N84Click();  // "Полный отчет по дате"
void N61Click();  // "Краткий отчет по номеру"
void N87Click();  // "Полный отчет по номеру"

void FiscalReportByDate(bool full);
void FiscalReportByNumber(bool full);
// Fills TForm78 from answer fields 5 and 6 and shows it.
void ShowFiscalReportAnswer();

// A long report under the report time-out pair: the call (one still running
// is waited out by drv::call), the outcome routine, the normal pair again.
// The result.
int RunUnderReportPair(const std::function<int()>& call);
// The report pair, for the EKLZ and journal reports.
template <class... P, class... A>
int RunLongReport(int (*report)(P...), A&&... args) {
  return RunUnderReportPair([&] { return drv::call(report, std::forward<A>(args)...); });
}

// "ddmmyy" and "hhnn" (24-hour clock) of driver arguments.
QString DateToDdmmyy(const QDateTime& value);
QString TimeToHhnn(const QDateTime& value);

// TForm78, the answer window of the reports.
extern const AnswerLayout kFiscalReportAnswer;
