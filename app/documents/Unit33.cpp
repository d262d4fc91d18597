#include "Unit33.h"

#include "FreeDocLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm33* Form33 = nullptr;

namespace {

struct AttrBox {
  QCheckBox* TForm33::*box;
  quint8 bit;
};
constexpr AttrBox kAttrBoxes[] = {
    {&TForm33::CheckBox1, LineAttr::HighDensity},
    {&TForm33::CheckBox2, LineAttr::DoubleHeight},
    {&TForm33::CheckBox3, LineAttr::DoubleWidth},
    {&TForm33::CheckBox4, LineAttr::Underline},
};

}  // namespace

TForm33::TForm33(QWidget* parent) : KktDialog(QStringLiteral("Дополнительный реквизит УФД"), parent) {
  bindForm(Form33);
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("С&трока"), 2, this);
  Edit2 = addTypedEdit(grid, 1, QStringLiteral("&Колонка"), 2, this);
  Edit3 = addTypedEdit(grid, 2, QStringLiteral("&Номер записи в журнале"), 3, this);
  Edit4 = addTypedEdit(grid, 3, QStringLiteral("&Реквизит"), 88, this);
  Edit4->setMinimumWidth(QFontMetrics(Edit4->font()).horizontalAdvance(QString(60, u'W')) / 2);
  RadioGroup1 = new RadioGroup(QStringLiteral("&Шрифт"), {"(9x9)", "(7x9)"}, 1, this);
  RadioGroup1->setItemIndex(0);
  GroupBox1 = new QGroupBox(QStringLiteral("&Параметры документа"), this);
  auto* boxes = new QVBoxLayout(GroupBox1);
  CheckBox1 = new QCheckBox(QStringLiteral("Высокая плотность"), GroupBox1);
  CheckBox2 = new QCheckBox(QStringLiteral("Удвоенная высота"), GroupBox1);
  CheckBox3 = new QCheckBox(QStringLiteral("Удвоенная щирина"), GroupBox1);
  CheckBox4 = new QCheckBox(QStringLiteral("Подчеркивание"), GroupBox1);
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) boxes->addWidget(b);
  RadioGroup2 = new RadioGroup(QStringLiteral("П&араметры печати"),
                               {"на основном документе", "на копии", "на обоих документах"}, 1,
                               this);
  RadioGroup2->setItemIndex(1);
  auto* options = new QHBoxLayout;
  options->addWidget(RadioGroup1);
  options->addWidget(GroupBox1);
  options->addWidget(RadioGroup2);
  grid->addLayout(options, 4, 0, 1, 2);
  Button1 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 5, 0, 1, 2);
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) enterMovesFocus(e);
}

quint8 TForm33::attributes() const {
  quint8 font = RadioGroup1->itemIndex() == 1 ? LineAttr::Font7x9 : 0;
  for (const AttrBox& a : kAttrBoxes)
    if ((this->*a.box)->isChecked()) font |= a.bit;
  return font;
}

void TForm33::setAttributes(quint8 font) {
  RadioGroup1->setItemIndex(font & LineAttr::Font7x9);
  for (const AttrBox& a : kAttrBoxes) (this->*a.box)->setChecked(font & a.bit);
}
