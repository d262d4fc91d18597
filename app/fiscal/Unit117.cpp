#include "Unit117.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm117> Form117;

TForm117::TForm117(QWidget* parent)
    : IntervalDialog(QStringLiteral("Параметры запроса к СКЛ"), 8, parent) {
  bindForm(Form117);
  buildWhenUsed();
}

void TForm117::build() {
  IntervalDialog::build();
  Edit1 = addLabelledEdit(grid, 3, QString(), 10, this);
  Label2 = qobject_cast<QLabel*>(grid->itemAtPosition(3, 0)->widget());
  Label2->setMinimumWidth(
      Label2->fontMetrics().horizontalAdvance(QStringLiteral("Дата(dd.MM.yyyy)_")));
  // the date comes before the buttons
  ChainTabOrder({Edit4, Edit1, Button1, Button2});
}

void TForm117::showDate(const QString& label, const std::optional<QString>& date) {
  Label2->setText(label);
  Label2->show();
  Edit1->show();
  if (date)
    Edit1->setText(*date);
  else
    Edit1->clear();
  Edit1->setEnabled(date.has_value());
}

void TForm117::setDateReadOnly(bool readOnly) { Edit1->setReadOnly(readOnly); }

void TForm117::hideDate(bool labelToo) {
  Edit1->clear();
  Edit1->hide();
  if (labelToo)
    Label2->hide();
  else
    Label2->clear();
}

void TForm117::restoreDate() {
  Edit1->show();
  Label2->show();
}

bool TForm117::askWithDate(const QString& title, const QString& first, const QString& last,
                           const std::function<bool(const QString&, bool)>& convert,
                           const std::function<bool(const QString&)>& convertDate) {
  return askInterval(title, first, last, convert, [&] {
    return Edit1->text().isEmpty() || Converted(Edit1, convertDate(Edit1->text()));
  });
}

QString TForm117::date() const { return Edit1->text(); }
