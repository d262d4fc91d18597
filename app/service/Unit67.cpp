#include "Unit67.h"

#include "FlashAnalysis.h"
#include "TextPad.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

FormRef<TForm67> Form67;

namespace {
// The labels at the columns of the list line: 1, 20, 33, 46, 57, 71, 79.
QString ColumnLabels() {
  const std::pair<int, const char*> columns[] = {{0, "Пароль"}, {19, "Регистр.№"}, {32, "ИНН"},
                                                 {45, "Дата"},  {56, "Группа"},    {70, "Покупки"},
                                                 {78, "№ Z-отч"}};
  QString t;
  // Positions count from 0. "Пароль" takes 6 characters, so 13 blanks bring the next label to 19.
  // Each label must end before the next position; "Покупки" at 70 leaves just one blank before 78.
  for (auto [at, label] : columns) t = AddBlanks(t, at - int(t.size())) + QString::fromUtf8(label);
  return t;
}
}  // namespace

TForm67::TForm67(QWidget* parent)
    : RecordListForm(QStringLiteral("Данные фискализации/перерегистрации"), ColumnLabels(), 86, parent) {
  bindForm(Form67);
  buildWhenUsed();
}

void TForm67::build() {
  RecordListForm::build();
  DumpButton = addButton(QStringLiteral("&Дамп"), mrNo);
  EklzButton = new QPushButton(QStringLiteral("&Акт ЭКЛЗ"), this);
  EklzButton->setAutoDefault(false);
  connect(EklzButton, &QPushButton::clicked, this, &ShowEklzActivations);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &ShowZReports);
  ListBox1->installEventFilter(this);
  addButtonsRow({DumpButton, EklzButton});
}

bool TForm67::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is consumed here, so Enter opens the reports without also reaching the dialog's
      // default button.
      ShowZReports();
      return true;
    }
  }
  return RecordListForm::eventFilter(watched, event);
}
