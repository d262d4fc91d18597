// TForm55: the version list of the image description file, "Список версий".
#pragma once

#include "Dialogs.h"

class QListWidget;
class QPushButton;

class TForm55 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm55(QWidget* parent = nullptr);

  QListWidget* ListBox1;  // the version names; Enter moves to "&Принять"
  QPushButton* Button1;   // "&Принять", modal result 1
  QPushButton* Button2;   // "&Выйти"
};

extern TForm55* Form55;
