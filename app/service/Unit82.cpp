#include "Unit82.h"

#include "TextPad.h"

FormRef<TForm82> Form82;

TForm82::TForm82(QWidget* parent)
    : RecordListForm(QStringLiteral("Данные Z-отчетов"),
                     // each label ends where its right-aligned column ends
                     JoinPadded(JoinPadded(JoinPadded(JoinPadded({}, QStringLiteral("№ п/п"), 6),
                                                      QStringLiteral("Дата"), 15),
                                           QStringLiteral("Продажа "), 30),
                                QStringLiteral("Покупка "), 45),
                     48, parent) {
  bindForm(Form82);
  buildWhenUsed();
}

void TForm82::build() {
  RecordListForm::build();
  addButtonsRow({});
}
