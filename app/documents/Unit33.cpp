#include "Unit33.h"

#include "AttrBoxes.h"
#include "FreeDocLayout.h"
#include "Helpers.h"
#include "Numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm33> Form33;

TForm33::TForm33(QWidget* parent) : KktDialog(QStringLiteral("Дополнительный реквизит УФД"), parent) {
  bindForm(Form33);
  buildWhenUsed();
}

void TForm33::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("С&трока"), 2, this);
  Edit2 = addTypedEdit(grid, 1, QStringLiteral("&Колонка"), 2, this);
  Edit3 = addTypedEdit(grid, 2, QStringLiteral("&Номер записи в журнале"), 3, this);
  Edit4 = addTypedEdit(grid, 3, QStringLiteral("&Реквизит"), 88, this);
  Edit4->setMinimumWidth(QFontMetrics(Edit4->font()).horizontalAdvance(QString(60, u'W')) / 2);
  const AttrBoxes attrs = AttrBoxes::make(this);
  attrs.into(RadioGroup1, GroupBox1, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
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

quint8 TForm33::attributes() const { return boxes().attributes(); }

void TForm33::setAttributes(quint8 font) { boxes().setAttributes(font); }

void TForm33::showNewField() {
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setText(QStringLiteral("0"));
  Edit4->clear();
  RadioGroup1->setItemIndex(0);
  RadioGroup2->setItemIndex(1);
}

void TForm33::showField(const FreeDocField& field) {
  Edit1->setText(QString::number(field.Line));
  Edit2->setText(QString::number(field.Col));
  Edit3->setText(QString::number(field.JourNo));
  Edit4->setText(field.Info.str());
  setAttributes(field.Font);
  RadioGroup2->setItemIndex(field.PrintMode - 1);
}

bool TForm33::storeField(FreeDocField& field) const {
  const bool converted = StoreLowBits(Edit1->text(), field.Line) &&
                         StoreLowBits(Edit2->text(), field.Col) &&
                         StoreLowBits(Edit3->text(), field.JourNo);
  if (!converted) ShowConvertError();
  field.Info = Edit4->text();
  field.Font = attributes();
  field.PrintMode = static_cast<quint8>(RadioGroup2->itemIndex() + 1);
  return converted;
}

AttrBoxes TForm33::boxes() const {
  // The check boxes go by place: 08h, 10h, 20h, 80h. Swapping two here would swap their bits in
  // the attribute byte.
  return {RadioGroup1, GroupBox1, {CheckBox1, CheckBox2, CheckBox3, CheckBox4}};
}
