// Status and register information (menu "&Техник"): the current status with
// the printer status, the hardware status, the full status of the last
// answer, the resources, the serial number and the register numbers (read in
// monitor mode when the register cannot give them), each in its window.
#pragma once

#include "AnswerWindow.h"

#include <array>
#include <span>

void N39Click();   // "З&апрос статуса"
void N41Click();   // "Запрос статуса аппаратур&ы"
void N118Click();  // "Полный статус ККМ"
void N64Click();   // "&Информация о ресурсах"
void N83Click();   // "Запрос сери&йного номера"
void N141Click();  // "Запрос информации о  ККМ"

// The six status bytes of the last status request.
extern std::array<quint8, 6> StatusBytes;

extern const std::span<const AnswerLayout> kStatusWindows;
