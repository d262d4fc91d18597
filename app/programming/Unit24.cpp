#include "Unit24.h"

#include "IniRdWr.h"
#include "Ui.h"
#include "Unit25.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <limits>

#include "Numbers.h"

FormRef<TForm24> Form24;

namespace {

constexpr int kStartShift = 8;     // bits 8-9: the radio group's index
constexpr int kGroup2Shift = 10;   // bits 10-15: group "&Разное"

// The mask of a box beside it: four hexadecimal digits.
QLabel* maskLabel(quint16 mask, QWidget* parent) {
  // Padded with zeros to four places: bit 0 gives "0001", bit 10 gives "0400".
  auto* l = new QLabel(QStringLiteral("%1").arg(mask, 4, 16, QLatin1Char('0')).toUpper(), parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Models of the register and their firmware versions, each entry the
// variant of its captions; a model with versions opens a submenu.
struct VariantEntry {
  const char* caption;
  int variant;  // 0: a submenu of the entries that follow with a parent
  const char* parent = nullptr;
};

// A model's entry must come before its versions, because the constructor looks up the submenu
// while walking the table. Model captions are the lookup keys and have to be unique; version
// captions may repeat.
const VariantEntry kVariantEntries[] = {
    {"Модель 1", 1},
    {"Модель 2", 0},
    {"Версия ПО 1", 2, "Модель 2"},
    {"Версия ПО 2", 3, "Модель 2"},
    {"Модель 3", 0},
    {"Версия ПО 1", 4, "Модель 3"},
    {"Версия ПО 2", 5, "Модель 3"},
    {"Модель 4", 0},
    {"Версия ПО 1", 6, "Модель 4"},
    {"Версия ПО 2", 7, "Модель 4"},
    {"Модель 5", 0},
    {"Версия ПО 1", 8, "Модель 5"},
    {"Версия ПО 2", 9, "Модель 5"},
    {"Модель 6", 0},
    {"Версия ПО 1", 10, "Модель 6"},
    {"Версия ПО 2", 11, "Модель 6"},
    {"Модель 7", 12},
    {"Модель 8", 13},
};

}  // namespace

TForm24::TForm24(QWidget* parent)
    : KktDialog(QStringLiteral("Настройка параметров регистратора"), parent) {
  bindForm(Form24);
  buildWhenUsed();
}

void TForm24::build() {
  auto* grid = new QGridLayout(this);

  RadioGroup1 = new RadioGroup(QStringLiteral("&Начало смены"),
                               {QStringLiteral("Любым документом"),
                                QStringLiteral("Первым фискальным док."),
                                QStringLiteral("Специальной командой")},
                               1, this);
  RadioGroup1->setItemIndex(0);
  if (auto* items = qobject_cast<QGridLayout*>(RadioGroup1->layout()))
    for (int i = 0; i < 3; ++i) items->addWidget(maskLabel(quint16(i << kStartShift), RadioGroup1), i, 1);
  grid->addWidget(RadioGroup1, 0, 0);

  auto makeGroup = [this](const QString& caption, auto& boxes, QString (*text)(int, int), int shift) {
    auto* group = new QGroupBox(caption, this);
    auto* rows = new QGridLayout(group);
    for (int i = 0; i < int(boxes.size()); ++i) {
      boxes[i] = new QCheckBox(text(0, i), group);
      rows->addWidget(boxes[i], i, 0);
      rows->addWidget(maskLabel(quint16(1u << (shift + i)), group), i, 1);
      enterMovesFocus(boxes[i]);
    }
    return group;
  };
  GroupBox1 = makeGroup(QStringLiteral("Р&азное"), Boxes1, &ParamCaption1, 0);
  grid->addWidget(GroupBox1, 1, 0);
  GroupBox2 = makeGroup(QStringLiteral("&Разное"), Boxes2, &ParamCaption2, kGroup2Shift);
  grid->addWidget(GroupBox2, 2, 0);

  auto* wait = new QGridLayout;
  Edit1 = addLabelledEdit(wait, 0, WaitLabelCaption(0), 0, this);
  Label1 = qobject_cast<QLabel*>(wait->itemAtPosition(0, 0)->widget());
  enterMovesFocus(Edit1);
  grid->addLayout(wait, 3, 0);

  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Button3 = new QPushButton(QStringLiteral("&Дополнительно..."), this);
  Button3->setAutoDefault(false);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  grid->addLayout(buttonRow({Button1, Button2, Button3}), 4, 0);

  // the context menu of TForm25, not of this dialog
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QHash<QString, QMenu*> submenus;
  for (const VariantEntry& e : kVariantEntries) {
    const QString text = QString::fromUtf8(e.caption);
    QMenu* into = e.parent ? submenus.value(QString::fromUtf8(e.parent)) : PopupMenu1;
    if (e.variant == 0) {
      submenus.insert(text, into->addMenu(text));
      continue;
    }
    QAction* a = into->addAction(text);
    a->setObjectName(QStringLiteral("N07_%1").arg(e.variant));
    connect(a, &QAction::triggered, this, [this, a] { N0711Click(a->objectName()); });
  }
}

quint16 TForm24::docParam() const {
  // No selection (-1) counts as item 0. Item 2 with the first box of each group checked gives
  // 0x0200 + 0x0001 + 0x0400 = 0x0601.
  quint16 word = quint16(qMax(0, RadioGroup1->itemIndex()) << kStartShift);
  for (int k = 0; k < kParamBoxes1; ++k)
    if (Boxes1[k]->isChecked()) word |= quint16(1u << k);
  for (int k = 0; k < kParamBoxes2; ++k)
    if (Boxes2[k]->isChecked()) word |= quint16(1u << (kGroup2Shift + k));
  return word;
}

std::optional<quint16> TForm24::slipTime() const {
  const auto n = ParseDecimalIn(Edit1->text(), std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max());
  if (!n) return std::nullopt;
  // Conversion to 16 bits wraps: -1 becomes 65535 and 70000 becomes 4464.
  return quint16(*n);
}

void TForm24::SetCheckBox(int variant) {
  for (int k = 0; k < kParamBoxes1; ++k) Boxes1[k]->setText(ParamCaption1(variant, k));
  for (int k = 0; k < kParamBoxes2; ++k) Boxes2[k]->setText(ParamCaption2(variant, k));
  if (Form25) Form25->showCaptions(variant);
  Label1->setText(WaitLabelCaption(variant));
  UseInfo.ParamList = variant;
}

void TForm24::popupVariants(const QPoint& at) { PopupMenu1->popup(at); }

void TForm24::N0711Click(const QString& entryName) {
  // "N07_12" has the bar at 3, so "12" is converted; a name with no bar, or with no number after
  // it, leaves ok false and selects variant 1.
  const int bar = entryName.indexOf(u'_');
  bool ok = false;
  const int n = bar < 0 ? 0 : entryName.mid(bar + 1).toInt(&ok);
  SetCheckBox(ok ? n : 1);
}

void TForm24::Button3Click() {
  if (!Form25) return;
  Form25->setProperty("helpContext", property("helpContext"));
  if (ui::exec(*Form25) == mrYes && Form25->editable()) UseInfo.DocParam1 = Form25->word();
}

void FillParamsDialog(bool editable) {
  TForm24& f = *Form24;
  const quint16 word = UseInfo.DocParam;
  // the value 3 has no item: the group shows its last one
  f.RadioGroup1->setItemIndex(qMin((word & 0x0300) >> kStartShift, 2));
  for (int k = 0; k < kParamBoxes1; ++k) f.Boxes1[k]->setChecked(word & (1u << k));
  for (int k = 0; k < kParamBoxes2; ++k) f.Boxes2[k]->setChecked(word & (1u << (kGroup2Shift + k)));
  f.Edit1->setText(QString::number(UseInfo.SlipTim));
  for (QWidget* w : {static_cast<QWidget*>(f.RadioGroup1), static_cast<QWidget*>(f.GroupBox1),
                     static_cast<QWidget*>(f.GroupBox2), static_cast<QWidget*>(f.Edit1)})
    w->setEnabled(editable);
  f.Button1->setVisible(editable);
  if (Form25) Form25->showWord(UseInfo.DocParam1, editable);
}
