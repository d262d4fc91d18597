// TForm55: the version list of the image description file, "Список версий".
#pragma once

#include "Dialogs.h"

class QListWidget;
class QPushButton;

class TForm55 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm55(QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;  // the version names; Enter moves to "&Принять"
  QPushButton* Button1 = nullptr;   // "&Принять", modal result 1
  QPushButton* Button2 = nullptr;   // "&Выйти"

  // The version names listed.
  void setVersions(const QStringList& names);
  // Shown modally, the first name selected; true on "&Принять". chosen: the
  // line selected then (0 when none is).
  bool choose(int& chosen);

protected:
  void build() override;
};

extern FormRef<TForm55> Form55;
