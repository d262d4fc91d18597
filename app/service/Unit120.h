// TForm120: the EKLZ activations of a fiscal-memory dump, "Список
// активизаций ЭКЛЗ".
#pragma once

#include "RecordListForm.h"

class TForm120 : public RecordListForm {
  Q_OBJECT
public:
  explicit TForm120(QWidget* parent = nullptr);

protected:
  void build() override;
};

extern FormRef<TForm120> Form120;
