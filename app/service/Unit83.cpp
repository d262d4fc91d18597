#include "Unit83.h"

#include "MonitorText.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm83> Form83;

TForm83::TForm83(QWidget* parent) : KktDialog(QStringLiteral("Коррекция системных часов"), parent) {
  bindForm(Form83);
  buildWhenUsed();
}

void TForm83::build() {
  auto* grid = new QGridLayout(this);
  const struct {
    QLineEdit*& edit;
    const char* label;
    int length;
  } rows[] = {{Edit1, "&Время", 6}, {Edit2, "&Дата", 6}, {Edit3, "День &недели", 2}};
  int row = 0;
  for (const auto& r : rows) {
    r.edit = addLabelledEdit(grid, row++, QString::fromUtf8(r.label), r.length, this);
    r.edit->setText(QString(r.length, u'0'));
    setKeyFilter(r.edit, {KeyFilter::DigitsBackspace, {}});
    r.edit->setMinimumWidth(r.edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  }
  Button1 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), row, 0, 1, 2);
}

void TForm83::showClock(const QDateTime& now) {
  Edit1->setText(now.toString(u"HHmm") + QStringLiteral("00"));
  Edit2->setText(now.toString(u"ddMMyy"));
  Edit3->setText(HexDigits(now.date().dayOfWeek() % 7 + 1, 2));
}

bool TForm83::complete() const {
  return Edit1->text().size() == 6 && Edit2->text().size() == 6 && Edit3->text().size() == 2;
}

QString TForm83::clockText() const { return Edit1->text() + Edit2->text() + Edit3->text(); }
