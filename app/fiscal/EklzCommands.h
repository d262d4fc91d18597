// The EKLZ commands of the menu "&ЭКЛЗ": activation and closing of the
// archive, its reports, the documents by check code (КПК), the last check
// code and the correction sums; and the one-number request that the journal
// commands share.
#pragma once

#include "AnswerWindow.h"

#include <QString>
#include <functional>
#include <span>

void N131Click();  // "Активизация"
void N142Click();  // "Закрытие архива"
void N146Click();  // "Итог активизации"
void N147Click();  // "Итоги смены"
void N133Click();  // "Контрольная лента"
void N128Click();  // "Отчет по датам"
void N129Click();  // "Отчет по номерам смен"
void N130Click();  // "Запрос документа"
void N23Click();   // "Запрос последнего КПК"
void N35Click();   // "Запрос Документа (Эл)"
void N1Click();    // "Запрос коррекций" (hidden)
void N109Click();  // "Сброс коррекций" (hidden)

// TForm100 labelled label (helpContext 0: the dialog keeps its last one),
// shown until convert takes its text; false when it closes otherwise.
bool AskNumber(const QString& label, int helpContext,
               const std::function<bool(const QString&)>& convert);
// The text as a 32-bit decimal integer into n.
bool ConvertNumber(const QString& text, qint32& n);
// A number sent as the text typed: decimal digits only (a sign or a blank
// would make the text sent differ from the number checked), 0..max.
bool IsTypedNumber(const QString& text, qint32 max);

// TForm118 and TForm121.
extern const std::span<const AnswerLayout> kEklzAnswers;
