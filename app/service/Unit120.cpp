#include "Unit120.h"

#include "TextPad.h"

FormRef<TForm120> Form120;

TForm120::TForm120(QWidget* parent)
    : RecordListForm(QStringLiteral("Список активизаций ЭКЛЗ"),
                     // each label ends where its right-aligned column ends
                     JoinPadded(JoinPadded(JoinPadded({}, QStringLiteral("Отчет"), 6),
                                           QStringLiteral("Дата"), 15),
                                QStringLiteral("Номер ЭКЛЗ"), 31),
                     34, parent) {
  bindForm(Form120);
  buildWhenUsed();
}

void TForm120::build() {
  RecordListForm::build();
  addButtonsRow({});
}
