#include "StatusCommands.h"

#include "Command.h"
#include "Globals.h"
#include "IniFile.h"
#include "MainDef.h"
#include "kktdrv_errors.h"
#include "Monitor.h"
#include "Protocol.h"
#include "Ui.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

// Status byte n, counted from 1 as in GetStatusNum, is kept at index n - 1. The bytes hold their
// last values until the next successful N39Click.
std::array<quint8, 6> StatusBytes{};

namespace {

QStringList lines(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* s : l) out << QString::fromUtf8(s);
  return out;
}

// Caption and decoding rule share one row, so the label and its value cannot drift apart. The set
// text is not always the affirmative one: for the two paper sensors a set bit means no paper.
struct PrinterRow {
  const char* caption;
  int byte;  // 1..5
  quint8 mask;
  const char* set;
  const char* clear;
};
constexpr PrinterRow kPrinterStatusRows[] = {
    {"Сигнал с денежного ящика", 1, 0x04, "Low", "High"},
    {"Принтер", 1, 0x08, "OffLine", "OnLine"},
    {"Крышка", 2, 0x04, "Открыта", "Закрыта"},
    {"Бумага движется", 2, 0x08, "ДА", "НЕТ"},
    {"Печать остановлена (конец бумаги)", 2, 0x20, "ДА", "НЕТ"},
    {"Ошибка", 2, 0x40, "ДА", "НЕТ"},
    {"Была механическая ошибка", 3, 0x04, "ДА", "НЕТ"},
    {"Была ошибка ножа", 3, 0x08, "ДА", "НЕТ"},
    {"Была невосстановимая ошибка", 3, 0x20, "ДА", "НЕТ"},
    {"Состояние печатующей головки", 3, 0x40, "Перегрев", "Норма"},
    {"Контрольная лента близка к концу", 4, 0x04, "ДА", "НЕТ"},
    {"Чековая лента близка к концу", 4, 0x08, "ДА", "НЕТ"},
    {"Контрольная лента кончилась", 4, 0x20, "ДА", "НЕТ"},
    {"Чековая лента кончилась", 4, 0x40, "ДА", "НЕТ"},
    {"Вкладной лист", 5, 0x04, "Не выбран", "Выбран"},
    {"Ожидание вкладного листа", 5, 0x08, "ДА", "НЕТ"},
    {"Бумага на входном датчике", 5, 0x20, "НЕТ", "ДА"},
    {"Бумага на выходном датчике", 5, 0x40, "НЕТ", "ДА"},
};

// The rows of TForm49 read the command byte, the sixth.
constexpr int kCommandByte = 6;
// One numbering covers two sources: 0 to 7 are bits of the byte, 8 and up are bits of the word. A
// negative bit marks the row whose text comes from kDocumentStates and which has no texts of its
// own.
struct BitRow {
  const char* caption;
  int bit;  // of the byte (0..7) or the word (8 + 0..15)
  const char* set;
  const char* clear;
};
// With the command byte at 0x2C (0x04 + 0x08 + 0x20) all three rows show "ДА".
constexpr BitRow kCurrentStatusRows[] = {
    {"Команда распознана", 2, "ДА", "НЕТ"},
    {"Команда выполнена", 3, "ДА", "НЕТ"},
    {"Принтер готов к работе", 5, "ДА", "НЕТ"},
};
constexpr int kWord = 8;
// Polarity differs by row. Word bits 4 to 11 are inverted, a set bit reading "Нет", while bits 12
// to 15 read "Да" when set. Check both texts when adding or moving a row.
constexpr BitRow kFullStatusRows[] = {
    {"Аппаратура", 0, "Ошибка", "Норма"},
    {"Контрольная память", 1, "Ошибка", "Норма"},
    {"Фискальная память", 2, "Ошибка", "Норма"},
    {"Фискальный режим", 3, "Да", "Нет"},
    {"Фискальная память заканчивается", 4, "Да", "Нет"},
    {"Фискальная память исчерпана", 5, "Да", "Нет"},
    {"Число перерегистраций исчерпано", 6, "Да", "Нет"},
    {"Серийный номер присвоен", 7, "Да", "Нет"},
    {"Состояние документа", -1, nullptr, nullptr},
    {"Тип документа", kWord + 3, "Подкладной", "Чек"},
    {"Необходимо закрыть смену", kWord + 4, "Нет", "Да"},
    {"Команда распознана", kWord + 5, "Нет", "Да"},
    {"Команда выполнена", kWord + 6, "Нет", "Да"},
    {"Пароль инспектора верный", kWord + 7, "Нет", "Да"},
    {"Сеанс закрыт", kWord + 8, "Нет", "Да"},
    {"Не технологический режим", kWord + 9, "Нет", "Да"},
    {"Буфер документа свободен", kWord + 10, "Нет", "Да"},
    {"Смена закрыта", kWord + 11, "Нет", "Да"},
    {"СКЛ близок к заполнению", kWord + 12, "Да", "Нет"},
    {"СКЛ переполнен", kWord + 13, "Да", "Нет"},
    {"ЭКЛЗ близка к заполнению", kWord + 14, "Да", "Нет"},
    {"ЭКЛЗ переполнена", kWord + 15, "Да", "Нет"},
};
// Indexed by the low three bits of the status word, so there must be exactly eight entries.
const char* const kDocumentStates[] = {"Закрыт", "Заголовок", "Товар", "Итог", "Расчет", "Завершение", "Скидка",
                                       "Произвольный"};

