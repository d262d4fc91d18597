// TForm67: the fiscalization records of a fiscal-memory dump, "Данные
// фискализации/перерегистрации"; a line opens the Z-reports of its period.
#pragma once

#include "RecordListForm.h"

class TForm67 : public RecordListForm {
  Q_OBJECT
public:
  explicit TForm67(QWidget* parent = nullptr);

  QPushButton* DumpButton = nullptr;  // "&Дамп", modal result 7
  QPushButton* EklzButton = nullptr;  // "&Акт ЭКЛЗ"

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern FormRef<TForm67> Form67;
