#include "Unit117.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm117> Form117;

TForm117::TForm117(QWidget* parent)
    : IntervalDialog(QStringLiteral("Параметры запроса к СКЛ"), 8, parent) {
  bindForm(Form117);
  buildWhenUsed();
}

void TForm117::build() {
  IntervalDialog::build();
  Edit1 = addLabelledEdit(grid, 3, QString(), 10, this);
  Label2 = qobject_cast<QLabel*>(grid->itemAtPosition(3, 0)->widget());
  Label2->setMinimumWidth(
      Label2->fontMetrics().horizontalAdvance(QStringLiteral("Дата(dd.MM.yyyy)_")));
  // the date comes before the buttons
  ChainTabOrder({Edit4, Edit1, Button1, Button2});
}
