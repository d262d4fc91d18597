// TForm36: the operation names, "Установка наименований операций", in the
// three- or six-name mode; the mode button names the mode it switches to.
#pragma once

#include "Dialogs.h"

#include <array>

class QLineEdit;
class QPushButton;

class TForm36 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm36(QWidget* parent = nullptr);

  std::array<QLineEdit*, 6> Edits{};  // Edit1..Edit6: names 0..5
  QPushButton* Button1 = nullptr;     // "&Выполнить" (6)
  QPushButton* Button2 = nullptr;     // "&Отмена"
  QPushButton* Button3 = nullptr;     // the mode

  // The boxes from UseInfo in the mode of ThreeOrSix.
  void fill();
  // Operation name i (0..5) as typed.
  QString name(int i) const;
  // The mode toggle: ThreeOrSix changes at once.
  void Button3Click();

protected:
  void build() override;

private:
  // The reversal boxes (names 1, 3, 5) in the mode of ThreeOrSix.
  void showMode();
};

extern FormRef<TForm36> Form36;
