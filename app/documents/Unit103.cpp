/*
 * Builds a grid of six document types, each row pairing a value label with a quantity label that
 * start at "0".
 */
#include "Unit103.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FormRef<TForm103> Form103;

TForm103::TForm103(QWidget* parent) : KktDialog(QStringLiteral("Электронный отчет по отделу"), parent) {
  bindForm(Form103);
  buildWhenUsed();
}

// Values and Quantities receive their pointers only here, so neither may be read before this has
// run.
void TForm103::build() {
  auto* grid = new QGridLayout(this);
  const char* const kTypes[] = {"Продажа", "Сторно продажа", "Возврат",
                                "Сторно Возврат", "Покупка", "Сторно покупка"};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(kTypes[i]), this), i, 0);
    Values[i] = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(Values[i], i, 1);
    grid->addWidget(new QLabel(QStringLiteral("Количество"), this), i, 2);
    Quantities[i] = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(Quantities[i], i, 3);
  }
  Button1 = addButton(QStringLiteral("&Возврат"), mrOk);
  // Row 6 lies just below the type rows 0 to 5.
  grid->addLayout(buttonRow({Button1}), 6, 0, 1, 4);
}
