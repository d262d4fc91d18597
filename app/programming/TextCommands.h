// The small commands of "&Установки": the link password, the register's
// date and time, and the document header, tail and full header.
#pragma once

void N42Click();  // "&Пароль на связь"
void N43Click();  // "&Установка даты/времени"
void N44Click();  // "&Чтение даты/времени"
void N68Click();  // "За&головок документов"
void N69Click();  // "О&кончание документа"
void N70Click();  // "&Полный заголовок документа"
