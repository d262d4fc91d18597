#include "Unit79.h"

#include <QKeyEvent>
#include <QPushButton>

FormRef<TForm79> Form79;

TForm79::TForm79(QWidget* parent)
    : FuelAnswer(QStringLiteral("Ответ на команду управления"),
                 {QStringLiteral("Оплаченная доза"), QStringLiteral("Заданная доза налива"),
                  QStringLiteral("Реальная доза налива")},
                 parent) {
  bindForm(Form79);
  setWindowFlags(Qt::Dialog);  // with its caption buttons
  buildWhenUsed();
}

void TForm79::build() {
  FuelAnswer::build();
  Button1->installEventFilter(this);
  setFixedSize(sizeHint());
}

bool TForm79::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Button1 && event->type() == QEvent::KeyPress) {
    done(mrCancel);
    return true;
  }
  return FuelAnswer::eventFilter(watched, event);
}

void TForm79::keyPressEvent(QKeyEvent*) { done(mrCancel); }

// not centred as the other fuel answer
void TForm79::showEvent(QShowEvent* event) {
  KktDialog::showEvent(event);  // NOLINT(bugprone-parent-virtual-call)
}
