#include "Unit11.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm11> Form11;

TForm11::TForm11(QWidget* parent)
    : KktDialog(QStringLiteral("Параметры произвольной строки"), parent) {
  bindForm(Form11);
  buildWhenUsed();
}

void TForm11::build() {
  auto* grid = new QGridLayout(this);
  Edit3 = addTypedEdit(grid, 0, QStringLiteral("&Текст:"), 88, this);
  Edit3->setMinimumWidth(QFontMetrics(Edit3->font()).horizontalAdvance(QString(50, u'W')));
  Button1 = addButton(QStringLiteral("&Сохранить"), mrYes);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
  enterMovesFocus(Edit3);
}

void TForm11::showLine(const QString& line) { Edit3->setText(line); }

QString TForm11::line() const { return Edit3->text(); }
