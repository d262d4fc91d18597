#include "Unit98.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FormRef<TForm98> Form98;

TForm98::TForm98(QWidget* parent)
    : IntervalDialog(QStringLiteral("Параметры запроса к ЭКЛЗ"), 10, parent) {
  bindForm(Form98);
  buildWhenUsed();
}

void TForm98::build() {
  IntervalDialog::build();
  RadioGroup1 = new RadioGroup(QStringLiteral("Тип отчета"),
                               {QStringLiteral("краткий "), QStringLiteral("полный")}, 1, this);
  RadioGroup1->setItemIndex(0);
  grid->addWidget(RadioGroup1, 3, 0, 1, 2);
  // the kind of report comes before the buttons
  ChainTabOrder({Edit4, RadioGroup1->button(0), RadioGroup1->button(1), Button1, Button2});
}

int TForm98::reportKind() const { return qMax(0, RadioGroup1->itemIndex()); }