// Keeps the table's order, which the filling loops rely on when they count rows from 0.
template <std::size_t N, class Row>
QStringList captions(const Row (&rows)[N]) {
  QStringList out;
  for (const Row& r : rows) out << QString::fromUtf8(r.caption);
  return out;
}

// Must stay above kHardwareHints, which copies it: objects in one source file are initialised in
// the order of their definitions.
const QStringList kStatusHint = lines({"01 - ошибка информ.стр.", "02 - ошибка рабочей стр.", "04 - ошибка основной стр.",
                                       "08 - внестр.ошибка CMOS", "10 - ошибка (не страницы)", "20 - ошибка FLASH",
                                       "40 - ошибка INTERRUPT", "80 - принтер не отвечает"});
// Entry i is the tooltip of value i in TForm2, matching its first five rows: current status,
// previous status, fiscal storage, memory pages, other memory errors. The rows with the times of
// errors have no hint.
const QStringList kHardwareHints[] = {
    kStatusHint,
    kStatusHint,
    lines({"1 - ошибка КС команды", "2 - аппаратура неисправна", "3 - последняя команда не завершена",
           "4 - не проведена инициализация", "5 - инициализация уже проведена", "6 - не проведена сертификация",
           "7 - сертификация уже проведена", "8 - не проведена фискализация", "9 - фискализация уже проведена",
           "10 - фискальная память переполнена", "11 - ошибка пароля", "12 - некорректный номер фискализации",
           "13 - Z-отчет не найден", "14 - Z-отчеты отсутствуют", "15 - ошибка КС записи Z-отчета",
           "16 - ошибка КС записи  фискализации/перерегистрации", "17 - неверная сигнатура в ФП",
           "18 - ошибка записи в ФП", "19 - ошибка при очистке ФП", "20 - неизвестная команда",
           "21 - необходима команда Старт", "22 - дата меньше последней в ФП", "23 - тестовая область переполнена",
           "24 - деноминация проведена", "25 - ошибка номера деноминации", "32 - некорректный серийный номер",
           "33 - нет связи с ФП", "100 - нет ответа от ФП", "101 - ошибка КС ответа", "255 - неизвестная функция"}),
    lines({"2000 h - не нули в тестовой области внестраничной памяти", "4000 h - ошибка записи внестраничной памяти",
           "8000 h -  ошибка записи КС внестраничной памяти", "0100 h - ошибка КС рабочей страницы",
           "0200 h - не нули в тестовой области рабочей страницы", "0400 h - ошибка записи рабочей страницы",
           "0800 h - ошибка записи контрольной суммы рабочей страницы", "0010 h - ошибка КС основной страницы",
           "0020 h - не нули в тестовой области основной страницы", "0040 h - ошибка записи основной страницы",
           "0080 h - ошибка записи КС основной страницы", "0001 h - ошибка КС информационной страницы",
           "0002 h - не нули в тестовой области информационной страницы",
           "0004 h - ошибка записи информационной страницы", "0008 h - ошибка записи КС информационной страницы"}),
    lines({"0001h - неверная сигнатура в конце CMOS", "0002h - неверная сигнатура в начале CMOS",
           "0004h - не совпадают номера последнего Z-отчета в CMOS и FLASH", "0008h - неверная КС основной страницы; ",
           "0010h - неверная КС рабочей страницы;", "0020h - неверная версия CMOS"}),
};

