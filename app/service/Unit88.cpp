/*
 * Sets up an answer form with two captioned values, the old and the new stock, at a fixed size.
 */
#include "Unit88.h"

TForm88* Form88 = nullptr;

TForm88::TForm88(QWidget* parent)
    : FuelAnswer(QStringLiteral("Ответ на команду установки кол-ва остатков НП"),
                 {QStringLiteral("&Кол-во остатков (старое)"),
                  QStringLiteral("&Кол-во остатков (новое)")},
                 parent) {
  bindForm(Form88);
  setFixedSize(sizeHint());
}
