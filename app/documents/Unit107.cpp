#include "Unit107.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm107> Form107;

TForm107::TForm107(QWidget* parent) : KktDialog(QStringLiteral("Печать щтрихкода"), parent) {
  bindForm(Form107);
  setProperty("helpContext", 710);
  buildWhenUsed();
}

void TForm107::build() {
  auto* grid = new QGridLayout(this);
  Edit4 = addTypedEdit(grid, 0, QStringLiteral("&Тип кода:"), 2, this);
  RadioGroup2 = new RadioGroup(QStringLiteral("&Позиция символов"),
                               {"Отсутствует", "Над кодом", "Под кодом", "С двух сторон"}, 2, this);
  RadioGroup2->setItemIndex(0);
  grid->addWidget(RadioGroup2, 1, 0, 1, 2);
  RadioGroup3 = new RadioGroup(QStringLiteral("&Фонт"), {"Фонт A", "Фонт B"}, 1, this);
  RadioGroup3->setItemIndex(0);
  grid->addWidget(RadioGroup3, 2, 0, 1, 2);
  Edit3 = addTypedEdit(grid, 3, QStringLiteral("&Ширина:"), 1, this);
  Edit2 = addTypedEdit(grid, 4, QStringLiteral("&Высота:"), 3, this);
  Edit1 = addTypedEdit(grid, 5, QStringLiteral("&Код:"), 0, this);
  grid->addLayout(addRunCancel(this, Button1, Button2), 6, 0, 1, 2);
}

bool TForm107::storeBarcode(BarcodeInput& in) const {
  if (!(StoreInRange(Edit2, in.height) && StoreInRange(Edit3, in.width) &&
        StoreInRange(Edit4, in.type)))
    return false;
  in.position = RadioGroup2->itemIndex();
  in.font = RadioGroup3->itemIndex();
  in.code = Edit1->text();
  return true;
}
