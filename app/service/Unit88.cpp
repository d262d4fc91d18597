#include "Unit88.h"

FormRef<TForm88> Form88;

TForm88::TForm88(QWidget* parent)
    : FuelAnswer(QStringLiteral("Ответ на команду установки кол-ва остатков НП"),
                 {QStringLiteral("&Кол-во остатков (старое)"),
                  QStringLiteral("&Кол-во остатков (новое)")},
                 parent) {
  bindForm(Form88);
  buildWhenUsed();
}

void TForm88::build() {
  FuelAnswer::build();
  setFixedSize(sizeHint());
}
