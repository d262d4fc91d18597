// TForm51: "Управление купюроприемником", the bill acceptor's window: its
// change mode and port, the bills it takes, single commands and the
// acceptance loop (BillAcceptor.cpp does the work).
#pragma once

#include "CentredDialog.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TForm51 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm51(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "Установка режима купюроприемника": the change mode
  QComboBox* ComboBox1 = nullptr;     // "COM3", "COM4": none chosen at start, "COM3" shown
  QPushButton* Button1 = nullptr;     // "Установить" (the mode)
  QLineEdit* Edit1 = nullptr;         // "Лимит:", "5000"
  QLineEdit* Edit2 = nullptr;         // "Маска:", "11111111"
  QPushButton* Button2 = nullptr;     // "Установить" (the bills)
  QPushButton* Button3 = nullptr;     // "Запретить"
  RadioGroup* RadioGroup2 = nullptr;  // "Команда купюроприемника"
  QPushButton* Button4 = nullptr;     // "Передать"
  QLabel* Label1 = nullptr;           // the total, "0" at start
  QPushButton* Button5 = nullptr;     // "Старт"
  QPushButton* Button6 = nullptr;     // "Стоп"

  // The change mode chosen (0 "Отмена", 1 "без сдачи", 2 "со сдачей"), the
  // port selected (0 COM3, 1 COM4, -1 none), the limit (none when it does
  // not convert), the bill mask, and the command chosen (-1 none).
  int changeMode() const;
  int port() const;
  std::optional<qint32> limit() const;
  quint8 billMask() const;
  int command() const;
  // The running total beside "Сумма".
  void showTotal(qint64 total);

protected:
  void build() override;
  void done(int result) override;
};

extern FormRef<TForm51> Form51;
