/*
 * Picks the caption of a parameter box, or of the wait label, for a register variant. Each entry
 * has a caption at start and a list of changes; caption() takes the first change that lists the
 * variant and otherwise falls back to the start. The three box functions share captionOf, which
 * checks the box number, and differ only in their table. Rows are found by position, so their
 * order must match the order of the boxes in the dialogs.
 */
#include "ParamCaptions.h"

#include <QStringList>
#include <array>
#include <initializer_list>

namespace {

// A caption that replaces the one at start in the variants listed ("3,4,6-13").
struct Change {
  // Single numbers and inclusive ranges, parted by commas. A variant should stand in only one list
  // of a box, because the first match wins.
  const char* variants;
  const char* caption;
};

struct Box {
  // Shown for variant 0, for variants outside 1 to 13 and for those no change lists.
  const char* start;
  std::initializer_list<Change> changes;
};

// The size comes from the header: a surplus row does not compile, while a lacking one would leave
// a box with an empty caption.
const Box kBoxes1[kParamBoxes1] = {
    {"Не печатать окончание документа", {}},
    {"Не вставлять пустые строки между продажами", {}},
    {"Не печатать нулевые счетчики", {}},
    {"Развернуть ПФД", {{"3,4,6-13", "Резерв"}}},
    {"Печатать заголовок перед документом", {{"8-11", "Резерв"}}},
    {"Не печатать чек \"Ресурсы\"", {}},
    {"Не печатать количество, равное 1", {}},
    {"Не требовать команды \"Начало Сеанса\"", {}},
};

// In the second row, variant 4 gives "Задержка ответа на команду", while variant 3 is in no list
// and keeps "Резерв".
const Box kBoxes2[kParamBoxes2] = {
    {"Графический образ РУБ", {{"1,2", "Копия пр.чека в журнале"}, {"3-13", "Резерв"}}},
    {"Резерв", {{"1,2", "Подкрепление/инкасация кратко"}, {"4", "Задержка ответа на команду"}}},
    {"Звуковой сигнал для Slip",
     {{"1,2", "Использовать бумажную КЛ"}, {"3-5,7-13", "Резерв"}, {"6", "Использовать кнопку ВКЛ"}}},
    {"Запрет закрытия смены без чека", {{"1,3,11", "Резерв"}, {"8,12,13", "Использовать СКЛ"}}},
    {"Запрет вывода на дисплеи",
     {{"1,2", "Использовать эл.буфер"}, {"3", "КЛ из ЭКЛЗ при закрытии смены"}, {"4-13", "Резерв"}}},
    {"Резерв", {}},
};

// Box 9, "Использ. дисплей принтера / узкий чек", lists all 13 variants, so its start caption
// appears only for variant 0 or one out of range; variant 11 gives "Уменьшенная ширина чека".
const Box kBoxesExtra[kParamBoxesExtra] = {
    {"Инкасация при закрытии смены", {}},
    {"Печать графического заголовка", {{"1-3,8,12", "Резерв"}}},
    {"Не брать сложный процент с наценки", {}},
    {"Печать чека для безналичной оплаты",
     {{"1,2", "Автоматическая печать эл.буфера"}, {"3-10,12,13", "Резерв"}, {"11", "Доп.чек при оплате картой"}}},
    {"Не печатать РУБ в документах", {}},
    {"Не отрезать чек", {{"10,11", "Резерв"}}},
    {"Печать одной строки для скидки", {}},
    {"Печать заголовка в УФД", {{"1-13", "Печать заголовка в ПФД"}}},
    {"Печать отчета по отделам", {}},
    {"Использ. дисплей принтера / узкий чек",
     {{"1", "Автоматический запрос Slip"}, {"2,3,5-10,12,13", "Резерв"}, {"4,11", "Уменьшенная ширина чека"}}},
    {"Указывать количество в отчете",
     {{"1,3,8", "Резерв"}, {"2,4-7,9-11", "Включить в отчет число операций"}, {"12,13", "Многосменная работа СКЛ"}}},
    {"Выводить чек открытия смены", {}},
    {"Разделять параметры на КЛ ПС", {{"3,8,12,13", "Резерв"}}},
    {"Выводить число операций вместо колич.",
     {{"1,3", "Ожидание стартового символа"},
      {"2,4-7,10", "Включить в отчет количество"},
      {"8,9,11", "Выталкивание чека"},
      {"12,13", "Резерв"}}},
    {"Ожидание стартового символа", {{"1", "Резерв"}, {"3", "Коментарии в ЭКЛЗ"}}},
    {"Печать чека при БУМАГА БЛИЗКА К КОНЦУ",
     {{"1,3,8,12,13", "Накопление чека перед печатью"}, {"2,4-7,9-11", "Резерв"}}},
};

// The four lists cover variants 1 to 13 between them, so the caption with the "&" shortcut mark
// appears only outside that range.
const Box kWaitLabel = {"&Т/А ожидания",
                        {{"1,2,5", "Т/А ожидания"},
                         {"3,6,7,10,12", "М/стр.интервал"},
                         {"4,13", "М/стр.интервал**"},
                         {"8,9,11", "Т/А ретракции"}}};

// With "3,4,6-13", variant 9 fails on 3 and 4 and matches the range 6 to 13; variant 5 matches
// nothing and gives false.
bool listed(const char* variants, int variant) {
  for (const QString& part : QString::fromLatin1(variants).split(u',')) {
    const QStringList range = part.split(u'-');
    const int first = range.value(0).toInt();
    // A part without "-" is a range of one number.
    const int last = range.size() > 1 ? range.value(1).toInt() : first;
    if (variant >= first && variant <= last) return true;
  }
  return false;
}

QString caption(const Box& box, int variant) {
  if (variant >= 1 && variant <= kParamVariants)
    for (const Change& c : box.changes)
      if (listed(c.variants, variant)) return QString::fromUtf8(c.caption);
  return QString::fromUtf8(box.start);
}

// N is deduced from the table, so the bound follows its size. A box number outside it gives an
// empty string instead of reading past the array.
template <std::size_t N>
QString captionOf(const Box (&boxes)[N], int variant, int box) {
  return box >= 0 && box < int(N) ? caption(boxes[box], variant) : QString();
}

}  // namespace

QString ParamCaption1(int variant, int box) { return captionOf(kBoxes1, variant, box); }
QString ParamCaption2(int variant, int box) { return captionOf(kBoxes2, variant, box); }
QString ParamCaptionExtra(int variant, int box) { return captionOf(kBoxesExtra, variant, box); }
// There is a single label, so no box number needs checking.
QString WaitLabelCaption(int variant) { return caption(kWaitLabel, variant); }
