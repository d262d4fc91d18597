#include "Unit32.h"

#include "FreeDocLayout.h"
#include "Helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm32> Form32;

TForm32::TForm32(QWidget* parent) : KktDialog(QStringLiteral("Параметры строки"), parent) {
  bindForm(Form32);
  buildWhenUsed();
}

void TForm32::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Строка"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("&Колонка"), 0, this);
  const AttrBoxes attrs = AttrBoxes::make(this);
  attrs.into(RadioGroup1, GroupBox1, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
  auto* options = new QHBoxLayout;
  options->addWidget(RadioGroup1);
  options->addWidget(GroupBox1);
  grid->addLayout(options, 2, 0, 1, 2);
  Button1 = addButton(QStringLiteral("&Возврат"), mrOk);
  grid->addLayout(buttonRow({Button1}), 3, 0, 1, 2);
  enterMovesFocus(Edit1);
  for (QCheckBox* b : attrs.boxes) enterMovesFocus(b);
}

AttrBoxes TForm32::boxes() const {
  return {RadioGroup1, GroupBox1, {CheckBox1, CheckBox2, CheckBox3, CheckBox4}};
}

void EditPositionParams(const QString& caption, int position) {
  TForm32& f = *Form32;
  TFreeDocLayout& l = FreeDocLayout;
  const auto p = static_cast<std::size_t>(position);
  f.setWindowTitle(caption);
  f.boxes().setAttributes(l.Font[p]);
  f.Edit1->setText(QString::number(l.NoLine[p]));
  f.Edit2->setText(QString::number(l.NoCol[p]));
  if (ExecUntilConverted(f, [&] {
        return StoreLowBits(f.Edit1, l.NoLine[p]) && StoreLowBits(f.Edit2, l.NoCol[p]);
      }) == mrOk)
    l.Font[p] = f.boxes().attributes();
}
