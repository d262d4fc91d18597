#include "Unit45.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm45> Form45;

TForm45::TForm45(QWidget* parent)
    : CentredDialog(QStringLiteral("Ожидание окончания таймаута"), parent) {
  bindForm(Form45);
  buildWhenUsed();
}

void TForm45::build() {
  auto* v = new QVBoxLayout(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  v->addWidget(ProgressBar1);
  Button1 = addButton(QStringLiteral("&Прервать"), mrOk);
  v->addWidget(Button1, 0, Qt::AlignHCenter);
  setFixedWidth(360);
}

void TForm45::startAt(int total) {
  ProgressBar1->setRange(0, qMax(1, total));
  ProgressBar1->setValue(0);
}

void TForm45::showPassed(int seconds) { ProgressBar1->setValue(seconds); }
