// TForm20 ("Окно монитора"): the terminal of monitor mode. Its list shows
// what the register sends (the receive pump fills it, shown or not), every
// key typed in it goes to the register as one byte, and its menu sends the
// monitor commands. The list is kept in the ".mon" program file.
#pragma once

#include "Dialogs.h"

class QListWidget;
class QMenuBar;
class QTimer;

class TForm20 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm20(QWidget* parent = nullptr);

  QListWidget* ListBox1;
  QTimer* Timer1;
  QMenuBar* MainMenu1;

  // Shows the window modally: monitor time-outs, the pump on the timer, the
  // list from the ".mon" file; then, however it closed, the list written
  // back and the normal time-outs.
  void showTerminal();
  // The ".mon" file: MakeProgramFileName("mon").
  static QString listFileName();
  // False when the file cannot be read (the list stays as it was).
  bool loadList();
  bool saveList() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void addMenus();
};

extern TForm20* Form20;
