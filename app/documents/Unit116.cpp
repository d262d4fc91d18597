#include "Unit116.h"

#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

FormRef<TForm116> Form116;

TForm116::TForm116(QWidget* parent) : KktDialog(QStringLiteral("Контрольная лента за смену"), parent) {
  bindForm(Form116);
  buildWhenUsed();
}

void TForm116::build() {
  auto* v = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  const QFont font = FixedPitchFont();
  ListBox1->setFont(font);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setMinimumSize(QFontMetrics(font).horizontalAdvance(QString(42, u'0')), 300);
  v->addWidget(ListBox1);
  Button1 = addButton(QStringLiteral("Выйти"), mrOk);
  Button2 = new QPushButton(QStringLiteral("Сохранить"), this);
  Button2->setAutoDefault(false);
  connect(Button2, &QPushButton::clicked, this, &TForm116::Button2Click);
  v->addLayout(buttonRow({Button1, Button2}));
}

void TForm116::setList(const QString& caption, const QStringList& lines) {
  setWindowTitle(caption);
  ListBox1->clear();
  ListBox1->addItems(lines);
}

QStringList TForm116::lines() const {
  QStringList l;
  for (int i = 0; i < ListBox1->count(); ++i) l << ListBox1->item(i)->text();
  return l;
}

bool TForm116::saveToFile(const QString& fileName) const {
  QByteArray text;
  // Lines "a" and "b" give the six bytes a, CR, LF, b, CR, LF; an empty list gives an empty file.
  for (const QString& line : lines()) text += line.toUtf8() + "\r\n";
  QSaveFile file(fileName);
  // The checks run in order and stop at the first failure; without a commit, QSaveFile drops its
  // temporary file and the old one stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    ui::error(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(fileName) +
              QStringLiteral(" (") + file.errorString() + QStringLiteral(")."));
    return false;
  }
  return true;
}

void TForm116::Button2Click() {
  const QString name = ui::chooseFile(QString(), 0);
  if (name.isEmpty()) return;
  if (QFile::exists(name) &&
      !ui::confirm(QStringLiteral("Файл ") + name + QStringLiteral(" существует! Заменить?")))
    return;
  // The result is not needed here: saveToFile has already shown any error.
  saveToFile(name);
}
