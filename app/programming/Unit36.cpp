#include "Unit36.h"

#include "IniRdWr.h"
#include "OperationSection.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm36> Form36;

namespace {

const char* const kLabels[6] = {
    "&Операция \"Продажа\"",       "О&перация \"Сторн.Продажа\"", "Оп&ерация \"Возврат\"",
    "Опе&рация \"Сторн.Возврат\"", "Опер&ация \"Покупка\"",       "Опера&ция \"Сторн.Покупка\"",
};
constexpr int kTyped = 22;
constexpr int kKept = 40;

}  // namespace

TForm36::TForm36(QWidget* parent) : KktDialog(QStringLiteral("Установка наименований операций"), parent) {
  bindForm(Form36);
  setProperty("helpContext", 609);
  buildWhenUsed();
}

void TForm36::build() {
  auto* grid = new QGridLayout(this);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrYes);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 0, 0, 1, 2);
  for (int i = 0; i < 6; ++i) {
    Edits[i] = addTypedEdit(grid, i + 1, QString::fromUtf8(kLabels[i]), kTyped, this);
    // a name as the tape prints it, in its fixed pitch, whole up to the length
    // kept (a longer one than may be typed comes from the settings file)
    QFont font = FixedPitchFont();
    font.setPointSizeF(Edits[i]->font().pointSizeF());
    Edits[i]->setFont(font);
    // (two characters more for the box's frame, margins and cursor)
    Edits[i]->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QString(kKept + 2, u'Ш')));
    enterMovesFocus(Edits[i]);
  }
  Button3 = new QPushButton(QStringLiteral("Новый пр&отокол"), this);
  Button3->setAutoDefault(false);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  grid->addWidget(Button3, 7, 0, 1, 2);
  ChainTabOrder({Button1, Button2, Edits[0], Edits[1], Edits[2], Edits[3], Edits[4], Edits[5], Button3});
}

void TForm36::showMode() {
  const auto names = OperationNames();
  // In the three-name mode these boxes are blanked and disabled; in the other they are reloaded
  // from the stored names. Text typed here but not yet stored is therefore lost on a switch, while
  // boxes 0, 2 and 4 keep theirs.
  for (int i : {1, 3, 5}) {
    Edits[i]->setText(UseInfo.ThreeOrSix ? QString() : names[i]->str());
    Edits[i]->setEnabled(!UseInfo.ThreeOrSix);
  }
  Button3->setText(UseInfo.ThreeOrSix ? QStringLiteral("Новый пр&отокол") : QStringLiteral("Старый пр&отокол"));
}

void TForm36::fill() {
  const auto names = OperationNames();
  for (int i : {0, 2, 4}) Edits[i]->setText(names[i]->str());
  showMode();
}

void TForm36::Button3Click() {
  UseInfo.ThreeOrSix = !UseInfo.ThreeOrSix;
  showMode();
}

QString TForm36::name(int i) const { return Edits.at(std::size_t(i))->text(); }
