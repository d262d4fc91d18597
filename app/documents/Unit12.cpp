#include "Unit12.h"

#include "FreeDocLayout.h"
#include "Helpers.h"
#include "Preview.h"

#include <QLineEdit>
#include <QPushButton>

FormRef<TForm12> Form12;

TForm12::TForm12(QWidget* parent) : FreeDocDialog(QStringLiteral("&Оператор"), parent) {
  bindForm(Form12);
  buildWhenUsed();
}

void TForm12::build() {
  FreeDocDialog::build();
  Edit4 = addValue(QStringLiteral("&Индекс платежа [0..15]"), 2);
  Button1 = addPosition(QStringLiteral("С&ер.номер"), QStringLiteral("Параметры серийного номера"),
                        PosSerialNo);
  Button3 = addPosition(QStringLiteral("&Номер док."), QStringLiteral("Параметры номера документа"),
                        PosDocNo);
  Button5 = addPosition(QStringLiteral("Д&ата"), QStringLiteral("Параметры для даты"), PosDate);
  Button2 = addPosition(QStringLiteral("Врем&я"), QStringLiteral("Параметры для времени"), PosTime);
  Button4 = addPosition(QStringLiteral("&ИНН"), QStringLiteral("Параметры для ИНН"), PosInn);
  Button6 = addPosition(QStringLiteral("О&ператор"), QStringLiteral("Параметры оператора"),
                        PosOperator);
  Button7 = addPosition(QStringLiteral("С&умма"), QStringLiteral("Параметры для суммы"), PosSum);
  Button13 = addPosition(QStringLiteral("Опе&рация"),
                         QStringLiteral("Параметры для наименования операции"), PosOperationName);
  Button14 = addPosition(QStringLiteral("КПК"), QStringLiteral("Параметры для строки КПК"),
                         PosCheckCode);
  setKpkVariant(false);
  preview = [this] { ShowDocPreview(kpkVariant() ? 2 : 0); };
  QWidget* const order[] = {Edit1, Edit2, Edit3, Edit4};
  for (QWidget* e : order) enterMovesFocus(e);
}

void TForm12::setKpkVariant(bool on) {
  Button13->setVisible(on);
  Button14->setVisible(on);
}

// isHidden() reports the button's own setting; isVisible() would also be false while the dialog
// itself is not on screen.
bool TForm12::kpkVariant() const { return !Button13->isHidden(); }

void TForm12::showPaymentIndex(int payType) { Edit4->setText(QString::number(payType)); }

bool TForm12::storePaymentIndex(quint8& payType) const { return StoreLowBits(Edit4, payType); }
