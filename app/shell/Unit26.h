// TForm26: the link parameters dialog "Установка параметров связи".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

// The ten serial speeds of the link dialogs.
QStringList BaudRates();

class TForm26 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm26(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "&Скорость"
  RadioGroup* RadioGroup2 = nullptr;  // "&Порт"
  QLineEdit* Edit1 = nullptr;         // the port name used with "Другой"
  RadioGroup* RadioGroup3 = nullptr;  // DOS/Win
  QPushButton* Button1 = nullptr;     // "&Выполнить"
  QPushButton* Button2 = nullptr;     // "&Отмена"
  QPushButton* Button3 = nullptr;     // "&Сменить"

  static constexpr int kOtherPort = 4;  // "Другой"
  // The port chosen: the edit box's text with "Другой", else the item.
  QString portName() const;
  // Enables the edit box exactly while "Другой" is chosen.
  void updatePortEdit();
  // Chooses the port item equal to devName; a name of no item (TCP, COM7)
  // chooses "Другой" with the name in the edit box.
  void showPort(const QString& devName);
  // The speed, the port (showPort) and the DOS/Win choice shown; the speed
  // and the DOS/Win index (0 when none is chosen) chosen.
  void showLink(const QString& baud, const QString& devName, int flagOem);
  QString baud() const;
  int flagOem() const;

protected:
  void build() override;

private:
  void portGroupExit();
};

extern FormRef<TForm26> Form26;
