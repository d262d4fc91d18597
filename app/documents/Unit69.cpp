#include "Unit69.h"

#include "FreeDocLayout.h"
#include "IniRdWr.h"
#include "Numbers.h"
#include "Unit32.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm69> Form69;

TForm69::TForm69(QWidget* parent) : KktDialog(QString(), parent) {
  bindForm(Form69);
  buildWhenUsed();
}

void TForm69::build() {
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("Сумма по виду оплаты"), 0, this);
  Edit1->setText(QStringLiteral("0.00"));
  Button1 = addButton(QStringLiteral("&Принять"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  Button3 = new QPushButton(QStringLiteral("П&араметры строки"), this);
  grid->addLayout(buttonRow({Button1, Button2, Button3}), 1, 0, 1, 2);
  enterMovesFocus(Edit1, Button3);
  connect(Button3, &QPushButton::clicked, this,
          [this] { EditPositionParams(QStringLiteral("Параметры для вида оплаты"), position); });
}

void EditPaySum(int index, const QString& caption) {
  // a toggle made while the dialog is open opens nothing more
  static bool open = false;
  if (open) return;
  open = true;
  TForm69& f = *Form69;
  const auto i = static_cast<std::size_t>(index);
  // A reference into the stored data: the assignment after the dialog changes it directly. The
  // caller must keep index within PaySum.
  qint32& sum = UseInfo.DeptDocSums.PaySum[i];
  f.setWindowTitle(caption);
  f.Edit1->setText(KopecksToStr(sum));
  // Payment positions are consecutive from 12, so index 3 gives position 15.
  f.position = PosPayment0 + index;
  qint32 typed = 0;
  if (ExecUntilConverted(f, [&] {
        // Failure comes back as the value kBadKopecks. Converting into typed keeps it out of the
        // stored sum.
        typed = StrToKopecks(f.Edit1->text());
        return typed != kBadKopecks;
      }) == mrOk)
    sum = typed;
  open = false;
}
