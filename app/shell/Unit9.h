// TForm9: the time-out dialog "Коррекция таймаутов обмена с ККМ".
#pragma once

#include "Dialogs.h"

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

class TForm9 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm9(QWidget* parent = nullptr);

  QLineEdit* Edit1;  // "Стандарт": "Прием ответа"
  QLineEdit* Edit2;  // "Стандарт": "Передача команды"
  QLineEdit* Edit3;  // "Максимум": "Прием ответа"
  QLineEdit* Edit4;  // "Максимум": "Передача команды"
  QPushButton* Button1;  // "&Сохранить"
  QPushButton* Button2;  // "&Отмена"

  // RXmin, TXmin, RXmax, TXmax into the boxes.
  void fill(const std::array<int, 4>& values);
  // The four boxes as integers; nullopt when one does not convert.
  std::optional<std::array<int, 4>> values() const;
};

extern TForm9* Form9;
