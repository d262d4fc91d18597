#include "Unit5.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm5> Form5;

const QString kQuantitySeparators = QStringLiteral(".,");

void TSaleDialog::setQuantityFilter() {
  LimitFraction(Edit5, kQuantitySeparators, false);
}

TForm5::TForm5(QWidget* parent) : TSaleDialog(QStringLiteral("Параметры товара"), parent) {
  bindForm(Form5);
  setProperty("helpContext", 702);
  buildWhenUsed();
}

void TForm5::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("&Наименование товара(услуги):"), 40, this);
  Edit2 = addTypedEdit(grid, 1, QStringLiteral("&Артикул (код) товара:"), 0, this);
  Edit3 = addTypedEdit(grid, 2, QStringLiteral("От&дел:"), 0, this);
  Edit4 = addTypedEdit(grid, 3, QStringLiteral("&Цена"), 0, this);
  Edit5 = addTypedEdit(grid, 4, QStringLiteral("&Количество"), 0, this);
  Edit6 = addTypedEdit(grid, 5, QStringLiteral("&Ед.изм."), 0, this);
  Edit7 = addTypedEdit(grid, 6, QStringLiteral("Номер &отдела:"), 3, this);
  Memo1 = newMemo(200, this);
  grid->addWidget(Memo1, 7, 0, 1, 2);
  grid->addLayout(addRunCancel(this, Button1, Button2), 8, 0, 1, 2);
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7}) enterMovesFocus(e);
  setQuantityFilter();
}

void TSaleDialog::showItem(const SaleInput& in) {
  Edit2->setText(in.wareCode);
  Edit4->setText(in.price);
  Edit5->setText(in.count);
  Edit6->setText(in.measure);
}

SaleInput TSaleDialog::item() const {
  return {.wareCode = Edit2->text(),
          .price = Edit4->text(),
          .count = Edit5->text(),
          .measure = Edit6->text()};
}

void TSaleDialog::showExtraLines(const QString& lines) { LineToMemo(*Memo1, lines); }

QString TSaleDialog::extraLines() const { return MemoToLine(*Memo1); }

void TForm5::showWare(const QString& name, const QString& section, int type) {
  Edit1->setText(name);
  Edit3->setText(section);
  Edit7->setText(QString::number(type));
}

QString TForm5::wareName() const { return Edit1->text(); }

QString TForm5::section() const { return Edit3->text(); }

bool TForm5::storeWareType(quint8& type) const { return StoreInRange(Edit7, type); }
