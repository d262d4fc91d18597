#include "Unit19.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm19> Form19;

TForm19::TForm19(QWidget* parent) : KktDialog(QStringLiteral("Сертификация"), parent) {
  bindForm(Form19);
  buildWhenUsed();
}

void TForm19::build() {
  auto* grid = new QGridLayout(this);
  Edit3 = addLabelledEdit(grid, 0, QStringLiteral("&Серийный номер"), 12, this);
  Edit3->setMinimumWidth(Edit3->fontMetrics().horizontalAdvance(QString(16, u'0')));
  grid->addLayout(addRunCancel(this, Button1, Button2), 1, 0, 1, 2);
  enterMovesFocus(Edit3);
}

void TForm19::showSerial(const QString& serial) { Edit3->setText(serial); }

QString TForm19::serial() const { return Edit3->text(); }
