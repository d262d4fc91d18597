#include "Unit31.h"

#include "FreeDocLayout.h"
#include "Helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm31> Form31;

TForm31::TForm31(QWidget* parent)
    : KktDialog(QStringLiteral("Основные параметры подкладного листа"), parent) {
  bindForm(Form31);
  buildWhenUsed();
}

void TForm31::build() {
  auto* v = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  v->addLayout(top);
  Edit6 = addLabelledEdit(top, 0, QStringLiteral("&Отступ и переворот"), 0, this);
  auto group = [&](const char* heading) {
    auto* box = new QGroupBox(QString::fromUtf8(heading), this);
    v->addWidget(box);
    return new QGridLayout(box);
  };
  QGridLayout* copies = group("Копии");
  Edit1 = addLabelledEdit(copies, 0, QStringLiteral("&горизонт"), 0, this);
  Edit2 = addLabelledEdit(copies, 1, QStringLiteral("в&ертик"), 0, this);
  QGridLayout* offsets = group("Смещение ");
  Edit3 = addLabelledEdit(offsets, 0, QStringLiteral("г&оризонт"), 0, this);
  Edit4 = addLabelledEdit(offsets, 1, QStringLiteral("ве&ртик"), 0, this);
  Edit5 = addLabelledEdit(offsets, 2, QStringLiteral("&между строк"), 0, this);
  Button2 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button1 = addButton(QStringLiteral("&Выйти"), mrCancel);
  v->addLayout(buttonRow({Button2, Button1}));
  for (QLineEdit* e : {Edit6, Edit1, Edit2, Edit3, Edit4, Edit5}) enterMovesFocus(e);
}

void EditPageValues() {
  TForm31& f = *Form31;
  TFreeDocLayout& l = FreeDocLayout;
  f.Edit6->setText(QString::number(l.FlipFOffs));
  f.Edit1->setText(QString::number(l.HCopyNum));
  f.Edit2->setText(QString::number(l.VCopyNum));
  f.Edit3->setText(QString::number(l.LOffs));
  f.Edit4->setText(QString::number(l.VGap));
  f.Edit5->setText(QString::number(l.LGap));
  ExecUntilConverted(f, [&] {
    return StoreLowBits(f.Edit6, l.FlipFOffs) && StoreLowBits(f.Edit1, l.HCopyNum) &&
           StoreLowBits(f.Edit2, l.VCopyNum) && StoreLowBits(f.Edit3, l.LOffs) &&
           StoreLowBits(f.Edit4, l.VGap) && StoreLowBits(f.Edit5, l.LGap);
  });
}
