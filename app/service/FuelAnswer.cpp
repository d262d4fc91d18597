#include "FuelAnswer.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FuelAnswer::FuelAnswer(const QString& caption, const QStringList& rows, QWidget* parent)
    : CentredDialog(caption, parent), rows_(rows) {}

void FuelAnswer::build() {
  auto* v = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (const QString& row : rows_) {
    auto* label = new QLabel(row, this);
    auto* value = new QLabel(QStringLiteral("0"), this);
    label->setBuddy(value);
    const int r = grid->rowCount();
    grid->addWidget(label, r, 0);
    grid->addWidget(value, r, 1);
    Values << value;
  }
  v->addLayout(grid);
  Button1 = addButton(QStringLiteral("&Выйти"), mrCancel);
  v->addLayout(buttonRow({Button1}));
}
