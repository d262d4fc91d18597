#include "Unit3.h"

#include "DocumentFields.h"
#include "Helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

FormRef<TForm3> Form3;

TForm3::TForm3(QWidget* parent)
    : KktDialog(QStringLiteral("Дополнительные данные для подкладного документа"), parent) {
  bindForm(Form3);
  buildWhenUsed();
}

void TForm3::build() {
  auto* v = new QVBoxLayout(this);
  auto group = [&](const char* heading) {
    auto* box = new QGroupBox(QString::fromUtf8(heading), this);
    v->addWidget(box);
    return new QGridLayout(box);
  };
  QGridLayout* copies = group("Копий:");
  Edit1 = addTypedEdit(copies, 0, QStringLiteral("по &горизонтали"), 1, this);
  Edit2 = addTypedEdit(copies, 1, QStringLiteral("по &вертикали"), 1, this);
  QGridLayout* offsets = group("Смещение:");
  Edit3 = addTypedEdit(offsets, 0, QStringLiteral("с&лева"), 2, this);
  Edit4 = addTypedEdit(offsets, 1, QStringLiteral("&сверху"), 2, this);
  Edit5 = addTypedEdit(offsets, 2, QStringLiteral("&между строками"), 2, this);
  QGridLayout* between = group("между копиями");
  Edit6 = addTypedEdit(between, 0, QStringLiteral("по в&ертикали"), 2, this);
  Edit7 = addTypedEdit(between, 1, QStringLiteral("по г&оризонтали"), 2, this);
  Button1 = addButton(QStringLiteral("Возврат"), mrOk);
  v->addLayout(buttonRow({Button1}));

  QWidget* const order[] = {Edit1, Edit2, Edit4, Edit3, Edit5, Edit6, Edit7, Button1};
  for (int i = 0; i + 1 < int(std::size(order)); ++i) enterMovesFocus(order[i], order[i + 1]);
}

void TForm3::showSlipLayout(const TDocumentFields& fields) {
  Edit1->setText(QString::number(fields.CopiesH));
  Edit2->setText(QString::number(fields.CopiesV));
  Edit3->setText(QString::number(fields.OffsL));
  Edit4->setText(QString::number(fields.OffsT));
  Edit5->setText(QString::number(fields.OffsBS));
  Edit6->setText(QString::number(fields.OffsBH));
  Edit7->setText(QString::number(fields.OffsBV));
}

bool TForm3::storeSlipLayout(TDocumentFields& fields) const {
  return StoreInRange(Edit1, fields.CopiesH) && StoreInRange(Edit2, fields.CopiesV) &&
         StoreInRange(Edit3, fields.OffsL) && StoreInRange(Edit4, fields.OffsT) &&
         StoreInRange(Edit5, fields.OffsBS) && StoreInRange(Edit6, fields.OffsBH) &&
         StoreInRange(Edit7, fields.OffsBV);
}
