#include "RequestDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kNumberLength = 10;

// The buttons come back through references to the caller's fields, so one helper serves both
// classes.
QHBoxLayout* applyExit(KktDialog* d, QPushButton*& apply, QPushButton*& exit) {
  apply = d->addButton(QStringLiteral("&Применить"), mrOk);
  exit = d->addButton(QStringLiteral("&Выйти"), mrCancel);
  return buttonRow({apply, exit});
}

}  // namespace

IntervalDialog::IntervalDialog(const QString& caption, int maxLength, QWidget* parent)
    : KktDialog(caption, parent), maxLength_(maxLength) {}

void IntervalDialog::build() {
  const int maxLength = maxLength_;
  grid = new QGridLayout(this);
  Label1 = new QLabel(this);
  Label1->setAlignment(Qt::AlignCenter);
  grid->addWidget(Label1, 0, 0, 1, 2);
  Edit3 = addLabelledEdit(grid, 1, QStringLiteral("&Начало"), maxLength, this);
  Edit4 = addLabelledEdit(grid, 2, QStringLiteral("&Конец"), maxLength, this);
  grid->addLayout(applyExit(this, Button1, Button2), 4, 0, 1, 2);
}

bool IntervalDialog::askInterval(const QString& title, const QString& first, const QString& last,
                                 const std::function<bool(const QString&, bool)>& convert,
                                 const std::function<bool()>& convertMore) {
  Label1->setText(title);
  Edit3->setText(first);
  Edit4->setText(last);
  return ExecUntilConverted(*this, [&] {
           return Converted(Edit3, convert(Edit3->text(), true)) &&
                  Converted(Edit4, convert(Edit4->text(), false)) &&
                  (!convertMore || convertMore());
         }) == mrOk;
}

NumberDialog::NumberDialog(const QString& label, const KeyFilter& keys, QWidget* parent)
    : KktDialog(QStringLiteral("Параметры запроса документа"), parent),
      label_(label),
      keys_(keys) {}

void NumberDialog::build() {
  auto* grid = new QGridLayout(this);
  Edit3 = addLabelledEdit(grid, 0, label_, kNumberLength, this);
  Label3 = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
  Label3->setMinimumWidth(
      Label3->fontMetrics().horizontalAdvance(QStringLiteral("Номер документа__")));
  setKeyFilter(Edit3, keys_);
  grid->addLayout(applyExit(this, Button1, Button2), 1, 0, 1, 2);
}

bool NumberDialog::askNumber(const QString& label,
                             const std::function<bool(const QString&)>& convert) {
  Label3->setText(label);
  return askNumber(convert);
}

bool NumberDialog::askNumber(const std::function<bool(const QString&)>& convert) {
  return ExecUntilConverted(*this, [&] { return convert(Edit3->text()); }) == mrOk;
}
