#include "Unit25.h"

#include "Unit24.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FormRef<TForm25> Form25;

TForm25::TForm25(QWidget* parent)
    : KktDialog(QStringLiteral("Дополнительные параметры регистратора"), parent) {
  bindForm(Form25);
  buildWhenUsed();
}

void TForm25::build() {
  // no title-bar buttons
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("&Разное"), this);
  auto* rows = new QGridLayout(GroupBox1);
  for (int k = 0; k < kParamBoxesExtra; ++k) {
    Boxes[k] = new QCheckBox(ParamCaptionExtra(0, k), GroupBox1);
    rows->addWidget(Boxes[k], k, 0);
    auto* mask = new QLabel(QStringLiteral("%1").arg(1u << k, 4, 16, QLatin1Char('0')).toUpper(), GroupBox1);
    mask->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(mask, k, 1);
  }
  grid->addWidget(GroupBox1, 0, 0);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrYes);
  Button2 = addButton(QStringLiteral("&Отмена"), mrNo);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0);
}

quint16 TForm25::word() const {
  // Boxes 0 and 2 checked give 1 + 4 = 5.
  quint16 w = 0;
  for (int k = 0; k < kParamBoxesExtra; ++k)
    if (Boxes[k]->isChecked()) w |= quint16(1u << k);
  return w;
}

void TForm25::showCaptions(int variant) {
  for (int k = 0; k < kParamBoxesExtra; ++k) Boxes[k]->setText(ParamCaptionExtra(variant, k));
}

void TForm25::showWord(quint16 word, bool editable) {
  for (int k = 0; k < kParamBoxesExtra; ++k) Boxes[k]->setChecked(word & (1u << k));
  GroupBox1->setEnabled(editable);
  Button1->setVisible(editable);
}

bool TForm25::editable() const { return !Button1->isHidden(); }

void TForm25::contextMenuEvent(QContextMenuEvent* event) {
  if (Form24) Form24->popupVariants(event->globalPos());
  event->accept();
}

bool TForm25::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    contextMenuEvent(static_cast<QContextMenuEvent*>(event));
    // Stops the event here, so the child can't handle it as well.
    return true;
  }
  return KktDialog::eventFilter(watched, event);
}
