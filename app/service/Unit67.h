// TForm67: the fiscalization records of a fiscal-memory dump, "Данные
// фискализации/перерегистрации"; a line opens the Z-reports of its period.
#pragma once

#include "RecordListForm.h"

class TForm67 : public RecordListForm {
  Q_OBJECT
public:
  explicit TForm67(QWidget* parent = nullptr);

  QPushButton* DumpButton;  // "&Дамп", modal result 7
  QPushButton* EklzButton;  // "&Акт ЭКЛЗ"

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TForm67* Form67;
