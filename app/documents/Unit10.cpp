/*
 * Builds the dialog for one line of text, which callers set with showLine and read back with line
 * after it closes.
 */
#include "Unit10.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm10> Form10;

TForm10::TForm10(QWidget* parent) : KktDialog(QStringLiteral("Печать произвольной строки"), parent) {
  bindForm(Form10);
  buildWhenUsed();
}

void TForm10::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("&Строка:"), 40, this);
  // Three quarters of forty W widths: at 12 pixels each, 480 becomes 360.
  Edit1->setMinimumWidth(QFontMetrics(Edit1->font()).horizontalAdvance(QString(40, u'W')) * 3 / 4);
  enterMovesFocus(Edit1);
  grid->addLayout(addRunCancel(this, Button1, Button2), 1, 0, 1, 2);
}

void TForm10::showLine(const QString& line) { Edit1->setText(line); }

QString TForm10::line() const { return Edit1->text(); }
