#include "RecordListForm.h"

#include "ImageViewer.h"
#include "Ui.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RecordListForm::RecordListForm(const QString& caption, const QString& columns, int width,
                               QWidget* parent)
    : KktDialog(caption, parent), columns_(columns), width_(width) {}

void RecordListForm::build() {
  auto* v = new QVBoxLayout(this);
  const QFont font = FixedPitchFont();
  Columns = new QLabel(columns_, this);
  Columns->setFont(font);
  Columns->setContentsMargins(4, 0, 0, 0);  // over the list's text, inside its frame
  v->addWidget(Columns);
  ListBox1 = new QListWidget(this);
  ListBox1->setFont(font);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setMinimumSize(QFontMetrics(font).horizontalAdvance(QString(width_ + 4, u'0')), 240);
  Columns->setBuddy(ListBox1);
  v->addWidget(ListBox1);
  ExitButton = addButton(QStringLiteral("&Выйти"), mrCancel);
  SaveButton = new QPushButton(QStringLiteral("&Сохранить"), this);
  SaveButton->setAutoDefault(false);
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveListToFile(ListBox1); });
}

void RecordListForm::setLines(const QStringList& lines) {
  ListBox1->clear();
  ListBox1->addItems(lines);
  ListBox1->setCurrentRow(0);
}

QStringList RecordListForm::lines() const {
  QStringList lines;
  for (int i = 0; i < ListBox1->count(); ++i) lines << ListBox1->item(i)->text();
  return lines;
}

int RecordListForm::currentLine() const { return ListBox1->currentRow(); }

int RecordListForm::execList() {
  ListBox1->setFocus();
  return ui::exec(*this);
}

// The cast relies on the QVBoxLayout installed by the constructor, so a derived form must not
// replace the layout.
void RecordListForm::addButtonsRow(std::initializer_list<QPushButton*> own) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : own) row->addWidget(b);
  row->addWidget(SaveButton);
  row->addWidget(ExitButton);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}
