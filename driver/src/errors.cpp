/*
 * Turns an error code into a CP866 message. The texts stand in a constant UTF-8 table, which the
 * first lookup converts into a map kept for the rest of the run. errorText searches that map and,
 * for a code without a row, builds a message that contains the number. No set-up call is needed.
 */
#include "errors.h"

#include "codepage.h"
#include "kktdrv_errors.h"

#include <map>
#include <string_view>

namespace kktdrv {

namespace {

// The view points at a string literal, so an entry owns nothing and the table can be constexpr.
struct ErrorEntry {
  std::int32_t code;
  std::string_view text;  // UTF-8
};

// Row order does not matter for lookup, but each code should stand once: a second row with the
// same code would be ignored without a warning.
constexpr ErrorEntry kErrors[] = {
    {KKT_OK, "Ошибок нет"},
    {KKT_R_FORMAT, "Неверный формат команды"},
    {KKT_R_PASSWORD, "Неверный пароль связи"},
    {KKT_R_UNKNOWN, "Неизвестная команда"},
    {KKT_R_PARAM, "Неверный или отсутствующий параметр команды"},
    {KKT_R_BUSY, "Регистратор занят выполнением операции"},
    {KKT_R_INTERRUPTED, "Операция прервана"},
    {KKT_R_MODE, "Команда недопустима в текущем режиме"},
    {KKT_R_NO_CASH, "Недостаточно наличных в денежном ящике"},
    {KKT_R_DOC_OPEN, "Открыт документ"},
    {KKT_R_NO_DOC, "Документ не открыт"},
    {KKT_R_SEQUENCE, "Нарушена последовательность команд документа"},
    {KKT_R_NOT_PAID, "Документ оплачен не полностью"},
    {KKT_R_SHIFT_OPEN, "Смена открыта"},
    {KKT_R_SHIFT_CLOSED, "Смена не открыта"},
    {KKT_R_INSP_PASSWORD, "Неверный пароль налогового инспектора"},
    {KKT_R_FM_FULL, "Исчерпан лимит перерегистраций в фискальной памяти"},
    {KKT_R_NOT_FISCAL, "ККТ не фискализирована"},
    {KKT_R_OVERFLOW, "Переполнение суммы или счетчика"},
    {KKT_R_SHIFT_OVER, "Смена превысила 24 часа, снимите Z-отчет"},
    {KKT_R_EKLZ_INACTIVE, "ЭКЛЗ не активизирована"},
    {KKT_R_EKLZ_ACTIVE, "ЭКЛЗ уже активизирована"},
    {KKT_R_EKLZ_CLOSED, "Архив ЭКЛЗ закрыт"},
    {KKT_R_NOT_FOUND, "Запрошенные данные не найдены"},
    {KKT_R_EJ_EMPTY, "Электронный журнал пуст"},
    {KKT_R_CERTIFIED, "Сертификация уже проведена"},
    {KKT_R_NOT_CERTIFIED, "Не проведена сертификация"},
    {KKT_R_NO_FISCAL_NUMS, "Регистрационные номера недоступны (ККТ не фискализирована)"},
    {KKT_E_NOT_OPEN, "Соединение с регистратором не открыто"},
    {KKT_E_NO_PORT, "Порт не найден"},
    {KKT_E_PORT_BUSY, "Порт занят или недоступен"},
    {KKT_E_REFUSED, "Нет соединения с сервером"},
    {KKT_E_NO_ANSWER, "Нет ответа от регистратора"},
    {KKT_E_BAD_CHECK, "Ошибка контрольной суммы в ответе"},
    {KKT_E_CLOSED, "Соединение закрыто регистратором"},
    {KKT_E_TEXT_TOO_LONG, "Слишком длинный текст параметра"},
    {KKT_E_BAD_TEXT, "Недопустимый символ в тексте параметра"},
    {KKT_E_STILL_RUNNING, "Операция еще выполняется"},
    {KKT_E_NO_FIELD, "Нет такого поля в ответе"},
    {KKT_E_BUFFER, "Неверный или слишком маленький буфер"},
    {KKT_E_BAD_FIELD, "Поле ответа не является числом нужного размера"},
    {KKT_E_BAD_ANSWER, "Неверный формат ответа"},
    {KKT_E_WRITE, "Ошибка записи в порт"},
    {KKT_E_BAD_BAUD, "Недопустимая скорость обмена"},
    {KKT_E_BAD_ARG, "Недопустимое значение параметра"},
    {KKT_E_PORT_DENIED, "Нет прав на доступ к порту"},
    {KKT_E_FILE, "Не удалось открыть или прочитать файл"},
    {KKT_E_FILE_TOO_LARGE, "Файл рисунка больше 1 Мбайт"},
    {KKT_E_PICTURE_FORMAT, "Формат рисунка не поддерживается (только BMP и ICO)"},
    {KKT_E_PICTURE_SIZE, "Рисунок больше 512 x 256 точек"},
    {KKT_E_NO_ACCEPTOR, "Купюроприемник не подключен"},
};

// The static is initialised once, even when several threads make the first call, and is only read
// afterwards. If the conversion throws, it stays uninitialised and the next call builds it again.
const std::map<std::int32_t, std::string>& table() {
  static const std::map<std::int32_t, std::string> t = [] {
    std::map<std::int32_t, std::string> m;
    // emplace keeps the entry already there, so the first row of a code wins.
    for (const auto& e : kErrors) m.emplace(e.code, utf8ToCp866(e.text));
    return m;
  }();
  return t;
}

}  // namespace

// Returns a copy, so the caller may change the text without touching the shared map.
std::string errorText(std::int32_t code) {
  const auto& t = table();
  if (auto it = t.find(code); it != t.end()) return it->second;
  static const std::string unknown = utf8ToCp866("Неизвестная ошибка, код ");
  // Digits and the minus sign have the same bytes in CP866 as in ASCII, so the number needs no
  // conversion.
  return unknown + std::to_string(code);
}

}  // namespace kktdrv
