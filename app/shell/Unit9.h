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

  QLineEdit* Edit1 = nullptr;      // "Стандарт": "Прием ответа"
  QLineEdit* Edit2 = nullptr;      // "Стандарт": "Передача команды"
  QLineEdit* Edit3 = nullptr;      // "Максимум": "Прием ответа"
  QLineEdit* Edit4 = nullptr;      // "Максимум": "Передача команды"
  QPushButton* Button1 = nullptr;  // "&Сохранить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // RXmin, TXmin, RXmax, TXmax into the boxes.
  void fill(const std::array<int, 4>& values);
  // The four boxes as integers; nullopt when one does not convert.
  std::optional<std::array<int, 4>> values() const;

protected:
  void build() override;
};

extern FormRef<TForm9> Form9;
