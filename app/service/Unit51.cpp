#include "Unit51.h"

#include "BillAcceptor.h"
#include "Bills.h"
#include "Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm51> Form51;

TForm51::TForm51(QWidget* parent) : CentredDialog(QStringLiteral("Управление купюроприемником"), parent) {
  bindForm(Form51);
  buildWhenUsed();
}

void TForm51::build() {
  auto* grid = new QGridLayout(this);

  auto* mode = new QGroupBox(QStringLiteral("Установка режима купюроприемника"), this);
  auto* modeGrid = new QGridLayout(mode);
  RadioGroup1 = new RadioGroup(QString(), {QStringLiteral("Отмена"), QStringLiteral("без сдачи"),
                                           QStringLiteral("со сдачей")},
                               1, mode);
  RadioGroup1->setFlat(true);
  RadioGroup1->setItemIndex(1);
  ComboBox1 = new QComboBox(mode);
  ComboBox1->addItems({QStringLiteral("COM3"), QStringLiteral("COM4")});
  ComboBox1->setPlaceholderText(QStringLiteral("COM3"));
  ComboBox1->setCurrentIndex(-1);
  Button1 = new QPushButton(QStringLiteral("Установить"), mode);
  modeGrid->addWidget(RadioGroup1, 0, 0, 2, 1);
  modeGrid->addWidget(ComboBox1, 0, 1);
  modeGrid->addWidget(Button1, 1, 1);
  grid->addWidget(mode, 0, 0);

  auto* bills = new QGroupBox(QStringLiteral("Установка режима чтения купюр"), this);
  auto* billGrid = new QGridLayout(bills);
  Edit1 = addLabelledEdit(billGrid, 0, QStringLiteral("Лимит:"), 0, bills);
  Edit1->setText(QStringLiteral("5000"));
  Edit2 = addLabelledEdit(billGrid, 1, QStringLiteral("Маска:"), 8, bills);
  Edit2->setText(QStringLiteral("11111111"));
  Button2 = new QPushButton(QStringLiteral("Установить"), bills);
  Button3 = new QPushButton(QStringLiteral("Запретить"), bills);
  billGrid->addLayout(buttonRow({Button2, Button3}), 2, 0, 1, 2);
  grid->addWidget(bills, 1, 0);

  auto* commands = new QGroupBox(QStringLiteral("Команда купюроприемника"), this);
  auto* commandGrid = new QGridLayout(commands);
  RadioGroup2 = new RadioGroup(QString(), BillCommandCaptions(), 3, commands);
  RadioGroup2->setFlat(true);
  RadioGroup2->setItemIndex(0);
  Button4 = new QPushButton(QStringLiteral("Передать"), commands);
  commandGrid->addWidget(RadioGroup2, 0, 0);
  commandGrid->addWidget(Button4, 1, 0, Qt::AlignRight);
  grid->addWidget(commands, 0, 1);

  auto* accept = new QGroupBox(QStringLiteral("Прием купюр"), this);
  auto* acceptGrid = new QGridLayout(accept);
  acceptGrid->addWidget(new QLabel(QStringLiteral("Сумма"), accept), 0, 0);
  Label1 = new QLabel(QStringLiteral("0"), accept);
  Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  acceptGrid->addWidget(Label1, 0, 1);
  Button5 = new QPushButton(QStringLiteral("Старт"), accept);
  Button6 = new QPushButton(QStringLiteral("Стоп"), accept);
  acceptGrid->addLayout(buttonRow({Button5, Button6}), 1, 0, 1, 2);
  grid->addWidget(accept, 1, 1);

  connect(Button1, &QPushButton::clicked, this, &SetAcceptorModeClick);
  connect(Button2, &QPushButton::clicked, this, &SetBillTypesClick);
  connect(Button3, &QPushButton::clicked, this, &ForbidBillsClick);
  connect(Button4, &QPushButton::clicked, this, &SendAcceptorCommandClick);
  connect(Button5, &QPushButton::clicked, this, &StartAcceptingClick);
  connect(Button6, &QPushButton::clicked, this, &StopAcceptingClick);
}

int TForm51::changeMode() const { return RadioGroup1->itemIndex(); }

int TForm51::port() const { return ComboBox1->currentIndex(); }

std::optional<qint32> TForm51::limit() const { return ParseInt32(Edit1->text()); }

quint8 TForm51::billMask() const { return BillMask(Edit2->text()); }

int TForm51::command() const { return RadioGroup2->itemIndex(); }

void TForm51::showTotal(qint64 total) { Label1->setText(QString::number(total)); }

// QDialog's accept() and reject() both end here, so the buttons, Escape and the close box all stop
// the loop. The stop handler therefore also runs when no loop was started and must cope with that.
void TForm51::done(int result) {
  StopAcceptingClick();  // a loop left running behind a closed window would never end
  CentredDialog::done(result);
}
