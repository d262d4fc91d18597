// TForm20 ("Окно монитора"): the terminal of monitor mode. It only shows
// and emits: its list shows what the register sends (the receive pump fills
// it, shown or not), and a key typed in it or an item of its menu is a
// signal, which the monitor commands (Monitor.cpp) turn into bytes sent.
#pragma once

#include "Dialogs.h"

class QListWidget;
class QMenuBar;
class QTimer;

class TForm20 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm20(QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;
  QTimer* Timer1;  // 100 ms, off when created; what it runs is joined from outside
  QMenuBar* MainMenu1 = nullptr;

  // The list's last item becomes text (the first item when it is empty).
  void showLine(const QString& text);
  // An empty item after the last.
  void newLine();
  // The last item selected.
  void selectLast();
  QStringList lines() const;
  void setLines(const QStringList& lines);
  // What each tick of Timer1 runs; shown modally while it ticks.
  void onTick(std::function<void()> run);
  int execTicking();

signals:
  // A key typed in the list (Enter as CR); Esc typed there.
  void typed(const QString& text);
  void interrupted();
  // The menu's items: "&Выити из монитора" (the window then closes),
  // "Сброс ККМ", the clock's "&Чтение" and "&Коррекция", a memory of
  // "&Дамп памяти" or "&Выгрузка в файл", "Загрузка из файла".
  void quitChosen();
  void resetChosen();
  void clockReadChosen();
  void clockSetChosen();
  void displayChosen(QChar letter);
  void uploadChosen(QChar letter);
  void loadChosen();

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void addMenus();
};

extern FormRef<TForm20> Form20;
