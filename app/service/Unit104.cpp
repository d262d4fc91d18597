#include "Unit104.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm104> Form104;

namespace {
struct EditRow {
  const char* label;
  const char* text;
  int typed;  // 0: no limit
};
// Entry i fills Edits[i] and grid row i, so this order is also the Enter order. The memo sits in
// fixed row 7 and the buttons in row 8, right after these seven.
const EditRow kEdits[] = {
    {"&Наименование товара(услуги):", "Сигареты", 40},
    {"&Артикул (код) товара:", "155-644", 0},
    {"От&дел:", "Бакалея", 0},
    {"&Цена:", "3.00", 0},
    {"&Сумма:", "20.00", 0},
    {"&Ед.изм.", "шт.", 0},
    {"&Тип товара (номер отдела):", "000", 3},
};
}  // namespace

TForm104::TForm104(QWidget* parent)
    : CentredDialog(QStringLiteral("Продажа через сумму (нефть)"), parent) {
  bindForm(Form104);
  buildWhenUsed();
}

void TForm104::build() {
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < int(Edits.size()); ++i) {
    Edits[i] = addTypedEdit(grid, i, QString::fromUtf8(kEdits[i].label), kEdits[i].typed, this);
    Edits[i]->setText(QString::fromUtf8(kEdits[i].text));
    Edits[i]->installEventFilter(this);
  }
  auto* label = new QLabel(QStringLiteral("До&полнительные\nстроки"), this);
  Memo1 = newMemo(0, this);
  label->setBuddy(Memo1);
  Memo1->installEventFilter(this);
  grid->addWidget(label, 7, 0);
  grid->addWidget(Memo1, 7, 1);
  grid->addLayout(addRunCancel(this, Button1, Button2), 8, 0, 1, 2);
  setFixedSize(sizeHint());
}

bool TForm104::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QWidget* next = watched == Memo1 ? static_cast<QWidget*>(Button1) : nullptr;
      // From Edits[2] the loop stops with Edits[3]. The last edit has no successor and leaves next
      // null, so the line after the loop sends it to the memo; from the memo Button1 is already
      // chosen and the loop is skipped.
      for (int i = 0; i < int(Edits.size()) && !next; ++i)
        if (watched == Edits[i]) next = i + 1 < int(Edits.size()) ? Edits[i + 1] : nullptr;
      if (watched == Edits.back()) next = Memo1;
      if (next) next->setFocus(Qt::TabFocusReason);
    }
  }
  return CentredDialog::eventFilter(watched, event);
}
