#include "Unit20.h"

#include "Ui.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

FormRef<TForm20> Form20;

namespace {

// The letter selects the memory for both ReadDump and ReadDumpF; the two captions are kept apart
// because they differ for 'G'.
struct MemoryItem {
  char letter;
  const char* display;
  const char* upload;
};
// The memories of the "&Дамп памяти" and "&Выгрузка в файл" menus.
constexpr MemoryItem kMemoryItems[] = {
    {'L', "&1. ПЗУ (младшие адр)", "&1. ПЗУ (младшие адр)"},
    {'H', "&2. ПЗУ (старшие адр)", "&2. ПЗУ (старшие адр)"},
    {'M', "&3. ОЗУ (младшие адр)", "&3. ОЗУ (младшие адр)"},
    {'R', "&4. ОЗУ (старшие адр)", "&4. ОЗУ (старшие адр)"},
    {'C', "&5. CMOS ", "&5. CMOS "},
    {'F', "&6. FLASH (младшие адр)", "&6. FLASH (младшие адр)"},
    {'a', "&7. FLASH (старшие адр)", "&7. FLASH (старшие адр)"},
    {'G', "&8. ПЗУ ФН", "&8. Регистры (ПЗУ ФН)"},
    {'S', "&9. СКЛ (Flash)", "&9. СКЛ (Flash)"},
    {'K', "1&0.СКЛ (ПЗУ)", "1&0.СКЛ (ПЗУ)"},
};

}  // namespace

TForm20::TForm20(QWidget* parent) : KktDialog(QStringLiteral("Окно монитора"), parent) {
  bindForm(Form20);
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  buildWhenUsed();
}

void TForm20::build() {
  auto* layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  ListBox1 = new QListWidget(this);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  ListBox1->setFont(font);
  ListBox1->setMinimumSize(QFontMetrics(font).horizontalAdvance(QString(80, u'0')), 360);
  ListBox1->installEventFilter(this);
  layout->addWidget(ListBox1);
  addMenus();
}

void TForm20::addMenus() {
  QMenu* file = MainMenu1->addMenu(QStringLiteral("&Файл"));
  file->addAction(QStringLiteral("&Очистить"), QKeySequence(QStringLiteral("Alt+C")), this,
                  [this] { ListBox1->clear(); });
  file->addAction(QStringLiteral("&Выити из монитора"), QKeySequence(QStringLiteral("Alt+Q")), this,
                  [this] {
                    emit quitChosen();
                    done(mrCancel);
                  });
  file->addAction(QStringLiteral("&Убрать окно"), QKeySequence(QStringLiteral("Alt+X")), this,
                  [this] { done(mrCancel); });
  QMenu* reinit = MainMenu1->addMenu(QStringLiteral("Ре&инициализация CMOS"));
  reinit->addAction(QStringLiteral("Сброс ККМ"), this, &TForm20::resetChosen);
  QMenu* dump = MainMenu1->addMenu(QStringLiteral("&Дамп памяти"));
  QMenu* clock = MainMenu1->addMenu(QStringLiteral("&Системные часы"));
  clock->addAction(QStringLiteral("&Чтение"), this, &TForm20::clockReadChosen);
  clock->addAction(QStringLiteral("&Коррекция"), this, &TForm20::clockSetChosen);
  QMenu* upload = MainMenu1->addMenu(QStringLiteral("&Выгрузка в файл"));
  for (const MemoryItem& m : kMemoryItems) {
    const QChar letter = QLatin1Char(m.letter);
    dump->addAction(QString::fromUtf8(m.display), this,
                    [this, letter] { emit displayChosen(letter); });
    upload->addAction(QString::fromUtf8(m.upload), this,
                      [this, letter] { emit uploadChosen(letter); });
  }
  MainMenu1->addAction(QStringLiteral("Загрузка из файла"), this, &TForm20::loadChosen);
}

void TForm20::showLine(const QString& text) {
  if (ListBox1->count() == 0)
    ListBox1->addItem(text);
  else
    ListBox1->item(ListBox1->count() - 1)->setText(text);
}

void TForm20::newLine() { ListBox1->addItem(QString()); }

void TForm20::selectLast() {
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(ListBox1->count() - 1);
}

QStringList TForm20::lines() const {
  QStringList out;
  for (int i = 0; i < ListBox1->count(); ++i) out << ListBox1->item(i)->text();
  return out;
}

void TForm20::setLines(const QStringList& lines) {
  ListBox1->clear();
  ListBox1->addItems(lines);
}

bool TForm20::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      emit interrupted();
      return true;
    }
    QString text = key->text();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) text = QStringLiteral("\r");
    if (!text.isEmpty()) {
      emit typed(text);
      return true;
    }
  }
  return KktDialog::eventFilter(watched, event);
}

void TForm20::onTick(std::function<void()> run) {
  connect(Timer1, &QTimer::timeout, this, std::move(run));
}

int TForm20::execTicking() {
  Timer1->start();
  const int result = ui::exec(*this);
  Timer1->stop();
  return result;
}