const AnswerLayout kWindows[] = {
    {.name = "TForm49",
     .caption = "Текущий статус фискального регистратора",
     .button = "&Выход",
     .groups = {{nullptr, captions(kCurrentStatusRows)}}},
    {.name = "TForm50",
     .caption = "Статус принтера",
     .button = "&Выход",
     .groups = {{nullptr, captions(kPrinterStatusRows)}}},
    {.name = "TForm2",
     .caption = "Статус аппаратуры",
     .button = "&Выйти",
     .groups = {{nullptr, lines({"Текуший статус регистратора", "Предыдущий статус регистратора",
                                 "Ошибки фискального накопителя", "Ошибки страниц памяти",
                                 "Другие ошибки памяти"})},
                {"Время возникновения ошибки",
                 lines({"Ошибка CMOS", "Ошибка FLASH", "Ошибка INTERRUPT"})}}},
    {.name = "TForm93",
     .caption = "Полный статус регистратора",
     .button = "&Выйти",
     .groups = {{nullptr, captions(kFullStatusRows)}}},
    {.name = "TForm34",
     .caption = "Информация о ресурсах",
     .button = "&Возврат",
     .groups = {{nullptr, lines({"Осталось фискализаций", "Осталось смен", "Последняя смена",
                                 "Дата начала смены", "Время начала смены"})}}},
    {.name = "TForm97",
     .caption = "Серийный номер регистратора",
     .button = "&Выйти",
     .groups = {{nullptr, lines({"Серийный номер"})}}},
    {.name = "TForm105",
     .caption = "Регистрационные номера ",
     .button = "&Выйти",
     .groups = {{nullptr,
                 lines({"Тип ККМ", "Версия ПО ККМ", "Серийный номер", "Регистрационный номер",
                        "ИНН", "Серийный номер накопителя", "Серийный номер ЭКЛЗ"})}}},
};

QString bitText(bool set, const char* whenSet, const char* whenClear) {
  return QString::fromUtf8(set ? whenSet : whenClear);
}

// Sends no command: it decodes the bytes stored by the last N39Click. If byte 2 is 0x24, for
// example, the cover reads "Открыта" and the stop at paper end reads "ДА".
void showPrinterStatus() {
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm50"));
  if (!w) return;
  int i = 0;
  for (const PrinterRow& r : kPrinterStatusRows)
    w->setValue(i++, bitText(StatusBytes[std::size_t(r.byte - 1)] & r.mask, r.set, r.clear));
  ui::exec(*w);
}

// TForm49's "&Принтер", beside its closing button.
QPushButton* printerButton(AnswerWindow& w) {
  // The button is looked up by object name first, so showing the same window again does not add a
  // second one.
  if (auto* b = w.findChild<QPushButton*>(QStringLiteral("Button2"))) return b;
  auto* b = new QPushButton(QStringLiteral("&Принтер"), &w);
  b->setObjectName(QStringLiteral("Button2"));
  // Keeps Enter from pressing this button when it has the focus.
  b->setAutoDefault(false);
  if (w.layout()) w.layout()->addWidget(b);
  QObject::connect(b, &QPushButton::clicked, &w, [] { showPrinterStatus(); });
  return b;
}

// Each byte takes three characters, two digits and a space: "12 34 56 " with n = 3 gives "123456".
// A short or empty answer just yields fewer digits, as mid() past the end returns an empty string.
QString hexPairsJoined(const QString& answer, int n) {
  QString out;
  for (int k = 0; k < n; ++k) out += answer.mid(3 * k, 2);
  return out;
}

// Register numbers read in monitor mode, from the memories and the
// firmware's settings section; false when the switch failed.
bool readNumbersInMonitor(AnswerWindow& w) {
  const int rc = SwitchToMonitor();
  LogLastExchange();  // a refused switch stops without a second error box
  if (rc != 0) return false;
  const QString version = HexPairsToText(ReadMonitorMemory(u'H', 0xFFE0), 16);
  const QString section = version.left(8);
  const int typeAddress = SettingsIni->readInteger(section, QStringLiteral("TYPE"), 0);
  QString offsetKey = QStringLiteral("OFFS");
  if (typeAddress != 0) {
    const QString digit = ReadMonitorMemory(u'C', typeAddress).mid(1, 1);
    w.setValue(0, SettingsIni->readString(section, QStringLiteral("KKM") + digit, {}));
    offsetKey += digit;
  } else {
    w.setValue(0, SettingsIni->readString(section, QStringLiteral("KKM"), {}));
  }
  w.setValue(1, version.left(8) + u' ' + version.mid(8));
  w.setValue(2, HexPairsToText(ReadMonitorMemory(u'F', 12), 11));
  w.setValue(3, QStringLiteral("xxxxxxxxxx"));
  w.setValue(4, QStringLiteral("xxxxxxxxxxxx"));
  w.setValue(5, HexPairsToText(ReadMonitorMemory(u'a', 0xBFF0), 7));
  const int offset = SettingsIni->readInteger(section, offsetKey, 0);
  w.setValue(6, hexPairsJoined(ReadMonitorMemory(u'M', offset + 17), 5));
  drv::WriteComm(QByteArrayLiteral("Q"));
  return true;
}

}  // namespace

