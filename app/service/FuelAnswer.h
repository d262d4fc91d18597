// The two answer windows of the fuel-station forms: caption labels with value
// labels "0" and "&Выйти"; fixed-size, in the middle of the screen.
#pragma once

#include "CentredDialog.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

class FuelAnswer : public CentredDialog {
  Q_OBJECT
public:
  FuelAnswer(const QString& caption, const QStringList& rows, QWidget* parent = nullptr);

  QList<QLabel*> Values;
  QPushButton* Button1 = nullptr;  // "&Выйти"

protected:
  // The shared controls; a form of this shape makes its own after them.
  void build() override;

private:
  QStringList rows_;
};
