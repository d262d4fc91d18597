#include "Unit4.h"

#include "Helpers.h"
#include "Ui.h"
#include "Unit3.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

FormRef<TForm4> Form4;

// The place of a name in the list is its document type number, so the order must stay: "Продажа"
// is 0, "Возврат" is 2, "Сторн.покупка" is 5.
QStringList DocumentTypes() {
  return {"Продажа", "Сторн.продажа", "Возврат", "Сторн.возврат", "Покупка", "Сторн.покупка"};
}

TForm4::TForm4(QWidget* parent) : KktDialog(QStringLiteral("Открытие подкладного документа"), parent) {
  bindForm(Form4);
  setProperty("helpContext", 701);
  buildWhenUsed();
}

void TForm4::build() {
  auto* grid = new QGridLayout(this);
  RadioGroup1 = new RadioGroup(QStringLiteral("&Тип документа"), DocumentTypes(), 2, this);
  grid->addWidget(RadioGroup1, 0, 0, 1, 2);
  Edit6 = addTypedEdit(grid, 1, QStringLiteral("&Номер счета"), 30, this);
  // wide enough for an account number of its 30 characters
  Edit6->setMinimumWidth(Edit6->fontMetrics().horizontalAdvance(QString(30, u'0')) +
                         2 * Edit6->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
  Edit1 = addTypedEdit(grid, 2, QStringLiteral("&Кассир(оператор)"), 10, this);
  Edit2 = addTypedEdit(grid, 3, QStringLiteral("Ко&личество копий"), 3, this);
  Edit3 = addTypedEdit(grid, 4, QStringLiteral("&Столик(комната,ТРК)"), 15, this);
  Edit4 = addTypedEdit(grid, 5, QStringLiteral("&Место"), 15, this);
  Memo1 = newMemo(300, this);
  grid->addWidget(Memo1, 6, 0, 1, 2);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Button3 = new QPushButton(QStringLiteral("&Дополнительно..."), this);
  Button3->setAutoDefault(false);
  connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
  grid->addLayout(buttonRow({Button1, Button2, Button3}), 7, 0, 1, 2);
  for (QLineEdit* e : {Edit6, Edit1, Edit2, Edit3, Edit4}) enterMovesFocus(e);
}

// Without a Form3 the click does nothing. The result of Form3 is ignored, so closing it either way
// does not close this dialog.
void TForm4::Button3Click() {
  if (Form3) ui::exec(*Form3);
}

void TForm4::showDocument(const OpenDocInput& in, int copies) {
  Edit1->setText(in.operName);
  RadioGroup1->setItemIndex(in.docType);
  Edit3->setText(in.tableNo);
  Edit4->setText(in.placeNo);
  Edit6->setText(in.accountNo);
  Edit2->setText(QString::number(copies));
}

OpenDocInput TForm4::document() const {
  return {.operName = Edit1->text(),
          .docType = RadioGroup1->itemIndex(),
          .tableNo = Edit3->text(),
          .placeNo = Edit4->text(),
          .accountNo = Edit6->text()};
}

bool TForm4::storeCopies(quint8& copies) const { return StoreInRange(Edit2, copies); }

void TForm4::showExtraLines(const QString& lines) { LineToMemo(*Memo1, lines); }

QString TForm4::extraLines() const { return MemoToLine(*Memo1); }

void TForm4::hideSlipExtras() { Button3->hide(); }
