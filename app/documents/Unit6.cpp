/*
 * Builds a dialog of one memo above the run and cancel buttons; its caption is a char array, hence
 * the conversion from UTF-8.
 */
#include "Unit6.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : KktDialog(QString::fromUtf8(kCaption), parent) {
  bindForm(Form6);
  setProperty("helpContext", 703);
  auto* v = new QVBoxLayout(this);
  Memo1 = newMemo(200, this);
  v->addWidget(Memo1);
  v->addLayout(addRunCancel(this, Button1, Button2));
}
