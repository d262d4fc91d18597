/*
 * Shows an answer with three captioned values and closes with mrCancel on a key press, whether the
 * key goes to Button1 or reaches the form itself.
 */
#include "Unit79.h"

#include <QKeyEvent>
#include <QPushButton>

TForm79* Form79 = nullptr;

TForm79::TForm79(QWidget* parent)
    : FuelAnswer(QStringLiteral("Ответ на команду управления"),
                 {QStringLiteral("Оплаченная доза"), QStringLiteral("Заданная доза налива"),
                  QStringLiteral("Реальная доза налива")},
                 parent) {
  bindForm(Form79);
  setWindowFlags(Qt::Dialog);  // with its caption buttons
  // Button1 would otherwise handle keys such as Space itself, before keyPressEvent sees them.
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

// Calls KktDialog directly, so no showEvent of a class in between runs.
void TForm79::showEvent(QShowEvent* event) { KktDialog::showEvent(event); }