const std::span<const AnswerLayout> kStatusWindows(kWindows);

// GetStatusPlus fetches the status, and the six bytes are then taken one by one. If it fails,
// StatusBytes keeps its earlier contents and no window opens.
void N39Click() {
  AddToProtocol(QStringLiteral(">запрос текущего статуса "));
  if (!CommandOk(drv::call(::GetStatusPlus))) return;
  QString shown = QStringLiteral("[");
  for (int i = 1; i <= 6; ++i) {
    StatusBytes[std::size_t(i - 1)] = quint8(::GetStatusNum(i));
    shown += HexDigits(StatusBytes[std::size_t(i - 1)], 2) + u' ';
  }
  AddToProtocol(shown + u']');
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm49"));
  if (!w) return;
  printerButton(*w);
  int i = 0;
  for (const BitRow& r : kCurrentStatusRows)
    w->setValue(i++, bitText(StatusBytes[kCommandByte - 1] >> r.bit & 1, r.set, r.clear));
  ui::exec(*w);
}

void N41Click() {
  if (!CommandOk(drv::GRunCommand(131, {}))) return;
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm2"));
  if (!w) return;
  w->fillFromAnswer(ans::HardwareStatus::status);
  for (int i = 0; i < int(std::size(kHardwareHints)); ++i) w->value(i)->setToolTip(kHardwareHints[i].join(u'\n'));
  ui::exec(*w);
}

void N118Click() {
  drv::GetLastAnswer();
  const quint8 byte = drv::GetFldByte(ans::Head::mode);
  const quint16 word = drv::GetFldWord(ans::Head::status);
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm93"));
  if (!w) return;
  int i = 0;
  for (const BitRow& r : kFullStatusRows) {
    if (r.bit < 0)
      w->setValue(i++, QString::fromUtf8(kDocumentStates[word & 7]));
    else
      w->setValue(i++, bitText(r.bit < kWord ? byte >> r.bit & 1 : word >> (r.bit - kWord) & 1, r.set, r.clear));
  }
  ui::exec(*w);
}

void N64Click() {
  const int rc = drv::call(::GetResource);
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm34"));
  if (rc == 0 && w) {
    using F = ans::GetResource;
    w->setValue(0, QString::number(drv::GetFldByte(F::registrationsLeft)));
    w->setValue(1, QString::number(drv::GetFldWord(F::shiftsLeft)));
    w->setValue(2, QString::number(drv::GetFldWord(F::lastShift)));
    const QString date = drv::GetFldStr(F::shiftDate), time = drv::GetFldStr(F::shiftTime);
    if (date == QStringLiteral("000000")) {
      w->setValue(3, QStringLiteral("Закрыта"));
      w->setValue(4, QString());
    } else {
      w->setValue(3, date.mid(0, 2) + u'-' + date.mid(2, 2) + u'-' + date.mid(4, 2));
      w->setValue(4, time.mid(0, 2) + u':' + time.mid(2, 2));
    }
    ui::exec(*w);
  }
  CommandOk(rc);
}

void N83Click() { CommandAnswer(drv::call(::GetSerialNum), "TForm97", ans::GetSerialNum::serial); }

void N141Click() {
  const int rc = drv::call(::GetFiscalNums);
  CommandOk(rc);
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm105"));
  if (!w) return;
  if (rc == 0) {
    w->fillFromAnswer(ans::GetFiscalNums::type);
  } else if (rc == KKT_R_NO_FISCAL_NUMS) {
    if (!readNumbersInMonitor(*w)) return;
  } else {
    return;
  }
  ui::exec(*w);
}
