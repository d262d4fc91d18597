#include "Unit98.h"

#include <QGridLayout>

TForm98* Form98 = nullptr;

TForm98::TForm98(QWidget* parent)
    : IntervalDialog(QStringLiteral("Параметры запроса к ЭКЛЗ"), 10, parent) {
  Form98 = this;
  setObjectName(QStringLiteral("Form98"));
  RadioGroup1 = new RadioGroup(QStringLiteral("Тип отчета"),
                               {QStringLiteral("краткий "), QStringLiteral("полный")}, 1, this);
  RadioGroup1->setItemIndex(0);
  grid->addWidget(RadioGroup1, 3, 0, 1, 2);
}

TForm98::~TForm98() {
  if (Form98 == this) Form98 = nullptr;
}
