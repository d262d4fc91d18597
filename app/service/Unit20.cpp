#include "Unit20.h"

#include "Connection.h"
#include "Globals.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Monitor.h"
#include "TerminalList.h"
#include "Ui.h"
#include "Unit53.h"
#include "WholeFile.h"

#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QStringEncoder>
#include <QTimer>
#include <QVBoxLayout>

TForm20* Form20 = nullptr;

namespace {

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
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [] {
    if (Form53 && Form53->receivePump()) Form53->receivePump()();
  });
  addMenus();
}

void TForm20::addMenus() {
  QMenu* file = MainMenu1->addMenu(QStringLiteral("&Файл"));
  file->addAction(QStringLiteral("&Очистить"), QKeySequence(QStringLiteral("Alt+C")), this,
                  [this] { ListBox1->clear(); });
  file->addAction(QStringLiteral("&Выити из монитора"), QKeySequence(QStringLiteral("Alt+Q")), this, [this] {
    drv::WriteComm(QByteArrayLiteral("Q"));
    done(mrCancel);
  });
  file->addAction(QStringLiteral("&Убрать окно"), QKeySequence(QStringLiteral("Alt+X")), this,
                  [this] { done(mrCancel); });
  QMenu* reinit = MainMenu1->addMenu(QStringLiteral("Ре&инициализация CMOS"));
  reinit->addAction(QStringLiteral("Сброс ККМ"), this, [] {
    ActivKKM(QByteArrayLiteral("HC"));
    ui::warning(QStringLiteral("Реинициализация ККМ проведена!"));
  });
  QMenu* dump = MainMenu1->addMenu(QStringLiteral("&Дамп памяти"));
  QMenu* clock = MainMenu1->addMenu(QStringLiteral("&Системные часы"));
  clock->addAction(QStringLiteral("&Чтение"), this, [] { drv::WriteComm(QByteArrayLiteral("SCN")); });
  clock->addAction(QStringLiteral("&Коррекция"), this, [] { SystemDateTime(); });
  QMenu* upload = MainMenu1->addMenu(QStringLiteral("&Выгрузка в файл"));
  for (const MemoryItem& m : kMemoryItems) {
    const QChar letter = QLatin1Char(m.letter);
    dump->addAction(QString::fromUtf8(m.display), this, [letter] { ReadDump(letter); });
    upload->addAction(QString::fromUtf8(m.upload), this, [letter] { ReadDumpF(letter); });
  }
  MainMenu1->addAction(QStringLiteral("Загрузка из файла"), this, [] { HexLoad(); });
}

QString TForm20::listFileName() { return MakeProgramFileName(QStringLiteral("mon")); }

bool TForm20::loadList() {
  QFile f(listFileName());
  if (!f.open(QIODevice::ReadOnly)) return false;
  ListBox1->clear();
  ListBox1->addItems(TerminalListLines(f.readAll()));
  return true;
}

bool TForm20::saveList() const {
  QStringList lines;
  for (int i = 0; i < ListBox1->count(); ++i) lines << ListBox1->item(i)->text();
  return SaveFileWhole(listFileName(), TerminalListBytes(lines));
}

void TForm20::showTerminal() {
  drv::SetCommTimeoutMs(100, 5000);
  const bool loaded = loadList();
  Monitor.CurrentLine = loaded && ListBox1->count() > 0 ? ListBox1->item(ListBox1->count() - 1)->text() : QString();
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(ListBox1->count() - 1);
  Monitor.Done = false;
  Monitor.Capture = false;
  Timer1->start();
  ui::exec(*this);
  Timer1->stop();
  if (!saveList()) ui::error(QStringLiteral("Ошибка записи в файл ") + listFileName());
  drv::SetCommTimeout(RXmin, TXmin);
}

bool TForm20::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      drv::WriteComm(QByteArray(1, '\x1B'));
      Monitor.Done = true;
      return true;
    }
    QString text = key->text();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) text = QStringLiteral("\r");
    if (!text.isEmpty()) {
      QStringEncoder enc(drv::codePageFlag() == 0 ? "IBM 866" : "windows-1251");
      drv::WriteComm(enc.encode(text));
      return true;
    }
  }
  return KktDialog::eventFilter(watched, event);
}
