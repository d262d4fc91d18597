#include "Unit68.h"

#include "DeptTable.h"
#include "FreeDocLayout.h"
#include "Helpers.h"
#include "ListModes.h"
#include "Preview.h"
#include "Unit13.h"
#include "Unit69.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FormRef<TForm68> Form68;

namespace {

// The place in the list is the payment index: three fixed names take 0 to 2, then the loop numbers
// the rest by index, so the entry at 3 is "Вид оплаты 3".
QStringList paymentNames() {
  QStringList names = {QStringLiteral("Наличные"), QStringLiteral("Кредит"),
                       QStringLiteral("Плат. карта")};
  for (int i = 3; i < kDeptPayments; ++i) names << QStringLiteral("Вид оплаты %1").arg(i);
  return names;
}

}  // namespace

TForm68::TForm68(QWidget* parent) : FreeDocDialog(QStringLiteral("&Фамилия оператора:"), parent) {
  bindForm(Form68);
  HideCloseBox(this);
  buildWhenUsed();
}

void TForm68::build() {
  FreeDocDialog::build();
  Edit4 = addValue(QStringLiteral("Отдел"), 3);
  Edit7 = addValue(QStringLiteral("Товар"), 3);
  for (QLineEdit* e : {Edit3, Edit4, Edit7}) setKeyFilter(e, {KeyFilter::DigitsBackspace, {}});
  GroupBox1 = new QListWidget(this);
  for (const QString& name : paymentNames()) {
    auto* item = new QListWidgetItem(name, GroupBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  GroupBox1->setMaximumHeight(GroupBox1->sizeHintForRow(0) * 6);
  GroupBox1->installEventFilter(this);
  left_->insertWidget(left_->count() - 1, GroupBox1);
  connect(GroupBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_) return;
    GroupBox1->setCurrentItem(item);
    editSelectedSum();
  });

  Button1 = addPosition(QStringLiteral("С&ер.номер"), QStringLiteral("Параметры серийного номера"),
                        PosSerialNo);
  Button3 = addPosition(QStringLiteral("&Номер док."), QStringLiteral("Параметры номера документа"),
                        PosDocNo);
  Button13 = addPosition(QStringLiteral("Номер опер."), QStringLiteral("Параметры номера операции"),
                         PosOperationNo);
  Button5 = addPosition(QStringLiteral("Д&ата"), QStringLiteral("Параметры для даты"), PosDate);
  Button2 = addPosition(QStringLiteral("Врем&я"), QStringLiteral("Параметры для времени"), PosTime);
  Button4 = addPosition(QStringLiteral("&ИНН"), QStringLiteral("Параметры для ИНН"), PosInn);
  Button66 = addPosition(QStringLiteral("Отдел"), QStringLiteral("Параметры номера отдела"),
                         PosDepartment);
  Button14 = addPosition(QStringLiteral("Товар"), QStringLiteral("Параметры для товара"), PosGoods);
  Button6 = addPosition(QStringLiteral("О&ператор"), QStringLiteral("Параметры оператора"),
                        PosOperator);
  Button7 = addPosition(QStringLiteral("С&умма"), QStringLiteral("Параметры для суммы"), PosSum);
  Button17 = new QPushButton(QStringLiteral("Составляющие..."), this);
  addAction(Button17);
  connect(Button17, &QPushButton::clicked, this, &EditComponents);
  preview = [] { ShowDocPreview(1); };

  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2, Edit4);
  enterMovesFocus(Edit3, Button1);
  enterMovesFocus(Edit4, Button1);
}

// Each mark that changes here emits itemChanged. Without filling_ the handler would take it for
// the user's action and open the sum editor.
void TForm68::showPayChecks() {
  filling_ = true;
  for (int i = 0; i < kDeptPayments; ++i)
    GroupBox1->item(i)->setCheckState(DeptPayCheck[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
}

int TForm68::department() const { return Edit4->text().toInt(); }

int TForm68::goods() const { return Edit7->text().toInt(); }

void TForm68::showDepartment(int department, int goods) {
  Edit4->setText(QString::number(department));
  Edit7->setText(QString::number(goods));
}

bool TForm68::storeDepartment(quint8& department, quint8& goods) const {
  return StoreLowBits(Edit4, department) && StoreLowBits(Edit7, goods);
}

// index must be from 0 to kDeptPayments - 1; outside the list item() returns null.
bool TForm68::payChecked(int index) const {
  return GroupBox1->item(index)->checkState() == Qt::Checked;
}

// The row serves as the payment index and its text as the caption. With no current row
// currentRow() is -1 and nothing opens.
void TForm68::editSelectedSum() {
  const int row = GroupBox1->currentRow();
  if (row >= 0) EditPaySum(row, GroupBox1->item(row)->text());
}

// The zero timer runs once control is back in the event loop. Button9 is also its context object,
// so the call is dropped if the button is destroyed first.
void TForm68::showEvent(QShowEvent* event) {
  FreeDocDialog::showEvent(event);
  // after the window takes its first focus
  QTimer::singleShot(0, Button9, [this] { Button9->setFocus(Qt::OtherFocusReason); });
}

// Sees the list's keys before the list does; returning true ends their handling. The default
// branch thus swallows letters, which would otherwise jump to a row by its name.
bool TForm68::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GroupBox1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
      case Qt::Key_Space:
        if (QListWidgetItem* item = GroupBox1->currentItem())
          item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        editSelectedSum();
        return true;
      case Qt::Key_Escape:
        reject();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        break;  // moving stays possible
      default:
        return true;
    }
  }
  return FreeDocDialog::eventFilter(watched, event);
}

void EditComponents() {
  ShowListDialog(ListComponents, QStringLiteral("Программирование составляющих документа"));
}
