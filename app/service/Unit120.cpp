/*
 * Sets up a record list whose heading is put together by nested JoinPadded calls, with 6, 15 and
 * 31 for the three labels, and passes no buttons of its own to the button row.
 */
#include "Unit120.h"

#include "TextPad.h"

TForm120* Form120 = nullptr;

TForm120::TForm120(QWidget* parent)
    : RecordListForm(QStringLiteral("Список активизаций ЭКЛЗ"),
                     // each label ends where its right-aligned column ends
                     JoinPadded(JoinPadded(JoinPadded({}, QStringLiteral("Отчет"), 6),
                                           QStringLiteral("Дата"), 15),
                                QStringLiteral("Номер ЭКЛЗ"), 31),
                     34, parent) {
  bindForm(Form120);
  addButtonsRow({});
}
