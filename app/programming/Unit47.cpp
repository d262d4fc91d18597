/*
 * Builds the dialog that asks for the customer display text and reports through its result whether
 * to show it. Sending the text is left to the caller, which reads Edit1 after mrOk.
 */
#include "Unit47.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TForm47* Form47 = nullptr;

TForm47::TForm47(QWidget* parent) : KktDialog(QStringLiteral("Строка для дисплея"), parent) {
  bindForm(Form47);
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = new QLineEdit(QStringLiteral("Проверка дисплея"), this);
  // Room for thirty of a wide capital letter. This sets the width alone and does not limit how
  // much may be typed.
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QString(30, u'Ш')));
  grid->addWidget(Edit1, 0, 0);
  Button1 = addButton(QStringLiteral("&Отсветить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0);
  Edit1->installEventFilter(this);
}

bool TForm47::eventFilter(QObject* watched, QEvent* event) {
  // Enter moves the focus to "&Отсветить"; the key is not swallowed
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) Button1->setFocus(Qt::OtherFocusReason);
  }
  // The base class decides what happens to the event, Enter included, after the focus has moved.
  return KktDialog::eventFilter(watched, event);
}
