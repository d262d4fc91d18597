// TForm51: "Управление купюроприемником", the bill acceptor's window: its
// change mode and port, the bills it takes, single commands and the
// acceptance loop (BillAcceptor.cpp does the work).
#pragma once

#include "CentredDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TForm51 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm51(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1;  // "Установка режима купюроприемника": the change mode
  QComboBox* ComboBox1;     // "COM3", "COM4": none chosen at start, "COM3" shown
  QPushButton* Button1;     // "Установить" (the mode)
  QLineEdit* Edit1;         // "Лимит:", "5000"
  QLineEdit* Edit2;         // "Маска:", "11111111"
  QPushButton* Button2;     // "Установить" (the bills)
  QPushButton* Button3;     // "Запретить"
  RadioGroup* RadioGroup2;  // "Команда купюроприемника"
  QPushButton* Button4;     // "Передать"
  QLabel* Label1;           // the total, "0" at start
  QPushButton* Button5;     // "Старт"
  QPushButton* Button6;     // "Стоп"

protected:
  void done(int result) override;
};

extern TForm51* Form51;
