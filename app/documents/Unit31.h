// TForm31: the page values of a free-form document layout, "Основные
// параметры подкладного листа": offset and flip, copies across and down, the
// copies' offsets and the line spacing.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm31 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm31(QWidget* parent = nullptr);

  QLineEdit* Edit6 = nullptr;      // "&Отступ и переворот": FlipFOffs
  QLineEdit* Edit1 = nullptr;      // "Копии" "&горизонт": HCopyNum
  QLineEdit* Edit2 = nullptr;      // "Копии" "в&ертик": VCopyNum
  QLineEdit* Edit3 = nullptr;      // "Смещение " "г&оризонт": LOffs
  QLineEdit* Edit4 = nullptr;      // "Смещение " "ве&ртик": VGap
  QLineEdit* Edit5 = nullptr;      // "Смещение " "&между строк": LGap
  QPushButton* Button2 = nullptr;  // "&Сохранить" (mrOk)
  QPushButton* Button1 = nullptr;  // "&Выйти"

protected:
  void build() override;
};

extern FormRef<TForm31> Form31;

// The page values of FreeDocLayout in TForm31: on "&Сохранить" stored in
// order until one does not convert (the warning, the dialog again, the ones
// before it kept).
void EditPageValues();
