#include "Unit87.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm87> Form87;

TForm87::TForm87(QWidget* parent)
    : CentredDialog(QStringLiteral("Новое значение остатков НП"), parent) {
  bindForm(Form87);
  buildWhenUsed();
}

void TForm87::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("&Отдел"), 2, this);
  Edit1->setText(QStringLiteral("0"));
  Edit2 = addTypedEdit(grid, 1, QStringLiteral("&Кол-во остатков"), 12, this);
  Edit2->setText(QStringLiteral("0"));
  auto* label = new QLabel(QStringLiteral("&Дополнительные строки"), this);
  Memo1 = newMemo(0, this);
  label->setBuddy(Memo1);
  Memo1->installEventFilter(this);
  grid->addWidget(label, 2, 0, 1, 2);
  grid->addWidget(Memo1, 3, 0, 1, 2);
  Button1 = addButton(QStringLiteral("&Применить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 4, 0, 1, 2);
  setKeyFilter(Edit1, {KeyFilter::DigitsBackspace, {}});
  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2, Memo1);
  setFixedSize(sizeHint());
}

// Without this, an Esc the memo does not use would go up to the dialog and reject it.
bool TForm87::eventFilter(QObject* watched, QEvent* event) {
  // Esc in the memo stays there
  if (watched == Memo1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    return true;
  return CentredDialog::eventFilter(watched, event);
}
